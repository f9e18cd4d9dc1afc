// CKestView::OnSettings: the settings dialog over the view's parameters. On OK the enable
// flags and the source settings are stored, and each enabled point's frequency and gain with
// its derived coefficients; a disabled point keeps what it had. Nothing is redrawn.
#include "settings/SettingsValues.h"
#include "view/KestView.h"
#include "view/SettingsDlg.h"

void CKestView::OnSettings() {
  CSettingsDlg dlg;
  int* const enables[] = {&dlg.m_bEnable1, &dlg.m_bEnable2, &dlg.m_bEnable3, &dlg.m_bEnable4,
                          &dlg.m_bEnable5};
  double* const freqs[] = {&dlg.m_dFreq1, &dlg.m_dFreq2, &dlg.m_dFreq3, &dlg.m_dFreq4,
                           &dlg.m_dFreq5};
  double* const gains[] = {&dlg.m_dGain1, &dlg.m_dGain2, &dlg.m_dGain3, &dlg.m_dGain4,
                           &dlg.m_dGain5};
  SettingsValues values = SettingsOf(*this);
  for (int i = 0; i < kPoints; ++i) {
    *enables[i] = values.enable[i];
    *freqs[i] = values.freq[i];
    *gains[i] = values.gainDb[i];
  }
  dlg.m_dWaveFreq = values.waveFreq;
  dlg.m_dWaveDuty = values.waveDuty;
  dlg.m_dWaveRise = values.waveRise;
  dlg.m_dWaveFall = values.waveFall;

  if (dlg.DoModal() != IDOK) return;

  for (int i = 0; i < kPoints; ++i) {
    values.enable[i] = *enables[i];
    values.freq[i] = *freqs[i];
    values.gainDb[i] = *gains[i];
  }
  values.waveFreq = dlg.m_dWaveFreq;
  values.waveDuty = dlg.m_dWaveDuty;
  values.waveRise = dlg.m_dWaveRise;
  values.waveFall = dlg.m_dWaveFall;
  AcceptSettings(*this, values);
}
