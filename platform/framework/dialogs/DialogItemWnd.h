// CDialogItemWnd: one control of a dialog built from its template, a window with the control's
// id standing on a Qt widget: push button, check box, edit, label, group box or icon. Buttons
// and check boxes tell their dialog of a click with WM_COMMAND (id, BN_CLICKED).
#pragma once

#include "platform/framework/window/Wnd.h"

struct DialogItemResource;
class DialogUnits;

class CDialogItemWnd : public CWnd {
 public:
  // Creates the control's widget inside pDialog's widget, placed by the dialog units.
  CDialogItemWnd(const DialogItemResource& item, CWnd* pDialog, const DialogUnits& units);
};
