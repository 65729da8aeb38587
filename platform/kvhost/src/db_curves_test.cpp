/*
 * Tests the curve entities of the simulated drawing: what segments and arcs a polyline's bulges
 * give, how ellipse and spline data come back, how vertices are walked and which values are
 * refused. A test typically makes an entity, opens it by its id, compares and closes it. Refusal
 * tests try bad values on one open object and then read it back, so that a half-applied write
 * would show. Writing to an object open for read records a fault, which the test must clear before
 * the fixture's final check.
 */
#include "korvsim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Comparisons such as x < 0 are false for NaN, so a plain range check lets it pass; the refusals
// below need a test that catches it.
const double kNan = std::numeric_limits<double>::quiet_NaN();

// The tolerance is absolute and holds for each coordinate by itself, so points far from the origin
// may need a wider one.
void expectNear(const KvGePoint3d& a, const KvGePoint3d& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A fresh drawing; every object closed and no fault at the end.
class DbCurves : public ::testing::Test {
protected:
    void SetUp() override { korvsim::reset(); }
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }
    // Opens for write unless told otherwise. A failed open is reported with EXPECT, since ASSERT
    // can't be used in a function that returns a value, and the caller then goes on with the
    // pointer as the open left it.
    template <typename T> T* open(KvDbObjectId id, KvDb::OpenMode mode = KvDb::kForWrite) {
        T* p = nullptr;
        EXPECT_EQ(kvdbOpenObject(p, id, mode), Korv::eOk);
        return p;
    }
};

TEST_F(DbCurves, LightweightSegmentsByTheirBulges) {
    // 0 -> 1 straight, 1 -> 2 a half circle to the left, 2 -> 3 a quarter to the right, closing
    // 3 -> 0 a half circle.
    KvGeVector3d tilted = KvGeVector3d(0, 1, 1).normal();
    // The second round tilts the plane, so an arc worked out in the world's XY plane would fail.
    for (const KvGeVector3d& normal : {KvGeVector3d::kZAxis, tilted}) {
        SCOPED_TRACE(normal.y);
        KvDbObjectId id = korvsim::makeLwPolyline(
            {{0, 0}, {4, 0}, {4, 2}, {2, 4}}, {0, 1, -std::tan(M_PI / 8), 1}, true, 1.5, normal);
        auto* pl = open<KvDbPolyline>(id, KvDb::kForRead);
        const KvDbPolyline::SegType kinds[] = {KvDbPolyline::kLine, KvDbPolyline::kArc,
                                               KvDbPolyline::kArc, KvDbPolyline::kArc};
        // A bulge is the tangent of a quarter of the sweep: 1 gives 4 * atan(1) = pi, and -tan(pi
        // / 8) gives a sweep of pi / 2 to the right.
        const double sweeps[] = {0, M_PI, M_PI / 2, M_PI};
        for (unsigned int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(pl->segType(i), kinds[i]);
            KvGePoint3d a, b;
            pl->getPointAt(i, a);
            // The modulo closes the loop: segment 3 ends at vertex 0.
            pl->getPointAt((i + 1) % 4, b);
            KvGeLineSeg3d seg;
            KvGeCircArc3d arc;
            if (kinds[i] == KvDbPolyline::kLine) {
                ASSERT_EQ(pl->getLineSegAt(i, seg), Korv::eOk);
                // Asking for the wrong kind of segment is refused as not applicable, unlike an
                // index out of range.
                EXPECT_EQ(pl->getArcSegAt(i, arc), Korv::eNotApplicable);
                expectNear(seg.startPoint(), a);
                expectNear(seg.endPoint(), b);
                continue;
            }
            ASSERT_EQ(pl->getArcSegAt(i, arc), Korv::eOk);
            EXPECT_EQ(pl->getLineSegAt(i, seg), Korv::eNotApplicable);
            expectNear(arc.startPoint(), a);
            expectNear(arc.endPoint(), b);
            // The sweep is positive for right turns as well, because their direction is held by
            // the flipped normal.
            EXPECT_NEAR(arc.endAng() - arc.startAng(), sweeps[i], 1e-12);
            // Left turns about the polyline's normal, right turns about the opposite one.
            double bulge = 0;
            pl->getBulgeAt(i, bulge);
            EXPECT_TRUE(arc.normal().isEqualTo(bulge > 0 ? normal : -normal));
            // The arc bulges to the side its bulge says: its middle off the chord's.
            KvGePoint3d mid = arc.evalPoint(0.5 * (arc.startAng() + arc.endAng()));
            // Points to the left of the chord. For segment 1, from (4, 0) to (4, 2) about the Z
            // axis, it is (-2, 0, 0). The half circle's middle is (5, 1), offset (1, 0) from the
            // chord's, so the product is -2: a positive bulge lies to the right of its chord.
            KvGeVector3d side = normal.crossProduct(b - a);
            EXPECT_EQ((mid - (a + (b - a) * 0.5)).dotProduct(side) < 0, bulge > 0);
        }
        EXPECT_FALSE(pl->isOnlyLines());
        // Four vertices make index 4 the first one out of range. segType answers with a kind of
        // its own there, while getLineSegAt gives an error.
        EXPECT_EQ(pl->segType(4), KvDbPolyline::kEmpty);
        KvGeLineSeg3d seg;
        EXPECT_EQ(pl->getLineSegAt(4, seg), Korv::eInvalidIndex);
        pl->close();
    }
}

