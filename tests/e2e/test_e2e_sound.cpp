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
    SaveRecording(m_recording, name);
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

}  // namespace
