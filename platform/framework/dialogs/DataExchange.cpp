// Dialog data exchange on Qt's check boxes and line edits, and CWnd::UpdateData, which runs a
// window's exchange.
#include "platform/framework/dialogs/DataExchange.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "platform/base/NumberText.h"
#include "platform/framework/dialogs/DialogItemWnd.h"
#include "platform/framework/dialogs/MessageBox.h"
#include "platform/framework/resources/FrameworkStrings.h"
#include "platform/framework/window/Wnd.h"

// One CDataExchange serves one UpdateData call: DoDataExchange hands it to the DDX_ and DDV_
// functions, which share its direction, last prepared control and failure flag. Failure is a flag,
// not an exception, so DoDataExchange runs on to its end and each function here tests HasFailed
// itself. A DDV_ check prepares no control, so it must come right after the DDX_ call of its
// field, or Fail puts the focus on another one.
CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

CWnd* CDataExchange::PrepareCtrl(int nIDC) {
  m_pLastCtrl = m_pDlgWnd->GetDlgItem(nIDC);
  m_bEditLastCtrl = FALSE;
  return m_pLastCtrl;
}

CWnd* CDataExchange::PrepareEditCtrl(int nIDC) {
  PrepareCtrl(nIDC);
  // Set after PrepareCtrl, which clears it.
  m_bEditLastCtrl = TRUE;
  return m_pLastCtrl;
}

void CDataExchange::Fail() {
  m_bFailed = TRUE;
  if (m_pLastCtrl == nullptr || m_pLastCtrl->m_hWnd == nullptr) return;
  m_pLastCtrl->SetFocus();
  if (m_bEditLastCtrl) {
    if (auto* edit = qobject_cast<QLineEdit*>(m_pLastCtrl->m_hWnd)) edit->selectAll();
  }
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  DoDataExchange(&dx);
  return !dx.HasFailed();
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  if (pDX->HasFailed()) return;
  CWnd* pCtrl = pDX->PrepareCtrl(nIDC);
  auto* box = pCtrl != nullptr ? qobject_cast<QAbstractButton*>(pCtrl->m_hWnd) : nullptr;
  if (box == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    value = box->isChecked() ? 1 : 0;
  } else if (auto* pItem = dynamic_cast<CDialogItemWnd*>(pCtrl)) {
    // Writes quietly, so loading the members does not reach the dialog as a click.
    pItem->SetCheck(value);
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
  if (pDX->HasFailed()) return;
  CWnd* pCtrl = pDX->PrepareEditCtrl(nIDC);
  auto* edit = pCtrl != nullptr ? qobject_cast<QLineEdit*>(pCtrl->m_hWnd) : nullptr;
  if (edit == nullptr) return;
  if (!pDX->m_bSaveAndValidate) {
    if (auto* pItem = dynamic_cast<CDialogItemWnd*>(pCtrl)) {
      pItem->SetEditText(QString::fromStdString(FormatDouble(value)));
    }
    return;
  }
  const std::optional<double> parsed = ParseDouble(edit->text().toStdString());
  if (!parsed) {
    AfxMessageBox(FormatFrameworkString(kIdsParseReal), MB_ICONEXCLAMATION);
    pDX->Fail();
    return;
  }
  // Stored before any range check: with bounds 1 to 10, an entry of 50 fails in DDV_MinMaxDouble
  // but stays in the member, as do fields saved earlier. After UpdateData returns FALSE the
  // members may be partly updated.
  value = *parsed;
}

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
  if (!pDX->m_bSaveAndValidate || pDX->HasFailed()) return;
  if (value >= minVal && value <= maxVal) return;
  AfxMessageBox(
      FormatFrameworkString(kIdsParseRealRange, FormatDouble(minVal), FormatDouble(maxVal)),
      MB_ICONEXCLAMATION);
  pDX->Fail();
}
