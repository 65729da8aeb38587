/*
 * Runs the vector field inside real commands against a simulated host and checks the stored
 * vector, the arrow base, the prompts and the vectors left on the screen. Answers are queued
 * before a run, the run consumes them through the command's chain, and the checks then read the
 * field and the simulator's record of prompts, messages and drawn vectors. The first group of
 * cases covers typed directions, settings, the arrow, going back and copying; the second builds a
 * small drawing and picks entities from it, also through a subclass with a direction of its own.
 * The simulator's state is shared between runs, so a case must erase its arrows and use up its
 * answers, or later checks in it or in the teardown fail.
 */
#include "bx_vector_field.h"

#include "bx_command.h"
#include "bx_field_testkit.h"
#include "bx_selection_testkit.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using bxfield::FieldTest;
using bxfield::LoggedInt;
using Strings = std::vector<std::string>;

// Used only in failure messages. %g keeps six significant digits, so two vectors that differ by
// less can print alike although the comparison failed.
std::string text(const KvGeVector3d& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
    return buf;
}
// Borrows the vector form, so a point and a vector with the same coordinates read the same in a
// message.
std::string text(const KvGePoint3d& p) {
    return text(p.asVector());
}

::testing::AssertionResult near(const KvGeVector3d& got, const KvGeVector3d& want) {
    // The tolerance is absolute and applies to the length of the difference, so it absorbs the
    // rounding of rotations and normalising but not a wrong unit or sign.
    if ((got - want).length() < 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text(got) << " is not " << text(want);
}
::testing::AssertionResult near(const KvGePoint3d& got, const KvGePoint3d& want) {
    // Points are compared as vectors from the origin, which gives them the same tolerance and the
    // same failure text.
    return near(got.asVector(), want.asVector());
}

// The simulator records the ends of a drawn vector as bare arrays of three doubles, hence the
// conversion before the distance is taken.
bool samePoint(const double* a, const KvGePoint3d& b) {
    return KvGePoint3d(a[0], a[1], a[2]).distanceTo(b) < 1e-9;
}

class VectorField : public FieldTest {
protected:
    // Runs after the locals of the test body are destroyed, so arrows that a field erases at its
    // deletion are already gone here. An arrow left by a field without that setting has to be
    // erased in the test itself. The checks come before the base teardown so that they see the
    // state the test left behind.
    void TearDown() override {
        EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
        EXPECT_EQ(korvsim::liveSelectionSets(), 0u);
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        FieldTest::TearDown();
    }
    // Brackets the input loop with the begin and end calls that a command run needs here, and
    // hands back the loop's result: the cases expect 1 for a completed command and 0 for a
    // cancelled one.
    static int run(Bx_Command& cmd) {
        Bx_Command::kdsBegin();
        const int r = cmd.getUserInput(0);
        Bx_Command::kdsEnd();
        return r;
    }
    // An error appears as message 1 of catalog 4 followed directly by the specific message.
    // Looking for message 1 alone therefore tells whether any error was shown.
    static std::string error(int n) { return cat(4, 1) + cat(4, n) + "\n"; }
    // Counts exact matches over all the prompts recorded so far, not only those of the last run. A
    // test with several runs must allow for the earlier ones or use a prompt text that differs
    // between them.
    static int asked(const std::string& prompt) {
        const Strings p = bxfield::promptTexts();
        return static_cast<int>(std::count(p.begin(), p.end(), prompt));
    }
    // The argument is the default as the prompt formats it, with four decimals: a default of 2.5
    // is looked for as "2.5000".
    static std::string lengthPrompt(const char* shown) {
        return cat(4, 113) + " <" + shown + ">: ";
    }
    static std::string flipPrompt() { return "Flip/<Keep>: "; }
    // The arrow in viewport 2: its shaft from base to tip in the colour, and the whole head.
    static ::testing::AssertionResult arrowShown(const KvGePoint3d& base, const KvGePoint3d& tip,
                                                 int colour, size_t vectors = 125) {
        // The number of vectors is checked first, so a second arrow left on the screen fails even
        // when the right shaft is there too. After that the first vector running from base to tip
        // decides, and its colour must match. Direction matters: a shaft drawn from tip to base is
        // not found.
        const auto shown = korvsim::vectorsOnScreen(2);
        if (shown.size() != vectors)
            return ::testing::AssertionFailure() << shown.size() << " vectors";
        for (const auto& v : shown)
            if (samePoint(v.from, base) && samePoint(v.to, tip))
                return v.colour == colour ? ::testing::AssertionSuccess()
                                          : ::testing::AssertionFailure() << "colour " << v.colour;
        return ::testing::AssertionFailure() << "no shaft " << text(base) << " " << text(tip);
    }
};

// --- The methods -----------------------------------------------------------------------------

TEST_F(VectorField, EachMethodGivesItsVector) {
    using NF = Bx_Vector::NormalFlag;
    const NF F = Bx_Vector::BX_FREE_VECTOR, U = Bx_Vector::BX_UNIT_NORMAL;
    struct Row {
        NF normal;
        std::vector<const char*> answers;
        int result;
        // Zero in the rows that fail, because a new field holds the zero vector and a failed run
        // must not touch it.
        KvGeVector3d value;
        KvGePoint3d base;
        // The flip question comes back after each flip, so the count is the number of flips plus
        // one for the answer that keeps the arrow or cancels.
        int lengthPrompts, flipPrompts;
        int error; // catalog number shown as an error, 0 for none
    };
    // The view is centred on (10, 20, 0) and 10 high: a unit normal's arrow is 2 long.
    const KvGePoint3d c(10, 20, 0), o(0, 0, 0), one(1, 0, 0);
    // In the fifth from last typed case of this kind of input, as in all of them, an empty answer
    // keeps the arrow. With "2points" the unit field gets (4,4,0) - (1,0,0) = (3,4,0), which has
    // length 5 and is stored as (0.6, 0.8, 0). With "Xaxis", "5", "Flip" the vector (5,0,0) turns
    // into (-5,0,0) while its base stays at the view centre.
    const std::vector<Row> rows = {
        {F, {"Xaxis", "5", ""}, 1, {5, 0, 0}, c, 1, 1, 0},
        {F, {"Yaxis", "-5", ""}, 1, {0, -5, 0}, c, 1, 1, 0},
        {F, {"Zaxis", "2", ""}, 1, {0, 0, 2}, c, 1, 1, 0},
        {F, {"View", "3", ""}, 1, {0, 0, 3}, c, 1, 1, 0},
        {U, {"Xaxis", ""}, 1, {1, 0, 0}, c, 0, 1, 0},
        {U, {"View", ""}, 1, {0, 0, 1}, c, 0, 1, 0},
        // A point at the option prompt is the first of the two points.
        {F, {"1,0,0", "4,4,0"}, 1, {3, 4, 0}, one, 0, 0, 0},
        {U, {"2points", "1,0,0", "4,4,0"}, 1, {0.6, 0.8, 0}, one, 0, 0, 0},
        {F, {"Xaxis", "5", "Flip", ""}, 1, {-5, 0, 0}, c, 1, 2, 0},
        {F, {"Xaxis", "5", "Flip", "Flip", ""}, 1, {5, 0, 0}, c, 1, 3, 0},
        {U, {"Yaxis", "Flip", ""}, 1, {0, -1, 0}, c, 0, 2, 0},
        {U, {"Yaxis", "Flip", "Flip", ""}, 1, {0, 1, 0}, c, 0, 3, 0},
        // Failures leave the value as it was and nothing on the screen.
        {F, {"1,1,0", "1,1,0"}, 0, {0, 0, 0}, o, 0, 0, 192},
        {F, {"Xaxis", "5", "^C"}, 0, {0, 0, 0}, o, 1, 1, 0},
        {F, {"Xaxis", "^C"}, 0, {0, 0, 0}, o, 1, 0, 0},
        {U, {"Zaxis", "^C"}, 0, {0, 0, 0}, o, 0, 1, 0},
    };
    korvsim::Viewport view;
    view.viewCtr[0] = 10;
    view.viewCtr[1] = 20;
    korvsim::setViewports({view});

    for (const Row& r : rows) {
        std::string what;
        for (const char* a : r.answers)
            what += std::string(a) + " ";
        // Each row starts from a fresh simulator, so prompt counts and error texts belong to that
        // row alone. The viewport is set after the reset because the expected bases depend on its
        // centre.
        korvsim::reset();
        korvsim::setViewports({view});
        std::vector<std::string> log;
        Bx_Command cmd("BXVECTOR", BX_NO_SERVICES);
        Bx_Vector vector("Direction", "DIR", r.normal);
        LoggedInt after("N", log);
        // The chain is command, vector, then an integer field. The last one shows whether the
        // chosen option really leads on to what follows the vector.
        cmd.setNext(vector);
        vector.setNext(after);
        for (const char* a : r.answers)
            korvsim::pushAnswers({a});
        // Only a successful row reaches the integer field. In a failing row an extra answer would
        // stay in the queue and break the check for pending answers.
        if (r.result == 1)
            korvsim::pushAnswers({"7"});

        EXPECT_EQ(run(cmd), r.result) << what;
        EXPECT_TRUE(near(vector.value(), r.value)) << what;
        EXPECT_TRUE(near(vector.arrowBase(), r.base)) << what;
        EXPECT_EQ(vector.valueIsSet(), r.result) << what;
        // 7 proves that the follower was prompted; 0 is what it still holds when the command was
        // cancelled before it.
        EXPECT_EQ(after.value(), r.result == 1 ? 7 : 0) << what;
        EXPECT_EQ(asked(lengthPrompt("1.0000")), r.lengthPrompts) << what;
        EXPECT_EQ(asked(flipPrompt()), r.flipPrompts) << what;
        if (r.error)
            EXPECT_TRUE(shows(error(r.error))) << what << "\n" << transcript();
        else
            EXPECT_FALSE(shows(cat(4, 1))) << what << "\n" << transcript();
        EXPECT_EQ(korvsim::pendingAnswers(), 0u) << what;
        // The follower was linked with setNext before the run, yet the vector's own link is null
        // afterwards, in failing rows too. The follower is reached through the options, not
        // through this link.
        EXPECT_EQ(vector.next(), nullptr) << what;

        if (r.result == 1) {
            // The arrow stays in the grip colour until it is erased; a unit normal's is 2 long.
            const KvGeVector3d shaft = r.normal == U ? 2.0 * r.value : r.value;
            // Seen from above, an arrow up the view is drawn with a cross at its tip.
            const bool alongView = shaft.isCodirectionalTo(KvGeVector3d(0, 0, 1));
            // The tip is derived from the stored value: for the two points with the unit field, 2
            // * (0.6, 0.8, 0) from (1, 0, 0) ends at (2.2, 1.6, 0).
            EXPECT_TRUE(arrowShown(r.base, r.base + shaft, 5, alongView ? 123 : 125)) << what;
            vector.eraseVectorArrow();
        }
        EXPECT_EQ(korvsim::vectorsOnScreen(), 0u) << what;
    }
    EXPECT_TRUE(asserts().empty()) << asserts().front();
}

// The user system is turned a quarter turn about Z, so its X axis is world Y and its Y axis is
// world -X. Both the direction and the view centre must go through that turn; leaving out either
// one would give (5, 0, 0) or a base of (1, 0, 0).
TEST_F(VectorField, AxesOfTheUserSystem) {
    const double origin[3] = {0, 0, 0}, xDir[3] = {0, 1, 0}, yDir[3] = {-1, 0, 0};
    korvsim::setSysVarPoint("UCSORG", origin);
    korvsim::setSysVarPoint("UCSXDIR", xDir);
    korvsim::setSysVarPoint("UCSYDIR", yDir);
    korvsim::Viewport view;
    view.viewCtr[0] = 1; // user (1, 0, 0): world (0, 1, 0)
    korvsim::setViewports({view});
    Bx_Command cmd("BXVECTOR", BX_NO_SERVICES);
    Bx_Vector vector("Direction", "DIR", Bx_Vector::BX_FREE_VECTOR);
    // Without an arrow there is no flip question, so each run needs just the option and the
    // length.
    vector.useGraphicsArrow(0);
    cmd.setNext(vector);
    korvsim::pushAnswers({"Xaxis", "5"});
    ASSERT_EQ(run(cmd), 1);
    EXPECT_TRUE(near(vector.value(), KvGeVector3d(0, 5, 0)));
    EXPECT_TRUE(near(vector.arrowBase(), KvGePoint3d(0, 1, 0)));
    // The second run replaces the first value: 2 along the user Y axis (-1, 0, 0) gives (-2, 0,
    // 0).
    korvsim::pushAnswers({"Yaxis", "2"});
    ASSERT_EQ(run(cmd), 1);
    EXPECT_TRUE(near(vector.value(), KvGeVector3d(-2, 0, 0)));
}

// --- Settings --------------------------------------------------------------------------------

TEST_F(VectorField, WithoutTheArrowNothingIsDrawnOrAsked) {
    Bx_Command cmd("BXVECTOR", BX_NO_SERVICES);
    Bx_Vector vector("Direction", "DIR", Bx_Vector::BX_FREE_VECTOR);
    cmd.setNext(vector);
    vector.useGraphicsArrow(0);
    // The flag asks for the flip question, but with the arrow switched off it has no effect. An
    // answer for that question is therefore not queued.
    vector.setPromptFlag(Bx_Vector::BX_LENGTH_AND_FLIP);
    korvsim::pushAnswers({"Zaxis", "4"});
    ASSERT_EQ(run(cmd), 1);
    EXPECT_TRUE(near(vector.value(), KvGeVector3d(0, 0, 4)));
    EXPECT_EQ(asked(flipPrompt()), 0);
    // Counts draw calls rather than what is left on the screen, so an arrow drawn and erased again
    // would be noticed too.
    EXPECT_EQ(korvsim::vectorListDraws(), 0);
    // No arrow was made: drawing it shows nothing.
    vector.drawVectorArrow();
    EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
}

// Choosing two points changes the field's prompt flag, and the change outlasts the run. Whoever
// reuses the field has to set the flag again to get the flip question back.
TEST_F(VectorField, TwoPointsEndTheFlipQuestion) {
    Bx_Command cmd("BXVECTOR", BX_NO_SERVICES);
    Bx_Vector vector("Direction", "DIR", Bx_Vector::BX_FREE_VECTOR);
    vector.eraseVectorArrowAtDeletion(1);
    cmd.setNext(vector);
    EXPECT_EQ(vector.promptFlag(), Bx_Vector::BX_FLIP_QUESTION);
    korvsim::pushAnswers({"0,0,0", "0,3,0"});
    ASSERT_EQ(run(cmd), 1);
    EXPECT_EQ(vector.promptFlag(), Bx_Vector::BX_NO_QUESTION);
    // The arrow of the two points is shown, but later vectors ask no flip question either.
    EXPECT_TRUE(arrowShown(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 3, 0), 5));
    // No empty answer follows the length, since the flag left by the two points suppresses the
    // question.
    korvsim::pushAnswers({"Xaxis", "2"});
    ASSERT_EQ(run(cmd), 1);
    EXPECT_EQ(asked(flipPrompt()), 0);
    // The old arrow made way for the new one.
    EXPECT_TRUE(arrowShown(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0), 5));
    // Setting the flag by hand brings the question back, which now needs its own answer.
    vector.setPromptFlag(Bx_Vector::BX_FLIP_QUESTION);
    korvsim::pushAnswers({"Xaxis", "2", ""});
    ASSERT_EQ(run(cmd), 1);
    EXPECT_EQ(asked(flipPrompt()), 1);
}

