// Control bars on QToolBar and QStatusBar.
#include "platform/framework/bars/ControlBar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "platform/framework/bars/FloatingToolBar.h"
#include "platform/framework/bars/IndicatorPane.h"
#include "platform/framework/bars/LockKeys.h"
#include "platform/framework/frames/FrameWnd.h"
#include "platform/framework/menus/ActionCmdUI.h"
#include "platform/framework/resources/AfxRes.h"
#include "platform/framework/resources/FrameworkStrings.h"
#include "platform/framework/resources/PixelIcon.h"
#include "platform/framework/resources/Resources.h"

namespace {

// Translates the CBRS_ALIGN_* bits one by one and ignores all others: 0xA000 gives top and bottom,
// 0 gives no area at all, which DockIn takes to mean a bar that cannot be moved.
Qt::ToolBarAreas AreasOf(DWORD dwStyle) {
  Qt::ToolBarAreas areas;
  if (dwStyle & CBRS_ALIGN_LEFT) areas |= Qt::LeftToolBarArea;
  if (dwStyle & CBRS_ALIGN_TOP) areas |= Qt::TopToolBarArea;
  if (dwStyle & CBRS_ALIGN_RIGHT) areas |= Qt::RightToolBarArea;
  if (dwStyle & CBRS_ALIGN_BOTTOM) areas |= Qt::BottomToolBarArea;
  return areas;
}

// Shows a button's prompt in the frame's status bar while the pointer is over it.
class FlyByFilter : public QObject {
 public:
  // The button is the filter's parent and deletes it. The frame is held by a plain pointer, so its
  // context object is watched as well: once that is destroyed, m_frameAlive is null and m_pFrame
  // is no longer touched.
  FlyByFilter(CFrameWnd* pFrame, UINT nID, QObject* parent)
      : QObject(parent), m_pFrame(pFrame), m_frameAlive(pFrame->Context()), m_nID(nID) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (m_frameAlive.isNull()) return false;
    if (event->type() == QEvent::Enter) m_pFrame->SetMessageText(AfxLoadStringLine(m_nID, 0));
    if (event->type() == QEvent::Leave) m_pFrame->SetMessageText(0u);
    // The event is only observed; returning true would keep it from the button.
    return false;
  }

 private:
  CFrameWnd* m_pFrame;
  QPointer<QObject> m_frameAlive;
  UINT m_nID;
};

}  // namespace

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()

void CControlBar::OnClose() {
  if (m_pFrame != nullptr) m_pFrame->ShowControlBar(this, FALSE, FALSE);
}

CControlBar::~CControlBar() {
  // Undoes the registration made in CreateBar. The frame must still exist here, as it does for a
  // bar that is a member of a class derived from the frame: members are destroyed before the base.
  if (m_pFrame != nullptr) m_pFrame->RemoveControlBar(this);
}

BOOL CControlBar::CreateBar(CWnd* pParentWnd, QWidget* pWidget, DWORD dwStyle, UINT nID) {
  // A parent that is not a frame leaves m_pFrame null: the bar then exists, but its buttons send
  // no commands and show no prompts.
  m_pFrame = dynamic_cast<CFrameWnd*>(pParentWnd);
  // Only the low 16 bits, which hold the CBRS_ flags, are kept: CBRS_TOP stays 0x2800. The WS_
  // bits are dropped, so Create has to read WS_VISIBLE from its own argument.
  m_dwStyle = dwStyle & 0xFFFF;
  m_nID = static_cast<int>(nID);
  // The widget is attached before the frame learns of the bar, because DockIn and IsShown work
  // through m_hWnd.
  Attach(pWidget, nullptr, FALSE);
  if (m_pFrame != nullptr) m_pFrame->AddControlBar(this);
  return TRUE;
}

// Only recorded here; DockIn applies it, so it has to be set before the bar is docked. Left at 0,
// the bar cannot be moved.
void CControlBar::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle; }

// Asks isHidden, not isVisible: a bar that was not hidden itself counts as shown even while its
// frame is not on the screen.
BOOL CControlBar::IsShown() const { return m_hWnd != nullptr && !m_hWnd->isHidden(); }

