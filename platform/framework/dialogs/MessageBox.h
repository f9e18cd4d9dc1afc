// The framework's message boxes. Tests replace the box by a hook so that nothing modal opens.
#pragma once

#include <functional>
#include <string>

#include "platform/windowing/WindowTypes.h"

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONINFORMATION = 0x00000040;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows text in a modal box titled with the application's name; returns the button pressed.
int AfxMessageBox(const std::string& text, UINT nType = MB_OK);

// While set, AfxMessageBox calls the hook instead of showing a box.
using MessageBoxHook = std::function<int(const std::string& text, UINT nType)>;
void AfxSetMessageBoxHook(MessageBoxHook hook);
