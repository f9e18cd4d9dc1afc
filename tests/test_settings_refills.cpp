// The settings command between refills in a real view: two blocks primed by run, two refills,
// the settings command, two more refills, each block read where the view synthesized it. The
// Python module's apply is checked against these samples: with KEST_REFILL_SAMPLES naming a
// file, the test writes the six blocks there, 16-bit little-endian.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "app/MainFrm.h"
#include "res/resource.h"
#include "tests/support/AppFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ReferenceStream.h"
#include "tests/support/WaveSinks.h"
#include "view/KestView.h"

namespace {

constexpr int kBlock = CKestView::kBlockSamples;
using Samples = std::vector<short>;

class SettingsBetweenRefills : public AppFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartApp());
    m_pView = ActiveView();
    ASSERT_NE(m_pView, nullptr);
  }
  void Send(UINT id) { MainFrame()->SendMessage(WM_COMMAND, id); }
  // Both blocks back from the device, then one refill each, block 0 first.
  void RefillBoth(Samples& blocks) {
    waveOutReset(m_pView->m_hWaveOut);
    for (int b : {0, 1}) {
      ASSERT_TRUE(m_pView->m_WaveHdr[b].dwFlags & WHDR_DONE);
      m_pView->OnWomDone(0, 0);
      blocks.insert(blocks.end(), m_pView->m_sWaveBuf[b], m_pView->m_sWaveBuf[b] + kBlock);
    }
  }

  // A device that plays next to nothing: no block comes back unless the test resets it, so no
  // refill runs in the dialog's message loop.
  WaveSinks m_sinks{1e-6};
  CKestView* m_pView = nullptr;
};

TEST_F(SettingsBetweenRefills, TheNextRefillsUseTheNewSettingsWithTheSignalGoingOn) {
  Send(ID_RUN);
  ASSERT_EQ(m_pView->m_bPlaying, 1);
  Samples blocks(m_pView->m_sWaveBuf[0], m_pView->m_sWaveBuf[0] + 2 * kBlock);
  RefillBoth(blocks);
  WhenDialogOpens(EnterPoint2And440HzSource);
  Send(ID_SETTINGS);
  ASSERT_EQ(m_pView->m_bPointEnable[CKestView::P5First(2)], 1);
  ASSERT_EQ(m_pView->m_dWaveFreq, 440.0);
  RefillBoth(blocks);
  Send(ID_STOP);

  CKestView reference;
  Samples expected;
  AppendBlocks(reference, expected, 4);
  CopyParameters(*m_pView, reference);
  AppendBlocks(reference, expected, 2);
  ASSERT_EQ(blocks.size(), 6u * kBlock);
  EXPECT_TRUE(blocks == expected);
  const Samples unchanged = NewViewStream(6);
  EXPECT_FALSE(
      std::equal(blocks.begin() + 4 * kBlock, blocks.end(), unchanged.begin() + 4 * kBlock))
      << "the settings did not reach the sound";

  if (const char* path = std::getenv("KEST_REFILL_SAMPLES")) {
    std::ofstream out(path, std::ios::binary);
    for (short s : blocks) {
      const auto u = static_cast<unsigned short>(s);
      out.put(static_cast<char>(u & 0xFF)).put(static_cast<char>(u >> 8));
    }
    ASSERT_TRUE(out.good()) << path;
  }
}

}  // namespace
