// The basic integer and string types that the code is written against, the core's included.
// Texts are UTF-8 byte strings throughout; file names are the system's bytes, which need not be
// UTF-8 (platform/framework/files/FileNames.h).
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using UINT_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using LPCTSTR = const char*;
using LPTSTR = char*;
using LPSTR = char*;
using COLORREF = DWORD;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
