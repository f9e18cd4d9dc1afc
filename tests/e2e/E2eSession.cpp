// End-to-end test support on xdotool and ImageMagick's import.
#include "tests/e2e/E2eSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/framework/resources/Resources.h"
#include "tests/support/TestBounds.h"

namespace {

QProcessEnvironment ToolEnvironment(const QString& display) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  return env;
}

// Under the leak checker: Qt loads Mesa's EGL driver on Wayland and unloads it at exit, before
// the check, which then takes what only the driver's data held for leaked, in a module it can
// no longer name. Loaded from the start, the driver stays (and its blocks are reachable).
void KeepEglDriverLoaded(QProcessEnvironment& env) {
  const QString driver =
      QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/dri/swrast_dri.so");
  if (!env.contains(QStringLiteral("ASAN_OPTIONS")) || !QFileInfo::exists(driver)) return;
  env.insert("LD_PRELOAD", driver);
  // The sanitizer's runtime then no longer comes first among the libraries; it still works.
  env.insert("ASAN_OPTIONS", env.value(QStringLiteral("ASAN_OPTIONS")) +
                                 QStringLiteral(":verify_asan_link_order=0"));
}

// Rounds to the nearest integer, halves away from zero; den must be positive. Negatives are
// negated first because division truncates towards zero: 5/2 gives (10 + 2) / 4 = 3, and -5/2
// gives -3.
int RoundDiv(long long num, long long den) {
  return static_cast<int>(num >= 0 ? (2 * num + den) / (2 * den) : -((-2 * num + den) / (2 * den)));
}

}  // namespace

// An id without a template falls back to the default QFont.
DialogUnits DialogUnitsOf(unsigned nIDTemplate) {
  const DialogResource* res = AfxFindDialog(nIDTemplate);
  return DialogUnits(res != nullptr ? DialogFont(*res) : QFont());
}

QPoint CanvasGeometry::Map(int x, int y) const {
  // The height is truncated before y is scaled, and FindCanvas must do the same. For width 760 it
  // is 356, so y = 140 lands 78 pixels below the origin.
  const int height = width * 300 / 640;
  return {originX + RoundDiv(static_cast<long long>(x) * width, 760),
          originY + RoundDiv(static_cast<long long>(y) * height, 640)};
}

E2eSession::E2eSession(E2eDesktop desktop) : m_desktop(desktop) {}

E2eSession::~E2eSession() { Stop(1000); }

QString E2eSession::Display() const {
  if (!m_display.isEmpty() && m_desktop == E2eDesktop::X11) return m_display;
  return qEnvironmentVariable(m_desktop == E2eDesktop::Wayland ? "KEST_E2E_WAYLAND_XDISPLAY"
                                                               : "KEST_E2E_DISPLAY");
}

QString E2eSession::Xdotool(const QStringList& args, int timeoutMs) const {
  QProcess p;
  p.setProcessEnvironment(ToolEnvironment(Display()));
  p.start(QStringLiteral("xdotool"), args);
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

bool E2eSession::Launch(const QString& program, const QStringList& args) {
  m_process = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", m_config.path());
  if (m_desktop == E2eDesktop::Wayland) {
    env.remove("DISPLAY");
    env.insert("WAYLAND_DISPLAY", qEnvironmentVariable("KEST_E2E_WAYLAND"));
    env.insert("QT_QPA_PLATFORM", "wayland");
    KeepEglDriverLoaded(env);
  } else {
    env.insert("DISPLAY", Display());
    env.insert("QT_QPA_PLATFORM", "xcb");
  }
  for (auto v = m_environment.cbegin(); v != m_environment.cend(); ++v)
    env.insert(v.key(), v.value());
  m_process->setProcessEnvironment(env);
  if (m_errorFile.isEmpty()) {
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
  } else {
    m_process->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    m_process->setStandardErrorFile(m_errorFile);
  }
  // No longer than an end-to-end test may take (tests/CMakeLists.txt).
  test_bounds::BoundChildOf(*m_process, 300);
  if (m_desktop == E2eDesktop::Wayland) {
    // The compositor's window on its X server takes the keys; the pointer waits in a corner,
    // out of the screenshots' way.
    Xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Weston"),
             QStringLiteral("windowfocus"), QStringLiteral("--sync")});
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("1279"), QStringLiteral("1023")});
  }
  m_process->start(program, args);
  if (!m_process->waitForStarted(5000)) return false;
  if (m_desktop == E2eDesktop::Wayland) {
    CanvasGeometry canvas;
    return FindCanvas(WaitForScreen([&](const QImage& s) { return FindCanvas(s, false, &canvas); }),
                      false, &canvas);
  }
  m_mainWindow = WaitForWindow(QStringLiteral("^Kest"));
  if (m_mainWindow.isEmpty()) return false;
  Focus(m_mainWindow);
  return true;
}

