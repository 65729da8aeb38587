/*
 * Drives plane fields through whole commands: a test queues the user's answers, runs the command
 * with run(), then checks the plane, the transcript and the field that follows. The first fixture
 * covers options given by points, the remembered last plane, links between fields, and copies; the
 * second picks entities. Planes are compared as an origin and two axes, so a swapped or reversed
 * axis fails as well as a wrong position. Both fixtures forget the last plane in SetUp, because it
 * is kept for the whole process. Answers are used up in order, so an answer left over shows that a
 * prompt was not reached.
 */
#include "bx_plane_field.h"

#include "bx_command.h"
#include "bx_field_testkit.h"
#include "bx_selection_testkit.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using bxfield::FieldTest;
using bxfield::LoggedInt;

// The normal is left out because the two axes fix it: x cross y. Two planes with the same points
// but turned axes count as different here.
struct Frame {
    KvGePoint3d origin;
    KvGeVector3d x, y;
};

Frame frameOf(const Bx_Plane& plane) {
    Frame f;
    plane.value().getCoordSystem(f.origin, f.x, f.y);
    return f;
}

::testing::AssertionResult sameFrame(const Frame& got, const Frame& want) {
    // Origin and axes each have a tolerance of 1e-9, since the axes come out of normalised vectors
    // and need not be exact.
    const bool ok = got.origin.distanceTo(want.origin) < 1e-9 && (got.x - want.x).length() < 1e-9 &&
                    (got.y - want.y).length() < 1e-9;
    if (ok)
        return ::testing::AssertionSuccess();
    auto p = [](double a, double b, double c) {
        return std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c);
    };
    return ::testing::AssertionFailure()
           << "origin " << p(got.origin.x, got.origin.y, got.origin.z) << " x "
           << p(got.x.x, got.x.y, got.x.z) << " y " << p(got.y.x, got.y.y, got.y.z);
}

// Also the value of a field that was never given a plane, so the refused rows below expect it
// unchanged.
const Frame kWorldXY{KvGePoint3d(0, 0, 0), KvGeVector3d(1, 0, 0), KvGeVector3d(0, 1, 0)};

class PlaneField : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        // The last plane is static and outlives its field. Without this, the test that expects
        // Last to be refused would depend on which tests ran before it.
        bxForgetLastPlane();
    }
    void TearDown() override {
        // No rubber line or point line stays behind.
        EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
        EXPECT_EQ(korvsim::liveSelectionSets(), 0u);
        std::string why;
        // Checked before the base fixture tears down; on failure the ledger's reason is printed
        // with it.
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        FieldTest::TearDown();
    }
    // Prompts run between kdsBegin and kdsEnd. The result is that of the whole chain: 1 when it
    // was completed, 0 when it was cancelled.
    static int run(Bx_Command& cmd) {
        Bx_Command::kdsBegin();
        const int r = cmd.getUserInput(0);
        Bx_Command::kdsEnd();
        return r;
    }
    // An error as the transcript shows it: message 1 of catalog set 4 as the lead-in, then the
    // message itself and a line end.
    static std::string error(int n) { return cat(4, 1) + cat(4, n) + "\n"; }
};

// --- The options -----------------------------------------------------------------------------

