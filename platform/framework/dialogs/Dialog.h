// CDialog: a modal dialog built from a dialog template in the resources. DoModal creates the
// window and one CDialogItemWnd per control in template order (also the tab order), calls
// OnInitDialog and runs the modal loop until EndDialog. OK runs the data exchange and ends
// with IDOK only when it succeeds; Cancel, Esc and the close box end with IDCANCEL at once.
// Enter clicks the default button (the focused push button, else the template's default).
#pragma once

#include <memory>
#include <vector>

#include "platform/framework/window/Wnd.h"

class CDialogItemWnd;

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  // With no parent the dialog stands over the application's main window.
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // The result given to EndDialog; -1 when the template does not exist or the loop ended
  // without EndDialog.
  virtual int DoModal();
  // Once the controls exist, before the dialog shows: writes the members into the controls.
  // TRUE lets the framework put the focus on the first tab stop.
  virtual BOOL OnInitDialog();
  // Ends the modal loop; DoModal returns nResult.
  void EndDialog(int nResult);

  virtual void OnOK();
  virtual void OnCancel();

 protected:
  // The close box asks for IDCANCEL, as the Cancel button does.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;

 private:
  std::vector<std::unique_ptr<CDialogItemWnd>> m_items;
  int m_nModalResult = -1;
  bool m_bEnded = false;
};
