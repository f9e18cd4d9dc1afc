// End-to-end test support: runs the real kest binary on the test X server, or as a native client
// of the test Wayland compositor, drives it with xdotool as a person would (keys, clicks), takes
// screenshots and finds the view's canvas in them so that tests can check pixels at canvas
// coordinates.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "platform/framework/dialogs/DialogUnits.h"
#include "tests/support/TestServers.h"

#define KEST_REQUIRE_E2E_DISPLAY()                                                               \
  KEST_REQUIRE_TEST_SERVER(!qEnvironmentVariableIsEmpty("KEST_E2E_DISPLAY"), "KEST_E2E_DISPLAY", \
                           "display")

#define KEST_REQUIRE_WAYLAND_SESSION()                                                           \
  KEST_REQUIRE_TEST_SERVER(!qEnvironmentVariableIsEmpty("KEST_E2E_WAYLAND"), "KEST_E2E_WAYLAND", \
                           "Wayland compositor")

// Where the program runs: an X client of the test X server, or a Wayland client of weston, whose
// X11 back end shows its screen on an X server of its own and takes xdotool's input there.
enum class E2eDesktop { X11, Wayland };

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

// The dialog units of a dialog template in pixels, in the font that the program gives it.
DialogUnits DialogUnitsOf(unsigned nIDTemplate);

class E2eSession {
 public:
  explicit E2eSession(E2eDesktop desktop = E2eDesktop::X11);
  ~E2eSession();

  // A variable of the program's environment, set in place of the session's own (DISPLAY,
  // QT_QPA_PLATFORM, XDG_CONFIG_HOME) at the next start.
  void SetEnvironment(const QString& name, const QString& value) { m_environment[name] = value; }
  // The X server that the program and the tools use in place of the test X server (X11 only).
  void SetDisplay(const QString& display) { m_display = display; }
  // The program's standard error goes to this file from the next start, and not to the test's.
  void SetErrorFile(const QString& path) { m_errorFile = path; }
  // Starts the program with these arguments, waits for its main window and gives it the
  // keyboard (there is no window manager to do that). On Wayland, where the program's windows
  // are the compositor's and no X window, it waits for the first paint of the response grid
  // instead; the window functions below are for X11 only.
  bool Start(const QStringList& args = {});
  // The same with one argument given as raw bytes, which need not be UTF-8 (a file name).
  bool StartWithRawArgument(const QByteArray& arg);
  // Ends the program (killing it if it does not end by itself within the timeout).
  void Stop(int timeoutMs = 3000);
  // Waits until the process has ended by itself; its exit code, or -1 on timeout or a crash.
  int WaitForExit(int timeoutMs);
  bool Running() const;
  qint64 Pid() const;
  E2eDesktop Desktop() const { return m_desktop; }

  // xdotool: key names as xdotool takes them ("alt+s", "Return", "ctrl+o"). Each returns once
  // the X server has the input; what the program makes of it, a test waits for.
  void Key(const QString& keys);
  void Type(const QString& text);
  void Click(int screenX, int screenY);
  // Chooses an item on the menu bar by its underlined letter: Alt and the letter, then the
  // letter again as often as further items share it, then Enter.
  void ChooseFromMenuBar(const QString& letter, int further = 0);

  // Runs the test's events until the condition holds; false if it does not within timeoutMs.
  static bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);
  // The id of a visible window whose name matches the pattern, waiting up to timeoutMs.
  QString WaitForWindow(const QString& namePattern, int timeoutMs = 10000);
  // Waits until no visible window of the program matches; false if one still does.
  bool WaitForWindowGone(const QString& namePattern, int timeoutMs = 10000);
  // The ids of the program's windows that show now (menus among them, which have no name).
  QStringList VisibleWindows();
  QString WindowName(const QString& windowId);
  QRect WindowGeometry(const QString& windowId);
  void Focus(const QString& windowId);

  QImage Screenshot();
  // A screenshot once ready holds and the screen has stopped changing (two shots in a row
  // alike): the program has drawn what it was asked to. After the timeout, the last shot.
  QImage WaitForScreen(const std::function<bool(const QImage&)>& ready = {}, int timeoutMs = 10000);
  // Keeps a screenshot under the artifacts directory as <name>.png.
  static void SaveArtifact(const QString& name, const QImage& shot);
  // Keeps a recording there as <name>.s16 (16-bit mono samples), to listen to when a test fails.
  static void SaveArtifact(const QString& name, const std::vector<short>& recording);

  // Finds the canvas by its blue grid: the response grid (lines from x 20 to 500) or the
  // linear grid (20 to 740). False if no grid is on the screen.
  static bool FindCanvas(const QImage& shot, bool linearGrid, CanvasGeometry* geometry);

  // The temporary home of the program's settings (XDG_CONFIG_HOME).
  QString ConfigDir() const { return m_config.path(); }
  QString MainWindow() const { return m_mainWindow; }

 private:
  QString Xdotool(const QStringList& args, int timeoutMs = 10000) const;
  // The X server that shows the program: the test X server, or the Wayland session's.
  QString Display() const;
  bool Launch(const QString& program, const QStringList& args);
  // The ids of the program's visible windows whose name matches, newest last.
  QStringList MatchingWindows(const QString& namePattern);

  E2eDesktop m_desktop;
  QTemporaryDir m_config;
  QMap<QString, QString> m_environment;
  QString m_display;
  QString m_errorFile;
  std::unique_ptr<QProcess> m_process;
  QString m_mainWindow;
};
