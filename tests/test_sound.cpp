// Playback through ALSA on a real sound server (scripts/test-env.sh): views of the running
// application play into the server's null sink, whose monitor is recorded and compared
// sample for sample with the streams the synthesis computes.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainFrm.h"
#include "platform/framework/frames/MDIFrameWnd.h"
#include "res/resource.h"
#include "tests/support/AppFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ReferenceStream.h"
#include "tests/support/RestartingSoundServer.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/ServerStreams.h"
#include "tests/support/SoundRecorder.h"
#include "tests/support/SoundRoute.h"
#include "tests/support/StreamMatch.h"
#include "view/KestView.h"

namespace {

constexpr int kBlock = CKestView::kBlockSamples;
constexpr long kRate = 44100;
// What the monitor may miss of a stream that the server mixes in afresh, recorded with a latency
// of kShortLatencyMs: a few milliseconds at most.
constexpr int kShortLatencyMs = 2;
constexpr long kResumeSlack = 441;
using Samples = std::vector<short>;

short Mixed(short a, short b) { return static_cast<short>(std::clamp(a + b, -32768, 32767)); }

class SoundTest : public AppFixture {
 protected:
  void SetUp() override {
    KEST_REQUIRE_SOUND_SERVER();
    ASSERT_TRUE(m_recorder.Start());
    ASSERT_TRUE(StartApp());
  }
  void TearDown() override {
    AppFixture::TearDown();
    m_recorder.Stop();
  }
  void Send(UINT id) { MainFrame()->SendMessage(WM_COMMAND, id); }

