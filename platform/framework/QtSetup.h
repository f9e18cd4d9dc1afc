// The look and language of the Qt application under the framework: the Japanese font that
// stands in for the dialog font, Qt's own texts in Japanese, and the menu-bar keys of the
// original platform (Alt alone enters the menu bar; mnemonics always underlined).
#pragma once

class QApplication;

// The Japanese font that stands in for the platform's interface and dialog font.
inline constexpr const char* kAfxInterfaceFont = "Noto Sans CJK JP";

void AfxSetUpQt(QApplication& app);
