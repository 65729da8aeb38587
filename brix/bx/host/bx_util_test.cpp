/*
 * Runs table-driven checks of the static Bx_Util helpers that turn angles, reals and integers into
 * text and back, split keyword labels, switch the viewport and poll for a user break. The
 * simulators supply system variables, language, code page, clock and scripted breaks, and
 * command-line output comes back through the transcript. The break flag, the timer and the spinner
 * position outlive a single call, so the Util fixture resets them before a test runs, and Angles
 * and Break build on that fixture. Output variables are often preset to an odd value, which tells
 * an untouched result from a written one.
 */
#include "bx_util.h"

#include "bx_testkit.h"
#include "kvmbctype.h"
#include "kvtime.h"
#include "kvwin32.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

double deg(double d) {
    return d * kPi / 180.0;
}

class Util : public BxTest {
protected:
    // The transcript is cleared last because ResetBreakFlag can itself write a blank and a
    // backspace, which would otherwise lead the output a test compares.
    void SetUp() override {
        BxTest::SetUp();
        kvwin32sim::setUserDefaultLCID(0x0409);
        _setmbcp(1252);
        Bx_Util::SetProcessTimerOn();
        Bx_Util::ResetBreakFlag();
        korvsim::clearTranscript();
    }
    // Language, code page and clock are process-wide, so they go back to their defaults here; a
    // test that left code page 932 behind would change how later tests pair bytes.
    void TearDown() override {
        kvwin32sim::setUserDefaultLCID(0x0409);
        _setmbcp(1252);
        kvcrtsim::useRealClock();
        Bx_Util::SetProcessTimerOn();
        BxTest::TearDown();
    }

    // The local half of a catalog keyword label.
    static std::string local(const std::string& label) { return label.substr(0, label.find(" _")); }
    // The cast to unsigned char is needed because toupper and tolower are undefined for negative
    // values, which a plain char can hold for bytes above 0x7F.
    static std::string cased(std::string s, int (*f)(int)) {
        for (char& c : s)
            c = static_cast<char>(f(static_cast<unsigned char>(c)));
        return s;
    }
};

// ---------------------------------------------------------------------------------------------
// Angle texts, one table per angle unit

struct ToText {
    double radians;
    // Written to AUPREC before the conversion, so it decides the result whenever precision is -1.
    int auprec;
    // Number of decimals, or -1 to fall back on AUPREC: a right angle in degrees with AUPREC 2 and
    // -1 gives "90.00", while 45 degrees with AUPREC 0 and 4 gives "45.0000".
    int precision;
    const char* text;
};

struct FromText {
    const char* text;
    // Expected return value: 1 when the whole text was read, 0 when it was refused.
    int ok;
    double radians; // 0 when refused
};

class Angles : public Util {
protected:
    // Sets the angle unit once, then runs both directions under it. AUPREC is set anew for each
    // output row, so rows do not depend on their order.
    void check(int aunits, std::initializer_list<ToText> to, std::initializer_list<FromText> from) {
        korvsim::setSysVarInt("AUNITS", aunits);
        for (const auto& c : to) {
            korvsim::setSysVarInt("AUPREC", c.auprec);
            char out[Bx_Util::kNumberTextSize];
            // Filling the buffer first makes a missing terminator or an unwritten result show up
            // as '#' characters in the comparison.
            std::memset(out, '#', sizeof out);
            Bx_Util::ConvertRadiansToString(c.radians, out, c.precision);
            EXPECT_STREQ(out, c.text) << "AUNITS " << aunits << " AUPREC " << c.auprec
                                      << " precision " << c.precision << " value " << c.radians;
        }
        for (const auto& c : from) {
            // Starts away from 0 so that a refused text is seen to store 0 rather than leave the
            // variable alone.
            double out = 7.0;
            EXPECT_EQ(Bx_Util::ConvertStringToRadians(c.text, &out), c.ok)
                << "AUNITS " << aunits << " '" << c.text << "'";
            EXPECT_NEAR(out, c.radians, 1e-12) << "AUNITS " << aunits << " '" << c.text << "'";
        }
    }
};

