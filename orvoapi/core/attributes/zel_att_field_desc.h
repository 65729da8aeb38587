// A field of a user-defined attribute class, as the programming interface passes it.
#pragma once

#include <cstdint>

struct ZelAttFieldDesc {
    char* name; // compared without regard to case
    char* text; // a free second text, kept with the field
    // 0 short, 1 long (32 bits), 2 double, 3 char, 4 to 7 arrays of those.
    int32_t type;
    // Non-zero: one value in the class record, shared by every instance.
    int32_t classWide;
};
