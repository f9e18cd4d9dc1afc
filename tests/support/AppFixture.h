// Test support: start and stop the real application object under the offscreen platform,
// reach its windows and views, and catch message boxes.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <string>
#include <vector>

class CKestView;
class CMainFrame;
class CMDIChildWnd;
class QWidget;

// A message box during a test fails it, unless the test expects boxes (ExpectMessageBoxes).
void InstallUnexpectedMessageBoxHook();

// Collects message boxes while alive, answering each with the given button.
class ExpectMessageBoxes {
 public:
  explicit ExpectMessageBoxes(int answer = 1);
  ~ExpectMessageBoxes();
  std::vector<std::string> texts;

 private:
  int m_answer;
};

// Lets Qt deliver posted events and deferred deletes.
void ProcessEvents(int rounds = 3);

// Starts theApp as the program does with these arguments; stops it at the end of the test.
// Each test has a profile directory of its own, so no test sees another's recent files.
class AppFixture : public ::testing::Test {
 protected:
  AppFixture();
  ~AppFixture() override;
  void TearDown() override;
  // Runs InitInstance; returns its result.
  bool StartApp(const std::vector<std::string>& args = {});
  void StopApp();

  CMainFrame* MainFrame() const;
  std::vector<CMDIChildWnd*> Children() const;
  CKestView* ActiveView() const;
  CKestView* ViewOf(CMDIChildWnd* child) const;
  // Sends a command to the main frame as a menu choice would.
  void Command(unsigned id);

  // Resizes the view's child frame until the view's client area, or its whole window, has
  // this size in logical pixels.
  static ::testing::AssertionResult ResizeClient(CKestView* view, int w, int h);
  static ::testing::AssertionResult ResizeViewWindow(CKestView* view, int w, int h);

 private:
  QTemporaryDir m_configDir;
  QByteArray m_previousConfigHome;
};