TEST_F(Angles, DecimalDegrees) {
    // Reading must use up the whole text: "90d" and even "90 " with its trailing blank are
    // refused, not read as 90.
    check(0,
          {
              {deg(45), 0, 4, "45.0000"},
              {kPi / 2, 0, -1, "90"},
              {kPi / 2, 2, -1, "90.00"},
              {-kPi / 4, 0, 1, "-45.0"},
          },
          {
              {"90", 1, kPi / 2},
              {"45.5", 1, deg(45.5)},
              {"-30", 1, deg(-30)},
              {"90d", 0, 0},
              {"90 ", 0, 0},
              {"abc", 0, 0},
              {"", 0, 0},
          });
}

TEST_F(Angles, DegreesMinutesSeconds) {
    // When reading, a leading minus applies to the parts after it, so -10d30' is -10.5, while a
    // minus on the minutes alone subtracts them: 10d-30' is 9.5. Parts may be left out at the
    // front, and a lone number counts as degrees. After a degree part a number needs its own mark,
    // so 10d30 is refused, as are seconds directly after degrees, a repeated part and trailing
    // text.
    check(1,
          {
              {kPi / 4, 0, 0, "45d"},
              // 49 degrees computed from radians lands a hair below 49.
              {49 * kPi / 180, 0, 0, "49d"},
              {49 * kPi / 180, 0, -1, "49d"},
              {49 * kPi / 180, 2, -1, "49d0'"},
              {49 * kPi / 180, 4, -1, "49d0'0\""},
              {deg(10.9999), 2, -1, "11d0'"},
              {deg(10.5), 2, -1, "10d30'"},
              {deg(-10.5), 2, -1, "-10d30'"},
              {deg(-0.5), 2, -1, "-0d30'"},
              {deg(-0.25), 4, -1, "-0d15'0\""},
              {-1e-12, 2, -1, "0d0'"},
              {deg(45 + 30 / 60.0 + 15.25 / 3600), 6, -1, "45d30'15.25\""},
              // Past the whole degrees the drawing's own precision shows.
              {deg(10.5), 2, 9, "10d30'"},
          },
          {
              {"10d30'", 1, deg(10.5)},
              {"-10d30'", 1, deg(-10.5)},
              {" -10d30'", 1, deg(-10.5)},
              {"-0d30'", 1, deg(-0.5)},
              {"30'", 1, deg(0.5)},
              {"15\"", 1, deg(15 / 3600.0)},
              {"10d", 1, deg(10)},
              {"45", 1, deg(45)},
              {"10'30\"", 1, deg(10 / 60.0 + 30 / 3600.0)},
              {"10d30'15\"", 1, deg(10 + 30 / 60.0 + 15 / 3600.0)},
              {"-10d30'15\"", 1, deg(-10 - 30 / 60.0 - 15 / 3600.0)},
              {"10d-30'", 1, deg(9.5)},
              {"10d30", 0, 0},
              {"10x", 0, 0},
              {"10d30\"", 0, 0},
              {"10'30'", 0, 0},
              {"10d30'15\"x", 0, 0},
              {"d", 0, 0},
              {"", 0, 0},
          });
}

TEST_F(Angles, Grads) {
    // A half turn is 200 grads, so 50.5 grads is 50.5 * pi / 200.
    check(2,
          {
              {kPi / 2, 2, -1, "100.00"},
              {kPi, 0, 0, "200"},
          },
          {
              {"100", 1, kPi / 2},
              {"50.5", 1, 50.5 * kPi / 200},
              {"100g", 0, 0},
          });
}

TEST_F(Angles, Radians) {
    check(3,
          {
              {1.5, 3, -1, "1.500"},
              {1.5, 0, 2, "1.50"},
          },
          {
              {"1.5", 1, 1.5},
              {"-2", 1, -2},
              {"1.5r", 0, 0},
          });
}

