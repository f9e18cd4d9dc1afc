// CAboutDlg: the about box, the program's name, version and legal notice under its icon.
#pragma once

#include "platform/framework/dialogs/Dialog.h"

class CAboutDlg : public CDialog {
 public:
  CAboutDlg();

  void DoDataExchange(CDataExchange* pDX) override;

  DECLARE_MESSAGE_MAP()
};
