// OpenTurns: numbered tickets, served in order; a ticket given up is passed over.
#include "platform/waveout/OpenTurns.h"

#include <condition_variable>
#include <mutex>
#include <set>

namespace {

struct Turns {
  std::mutex mutex;
  std::condition_variable changed;
  unsigned long long nNext = 0;     // the next ticket handed out
  unsigned long long nServing = 0;  // the ticket whose turn it is
  std::set<unsigned long long> givenUp;
};

// Never destroyed: a thread may still wait after the program's static objects are gone.
Turns& TheTurns() {
  static auto* pTurns = new Turns;
  return *pTurns;
}

void PassTurn(Turns& turns) {
  ++turns.nServing;
  while (turns.givenUp.erase(turns.nServing) != 0) ++turns.nServing;
  turns.changed.notify_all();
}

}  // namespace

bool WaitForOpenTurn(const std::function<bool()>& bGiveUp) {
  Turns& turns = TheTurns();
  std::unique_lock lock(turns.mutex);
  const unsigned long long nTicket = turns.nNext++;
  bool bGivenUp = false;
  turns.changed.wait(lock, [&] {
    bGivenUp = bGiveUp();
    return bGivenUp || nTicket == turns.nServing;
  });
  if (!bGivenUp) return true;
  if (nTicket == turns.nServing) {
    PassTurn(turns);
  } else {
    turns.givenUp.insert(nTicket);
  }
  return false;
}

void EndOpenTurn() {
  Turns& turns = TheTurns();
  std::lock_guard lock(turns.mutex);
  PassTurn(turns);
}

void InterruptOpenTurns() {
  Turns& turns = TheTurns();
  std::lock_guard lock(turns.mutex);
  turns.changed.notify_all();
}
