// The picture of a plot as the window shows it: a real CKestView on Qt's offscreen platform,
// its client area W pixels wide, after the plot command; its window surface as a PNG file.
// The picture module (the only part of kest-render with Qt) is built from this and exports
// KestDrawPlotPicture, which kest-render loads when it draws (render/PictureModule.h).
#pragma once

#include <string>

#include "plots/PlotKind.h"
#include "settings/SettingsValues.h"

// The PNG bytes of the surface's top W x W*300/640 pixels, at one device pixel per pixel;
// throws std::runtime_error when the picture cannot be made.
std::string DrawPlotPicture(const SettingsValues& values, PlotKind plot, int width);

// The module's entry: DrawPlotPicture, its PNG in png or its failure in error.
extern "C" bool KestDrawPlotPicture(const SettingsValues& values, PlotKind plot, int width,
                                    std::string& png, std::string& error);
using DrawPlotPictureFunction = decltype(&KestDrawPlotPicture);
