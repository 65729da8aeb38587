#include "kds.h"

#include <gtest/gtest.h>

namespace {

TEST(Wildcards, HostPatternCharacters) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    const Case cases[] = {
        {"PART001", "PART*", true},
        {"part001", "PART*", false}, // case counts
        {"PART001", "PART###", true},
        {"PARTX01", "PART###", false},
        {"AB", "@@", true},
        {"A1", "@@", false},
        {"A-B", "A.B", true},
        {"A1B", "A.B", false},
        {"ABC", "A?C", true},
        {"AC", "A?C", false},
        {"TMP1", "~TMP*", false},
        {"ATMP", "~TMP*", true},
        {"B", "[ABC]", true},
        {"D", "[A-C]", false},
        {"D", "[~A-C]", true},
        {"X*", "X`*", true},
        {"XY", "X`*", false},
        {"Q", "P,Q,R", true},
        {"S", "P,Q,R", false},
        {"", "*", true},
        {"[", "[", true},
        {"ABC", "*B*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kds_wcmatch(c.text, c.pattern), c.match ? KV_NORM : KV_ERROR)
            << c.text << " ~ " << c.pattern;
    EXPECT_EQ(kds_wcmatch(nullptr, "*"), KV_ERROR);
}

} // namespace
