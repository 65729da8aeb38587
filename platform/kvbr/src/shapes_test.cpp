/*
 * Checks the modeller's making calls and the queries on the bodies they return, using shapes whose
 * volumes, radii and corners can be worked out by hand. The tests build a body, look up a face or
 * edge by kind through firstFace or firstEdge, and compare what it reports with the expected
 * values. Some also pass input that must be refused and expect a null body. The last test needs no
 * body and feeds a tensor straight to principalAxes.
 */
#include "kvbr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using Body = std::unique_ptr<BODY>;

// The first entity whose kind the predicate accepts, 0 for none.
template <typename P> int firstFace(const BODY& b, P accept) {
    // Faces are numbered from 1, which leaves 0 free to mean that none was accepted.
    for (int i = 1; i <= b.numFaces(); ++i)
        if (accept(*b.face(i)))
            return i;
    return 0;
}
template <typename P> int firstEdge(const BODY& b, P accept) {
    for (int i = 1; i <= b.numEdges(); ++i)
        if (accept(*b.edge(i)))
            return i;
    return 0;
}

TEST(Shapes, FilletingACylindersTopCircleGivesATorusFace) {
    Body cyl(kvbr::makeCylinder({0, 0, 0}, {0, 0, 1}, 5, 10));
    ASSERT_TRUE(cyl);
    int top = firstEdge(*cyl, [](const EDGE& e) {
        KvGeCircArc3d arc;
        // Both end circles are arcs, so the centre's height tells them apart: 10 for the top, 0
        // for the bottom.
        return e.circArc(arc) && std::fabs(arc.center().z - 10) < 1e-9;
    });
    ASSERT_NE(top, 0);
    Body round(kvbr::fillet(*cyl, {top}, 1));
    ASSERT_TRUE(round);
    EXPECT_NE(
        firstFace(*round, [](const FACE& f) { return f.surfaceKind() == KvBrSurfaceKind::kTorus; }),
        0);
    KvBrMassProps props;
    ASSERT_TRUE(round->massProps(props));
    // The rounding takes away the ring outside the quarter torus: 2 pi R (1 - pi/4) r^2 with the
    // ring's centroid at R = 5 - (10 - 3 pi) / (12 - 3 pi) (a corner's centroid from the corner).
    const double d = (10 - 3 * M_PI) / (12 - 3 * M_PI);
    // With r = 1, d is about 0.2234, so the ring's centroid lies at about 4.7766. The ring's
    // volume is about 6.441, and 785.398 less that leaves about 778.957.
    EXPECT_NEAR(props.volume, M_PI * 25 * 10 - 2 * M_PI * (5 - d) * (1 - M_PI / 4), 1e-6);
    // An edge number the cylinder does not have and a zero radius must both give null.
    EXPECT_FALSE(kvbr::fillet(*cyl, {99}, 1));
    EXPECT_FALSE(kvbr::fillet(*cyl, {top}, 0));
}

TEST(Shapes, ATiltedSliceOfACylinderHasAnEllipseEdge) {
    Body cyl(kvbr::makeCylinder({0, 0, 0}, {0, 0, 1}, 2, 10));
    ASSERT_TRUE(cyl);
    const double a = M_PI / 6;
    // The plane is z = 5 + y tan 30°. Over the radius of 2 it runs from about 3.85 to 6.15, so it
    // misses both caps and cuts a whole ellipse. The normal points up, so the lower part remains.
    Body cut(kvbr::slice(*cyl, {0, 0, 5}, {0, -std::sin(a), std::cos(a)}));
    ASSERT_TRUE(cut);
    int e = firstEdge(*cut, [](const EDGE& x) { return x.curveKind() == KvBrCurveKind::kEllipse; });
    ASSERT_NE(e, 0);
    KvGeEllipArc3d ell;
    ASSERT_TRUE(cut->edge(e)->ellipArc(ell));
    EXPECT_NEAR(ell.minorRadius(), 2, 1e-9);
    // The tilt stretches the radius along the slope only: 2 / cos 30° is about 2.309, while the
    // minor radius stays 2.
    EXPECT_NEAR(ell.majorRadius(), 2 / std::cos(a), 1e-9);
    EXPECT_NEAR(ell.center().z, 5, 1e-9);
    KvBrMassProps props;
    ASSERT_TRUE(cut->massProps(props));
    EXPECT_NEAR(props.volume, M_PI * 4 * 5, 1e-6) << "the slant keeps the mean height";
    EXPECT_FALSE(kvbr::slice(*cyl, {0, 0, 5}, {0, 0, 0}));
}

TEST(Shapes, ALoftHasABSplineSideFace) {
    std::vector<KvGePoint3d> low, high;
    for (int i = 0; i < 12; ++i) {
        // Twelve points 30 degrees apart stop short of 360, because loft closes each section
        // itself.
        const double t = 2 * M_PI * i / 12;
        low.emplace_back(4 * std::cos(t), 4 * std::sin(t), 0);
        high.emplace_back(3 * std::cos(t), 2 * std::sin(t), 6);
    }
    Body loft(kvbr::loft({low, high}));
    ASSERT_TRUE(loft);
    EXPECT_TRUE(loft->isSolid());
    int side =
        firstFace(*loft, [](const FACE& f) { return f.surfaceKind() == KvBrSurfaceKind::kSpline; });
    EXPECT_NE(side, 0);
    int planes = 0;
    for (int i = 1; i <= loft->numFaces(); ++i)
        planes += loft->face(i)->surfaceKind() == KvBrSurfaceKind::kPlane;
    // The two planes are the end caps that make the loft a solid.
    EXPECT_EQ(planes, 2);
    EXPECT_FALSE(kvbr::loft({low}));
}

