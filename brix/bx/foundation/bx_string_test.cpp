/*
 * Checks the string through its public interface: resulting text, character and byte positions,
 * buffer capacity, and whether a consistency check reported. The fixture collects failed checks in
 * a shared list, which tests compare with an expected count or require to be empty. Tests of
 * double-byte text switch the code page themselves, and the fixture sets the single-byte one
 * afterwards. Capacities are compared exactly, so a change in how buffers grow shows up here even
 * when the text stays right.
 */
#include "bx_string.h"

#include "bx_assert.h"
#include "kvmbctype.h"
#include "kvwin32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Global because the observer lambda captures nothing. It holds the text of each failed expression
// in the order reported.
std::vector<std::string> gFailures;

// Watches the consistency checks; every case ends in the single-byte code page.
class StrTest : public ::testing::Test {
protected:
    void SetUp() override {
        gFailures.clear();
        bxSetAssertObserver([](const char* file, int, const char* expression) {
            // Also requires the report to come from a source file whose path contains "bx_string".
            EXPECT_NE(std::string(file).find("bx_string"), std::string::npos);
            gFailures.push_back(expression);
        });
    }
    void TearDown() override {
        bxSetAssertObserver(nullptr);
        // The code page is shared by the process, so a test that switched to 932 would otherwise
        // affect the ones after it.
        _setmbcp(1252);
    }
    // A failed ASSERT here leaves only this helper; the calling test goes on, marked as failed.
    static void useDoubleByteCodePage() { ASSERT_EQ(_setmbcp(932), 0); }
};

// Code page 932: hiragana a and i, full-width B (its trail byte is 'a'), full-width a.
const char kHiraA[] = "\x82\xa0";
const char kHiraI[] = "\x82\xa2";
const char kWideB[] = "\x82\x61";
// The trail byte 0x81 is also a valid lead byte in this code page, so its role is known only from
// a walk that starts at the front.
const char kWideLowerA[] = "\x82\x81";

// A std::string makes the checks compare contents, not pointers.
std::string text(const Bx_Str& s) {
    return s.data();
}

TEST_F(StrTest, FormattingConstructor) {
    // The expected capacity is the length plus one, as a new string starts with one byte and grows
    // to the exact need: "50%" gives 4. The width in "%2$*3$d" comes from the third argument, so 7
    // is padded to three places. 2.25 is exact in binary, and the expected 2.2 is the tie rounded
    // to the even digit.
    struct Case {
        Bx_Str got;
        const char* want;
        unsigned capacity;
    } cases[] = {
        {Bx_Str("%"), "%", 2},
        {Bx_Str("%", 5), "%", 2},
        {Bx_Str("%d%%", 50), "50%", 4},
        {Bx_Str("%2$s %1$s", "a", "b"), "b a", 4},
        {Bx_Str("%1$s-%2$*3$d", "n", 7, 3), "n-  7", 6},
        {Bx_Str("%5.1f|%c", 2.25, 'x'), "  2.2|x", 8},
        {Bx_Str(static_cast<const char*>(nullptr)), "", 1},
        {Bx_Str(static_cast<const char*>(nullptr), 1), "", 1},
        {Bx_Str("%2$d", 1), "", 1}, // invalid format
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(c.got), c.want);
        EXPECT_EQ(c.got.capacity(), c.capacity) << c.want;
    }
    // The invalid format gives an empty text but is not reported as a consistency failure.
    EXPECT_TRUE(gFailures.empty());
}

