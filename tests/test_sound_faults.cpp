// Playback through ALSA while the sound server fails as desktops see it fail: killed and
// started again over and over while four windows play and a level meter records, stopped
// (SIGSTOP) for a while, and started only after the program. The program stays alive, its
// interface never waits on the server, every stream goes on in order once the server is back,
// a restart costs each window one new stream, a stop loses at most a block, and a run either
// plays or says why. Each stream is recorded on its own from the server.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "app/MainFrm.h"
#include "platform/framework/frames/MDIFrameWnd.h"
#include "res/resource.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ReferenceStream.h"
#include "tests/support/RestartingSoundServer.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/ServerStreams.h"
#include "tests/support/SoundRecorder.h"
#include "tests/support/StreamMatch.h"
#include "view/KestView.h"

namespace {

constexpr int kBlock = CKestView::kBlockSamples;
constexpr long kRate = 44100;
// Tones whose periods are no whole number of samples, so that no stretch of a stream repeats.
constexpr double kTones[] = {1234.567, 987.654, 765.4321, 543.21,
                             1111.111, 876.543, 654.3219, 432.123};
// The longest a command may take while the server does not answer: a generous bound on a
// freeze, which lasted as long as the server was stopped.
constexpr qint64 kFrozenMs = 1000;
// A level meter's latency on the sink's monitor, which makes the server mix each stream just
// in time.
constexpr int kMeterLatencyMs = 10;
using Samples = std::vector<short>;

// What a recording holds of a stream: where in the stream it was first heard, where last, how
// much of it, whether each stretch came later in the stream than the one before, and the
// most of the stream missing between two stretches.
struct Heard {
  long nFirst = 0;
  long nEnd = 0;
  long nLength = 0;
  bool bInOrder = true;
  long nMostMissing = 0;
};

// The stretches of the stream in the recording, one after the other. A monitor that the
// server renders again after a rewind breaks a recording up, but cannot reorder it.
Heard HeardOf(const Samples& recording, const StreamIndex& stream) {
  Heard heard;
  long nFrom = 0;
  for (;;) {
    const StreamMatch m = stream.Find(recording, nFrom, kRate / 20);
    if (m.nRecord < 0) break;
    if (heard.nLength == 0) {
      heard.nFirst = m.nStream;
    } else {
      heard.nMostMissing = std::max(heard.nMostMissing, m.nStream - heard.nEnd);
    }
    if (m.nStream < heard.nEnd) heard.bInOrder = false;
    heard.nEnd = std::max(heard.nEnd, m.nStream + m.nLength);
    heard.nLength += m.nLength;
    nFrom = m.nRecord + m.nLength;
  }
  return heard;
}

// The server of the route under test, which the program plays into: PulseAudio of the test's
// own through ALSA's pulse plugin, or the test PipeWire server on either of ALSA's ways to it.
class ServerFixture : public AppFixture {
 protected:
  void SetUp() override {
    KEST_REQUIRE_SOUND_SERVER();
    m_pServer = MakeRestartingSoundServer();
    if (!m_pServer->PlayerServer().isEmpty()) {
      m_pPulseServer.emplace("PULSE_SERVER", m_pServer->PlayerServer().toUtf8());
    }
    m_clock.start();
  }
  void TearDown() override {
    if (m_pServer) m_pServer->Continue();
    AppFixture::TearDown();
  }
  void Send(UINT id) { MainFrame()->SendMessage(WM_COMMAND, id); }
  // Plays in the active window, with its own tone.
  CKestView* Play(double dTone) {
    CKestView* view = ActiveView();
    view->m_dWaveFreq = dTone;
    Send(ID_RUN);
    return view;
  }
  // The stream that a new window plays with a tone, as long as the test has run and more.
  Samples StreamOf(double dTone) const {
    CKestView reference;
    reference.m_dWaveFreq = dTone;
    Samples stream;
    AppendBlocks(reference, stream,
                 static_cast<int>(m_clock.elapsed() * kRate / 1000 / kBlock) + 20);
    return stream;
  }

