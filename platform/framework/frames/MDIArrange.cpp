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

std::vector<QRect> MDITileHorizontally(const QRect& client, int n) {
  std::vector<QRect> rects;
  for (int i = 0; i < n; ++i) {
    const int top = client.top() + client.height() * i / n;
    const int bottom = client.top() + client.height() * (i + 1) / n;
    rects.emplace_back(client.left(), top, client.width(), bottom - top);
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
