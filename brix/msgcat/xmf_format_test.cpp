/*
 * Compares the formatter with the system's snprintf or with texts written out here. formatSized is
 * the common path: it turns variadic arguments into a va_list for xmf_snprintf and watches a guard
 * byte after the buffer. format calls it with a large buffer, and expectLikePrintf sets that
 * result against reference. Recorder stands in for a va_list and is handed to xmfFormat directly,
 * which shows the types asked for and the counts stored. A va_list is read by the types the format
 * names, so the arguments of a valid format here must match it.
 */
#include "xmf.h"
#include "xmf_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

struct Result {
    int n;
    std::string text;
};

Result formatSized(size_t size, const char* format, ...) {
    // One byte more than the formatter is told of, filled with '#': a write past size changes the
    // last one. The fill also means that an empty text was really ended by the formatter.
    std::vector<char> buf(size + 1, '#');
    va_list args;
    va_start(args, format);
    int n = xmf_snprintf(buf.data(), size, format, args);
    va_end(args);
    EXPECT_EQ(buf[size], '#') << "wrote past " << size << " bytes for "
                              << (format ? format : "(null)");
    // The text as written, with any NUL a %c put in it.
    return {n, n > 0  ? std::string(buf.data(), static_cast<size_t>(n))
               : size ? std::string(buf.data())
                      : std::string()};
}

// Big enough for every case here.
template <typename... Args> Result format(const char* fmt, Args... args) {
    // Passing through "..." promotes the arguments as in a printf call: a char arrives as an int
    // and a float as a double.
    return formatSized(8192, fmt, args...);
}

template <typename... Args> std::string reference(const char* fmt, Args... args) {
    std::vector<char> buf(8192);
    // snprintf returns the full length even when it cuts, so a reference text has to stay below
    // 8192 bytes for the string built from it to lie inside the buffer.
    int n = std::snprintf(buf.data(), buf.size(), fmt, args...);
    return std::string(buf.data(), static_cast<size_t>(std::max(n, 0)));
}

template <typename... Args> void expectLikePrintf(const char* fmt, Args... args) {
    Result r = format(fmt, args...);
    std::string want = reference(fmt, args...);
    EXPECT_EQ(r.text, want) << fmt;
    // Compared with the length of the string, not with strlen, so that a NUL from %c with 0
    // counts.
    EXPECT_EQ(r.n, static_cast<int>(want.size())) << fmt;
}

