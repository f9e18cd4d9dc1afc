// Sound servers that a test can kill and start again while the program plays into them, with a
// null sink that the test records: a PulseAudio server of the test's own (PrivateSoundServer), or
// the test PipeWire server of scripts/test-env.sh, restarted in place (the route's ALSA
// configuration names it).
// Each starts closed to the program, so that the recorder listens before the first sample.
#pragma once

#include <QString>
#include <memory>
#include <vector>

class SoundRecorder;

class RestartingSoundServer {
 public:
  virtual ~RestartingSoundServer() = default;
  // Starts the server (killing it first if it runs) with no way in for the program yet.
  virtual bool Start() = 0;
  // Lets the program's streams in.
  virtual bool AcceptPlayers() = 0;
  virtual void Kill() = 0;
  // Stops the server (SIGSTOP) as a debugger or a frozen desktop does, and lets it go on.
  virtual void Pause() = 0;
  virtual void Continue() = 0;
  // The streams that a process plays on the server, by the ids that RecordStream takes.
  virtual std::vector<int> StreamsOf(qint64 nPid) = 0;
  // Starts recording one of them alone, without waiting: a stream delivers only while its
  // player feeds it.
  virtual bool RecordStream(int nStream, SoundRecorder& recorder) = 0;
  // The pulse server and sink that the recorder records.
  virtual QString TestServer() const = 0;
  virtual QString Sink() const = 0;
  // What the program needs in PULSE_SERVER to play into the server; empty where the route's
  // ALSA configuration names the server.
  virtual QString PlayerServer() const { return {}; }
};

// The server for the current sound route.
std::unique_ptr<RestartingSoundServer> MakeRestartingSoundServer();