bool E2eSession::Start(const QStringList& args) {
  return Launch(QStringLiteral(KEST_BINARY), args);
}

bool E2eSession::StartWithRawArgument(const QByteArray& arg) {
  // QProcess passes its arguments as text; the shell's printf makes the bytes from octal
  // escapes, and exec keeps the process (and its id) for the program.
  QString escaped;
  for (const char c : arg) {
    // Three octal digits per byte, so 0x0A becomes \012. The cast keeps bytes above 0x7F from
    // turning negative where char is signed.
    escaped += QStringLiteral("\\%1").arg(static_cast<unsigned char>(c), 3, 8, QLatin1Char('0'));
  }
  const QString script = QStringLiteral("exec \"$0\" \"$(printf '%1')\"").arg(escaped);
  // After the script, sh takes the next argument as $0, which is how exec finds the program.
  return Launch(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), script, QStringLiteral(KEST_BINARY)});
}

void E2eSession::Stop(int timeoutMs) {
  if (!m_process) return;
  if (m_process->state() != QProcess::NotRunning) {
    m_process->terminate();
    // The timeout applies to each of the two waits, so a process that ignores terminate can take
    // up to twice as long.
    if (!m_process->waitForFinished(timeoutMs)) {
      m_process->kill();
      m_process->waitForFinished(timeoutMs);
    }
  }
  m_process.reset();
}

int E2eSession::WaitForExit(int timeoutMs) {
  if (!m_process) return -1;
  // A process that has ended already (while the test's events ran) is waited for no more.
  if (m_process->state() != QProcess::NotRunning && !m_process->waitForFinished(timeoutMs)) {
    return -1;
  }
  return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
}

bool E2eSession::Running() const { return m_process && m_process->state() == QProcess::Running; }

qint64 E2eSession::Pid() const { return m_process ? m_process->processId() : 0; }

void E2eSession::Key(const QString& keys) { Xdotool({QStringLiteral("key"), keys}); }

void E2eSession::Type(const QString& text) { Xdotool({QStringLiteral("type"), text}); }

void E2eSession::Click(int screenX, int screenY) {
  Xdotool({QStringLiteral("mousemove"), QString::number(screenX), QString::number(screenY),
           QStringLiteral("click"), QStringLiteral("1")});
}

void E2eSession::ChooseFromMenuBar(const QString& letter, int further) {
  // The keys reach the program in order: those after Alt and the letter go to the menu that
  // it opens, however soon they follow.
  Key(QStringLiteral("alt+") + letter);
  // While several items share the letter, each press only moves the selection on, hence Return at
  // the end. With further = 0 the first press has to choose the item by itself.
  for (int i = 0; i < further; ++i) Key(letter);
  if (further > 0) Key(QStringLiteral("Return"));
}

bool E2eSession::WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  // The condition is tested before the clock, so it runs at least once even with a timeout of 0.
  while (!condition()) {
    if (t.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(20);
  }
  return true;
}

QStringList E2eSession::MatchingWindows(const QString& namePattern) {
  // --all: without it xdotool takes a window that meets any one of the conditions.
  const QString ids = Xdotool({QStringLiteral("search"), QStringLiteral("--all"),
                               QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                               QString::number(Pid()), QStringLiteral("--name"), namePattern});
  // Splitting an empty string yields one empty entry, which WaitForWindow would take for a window
  // that was found.
  return ids.isEmpty() ? QStringList() : ids.split('\n');
}

QString E2eSession::WaitForWindow(const QString& namePattern, int timeoutMs) {
  QStringList ids;
  WaitUntil(
      [&] {
        ids = MatchingWindows(namePattern);
        return !ids.isEmpty();
      },
      timeoutMs);
  return ids.isEmpty() ? QString() : ids.last();
}

bool E2eSession::WaitForWindowGone(const QString& namePattern, int timeoutMs) {
  return WaitUntil([&] { return MatchingWindows(namePattern).isEmpty(); }, timeoutMs);
}

QStringList E2eSession::VisibleWindows() {
  const QString ids = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                               QStringLiteral("--pid"), QString::number(Pid()), QString()});
  return ids.isEmpty() ? QStringList() : ids.split('\n');
}

QString E2eSession::WindowName(const QString& windowId) {
  return Xdotool({QStringLiteral("getwindowname"), windowId});
}

QRect E2eSession::WindowGeometry(const QString& windowId) {
  const QString out =
      Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), windowId});
  // A key absent from the output leaves its value at 0, so a failed query gives an empty rectangle
  // at the origin.
  int x = 0, y = 0, w = 0, h = 0;
  for (const QString& line : out.split('\n')) {
    const QStringList kv = line.split('=');
    if (kv.size() != 2) continue;
    if (kv[0] == "X") x = kv[1].toInt();
    if (kv[0] == "Y") y = kv[1].toInt();
    if (kv[0] == "WIDTH") w = kv[1].toInt();
    if (kv[0] == "HEIGHT") h = kv[1].toInt();
  }
  return {x, y, w, h};
}