TEST_F(VectorField, TheLengthPromptOffersTheLastLength) {
    Bx_Command cmd("BXVECTOR", BX_NO_SERVICES);
    Bx_Vector vector("Direction", "DIR", Bx_Vector::BX_FREE_VECTOR);
    vector.useGraphicsArrow(0);
    cmd.setNext(vector);
    // The default starts defined.
    EXPECT_EQ(vector.vectorDefault(), 1.0);
    // An empty answer at the length prompt takes the default, so the unit X direction is scaled by
    // 1.
    korvsim::pushAnswers({"Xaxis", ""});
    ASSERT_EQ(run(cmd), 1);
    EXPECT_TRUE(near(vector.value(), KvGeVector3d(1, 0, 0)));
    // The answers of two runs are queued together. The first run stores 2.5 as the default, and
    // the empty answer in the second one takes it up for the Y axis.
    korvsim::pushAnswers({"Xaxis", "2.5", "Yaxis", ""});
    ASSERT_EQ(run(cmd), 1);
    ASSERT_EQ(run(cmd), 1);
    EXPECT_EQ(asked(lengthPrompt("2.5000")), 1);
    EXPECT_TRUE(near(vector.value(), KvGeVector3d(0, 2.5, 0)));
    EXPECT_EQ(vector.vectorDefault(), 2.5);
    vector.setVectorDefault(4.0);
    korvsim::pushAnswers({"Zaxis", ""});
    ASSERT_EQ(run(cmd), 1);
    EXPECT_TRUE(near(vector.value(), KvGeVector3d(0, 0, 4)));
    // A length entered counts even when the vector is not stored after all.
    vector.useGraphicsArrow(1);
    // The cancel comes at the flip question, after the length was accepted. The default thus moves
    // to 6 while the value keeps the 4 of the run before.
    korvsim::pushAnswers({"Zaxis", "6", "^C"});
    EXPECT_EQ(run(cmd), 0);
    EXPECT_EQ(vector.vectorDefault(), 6.0);
    EXPECT_TRUE(near(vector.value(), KvGeVector3d(0, 0, 4)));
}

