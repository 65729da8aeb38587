/*
 * Checks how solids, regions and plain bodies expose the numbered faces, edges and vertices of the
 * body they hold, and how a spline gives out and takes in its NURBS data. The solid tests share a
 * fixture that resets the simulated drawing before each test and asks for a balanced ledger after
 * it, which is why they close what they open. Several of them start from the same drilled box,
 * whose counts are known: 7 faces and 15 edges. The spline test stands outside the fixture and
 * works on a spline that is never added to a drawing.
 */
#include "korvsim.h"
#include "kvbr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class Solid : public ::testing::Test {
protected:
    void SetUp() override { korvsim::reset(); }
    // Runs even when an ASSERT has left the test early, so one failed test can report here a
    // second time.
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }
    // A 10 x 10 x 10 box with a through hole of radius 2 along z.
    KvDbObjectId boxWithHole() {
        KvDbObjectId box = korvsim::makeBox({0, 0, 0}, 10, 10, 10);
        KvDbObjectId hole = korvsim::makeCylinder({5, 5, -1}, 2, 12);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns an id.
        EXPECT_TRUE(korvsim::combineSolids(box, hole, korvsim::Boolean::kSubtract));
        return box;
    }
};

TEST_F(Solid, SubentitiesAreTheBodysNumberedEntitiesBothWays) {
    KvDbObjectId id = boxWithHole();
    KvDb3dSolid* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, id, KvDb::kForRead), Korv::eOk);
    const BODY* body = s->body();
    ASSERT_NE(body, nullptr);
    // makeBox sets the body once and combineSolids sets it again with the result; opening for read
    // adds nothing.
    EXPECT_EQ(s->numChanges(), 2u) << "made, then the subtraction";
    for (auto type : {KvDb::kFaceSubentType, KvDb::kEdgeSubentType, KvDb::kVertexSubentType}) {
        int count = type == KvDb::kFaceSubentType   ? body->numFaces()
                    : type == KvDb::kEdgeSubentType ? body->numEdges()
                                                    : body->numVertices();
        // Goes from number to pointer and back, so the two lookups must agree for each subentity
        // of the three types.
        for (int i = 1; i <= count; ++i) {
            ENTITY* e = s->internalSubentPtr({type, i});
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(s->internalSubentId(e), KvDbSubentId(type, i));
        }
        // Both neighbours of the valid range 1 to count must give null; 0 is not an alias for the
        // first one.
        EXPECT_EQ(s->internalSubentPtr({type, count + 1}), nullptr);
        EXPECT_EQ(s->internalSubentPtr({type, 0}), nullptr);
    }
    EXPECT_EQ(s->internalSubentPtr({KvDb::kNullSubentType, 1}), nullptr);
    std::unique_ptr<BODY> other(kvbr::makeBox({0, 0, 0}, 1, 1, 1));
    // Face 1 of a foreign box has a number that is valid here too, so the lookup has to tell whose
    // face it is. The body itself is an ENTITY but has no subentity id either.
    EXPECT_EQ(s->internalSubentId(other->face(1)), KvDbSubentId());
    EXPECT_EQ(s->internalSubentId(body), KvDbSubentId());

    KvDbExtents ext;
    ASSERT_EQ(s->getGeomExtents(ext), Korv::eOk);
    // The hole lies wholly inside the box, so cutting it must not change the extents.
    EXPECT_LT(ext.maxPoint().distanceTo({10, 10, 10}), 1e-6);
    EXPECT_LT(ext.minPoint().distanceTo({0, 0, 0}), 1e-6);
    // Closed before the listing opens the solid again. The 22 lines are 7 faces (6 flat, 1 hole
    // wall) and 15 edges (12 of the box, 2 circles, 1 seam).
    s->close();
    // The tool is gone.
    EXPECT_EQ(korvsim::subentityListing(id).size(), 22u);
}

