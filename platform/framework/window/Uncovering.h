// Uncovering: what another window uncovers of a window's client area becomes invalid there,
// as the platform's window manager has it, so that the next paint redraws that part from
// OnDraw, clipped to it. It follows the part of each painting window that shows: a document
// window moved, closed or minimized over it, one of the program's own windows (a dialog, a
// message box, print preview) closing or moving, a minimized window restored. Another
// program's window is seen through the exposures the window system reports. Menus and tooltips
// are the exception: the platform puts back what they covered from saved pixels, so neither
// their showing nor their closing makes anything invalid.
#pragma once

#include <QObject>
#include <QRegion>
#include <vector>

class CWnd;

class Uncovering : public QObject {
 public:
  // The one instance, created with the application's first painting window.
  static Uncovering& Instance();

  // A window whose client area paints a surface, from its attaching to its detaching.
  void Add(CWnd* pWnd);
  void Remove(CWnd* pWnd);

  // Makes invalid what has been uncovered since the last look. A repaint calls it first, so
  // that it also paints what a window closed just before uncovered.
  void Update();

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Uncovering();

  struct Tracked {
    CWnd* wnd;
    QRegion shown;  // the part of the client area that showed at the last look, logical pixels
  };
  // A menu or tooltip that closed: the exposure that follows is put back from saved pixels.
  struct SavedBits {
    QRect global;
    qint64 until;  // milliseconds of the monotonic clock
  };

  // Something may have moved: look again before the next paint, and soon in any case.
  void Schedule();
  // The window system exposed this region of a top-level window (its own coordinates).
  void Exposed(QObject* window, const QRegion& region);

  std::vector<Tracked> m_windows;
  std::vector<SavedBits> m_savedBits;
  bool m_dirty = false;
  bool m_scheduled = false;
};