TEST_F(Angles, SurveyorsUnitsReadByTheHostShownAsRadians) {
    // The two directions differ for this unit. Output is plain radians with AUPREC decimals, while
    // input is a bearing: N 45d0'0" E starts at north, 90 degrees, and turns 45 degrees towards
    // east, leaving 45 degrees. A lone N is therefore pi / 2.
    check(4,
          {
              {kPi / 4, 4, -1, "0.7854"},
          },
          {
              {"N 45d0'0\" E", 1, kPi / 4},
              {"N", 1, kPi / 2},
              {"Q 45d E", 0, 0},
              {"", 0, 0},
          });
}

TEST_F(Angles, UnknownUnitShowsRadiansAndReadsNothing) {
    check(5, {{1.25, 2, -1, "1.25"}}, {{"1", 0, 0}});
}

TEST_F(Angles, UnreadableUnitRefuses) {
    // With AUNITS defined as a string, no integer unit can be read. The two readers then differ:
    // the text version stores 0 in its output, while ConvertDoubleToRadians leaves the caller's
    // value as it was.
    korvsim::defineSysVar("AUNITS", KV_T_STR, false);
    double out = 7.0;
    EXPECT_EQ(Bx_Util::ConvertStringToRadians("1", &out), 0);
    EXPECT_EQ(out, 0.0);
    double value = 90;
    EXPECT_EQ(Bx_Util::ConvertDoubleToRadians(value), 0);
    EXPECT_EQ(value, 90);
}

// Units 0, 1 and 4 all take the value as degrees, so 90 becomes pi / 2 in each, unit 2 takes grads
// and unit 3 passes radians through. Units outside 0 to 4 return 0 and keep the value.
TEST_F(Angles, ValueInCurrentUnitToRadians) {
    struct Case {
        int aunits;
        double value;
        int ok;
        double result;
    } cases[] = {
        {0, 90, 1, kPi / 2}, {1, 90, 1, kPi / 2}, {2, 100, 1, kPi / 2}, {3, 2, 1, 2},
        {4, 90, 1, kPi / 2}, {5, 90, 0, 90},      {-1, 90, 0, 90},
    };
    for (const auto& c : cases) {
        korvsim::setSysVarInt("AUNITS", c.aunits);
        // The conversion overwrites its argument, so it works on a copy and the table row keeps
        // its input.
        double v = c.value;
        EXPECT_EQ(Bx_Util::ConvertDoubleToRadians(v), c.ok) << c.aunits;
        EXPECT_NEAR(v, c.result, 1e-12) << c.aunits;
    }
}

// ---------------------------------------------------------------------------------------------
// Real and integer texts

TEST_F(Util, RealToText) {
    // The expected words come from the message catalog, which keeps the comparison valid when the
    // catalog wording changes.
    std::string largest = local(cat(4, 75));
    std::string smallest = local(cat(4, 76));
    // The values 99999999 and -99999999 stand for the two catalog words and are tested before the
    // angle and percentage flags, but only on an exact match: 99999999.5 is an ordinary number.
    // The 16-character limit counts sign, point and decimals: -1234567890123.00 has 17 characters
    // and turns into -1.23E+12, while 12345678901.1230 has exactly 16 and stays decimal. When both
    // flags are set the angle wins and no percent sign is added.
    struct Case {
        double value;
        int angle;
        int percentage;
        int precision;
        std::string text;
    } cases[] = {
        {99999999.0, 0, 0, -1, largest},
        {-99999999.0, 0, 0, 4, smallest},
        {99999999.0, 1, 1, -1, largest},
        {99999998.0, 0, 0, 0, "99999998"},
        {99999999.5, 0, 0, 1, "99999999.5"},
        {12.5, 0, 0, 2, "12.50"},
        {12.5, 0, 0, -1, "12.5000"}, // LUPREC
        {45, 0, 1, 0, "45%"},
        {-2.25, 0, 1, 2, "-2.25%"},
        // Decimal up to 16 characters, scientific with the same precision beyond.
        {12345678901.123, 0, 0, 4, "12345678901.1230"},
        {123456789012.123, 0, 0, 4, "1.2346E+11"},
        {1e15, 0, 1, 4, "1.0000E+15%"},
        {-1234567890123.0, 0, 0, 2, "-1.23E+12"},
        // Angles in the drawing's units; no percent sign.
        {kPi / 4, 1, 0, 0, "45"},
        {kPi / 4, 1, 1, 2, "45.00"},
    };
    for (const auto& c : cases) {
        char out[Bx_Util::kNumberTextSize];
        EXPECT_EQ(Bx_Util::convertDoubleToString(c.value, out, c.angle, c.percentage, c.precision),
                  1);
        EXPECT_EQ(std::string(out), c.text) << c.value << " precision " << c.precision;
    }
}

