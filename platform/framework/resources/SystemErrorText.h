// The system's texts of the file errors a user meets opening and saving, in Japanese like the
// rest of the interface whatever the locale; other errors keep the system's own text.
#pragma once

#include <string>

std::string AfxSystemErrorText(int nErrno);
