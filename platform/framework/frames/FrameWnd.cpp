// CFrameWnd: creation from resources, the active view, command routing, titles, control bars.
#include "platform/framework/frames/FrameWnd.h"

#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <utility>

#include "platform/framework/app/WinApp.h"
#include "platform/framework/bars/ControlBar.h"
#include "platform/framework/docview/Document.h"
#include "platform/framework/docview/View.h"
#include "platform/framework/frames/PreviewMode.h"
#include "platform/framework/resources/AfxRes.h"
#include "platform/framework/resources/PixelIcon.h"
#include "platform/framework/resources/Resources.h"

// Carries a frame from creation to deletion. LoadFrame makes the Qt widget, attaches it and sends
// WM_CREATE, which reaches CreateView through OnCreate and OnCreateClient; InitialUpdateFrame then
// picks an active view if none is set and updates the views. Command routing, the title and the
// closing check all start from that active view, so they depend on it being current. PostNcDestroy
// deletes the object, so a frame must be allocated with new.
IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
ON_COMMAND_EX_RANGE(ID_VIEW_STATUS_BAR, ID_VIEW_STATUS_BAR, OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
ON_COMMAND_EX_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_TOOLBAR, OnBarCheck)
END_MESSAGE_MAP()

// A window's frame is known where frames are: windows below them never name the class.
CFrameWnd* CWnd::GetParentFrame() const {
  // The search starts at the parent, so a frame asked for its own parent frame gets the one around
  // it, or null.
  for (CWnd* p = GetParent(); p != nullptr; p = p->GetParent()) {
    if (p->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(p);
  }
  return nullptr;
}

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

// When PreCreateWindow or the widget fails there is no window to destroy, so PostNcDestroy is
// called directly and deletes the frame. The caller must not use the pointer after such a FALSE.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
  m_nIDResource = nIDResource;
  m_dwStyle = dwDefaultStyle;
  CREATESTRUCT cs;
  cs.style = static_cast<LONG>(dwDefaultStyle);
  cs.lpCreateParams = pContext;
  cs.hwndParent = pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  // PreCreateWindow may change the style, so it is read back; OnUpdateFrameTitle later tests
  // FWS_ADDTOTITLE in this value.
  m_dwStyle = static_cast<DWORD>(cs.style);
  QWidget* widget = CreateFrameWidget(pParentWnd);
  if (widget == nullptr) {
    PostNcDestroy();
    return FALSE;
  }
  // The title is the first line of the resource's string.
  m_strTitle = AfxLoadStringLine(nIDResource, 0);
  const QIcon icon = AfxLoadIcon(nIDResource);
  if (!icon.isNull()) widget->setWindowIcon(icon);
  // A frame of its own is the program's: its icon goes to every window that has none, message
  // boxes without an owner among them, as Qt's own windows take it from their owner.
  if (!icon.isNull() && pParentWnd == nullptr && QApplication::windowIcon().isNull()) {
    QApplication::setWindowIcon(icon);
  }
  // The widget is attached before WM_CREATE goes out, so that m_hWnd is set when the handlers
  // create the client view as a child of this frame.
  Attach(widget, nullptr, FALSE);
  if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow();
    return FALSE;
  }
  OnUpdateFrameTitle(TRUE);
  return TRUE;
}

int CFrameWnd::OnCreate(CREATESTRUCT* lpcs) {
  auto* context = static_cast<CCreateContext*>(lpcs->lpCreateParams);
  if (!OnCreateClient(lpcs, context)) return -1;
  return 0;
}

// A context without a view class is no failure: the frame just starts without a view. FALSE
// becomes -1 in OnCreate, which makes LoadFrame destroy the window.
BOOL CFrameWnd::OnCreateClient(CREATESTRUCT*, CCreateContext* pContext) {
  if (pContext != nullptr && pContext->m_pNewViewClass != nullptr) {
    if (CreateView(pContext, AFX_IDW_PANE_FIRST) == nullptr) return FALSE;
  }
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  CObject* object = pContext->m_pNewViewClass->CreateObject();
  auto* view = dynamic_cast<CView*>(object);
  // The class may create something that is not a view, or nothing; the object is still owned here,
  // and deleting null does nothing.
  if (view == nullptr) {
    delete object;
    return nullptr;
  }
  if (!view->Create(this, nID, pContext)) return nullptr;  // the view deleted itself
  AttachClientView(view);
  return view;
}

void CFrameWnd::AttachClientView(CView*) {}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL) { m_pViewActive = pViewNew; }

