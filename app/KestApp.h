// CKestApp: the application object. It registers the document template, creates the main
// frame and carries out the command line.
#pragma once

#include "platform/framework/app/WinApp.h"

class CKestApp : public CWinApp {
 public:
  CKestApp();

  BOOL InitInstance() override;
  void OnAppAbout();

  DECLARE_MESSAGE_MAP()
};

extern CKestApp theApp;
