// ActionCmdUI: the CCmdUI of a menu item or a toolbar button, both Qt actions: the command
// route enables or disables the action and checks it.
#pragma once

#include "platform/framework/window/CmdTarget.h"

class QAction;

class ActionCmdUI : public CCmdUI {
 public:
  ActionCmdUI(QAction* action, UINT nID);
  void Enable(BOOL bOn) override;
  void SetCheck(int nCheck) override;

 private:
  QAction* m_action;
};
