// CMDIFrameWnd and CMDIChildWnd: the main frame (a QMainWindow around a QMdiArea) with its
// menu bar, accelerators, control bars and window commands, and the document windows inside
// it (QMdiSubWindow), each with its view. The menu bar shows the active child's menu.
#pragma once

#include <QRect>
#include <memory>
#include <vector>

#include "platform/framework/frames/FrameWnd.h"
#include "platform/framework/frames/MDIClientArea.h"

class QMdiSubWindow;
class FrameMenuBar;
class AcceleratorTable;
class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNAMIC(CMDIFrameWnd)
 public:
  CMDIFrameWnd();
  ~CMDIFrameWnd() override;

  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;

  CMDIChildWnd* MDIGetActive() const;
  void MDIActivate(CMDIChildWnd* pChild);
  // The next document window below the active one, which goes to the bottom; or the
  // bottom one, which comes to the top.
  void MDINext();
  void MDIPrev();
  // The window commands: cascade, tile, line up the minimized windows.
  void MDICascade();
  void MDITile();
  void MDIIconArrange();
  // The client area's rectangle without scroll bars, also before the main window first shows.
  QRect MDIClientRect() const;
  // The document windows that are not hidden, from the bottom of the stack to the top.
  std::vector<QMdiSubWindow*> StackedWindows() const;
  // The document windows in the order they were opened.
  std::vector<CMDIChildWnd*> ChildFrames() const;
  // The windows the window menu lists, numbered 1 to 9 with the commands from
  // AFX_IDM_FIRST_MDICHILD on: the first nine opened, the active one ninth when it is not
  // among them. With more windows, the command after them opens the chooser of all of them.
  static constexpr std::size_t kWindowListLength = 9;
  std::vector<CMDIChildWnd*> WindowListChildren() const;
  // Lets the user choose any document window from the list of all of them.
  void MDIChooseWindow();
  MDIClientArea* MdiArea() const { return m_pMdiArea; }
  FrameMenuBar* MenuBar() const { return m_pMenuBar.get(); }

  CFrameWnd* GetActiveFrame() override;
  CDocument* GetActiveDocument() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;
  // Keeps the active document window, and whether it is maximized, across print preview.
  void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;

  // Called when a child window is activated, created or destroyed: menu, title, states.
  void OnChildActivationChanged();
  // Brings toolbar buttons, menu-bar items and indicators up to date (after input, commands
  // and activation, see IdleUpdate.h).
  void OnIdleUpdateCmdUI();

  void OnWindowNew();
  BOOL OnMDIWindowCmd(UINT nID);
  void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);
  BOOL OnActivateChildFromMenu(UINT nID);

 protected:
  QWidget* CreateFrameWidget(CWnd* pParentWnd) override;
  BOOL OnCreateClient(CREATESTRUCT* lpcs, CCreateContext* pContext) override;
  DECLARE_MESSAGE_MAP()

 private:
  // Where the window commands arrange: the client area above the row of minimized windows,
  // once a maximized window is restored.
  QRect ArrangeArea();
  // Activates one window and stacks the document windows in this order, bottom first.
  void Restack(const std::vector<QMdiSubWindow*>& windows, QMdiSubWindow* active);

  MDIClientArea* m_pMdiArea = nullptr;
  std::unique_ptr<FrameMenuBar> m_pMenuBar;
  std::unique_ptr<AcceleratorTable> m_pAccelerators;
};

class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNAMIC(CMDIChildWnd)
 public:
  CMDIChildWnd();
  ~CMDIChildWnd() override;

  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
  QMdiSubWindow* SubWindow() const;
  // The menu this window shows on the main frame's menu bar while active.
  UINT SharedMenu() const { return m_nIDResource; }

  void ActivateFrame(int nCmdShow = -1) override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL DestroyWindow() override;

 protected:
  QWidget* CreateFrameWidget(CWnd* pParentWnd) override;
  void AttachClientView(CView* pView) override;
  DECLARE_MESSAGE_MAP()

 private:
  CMDIFrameWnd* m_pMDIFrame = nullptr;
};