TEST_F(StrTest, TextWithoutArgumentsKeepsItsDirectives) {
    struct Case {
        Bx_Str got;
        const char* want;
    } cases[] = {
        {Bx_Str("%s and %d"), "%s and %d"},
        {Bx_Str("100%%"), "100%"},
        {Bx_Str("%%%"), "%%"},
        {Bx_Str("50%"), "50%"},
        {Bx_Str("%n%s%*d"), "%n%s%*d"},
        {Bx_Str("a") + "%s", "a%s"},
        {"%d%%" + Bx_Str("b"), "%d%b"},
    };
    // In "%%%" the first two signs form a pair and the third stays, which leaves "%%".
    for (const auto& c : cases)
        EXPECT_EQ(text(c.got), c.want);

    Bx_Str s("x");
    s += "%s";
    s.append("%d%%");
    // "x", "%s" and the converted "%d%" follow one another, so "%d" starts at offset 3.
    EXPECT_EQ(text(s), "x%s%d%");
    EXPECT_EQ(s.byteIndex("%d"), 3);
    EXPECT_EQ(s.charIndex("%%d"), 3); // looked for as "%d"
    EXPECT_TRUE(s.contains("%s"));
    // The text is converted to "X%S%D%" first and then compared without case.
    EXPECT_EQ(s.compareTo("X%S%D%%", 1), 0);
    EXPECT_TRUE(s == "x%s%d%%");
    // A single "%" before the end is no pair, so this spelling equals the one with "%%" above.
    EXPECT_TRUE("x%s%d%" == s);
    EXPECT_TRUE(s != "x%s%d");
    EXPECT_TRUE(Bx_Str("%d") < "%e");
    // After conversion both sides are "%d", so >= holds through equality.
    EXPECT_TRUE("%%d" >= Bx_Str("%d"));
    // Assignment is verbatim.
    s = "%%";
    EXPECT_EQ(text(s), "%%");
    s.setFromUserInput("%s%%");
    EXPECT_EQ(text(s), "%s%%");
}

TEST_F(StrTest, LongFormattedTextsAreCutToTheWorkBuffer) {
    std::string longText(3000, 'a');
    Bx_Str s("%s!", longText.c_str());
    // The work buffer has 2048 bytes, one of them for the NUL.
    EXPECT_EQ(s.byteLength(), 2047);
    EXPECT_EQ(s.capacity(), 2048u);
    // Padding counts towards the limit just as text does.
    EXPECT_EQ(Bx_Str("%5000d", 1).byteLength(), 2047);
    EXPECT_EQ(Bx_Str("%s%s", "ab", longText.c_str()).getByte(2046), 'a');
    // Text without arguments is not formatted, so nothing cuts it.
    EXPECT_EQ(Bx_Str(longText.c_str()).byteLength(), 3000);

    // A cut does not leave half a double-byte character behind.
    useDoubleByteCodePage();
    std::string wide;
    for (int i = 0; i < 1100; ++i)
        wide += kHiraA;
    Bx_Str w("ab%s", wide.c_str());
    // After "ab", 2045 bytes remain: 1022 whole characters and one lead byte. That byte is
    // dropped, leaving 2 + 2044 = 2046 bytes and 2 + 1022 = 1024 characters.
    EXPECT_EQ(w.byteLength(), 2046);
    EXPECT_EQ(w.charLength(), 1024);
}

TEST_F(StrTest, DoubleByteCharacterPositions) {
    useDoubleByteCodePage();
    Bx_Str two(std::string(std::string(kHiraA) + kHiraI).c_str());
    EXPECT_EQ(two.byteLength(), 4);
    EXPECT_EQ(two.charLength(), 2);
    EXPECT_EQ(two.charIndex(kHiraI), 1);
    EXPECT_EQ(two.byteIndex(kHiraI), 2);
    // The trail byte 0xa2 is the high half and the lead byte 0x82 the low half.
    EXPECT_EQ(two.getChar(1), 0xa282);
    EXPECT_EQ(two.getChar(2), 0);

    // "A", full-width B, "a", hiragana a: 6 bytes, 4 characters.
    Bx_Str mixed((std::string("A") + kWideB + "a" + kHiraA).c_str());
    EXPECT_EQ(mixed.byteLength(), 6);
    EXPECT_EQ(mixed.charLength(), 4);
    // The trail byte of B is an "a", but no character starts there.
    EXPECT_EQ(mixed.byteIndex("a"), 3);
    // The characters start at offsets 0, 1, 3 and 4, so offset 3 is position 2.
    EXPECT_EQ(mixed.charIndex("a"), 2);
    EXPECT_EQ(mixed.byteIndex(kHiraA), 4);
    EXPECT_EQ(mixed.charIndex(""), -1);
    EXPECT_EQ(Bx_Str().byteIndex("a"), -1);
    EXPECT_EQ(mixed.getChar(0), 'A');
    EXPECT_EQ(mixed.getChar(1), 0x6182);
    EXPECT_EQ(mixed.getChar(-1), 0);

    mixed.toUpper();
    // The trail byte of B has the value of "a" and must survive; only the separate "a" changes.
    EXPECT_EQ(text(mixed), std::string("A") + kWideB + "A" + kHiraA);
    Bx_Str lower((std::string("Q") + kWideB + kWideLowerA + "z").c_str());
    lower.toLower();
    // Double-byte letters have no case here: the full-width a stays the same in both directions.
    EXPECT_EQ(text(lower), std::string("q") + kWideB + kWideLowerA + "z");
    lower.toUpper();
    EXPECT_EQ(text(lower), std::string("Q") + kWideB + kWideLowerA + "Z");

    // A lead byte right before the end stands alone.
    Bx_Str cutShort;
    cutShort = "ab\x82";
    EXPECT_EQ(cutShort.charLength(), 3);
    EXPECT_EQ(cutShort.getChar(2), 0x82);
    EXPECT_EQ(text(cutShort(2, -1)), "\x82");
    EXPECT_TRUE(gFailures.empty());
}