TEST_F(PlaneField, EachOptionGivesItsPlane) {
    struct Row {
        std::vector<const char*> answers;
        int result;
        Frame plane;
        int error; // catalog number of the error shown, 0 for none
    };
    const KvGeVector3d X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    const KvGePoint3d at5(5, 5, 5);
    // Traced for 3points: (1,1,0) to (3,1,0) is (2,0,0), so x is X; (1,1,0) to (1,4,0) is (0,3,0),
    // so y is Y. For Normal from (1,1,1) to (3,1,1) the normal is X and the axes are Y and Z.
    // Three points on one line give error 133. Error 132 is for points that coincide, tried for
    // each pair of the three and for the two normal points.
    const std::vector<Row> rows = {
        {{"XY", "5,5,5"}, 1, {at5, X, Y}, 0},
        {{"YZ", "5,5,5"}, 1, {at5, Y, Z}, 0},
        {{"ZX", "5,5,5"}, 1, {at5, Z, X}, 0},
        // A point at the option prompt is the first of the three points.
        {{"0,0,0", "0,2,0", "1,0,0"}, 1, {KvGePoint3d(0, 0, 0), Y, X}, 0},
        {{"3points", "1,1,0", "3,1,0", "1,4,0"}, 1, {KvGePoint3d(1, 1, 0), X, Y}, 0},
        {{"Normal", "1,1,1", "1,1,3"}, 1, {KvGePoint3d(1, 1, 1), X, Y}, 0},
        {{"Normal", "1,1,1", "3,1,1"}, 1, {KvGePoint3d(1, 1, 1), Y, Z}, 0},
        // In a plan view the view plane is the x-y plane through the point.
        {{"View", "1,2,3"}, 1, {KvGePoint3d(1, 2, 3), X, Y}, 0},
        {{"0,0,0", "1,0,0", "2,0,0"}, 0, kWorldXY, 133},
        {{"0,0,0", "0,0,0", "1,1,0"}, 0, kWorldXY, 132},
        {{"0,0,0", "1,1,0", "1,1,0"}, 0, kWorldXY, 132},
        {{"0,0,0", "1,1,0", "0,0,0"}, 0, kWorldXY, 132},
        {{"Normal", "2,2,2", "2,2,2"}, 0, kWorldXY, 132},
    };
    for (const Row& r : rows) {
        const std::string what = std::string(r.answers[0]) + " " + r.answers[1];
        // Answers that a failed row left behind would otherwise be taken by the prompts of the
        // next row.
        korvsim::clearAnswers();
        korvsim::clearTranscript();
        std::vector<std::string> log;
        Bx_Command cmd("BXPLANE", BX_NO_SERVICES);
        Bx_Plane plane("Plane", "PL");
        LoggedInt after("N", log);
        cmd.setNext(plane);
        plane.setNext(after);
        for (const char* a : r.answers)
            korvsim::pushAnswers({a});
        // The field after the plane is asked only when the plane succeeds. For a refused plane
        // this answer would stay in the queue and fail the pending count below.
        if (r.result == 1)
            korvsim::pushAnswers({"7"});

        EXPECT_EQ(run(cmd), r.result) << what;
        EXPECT_TRUE(sameFrame(frameOf(plane), r.plane)) << what;
        EXPECT_EQ(plane.valueIsSet(), r.result) << what;
        // The field after the plane is prompted from the option, once.
        EXPECT_EQ(after.value(), r.result == 1 ? 7 : 0) << what;
        if (r.error)
            EXPECT_TRUE(shows(error(r.error))) << what << "\n" << transcript();
        else
            EXPECT_FALSE(shows(cat(4, 1))) << what << "\n" << transcript();
        EXPECT_EQ(korvsim::pendingAnswers(), 0u) << what;
        EXPECT_EQ(korvsim::vectorsOnScreen(), 0u) << what;
        // By the end of the run the plane itself has no next field: the chosen option has led on
        // to the one after it.
        EXPECT_EQ(plane.next(), nullptr) << what;
    }
    EXPECT_TRUE(asserts().empty()) << asserts().front();
}

TEST_F(PlaneField, PromptsOfTheOptions) {
    Bx_Command cmd("BXPLANE", BX_NO_SERVICES);
    Bx_Plane plane("Work plane", "PL");
    cmd.setNext(plane);
    korvsim::pushAnswers({"0,0,0", "0,2,0", "1,0,0"});
    ASSERT_EQ(run(cmd), 1) << transcript();
    // The first point is given at the option prompt, the others at their own prompts.
    EXPECT_EQ(bxfield::promptTexts(),
              (std::vector<std::string>{"Work plane Entity/Last/Normal/View/XY/YZ/ZX/<3points>: ",
                                        cat(4, 38) + ": ", cat(4, 42) + ": "}));
    EXPECT_TRUE(plane.zeroAxis().isEqualTo(KvGeVector3d(0, 1, 0)));

    // Answers for two runs are queued at once, four for the first and three for the second; each
    // run stops when its own chain is complete.
    korvsim::pushAnswers({"3points", "0,0,0", "0,2,0", "1,0,0", "Normal", "0,0,0", "0,0,1"});
    ASSERT_EQ(run(cmd), 1);
    auto p = bxfield::promptTexts();
    // The transcript goes on from the first run: three prompts there and four here make seven.
    // Index 3 is the option list again, so index 4 is the first point's own prompt, which the
    // first run skipped by giving the point at the list.
    ASSERT_EQ(p.size(), 7u);
    EXPECT_EQ(p[4], cat(4, 23) + ": ");
    ASSERT_EQ(run(cmd), 1);
    p = bxfield::promptTexts();
    ASSERT_GE(p.size(), 3u);
    EXPECT_EQ(p[p.size() - 2], cat(4, 117) + ": ");
    EXPECT_EQ(p.back(), cat(4, 118) + ": ");
}

