// The main of every test program of the window: bounds, the allotted test servers, Qt's offscreen
// platform, settings in a temporary directory, the sound route under test, and a message box hook
// that fails the test instead of blocking it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/framework/app/QtSetup.h"
#include "platform/framework/dialogs/MessageBox.h"
#include "platform/framework/resources/AfxRes.h"
#include "platform/framework/resources/Resources.h"
#include "platform/waveout/StreamNameEnvironment.h"
#include "tests/support/AppFixture.h"
#include "tests/support/SoundRoute.h"
#include "tests/support/TestBounds.h"
#include "tests/support/TestServers.h"

namespace {

QtMessageHandler g_standardHandler = nullptr;

// The offscreen platform warns about window hints it cannot honour; that says nothing here.
void FilterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains(QLatin1String("propagateSizeHints"))) return;
  if (g_standardHandler != nullptr) g_standardHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
  test_bounds::BoundTestProcess();
  UseAllottedTestServers();
  ApplySoundRoute();
  g_standardHandler = qInstallMessageHandler(FilterQtMessages);
  // The offscreen platform; a program that chose an offscreen configuration keeps it.
  if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen:"))) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  // Streams named as the program names them, after a desktop entry of the tests' own.
  SetStreamNameEnvironment({AfxFindString(AFX_IDS_APP_TITLE), "", "org.example.Kest"});
  QApplication app(argc, argv);
  AfxSetUpQt(app);
  ::testing::InitGoogleTest(&argc, argv);
  InstallUnexpectedMessageBoxHook();
  return RUN_ALL_TESTS();
}
