/*
 * Checks tolerances, vectors, matrices, planes and basic curves against values worked out by hand.
 * Several tests run a table of cases through one loop, and the two expectNear overloads compare
 * points or vectors component by component. The tests are independent of each other; what they
 * have in common is the library's global tolerance, which they read and do not assign.
 */
#include "kvge.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each coordinate is compared on its own, so two points may lie up to sqrt(3) * tol apart and
// still pass. A mismatch is reported at the lines in here, not at the caller's, and the calling
// test carries on.
void expectNear(const KvGePoint3d& a, const KvGePoint3d& b, double tol = 1e-12) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

void expectNear(const KvGeVector3d& a, const KvGeVector3d& b, double tol = 1e-12) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Tolerance, BoundariesAreInclusive) {
    // Binary fractions, so that the differences are exact.
    const double t = 1.0 / 1024;
    KvGeTol tol;
    tol.setEqualPoint(t);
    tol.setEqualVector(t);
    // The row at exactly t tells an inclusive comparison from a strict one, and the negative row
    // shows that the sign of the difference does not matter.
    struct Case {
        double offset;
        bool equal;
    } cases[] = {{0.0, true}, {t / 2, true}, {t, true}, {t * 1.5, false}, {-2 * t, false}};
    for (const auto& c : cases) {
        KvGePoint3d p(10, 0, 0), q(10 + c.offset, 0, 0);
        EXPECT_EQ(p.isEqualTo(q, tol), c.equal) << c.offset;
        KvGeVector3d v(0, 5, 0), w(0, 5 + c.offset, 0);
        EXPECT_EQ(v.isEqualTo(w, tol), c.equal) << c.offset;
        EXPECT_EQ(KvGeVector3d(0, 0, std::fabs(c.offset)).isZeroLength(tol), c.equal) << c.offset;
    }
    // The global default is 1e-10.
    EXPECT_TRUE(KvGePoint3d(1, 1, 1).isEqualTo(KvGePoint3d(1, 1, 1 + 0.9e-10)));
    // Near 1 an offset of 1e-10 cannot be stored exactly, so these two checks stay clear of the
    // limit on either side.
    EXPECT_FALSE(KvGePoint3d(1, 1, 1).isEqualTo(KvGePoint3d(1, 1, 1 + 2e-10)));
}

TEST(Vector, NormalizeLeavesZeroLengthAlone) {
    KvGeVector3d v(3, 0, 4);
    expectNear(v.normal(), {0.6, 0, 0.8});
    KvGe::ErrorCondition flag = KvGe::kOk;
    // A length of 1e-11 counts as zero under the global tolerance, so normalize reports k0This and
    // leaves the components alone. The 1e-9 vector below is long enough and becomes a unit vector.
    KvGeVector3d tiny(1e-11, 0, 0);
    tiny.normalize(KvGeContext::gTol, flag);
    EXPECT_EQ(flag, KvGe::k0This);
    EXPECT_EQ(tiny, KvGeVector3d(1e-11, 0, 0));
    KvGeVector3d small(1e-9, 0, 0);
    small.normalize(KvGeContext::gTol, flag);
    // The flag still held k0This from the call before, so a successful normalize has to write kOk
    // itself.
    EXPECT_EQ(flag, KvGe::kOk);
    expectNear(small, KvGeVector3d::kXAxis);
}

TEST(Vector, DirectionTests) {
    KvGeVector3d x(2, 0, 0);
    EXPECT_TRUE(x.isParallelTo({-5, 0, 0}));
    EXPECT_FALSE(x.isCodirectionalTo({-5, 0, 0}));
    // Lengths 2 and 5 differ, so just the angle counts: about 1e-11 / 5 = 2e-12 radians passes,
    // while 1e-6 / 5 = 2e-7 does not.
    EXPECT_TRUE(x.isCodirectionalTo({5, 1e-11, 0}));
    EXPECT_FALSE(x.isCodirectionalTo({5, 1e-6, 0}));
    EXPECT_TRUE(x.isPerpendicularTo({0, 0, 3}));
    // A zero vector has no direction.
    EXPECT_FALSE(x.isParallelTo({}));
    EXPECT_FALSE(KvGeVector3d().isCodirectionalTo({}));
    EXPECT_NEAR(x.angleTo({0, 1, 0}), M_PI / 2, 1e-15);
    EXPECT_NEAR(x.angleTo({-1, 0, 0}), M_PI, 1e-15);
    // With a reference vector the angle runs counter-clockwise about it and can exceed pi: from +x
    // to -y about +z is three quarters of a turn. Flipping the reference reverses the sense, so +y
    // about -z gives the same angle.
    EXPECT_NEAR(x.angleTo({0, -1, 0}, KvGeVector3d::kZAxis), 1.5 * M_PI, 1e-12);
    EXPECT_NEAR(x.angleTo({0, 1, 0}, -KvGeVector3d::kZAxis), 1.5 * M_PI, 1e-12);
}