TEST(Shapes, LoopsRunThroughTheirEdgesAndVertices) {
    Body box(kvbr::makeBox({0, 0, 0}, 1, 2, 3));
    ASSERT_TRUE(box);
    for (int f = 1; f <= box->numFaces(); ++f) {
        const FACE* face = box->face(f);
        std::vector<int> loops = face->loops();
        ASSERT_EQ(loops.size(), 1u) << f;
        const LOOP* loop = box->loop(loops[0]);
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ(loop->face(), face);
        std::vector<int> edges = loop->edges(), faceEdges = face->edges();
        ASSERT_EQ(edges.size(), 4u);
        // The loop's edges come in walking order, so both lists are sorted before they are
        // compared as sets; the walk below fetches a fresh, unsorted list.
        std::sort(edges.begin(), edges.end());
        std::sort(faceEdges.begin(), faceEdges.end());
        EXPECT_EQ(edges, faceEdges);
        EXPECT_EQ(loop->vertices().size(), 4u);
        // Consecutive edges meet.
        std::vector<int> run = loop->edges();
        for (size_t i = 0; i < run.size(); ++i) {
            std::vector<int> a = box->edge(run[i])->vertices();
            // The modulo pairs the last edge with the first, so the test also proves that the loop
            // closes: with four edges, 3 is followed by 0.
            std::vector<int> b = box->edge(run[(i + 1) % run.size()])->vertices();
            ASSERT_EQ(a.size(), 2u);
            // Either end may be the shared one, since an edge's own direction need not follow the
            // loop.
            EXPECT_TRUE(std::find(b.begin(), b.end(), a[0]) != b.end() ||
                        std::find(b.begin(), b.end(), a[1]) != b.end());
        }
        interval u, v;
        ASSERT_TRUE(face->paramRanges(u, v));
        KvGePoint3d p;
        // On a flat rectangular face the lowest u and v meet at a corner, so x must be 0 or 1 and
        // z must be 0 or 3.
        ASSERT_TRUE(face->pointAt(u.start_pt(), v.start_pt(), p));
        // A corner of the box.
        EXPECT_TRUE(std::fabs(p.x) < 1e-9 || std::fabs(p.x - 1) < 1e-9);
        EXPECT_TRUE(std::fabs(p.z) < 1e-9 || std::fabs(p.z - 3) < 1e-9);
    }
    // The edge's vertices are its end points in its direction.
    const EDGE* e = box->edge(1);
    KvGePoint3d s, t;
    ASSERT_TRUE(e->endPoints(s, t));
    EXPECT_TRUE(box->vertex(e->vertices()[0])->position().isEqualTo(s));
    EXPECT_TRUE(box->vertex(e->vertices()[1])->position().isEqualTo(t));
    EXPECT_FALSE(e->isDegenerate());
}

TEST(Shapes, AConesApexLoopHasNoEdgesButAVertex) {
    Body cone(kvbr::makeCone({0, 0, 0}, {0, 0, 1}, 3, 0, 4));
    ASSERT_TRUE(cone);
    int degenerate = firstEdge(*cone, [](const EDGE& e) { return e.isDegenerate(); });
    int side =
        firstFace(*cone, [](const FACE& f) { return f.surfaceKind() == KvBrSurfaceKind::kCone; });
    ASSERT_NE(side, 0);
    // The cone's side face is examined through its first loop, which must list at least one vertex
    // and must not run through the degenerate edge found above.
    const LOOP* loop = cone->loop(cone->face(side)->loops()[0]);
    for (int e : loop->edges())
        EXPECT_NE(e, degenerate) << "no degenerate edge in a loop's run";
    EXPECT_FALSE(loop->vertices().empty());
}

TEST(Shapes, PrincipalAxesOfATensor) {
    // Moments 1, 2, 3 about axes rotated 45 degrees about z.
    const double c = std::sqrt(0.5);
    const double r[3][3] = {{c, -c, 0}, {c, c, 0}, {0, 0, 1}};
    // The moments are out of order on purpose of the check below: 2 belongs to (c, c, 0) and 1 to
    // (-c, c, 0), so principalAxes must sort them ascending and move the axes along.
    const double d[3] = {2, 1, 3};
    double t[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Builds r d r-transposed. For example t[0][0] = 0.5 * 2 + 0.5 * 1 = 1.5 and t[0][1] =
            // 0.5 * 2 - 0.5 * 1 = 0.5.
            t[i][j] = 0;
            for (int k = 0; k < 3; ++k)
                t[i][j] += r[i][k] * d[k] * r[j][k];
        }
    double m[3];
    KvGeVector3d ax[3];
    kvbr::principalAxes(t, m, ax);
    EXPECT_NEAR(m[0], 1, 1e-12);
    EXPECT_NEAR(m[1], 2, 1e-12);
    EXPECT_NEAR(m[2], 3, 1e-12);
    EXPECT_TRUE(ax[0].isParallelTo({-c, c, 0}));
    EXPECT_TRUE(ax[1].isParallelTo({c, c, 0}));
    // The triple product is 1 for perpendicular unit axes in right-handed order; a flipped axis
    // would give -1.
    EXPECT_NEAR(ax[0].crossProduct(ax[1]).dotProduct(ax[2]), 1, 1e-12) << "right-handed";
}

} // namespace
