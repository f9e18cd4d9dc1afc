// Playback through ALSA while the sound server fails as desktops see it fail: killed and
// started again over and over while four windows play, and stopped (SIGSTOP) for a while. The
// program stays alive, its interface never waits on the server, and every stream goes on in
// order once the server is back. Each stream is recorded on its own from the server.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "app/MainFrm.h"
#include "platform/framework/frames/MDIFrameWnd.h"
#include "res/resource.h"
#include "tests/support/AppFixture.h"
#include "tests/support/PrivateSoundServer.h"
#include "tests/support/ReferenceStream.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/SoundRecorder.h"
#include "tests/support/StreamMatch.h"
#include "view/KestView.h"

namespace {

constexpr int kBlock = CKestView::kBlockSamples;
constexpr long kRate = 44100;
// Tones whose periods are no whole number of samples, so that no stretch of a stream repeats.
constexpr double kTones[] = {1234.567, 987.654, 765.4321, 543.21};
// The longest a command may take while the server does not answer: a generous bound on a
// freeze, which lasted as long as the server was stopped.
constexpr qint64 kFrozenMs = 1000;
using Samples = std::vector<short>;

// What a recording holds of a stream: where in the stream it was first heard, where last, how
// much of it, and whether each stretch came later in the stream than the one before.
struct Heard {
  long nFirst = 0;
  long nEnd = 0;
  long nLength = 0;
  bool bInOrder = true;
};

class FailingServerTest : public AppFixture {
 protected:
  void SetUp() override {
    KEST_REQUIRE_SOUND_SERVER();
    ASSERT_TRUE(m_server.Start());
    ASSERT_TRUE(m_server.AcceptPlayers());
    m_pPulseServer =
        std::make_unique<ScopedVariable>("PULSE_SERVER", m_server.PlayerServer().toUtf8());
    ASSERT_TRUE(StartApp());
    m_clock.start();
  }
  void TearDown() override {
    m_server.Continue();
    AppFixture::TearDown();
  }
  void Send(UINT id) { MainFrame()->SendMessage(WM_COMMAND, id); }

  // Plays in the active window, with its own tone.
  CKestView* Play(double dTone) {
    CKestView* view = ActiveView();
    view->m_dWaveFreq = dTone;
    Send(ID_RUN);
    EXPECT_EQ(view->m_bPlaying, 1);
    return view;
  }
  void Restart() {
    m_server.Kill();
    ASSERT_TRUE(m_server.Start());
    ASSERT_TRUE(m_server.AcceptPlayers());
  }
  // Records a second and a half of each of the program's streams on the server and finds in one of
  // the recordings each tone's stream, for at least a second, in order: what was heard of
  // each. A stream that ends while it is recorded (one that a device had begun before the
  // server could answer) is looked for again among the streams then.
  std::vector<Heard> ExpectEveryStreamPlays(const std::vector<double>& tones) {
    std::vector<Samples> recordings;
    for (int nTry = 0; nTry < 3 && recordings.empty(); ++nTry) {
      Recorders recorders = RecordEachStream(tones.size());
      WaitForRecordings(recorders, 3 * kRate / 2);
      recordings = Finish(recorders, true);
    }
    EXPECT_FALSE(recordings.empty()) << "the streams kept ending";
    std::vector<Heard> heard = FindTones(tones, recordings);
    for (std::size_t i = 0; i < tones.size(); ++i) {
      EXPECT_GE(heard[i].nLength, kRate) << "the stream of the " << tones[i] << " Hz tone";
      EXPECT_TRUE(heard[i].bInOrder) << "the stream of the " << tones[i] << " Hz tone";
    }
    return heard;
  }

