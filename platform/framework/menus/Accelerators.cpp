// Accelerator keys as window shortcuts.
#include "platform/framework/menus/Accelerators.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "platform/framework/frames/FrameWnd.h"
#include "platform/framework/resources/Resources.h"

namespace {

// Turns the entries of an accelerator resource into window shortcuts that check their command on
// the command route before sending it to the frame. The check uses a probe in place of a menu
// item: the route answers through Enable, and the flag kept here is read afterwards. The flag
// stays TRUE unless the route calls Enable.
class ProbeCmdUI : public CCmdUI {
 public:
  void Enable(BOOL bOn) override {
    CCmdUI::Enable(bOn);
    m_bEnabled = bOn;
  }
  BOOL m_bEnabled = TRUE;
};

int QtKeyOf(WORD vk) {
  // Letters and digits have the same codes as Qt's keys, so they pass unchanged.
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
  switch (vk) {
    case VK_BACK:
      return Qt::Key_Backspace;
    case VK_INSERT:
      return Qt::Key_Insert;
    case VK_DELETE:
      return Qt::Key_Delete;
    case VK_F6:
      return Qt::Key_F6;
    default:
      return 0;
  }
}

// The Qt key sequence of one entry of the table.
QKeySequence KeyOf(const AccelEntry& entry) {
  // An entry of 'S' with FCONTROL becomes Qt::CTRL | Qt::Key_S.
  int key = QtKeyOf(entry.key);
  if (entry.fVirt & FCONTROL) key |= Qt::CTRL;
  if (entry.fVirt & FSHIFT) key |= Qt::SHIFT;
  if (entry.fVirt & FALT) key |= Qt::ALT;
  return QKeySequence(key);
}

}  // namespace

BOOL AfxIsCommandEnabled(CCmdTarget* pTarget, UINT nID) {
  ProbeCmdUI probe;
  probe.m_nID = nID;
  probe.DoUpdate(pTarget, TRUE);
  return probe.m_bEnabled;
}

AcceleratorTable::AcceleratorTable(CFrameWnd* pFrame, QWidget* pWindow, UINT nIDResource)
    : QObject(pWindow), m_pFrame(pFrame) {
  const AccelResource* table = AfxFindAccelerators(nIDResource);
  if (table == nullptr) return;
  for (const AccelEntry& entry : table->entries) {
    auto* shortcut = new QShortcut(KeyOf(entry), pWindow);
    shortcut->setContext(Qt::WindowShortcut);
    const UINT id = entry.cmd;
    connect(shortcut, &QShortcut::activated, this, [this, id] { Run(id); });
    // Qt sends this signal instead of activated when several shortcuts of the window match the
    // key; without it such a key would do nothing.
    connect(shortcut, &QShortcut::activatedAmbiguously, this, [this, id] { Run(id); });
  }
}

void AcceleratorTable::Run(UINT nID) {
  // Print preview has keys of its own; the frame's wait until it closes.
  if (m_pFrame->IsInPreviewMode()) return;
  // Asked at each key press, since the command's state may have changed since the table was built.
  if (AfxIsCommandEnabled(m_pFrame, nID)) m_pFrame->SendMessage(WM_COMMAND, nID);
}
