// The document windows' system menu and the window keys of the MDI frame, as the platform has
// them. The menu behind a window's icon, which opens on every click of it, offers restore, move,
// size, minimize, maximize, close (Ctrl+F4) and next window (Ctrl+F6), and shows each item's prompt
// in the status bar while it is highlighted. The keys close the active window (Ctrl+F4), go to the
// next and the previous one (Ctrl+F6 or Ctrl+Tab, with Shift back) and drop down its system menu
// (Alt+-). Qt's own additions (stay on top, Ctrl+W to close) are gone.
#pragma once

#include <QStyle>

class CMDIFrameWnd;
class QMdiSubWindow;
class QPoint;

// Makes Qt's system menu of a document window the platform's; Qt keeps the items' states.
void AfxSetUpSystemMenu(CMDIFrameWnd* pFrame, QMdiSubWindow* pSub);

// Gives the frame's window the keys of its document windows.
void AfxInstallMDIKeys(CMDIFrameWnd* pFrame);

// The part of a document window's title bar at this point of the window (its icon, caption,
// one of its buttons), as its style draws them; SC_None off the title bar.
QStyle::SubControl AfxTitleBarControlAt(const QMdiSubWindow* pSub, const QPoint& pos);
