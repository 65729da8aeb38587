/*
 * Tests the arc and circle resolver on simulated entities, in both directions. Reading covers full
 * circles, nearly full arcs and arcs placed through a block reference; writing covers which
 * geometry each kind of host accepts and where the end points land. The fixture makes the resolver
 * for an entity and runs its updates, and the tests then compare the host entity, the values
 * returned and the snapshot held by the resolver. Failures are checked for their status and, in
 * several cases, for what they leave unchanged.
 */
#include "kvdb_circ_arc_res.h"

#include "korvsim_solid.h"
#include "kvgref_wire_fixture.h"
#include "kvrf_curve_states.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

class CircArcResolver : public KvGrefWireFixture {
protected:
    // The cast to KvRfCircArcState is unchecked and relies on the constructor having installed a
    // snapshot of that class. Const is cast away only to reach getState. Each check calls this
    // afresh and so sees the snapshot of that moment.
    static const KvGeCircArc3d& held(const KvDbCircArcRes* res) {
        return static_cast<const KvRfCircArcState*>(const_cast<KvDbCircArcRes*>(res)->getState())
            ->arc();
    }
};

TEST_F(CircArcResolver, ACircleHasNoEndPointsNorHasAnAlmostFullArc) {
    struct Case {
        const char* name;
        KvDbObjectId entity;
        KvMe::Status expected;
    };
    // The second case lies 1e-7 short of a turn, inside the resolver's limit of 1e-6, and so
    // counts as closed although the host entity is an arc.
    const std::vector<Case> cases = {
        {"circle", korvsim::makeCircle({1, 1, 0}, 2.0), KvMe::eNoEndPoints},
        {"sweep of a turn less 1e-7", korvsim::makeArc({0, 0, 0}, 1.0, 0.5, 0.5 + kTwoPi - 1e-7),
         KvMe::eNoEndPoints},
        {"half circle", korvsim::makeArc({0, 0, 0}, 2.0, 0.0, kPi), KvMe::eOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvDbCircArcRes* res = make<KvDbCircArcRes>(c.entity);
        ASSERT_NE(res, nullptr);
        // No case has an end point at (7, 7, 7), so these values reveal a write on the failing
        // path.
        KvGePoint3d s(7, 7, 7), e(7, 7, 7);
        EXPECT_EQ(res->endPoints(s, e, nullptr, nullptr), c.expected);
        if (c.expected == KvMe::eOk) {
            EXPECT_TRUE(kvgrefNear(s, KvGePoint3d(2, 0, 0)));
            EXPECT_TRUE(kvgrefNear(e, KvGePoint3d(-2, 0, 0)));
        } else {
            EXPECT_EQ(s, KvGePoint3d(7, 7, 7)) << "outputs untouched";
        }
    }
}

TEST_F(CircArcResolver, ReadsACircleAsAWholeTurnFromThePerpVector) {
    // This normal is not of unit length and lies outside the main axes, so a reference vector that
    // was simply X would be noticed.
    const KvGeVector3d normal(0, 1, 1);
    KvDbCircArcRes* res = make<KvDbCircArcRes>(korvsim::makeCircle({1, 2, 3}, 2.5, normal));
    KvGeCircArc3d arc;
    ASSERT_EQ(res->arc(arc, nullptr), KvMe::eOk);
    // Exact comparison works for the angles because the resolver passes 0 and one turn as
    // constants, with no arithmetic on them.
    EXPECT_EQ(arc.startAng(), 0.0);
    EXPECT_EQ(arc.endAng(), kTwoPi);
    EXPECT_EQ(arc.radius(), 2.5);
    EXPECT_TRUE(kvgrefNear(arc.center(), KvGePoint3d(1, 2, 3)));
    // The unit normal is (0, 0.707, 0.707) and its arbitrary-axis direction is Z cross normal,
    // (-0.707, 0, 0). That is shorter than one, hence the second normalising.
    EXPECT_TRUE(arc.refVec().isEqualTo(normal.normal().perpVector().normal()));

    // The snapshot starts empty: the first update sees the circle, the next does not.
    EXPECT_EQ(held(res).radius(), 1.0);
    // The radius 2.5 differs from the empty snapshot's 1.0, so the change cannot go unnoticed.
    EXPECT_EQ(update(res), 1);
    EXPECT_EQ(held(res).radius(), 2.5);
    EXPECT_EQ(update(res), 0);
    int can = 0;
    EXPECT_EQ(res->canSetGeometry(can), KvMe::eOk);
    EXPECT_EQ(can, 1);
}

TEST_F(CircArcResolver, AnArcInsideAMovedBlockReferenceIsReadPlaced) {
    korvsim::makeBlock("PART");
    KvDbObjectId a = korvsim::makeArc({0, 0, 0}, 1.0, 0.0, kPi / 2, KvGeVector3d::kZAxis, "PART");
    KvDbCircArcRes* res = make<KvDbCircArcRes>(a);
    // Gives the resolver the block reference as its adjuster, so its reads leave the block's
    // coordinates.
    placeThrough(res, korvsim::makeBlockReference("PART", {10, 0, 0}));
    KvGePoint3d s, e;
    ASSERT_EQ(res->endPoints(s, e, nullptr, nullptr), KvMe::eOk);
    // In the block the quarter arc runs from (1, 0, 0) to (0, 1, 0); the insertion at x 10 moves
    // both ends by ten.
    EXPECT_TRUE(kvgrefNear(s, KvGePoint3d(11, 0, 0)));
    EXPECT_TRUE(kvgrefNear(e, KvGePoint3d(10, 1, 0)));
    KvGeEntity3d* geometry = nullptr;
    ASSERT_EQ(res->geomObject(geometry, nullptr), KvMe::eOk);
    // The copy belongs to the caller. Holding it here also lets geometry be reused below without
    // losing the first copy.
    std::unique_ptr<KvGeEntity3d> owned(geometry);
    ASSERT_EQ(geometry->type(), KvGe::kCircArc3d);
    EXPECT_TRUE(kvgrefNear(static_cast<KvGeCircArc3d*>(geometry)->center(), {10, 0, 0}));

    // Makes the heap copy of the arc fail after the target has been read without trouble.
    kvgref_test::failNextAllocation(sizeof(KvGeCircArc3d));
    EXPECT_EQ(res->geomObject(geometry, nullptr), KvMe::eOutOfMemory);
    // The pointer still held the first copy before the failing call, so null proves that the
    // method clears it.
    EXPECT_EQ(geometry, nullptr);
}

TEST_F(CircArcResolver, ACircleTakesOnlyClosedArcs) {
    KvDbObjectId c = korvsim::makeCircle({0, 0, 0}, 1.0);
    KvDbCircArcRes* res = make<KvDbCircArcRes>(c);
    // Takes up the initial change first, so the change reported at the end of the test comes from
    // setGeometry.
    update(res);
    // A sweep from 0 to 1 radian is open, and a circle has no place for end points.
    const KvGeCircArc3d openArc({5, 0, 0}, KvGeVector3d::kZAxis, KvGeVector3d::kXAxis, 3.0, 0, 1);
    EXPECT_EQ(res->setGeometry(openArc, nullptr), KvMe::eWrongKind);
    EXPECT_EQ(open<KvDbCircle>(c)->radius(), 1.0) << "untouched";
    EXPECT_EQ(res->setGeometry(KvGeLineSeg3d({0, 0, 0}, {1, 0, 0}), nullptr), KvMe::eWrongKind);

    // Without angles the constructor makes a full circle. The new normal X differs from the
    // host's, so all three setters are seen to work.
    const KvGeCircArc3d closed({5, 0, 0}, KvGeVector3d::kXAxis, 3.0);
    ASSERT_EQ(res->setGeometry(closed, nullptr), KvMe::eOk);
    KvDbCircle* circle = open<KvDbCircle>(c);
    EXPECT_EQ(circle->center(), KvGePoint3d(5, 0, 0));
    EXPECT_EQ(circle->radius(), 3.0);
    EXPECT_EQ(circle->normal(), KvGeVector3d::kXAxis);
    // No update is called after setGeometry, which refreshes the snapshot itself.
    EXPECT_EQ(res->getState()->getChangedState(), 1) << "the change is reported";
}

TEST_F(CircArcResolver, AnArcTakesOnlyOpenArcsAndKeepsTheirEndPoints) {
    struct Case {
        const char* name;
        KvGeCircArc3d arc;
    };
    // The reference vectors differ from the host's angle origin, so the angles are recomputed;
    // the third comes out with its end below its start and takes a whole turn more.
    const std::vector<Case> cases = {
        {"same origin",
         KvGeCircArc3d({1, 0, 0}, KvGeVector3d::kZAxis, KvGeVector3d::kXAxis, 2.0, 0.25, 2.0)},
        {"turned origin",
         KvGeCircArc3d({1, 0, 0}, KvGeVector3d::kZAxis, KvGeVector3d::kYAxis, 2.0, 0.25, 2.0)},
        {"across the origin",
         KvGeCircArc3d({0, 0, 0}, KvGeVector3d::kZAxis, KvGeVector3d::kYAxis, 1.0, 1.5, 2.0)},
        // Tilted: the normal's perpVector is not a unit vector there.
        {"tilted plane",
         KvGeCircArc3d({1, 2, 3}, KvGeVector3d(1, 1, 1), KvGeVector3d(1, -1, 0), 1.5, 0.3, 2.2)},
        {"steep plane", KvGeCircArc3d({0, 0, 0}, KvGeVector3d(0.01, 0.005, 1),
                                      KvGeVector3d(1, 0, 0), 1.0, 1.0, 2.5)},
    };
    // The first case shares the host's origin and keeps 0.25 and 2.0. In the second, 0.25 from Y
    // is 1.821 from X, so copying the angles unchanged would turn the arc by a quarter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new host with normal Z, so the tilted cases also change the normal
        // before the angles are measured.
        KvDbObjectId a = korvsim::makeArc({0, 0, 0}, 1.0, 0.0, 1.0);
        KvDbCircArcRes* res = make<KvDbCircArcRes>(a);
        ASSERT_EQ(res->setGeometry(c.arc, nullptr), KvMe::eOk);
        KvDbArc* host = open<KvDbArc>(a);
        KvGePoint3d s, e;
        // The end points are compared rather than the angles, since the same arc has different
        // angles under different reference vectors.
        ASSERT_EQ(host->getStartPoint(s), Korv::eOk);
        ASSERT_EQ(host->getEndPoint(e), Korv::eOk);
        EXPECT_TRUE(kvgrefNear(s, c.arc.startPoint()));
        EXPECT_TRUE(kvgrefNear(e, c.arc.endPoint()));
        // A negative end angle from atan2 would fail here even though its point is right.
        EXPECT_GT(host->endAngle(), host->startAngle());
        if (std::string(c.name) == "across the origin") {
            EXPECT_GT(host->endAngle(), kPi) << "a whole turn added";
        }
        // The snapshot must describe the arc just written, not the one the host was made with.
        EXPECT_TRUE(kvgrefNear(held(res).startPoint(), c.arc.startPoint()));
    }
    KvDbCircArcRes* res = make<KvDbCircArcRes>(korvsim::makeArc({0, 0, 0}, 1.0, 0.0, 1.0));
    EXPECT_EQ(res->setGeometry(KvGeCircArc3d({0, 0, 0}, KvGeVector3d::kZAxis, 2.0), nullptr),
              KvMe::eWrongKind)
        << "a closed arc for an arc";
}

