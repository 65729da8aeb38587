/*
 * Checks that lead bytes and upper case follow the code page, that a refused page leaves the old
 * one in force, and that the locale constant takes the locale page.
 */
#include "kvmbctype.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, LeadBytesFollowTheCodePage) {
    ASSERT_EQ(_setmbcp(1252), 0);
    EXPECT_FALSE(_ismbblead(0x82));
    ASSERT_EQ(_setmbcp(932), 0);
    EXPECT_TRUE(_ismbblead(0x82));
    EXPECT_TRUE(_ismbblead(0xe0));
    EXPECT_FALSE(_ismbblead(0xa0));
    EXPECT_FALSE(_ismbblead('A'));
    EXPECT_TRUE(_ismbcupper(0x8260));
    EXPECT_FALSE(_ismbcupper(0x8281));
    EXPECT_TRUE(_ismbcupper('Q'));
    EXPECT_EQ(_setmbcp(12345), -1);
    EXPECT_EQ(_getmbcp(), 932);
    kvcrtsim::setLocaleCodePage(949);
    ASSERT_EQ(_setmbcp(_MB_CP_LOCALE), 0);
    EXPECT_EQ(_getmbcp(), 949);
    // Both pages are process-wide, so the defaults are put back.
    kvcrtsim::setLocaleCodePage(1252);
    _setmbcp(1252);
}

} // namespace
