#include "xmf.h"

#include "kvmbctype.h"

#include <gtest/gtest.h>

namespace {

// Every case leaves the single-byte code page behind.
class XmfCtype : public ::testing::Test {
protected:
    void TearDown() override { _setmbcp(1252); }
};

TEST_F(XmfCtype, SingleByteClassesAndCase) {
    ASSERT_EQ(_setmbcp(1252), 0);
    struct Case {
        int ch;
        bool upper, digit, space, punct, alnum;
        int toUpper, toLower;
    } cases[] = {
        {'A', true, false, false, false, true, 'A', 'a'},
        {'z', false, false, false, false, true, 'Z', 'z'},
        {'7', false, true, false, false, true, '7', '7'},
        {' ', false, false, true, false, false, ' ', ' '},
        {'\t', false, false, true, false, false, '\t', '\t'},
        {'%', false, false, false, true, false, '%', '%'},
        {0, false, false, false, false, false, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xmf_isupper(c.ch) != 0, c.upper) << c.ch;
        EXPECT_EQ(xmf_isdigit(c.ch) != 0, c.digit) << c.ch;
        EXPECT_EQ(xmf_isspace(c.ch) != 0, c.space) << c.ch;
        EXPECT_EQ(xmf_ispunct(c.ch) != 0, c.punct) << c.ch;
        EXPECT_EQ(xmf_isalnum(c.ch) != 0, c.alnum) << c.ch;
        EXPECT_EQ(xmf_toupper(c.ch), c.toUpper) << c.ch;
        EXPECT_EQ(xmf_tolower(c.ch), c.toLower) << c.ch;
    }
    // A byte above 127 passed as a signed char is that byte.
    EXPECT_EQ(xmf_toupper(static_cast<char>('\xe9')), 0xe9);
    EXPECT_FALSE(xmf_isleadbyte(0x82));
}

TEST_F(XmfCtype, DoubleByteCodePage) {
    ASSERT_EQ(_setmbcp(932), 0);
    EXPECT_TRUE(xmf_isleadbyte(0x82));
    EXPECT_TRUE(xmf_isleadbyte(0xe0));
    EXPECT_FALSE(xmf_isleadbyte('a'));
    EXPECT_FALSE(xmf_isleadbyte(0xa0));
    // Full-width forms, lead byte in the low 8 bits.
    EXPECT_TRUE(xmf_isupper(0x8260));
    EXPECT_FALSE(xmf_isupper(0x8281));
    EXPECT_TRUE(xmf_isdigit(0x824f));
    EXPECT_TRUE(xmf_isspace(0x8140));
    EXPECT_TRUE(xmf_isalnum(0x8281));
    // The single-character system tests never see a double-byte value cut to its low byte.
    EXPECT_FALSE(xmf_isupper(0x8241));
    EXPECT_FALSE(xmf_isalnum(0x8241));
    // Case conversion leaves double-byte values whole.
    EXPECT_EQ(xmf_toupper(0x8281), 0x8281);
    EXPECT_EQ(xmf_tolower(0x8260), 0x8260);
    EXPECT_EQ(xmf_toupper('q'), 'Q');
}

} // namespace
