// CSettingsDlg: exchange and checks of every field, and the enabling of each point's edits.
#include "view/SettingsDlg.h"

#include "platform/framework/dialogs/DataExchange.h"
#include "res/resource.h"
#include "settings/FieldRanges.h"

// Carries values between the dialog's controls and its public members, which the caller fills
// before DoModal and reads after IDOK. DoDataExchange does the transfer in both directions: the
// base class runs it when the dialog opens and on OK, and OnEnable runs it both ways on each box
// click. OnInitDialog and OnEnable then match the edits' enabled state to the flags.
BEGIN_MESSAGE_MAP(CSettingsDlg, CDialog)
ON_BN_CLICKED(IDC_ENABLE1, OnEnable1)
ON_BN_CLICKED(IDC_ENABLE2, OnEnable2)
ON_BN_CLICKED(IDC_ENABLE3, OnEnable3)
ON_BN_CLICKED(IDC_ENABLE4, OnEnable4)
ON_BN_CLICKED(IDC_ENABLE5, OnEnable5)
END_MESSAGE_MAP()

CSettingsDlg::CSettingsDlg(CWnd* pParent)
    : CDialog(IDD_SETTINGS, pParent),
      m_bEnable1(0),
      m_bEnable2(0),
      m_bEnable3(0),
      m_bEnable4(0),
      m_bEnable5(0),
      m_dFreq1(0.0),
      m_dFreq2(0.0),
      m_dFreq3(0.0),
      m_dFreq4(0.0),
      m_dFreq5(0.0),
      m_dGain1(0.0),
      m_dGain2(0.0),
      m_dGain3(0.0),
      m_dGain4(0.0),
      m_dGain5(0.0),
      m_dWaveFreq(0.0),
      m_dWaveDuty(0.0),
      m_dWaveFall(0.0),
      m_dWaveRise(0.0) {}

CSettingsDlg::~CSettingsDlg() = default;

// The order decides which field is reported when several are wrong: the boxes first, so a
// click always takes effect; then all frequencies before any gain, and fall before rise.
void CSettingsDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // When saving, the first field that fails ends the exchange by an exception, and the members
  // after it keep their old values. If the second frequency is out of range, the five flags and
  // m_dFreq1 are already new, m_dFreq2 holds the rejected number and m_dFreq3 is untouched.
  DDX_Check(pDX, IDC_ENABLE1, m_bEnable1);
  DDX_Check(pDX, IDC_ENABLE2, m_bEnable2);
  DDX_Check(pDX, IDC_ENABLE3, m_bEnable3);
  DDX_Check(pDX, IDC_ENABLE4, m_bEnable4);
  DDX_Check(pDX, IDC_ENABLE5, m_bEnable5);
  DDX_Text(pDX, IDC_FREQ1, m_dFreq1);
  // Each range check must directly follow its own DDX_Text, because a failed check puts the focus
  // on the control exchanged last. Greyed edits are exchanged and checked too, so a disabled
  // point's values must also lie in range.
  DDV_MinMaxDouble(pDX, m_dFreq1, kPointFreqRange.min, kPointFreqRange.max);
  DDX_Text(pDX, IDC_FREQ2, m_dFreq2);
  DDV_MinMaxDouble(pDX, m_dFreq2, kPointFreqRange.min, kPointFreqRange.max);
  DDX_Text(pDX, IDC_FREQ3, m_dFreq3);
  DDV_MinMaxDouble(pDX, m_dFreq3, kPointFreqRange.min, kPointFreqRange.max);
  DDX_Text(pDX, IDC_FREQ4, m_dFreq4);
  DDV_MinMaxDouble(pDX, m_dFreq4, kPointFreqRange.min, kPointFreqRange.max);
  DDX_Text(pDX, IDC_FREQ5, m_dFreq5);
  DDV_MinMaxDouble(pDX, m_dFreq5, kPointFreqRange.min, kPointFreqRange.max);
  DDX_Text(pDX, IDC_GAIN1, m_dGain1);
  DDV_MinMaxDouble(pDX, m_dGain1, kPointGainRange.min, kPointGainRange.max);
  DDX_Text(pDX, IDC_GAIN2, m_dGain2);
  DDV_MinMaxDouble(pDX, m_dGain2, kPointGainRange.min, kPointGainRange.max);
  DDX_Text(pDX, IDC_GAIN3, m_dGain3);
  DDV_MinMaxDouble(pDX, m_dGain3, kPointGainRange.min, kPointGainRange.max);
  DDX_Text(pDX, IDC_GAIN4, m_dGain4);
  DDV_MinMaxDouble(pDX, m_dGain4, kPointGainRange.min, kPointGainRange.max);
  DDX_Text(pDX, IDC_GAIN5, m_dGain5);
  DDV_MinMaxDouble(pDX, m_dGain5, kPointGainRange.min, kPointGainRange.max);
  DDX_Text(pDX, IDC_WAVE_FREQ, m_dWaveFreq);
  DDV_MinMaxDouble(pDX, m_dWaveFreq, kWaveFreqRange.min, kWaveFreqRange.max);
  DDX_Text(pDX, IDC_DUTY, m_dWaveDuty);
  DDV_MinMaxDouble(pDX, m_dWaveDuty, kWavePercentRange.min, kWavePercentRange.max);
  DDX_Text(pDX, IDC_FALL, m_dWaveFall);
  DDV_MinMaxDouble(pDX, m_dWaveFall, kWavePercentRange.min, kWavePercentRange.max);
  DDX_Text(pDX, IDC_RISE, m_dWaveRise);
  DDV_MinMaxDouble(pDX, m_dWaveRise, kWavePercentRange.min, kWavePercentRange.max);
}

