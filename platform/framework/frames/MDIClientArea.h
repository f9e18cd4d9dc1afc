// MDIClientArea: the MDI client area, on QMdiArea, with minimized windows as icons the user
// places. An icon is dragged by its caption anywhere in the area; a window newly minimized
// takes the first free place along the bottom; the icons already there stay where they are,
// whatever Qt would line up (on a minimize, a restore, a resize), each at its distance from
// the area's bottom left. The area keeps the platform's stack of its windows, icons among
// them, which activation changes and nothing else does; on the screen the icons stand above
// the restored windows, whichever is raised, and below a maximized one.
#pragma once

#include <QMdiArea>
#include <QPoint>
#include <QPointer>
#include <vector>

class QMdiSubWindow;

class MDIClientArea : public QMdiArea {
 public:
  explicit MDIClientArea(QWidget* parent);

  // Adds a document window, which keeps its place as an icon from then on.
  void AddDocumentWindow(QMdiSubWindow* sub);
  // The area the icons stand in: the client area without scroll bars.
  QRect IconArea() const;
  // The stack, from the bottom up: each window raised when it was last activated.
  std::vector<QMdiSubWindow*> Stack() const;
  // Puts the windows in this order, from the bottom up.
  void SetStack(const std::vector<QMdiSubWindow*>& windows);

  bool eventFilter(QObject* watched, QEvent* event) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  // Runs one of Qt's own handlers, which may line the icons up, and puts them back.
  template <typename Handler>
  void KeepingIconPlaces(Handler handler);
  void OnStateChanged(QMdiSubWindow* sub, Qt::WindowStates oldState, Qt::WindowStates newState);
  // Moves every icon to the place it was given.
  void RestoreIconPlaces();
  // Stacks the windows on the screen as the stack has them, the icons above the others
  // unless one is maximized.
  void ShowStack();
  // The first place along the bottom, row by row, that no other icon covers.
  QPoint FirstFreeIconPlace(const QMdiSubWindow* sub) const;
  void RememberPlace(QMdiSubWindow* sub);
  bool OnIconMouse(QMdiSubWindow* sub, QEvent* event);

  // While Qt arranges, the icons' moves are not places given to them.
  int m_qtArranging = 0;
  std::vector<QPointer<QMdiSubWindow>> m_stack;
  // The windows are being raised to show the stack.
  bool m_showingStack = false;
  // The icon being dragged, where the drag began on the screen and where the icon stood.
  QPointer<QMdiSubWindow> m_pDragged;
  QPoint m_dragStart;
  QPoint m_dragOrigin;
  bool m_dragging = false;
};
