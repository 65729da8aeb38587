/*
 * Checks that the listed build texts come as two separate blocks when asked for twice, and that a
 * failed check reaches the observer only while one is installed. The observer is a plain function
 * pointer, so its lambda captures nothing and records into the file-level vector.
 */
#include "bx_assert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(BuildIdentification, FreshCopiesOfFixedTexts) {
    struct Case {
        char* (*fn)();
        const char* text;
    } cases[] = {{QbIdMajorVersion, "C.2.064a"}, {QbIdMinorVersion, ""}, {QbIdBuildId, ""},
                 {QbIdBuildDate, "Dec  5 1997"}, {QbIdString_2, "release"}, {QbIdString_3, ""}};
    for (const auto& c : cases) {
        char* a = c.fn();
        char* b = c.fn();
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_NE(a, b);
        EXPECT_STREQ(a, c.text);
        EXPECT_STREQ(b, c.text);
        QbIdDeletePointer(a);
        QbIdDeletePointer(b);
    }
    QbIdDeletePointer(nullptr);
}

std::vector<std::string> gSeen;

TEST(AssertHook, ReportsAndGoesOn) {
    bxAssertFunction(const_cast<char*>("f.cpp"), 3, const_cast<char*>("x > 0"));
    bxSetAssertObserver([](const char* f, int l, const char* e) {
        gSeen.push_back(std::string(f) + ":" + std::to_string(l) + ":" + e);
    });
    bxAssertFunction(const_cast<char*>("f.cpp"), 3, const_cast<char*>("x > 0"));
    BX_ASSERT(1 == 2);
    // Removed before the assertions, because a failing ASSERT_EQ leaves the test at once and would
    // keep the observer installed.
    bxSetAssertObserver(nullptr);
    ASSERT_EQ(gSeen.size(), 2u);
    EXPECT_EQ(gSeen[0], "f.cpp:3:x > 0");
    EXPECT_NE(gSeen[1].find("1 == 2"), std::string::npos);
    EXPECT_EQ(bxAssertVals(), 1);
}

} // namespace
