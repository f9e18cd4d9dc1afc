// CKestView::ComputeFft: the 2048-point transform of the work arrays in place, after removing
// the mean of the real parts, and the levels of bins 1 to 1999 in dB.
#include "plots/Fft2048.h"
#include "view/KestView.h"

void CKestView::ComputeFft() { ComputeSpectrumLevels(m_dFftRe, m_dFftIm, m_sSpectrumDb); }