TEST_F(Solid, SubentitiesAsHostEntities) {
    KvDbObjectId id = boxWithHole();
    KvDb3dSolid* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, id, KvDb::kForRead), Korv::eOk);
    const BODY* body = s->body();
    int lines = 0, circles = 0, regions = 0, bodies = 0, nulls = 0;
    for (int i = 1; i <= body->numEdges(); ++i) {
        // The caller owns the entity made for a subentity, hence the unique_ptr. The path is empty
        // here, while the faces below name the solid's id; both forms have to work.
        std::unique_ptr<KvDbEntity> e(
            s->subentPtr(KvDbFullSubentPath(KvDbObjectIdArray(), {KvDb::kEdgeSubentType, i})));
        if (auto* line = KvDbLine::cast(e.get())) {
            ++lines;
            // Holds for the seam as well, which runs along the hole wall from z = 0 to 10.
            EXPECT_NEAR(line->startPoint().distanceTo(line->endPoint()), 10, 1e-9);
        } else if (auto* c = KvDbCircle::cast(e.get())) {
            ++circles;
            EXPECT_NEAR(c->radius(), 2, 1e-9);
            EXPECT_NEAR(c->center().x, 5, 1e-9);
        } else {
            ++nulls; // the seam is a line too; nothing else is expected
        }
    }
    // The 12 box edges and the seam.
    EXPECT_EQ(lines, 13);
    EXPECT_EQ(circles, 2);
    EXPECT_EQ(nulls, 0);
    for (int i = 1; i <= body->numFaces(); ++i) {
        std::unique_ptr<KvDbEntity> e(
            s->subentPtr(KvDbFullSubentPath(id, {KvDb::kFaceSubentType, i})));
        ASSERT_TRUE(e);
        // A flat face comes as a region and a curved one as a body. Exactly one of the two casts
        // should succeed for each face.
        regions += KvDbRegion::cast(e.get()) != nullptr;
        bodies += KvDbBody::cast(e.get()) != nullptr;
    }
    // The top and bottom are pierced by the hole but still flat, so they count as regions; the one
    // body is the hole wall.
    EXPECT_EQ(regions, 6);
    EXPECT_EQ(bodies, 1);
    std::unique_ptr<KvDbEntity> v(
        s->subentPtr(KvDbFullSubentPath(id, {KvDb::kVertexSubentType, 1})));
    EXPECT_NE(KvDbPoint::cast(v.get()), nullptr);
    // The solid has 7 faces, so 99 is out of range and must give null, not an entity.
    EXPECT_EQ(s->subentPtr(KvDbFullSubentPath(id, {KvDb::kFaceSubentType, 99})), nullptr);
    s->close();
}

