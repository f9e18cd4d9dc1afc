// End-to-end test support: runs the real kest binary on the test X server, drives it with
// xdotool as a person would (keys, clicks), takes screenshots and finds the view's canvas in
// them so that tests can check pixels at canvas coordinates.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "tests/support/TestServers.h"

#define KEST_REQUIRE_E2E_DISPLAY()                                                               \
  KEST_REQUIRE_TEST_SERVER(!qEnvironmentVariableIsEmpty("KEST_E2E_DISPLAY"), "KEST_E2E_DISPLAY", \
                           "display")

// The pure colours of the program's pens, as a screenshot shows them.
inline bool IsPureRed(QRgb p) { return qRed(p) == 255 && qGreen(p) == 0 && qBlue(p) == 0; }
inline bool IsPureBlue(QRgb p) { return qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 255; }

// Where a view's 760 x 640 canvas lies on the screen.
struct CanvasGeometry {
  int originX = 0;  // screen position of the client area's top left
  int originY = 0;
  int width = 0;  // client width W; the canvas is W x W*300/640
  // Screen pixel of a logical canvas point, mapped as the program maps it.
  QPoint Map(int x, int y) const;
};

class E2eSession {
 public:
  E2eSession();
  ~E2eSession();

  // Starts the program with these arguments, waits for its main window and gives it the
  // keyboard (there is no window manager to do that).
  bool Start(const QStringList& args = {});
  // Ends the program (killing it if it does not end by itself within the timeout).
  void Stop(int timeoutMs = 3000);
  // Waits until the process has ended by itself; its exit code, or -1 on timeout or a crash.
  int WaitForExit(int timeoutMs);
  bool Running() const;
  qint64 Pid() const;

  // xdotool: key names as xdotool takes them ("alt+s", "Return", "ctrl+o").
  void Key(const QString& keys);
  void Type(const QString& text);
  void Click(int screenX, int screenY);
  // Chooses an item on the menu bar by its underlined letter: Alt and the letter, then the
  // letter again as often as further items share it, then Enter.
  void ChooseFromMenuBar(const QString& letter, int further = 0);
  // Lets the program react: waits this long with the event loop of the test running.
  static void Settle(int ms = 400);

  // The id of a visible window whose name matches the pattern, waiting up to timeoutMs.
  QString WaitForWindow(const QString& namePattern, int timeoutMs = 10000);
  // The ids of the program's windows that show now (menus among them, which have no name).
  QStringList VisibleWindows();
  QString WindowName(const QString& windowId);
  QRect WindowGeometry(const QString& windowId);
  void Focus(const QString& windowId);

  QImage Screenshot();
  // Saves a screenshot under the artifacts directory as <name>.png and returns it.
  QImage SaveArtifact(const QString& name);

  // Finds the canvas by its blue grid: the response grid (lines from x 20 to 500) or the
  // linear grid (20 to 740). False if no grid is on the screen.
  static bool FindCanvas(const QImage& shot, bool linearGrid, CanvasGeometry* geometry);

  // The temporary home of the program's settings (XDG_CONFIG_HOME).
  QString ConfigDir() const { return m_config.path(); }
  QString MainWindow() const { return m_mainWindow; }

 private:
  static QString Xdotool(const QStringList& args, int timeoutMs = 10000);

  QTemporaryDir m_config;
  std::unique_ptr<QProcess> m_process;
  QString m_mainWindow;
};