  std::unique_ptr<RestartingSoundServer> m_pServer;
  std::optional<ScopedVariable> m_pPulseServer;
  QElapsedTimer m_clock;
};

class FailingServerTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(m_pServer->Start());
    ASSERT_TRUE(m_pServer->AcceptPlayers());
    ASSERT_TRUE(StartApp());
  }
  // Kills the server and starts it again, a level meter listening before the program's
  // streams come in.
  // Kills the server and starts it again, a level meter listening and the new streams counted
  // before the program's streams come in.
  void Restart(SoundRecorder& meter, StreamEvents& events) {
    m_pServer->Kill();
    meter.Stop();
    events.Stop();
    ASSERT_TRUE(m_pServer->Start());
    ASSERT_TRUE(meter.Listen(m_pServer->Sink(), m_pServer->TestServer(), kMeterLatencyMs));
    ASSERT_TRUE(events.Start(m_pServer->TestServer()));
    // The streams come back into a sink that plays, as a desktop's does while anything plays.
    ASSERT_TRUE(QTest::qWaitFor([&] { return meter.Count() > 0; }, 10000))
        << "the meter hears nothing";
    ASSERT_TRUE(m_pServer->AcceptPlayers());
  }
  // Records two seconds of each of the program's nStreams streams on the server. A
  // stream that ends while it is recorded (one that a device had begun before the server could
  // answer) is looked for again among the streams then.
  std::vector<Samples> RecordEveryStream(std::size_t nStreams) {
    std::vector<Samples> recordings;
    for (int nTry = 0; nTry < 3 && recordings.empty(); ++nTry) {
      Recordings each = RecordEachStream(nStreams);
      WaitForRecordings(each, 2 * kRate);
      recordings = Finish(each, true);
    }
    EXPECT_FALSE(recordings.empty()) << "the streams kept ending";
    return recordings;
  }
  // Finds in one of the recordings each tone's stream, for at least a second, in order: what
  // was heard of each. The search keeps the test's thread (and the windows' refills) busy for a
  // while.
  std::vector<Heard> ExpectEveryTone(const std::vector<double>& tones,
                                     const std::vector<Samples>& recordings) {
    std::vector<Heard> heard = FindTones(tones, recordings);
    for (std::size_t i = 0; i < tones.size(); ++i) {
      EXPECT_GE(heard[i].nLength, kRate) << "the stream of the " << tones[i] << " Hz tone";
      EXPECT_TRUE(heard[i].bInOrder) << "the stream of the " << tones[i] << " Hz tone";
    }
    return heard;
  }

  struct Recording {
    int nStream;
    std::unique_ptr<SoundRecorder> pRecorder;
    bool bEnded = false;
  };
  using Recordings = std::vector<Recording>;
  // Starts recording each of the program's nStreams streams once they are on the server.
  Recordings RecordEachStream(std::size_t nStreams) {
    std::vector<int> streams;
    const bool bThere = QTest::qWaitFor(
        [&] {
          streams = m_pServer->StreamsOf(QCoreApplication::applicationPid());
          return streams.size() == nStreams;
        },
        10000);
    EXPECT_TRUE(bThere) << streams.size() << " streams on the server";
    Recordings each;
    for (const int nStream : streams) {
      each.push_back({nStream, std::make_unique<SoundRecorder>()});
      EXPECT_TRUE(m_pServer->RecordStream(nStream, *each.back().pRecorder));
    }
    return each;
  }
  // Waits until each recording holds nSamples, or has ended with its stream: its recorder ends,
  // or a look at the server, when it has grown no more for a while, finds the stream gone.
  void WaitForRecordings(Recordings& each, long nSamples) {
    QElapsedTimer sinceLook;
    sinceLook.start();
    std::vector<long> nAtLook(each.size(), -1);
    const bool bDone = QTest::qWaitFor(
        [&] {
          if (sinceLook.elapsed() > 500) {
            const std::vector<int> streams =
                m_pServer->StreamsOf(QCoreApplication::applicationPid());
            for (std::size_t i = 0; i < each.size(); ++i) {
              const bool bThere =
                  std::find(streams.begin(), streams.end(), each[i].nStream) != streams.end();
              if (!bThere && each[i].pRecorder->Count() == nAtLook[i]) each[i].bEnded = true;
              nAtLook[i] = each[i].pRecorder->Count();
            }
            sinceLook.restart();
          }
          return std::all_of(each.begin(), each.end(), [&](Recording& r) {
            r.bEnded = r.bEnded || !r.pRecorder->Recording();
            return r.pRecorder->Count() >= nSamples || r.bEnded;
          });
        },
        15000);
    EXPECT_TRUE(bDone) << "a stream stopped playing";
  }
  // What each recorded; nothing if one had to be still recording and was not.
  static std::vector<Samples> Finish(Recordings& each, bool bRequireRecording) {
    std::vector<Samples> recordings;
    for (Recording& r : each) {
      if (bRequireRecording && r.bEnded) return {};
      r.pRecorder->Stop();
      recordings.push_back(r.pRecorder->Samples());
    }
    return recordings;
  }
  // For each tone, what one of the recordings holds of its stream: the most of it.
  std::vector<Heard> FindTones(const std::vector<double>& tones,
                               const std::vector<Samples>& recordings) const {
    std::vector<Heard> found;
    for (const double dTone : tones) {
      const Samples stream = StreamOf(dTone);
      const StreamIndex index(stream, static_cast<long>(stream.size()));
      Heard most;
      for (const Samples& recording : recordings) {
        const Heard heard = HeardOf(recording, index);
        if (heard.nLength > most.nLength) most = heard;
      }
      found.push_back(most);
    }
    return found;
  }
};

