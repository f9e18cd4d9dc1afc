// CKestView::SynthesizeBlock: the next 4000 samples of the view's live signal, continuing the
// phase and the section states of the previous block.
#include "engine/BlockSynthesis.h"
#include "view/KestView.h"

void CKestView::SynthesizeBlock(short* pBlock) {
  SynthesizeSamples(Points(), m_dWaveFreq, m_dPhase, pBlock, kBlockSamples);
}
