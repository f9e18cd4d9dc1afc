// CMainFrame: the MDI main frame with its status bar and toolbar.
#pragma once

#include "platform/framework/bars/ControlBar.h"
#include "platform/framework/frames/MDIFrameWnd.h"

class CMainFrame : public CMDIFrameWnd {
  DECLARE_DYNAMIC(CMainFrame)
 public:
  CMainFrame();
  ~CMainFrame() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(CREATESTRUCT* lpCreateStruct);

  CStatusBar m_wndStatusBar;
  CToolBar m_wndToolBar;

  DECLARE_MESSAGE_MAP()
};
