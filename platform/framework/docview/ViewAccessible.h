// What assistive technology reads of a view, a window that draws its own client area: the
// role, name and description that the view gives (CView::GetAccessibleRole and the others),
// asked each time, and its scroll bars while they show. The viewport that Qt paints in is no
// part of it. A repaint that changes the name or the description tells the screen reader.
#pragma once

class QWidget;

// Gives the view's widget its interface; once, when the widget is made.
void AfxMakeViewAccessible(QWidget* pViewWidget);
// After a repaint: reports a name or description that is no longer what it was.
void AfxNotifyViewAccessibleChanges(QWidget* pViewWidget);
