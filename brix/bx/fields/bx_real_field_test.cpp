/*
 * Drives real, angle and percentage fields against the simulated host in korvsim and compares
 * values, results, callbacks and command-line texts with fixed expectations. The first tests call
 * a field's own methods; the later ones queue answers, run a command or the field's keyword
 * prompt, and then read back what the host was asked and what it displayed. Answers have to be
 * queued before the prompt that consumes them. The answer queue, transcript, prompt log and system
 * variables live outside the fields, so the prompt tables call korvsim::reset() before each row.
 */
#include "bx_real_field.h"

#include "bx_angle_field.h"
#include "bx_command.h"
#include "bx_field_testkit.h"
#include "bx_percentage_field.h"
#include "bx_util.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using bxfield::FieldTest;
using bxfield::promptTexts;
using Strings = std::vector<std::string>;

// A binding to a host real variable with fixed bounds, counting its reads and writes.
class HostReal : public Bx_SystemVariable {
public:
    // The bounds are kept here and not taken from the host, so a test can put the variable outside
    // them through korvsim without changing what the field sees as its range.
    HostReal(const char* name, double minVal, double maxVal)
        : Bx_SystemVariable(Bx_Str(name), 0), mMin(minVal), mMax(maxVal) {}

    // Counts the call before asking the host, so a failed read counts too. A missing variable or
    // one that is not a real gives 0 and leaves out untouched.
    int getReal(double& out) override {
        ++reads;
        resbuf rb{};
        if (kds_getvar(name().data(), &rb) != KV_NORM || rb.restype != KV_T_REAL)
            return 0;
        out = rb.resval.rreal;
        return 1;
    }
    // Counted before the host is called: an unchanged count proves that no write was even tried,
    // not just that none succeeded.
    int setReal(double value) override {
        ++writes;
        resbuf rb{};
        rb.restype = KV_T_REAL;
        rb.resval.rreal = value;
        return kds_setvar(name().data(), &rb) == KV_NORM ? 1 : 0;
    }
    // The bounds do succeed, so a bound field takes them for its own: HostReal("BXREAL", 0, 10)
    // yields minVal() 0 and maxVal() 10.
    int getMinReal(double& out) override {
        out = mMin;
        return 1;
    }
    int getMaxReal(double& out) override {
        out = mMax;
        return 1;
    }
    // This binding carries a real value only. The accessors for other types answer 0, the same
    // result getReal gives when it has nothing to hand over, and leave their output arguments
    // alone.
    int getLong(long&) override { return 0; }
    int getPoint(KvGePoint3d&) override { return 0; }
    int getText(Bx_Str&) override { return 0; }
    int getShort(short&) override { return 0; }
    int setLong(long) override { return 0; }
    int setPoint(const KvGePoint3d&) override { return 0; }
    int setText(const Bx_Str&) override { return 0; }
    int setShort(int) override { return 0; }
    int getMinShort(short&) override { return 0; }
    int getMaxShort(short&) override { return 0; }

    // Building a bound field already takes the variable's current value, so tests note the count
    // first and compare the difference instead of expecting an absolute number.
    int reads = 0;
    int writes = 0;

private:
    double mMin;
    double mMax;
};

// Builds the expected texts from numbered messages through cat(4, n), so a test names the message
// it expects and adds only the numbers and punctuation around it.
class RealField : public FieldTest {
protected:
    // Each search starts where the previous fragment ended, so two equal fragments need two
    // separate occurrences. Other text may stand between them, and an empty list passes, which
    // rows without expected output rely on.
    static bool showsInOrder(const Strings& fragments) {
        size_t at = 0;
        for (const auto& f : fragments) {
            at = korvsim::transcript().find(f, at);
            // Has to come before the addition below: npos plus a length would wrap round to a
            // small position and the search would go on as if the fragment had been found.
            if (at == std::string::npos)
                return false;
            at += f.size();
        }
        return true;
    }
    // An error line is the prefix message 4:1, the message itself and a newline; error(22), for
    // example, is what an out-of-range LISP argument produces ahead of the reason.
    static std::string error(int n) { return cat(4, 1) + cat(4, n) + "\n"; }
    // The reason between two finite bounds, as the drawing's number format writes them.
    static std::string between(const std::string& lo, const std::string& hi) {
        // Ends with a period but no newline, since inRange returns the reason that way. Tests that
        // look at the command line add the newline themselves.
        return cat(4, 142) + lo + cat(4, 143) + hi + ".";
    }
    static std::string largest() { return "Largest"; }
    static std::string smallest() { return "Smallest"; }
};

// --- Construction, bounds, value -------------------------------------------------------------

