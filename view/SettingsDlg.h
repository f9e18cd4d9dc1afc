// CSettingsDlg: the settings dialog. It shows, checks and returns the five resonance points
// (enable flag, frequency in Hz, gain in dB) and the source settings; the frequency and gain
// edits of a disabled point are greyed out.
#pragma once

#include "platform/framework/dialogs/Dialog.h"

class CSettingsDlg : public CDialog {
 public:
  explicit CSettingsDlg(CWnd* pParent = nullptr);
  ~CSettingsDlg() override;

  int m_bEnable1;
  int m_bEnable2;
  int m_bEnable3;
  int m_bEnable4;
  int m_bEnable5;
  double m_dFreq1;
  double m_dFreq2;
  double m_dFreq3;
  double m_dFreq4;
  double m_dFreq5;
  double m_dGain1;
  double m_dGain2;
  double m_dGain3;
  double m_dGain4;
  double m_dGain5;
  double m_dWaveFreq;
  double m_dWaveDuty;
  double m_dWaveFall;
  double m_dWaveRise;

  DECLARE_MESSAGE_MAP()

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  // A click on a point's enable box: every field read and rewritten, the point's edits
  // enabled or greyed out after the box.
  void OnEnable1();
  void OnEnable2();
  void OnEnable3();
  void OnEnable4();
  void OnEnable5();

 private:
  // bEnable is the point's member, read once the exchange has brought the box's new state in.
  void OnEnable(const int& bEnable, int nIDFreq, int nIDGain);
};
