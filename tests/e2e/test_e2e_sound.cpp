// The real program on the test sound server: what it plays when the user chooses run and then
// stop, as the null sink's monitor records it, and its end when it exits while playing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <vector>

#include "tests/e2e/E2eSession.h"
#include "tests/support/ReferenceStream.h"
#include "tests/support/SoundRecorder.h"
#include "tests/support/StreamMatch.h"
#include "view/KestView.h"

namespace {

constexpr int kBlock = CKestView::kBlockSamples;
constexpr long kRate = 44100;

// Keeps a recording among the test's artifacts, to listen to when a test fails.
void SaveRecording(const std::vector<short>& recording, const QString& name) {
  QDir().mkpath(QStringLiteral(KEST_ARTIFACT_DIR));
  QFile file(QStringLiteral(KEST_ARTIFACT_DIR "/") + name + QStringLiteral(".s16"));
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(reinterpret_cast<const char*>(recording.data()),
             static_cast<qint64>(recording.size() * sizeof(short)));
}

bool SilentFrom(const std::vector<short>& s, long nFrom) {
  return std::all_of(s.begin() + std::min<long>(nFrom, static_cast<long>(s.size())), s.end(),
                     [](short v) { return v == 0; });
}

class E2eSound : public ::testing::Test {
 protected:
  void SetUp() override {
    KEST_REQUIRE_E2E_DISPLAY();
    KEST_REQUIRE_SOUND_SERVER();
    ASSERT_TRUE(m_recorder.Start());
    ASSERT_TRUE(m_app.Start());
    m_app.Focus(m_app.MainWindow());
  }

  SoundRecorder m_recorder;
  E2eSession m_app;
};

TEST_F(E2eSound, RunPlaysTheSynthesizedStreamUntilStop) {
  m_app.Key(QStringLiteral("alt+r"));
  E2eSession::Settle(2600);
  // Alt+E goes to "編集(&E)" first; E again moves to "停止(&E)", Enter chooses it.
  m_app.Key(QStringLiteral("alt+e"));
  m_app.Key(QStringLiteral("e"));
  m_app.Key(QStringLiteral("Return"));
  E2eSession::Settle(800);
  m_recorder.Stop();

  const std::vector<short> recording = m_recorder.Samples();
  SaveRecording(recording, QStringLiteral("run-until-stop"));
  const StreamMatch m = FindStream(recording, NewViewStream(80), 0, kBlock);
  ASSERT_GE(m.nRecord, 0) << "the program's stream is not in the recording";
  EXPECT_GE(m.nLength, 2 * kRate) << "the stream broke off after " << m.nLength << " samples";
  // The stop ends the stream well before the recording ends, and nothing sounds after it.
  EXPECT_LT(m.nRecord + m.nLength, static_cast<long>(recording.size()) - kRate / 4);
  EXPECT_TRUE(SilentFrom(recording, m.nRecord + m.nLength)) << "sound after the stop";
}

TEST_F(E2eSound, ExitWhilePlayingEndsTheSoundAndTheProgram) {
  m_app.Key(QStringLiteral("alt+r"));
  E2eSession::Settle(1000);
  // "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)" in the file menu.
  m_app.Key(QStringLiteral("alt+f"));
  m_app.Key(QStringLiteral("x"));
  EXPECT_EQ(m_app.WaitForExit(5000), 0);
  E2eSession::Settle(300);
  m_recorder.Stop();

  const std::vector<short> recording = m_recorder.Samples();
  SaveRecording(recording, QStringLiteral("exit-while-playing"));
  const StreamMatch m = FindStream(recording, NewViewStream(40), 0, kBlock);
  ASSERT_GE(m.nRecord, 0) << "the program's stream is not in the recording";
  EXPECT_GE(m.nLength, kRate / 2);
  EXPECT_TRUE(SilentFrom(recording, m.nRecord + m.nLength)) << "sound after the exit";
}

}  // namespace