CToolBar::CToolBar() = default;

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  if (pParentWnd == nullptr || pParentWnd->m_hWnd == nullptr) return FALSE;
  auto* bar = new QToolBar(pParentWnd->m_hWnd);
  bar->setObjectName(QStringLiteral("toolbar"));
  bar->setMovable(true);
  bar->setFloatable(true);
  // The caption of the bar while it floats.
  bar->setWindowTitle(QString::fromStdString(FormatFrameworkString(kIdsToolBarTitle)));
  AfxFloatAsToolWindow(bar);
  bar->setVisible((dwStyle & WS_VISIBLE) != 0);
  return CreateBar(pParentWnd, bar, dwStyle, nID);
}

QToolBar* CToolBar::ToolBar() const { return qobject_cast<QToolBar*>(m_hWnd); }

// Needs Create first. The checks come before any change, so a missing resource or bitmap leaves
// the bar as it was.
BOOL CToolBar::LoadToolBar(UINT nIDResource) {
  const ToolbarResource* res = AfxFindToolbar(nIDResource);
  QToolBar* bar = ToolBar();
  if (res == nullptr || bar == nullptr || res->bitmap == nullptr) return FALSE;
  const QImage strip(res->bitmap);
  if (strip.isNull()) return FALSE;
  bar->setIconSize(QSize(res->buttonWidth, res->buttonHeight));
  m_buttons = res->items;
  int image = 0;
  for (UINT id : res->items) {
    if (id == ID_SEPARATOR) {
      // A screen reader finds a separator here, not a pane with nothing in it.
      if (QWidget* gap = bar->widgetForAction(bar->addSeparator())) {
        QAccessible::registerAccessibleInterface(
            new QAccessibleWidget(gap, QAccessible::Separator));
      }
      continue;
    }
    // The strip has no picture for a separator, so image counts buttons only: with 16-pixel
    // buttons, the items button, separator, button take their pictures from x = 0 and x = 16.
    const QIcon icon = AfxPixelIcon(
        {strip.copy(image * res->buttonWidth, 0, res->buttonWidth, res->buttonHeight)});
    ++image;
    QAction* action = bar->addAction(icon, QString());
    // SetBarStyle and UpdateCmdUI read the command id back from here.
    action->setData(id);
    // With Context() as the receiver, Qt drops the connection when that object is destroyed.
    QObject::connect(action, &QAction::triggered, Context(), [this, id] {
      if (m_pFrame != nullptr) m_pFrame->SendMessage(WM_COMMAND, id);
    });
    QWidget* button = bar->widgetForAction(action);
    if (button == nullptr) continue;
    // A screen reader names a button by its tooltip, whether tooltips show or not.
    button->setAccessibleName(QString::fromStdString(AfxLoadStringLine(id, 1)));
    if (m_pFrame != nullptr) button->installEventFilter(new FlyByFilter(m_pFrame, id, button));
  }
  // The style was stored before these buttons existed; applying it again gives them their
  // tooltips.
  SetBarStyle(m_dwStyle);
  return TRUE;
}

void CToolBar::SetBarStyle(DWORD dwStyle) {
  CControlBar::SetBarStyle(dwStyle);
  QToolBar* bar = ToolBar();
  if (bar == nullptr) return;
  const bool tooltips = (dwStyle & CBRS_TOOLTIPS) != 0;
  for (QAction* action : bar->actions()) {
    if (action->isSeparator()) continue;
    const UINT id = action->data().toUInt();
    // For an empty tooltip QAction falls back on its text, which LoadToolBar left empty, so no tip
    // appears.
    action->setToolTip(tooltips ? QString::fromStdString(AfxLoadStringLine(id, 1)) : QString());
  }
  // Qt tests this attribute on the window, so it counts while the bar floats as a window of its
  // own, and lets tips show though that window is not active.
  bar->setAttribute(Qt::WA_AlwaysShowToolTips, tooltips);
}

void CToolBar::DockIn(QMainWindow* pMain, DWORD dwFrameDocking) {
  QToolBar* bar = ToolBar();
  if (bar == nullptr) return;
  // A side must be allowed by both: a bar with 0xF000 in a frame with 0xA000 may go to the top or
  // bottom only.
  const Qt::ToolBarAreas allowed = AreasOf(m_dwDockStyle & dwFrameDocking);
  bar->setAllowedAreas(allowed);
  bar->setMovable(allowed != Qt::NoToolBarArea);
  // The starting side comes from the style alone, with top as the default. If several alignment
  // bits are set, the last test that matches wins: right over left, left over bottom.
  Qt::ToolBarArea area = Qt::TopToolBarArea;
  if (m_dwStyle & CBRS_ALIGN_BOTTOM) area = Qt::BottomToolBarArea;
  if (m_dwStyle & CBRS_ALIGN_LEFT) area = Qt::LeftToolBarArea;
  if (m_dwStyle & CBRS_ALIGN_RIGHT) area = Qt::RightToolBarArea;
  pMain->addToolBar(area, bar);
}

