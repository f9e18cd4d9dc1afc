// UTF-8 read sequence by sequence, as strictly as the standard has it: no stray continuation
// bytes, no overlong forms, no surrogates, nothing above U+10FFFF.
#pragma once

#include <cstddef>
#include <string_view>

// The length of the well-formed sequence that starts at text[i], with its code point in *code,
// or 0 where none starts there.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i, char32_t* code);
