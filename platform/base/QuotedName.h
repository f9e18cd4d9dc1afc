// A file name or any other text from outside, for a message on a terminal: control bytes and
// bytes that are not UTF-8 would move the cursor, recolour the screen or retitle the window.
#pragma once

#include <string>
#include <string_view>

// The text as it is when every character prints (a space and quotes included, so that messages
// naming ordinary files read as they always did); otherwise the whole text in the shell's
// quoting, as `ls --quoting-style=shell-escape` writes it: printable runs in '…' and the other
// bytes as $'\n' or $'\033', so that the line pasted into a shell names the same file.
std::string QuotedName(std::string_view text);
