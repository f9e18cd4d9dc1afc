// The command route's answer on a QAction.
#include "platform/framework/menus/ActionCmdUI.h"

#include <QAction>

// Writes the command route's answers about one command onto its QAction as they come in.
ActionCmdUI::ActionCmdUI(QAction* action, UINT nID) : m_action(action) { m_nID = nID; }

void ActionCmdUI::Enable(BOOL bOn) {
  CCmdUI::Enable(bOn);
  m_action->setEnabled(bOn != FALSE);
}

void ActionCmdUI::SetCheck(int nCheck) {
  // An action must be checkable before setChecked takes effect.
  m_action->setCheckable(true);
  m_action->setChecked(nCheck != 0);
}
