// CFrameWnd: a frame around views. It keeps the active view, creates its client view from a
// creation context, routes commands (active view, then itself, then the application) and
// keeps its title from the active document.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/resources/AfxRes.h"
#include "platform/framework/window/Wnd.h"

class CControlBar;
class CDocument;
class CStatusBar;
class CView;
class QMainWindow;
class QStackedWidget;
struct CCreateContext;
struct CPrintPreviewState;

// Makes a stack the main window's central widget, holding the client: print preview shows in
// the client's place.
QStackedWidget* AfxMakeClientStack(QMainWindow* pMain, QWidget* pClient);

class CFrameWnd : public CWnd {
  DECLARE_DYNAMIC(CFrameWnd)
 public:
  CFrameWnd();
  ~CFrameWnd() override;

  // Creates the frame's window with the resources of nIDResource (menu, accelerators, icon,
  // title string) and sends WM_CREATE with the context. FALSE if the window fails.
  virtual BOOL LoadFrame(UINT nIDResource,
                         DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
  virtual CDocument* GetActiveDocument();
  virtual CFrameWnd* GetActiveFrame() { return this; }
  virtual void ActivateFrame(int nCmdShow = -1);
  void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);

  // Shows a text in the message pane of the status bar (nothing if there is none).
  virtual void SetMessageText(const std::string& text);
  // The idle text or the prompt of a command (first line of its string).
  void SetMessageText(UINT nID);

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void PostNcDestroy() override;

  // Print preview takes the client area: the menu bar and every bar but the status bar hide
  // and the preview's pane shows in the client's place, until called again with FALSE.
  virtual void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState);
  BOOL IsInPreviewMode() const { return m_pPreviewState != nullptr; }

  // Control bars: docking sides allowed, docking a bar, showing or hiding it.
  void EnableDocking(DWORD dwDockStyle);
  void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
  void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
  CControlBar* GetControlBar(UINT nID) const;
  void AddControlBar(CControlBar* pBar);
  void RemoveControlBar(CControlBar* pBar);
  void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
  BOOL OnBarCheck(UINT nID);

  // The window number shown after the document title when several frames show it (":2").
  int m_nWindow = 0;
  DWORD m_dwStyle = 0;

 protected:
  virtual BOOL OnCreateClient(CREATESTRUCT* lpcs, CCreateContext* pContext);
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
  // Puts a newly created view into the frame's client area.
  virtual void AttachClientView(CView* pView);
  // The active view's route (view, document), then this frame's own map.
  BOOL RouteCmdToViewAndSelf(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
  // Creates the Qt window of the frame; the parent is null for a top-level frame.
  virtual QWidget* CreateFrameWidget(CWnd* pParentWnd) = 0;
  int OnCreate(CREATESTRUCT* lpCreateStruct);
  void OnClose();
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

  CView* m_pViewActive = nullptr;
  UINT m_nIDResource = 0;
  std::string m_strTitle;
  DWORD m_dwDockStyle = 0;
  std::vector<CControlBar*> m_controlBars;
  CStatusBar* m_pStatusBar = nullptr;
  CPrintPreviewState* m_pPreviewState = nullptr;
};
