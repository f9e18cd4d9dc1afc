// Icons and toolbar images are pixel pictures: at any size and scale factor they are drawn by
// nearest neighbour from the picture of the best size, so they never turn blurry.
#pragma once

#include <QIcon>
#include <QImage>
#include <vector>

#include "platform/base/AfxTypes.h"

// Of pictures of one subject in several sizes, the one that whole multiples enlarge the
// furthest within a size (of two that reach as far, the larger: it has more detail), and that
// multiple; the smallest picture and 0 when none fits.
struct PixelPicture {
  const QImage* picture;
  int factor;
};
PixelPicture AfxChoosePixelPicture(const std::vector<QImage>& pictures, QSize size);

// An icon of one picture per size (at least one): at a requested size, the chosen picture
// scaled to fill it.
QIcon AfxPixelIcon(std::vector<QImage> pictures);

// The icon group of a resource id as a Qt icon (empty if there is none).
QIcon AfxLoadIcon(UINT nID);