TEST_F(StrTest, SubstringBoundaries) {
    // fails tells whether the call must report a consistency failure; a rejected range gives the
    // empty text as well.
    struct Case {
        const char* text;
        int start, count;
        std::string want;
        bool fails;
    } cases[] = {
        {"abcdef", 2, -1, "cdef", false},
        {"abcdef", 0, 3, "abc", false},
        {"abcdef", 4, 10, "ef", false},
        {"abcdef", 6, 1, "", false},
        {"abcdef", 7, 1, "", true},
        {"abcdef", 1, 0, "", true},
        {"abcdef", -1, 2, "", true},
        {"abcdef", 1, -2, "", true},
        {"", 3, 0, "", false},
    };
    for (const auto& c : cases) {
        // Cleared in each round so that a report from one case does not count for the next.
        gFailures.clear();
        Bx_Str piece = Bx_Str(c.text)(c.start, c.count);
        EXPECT_EQ(text(piece), c.want) << c.text << " " << c.start << " " << c.count;
        EXPECT_EQ(!gFailures.empty(), c.fails) << c.text << " " << c.start << " " << c.count;
        // A piece gets exactly the room it needs, even when cut from a longer text; an empty one
        // has capacity 1.
        EXPECT_EQ(piece.capacity(), c.want.size() + 1);
    }

    // Code page 932: "A", full-width B, "a", hiragana a; 4 characters in 6 bytes.
    useDoubleByteCodePage();
    const std::string mixed = std::string("A") + kWideB + "a" + kHiraA;
    Case wide[] = {
        {mixed.c_str(), 1, 1, kWideB, false},
        {mixed.c_str(), 1, 2, std::string(kWideB) + "a", false},
        {mixed.c_str(), 3, -1, kHiraA, false},
        {mixed.c_str(), 2, 5, std::string("a") + kHiraA, false},
        {mixed.c_str(), 6, 1, "", false}, // the byte length
        {mixed.c_str(), 4, 1, "", true},  // no character 4
        {mixed.c_str(), 5, 1, "", true},
    };
    // Starts count characters, yet 6 passes without a report because it equals the byte length. 4
    // and 5 are neither a character nor that length, so they are reported.
    for (const auto& c : wide) {
        gFailures.clear();
        Bx_Str piece = Bx_Str(c.text)(c.start, c.count);
        EXPECT_EQ(text(piece), c.want) << c.start << " " << c.count;
        EXPECT_EQ(!gFailures.empty(), c.fails) << c.start << " " << c.count;
    }
}