CDocument* CFrameWnd::GetActiveDocument() {
  CView* view = GetActiveView();
  return view != nullptr ? view->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
  if (m_hWnd == nullptr) return;
  // The default of -1 names no show command, so the widget is shown by Qt's own show() rather than
  // through ShowWindow.
  if (nCmdShow == -1) {
    m_hWnd->show();
  } else {
    ShowWindow(nCmdShow);
  }
  m_hWnd->raise();
  m_hWnd->activateWindow();
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL bMakeVisible) {
  // The first view becomes active and every view gets its initial update.
  if (GetActiveView() == nullptr && m_hWnd != nullptr) {
    // An active view that is already set is kept. The choice is made before the updates below, so
    // that OnInitialUpdate runs with an active view in place.
    for (QWidget* w : m_hWnd->findChildren<QWidget*>()) {
      if (auto* view = dynamic_cast<CView*>(CWnd::FromHandle(w))) {
        SetActiveView(view, FALSE);
        break;
      }
    }
  }
  if (m_hWnd != nullptr) {
    for (QWidget* w : m_hWnd->findChildren<QWidget*>()) {
      if (auto* view = dynamic_cast<CView*>(CWnd::FromHandle(w))) view->OnInitialUpdate();
    }
  }
  if (bMakeVisible) ActivateFrame();
  // The title comes last because it reads the active document and m_nWindow as they stand by then.
  if (CDocument* doc = GetActiveDocument()) doc->UpdateFrameCounts();
  OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if ((m_dwStyle & FWS_ADDTOTITLE) == 0 || !bAddToTitle) {
    SetWindowText(m_strTitle.c_str());
    return;
  }
  CDocument* doc = GetActiveDocument();
  std::string title = m_strTitle;
  if (doc != nullptr) {
    std::string docTitle = doc->GetTitle();
    // With m_strTitle "App", a document titled "Doc" and m_nWindow 2 the result is "App - Doc:2";
    // with m_nWindow 0 the number is left out, and with an empty m_strTitle only "Doc:2" remains.
    if (m_nWindow > 0) docTitle += ":" + std::to_string(m_nWindow);
    title = title.empty() ? docTitle : title + " - " + docTitle;
  }
  SetWindowText(title.c_str());
}

void CFrameWnd::SetMessageText(const std::string& text) {
  if (m_pStatusBar != nullptr) m_pStatusBar->SetPaneText(0, text.c_str());
}

void CFrameWnd::SetMessageText(UINT nID) {
  // Print preview shows its page where the idle text would be.
  if (nID == 0 && m_pPreviewState != nullptr && !m_pPreviewState->idleText.empty()) {
    SetMessageText(m_pPreviewState->idleText);
    return;
  }
  SetMessageText(AfxLoadStringLine(nID == 0 ? AFX_IDS_IDLEMESSAGE : nID, 0));
}

BOOL CFrameWnd::RouteCmdToViewAndSelf(UINT nID, int nCode, void* pExtra,
                                      AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CView* view = GetActiveView()) {
    if (view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  }
  // The call names CWnd to search this frame's own map; an unqualified call would go back to the
  // override, which calls this method again.
  return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (RouteCmdToViewAndSelf(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::OnClose() {
  // Closing the frame while it previews leaves the preview.
  if (m_pPreviewState != nullptr && m_pPreviewState->close) {
    m_pPreviewState->close();
    return;
  }
  CWinApp* app = AfxGetApp();
  if (app != nullptr && app->m_pMainWnd == this) {
    // The main window: every document closes first, each view stopping what it runs.
    if (!app->SaveAllModified()) return;
    app->CloseAllDocuments(FALSE);
    DestroyWindow();
    return;
  }
  CDocument* doc = GetActiveDocument();
  // A frame that is not the main window asks only its active document; without one it closes at
  // once.
  if (doc != nullptr && !doc->CanCloseFrame(this)) return;
  DestroyWindow();
}

void CFrameWnd::OnDestroy() {
  // This relies on m_pMainWnd still pointing here; PostNcDestroy is what clears it.
  CWinApp* app = AfxGetApp();
  if (app != nullptr && app->m_pMainWnd == this) {
    // The destroyed main window ends the message loop.
    AfxPostQuitMessage(0);
  }
  CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy() {
  CWinApp* app = AfxGetApp();
  // The application's pointer is cleared before the delete, or it would be left pointing at a
  // deleted frame. Nothing may touch a member after the delete.
  if (app != nullptr && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
  delete this;
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle; }

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT, LPCRECT) {
  auto* main = qobject_cast<QMainWindow*>(m_hWnd);
  // The bar gets the sides allowed at this moment, so EnableDocking has to come before docking. A
  // frame whose widget is not a QMainWindow docks nothing.
  if (main != nullptr && pBar != nullptr) pBar->DockIn(main, m_dwDockStyle);
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL) {
  if (pBar != nullptr) pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const {
  for (CControlBar* bar : m_controlBars) {
    // Bars are found by control ID, and the menu handlers pass the command ID, so a bar answers
    // its View command only if both IDs are equal.
    if (static_cast<UINT>(bar->GetDlgCtrlID()) == nID) return bar;
  }
  return nullptr;
}

void CFrameWnd::AddControlBar(CControlBar* pBar) {
  m_controlBars.push_back(pBar);
  // The bar must have its control ID by now, and a bar with the status bar's ID must really be a
  // CStatusBar, since the cast does not check.
  if (pBar->GetDlgCtrlID() == AFX_IDW_STATUS_BAR) m_pStatusBar = static_cast<CStatusBar*>(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar) {
  std::erase(m_controlBars, pBar);
  // Without this SetMessageText would go on writing to a bar that the frame no longer holds.
  if (m_pStatusBar == pBar) m_pStatusBar = nullptr;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
  CControlBar* bar = GetControlBar(pCmdUI->m_nID);
  if (bar == nullptr) {
    // A frame without the bar (a document window) leaves it to the frame that has it.
    pCmdUI->ContinueRouting();
    return;
  }
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(bar->IsShown() ? 1 : 0);
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
  CControlBar* bar = GetControlBar(nID);
  // FALSE reports the command as not handled, so a frame without the bar does not claim it.
  if (bar == nullptr) return FALSE;
  ShowControlBar(bar, !bar->IsShown(), FALSE);
  return TRUE;
}