TEST_F(VectorField, SetValueAndTheArrowBase) {
    // Counts the two notifications separately, to tell a value set by code from one given at the
    // prompt.
    class Counting : public Bx_Vector {
    public:
        explicit Counting(NormalFlag n) : Bx_Vector(Bx_Str("Direction"), Bx_Str("DIR"), n) {}
        void valueSetCB() override { ++set; }
        void valueSetByUserCB() override { ++byUser; }
        int set = 0, byUser = 0;
    };
    Counting unit(Bx_Vector::BX_UNIT_NORMAL);
    EXPECT_EQ(unit.setValue(KvGeVector3d(0, 0, 3)), 1);
    EXPECT_TRUE(near(unit.value(), KvGeVector3d(0, 0, 1)));
    // This length is below the limit of 1e-10, so the vector is stored as it is instead of being
    // divided by a tiny number. It still counts as set: the call gives 1 and the callback runs a
    // second time.
    EXPECT_EQ(unit.setValue(KvGeVector3d(0, 0, 1e-11)), 1);
    EXPECT_EQ(unit.value(), KvGeVector3d(0, 0, 1e-11));
    EXPECT_EQ(unit.set, 2);
    EXPECT_EQ(unit.byUser, 0);
    Counting free(Bx_Vector::BX_FREE_VECTOR);
    // A free vector keeps its length of 3; only the unit normal field shortens it.
    free.setValue(KvGeVector3d(0, 0, 3));
    EXPECT_EQ(free.value(), KvGeVector3d(0, 0, 3));

    // From the arrow base set, not from the view centre.
    Bx_Command cmd("BXVECTOR", BX_NO_SERVICES);
    cmd.setNext(free);
    free.eraseVectorArrowAtDeletion(1);
    // The view centre here is the origin, so an arrow starting at (1, 2, 3) can only come from the
    // base set. Its tip is the base plus (0, 2, 0).
    free.setArrowBase(KvGePoint3d(1, 2, 3));
    korvsim::pushAnswers({"Yaxis", "2", ""});
    ASSERT_EQ(run(cmd), 1);
    EXPECT_TRUE(near(free.arrowBase(), KvGePoint3d(1, 2, 3)));
    EXPECT_TRUE(arrowShown(KvGePoint3d(1, 2, 3), KvGePoint3d(1, 4, 3), 5));
    // The direct setValue call above did not count as input by the user; the prompted run did,
    // once.
    EXPECT_EQ(free.byUser, 1);
    // An option's label is a catalog text with the vector's own label appended, here "DIR".
    EXPECT_EQ(free.vectorMethod(), Bx_Str((cat(4, 110) + "DIR").c_str()));
}

