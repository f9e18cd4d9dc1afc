// File names as Linux has them: bytes, which need not be UTF-8. The framework keeps a path as
// the bytes the system gave it (command line, profile, file dialog) and makes text of it only
// to show it, where bytes that are not UTF-8 show as U+FFFD.
#pragma once

#include <QString>
#include <string>

// The absolute, clean form of a path: relative to the current folder, without "." and ".."
// parts or doubled slashes; every other byte as it was.
std::string AfxFullPath(const std::string& path);
// The last part of a path: the file's own name.
std::string AfxFileNameOf(const std::string& path);
// A path as text, to show.
QString AfxPathText(const std::string& path);
// The bytes of a path that Qt holds as text (a file dialog's choice).
std::string AfxPathBytes(const QString& path);
