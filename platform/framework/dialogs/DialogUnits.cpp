// Dialog units from the dialog font's metrics.
#include "platform/framework/dialogs/DialogUnits.h"

#include <QFontMetrics>

#include "platform/framework/resources/InterfaceFont.h"
#include "platform/framework/resources/Resources.h"

namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
  const long long product = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int alphabetWidth = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  m_baseX = (alphabetWidth + 26) / 52;
  m_baseY = metrics.height();
}

int DialogUnits::ToPixelsX(int x) const { return MulDiv(x, m_baseX, 4); }
int DialogUnits::ToPixelsY(int y) const { return MulDiv(y, m_baseY, 8); }

QRect DialogUnits::ToPixels(int x, int y, int cx, int cy) const {
  return QRect(ToPixelsX(x), ToPixelsY(y), ToPixelsX(cx), ToPixelsY(cy));
}

QFont DialogFont(const DialogResource& res) {
  // Adding a substitution that is already there changes nothing.
  if (const QString family = AfxInterfaceFontFamily(); !family.isEmpty()) {
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), family);
  }
  QFont font(QString::fromUtf8(res.fontName));
  font.setPointSize(res.pointSize);
  return font;
}