TEST_F(RealField, ConstructionCorrectsInconsistentArguments) {
    // The first three numbers go to the constructor, the next three are the state expected from
    // it, and asserts is the number of corrections reported on the way.
    struct Row {
        double minVal, maxVal, defaultValue;
        double min, max, value;
        size_t asserts;
    };
    // In the first row the maximum 5 lies below the minimum 10 and becomes 10, then the value 3 is
    // raised to 10: two corrections, two asserts. The unset value in the third row lies above the
    // maximum 10 but is neither moved nor reported.
    const Row rows[] = {
        {10, 5, 3, 10, 10, 10, 2},
        {0, 10, 20, 0, 10, 10, 1},
        {0, 10, BX_REAL_UNSET, 0, 10, BX_REAL_UNSET, 0},
        // Bounds beyond the open limits are kept as passed here.
        {-1e9, 1e9, 5, -1e9, 1e9, 5, 0},
    };
    for (const auto& r : rows) {
        // The list outlives a row, so without clearing it a row would also count the asserts of
        // the rows before it.
        asserts().clear();
        Bx_Real f("N", "N", r.minVal, r.maxVal, r.defaultValue, Bx_Real::BX_ZERO_ALLOWED);
        EXPECT_EQ(f.minVal(), r.min);
        EXPECT_EQ(f.maxVal(), r.max);
        EXPECT_EQ(f.value(), r.value);
        EXPECT_EQ(asserts().size(), r.asserts);
        // reset() goes back to the default as it was passed, not as corrected: the first row shows
        // 10 after construction and 3 here, although 3 is outside its bounds of 10 to 10.
        f.reset();
        EXPECT_EQ(f.value(), r.defaultValue);
    }
}

// Moving a bound never moves the value. With bounds 10 to 20 the constructor raises the default 5
// to 10; setMaxVal(5) then pulls the minimum down to 5 and returns 2, yet the value stays 10, now
// above the maximum.
TEST_F(RealField, SettersAndTheirResults) {
    enum Op { Min, Max, Default };
    struct Row {
        double minVal, maxVal;
        Op op;
        double arg;
        int result;
        double min, max, value;
    };
    // A new bound equal to the opposite one is no conflict: setMinVal(10) on 0 to 10 returns 1,
    // while setMinVal(7) on 0 to 5 has to raise the maximum to 7 and returns 2.
    const Row rows[] = {
        {0, 10, Min, -1e9, 1, -BX_REAL_NO_LIMIT, 10, 5},
        {0, 10, Max, 1e9, 1, 0, BX_REAL_NO_LIMIT, 5},
        {0, 10, Min, -BX_REAL_NO_LIMIT, 1, -BX_REAL_NO_LIMIT, 10, 5},
        {10, 20, Max, 5, 2, 5, 5, 10},
        {0, 5, Min, 7, 2, 7, 7, 5},
        {0, 10, Min, 10, 1, 10, 10, 5},
        {0, 10, Max, 0, 1, 0, 0, 5},
        // setDefault: 1 (not 0) when it stores nothing, 2 when it stores.
        {0, 10, Default, 20, 1, 0, 10, 5},
        {0, 10, Default, 7, 2, 0, 10, 7},
        {0, 10, Default, 10, 2, 0, 10, 10},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.arg);
        // The default is 5 in every row, so a row whose bounds exclude 5 starts from the corrected
        // value and its expected value must allow for that.
        Bx_Real f("N", "N", r.minVal, r.maxVal, 5, Bx_Real::BX_ZERO_ALLOWED);
        const int result = r.op == Min   ? f.setMinVal(r.arg)
                           : r.op == Max ? f.setMaxVal(r.arg)
                                         : f.setDefault(r.arg);
        EXPECT_EQ(result, r.result);
        EXPECT_EQ(f.minVal(), r.min);
        EXPECT_EQ(f.maxVal(), r.max);
        EXPECT_EQ(f.value(), r.value);
        // Setting bounds or a default is not an answer, so the field must still count as one
        // without a set value.
        EXPECT_FALSE(f.valueIsSet());
    }
}

// After setDefault(7) and setValue(3), reset() returns to 7 and not to the 5 given at
// construction. The refused setValue(11) then changes neither the value nor the callback count.
TEST_F(RealField, SetDefaultIsTheDefaultAndCallsNothing) {
    class Counting : public Bx_Real {
    public:
        Counting() : Bx_Real(Bx_Str("N"), Bx_Str("N"), 0, 10, 5, BX_ZERO_ALLOWED) {}
        void valueSetCB() override { ++set; }
        int set = 0;
    };
    Counting f;
    ASSERT_EQ(f.setDefault(7), 2);
    EXPECT_EQ(f.set, 0);
    ASSERT_EQ(f.setValue(3), 1);
    EXPECT_EQ(f.set, 1);
    EXPECT_TRUE(f.valueIsSet());
    f.reset();
    EXPECT_EQ(f.value(), 7);
    EXPECT_EQ(f.setValue(11), 0);
    EXPECT_EQ(f.value(), 7);
    EXPECT_EQ(f.set, 1);
}