TEST_F(DbCurves, TinyBulgeGivesATinyArc) {
    KvDbObjectId id = korvsim::makeLwPolyline({{0, 0}, {1, 0}}, {1e-12});
    auto* pl = open<KvDbPolyline>(id, KvDb::kForRead);
    KvGeCircArc3d arc;
    ASSERT_EQ(pl->getArcSegAt(0, arc), Korv::eOk);
    // Not a full circle; its ends as near the vertices as a radius of 2.5e11 allows.
    EXPECT_GT(arc.endAng() - arc.startAng(), 0.0);
    // The sweep is 4 * atan(1e-12), about 4e-12, which fits below this bound.
    EXPECT_LT(arc.endAng() - arc.startAng(), 1e-11);
    // Doubles near 2.5e11 lie about 3e-5 apart, so centre plus radius can't meet the default
    // tolerance of 1e-9.
    expectNear(arc.startPoint(), {0, 0, 0}, 1e-3);
    expectNear(arc.endPoint(), {1, 0, 0}, 1e-3);
    pl->close();
}

TEST_F(DbCurves, OpenPolylineHasNoClosingSegment) {
    // The last vertex's bulge belongs to no segment of an open polyline.
    KvDbObjectId id = korvsim::makeLwPolyline({{0, 0}, {1, 0}, {1, 1}}, {0, 0, 0.5});
    auto* pl = open<KvDbPolyline>(id, KvDb::kForRead);
    // True in spite of the 0.5 on the last vertex; counting that bulge would report an arc that
    // the polyline doesn't have.
    EXPECT_TRUE(pl->isOnlyLines());
    EXPECT_EQ(pl->segType(2), KvDbPolyline::kEmpty);
    KvGeCircArc3d arc;
    EXPECT_EQ(pl->getArcSegAt(2, arc), Korv::eInvalidIndex);
    pl->close();
    // A single vertex has no segment to give and is reported as a point.
    KvDbObjectId one = korvsim::makeLwPolyline({{0, 0}});
    pl = open<KvDbPolyline>(one, KvDb::kForRead);
    EXPECT_EQ(pl->segType(0), KvDbPolyline::kPoint);
    pl->close();
    // The first two vertices are equal, so segment 0 has no length and gets a kind of its own.
    KvDbObjectId same = korvsim::makeLwPolyline({{0, 0}, {0, 0}, {1, 0}});
    pl = open<KvDbPolyline>(same, KvDb::kForRead);
    EXPECT_EQ(pl->segType(0), KvDbPolyline::kCoincident);
    pl->close();
}

