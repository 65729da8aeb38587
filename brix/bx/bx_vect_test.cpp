/*
 * Runs a vector field inside a command on answers queued beforehand, then checks the stored
 * vector, the arrow's base, the prompts shown and the vectors left on the simulated screen.
 * Answers must be queued before the run that consumes them, and prompts are counted over all runs
 * since the last reset. A shown arrow stays on the screen unless it is erased or the field was
 * told to erase it at deletion, so each test has to clear its own before teardown.
 */
#include "bx_vect.h"

#include "bx_cmd.h"
#include "bx_fieldkit.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using bxfield::FieldTest;
using bxfield::LoggedInt;
using Strings = std::vector<std::string>;

// Three %g numbers take at most 13 characters each, 45 with the punctuation, so the buffer cannot
// be too short.
std::string text(const KvGeVector3d& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
    return buf;
}
std::string text(const KvGePoint3d& p) {
    return text(p.asVector());
}

::testing::AssertionResult near(const KvGeVector3d& got, const KvGeVector3d& want) {
    // The tolerance is absolute: a vector as short as 1e-11 would pass as zero here. A NaN
    // coordinate makes the comparison false and so fails.
    if ((got - want).length() < 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text(got) << " is not " << text(want);
}
::testing::AssertionResult near(const KvGePoint3d& got, const KvGePoint3d& want) {
    return near(got.asVector(), want.asVector());
}

bool samePoint(const double* a, const KvGePoint3d& b) {
    return KvGePoint3d(a[0], a[1], a[2]).distanceTo(b) < 1e-9;
}

class VectorField : public FieldTest {
protected:
    // Runs when the test's own fields and commands are gone, so it also catches an arrow that
    // outlived its field, a selection set not freed and an object left open.
    void TearDown() override {
        EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
        EXPECT_EQ(korvsim::liveSelectionSets(), 0u);
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        FieldTest::TearDown();
    }
    // Brackets the input as a command does. The result is held until kdsEnd has run, so a
    // cancelled run is closed like a successful one.
    static int run(Bx_Command& cmd) {
        Bx_Command::kdsBegin();
        const int r = cmd.getUserInput(0);
        Bx_Command::kdsEnd();
        return r;
    }
    // An error line is catalog text 1, then text n. Since text 1 starts each of them, its absence
    // from the transcript shows that no such error was reported.
    static std::string error(int n) { return cat(4, 1) + cat(4, n) + "\n"; }
    // Counts exact matches, default included: a length prompt offering 2.5000 does not count as
    // one offering 1.0000.
    static int asked(const std::string& prompt) {
        const Strings p = bxfield::promptTexts();
        return static_cast<int>(std::count(p.begin(), p.end(), prompt));
    }
    static std::string lengthPrompt(const char* shown) {
        return cat(4, 113) + " <" + shown + ">: ";
    }
    static std::string flipPrompt() { return "Flip/<Keep>: "; }
    // The arrow in viewport 2: its shaft from base to tip in the colour, and the whole head.
    static ::testing::AssertionResult arrowShown(const KvGePoint3d& base, const KvGePoint3d& tip,
                                                 int colour, size_t vectors = 125) {
        // The exact count also catches a leftover: two whole arrows would give 250 vectors. The
        // shaft must run from base to tip, so an arrow pointing the wrong way is refused, and only
        // the shaft's colour is compared.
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
    // One dialogue and its outcome. A failing row expects the origin as its base, because the
    // base, like the value, must stay as it was. The flip question comes again after each Flip, so
    // flipPrompts is one more than the number of Flip answers where the question is asked and
    // answered.
    struct Row {
        NF normal;
        std::vector<const char*> answers;
        int result;
        KvGeVector3d value;
        KvGePoint3d base;
        int lengthPrompts, flipPrompts;
        int error; // catalog number shown as an error, 0 for none
    };
    // The view is centred on (10, 20, 0) and 10 high: a unit normal's arrow is 2 long.
    const KvGePoint3d c(10, 20, 0), o(0, 0, 0), one(1, 0, 0);
    // Worked rows: from (1,0,0) to (4,4,0) the free vector is (3,4,0); its length is 5, so the
    // unit normal is (0.6,0.8,0). A negative length turns the axis round: Yaxis with -5 gives
    // (0,-5,0). Flipping twice gives back the first direction.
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
        // Without the reset, prompts and transcript of earlier rows would count towards this one.
        // The view is set again after it, since the expected bases depend on its centre.
        korvsim::reset();
        korvsim::setViewports({view});
        std::vector<std::string> log;
        Bx_Command cmd("BXVECTOR", BX_NO_SERVICES);
        Bx_Vector vector("Direction", "DIR", r.normal);
        LoggedInt after("N", log);
        cmd.setNext(vector);
        vector.setNext(after);
        for (const char* a : r.answers)
            korvsim::pushAnswers({a});
        // The field after the vector is asked only if the vector succeeds. Queued for a failing
        // row, the 7 would stay behind and trip the check for pending answers.
        if (r.result == 1)
            korvsim::pushAnswers({"7"});

        EXPECT_EQ(run(cmd), r.result) << what;
        EXPECT_TRUE(near(vector.value(), r.value)) << what;
        EXPECT_TRUE(near(vector.arrowBase(), r.base)) << what;
        EXPECT_EQ(vector.valueIsSet(), r.result) << what;
        EXPECT_EQ(after.value(), r.result == 1 ? 7 : 0) << what;
        EXPECT_EQ(asked(lengthPrompt("1.0000")), r.lengthPrompts) << what;
        EXPECT_EQ(asked(flipPrompt()), r.flipPrompts) << what;
        if (r.error)
            EXPECT_TRUE(shows(error(r.error))) << what << "\n" << transcript();
        else
            EXPECT_FALSE(shows(cat(4, 1))) << what << "\n" << transcript();
        EXPECT_EQ(korvsim::pendingAnswers(), 0u) << what;
        // The following field was asked, yet the vector gives no next field once the run is over,
        // whether it succeeded or failed.
        EXPECT_EQ(vector.next(), nullptr) << what;

        if (r.result == 1) {
            // The arrow stays in the grip colour until it is erased; a unit normal's is 2 long.
            const KvGeVector3d shaft = r.normal == U ? 2.0 * r.value : r.value;
            // Seen from above, an arrow up the view is drawn with a cross at its tip.
            const bool alongView = shaft.isCodirectionalTo(KvGeVector3d(0, 0, 1));
            EXPECT_TRUE(arrowShown(r.base, r.base + shaft, 5, alongView ? 123 : 125)) << what;
            vector.eraseVectorArrow();
        }
        // Checked for failing rows too: a cancel at the flip question comes when the arrow is
        // already up, and must take it down.
        EXPECT_EQ(korvsim::vectorsOnScreen(), 0u) << what;
    }
    EXPECT_TRUE(asserts().empty()) << asserts().front();
}

// The user system is turned a quarter: its X axis is world Y and its Y axis is world -X. So Xaxis
// with 5 gives (0,5,0) and Yaxis with 2 gives (-2,0,0), both in world coordinates.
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
    // With the arrow off there is no flip question, so two answers complete a run. The arrow base
    // is still set, as checked below.
    vector.useGraphicsArrow(0);
    cmd.setNext(vector);
    korvsim::pushAnswers({"Xaxis", "5"});
    ASSERT_EQ(run(cmd), 1);
    EXPECT_TRUE(near(vector.value(), KvGeVector3d(0, 5, 0)));
    EXPECT_TRUE(near(vector.arrowBase(), KvGePoint3d(0, 1, 0)));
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
    // The flag asks for both questions, but without an arrow only the length is asked, which takes
    // the 4.
    vector.setPromptFlag(Bx_Vector::BX_LENGTH_AND_FLIP);
    korvsim::pushAnswers({"Zaxis", "4"});
    ASSERT_EQ(run(cmd), 1);
    EXPECT_TRUE(near(vector.value(), KvGeVector3d(0, 0, 4)));
    EXPECT_EQ(asked(flipPrompt()), 0);
    EXPECT_EQ(korvsim::vectorListDraws(), 0);
    // No arrow was made: drawing it shows nothing.
    vector.drawVectorArrow();
    EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
}

