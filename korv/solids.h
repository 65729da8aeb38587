// Session lines that make real solids and regions.
#pragma once

#include "kvdb.h"

#include <string>
#include <vector>

// True for the kinds of make line read here: box, cylinder, cone, sphere, torus, subtract,
// union, intersect, and a region with points.
bool isSolidLine(const std::string& kind, const std::vector<std::string>& args);
// Makes it (kind in capitals, the plain words after it) in the block record; false with the
// reason. A boolean gives the first solid, which holds the result.
bool makeSolid(const std::string& kind, const std::vector<std::string>& args, const char* block,
               KvDbObjectId* made, std::string* why);
