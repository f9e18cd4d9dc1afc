// Cascade, tile and icon geometry of the MDI client area.
#include "platform/framework/frames/MDIArrange.h"

#include <algorithm>

MDICascadeLayout::MDICascadeLayout(const QSize& client, int spacing)
    : m_spacing(std::max(spacing, 1)) {
  // As many steps as fit a third of the height; the last window still ends inside the area.
  m_steps = std::max(client.height(), 0) / (3 * m_spacing);
  const int offset = m_steps * m_spacing;
  m_size = QSize(std::max(client.width() - offset, 0), std::max(client.height() - offset, 0));
}

QPoint MDICascadeLayout::Position(int index) const {
  const int step = std::max(index, 0) % Positions();
  return {step * m_spacing, step * m_spacing};
}

namespace {

// Part i of n equal parts of [begin, begin + length), the last ones a pixel larger where it
// does not divide.
int Split(int begin, int length, int i, int n) { return begin + length * i / n; }

}  // namespace

std::vector<QRect> MDITileRects(const QRect& client, int n) {
  std::vector<QRect> rects;
  if (n <= 0) return rects;
  int columns = 1;
  if (n >= 4) {
    while ((columns + 1) * (columns + 1) <= n) ++columns;
  }
  const int perColumn = n / columns;
  for (int c = 0; c < columns; ++c) {
    const int left = Split(client.left(), client.width(), c, columns);
    const int right = Split(client.left(), client.width(), c + 1, columns);
    const int rows = c + 1 < columns ? perColumn : n - perColumn * (columns - 1);
    for (int r = 0; r < rows; ++r) {
      const int top = Split(client.top(), client.height(), r, rows);
      const int bottom = Split(client.top(), client.height(), r + 1, rows);
      rects.emplace_back(left, top, right - left, bottom - top);
    }
  }
  return rects;
}

std::vector<QPoint> MDIIconPositions(const QRect& client, const QSize& icon, int n) {
  std::vector<QPoint> positions;
  const int perRow = std::max(1, client.width() / std::max(icon.width(), 1));
  for (int i = 0; i < n; ++i) {
    const int row = i / perRow;
    const int column = i % perRow;
    positions.emplace_back(client.left() + column * icon.width(),
                           client.top() + client.height() - (row + 1) * icon.height());
  }
  return positions;
}
