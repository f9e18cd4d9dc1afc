// The MDI main frame and its document windows on QMainWindow, QMdiArea and QMdiSubWindow.
#include "platform/framework/frames/MDIFrameWnd.h"

#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>

#include "platform/framework/app/WinApp.h"
#include "platform/framework/bars/ControlBar.h"
#include "platform/framework/docview/DocTemplate.h"
#include "platform/framework/docview/Document.h"
#include "platform/framework/docview/View.h"
#include "platform/framework/frames/MDIArrange.h"
#include "platform/framework/frames/MDISystemMenu.h"
#include "platform/framework/frames/MDIWindowChooser.h"
#include "platform/framework/menus/Accelerators.h"
#include "platform/framework/menus/MenuBar.h"
#include "platform/framework/resources/AfxRes.h"
#include "platform/framework/window/IdleUpdate.h"

IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
ON_COMMAND_EX_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
ON_COMMAND_EX_RANGE(AFX_IDM_FIRST_MDICHILD, AFX_IDM_FIRST_MDICHILD + 0xFF, OnActivateChildFromMenu)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() = default;
CMDIFrameWnd::~CMDIFrameWnd() = default;

QWidget* CMDIFrameWnd::CreateFrameWidget(CWnd*) {
  auto* window = new QMainWindow();
  window->setObjectName(QStringLiteral("mainframe"));
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
  // A new main window takes most of the screen, as a desktop program's first window does, but
  // no more than the 4:3 screens gave that the platform's windows were made for: on a wide
  // screen a new document window, as wide as the cascade leaves it, would be too low for what
  // it shows.
  const QRect screen = window->screen()->availableGeometry();
  const int height = screen.height() * 3 / 4;
  window->resize(std::max(800, std::min(screen.width() * 3 / 4, height * 4 / 3)),
                 std::max(600, height));
  return window;
}

BOOL CMDIFrameWnd::OnCreateClient(CREATESTRUCT* lpcs, CCreateContext* pContext) {
  auto* window = qobject_cast<QMainWindow*>(m_hWnd);
  m_pMdiArea = new MDIClientArea(window);
  m_pMdiArea->setObjectName(QStringLiteral("mdiclient"));
  m_pMdiArea->setBackground(QColor(128, 128, 128));
  // A document window moved partly out of the client area stays within reach.
  m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  AfxMakeClientStack(window, m_pMdiArea);
  QObject::connect(m_pMdiArea, &QMdiArea::subWindowActivated, Context(),
                   [this](QMdiSubWindow*) { OnChildActivationChanged(); });
  return CFrameWnd::OnCreateClient(lpcs, pContext);
}

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                             CCreateContext* pContext) {
  if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext)) return FALSE;
  auto* window = qobject_cast<QMainWindow*>(m_hWnd);
  m_pMenuBar = std::make_unique<FrameMenuBar>(this, window->menuBar());
  m_pMenuBar->ShowMenu(nIDResource);
  m_pAccelerators = std::make_unique<AcceleratorTable>(this, window, nIDResource);
  AfxInstallMDIKeys(this);
  AfxUpdateAfterInput(window, [this] {
    if (AfxGetMainWnd() == this) OnIdleUpdateCmdUI();
  });
  return TRUE;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const {
  if (m_pMdiArea == nullptr) return nullptr;
  QMdiSubWindow* sub = m_pMdiArea->activeSubWindow();
  if (sub == nullptr) {
    // A document window stays active while another application has the focus.
    const auto list = m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = list.rbegin(); it != list.rend() && sub == nullptr; ++it) {
      if (CWnd::FromHandle(*it) != nullptr && !(*it)->isHidden()) sub = *it;
    }
  }
  return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(sub));
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::ChildFrames() const {
  std::vector<CMDIChildWnd*> children;
  if (m_pMdiArea == nullptr) return children;
  for (QMdiSubWindow* sub : m_pMdiArea->subWindowList(QMdiArea::CreationOrder)) {
    if (auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(sub))) children.push_back(child);
  }
  return children;
}

