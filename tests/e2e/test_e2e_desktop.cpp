// The program on desktops of the test's own, managed by openbox: the first window on the wide
// screens of laptops and monitors, and the floating toolbar that a person drags by its caption.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QThread>
#include <cmath>
#include <vector>

#include "tests/e2e/E2eSession.h"
#include "tests/e2e/PrivateDesktop.h"

namespace {

// The x of the response grid's vertical lines, from 20 to 500.
std::vector<int> ResponseGridX() {
  std::vector<int> xs;
  for (int d = 0; d <= 1; ++d) {
    for (int k = 1; k <= 10; ++k) {
      xs.push_back(d * 240 + static_cast<int>(std::log10(static_cast<double>(k)) * 240.0) + 20);
    }
  }
  return xs;
}

}  // namespace

// The view's scroll bars show only below 100 pixels: a new window must be high enough for its
// width to show the whole grid, down to y = 620.
TEST(E2eDesktop, FirstWindowShowsTheWholeGridOnWideScreens) {
  KEST_REQUIRE_E2E_DISPLAY();
  for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
    const std::string name = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
    SCOPED_TRACE(name);
    PrivateDesktop desktop(screen);
    ASSERT_TRUE(desktop.Start());
    E2eSession app;
    app.SetDisplay(desktop.Display());
    ASSERT_TRUE(app.Start());
    CanvasGeometry canvas;
    const QImage shot = app.WaitForScreen(
        [&](const QImage& s) { return E2eSession::FindCanvas(s, false, &canvas); });
    ASSERT_TRUE(E2eSession::FindCanvas(shot, false, &canvas));
    E2eSession::SaveArtifact(
        QStringLiteral("desktop-first-window-%1").arg(QString::fromStdString(name)), shot);
    // Every vertical line to its foot, and the lowest horizontal line across.
    int missing = 0;
    for (int x : ResponseGridX()) missing += IsPureBlue(shot.pixel(canvas.Map(x, 615))) ? 0 : 1;
    for (int x = 30; x < 500; x += 40)
      missing += IsPureBlue(shot.pixel(canvas.Map(x, 590))) ? 0 : 1;
    EXPECT_EQ(missing, 0) << "canvas " << canvas.width << " wide at " << canvas.originX << ","
                          << canvas.originY;
  }
}

namespace {

// A window's client area on the screen, as xwininfo gives it.
QRect ClientRect(const QString& display, const QString& window) {
  QProcess p;
  p.start(QStringLiteral("xwininfo"),
          {QStringLiteral("-display"), display, QStringLiteral("-id"), window});
  if (!p.waitForFinished(5000)) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  QRect rect;
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
    const QString text = line.trimmed();
    const int value = text.section(':', 1).toInt();
    if (text.startsWith(QLatin1String("Absolute upper-left X:"))) rect.moveLeft(value);
    if (text.startsWith(QLatin1String("Absolute upper-left Y:"))) rect.moveTop(value);
    if (text.startsWith(QLatin1String("Width:"))) rect.setWidth(value);
    if (text.startsWith(QLatin1String("Height:"))) rect.setHeight(value);
  }
  return rect;
}

// The program's own windows that show, not the window manager's frames around them.
QStringList ProgramWindows(const QString& display, qint64 pid) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display);
  p.setProcessEnvironment(env);
  p.start(QStringLiteral("xdotool"),
          {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
           QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--class"),
           QStringLiteral("kest")});
  if (!p.waitForFinished(5000)) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

bool IsClientAreaGrey(QRgb p) { return qRed(p) == 128 && qGreen(p) == 128 && qBlue(p) == 128; }

// Presses the first button at from, moves there in steps and lets go, as a hand does.
void Drag(const QString& display, QPoint from, QPoint to) {
  auto xdotool = [&display](const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(5000)) {
      p.kill();
      p.waitForFinished();
    }
  };
  xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
           QStringLiteral("mousedown"), QStringLiteral("1")});
  // At a hand's pace: the window manager takes a move for a click when it comes all at once.
  constexpr int kSteps = 12;
  for (int i = 1; i <= kSteps; ++i) {
    QThread::msleep(40);
    const QPoint at = from + (to - from) * i / kSteps;
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
  }
  QThread::msleep(40);
  xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

}  // namespace

// Floated by its grip, the toolbar is a window with a caption; dragged by the caption to the top
// of the client area, it docks there again, where it was at the start.
TEST(E2eDesktop, FloatingToolBarDraggedByItsCaptionToTheTopDocksThere) {
  KEST_REQUIRE_E2E_DISPLAY();
  PrivateDesktop desktop(QSize(1366, 768));
  ASSERT_TRUE(desktop.Start());
  E2eSession app;
  app.SetDisplay(desktop.Display());
  ASSERT_TRUE(app.Start());
  CanvasGeometry canvas;
  const QImage start =
      app.WaitForScreen([&](const QImage& s) { return E2eSession::FindCanvas(s, false, &canvas); });
  const QRect client = ClientRect(desktop.Display(), app.MainWindow());
  // The client area begins below the toolbar, where the grey begins at its right edge, right of
  // the document window.
  auto clientTop = [&client](const QImage& shot) {
    const int x = client.right() - 4;
    for (int y = client.y(); y < client.y() + 200; ++y) {
      if (IsClientAreaGrey(shot.pixel(x, y))) return y;
    }
    return -1;
  };
  const int top = clientTop(start);
  ASSERT_GT(top, client.y() + 30);
  const QRect barRow(client.x(), top - 28, 300, 26);
  const QImage docked = start.copy(barRow);
  const QStringList before = ProgramWindows(desktop.Display(), app.Pid());

  // By the grip at its left end, into the middle of the window.
  Drag(desktop.Display(), QPoint(client.x() + 6, top - 15), client.topLeft() + QPoint(300, 300));
  const QImage afloat = app.WaitForScreen([&](const QImage& s) { return clientTop(s) < top; });
  E2eSession::SaveArtifact(QStringLiteral("desktop-toolbar-floating"), afloat);
  ASSERT_LT(clientTop(afloat), top) << "the client area did not take the toolbar's place";
  // The window it floats in, once it has its caption (a window of its own, made anew).
  QString floating;
  for (const QString& id : ProgramWindows(desktop.Display(), app.Pid())) {
    if (!before.contains(id)) floating = id;
  }
  ASSERT_FALSE(floating.isEmpty()) << "the toolbar did not float";

  // By its caption, which the window manager draws above the window, to the client area's top.
  const QPoint bar = ClientRect(desktop.Display(), floating).topLeft();
  Drag(desktop.Display(), bar + QPoint(60, -8), QPoint(bar.x() + 60, clientTop(afloat) + 4));
  const QImage after = app.WaitForScreen([&](const QImage& s) { return s.copy(barRow) == docked; });
  E2eSession::SaveArtifact(QStringLiteral("desktop-toolbar-docked-by-caption"), after);
  EXPECT_EQ(after.copy(barRow), docked) << "the toolbar is not docked at the top";
  EXPECT_FALSE(ProgramWindows(desktop.Display(), app.Pid()).contains(floating))
      << "the floating window is still there";
}
