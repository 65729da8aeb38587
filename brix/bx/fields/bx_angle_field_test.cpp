#include "bx_angle_field.h"

#include "bx_command.h"
#include "bx_field_testkit.h"

#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace {

using bxfield::FieldTest;
using bxfield::promptTexts;
using Strings = std::vector<std::string>;

const double kRight = M_PI / 2;

class AngleField : public FieldTest {
protected:
    void TearDown() override {
        korvsim::setAnswerFeeder(nullptr);
        FieldTest::TearDown();
    }
    static std::string error(int n) { return cat(4, 1) + cat(4, n) + "\n"; }
    static bool showsInOrder(const Strings& fragments) {
        size_t at = 0;
        for (const auto& f : fragments) {
            at = korvsim::transcript().find(f, at);
            if (at == std::string::npos)
                return false;
            at += f.size();
        }
        return true;
    }
    // Answers the prompts from the lines, noting how many temporary vectors were on screen as
    // each one was asked; before(i) runs before the i-th answer is given.
    void feed(const Strings& lines, std::function<void(size_t)> before = {}) {
        mLines.assign(lines.begin(), lines.end());
        onScreen.clear();
        korvsim::setAnswerFeeder([this, before](korvsim::Answer& a) {
            if (mLines.empty())
                return false;
            if (before)
                before(onScreen.size());
            onScreen.push_back(korvsim::vectorsOnScreen());
            a = korvsim::Answer::fromLine(mLines.front());
            mLines.pop_front();
            return true;
        });
    }
    // Runs an angle field (bounds 0 to pi, default 45 degrees) as the only field of a command.
    int runAngle(Bx_Angle& f, const Bx_Bitfield& services = BX_NO_SERVICES) {
        Bx_Command cmd("CMD", services);
        cmd.setNext(f);
        return cmd.getUserInput(0);
    }

    std::vector<size_t> onScreen;

private:
    std::deque<std::string> mLines;
};

Bx_Angle makeAngle(double minVal = 0, double maxVal = M_PI) {
    return Bx_Angle("A", "A", minVal, maxVal, M_PI / 4, Bx_Real::BX_ZERO_ALLOWED);
}

// --- Typed angles ----------------------------------------------------------------------------

