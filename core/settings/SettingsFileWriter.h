// The settings file of a set of dialog values: every section and key, so that reading it gives
// the same values back.
#pragma once

#include <string>

#include "settings/SettingsValues.h"

// [Point1] to [Point5] with Enable, Freq and Gain (a disabled point's too, unless they are a
// new window's), then [Wave] with Freq, Duty, Rise and Fall; numbers as the dialog shows them,
// which read back exactly.
std::string SettingsFileText(const SettingsValues& values);