// A level meter on the sink's monitor has the server mix every stream just in time. A device
// whose clock, after a recovery or a reopen, counted what it had not played would give its
// blocks back late, run dry, recover into a new stream, and so on, block after block.
TEST_F(FailingServerTest, FourWindowsPlayOnThroughTenRestartsWithOneNewStreamEachARestart) {
  const std::vector<double> tones(std::begin(kTones), std::begin(kTones) + 4);
  Play(tones[0]);
  for (std::size_t i = 1; i < tones.size(); ++i) {
    Command(ID_FILE_NEW);
    Play(tones[i]);
  }
  const int nWindows = static_cast<int>(tones.size());
  SoundRecorder meter;
  ASSERT_TRUE(meter.Listen(m_pServer->Sink(), m_pServer->TestServer(), kMeterLatencyMs));
  StreamEvents events;
  std::mt19937 random(18);
  std::uniform_int_distribution<int> apart(200, 1500);
  for (int i = 0; i < 10; ++i) {
    QTest::qWait(apart(random));
    if (i > 0) {
      EXPECT_LE(events.NewStreams(), nWindows) << "streams in server lifetime " << i;
    }
    Restart(meter, events);
  }
  for (CMDIChildWnd* child : Children()) EXPECT_EQ(ViewOf(child)->m_bPlaying, 1);
  const std::vector<Samples> recordings = RecordEveryStream(tones.size());
  EXPECT_EQ(events.NewStreams(), nWindows) << "streams since the server last started";
  // The windows' thread busy for longer than a device holds sound, as a plot command may keep
  // it (it lets no refill in while it runs): every stream underruns, and recovers once.
  QThread::msleep(300);
  QTest::qWait(3000);
  EXPECT_LE(events.NewStreams(), 2 * nWindows) << "streams replaced again after a recovery";
  ExpectEveryTone(tones, recordings);
  ExpectEveryTone(tones, RecordEveryStream(tones.size()));
}