  SoundRecorder m_recorder;
};

TEST_F(SoundTest, PlaysTheSynthesizedStreamWithoutAGap) {
  CKestView* view = ActiveView();
  // A source whose period is no whole number of samples: no stretch of the stream repeats, so
  // a lost or repeated stretch cannot go unseen.
  view->m_dWaveFreq = 1234.567;
  Send(ID_RUN);
  ASSERT_EQ(view->m_bPlaying, 1);
  QTest::qWait(2500);
  Send(ID_STOP);
  QTest::qWait(300);
  m_recorder.Stop();

  const Samples recording = m_recorder.Samples();
  CKestView reference;
  reference.m_dWaveFreq = 1234.567;
  Samples stream;
  AppendBlocks(reference, stream, 60);
  const StreamMatch m = FindStream(recording, stream, 0, kBlock);
  ASSERT_GE(m.nRecord, 0) << "the stream is not in the recording";
  EXPECT_GE(m.nLength, 2 * kRate) << "a gap, a repeated block or something else after " << m.nLength
                                  << " samples";
  EXPECT_TRUE(AllSilentFrom(recording, m.nRecord + m.nLength))
      << "sound after the stream broke off";
}

TEST_F(SoundTest, SettingsAcceptedDuringPlaybackActFromABlockBoundary) {
  CKestView* view = ActiveView();
  Send(ID_RUN);
  QTest::qWait(1000);
  WhenDialogOpens(EnterPoint2And440HzSource);
  Send(ID_SETTINGS);
  ASSERT_EQ(view->m_dWaveFreq, 440.0);
  CKestView reference;
  Samples expected;
  const int nOld = CatchUp(reference, *view, expected, 1000);
  ASSERT_GE(nOld, 2) << "the view's state is not that of its stream";
  CopyParameters(*view, reference);
  AppendBlocks(reference, expected, 60);

  QTest::qWait(1500);
  Send(ID_STOP);
  QTest::qWait(300);
  m_recorder.Stop();

  const Samples recording = m_recorder.Samples();
  const StreamMatch m = FindStream(recording, expected, 0, kBlock);
  ASSERT_GE(m.nRecord, 0);
  const long nChange = static_cast<long>(nOld) * kBlock;
  EXPECT_GE(m.nStream + m.nLength, nChange + kRate)
      << "the recording broke off " << nChange - (m.nStream + m.nLength)
      << " samples before the block from which the new settings act";
  EXPECT_TRUE(AllSilentFrom(recording, m.nRecord + m.nLength));
}

TEST_F(SoundTest, TwoWindowsPlayAtOnceAndClosingOneLeavesTheOtherPlaying) {
  CKestView* first = ActiveView();
  Send(ID_RUN);
  QTest::qWait(500);
  Command(ID_FILE_NEW);
  CKestView* second = ActiveView();
  ASSERT_NE(second, first);
  Send(ID_RUN);
  ASSERT_EQ(second->m_bPlaying, 1);
  ASSERT_NE(second->m_hWaveOut, first->m_hWaveOut);
  QTest::qWait(1500);
  for (CMDIChildWnd* child : Children()) {
    if (ViewOf(child) == first) child->SendMessage(WM_CLOSE);
  }
  ASSERT_EQ(Children().size(), 1u);
  QTest::qWait(1500);
  Send(ID_STOP);
  QTest::qWait(300);
  m_recorder.Stop();

  const Samples recording = m_recorder.Samples();
  const Samples stream = NewViewStream(80);
  // The first window alone, until the second joins in.
  const StreamMatch alone = FindStream(recording, stream, 0, kBlock);
  ASSERT_GE(alone.nRecord, 0);
  ASSERT_GE(alone.nLength, kRate / 4);
  const long nOffset1 = alone.nRecord - alone.nStream;
  // The second window alone, after the first has gone, for at least a second.
  const long nLate = alone.nRecord + alone.nLength + kRate;
  const StreamMatch after = FindStream(recording, stream, nLate, 60 * kBlock, kRate);
  ASSERT_GE(after.nRecord, 0) << "the second window is not heard after the first has closed";
  const long nOffset2 = after.nRecord - after.nStream;

  // In between, both together, as the server mixes them: every sample the clamped sum.
  long t = alone.nRecord + alone.nLength + kBlock;
  const long nBothFrom = t;
  while (t < after.nRecord && t - nOffset1 < static_cast<long>(stream.size()) &&
         recording[t] == Mixed(stream[t - nOffset1], stream[t - nOffset2])) {
    ++t;
  }
  EXPECT_GE(t - nBothFrom, kRate) << "both windows played together for only " << t - nBothFrom
                                  << " samples";
  // Where the mix ends the first window was closed, and from there the second plays alone.
  long u = t;
  while (u < static_cast<long>(recording.size()) && recording[u] == stream[u - nOffset2]) ++u;
  EXPECT_GE(u - t, kRate) << "the second window alone for only " << u - t << " samples";
  EXPECT_TRUE(AllSilentFrom(recording, u));
}

// The properties of this process's streams on the route's server, as its mixers see them.
std::vector<QJsonObject> OurStreams() {
  const qint64 nPid = QCoreApplication::applicationPid();
  const std::vector<ServerStream> streams =
      IsPipeWireRoute() ? PipeWireStreamsOf(PipeWireRuntime() + QStringLiteral("/pipewire-0"), nPid)
                        : PulseStreamsOf(QString(), nPid);
  std::vector<QJsonObject> ours;
  for (const ServerStream& stream : streams) ours.push_back(stream.properties);
  return ours;
}

std::string Property(const QJsonObject& properties, const char* key) {
  return properties.value(QLatin1String(key)).toString().toStdString();
}

// The environment that names the streams is the same for every window (the test programs' main
// sets it as the program's does), so the mixer shows each window's stream under the
// application's name, id and icon.
TEST_F(SoundTest, EachPlayingWindowIsAStreamNamedAfterTheApplicationInTheMixer) {
  Send(ID_RUN);
  Command(ID_FILE_NEW);
  Send(ID_RUN);
  ASSERT_TRUE(QTest::qWaitFor([] { return OurStreams().size() == 2; }, 10000));
  // pipewire-pulse spells PulseAudio's icon name as PipeWire does; PipeWire's plugin also names
  // the stream.
  const SoundRoute route = CurrentSoundRoute();
  const char* iconKey =
      route == SoundRoute::PulseAudio ? "application.icon_name" : "application.icon-name";
  for (const QJsonObject& stream : OurStreams()) {
    EXPECT_EQ(Property(stream, "application.name"), "Kest");
    EXPECT_EQ(Property(stream, iconKey), "org.example.Kest");
    EXPECT_EQ(Property(stream, "application.id"), "org.example.Kest");
    if (route == SoundRoute::PipeWire) {
      EXPECT_EQ(Property(stream, "media.name"), "Kest");
      EXPECT_EQ(Property(stream, "node.description"), "Kest");
    }
  }
  for (CMDIChildWnd* child : Children()) ViewOf(child)->OnStop();
}

using RestartingServerTest = AppFixture;

TEST_F(RestartingServerTest, StreamResumesFromABlockBoundaryAndStopWorksWhileTheServerIsGone) {
  KEST_REQUIRE_SOUND_SERVER();
  const std::unique_ptr<RestartingSoundServer> server = MakeRestartingSoundServer();
  ASSERT_TRUE(server->Start());
  SoundRecorder before;
  ASSERT_TRUE(before.Start(server->Sink(), server->TestServer(), kShortLatencyMs));
  ASSERT_TRUE(server->AcceptPlayers());
  std::optional<ScopedVariable> pulseServer;
  if (!server->PlayerServer().isEmpty()) {
    pulseServer.emplace("PULSE_SERVER", server->PlayerServer().toUtf8());
  }
  ASSERT_TRUE(StartApp());
  CKestView* view = ActiveView();
  view->m_dWaveFreq = 1234.567;
  MainFrame()->SendMessage(WM_COMMAND, ID_RUN);
  ASSERT_EQ(view->m_bPlaying, 1);
  QTest::qWait(1000);

  server->Kill();
  before.Stop();
  const double dPhase = view->m_dPhase;
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->m_dPhase != dPhase; }, 10000))
      << "no block came back while there was no server";
  QTest::qWait(500);

  ASSERT_TRUE(server->Start());
  SoundRecorder after;
  ASSERT_TRUE(after.Start(server->Sink(), server->TestServer(), kShortLatencyMs));
  ASSERT_TRUE(server->AcceptPlayers());
  const long nAccepting = after.Count();
  // The device tries to open again after ever longer waits while the server is away, at most
  // two seconds apart: a second of sound after that.
  EXPECT_TRUE(after.WaitForSound(kRate, 10000)) << "the stream did not resume";
  EXPECT_EQ(view->m_bPlaying, 1) << "nobody pressed stop";

  // Stop and run while the server is gone again: the view stops, and there is no device to
  // open.
  server->Kill();
  after.Stop();
  QTest::qWait(100);
  MainFrame()->SendMessage(WM_COMMAND, ID_STOP);
  EXPECT_EQ(view->m_bPlaying, 0);
  MainFrame()->SendMessage(WM_COMMAND, ID_RUN);
  EXPECT_EQ(view->m_bPlaying, 0);

  CKestView reference;
  reference.m_dWaveFreq = 1234.567;
  Samples stream;
  AppendBlocks(reference, stream, 100);
  const StreamMatch first = FindStream(before.Samples(), stream, 0, kBlock);
  ASSERT_GE(first.nRecord, 0) << "the stream is not in the first server's recording";
  ASSERT_GE(first.nLength, kRate / 2);
  const long nLastHeard = (first.nStream + first.nLength - 1) / kBlock;
  const Samples resumed = after.Samples();
  const StreamMatch again = FindStream(resumed, stream, 0, 100 * kBlock, kRate / 2);
  ASSERT_GE(again.nRecord, 0) << "the stream did not resume on the restarted server";
  EXPECT_TRUE(AllSilentFrom(Samples(resumed.begin(), resumed.begin() + again.nRecord), 0))
      << "something else was heard before the stream resumed";
  EXPECT_LT(again.nStream % kBlock, kResumeSlack)
      << "the stream resumed " << again.nStream % kBlock << " samples into block "
      << again.nStream / kBlock;
  EXPECT_GT(again.nStream / kBlock, nLastHeard) << "a block was heard twice";
  EXPECT_GE(again.nLength, kRate) << "the resumed stream broke off after " << again.nLength;
  RecordProperty("ms_from_accepting_to_sound",
                 static_cast<int>((again.nRecord - nAccepting) * 1000 / kRate));
}

}  // namespace
