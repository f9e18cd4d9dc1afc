// WaveThreads: the count of running threads and the wait at exit.
#include "platform/waveout/WaveThreads.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct Running {
  std::mutex mutex;
  std::condition_variable none;
  int nThreads = 0;
};

// Never destroyed: a thread may still end after the program's static objects are gone.
Running& Threads() {
  static auto* pRunning = new Running;
  return *pRunning;
}

// Made with the first thread, so destroyed at exit before the objects made before it.
struct WaitAtExit {
  ~WaitAtExit() { WaitForWaveThreads(kExitWait); }
};

}  // namespace

void StartWaveThread(std::function<void()> fn) {
  static WaitAtExit waitAtExit;
  Running& running = Threads();
  {
    std::lock_guard lock(running.mutex);
    ++running.nThreads;
  }
  std::thread([fn = std::move(fn), &running]() mutable {
    fn();
    // What it holds goes before the thread counts as ended.
    fn = nullptr;
    std::lock_guard lock(running.mutex);
    if (--running.nThreads == 0) running.none.notify_all();
  }).detach();
}

bool WaitForWaveThreads(std::chrono::milliseconds limit) {
  Running& running = Threads();
  std::unique_lock lock(running.mutex);
  return running.none.wait_for(lock, limit, [&] { return running.nThreads == 0; });
}
