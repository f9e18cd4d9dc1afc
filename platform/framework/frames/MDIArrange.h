// Where the platform puts document windows inside the MDI client area: the cascade that new
// windows and the cascade command follow, the tiled windows, and minimized
// windows lined up along the bottom. Plain geometry in client-area pixels.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

// The cascade: each window one title bar right and down from the one before, all of one size,
// starting again at the top left once as many windows as fit a third of the height have stood.
class MDICascadeLayout {
 public:
  // client: the area the windows go in; spacing: a document window's title-bar height.
  MDICascadeLayout(const QSize& client, int spacing);

  // Every window's size: the client area less the offsets of the last position.
  QSize WindowSize() const { return m_size; }
  // The top left of the window at this place in the cascade (0 for the first).
  QPoint Position(int index) const;
  // The positions before the cascade starts again at the top left.
  int Positions() const { return m_steps + 1; }

 private:
  int m_spacing;
  int m_steps;
  QSize m_size;
};

// n windows tiled: fewer than four one above another at the full width of the client area;
// four and more in floor(sqrt(n)) columns of the full height, the windows shared evenly among
// them and the last column taking what remains. The first window at the top left, down each
// column in turn.
std::vector<QRect> MDITileRects(const QRect& client, int n);

// The top left of each of n minimized windows of this size, in a row from the bottom left
// of the client area, further rows above it once a row is full.
std::vector<QPoint> MDIIconPositions(const QRect& client, const QSize& icon, int n);