BOOL CSettingsDlg::OnInitDialog() {
  // Must come first: the base class fills the controls from the members.
  CDialog::OnInitDialog();
  const struct {
    int bEnable;
    int nIDFreq;
    int nIDGain;
  } points[] = {{m_bEnable1, IDC_FREQ1, IDC_GAIN1},
                {m_bEnable2, IDC_FREQ2, IDC_GAIN2},
                {m_bEnable3, IDC_FREQ3, IDC_GAIN3},
                {m_bEnable4, IDC_FREQ4, IDC_GAIN4},
                {m_bEnable5, IDC_FREQ5, IDC_GAIN5}};
  // This loop only disables; the edits of an enabled point stay as the dialog template made them.
  for (const auto& point : points) {
    if (point.bEnable == 0) {
      GetDlgItem(point.nIDFreq)->EnableWindow(FALSE);
      GetDlgItem(point.nIDGain)->EnableWindow(FALSE);
    }
  }
  return TRUE;
}

void CSettingsDlg::OnEnable1() { OnEnable(m_bEnable1, IDC_FREQ1, IDC_GAIN1); }
void CSettingsDlg::OnEnable2() { OnEnable(m_bEnable2, IDC_FREQ2, IDC_GAIN2); }
void CSettingsDlg::OnEnable3() { OnEnable(m_bEnable3, IDC_FREQ3, IDC_GAIN3); }
void CSettingsDlg::OnEnable4() { OnEnable(m_bEnable4, IDC_FREQ4, IDC_GAIN4); }
void CSettingsDlg::OnEnable5() { OnEnable(m_bEnable5, IDC_FREQ5, IDC_GAIN5); }

// bEnable is a reference because UpdateData changes the member during the call. Unticking the
// first box enters with m_bEnable1 at 1; the exchange sets it to 0, and bOn becomes FALSE. A copy
// would still say 1.
void CSettingsDlg::OnEnable(const int& bEnable, int nIDFreq, int nIDGain) {
  // The result is not needed here: the boxes are exchanged before any number, so bEnable is
  // current even when a later field is rejected.
  UpdateData(TRUE);
  // Rewrites every control from the members, so after a rejected field the ones behind it show
  // their stored values again.
  UpdateData(FALSE);
  const BOOL bOn = bEnable == 1 ? TRUE : FALSE;
  GetDlgItem(nIDFreq)->EnableWindow(bOn);
  GetDlgItem(nIDGain)->EnableWindow(bOn);
}