TEST_F(DbCurves, LightweightWritesRefuseBadValuesAndLeaveThePolyline) {
    KvDbObjectId id = korvsim::makeLwPolyline({{0, 0}, {1, 0}});
    auto* pl = open<KvDbPolyline>(id);
    // The calls run while the array is being initialised, in the order written, so every bad write
    // has been tried before the first result is compared.
    struct Case {
        const char* what;
        Korv::ErrorStatus es;
    } cases[] = {
        {"nan point", pl->addVertexAt(0, {kNan, 0})},
        {"nan bulge", pl->addVertexAt(0, {0, 0}, kNan)},
        {"negative width", pl->addVertexAt(0, {0, 0}, 0, -2, -1)},
        {"nan width", pl->addVertexAt(0, {0, 0}, 0, -1, kNan)},
        {"index beyond", pl->addVertexAt(3, {0, 0})},
        {"set nan point", pl->setPointAt(0, {0, kNan})},
        {"set inf bulge", pl->setBulgeAt(1, INFINITY)},
        {"set widths", pl->setWidthsAt(0, 1, -0.5)},
        {"nan elevation", pl->setElevation(kNan)},
        {"zero normal", pl->setNormal({0, 0, 0})},
    };
    // Matched to the cases by position, so a new case needs its entry at the same place here.
    const Korv::ErrorStatus expected[] = {
        Korv::eInvalidInput, Korv::eInvalidInput, Korv::eInvalidInput, Korv::eInvalidInput,
        Korv::eInvalidIndex, Korv::eInvalidInput, Korv::eInvalidInput, Korv::eInvalidInput,
        Korv::eInvalidInput, Korv::eInvalidInput};
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].es, expected[i]) << cases[i].what;
    // Still the two vertices it was made with: none of the refused inserts left one behind.
    EXPECT_EQ(pl->numVerts(), 2u);
    KvGePoint2d p;
    pl->getPointAt(1, p);
    EXPECT_EQ(p, KvGePoint2d(1, 0));
    double s = 0, e = 0;
    ASSERT_EQ(pl->getWidthsAt(0, s, e), Korv::eOk);
    EXPECT_EQ(s, -1.0); // the constant width
    // Index 2 equals the number of vertices and appends; index 3 was refused above as beyond the
    // end.
    ASSERT_EQ(pl->addVertexAt(2, {2, 0}, 0.25, 0.5, 1.0), Korv::eOk);
    pl->getWidthsAt(2, s, e);
    EXPECT_EQ(s, 0.5);
    EXPECT_EQ(e, 1.0);
    // reset: with reuse the first vertices stay, without none.
    ASSERT_EQ(pl->reset(true, 1), Korv::eOk);
    EXPECT_EQ(pl->numVerts(), 1u);
    ASSERT_EQ(pl->reset(false, 0), Korv::eOk);
    EXPECT_EQ(pl->numVerts(), 0u);
    pl->close();

    // Open for read: every write refused, the fault recorded.
    pl = open<KvDbPolyline>(id, KvDb::kForRead);
    EXPECT_EQ(pl->addVertexAt(0, {0, 0}), Korv::eNotOpenForWrite);
    EXPECT_EQ(pl->reset(false, 0), Korv::eNotOpenForWrite);
    EXPECT_EQ(pl->setClosed(true), Korv::eNotOpenForWrite);
    pl->close();
    // One fault for each of the three refused writes.
    EXPECT_EQ(korvsim::dbFaults().size(), 3u);
    korvsim::clearDbFaults();
}