void CMDIFrameWnd::MDIActivate(CMDIChildWnd* pChild) {
  if (pChild != nullptr && pChild->SubWindow() != nullptr) {
    if (pChild->SubWindow()->isMinimized()) pChild->SubWindow()->showNormal();
    m_pMdiArea->setActiveSubWindow(pChild->SubWindow());
  }
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* child = MDIGetActive();
  return child != nullptr ? static_cast<CFrameWnd*>(child) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument() {
  CMDIChildWnd* child = MDIGetActive();
  return child != nullptr ? child->GetActiveDocument() : nullptr;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CMDIChildWnd* child = MDIGetActive()) {
    if (child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  }
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  CMDIChildWnd* child = MDIGetActive();
  CDocument* doc = child != nullptr ? child->GetActiveDocument() : nullptr;
  std::string title = m_strTitle;
  if (bAddToTitle && (m_dwStyle & FWS_ADDTOTITLE) && doc != nullptr) {
    // A maximized document window has no title bar of its own: the frame names it instead.
    if (child->SubWindow()->isMaximized()) {
      title += " - [" + child->m_hWnd->windowTitle().toStdString() + "]";
    } else {
      title += " - " + doc->GetTitle();
    }
  }
  SetWindowText(title.c_str());
}

void CMDIFrameWnd::OnChildActivationChanged() {
  if (m_hWnd == nullptr) return;
  CMDIChildWnd* child = MDIGetActive();
  if (m_pMenuBar) m_pMenuBar->ShowMenu(child != nullptr ? child->SharedMenu() : m_nIDResource);
  OnUpdateFrameTitle(TRUE);
  OnIdleUpdateCmdUI();
}

void CMDIFrameWnd::OnIdleUpdateCmdUI() {
  for (CControlBar* bar : m_controlBars) bar->UpdateCmdUI(this);
  if (m_pMenuBar) m_pMenuBar->UpdateBarItems();
}

void CMDIFrameWnd::OnWindowNew() {
  CMDIChildWnd* active = MDIGetActive();
  CDocument* doc = active != nullptr ? active->GetActiveDocument() : nullptr;
  CDocTemplate* docTemplate = doc != nullptr ? doc->GetDocTemplate() : nullptr;
  if (docTemplate == nullptr) return;
  CFrameWnd* frame = docTemplate->CreateNewFrame(doc, active);
  if (frame != nullptr) docTemplate->InitialUpdateFrame(frame, doc);
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
  if (m_pMdiArea == nullptr) return FALSE;
  switch (nID) {
    case ID_WINDOW_CASCADE:
      MDICascade();
      return TRUE;
    case ID_WINDOW_TILE_HORZ:
      MDITile();
      return TRUE;
    case ID_WINDOW_TILE_VERT:
      m_pMdiArea->tileSubWindows();
      return TRUE;
    case ID_WINDOW_ARRANGE:
      MDIIconArrange();
      return TRUE;
    default:
      return FALSE;
  }
}

QRect CMDIFrameWnd::MDIClientRect() const {
  if (m_pMdiArea == nullptr) return {};
  // The layout may lag behind: before the main window first shows, and after a maximized
  // window has given its buttons in the menu bar back.
  if (QLayout* layout = m_hWnd->layout()) layout->activate();
  // Then the client stack that holds the area.
  if (QLayout* layout = m_pMdiArea->parentWidget()->layout()) layout->activate();
  // Without the scroll bars, which a window placed inside the area does not need.
  return QRect(QPoint(), m_pMdiArea->contentsRect().size());
}

std::vector<QMdiSubWindow*> CMDIFrameWnd::StackedWindows() const {
  std::vector<QMdiSubWindow*> windows;
  if (m_pMdiArea == nullptr) return windows;
  for (QMdiSubWindow* sub : m_pMdiArea->Stack()) {
    if (CWnd::FromHandle(sub) != nullptr && !sub->isHidden()) windows.push_back(sub);
  }
  return windows;
}

namespace {

// The windows of a stack that are minimized, or those that are not, in stacking order.
std::vector<QMdiSubWindow*> Minimized(std::vector<QMdiSubWindow*> windows, bool minimized) {
  std::erase_if(windows, [minimized](QMdiSubWindow* w) { return w->isMinimized() != minimized; });
  return windows;
}

// A document window's title-bar height: where its client area begins.
int CaptionHeight(const QMdiSubWindow* sub) { return sub->contentsMargins().top(); }

}  // namespace

QRect CMDIFrameWnd::ArrangeArea() {
  // A maximized window gives up its place first; the row of icons stays free, and the icons
  // stay where they are.
  for (QMdiSubWindow* sub : StackedWindows()) {
    if (sub->isMaximized()) sub->showNormal();
  }
  const std::vector<QMdiSubWindow*> icons = Minimized(StackedWindows(), true);
  QRect area = MDIClientRect();
  if (!icons.empty()) area.setBottom(area.bottom() - icons.front()->height());
  return area;
}

void CMDIFrameWnd::MDICascade() {
  const QRect area = ArrangeArea();
  const std::vector<QMdiSubWindow*> windows = Minimized(StackedWindows(), false);
  if (windows.empty()) return;
  // From the bottom of the stack up, so that the window on top ends furthest down.
  const MDICascadeLayout cascade(area.size(), CaptionHeight(windows.front()));
  for (std::size_t i = 0; i < windows.size(); ++i) {
    windows[i]->setGeometry(
        QRect(area.topLeft() + cascade.Position(static_cast<int>(i)), cascade.WindowSize()));
  }
}

void CMDIFrameWnd::MDITile() {
  const QRect area = ArrangeArea();
  std::vector<QMdiSubWindow*> windows = Minimized(StackedWindows(), false);
  // The window on top goes first.
  std::reverse(windows.begin(), windows.end());
  const std::vector<QRect> rects = MDITileRects(area, static_cast<int>(windows.size()));
  for (std::size_t i = 0; i < windows.size(); ++i) windows[i]->setGeometry(rects[i]);
}

void CMDIFrameWnd::MDIIconArrange() {
  std::vector<QMdiSubWindow*> icons = Minimized(StackedWindows(), true);
  if (icons.empty()) return;
  std::reverse(icons.begin(), icons.end());
  const std::vector<QPoint> positions =
      MDIIconPositions(MDIClientRect(), icons.front()->size(), static_cast<int>(icons.size()));
  for (std::size_t i = 0; i < icons.size(); ++i) icons[i]->move(positions[i]);
}

void CMDIFrameWnd::MDINext() {
  std::vector<QMdiSubWindow*> windows = StackedWindows();
  CMDIChildWnd* active = MDIGetActive();
  if (windows.size() < 2 || active == nullptr) return;
  const auto at = std::find(windows.begin(), windows.end(), active->SubWindow());
  if (at == windows.end()) return;
  // The window below the active one, the top one when the active is at the bottom; the
  // active one goes to the bottom, so that the presses go round the stack in one order.
  QMdiSubWindow* next = at == windows.begin() ? windows.back() : *(at - 1);
  windows.erase(at);
  windows.insert(windows.begin(), active->SubWindow());
  std::erase(windows, next);
  windows.push_back(next);
  Restack(windows, next);
}

void CMDIFrameWnd::MDIPrev() {
  std::vector<QMdiSubWindow*> windows = StackedWindows();
  if (windows.size() < 2) return;
  // The bottom window comes to the top.
  std::rotate(windows.begin(), windows.begin() + 1, windows.end());
  Restack(windows, windows.back());
}

void CMDIFrameWnd::Restack(const std::vector<QMdiSubWindow*>& windows, QMdiSubWindow* active) {
  m_pMdiArea->setActiveSubWindow(active);
  // Activation puts the window on top; the order is set afterwards.
  m_pMdiArea->SetStack(windows);
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) {
  pCmdUI->Enable(MDIGetActive() != nullptr);
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::WindowListChildren() const {
  std::vector<CMDIChildWnd*> children = ChildFrames();
  if (children.size() <= kWindowListLength) return children;
  CMDIChildWnd* active = MDIGetActive();
  const auto at = std::find(children.begin(), children.end(), active);
  const bool listed = at - children.begin() < static_cast<std::ptrdiff_t>(kWindowListLength);
  children.resize(kWindowListLength);
  if (!listed && active != nullptr) children.back() = active;
  return children;
}

void CMDIFrameWnd::MDIChooseWindow() {
  std::vector<QPointer<QMdiSubWindow>> windows;
  std::vector<QString> titles;
  int current = -1;
  for (CMDIChildWnd* child : ChildFrames()) {
    if (child == MDIGetActive()) current = static_cast<int>(titles.size());
    windows.emplace_back(child->SubWindow());
    titles.push_back(child->m_hWnd->windowTitle());
  }
  const int chosen = AfxChooseWindow(m_hWnd, titles, current);
  // A window may have gone while the chooser was open.
  if (chosen < 0 || windows[chosen] == nullptr) return;
  MDIActivate(dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(windows[chosen])));
}

BOOL CMDIFrameWnd::OnActivateChildFromMenu(UINT nID) {
  const std::vector<CMDIChildWnd*> children = WindowListChildren();
  const std::size_t index = nID - AFX_IDM_FIRST_MDICHILD;
  if (index < children.size()) {
    MDIActivate(children[index]);
    return TRUE;
  }
  if (index != kWindowListLength || ChildFrames().size() <= kWindowListLength) return FALSE;
  MDIChooseWindow();
  return TRUE;
}

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;
CMDIChildWnd::~CMDIChildWnd() = default;

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                             CCreateContext* pContext) {
  m_pMDIFrame = dynamic_cast<CMDIFrameWnd*>(pParentWnd != nullptr ? pParentWnd : AfxGetMainWnd());
  if (m_pMDIFrame == nullptr || m_pMDIFrame->MdiArea() == nullptr) {
    PostNcDestroy();
    return FALSE;
  }
  return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, m_pMDIFrame, pContext);
}

