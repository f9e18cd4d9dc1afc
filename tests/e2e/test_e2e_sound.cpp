// The real program on the test sound server: what it plays when the user chooses run and then
// stop, as the null sink's monitor records it, and its end when it exits while playing; and,
// on a sound server of the test's own that is stopped (SIGSTOP), a program that answers at
// once and ends when told.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/e2e/E2eSession.h"
#include "tests/support/PrivateSoundServer.h"
#include "tests/support/ReferenceStream.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/SoundRecorder.h"
#include "tests/support/StreamMatch.h"
#include "view/KestView.h"

namespace {

constexpr int kBlock = CKestView::kBlockSamples;
constexpr long kRate = 44100;

class E2eSound : public ::testing::Test {
 protected:
  void SetUp() override {
    KEST_REQUIRE_E2E_DISPLAY();
    KEST_REQUIRE_SOUND_SERVER();
    ASSERT_TRUE(m_recorder.Start());
    ASSERT_TRUE(m_app.Start());
  }

  // Ends the recording, keeps it as an artifact and finds the new view's stream in it.
  StreamMatch StopRecordingAndFindStream(const QString& name, int nBlocks) {
    m_recorder.Stop();
    m_recording = m_recorder.Samples();
    E2eSession::SaveArtifact(name, m_recording);
    return FindStream(m_recording, NewViewStream(nBlocks), 0, kBlock);
  }

  SoundRecorder m_recorder;
  E2eSession m_app;
  std::vector<short> m_recording;
};

TEST_F(E2eSound, RunPlaysTheSynthesizedStreamUntilStop) {
  m_app.ChooseFromMenuBar(QStringLiteral("r"));
  ASSERT_TRUE(m_recorder.WaitForSound(2 * kRate + kRate / 4, 20000)) << "no sound";
  m_app.ChooseFromMenuBar(QStringLiteral("e"), 1);  // past "編集(&E)" to "停止(&E)"
  ASSERT_TRUE(m_recorder.WaitForSilenceAfterSound(kRate / 2, 10000)) << "the sound went on";
  const StreamMatch m = StopRecordingAndFindStream(QStringLiteral("run-until-stop"), 80);
  ASSERT_GE(m.nRecord, 0) << "the program's stream is not in the recording";
  EXPECT_GE(m.nLength, 2 * kRate) << "the stream broke off after " << m.nLength << " samples";
  // The stop ends the stream well before the recording ends, and nothing sounds after it.
  EXPECT_LT(m.nRecord + m.nLength, static_cast<long>(m_recording.size()) - kRate / 4);
  EXPECT_TRUE(AllSilentFrom(m_recording, m.nRecord + m.nLength)) << "sound after the stop";
}

TEST_F(E2eSound, ExitWhilePlayingEndsTheSoundAndTheProgram) {
  m_app.ChooseFromMenuBar(QStringLiteral("r"));
  ASSERT_TRUE(m_recorder.WaitForSound(kRate / 2 + kRate / 4, 20000)) << "no sound";
  // "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)" in the file menu.
  m_app.Key(QStringLiteral("alt+f"));
  m_app.Key(QStringLiteral("x"));
  EXPECT_EQ(m_app.WaitForExit(5000), 0);
  ASSERT_TRUE(m_recorder.WaitForSilenceAfterSound(kRate / 4, 10000)) << "the sound went on";
  const StreamMatch m = StopRecordingAndFindStream(QStringLiteral("exit-while-playing"), 40);
  ASSERT_GE(m.nRecord, 0) << "the program's stream is not in the recording";
  EXPECT_GE(m.nLength, kRate / 2);
  EXPECT_TRUE(AllSilentFrom(m_recording, m.nRecord + m.nLength)) << "sound after the exit";
}

TEST(E2eStoppedSoundServer, StopRunAndExitAnswerAtOnceAndExitEndsTheProgram) {
  KEST_REQUIRE_E2E_DISPLAY();
  KEST_REQUIRE_SOUND_SERVER();
  PrivateSoundServer server;
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(server.AcceptPlayers());
  const ScopedVariable pulseServer("PULSE_SERVER", server.PlayerServer().toUtf8());
  E2eSession app;
  ASSERT_TRUE(app.Start());
  app.ChooseFromMenuBar(QStringLiteral("r"));
  ASSERT_TRUE(E2eSession::WaitUntil([&] { return server.StreamsOf(app.Pid()).size() == 1; }))
      << "the program's stream is not on the server";
  server.Pause();
  // Within a second, a generous bound on a freeze that lasted as long as the server was
  // stopped: the window opens its menu for a key after stop, and again after run.
  const auto answersAMenuKey = [&app] {
    const qsizetype nWindows = app.VisibleWindows().size();
    app.Key(QStringLiteral("alt+f"));
    const bool bOpened =
        E2eSession::WaitUntil([&] { return app.VisibleWindows().size() > nWindows; }, 1000);
    app.Key(QStringLiteral("Escape"));
    app.Key(QStringLiteral("Escape"));
    return bOpened;
  };
  app.ChooseFromMenuBar(QStringLiteral("e"), 1);  // past "編集(&E)" to "停止(&E)"
  EXPECT_TRUE(answersAMenuKey()) << "no menu after stop";
  app.ChooseFromMenuBar(QStringLiteral("r"));
  EXPECT_TRUE(answersAMenuKey()) << "no menu after run";
  // "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)" in the file menu.
  app.Key(QStringLiteral("alt+f"));
  app.Key(QStringLiteral("x"));
  EXPECT_EQ(app.WaitForExit(1000), 0) << "the program did not end while the server was stopped";
  server.Continue();
}

}  // namespace