// Eight guard bytes follow the official buffer size; they must still hold '#' after conversions
// that ask for more text than fits.
TEST_F(Util, NumberTextStaysInsideItsBuffer) {
    char out[Bx_Util::kNumberTextSize + 8];
    std::memset(out, '#', sizeof out);
    // Sixty decimals ask for 63 characters, two digits, the point and the decimals. The result is
    // cut to kNumberTextSize - 1 so that the terminator still fits.
    EXPECT_EQ(Bx_Util::convertDoubleToString(kPi / 4, out, 1, 0, 60), 1);
    EXPECT_EQ(std::strlen(out), static_cast<size_t>(Bx_Util::kNumberTextSize - 1));
    EXPECT_EQ(std::string(out, 10), "45.0000000");
    EXPECT_EQ(std::string(out + Bx_Util::kNumberTextSize, 8), "########");

    std::memset(out, '#', sizeof out);
    // Here the length comes mainly from the digits before the point rather than from the decimals,
    // and the same cut must apply.
    Bx_Util::ConvertRadiansToString(1e30, out, 20);
    EXPECT_EQ(std::strlen(out), static_cast<size_t>(Bx_Util::kNumberTextSize - 1));
    EXPECT_EQ(std::string(out + Bx_Util::kNumberTextSize, 8), "########");
}

