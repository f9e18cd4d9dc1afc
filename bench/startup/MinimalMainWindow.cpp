// The reference for the start-up benchmark: a Qt program that opens one empty main window the
// way kest opens its own (same fonts, same translator), and nothing else.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QTranslator>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTranslator translator;
  if (translator.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&translator);
  }
  QFont font(QStringLiteral("IPAPGothic"));
  font.setPointSize(9);
  QApplication::setFont(font);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Kest reference"));
  window.resize(960, 720);
  window.show();
  return app.exec();
}
