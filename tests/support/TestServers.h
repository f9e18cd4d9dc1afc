// Tests that need a server of the test environment (the X server or the sound server that
// scripts/test-env.sh starts) skip without it, and fail without it where it is required. Where
// ctest allotted the test a set of servers of its own (tests/CMakeLists.txt), the mains take its
// variables on first.
#pragma once

#include <gtest/gtest.h>

#include <QtGlobal>

// Sets the variables of the allotted set of servers, if ctest allotted one.
void UseAllottedTestServers();

#define KEST_REQUIRE_TEST_SERVER(present, variable, what)               \
  do {                                                                  \
    if (!(present)) {                                                   \
      if (qEnvironmentVariableIntValue("KEST_E2E_REQUIRED") != 0) {     \
        FAIL() << variable " is not set (run through scripts/test.sh)"; \
      }                                                                 \
      GTEST_SKIP() << "no test " what ": " variable " is not set";      \
    }                                                                   \
  } while (0)
