// The text of the script's answer lines: what the parsers of "^P", "^S" and "^D" lines read, and
// numbers and points written as those lines write them.
#pragma once

#include "korvsim.h"

#include <string>

namespace korvsim::detail {

// The text without leading and trailing blanks and tabs.
std::string trim(const std::string& s);
// "x,y" or "x,y,z" into out[3] (z 0 when left out); out is unchanged when the text does not read.
bool readPoint(const std::string& text, double* out);
// The shortest of 15 or 17 significant digits that reads back as v.
std::string numberText(double v);
// "x,y,z" of p[3].
std::string pointText(const double* p);
// An Error answer that carries why a script line was refused.
Answer refusedLine(const std::string& why);

} // namespace korvsim::detail