TEST_F(Solid, EachClassTakesTheBodiesThatSuitIt) {
    // Three points are enough: the outline closes itself, giving one face and three edges.
    KvDbObjectId region = korvsim::makeFlatRegion({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}});
    ASSERT_FALSE(region.isNull());
    EXPECT_EQ(
        korvsim::subentityListing(region),
        (std::vector<std::string>{"face 1 plane", "edge 1 line", "edge 2 line", "edge 3 line"}));
    KvDbRegion* r = nullptr;
    ASSERT_EQ(kvdbOpenObject(r, region, KvDb::kForWrite), Korv::eOk);
    // A refused body must not count as a change, so the counter stays at 1.
    EXPECT_EQ(r->setBody(kvbr::makeBox({0, 0, 0}, 1, 1, 1)), Korv::eIllegalEntityType);
    EXPECT_EQ(r->numChanges(), 1u);
    // Null is a legal body: it empties the region and does count as a change. After that there is
    // nothing to measure, so the extents fail.
    EXPECT_EQ(r->setBody(nullptr), Korv::eOk);
    EXPECT_EQ(r->numChanges(), 2u);
    KvDbExtents ext;
    EXPECT_EQ(r->getGeomExtents(ext), Korv::eInvalidExtents);
    r->close();

    // These two entities live on the stack and never join a drawing, so setBody is called on them
    // without opening anything.
    KvDb3dSolid solid;
    EXPECT_EQ(solid.setBody(kvbr::makeRegion({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})),
              Korv::eIllegalEntityType);
    KvDbBody body;
    // KvDbBody is the one class here that takes both a flat region and a solid body.
    EXPECT_EQ(body.setBody(kvbr::makeRegion({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})), Korv::eOk);
    EXPECT_EQ(body.setBody(kvbr::makeSphere({0, 0, 0}, 1)), Korv::eOk);

    KvDbObjectId ro = korvsim::makeSphere({0, 0, 0}, 1);
    KvDb3dSolid* s = nullptr;
    // Opened for read on purpose: the body would suit a solid, so only the open mode can be the
    // ground for refusing it.
    ASSERT_EQ(kvdbOpenObject(s, ro, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(s->setBody(kvbr::makeSphere({0, 0, 0}, 2)), Korv::eNotOpenForWrite);
    s->close();
    // The write above was meant to fail, so any fault it recorded is cleared before the test ends.
    korvsim::clearDbFaults();
}

TEST_F(Solid, AnEllipticalEdgeAsAnEllipse) {
    std::unique_ptr<BODY> cyl(kvbr::makeCylinder({0, 0, 0}, {0, 0, 1}, 2, 10));
    // Serves as a half space. Its lower face is at z = 5 and the turn below is about a point on
    // that face, so after 45 degrees it still passes through (0, 0, 5). It cuts the cylinder
    // between z = 3 and 7 and takes the top away.
    std::unique_ptr<BODY> box(kvbr::makeBox({-10, -10, 5}, 20, 20, 20));
    std::unique_ptr<BODY> tilted(
        kvbr::transformed(*box, KvGeMatrix3d::rotation(M_PI / 4, {1, 0, 0}, {0, 0, 5})));
    KvDb3dSolid solid;
    ASSERT_EQ(solid.setBody(kvbr::subtract(*cyl, *tilted)), Korv::eOk);
    int ellipses = 0;
    for (int i = 1; i <= solid.body()->numEdges(); ++i) {
        std::unique_ptr<KvDbEntity> e(
            solid.subentPtr(KvDbFullSubentPath(KvDbObjectIdArray(), {KvDb::kEdgeSubentType, i})));
        if (auto* ell = KvDbEllipse::cast(e.get())) {
            ++ellipses;
            // The minor radius stays 2 and the major one becomes 2 / cos 45 = 2.83, so the ratio
            // is cos 45 = 0.707.
            EXPECT_NEAR(ell->radiusRatio(), std::cos(M_PI / 4), 1e-9);
            EXPECT_NEAR(ell->majorAxis().length(), 2 / std::cos(M_PI / 4), 1e-9);
            EXPECT_TRUE(ell->isClosed());
        }
    }
    EXPECT_EQ(ellipses, 1);
}

// Two separate builds must give the same kinds under the same numbers, which is what lets a test
// name a subentity by its number.
TEST_F(Solid, SolidsMadeTheSameWayNumberAlike) {
    KvDbObjectId a = boxWithHole(), b = boxWithHole();
    EXPECT_EQ(korvsim::subentityListing(a), korvsim::subentityListing(b));
    // A line carries no body, so its listing is empty and not an error.
    EXPECT_TRUE(korvsim::subentityListing(korvsim::makeLine({0, 0, 0}, {1, 0, 0})).empty());
}

TEST_F(Solid, BooleansRefuseWhatIsNoSolid) {
    KvDbObjectId box = korvsim::makeBox({0, 0, 0}, 1, 1, 1);
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObjectId far = korvsim::makeBox({5, 5, 5}, 1, 1, 1);
    std::string why;
    EXPECT_FALSE(korvsim::combineSolids(box, box, korvsim::Boolean::kUnite, &why));
    EXPECT_FALSE(korvsim::combineSolids(box, line, korvsim::Boolean::kUnite, &why));
    EXPECT_EQ(why, "the second entity is not a solid");
    EXPECT_FALSE(korvsim::combineSolids(line, box, korvsim::Boolean::kUnite, &why));
    // The boxes span 0 to 1 and 5 to 6 on each axis. Their intersection is empty and refused, and
    // the tool must survive that, as the next check and the union after it need it.
    EXPECT_FALSE(korvsim::combineSolids(box, far, korvsim::Boolean::kIntersect, &why))
        << "nothing in common";
    EXPECT_FALSE(far.isErased());
    // Solids that do not touch may still be united; the result is one solid in two separate
    // pieces.
    EXPECT_TRUE(korvsim::combineSolids(box, far, korvsim::Boolean::kUnite, &why)) << why;
    EXPECT_TRUE(far.isErased());
    // A box of no width and a polygon of two points enclose nothing, so neither adds an entity.
    EXPECT_TRUE(korvsim::makeBox({0, 0, 0}, 0, 1, 1).isNull());
    EXPECT_TRUE(korvsim::makeFlatRegion({{0, 0, 0}, {1, 0, 0}}).isNull());
}

} // namespace

