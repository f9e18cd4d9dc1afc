// The end-to-end session's own promises, which the other end-to-end tests' assertions rest on:
// WaitForExit gives 0 only for a program that ended by itself with exit code 0, not for one that
// goes on past the timeout or one that a signal ended.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>

#include "tests/e2e/E2eSession.h"

TEST(E2eHarness, WaitForExitGivesZeroOnlyForAProgramThatEndedByItself) {
  KEST_REQUIRE_E2E_DISPLAY();
  const struct {
    const char* what;
    std::function<void(E2eSession&)> act;
    int timeoutMs;
    int exitCode;
    bool running;  // afterwards
  } cases[] = {
      // "ﾌｧｲﾙ(&F)", then "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)".
      {"ended from the file menu",
       [](E2eSession& app) {
         app.Key(QStringLiteral("alt+f"));
         app.Key(QStringLiteral("x"));
       },
       10000, 0, false},
      {"going on past the timeout", [](E2eSession&) {}, 500, -1, true},
      {"killed", [](E2eSession& app) { kill(static_cast<pid_t>(app.Pid()), SIGKILL); }, 10000, -1,
       false},
      {"ended by SIGTERM", [](E2eSession& app) { kill(static_cast<pid_t>(app.Pid()), SIGTERM); },
       10000, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    E2eSession app;
    ASSERT_TRUE(app.Start());
    c.act(app);
    EXPECT_EQ(app.WaitForExit(c.timeoutMs), c.exitCode);
    EXPECT_EQ(app.Running(), c.running);
  }
}
