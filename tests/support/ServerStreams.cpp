// ServerStreams: the tools' JSON, read.
#include "tests/support/ServerStreams.h"

#include <signal.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <set>

namespace {

// What a tool writes on its standard output; empty when it failed or took too long.
QByteArray OutputOf(const QString& program, const QStringList& args) {
  // The directory and the output file in it go away on return, so the contents are read out before
  // that.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("output"));
  ChildProcess tool;
  // A failure gives empty bytes, which parse to an empty array, so callers can't tell a failed
  // tool from a server without matching objects.
  if (!tool.Start(program, args, {}, path) || !tool.WaitForEnd(10000) || !tool.Succeeded()) {
    return {};
  }
  QFile output(path);
  return output.open(QIODevice::ReadOnly) ? output.readAll() : QByteArray();
}

QJsonArray PulseList(const QString& server, const char* what) {
  QStringList args = {QStringLiteral("--format=json"), QStringLiteral("list"), QLatin1String(what)};
  // With no server named, the option is left out and pactl picks its default.
  if (!server.isEmpty()) args.prepend(QStringLiteral("--server=") + server);
  return QJsonDocument::fromJson(OutputOf(QStringLiteral("pactl"), args)).array();
}

QJsonObject Properties(const QJsonValue& object) {
  return object.toObject().value(QStringLiteral("properties")).toObject();
}

// pactl gives property values as JSON strings, so the process id is compared as text: 1234 matches
// "1234". A missing property reads as an empty string and matches nothing.
bool OfProcess(const QJsonObject& properties, qint64 nPid) {
  return properties.value(QStringLiteral("application.process.id")).toString() ==
         QString::number(nPid);
}

}  // namespace

std::vector<ServerStream> PulseStreamsOf(const QString& server, qint64 nPid) {
  std::vector<ServerStream> streams;
  for (const QJsonValue& input : PulseList(server, "sink-inputs")) {
    if (OfProcess(Properties(input), nPid)) {
      streams.push_back(
          {input.toObject().value(QStringLiteral("index")).toInt(), Properties(input)});
    }
  }
  return streams;
}

std::vector<ServerStream> PipeWireStreamsOf(const QString& remote, qint64 nPid) {
  // One dump serves both passes below, so clients and streams come from the same snapshot and
  // their ids agree.
  const QJsonArray objects =
      QJsonDocument::fromJson(OutputOf(QStringLiteral("pw-dump"), {QStringLiteral("-r"), remote}))
          .array();
  auto props = [](const QJsonValue& object) {
    return object.toObject()
        .value(QStringLiteral("info"))
        .toObject()
        .value(QStringLiteral("props"))
        .toObject();
  };
  // Clients are collected in a pass of their own, because a stream may be listed ahead of the
  // client that owns it.
  std::set<int> clients;
  for (const QJsonValue& object : objects) {
    if (object.toObject().value(QStringLiteral("type")).toString() ==
            QLatin1String("PipeWire:Interface:Client") &&
        props(object).value(QStringLiteral("pipewire.sec.pid")).toInt() == nPid) {
      clients.insert(object.toObject().value(QStringLiteral("id")).toInt());
    }
  }
  std::vector<ServerStream> streams;
  for (const QJsonValue& object : objects) {
    const QJsonObject p = props(object);
    // Either link is enough: a node whose client.id is 41 counts if client 41 was collected above,
    // and a node made on the process's behalf counts by the process id in its own properties.
    // Unlike pactl's, these ids are read as JSON numbers.
    if (p.value(QStringLiteral("media.class")).toString() == QLatin1String("Stream/Output/Audio") &&
        (clients.count(p.value(QStringLiteral("client.id")).toInt()) != 0 ||
         p.value(QStringLiteral("application.process.id")).toInt() == nPid)) {
      // The serial, not the object id, is what SoundRecorder::StartPipeWireStream takes as its
      // target.
      streams.push_back({p.value(QStringLiteral("object.serial")).toInt(), p});
    }
  }
  return streams;
}

// m_dir is declared before m_path, so the directory exists when the path is formed.
StreamEvents::StreamEvents() : m_path(m_dir.filePath(QStringLiteral("events"))) {}

bool StreamEvents::Start(const QString& server) {
  if (!m_pactl.Start(QStringLiteral("pactl"),
                     {QStringLiteral("--server=") + server, QStringLiteral("subscribe")}, {},
                     m_path)) {
    return false;
  }
  const qint64 nPid = m_pactl.Pid();
  return QTest::qWaitFor(
      [&] {
        // Each poll runs another pactl, which is a client too, so only the subscriber's own
        // process id ends the wait.
        for (const QJsonValue& client : PulseList(server, "clients")) {
          if (OfProcess(Properties(client), nPid)) return true;
        }
        return false;
      },
      10000);
}

int StreamEvents::NewStreams() const {
  QFile events(m_path);
  if (!events.open(QIODevice::ReadOnly)) return 0;
  // Reads the whole log again each time, so the result is a running total and not the number since
  // the last call. Events of change or removal don't match the text.
  return static_cast<int>(events.readAll().count("Event 'new' on sink-input #"));
}

// The log stays until the object is destroyed, so NewStreams still answers after this.
void StreamEvents::Stop() {
  m_pactl.Signal(SIGTERM);
  if (!m_pactl.WaitForEnd(3000)) m_pactl.Kill();
}
