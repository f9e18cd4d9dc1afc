// The end-to-end tests' screen reader: screen_reader.py behind a pipe, one JSON line each way.
#include "tests/e2e/ScreenReader.h"

#include <sys/resource.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcessEnvironment>

#include "tests/e2e/E2eSession.h"

namespace {

// The tool writes no file: a runaway one stops at this size.
constexpr rlim_t kMaxFileBytes = 1 << 20;

// Gives an empty list when the value is missing or no array, and an empty string for an item that
// is no string, so callers need no checks.
QStringList Strings(const QJsonValue& value) {
  QStringList list;
  for (const QJsonValue& item : value.toArray()) list << item.toString();
  return list;
}

// Fields that the answer leaves out keep their empty values, with depth 0.
AccessibleNode NodeOf(const QJsonObject& json) {
  AccessibleNode node;
  node.depth = json.value(QLatin1String("depth")).toInt();
  node.role = json.value(QLatin1String("role")).toString();
  node.name = json.value(QLatin1String("name")).toString();
  node.description = json.value(QLatin1String("description")).toString();
  node.states = Strings(json.value(QLatin1String("states")));
  node.labelledBy = Strings(json.value(QLatin1String("labelledBy")));
  node.actions = Strings(json.value(QLatin1String("actions")));
  node.keys = Strings(json.value(QLatin1String("keys")));
  // An object without text stays nullopt, which a test can tell from one whose text is empty.
  if (json.value(QLatin1String("text")).isString()) {
    node.text = json.value(QLatin1String("text")).toString();
  }
  return node;
}

// An empty role or name is left out of the request and not sent as an empty string.
QJsonObject Request(const char* op, const QString& role = {}, const QString& name = {}) {
  QJsonObject request{{"op", QLatin1String(op)}};
  if (!role.isEmpty()) request.insert(QLatin1String("role"), role);
  if (!name.isEmpty()) request.insert(QLatin1String("name"), name);
  return request;
}

}  // namespace

ScreenReader::ScreenReader() = default;

// Closing the pipe ends the tool's input, its cue to finish by itself; after two seconds it is
// killed.
ScreenReader::~ScreenReader() {
  if (m_process && m_process->state() != QProcess::NotRunning) {
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(2000)) {
      m_process->kill();
      m_process->waitForFinished(2000);
    }
  }
}

// These must be set before the program starts. The bus address comes from the same variable that
// Attach gives the tool, so both meet on one bus.
std::vector<std::pair<QString, QString>> ScreenReader::ProgramEnvironment() {
  return {{"DBUS_SESSION_BUS_ADDRESS", qEnvironmentVariable("KEST_E2E_A11Y_BUS")},
          {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}};
}

bool ScreenReader::Attach(qint64 nPid, int timeoutMs) {
  m_process = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The bus of the test, found through its session bus: no display's property points
  // elsewhere.
  env.insert("DBUS_SESSION_BUS_ADDRESS", qEnvironmentVariable("KEST_E2E_A11Y_BUS"));
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.remove("AT_SPI_BUS_ADDRESS");
  m_process->setProcessEnvironment(env);
  // Kept apart from the answers, error output cannot be read as a JSON line, and Ask can quote it
  // on a timeout.
  m_process->setProcessChannelMode(QProcess::SeparateChannels);
  m_process->setReadChannel(QProcess::StandardOutput);
  // Runs in the child before the interpreter is loaded, so the limit of 1 MiB (1 << 20 bytes)
  // binds the tool and not the test.
  m_process->setChildProcessModifier([] {
    const rlimit limit{kMaxFileBytes, kMaxFileBytes};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  // Debian's interpreter, which has the desktop's accessibility library.
  m_process->start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(KEST_E2E_SOURCE_DIR "/screen_reader.py")});
  if (!m_process->waitForStarted(5000)) {
    m_lastError = QStringLiteral("the screen reader did not start: ") + m_process->errorString();
    return false;
  }
  QJsonObject request = Request("attach");
  request.insert(QLatin1String("pid"), nPid);
  // A refused attach is no failure yet: the request is sent again until the program has appeared
  // on the bus.
  return E2eSession::WaitUntil([&] { return Ask(request).has_value(); }, timeoutMs);
}

