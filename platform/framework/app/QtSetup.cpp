// Qt set-up shared by the program and its tests.
#include "platform/framework/app/QtSetup.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QTranslator>
#include <QWidget>
#include <utility>

namespace {

class FrameworkStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    // Greyed menu items highlight like the others, and show their prompts.
    if (hint == SH_MenuBar_AltKeyNavigation || hint == SH_UnderlineShortcut ||
        hint == SH_Menu_AllowActiveAndDisabled) {
      return 1;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }

  // In menu mode the bar has the keyboard and its highlighted title shows as a dropped one
  // does, which the style draws only while its menu is down.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_MenuBarItem && widget != nullptr && widget->hasFocus() &&
        (option->state & State_Selected)) {
      if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
        QStyleOptionMenuItem highlighted(*item);
        highlighted.state |= State_Sunken;
        QProxyStyle::drawControl(element, &highlighted, painter, widget);
        return;
      }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

// Texts of Qt's file dialogs that its Japanese catalog does not hold.
class FileDialogSupplement : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char*, int) const override {
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
    static const std::pair<const char*, const char*> kTexts[] = {{"Folder", "フォルダ"},
                                                                 {"Drive", "ドライブ"},
                                                                 {"File", "ファイル"},
                                                                 {"%1 File", "%1 ファイル"}};
    for (const auto& [source, text] : kTexts) {
      if (qstrcmp(sourceText, source) == 0) return QString::fromUtf8(text);
    }
    return {};
  }
};

}  // namespace

void AfxSetUpQt(QApplication& app) {
  QApplication::setStyle(new FrameworkStyle);
  if (const QString family = AfxInterfaceFontFamily(); !family.isEmpty()) {
    QFont font(family);
    font.setPointSize(9);
    QApplication::setFont(font);
  }
  // The framework's own dialogs (files, printing) speak the interface's language too, whatever
  // the user's locale; the file dialog's sizes and dates, which Qt writes in the system's
  // locale, are its own (FileDialog.h). Numbers the program reads and writes do not go
  // through QLocale.
  const QLocale japanese(QLocale::Japanese, QLocale::Japan);
  QLocale::setDefault(japanese);
  QApplication::installTranslator(new FileDialogSupplement(&app));
  auto* translator = new QTranslator(&app);
  if (translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  }
}
