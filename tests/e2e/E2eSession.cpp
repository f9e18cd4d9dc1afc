// End-to-end test support on xdotool and ImageMagick's import.
#include "tests/e2e/E2eSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <cmath>
#include <vector>

namespace {

QString Display() { return qEnvironmentVariable("KEST_E2E_DISPLAY"); }

QProcessEnvironment ToolEnvironment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", Display());
  return env;
}

int RoundDiv(long long num, long long den) {
  return static_cast<int>(num >= 0 ? (2 * num + den) / (2 * den) : -((-2 * num + den) / (2 * den)));
}

bool IsBlue(QRgb p) { return qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 255; }

// How many of the grid's lines are blue where the geometry puts them, each looked at in a few
// places (a curve may cover some).
int InnerLinesOnBlue(const QImage& shot, bool linearGrid, const CanvasGeometry& g) {
  std::vector<int> xs, ys;
  if (linearGrid) {
    for (int j = 0; j <= 20; ++j) {
      xs.push_back(20 + 36 * j);
      ys.push_back(20 + 30 * j);
    }
  } else {
    for (int d = 0; d <= 1; ++d) {
      for (int k = 1; k <= 10; ++k) {
        xs.push_back(d * 240 + static_cast<int>(std::log10(k) * 240.0) + 20);
      }
    }
    for (int i = 0; i <= 19; ++i) ys.push_back(20 + 30 * i);
  }
  int score = 0;
  auto blueAt = [&](int x, int y) {
    const QPoint p = g.Map(x, y);
    return shot.rect().contains(p) && IsBlue(shot.pixel(p));
  };
  // Between the lines of the other direction, so that no crossing is looked at.
  for (int x : xs) {
    for (int y : {35, 305, 605}) score += blueAt(x, y) ? 1 : 0;
  }
  for (int y : ys) {
    for (int x : {28, 110, 370, 470}) score += blueAt(x, y) ? 1 : 0;
  }
  return score;
}

}  // namespace

QPoint CanvasGeometry::Map(int x, int y) const {
  const int height = width * 300 / 640;
  return {originX + RoundDiv(static_cast<long long>(x) * width, 760),
          originY + RoundDiv(static_cast<long long>(y) * height, 640)};
}

E2eSession::E2eSession() = default;

E2eSession::~E2eSession() { Stop(1000); }

QString E2eSession::Xdotool(const QStringList& args, int timeoutMs) {
  QProcess p;
  p.setProcessEnvironment(ToolEnvironment());
  p.start(QStringLiteral("xdotool"), args);
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

bool E2eSession::Start(const QStringList& args) {
  m_process = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", Display());
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("XDG_CONFIG_HOME", m_config.path());
  m_process->setProcessEnvironment(env);
  m_process->setProcessChannelMode(QProcess::ForwardedChannels);
  m_process->start(QStringLiteral(KEST_BINARY), args);
  if (!m_process->waitForStarted(5000)) return false;
  m_mainWindow = WaitForWindow(QStringLiteral("^Kest"));
  Settle(500);
  return !m_mainWindow.isEmpty();
}

void E2eSession::Stop(int timeoutMs) {
  if (!m_process) return;
  if (m_process->state() != QProcess::NotRunning) {
    m_process->terminate();
    if (!m_process->waitForFinished(timeoutMs)) {
      m_process->kill();
      m_process->waitForFinished(timeoutMs);
    }
  }
  m_process.reset();
}

int E2eSession::WaitForExit(int timeoutMs) {
  if (!m_process) return -1;
  if (!m_process->waitForFinished(timeoutMs)) return -1;
  return m_process->exitCode();
}

bool E2eSession::Running() const { return m_process && m_process->state() == QProcess::Running; }

qint64 E2eSession::Pid() const { return m_process ? m_process->processId() : 0; }

void E2eSession::Key(const QString& keys) {
  Xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"), keys});
  Settle(250);
}

void E2eSession::Type(const QString& text) {
  Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
  Settle(250);
}

void E2eSession::Click(int screenX, int screenY) {
  Xdotool({QStringLiteral("mousemove"), QString::number(screenX), QString::number(screenY),
           QStringLiteral("click"), QStringLiteral("1")});
  Settle(300);
}

void E2eSession::Settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
}

QString E2eSession::WaitForWindow(const QString& namePattern, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < timeoutMs) {
    const QString ids =
        Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                 QString::number(Pid()), QStringLiteral("--name"), namePattern});
    if (!ids.isEmpty()) return ids.split('\n').last();
    Settle(100);
  }
  return {};
}

QRect E2eSession::WindowGeometry(const QString& windowId) {
  const QString out =
      Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), windowId});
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
  Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId}, 3000);
  Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId}, 3000);
  Settle(200);
}

QImage E2eSession::Screenshot() {
  const QString path = m_config.filePath(QStringLiteral("shot.png"));
  QProcess p;
  p.setProcessEnvironment(ToolEnvironment());
  p.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
  p.waitForFinished(15000);
  return QImage(path).convertToFormat(QImage::Format_RGB32);
}

QImage E2eSession::SaveArtifact(const QString& name) {
  const QImage shot = Screenshot();
  QDir().mkpath(QStringLiteral(KEST_ARTIFACT_DIR));
  shot.save(QStringLiteral(KEST_ARTIFACT_DIR "/") + name + QStringLiteral(".png"));
  return shot;
}

bool E2eSession::FindCanvas(const QImage& shot, bool linearGrid, CanvasGeometry* geometry) {
  // Grid lines are long runs of pure blue; icons have only short ones.
  constexpr int kMinRun = 40;
  int left = -1, right = -1, top = -1, bottom = -1;
  for (int x = 0; x < shot.width(); ++x) {
    int count = 0;
    for (int y = 0; y < shot.height(); ++y) count += IsBlue(shot.pixel(x, y)) ? 1 : 0;
    if (count >= kMinRun) {
      if (left < 0) left = x;
      right = x;
    }
  }
  for (int y = 0; y < shot.height(); ++y) {
    int count = 0;
    for (int x = 0; x < shot.width(); ++x) count += IsBlue(shot.pixel(x, y)) ? 1 : 0;
    if (count >= kMinRun) {
      if (top < 0) top = y;
      bottom = y;
    }
  }
  if (left < 0 || top < 0) return false;
  // The outermost lines are at x = 20 and 500 (or 740) and at y = 20 and 590 (or 620): find
  // the widths that map all four exactly where they are. Neighbouring widths may do so alike;
  // of those, take the one that puts most of the inner lines on blue pixels.
  const int lastX = linearGrid ? 740 : 500;
  const int lastY = linearGrid ? 620 : 590;
  const double estimate = (right - left) * 760.0 / (lastX - 20);
  int bestScore = -1;
  for (int w = static_cast<int>(estimate) - 4; w <= static_cast<int>(estimate) + 4; ++w) {
    if (w < 3) continue;
    const int h = w * 300 / 640;
    const int x20 = RoundDiv(20LL * w, 760);
    const int y20 = RoundDiv(20LL * h, 640);
    if (RoundDiv(static_cast<long long>(lastX) * w, 760) - x20 != right - left) continue;
    if (RoundDiv(static_cast<long long>(lastY) * h, 640) - y20 != bottom - top) continue;
    const CanvasGeometry candidate{left - x20, top - y20, w};
    const int score = InnerLinesOnBlue(shot, linearGrid, candidate);
    if (score > bestScore) {
      bestScore = score;
      *geometry = candidate;
    }
  }
  return bestScore >= 0;
}
