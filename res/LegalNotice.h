// The one-line legal notice of the about box and the version block.
#pragma once

inline constexpr const char* kLegalNotice = "Copyright (C) 2026 Kest developers";