TEST_F(CircArcResolver, AnExternalCurveWithoutNativeArcIsRefused) {
    KvDbCircArcRes* res = make<KvDbCircArcRes>(korvsim::makeArc({0, 0, 0}, 1.0, 0.0, 1.0));
    // An external curve goes through the conversion to a native curve first, while the position
    // below fails on its type at once. Both end in the same status.
    EXPECT_EQ(res->setGeometry(KvGeExternalCurve3d(), nullptr), KvMe::eWrongKind);
    EXPECT_EQ(res->setGeometry(KvGePosition3d(), nullptr), KvMe::eWrongKind);
    // A target of another class.
    KvDbCircArcRes* onLine = make<KvDbCircArcRes>(korvsim::makeLine({0, 0, 0}, {1, 0, 0}));
    // The arc itself is acceptable, so the failure comes from the host: a line is neither arc nor
    // circle.
    const KvGeCircArc3d arc({0, 0, 0}, KvGeVector3d::kZAxis, KvGeVector3d::kXAxis, 1.0, 0, 1);
    EXPECT_EQ(onLine->setGeometry(arc, nullptr), KvMe::eFailure);
}

TEST_F(CircArcResolver, ACircularEdgeOfASolidIsWrittenIntoACircle) {
    // The edge reaches the resolver as an external curve, so the conversion branch is run with a
    // curve that succeeds.
    std::unique_ptr<KvGeExternalCurve3d> edge =
        edgeCurve(korvsim::makeCylinder({1, 2, 0}, 1.5, 4.0), "circle");
    ASSERT_NE(edge, nullptr);
    KvDbObjectId c = korvsim::makeCircle({0, 0, 0}, 1.0);
    KvDbCircArcRes* res = make<KvDbCircArcRes>(c);
    ASSERT_EQ(res->setGeometry(*edge, nullptr), KvMe::eOk);
    KvDbCircle* circle = open<KvDbCircle>(c);
    EXPECT_NEAR(circle->radius(), 1.5, 1e-9);
    // The centre's z and the sense of the normal are left open, so either rim of the cylinder
    // would pass. The tolerances allow for values that come out of the modeller.
    EXPECT_NEAR(circle->center().x, 1.0, 1e-9);
    EXPECT_NEAR(circle->center().y, 2.0, 1e-9);
    EXPECT_TRUE(circle->normal().isParallelTo(KvGeVector3d::kZAxis));
    // A whole circle is no arc's geometry.
    KvDbCircArcRes* onArc = make<KvDbCircArcRes>(korvsim::makeArc({0, 0, 0}, 1.0, 0.0, 1.0));
    // The conversion succeeds here too; the refusal comes from the comparison of closed with the
    // kind of host.
    EXPECT_EQ(onArc->setGeometry(*edge, nullptr), KvMe::eWrongKind);
}

