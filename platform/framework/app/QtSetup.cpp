// Qt set-up shared by the program and its tests.
#include "platform/framework/app/QtSetup.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QTranslator>
#include <QWidget>

namespace {

class FrameworkStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_MenuBar_AltKeyNavigation || hint == SH_UnderlineShortcut) return 1;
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

}  // namespace

void AfxSetUpQt(QApplication& app) {
  QApplication::setStyle(new FrameworkStyle);
  if (QFontDatabase::families().contains(QString::fromUtf8(kAfxInterfaceFont))) {
    QFont font(QString::fromUtf8(kAfxInterfaceFont));
    font.setPointSize(9);
    QApplication::setFont(font);
  }
  // The framework's own dialogs (files, printing) speak the interface's language too.
  auto* translator = new QTranslator(&app);
  if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  }
}
