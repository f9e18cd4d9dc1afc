// ScreenReader: the end-to-end tests' assistive tool. It runs tests/e2e/screen_reader.py, which
// holds the program through the test accessibility bus (scripts/test-env.sh) with pyatspi, the
// library of the desktop's screen reader, and asks it one request at a time: the program's
// objects as a screen reader finds them, their actions, their text.
#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "tests/support/TestServers.h"

#define KEST_REQUIRE_ACCESSIBILITY_BUS()                                                           \
  KEST_REQUIRE_TEST_SERVER(!qEnvironmentVariableIsEmpty("KEST_E2E_A11Y_BUS"), "KEST_E2E_A11Y_BUS", \
                           "accessibility bus")

// One object of the program as the bus gives it.
struct AccessibleNode {
  int depth = 0;  // below the program's application object, which is at 0
  QString role;   // as the bus names roles: "push button", "text", "panel"
  QString name;
  QString description;
  QStringList states;  // of "sensitive", "checked", "showing", "editable", "focused", "active"
  QStringList labelledBy;
  QStringList actions;
  QStringList keys;  // the key binding of each action
  std::optional<QString> text;
  bool Has(const char* state) const { return states.contains(QLatin1String(state)); }
};

class ScreenReader {
 public:
  ScreenReader();
  ~ScreenReader();
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;

  // The environment in which a program offers itself to this reader: the test bus, and Qt's
  // bridge on without a desktop that asks for it.
  static std::vector<std::pair<QString, QString>> ProgramEnvironment();

  // Starts the tool and waits until the program of this process id is on the bus.
  bool Attach(qint64 nPid, int timeoutMs = 20000);
  // The program's objects, depth first; empty when the tool does not answer.
  std::vector<AccessibleNode> Tree();
  // The first object of this role and name, waiting up to timeoutMs for one to appear.
  std::optional<AccessibleNode> Find(const QString& role, const QString& name,
                                     int timeoutMs = 10000);
  // Runs the object's action of that name; false, with the tool's reason in LastError, if
  // there is no such object or action.
  bool Act(const QString& role, const QString& name, const QString& action);
  // Writes text into the object through its editable text, as an assistive tool does.
  bool SetText(const QString& role, const QString& name, const QString& text);
  // Counts the events of one kind from now on ("object:property-change:accessible-name").
  bool Listen(const QString& event);
  int Count(const QString& event);
  const QString& LastError() const { return m_lastError; }

 private:
  // Sends one request and waits for its answer; a tool that does not answer in time is
  // killed and the request fails.
  std::optional<QJsonObject> Ask(QJsonObject request, int timeoutMs = 10000);

  std::unique_ptr<QProcess> m_process;
  QString m_lastError;
};