TEST_F(VectorField, AnUnreadableViewCentreIsAnError) {
    // The variable is redefined with a string type, so the view centre cannot be read as a point.
    // The command must stop before it asks for a length, leaving the field unset.
    korvsim::defineSysVar("VIEWCTR", KV_T_STR, true);
    Bx_Command cmd("BXVECTOR", BX_NO_SERVICES);
    Bx_Vector vector("Direction", "DIR", Bx_Vector::BX_FREE_VECTOR);
    cmd.setNext(vector);
    korvsim::pushAnswers({"Xaxis"});
    EXPECT_EQ(run(cmd), 0);
    EXPECT_TRUE(shows(error(3))) << transcript();
    EXPECT_EQ(asked(lengthPrompt("1.0000")), 0);
    EXPECT_FALSE(vector.valueIsSet());
}

// --- The arrow -------------------------------------------------------------------------------

TEST_F(VectorField, TheArrowIsShownErasedAndKept) {
    {
        // The inner scope ends the field's life before the screen is checked. The vector is
        // declared after the command and so is destroyed first.
        Bx_Command cmd("BXVECTOR", BX_NO_SERVICES);
        Bx_Vector vector("Direction", "DIR", Bx_Vector::BX_FREE_VECTOR);
        cmd.setNext(vector);
        korvsim::pushAnswers({"Xaxis", "3", ""});
        ASSERT_EQ(run(cmd), 1);
        vector.eraseVectorArrow();
        EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
        // The field keeps the arrow: shown again in the grip colour of the moment.
        korvsim::setSysVarInt("GRIPCOLOR", 3);
        vector.drawVectorArrow();
        EXPECT_TRUE(arrowShown(KvGePoint3d(0, 0, 0), KvGePoint3d(3, 0, 0), 3));
        // Without erase at deletion the arrow outlives the field.
    }
    EXPECT_EQ(korvsim::vectorsOnScreen(), 125u);
    // Nothing owns the remaining vectors any more, so they are cleared by hand for the second half
    // and for the teardown.
    korvsim::clearVectors();
    {
        Bx_Command cmd("BXVECTOR", BX_NO_SERVICES);
        Bx_Vector vector("Direction", "DIR", Bx_Vector::BX_FREE_VECTOR);
        vector.eraseVectorArrowAtDeletion(1);
        cmd.setNext(vector);
        korvsim::pushAnswers({"Xaxis", "3", ""});
        ASSERT_EQ(run(cmd), 1);
        EXPECT_EQ(korvsim::vectorsOnScreen(), 125u);
    }
    EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
}

