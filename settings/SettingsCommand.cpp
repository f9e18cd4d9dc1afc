// CKestView::OnSettings: the settings dialog over the view's parameters. On OK the enable
// flags and the source settings are stored, and each enabled point's frequency and gain with
// its derived coefficients; a disabled point keeps what it had. Nothing is redrawn.
#include "settings/PointDerivation.h"
#include "settings/SettingsDlg.h"
#include "view/KestView.h"

void CKestView::OnSettings() {
  CSettingsDlg dlg;
  int* const enables[] = {&dlg.m_bEnable1, &dlg.m_bEnable2, &dlg.m_bEnable3, &dlg.m_bEnable4,
                          &dlg.m_bEnable5};
  double* const freqs[] = {&dlg.m_dFreq1, &dlg.m_dFreq2, &dlg.m_dFreq3, &dlg.m_dFreq4,
                           &dlg.m_dFreq5};
  double* const gains[] = {&dlg.m_dGain1, &dlg.m_dGain2, &dlg.m_dGain3, &dlg.m_dGain4,
                           &dlg.m_dGain5};
  for (int nPoint = 1; nPoint <= kPoints; ++nPoint) {
    *enables[nPoint - 1] = m_bPointEnable[P5First(nPoint)];
    *freqs[nPoint - 1] = m_dPointFreq[P5First(nPoint)];
    *gains[nPoint - 1] = m_dPointGainDb[P5First(nPoint)];
  }
  dlg.m_dWaveFreq = m_dWaveFreq;
  dlg.m_dWaveDuty = m_dWaveDuty;
  dlg.m_dWaveRise = m_dWaveRise;
  dlg.m_dWaveFall = m_dWaveFall;

  if (dlg.DoModal() != IDOK) return;

  for (int nPoint = 1; nPoint <= kPoints; ++nPoint) {
    AcceptPoint(Points(), nPoint, *enables[nPoint - 1], *freqs[nPoint - 1], *gains[nPoint - 1]);
  }
  m_dWaveFreq = dlg.m_dWaveFreq;
  m_dWaveDuty = dlg.m_dWaveDuty;
  m_dWaveRise = dlg.m_dWaveRise;
  m_dWaveFall = dlg.m_dWaveFall;
}
