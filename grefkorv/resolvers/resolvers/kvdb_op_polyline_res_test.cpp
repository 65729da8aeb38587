/*
 * Exercises the polyline resolver against simulated drawings: reading both kinds of curve, writing
 * them back, refusing unsuitable geometry, and filing. The tests make a host polyline, bind a
 * resolver to it through the fixture, and then compare geometry, host vertices or snapshot.
 * Updates carry state from one call to the next, so their order matters: the first fills the empty
 * snapshot and reports 1, and a repeat without an edit reports 0.
 */
#include "kvdb_op_polyline_res.h"

#include "kvgref_wire_fixture.h"
#include "kvrf_curve_states.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

class OpPolylineResolver : public KvGrefWireFixture {
protected:
    static std::vector<KvGePoint2d> square() { return {{0, 0}, {2, 0}, {2, 2}, {0, 2}}; }
    struct Vertex {
        KvGePoint2d pt;
        double bulge;
    };
    // Reads the host's vertices directly rather than through the resolver, so a test of writing
    // doesn't depend on the code that reads back.
    static std::vector<Vertex> vertices(KvDbObjectId id) {
        const KvDbPolyline* p = KvDbPolyline::cast(DbRef__KvDbEntity(id).object());
        std::vector<Vertex> out;
        for (unsigned int i = 0; i < p->numVerts(); ++i) {
            Vertex v{};
            EXPECT_EQ(p->getPointAt(i, v.pt), Korv::eOk);
            EXPECT_EQ(p->getBulgeAt(i, v.bulge), Korv::eOk);
            out.push_back(v);
        }
        return out;
    }
};

TEST_F(OpPolylineResolver, StraightSegmentsGiveAPolylineOfTheVertices) {
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        KvDbOpPolylineRes* res =
            make<KvDbOpPolylineRes>(korvsim::makeLwPolyline(square(), {}, closed, 1.5));
        ASSERT_NE(res, nullptr);
        EXPECT_EQ(res->getState()->isA(), KvRfPolylineState::desc());
        KvGePolyline3d polyline;
        ASSERT_EQ(res->polylineGe(polyline, nullptr), KvMe::eOk);
        // The closed square repeats its first vertex, hence five fit points from four vertices.
        ASSERT_EQ(polyline.numFitPoints(), closed ? 5 : 4);
        // The elevation of 1.5 becomes the z of the points, which shows that they are given in
        // world coordinates.
        EXPECT_EQ(polyline.fitPointAt(2), KvGePoint3d(2, 2, 1.5));
        KvGePoint3d s, e;
        ASSERT_EQ(res->endPoints(s, e, nullptr, nullptr), KvMe::eOk);
        EXPECT_EQ(s, KvGePoint3d(0, 0, 1.5));
        EXPECT_EQ(e, closed ? s : KvGePoint3d(0, 2, 1.5));
        EXPECT_EQ(update(res), 1) << "the snapshot starts empty";
        EXPECT_EQ(update(res), 0);
    }
    // The other polyline class is refused by the exact class check in make, so the fixture is told
    // to expect eFailure and hands back null.
    EXPECT_EQ(
        make<KvDbOpPolylineRes>(korvsim::make2dPolyline({{0, 0, 0}, {1, 0, 0}}), KvMe::eFailure),
        nullptr)
        << "only lightweight polylines";
}