// The vector's own next link is null after a run, so a second run could lose the fields behind it.
// Two rounds show that the follower is still found and entered exactly once each time.
TEST_F(VectorField, TheFieldsAfterTheVectorAreAskedOnEveryRun) {
    std::vector<std::string> log;
    Bx_Command cmd("BXVECTOR", BX_NO_SERVICES);
    Bx_Vector vector("Direction", "DIR", Bx_Vector::BX_FREE_VECTOR);
    vector.useGraphicsArrow(0);
    LoggedInt after("N", log);
    cmd.setNext(vector);
    vector.setNext(after);
    for (int round = 0; round < 2; ++round) {
        // Clearing the log keeps the count of entries to the current round.
        log.clear();
        korvsim::pushAnswers({"Yaxis", "2", "5"});
        ASSERT_EQ(run(cmd), 1) << round;
        EXPECT_EQ(vector.next(), nullptr) << round;
        EXPECT_EQ(std::count(log.begin(), log.end(), "N:enter"), 1) << round;
        EXPECT_EQ(korvsim::pendingAnswers(), 0u) << round;
    }
}

TEST_F(VectorField, TheBackupFieldGoesBackFromTheOptions) {
    std::vector<std::string> log;
    Bx_Command cmd("BXVECTOR", BX_NO_SERVICES);
    LoggedInt before("M", log);
    Bx_Vector vector("Direction", "DIR", Bx_Vector::BX_FREE_VECTOR);
    vector.useGraphicsArrow(0);
    cmd.setNext(before);
    before.setNext(vector);
    vector.setBackupField(before);
    // The first field takes 1, then "M" at the option list goes back to it, where 2 replaces the
    // 1. The option list is prompted again, and X with length 3 finishes the command.
    korvsim::pushAnswers({"1", "M", "2", "Xaxis", "3"});
    ASSERT_EQ(run(cmd), 1);
    EXPECT_EQ(before.value(), 2);
    EXPECT_TRUE(near(vector.value(), KvGeVector3d(3, 0, 0)));
    EXPECT_EQ(korvsim::pendingAnswers(), 0u);
    // The option list offers the backup field's keyword as its default, on its own page.
    EXPECT_TRUE(shows("Direction 2points/Entity/View/Xaxis/Yaxis/Zaxis/<M>: ")) << transcript();
    const auto& menus = korvsim::menuCommands();
    // The menu page is recognised by a part of the command sent, since the rest of the text is of
    // no interest here.
    EXPECT_NE(
        std::find_if(menus.begin(), menus.end(),
                     [](const std::string& m) { return m.find("BX_VECT1") != std::string::npos; }),
        menus.end());
}

TEST_F(VectorField, ACopyHasItsOwnOptionsAndNoArrow) {
    // Held by pointer so that the source can be destroyed while its copies live on. Any option,
    // link or arrow still shared with it would then show up when the copies run.
    auto source = std::make_unique<Bx_Vector>("Direction", "DIR", Bx_Vector::BX_FREE_VECTOR);
    source->eraseVectorArrowAtDeletion(1);
    auto first = std::make_unique<Bx_Command>("BXFIRST", BX_NO_SERVICES);
    first->setNext(*source);
    korvsim::pushAnswers({"Xaxis", "4", ""});
    ASSERT_EQ(run(*first), 1);

    Bx_Vector copy(*source);
    // Built with another label and as a unit normal on purpose, so that a setting the assignment
    // failed to take over would be visible below.
    Bx_Vector assigned("Other", "OT", Bx_Vector::BX_UNIT_NORMAL);
    assigned = *source;
    EXPECT_TRUE(near(copy.value(), KvGeVector3d(4, 0, 0)));
    EXPECT_EQ(copy.vectorDefault(), 4.0);
    // Neither copy holds the source's arrow: drawing theirs shows nothing new, and the source
    // erases its own as it goes.
    copy.drawVectorArrow();
    assigned.eraseVectorArrow();
    EXPECT_EQ(korvsim::vectorsOnScreen(), 125u);
    // The source goes before its command and takes the one arrow on the screen with it. The copies
    // have nothing there, so the count must fall to zero.
    source.reset();
    first.reset();
    EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);

    for (Bx_Vector* v : {&copy, &assigned}) {
        Bx_Command cmd("BXCOPY", BX_NO_SERVICES);
        std::vector<std::string> log;
        LoggedInt after("N", log);
        cmd.setNext(*v);
        v->setNext(after);
        // Two points give a length and no flip question, so the answer after them already belongs
        // to the integer field.
        korvsim::pushAnswers({"2points", "1,1,0", "1,4,0", "3"});
        ASSERT_EQ(run(cmd), 1);
        // The length of 3 also proves for the assigned field that it is no longer a unit normal,
        // which would have stored (0, 1, 0).
        EXPECT_TRUE(near(v->value(), KvGeVector3d(0, 3, 0)));
        EXPECT_EQ(after.value(), 3);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
        // The option is looked up under the source's label. For the assigned field this shows that
        // its options were replaced along with its own label "OT".
        EXPECT_NE(cmd.find(Bx_Str((cat(4, 116) + "DIR").c_str())), nullptr);
        v->eraseVectorArrow();
    }
    EXPECT_TRUE(asserts().empty()) << asserts().front();
}

} // namespace

// --- Picked entities -------------------------------------------------------------------------

