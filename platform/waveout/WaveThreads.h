// WaveThreads: the wave devices' threads, which nobody joins. A device is let go at once, and
// a thread that a stopped sound server holds finishes on its own; at exit the program waits for
// such threads no longer than kExitWait.
#pragma once

#include <chrono>
#include <functional>

constexpr std::chrono::milliseconds kExitWait{100};

// Runs fn on a thread of its own, counted until it returns.
void StartWaveThread(std::function<void()> fn);
// Waits until no such thread runs, or at most for the given time: whether none runs.
bool WaitForWaveThreads(std::chrono::milliseconds limit);