  using Recorders = std::vector<std::unique_ptr<SoundRecorder>>;
  // Starts recording each of the program's nStreams streams once they are on the server.
  Recorders RecordEachStream(std::size_t nStreams) {
    std::vector<int> streams;
    const bool bThere = QTest::qWaitFor(
        [&] {
          streams = m_server.StreamsOf(QCoreApplication::applicationPid());
          return streams.size() == nStreams;
        },
        10000);
    EXPECT_TRUE(bThere) << streams.size() << " streams on the server";
    Recorders recorders;
    for (const int nStream : streams) {
      recorders.push_back(std::make_unique<SoundRecorder>());
      EXPECT_TRUE(recorders.back()->StartStream(nStream, m_server.TestServer()));
    }
    return recorders;
  }
  // Waits until each recorder holds nSamples, or one has ended with its stream.
  static void WaitForRecordings(const Recorders& recorders, long nSamples) {
    const bool bDone = QTest::qWaitFor(
        [&] {
          return std::all_of(recorders.begin(), recorders.end(), [&](const auto& r) {
            return r->Count() >= nSamples || !r->Recording();
          });
        },
        15000);
    EXPECT_TRUE(bDone) << "a stream stopped playing";
  }
  // What each recorded; nothing if one had to be still recording and was not.
  static std::vector<Samples> Finish(Recorders& recorders, bool bRequireRecording) {
    std::vector<Samples> recordings;
    for (auto& recorder : recorders) {
      if (bRequireRecording && !recorder->Recording()) return {};
      recorder->Stop();
      recordings.push_back(recorder->Samples());
    }
    return recordings;
  }
  // For each tone, what one of the recordings holds of its stream: the most of it.
  std::vector<Heard> FindTones(const std::vector<double>& tones,
                               const std::vector<Samples>& recordings) const {
    // The streams have played for no longer than the test has run.
    const int nBlocks = static_cast<int>(m_clock.elapsed() * kRate / 1000 / kBlock) + 20;
    std::vector<Heard> found;
    for (const double dTone : tones) {
      CKestView reference;
      reference.m_dWaveFreq = dTone;
      Samples stream;
      AppendBlocks(reference, stream, nBlocks);
      Heard most;
      for (const Samples& recording : recordings) {
        const Heard heard = HeardOf(recording, stream);
        if (heard.nLength > most.nLength) most = heard;
      }
      found.push_back(most);
    }
    return found;
  }
  // The stretches of the stream in the recording, one after the other. A monitor that the
  // server renders again after a rewind breaks a recording up, but cannot reorder it.
  static Heard HeardOf(const Samples& recording, const Samples& stream) {
    Heard heard;
    long nFrom = 0;
    for (;;) {
      const StreamMatch m =
          FindStream(recording, stream, nFrom, static_cast<long>(stream.size()), kRate / 20);
      if (m.nRecord < 0) break;
      if (heard.nLength == 0) heard.nFirst = m.nStream;
      if (m.nStream < heard.nEnd) heard.bInOrder = false;
      heard.nEnd = std::max(heard.nEnd, m.nStream + m.nLength);
      heard.nLength += m.nLength;
      nFrom = m.nRecord + m.nLength;
    }
    return heard;
  }

  PrivateSoundServer m_server;
  std::unique_ptr<ScopedVariable> m_pPulseServer;
  QElapsedTimer m_clock;
};

TEST_F(FailingServerTest, FourWindowsPlayOnThroughTwentyRestarts) {
  std::vector<double> tones(std::begin(kTones), std::end(kTones));
  Play(tones[0]);
  for (std::size_t i = 1; i < tones.size(); ++i) {
    Command(ID_FILE_NEW);
    Play(tones[i]);
  }
  std::mt19937 random(18);
  std::uniform_int_distribution<int> apart(200, 1500);
  for (int i = 0; i < 20; ++i) {
    QTest::qWait(apart(random));
    Restart();
  }
  for (CMDIChildWnd* child : Children()) EXPECT_EQ(ViewOf(child)->m_bPlaying, 1);
  ExpectEveryStreamPlays(tones);
}

TEST_F(FailingServerTest, NothingWaitsOnAStoppedServerAndTheStreamsGoOnWhenItContinues) {
  Play(kTones[0]);
  Command(ID_FILE_NEW);
  Play(kTones[1]);
  Command(ID_FILE_NEW);
  CKestView* third = Play(kTones[2]);
  Recorders before = RecordEachStream(3);
  WaitForRecordings(before, kRate);
  m_server.Pause();
  QTest::qWait(300);
  // What each stream had played when the server stopped: a device that waits the stop out
  // goes on with the same stream, which these recorders then hear too.
  std::vector<long> nBeforeStop;
  for (const auto& recorder : before) nBeforeStop.push_back(recorder->Count());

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
  // Without a server the blocks come back at the clock's pace.
  const double dPhase = fourth->m_dPhase;
  EXPECT_TRUE(QTest::qWaitFor([&] { return fourth->m_dPhase != dPhase; }, 5000))
      << "no block came back while the server was stopped";

  QTest::qWait(1500);
  m_server.Continue();
  const std::vector<Heard> after = ExpectEveryStreamPlays({kTones[0], kTones[1], kTones[3]});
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

  m_server.Pause();
  QTest::qWait(300);
  took.restart();
  Command(ID_APP_EXIT);
  EXPECT_LT(took.elapsed(), kFrozenMs) << "exit waited on the server";
  RecordProperty("ms_exit", static_cast<int>(took.elapsed()));
  EXPECT_EQ(MainFrame(), nullptr);
}

}  // namespace