TEST_F(OpPolylineResolver, AClosingArcIsTheLastSegmentOfTheCompositeCurve) {
    // The bulge of 1 sits on the last vertex, so it shapes the side from (2, 2) back to (0, 0), a
    // half circle.
    KvDbObjectId p = korvsim::makeLwPolyline({{0, 0}, {2, 0}, {2, 2}}, {0, 0, 1}, true);
    KvDbOpPolylineRes* res = make<KvDbOpPolylineRes>(p);
    EXPECT_EQ(res->getState()->isA(), KvRfCompositeCurveState::desc());
    KvGeEntity3d* geometry = nullptr;
    ASSERT_EQ(res->geomObject(geometry, nullptr), KvMe::eOk);
    std::unique_ptr<KvGeEntity3d> owned(geometry);
    ASSERT_EQ(geometry->type(), KvGe::kCompositeCrv3d);
    const auto* composite = static_cast<const KvGeCompositeCurve3d*>(geometry);
    ASSERT_EQ(composite->numCurves(), 3);
    EXPECT_EQ(composite->curveAt(0)->type(), KvGe::kLineSeg3d);
    ASSERT_EQ(composite->curveAt(2)->type(), KvGe::kCircArc3d);
    const auto* closing = static_cast<const KvGeCircArc3d*>(composite->curveAt(2));
    EXPECT_TRUE(kvgrefNear(closing->startPoint(), {2, 2, 0}));
    EXPECT_TRUE(kvgrefNear(closing->endPoint(), {0, 0, 0}));
    // One arc is enough for polylineGe to refuse the whole polyline, while compositeCurveGe still
    // gives it.
    KvGePolyline3d polyline;
    EXPECT_EQ(res->polylineGe(polyline, nullptr), KvMe::eFailure);
    KvGeCompositeCurve3d curve;
    ASSERT_EQ(res->compositeCurveGe(curve, nullptr), KvMe::eOk);
    EXPECT_TRUE(curve.isEqualTo(*composite));

    // Losing its last arc, the polyline's snapshot becomes a polyline snapshot, with a change.
    EXPECT_EQ(update(res), 1);
    // The snapshot has to be settled before the edit; otherwise the 1 expected afterwards could
    // come from the first filling.
    EXPECT_EQ(update(res), 0);
    ASSERT_EQ(open<KvDbPolyline>(p)->setBulgeAt(2, 0.0), Korv::eOk);
    EXPECT_EQ(update(res), 1);
    EXPECT_EQ(res->getState()->isA(), KvRfPolylineState::desc());
}