TEST_F(VectorField, TwoPointsEndTheFlipQuestion) {
    Bx_Command cmd("BXVECTOR", BX_NO_SERVICES);
    Bx_Vector vector("Direction", "DIR", Bx_Vector::BX_FREE_VECTOR);
    vector.eraseVectorArrowAtDeletion(1);
    cmd.setNext(vector);
    EXPECT_EQ(vector.promptFlag(), Bx_Vector::BX_FLIP_QUESTION);
    // No answer is queued for a flip question: giving two points already fixes the direction, and
    // the field drops its prompt flag to BX_NO_QUESTION.
    korvsim::pushAnswers({"0,0,0", "0,3,0"});
    ASSERT_EQ(run(cmd), 1);
    EXPECT_EQ(vector.promptFlag(), Bx_Vector::BX_NO_QUESTION);
    // The arrow of the two points is shown, but later vectors ask no flip question either.
    EXPECT_TRUE(arrowShown(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 3, 0), 5));
    korvsim::pushAnswers({"Xaxis", "2"});
    ASSERT_EQ(run(cmd), 1);
    EXPECT_EQ(asked(flipPrompt()), 0);
    // The old arrow made way for the new one.
    EXPECT_TRUE(arrowShown(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0), 5));
    // The field does not restore the flag by itself. Setting it brings the question back, so this
    // run needs an empty answer to keep the direction.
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
    korvsim::pushAnswers({"Xaxis", ""});
    ASSERT_EQ(run(cmd), 1);
    EXPECT_TRUE(near(vector.value(), KvGeVector3d(1, 0, 0)));
    // Answers for two runs at once: the first takes Xaxis and 2.5, the second Yaxis and an empty
    // answer, which accepts the 2.5 just entered.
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
    // The cancel comes at the flip question, after the length was taken. The new default 6
    // therefore stays while the vector keeps its old length of 4.
    korvsim::pushAnswers({"Zaxis", "6", "^C"});
    EXPECT_EQ(run(cmd), 0);
    EXPECT_EQ(vector.vectorDefault(), 6.0);
    EXPECT_TRUE(near(vector.value(), KvGeVector3d(0, 0, 4)));
}

