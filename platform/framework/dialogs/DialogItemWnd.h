// CDialogItemWnd: one control of a dialog built from its template, a window with the control's
// id standing on a Qt widget: push button, check box, edit, label, group box or icon. Buttons
// and check boxes tell their dialog of a click with WM_COMMAND (id, BN_CLICKED), and so does a
// check box that anything else ticks or clears (an assistive tool, through the accessibility
// bus), as the platform turns every such change into a click. A disabled edit takes no text
// but the program's own.
#pragma once

#include "platform/framework/window/Wnd.h"

class QString;
struct DialogItemResource;
class DialogUnits;

class CDialogItemWnd : public CWnd {
 public:
  // Creates the control's widget inside pDialog's widget, placed by the dialog units.
  CDialogItemWnd(const DialogItemResource& item, CWnd* pDialog, const DialogUnits& units);

  // The program's own writes, as the platform's BM_SETCHECK and WM_SETTEXT: they notify
  // nothing, and a disabled edit takes them. Each does nothing on a control of another kind.
  void SetCheck(int nCheck);
  void SetEditText(const QString& text);

 private:
  CWnd* m_pDialog;
};