namespace {

TEST(SplineNurbs, KnotsWeightsAndFlags) {
    // Called by hand, as this test has no fixture to do it.
    korvsim::reset();
    KvDbSpline s(3, {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}});
    int degree = 0;
    // Set to true beforehand, so that reading false proves the call wrote them.
    bool rational = true, closed = true, periodic = true;
    std::vector<KvGePoint3d> pts;
    std::vector<double> knots, weights;
    double ptTol = -1, knotTol = -1;
    ASSERT_EQ(
        s.getNurbsData(degree, rational, closed, periodic, pts, knots, weights, ptTol, knotTol),
        Korv::eOk);
    EXPECT_EQ(degree, 3);
    EXPECT_FALSE(rational || closed || periodic);
    EXPECT_EQ(pts.size(), 5u);
    // 5 points of degree 3 need 5 + 3 + 1 = 9 knots: four equal ones at each end and a single one
    // between.
    EXPECT_EQ(knots, (std::vector<double>{0, 0, 0, 0, 1, 2, 2, 2, 2}));
    EXPECT_TRUE(weights.empty());
    EXPECT_EQ(ptTol, 0.0);

    std::vector<double> uniform{0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(s.setNurbsData(3, true, true, true, pts, uniform, {1, 2, 1, 2, 1}, 1e-10, 1e-9),
              Korv::eOk);
    ASSERT_EQ(
        s.getNurbsData(degree, rational, closed, periodic, pts, knots, weights, ptTol, knotTol),
        Korv::eOk);
    EXPECT_TRUE(rational && closed && periodic);
    EXPECT_EQ(knots, uniform);
    EXPECT_EQ(weights, (std::vector<double>{1, 2, 1, 2, 1}));
    EXPECT_EQ(knotTol, 1e-9);

    struct Bad {
        const char* what;
        int degree;
        bool rational;
        std::vector<double> knots, weights;
    };
    // Each entry breaks one rule and keeps the rest. Degree 0, for example, comes with 5 + 0 + 1 =
    // 6 knots, so the count is right and only the degree can be the reason.
    const Bad bad[] = {
        {"degree 0", 0, false, {0, 1, 2, 3, 4, 5}, {}},
        {"knots short", 3, false, {0, 1, 2}, {}},
        {"knots falling", 3, false, {0, 1, 2, 3, 2, 5, 6, 7, 8}, {}},
        {"weights without rational", 3, false, uniform, {1, 1, 1, 1, 1}},
        {"rational without weights", 3, true, uniform, {}},
        {"zero weight", 3, true, uniform, {1, 0, 1, 1, 1}},
    };
    for (const Bad& b : bad)
        EXPECT_EQ(s.setNurbsData(b.degree, b.rational, false, false, pts, b.knots, b.weights),
                  Korv::eInvalidInput)
            << b.what;
    // New control points bring back the clamped knots.
    ASSERT_EQ(s.setControlPoints(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, false), Korv::eOk);
    // 3 points of degree 2 give 6 knots with none between the ends. The weights and the periodic
    // flag of the earlier data must be gone too.
    s.getNurbsData(degree, rational, closed, periodic, pts, knots, weights, ptTol, knotTol);
    EXPECT_EQ(knots, (std::vector<double>{0, 0, 0, 1, 1, 1}));
    EXPECT_FALSE(rational || periodic);
}

} // namespace
