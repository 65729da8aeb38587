// Numbers in script text and the answer lines that hold them.
#include "korvsim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The table pairs texts that strtod alone would accept, such as "inf", "0x10" and " 1", with the
// refusal expected from readNumber.
TEST(ScriptNumbers, OnlyFiniteDecimalNumbersRead) {
    struct Case {
        const char* text;
        bool reads;
        double value;
    } cases[] = {
        {"3", true, 3},          {"-1.5", true, -1.5}, {"+2e3", true, 2000}, {".5", true, 0.5},
        {"7.", true, 7},         {"1E-2", true, 0.01}, {"nan", false, 0},    {"inf", false, 0},
        {"-infinity", false, 0}, {"1e400", false, 0},  {"0x10", false, 0},   {"0x1p3", false, 0},
        {"1e", false, 0},        {"1.2.3", false, 0},  {" 1", false, 0},     {"1 ", false, 0},
        {"", false, 0},          {"-", false, 0},      {".", false, 0},      {"1,2", false, 0},
        {"e5", false, 0},
    };
    for (const auto& c : cases) {
        // -99 is none of the values in the table, so finding it afterwards proves that a refused
        // text left the output alone.
        double v = -99;
        EXPECT_EQ(korvsim::readNumber(c.text, &v), c.reads) << c.text;
        EXPECT_EQ(v, c.reads ? c.value : -99) << c.text;
    }
    // The length 3 is passed so that the string keeps its inner NUL and the 2 after it. The
    // literal is split because "\02" in one piece would be a single octal escape.
    double v = -99;
    EXPECT_FALSE(korvsim::readNumber(std::string("1\0"
                                                 "2",
                                                 3),
                                     &v));
    EXPECT_EQ(v, -99);
}

// Covers too few, too many and empty parts, and parts that readNumber refuses. "1, 2" fails
// because a blank inside a part is not skipped.
TEST(ScriptNumbers, PointsHaveTwoOrThreeParts) {
    struct Case {
        const char* text;
        bool reads;
    } cases[] = {
        {"1,2", true},          {"1,2,3", true},  {"1,2,3,4", false}, {"1", false},
        {"1,", false},          {",1", false},    {"1,,2", false},    {"1,nan", false},
        {"1e308,1e400", false}, {"0x1,2", false}, {"1, 2", false},    {"", false},
    };
    for (const auto& c : cases) {
        double p[3] = {-9, -9, -9};
        EXPECT_EQ(korvsim::readPoint(c.text, p), c.reads) << c.text;
        // "1,nan" has a good first part, yet p[0] must keep -9: nothing is stored until the whole
        // point has read.
        if (!c.reads) {
            EXPECT_EQ(p[0], -9) << c.text;
        }
    }
    double p[3] = {-9, -9, -9};
    ASSERT_TRUE(korvsim::readPoint("1,2", p));
    // The omitted z is written as 0 and does not keep the -9.
    EXPECT_EQ(p[2], 0.0);
}

// Each test starts from a reset host and must end with every database object it opened closed
// again.
class AnswerLines : public ::testing::Test {
protected:
    void SetUp() override { korvsim::reset(); }
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }
    static std::string handle(KvDbObjectId id) { return korvsim::handleText(id); }
};

