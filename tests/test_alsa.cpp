// The ALSA backend: on a device without a clock of its own (ALSA's null device as the default)
// playback keeps the stream's pace and sleeps between blocks; the environment that names the
// streams for the sound servers' plugins; the frames it counts as queued on a sound server.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtGlobal>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/waveout/AlsaWaveBackend.h"
#include "platform/waveout/StreamNameEnvironment.h"
#include "res/resource.h"
#include "tests/support/AppFixture.h"
#include "tests/support/PostedMessageCounter.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/SoundRecorder.h"
#include "view/KestView.h"

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A file of ALSA's configuration whose default is the null device.
class NullDefaultConfiguration {
 public:
  NullDefaultConfiguration() : m_path(m_dir.filePath(QStringLiteral("asound.conf"))) {
    QFile file(m_path);
    m_bWritten = file.open(QIODevice::WriteOnly) && file.write("pcm.!default { type null }\n") > 0;
  }
  bool Written() const { return m_bWritten; }
  QByteArray Path() const { return m_path.toUtf8(); }

 private:
  QTemporaryDir m_dir;
  QString m_path;
  bool m_bWritten = false;
};

using NullDeviceTest = AppFixture;

TEST_F(NullDeviceTest, PlaybackKeepsTheStreamsPaceAndSleepsBetweenBlocks) {
  const NullDefaultConfiguration configuration;
  ASSERT_TRUE(configuration.Written());
  const ScopedVariable alsa("ALSA_CONFIG_PATH", configuration.Path());
  ASSERT_TRUE(StartApp());
  CKestView* view = ActiveView();
  PostedMessageCounter completions(view->m_hWnd);
  const double dCpuBefore = CpuSeconds();
  constexpr double kSeconds = 2.0;
  Command(ID_RUN);
  ASSERT_EQ(view->m_bPlaying, 1);
  QTest::qWait(static_cast<int>(kSeconds * 1000));
  const double dCpu = CpuSeconds() - dCpuBefore;
  const int nCompletions = completions.count;
  Command(ID_STOP);
  RecordProperty("completions", nCompletions);
  RecordProperty("cpu_ms", static_cast<int>(dCpu * 1000));
  // No block comes back before it would have played, so no more than that many; a window
  // that is slow to take its messages may see one fewer.
  const double dBlocks = kSeconds / (CKestView::kBlockSamples / 44100.0);
  EXPECT_LE(nCompletions, std::ceil(dBlocks)) << "blocks came back faster than they play";
  EXPECT_GE(nCompletions, std::floor(dBlocks) - 1) << "blocks came back slower than they play";
  EXPECT_LT(dCpu, 0.1 * kSeconds) << "the process spent " << dCpu << " s of CPU time";
}

TEST(StreamNameEnvironmentTest, NamesTheApplicationAndQuotesIt) {
  using Variables = std::vector<std::pair<std::string, std::string>>;
  // The window's title stays out: the environment is the same for every window.
  EXPECT_EQ(StreamNameVariables({"Kest", "Kest1", "kest"}),
            (Variables{{"PULSE_PROP_OVERRIDE_application.name", "Kest"},
                       {"PULSE_PROP_OVERRIDE_application.id", "kest"},
                       {"PULSE_PROP_application.icon_name", "kest"},
                       {"PIPEWIRE_ALSA",
                        "{ application.name = \"Kest\" application.id = \"kest\" "
                        "application.icon-name = \"kest\" media.name = \"Kest\" "
                        "node.description = \"Kest\" }"}}));
  // No name can close the quotes and add properties of its own.
  EXPECT_EQ(StreamNameVariables({"a \"b\" = c\\d\ne", "", ""}),
            (Variables{{"PULSE_PROP_OVERRIDE_application.name", "a \"b\" = c\\d\ne"},
                       {"PIPEWIRE_ALSA",
                        "{ application.name = \"a \\\"b\\\" = c\\\\de\" "
                        "media.name = \"a \\\"b\\\" = c\\\\de\" "
                        "node.description = \"a \\\"b\\\" = c\\\\de\" }"}}));
}

// The test programs' main names the streams as the program's does, before any thread starts.
TEST(StreamNameEnvironmentTest, IsSetOnceForTheWholeProcess) {
  for (const auto& [variable, value] : StreamNameVariables({"Kest", "", "org.example.Kest"})) {
    EXPECT_EQ(qgetenv(variable.c_str()).toStdString(), value) << variable;
  }
}

// The backend's count of queued frames on the test sound server, whose stream starts only once
// a period is queued: until then the count is exactly what was written; right after a write
// that fills the buffer it is the whole buffer; after a drop nothing.
TEST(AlsaQueuedTest, CountsTheFramesOfAKnownFill) {
  KEST_REQUIRE_SOUND_SERVER();
  AlsaWaveBackend backend;
  const WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
  ASSERT_EQ(backend.Open(format, WaveStreamName{"Kest", "queued", "kest"}), MMSYSERR_NOERROR);
  // Room is a period free: the largest count with room is the buffer less a period.
  long nRoomBelow = 0;
  while (backend.HasRoom(nRoomBelow + 1)) ++nRoomBelow;
  ASSERT_GT(nRoomBelow, 0);
  const std::vector<short> silence(4 * CKestView::kBlockSamples, 0);
  const char* data = reinterpret_cast<const char*>(silence.data());

  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(backend.Queued(), 0) << round;
    long nWritten = 0;
    for (const long nFrames : {1L, 10L, 20L, 100L}) {
      ASSERT_EQ(backend.Write(data, nFrames), nFrames);
      nWritten += nFrames;
      EXPECT_EQ(backend.Queued(), nWritten) << round << ": " << nFrames << " more";
    }
    // More than the buffer holds: the write takes what fits, and the buffer is full.
    const long nTaken = backend.Write(data, 4 * CKestView::kBlockSamples);
    ASSERT_GT(nTaken, 0) << round;
    ASSERT_LT(nTaken, 4 * CKestView::kBlockSamples) << round;
    const long nFull = backend.Queued();
    EXPECT_GT(nFull, nRoomBelow) << round;
    EXPECT_FALSE(backend.HasRoom(nFull)) << round;
    EXPECT_GE(nFull, nWritten) << round;
    EXPECT_LE(nFull, nWritten + nTaken) << round;
    backend.Drop();
  }
  EXPECT_EQ(backend.Queued(), 0);
  backend.Close();
}

}  // namespace
