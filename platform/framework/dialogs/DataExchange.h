// Dialog data exchange: CDataExchange and the DDX_/DDV_ functions that move values between a
// dialog's members and its controls and check them. A field that does not parse or fails its
// range is reported in a message box; the exchange then stops: every later DDX_/DDV_ call of
// the same exchange does nothing, and UpdateData returns FALSE.
#pragma once

#include "platform/base/AfxTypes.h"

class CWnd;

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

  BOOL m_bSaveAndValidate;  // TRUE: controls to members, with checks; FALSE: members to controls
  CWnd* m_pDlgWnd;

  // The control with this id, now the one a later failure points at; null if there is none.
  CWnd* PrepareCtrl(int nIDC);
  // As PrepareCtrl, for an edit: a failure also selects its text.
  CWnd* PrepareEditCtrl(int nIDC);
  // Ends the exchange as failed, with the focus on the last prepared control.
  void Fail();
  BOOL HasFailed() const { return m_bFailed; }

 private:
  CWnd* m_pLastCtrl = nullptr;
  BOOL m_bEditLastCtrl = FALSE;
  BOOL m_bFailed = FALSE;
};

// A check box's state: 1 ticked, 0 not.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// An edit's text as a double: shown in the shortest form that reads back the same; read as
// the whole text in the C locale, blanks around it allowed, finite numbers only.
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
// When saving, value must lie in minVal to maxVal, bounds included.
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);
