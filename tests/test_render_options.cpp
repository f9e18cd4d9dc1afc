// kest-render's command line: --seconds as whole blocks, rounded up, and the limit it names is
// the real one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/base/NumberText.h"
#include "render/RenderOptions.h"
#include "render/WavFile.h"

namespace {

RenderOptions Seconds(const std::string& seconds) {
  return ParseCommandLine({"--wav", "s.wav", "--seconds", seconds});
}

}  // namespace

TEST(RenderOptions, SecondsAreRoundedUpToWholeBlocks) {
  const struct {
    const char* seconds;
    std::int64_t blocks;
  } cases[] = {
      {"0", 0}, {"0.0001", 1}, {"0.09", 1}, {"0.091", 2}, {"1", 12}, {"2", 23}, {"4.5", 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(Seconds(c.seconds).blocks, c.blocks);
  }
}

TEST(RenderOptions, TheLimitOfSecondsIsTheOneItNames) {
  const double limit = MaxWavSeconds();
  EXPECT_EQ(Seconds(FormatDouble(limit)).blocks, kMaxWavBlocks);
  const std::string above = FormatDouble(std::nextafter(limit, 1e9));
  try {
    Seconds(above);
    FAIL() << above << " is taken";
  } catch (const UsageError& e) {
    EXPECT_EQ(std::string(e.what()), "--seconds " + above + ": a number of seconds from 0 to " +
                                         FormatDouble(limit) + " (a WAV file holds no more)");
  }
  // The limit is that of the blocks, not fewer seconds.
  EXPECT_GT(limit, static_cast<double>(kMaxWavBlocks * kBlockSamples - kBlockSamples) / 44100.0);
}
