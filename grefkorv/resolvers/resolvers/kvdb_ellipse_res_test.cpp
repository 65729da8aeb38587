/*
 * Exercises the ellipse and spline resolvers against simulated host entities: reading, placement
 * through a block reference, writing, refusals, erased targets, filing and class registration.
 * Each test makes an entity, binds a resolver to it through the fixture, and then compares the
 * resolver's answers with what the host holds. Snapshots matter to the order of steps, because a
 * resolver takes its first one when it is made, and later updates are measured against that. The
 * last test takes a class out of the runtime registry and must put it back.
 */
#include "kvdb_ellipse_res.h"
#include "kvdb_nurb_curve_res.h"

#include "korvsim_solid.h"
#include "kvbr.h"
#include "kvgref_wire_fixture.h"
#include "kvrf_curve_states.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

class EllipseSplineResolvers : public KvGrefWireFixture {
protected:
    // Centre (1, 0, 0), major axis (2, 0, 0) and ratio 0.5: the curve starts and ends at x = 1 + 2
    // = 3, with radii 2 and 1.
    static KvDbObjectId fullEllipse() {
        return korvsim::makeEllipse({1, 0, 0}, KvGeVector3d::kZAxis, {2, 0, 0}, 0.5);
    }
    // A closed, clamped cubic NURBS curve through a square's corners: the first control point
    // repeated at the end.
    static KvGeNurbCurve3d closedCurve() {
        // Five control points of degree 3 need 5 + 3 + 1 = 9 knots. The fourfold 0 and 1 at the
        // ends clamp the curve to its first and last points, which coincide and so close it.
        const std::vector<KvGePoint3d> points = {
            {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}};
        return KvGeNurbCurve3d(3, KvGeKnotVector({0, 0, 0, 0, 0.5, 1, 1, 1, 1}), points);
    }
    // A cylinder of radius 2 along z, cut at z = 5 by a plane tilted 30 degrees about x: one
    // ellipse edge.
    static KvDbObjectId tiltedCut() {
        // The tilted plane crosses the axis at z = 5 and the wall between about z = 3.85 and 6.15
        // (5 plus or minus 2 tan 30), clear of both caps. The cut's half axes are therefore 2 and
        // 2 / cos 30, about 2.31.
        std::unique_ptr<BODY> cyl(kvbr::makeCylinder({0, 0, 0}, {0, 0, 1}, 2, 10));
        std::unique_ptr<BODY> box(kvbr::makeBox({-10, -10, 5}, 20, 20, 20));
        std::unique_ptr<BODY> tilted(
            kvbr::transformed(*box, KvGeMatrix3d::rotation(kPi / 6, {1, 0, 0}, {0, 0, 5})));
        KvDbObjectId id = korvsim::make3dSolid();
        KvDb3dSolid* solid = nullptr;
        EXPECT_EQ(kvdbOpenObject(solid, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(solid->setBody(kvbr::subtract(*cyl, *tilted)), Korv::eOk);
        // Closed before the id is returned, so that callers can open the solid again.
        solid->close();
        return id;
    }
};

TEST_F(EllipseSplineResolvers, AFullEllipseOrAClosedSplineGivesTheSamePointTwice) {
    KvDbEllipseRes* ellipse = make<KvDbEllipseRes>(fullEllipse());
    KvGePoint3d s, e;
    ASSERT_EQ(ellipse->endPoints(s, e, nullptr, nullptr), KvMe::eOk);
    EXPECT_TRUE(kvgrefNear(s, {3, 0, 0}));
    EXPECT_TRUE(kvgrefNear(e, {3, 0, 0}));
    // The same ellipse read as an arc; the minor radius is the major radius times the ratio, 2 *
    // 0.5 = 1.
    KvGeEllipArc3d arc;
    ASSERT_EQ(ellipse->ellipse(arc, nullptr), KvMe::eOk);
    EXPECT_DOUBLE_EQ(arc.majorRadius(), 2.0);
    EXPECT_DOUBLE_EQ(arc.minorRadius(), 1.0);

    // The spline is closed by repeating its first point at the end.
    KvDbNurbCurveRes* spline = make<KvDbNurbCurveRes>(
        korvsim::makeSpline(3, {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {0, 0, 0}}));
    ASSERT_EQ(spline->endPoints(s, e, nullptr, nullptr), KvMe::eOk);
    EXPECT_TRUE(kvgrefNear(s, {0, 0, 0}));
    EXPECT_TRUE(kvgrefNear(e, {0, 0, 0}));

    // Both start from a snapshot of their entity: nothing changed at the first update.
    EXPECT_EQ(update(ellipse), 0);
    EXPECT_EQ(update(spline), 0);
}

TEST_F(EllipseSplineResolvers, AnEllipseInsideAMovedBlockReferenceIsReadPlaced) {
    korvsim::makeBlock("PART");
    KvDbObjectId el = korvsim::makeEllipse({0, 0, 0}, KvGeVector3d::kZAxis, {2, 0, 0}, 0.5, "PART");
    KvDbEllipseRes* res = make<KvDbEllipseRes>(el);
    // The adjuster is attached after the resolver has taken its snapshot, which therefore has its
    // centre at (0, 0, 0). Read through the reference, the centre is (0, 10, 0), so the update
    // below finds a difference although the ellipse itself was not touched.
    placeThrough(res, korvsim::makeBlockReference("PART", {0, 10, 0}));
    KvGeEntity3d* geometry = nullptr;
    ASSERT_EQ(res->geomObject(geometry, nullptr), KvMe::eOk);
    // geomObject hands over a new curve, and the caller must delete it.
    std::unique_ptr<KvGeEntity3d> owned(geometry);
    ASSERT_EQ(geometry->type(), KvGe::kEllipArc3d);
    EXPECT_TRUE(kvgrefNear(static_cast<KvGeEllipArc3d*>(geometry)->center(), {0, 10, 0}));
    EXPECT_EQ(update(res), 1) << "the snapshot was taken unplaced";
}

TEST_F(EllipseSplineResolvers, WritingAnEllipseArcAndItsRefusal) {
    KvDbObjectId el = fullEllipse();
    KvDbEllipseRes* res = make<KvDbEllipseRes>(el);
    // Major direction y and minor direction -x give the normal +z. Radii 4 and 1 reach the host as
    // the axis (0, 4, 0) and the ratio 0.25, and the angles 0 to pi make it half an ellipse.
    const KvGeEllipArc3d half({0, 0, 5}, KvGeVector3d::kYAxis, KvGeVector3d(-1, 0, 0), 4.0, 1.0,
                              0.0, kPi);
    ASSERT_EQ(res->setGeometry(half, nullptr), KvMe::eOk);
    KvDbEllipse* host = open<KvDbEllipse>(el);
    EXPECT_EQ(host->center(), KvGePoint3d(0, 0, 5));
    EXPECT_TRUE(host->majorAxis().isEqualTo({0, 4, 0}));
    EXPECT_DOUBLE_EQ(host->radiusRatio(), 0.25);
    EXPECT_DOUBLE_EQ(host->endAngle(), kPi);
    EXPECT_EQ(res->getState()->getChangedState(), 1);

    // A minor radius longer than the major one is no host ellipse: the host's refusal comes
    // back and nothing is written.
    const KvGeEllipArc3d wide({9, 9, 9}, KvGeVector3d::kXAxis, KvGeVector3d::kYAxis, 1.0, 3.0);
    EXPECT_EQ(res->setGeometry(wide, nullptr), static_cast<KvMe::Status>(Korv::eInvalidInput));
    EXPECT_EQ(open<KvDbEllipse>(el)->center(), KvGePoint3d(0, 0, 5));

    // A NURBS curve is neither an elliptical arc nor an external curve, so it ends in
    // setGeometry's last branch.
    EXPECT_EQ(res->setGeometry(closedCurve(), nullptr), KvMe::eFailure);
    KvDbNurbCurveRes* spline = make<KvDbNurbCurveRes>(
        korvsim::makeSpline(3, {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}}));
    // The refusal holds in the other direction as well: the spline resolver does not convert an
    // elliptical arc.
    EXPECT_EQ(spline->setGeometry(half, nullptr), KvMe::eFailure);
}

TEST_F(EllipseSplineResolvers, AClosedNurbsCurveWritesAClosedSpline) {
    KvDbObjectId sp = korvsim::makeSpline(3, {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}});
    KvDbNurbCurveRes* res = make<KvDbNurbCurveRes>(sp);
    const KvGeNurbCurve3d curve = closedCurve();
    ASSERT_EQ(res->setGeometry(curve, nullptr), KvMe::eOk);
    KvDbSpline* host = open<KvDbSpline>(sp);
    EXPECT_TRUE(host->isClosed());
    EXPECT_EQ(host->numControlPoints(), 5);
    // Read back through the resolver and not from the host, so that both directions of the
    // conversion are covered.
    KvGeNurbCurve3d back;
    ASSERT_EQ(res->getNurbsCurve(back, nullptr), KvMe::eOk);
    EXPECT_TRUE(back.isEqualTo(curve));
    EXPECT_EQ(res->getState()->getChangedState(), 1);

