// The main of the engine core's test programs, which link neither Qt nor the window's support.
#include <gtest/gtest.h>

#include "tests/support/TestBounds.h"

int main(int argc, char** argv) {
  test_bounds::BoundTestProcess();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
