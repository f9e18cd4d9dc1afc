// The main of every end-to-end test program: bounds, the allotted test servers, an event loop for
// QProcess, and fonts on the offscreen platform, so that tests can work out the sizes that the
// program's fonts give.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "tests/support/TestBounds.h"
#include "tests/support/TestServers.h"

int main(int argc, char** argv) {
  test_bounds::BoundTestProcess();
  UseAllottedTestServers();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