TEST_F(CircArcResolver, AnErasedTargetGivesTargetDeleted) {
    KvDbObjectId a = korvsim::makeArc({0, 0, 0}, 1.0, 0.0, 1.0);
    KvDbCircArcRes* res = make<KvDbCircArcRes>(a);
    // The target is erased after the resolver was made, so the resolver still holds its reference
    // to it.
    ASSERT_EQ(open<KvDbArc>(a)->erase(), Korv::eOk);
    KvGeCircArc3d arc;
    KvGePoint3d s, e;
    EXPECT_EQ(res->arc(arc, nullptr), KvMe::eTargetDeleted);
    EXPECT_EQ(res->endPoints(s, e, nullptr, nullptr), KvMe::eTargetDeleted);
    // Writing asks isValid before it looks at the geometry, so the erased target decides the
    // status whatever arc is given.
    EXPECT_EQ(res->setGeometry(arc, nullptr), KvMe::eTargetDeleted);
}

TEST_F(CircArcResolver, ARoundTripOnTheFilerTapeKeepsTheSnapshot) {
    KvDbCircArcRes* res = make<KvDbCircArcRes>(korvsim::makeArc({1, 0, 0}, 2.0, 0.5, 1.5));
    // Without this update both snapshots would be the empty default, and their equality would show
    // nothing about the filing.
    ASSERT_EQ(update(res), 1);
    KvDbCircArcRes* back = refiled(res);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->getState(), nullptr);
    // The class is checked before the contents, as the reader has to create the right kind of
    // snapshot by itself.
    EXPECT_EQ(back->getState()->isA(), KvRfCircArcState::desc());
    EXPECT_TRUE(back->getState()->isEqual(*res->getState()));
    // The name must stay equal to the one given in the class definition macro.
    EXPECT_EQ(KvDbCircArcRes::desc()->dxfName(), std::string("KVDBCIRCARCRES"));
}

} // namespace
