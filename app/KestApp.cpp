// CKestApp: start-up and the application's message map.
#include "app/KestApp.h"

#include "app/AboutDlg.h"
#include "app/ChildFrm.h"
#include "app/KestDoc.h"
#include "app/MainFrm.h"
#include "platform/framework/docview/DocTemplate.h"
#include "res/resource.h"
#include "view/KestView.h"

// Builds the application's windows at start-up and routes its menu commands. This global is
// constructed before main begins; InitInstance does the real work later, in order: settings,
// document template, main frame, command line. FALSE from it means that start-up failed.
CKestApp theApp;

BEGIN_MESSAGE_MAP(CKestApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

CKestApp::CKestApp() : CWinApp(nullptr) {}

BOOL CKestApp::InitInstance() {
  Enable3dControls();
  LoadStdProfileSettings(4);

  auto* pDocTemplate = new CMultiDocTemplate(IDR_KESTTYPE, RUNTIME_CLASS(CKestDoc),
                                             RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CKestView));
  AddDocTemplate(pDocTemplate);

  auto* pMainFrame = new CMainFrame;
  if (!pMainFrame->LoadFrame(IDR_MAINFRAME)) return FALSE;
  m_pMainWnd = pMainFrame;

  CCommandLineInfo cmdInfo;
  ParseCommandLine(cmdInfo);
  // Creates or opens the first document through the template added above, so it must come after
  // AddDocTemplate; a failure returns before ShowWindow is called.
  if (!ProcessShellCommand(cmdInfo)) return FALSE;

  pMainFrame->ShowWindow(m_nCmdShow);
  pMainFrame->UpdateWindow();
  return TRUE;
}

void CKestApp::OnAppAbout() {
  CAboutDlg aboutDlg;
  aboutDlg.DoModal();
}
