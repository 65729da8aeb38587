/*
 * Checks the bounds, growth and search of the engine's two array classes on small arrays, with no
 * drawing needed.
 */
#include "kvmearray.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineArrays, PointerArrayGrowsOnWriteAndReadsNullOutside) {
    KvMePtrArrayBase a(2, 1);
    int x = 0, y = 0;
    EXPECT_EQ(a.length(), 0);
    EXPECT_EQ(a.at(0), nullptr);
    EXPECT_EQ(a.at(-1), nullptr);
    EXPECT_FALSE(a.setAt(-1, &x));
    // Index 4 of an empty array: the length becomes 5 and the four items before it must read null.
    EXPECT_TRUE(a.setAt(4, &x));
    EXPECT_EQ(a.length(), 5);
    EXPECT_GE(a.physicalLength(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a.at(i), nullptr) << i;
    EXPECT_EQ(a.at(4), &x);
    EXPECT_EQ(a.append(&y), 5);
    EXPECT_EQ(a.at(5), &y);
    // Shortening to 1 makes index 4 unreadable again, and the refused length of -1 afterwards must
    // not alter that.
    EXPECT_TRUE(a.setLogicalLength(1));
    EXPECT_EQ(a.at(4), nullptr);
    EXPECT_FALSE(a.setLogicalLength(-1));
    EXPECT_EQ(a.length(), 1);
}

TEST(EngineArrays, PhysicalLengthGrowsByTheGrowLength) {
    KvMePtrArrayBase a(1, 5);
    a.append(nullptr);
    EXPECT_EQ(a.physicalLength(), 1);
    // The second item exceeds the physical length of 1, which grows by 5 to 6.
    a.append(nullptr);
    EXPECT_EQ(a.physicalLength(), 6);
    // Length 20 is more than 6 + 5 = 11, so the needed length wins over the grow length.
    a.setAt(19, nullptr);
    EXPECT_EQ(a.physicalLength(), 20);
}

TEST(EngineArrays, StringArrayFindsByteWise) {
    KvMeStringKvMeValArray names(5, 0);
    EXPECT_EQ(names.find("orvoapi"), -1);
    EXPECT_EQ(names.append("orvoapi"), 0);
    EXPECT_EQ(names.append("Fathom"), 1);
    EXPECT_EQ(names.find("Fathom"), 1);
    EXPECT_EQ(names.find("fathom"), -1);
    EXPECT_EQ(names.find(nullptr), -1);
    EXPECT_STREQ(names.at(1)->kACharPtr(), "Fathom");
    EXPECT_EQ(names.at(2), nullptr);
    EXPECT_EQ(names.at(-1), nullptr);
}

} // namespace