TEST(Vector, PerpVectorFollowsTheArbitraryAxisSwitch) {
    struct Case {
        KvGeVector3d v;
        // The result is not normalised. The z axis crossed with (0.02, 0, 1) is (0, 0.02, 0), so
        // just above the switch the perpendicular is very short.
        KvGeVector3d perp;
    } cases[] = {
        {{0, 0, 1}, {1, 0, 0}},        // y axis x v
        {{0.01, 0, 1}, {1, 0, -0.01}}, // below 1/64: still the y axis
        {{0.02, 0, 1}, {0, 0.02, 0}},  // above: the z axis
        {{1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        KvGeVector3d p = c.v.perpVector();
        expectNear(p, c.perp);
        EXPECT_NEAR(p.dotProduct(c.v), 0.0, 1e-15);
    }
}

TEST(Matrix, ArbitraryAxesAtTheOneSixtyFourthSwitch) {
    const double limit = 1.0 / 64.0;
    struct Case {
        KvGeVector3d n;
        // True where the x and y parts of the normal both lie below 1/64 = 0.015625 in size, which
        // selects the world y axis as the seed. So 0.01 takes the y axis, 0.02 the z axis, and (0,
        // 1, 0) also the z axis because of its y part.
        bool yRule;
    } cases[] = {{{0, 0, 1}, true},
                 {{0, 0, -1}, true},
                 {{0.01, 0, 1}, true},
                 {{0.02, 0, 1}, false},
                 {{limit * 0.999, 0, 1}, true},
                 {{0, 1, 0}, false},
                 {{1, 1, 1}, false}};
    for (const auto& c : cases) {
        KvGeVector3d x, y, z;
        ASSERT_TRUE(kvgeArbitraryAxes(c.n, x, y, z));
        KvGeVector3d w = c.yRule ? KvGeVector3d::kYAxis : KvGeVector3d::kZAxis;
        // The expected x axis is rebuilt from the seed: for the normal (0, 1, 0), the z axis
        // crossed with it gives (-1, 0, 0). The z used here comes from the call itself and is
        // checked against the normal two lines down.
        expectNear(x, w.crossProduct(z).normal());
        expectNear(y, z.crossProduct(x));
        expectNear(z, c.n.normal());
        // A triple product of +1 means a right-handed frame; a mirrored one would give -1.
        EXPECT_NEAR(x.crossProduct(y).dotProduct(z), 1.0, 1e-12);
    }
    KvGeVector3d x, y, z;
    EXPECT_FALSE(kvgeArbitraryAxes({}, x, y, z));
    // The world normal gives the world axes; the flipped one mirrors x.
    expectNear(KvGeMatrix3d::planeToWorld(KvGeVector3d(0, 0, -1)) * KvGeVector3d(1, 0, 0),
               {-1, 0, 0});
    EXPECT_TRUE(KvGeMatrix3d::planeToWorld(KvGeVector3d::kZAxis).isIdentity());
}

TEST(Matrix, InverseRoundTrips) {
    KvGeMatrix3d rot = KvGeMatrix3d::rotation(0.7, {1, 2, 3}, {4, -1, 2});
    KvGeMatrix3d scl = KvGeMatrix3d::scaling(KvGeScale3d(2, -3, 0.5), {1, 1, 1});
    KvGeMatrix3d move = KvGeMatrix3d::translation({10, 20, -30});
    KvGeMatrix3d ecs = KvGeMatrix3d::planeToWorld(KvGeVector3d(0.3, -0.4, 0.8));
    KvGeMatrix3d general;
    // The last column is the translation. The upper 3x3 part has determinant 2 * (0 - 4) - 1 * (0
    // - 1) = -7, so an inverse exists although the columns are neither perpendicular nor equally
    // long.
    double vals[4][4] = {{2, 1, 0, 3}, {0, 0, 1, -2}, {1, 4, 1, 0}, {0, 0, 0, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            general.entry[r][c] = vals[r][c];
    const KvGeMatrix3d* cases[] = {&rot, &scl, &move, &ecs, &general};
    KvGeMatrix3d composed = rot * scl * move * general;
    KvGePoint3d p(1.5, -2.25, 7);
    for (const KvGeMatrix3d* m : cases) {
        KvGeMatrix3d inv;
        ASSERT_TRUE(m->inverse(inv));
        EXPECT_TRUE((*m * inv).isIdentity());
        EXPECT_TRUE((inv * *m).isIdentity());
        expectNear(inv * (*m * p), p, 1e-12);
    }
    KvGeMatrix3d inv = composed.inverse();
    // The tolerance is looser than in the loop because rounding adds up over the four multiplied
    // factors.
    expectNear(inv * (composed * p), p, 1e-10);
    // 2 * -3 * 0.5 = -3. The negative factor mirrors, and the centre of scaling has no effect on
    // the determinant.
    EXPECT_NEAR(scl.det(), -3.0, 1e-12);
}

TEST(Matrix, SingularMatrixIsRefused) {
    KvGeMatrix3d flat = KvGeMatrix3d::scaling(KvGeScale3d(1, 1, 0));
    // out starts as a known translation, so a failing inverse that wrote to it would show up.
    KvGeMatrix3d out = KvGeMatrix3d::translation({1, 2, 3});
    EXPECT_FALSE(flat.inverse(out));
    EXPECT_TRUE(out.isEqualTo(KvGeMatrix3d::translation({1, 2, 3})));
    EXPECT_TRUE(flat.isSingular());
    KvGeMatrix3d copy = flat;
    // invert leaves a singular matrix as it was, so a caller who needs to know must ask isSingular
    // or use the inverse that returns a bool.
    copy.invert();
    EXPECT_TRUE(copy.isEqualTo(flat));
    EXPECT_EQ(flat.det(), 0.0);
}

TEST(Matrix, CoordinateSystems) {
    KvGePoint3d o(1, 2, 3);
    KvGeVector3d x(0, 1, 0), y(-1, 0, 0), z(0, 0, 1);
    KvGeMatrix3d m;
    // The point (2, 3, 4) maps to o + 2x + 3y + 4z = (-2, 4, 7). A vector leaves the origin out,
    // so (1, 0, 0) maps to x alone.
    m.setCoordSystem(o, x, y, z);
    // A point given in the system maps to world.
    expectNear(m * KvGePoint3d(2, 3, 4), {1 - 3, 2 + 2, 3 + 4});
    expectNear(m * KvGeVector3d(1, 0, 0), x);
    KvGePoint3d o2;
    KvGeVector3d x2, y2, z2;
    m.getCoordSystem(o2, x2, y2, z2);
    EXPECT_EQ(o2, o);
    EXPECT_EQ(x2, x);
    EXPECT_EQ(y2, y);
    EXPECT_EQ(z2, z);
    // Aligning one system onto another maps the first origin and axes onto the second.
    KvGeMatrix3d a =
        KvGeMatrix3d::alignCoordSys(o, x, y, z, {5, 5, 5}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    expectNear(a * o, {5, 5, 5});
    expectNear(a * x, {1, 0, 0});
    expectNear(a * y, {0, 0, 1});
    // Rotation about a centre keeps the centre and is right-handed.
    KvGeMatrix3d r = KvGeMatrix3d::rotation(M_PI / 2, KvGeVector3d::kZAxis, {1, 1, 0});
    expectNear(r * KvGePoint3d(1, 1, 0), {1, 1, 0});
    expectNear(r * KvGePoint3d(2, 1, 0), {1, 2, 0});
    // Plane to world and back through a plane's origin.
    KvGePlane plane(KvGePoint3d(0, 0, 5), KvGeVector3d(0, 1, 1));
    KvGeMatrix3d p2w = KvGeMatrix3d::planeToWorld(plane);
    expectNear(p2w * KvGePoint3d::kOrigin, {0, 0, 5});
    // A point with z = 0 in plane coordinates lies on the plane; the 7 in the next check is a
    // height along the normal, which worldToPlane must give back.
    EXPECT_TRUE(plane.isOn(p2w * KvGePoint3d(3, -2, 0)));
    expectNear(KvGeMatrix3d::worldToPlane(plane) * (p2w * KvGePoint3d(3, -2, 7)), {3, -2, 7});
}

TEST(Plane, CoordSystemKeepsTheGivenAxes) {
    KvGePlane def;
    KvGePoint3d o;
    KvGeVector3d u, v;
    def.getCoordSystem(o, u, v);
    EXPECT_EQ(o, KvGePoint3d::kOrigin);
    EXPECT_EQ(u, KvGeVector3d::kXAxis);
    EXPECT_EQ(v, KvGeVector3d::kYAxis);

    // The given axes are kept, and the normal is their cross product: (0, 1, 0) x (1, 0, 0) = (0,
    // 0, -1). A point at z = 2 is therefore at signed distance -2.
    KvGePlane three(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 1, 0), KvGeVector3d(1, 0, 0));
    three.getCoordSystem(o, u, v);
    EXPECT_EQ(u, KvGeVector3d(0, 1, 0));
    expectNear(three.normal(), {0, 0, -1});
    EXPECT_NEAR(three.signedDistanceTo({4, 4, 2}), -2.0, 1e-15);

    KvGePlane byNormal(KvGePoint3d(1, 1, 1), KvGeVector3d(0, 0, 3));
    byNormal.getCoordSystem(o, u, v);
    expectNear(u, KvGeVector3d::kXAxis);
    expectNear(v, KvGeVector3d::kYAxis);
    expectNear(KvGePoint3d(7, 8, 9).orthoProject(byNormal), {7, 8, 1});
    // From z = 4 down to the plane z = 1 along (1, 0, 1) takes -3 steps, which also moves x to -3.
    expectNear(KvGePoint3d(0, 0, 4).project(byNormal, {1, 0, 1}), {-3, 0, 1});
    // Another point at z = 1 with the opposite normal still describes the same plane.
    EXPECT_TRUE(byNormal.isCoplanarTo(KvGePlane(KvGePoint3d(5, 5, 1), KvGeVector3d(0, 0, -1))));
}

TEST(Curve, LineSegmentClosestPoint) {
    KvGeLineSeg3d seg({0, 0, 0}, {10, 0, 0});
    // The perpendicular foot falls inside the segment, before its start and past its end in turn.
    // Outside, the nearest point is clamped: x = 12 gives (10, 0, 0).
    struct Case {
        KvGePoint3d p;
        KvGePoint3d nearest;
    } cases[] = {{{4, 3, 0}, {4, 0, 0}}, {{-2, 1, 0}, {0, 0, 0}}, {{12, -1, 5}, {10, 0, 0}}};
    for (const auto& c : cases)
        expectNear(seg.closestPointTo(c.p), c.nearest);
    EXPECT_NEAR(seg.distanceTo({4, 3, 4}), 5.0, 1e-15);
    // A segment of zero length has no direction to project onto, and the answer is its one point.
    KvGeLineSeg3d dot({1, 1, 1}, {1, 1, 1});
    EXPECT_EQ(dot.closestPointTo({5, 5, 5}), KvGePoint3d(1, 1, 1));
}

TEST(Curve, CircularArcEnds) {
    // The reference vector has length 2 but the start is 1 + 2 = 3 in x, not 5, so just its
    // direction is used.
    KvGeCircArc3d arc({1, 1, 0}, {0, 0, 1}, {2, 0, 0}, 2.0, 0.0, M_PI / 2);
    expectNear(arc.startPoint(), {3, 1, 0});
    expectNear(arc.endPoint(), {1, 3, 0});
    // The reference vector is made perpendicular to the normal.
    KvGeCircArc3d tilted({0, 0, 0}, {0, 0, 2}, {1, 0, 5}, 1.0, M_PI, M_PI);
    // Taking the part along the normal out of (1, 0, 5) leaves (1, 0, 0). The start angle pi then
    // puts the start point on the opposite side.
    expectNear(tilted.refVec(), {1, 0, 0});
    expectNear(tilted.startPoint(), {-1, 0, 0});
    // About a flipped normal the arc runs clockwise seen from +z.
    KvGeCircArc3d flipped({0, 0, 0}, {0, 0, -1}, {1, 0, 0}, 1.0, 0.0, M_PI / 2);
    expectNear(flipped.endPoint(), {0, -1, 0});
    KvGeCircArc3d full({0, 0, 0}, {0, 0, 1}, 3.0);
    EXPECT_TRUE(full.isClosed());
    expectNear(full.startPoint(), {3, 0, 0});
}

} // namespace
