// The real program as a native client of weston, through the test accessibility bus: the
// settings entered by a screen reader sound as the same settings typed do.
#include <gtest/gtest.h>

#include "tests/e2e/E2eSession.h"
#include "tests/e2e/ScreenReader.h"
#include "tests/e2e/SettingsEntry.h"

TEST(E2eWaylandAccessibility, SettingsEnteredByAScreenReaderSoundAsTheSameSettingsTyped) {
  KEST_REQUIRE_WAYLAND_SESSION();
  KEST_REQUIRE_ACCESSIBILITY_BUS();
  ExpectBothWaysToPlayTheSettings(E2eDesktop::Wayland);
}
