// Playback through ALSA on a real sound server (scripts/test-env.sh): views of the running
// application play into the server's null sink, whose monitor is recorded and compared
// sample for sample with the streams the synthesis computes.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/MainFrm.h"
#include "platform/framework/MDIFrameWnd.h"
#include "res/resource.h"
#include "tests/support/AppFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ReferenceStream.h"
#include "tests/support/SoundRecorder.h"
#include "tests/support/StreamMatch.h"
#include "view/KestView.h"

namespace {

constexpr int kBlock = CKestView::kBlockSamples;
constexpr long kRate = 44100;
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

// A sound server of the test's own, so that it can be stopped without disturbing others.
class PrivateSoundServer {
 public:
  bool Start() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", m_dir.path());
    env.insert("PULSE_RUNTIME_PATH", m_dir.path());
    m_server.setProcessEnvironment(env);
    m_server.start(QStringLiteral("pulseaudio"),
                   {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                    QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--system=false"),
                    QStringLiteral("--load=module-null-sink sink_name=vanishing"),
                    QStringLiteral("--load=module-native-protocol-unix socket=") + Socket()});
    if (!m_server.waitForStarted(5000)) return false;
    return QTest::qWaitFor([this] { return QFile::exists(Socket()); }, 10000);
  }
  void Kill() {
    m_server.kill();
    m_server.waitForFinished(5000);
  }
  QString Socket() const { return m_dir.filePath(QStringLiteral("native")); }
  ~PrivateSoundServer() { Kill(); }

 private:
  QTemporaryDir m_dir;
  QProcess m_server;
};

using VanishingServerTest = AppFixture;

TEST_F(VanishingServerTest, StoppedServerReturnsTheBlocksAndNothingHangs) {
  KEST_REQUIRE_SOUND_SERVER();
  PrivateSoundServer server;
  ASSERT_TRUE(server.Start());
  setenv("PULSE_SERVER", ("unix:" + server.Socket()).toUtf8().constData(), 1);
  ASSERT_TRUE(StartApp());
  CKestView* view = ActiveView();
  MainFrame()->SendMessage(WM_COMMAND, ID_RUN);
  ASSERT_EQ(view->m_bPlaying, 1);
  const double dPhase = view->m_dPhase;
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->m_dPhase != dPhase; }, 10000))
      << "no block came back while the server ran";

  server.Kill();
  const auto returned = [view] {
    for (const WAVEHDR& hdr : view->m_WaveHdr) {
      if ((hdr.dwFlags & WHDR_INQUEUE) != 0 || (hdr.dwFlags & WHDR_DONE) == 0) return false;
    }
    return true;
  };
  EXPECT_TRUE(QTest::qWaitFor(returned, 10000)) << "the device kept its blocks";
  EXPECT_EQ(view->m_bPlaying, 1) << "the view plays on, silently, until stopped";
  MainFrame()->SendMessage(WM_COMMAND, ID_STOP);
  EXPECT_EQ(view->m_bPlaying, 0);
  MainFrame()->SendMessage(WM_COMMAND, ID_RUN);
  EXPECT_EQ(view->m_bPlaying, 0) << "without a server there is no device to open";
  unsetenv("PULSE_SERVER");
}

}  // namespace
