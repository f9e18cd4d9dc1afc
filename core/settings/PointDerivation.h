// A point's derived values (linear gain, 1/q and the angular frequencies per sample at the
// playback rate, 44100/s, and at the spectrum's simulation rate, 40960/s), and how the
// settings command stores an accepted point.
#pragma once

#include "engine/Points.h"

// Writes point n's derived values from its entered frequency and gain.
void DeriveCoefficients(const PointArrays& points, int nPoint);

// Stores point n as an accepted settings dialog gave it: the flag always; the frequency and
// gain, with their derived values, only when the point is enabled (a disabled point keeps
// what it had).
void AcceptPoint(const PointArrays& points, int nPoint, int enable, double freq, double gainDb);