namespace {

// The drawing of the entity cases: each entity by the name the answers use in braces.
class VectorFromEntity : public bxsel::SelectionTest {
protected:
    // The entities lie apart from each other and have simple coordinates, so the expected vector
    // and base of a pick can be worked out by hand from the points given here.
    void SetUp() override {
        SelectionTest::SetUp();
        using P = KvGePoint3d;
        using P2 = KvGePoint2d;
        add("line", korvsim::makeLine(P(0, 0, 0), P(10, 0, 0)));
        add("circle", korvsim::makeCircle(P(2, 3, 0), 1.0));
        add("ray", korvsim::makeRay(P(0, 5, 0), KvGeVector3d(1, 0, 0)));
        add("xline", korvsim::makeXline(P(0, -5, 0), KvGeVector3d(0, 1, 0)));
        add("pline", korvsim::make2dPolyline({P(20, 0, 0), P(30, 0, 0), P(30, 10, 0)}));
        add("closed", korvsim::make2dPolyline({P(40, 0, 0), P(50, 0, 0), P(50, 10, 0)}, {}, true));
        add("lw", korvsim::makeLwPolyline({P2(0, 20), P2(10, 20), P2(10, 30)}));
        add("lwclosed", korvsim::makeLwPolyline({P2(60, 0), P2(70, 0), P2(70, 10)}, {}, true));
        add("poly3d", korvsim::make3dPolyline({P(0, 60, 0), P(10, 60, 0), P(10, 60, 10)}));
        // This polyline and the two after it are curve-fit or spline kinds. The field refuses
        // them, with message 196 for the fit curve and 197 for the splines.
        add("fit",
            korvsim::make2dPolyline({P(0, 80, 0), P(10, 80, 0)}, {}, false, KvDb::k2dFitCurvePoly));
        add("quad", korvsim::make2dPolyline({P(0, 90, 0), P(10, 90, 0)}, {}, false,
                                            KvDb::k2dQuadSplinePoly));
        add("spline3d",
            korvsim::make3dPolyline({P(0, 95, 0), P(10, 95, 0)}, false, KvDb::k3dQuadSplinePoly));
        add("point", korvsim::makePoint(P(0, -20, 0)));
        // A polyline in a block, inserted at (100, 100) turned a quarter turn: its world
        // vertices are (100, 100), (100, 110) and (90, 110).
        korvsim::makeBlock("B");
        add("nested", korvsim::make2dPolyline({P(0, 0, 0), P(10, 0, 0), P(10, 10, 0)}, {}, false,
                                              KvDb::k2dSimplePoly, 0.0, KvGeVector3d::kZAxis, "B"));
        add("insert",
            korvsim::makeBlockReference("B", P(100, 100, 0), KvGeScale3d(), 3.141592653589793 / 2));
        // Removes what building the drawing may have printed, so that the tests see only their own
        // messages.
        korvsim::clearTranscript();
    }
    void TearDown() override {
        EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
        SelectionTest::TearDown();
    }
    // Handles are given out while the drawing is built, so an answer can only name an entity
    // through this list and line().
    void add(const std::string& name, KvDbObjectId id) {
        mHandles.push_back({name, bxsel::handle(id)});
    }
    // The line with every "{name}" replaced by the entity's handle.
    std::string line(std::string text) const {
        // The braces are part of the key, so "{line}" does not match inside "{pline}". The inner
        // loop runs until no occurrence is left, and a name that was not added stays in the text
        // unchanged.
        for (const auto& h : mHandles) {
            const std::string key = "{" + h.first + "}";
            for (size_t at; (at = text.find(key)) != std::string::npos;)
                text.replace(at, key.size(), h.second);
        }
        return text;
    }
    static int run(Bx_Command& cmd) {
        Bx_Command::kdsBegin();
        const int r = cmd.getUserInput(0);
        Bx_Command::kdsEnd();
        return r;
    }
    static int asked(const std::string& prompt) {
        const Strings p = bxfield::promptTexts();
        return static_cast<int>(std::count(p.begin(), p.end(), prompt));
    }