TEST_F(OpPolylineResolver, WritingCompositeCurvesGivesBulges) {
    const KvGeLineSeg3d line({0, 0, 0}, {2, 0, 0});
    // A half circle from (2, 0) to (2, 2) turning left, about +z; the same seen from below.
    const KvGeCircArc3d left({2, 1, 0}, KvGeVector3d::kZAxis, KvGeVector3d(0, -1, 0), 1.0, 0.0,
                             kPi);
    const KvGeCircArc3d right({2, 1, 0}, -KvGeVector3d::kZAxis, KvGeVector3d(0, -1, 0), 1.0, 0.0,
                              kPi);
    for (const KvGeCircArc3d* arc : {&left, &right}) {
        SCOPED_TRACE(arc == &left ? "left" : "right");
        KvDbObjectId p = korvsim::makeLwPolyline(square());
        KvDbOpPolylineRes* res = make<KvDbOpPolylineRes>(p);
        const KvGeCompositeCurve3d curve(std::vector<const KvGeCurve3d*>{&line, arc});
        // Line and arc share the point (2, 0), so the chain has two segments and three vertices:
        // (0, 0), (2, 0) and (2, 2).
        ASSERT_EQ(res->setGeometry(curve, nullptr), KvMe::eOk);
        const std::vector<Vertex> v = vertices(p);
        ASSERT_EQ(v.size(), 3u);
        EXPECT_EQ(v[0].bulge, 0.0);
        // The plane's normal is +z for the left turn; for the right one the arc's own.
        KvGePlane plane;
        ASSERT_TRUE(curve.isPlanar(plane));
        // The half circle gives tan(pi/4) = 1 in size. The sign is worked out from the plane that
        // isPlanar reports, since the writer takes its normal from the same call.
        const double expected = arc->normal().isEqualTo(plane.normal()) ? 1.0 : -1.0;
        EXPECT_NEAR(v[1].bulge, expected, 1e-12);
        EXPECT_EQ(v[2].bulge, 0.0);
        EXPECT_FALSE(open<KvDbPolyline>(p)->isClosed());
        KvGePoint3d end;
        ASSERT_EQ(open<KvDbPolyline>(p)->getEndPoint(end), Korv::eOk);
        EXPECT_TRUE(kvgrefNear(end, {2, 2, 0}));
        EXPECT_EQ(res->getState()->isA(), KvRfCompositeCurveState::desc());
        // setGeometry updates the snapshot without quiet, so the write itself is marked as a
        // change.
        EXPECT_EQ(res->getState()->getChangedState(), 1);
        // Read back, the arc bulges to the side the written one did.
        KvGeCompositeCurve3d read;
        ASSERT_EQ(res->compositeCurveGe(read, nullptr), KvMe::eOk);
        ASSERT_EQ(read.numCurves(), 2);
        ASSERT_EQ(read.curveAt(1)->type(), KvGe::kCircArc3d);
        const auto* readArc = static_cast<const KvGeCircArc3d*>(read.curveAt(1));
        // Both arcs share their end points, so only a point between them tells the sides apart.
        // Halfway, the left one passes (3, 1) and the right one (1, 1).
        EXPECT_TRUE(kvgrefNear(readArc->evalPoint(0.5 * (readArc->startAng() + readArc->endAng())),
                               arc->pointAtAngle(0.5 * kPi)));
    }

    // An S: the second half circle turns against the plane's normal, its bulge negative.
    const KvGeCircArc3d first({0, 1, 0}, KvGeVector3d::kZAxis, KvGeVector3d(0, -1, 0), 1.0, 0.0,
                              kPi);
    const KvGeCircArc3d second({0, 3, 0}, -KvGeVector3d::kZAxis, KvGeVector3d(0, -1, 0), 1.0, 0.0,
                               kPi);
    {
        KvDbObjectId p = korvsim::makeLwPolyline(square());
        KvDbOpPolylineRes* res = make<KvDbOpPolylineRes>(p);
        ASSERT_EQ(
            res->setGeometry(KvGeCompositeCurve3d(std::vector<const KvGeCurve3d*>{&first, &second}),
                             nullptr),
            KvMe::eOk);
        const std::vector<Vertex> v = vertices(p);
        ASSERT_EQ(v.size(), 3u);
        // Which of the two bulges is negative depends on the way the plane's normal points, but
        // their product is -1 either way.
        EXPECT_NEAR(v[0].bulge * v[1].bulge, -1.0, 1e-12);
        KvGeCompositeCurve3d read;
        ASSERT_EQ(res->compositeCurveGe(read, nullptr), KvMe::eOk);
        ASSERT_EQ(read.numCurves(), 2);
        // The first half circle bulges to (1, 1) and the second to (-1, 3), so a lost sign would
        // put a midpoint on the wrong side.
        for (int i = 0; i < 2; ++i) {
            const auto* readArc = static_cast<const KvGeCircArc3d*>(read.curveAt(i));
            EXPECT_TRUE(
                kvgrefNear(readArc->evalPoint(0.5 * (readArc->startAng() + readArc->endAng())),
                           (i == 0 ? first : second).pointAtAngle(0.5 * kPi)));
        }
    }

    // Closed: one vertex per segment, the closing arc's bulge on the last one.
    const KvGeLineSeg3d up({2, 0, 0}, {2, 2, 0});
    // Centred on (1, 1) with radius sqrt(2), it runs from (2, 2) through half a turn to (0, 0),
    // where the first line starts, and so closes the chain.
    const KvGeCircArc3d back({1, 1, 0}, KvGeVector3d::kZAxis, KvGeVector3d(1, 1, 0), std::sqrt(2.0),
                             0.0, kPi);
    KvDbObjectId p = korvsim::makeLwPolyline(square());
    KvDbOpPolylineRes* res = make<KvDbOpPolylineRes>(p);
    ASSERT_EQ(
        res->setGeometry(KvGeCompositeCurve3d(std::vector<const KvGeCurve3d*>{&line, &up, &back}),
                         nullptr),
        KvMe::eOk);
    const std::vector<Vertex> v = vertices(p);
    // Three segments give four collected points; the fourth repeats (0, 0) and is not written.
    ASSERT_EQ(v.size(), 3u);
    EXPECT_TRUE(open<KvDbPolyline>(p)->isClosed());
    EXPECT_NEAR(v[2].bulge, 1.0, 1e-12);
    EXPECT_TRUE(v[2].pt.isEqualTo({2, 2}));
}