TEST_F(PlaneField, PrincipalPlanesFollowTheUserSystem) {
    // User origin (1, 0, 0), x along world y, y along minus world x.
    const double origin[3] = {1, 0, 0}, xDir[3] = {0, 1, 0}, yDir[3] = {-1, 0, 0};
    korvsim::setSysVarPoint("UCSORG", origin);
    korvsim::setSysVarPoint("UCSXDIR", xDir);
    korvsim::setSysVarPoint("UCSYDIR", yDir);
    struct Row {
        const char* option;
        Frame plane;
    };
    // The user z axis is x cross y, (0,1,0) x (-1,0,0) = (0,0,1). The user point (0,0,2) is
    // therefore the user origin (1,0,0) plus 2 along world z. YZ then gives user y and z as its
    // axes, and ZX gives user z and x.
    const KvGePoint3d at(1, 0, 2); // user (0, 0, 2)
    for (const Row& r : {Row{"XY", {at, KvGeVector3d(0, 1, 0), KvGeVector3d(-1, 0, 0)}},
                         Row{"YZ", {at, KvGeVector3d(-1, 0, 0), KvGeVector3d(0, 0, 1)}},
                         Row{"ZX", {at, KvGeVector3d(0, 0, 1), KvGeVector3d(0, 1, 0)}}}) {
        Bx_Command cmd("BXPLANE", BX_NO_SERVICES);
        Bx_Plane plane("Plane", "PL");
        cmd.setNext(plane);
        korvsim::pushAnswers({r.option, "0,0,2"});
        ASSERT_EQ(run(cmd), 1) << r.option;
        EXPECT_TRUE(sameFrame(frameOf(plane), r.plane)) << r.option;
    }
}

// --- The last plane --------------------------------------------------------------------------

TEST_F(PlaneField, TheLastPlaneIsSharedByEveryField) {
    Bx_Command cmd("BXPLANES", BX_NO_SERVICES);
    Bx_Plane first("First plane", "A");
    Bx_Plane second("Second plane", "B");
    cmd.setNext(first);
    first.setNext(second);

    // Nothing given yet in the process: refused, and the command is cancelled.
    korvsim::pushAnswers({"Last"});
    EXPECT_EQ(run(cmd), 0);
    EXPECT_TRUE(shows(error(131))) << transcript();
    EXPECT_FALSE(first.valueIsSet());
    EXPECT_EQ(korvsim::pendingAnswers(), 0u);

    // Both fields are answered in one run. The second one's Last finds the ZX plane of the first,
    // so a plane is remembered as soon as it is computed and not when the command ends.
    korvsim::pushAnswers({"ZX", "0,3,0", "Last"});
    ASSERT_EQ(run(cmd), 1);
    const Frame zx{KvGePoint3d(0, 3, 0), KvGeVector3d(0, 0, 1), KvGeVector3d(1, 0, 0)};
    EXPECT_TRUE(sameFrame(frameOf(first), zx));
    EXPECT_TRUE(sameFrame(frameOf(second), zx));
    // Each field has its options under its own labels.
    EXPECT_NE(cmd.find(Bx_Str((cat(4, 123) + "A").c_str())), nullptr);
    EXPECT_NE(cmd.find(Bx_Str((cat(4, 123) + "B").c_str())), nullptr);
    // The same option of two planes must be two fields in the command; the label of the plane at
    // the end of the name keeps them apart.
    EXPECT_NE(cmd.find(Bx_Str((cat(4, 125) + "A").c_str())),
              cmd.find(Bx_Str((cat(4, 125) + "B").c_str())));

    // A plane of another field, even one that is gone, is the last plane.
    {
        Bx_Command other("BXOTHER", BX_NO_SERVICES);
        Bx_Plane third("Third plane", "C");
        other.setNext(third);
        korvsim::pushAnswers({"XY", "0,0,9"});
        ASSERT_EQ(run(other), 1);
    }
    // The first Last takes the plane at (0,0,9) from the other command; the second takes what the
    // first has just computed, which is the same plane.
    korvsim::pushAnswers({"Last", "Last"});
    ASSERT_EQ(run(cmd), 1);
    const Frame xy{KvGePoint3d(0, 0, 9), KvGeVector3d(1, 0, 0), KvGeVector3d(0, 1, 0)};
    EXPECT_TRUE(sameFrame(frameOf(first), xy));
    EXPECT_TRUE(sameFrame(frameOf(second), xy));
    EXPECT_TRUE(asserts().empty());
}