    std::vector<std::pair<std::string, std::string>> mHandles;
};

TEST_F(VectorFromEntity, EachKindGivesItsDirection) {
    struct Row {
        std::vector<const char*> answers;
        int result;
        KvGeVector3d value;
        KvGePoint3d base;
        int lengthPrompts, flipPrompts;
        int message; // catalog number shown as a message, 0 for none
    };
    const KvGePoint3d o(0, 0, 0);
    // For the ray picked at (3, 5), the base (0, 5) is 3 away and the point one unit along only 2,
    // so the vector starts at (1, 5) and points back: length 2 gives (-2, 0, 0). For the closed
    // polyline picked at (44, 5), the closing segment joins (50, 10) and (40, 0); the latter is
    // nearer, about 6.4 against 7.8, so the vector is (10, 10, 0) from there.
    const std::vector<Row> rows = {
        // A line starts at the end nearer to the pick; at the middle it keeps its order.
        {{"Entity", "^S {line} at=9,0", ""}, 1, {-10, 0, 0}, {10, 0, 0}, 0, 1, 0},
        {{"Entity", "^S {line} at=1,0", ""}, 1, {10, 0, 0}, o, 0, 1, 0},
        {{"Entity", "^S {line} at=5,0", ""}, 1, {10, 0, 0}, o, 0, 1, 0},
        {{"Entity", "^S {line} at=9,0", "Flip", "Flip", ""}, 1, {-10, 0, 0}, {10, 0, 0}, 0, 3, 0},
        {{"Entity", "^S {line} at=9,0", "Flip", ""}, 1, {10, 0, 0}, {10, 0, 0}, 0, 2, 0},
        // A circle gives its normal at its centre, then the length.
        {{"Entity", "^S {circle} at=3,3", "4", ""}, 1, {0, 0, 4}, {2, 3, 0}, 1, 1, 0},
        // A ray or construction line turns round when the pick is nearer the point one unit
        // along it than its base.
        {{"Entity", "^S {ray} at=3,5", "2", ""}, 1, {-2, 0, 0}, {1, 5, 0}, 1, 1, 0},
        {{"Entity", "^S {ray} at=-3,5", "2", ""}, 1, {2, 0, 0}, {0, 5, 0}, 1, 1, 0},
        {{"Entity", "^S {xline} at=0,-9", "3", ""}, 1, {0, 3, 0}, {0, -5, 0}, 1, 1, 0},
        {{"Entity", "^S {xline} at=0,3", "3", ""}, 1, {0, -3, 0}, {0, -4, 0}, 1, 1, 0},
        // Polylines: the segment nearest to the pick, from its end nearer to the pick.
        {{"Entity", "^S {pline} at=30,4", ""}, 1, {0, 10, 0}, {30, 0, 0}, 0, 1, 0},
        {{"Entity", "^S {pline} at=30,8", ""}, 1, {0, -10, 0}, {30, 10, 0}, 0, 1, 0},
        // As near to both segments: the earlier one.
        {{"Entity", "^S {pline} at=25,5", ""}, 1, {10, 0, 0}, {20, 0, 0}, 0, 1, 0},
        // Near the closing segment of a closed polyline.
        {{"Entity", "^S {closed} at=44,5", ""}, 1, {10, 10, 0}, {40, 0, 0}, 0, 1, 0},
        {{"Entity", "^S {lw} at=10,24", ""}, 1, {0, 10, 0}, {10, 20, 0}, 0, 1, 0},
        {{"Entity", "^S {lwclosed} at=64,5", ""}, 1, {10, 10, 0}, {60, 0, 0}, 0, 1, 0},
        // Seen from above, the vertical segment of the 3-D polyline is a point.
        {{"Entity", "^S {poly3d} at=5,61", ""}, 1, {10, 0, 0}, {0, 60, 0}, 0, 1, 0},
        // The polyline inside the turned block reference, in world coordinates.
        {{"Entity", "^S {nested} {insert} at=96,110", ""}, 1, {-10, 0, 0}, {100, 110, 0}, 0, 1, 0},
        {{"Entity", "^S {nested} {insert} at=100,103", ""}, 1, {0, 10, 0}, {100, 100, 0}, 0, 1, 0},
        // Kinds that give no direction: the entity is asked for again.
        {{"Entity", "^S {fit} at=5,80", "^S {line} at=1,0", ""}, 1, {10, 0, 0}, o, 0, 1, 196},
        {{"Entity", "^S {quad} at=5,90", "^S {line} at=1,0", ""}, 1, {10, 0, 0}, o, 0, 1, 197},
        {{"Entity", "^S {spline3d} at=5,95", "^S {line} at=1,0", ""}, 1, {10, 0, 0}, o, 0, 1, 197},
        {{"Entity", "^S {point} at=0,-20", "^S {line} at=1,0", ""}, 1, {10, 0, 0}, o, 0, 1, 194},
        // Cancelled at the flip question: nothing stored, the arrow gone.
        {{"Entity", "^S {line} at=1,0", "^C"}, 0, {0, 0, 0}, o, 0, 1, 0},
    };
    for (const Row& r : rows) {
        std::string what;
        for (const char* a : r.answers)
            what += std::string(a) + " ";
        // Only messages and answers are cleared between rows; the drawing from the setup serves
        // them all. Old answers must go, or a failed row would feed its leftovers to the next one.
        korvsim::clearTranscript();
        korvsim::clearAnswers();
        std::vector<std::string> log;
        Bx_Command cmd("BXVECTOR", BX_NO_SERVICES);
        Bx_Vector vector("Direction", "DIR", Bx_Vector::BX_FREE_VECTOR);
        LoggedInt after("N", log);
        cmd.setNext(vector);
        vector.setNext(after);
        for (const char* a : r.answers)
            korvsim::pushAnswers({line(a).c_str()});
        if (r.result == 1)
            korvsim::pushAnswers({"7"});
        // The prompt record is not cleared with the transcript, so its length before the run marks
        // where this row's prompts begin.
        const int prompts = static_cast<int>(korvsim::prompts().size());

        EXPECT_EQ(run(cmd), r.result) << what << "\n" << transcript();
        EXPECT_TRUE(near(vector.value(), r.value)) << what;
        EXPECT_TRUE(near(vector.arrowBase(), r.base)) << what;
        EXPECT_EQ(after.value(), r.result == 1 ? 7 : 0) << what;
        const Strings all = bxfield::promptTexts();
        // Skips the prompts of earlier rows; without this the counts would grow from row to row.
        const Strings asked(all.begin() + prompts, all.end());
        EXPECT_EQ(std::count(asked.begin(), asked.end(), cat(4, 113) + " <1.0000>: "),
                  r.lengthPrompts)
            << what;
        EXPECT_EQ(std::count(asked.begin(), asked.end(), "Flip/<Keep>: "), r.flipPrompts) << what;
        if (r.message) {
            EXPECT_TRUE(shows(cat(4, r.message) + "\n")) << what << "\n" << transcript();
        }
        // A refused kind prints a plain message and asks again, so the error text must be absent
        // even in the rows that expect a message.
        EXPECT_FALSE(shows(cat(4, 1))) << what << "\n" << transcript();
        EXPECT_EQ(korvsim::pendingAnswers(), 0u) << what;
        // These fields do not erase their arrow at deletion, so it is removed here before the next
        // row draws its own.
        vector.eraseVectorArrow();
        EXPECT_EQ(korvsim::vectorsOnScreen(), 0u) << what;
    }
}

// A circle gives a normal without a length of its own, but a unit normal field does not ask for
// one. The only question left is the flip, which turns (0, 0, 1) into (0, 0, -1).
TEST_F(VectorFromEntity, AUnitNormalFromACircle) {
    Bx_Command cmd("BXVECTOR", BX_NO_SERVICES);
    Bx_Vector vector("Direction", "DIR", Bx_Vector::BX_UNIT_NORMAL);
    vector.eraseVectorArrowAtDeletion(1);
    cmd.setNext(vector);
    korvsim::pushAnswers({line("Entity").c_str(), line("^S {circle} at=3,3").c_str(), "Flip", ""});
    ASSERT_EQ(run(cmd), 1) << transcript();
    EXPECT_TRUE(near(vector.value(), KvGeVector3d(0, 0, -1)));
    EXPECT_TRUE(near(vector.arrowBase(), KvGePoint3d(2, 3, 0)));
    EXPECT_EQ(asked(cat(4, 113) + " <1.0000>: "), 0);
    // Flipped, the arrow keeps its length of 0.2 times the view height.
    bool shaft = false;
    // With a view 10 high the shaft is 2 long, so after the flip it runs from the centre (2, 3, 0)
    // to (2, 3, -2). The other vectors belong to the head and are passed over.
    for (const auto& v : korvsim::vectorsOnScreen(2))
        shaft = shaft ||
                (samePoint(v.from, KvGePoint3d(2, 3, 0)) && samePoint(v.to, KvGePoint3d(2, 3, -2)));
    EXPECT_TRUE(shaft);
}

// A field that takes points as lines of its own.
class PointVector : public Bx_Vector {
public:
    PointVector() : Bx_Vector(Bx_Str("Direction"), Bx_Str("DIR"), BX_FREE_VECTOR) {}
    // Gives the same line for every picked entity, from (0, -20, 0) to (0, -26, 0), and passes on
    // the flags and the answer that the test chose. A null selection gives 0, which is neither
    // done nor a new prompt and so cancels.
    int vectorFromEntity(Bx_Selection* sel, KvDbLine& line, PromptFlag& promptFlag,
                         DirectionFlag& directionFlag) override {
        ++calls;
        if (!sel)
            return 0;
        line.setStartPoint(KvGePoint3d(0, -20, 0));
        line.setEndPoint(KvGePoint3d(0, -26, 0));
        promptFlag = give;
        directionFlag = direction;
        return answer;
    }
    PromptFlag give = BX_NO_QUESTION;
    DirectionFlag direction = BX_LINE_ORDER;
    // Anything but done or prompt again makes the field report an error and cancel.
    int answer = BX_FIELD_DONE;
    // Counted before the selection is checked, so a call with a null selection shows as well.
    int calls = 0;
};

TEST_F(VectorFromEntity, ASubclassTeachesFurtherKinds) {
    struct Row {
        Bx_Vector::PromptFlag give;
        Bx_Vector::DirectionFlag direction;
        std::vector<const char*> answers;
        KvGeVector3d value;
        KvGePoint3d base;
        int lengthPrompts, flipPrompts;
        // The field's prompt flag after the run. In each row it equals the flag the override gave,
        // so that choice stays with the field.
        Bx_Vector::PromptFlag after;
    };
    // The pick at (0, -25) is 1 away from the line's end and 5 from its start. In line order the
    // vector is (0, -6, 0) from the start; with the nearer end first it is (0, 6, 0) from (0, -26,
    // 0). Where the length is asked, the answer 2 replaces the 6 and keeps the direction.
    const std::vector<Row> rows = {
        // The line as given: no length, no flip question.
        {Bx_Vector::BX_NO_QUESTION,
         Bx_Vector::BX_LINE_ORDER,
         {},
         {0, -6, 0},
         {0, -20, 0},
         0,
         0,
         Bx_Vector::BX_NO_QUESTION},
        // Its end nearer to the pick first.
        {Bx_Vector::BX_NO_QUESTION,
         Bx_Vector::BX_NEARER_END,
         {},
         {0, 6, 0},
         {0, -26, 0},
         0,
         0,
         Bx_Vector::BX_NO_QUESTION},
        // The length asked and the flip question.
        {Bx_Vector::BX_LENGTH_AND_FLIP,
         Bx_Vector::BX_LINE_ORDER,
         {"2", ""},
         {0, -2, 0},
         {0, -20, 0},
         1,
         1,
         Bx_Vector::BX_LENGTH_AND_FLIP},
        {Bx_Vector::BX_LENGTH_QUESTION,
         Bx_Vector::BX_LINE_ORDER,
         {"2"},
         {0, -2, 0},
         {0, -20, 0},
         1,
         0,
         Bx_Vector::BX_LENGTH_QUESTION},
    };
    for (const Row& r : rows) {
        Bx_Command cmd("BXVECTOR", BX_NO_SERVICES);
        PointVector vector;
        vector.eraseVectorArrowAtDeletion(1);
        vector.give = r.give;
        vector.direction = r.direction;
        cmd.setNext(vector);
        // The pick point need not lie on the entity: the handle selects it, and the point only
        // decides which end is nearer.
        korvsim::pushAnswers({"Entity", line("^S {point} at=0,-25").c_str()});
        for (const char* a : r.answers)
            korvsim::pushAnswers({a});
        const int prompts = static_cast<int>(korvsim::prompts().size());
        ASSERT_EQ(run(cmd), 1) << transcript();
        // One call for one pick: the override is not asked a second time once it has answered
        // done.
        EXPECT_EQ(vector.calls, 1);
        EXPECT_TRUE(near(vector.value(), r.value)) << r.give << " " << r.direction;
        EXPECT_TRUE(near(vector.arrowBase(), r.base)) << r.give << " " << r.direction;
        const Strings all = bxfield::promptTexts();
        const Strings asked(all.begin() + prompts, all.end());
        EXPECT_EQ(std::count(asked.begin(), asked.end(), cat(4, 113) + " <1.0000>: "),
                  r.lengthPrompts);
        EXPECT_EQ(std::count(asked.begin(), asked.end(), "Flip/<Keep>: "), r.flipPrompts);
        // Unlike the value, the flag is not reset for the next run; a length or flip question
        // requested for one entity remains the field's setting.
        EXPECT_EQ(vector.promptFlag(), r.after);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
    }

    // Another answer than done or again: error, cancelled.
    Bx_Command cmd("BXVECTOR", BX_NO_SERVICES);
    PointVector vector;
    vector.answer = 0;
    cmd.setNext(vector);
    // The runs above share the transcript, so it is emptied to make sure that the error comes from
    // this run.
    korvsim::clearTranscript();
    korvsim::pushAnswers({"Entity", line("^S {point} at=0,-25").c_str()});
    EXPECT_EQ(run(cmd), 0);
    EXPECT_TRUE(shows(cat(4, 1) + cat(4, 3) + "\n")) << transcript();
    // The override had already filled in a line when it gave 0, but nothing of it may reach the
    // field.
    EXPECT_FALSE(vector.valueIsSet());
}

} // namespace