TEST_F(DbCurves, EllipseSetRefusesBadInputAndGetGivesWhatSetTook) {
    KvDbObjectId id = korvsim::makeEllipse({1, 2, 3}, {0, 0, 1}, {2, 0, 0}, 0.5);
    auto* e = open<KvDbEllipse>(id);
    // Each case spoils one thing and leaves the other arguments valid, so a refusal points to that
    // one. The end angle is left to its default.
    struct Case {
        const char* what;
        KvGeVector3d normal, major;
        double ratio, start;
    } cases[] = {
        {"ratio above 1", {0, 0, 1}, {2, 0, 0}, 1.5, 0},
        {"ratio 0", {0, 0, 1}, {2, 0, 0}, 0, 0},
        {"axis along the normal", {0, 0, 1}, {0, 1, 1}, 0.5, 0},
        {"zero axis", {0, 0, 1}, {0, 0, 0}, 0.5, 0},
        {"nan angle", {0, 0, 1}, {2, 0, 0}, 0.5, kNan},
        {"nan ratio", {0, 0, 1}, {2, 0, 0}, kNan, 0},
    };
    // All cases run on the same open ellipse, whose original data are read back afterwards.
    for (const auto& c : cases)
        EXPECT_EQ(e->set({0, 0, 0}, c.normal, c.major, c.ratio, c.start), Korv::eInvalidInput)
            << c.what;
    KvGePoint3d center;
    KvGeVector3d normal, major;
    // Start and end begin with values other than the expected ones, so a get that left them unset
    // would be noticed.
    double ratio = 0, start = 1, end = 0;
    ASSERT_EQ(e->get(center, normal, major, ratio, start, end), Korv::eOk);
    EXPECT_EQ(center, KvGePoint3d(1, 2, 3));
    EXPECT_EQ(major, KvGeVector3d(2, 0, 0));
    EXPECT_EQ(ratio, 0.5);
    EXPECT_EQ(start, 0.0);
    EXPECT_DOUBLE_EQ(end, 2 * M_PI);
    // A ratio of exactly 1 is accepted, so the upper limit belongs to the valid range.
    ASSERT_EQ(e->set({0, 0, 0}, {0, 1, 0}, {0, 0, 3}, 1.0, 1.0, 2.0), Korv::eOk);
    e->get(center, normal, major, ratio, start, end);
    EXPECT_EQ(normal, KvGeVector3d(0, 1, 0));
    EXPECT_EQ(end, 2.0);
    e->close();
    e = open<KvDbEllipse>(id, KvDb::kForRead);
    // The values themselves are valid here, which leaves the open mode as the reason for refusing.
    EXPECT_EQ(e->set({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0), Korv::eNotOpenForWrite);
    e->close();
    korvsim::clearDbFaults();
}

TEST_F(DbCurves, SplineNurbsDataThroughTheGeometryArrays) {
    KvDbObjectId id = korvsim::makeSpline(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    auto* sp = open<KvDbSpline>(id);
    KvGePoint3dArray pts;
    for (const KvGePoint3d& p :
         {KvGePoint3d(0, 0, 0), KvGePoint3d(1, 2, 0), KvGePoint3d(3, 2, 0), KvGePoint3d(0, 0, 0)})
        pts.append(p);
    KvGeDoubleArray knots, weights;
    // Seven knots for four control points of degree 2: 4 + 2 + 1 = 7. Three equal knots at each
    // end clamp the curve to its end control points, which coincide and so close it.
    for (double k : {0.0, 0.0, 0.0, 1.0, 2.0, 2.0, 2.0})
        knots.append(k);
    for (double w : {1.0, 0.5, 0.5, 1.0})
        weights.append(w);
    ASSERT_EQ(sp->setNurbsData(2, true, true, false, pts, knots, weights, 1e-10, 1e-9), Korv::eOk);

    int degree = 0;
    // The flags start out opposite to what is expected, so each must really be written by the
    // call.
    bool rational = false, closed = false, periodic = true;
    KvGePoint3dArray p2;
    KvGeDoubleArray k2, w2;
    double pt = 0, kt = 0;
    ASSERT_EQ(sp->getNurbsData(degree, rational, closed, periodic, p2, k2, w2, pt, kt), Korv::eOk);
    EXPECT_EQ(degree, 2);
    EXPECT_TRUE(rational && closed && !periodic);
    EXPECT_EQ(p2, pts);
    EXPECT_EQ(k2, knots);
    EXPECT_EQ(w2, weights);
    EXPECT_EQ(kt, 1e-9);

    // Refused, the data kept.
    KvGeDoubleArray badKnots = knots;
    badKnots[3] = kNan;
    EXPECT_EQ(sp->setNurbsData(2, true, true, false, pts, badKnots, weights), Korv::eInvalidInput);
    KvGePoint3dArray badPts = pts;
    badPts[1] = KvGePoint3d(kNan, 0, 0);
    EXPECT_EQ(sp->setNurbsData(2, true, true, false, badPts, knots, weights), Korv::eInvalidInput);
    EXPECT_EQ(sp->setNurbsData(2, true, true, false, pts, knots, weights, -1.0),
              Korv::eInvalidInput);
    // Weights given together with a false rational flag contradict each other and are refused.
    EXPECT_EQ(sp->setNurbsData(2, false, true, false, pts, knots, weights), Korv::eInvalidInput);
    sp->getNurbsData(degree, rational, closed, periodic, p2, k2, w2, pt, kt);
    EXPECT_EQ(p2, pts);
    EXPECT_TRUE(rational);

    // Unclamped knots: the ends are where the curve is, not the end control points.
    std::vector<KvGePoint3d> open = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    // With degree 2 and knots 0 to 6 the curve runs from knot 2 to knot 4. At each end of uniform
    // knots it passes midway between two control points: (0, 0) and (2, 0) give (1, 0), (2, 2) and
    // (0, 2) give (1, 2).
    ASSERT_EQ(sp->setNurbsData(2, false, false, false, open, {0, 1, 2, 3, 4, 5, 6}, {}), Korv::eOk);
    KvGePoint3d s, e;
    ASSERT_EQ(sp->getStartPoint(s), Korv::eOk);
    ASSERT_EQ(sp->getEndPoint(e), Korv::eOk);
    expectNear(s, {1, 0, 0});
    expectNear(e, {1, 2, 0});
    sp->close();
}

TEST_F(DbCurves, VertexIteratorWalksBothWaysOverLiveVertices) {
    KvDbObjectId id = korvsim::make3dPolyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    auto* pl = open<KvDb3dPolyline>(id);
    // The caller owns the iterator. It is made before the erase and started anew for each walk, so
    // the walks must notice a vertex erased in the meantime.
    std::unique_ptr<KvDbObjectIterator> it(pl->vertexIterator());
    // Erase the last vertex: the walk from the end starts at the one before.
    it->start(true);
    auto* v = open<KvDb3dPolylineVertex>(it->objectId());
    EXPECT_EQ(v->position(), KvGePoint3d(3, 0, 0));
    v->erase();
    // The vertex is still open for write though erased, so the refusal is about the value and not
    // the open mode.
    EXPECT_EQ(v->setPosition({kNan, 0, 0}), Korv::eInvalidInput);
    v->close();
    std::vector<double> xs;
    // Start and step both take the direction; a backward walk needs it in each of them.
    for (it->start(true); !it->done(); it->step(true)) {
        v = open<KvDb3dPolylineVertex>(it->objectId(), KvDb::kForRead);
        xs.push_back(v->position().x);
        v->close();
    }
    EXPECT_EQ(xs, (std::vector<double>{2, 1, 0}));
    xs.clear();
    // Just the number of steps counts here, so zeros stand in for the positions.
    for (it->start(); !it->done(); it->step())
        xs.push_back(0);
    EXPECT_EQ(xs.size(), 3u);
    it->start(true, false); // the erased one too
    EXPECT_TRUE(it->objectId().isErased());
    pl->close();
}

TEST_F(DbCurves, CurveSettersRefuseValuesThatAreNotFinite) {
    KvDbObjectId lineId = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObjectId pointId = korvsim::makePoint({1, 2, 3});
    KvDbObjectId circleId = korvsim::makeCircle({0, 0, 0}, 2.0);
    KvDbObjectId arcId = korvsim::makeArc({0, 0, 0}, 2.0, 0.0, 1.0);
    auto* line = open<KvDbLine>(lineId);
    auto* point = open<KvDbPoint>(pointId);
    auto* circle = open<KvDbCircle>(circleId);
    auto* arc = open<KvDbArc>(arcId);
    // One bad coordinate, and not the first, so a check of x alone would miss it.
    const KvGePoint3d bad(0, kNan, 0);
    // All setters run before the first comparison; the index printed on failure is the position in
    // this list.
    const Korv::ErrorStatus results[] = {
        line->setStartPoint(bad),    line->setEndPoint({INFINITY, 0, 0}),
        point->setPosition(bad),     circle->setCenter(bad),
        circle->setRadius(INFINITY), circle->setNormal({0, 0, kNan}),
        arc->setCenter(bad),         arc->setStartAngle(kNan),
        arc->setEndAngle(-INFINITY), arc->setRadius(kNan),
    };
    for (size_t i = 0; i < std::size(results); ++i)
        EXPECT_EQ(results[i], Korv::eInvalidInput) << i;
    // The values the entities were made with, showing that the refused setters changed nothing.
    EXPECT_EQ(line->startPoint(), KvGePoint3d(0, 0, 0));
    EXPECT_EQ(point->position(), KvGePoint3d(1, 2, 3));
    EXPECT_EQ(circle->radius(), 2.0);
    EXPECT_EQ(circle->normal(), KvGeVector3d(0, 0, 1));
    EXPECT_EQ(arc->startAngle(), 0.0);
    EXPECT_EQ(arc->endAngle(), 1.0);
    // The list type is spelled out because four different pointer types give the compiler no
    // common one to deduce.
    for (KvDbObject* o : std::initializer_list<KvDbObject*>{line, point, circle, arc})
        o->close();
}

TEST_F(DbCurves, VertexAndEntityPropertiesTheWriteBackCopies) {
    // A vertex on the stack that is never added to a drawing: its setters work without opening it,
    // and there is nothing to close.
    KvDb2dVertex v({1, 2, 0}, 0.5, 1.0, 2.0, 0.25);
    EXPECT_EQ(v.startWidth(), 1.0);
    EXPECT_EQ(v.endWidth(), 2.0);
    EXPECT_EQ(v.tangent(), 0.25);
    // A width of -1 is refused here, while a lightweight polyline reports that same value for a
    // vertex that uses the constant width.
    EXPECT_EQ(v.setStartWidth(-1.0), Korv::eInvalidInput);
    EXPECT_EQ(v.setBulge(kNan), Korv::eInvalidInput);
    EXPECT_EQ(v.bulge(), 0.5);
    KvCmColor red;
    red.setColorIndex(1);
    EXPECT_EQ(v.setColor(red), Korv::eOk);
    EXPECT_EQ(v.color(), red);
    EXPECT_EQ(v.colorIndex(), 1);
}

} // namespace
