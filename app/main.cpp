// The program's entry: its own options first, without Qt; then the framework runs the one
// application object, theApp.
#include <QGuiApplication>
#include <iostream>

#include "app/CommandLine.h"
#include "platform/framework/app/WinApp.h"
#include "platform/framework/resources/AfxRes.h"
#include "platform/framework/resources/Resources.h"
#include "platform/waveout/StreamNameEnvironment.h"

int main(int argc, char** argv) {
  const ProgramOptions options = ReadProgramOptions({argv + 1, argv + argc});
  if (options.kind != ProgramOptions::Run) {
    return AnswerProgramOptions(options, std::cout, std::cerr);
  }
  // The desktop matches the windows to the installed entry of this name.
  QGuiApplication::setDesktopFileName(QStringLiteral(KEST_APP_ID));
  // While this is the only thread: the environment names the sound streams.
  const char* pszTitle = AfxFindString(AFX_IDS_APP_TITLE);
  SetStreamNameEnvironment({pszTitle != nullptr ? pszTitle : "", "", KEST_APP_ID});
  return AfxWinMain(argc, argv);
}
