// One set of settings entered into the real program's settings dialog in two ways, by keyboard
// as a sighted user types them and by a screen reader through the accessibility bus (finding
// each field by its name, writing it, pressing its buttons through their actions), then run
// and recorded on a sound server of the test's own: what each way plays.
#pragma once

#include <QString>
#include <vector>

#include "settings/SettingsValues.h"
#include "tests/e2e/E2eSession.h"

enum class EntryWay { Keyboard, ScreenReader };

// Point1 switched off and on again, its gain 12 dB (while it is off, the screen reader writes
// 3000 into its frequency and the keyboard types 3000 where the focus goes: a disabled field
// takes neither); Point2 enabled at 500 Hz and 20 dB; the source at 440 Hz.
SettingsValues EntrySettings();

// Starts the program on the desktop, enters EntrySettings() the given way, runs it and
// records at least two seconds of its sound: the recording. A failure fails the test.
void EnterSettingsAndRecord(E2eDesktop desktop, EntryWay way, std::vector<short>* pRecording);

// The stream that a new window plays after OK with these settings, nBlocks long.
std::vector<short> AcceptedSettingsStream(const SettingsValues& values, int nBlocks);

// Enters EntrySettings() by keyboard, then by screen reader, each into a program of its own on
// the desktop: each must play the stream of those settings, sample for sample.
void ExpectBothWaysToPlayTheSettings(E2eDesktop desktop);
