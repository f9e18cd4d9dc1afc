// The icon engine of pixel pictures, the choice of the picture for a size, and the icons of
// the resources.
#include "platform/framework/resources/PixelIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <utility>

#include "platform/framework/resources/Resources.h"

namespace {

// Draws an icon from a fixed set of pictures, enlarged by nearest neighbour. The paint method
// turns its rectangle into device pixels and asks pixmap, which takes the extent from actualSize
// and the source from Picture; both choose through AfxChoosePixelPicture, so they agree on the
// picture. AfxLoadIcon builds the pictures from XPM data and passes them to AfxPixelIcon, whose
// QIcon owns the engine.
class PixelIconEngine : public QIconEngine {
 public:
  explicit PixelIconEngine(std::vector<QImage> pictures) : m_pictures(std::move(pictures)) {}

  QIconEngine* clone() const override { return new PixelIconEngine(m_pictures); }
  bool isNull() override { return m_pictures.empty(); }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    if (m_pictures.empty()) return QSize();
    return Picture(size).size().scaled(size, Qt::KeepAspectRatio);
  }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    // A window manager takes the sizes offered; twice and four times each picture serve its
    // larger uses on a screen scaled by two.
    QList<QSize> sizes;
    for (int factor : {1, 2, 4}) {
      for (const QImage& picture : m_pictures) {
        // Multiples can coincide: widths 16 and 32 give 16, 32, 64 and 128, each listed once.
        if (!sizes.contains(picture.size() * factor)) sizes.append(picture.size() * factor);
      }
    }
    return sizes;
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const QSize actual = actualSize(size, mode, state);
    // An empty picture list ends here, before Picture would need an element.
    if (actual.isEmpty()) return QPixmap();
    // The extent already has the picture's proportions, so ignoring the aspect ratio distorts
    // nothing.
    QPixmap pixmap = QPixmap::fromImage(
        Picture(size).scaled(actual, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    if (mode == QIcon::Normal) return pixmap;
    // Disabled and selected looks come from the style, as for any icon.
    QStyleOption option;
    option.palette = QApplication::palette();
    return QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device()->devicePixelRatio();
    QPixmap pixmap = this->pixmap(rect.size() * ratio, mode, state);
    // At ratio 2 a 16-pixel rectangle fetches 32 pixels; the ratio set here makes them cover 16
    // logical pixels again.
    pixmap.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect.topLeft(), pixmap);
  }

 private:
  const QImage& Picture(const QSize& size) const {
    return *AfxChoosePixelPicture(m_pictures, size).picture;
  }

  std::vector<QImage> m_pictures;
};

}  // namespace

PixelPicture AfxChoosePixelPicture(const std::vector<QImage>& pictures, QSize size) {
  PixelPicture best{nullptr, 0};
  for (const QImage& picture : pictures) {
    // Integer division rounds down. In 48 by 48, squares of 16 and 32 get factors 3 and 1 and
    // reach 48 and 32, so the 16 wins; in 32 by 32 both reach 32 and the larger wins.
    const int factor = std::min(size.width() / picture.width(), size.height() / picture.height());
    if (factor == 0) continue;
    const int reach = factor * picture.width();
    const int bestReach = best.picture ? best.factor * best.picture->width() : 0;
    if (reach > bestReach || (reach == bestReach && picture.width() > best.picture->width())) {
      best = {&picture, factor};
    }
  }
  if (best.picture != nullptr) return best;
  const auto smallest =
      std::min_element(pictures.begin(), pictures.end(),
                       [](const QImage& a, const QImage& b) { return a.width() < b.width(); });
  return {&*smallest, 0};
}

QIcon AfxPixelIcon(std::vector<QImage> pictures) {
  return QIcon(new PixelIconEngine(std::move(pictures)));
}

QIcon AfxLoadIcon(UINT nID) {
  const IconResource* res = AfxFindIcon(nID);
  if (res == nullptr || res->images.empty()) return QIcon();
  std::vector<QImage> images;
  for (const char* const* xpm : res->images) images.emplace_back(xpm);
  return AfxPixelIcon(std::move(images));
}