TEST(XmfFormat, UnnumberedDirectivesFormatLikePrintf) {
    const char* intFormats[] = {"[%d]",  "[%i]",   "[%5d]",   "[%-5d]",  "[%05d]",  "[%+d]",
                                "[% d]", "[%+ d]", "[%.0d]",  "[%.3d]",  "[%8.3d]", "[%-08d]",
                                "[%hd]", "[%x]",   "[%#x]",   "[%#X]",   "[%#o]",   "[%#.0o]",
                                "[%o]",  "[%u]",   "[%08x]",  "[%#08x]", "[%#.0x]", "[%+u]",
                                "[%c]",  "[%3c]",  "[%-3c|]", "[%hu]",   "[%.5x]",  "[% 05d]"};
    // The values also reach narrowing and sign edges: 123456 as %hd keeps its low 16 bits and
    // gives -7616, and INT_MIN has no positive int counterpart.
    for (const char* f : intFormats)
        for (int v : {0, 7, -42, 65, 123456, INT_MIN, INT_MAX})
            expectLikePrintf(f, v);
    // LONG_MIN and -1 under %lx, %lo and %lu check that the whole long is read, not just an int's
    // worth of it.
    for (const char* f : {"[%ld]", "[%-+12ld]", "[%lx]", "[%#lo]", "[%lu]"})
        for (long v : {0L, -1L, LONG_MIN, LONG_MAX})
            expectLikePrintf(f, v);
    const char* doubleFormats[] = {"[%f]",    "[%.2f]",   "[%10.3f]", "[%-10.1f]", "[%010.2f]",
                                   "[%+f]",   "[% e]",    "[%E]",     "[%.0e]",    "[%#.0f]",
                                   "[%g]",    "[%G]",     "[%#g]",    "[%.12g]",   "[%012g]",
                                   "[%+.3e]", "[%-12g|]", "[%lf]",    "[%Lf]"};
    // Infinities and NaN are here because the 0 flag must pad them with blanks, and -0.0 because
    // its sign has to be kept.
    for (const char* f : doubleFormats)
        for (double v : std::initializer_list<double>{0.0, -0.0, 1.5, -2.25, 1e-7, 123456789.125,
                                                      1e300, DBL_MIN, HUGE_VAL, -HUGE_VAL, NAN}) {
            // The system's %Lf reads a long double, so giving it these doubles would be undefined;
            // the reference is made with %f.
            if (std::string(f) == "[%Lf]") {
                // L takes a double here.
                EXPECT_EQ(format(f, v).text, reference("[%f]", v));
                continue;
            }
            expectLikePrintf(f, v);
        }
    for (const char* f : {"[%s]", "[%8s]", "[%-8s|]", "[%.2s]", "[%08s]", "[%.0s]"})
        for (const char* v : {"", "text", "a longer text"})
            expectLikePrintf(f, v);
    int x = 0;
    // A null pointer is shown as the text "(nil)", padded with blanks even under the 0 flag, while
    // others go the integer way with a 0x prefix.
    for (const char* f : {"[%p]", "[%20p]", "[%-20p|]", "[%+p]", "[%.20p]", "[%020p]"}) {
        expectLikePrintf(f, static_cast<void*>(&x));
        expectLikePrintf(f, static_cast<void*>(nullptr));
    }
    // A null text as the system's printf shows it.
    const char* null = nullptr;
    // "(null)" has six characters. A precision below six gives an empty text instead of a part of
    // it, so %8.3s leaves eight blanks.
    EXPECT_EQ(format("[%s|%.3s|%.8s|%8.3s]", null, null, null, null).text,
              "[(null)||(null)|        ]");
    expectLikePrintf("100%% of %d%%", 3);
    expectLikePrintf("%d %s %c %f %x", 1, "two", '3', 4.0, 5u);
}

// Reals are converted without the system's printf: every digit, rounding (ties included), the
// exponent and the trailing zeros of g must still be the system's, at every precision.
TEST(XmfFormat, RealsConvertLikePrintfAtEveryPrecision) {
    // Chosen around rounding and form changes. 0.5 and 2.5 are exact ties and go to the even
    // digit, 0 and 2, under %.0f; 0.95 is stored slightly below its decimal value, so %.1f gives
    // 0.9. For %g, 999999.5 rounds up to 1e+06, and 1e-4 stays 0.0001 while 1e-5 becomes 1e-05.
    const double values[] = {0.0,
                             -0.0,
                             0.5,
                             1.5,
                             2.5,
                             0.125,
                             0.375,
                             1.0 / 3,
                             -2.0 / 3,
                             9.5,
                             99.5,
                             0.05,
                             0.0005,
                             9.9999999,
                             999999.5,
                             1234567.0,
                             1e15,
                             1e16,
                             123456789012345678.0,
                             1e-5,
                             1e-4,
                             0.00012345,
                             5e-324,
                             DBL_MIN,
                             DBL_MAX,
                             -DBL_MAX,
                             3.14159265358979,
                             2.718281828459045,
                             1e21,
                             1e22,
                             1e100,
                             1e-100,
                             12.5,
                             0.95,
                             1e6,
                             1e7,
                             100000.0,
                             999999.0,
                             9999995.0};
    char format[16];
    for (const char* conv : {"f", "e", "E", "g", "G"})
        for (int precision : {-1, 0, 1, 2, 3, 5, 6, 10, 15, 17, 20, 40}) {
            // -1 means no precision in the format, which must act as 6; otherwise 17 and "g" build
            // "%.17g".
            if (precision < 0)
                std::snprintf(format, sizeof format, "%%%s", conv);
            else
                std::snprintf(format, sizeof format, "%%.%d%s", precision, conv);
            for (double v : values)
                expectLikePrintf(format, v);
        }
    // Sign flags and padding are added around the converted digits, so they are tried apart from
    // the precisions.
    for (const char* f : {"%+.3f", "% .2e", "%+g", "% G", "%-+14.4e|", "%+012.3f", "% 012g"})
        for (double v : values)
            expectLikePrintf(f, v);
}