void CToolBar::UpdateCmdUI(CFrameWnd* pTarget) {
  QToolBar* bar = ToolBar();
  if (bar == nullptr) return;
  for (QAction* action : bar->actions()) {
    if (action->isSeparator()) continue;
    ActionCmdUI ui(action, action->data().toUInt());
    ui.DoUpdate(pTarget, TRUE);
  }
}

CStatusBar::CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  if (pParentWnd == nullptr || pParentWnd->m_hWnd == nullptr) return FALSE;
  auto* bar = new QStatusBar(pParentWnd->m_hWnd);
  bar->setObjectName(QStringLiteral("statusbar"));
  bar->setSizeGripEnabled(true);
  bar->setVisible((dwStyle & WS_VISIBLE) != 0);
  return CreateBar(pParentWnd, bar, dwStyle, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  auto* bar = qobject_cast<QStatusBar*>(m_hWnd);
  if (bar == nullptr || lpIDArray == nullptr || nIDCount <= 0) return FALSE;
  // Deleting a label also takes it out of the status bar, so a second call replaces the panes.
  for (QLabel* pane : m_panes) delete pane;
  m_panes.clear();
  // m_ids and m_panes share their indexes. Loops go by GetCount, the number of panes, because an
  // id without a string ends the loop below early and leaves m_ids the longer.
  m_ids.assign(lpIDArray, lpIDArray + nIDCount);
  for (int i = 0; i < nIDCount; ++i) {
    const UINT id = lpIDArray[i];
    QLabel* pane = nullptr;
    if (id == ID_SEPARATOR) {
      pane = new QLabel(bar);
      // The stretch of 1 gives the message pane the width that the indicators leave over.
      bar->addWidget(pane, 1);
    } else {
      const char* text = AfxFindString(id);
      if (text == nullptr) return FALSE;
      pane = new IndicatorPane(QString::fromUtf8(text), bar);
      bar->addPermanentWidget(pane);
    }
    m_panes.push_back(pane);
  }
  const char* idle = AfxFindString(AFX_IDS_IDLEMESSAGE);
  // Without a message pane the index is -1, which SetPaneText refuses.
  SetPaneText(CommandToIndex(ID_SEPARATOR), idle != nullptr ? idle : "");
  return TRUE;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText) {
  if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
  // The text is taken as UTF-8; a null pointer gives an empty pane.
  const QString text = QString::fromUtf8(lpszNewText);
  m_panes[static_cast<size_t>(nIndex)]->setText(text);
  // The bar says what its message pane shows.
  if (m_ids[static_cast<size_t>(nIndex)] == ID_SEPARATOR) m_hWnd->setAccessibleName(text);
  return TRUE;
}

std::string CStatusBar::GetPaneText(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return {};
  return m_panes[static_cast<size_t>(nIndex)]->text().toStdString();
}

int CStatusBar::CommandToIndex(UINT nIDFind) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (m_ids[static_cast<size_t>(i)] == nIDFind) return i;
  }
  return -1;
}

void CStatusBar::DockIn(QMainWindow* pMain, DWORD) {
  // The main window takes ownership of the status bar and deletes one set before. The docking
  // sides play no part.
  if (auto* bar = qobject_cast<QStatusBar*>(m_hWnd)) pMain->setStatusBar(bar);
}

void CStatusBar::UpdateCmdUI(CFrameWnd*) {
  // The keys are read once, so all panes show the same moment. The state comes from the keyboard,
  // not from the frame's commands.
  const LockKeyState keys = AfxGetLockKeyState();
  for (int i = 0; i < GetCount(); ++i) {
    bool on = false;
    switch (m_ids[static_cast<size_t>(i)]) {
      case ID_INDICATOR_CAPS:
        on = keys.caps;
        break;
      case ID_INDICATOR_NUM:
        on = keys.num;
        break;
      case ID_INDICATOR_SCRL:
        on = keys.scroll;
        break;
      case ID_INDICATOR_KANA:
        on = keys.kana;
        break;
      default:
        // Goes on to the next pane, leaving the message pane and panes with other ids as they are.
        continue;
    }
    if (auto* pane = dynamic_cast<IndicatorPane*>(m_panes[static_cast<size_t>(i)])) pane->SetOn(on);
  }
}
