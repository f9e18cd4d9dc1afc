// The shortest decimal text of a double that reads back as the same double (the nearest of
// those when several are as short), in std::to_chars's scientific ("1.5e-05") and fixed
// ("0.000015") notations; "inf", "-inf", "nan" or "-nan" for a value that is not finite. Apart from
// NumberText, since a C++ library may lack to_chars for doubles: the browser's module builds these
// on the JavaScript engine's shortest digits.
#pragma once

#include <string>

std::string ShortestScientific(double value);
std::string ShortestFixed(double value);