QWidget* CMDIChildWnd::CreateFrameWidget(CWnd*) {
  auto* sub = new QMdiSubWindow();
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  // The next place of the cascade, counting the windows already open.
  const int index = static_cast<int>(m_pMDIFrame->StackedWindows().size());
  m_pMDIFrame->MdiArea()->AddDocumentWindow(sub);
  AfxSetUpSystemMenu(m_pMDIFrame, sub);
  CMDIFrameWnd* frame = m_pMDIFrame;
  QObject::connect(sub, &QMdiSubWindow::windowStateChanged, frame->Context(),
                   [frame] { frame->OnUpdateFrameTitle(TRUE); });
  const QRect client = m_pMDIFrame->MDIClientRect();
  const MDICascadeLayout cascade(client.size(), CaptionHeight(sub));
  sub->setGeometry(QRect(client.topLeft() + cascade.Position(index), cascade.WindowSize()));
  return sub;
}

QMdiSubWindow* CMDIChildWnd::SubWindow() const { return qobject_cast<QMdiSubWindow*>(m_hWnd); }

void CMDIChildWnd::AttachClientView(CView* pView) {
  if (QMdiSubWindow* sub = SubWindow()) sub->setWidget(pView->m_hWnd);
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
  QMdiSubWindow* sub = SubWindow();
  if (sub == nullptr) return;
  if (nCmdShow == SW_HIDE) {
    sub->hide();
    return;
  }
  sub->show();
  m_pMDIFrame->MdiArea()->setActiveSubWindow(sub);
  if (CView* view = GetActiveView()) view->SetFocus();
  m_pMDIFrame->OnChildActivationChanged();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  CFrameWnd::OnUpdateFrameTitle(bAddToTitle);
  if (m_pMDIFrame != nullptr) m_pMDIFrame->OnUpdateFrameTitle(TRUE);
}

BOOL CMDIChildWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The main frame asks the application after its own map.
  return RouteCmdToViewAndSelf(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIChildWnd::DestroyWindow() {
  CMDIFrameWnd* frame = m_pMDIFrame;
  // The active window's place goes to the one below it in the stack, not to the one that
  // was active before it, as Qt would have it; a maximized window hands that one its state.
  QPointer<QMdiSubWindow> next;
  bool maximized = false;
  if (frame != nullptr && frame->MDIGetActive() == this) {
    const std::vector<QMdiSubWindow*> windows = frame->StackedWindows();
    const auto at = std::find(windows.begin(), windows.end(), SubWindow());
    if (at != windows.end() && at != windows.begin()) next = *(at - 1);
    maximized = SubWindow()->isMaximized();
  }
  if (!CFrameWnd::DestroyWindow()) return FALSE;
  // This object is gone now; the main frame shows the next active window.
  if (frame != nullptr) {
    if (next != nullptr) {
      frame->MdiArea()->setActiveSubWindow(next);
      if (maximized) next->showMaximized();
    }
    frame->OnChildActivationChanged();
  }
  return TRUE;
}