    // Data the host refuses (a degree above the points' count allows) is not written.
    const KvGeNurbCurve3d invalid(5, KvGeKnotVector({0, 0, 1, 1}), {{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(res->setGeometry(invalid, nullptr), KvMe::eFailure);
    // The count is still the 5 points of the closed curve, not the 2 of the refused one.
    EXPECT_EQ(open<KvDbSpline>(sp)->numControlPoints(), 5);
}

TEST_F(EllipseSplineResolvers, AnErasedTargetGivesFailureFromGeomObject) {
    // Both resolvers are made while their entities still exist, and the erasing comes afterwards.
    KvDbObjectId el = fullEllipse();
    KvDbEllipseRes* ellipse = make<KvDbEllipseRes>(el);
    KvDbObjectId sp = korvsim::makeSpline(3, {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}});
    KvDbNurbCurveRes* spline = make<KvDbNurbCurveRes>(sp);
    ASSERT_EQ(open<KvDbEntity>(el)->erase(), Korv::eOk);
    ASSERT_EQ(open<KvDbEntity>(sp)->erase(), Korv::eOk);
    KvGeEntity3d* geometry = nullptr;
    EXPECT_EQ(ellipse->geomObject(geometry, nullptr), KvMe::eFailure);
    EXPECT_EQ(spline->geomObject(geometry, nullptr), KvMe::eFailure);
    // One pointer went through both failing calls, so neither of them wrote its output.
    EXPECT_EQ(geometry, nullptr);
    KvGePoint3d s, e;
    // endPoints passes on the status of the read, while geomObject turns a failed read into
    // eFailure. The same erased ellipse therefore answers with two different codes.
    EXPECT_EQ(ellipse->endPoints(s, e, nullptr, nullptr), KvMe::eTargetDeleted);
    EXPECT_EQ(spline->setGeometry(closedCurve(), nullptr), KvMe::eTargetDeleted);
}

TEST_F(EllipseSplineResolvers, EdgeCurvesOfASolidAreWrittenBack) {
    KvDbObjectId cyl = tiltedCut();
    // The fixture's edgeCurve gives the solid's elliptic edge as an external curve, the second
    // kind of geometry that setGeometry takes.
    std::unique_ptr<KvGeExternalCurve3d> elliptic = edgeCurve(cyl, "ellipse");
    ASSERT_NE(elliptic, nullptr);
    KvGeInterval range;
    KvGePoint3d first, last;
    // The edge's own start point is the reference value for both writes below.
    elliptic->getInterval(range, first, last);

    KvDbObjectId el = fullEllipse();
    KvDbEllipseRes* ellipse = make<KvDbEllipseRes>(el);
    ASSERT_EQ(ellipse->setGeometry(*elliptic, nullptr), KvMe::eOk);
    KvGePoint3d s;
    ASSERT_EQ(open<KvDbEllipse>(el)->getStartPoint(s), Korv::eOk);
    // The comparison uses a tolerance of 1e-7, since the point has gone through the modeller curve
    // and the host's ellipse parameters.
    EXPECT_TRUE(s.isEqualTo(first, [] {
        KvGeTol t;
        t.setEqualPoint(1e-7);
        return t;
    }()));
    EXPECT_EQ(ellipse->getState()->getChangedState(), 1);

    KvDbObjectId sp = korvsim::makeSpline(3, {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}});
    KvDbNurbCurveRes* spline = make<KvDbNurbCurveRes>(sp);
    ASSERT_EQ(spline->setGeometry(*elliptic, nullptr), KvMe::eOk);
    // The same edge written to a spline: it closes on itself, so the spline must be closed too.
    EXPECT_TRUE(open<KvDbSpline>(sp)->isClosed());
    ASSERT_EQ(open<KvDbSpline>(sp)->getStartPoint(s), Korv::eOk);
    EXPECT_NEAR(s.distanceTo(first), 0.0, 1e-7);
    // An external curve holding nothing is not one the library takes.
    EXPECT_EQ(spline->setGeometry(KvGeExternalCurve3d(), nullptr), KvMe::eWrongKind);
    // The ellipse resolver first asks whether the external curve is an ellipse. An empty one is
    // not, so the answer is its general eFailure and not eWrongKind.
    EXPECT_EQ(ellipse->setGeometry(KvGeExternalCurve3d(), nullptr), KvMe::eFailure);
}

TEST_F(EllipseSplineResolvers, RoundTripsOnTheFilerTape) {
    KvDbEllipseRes* ellipse = make<KvDbEllipseRes>(fullEllipse());
    KvDbEllipseRes* e = refiled(ellipse);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->getState(), nullptr);
    // The class is checked before the contents: the snapshot must come back as the concrete
    // ellipse state for isEqual to compare like with like.
    EXPECT_EQ(e->getState()->isA(), KvRfEllipseState::desc());
    EXPECT_TRUE(e->getState()->isEqual(*ellipse->getState()));

