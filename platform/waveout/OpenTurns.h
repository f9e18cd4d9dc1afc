// OpenTurns: one backend open at a time in the process, in the order asked. A sound server
// that does not answer (stopped, or busy) keeps every connection that waits for it in its
// listen backlog, and a full backlog refuses the next at once; the process's opens queue here
// instead, each waiting for the one before it to have an answer.
#pragma once

#include <functional>

// Waits for the calling thread's turn to open, or until bGiveUp() holds (checked whenever
// InterruptOpenTurns is called): whether the turn is the caller's, who then ends it with
// EndOpenTurn.
bool WaitForOpenTurn(const std::function<bool()>& bGiveUp);
void EndOpenTurn();
// Has the waiting threads look at their give-up conditions again.
void InterruptOpenTurns();
