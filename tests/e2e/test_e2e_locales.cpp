// The program in the C, American English and Japanese locales (which scripts/setup.sh
// generates): the interface font is the same in each, so the menu bar, the status bar, the
// program's message boxes and the file dialog are as wide in every one.
#include <gtest/gtest.h>

#include <QProcess>

#include "tests/e2e/E2eSession.h"

namespace {

const char* const kLocales[] = {"C", "en_US.UTF-8", "ja_JP.UTF-8"};

// How locale -a names a locale: "ja_JP.utf8" for ja_JP.UTF-8.
bool Generated(const QString& locale) {
  if (locale == QLatin1String("C")) return true;
  QProcess p;
  p.start(QStringLiteral("locale"), {QStringLiteral("-a")});
  if (!p.waitForFinished(10000)) {
    p.kill();
    p.waitForFinished();
    return false;
  }
  const QString name = QString(locale).replace(QStringLiteral(".UTF-8"), QStringLiteral(".utf8"));
  return QString::fromUtf8(p.readAllStandardOutput()).split('\n').contains(name);
}

bool IsText(QRgb p) { return qGray(p) < 96; }

// The columns from the first to the last that hold text within a strip of the screen.
int TextWidth(const QImage& shot, const QRect& strip) {
  int first = -1;
  int last = -1;
  for (int x = strip.left(); x <= strip.right(); ++x) {
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
      if (!IsText(shot.pixel(x, y))) continue;
      if (first < 0) first = x;
      last = x;
      break;
    }
  }
  return first < 0 ? 0 : last - first + 1;
}

struct Widths {
  int menuBar = 0;   // from ﾌｧｲﾙ(F) to ﾍﾙﾌﾟ(H)
  int idleText = 0;  // ﾚﾃﾞｨ
  QSize messageBox;  // the program's box for a file that cannot be opened
  QSize fileDialog;  // 開く at its default size
};

std::string Describe(const Widths& w) {
  return "menu bar " + std::to_string(w.menuBar) + ", ﾚﾃﾞｨ " + std::to_string(w.idleText) +
         ", message box " + std::to_string(w.messageBox.width()) + "x" +
         std::to_string(w.messageBox.height()) + ", file dialog " +
         std::to_string(w.fileDialog.width()) + "x" + std::to_string(w.fileDialog.height());
}

}  // namespace

TEST(E2eLocales, InterfaceIsAsWideInEveryLocale) {
  KEST_REQUIRE_E2E_DISPLAY();
  std::vector<Widths> widths;
  for (const char* locale : kLocales) {
    SCOPED_TRACE(locale);
    ASSERT_TRUE(Generated(QString::fromUtf8(locale)))
        << locale << " is not generated (scripts/setup.sh generates it)";
    Widths w;
    {
      E2eSession app;
      app.SetEnvironment(QStringLiteral("LC_ALL"), QString::fromUtf8(locale));
      app.SetEnvironment(QStringLiteral("LANG"), QString::fromUtf8(locale));
      ASSERT_TRUE(app.Start());
      CanvasGeometry canvas;
      const QImage shot = app.WaitForScreen(
          [&](const QImage& s) { return E2eSession::FindCanvas(s, false, &canvas); });
      const QRect frame = app.WindowGeometry(app.MainWindow());
      w.menuBar = TextWidth(shot, QRect(frame.left(), frame.top() + 2, frame.width(), 14));
      w.idleText = TextWidth(shot, QRect(frame.left(), frame.bottom() - 18, frame.width() / 2, 16));
      E2eSession::SaveArtifact(QStringLiteral("locales-%1").arg(QString::fromUtf8(locale)), shot);
      // The file dialog is the largest window that ﾌｧｲﾙ → 開く adds, once it has come up whole.
      const QStringList before = app.VisibleWindows();
      app.Key(QStringLiteral("ctrl+o"));
      auto dialog = [&] {
        QString largest;
        int area = 0;
        for (const QString& id : app.VisibleWindows()) {
          const QSize size = app.WindowGeometry(id).size();
          if (!before.contains(id) && size.width() * size.height() > area) {
            largest = id;
            area = size.width() * size.height();
          }
        }
        return largest;
      };
      ASSERT_TRUE(E2eSession::WaitUntil([&] { return !dialog().isEmpty(); }));
      app.WaitForScreen();
      const QString id = dialog();
      w.fileDialog = app.WindowGeometry(id).size();
      app.Focus(id);
      app.Key(QStringLiteral("Escape"));
      ASSERT_TRUE(E2eSession::WaitUntil([&] { return !app.VisibleWindows().contains(id); }));
    }
    {
      E2eSession app;
      app.SetEnvironment(QStringLiteral("LC_ALL"), QString::fromUtf8(locale));
      app.SetEnvironment(QStringLiteral("LANG"), QString::fromUtf8(locale));
      // The same text in each: a path of the same characters, which exists nowhere.
      ASSERT_TRUE(app.Start({QStringLiteral("/nonexistent/kest/a.kst")}));
      w.messageBox = app.WindowGeometry(app.MainWindow()).size();
    }
    widths.push_back(w);
  }
  ASSERT_EQ(widths.size(), std::size(kLocales));
  EXPECT_GT(widths[0].menuBar, 400);
  EXPECT_GT(widths[0].idleText, 15);
  for (size_t i = 1; i < widths.size(); ++i) {
    EXPECT_EQ(Describe(widths[i]), Describe(widths[0])) << kLocales[i] << " against C";
  }
}