// Every line of the table is refused with a reason, whatever part of it does not read.
TEST_F(AnswerLines, BadNumbersAndReferencesAreRefused) {
    // The fixture of the table: inner lies in block B, ref inserts B, and plain is a line outside
    // B. So ref is a right container for inner and a wrong one for plain. Markers are tried just
    // outside the 32-bit range, as 2147483648 is one above its maximum.
    korvsim::makeBlock("B");
    std::string inner = handle(korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "B"));
    std::string ref = handle(korvsim::makeBlockReference("B", {10, 0, 0}));
    std::string plain = handle(korvsim::makeLine({0, 0, 0}, {0, 1, 0}));
    const std::string bad[] = {
        "^P " + plain + " nan,1",
        "^P " + plain + " inf,1",
        "^P " + plain + " 1e400,1",
        "^P " + plain + " 0x10,1",
        "^P " + plain + " 1,2,3,4",
        "^P 0x" + plain + " 1,1",
        "^P -" + plain + " 1,1",
        "^S " + plain + " at=nan,1",
        "^S " + plain + " view=1,2,3,4",
        "^S " + plain + " method=0",
        "^S " + plain + " method=5",
        "^S " + plain + " method=-1",
        "^S " + plain + " method=99999999999999999999",
        "^S " + plain + " marker=2147483648",
        "^S " + plain + " marker=-2147483649",
        "^S " + plain + " marker=99999999999999999999",
        "^S " + plain + " marker=0x10",
        "^S " + plain + " marker=+1",
        // A containing reference must be a block reference inserting the entity's block.
        "^S " + inner + " " + plain,
        "^S " + plain + " " + ref,
        "^S " + inner + " " + ref + " " + ref,
        "^D 1,1 1e400,1 |",
        "^D 0x1,1 |",
        "^D inf,0 | 1,1",
        "^D vport=99999999999 |",
        "^P " + plain + std::string(" 1,1\0002", 6),
        std::string("12\0"
                    "3",
                    3),
    };
    for (const auto& line : bad) {
        SCOPED_TRACE(line);
        // The kind must be Error with a reason, and neither a selection nor a drag may remain from
        // the parts that did read.
        korvsim::Answer a = korvsim::Answer::fromLine(line);
        EXPECT_EQ(a.kind, korvsim::Answer::Error);
        EXPECT_FALSE(a.text.empty());
        EXPECT_TRUE(a.selected.empty());
        EXPECT_TRUE(a.drag.empty());
    }
    // What does read still reads.
    for (const std::string& good :
         {"^P " + plain + " -1.5e2,2", "^S " + inner + " " + ref + " method=8 marker=-2147483648",
          "^S " + plain + " method=3 marker=2147483647 at=1,2 view=0,0,1",
          std::string("^D 1,2 3e2,4,5 | ^C")}) {
        // The limits themselves, method 8 and both ends of the marker range, must pass.
        SCOPED_TRACE(good);
        EXPECT_NE(korvsim::Answer::fromLine(good).kind, korvsim::Answer::Error);
    }
}

TEST_F(AnswerLines, TypedPointsRefuseWhatDoesNotRead) {
    // Close to the largest double, about 1.8e308: adding 1e308 once more overflows, while adding
    // -1e308 gives 0.
    const double last[3] = {1e308, 1e308, 0};
    struct Case {
        const char* typed;
        bool reads;
    } cases[] = {
        {"@1e308,1e308", false}, // overflows to inf from LASTPOINT
        {"@-1e308,0", true},     {"nan,1", false},   {"0x10,1", false},
        {"1,2,3,4", false},      {"1e400,1", false}, {" 1 , 2 ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case sets LASTPOINT afresh, since the reset and an accepted point may change it.
        korvsim::reset();
        korvsim::setSysVarPoint("LASTPOINT", last);
        // A refused text makes the request ask again and meet the cancel. KV_CANCEL therefore
        // stands for "did not read", and KV_NORM for "taken at the first try".
        korvsim::pushAnswers({c.typed, "^C"});
        double out[3];
        EXPECT_EQ(kds_getpoint(nullptr, "P: ", out), c.reads ? KV_NORM : KV_CANCEL);
        if (c.reads) {
            EXPECT_TRUE(std::isfinite(out[0]) && std::isfinite(out[1]));
        }
    }
    // The last case read its point and left its cancel in the queue; the reset clears it, or
    // kds_getreal would meet it first.
    korvsim::reset();
    korvsim::pushAnswers({"0x10", "1e400", "nan", "2.5"});
    double r = 0;
    // Three refused texts in a row are passed over in one call, which ends with the fourth.
    ASSERT_EQ(kds_getreal("R: ", &r), KV_NORM);
    EXPECT_EQ(r, 2.5);
}

} // namespace