// The bounds are checked before the zero rule: 0 in a field from 1 to 10 that refuses zero is
// answered with the bounds, not with message 4:181. An open side is left out of the reason unless
// the value lies beyond the open limit itself, as 2e8 does; the keyword then stands for the bound.
TEST_F(RealField, RangeReasons) {
    const double open = BX_REAL_NO_LIMIT;
    struct Row {
        const char* name;
        double minVal, maxVal;
        Bx_Real::ZeroFlag zero;
        double v;
        // Expected from both inRange forms and from setValue, which share the results 0 and 1.
        int in;
        std::string reason;
    };
    const Row rows[] = {
        {"zero band refused", -10, 10, Bx_Real::BX_ZERO_REFUSED, 0.00005, 0, cat(4, 181)},
        {"zero band below", -10, 10, Bx_Real::BX_ZERO_REFUSED, -0.00005, 0, cat(4, 181)},
        {"zero itself", -10, 10, Bx_Real::BX_ZERO_REFUSED, 0.0, 0, cat(4, 181)},
        {"edge of the band", -10, 10, Bx_Real::BX_ZERO_REFUSED, 0.0001, 1, ""},
        {"zero allowed", -10, 10, Bx_Real::BX_ZERO_ALLOWED, 0.00005, 1, ""},
        {"unset", 1, 10, Bx_Real::BX_ZERO_REFUSED, BX_REAL_UNSET, 1, ""},
        {"zero outside the bounds", 1, 10, Bx_Real::BX_ZERO_REFUSED, 0.0, 0,
         between("1.0000", "10.0000")},
        {"two finite bounds", 1, 10, Bx_Real::BX_ZERO_ALLOWED, 20, 0, between("1.0000", "10.0000")},
        {"finite bounds, below", 1, 10, Bx_Real::BX_ZERO_ALLOWED, 0.5, 0,
         between("1.0000", "10.0000")},
        {"open above, value below", 1, open, Bx_Real::BX_ZERO_ALLOWED, 0.5, 0,
         cat(4, 158) + "1.0000"},
        {"open above, value above", 1, open, Bx_Real::BX_ZERO_ALLOWED, 2e8, 0,
         cat(4, 154) + largest()},
        {"open below, value above", -open, 10, Bx_Real::BX_ZERO_ALLOWED, 20, 0,
         cat(4, 154) + "10.0000"},
        {"open below, value below", -open, 10, Bx_Real::BX_ZERO_ALLOWED, -2e8, 0,
         cat(4, 158) + smallest()},
        {"both open", -open, open, Bx_Real::BX_ZERO_ALLOWED, 5, 1, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Bx_Real f("N", "N", r.minVal, r.maxVal, 5, r.zero);
        // Starts with a known text because an accepted value must leave the caller's reason as it
        // was, not empty it.
        Bx_Str reason("keep");
        EXPECT_EQ(f.inRange(r.v, reason), r.in);
        EXPECT_EQ(f.inRange(r.v), r.in);
        EXPECT_STREQ(reason.data(), r.in ? "keep" : r.reason.c_str());
        // setValue refuses what inRange refuses.
        EXPECT_EQ(f.setValue(r.v), r.in);
    }
}

// Angles are held in radians but reported in the drawing's units, so a bound of M_PI / 2 reads
// "90". Percentages are held as the number before the sign: 12.5 reads "12.5000%", not 0.125.
TEST_F(RealField, NumberTextsFollowTheFieldsKind) {
    Bx_Percentage pct("P", "P", 0, 100, 12.5, Bx_Real::BX_ZERO_ALLOWED);
    Bx_Str reason;
    EXPECT_EQ(pct.inRange(150, reason), 0);
    EXPECT_STREQ(reason.data(), between("0.0000%", "100.0000%").c_str());
    EXPECT_STREQ(pct.equation().data(), "P = 12.5000%");

    Bx_Angle angle("A", "A", 0, M_PI / 2, M_PI / 4, Bx_Real::BX_ZERO_ALLOWED);
    EXPECT_EQ(angle.inRange(M_PI, reason), 0);
    EXPECT_STREQ(reason.data(), between("0", "90").c_str());
    EXPECT_STREQ(angle.equation().data(), "A = 45");

    Bx_Real real("R", "R", 0, BX_REAL_NO_LIMIT, 2, Bx_Real::BX_ZERO_ALLOWED);
    // The label replaces the name "R" in the equation, and only its first part is used: neither
    // the short form after the comma nor the name after the underscore shows up.
    real.setKwdLabel("Laenge,L _Length");
    EXPECT_STREQ(real.equation().data(), "Laenge = 2.0000");
    // A value at the open limit is written as its keyword, not as 99999999.
    real.setValue(BX_REAL_NO_LIMIT);
    EXPECT_STREQ(real.equation().data(), "Laenge = Largest");
    // Arbitrary text takes precedence in the equation over the number stored just before.
    real.setArbitraryInputString("long");
    EXPECT_STREQ(real.equation().data(), "Laenge = long");
}

// Texts longer than twenty bytes (angle units with many decimals) come out whole in the
// default, the range reason and the equation.
TEST_F(RealField, LongNumberTextsAreKeptWhole) {
    // These two settings give the longest angle texts: degrees with minutes and seconds, and eight
    // places of precision.
    korvsim::setSysVarInt("AUNITS", 1);
    korvsim::setSysVarInt("AUPREC", 8);
    // Large enough for a long text, yet still above -BX_REAL_NO_LIMIT. At the limit itself the
    // bound would count as open, and the keyword would replace the number.
    const double lo = -99999990.0;
    Bx_Angle f("A", "A", lo, 0, lo, Bx_Real::BX_ZERO_ALLOWED);
    char expected[Bx_Util::kNumberTextSize];
    // The expected text comes from the same conversion at the drawing's precision, so this test
    // checks that nothing is cut off, not how the angle is formatted.
    Bx_Util::ConvertRadiansToString(lo, expected, -1);
    const std::string text = expected;
    // Without a text of more than twenty bytes the comparisons below would prove nothing, so the
    // test stops here if the settings no longer produce one.
    ASSERT_GT(text.size(), 20u) << text;
    EXPECT_EQ(std::string(f.equation().data()), "A = " + text);
    Bx_Str reason;
    EXPECT_EQ(f.inRange(1.0, reason), 0);
    EXPECT_EQ(std::string(reason.data()), cat(4, 142) + text + cat(4, 143) + "0d0'0.0000\".");

    Bx_Command cmd("CMD", BX_NO_SERVICES);
    cmd.setNext(f);
    korvsim::pushAnswers({""});
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(promptTexts(), Strings{"A <" + text + ">: "});
    // Enter gives back the exact stored number, not one read again from the rounded text in the
    // prompt.
    EXPECT_EQ(f.value(), lo);
}

// --- The command-line prompt -----------------------------------------------------------------

enum Mode { Interactive, Lisp };

// One run of a field's own prompt. call is used in Lisp mode only, and prompts counts how often
// the host was asked, which is 0 when the value comes from the LISP argument.
struct PromptCase {
    const char* name;
    double minVal, maxVal, defaultValue;
    Bx_Real::ZeroFlag zero;
    bool arbitrary;
    Mode mode;
    const char* call;
    std::vector<const char*> answers;
    int result;
    double value;
    Strings shown; // in this order on the command line
    size_t prompts;
};

// The same bad value ends differently by mode. Typed, 42 in a field from 0 to 10 shows the reason
// and asks again, so "7" is taken at a second prompt; from LISP it adds error 22 and cancels,
// since nobody can be asked again.
TEST_F(RealField, PromptFlow) {
    const auto Z = Bx_Real::BX_ZERO_ALLOWED;
    const auto NZ = Bx_Real::BX_ZERO_REFUSED;
    const double open = BX_REAL_NO_LIMIT;
    // Shown between the brackets in place of a number when the field has no value.
    const std::string none = cat(4, 182);
    const std::string finite = between("0.0000", "10.0000") + "\n";
    // "L" is accepted as short for Largest but gives 99999999, which a maximum of 10 rejects like
    // a typed number. A refused "<<" counts as one prompt because the host repeats the request by
    // itself. The LISP string holding a backslash still makes the host ask once, which is where ^C
    // arrives.
    const PromptCase cases[] = {
        {"a number",
         0,
         10,
         5,
         Z,
         false,
         Interactive,
         nullptr,
         {"7.5"},
         BX_FIELD_DONE,
         7.5,
         {"N <5.0000>: 7.5\n"},
         1},
        {"Enter takes the default",
         0,
         10,
         5,
         Z,
         false,
         Interactive,
         nullptr,
         {""},
         BX_FIELD_DONE,
         5,
         {"N <5.0000>: \n"},
         1},
        {"Enter on an unset field",
         0,
         10,
         BX_REAL_UNSET,
         Z,
         false,
         Interactive,
         nullptr,
         {""},
         BX_FIELD_DONE,
         BX_REAL_UNSET,
         {"N <" + none + ">: \n"},
         1},
        {"out of range",
         0,
         10,
         5,
         Z,
         false,
         Interactive,
         nullptr,
         {"42", "7"},
         BX_FIELD_DONE,
         7,
         {"N <5.0000>: 42\n", finite, "N <5.0000>: 7\n"},
         2},
        {"zero refused",
         -10,
         10,
         5,
         NZ,
         false,
         Interactive,
         nullptr,
         {"0", "1"},
         BX_FIELD_DONE,
         1,
         {"N <5.0000>: 0\n", cat(4, 181) + "\n", "N <5.0000>: 1\n"},
         2},
        {"largest with an open maximum",
         0,
         open,
         5,
         Z,
         false,
         Interactive,
         nullptr,
         {"Largest"},
         BX_FIELD_DONE,
         open,
         {"N <5.0000>: Largest\n"},
         1},
        {"largest beyond the limits",
         0,
         10,
         5,
         Z,
         false,
         Interactive,
         nullptr,
         {"L", "4"},
         BX_FIELD_DONE,
         4,
         {"N <5.0000>: L\n", finite, "N <5.0000>: 4\n"},
         2},
        {"smallest with an open minimum",
         -open,
         0,
         -5,
         Z,
         false,
         Interactive,
         nullptr,
         {"S"},
         BX_FIELD_DONE,
         -open,
         {},
         1},
        // Only the command's services make navigation keywords: the host refuses "<<" here.
        {"navigation without the service",
         0,
         10,
         5,
         Z,
         false,
         Interactive,
         nullptr,
         {"<<", "3"},
         BX_FIELD_DONE,
         3,
         {"N <5.0000>: <<\n", "N <5.0000>: 3\n"},
         1},
        {"navigation without the service is arbitrary text",
         0,
         10,
         5,
         Z,
         true,
         Interactive,
         nullptr,
         {"<<"},
         BX_FIELD_DONE,
         BX_REAL_UNSET,
         {"N <5.0000>: <<\n"},
         1},
        {"cancel",
         0,
         10,
         5,
         Z,
         false,
         Interactive,
         nullptr,
         {"^C"},
         BX_FIELD_CANCELLED,
         5,
         {"*Cancel*\n" + cat(4, 45) + "\n"},
         1},
        {"host error",
         0,
         10,
         5,
         Z,
         false,
         Interactive,
         nullptr,
         {"^E"},
         BX_FIELD_CANCELLED,
         5,
         {error(3)},
         1},
        {"from LISP", 0, 10, 5, Z, false, Lisp, "(FTEST 2.5)", {}, BX_FIELD_DONE, 2.5, {}, 0},
        {"nil from LISP takes the default",
         0,
         10,
         5,
         Z,
         false,
         Lisp,
         "(FTEST nil)",
         {},
         BX_FIELD_DONE,
         5,
         {},
         0},
        {"out of range from LISP",
         0,
         10,
         5,
         Z,
         false,
         Lisp,
         "(FTEST 42)",
         {},
         BX_FIELD_CANCELLED,
         5,
         {error(22), finite},
         0},
        {"zero from LISP",
         -10,
         10,
         5,
         NZ,
         false,
         Lisp,
         "(FTEST 0)",
         {},
         BX_FIELD_CANCELLED,
         5,
         {error(22), cat(4, 181) + "\n"},
         0},
        {"cancel inside LISP",
         0,
         10,
         5,
         Z,
         false,
         Lisp,
         "(FTEST \"\\\\\")",
         {"^C"},
         BX_FIELD_CANCELLED,
         5,
         {cat(4, 45) + "\n"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        korvsim::reset();
        for (const char* a : c.answers)
            korvsim::pushAnswers({a});
        // No row expects -1, so a body that was never run fails the comparisons below.
        int result = -1, set = -1;
        double value = -1;
        // Both modes share this body. The command and the field live only inside it, so the
        // results are copied out before they are destroyed.
        auto run = [&] {
            Bx_Command::kdsBegin();
            Bx_Command cmd("CMD", BX_NO_SERVICES);
            Bx_Real f("N", "N", c.minVal, c.maxVal, c.defaultValue, c.zero);
            f.setArbitraryInput(c.arbitrary ? 1 : 0);
            cmd.setNext(f);
            result = cmd.getUserInput(0);
            value = f.value();
            set = f.valueIsSet();
            Bx_Command::kdsEnd();
        };
        if (c.mode == Lisp)
            bxfield::asLisp(c.call, run);
        else
            run();
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(value, c.value);
        // Finishing marks the value set even when Enter merely took the default, and also when
        // that default was unset. A cancelled prompt leaves both the old value and the mark alone.
        EXPECT_EQ(set, c.result == BX_FIELD_DONE ? 1 : 0);
        EXPECT_TRUE(showsInOrder(c.shown)) << korvsim::transcript();
        EXPECT_EQ(korvsim::prompts().size(), c.prompts);
        // An answer left over means the prompt ended earlier than the row says, even if the value
        // happens to match.
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
        // Rows from LISP may have no prompt at all, so the first entry may be read only here.
        if (c.mode == Interactive) {
            EXPECT_EQ(korvsim::prompts()[0].keywords, "Largest Smallest _Largest Smallest");
            EXPECT_EQ(korvsim::prompts()[0].flags, c.arbitrary ? KV_INP_ARB : 0);
        }
    }
}

// Neither prompt shows brackets, but Enter still yields the limit. The default -2e8 of the second
// field is already raised to its minimum, -99999999, by the constructor, so that is what Enter
// returns.
TEST_F(RealField, ValueAtTheOpenLimitShowsNoDefault) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Real f("N", "N", 0, BX_REAL_NO_LIMIT, BX_REAL_NO_LIMIT, Bx_Real::BX_ZERO_ALLOWED);
    Bx_Real g("M", "M", -BX_REAL_NO_LIMIT, 0, -2e8, Bx_Real::BX_ZERO_ALLOWED);
    cmd.setNext(f);
    f.setNext(g);
    korvsim::pushAnswers({"", ""});
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(promptTexts(), (Strings{"N: ", "M: "}));
    EXPECT_EQ(f.value(), BX_REAL_NO_LIMIT);
    EXPECT_EQ(g.value(), -BX_REAL_NO_LIMIT);
    EXPECT_STREQ(f.equation().data(), "N = Largest");
}

TEST_F(RealField, NavigationWithTheCommandsServices) {
    Bx_Command cmd("CMD", BX_BIDIR_CLI | BX_ADV_OPTIONS);
    Bx_Real first("First", "FIRST", 0, 10, 1, Bx_Real::BX_ZERO_ALLOWED);
    Bx_Real second("Second", "SECOND", 0, 10, 2, Bx_Real::BX_ZERO_ALLOWED);
    Bx_Real spacing("Spacing", "SPACING", 0, 10, 3, Bx_Real::BX_ZERO_ALLOWED);
    cmd.setNext(first);
    first.setNext(second);
    cmd.setAdvanced(spacing);
    // ">>" cannot go forward from the first prompt; "<<" goes back to the first field, "??"
    // asks the advanced option and then the same field again.
    korvsim::pushAnswers({">>", "4", "<<", "??", "6", "5", "7"});
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(korvsim::prompts()[0].keywords,
              "?? << >> Largest Smallest _?? << >> Largest Smallest");
    EXPECT_EQ(promptTexts(), (Strings{"First <1.0000>: ", "First <1.0000>: ", "Second <2.0000>: ",
                                      "First <4.0000>: ", "Spacing <3.0000>: ", "First <4.0000>: ",
                                      "Second <2.0000>: "}));
    EXPECT_TRUE(shows(cat(4, 87) + "\n")) << transcript();
    EXPECT_EQ(first.value(), 5);
    EXPECT_EQ(spacing.value(), 6);
    EXPECT_EQ(second.value(), 7);
}

// The host is asked for arbitrary text even though no test line requests it, because "40%" is not
// a number to the host. The field therefore has to read the text itself, which is why "forty"
// comes back as a message and a second prompt.
TEST_F(RealField, Percentages) {
    struct Row {
        std::vector<const char*> answers;
        double value;
        size_t prompts;
        std::string shown;
    };
    // "40%" and "40" mean the same value, 40.0; the sign never scales the number.
    const Row rows[] = {
        {{"40%"}, 40.0, 1, ""},
        {{"40"}, 40.0, 1, ""},
        {{""}, 12.5, 1, ""},
        // Text that does not read: message 4:3 and a new prompt.
        {{"forty", "41%"}, 41.0, 2, "forty\n" + cat(4, 3) + "\n"},
        {{"150%", "99"}, 99.0, 2, "150%\n" + between("0.0000%", "100.0000%") + "\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.answers[0]);
        korvsim::reset();
        for (const char* a : r.answers)
            korvsim::pushAnswers({a});
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_Percentage f("Share", "SHARE", 0, 100, 12.5, Bx_Real::BX_ZERO_ALLOWED);
        cmd.setNext(f);
        ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
        EXPECT_EQ(f.value(), r.value);
        EXPECT_EQ(korvsim::prompts().size(), r.prompts);
        EXPECT_EQ(korvsim::prompts()[0].prompt, "Share <12.5000%>: ");
        EXPECT_EQ(korvsim::prompts()[0].flags, KV_INP_ARB);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
        EXPECT_TRUE(shows(r.shown)) << transcript();
    }
}

// The callback has three ways to step in: 1 is refused by the result 0, 2 by clearing accept, and
// 3 is replaced by 9, which is then stored. Both kinds of refusal simply lead to the next prompt,
// so the first run uses up all three answers.
TEST_F(RealField, VerifyCallbackSeesEveryAnswer) {
    class Verified : public Bx_Real {
    public:
        Verified() : Bx_Real(Bx_Str("N"), Bx_Str("N"), 0, BX_REAL_NO_LIMIT, 5, BX_ZERO_ALLOWED) {}
        int verifyCB(const Bx_Str& text, double& value, int& accept) override {
            // Recorded before any decision, so refused answers appear in the list as well.
            seen.push_back(text.data());
            if (value == 1)
                return 0;
            if (value == 2)
                accept = 0;
            if (value == 3)
                value = 9;
            return 1;
        }
        Strings seen;
    };
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Verified f;
    cmd.setNext(f);
    korvsim::pushAnswers({"1", "2", "3"});
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(f.value(), 9);
    korvsim::pushAnswers({"L", ""});
    // One run for each queued answer: the first stores the largest value, the second finds it as
    // its default and takes it with Enter. With the three prompts above that makes five.
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    // Numbers with the most decimals the host writes, the limit keywords with "%lf"; Enter on
    // the largest value hands over its label.
    EXPECT_EQ(f.seen,
              (Strings{"1.00000000", "2.00000000", "3.00000000", "99999999.000000", "Largest"}));
    EXPECT_EQ(korvsim::prompts().size(), 5u);
}

// A derived field asks the host its own way; a status the prompt does not know is warned
// about and asked again, and ends the prompt when input is not interactive.
TEST_F(RealField, RealValuePromptIsTheDerivedFieldsRequest) {
    class Odd : public Bx_Real {
    public:
        Odd() : Bx_Real(Bx_Str("N"), Bx_Str("N"), 0, 10, 5, BX_ZERO_ALLOWED) {}
        // Never reaches the simulated host, so no answers are queued for this test. The first call
        // returns an unexpected status and the second one succeeds.
        int realValuePrompt(const Bx_Str& prompt, double& value) override {
            asked.push_back(prompt.data());
            if (asked.size() == 1)
                return KV_REJECT;
            value = 3;
            return KV_NORM;
        }
        Strings asked;
    };
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Odd f;
    cmd.setNext(f);
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(f.asked, (Strings{"N <5.0000>: ", "N <5.0000>: "}));
    EXPECT_EQ(f.value(), 3);
    EXPECT_TRUE(shows(cat(4, 2) + cat(4, 21) + " -5003\n")) << transcript();

    // A fresh object, so its first request is rejected again. This time input counts as coming
    // from LISP, and the prompt must stop after that single request.
    Odd g;
    cmd.setNext(g);
    // Removes the output of the first half, so the error looked for below can only come from this
    // run.
    korvsim::clearTranscript();
    Bx_Command::setRxLispInput(1);
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_CANCELLED);
    // The flag is static and would otherwise stay on for the tests that follow.
    Bx_Command::setRxLispInput(0);
    EXPECT_TRUE(shows(error(4))) << transcript();
    EXPECT_EQ(g.asked.size(), 1u);
}

TEST_F(RealField, BoundToASystemVariable) {
    // The variable has to exist with a value before the field is built, because the constructor
    // reads its default from it.
    korvsim::defineSysVar("BXREAL", KV_T_REAL, false);
    korvsim::setSysVarReal("BXREAL", 2.5);
    HostReal var("BXREAL", 0, 10);
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Real f("N", "N", var, Bx_Real::BX_ZERO_ALLOWED);
    cmd.setNext(f);
    EXPECT_EQ(f.minVal(), 0);
    EXPECT_EQ(f.maxVal(), 10);
    // Until a value is set, each value() goes to the variable: two calls return 2.5 and then 3.5
    // and add exactly two reads.
    int before = var.reads;
    EXPECT_EQ(f.value(), 2.5);
    korvsim::setSysVarReal("BXREAL", 3.5);
    EXPECT_EQ(f.value(), 3.5);
    EXPECT_EQ(var.reads, before + 2);

    korvsim::pushAnswers({"6"});
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    // The prompt offers the variable's current 3.5, not the 2.5 it held when the field was built.
    EXPECT_EQ(promptTexts(), Strings{"N <3.5000>: "});
    // The command wrote the value back; the field no longer reads the variable.
    EXPECT_EQ(korvsim::sysVarReal("BXREAL"), 6.0);
    // A change made behind the field's back no longer matters once it has its own value: it stays
    // 6 and causes no read.
    korvsim::setSysVarReal("BXREAL", 1.0);
    before = var.reads;
    EXPECT_EQ(f.value(), 6.0);
    EXPECT_EQ(var.reads, before);

    // An unset value is never written.
    f.setValue(BX_REAL_UNSET);
    // Both the count and the host's value are checked, so the 1.0 stored above must survive.
    const int writes = var.writes;
    f.setSystemVariable();
    EXPECT_EQ(var.writes, writes);
    EXPECT_EQ(korvsim::sysVarReal("BXREAL"), 1.0);
}

// --- At an owner's keyword prompt ------------------------------------------------------------

struct OwnerCase {
    const char* name;
    double value;
    // When true, the prompt shows the field's value and Enter takes it; otherwise the brackets
    // stay empty and Enter chooses nothing.
    bool defaultField;
    bool promptForValue;
    bool percentage;
    std::vector<const char*> answers;
    int result;
    // The field's own keyword when it took a value or was named itself, otherwise the owner's
    // keyword. It is empty after Enter on a field that is not the default and after a cancel, and
    // holds the typed text when a percentage could not be read, leaving that text to the owner.
    const char* chosen;
    double stored;
    // Naming the field with "Length" sets the value only if promptForValue is off; otherwise the
    // owner still has to have the field ask for it.
    bool set;
    const char* prompt;
};

// Here the field answers for its owner: one prompt accepts the owner's keywords as well as a
// number for the field, and chosen tells the owner which of the two happened.
TEST_F(RealField, KeywordPromptAtTheOwner) {
    // Local names come first, then an underscore and the global names. The field puts its two
    // limit keywords in front of each half, which gives the combined list checked at the end.
    const char* list = "<< >> Length Arc _<< >> Length Arc";
    const OwnerCase cases[] = {
        {"a number", 4, false, true, false, {"5"}, BX_FIELD_DONE, "Length", 5, true, "Shape <>: "},
        {"Enter on a field that is not the default",
         4,
         false,
         true,
         false,
         {""},
         BX_FIELD_DONE,
         "",
         4,
         false,
         "Shape <>: "},
        {"Enter on the default field",
         4,
         true,
         true,
         false,
         {""},
         BX_FIELD_DONE,
         "Length",
         4,
         true,
         "Shape <4.0000>: "},
        {"the default field at an open limit",
         BX_REAL_NO_LIMIT,
         true,
         true,
         false,
         {""},
         BX_FIELD_DONE,
         "Length",
         BX_REAL_NO_LIMIT,
         true,
         "Shape : "},
        {"the owner's keyword",
         4,
         false,
         true,
         false,
         {"Arc"},
         BX_FIELD_DONE,
         "Arc",
         4,
         false,
         "Shape <>: "},
        {"navigation is the owner's",
         4,
         false,
         true,
         false,
         {"<<"},
         BX_FIELD_DONE,
         "<<",
         4,
         false,
         "Shape <>: "},
        {"the field's keyword asks for a value",
         4,
         false,
         true,
         false,
         {"Length"},
         BX_FIELD_DONE,
         "Length",
         4,
         false,
         "Shape <>: "},
        {"the field's keyword takes the default",
         4,
         true,
         false,
         false,
         {"Length"},
         BX_FIELD_DONE,
         "Length",
         4,
         true,
         "Shape <4.0000>: "},
        {"largest with an open maximum",
         4,
         false,
         true,
         false,
         {"Largest"},
         BX_FIELD_DONE,
         "Length",
         BX_REAL_NO_LIMIT,
         true,
         "Shape <>: "},
        {"out of range",
         4,
         false,
         true,
         false,
         {"-3", "2"},
         BX_FIELD_DONE,
         "Length",
         2,
         true,
         "Shape <>: "},
        {"a percentage",
         4,
         false,
         true,
         true,
         {"40%"},
         BX_FIELD_DONE,
         "Length",
         40,
         true,
         "Shape <>: "},
        {"a percentage text that does not read",
         4,
         false,
         true,
         true,
         {"forty"},
         BX_FIELD_DONE,
         "forty",
         4,
         false,
         "Shape <>: "},
        {"cancel", 4, false, true, false, {"^C"}, BX_FIELD_CANCELLED, "", 4, false, "Shape <>: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        korvsim::reset();
        for (const char* a : c.answers)
            korvsim::pushAnswers({a});
        Bx_Command cmd("CMD", BX_BIDIR_CLI);
        Bx_Real real("Length", "LENGTH", 0, BX_REAL_NO_LIMIT, c.value, Bx_Real::BX_ZERO_ALLOWED);
        Bx_Percentage pct("Length", "LENGTH", 0, BX_REAL_NO_LIMIT, c.value,
                          Bx_Real::BX_ZERO_ALLOWED);
        // Both kinds are built from the same arguments, and the row picks the one to test; all
        // later calls go through the base type.
        Bx_Real& f = c.percentage ? static_cast<Bx_Real&>(pct) : real;
        f.setKwdLabel("Length _Length");
        f.setIsDefaultField(c.defaultField ? 1 : 0);
        f.setPromptForValue(c.promptForValue ? 1 : 0);
        cmd.setNext(f);
        // A leftover text shows that the prompt clears chosen itself when nothing was chosen.
        Bx_Str chosen("stale");
        // Bx_Real declares keyWordPrompt protected, so the tests call it through the InputField
        // base, and the virtual call still reaches the field's version.
        EXPECT_EQ(static_cast<InputField&>(f).keyWordPrompt(list, "Shape ", chosen), c.result);
        EXPECT_STREQ(chosen.data(), c.chosen);
        EXPECT_EQ(f.value(), c.stored);
        EXPECT_EQ(f.valueIsSet(), c.set ? 1 : 0);
        ASSERT_FALSE(korvsim::prompts().empty());
        EXPECT_EQ(korvsim::prompts()[0].prompt, c.prompt);
        EXPECT_EQ(korvsim::prompts()[0].keywords,
                  " Largest Smallest << >> Length Arc _Largest Smallest << >> Length Arc ");
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
    }
}

// A number typed at the owner's prompt also answers the field's own prompt, so the first
// getUserInput returns without asking. The mark works once: the next call asks again and takes
// "6".
TEST_F(RealField, KeywordPromptThenTheFieldsOwnPromptAsksNothing) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Real f("Length", "LENGTH", 0, 10, 4, Bx_Real::BX_ZERO_ALLOWED);
    f.setKwdLabel("Length _Length");
    cmd.setNext(f);
    korvsim::pushAnswers({"5"});
    Bx_Str chosen;
    ASSERT_EQ(static_cast<InputField&>(f).keyWordPrompt("Arc _Arc", "Shape ", chosen),
              BX_FIELD_DONE);
    EXPECT_STREQ(chosen.data(), "Length");
    EXPECT_EQ(f.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(korvsim::prompts().size(), 1u);
    korvsim::pushAnswers({"6"});
    EXPECT_EQ(f.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(korvsim::prompts().size(), 2u);
    EXPECT_EQ(f.value(), 6);
}

// The variable holds 50 while the binding allows 0 to 10. The field warns, naming its label
// "BOUND", but carries on with the prompt and accepts 4.
TEST_F(RealField, KeywordPromptWarnsAboutACurrentValueOutside) {
    korvsim::defineSysVar("BXREAL", KV_T_REAL, false);
    korvsim::setSysVarReal("BXREAL", 50);
    HostReal var("BXREAL", 0, 10);
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Real f("Length", "BOUND", var, Bx_Real::BX_ZERO_ALLOWED);
    cmd.setNext(f);
    korvsim::pushAnswers({"4"});
    Bx_Str chosen;
    ASSERT_EQ(static_cast<InputField&>(f).keyWordPrompt("Arc _Arc", "Shape ", chosen),
              BX_FIELD_DONE);
    EXPECT_TRUE(shows(cat(4, 2) + cat(4, 39) + "BOUND\n")) << transcript();
    EXPECT_EQ(f.value(), 4);
}

// The owner's prompt follows the same rule as the field's own: 42 outside 1 to 10 cannot be asked
// again under LISP, so the error and the reason are shown and the result is a cancel.
TEST_F(RealField, KeywordPromptFromLispOutOfRange) {
    int result = -1;
    bxfield::asLisp("(FTEST 42)", [&] {
        Bx_Command::kdsBegin();
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_Real f("Length", "LENGTH", 1, 10, 4, Bx_Real::BX_ZERO_ALLOWED);
        cmd.setNext(f);
        Bx_Str chosen;
        result = static_cast<InputField&>(f).keyWordPrompt("Arc _Arc", "Shape ", chosen);
        Bx_Command::kdsEnd();
    });
    EXPECT_EQ(result, BX_FIELD_CANCELLED);
    EXPECT_TRUE(showsInOrder({error(22), between("1.0000", "10.0000")})) << transcript();
}

} // namespace