TEST_F(Util, TextToReal) {
    std::string largest = local(cat(4, 75));
    std::string smallest = local(cat(4, 76));
    // Plain numbers leave the output alone on refusal, so this value must survive; angle texts
    // store 0 instead.
    const double kept = 7.0;
    // The two catalog words match in any letter case and with either flag set. Percent signs are
    // dropped only from the end and only when percentage is set, so 45%% reads as 45 but %45 is
    // refused, and 45% without the flag is refused too.
    struct Case {
        std::string text;
        int angle;
        int percentage;
        int ok;
        double value;
    } cases[] = {
        {largest, 0, 0, 1, 99999999.0},
        {cased(largest, ::toupper), 0, 0, 1, 99999999.0},
        {cased(largest, ::tolower), 0, 0, 1, 99999999.0},
        {cased(smallest, ::toupper), 0, 1, 1, -99999999.0},
        {cased(smallest, ::tolower), 1, 0, 1, -99999999.0},
        {"12.5", 0, 0, 1, 12.5},
        {"-3", 0, 0, 1, -3},
        {"45%", 0, 1, 1, 45},
        {"45", 0, 1, 1, 45},
        {"45%%", 0, 1, 1, 45},
        {"%45", 0, 1, 0, kept},
        {"45%", 0, 0, 0, kept},
        {"abc", 0, 0, 0, kept},
        {"", 0, 0, 0, kept},
        // Angles: read in the drawing's units; a refusal sets 0.
        {"90", 1, 0, 1, kPi / 2},
        {"90d", 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        double out = kept;
        EXPECT_EQ(
            Bx_Util::convertStringToDouble(Bx_Str(c.text.c_str()), &out, c.angle, c.percentage),
            c.ok)
            << "'" << c.text << "'";
        EXPECT_NEAR(out, c.value, 1e-12) << "'" << c.text << "'";
    }
}

TEST_F(Util, IntegerTexts) {
    struct ToText {
        int value;
        const char* text;
    } to[] = {{0, "0"}, {-32768, "-32768"}, {INT_MIN, "-2147483648"}, {INT_MAX, "2147483647"}};
    for (const auto& c : to) {
        // Twelve bytes are exactly enough for INT_MIN: eleven characters for "-2147483648" and the
        // terminator.
        char out[12];
        EXPECT_EQ(Bx_Util::convertIntToString(c.value, out), 1);
        EXPECT_STREQ(out, c.text);
    }

    const int kept = 77;
    // The accepted form is at most one sign followed by digits. A lone sign counts as 0 and
    // succeeds, but an empty text is refused, and so are blanks, which makes this stricter than
    // the degree reader that skips a leading one. Overflow is detected rather than wrapped:
    // 2147483648 is one past INT_MAX and leaves the output at 77.
    struct FromText {
        const char* text;
        int ok;
        int value;
    } from[] = {
        {"", 0, kept},
        {"-", 1, 0},
        {"+", 1, 0},
        {"+12", 1, 12},
        {"-12", 1, -12},
        {"007", 1, 7},
        {"2147483647", 1, INT_MAX},
        {"-2147483648", 1, INT_MIN},
        {" 12", 0, kept},
        {"1-2", 0, kept},
        {"1.5", 0, kept},
        {"12a", 0, kept},
        {"+-1", 0, kept},
        // Past the range of int.
        {"2147483648", 0, kept},
        {"-2147483649", 0, kept},
        {"99999999999999999999", 0, kept},
    };
    for (const auto& c : from) {
        int out = kept;
        EXPECT_EQ(Bx_Util::convertStringToInt(Bx_Str(c.text), &out), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(out, c.value) << "'" << c.text << "'";
    }
}

TEST_F(Util, CurrentViewport) {
    korvsim::Viewport v2, v3, v4;
    v3.number = 3;
    v4.number = 4;
    korvsim::setViewports({v2, v3, v4});
    // CVPORT is the single source of the current viewport: the getter reads it and the setter
    // writes it, so both sides are checked against the variable.
    korvsim::setSysVarInt("CVPORT", 4);
    EXPECT_EQ(Bx_Util::currentViewport(), 4);
    Bx_Util::setCurrentViewport(3);
    EXPECT_EQ(korvsim::sysVarInt("CVPORT"), 3);
    EXPECT_EQ(Bx_Util::currentViewport(), 3);
    // The host refuses a viewport it does not have.
    Bx_Util::setCurrentViewport(9);
    EXPECT_EQ(Bx_Util::currentViewport(), 3);
}

// ---------------------------------------------------------------------------------------------
// Keyword labels

struct LabelCase {
    LCID lcid;
    int codePage;
    // Local phrase, then " _", then the English phrase. In either half a comma joins a keyword to
    // its shortcut, as in "first,F point".
    const char* label;
    // The local half without the comma and shortcut, so "first,F point" becomes "first point".
    const char* prompt;
    // The prompt form, cut further when the language is Japanese, Chinese or Korean.
    const char* general;
    // The English keyword without its shortcut: "first,F" becomes "first".
    const char* compare;
    // The keyword for the list shown to the user. It is upper-cased only when it carries a
    // shortcut: "first,F point" gives "FIRST,F", but "two points" gives "two".
    const char* translated;
    // The keyword of the English half with its shortcut and its original letter case.
    const char* english;
};

// Language and code page vary separately because they steer different things: the language decides
// whether the display label is cut and which half supplies the translated keyword, and the code
// page decides which bytes belong together as one character.
TEST_F(Util, LabelForms) {
    const LabelCase cases[] = {
        {0x0409, 1252, "Largest _Largest", "Largest", "Largest", "Largest", "Largest", "Largest"},
        {0x0409, 1252, "first,F point _first,F point", "first point", "first point", "first",
         "FIRST,F", "first,F"},
        {0x0407, 1252, "Objekt,O w\xe4hlen _select Entity", "Objekt w\xe4hlen", "Objekt w\xe4hlen",
         "Entity", "OBJEKT,O", "Entity"},
        {0x0409, 1252, "two points _two points", "two points", "two points", "two", "two", "two"},
        // A label without " _" is both halves.
        {0x0409, 1252, "Undo,U", "Undo", "Undo", "Undo", "UNDO,U", "Undo,U"},
        {0x0409, 1252, "<<", "<<", "<<", "<<", "<<", "<<"},
        // Only the East Asian languages cut the display label.
        {0x0409, 1252, "a=b(c) _x", "a=b(c)", "a=b(c)", "x", "a=b(c)", "x"},
        // Japanese: the text after the first "="; the English keyword is the local one.
        {0x0411, 932, "\x95\x9d=Width,W _Width,W", "\x95\x9d=Width", "Width", "Width", "WIDTH,W",
         "Width,W"},
        {0x0411, 932, "\x8e\x6e\x93\x5f=Start point _start,S Point", "\x8e\x6e\x93\x5f=Start point",
         "Start point", "start", "START,S", "start,S"},
        {0x0411, 932, "Undo,U", "Undo", "Undo", "Undo", "UNDO,U", "Undo,U"},
        {0x0411, 932, "a=b(c) _x", "a=b(c)", "b(c)", "x", "x", "x"},
        // Chinese (any sublanguage) and Korean: the text before the last "(".
        {0x0804, 936, "\xb0\xeb\xbe\xb6(R),R _Radius,R", "\xb0\xeb\xbe\xb6(R)", "\xb0\xeb\xbe\xb6",
         "Radius", "RADIUS,R", "Radius,R"},
        {0x0404, 950, "a=b(c) _x", "a=b(c)", "a=b", "x", "x", "x"},
        {0x0412, 949, "A(1) B(2) _Both", "A(1) B(2)", "A(1) B", "Both", "Both", "Both"},
        // Double-byte characters: a lead byte keeps its trail ('a') when upper-casing, and a
        // trail byte ('A') is no capital; a full-width capital is.
        {0x0409, 932, "\x83\x61x,X _ax,X", "\x83\x61x", "\x83\x61x", "ax", "\x83\x61X,X", "ax,X"},
        {0x0409, 932, "ab \x82\x41x cd _ab \x82\x60x cd", "ab \x82\x41x cd", "ab \x82\x41x cd",
         "\x82\x60x", "ab", "\x82\x60x"},
    };
    for (const auto& c : cases) {
        kvwin32sim::setUserDefaultLCID(c.lcid);
        // _setmbcp returns 0 on success. The test stops otherwise, since the double-byte rows mean
        // nothing under the wrong code page.
        ASSERT_EQ(_setmbcp(c.codePage), 0);
        Bx_Str label;
        label.setFromUserInput(c.label);
        SCOPED_TRACE(std::string(c.label) + " language " + std::to_string(c.lcid));
        EXPECT_STREQ(Bx_Util::GetPromptDisplayLabel(label).data(), c.prompt);
        EXPECT_STREQ(Bx_Util::GetGeneralDisplayLabel(label).data(), c.general);
        EXPECT_STREQ(Bx_Util::GetCompareLabel(label).data(), c.compare);
        EXPECT_STREQ(Bx_Util::GetTranslatedKeyWordLabel(label).data(), c.translated);
        EXPECT_STREQ(Bx_Util::GetEnglishKeyWordLabel(label).data(), c.english);
    }
}

TEST_F(Util, KeywordOfAPhrase) {
    // A word with a comma marker is chosen first, then the first word that starts with a capital,
    // then simply the first word. So "one Two Three" gives "Two" and "two points" gives "two".
    struct Case {
        const char* phrase;
        const char* keyword;
    } cases[] = {
        {"select Entity", "Entity"}, {"first,F point", "first,F"},
        {"two points", "two"},       {"pick the Next,N one", "Next,N"},
        {"one Two Three", "Two"},    {"x,y Zed", "x,y"}, // the marker wins over a capital
        {"a b,c d", "b,c"},
    };
    for (const auto& c : cases) {
        // The prefix supplies a short local half, so the phrase under test lands in the English
        // half.
        Bx_Str label = Bx_Str("x _") + c.phrase;
        EXPECT_STREQ(Bx_Util::GetEnglishKeyWordLabel(label).data(), c.keyword) << c.phrase;
    }
}

TEST_F(Util, AddKeywordToKeywordList) {
    // An empty list takes the label unchanged. Otherwise the translated keyword goes to the end of
    // the local half and the English keyword to the end of the other, so "Yes No _Yes No" plus
    // "Undo,U" becomes "Yes No UNDO,U _Yes No Undo,U". A list without " _" has no place to split,
    // so the call returns 0 and leaves it alone.
    struct Case {
        LCID lcid;
        const char* list;
        const char* label;
        int ok;
        const char* result;
    } cases[] = {
        {0x0409, "", "first,F point _first,F point", 1, "first,F point _first,F point"},
        {0x0409, "Abc", "Undo,U", 0, "Abc"},
        {0x0409, "Largest _Largest", "first,F point _first,F point", 1,
         "Largest FIRST,F _Largest first,F"},
        {0x0409, "Yes No _Yes No", "Undo,U", 1, "Yes No UNDO,U _Yes No Undo,U"},
        {0x0411, "A _A", "\x95\x9d=Width,W _Width,W", 1, "A WIDTH,W _A Width,W"},
    };
    // Set once for the whole table because the Japanese label holds double-byte characters; the
    // other rows are plain ASCII and read the same under it.
    ASSERT_EQ(_setmbcp(932), 0);
    for (const auto& c : cases) {
        kvwin32sim::setUserDefaultLCID(c.lcid);
        Bx_Str list;
        list.setFromUserInput(c.list);
        Bx_Str label;
        label.setFromUserInput(c.label);
        EXPECT_EQ(Bx_Util::AddKeywordToKeywordList(list, label), c.ok) << c.label;
        EXPECT_STREQ(list.data(), c.result) << c.label;
    }
}

// ---------------------------------------------------------------------------------------------
// Break check

class Break : public Util {
protected:
    // Builds the expected line from the catalog by putting message 45 in place of the two
    // characters "%s" in message 191. If the catalog text had no "%s", replace would throw and
    // fail the test.
    static std::string breakMessage() {
        std::string text = cat(4, 191);
        text.replace(text.find("%s"), 2, cat(4, 45));
        return text + "\n";
    }
};

// The first call at 1000 only starts the timer, 1002 is still silent and 1003 reaches three
// seconds. From then on each call draws one character and a backspace; there are four characters,
// so the fifth call shows the first one again.
TEST_F(Break, SpinnerAfterThreeSeconds) {
    kvcrtsim::setClock(1000);
    EXPECT_EQ(Bx_Util::CheckBreak(), 0); // starts the timer
    kvcrtsim::advanceClock(2);
    EXPECT_EQ(Bx_Util::CheckBreak(), 0);
    EXPECT_EQ(transcript(), "");
    kvcrtsim::advanceClock(1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Bx_Util::CheckBreak(), 0);
    EXPECT_EQ(transcript(), "\\\b|\b/\b-\b\\\b");
}

// 86399 plus 3 seconds is 86402, which wraps to 2. The plain difference from the start time is
// then negative, yet it must count as three seconds and show the spinner.
TEST_F(Break, SpinnerAcrossMidnight) {
    kvcrtsim::setClock(86399); // 23:59:59 universal time
    EXPECT_EQ(Bx_Util::GetTime(), 86399);
    Bx_Util::CheckBreak();
    kvcrtsim::advanceClock(3);
    EXPECT_EQ(Bx_Util::GetTime(), 2);
    Bx_Util::CheckBreak();
    EXPECT_EQ(transcript(), "\\\b");
}

TEST_F(Break, StickyFlagWithOneMessage) {
    kvcrtsim::setClock(0);
    // Scripts two breaks, so that a call asking the host again while the flag is set would use up
    // the second one.
    korvsim::pushUserBreak(2);
    EXPECT_EQ(Bx_Util::CheckBreak(), 1);
    // Sticky without asking the host again: the second scripted break is still pending.
    EXPECT_EQ(Bx_Util::CheckBreak(), 1);
    EXPECT_EQ(Bx_Util::CheckBreak(), 1);
    EXPECT_EQ(transcript(), breakMessage());

    // Clearing the flag also writes a blank and a backspace, which is why " \b" stands between the
    // two messages. The next check then asks the host again and receives the second break.
    Bx_Util::ResetBreakFlag();
    EXPECT_EQ(Bx_Util::CheckBreak(), 1);
    EXPECT_EQ(Bx_Util::CheckBreak(), 1);
    EXPECT_EQ(transcript(), breakMessage() + " \b" + breakMessage());
    Bx_Util::ResetBreakFlag();
    EXPECT_EQ(Bx_Util::CheckBreak(), 0);
}

// The timer starts at 500, so both calls at 503 draw a character before the reset. The reset
// forgets both start time and position: the call at 503 starts anew, 505 is silent and 506 draws
// the first character.
TEST_F(Break, ResetBlanksTheSpinnerAndRestartsTheTimer) {
    kvcrtsim::setClock(500);
    Bx_Util::CheckBreak();
    kvcrtsim::advanceClock(3);
    Bx_Util::CheckBreak();
    Bx_Util::CheckBreak();
    Bx_Util::ResetBreakFlag();
    EXPECT_EQ(transcript(), "\\\b|\b \b");
    korvsim::clearTranscript();
    Bx_Util::CheckBreak(); // the timer starts again here
    kvcrtsim::advanceClock(2);
    Bx_Util::CheckBreak();
    EXPECT_EQ(transcript(), "");
    kvcrtsim::advanceClock(1);
    Bx_Util::CheckBreak(); // from the first character again
    EXPECT_EQ(transcript(), "\\\b");

    // ResetTimer alone keeps the spinner's position.
    Bx_Util::ResetTimer();
    // This call starts the timer again, and three seconds later the second character appears,
    // because only the start time was dropped.
    Bx_Util::CheckBreak();
    kvcrtsim::advanceClock(3);
    Bx_Util::CheckBreak();
    EXPECT_EQ(transcript(), "\\\b|\b");
}

// Turning the timer off silences the spinner however long the wait, but the host is still asked
// for breaks and the message still appears.
TEST_F(Break, TimerOffShowsNoSpinner) {
    Bx_Util::SetProcessTimerOff();
    EXPECT_EQ(Bx_Util::ProcessTimerOn(), 0);
    kvcrtsim::setClock(0);
    Bx_Util::CheckBreak();
    kvcrtsim::advanceClock(100);
    EXPECT_EQ(Bx_Util::CheckBreak(), 0);
    korvsim::pushUserBreak();
    EXPECT_EQ(Bx_Util::CheckBreak(), 1);
    Bx_Util::ResetBreakFlag(); // nothing to blank
    EXPECT_EQ(Bx_Util::CheckBreak(), 0);
    EXPECT_EQ(transcript(), breakMessage());
    Bx_Util::SetProcessTimerOn();
    EXPECT_EQ(Bx_Util::ProcessTimerOn(), 1);
}

TEST_F(Break, TimeOfDayFromTheRuntimeClock) {
    // Five whole days are added to show that they drop out: only 13:07:09 remains, which is 47229
    // seconds.
    kvcrtsim::setClock(5 * 86400 + 13 * 3600 + 7 * 60 + 9);
    EXPECT_EQ(Bx_Util::GetTime(), 13 * 3600 + 7 * 60 + 9);
}

} // namespace