TEST_F(VectorField, SetValueAndTheArrowBase) {
    // Counts the two callbacks apart: a value set by the program calls only valueSetCB, and one
    // entered by the user calls valueSetByUserCB.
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
    // Too short to be scaled to length 1: it is stored as given, and the call still gives 1 and
    // runs the callback.
    EXPECT_EQ(unit.setValue(KvGeVector3d(0, 0, 1e-11)), 1);
    EXPECT_EQ(unit.value(), KvGeVector3d(0, 0, 1e-11));
    EXPECT_EQ(unit.set, 2);
    EXPECT_EQ(unit.byUser, 0);
    Counting free(Bx_Vector::BX_FREE_VECTOR);
    free.setValue(KvGeVector3d(0, 0, 3));
    EXPECT_EQ(free.value(), KvGeVector3d(0, 0, 3));

    // From the arrow base set, not from the view centre.
    Bx_Command cmd("BXVECTOR", BX_NO_SERVICES);
    cmd.setNext(free);
    free.eraseVectorArrowAtDeletion(1);
    free.setArrowBase(KvGePoint3d(1, 2, 3));
    korvsim::pushAnswers({"Yaxis", "2", ""});
    ASSERT_EQ(run(cmd), 1);
    EXPECT_TRUE(near(free.arrowBase(), KvGePoint3d(1, 2, 3)));
    EXPECT_TRUE(arrowShown(KvGePoint3d(1, 2, 3), KvGePoint3d(1, 4, 3), 5));
    // Only the entered value counts; the earlier setValue on this field did not.
    EXPECT_EQ(free.byUser, 1);
    // The method is reported as a keyword made of a catalog text and the field's own DIR.
    EXPECT_EQ(free.vectorMethod(), Bx_Str((cat(4, 110) + "DIR").c_str()));
}

