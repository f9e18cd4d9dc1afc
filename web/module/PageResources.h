// The texts and shapes that the page takes from the window's resources, as JSON: the settings
// dialog's template, the six commands of the document window's menu bar with their prompts,
// and the canvas's lines under each plot.
#pragma once

#include <string>

// {"title", "dialog": {"caption", "cx", "cy", "controls": [{"kind", "id", "text", "x", "y",
// "cx", "cy"}]}, "commands" and "fileCommands": [{"id", "text", "prompt", "tip"}], "canvas":
// {"width", "height"}, "grids": {"response" | "wave" | "spectrum": [[x0, y0, x1, y1], ...]},
// "zeroDbLine", "centreLine"}
std::string PageResourcesJson();
