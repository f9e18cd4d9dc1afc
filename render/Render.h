// A run of kest-render: the settings file read and checked, then every output asked for made
// from a new window's simulation, each written whole or not at all.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "plots/PlotKind.h"
#include "render/RenderOptions.h"
#include "settings/SettingsValues.h"

// Makes the PNG file of a view of the given client width after the plot command, the view
// having accepted the values; throws std::runtime_error when it cannot.
using PictureMaker =
    std::function<std::string(const SettingsValues& values, PlotKind plot, int width)>;

// Exit status: 0 done, 1 an output could not be written, 2 a bad settings file. Messages go
// to err, each a line that starts with "kest-render: ".
int RunRender(const RenderOptions& options, const PictureMaker& makePicture, std::ostream& err);
