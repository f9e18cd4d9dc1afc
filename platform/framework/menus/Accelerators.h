// AcceleratorTable: the keys of an accelerator resource on a window. A key runs its command
// only when the command is enabled on the window's command route, so keys of commands without
// a handler do nothing.
#pragma once

#include <QObject>

#include "platform/base/AfxTypes.h"
#include "platform/framework/window/CmdTarget.h"

class QWidget;
class CFrameWnd;
struct AccelEntry;

class AcceleratorTable : public QObject {
 public:
  AcceleratorTable(CFrameWnd* pFrame, QWidget* pWindow, UINT nIDResource);

 private:
  void Run(UINT nID);
  CFrameWnd* m_pFrame;
};

// TRUE when the command is enabled on the route that starts at pTarget.
BOOL AfxIsCommandEnabled(CCmdTarget* pTarget, UINT nID);