    KvDbNurbCurveRes* spline = make<KvDbNurbCurveRes>(
        korvsim::makeSpline(2, {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}}));
    KvDbNurbCurveRes* s = refiled(spline);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->getState(), nullptr);
    EXPECT_EQ(s->getState()->isA(), KvRfNurbCurveState::desc());
    EXPECT_TRUE(s->getState()->isEqual(*spline->getState()));
    EXPECT_EQ(KvDbEllipseRes::desc()->dxfName(), std::string("KVDBELLIPSERES"));
    EXPECT_EQ(KvDbNurbCurveRes::desc()->dxfName(), std::string("KVDBNURBCURVERES"));
}

TEST_F(EllipseSplineResolvers, TheExportedInitialiserCallbacks) {
    EXPECT_EQ(std::string(classNameKvDbEllipseRes()), "KvDbEllipseRes");
    EXPECT_EQ(std::string(classNameKvDbNurbCurveRes()), "KvDbNurbCurveRes");
    EXPECT_EQ(std::string(parentNameKvDbEllipseRes()), "PARENT_NAME");
    EXPECT_EQ(std::string(parentNameKvDbNurbCurveRes()), "PARENT_NAME");
    ASSERT_NE(KvDbEllipseRes::desc(), nullptr);
    removeClassKvDbEllipseRes();
    EXPECT_EQ(kvrxFindClass("KvDbEllipseRes"), nullptr);
    // Registered again, because the class registry outlives this test and any later one in the
    // same process needs the class.
    KvDbEllipseRes::rxInit();
    EXPECT_NE(KvDbEllipseRes::desc(), nullptr);
}

} // namespace
