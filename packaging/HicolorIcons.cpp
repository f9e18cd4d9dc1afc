// Writes the program's icon (the main frame's icon group of res/) into a hicolor icon theme
// tree at the sizes a desktop asks for: kest-hicolor-icons DIR NAME SIZE... makes
// DIR/SIZExSIZE/apps/NAME.png. Pixel pictures stay even only at whole multiples: each size
// gets the picture that whole multiples enlarge the furthest, so enlarged by nearest
// neighbour, centred on a transparent square (the 16-pixel picture in the middle of 22 and 24).
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>
#include <vector>

#include "platform/framework/resources/PixelIcon.h"
#include "platform/framework/resources/Resources.h"
#include "res/resource.h"

namespace {

// Null when every picture is larger than the size.
QImage IconOfSize(const std::vector<QImage>& pictures, int size) {
  const PixelPicture choice = AfxChoosePixelPicture(pictures, QSize(size, size));
  if (choice.factor == 0) return QImage();
  const QImage scaled = choice.picture->scaled(choice.picture->size() * choice.factor,
                                               Qt::IgnoreAspectRatio, Qt::FastTransformation);
  QImage icon(size, size, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s DIR NAME SIZE...\n", argv[0]);
    return 2;
  }
  const IconResource* res = AfxFindIcon(IDR_MAINFRAME);
  if (res == nullptr || res->images.empty()) return 1;
  std::vector<QImage> pictures;
  for (const char* const* xpm : res->images) {
    pictures.push_back(QImage(xpm).convertToFormat(QImage::Format_ARGB32));
  }
  for (int i = 3; i < argc; ++i) {
    const int size = QString::fromLocal8Bit(argv[i]).toInt();
    const QImage icon = IconOfSize(pictures, size);
    if (icon.isNull()) {
      std::fprintf(stderr, "%s: not a size the pictures make\n", argv[i]);
      return 2;
    }
    const QString dir =
        QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
    const QString file = QStringLiteral("%1/%2.png").arg(dir, QString::fromLocal8Bit(argv[2]));
    if (!QDir().mkpath(dir) || !icon.save(file, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