TEST_F(OpPolylineResolver, ACurveThatDoesNotFitLeavesThePolylineUntouched) {
    // The bulge of 0.5 and the closed flag serve as markers: a write that got as far as the host
    // would lose them.
    KvDbObjectId p = korvsim::makeLwPolyline(square(), {0, 0.5, 0, 0}, true);
    KvDbOpPolylineRes* res = make<KvDbOpPolylineRes>(p);
    const KvGeLineSeg3d a({0, 0, 0}, {1, 0, 0});
    // It lies in the same plane as the first segment but starts at x = 1.5 where that one ends at
    // x = 1, so it is the join that gets refused and not the plane.
    const KvGeLineSeg3d gap({1.5, 0, 0}, {2, 1, 0});
    const KvGeLineSeg3d lifted({1, 0, 0}, {1, 1, 1});
    const KvGeLineSeg3d b({1, 0, 0}, {1, 1, 0});
    struct Case {
        const char* name;
        std::unique_ptr<KvGeEntity3d> geometry;
        KvMe::Status expected;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"gap", std::make_unique<KvGeCompositeCurve3d>(std::vector<const KvGeCurve3d*>{&a, &gap}),
         KvMe::eFailure});
    cases.push_back({"not planar",
                     std::make_unique<KvGePolyline3d>(
                         std::vector<KvGePoint3d>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}),
                     KvMe::eFailure});
    cases.push_back(
        {"composite not planar",
         std::make_unique<KvGeCompositeCurve3d>(std::vector<const KvGeCurve3d*>{&a, &b, &lifted}),
         KvMe::eFailure});
    cases.push_back({"line segment", std::make_unique<KvGeLineSeg3d>(a), KvMe::eGeomNotAccepted});
    // A single point is stopped in setGeometry by the count of control points, before a plane is
    // looked for, and so has its own status.
    cases.push_back({"one point",
                     std::make_unique<KvGePolyline3d>(std::vector<KvGePoint3d>{{0, 0, 0}}),
                     KvMe::eWrongKind});
    // The cases share one polyline and one resolver, so damage done by one of them would also show
    // in those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(res->setGeometry(*c.geometry, nullptr), c.expected);
        const std::vector<Vertex> v = vertices(p);
        ASSERT_EQ(v.size(), 4u);
        EXPECT_EQ(v[1].bulge, 0.5);
        EXPECT_TRUE(open<KvDbPolyline>(p)->isClosed());
    }
}

TEST_F(OpPolylineResolver, APolylineInATiltedPlaneSetsNormalAndElevation) {
    KvDbObjectId p = korvsim::makeLwPolyline(square());
    KvDbOpPolylineRes* res = make<KvDbOpPolylineRes>(p);
    // In the plane x = 3.
    const std::vector<KvGePoint3d> points = {{3, 0, 0}, {3, 1, 0}, {3, 1, 1}, {3, 0, 0}};
    ASSERT_EQ(res->setGeometry(KvGePolyline3d(points), nullptr), KvMe::eOk);
    KvDbPolyline* host = open<KvDbPolyline>(p);
    EXPECT_TRUE(host->normal().isParallelTo(KvGeVector3d::kXAxis));
    KvGePoint3d first = points[0];
    // The normal may point along +x or -x, making the elevation 3 or -3. Sending the first point
    // through the same transform gives the right sign for either.
    first.transformBy(KvGeMatrix3d::worldToPlane(host->normal()));
    EXPECT_NEAR(host->elevation(), first.z, 1e-12);
    EXPECT_TRUE(host->isClosed());
    ASSERT_EQ(host->numVerts(), 3u);
    for (unsigned int i = 0; i < 3; ++i) {
        KvGePoint3d w;
        // The three-dimensional overload gives world points, so normal, elevation and flattened
        // vertices are checked together by getting the original points back.
        ASSERT_EQ(host->getPointAt(i, w), Korv::eOk);
        EXPECT_TRUE(kvgrefNear(w, points[i]));
    }
}

TEST_F(OpPolylineResolver, RoundTripsOnTheFilerTape) {
    KvDbOpPolylineRes* res =
        make<KvDbOpPolylineRes>(korvsim::makeLwPolyline(square(), {0, 1, 0, 0}, true));
    // The snapshot is filled before filing, so that the copy has contents to read back and not
    // just a kind.
    ASSERT_EQ(update(res), 1);
    KvDbOpPolylineRes* back = refiled(res);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->getState(), nullptr);
    EXPECT_EQ(back->getState()->isA(), KvRfCompositeCurveState::desc());
    // No change here means that the filed snapshot still equals the geometry read afresh from the
    // polyline, its arc included.
    EXPECT_EQ(update(back), 0);
    EXPECT_EQ(KvDbOpPolylineRes::desc()->dxfName(), std::string("KVDBOPPOLYLINERES"));
}

} // namespace
