// ServerStreams: what a sound server knows of a process's playback streams, from its own tools:
// pactl on a pulse server (PulseAudio's, or PipeWire's pipewire-pulse) and pw-dump on a PipeWire
// server; and StreamEvents, which counts the streams that appear on a pulse server.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <vector>

#include "tests/support/ChildProcess.h"

struct ServerStream {
  int nId;  // a pulse server's sink input, or a PipeWire node's serial
  QJsonObject properties;
};

// A process's streams on a pulse server (empty: the default one): its sink inputs.
std::vector<ServerStream> PulseStreamsOf(const QString& server, qint64 nPid);
// A process's streams on a PipeWire server (the path of its socket): the output stream nodes of
// its clients (the process id that the server found on the client's socket), and those that
// pipewire-pulse made for it (the process id that libpulse gave).
std::vector<ServerStream> PipeWireStreamsOf(const QString& remote, qint64 nPid);

// Counts the playback streams (sink inputs) that appear on a pulse server while it watches, as
// pactl subscribe reports them.
class StreamEvents {
 public:
  StreamEvents();
  // Starts watching, and waits until the server knows the watcher.
  bool Start(const QString& server);
  // Streams that appeared since Start.
  int NewStreams() const;
  void Stop();

 private:
  QTemporaryDir m_dir;
  QString m_path;
  ChildProcess m_pactl;
};