TEST_F(FailingServerTest, NothingWaitsOnAStoppedServerAndTheStreamsGoOnWhenItContinues) {
  Play(kTones[0]);
  Command(ID_FILE_NEW);
  Play(kTones[1]);
  Command(ID_FILE_NEW);
  CKestView* third = Play(kTones[2]);
  Recordings before = RecordEachStream(3);
  WaitForRecordings(before, kRate);
  m_pServer->Pause();
  QTest::qWait(300);
  // What each stream had played when the server stopped: a device that waits the stop out
  // goes on with the same stream, which these recorders then hear too.
  std::vector<long> nBeforeStop;
  for (const Recording& r : before) nBeforeStop.push_back(r.pRecorder->Count());

  QElapsedTimer took;
  took.start();
  Send(ID_STOP);
  EXPECT_LT(took.elapsed(), kFrozenMs) << "stop waited on the server";
  RecordProperty("ms_stop", static_cast<int>(took.elapsed()));
  EXPECT_EQ(third->m_bPlaying, 0);

  took.restart();
  for (CMDIChildWnd* child : Children()) {
    if (ViewOf(child) == third) child->SendMessage(WM_CLOSE);
  }
  EXPECT_LT(took.elapsed(), kFrozenMs) << "closing a window waited on the server";
  RecordProperty("ms_close", static_cast<int>(took.elapsed()));
  ASSERT_EQ(Children().size(), 2u);

  took.restart();
  Command(ID_FILE_NEW);
  CKestView* fourth = Play(kTones[3]);
  EXPECT_LT(took.elapsed(), kFrozenMs) << "run in a new window waited on the server";
  RecordProperty("ms_run", static_cast<int>(took.elapsed()));
  EXPECT_EQ(fourth->m_bPlaying, 1);
  // While the pulse plugin's open waits for the server, the blocks come back at the clock's
  // pace. ALSA's pipewire plugin opens without the server's answer, and the device then waits
  // for the server as the others do.
  if (CurrentSoundRoute() != SoundRoute::PipeWire) {
    const double dPhase = fourth->m_dPhase;
    EXPECT_TRUE(QTest::qWaitFor([&] { return fourth->m_dPhase != dPhase; }, 5000))
        << "no block came back while the server was stopped";
  }

  QTest::qWait(1500);
  m_pServer->Continue();
  const std::vector<double> playing = {kTones[0], kTones[1], kTones[3]};
  const std::vector<Heard> after = ExpectEveryTone(playing, RecordEveryStream(playing.size()));
  // The streams that played before the stop go on after it: later, nothing heard twice.
  std::vector<Samples> recordings = Finish(before, false);
  for (std::size_t i = 0; i < recordings.size(); ++i) {
    recordings[i].resize(std::min<std::size_t>(recordings[i].size(), nBeforeStop[i]));
  }
  const std::vector<Heard> heard = FindTones({kTones[0], kTones[1]}, recordings);
  for (std::size_t i = 0; i < heard.size(); ++i) {
    ASSERT_GE(heard[i].nLength, kRate / 2) << kTones[i] << " Hz before the stop";
    EXPECT_GE(after[i].nFirst, heard[i].nEnd)
        << "the stream of the " << kTones[i] << " Hz tone played a stretch again";
  }

  m_pServer->Pause();
  QTest::qWait(300);
  took.restart();
  Command(ID_APP_EXIT);
  EXPECT_LT(took.elapsed(), kFrozenMs) << "exit waited on the server";
  RecordProperty("ms_exit", static_cast<int>(took.elapsed()));
  EXPECT_EQ(MainFrame(), nullptr);
}