void E2eSession::Focus(const QString& windowId) {
  // windowactivate relies on a window manager, while windowfocus sets the focus directly. As
  // --sync blocks until the change happens, both get a shorter limit.
  Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId}, 3000);
  Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId}, 3000);
}

QImage E2eSession::Screenshot() {
  const QString path = m_config.filePath(QStringLiteral("shot.png"));
  QProcess p;
  p.setProcessEnvironment(ToolEnvironment(Display()));
  p.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
  p.waitForFinished(15000);
  return QImage(path).convertToFormat(QImage::Format_RGB32);
}

QImage E2eSession::WaitForScreen(const std::function<bool(const QImage&)>& ready, int timeoutMs) {
  QImage previous;
  QImage shot;
  WaitUntil(
      [&] {
        previous = shot;
        shot = Screenshot();
        // On the first pass previous is still a null image, so success takes at least two shots.
        return (!ready || ready(shot)) && shot == previous;
      },
      timeoutMs);
  return shot;
}

void E2eSession::SaveArtifact(const QString& name, const QImage& shot) {
  QDir().mkpath(QStringLiteral(KEST_ARTIFACT_DIR));
  shot.save(QStringLiteral(KEST_ARTIFACT_DIR "/") + name + QStringLiteral(".png"));
}

void E2eSession::SaveArtifact(const QString& name, const std::vector<short>& recording) {
  QDir().mkpath(QStringLiteral(KEST_ARTIFACT_DIR));
  QFile file(QStringLiteral(KEST_ARTIFACT_DIR "/") + name + QStringLiteral(".s16"));
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(reinterpret_cast<const char*>(recording.data()),
             static_cast<qint64>(recording.size() * sizeof(short)));
}

bool E2eSession::FindCanvas(const QImage& shot, bool linearGrid, CanvasGeometry* geometry) {
  // Grid lines are long runs of pure blue; icons and text have only short ones.
  constexpr int kMinRun = 40;
  std::vector<int> columns;
  std::vector<int> rows;
  for (int x = 0; x < shot.width(); ++x) {
    int count = 0;
    // Counts the blue pixels of the whole column, gaps included, so a line crossed by the curve
    // still qualifies.
    for (int y = 0; y < shot.height(); ++y) count += IsPureBlue(shot.pixel(x, y)) ? 1 : 0;
    if (count >= kMinRun) columns.push_back(x);
  }
  for (int y = 0; y < shot.height(); ++y) {
    int count = 0;
    for (int x = 0; x < shot.width(); ++x) count += IsPureBlue(shot.pixel(x, y)) ? 1 : 0;
    if (count >= kMinRun) rows.push_back(y);
  }
  if (columns.empty() || rows.empty()) return false;
  // The logical x of the grid's vertical lines; the first horizontal line is at y = 20.
  std::vector<int> gridX;
  if (linearGrid) {
    for (int j = 0; j <= 20; ++j) gridX.push_back(20 + 36 * j);
  } else {
    for (int d = 0; d <= 1; ++d) {
      for (int k = 1; k <= 10; ++k) {
        // Two decades of 240 units, truncated to whole units: k = 2 gives 72 + 20 = 92. x = 260
        // appears twice, which does no harm.
        gridX.push_back(d * 240 + static_cast<int>(std::log10(static_cast<double>(k)) * 240.0) +
                        20);
      }
    }
  }
  // The width whose mapping puts every vertical line on a blue column.
  const int span = columns.back() - columns.front();
  // The outer lines are 720 or 480 units apart. Each is rounded to a pixel, and one pixel of span
  // is about 1.6 of width on the response grid, so nearby widths are tried too.
  const double estimate = span * 760.0 / (gridX.back() - 20);
  for (int w = static_cast<int>(estimate) - 6; w <= static_cast<int>(estimate) + 6; ++w) {
    // At width 0 every line would fall on the first blue column and pass as a fit.
    if (w < 3) continue;
    // The leftmost blue column is taken as logical x = 20, so the origin lies that scaled distance
    // to its left.
    const int originX = columns.front() - RoundDiv(20LL * w, 760);
    bool all = true;
    for (int x : gridX) {
      const int screenX = originX + RoundDiv(static_cast<long long>(x) * w, 760);
      // The search needs sorted columns, which the left-to-right scan provides.
      all = all && std::binary_search(columns.begin(), columns.end(), screenX);
    }
    if (!all) continue;
    const int h = w * 300 / 640;
    geometry->width = w;
    geometry->originX = originX;
    geometry->originY = rows.front() - RoundDiv(20LL * h, 640);
    return true;
  }
  return false;
}
