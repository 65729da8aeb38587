// Session lines that make entities in the current drawing.
#pragma once

#include <string>

// Runs the words after "make" ("line 0,0 10,0 layer=Walls", ...). Gives true with a report of
// what was made ("Made LINE 20."), or false with the reason.
bool makeFromLine(const std::string& words, std::string* report, std::string* why);
