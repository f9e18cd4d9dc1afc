// The interface font found through fontconfig, which knows a font by its family names in every
// language, while Qt lists it by the one of the user's locale only.
#include "platform/framework/resources/InterfaceFont.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QStringList>
#include <memory>

namespace {

QString FindInterfaceFontFamily() {
  const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
      FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, kAfxInterfaceFont, nullptr),
      FcPatternDestroy);
  const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
      FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
  if (pattern == nullptr || objects == nullptr) return {};
  const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
      FcFontList(nullptr, pattern.get(), objects.get()), FcFontSetDestroy);
  if (fonts == nullptr) return {};
  const QStringList known = QFontDatabase::families();
  for (int i = 0; i < fonts->nfont; ++i) {
    FcChar8* name = nullptr;
    for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &name) == FcResultMatch;
         ++k) {
      const QString family = QString::fromUtf8(reinterpret_cast<const char*>(name));
      if (known.contains(family)) return family;
    }
  }
  return {};
}

}  // namespace

QString AfxInterfaceFontFamily() {
  static const QString family = FindInterfaceFontFamily();
  return family;
}