// --- Links, value and copies -----------------------------------------------------------------

TEST_F(PlaneField, TheFieldsAfterThePlaneAreAskedOnEveryRun) {
    std::vector<std::string> log;
    Bx_Command cmd("BXPLANE", BX_NO_SERVICES);
    LoggedInt before("M", log);
    Bx_Plane plane("Plane", "PL");
    LoggedInt after("N", log);
    cmd.setNext(before);
    before.setNext(plane);
    plane.setNext(after);
    // The second run shows that splicing the options in does not lose the link: next() is null
    // after the first run, yet N must be entered again, exactly once.
    for (int run_ = 0; run_ < 2; ++run_) {
        log.clear();
        korvsim::pushAnswers({"1", "XY", "0,0,0", "2"});
        ASSERT_EQ(run(cmd), 1) << run_;
        EXPECT_EQ(plane.next(), nullptr) << run_;
        EXPECT_EQ(std::count(log.begin(), log.end(), "N:enter"), 1) << run_;
        EXPECT_EQ(korvsim::pendingAnswers(), 0u) << run_;
    }
}

TEST_F(PlaneField, SetValueAndTheFirstAxis) {
    // Counts the calls of valueSetCB, to show that setting a value from code calls it once, with
    // no prompt involved.
    class Counting : public Bx_Plane {
    public:
        Counting() : Bx_Plane(Bx_Str("Plane"), Bx_Str("PL")) {}
        void valueSetCB() override { ++set; }
        int set = 0;
    };
    Counting plane;
    EXPECT_TRUE(sameFrame(frameOf(plane), kWorldXY));
    EXPECT_FALSE(plane.valueIsSet());
    // The first axis is given with length 4, so the (0,0,1) expected below shows that zeroAxis()
    // returns a unit vector.
    const KvGePlane p(KvGePoint3d(1, 2, 3), KvGeVector3d(0, 0, 4), KvGeVector3d(0, 1, 0));
    EXPECT_EQ(plane.setValue(p), 1);
    EXPECT_TRUE(plane.valueIsSet());
    EXPECT_EQ(plane.set, 1);
    EXPECT_TRUE(plane.zeroAxis().isEqualTo(KvGeVector3d(0, 0, 1)));
}

TEST_F(PlaneField, ACopyAsksWithItsOwnOptions) {
    auto source = std::make_unique<Bx_Plane>("Plane", "PL");
    auto first = std::make_unique<Bx_Command>("BXFIRST", BX_NO_SERVICES);
    first->setNext(*source);
    korvsim::pushAnswers({"XY", "0,0,1"});
    ASSERT_EQ(run(*first), 1);

    Bx_Plane copy(*source);
    Bx_Plane assigned("Other", "OT");
    // The assigned field had the label OT and must take over PL with the rest. The lookup by label
    // at the end of the loop relies on that for both copies.
    assigned = *source;
    EXPECT_TRUE(sameFrame(frameOf(copy), frameOf(*source)));
    // The source and its command go; the copies live on in commands of their own.
    source.reset();
    first.reset();
    for (Bx_Plane* p : {&copy, &assigned}) {
        Bx_Command cmd("BXCOPY", BX_NO_SERVICES);
        std::vector<std::string> log;
        LoggedInt after("N", log);
        cmd.setNext(*p);
        p->setNext(after);
        // The copies were made after XY had been chosen in the source. Answering Normal here makes
        // them use another option, with option fields that must not lead back to the destroyed
        // source.
        korvsim::pushAnswers({"Normal", "4,0,0", "5,0,0", "3"});
        ASSERT_EQ(run(cmd), 1);
        const Frame yz{KvGePoint3d(4, 0, 0), KvGeVector3d(0, 1, 0), KvGeVector3d(0, 0, 1)};
        EXPECT_TRUE(sameFrame(frameOf(*p), yz));
        EXPECT_EQ(after.value(), 3);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
        // The copy's options are registered with its new command.
        EXPECT_NE(cmd.find(Bx_Str((cat(4, 129) + "PL").c_str())), nullptr);
    }
    EXPECT_TRUE(asserts().empty()) << asserts().front();
}

// --- The entity option ----------------------------------------------------------------------

