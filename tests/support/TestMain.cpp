// The main of every test program: Qt's offscreen platform, settings in a temporary directory,
// and a message box hook that fails the test instead of blocking it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/framework/MessageBox.h"
#include "tests/support/AppFixture.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  InstallUnexpectedMessageBoxHook();
  return RUN_ALL_TESTS();
}
