// Numbers as dialogs show and read them: in the C locale whatever the user's locale, printed
// in the shortest form that reads back as the same double.
#pragma once

#include <optional>
#include <string>

// Fixed notation for magnitudes from 1e-4 up to below 1e15 (1000, 0.0001), else exponent
// notation (1e+20, 1e-05); always as few digits as read back exactly.
std::string FormatDouble(double value);

// The whole text as a decimal number, blanks around it allowed; nothing for anything else,
// including text that reads as infinity or not a number ("inf", "nan", "1e999").
std::optional<double> ParseDouble(const std::string& text);
