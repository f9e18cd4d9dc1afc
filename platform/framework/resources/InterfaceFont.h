// The font of the interface and the dialogs.
#pragma once

#include <QString>

// The Japanese font that stands in for the platform's interface and dialog font: IPA P Gothic
// has its metrics (13 pixels to a line at 9 points, against 12), so that dialogs keep their
// size, and the half-width katakana of the menus.
inline constexpr const char* kAfxInterfaceFont = "IPAPGothic";

// The family under which Qt knows that font in the user's language ("IPA Pゴシック" in a
// Japanese locale); empty where no installed font has that name.
QString AfxInterfaceFontFamily();
