// The string's operators with character text in a plain char buffer and through a const pointer.
// Built with -Werror: a form missing for char* shows as g++'s ambiguity warning, or as a
// comparison of addresses.
#include "bx_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Order {
    const char* left;
    const char* right;
    int order;
};

const Order kOrders[] = {
    {"abc", "abc", 0}, {"ab", "abc", -1}, {"abd", "abc", 1}, {"", "a", -1}, {"\xe9", "z", 1},
};

// Every comparison of s (the left text) with t (the right text), in both operand orders, where
// T is char* or const char*.
template <typename T>
void expectOrder(const Bx_Str& s, T t, const Bx_Str& sRight, T tLeft, int order) {
    EXPECT_EQ(s == t, order == 0);
    EXPECT_EQ(s != t, order != 0);
    EXPECT_EQ(s < t, order < 0);
    EXPECT_EQ(s <= t, order <= 0);
    EXPECT_EQ(s > t, order > 0);
    EXPECT_EQ(s >= t, order >= 0);
    EXPECT_EQ(tLeft == sRight, order == 0);
    EXPECT_EQ(tLeft != sRight, order != 0);
    EXPECT_EQ(tLeft < sRight, order < 0);
    EXPECT_EQ(tLeft <= sRight, order <= 0);
    EXPECT_EQ(tLeft > sRight, order > 0);
    EXPECT_EQ(tLeft >= sRight, order >= 0);
}

TEST(StrOperators, CompareWithCharBufferAndConstPointer) {
    for (const auto& c : kOrders) {
        char left[8];
        char right[8];
        std::strcpy(left, c.left);
        std::strcpy(right, c.right);
        const Bx_Str s(c.left);
        const Bx_Str t(c.right);
        expectOrder<char*>(s, right, t, left, c.order);
        expectOrder<const char*>(s, right, t, left, c.order);
    }
}

TEST(StrOperators, JoinWithCharBufferAndConstPointer) {
    const Bx_Str s("ab");
    char buf[] = "c%%d";
    const char* text = buf;
    EXPECT_STREQ((s + buf).data(), "abc%d");
    EXPECT_STREQ((buf + s).data(), "c%dab");
    EXPECT_STREQ((s + text).data(), "abc%d");
    EXPECT_STREQ((text + s).data(), "c%dab");
    // The text itself is compared, never its address.
    char same[] = "ab";
    EXPECT_TRUE(s == same);
    EXPECT_TRUE(same == s);
    EXPECT_TRUE(s == "ab");
}

} // namespace
