// The picture module, the only part of kest-render with Qt: loaded when a picture is asked for,
// from the package's private library folder (render/CMakeLists.txt) found from kest-render's
// own file, never from a path that the environment or the command line names.
#pragma once

#include "render/Render.h"

// Draws through the module, loading it at the first call; throws std::runtime_error when the
// module cannot be loaded or cannot draw.
std::string DrawWithPictureModule(const SettingsValues& values, PlotKind plot, int width);
