/*
 * Checks string lookup by module, block and id, and both ways of passing text to the character
 * calls.
 */
#include "kvwin32.h"

#include <gtest/gtest.h>

namespace {

TEST(StringResources, LookedUpByModuleAndBlock) {
    HINSTANCE m = kvwin32sim::makeModule("strings");
    kvwin32sim::setString(m, 17, "seventeen");
    // Id 17 is in block 2, so block 1 must be reported as missing.
    EXPECT_NE(FindResourceA(m, MAKEINTRESOURCEA(17 / 16 + 1), RT_STRING), nullptr);
    EXPECT_EQ(FindResourceA(m, MAKEINTRESOURCEA(1), RT_STRING), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(2), RT_STRING), nullptr);
    char buf[6];
    EXPECT_EQ(LoadStringA(m, 17, buf, sizeof buf), 5); // cut to the buffer
    EXPECT_STREQ(buf, "seven");
    EXPECT_EQ(LoadStringA(m, 18, buf, sizeof buf), 0);
}

TEST(Characters, SingleCharacterForms) {
    // The character itself travels in the pointer argument and comes back the same way; no memory
    // is read.
    LPSTR up = CharUpperA(reinterpret_cast<LPSTR>(static_cast<uintptr_t>('a')));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(up), static_cast<uintptr_t>('A'));
    char text[] = "aBc";
    CharLowerA(text);
    EXPECT_STREQ(text, "abc");
    EXPECT_TRUE(IsCharUpperA('Z'));
    EXPECT_FALSE(IsCharAlphaNumericA('-'));
}

} // namespace