class PlaneFromEntity : public bxsel::SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        // The last plane is reset here as well, since this fixture does not derive from
        // PlaneField.
        bxForgetLastPlane();
    }
    void TearDown() override {
        EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
        SelectionTest::TearDown();
    }
    static int run(Bx_Command& cmd) {
        Bx_Command::kdsBegin();
        const int r = cmd.getUserInput(0);
        Bx_Command::kdsEnd();
        return r;
    }
    // The scripted answer for an entity pick: the handle says which entity is hit, and the text
    // after at= gives the pick point.
    static std::string pick(KvDbObjectId id, const char* at) {
        return "^S " + bxsel::handle(id) + " at=" + at;
    }
};

TEST_F(PlaneFromEntity, AnArcCircleOrEllipseGivesItsOwnPlane) {
    const KvGeVector3d X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    struct Row {
        KvDbObjectId entity;
        const char* at;
        Frame plane;
    };
    // The axes follow from the normal alone: x is world Z cross the normal, y is the normal cross
    // x. For the ellipse with normal Y, x is Z x Y = (-1,0,0) and y is Y x (-1,0,0) = Z, so its
    // major axis along X plays no part.
    const std::vector<Row> rows = {
        // At the world origin every offset is 1.
        {korvsim::makeCircle(KvGePoint3d(0, 0, 0), 2.0), "2,0", {KvGePoint3d(0, 0, 0), X, Y}},
        {korvsim::makeArc(KvGePoint3d(1, 2, 3), 1.0, 0.0, 1.0),
         "2,2",
         {KvGePoint3d(1, 2, 3), X, Y}},
        // A circle upright in the plane x = 0: its own system's axes.
        {korvsim::makeCircle(KvGePoint3d(0, 0, 5), 1.0, X), "0,1,5", {KvGePoint3d(0, 0, 5), Y, Z}},
        // An ellipse upright in the plane y = 2: the axes of its normal's system.
        {korvsim::makeEllipse(KvGePoint3d(1, 2, 3), Y, X, 0.5),
         "2,2,3",
         {KvGePoint3d(1, 2, 3), KvGeVector3d(-1, 0, 0), Z}},
    };
    for (const Row& r : rows) {
        Bx_Command cmd("BXPLANE", BX_NO_SERVICES);
        Bx_Plane plane("Plane", "PL");
        cmd.setNext(plane);
        korvsim::clearTranscript();
        korvsim::pushAnswers({"Entity", pick(r.entity, r.at).c_str()});
        ASSERT_EQ(run(cmd), 1) << r.at << "\n" << transcript();
        EXPECT_TRUE(sameFrame(frameOf(plane), r.plane)) << r.at;
        EXPECT_TRUE(bxfield::promptTexts().back().find(cat(4, 130)) != std::string::npos)
            << bxfield::promptTexts().back();
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
        // The entity's plane is the last plane too.
        Bx_Plane other("Plane", "OT");
        Bx_Command again("BXAGAIN", BX_NO_SERVICES);
        again.setNext(other);
        korvsim::pushAnswers({"Last"});
        ASSERT_EQ(run(again), 1);
        EXPECT_TRUE(sameFrame(frameOf(other), r.plane)) << r.at;
    }
}

TEST_F(PlaneFromEntity, AnEntityWithoutAnOffsetIsAskedForAgain) {
    // Its centre lies 1e-9 above the x-y plane: one hundredth of that is no offset.
    const KvDbObjectId flat = korvsim::makeCircle(KvGePoint3d(0, 0, 1e-9), 1.0);
    const KvDbObjectId good = korvsim::makeCircle(KvGePoint3d(4, 4, 4), 1.0);
    Bx_Command cmd("BXPLANE", BX_NO_SERVICES);
    Bx_Plane plane("Plane", "PL");
    cmd.setNext(plane);
    // Both picks belong to one run. The first is refused with a message, but the entity prompt
    // comes back instead of the command being cancelled, and the second pick completes it.
    korvsim::pushAnswers({"Entity", pick(flat, "1,0").c_str(), pick(good, "5,4,4").c_str()});
    ASSERT_EQ(run(cmd), 1) << transcript();
    EXPECT_TRUE(shows(cat(4, 1) + cat(4, 134) + "\n")) << transcript();
    EXPECT_TRUE(sameFrame(frameOf(plane),
                          {KvGePoint3d(4, 4, 4), KvGeVector3d(1, 0, 0), KvGeVector3d(0, 1, 0)}));
    EXPECT_EQ(korvsim::pendingAnswers(), 0u);
}

} // namespace