// A star may name its own argument. "[%1$*2$d]" with 42 and 6 prints argument 1 in the width given
// by argument 2. A negative width means left alignment in its absolute value, and a negative
// precision counts as none, so 3.14159 with -1 prints six decimals.
TEST(XmfFormat, NumberedArgumentsReorderWidthsAndPrecisions) {
    struct Case {
        Result got;
        const char* want;
    } cases[] = {
        {format("%2$s %1$s", "a", "b"), "b a"},
        {format("%1$s %2$s", "a", "b"), "a b"},
        {format("%3$s-%1$d-%2$.1f", 7, 2.25, "x"), "x-7-2.2"},
        {format("[%1$*2$d]", 42, 6), "[    42]"},
        {format("[%2$*1$d]", 6, 42), "[    42]"},
        {format("[%1$-*2$d]", 42, 6), "[42    ]"},
        {format("[%1$*2$d]", 42, -6), "[42    ]"},
        {format("[%3$*1$.*2$f]", 8, 2, 3.14159), "[    3.14]"},
        {format("[%1$.*2$f]", 3.14159, -1), "[3.141590]"},
        {format("[%2$s|%1$c]", 'z', "s"), "[s|z]"},
        // An unnumbered directive after a numbered one takes the argument after it.
        {format("%1$s %s", "a", "b"), "a b"},
        // Unnumbered stars come before their value.
        {format("[%*d]", 5, 42), "[   42]"},
        {format("[%-*d]", 5, 42), "[42   ]"},
        {format("[%*d]", -5, 42), "[42   ]"},
        {format("[%.*f]", 2, 3.14159), "[3.14]"},
        {format("[%*.*f]", 7, 1, 2.25), "[    2.2]"},
        {format("[%.*f]", -3, 0.5), "[0.500000]"},
        {format("[%*s|%s]", 3, "a", "b"), "[  a|b]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got.text, c.want);
        EXPECT_EQ(c.got.n, static_cast<int>(std::string(c.want).size()));
    }
    // The same numbered formats as the system's printf gives them.
    expectLikePrintf("%3$s|%1$+05d|%2$-8.3e|", 42, 0.125, "str");
    expectLikePrintf("[%2$*1$s]", 9, "wide");
    // Precision 4 makes ff into 00ff, the prefix makes it 0x00ff, and four blanks fill the width
    // of 10.
    expectLikePrintf("[%1$#*2$.*3$x]", 255u, 10, 4);
}

// Numbers must cover 1 to the count of values and stars, each taken once. "%2$d" counts one
// argument, so number 2 is out of range; in "%s %1$s" the second directive takes number 1 again.
// "%lld" fails because a single length letter is read and the second l is no conversion.
TEST(XmfFormat, InvalidFormatsGiveMinusOneAndAnEmptyText) {
    const char* invalid[] = {
        "%1$d %*d",  // unnumbered star in a numbered format
        "%1$*d",     // unnumbered star of a numbered directive
        "%2$d",      // argument 1 never taken
        "%1$d %3$d", // gap
        "%1$s %1$s", // two directives, one number
        "%s %1$s",   // the second takes 1 again: 2 is missing
        "%0$d",      // numbers count from 1
        "%*0$d",     // likewise for stars
        "%y",        // unknown conversion characters
        "%F",        "%a", "%lld", "%hhd", "%5%", "%1$%", "%C", "%S", "%Z",
        "abc%", // a lone "%" at the end
        "%",         "%-", "%.",   "%10",  "%l",
    };
    for (const char* f : invalid) {
        // No arguments are passed, which works only because an invalid format is refused before
        // any is fetched. A valid directive added to this list would read arguments that are not
        // there.
        Result r = formatSized(16, f);
        EXPECT_EQ(r.n, -1) << f;
        EXPECT_EQ(r.text, "") << f;
    }
    Result noFormat = formatSized(8, nullptr);
    EXPECT_EQ(noFormat.n, -1);
    EXPECT_EQ(noFormat.text, "");
}

// Records what the formatter asks for.
class Recorder final : public XmfArgSource {
public:
    std::vector<XmfArgKind> asked;
    int store = 0;
    // The second element lies right after the one %hn writes to; a store as wide as an int would
    // change its 77.
    short shortStore[2] = {0, 77};
    long longStore = 0;

    // The value depends on the kind alone. Pointer kinds lead to the members above, so an object
    // must outlive the format call that uses it.
    XmfArgValue next(XmfArgKind kind) override {
        asked.push_back(kind);
        XmfArgValue v{};
        switch (kind) {
        case XmfArgKind::String:
            v.s = "s";
            break;
        case XmfArgKind::Double:
            v.d = 1.5;
            break;
        case XmfArgKind::IntPointer:
            v.pi = &store;
            break;
        case XmfArgKind::ShortPointer:
            v.ps = &shortStore[0];
            break;
        case XmfArgKind::LongPointer:
            v.pl = &longStore;
            break;
        default:
            // Stars are asked for as Int, so they get a width or precision of 3.
            v.i = 3;
            break;
        }
        return v;
    }
};

// The order asked is that of the argument numbers, not of the text: "%3$s %1$d %2$f" asks for the
// int first and the string last. An h does not change the kind of an integer, since the value
// arrives promoted and is narrowed later.
TEST(XmfFormat, ArgumentsAreFetchedInNumberOrderWithTheirTypes) {
    using K = XmfArgKind;
    struct Case {
        const char* format;
        std::vector<K> kinds;
    } cases[] = {
        {"%3$s %1$d %2$f", {K::Int, K::Double, K::String}},
        {"%*.*s %lu %p", {K::Int, K::Int, K::String, K::UnsignedLong, K::Pointer}},
        {"%2$*1$ld %3$hx %4$c", {K::Int, K::Long, K::Unsigned, K::Int}},
        {"%n %hn %ln %e", {K::IntPointer, K::ShortPointer, K::LongPointer, K::Double}},
        {"%1$s %1$s", {}}, // invalid: nothing is fetched
        {"no directives %%", {}},
    };
    char out[64];
    for (const auto& c : cases) {
        // A new Recorder for each case, as the kinds asked add up.
        Recorder r;
        xmfFormat(out, sizeof out, c.format, r);
        EXPECT_EQ(r.asked, c.kinds) << c.format;
    }
}

TEST(XmfFormat, CountDirectivesStoreWhatWasWrittenSoFar) {
    Recorder r;
    char out[64];
    // The counts are taken where the directives stand: 3 after "abc", 6 after " de", 7 after "f".
    // The directives themselves print nothing, so the total is 8.
    EXPECT_EQ(xmfFormat(out, sizeof out, "abc%n de%hnf%lnx", r), 8);
    EXPECT_STREQ(out, "abc defx");
    EXPECT_EQ(r.store, 3);
    EXPECT_EQ(r.shortStore[0], 6);
    EXPECT_EQ(r.shortStore[1], 77); // a short, not an int
    EXPECT_EQ(r.longStore, 7);

    int seen = -1;
    // Argument 1 is fetched first, but its directive comes second in the text, so it stores 4, the
    // length of "four".
    EXPECT_EQ(format("%2$s%1$n|", &seen, "four").text, "four|");
    EXPECT_EQ(seen, 4);
    // After a cut the count is what the buffer holds.
    Result cutShort = formatSized(4, "abcdef%n", &seen);
    EXPECT_EQ(cutShort.text, "abc");
    EXPECT_EQ(seen, 3);
}

// The returned length is that of the text kept, unlike snprintf, which gives the length an uncut
// text would have. "hello-12345" in 8 bytes leaves room for 7 and returns 7, not 11.
TEST(XmfFormat, BoundedOutputCutsToFit) {
    struct Case {
        Result got;
        const char* want;
    } cases[] = {
        {formatSized(8, "%s-%d", "hello", 12345), "hello-1"},
        {formatSized(6, "%s-%d", "hello", 12345), "hello"},
        {formatSized(1, "%s-%d", "hello", 12345), ""},
        {formatSized(3, "%2$s%1$s", "x", "world"), "wo"},
        {formatSized(5, "%%%%%%"), "%%%"},
        {formatSized(4, "%8d", 5), "   "},
        {formatSized(5, "%-8d|", 5), "5   "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got.text, c.want);
        EXPECT_EQ(c.got.n, static_cast<int>(std::string(c.want).size()));
    }
    // Nothing at all for size 0.
    Result none = formatSized(0, "%s", "text");
    // Here formatSized checks the very first byte as its guard.
    EXPECT_EQ(none.n, 0);

    // Widths and precisions far beyond the buffer stay inside it, and quickly.
    Result wide = formatSized(16, "%2000000000d", 5);
    EXPECT_EQ(wide.text, std::string(15, ' '));
    Result precise = formatSized(16, "%.2000000000d", 5);
    EXPECT_EQ(precise.text, std::string(15, '0'));
    Result star = formatSized(16, "%*s", INT_MAX, "x");
    EXPECT_EQ(star.text, std::string(15, ' '));
    // Negating INT_MIN does not fit an int; the formatter does it in a long long. The digit and 14
    // blanks use up the room, and the "|" is dropped.
    Result leftStar = formatSized(16, "%*d|", INT_MIN, 1); // left-aligned, 2^31 wide
    EXPECT_EQ(leftStar.text, "1" + std::string(14, ' '));
    // The conversion itself stops at 1100 decimals, and the rest are added as a limited fill of
    // zeros.
    Result fraction = formatSized(16, "%.2000000000f", 0.5);
    EXPECT_EQ(fraction.text, "0.5" + std::string(12, '0'));
    // The temporary string lives to the end of this full expression, so its pointer is valid
    // during the call.
    Result longText = formatSized(2048, "%s%s", std::string(3000, 'a').c_str(), "b");
    EXPECT_EQ(longText.text, std::string(2047, 'a'));
    EXPECT_EQ(longText.n, 2047);
}

// A double has at most 1074 decimals that can differ from zero, reached by 5e-324, so digits
// beyond the 1100 converted are filled in as zeros. They go before the exponent for e: "%.2000e"
// gets 900 of them there. Plain g drops trailing zeros and gets none, "%#g" keeps them, infinities
// and NaN get none, and "%+.1101f" needs just one.
TEST(XmfFormat, LargePrecisionsKeepTheExactDigits) {
    for (const char* f : {"%.3000f", "%.2000e", "%#.1500g", "%.1500g", "%#.1200G", "%+.1101f"})
        for (double v : std::initializer_list<double>{1.0 / 3, 1e-300, 5e-324, -2.5, 1.7e308, 0.0,
                                                      HUGE_VAL, NAN})
            expectLikePrintf(f, v);
    // Sign, digit, point and 1200 decimals make 1203 characters, so 297 zeros go between the minus
    // sign and the 1.
    expectLikePrintf("[%01500.1200f]", -1.25);
    expectLikePrintf("[%-1500.1200e]", 1.25);
}

// xmf_sprintf is told no size, so out has to be large enough for the whole text. The lambda
// supplies the va_list that the function takes.
TEST(XmfFormat, UnboundedFormatterForOutsideCallers) {
    auto call = [](char* out, const char* fmt, ...) {
        va_list args;
        va_start(args, fmt);
        int n = xmf_sprintf(out, fmt, args);
        va_end(args);
        return n;
    };
    char out[64];
    EXPECT_EQ(call(out, "%2$s %1$s %3$d%%", "a", "b", 10), 7);
    EXPECT_STREQ(out, "b a 10%");
    // A refused format still writes the NUL, so the text of the call before does not remain in
    // out.
    EXPECT_EQ(call(out, "%2$d"), -1);
    EXPECT_STREQ(out, "");
}

} // namespace
