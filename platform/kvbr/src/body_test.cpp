/*
 * Checks bodies through the public interface: solids and regions are built, combined and moved,
 * then their counts, kinds, measures and numbering are compared with values worked out by hand.
 * Two helpers serve the first tests, one building a drilled box and one writing a body's faces and
 * edges as a string, so that two numberings can be compared at once. Bodies are held in unique_ptr
 * because the library hands ownership to the caller. Invalid input is expected to give null rather
 * than a body.
 */
#include "kvbr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using Body = std::unique_ptr<BODY>;

// A 10 x 10 x 10 box with a through hole of radius 2 along z at its middle.
Body boxWithHole() {
    Body box(kvbr::makeBox({0, 0, 0}, 10, 10, 10));
    // The tool runs from z = -1 to z = 11, one unit beyond the box at each end, so its caps do not
    // coincide with the faces being cut.
    Body tool(kvbr::makeCylinder({5, 5, -1}, {0, 0, 1}, 2, 12));
    if (!box || !tool)
        return nullptr;
    return Body(kvbr::subtract(*box, *tool));
}

// Every face and edge as "kind" in body order.
std::string listing(const BODY& b) {
    // Seams are marked because a line and a seam line share the same kind, and a swap between them
    // would otherwise go unseen.
    std::string out;
    for (int i = 1; i <= b.numFaces(); ++i)
        out += std::string(kvbrSurfaceKindName(b.face(i)->surfaceKind())) + ";";
    for (int i = 1; i <= b.numEdges(); ++i)
        out += std::string(kvbrCurveKindName(b.edge(i)->curveKind())) +
               (b.edge(i)->isSeam() ? " seam;" : ";");
    return out;
}

TEST(Body, BoxWithAHoleHasItsTopologyAndVolume) {
    Body b = boxWithHole();
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isSolid());
    // Six sides of the box and the wall of the hole.
    EXPECT_EQ(b->numFaces(), 7);
    EXPECT_EQ(b->numEdges(), 15) << "12 box edges, 2 circles and the seam";
    // Eight corners, and one vertex on each of the two circles, where the seam ends.
    EXPECT_EQ(b->numVertices(), 10);
    int cylinders = 0, circles = 0, seams = 0;
    for (int i = 1; i <= b->numFaces(); ++i)
        cylinders += b->face(i)->surfaceKind() == KvBrSurfaceKind::kCylinder;
    for (int i = 1; i <= b->numEdges(); ++i) {
        EDGE* e = b->edge(i);
        EXPECT_EQ(e->index(), i);
        EXPECT_EQ(e->body(), b.get());
        if (e->curveKind() == KvBrCurveKind::kCircle) {
            ++circles;
            KvGePoint3d s, t;
            EXPECT_FALSE(e->endPoints(s, t)) << "a full circle has no distinct ends";
            // The circumference for radius 2 is 2 * pi * 2.
            EXPECT_NEAR(e->length(), 4 * M_PI, 1e-9);
        }
        seams += e->isSeam();
    }
    EXPECT_EQ(cylinders, 1);
    EXPECT_EQ(circles, 2);
    EXPECT_EQ(seams, 1);
    KvBrMassProps props;
    ASSERT_TRUE(b->massProps(props));
    // The hole removes pi * 4 * 10 from 1000, leaving about 874.34.
    EXPECT_NEAR(props.volume, 1000 - M_PI * 4 * 10, 1e-6);
    EXPECT_NEAR(props.centroid.x, 5, 1e-9);
    KvGePoint3d lo, hi;
    ASSERT_TRUE(b->extents(lo, hi));
    EXPECT_NEAR(lo.distanceTo({0, 0, 0}), 0, 1e-6);
    EXPECT_NEAR(hi.distanceTo({10, 10, 10}), 0, 1e-6);
    // Numbers start at 1 and end at 15 here, so these two lie just outside the range.
    EXPECT_EQ(b->face(0), nullptr);
    EXPECT_EQ(b->edge(16), nullptr);
}

// Callers may keep an entity's number and use it on a body rebuilt by the same steps, so equal
// counts are not enough: the order has to match too.
TEST(Body, TheSameOperationsNumberAlike) {
    Body a = boxWithHole(), b = boxWithHole();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(listing(*a), listing(*b));
    for (int i = 1; i <= a->numVertices(); ++i)
        EXPECT_TRUE(a->vertex(i)->position().isEqualTo(b->vertex(i)->position())) << i;
    Body c(a->copy());
    EXPECT_EQ(listing(*c), listing(*a));
    // Comparing the faces of each edge shows that the copy also agrees on how its parts connect,
    // not just on their kinds.
    for (int i = 1; i <= a->numEdges(); ++i)
        EXPECT_EQ(c->edge(i)->faces(), a->edge(i)->faces()) << i;
}