TEST_F(StrTest, Strip) {
    struct Case {
        const char* text;
        int type;
        int ch;
        const char* want;
    } cases[] = {
        {"  a b  ", 2, ' ', "a b"}, {"  a b  ", 0, ' ', "a b  "}, {"  a b  ", 1, ' ', "  a b"},
        {"    ", 2, ' ', ""},       {"    ", 0, ' ', ""},         {"    ", 1, ' ', ""},
        {"", 2, ' ', ""},           {"xxaxx", 2, 'x', "a"},       {"a", 2, ' ', "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(Bx_Str(c.text).strip(c.type, c.ch)), c.want) << c.text << " " << c.type;

    useDoubleByteCodePage();
    Bx_Str wide((std::string(kHiraA) + "a" + kHiraA + kHiraA).c_str());
    // The character to strip is given as lead + 256 * trail. One is removed in front and two
    // behind, leaving position 1.
    EXPECT_EQ(text(wide.strip(2, 0xa082)), "a");
    // "a" is the trail byte of full-width B, not a character of its own.
    Bx_Str trail((std::string("a") + kWideB).c_str());
    // The last character has the value 0x6182, which differs from 'a', so nothing is stripped.
    EXPECT_EQ(text(trail.strip(1, 'a')), text(trail));
    EXPECT_TRUE(gFailures.empty());
}

TEST_F(StrTest, Comparisons) {
    Bx_Str abc("abc");
    Bx_Str upper("ABC");
    EXPECT_EQ(abc.compareTo(upper, 1), 0);
    // 'a' is 97 and 'A' is 65, so the exact comparison puts the lower-case text later.
    EXPECT_EQ(abc.compareTo(upper, 0), 1);
    EXPECT_EQ(upper.compareTo(abc), -1);
    EXPECT_EQ(abc.compareTo("abc"), 0);

    struct Case {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"abc", "abc", 0}, {"ab", "abc", -1}, {"abd", "abc", 1},
        {"", "a", -1},     {"\xe9", "z", 1}, // unsigned bytes
    };
    for (const auto& c : cases) {
        Bx_Str a(c.a);
        Bx_Str b(c.b);
        // The operand kinds vary on purpose: string with string, string with text, and text with
        // string.
        EXPECT_EQ(a == b, c.order == 0);
        EXPECT_EQ(a != c.b, c.order != 0);
        EXPECT_EQ(c.a < b, c.order < 0);
        EXPECT_EQ(a <= b, c.order <= 0);
        EXPECT_EQ(a > c.b, c.order > 0);
        EXPECT_EQ(c.a >= b, c.order >= 0);
        EXPECT_EQ(a.compareTo(b), c.order);
    }
    // Null character text compares as the empty text.
    EXPECT_TRUE(Bx_Str() == static_cast<const char*>(nullptr));
}

TEST_F(StrTest, AssignAppendAndCapacity) {
    // The u suffix selects the constructor that takes a capacity.
    Bx_Str s(10u);
    EXPECT_EQ(s.capacity(), 10u);
    EXPECT_TRUE(s.isNull());
    EXPECT_TRUE(!s);
    s = "short";
    EXPECT_EQ(s.capacity(), 10u); // reused
    s = "a longer text";
    EXPECT_EQ(s.capacity(), 14u); // exactly
    s = "ab";
    EXPECT_EQ(s.capacity(), 14u);
    s += Bx_Str();
    EXPECT_EQ(text(s), "ab");
    // 2 + 2 + 1 = 5 bytes fit into 14, so the string is appended to itself in place.
    s += s;
    EXPECT_EQ(text(s), "abab");
    s.append("0123456789");
    EXPECT_EQ(text(s), "abab0123456789");
    // 4 + 10 + 1 = 15 bytes no longer fit into 14, so the buffer grows to exactly that.
    EXPECT_EQ(s.capacity(), 15u);
    s += s; // grows from its own text
    EXPECT_EQ(text(s), "abab0123456789abab0123456789");
    // The source lies inside the target's own buffer, four bytes further on.
    s = s.data() + 4;
    EXPECT_EQ(text(s), "0123456789abab0123456789");
    s.setToNull();
    EXPECT_TRUE(s.isNull());
    // Emptying only writes a NUL; the 28 + 1 bytes from the self-append remain.
    EXPECT_EQ(s.capacity(), 29u);
    s = static_cast<const char*>(nullptr);
    EXPECT_TRUE(s.isNull());
    s.setFromUserInput(nullptr);
    EXPECT_EQ(s.capacity(), 1u);

    Bx_Str big(40u);
    big = "x";
    Bx_Str copy(big);
    // The copy takes the capacity of 40, though "x" needs two bytes.
    EXPECT_EQ(copy.capacity(), 40u);
    EXPECT_EQ(text(Bx_Str("x") + Bx_Str("y") + "z"), "xyz");
    EXPECT_EQ(Bx_Str("hello").byteLength(), 5);

    Bx_Str bytes("abc");
    bytes.setByte(1, 'X');
    EXPECT_EQ(text(bytes), "aXc");
    EXPECT_EQ(bytes.getByte(2), 'c');
    EXPECT_TRUE(gFailures.empty());
}

TEST_F(StrTest, SetChar) {
    Bx_Str s("abc");
    s.setChar(1, 'Z');
    EXPECT_EQ(text(s), "aZc");

    useDoubleByteCodePage();
    unsigned capacity = s.capacity();
    s.setChar(1, 0xa082); // one byte becomes two: a new buffer of exactly the need
    EXPECT_EQ(text(s), std::string("a") + kHiraA + "c");
    EXPECT_EQ(s.capacity(), capacity + 1);
    s.setChar(1, 'y'); // and back in place
    EXPECT_EQ(text(s), "ayc");
    // The new text has four bytes and a NUL, which just fit the five-byte buffer left from the
    // first widening.
    s.setChar(2, 0x6182);
    EXPECT_EQ(text(s), std::string("ay") + kWideB);
    EXPECT_EQ(s.getChar(2), 0x6182);
    EXPECT_TRUE(gFailures.empty());
}

TEST_F(StrTest, ConsistencyFailuresKeepTheirFallbacks) {
    Bx_Str s("abc");
    // Position 3 is the NUL of "abc", not a character, so nothing may be written.
    s.setChar(3, 'x');
    EXPECT_EQ(text(s), "abc");
    ASSERT_EQ(gFailures.size(), 1u);
    s.setChar(-1, 'x');
    EXPECT_EQ(text(s), "abc");
    EXPECT_EQ(gFailures.size(), 2u);

    Bx_Str none(0u);
    EXPECT_EQ(none.capacity(), 1u);
    EXPECT_EQ(gFailures.size(), 3u);

    s.setByte(3, 'x'); // the NUL stays
    s.setByte(-1, 'x');
    EXPECT_EQ(text(s), "abc");
    EXPECT_EQ(s.getByte(3), '\0');
    EXPECT_EQ(s.getByte(99), '\0');
    // Three more reports: both setByte calls and getByte(99). getByte(3) reads the NUL, which is
    // allowed.
    EXPECT_EQ(gFailures.size(), 6u);
}

TEST_F(StrTest, StringResources) {
    // Static, so a repeated run in the same process uses the same module and clears its strings
    // first.
    static HINSTANCE module = kvwin32sim::makeModule("bxstr-test");
    kvwin32sim::clearStrings(module);
    kvwin32sim::setString(module, 17, "seventeen");
    kvwin32sim::setString(module, 18, "");
    std::string longText(700, 'r');
    // 700 characters do not fit the first 256 or the next 512 bytes, so loading has to grow the
    // buffer twice.
    kvwin32sim::setString(module, 40, longText.c_str());
    // 255 characters and the NUL fill the first buffer exactly, which looks the same as a cut
    // text.
    kvwin32sim::setString(module, 41, std::string(255, 's').c_str());

    Bx_Str loaded(module, 17);
    EXPECT_EQ(text(loaded), "seventeen");
    EXPECT_EQ(loaded.capacity(), 10u);
    EXPECT_EQ(loaded.LoadStringA(40), 1);
    EXPECT_EQ(text(loaded), longText);
    EXPECT_EQ(text(Bx_Str(module, 41)), std::string(255, 's'));

    // Missing: no string, an empty one, no block, no module.
    for (unsigned id : {16u, 18u, 100u}) {
        // Ids 16 and 18 share block 2 with the existing 17, while 100 belongs to block 7, which
        // has no strings.
        Bx_Str missing(module, id);
        EXPECT_TRUE(missing.isNull()) << id;
        EXPECT_EQ(missing.capacity(), 1u);
    }
    EXPECT_TRUE(Bx_Str(static_cast<HINSTANCE>(nullptr), 17u).isNull());

    // A copy has no module, so it finds nothing and keeps its text.
    Bx_Str copy(loaded);
    // Copying a string leaves the module behind, so the lookup fails before any text is touched.
    EXPECT_EQ(copy.LoadStringA(17), 0);
    EXPECT_EQ(text(copy), longText);
    // Assignment keeps the module of the target.
    Bx_Str target(module);
    target = copy;
    // Finds the text through the module given at construction, although copy had none.
    EXPECT_EQ(target.LoadStringA(17), 1);
    EXPECT_EQ(text(target), "seventeen");

    Bx_Str later;
    EXPECT_EQ(later.LoadStringA(nullptr, 17), 0);
    // The null module of the call before was not stored, so there is still nothing to load from.
    EXPECT_EQ(later.LoadStringA(17), 0);
    EXPECT_EQ(later.LoadStringA(module, 17), 1);
    EXPECT_EQ(text(later), "seventeen");
    // Uses the module stored by the successful call. String 18 is empty, which counts as not
    // found, so the text stays.
    EXPECT_EQ(later.LoadStringA(18), 0);
    EXPECT_EQ(text(later), "seventeen");
}

} // namespace
