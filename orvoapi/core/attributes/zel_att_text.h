// Lines of the attribute-class text file.
#pragma once

#include <iosfwd>
#include <string>

// The next line without its line feed (and a carriage return before it); false when the stream
// holds no more characters.
bool zelAttReadLine(std::istream& in, std::string& line);
// A count line: a decimal number, blanks around it allowed; false for anything else.
bool zelAttReadCount(std::istream& in, long& count);
// The leading decimal number of a text (leading blanks and a sign allowed), 0 without one.
long zelAttLeadingCount(const std::string& text);