TEST_F(VectorField, AnUnreadableViewCentreIsAnError) {
    // Redefined as a string, the variable cannot be read as a point. The run must end with the
    // error before any length is asked, because the arrow would have no base.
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
        // The inner blocks end the field's life before the screen is checked, once without and
        // once with erasing at deletion.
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
    // The first field's arrow is still up and no field is left to erase it. Uncleared, it would
    // add its 125 vectors to the next block's count.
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

TEST_F(VectorField, TheFieldsAfterTheVectorAreAskedOnEveryRun) {
    // Declared before the fields that write to it, so that it is destroyed after them.
    std::vector<std::string> log;
    Bx_Command cmd("BXVECTOR", BX_NO_SERVICES);
    Bx_Vector vector("Direction", "DIR", Bx_Vector::BX_FREE_VECTOR);
    vector.useGraphicsArrow(0);
    LoggedInt after("N", log);
    cmd.setNext(vector);
    // Linked once, before the loop. The second round proves that the link survives a run even
    // though next() gives null afterwards.
    vector.setNext(after);
    for (int round = 0; round < 2; ++round) {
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
    // The first 1 answers M. Typing M at the option prompt goes back to that field, which now
    // takes 2, and then Xaxis and 3 complete the vector.
    korvsim::pushAnswers({"1", "M", "2", "Xaxis", "3"});
    ASSERT_EQ(run(cmd), 1);
    EXPECT_EQ(before.value(), 2);
    EXPECT_TRUE(near(vector.value(), KvGeVector3d(3, 0, 0)));
    EXPECT_EQ(korvsim::pendingAnswers(), 0u);
    // The option list offers the backup field's keyword as its default, on its own page.
    EXPECT_TRUE(shows("Direction 2points/Entity/View/Xaxis/Yaxis/Zaxis/<M>: ")) << transcript();
    const auto& menus = korvsim::menuCommands();
    EXPECT_NE(
        std::find_if(menus.begin(), menus.end(),
                     [](const std::string& m) { return m.find("BX_VECT1") != std::string::npos; }),
        menus.end());
}

TEST_F(VectorField, ACopyHasItsOwnOptionsAndNoArrow) {
    // Held by pointers so that the source and its command can be destroyed while the copies live
    // on.
    auto source = std::make_unique<Bx_Vector>("Direction", "DIR", Bx_Vector::BX_FREE_VECTOR);
    source->eraseVectorArrowAtDeletion(1);
    auto first = std::make_unique<Bx_Command>("BXFIRST", BX_NO_SERVICES);
    first->setNext(*source);
    korvsim::pushAnswers({"Xaxis", "4", ""});
    ASSERT_EQ(run(*first), 1);

    Bx_Vector copy(*source);
    Bx_Vector assigned("Other", "OT", Bx_Vector::BX_UNIT_NORMAL);
    // Assigned over a unit normal with another keyword: the loop below shows that the source's
    // kind and keyword come along with its value.
    assigned = *source;
    EXPECT_TRUE(near(copy.value(), KvGeVector3d(4, 0, 0)));
    EXPECT_EQ(copy.vectorDefault(), 4.0);
    // Neither copy holds the source's arrow: drawing theirs shows nothing new, and the source
    // erases its own as it goes.
    copy.drawVectorArrow();
    assigned.eraseVectorArrow();
    EXPECT_EQ(korvsim::vectorsOnScreen(), 125u);
    // The source goes before its command and takes its arrow off the screen. Had a copy shared
    // that arrow, drawing or erasing through it above would have changed the count of 125.
    source.reset();
    first.reset();
    EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);

    for (Bx_Vector* v : {&copy, &assigned}) {
        Bx_Command cmd("BXCOPY", BX_NO_SERVICES);
        std::vector<std::string> log;
        LoggedInt after("N", log);
        cmd.setNext(*v);
        v->setNext(after);
        // From (1,1,0) to (1,4,0) is (0,3,0). Had the assigned field stayed a unit normal, it
        // would give (0,1,0).
        korvsim::pushAnswers({"2points", "1,1,0", "1,4,0", "3"});
        ASSERT_EQ(run(cmd), 1);
        EXPECT_TRUE(near(v->value(), KvGeVector3d(0, 3, 0)));
        EXPECT_EQ(after.value(), 3);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
        // Each copy's own options are found in the command it runs in, under DIR even for the
        // field built with OT.
        EXPECT_NE(cmd.find(Bx_Str((cat(4, 116) + "DIR").c_str())), nullptr);
        // Each round leaves an arrow up, which would otherwise still be there at teardown or in
        // the next round's picture.
        v->eraseVectorArrow();
    }
    EXPECT_TRUE(asserts().empty()) << asserts().front();
}

} // namespace