TEST_F(AngleField, TypedInTheDrawingsAngleUnits) {
    struct Row {
        int aunits;
        const char* typed;
        double value;
        const char* shownDefault; // 45 degrees in the unit, at precision 0
    };
    const Row rows[] = {
        {0, "90", kRight, "45"},
        {1, "90d", kRight, "45d"},
        {1, "45d30'", 45.5 * M_PI / 180, "45d"},
        {2, "100", kRight, "50"},
        {3, "1.5", 1.5, "1"},
        {4, "N", kRight, "1"},
        {4, "N45dE", M_PI / 4, "1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        korvsim::reset();
        korvsim::setSysVarInt("AUNITS", r.aunits);
        korvsim::pushAnswers({r.typed});
        Bx_Angle f = makeAngle();
        ASSERT_EQ(runAngle(f), BX_FIELD_DONE);
        EXPECT_NEAR(f.value(), r.value, 1e-12);
        EXPECT_EQ(promptTexts(), Strings{std::string("A <") + r.shownDefault + ">: "});
        EXPECT_EQ(korvsim::prompts()[0].kind, 'P');
        EXPECT_EQ(korvsim::prompts()[0].flags, KV_INP_ARB | KV_INP_NOLIM);
        EXPECT_EQ(korvsim::prompts()[0].keywords, "Largest Smallest _Largest Smallest");
    }
}

TEST_F(AngleField, NinetyDegreesIsHalfPi) {
    korvsim::pushAnswers({"90"});
    Bx_Angle f = makeAngle();
    ASSERT_EQ(runAngle(f), BX_FIELD_DONE);
    EXPECT_DOUBLE_EQ(f.value(), 1.5707963267948966);
    EXPECT_STREQ(f.equation().data(), "A = 90");
    korvsim::setSysVarInt("AUPREC", 2);
    EXPECT_STREQ(f.equation().data(), "A = 90.00");
}

TEST_F(AngleField, TextThatIsNoAngleIsAskedAgain) {
    korvsim::pushAnswers({"ninety", "91", "90"});
    Bx_Angle f = makeAngle(0, kRight);
    ASSERT_EQ(runAngle(f), BX_FIELD_DONE);
    EXPECT_DOUBLE_EQ(f.value(), kRight);
    EXPECT_TRUE(
        showsInOrder({"ninety\n", error(3), "91\n", cat(4, 142) + "0" + cat(4, 143) + "90.\n"}))
        << transcript();
    EXPECT_EQ(korvsim::prompts().size(), 3u);
}

TEST_F(AngleField, AnAngleOnTheUnsetValueStaysAValue) {
    korvsim::setSysVarInt("AUNITS", 3);
    korvsim::pushAnswers({"100000000"});
    Bx_Angle f("A", "A", 0, 2e8, 1, Bx_Real::BX_ZERO_ALLOWED);
    ASSERT_EQ(runAngle(f), BX_FIELD_DONE);
    EXPECT_EQ(f.value(), BX_REAL_UNSET + 1.0);
    EXPECT_TRUE(f.valueIsSet());
}

TEST_F(AngleField, DefaultTexts) {
    struct Row {
        double value;
        int fullCircle;
        const char* prompt;
    };
    const std::string fullCircle = "A <" + cat(4, 195) + ">: ";
    const Row rows[] = {
        {2 * M_PI, 1, fullCircle.c_str()}, {2 * M_PI, 0, "A <360>: "},  {M_PI, 1, "A <180>: "},
        {BX_REAL_NO_LIMIT, 1, "A: "},      {BX_REAL_UNSET, 1, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.value);
        korvsim::reset();
        korvsim::pushAnswers({""});
        Bx_Angle f("A", "A", 0, BX_REAL_NO_LIMIT, r.value, Bx_Real::BX_ZERO_ALLOWED);
        f.setFullCircle(r.fullCircle);
        ASSERT_EQ(runAngle(f), BX_FIELD_DONE);
        const std::string expected = r.prompt ? r.prompt : "A <" + cat(4, 182) + ">: ";
        EXPECT_EQ(promptTexts(), Strings{expected});
        // Enter stores the default.
        EXPECT_EQ(f.value(), r.value);
    }
}

// --- Three points ----------------------------------------------------------------------------

struct PointsCase {
    const char* name;
    Strings answers;
    int failDraws;
    int result;
    double value;
    std::vector<size_t> onScreen; // temporary vectors as each answer was asked
    Strings shown;
};

TEST_F(AngleField, ThreePoints) {
    const std::string first = "A <45>: ";
    const std::string vertex = cat(4, 73);
    const std::string side = cat(4, 74);
    const PointsCase cases[] = {
        {"right angle", {"1,0", "0,0", "0,1"}, 0, BX_FIELD_DONE, kRight, {0, 0, 1}, {}},
        {"opposite points", {"1,0", "0,0", "-1,0"}, 0, BX_FIELD_DONE, M_PI, {0, 0, 1}, {}},
        // The cosine of collinear legs may round past 1.
        {"collinear", {"0.1,0.7", "0,0", "0.2,1.4"}, 0, BX_FIELD_DONE, 0.0, {0, 0, 1}, {}},
        {"zero-length leg",
         {"1,0", "1,0", "0,1", "1,0", "0,0", "0,1"},
         0,
         BX_FIELD_DONE,
         kRight,
         {0, 0, 1, 0, 0, 1},
         {error(43), first}},
        {"Enter at the vertex",
         {"1,0", "", "0,0", "0,1"},
         0,
         BX_FIELD_DONE,
         kRight,
         {0, 0, 0, 1},
         {vertex + "\n", vertex + "0,0\n"}},
        // The line stays on screen while the third point is asked again.
        {"Enter at the third point",
         {"1,0", "0,0", "", "0,1"},
         0,
         BX_FIELD_DONE,
         kRight,
         {0, 0, 1, 1},
         {side + "\n", side + "0,1\n"}},
        {"a failed first draw", {"1,0", "0,0", "0,1"}, 1, BX_FIELD_DONE, kRight, {0, 0, 0}, {}},
        {"a failed draw and Enter",
         {"1,0", "0,0", "", "0,1"},
         1,
         BX_FIELD_DONE,
         kRight,
         {0, 0, 0, 1},
         {}},
        {"cancel at the third point",
         {"1,0", "0,0", "^C"},
         0,
         BX_FIELD_CANCELLED,
         M_PI / 4,
         {0, 0, 1},
         {cat(4, 45)}},
        {"an angle typed at the third point",
         {"1,0", "0,0", "30"},
         0,
         BX_FIELD_DONE,
         M_PI / 6,
         {0, 0, 1},
         {}},
        {"out of range starts again",
         {"1,0", "0,0", "-1,0", "1,0", "0,0", "0,1"},
         0,
         BX_FIELD_DONE,
         kRight,
         {0, 0, 1, 0, 0, 1},
         {cat(4, 142) + "0" + cat(4, 143) + "90.\n", first}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        korvsim::reset();
        korvsim::failNextDraws(c.failDraws);
        feed(c.answers);
        Bx_Angle f =
            makeAngle(0, std::string(c.name) == "out of range starts again" ? kRight : M_PI);
        EXPECT_EQ(runAngle(f), c.result);
        EXPECT_NEAR(f.value(), c.value, 1e-12);
        EXPECT_EQ(onScreen, c.onScreen);
        EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
        EXPECT_TRUE(showsInOrder(c.shown)) << transcript();
        EXPECT_TRUE(asserts().empty());
    }
}

TEST_F(AngleField, PointPromptsAndTheirBasePoints) {
    feed({"1,0,0", "0,0,0", "0,1,0"});
    Bx_Angle f = makeAngle();
    ASSERT_EQ(runAngle(f), BX_FIELD_DONE);
    const auto& p = korvsim::prompts();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(promptTexts(), (Strings{"A <45>: ", cat(4, 73), cat(4, 74)}));
    EXPECT_FALSE(p[0].hasBase);
    ASSERT_TRUE(p[1].hasBase);
    EXPECT_EQ(std::vector<double>(p[1].base, p[1].base + 3), (std::vector<double>{1, 0, 0}));
    ASSERT_TRUE(p[2].hasBase);
    EXPECT_EQ(std::vector<double>(p[2].base, p[2].base + 3), (std::vector<double>{0, 0, 0}));
    // The line from the first point to the vertex was drawn once and erased once.
    EXPECT_EQ(korvsim::vectorDraws(), 2);
}

TEST_F(AngleField, TheLineIsErasedInTheViewportItWasDrawnIn) {
    korvsim::Viewport two, three;
    two.number = 2;
    three.number = 3;
    three.lowerLeft[0] = 0.5;
    korvsim::setViewports({two, three});
    // The cursor moves into viewport 3 before the third point is picked.
    feed({"1,0", "0,0", "0,1"}, [](size_t i) {
        if (i == 2) {
            EXPECT_EQ(korvsim::vectorsOnScreen(2).size(), 1u);
            korvsim::setSysVarInt("CVPORT", 3);
        }
    });
    Bx_Angle f = makeAngle();
    ASSERT_EQ(runAngle(f), BX_FIELD_DONE);
    EXPECT_TRUE(korvsim::vectorsOnScreen(2).empty());
    EXPECT_TRUE(korvsim::vectorsOnScreen(3).empty());
    EXPECT_EQ(korvsim::sysVarInt("CVPORT"), 3);
}

TEST_F(AngleField, RefusedByTheHookTheThirdPointIsAskedAgain) {
    class Verified : public Bx_Angle {
    public:
        Verified() : Bx_Angle(Bx_Str("A"), Bx_Str("A"), 0, M_PI, 1, BX_ZERO_ALLOWED) {}
        int verifyCB(const Bx_Str& text, double&, int&) override {
            seen.push_back(text.data());
            return seen.size() > 1;
        }
        Strings seen;
    };
    Verified f;
    feed({"1,0", "0,0", "-1,0", "0,1"});
    ASSERT_EQ(runAngle(f), BX_FIELD_DONE);
    EXPECT_DOUBLE_EQ(f.value(), kRight);
    EXPECT_EQ(onScreen, (std::vector<size_t>{0, 0, 1, 1}));
    EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
    // The hook sees the angle in angle units with nine decimals.
    EXPECT_EQ(f.seen, (Strings{"180.000000000", "90.000000000"}));
}

// --- Keywords and navigation -----------------------------------------------------------------

TEST_F(AngleField, NavigationWhateverTheServices) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Real first("N", "N", 0, 10, 1, Bx_Real::BX_ZERO_ALLOWED);
    Bx_Angle f = makeAngle();
    cmd.setNext(first);
    first.setNext(f);
    // ">>" cannot go forward, "??" finds no advanced options, "<<" goes back.
    korvsim::pushAnswers({"2", ">>", "??", "<<", "3", "90"});
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(
        promptTexts(),
        (Strings{"N <1.0000>: ", "A <45>: ", "A <45>: ", "A <45>: ", "N <2.0000>: ", "A <45>: "}));
    EXPECT_TRUE(showsInOrder({cat(4, 87) + "\n", cat(4, 29) + "\n"})) << transcript();
    EXPECT_EQ(first.value(), 3);
    EXPECT_DOUBLE_EQ(f.value(), kRight);
}

TEST_F(AngleField, LimitKeywords) {
    Bx_Angle f("A", "A", 0, BX_REAL_NO_LIMIT, 1, Bx_Real::BX_ZERO_ALLOWED);
    korvsim::pushAnswers({"Largest"});
    ASSERT_EQ(runAngle(f), BX_FIELD_DONE);
    EXPECT_EQ(f.value(), BX_REAL_NO_LIMIT);
    EXPECT_STREQ(f.equation().data(), "A = Largest");
    // The smallest value lies outside these bounds.
    korvsim::pushAnswers({"Smallest", "10"});
    ASSERT_EQ(runAngle(f), BX_FIELD_DONE);
    EXPECT_TRUE(shows(cat(4, 158) + "0\n")) << transcript();
}

TEST_F(AngleField, ArbitraryText) {
    Bx_Angle f = makeAngle();
    f.setArbitraryInput(1);
    korvsim::pushAnswers({"steep"});
    ASSERT_EQ(runAngle(f), BX_FIELD_DONE);
    EXPECT_EQ(f.value(), BX_REAL_UNSET);
    EXPECT_STREQ(f.arbitraryInputString().data(), "steep");
    EXPECT_STREQ(f.equation().data(), "A = steep");
    // The arbitrary text is the default; a typed angle clears it.
    korvsim::pushAnswers({"30"});
    ASSERT_EQ(runAngle(f), BX_FIELD_DONE);
    EXPECT_EQ(promptTexts().back(), "A <" + cat(4, 182) + ">: ");
    EXPECT_FALSE(f.haveArbitraryInput());
    EXPECT_DOUBLE_EQ(f.value(), M_PI / 6);
}

// --- From LISP -------------------------------------------------------------------------------

TEST_F(AngleField, FromLisp) {
    struct Row {
        const char* call;
        int result;
        double value;
        Strings shown;
    };
    const Row rows[] = {
        {R"((FTEST "90"))", BX_FIELD_DONE, kRight, {}},
        {"(FTEST '(1 0) '(0 0) '(0 1))", BX_FIELD_DONE, kRight, {}},
        {"(FTEST nil)", BX_FIELD_DONE, M_PI / 4, {}},
        {R"((FTEST "200"))",
         BX_FIELD_CANCELLED,
         M_PI / 4,
         {error(22), cat(4, 142) + "0" + cat(4, 143) + "180.\n"}},
        {R"((FTEST "steep"))", BX_FIELD_CANCELLED, M_PI / 4, {error(4)}},
        {"(FTEST '(1 0) '(1 0) '(0 1))", BX_FIELD_CANCELLED, M_PI / 4, {error(43), error(4)}},
        {"(FTEST '(1 0))", BX_FIELD_CANCELLED, M_PI / 4, {error(4)}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.call);
        korvsim::reset();
        int result = -1;
        double value = -1;
        bxfield::asLisp(r.call, [&] {
            Bx_Command::kdsBegin();
            Bx_Angle f = makeAngle();
            result = runAngle(f);
            value = f.value();
            Bx_Command::kdsEnd();
        });
        EXPECT_EQ(result, r.result);
        EXPECT_NEAR(value, r.value, 1e-12);
        EXPECT_TRUE(showsInOrder(r.shown)) << transcript();
        EXPECT_TRUE(korvsim::prompts().empty());
        EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
    }
}

// --- At an owner's keyword prompt ------------------------------------------------------------

struct OwnerCase {
    const char* name;
    int aunits;
    Strings answers;
    int result;
    const char* chosen;
    double stored;
    bool set;
    std::string shown = "";
};

TEST_F(AngleField, KeywordPromptReadsTheDrawingsUnits) {
    const OwnerCase cases[] = {
        {"degrees", 0, {"90"}, BX_FIELD_DONE, "Angle", kRight, true},
        {"degrees, minutes", 1, {"45d30'"}, BX_FIELD_DONE, "Angle", 45.5 * M_PI / 180, true},
        {"a plain number in degrees, minutes", 1, {"30"}, BX_FIELD_DONE, "Angle", M_PI / 6, true},
        {"grads", 2, {"100"}, BX_FIELD_DONE, "Angle", kRight, true},
        {"radians", 3, {"1.5"}, BX_FIELD_DONE, "Angle", 1.5, true},
        {"surveyor's units", 4, {"N45dE"}, BX_FIELD_DONE, "Angle", M_PI / 4, true},
        {"no angle is asked again",
         0,
         {"steep", "30"},
         BX_FIELD_DONE,
         "Angle",
         M_PI / 6,
         true,
         "steep\n" + error(3)},
        {"out of range is asked again", 0, {"200", "30"}, BX_FIELD_DONE, "Angle", M_PI / 6, true},
        {"the owner's keyword", 0, {"Arc"}, BX_FIELD_DONE, "Arc", M_PI / 4, false},
        {"Enter", 0, {""}, BX_FIELD_DONE, "", M_PI / 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        korvsim::reset();
        korvsim::setSysVarInt("AUNITS", c.aunits);
        feed(c.answers);
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_Angle f = makeAngle();
        f.setKwdLabel("Angle _Angle");
        cmd.setNext(f);
        Bx_Str chosen("stale");
        EXPECT_EQ(
            static_cast<InputField&>(f).keyWordPrompt("Angle Arc _Angle Arc", "Shape ", chosen),
            c.result);
        EXPECT_STREQ(chosen.data(), c.chosen);
        EXPECT_NEAR(f.value(), c.stored, 1e-12);
        EXPECT_EQ(f.valueIsSet(), c.set ? 1 : 0);
        EXPECT_EQ(korvsim::prompts()[0].prompt, "Shape <>: ");
        EXPECT_EQ(korvsim::prompts()[0].kind, 'R');
        EXPECT_EQ(korvsim::prompts()[0].flags, KV_INP_ARB);
        EXPECT_EQ(onScreen.size(), c.answers.size());
        EXPECT_TRUE(shows(c.shown)) << transcript();
    }
}

TEST_F(AngleField, KeywordPromptFromLisp) {
    struct Row {
        const char* call;
        int result;
        double value;
        std::string shown;
    };
    const Row rows[] = {
        {"(FTEST 90)", BX_FIELD_DONE, kRight, ""},
        {R"((FTEST "45"))", BX_FIELD_DONE, M_PI / 4, ""},
        {R"((FTEST "steep"))", BX_FIELD_CANCELLED, 1, error(4)},
        {"(FTEST 200)", BX_FIELD_CANCELLED, 1, error(22)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.call);
        korvsim::reset();
        int result = -1;
        double value = -1;
        bxfield::asLisp(r.call, [&] {
            Bx_Command::kdsBegin();
            Bx_Command cmd("CMD", BX_NO_SERVICES);
            Bx_Angle f("A", "A", 0, M_PI, 1, Bx_Real::BX_ZERO_ALLOWED);
            cmd.setNext(f);
            Bx_Str chosen;
            result = static_cast<InputField&>(f).keyWordPrompt("Arc _Arc", "Shape ", chosen);
            value = f.value();
            Bx_Command::kdsEnd();
        });
        EXPECT_EQ(result, r.result);
        EXPECT_NEAR(value, r.value, 1e-12);
        EXPECT_TRUE(shows(r.shown)) << transcript();
    }
}

} // namespace
