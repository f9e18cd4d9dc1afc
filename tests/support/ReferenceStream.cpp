// Reference streams: off-screen views synthesizing block by block.
#include "tests/support/ReferenceStream.h"

#include <cstring>

#include "view/KestView.h"

// Produces sample streams by having a view synthesize block after block, and compares how far two
// views have come. Each block continues from the view's current state, so one stream has to come
// from one view, in order. CatchUp advances its reference through AppendBlocks, while
// CopyParameters carries over settings but neither phase nor section states.
void AppendBlocks(CKestView& view, std::vector<short>& stream, int nBlocks) {
  for (int b = 0; b < nBlocks; ++b) {
    stream.resize(stream.size() + CKestView::kBlockSamples);
    // The pointer is taken after the resize, which may move the buffer; the new block fills the
    // last kBlockSamples elements.
    view.SynthesizeBlock(stream.data() + stream.size() - CKestView::kBlockSamples);
  }
}

std::vector<short> NewViewStream(int nBlocks) {
  CKestView view;
  std::vector<short> stream;
  AppendBlocks(view, stream, nBlocks);
  return stream;
}

int CatchUp(CKestView& reference, const CKestView& playing, std::vector<short>& stream,
            int nMaxBlocks) {
  // The comparison is exact, without tolerance, so both views must have run the same arithmetic on
  // the same parameters.
  auto same = [&] {
    return reference.m_dPhase == playing.m_dPhase &&
           std::memcmp(reference.m_dStateX, playing.m_dStateX, sizeof playing.m_dStateX) == 0 &&
           std::memcmp(reference.m_dStateY, playing.m_dStateY, sizeof playing.m_dStateY) == 0;
  };
  for (int nBlocks = 0; nBlocks <= nMaxBlocks; ++nBlocks) {
    // Testing before appending lets views that already agree return 0 with the stream untouched.
    if (same()) return nBlocks;
    AppendBlocks(reference, stream, 1);
  }
  return -1;
}

void CopyParameters(const CKestView& from, CKestView& to) {
  std::memcpy(to.m_dPointOmega, from.m_dPointOmega, sizeof to.m_dPointOmega);
  std::memcpy(to.m_dPointInvQ, from.m_dPointInvQ, sizeof to.m_dPointInvQ);
  std::memcpy(to.m_dPointOmegaFft, from.m_dPointOmegaFft, sizeof to.m_dPointOmegaFft);
  std::memcpy(to.m_dPointGainDb, from.m_dPointGainDb, sizeof to.m_dPointGainDb);
  std::memcpy(to.m_dPointGain, from.m_dPointGain, sizeof to.m_dPointGain);
  std::memcpy(to.m_bPointEnable, from.m_bPointEnable, sizeof to.m_bPointEnable);
  std::memcpy(to.m_dPointFreq, from.m_dPointFreq, sizeof to.m_dPointFreq);
  to.m_dWaveFreq = from.m_dWaveFreq;
  to.m_dWaveDuty = from.m_dWaveDuty;
  to.m_dWaveRise = from.m_dWaveRise;
  to.m_dWaveFall = from.m_dWaveFall;
}
