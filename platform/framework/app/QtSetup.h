// The look and language of the Qt application under the framework: the Japanese font that
// stands in for the dialog font, Qt's own texts in Japanese, and the menu-bar keys of the
// original platform (Alt alone enters the menu bar; mnemonics always underlined).
#pragma once

class QApplication;

// The Japanese font that stands in for the platform's interface and dialog font: IPA P Gothic
// has its metrics (13 pixels to a line at 9 points, against 12), so that dialogs keep their
// size, and the half-width katakana of the menus.
inline constexpr const char* kAfxInterfaceFont = "IPAPGothic";

void AfxSetUpQt(QApplication& app);