// One window alone on the sink, recorded through the stop: the time the server was stopped is
// no stall of the device, which goes on with the same stream where it stopped.
TEST_F(FailingServerTest, AfterAFiveSecondStopTheStreamGoesOnWithAtMostOneBlockMissing) {
  SoundRecorder recorder;
  ASSERT_TRUE(recorder.Start(m_pServer->Sink(), m_pServer->TestServer()));
  CKestView* view = Play(kTones[0]);
  ASSERT_EQ(view->m_bPlaying, 1);
  ASSERT_TRUE(recorder.WaitForSound(kRate, 10000)) << "nothing was heard";
  m_pServer->Pause();
  QTest::qWait(5000);
  m_pServer->Continue();
  // The server renders the time it was stopped at once, and the stream goes on after that.
  QTest::qWait(3000);
  recorder.Stop();
  const Samples stream = StreamOf(kTones[0]);
  const Heard heard =
      HeardOf(recorder.Samples(), StreamIndex(stream, static_cast<long>(stream.size())));
  EXPECT_TRUE(heard.bInOrder) << "a stretch was heard twice";
  // PipeWire meets its clients with underruns while it catches up after the stop, each dropping
  // what the client's plugin held (ALSA's pipewire plugin two or three in a row): up to two
  // blocks. aplay on the same routes across the same stop loses 0.3 s (pipewire-pulse) and more
  // than a second (the pipewire plugin).
  const long nMayMiss = IsPipeWireRoute() ? 2 * kBlock : kBlock;
  EXPECT_LE(heard.nMostMissing, nMayMiss) << "samples of the stream missing at the stop";
  EXPECT_GE(heard.nLength, 2 * kRate) << "the stream did not go on after the stop";
  RecordProperty("samples_missing", static_cast<int>(heard.nMostMissing));
}

// Every run gets its device in the end: the process's opens wait for the server one at a time
// instead of filling its listen backlog, where from the seventh on they would be refused.
TEST_F(FailingServerTest, RunInEightNewWindowsDuringATenSecondStopPlaysInEachAfterIt) {
  const std::vector<double> tones(std::begin(kTones), std::end(kTones));
  m_pServer->Pause();
  QElapsedTimer stopped;
  stopped.start();
  for (const double dTone : tones) {
    Command(ID_FILE_NEW);
    EXPECT_EQ(Play(dTone)->m_bPlaying, 1) << dTone << " Hz";
  }
  QTest::qWait(static_cast<int>(std::max<qint64>(0, 10000 - stopped.elapsed())));
  m_pServer->Continue();
  ExpectEveryTone(tones, RecordEveryStream(tones.size()));
}

// A server that starts after the program: the run before it says why it does not play, and
// the run after it plays. Where ALSA's configuration makes "default" the pulse server only if
// one answers when it is read (as the pulse plugin's hook does), a configuration read before
// the server started never finds it.
using LateServerTest = ServerFixture;

TEST_F(LateServerTest, RunPlaysOnAServerThatStartedAfterTheProgram) {
  std::optional<ScopedVariable> alsaConfiguration;
  std::optional<ScopedVariable> pulseServer;
  if (CurrentSoundRoute() == SoundRoute::PipeWirePulse) {
    alsaConfiguration.emplace("ALSA_CONFIG_PATH", std::nullopt);
    pulseServer.emplace("PULSE_SERVER", ("unix:" + PipeWireRuntime() + "/players-pulse").toUtf8());
  }
  m_pServer->Kill();
  ASSERT_TRUE(StartApp());
  CKestView* view = Play(kTones[0]);
  char why[256];
  ASSERT_EQ(waveOutGetErrorText(MMSYSERR_NODRIVER, why, sizeof why), MMSYSERR_NOERROR);
  if (view->m_bPlaying == 0) {
    EXPECT_EQ(MainFrame()->m_wndStatusBar.GetPaneText(0), why) << "the run says nothing";
  }

  ASSERT_TRUE(m_pServer->Start());
  SoundRecorder recorder;
  ASSERT_TRUE(recorder.Start(m_pServer->Sink(), m_pServer->TestServer()));
  ASSERT_TRUE(m_pServer->AcceptPlayers());
  if (view->m_bPlaying == 0) Send(ID_RUN);
  EXPECT_EQ(view->m_bPlaying, 1);
  EXPECT_TRUE(recorder.WaitForSound(kRate, 10000)) << "nothing was heard";
  recorder.Stop();
  const Samples stream = StreamOf(kTones[0]);
  const Heard heard =
      HeardOf(recorder.Samples(), StreamIndex(stream, static_cast<long>(stream.size())));
  EXPECT_GE(heard.nLength, kRate) << "the window's stream was not heard";
}

}  // namespace