TEST(Body, PrimitivesRegionsAndBooleans) {
    Body sphere(kvbr::makeSphere({1, 2, 3}, 2));
    ASSERT_TRUE(sphere);
    KvBrMassProps p;
    ASSERT_TRUE(sphere->massProps(p));
    EXPECT_NEAR(p.volume, 4.0 / 3.0 * M_PI * 8, 1e-6);
    EXPECT_EQ(sphere->face(1)->surfaceKind(), KvBrSurfaceKind::kSphere);

    Body region(kvbr::makeRegion({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}));
    ASSERT_TRUE(region);
    EXPECT_FALSE(region->isSolid());
    EXPECT_EQ(region->numFaces(), 1);
    EXPECT_EQ(region->numEdges(), 4);
    EXPECT_EQ(region->numLoops(), 1);
    // Comparing pointers works because a body makes each entity once and returns that same object
    // on every request.
    EXPECT_EQ(region->loop(1)->face(), region->face(1));
    EXPECT_NEAR(region->face(1)->area(), 12, 1e-9);
    EXPECT_EQ(region->face(1)->edges(), (std::vector<int>{1, 2, 3, 4}));

    // The boxes overlap for x from 1 to 2, so the union measures 3 * 2 * 2 = 12 and the common
    // part 1 * 2 * 2 = 4.
    Body a(kvbr::makeBox({0, 0, 0}, 2, 2, 2)), b(kvbr::makeBox({1, 0, 0}, 2, 2, 2));
    Body u(kvbr::unite(*a, *b)), i(kvbr::intersect(*a, *b));
    ASSERT_TRUE(u && i);
    ASSERT_TRUE(u->massProps(p));
    EXPECT_NEAR(p.volume, 12, 1e-9);
    ASSERT_TRUE(i->massProps(p));
    EXPECT_NEAR(p.volume, 4, 1e-9);

    Body cone(kvbr::makeCone({0, 0, 0}, {0, 0, 1}, 2, 1, 3));
    Body torus(kvbr::makeTorus({0, 0, 0}, {0, 0, 1}, 5, 1));
    ASSERT_TRUE(cone && torus);
    EXPECT_EQ(torus->face(1)->surfaceKind(), KvBrSurfaceKind::kTorus);
}

TEST(Body, TheModellerRefusesDegenerateInput) {
    EXPECT_EQ(kvbr::makeBox({0, 0, 0}, 0, 1, 1), nullptr);
    EXPECT_EQ(kvbr::makeCylinder({0, 0, 0}, {0, 0, 0}, 1, 1), nullptr);
    EXPECT_EQ(kvbr::makeSphere({0, 0, 0}, -1), nullptr);
    // The tube's radius 2 exceeds the ring's radius 1.
    EXPECT_EQ(kvbr::makeTorus({0, 0, 0}, {0, 0, 1}, 1, 2), nullptr);
    // Two points enclose no area.
    EXPECT_EQ(kvbr::makeRegion({{0, 0, 0}, {1, 0, 0}}), nullptr);
    EXPECT_EQ(kvbr::makeRegion({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}}), nullptr)
        << "not in one plane";
}

} // namespace

namespace {

TEST(Body, ATiltedCutGivesAnEllipseAndTransformsKeepShape) {
    Body cyl(kvbr::makeCylinder({0, 0, 0}, {0, 0, 1}, 2, 10));
    Body box(kvbr::makeBox({-10, -10, 5}, 20, 20, 20));
    ASSERT_TRUE(cyl && box);
    const double tilt = M_PI / 6;
    // The turn is about the x direction through (0, 0, 5), a point on the cylinder's axis and on
    // the box's lower face, so the cut still crosses the axis there.
    Body tilted(kvbr::transformed(*box, KvGeMatrix3d::rotation(tilt, {1, 0, 0}, {0, 0, 5})));
    ASSERT_TRUE(tilted);
    Body cut(kvbr::subtract(*cyl, *tilted));
    ASSERT_TRUE(cut);
    int ellipses = 0;
    for (int i = 1; i <= cut->numEdges(); ++i) {
        KvGeEllipArc3d e;
        // ellipArc doubles as the filter: it returns false for the lines and circles of the cut
        // cylinder.
        if (!cut->edge(i)->ellipArc(e))
            continue;
        ++ellipses;
        EXPECT_NEAR(e.minorRadius(), 2, 1e-9);
        // A plane tilted by 30 degrees stretches the section in one direction: 2 / cos(30 degrees)
        // is about 2.309, while the other radius stays 2.
        EXPECT_NEAR(e.majorRadius(), 2 / std::cos(tilt), 1e-9);
        EXPECT_LT(e.center().distanceTo({0, 0, 5}), 1e-9);
        EXPECT_EQ(cut->edge(i)->curveKind(), KvBrCurveKind::kEllipse);
        KvGeCircArc3d notCircle;
        EXPECT_FALSE(cut->edge(i)->circArc(notCircle));
    }
    EXPECT_EQ(ellipses, 1);
    // Shears are refused; a uniform scale keeps the numbering and scales the volume.
    KvGeMatrix3d shear;
    shear(0, 1) = 1;
    EXPECT_EQ(kvbr::transformed(*cyl, shear), nullptr);
    Body big(kvbr::transformed(*cyl, KvGeMatrix3d::scaling(2.0)));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->numEdges(), cyl->numEdges());
    KvBrMassProps a, b;
    ASSERT_TRUE(cyl->massProps(a) && big->massProps(b));
    // Doubling every length multiplies the volume by 2 * 2 * 2 = 8.
    EXPECT_NEAR(b.volume, 8 * a.volume, 1e-6);
    KvGeNurbCurve3d none;
    EXPECT_FALSE(cyl->edge(1)->nurbCurve(none));
}

} // namespace
