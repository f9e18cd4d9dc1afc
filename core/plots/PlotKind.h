// The three pictures a window can show: the frequency response, the waveform, the spectrum.
#pragma once

enum class PlotKind { Response, Wave, Spectrum };
