// Test support: the application under test.
#include "tests/support/AppFixture.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>

#include "app/KestApp.h"
#include "app/MainFrm.h"
#include "platform/framework/dialogs/MessageBox.h"
#include "platform/framework/frames/FrameWnd.h"
#include "view/KestView.h"

namespace {
// Null while no message box is expected; otherwise the text list of the live ExpectMessageBoxes,
// which the hook appends to.
std::vector<std::string>* g_expected = nullptr;
int g_answer = 1;

::testing::AssertionResult ResizeUntil(CKestView* view, QWidget* widget, int w, int h) {
  QWidget* frame = view->GetParentFrame()->m_hWnd;
  // Growing the frame by what the widget lacks keeps the borders between them: a 600x400 widget in
  // a 620x450 frame, wanted at 640x480, gets a 660x530 frame. Up to four passes, since a new
  // layout can change that difference.
  for (int i = 0; i < 4 && widget->size() != QSize(w, h); ++i) {
    frame->resize(frame->size() + QSize(w, h) - widget->size());
    ProcessEvents();
  }
  if (widget->size() == QSize(w, h)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "size " << widget->width() << "x" << widget->height() << ", wanted " << w << "x" << h;
}

}  // namespace

void InstallUnexpectedMessageBoxHook() {
  AfxSetMessageBoxHook([](const std::string& text, UINT) {
    if (g_expected != nullptr) {
      g_expected->push_back(text);
      return g_answer;
    }
    // The failure does not stop the test, so the caller still needs an answer to go on with.
    ADD_FAILURE() << "unexpected message box: " << text;
    return 2;
  });
}

ExpectMessageBoxes::ExpectMessageBoxes(int answer) : m_answer(answer) {
  g_expected = &texts;
  g_answer = m_answer;
}

ExpectMessageBoxes::~ExpectMessageBoxes() { g_expected = nullptr; }

void ProcessEvents(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    QApplication::processEvents();
    // processEvents alone can leave deleteLater objects alive when no event loop runs, so their
    // deletion is forced here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The old value is saved before the temporary folder replaces it, so this must run before
// StartApp.
AppFixture::AppFixture() : m_previousConfigHome(qgetenv("XDG_CONFIG_HOME")) {
  qputenv("XDG_CONFIG_HOME", m_configDir.path().toUtf8());
}

AppFixture::~AppFixture() { qputenv("XDG_CONFIG_HOME", m_previousConfigHome); }

void AppFixture::TearDown() { StopApp(); }

bool AppFixture::StartApp(const std::vector<std::string>& args) {
  theApp.m_args = args;
  if (!theApp.InitApplication()) return false;
  const bool ok = theApp.InitInstance() != FALSE;
  ProcessEvents();
  return ok;
}

void AppFixture::StopApp() {
  // A test may have closed the main window itself or never opened one; ExitInstance runs either
  // way.
  if (theApp.m_pMainWnd != nullptr) {
    theApp.m_pMainWnd->SendMessage(WM_CLOSE);
    ProcessEvents();
  }
  theApp.ExitInstance();
  ProcessEvents();
}

// Null without a main window or with one of another type; Children and ActiveView rely on that.
CMainFrame* AppFixture::MainFrame() const { return dynamic_cast<CMainFrame*>(theApp.m_pMainWnd); }

std::vector<CMDIChildWnd*> AppFixture::Children() const {
  return MainFrame() != nullptr ? MainFrame()->ChildFrames() : std::vector<CMDIChildWnd*>{};
}

CKestView* AppFixture::ViewOf(CMDIChildWnd* child) const {
  return child != nullptr ? dynamic_cast<CKestView*>(child->GetActiveView()) : nullptr;
}

CKestView* AppFixture::ActiveView() const {
  return MainFrame() != nullptr ? ViewOf(MainFrame()->MDIGetActive()) : nullptr;
}

// Call only while the main window exists.
void AppFixture::Command(unsigned id) {
  MainFrame()->SendMessage(WM_COMMAND, id);
  ProcessEvents();
}

::testing::AssertionResult AppFixture::ResizeClient(CKestView* view, int w, int h) {
  return ResizeUntil(view, view->ClientWidget(), w, h);
}

::testing::AssertionResult AppFixture::ResizeViewWindow(CKestView* view, int w, int h) {
  return ResizeUntil(view, view->m_hWnd, w, h);
}