// Requests and answers pair up by order alone, so each call reads its one line before the next
// request is written.
std::optional<QJsonObject> ScreenReader::Ask(QJsonObject request, int timeoutMs) {
  if (!m_process || m_process->state() != QProcess::Running) {
    m_lastError = QStringLiteral("the screen reader does not run");
    return std::nullopt;
  }
  // Compact JSON holds no line break, so the one added here marks the end of the request.
  m_process->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
  QElapsedTimer t;
  t.start();
  // An answer may arrive in pieces; reading starts only when its line is complete.
  while (!m_process->canReadLine()) {
    if (t.elapsed() > timeoutMs || !m_process->waitForReadyRead(timeoutMs)) {
      m_lastError = QStringLiteral("the screen reader did not answer %1 within %2 ms: %3")
                        .arg(QString::fromUtf8(QJsonDocument(request).toJson()))
                        .arg(timeoutMs)
                        .arg(QString::fromUtf8(m_process->readAllStandardError()));
      // A late answer would be taken for that of the next request. With the tool gone, later
      // requests fail at once until a new Attach.
      m_process->kill();
      m_process->waitForFinished(2000);
      return std::nullopt;
    }
  }
  // A line that is no JSON object parses to an empty one, which has no "ok" and so counts as a
  // failure with an empty error.
  const QJsonObject answer = QJsonDocument::fromJson(m_process->readLine()).object();
  if (!answer.value(QLatin1String("ok")).toBool()) {
    m_lastError = answer.value(QLatin1String("error")).toString();
    return std::nullopt;
  }
  return answer;
}

std::vector<AccessibleNode> ScreenReader::Tree() {
  std::vector<AccessibleNode> nodes;
  if (const auto answer = Ask(Request("tree"))) {
    for (const QJsonValue& node : answer->value(QLatin1String("nodes")).toArray()) {
      nodes.push_back(NodeOf(node.toObject()));
    }
  }
  return nodes;
}

// Asks anew on each round, since the object may appear only after the program has handled earlier
// input.
std::optional<AccessibleNode> ScreenReader::Find(const QString& role, const QString& name,
                                                 int timeoutMs) {
  std::optional<AccessibleNode> node;
  E2eSession::WaitUntil(
      [&] {
        if (const auto answer = Ask(Request("node", role, name))) {
          node = NodeOf(answer->value(QLatin1String("node")).toObject());
        }
        // Once the tool has ended no answer can come, so the wait stops early and the result is
        // nullopt.
        return node.has_value() || !m_process || m_process->state() != QProcess::Running;
      },
      timeoutMs);
  return node;
}

// Asks once and does not wait for the object; a test that has just opened a window calls Find
// first.
bool ScreenReader::Act(const QString& role, const QString& name, const QString& action) {
  QJsonObject request = Request("act", role, name);
  request.insert(QLatin1String("action"), action);
  return Ask(request).has_value();
}

bool ScreenReader::SetText(const QString& role, const QString& name, const QString& text) {
  // The text is added here and not through Request, so an empty one is sent too.
  QJsonObject request = Request("set", role, name);
  request.insert(QLatin1String("text"), text);
  return Ask(request).has_value();
}

bool ScreenReader::Listen(const QString& event) {
  QJsonObject request = Request("listen");
  request.insert(QLatin1String("event"), event);
  return Ask(request).has_value();
}

// Takes the same event string as Listen. A failed request gives -1, which keeps it apart from 0,
// no event so far.
int ScreenReader::Count(const QString& event) {
  QJsonObject request = Request("count");
  request.insert(QLatin1String("event"), event);
  const auto answer = Ask(request);
  return answer ? answer->value(QLatin1String("count")).toInt() : -1;
}
