// The program's entry: the framework runs the one application object, theApp.
#include <QGuiApplication>

#include "platform/framework/app/WinApp.h"

int main(int argc, char** argv) {
  // The desktop matches the windows to the installed entry of this name.
  QGuiApplication::setDesktopFileName(QStringLiteral(KEST_APP_ID));
  return AfxWinMain(argc, argv);
}
