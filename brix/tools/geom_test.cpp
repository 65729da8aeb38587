/*
 * Exercises the geometry functions against values worked out by hand, mostly as tables of cases
 * placed just on either side of a tolerance or a switch. Pure arithmetic is tested directly, while
 * tests that need drawing entities, system variables, prompts or recorded assertions use fixtures
 * built on BxTest and the korvsim host. Tests of picking queue their answers first, then call the
 * function, then look at the result, the prompts and the transcript. Outputs are often filled with
 * marker values beforehand, to show whether a refusal left them alone.
 */
#include "geom.h"

#include "bx_testkit.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using P3 = std::array<double, 3>;

constexpr double kTol = 1.4901161193847656e-8;

// The do-while makes the three checks one statement, so the macro works as the body of a loop. The
// first argument is evaluated three times and should have no side effects.
#define EXPECT_POINT(actual, ex, ey, ez)                                                           \
    do {                                                                                           \
        EXPECT_NEAR((actual)[0], (ex), 1e-9);                                                      \
        EXPECT_NEAR((actual)[1], (ey), 1e-9);                                                      \
        EXPECT_NEAR((actual)[2], (ez), 1e-9);                                                      \
    } while (0)

// Vectors, tolerances and transforms.

TEST(GeomVectors, FloorsAndTolerances) {
    // The square, 1e-42, is below the floor of 1e-40; the sevens show that a refusal writes
    // nothing.
    double tiny[3] = {1e-21, 0, 0}, out[3] = {7, 7, 7};
    EXPECT_EQ(qo_univec(out, tiny), 0);
    EXPECT_POINT(out, 7, 7, 7);
    // Squares to 1e-38 and passes, although qo_normalize would refuse this length. Input and
    // output are the same array.
    double small[3] = {1e-19, 0, 0};
    EXPECT_EQ(qo_univec(small, small), 1);
    EXPECT_POINT(small, 1, 0, 0);

    // The middle case sits exactly on the floor and has to be accepted.
    struct Case {
        double x;
        int ok;
    } normalize[] = {{1e-11, 0}, {1e-10, 1}, {3.0, 1}};
    for (const auto& c : normalize) {
        double v[3] = {c.x, 0, 0};
        EXPECT_EQ(qo_normalize(v), c.ok) << c.x;
        EXPECT_EQ(v[0], c.ok ? 1.0 : c.x) << c.x;
    }

    // The two differences lie on either side of 2^-26, about 1.49e-8.
    EXPECT_EQ(qo_equal(1.0, 1.0 + 1e-8), 1);
    EXPECT_EQ(qo_equal(1.0, 1.0 + 2e-8), 0);
    // b stays within the tolerance in every coordinate; c exceeds it only in the last, so a
    // comparison that stopped early would miss it.
    double a[3] = {1, 2, 3}, b[3] = {1, 2 + 1e-8, 3 - 1e-8}, c[3] = {1, 2, 3 + 2e-8};
    EXPECT_EQ(qo_compvec(a, b), 1);
    EXPECT_EQ(qo_compvec(a, c), 0);
}

TEST(GeomVectors, TransformsComposeInPlace) {
    // a: move by (1, 2, 3); b: turn a quarter about z.
    Trans3d a, b;
    qo_identity(a);
    qo_identity(b);
    a[0][3] = 1;
    a[1][3] = 2;
    a[2][3] = 3;
    b[0][0] = 0;
    b[0][1] = -1;
    b[1][0] = 1;
    b[1][1] = 0;
    // Writes over its own left operand on purpose. The point (1, 0, 0) turns to (0, 1, 0) and then
    // moves to (1, 3, 3); the opposite order would end at (-2, 2, 3).
    qo_compose(a, b, a); // turn first, then move
    Transfrm t;
    EXPECT_EQ(qo_mat2xform(a, t), KV_NORM);
    double p[3] = {1, 0, 0};
    qo_transform_pt(t, p, p);
    EXPECT_POINT(p, 1, 3, 3);
    // Row 0 is the image of the x axis and row 3 the translation, which shows that the matrix was
    // transposed and not merely copied.
    EXPECT_POINT(t[0], 0, 1, 0);
    EXPECT_POINT(t[3], 1, 2, 3);

    Transfrm id, near;
    qo_ident_xform(id);
    qo_ident_xform(near);
    EXPECT_EQ(qo_xform_equal(id, near), 1);
    // Changes only the very last entry, so the comparison has to reach the end of the origin row.
    near[3][2] = 2e-8;
    EXPECT_EQ(qo_xform_equal(id, near), 0);
}

TEST(GeomVectors, ScanResultBuffers) {
    double pt[3] = {1, 2, 3};
    // Group 10 appears at positions 1, 3 and 5 among other codes, so the third one is five links
    // from the head. The final 0 ends the argument list.
    resbuf* chain = kds_buildlist(8, "A", 10, pt, 40, 2.5, 10, pt, 62, 1, 10, pt, 0);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(scanrb(chain, 10, 0), chain->rbnext);
    EXPECT_EQ(scanrb(chain, 10, 2), chain->rbnext->rbnext->rbnext->rbnext->rbnext);
    EXPECT_EQ(scanrb(chain, 10, 3), nullptr);
    // A negative index finds nothing, even though matching items exist.
    EXPECT_EQ(scanrb(chain, 10, -1), nullptr);
    EXPECT_EQ(scanrb(chain, 63, 0), nullptr);
    EXPECT_EQ(scanrb(nullptr, 10, 0), nullptr);
    kds_relrb(chain);
}

// The arbitrary-axis matrix and its 1/64 switch.

TEST(GeomArbitraryAxis, SwitchAtOneSixtyFourth) {
    // The cases crowd around 1/64 = 0.015625 after scaling to unit length: 0.0156 stays below,
    // while 0.0157 becomes about 0.015698 and switches to world z. The pair 0.01 and 0.02 shows
    // that one large component is enough.
    struct Case {
        P3 normal;
        bool worldY; // the world y axis is crossed with the normal
    } cases[] = {
        {{0, 0, 1}, true},         {{0, 0, -1}, true},       {{0.01, 0, 1}, true},
        {{0.0156, 0, 1}, true},    {{0.0157, 0, 1}, false},  {{0.02, 0, 1}, false},
        {{0.01, 0.0156, 1}, true}, {{0.01, 0.02, 1}, false}, {{1, 1, 1}, false},
        {{0, 3, 0}, false},
    };
    for (const auto& c : cases) {
        Transfrm m;
        ASSERT_EQ(qo_make_arb_matrix(c.normal.data(), m), KV_NORM);
        double n[3] = {c.normal[0], c.normal[1], c.normal[2]};
        qo_normalize(n);
        EXPECT_POINT(m[2], n[0], n[1], n[2]);
        // The expected axes are rebuilt from the named world axis, so a wrong choice near the
        // switch shows up as a different x axis.
        double w[3] = {0, c.worldY ? 1.0 : 0.0, c.worldY ? 0.0 : 1.0};
        double x[3];
        qo_crossp(x, w, n);
        qo_normalize(x);
        EXPECT_POINT(m[0], x[0], x[1], x[2]);
        // Needs no scaling, as n and x are perpendicular unit vectors.
        double y[3];
        qo_crossp(y, n, x);
        EXPECT_POINT(m[1], y[0], y[1], y[2]);
        EXPECT_POINT(m[3], 0, 0, 0);
    }
    Transfrm m;
    ASSERT_EQ(qo_make_arb_matrix(P3{0, 0, 1}.data(), m), KV_NORM);
    EXPECT_POINT(m[0], 1, 0, 0);
    EXPECT_POINT(m[1], 0, 1, 0);
    // Just under the floor there is no direction; the next line, exactly on it, has one.
    EXPECT_EQ(qo_make_arb_matrix(P3{1e-11, 0, 0}.data(), m), KV_ERROR);
    EXPECT_EQ(qo_make_arb_matrix(P3{1e-10, 0, 0}.data(), m), KV_NORM);
}

TEST(GeomArbitraryAxis, PlaneFromPointAndNormal) {
    // q - p is (0, 0, 5), so the axes are those of the world and the results lie one unit from p
    // in x and y.
    double p[3] = {1, 2, 3}, q[3] = {1, 2, 8}, o1[3], o2[3];
    ASSERT_EQ(qo_plane_from_point_and_normal(p, q, o1, o2), KV_NORM);
    EXPECT_POINT(o1, 2, 2, 3);
    EXPECT_POINT(o2, 1, 3, 3);
    EXPECT_EQ(qo_plane_from_point_and_normal(p, p, o1, o2), KV_ERROR);
}

// Arcs.

TEST(GeomArcs, CentreOfThreePoints) {
    // The first case has its centre away from the origin, so errors that cancel around (0, 0)
    // would show, and its height 4 must carry over to the result.
    struct Case {
        P3 p1, p2, p3, centre;
    } cases[] = {
        // Away from the origin, at a height.
        {{7, -3, 4}, {5, -1, 4}, {3, -3, 4}, {5, -3, 4}},
        // x1 == x2: the second formula for x.
        {{5 + M_SQRT2, -3 + M_SQRT2, 0}, {5 + M_SQRT2, -3 - M_SQRT2, 0}, {3, -3, 0}, {5, -3, 0}},
        {{100, 0, 0}, {0, 100, 0}, {-100, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        double out[3] = {0, 0, 0};
        EXPECT_EQ(qo_arc_center(c.p1.data(), c.p2.data(), c.p3.data(), out), KV_NORM);
        EXPECT_POINT(out, c.centre[0], c.centre[1], c.centre[2]);
    }
}

// Needs the fixture because points at different heights raise an assertion, which the test reads
// back through asserts().
class GeomArcRefusals : public BxTest {};

TEST_F(GeomArcRefusals, CollinearCoincidentOrUneven) {
    struct Case {
        P3 p1, p2, p3;
        // Number of assertions the case must raise: one for uneven heights, none for points that
        // merely lie on a line.
        size_t asserts;
    } cases[] = {
        {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, 0},  {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, 0},
        {{1, 1, 0}, {1, 1, 0}, {3, 0, 0}, 0},  {{1, 1, 0}, {3, 0, 0}, {3, 0, 0}, 0},
        {{0, 0, 0}, {0, 5, 0}, {0, -5, 0}, 0}, {{1, 0, 0}, {0, 1, 1}, {-1, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that the count belongs to this call alone.
        asserts().clear();
        double out[3] = {9, 9, 9};
        EXPECT_EQ(qo_arc_center(c.p1.data(), c.p2.data(), c.p3.data(), out), KV_ERROR);
        EXPECT_POINT(out, 9, 9, 9);
        EXPECT_EQ(asserts().size(), c.asserts);
        // The uneven case is left out here: qo_calc_bulge sees only x and y, where its points (1,
        // 0), (0, 1) and (-1, 0) lie on a proper circle.
        if (c.asserts == 0) {
            // Starts away from 0 to show that the refusal resets it.
            double bulge = 5;
            EXPECT_EQ(qo_calc_bulge(c.p1[0], c.p1[1], c.p2[0], c.p2[1], c.p3[0], c.p3[1], &bulge),
                      KV_ERROR);
            EXPECT_EQ(bulge, 0.0);
        }
    }
}

TEST(GeomArcs, BulgeOfThreePoints) {
    // Coordinate of the point at 45 degrees on the unit circle, the middle of the quarter arcs.
    const double s = M_SQRT1_2;
    // The bulge is the tangent of a quarter of the angle: 180 degrees gives 1 and 90 degrees about
    // 0.414. The arc from (1, 0) through (-1, 0) to (0, -1) covers 270 degrees, so it gives
    // tan(67.5 degrees), about 2.414.
    struct Case {
        double x1, y1, x2, y2, x3, y3, bulge;
    } cases[] = {
        {1, 0, 0, 1, -1, 0, 1},                  // half circle counter-clockwise
        {-1, 0, 0, 1, 1, 0, -1},                 // half circle clockwise
        {1, 0, s, s, 0, 1, std::tan(M_PI / 8)},  // quarter counter-clockwise
        {0, 1, s, s, 1, 0, -std::tan(M_PI / 8)}, // quarter clockwise
        {1, 0, -1, 0, 0, -1, std::tan(3 * M_PI / 8)},
        {0, 1, 0, -1, 1, 0, std::tan(3 * M_PI / 8)}, // x1 == x2
        {11, 20, 10, 21, 9, 20, 1},                  // half circle around (10, 20)
        {9, 20, 10, 21, 11, 20, -1},
    };
    for (const auto& c : cases) {
        double b = 0;
        EXPECT_EQ(qo_calc_bulge(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, &b), KV_NORM);
        EXPECT_NEAR(b, c.bulge, 1e-12) << c.x1 << "," << c.y1 << " " << c.x3 << "," << c.y3;
    }
}

TEST(GeomArcs, Collinearity) {
    struct Case {
        P3 p1, p2, p3;
        int collinear;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 1},    {{0, 0, 0}, {1, 0, 0}, {-5, 0, 0}, 1},
        {{0, 0, 0}, {1, 0, 0}, {1, 0.01, 0}, 0}, {{0, 0, 0}, {1, 0, 0}, {1, 0.001, 0}, 1},
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, 1},    {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qo_points_are_collinear(c.p1.data(), c.p2.data(), c.p3.data()), c.collinear);
}

TEST(GeomArcs, OrientateUpwards) {
    struct Case {
        P3 p0, p3;
        bool swapped;
    } cases[] = {
        {{0, 0, 5}, {0, 0, 1}, true}, // vertical: by z
        {{0, 0, 1}, {0, 0, 5}, false},
        {{0, 0, 1}, {5, 0, 0.5}, true}, // steep enough (0.0995) for z
        {{100, 0, 1}, {0, 0, 2}, true}, // nearly flat (0.01): by x
        {{10, 0, 0.1}, {0, 0, 0}, true},
        {{0, 10, 0}, {0, 1, 0}, true}, // flat, y the larger
        {{0, 1, 0}, {0, 10, 0}, false},
    };
    for (const auto& c : cases) {
        double p0[3] = {c.p0[0], c.p0[1], c.p0[2]}, p3[3] = {c.p3[0], c.p3[1], c.p3[2]};
        // Constant markers, so that the swap of the inner pair can be seen apart from that of the
        // ends.
        double p1[3] = {1, 1, 1}, p2[3] = {2, 2, 2};
        qo_orientate_cs_upwards(p0, p1, p2, p3);
        const P3& first = c.swapped ? c.p3 : c.p0;
        EXPECT_POINT(p0, first[0], first[1], first[2]);
        EXPECT_EQ(p1[0], c.swapped ? 2.0 : 1.0);
        EXPECT_EQ(p2[0], c.swapped ? 1.0 : 2.0);
    }
}

// Planarity.

class GeomPlanarity : public BxTest {
protected:
    // Lays the points out as plain doubles, since the function takes an array of double[3]. The
    // vector lives until the call returns.
    static int verify(const std::vector<P3>& pts, double* n) {
        std::vector<double> flat;
        for (const auto& p : pts)
            flat.insert(flat.end(), p.begin(), p.end());
        return verify_pts_on_plane(static_cast<int>(pts.size()),
                                   reinterpret_cast<const double(*)[3]>(flat.data()), n);
    }
};

TEST_F(GeomPlanarity, PointsOnAPlane) {
    double n[3];
    // Too few points for a plane, although they do span a line.
    EXPECT_EQ(verify({{0, 0, 0}, {1, 0, 0}}, n), 0);
    // The last point differs by 1e-9, under the tolerance, so all three count as one point.
    EXPECT_EQ(verify({{1, 1, 1}, {1, 1, 1}, {1, 1, 1 + 1e-9}}, n), 0);
    // The fourth point is 1e-6 off the plane and is refused; at 1e-9 in the next check it is
    // accepted.
    EXPECT_EQ(verify({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1e-6}}, n), 0);
    EXPECT_EQ(verify({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1e-9}}, n), 1);
    EXPECT_POINT(n, 0, 0, 1);
    // A tilted plane: the normal of the first spanning triangle.
    EXPECT_EQ(verify({{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {0, 1, 0}, {3, 5, 3}}, n), 1);
    // The first three points are in line, so (0, 1, 0) completes the triangle: (1, 0, 1) × (0, 1,
    // 0) = (-1, 0, 1), scaled to unit length.
    EXPECT_POINT(n, -M_SQRT1_2, 0, M_SQRT1_2);
}

// Many normals fit a line, so the checks ask only for one that is perpendicular and of unit
// length.
TEST_F(GeomPlanarity, CollinearPointsGetAPerpendicularNormal) {
    struct Case {
        std::vector<P3> pts;
    } cases[] = {
        {{{0, 0, 0}, {1, 1, 0}, {3, 3, 0}}},
        {{{0, 0, 0}, {0, 0, 0}, {0, 0, 2}, {0, 0, 7}}}, // along z: world y crossed with it
        {{{1, 2, 3}, {2, 4, 6}, {3, 6, 9}}},
    };
    for (const auto& c : cases) {
        double n[3];
        ASSERT_EQ(verify(c.pts, n), 1);
        double d[3];
        qo_subvec(d, c.pts.back().data(), c.pts.front().data());
        EXPECT_NEAR(qo_dotp(n, d), 0.0, 1e-12);
        EXPECT_NEAR(qo_fabsv(n), 1.0, 1e-12);
    }
}

TEST_F(GeomPlanarity, NormalFlipsTowardsTheView) {
    // The same triangle in both orders gives opposite normals, which lets the flip be seen from
    // either side.
    const std::vector<P3> ccw = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<P3> cw = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    double n[3];
    ASSERT_EQ(verify(ccw, n), 1);
    EXPECT_POINT(n, 0, 0, 1);
    ASSERT_EQ(verify(cw, n), 1); // (0, 0, -1) is opposite to the view (0, 0, 1)
    EXPECT_POINT(n, 0, 0, 1);

    // Seen from below, the normal (0, 0, 1) is now the opposite one and has to turn.
    double down[3] = {0, 0, -1};
    korvsim::setSysVarPoint("VIEWDIR", down);
    ASSERT_EQ(verify(ccw, n), 1);
    EXPECT_POINT(n, 0, 0, -1);
    // A view at an angle is no flip.
    double slanted[3] = {0, 1, -1};
    // The dot product with the normal is about -0.707, not -1, so the normal stays although it
    // points partly away from the viewer.
    korvsim::setSysVarPoint("VIEWDIR", slanted);
    ASSERT_EQ(verify(ccw, n), 1);
    EXPECT_POINT(n, 0, 0, 1);

    // VIEWDIR is a user vector: with the user y axis turned over, user z is world -z.
    double up[3] = {0, 0, 1}, x[3] = {1, 0, 0}, yDown[3] = {0, -1, 0};
    korvsim::setSysVarPoint("VIEWDIR", up);
    korvsim::setSysVarPoint("UCSXDIR", x);
    korvsim::setSysVarPoint("UCSYDIR", yDown);
    ASSERT_EQ(verify(ccw, n), 1);
    // Only the user axes changed since the view was set to (0, 0, 1), so this result depends on
    // VIEWDIR being converted to world before the comparison.
    EXPECT_POINT(n, 0, 0, -1);
}

// Coordinate conversions.

class GeomConversions : public BxTest {};

TEST_F(GeomConversions, UserEntityAndDisplay) {
    double org[3] = {10, 20, 30};
    korvsim::setSysVarPoint("UCSORG", org);
    double p[3] = {11, 22, 33}, out[3];
    // A point loses the user origin (10, 20, 30); the same numbers converted as a vector, just
    // below, do not.
    EXPECT_EQ(qo_wc2uc(p, out, 0), 1);
    EXPECT_POINT(out, 1, 2, 3);
    EXPECT_EQ(qo_wc2uc(p, out, 1), 1);
    EXPECT_POINT(out, 11, 22, 33);
    // Input and output are the same array: (11, 22, 33) plus the origin gives (21, 42, 63).
    EXPECT_EQ(qo_u2w(out, out), KV_NORM);
    EXPECT_POINT(out, 21, 42, 63);

    // The normal is made a unit vector in place.
    double n[3] = {0, 0, -4};
    double w[3] = {1, 2, 3};
    EXPECT_EQ(qo_wc2ec(w, out, n, 0), 1);
    EXPECT_POINT(n, 0, 0, -1);
    // With the normal down, the entity x axis is world -x, y stays and z is world -z, so (1, 2, 3)
    // becomes (-1, 2, -3).
    EXPECT_POINT(out, -1, 2, -3);
    EXPECT_EQ(qo_ec2wc(out, out, n, 0), 1);
    EXPECT_POINT(out, 1, 2, 3);
    // Can't be made a unit vector, so it stays zero and the conversion is refused. The array is
    // used again below to reset the user origin.
    double zero[3] = {0, 0, 0};
    EXPECT_EQ(qo_ec2uc(w, out, zero, 0), 0);

    // Display x and y only: looking along world x, the display plane is world y-z.
    korvsim::setSysVarPoint("UCSORG", zero);
    double along[3] = {1, 0, 0};
    korvsim::setSysVarPoint("VIEWDIR", along);
    // The 50 runs along the line of sight and drops out, leaving the hypotenuse of 3 and 4.
    double a[3] = {0, 0, 0}, b[3] = {50, 3, 4};
    EXPECT_NEAR(qo_visual_distance(a, b), 5.0, 1e-12);
}

// Polylines.

class GeomPolylines : public BxTest {
protected:
    // Checks the database ledger after every test of this fixture, before the base class tears
    // down, and shows the reason on a failure.
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        BxTest::TearDown();
    }
    // The entity names after the header: vertices, then the end marker.
    static std::vector<std::array<long, 2>> subentities(KvDbObjectId header) {
        std::vector<std::array<long, 2>> out;
        // Starts at the header itself, so the first step already leads to the first vertex.
        std::array<long, 2> cur = korvsim::entityName(header);
        for (;;) {
            kds_name next;
            if (kds_entnext(cur.data(), next) != KV_NORM)
                break;
            cur = {next[0], next[1]};
            out.push_back(cur);
            resbuf* d = kds_entget(next);
            // Decided before the list is released. The marker's name is stored before the loop
            // ends, so a polyline of three vertices gives four names.
            bool end = d && d->rbnext && std::strcmp(d->rbnext->resval.rstring, "SEQEND") == 0;
            kds_relrb(d);
            if (end)
                break;
        }
        return out;
    }
    struct Segment {
        int rc;
        double start[3], end[3], centre[3], radius, n[3];
    };
    // Passes its own data list and releases it afterwards, which works only as long as the
    // function leaves the caller's list alone.
    static Segment segment(const std::array<long, 2>& vertex) {
        Segment s{};
        resbuf* data = kds_entget(vertex.data());
        s.rc = qo_get_pline_segment_data(vertex.data(), data, s.start, s.end, s.centre, &s.radius,
                                         s.n);
        kds_relrb(data);
        return s;
    }
};

TEST_F(GeomPolylines, HeaderAndPlanarity) {
    KvDbObjectId pl = korvsim::make2dPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {}, false,
                                              KvDb::k2dSimplePoly, 0.0, {0, 0, 2});
    auto subs = subentities(pl);
    ASSERT_EQ(subs.size(), 4u);
    // Every vertex must find the header, however far it is from the end marker.
    for (size_t i = 0; i < 3; ++i) {
        const auto& v = subs[i];
        kds_name header = {0, 0};
        ASSERT_EQ(qo_pline_name_from_vertex_name(v.data(), header), KV_NORM);
        EXPECT_EQ(korvsim::objectIdOf(header), pl);
    }
    double n[3];
    EXPECT_EQ(qo_is_planar_pline(subs[0].data(), n), 1);
    EXPECT_POINT(n, 0, 0, 1);

    KvDbObjectId p3 = korvsim::make3dPolyline({{0, 0, 0}, {1, 0, 1}, {1, 1, 0}});
    auto subs3 = subentities(p3);
    EXPECT_EQ(qo_is_planar_pline(subs3[0].data(), n), 0);
    // Points that are not planar have a status of their own, apart from KV_ERROR.
    EXPECT_EQ(segment(subs3[0]).rc, KV_REJECT);

    // A line followed by a polyline is no vertex of it.
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    korvsim::make2dPolyline({{0, 0, 0}, {1, 0, 0}});
    kds_name header;
    // The entity after the line is a polyline header, neither a vertex nor an end marker, so the
    // walk stops there.
    EXPECT_EQ(qo_pline_name_from_vertex_name(korvsim::entityName(line).data(), header), KV_ERROR);
}

TEST_F(GeomPolylines, SegmentDataWrapsThroughTheEndMarker) {
    // A closed square of side 10 at height 2, with one bulge for each segment: straight, 0.5, a
    // half circle, and a half circle the other way.
    KvDbObjectId pl = korvsim::make2dPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
                                              {0, 0.5, 1, -1}, true, KvDb::k2dSimplePoly, 2.0);
    auto subs = subentities(pl);
    ASSERT_EQ(subs.size(), 5u);

    Segment s = segment(subs[0]);
    ASSERT_EQ(s.rc, KV_NORM);
    EXPECT_POINT(s.start, 0, 0, 2);
    EXPECT_POINT(s.end, 10, 0, 2);
    EXPECT_EQ(s.radius, 0.0);
    // A straight segment reports its midpoint as the centre, with radius 0.
    EXPECT_POINT(s.centre, 5, 0, 2);
    EXPECT_POINT(s.n, 0, 0, 1);

    s = segment(subs[1]);
    ASSERT_EQ(s.rc, KV_NORM);
    // (1 / 0.5 + 0.5) * 10 / 4 = 6.25, and the centre lies 3.75 to the left of the chord.
    EXPECT_NEAR(s.radius, 6.25, 1e-12);
    EXPECT_POINT(s.centre, 6.25, 5, 2);

    s = segment(subs[2]);
    ASSERT_EQ(s.rc, KV_NORM);
    EXPECT_NEAR(s.radius, 5, 1e-12);
    // A bulge of 1 puts the centre on the middle of the chord.
    EXPECT_POINT(s.centre, 5, 10, 2);

    // The last vertex: the segment closes on the first one.
    s = segment(subs[3]);
    ASSERT_EQ(s.rc, KV_NORM);
    EXPECT_POINT(s.start, 0, 10, 2);
    EXPECT_POINT(s.end, 0, 0, 2);
    // The bulge is -1, yet the radius comes out positive.
    EXPECT_NEAR(s.radius, 5, 1e-12);
    EXPECT_POINT(s.centre, 0, 5, 2);

    // Without a data list it is read.
    Segment t{};
    ASSERT_EQ(qo_get_pline_segment_data(subs[1].data(), nullptr, t.start, t.end, t.centre,
                                        &t.radius, t.n),
              KV_NORM);
    EXPECT_NEAR(t.radius, 6.25, 1e-12);
}

// The coordinate system of a picked entity.

class GeomPickedSystem : public GeomPolylines {
protected:
    struct Result {
        int rc;
        double o[3], a[3], b[3], c[3];
    };
    // Without a prompt of its own, the function falls back to the catalogue text for the flag.
    static Result pickCs(int flag, const char* prompt = nullptr) {
        Result r{};
        r.rc = qo_get_cs_of_picked_entity(prompt, flag, r.o, r.a, r.b, r.c);
        return r;
    }
    // Queues the answer, so it has to be called before pickCs. refs names the block references
    // around the entity; an empty list means a pick at top level.
    static void pick(KvDbObjectId id, const P3& at, const std::vector<KvDbObjectId>& refs = {}) {
        std::vector<std::array<long, 2>> names;
        for (KvDbObjectId r : refs)
            names.push_back(korvsim::entityName(r));
        korvsim::pushAnswer(
            korvsim::Answer::pick(korvsim::entityName(id).data(), at.data(), names));
    }
    // Takes a name, not an object id, which is how polyline vertices from subentities are picked.
    static void pick(const std::array<long, 2>& name, const P3& at) {
        korvsim::pushAnswer(korvsim::Answer::pick(name.data(), at.data()));
    }
    // Moves on by one character after each hit, so overlapping occurrences count too.
    static size_t count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
};

TEST_F(GeomPickedSystem, LineAndCircle) {
    KvDbObjectId line = korvsim::makeLine({1, 2, 3}, {4, 6, 3});
    KvDbObjectId circle = korvsim::makeCircle({3, 4, 0}, 2);
    pick(line, {2, 3, 3});
    Result r = pickCs(1);
    ASSERT_EQ(r.rc, KV_NORM);
    EXPECT_POINT(r.o, 1, 2, 3);
    // A line gives only a z axis, so a and b coincide with the origin.
    EXPECT_POINT(r.a, 1, 2, 3);
    EXPECT_POINT(r.b, 1, 2, 3);
    EXPECT_POINT(r.c, 4, 6, 3);
    ASSERT_EQ(korvsim::prompts().size(), 1u);
    EXPECT_EQ(korvsim::prompts()[0].prompt, cat(6, 1));

    pick(circle, {5, 4, 0});
    // Flag 0 refuses lines but accepts circles; the caller's prompt replaces the catalogue text.
    r = pickCs(0, "Pick it: ");
    ASSERT_EQ(r.rc, KV_NORM);
    EXPECT_POINT(r.o, 3, 4, 0);
    EXPECT_POINT(r.a, 4, 4, 0);
    EXPECT_POINT(r.b, 3, 5, 0);
    EXPECT_POINT(r.c, 3, 4, 1);
    EXPECT_EQ(korvsim::prompts().back().prompt, "Pick it: ");

    // Results are user coordinates.
    double org[3] = {1, 1, 1};
    korvsim::setSysVarPoint("UCSORG", org);
    pick(line, {1, 1, 2});
    r = pickCs(1);
    ASSERT_EQ(r.rc, KV_NORM);
    // Each coordinate is the drawing's value minus the user origin (1, 1, 1).
    EXPECT_POINT(r.o, 0, 1, 2);
    EXPECT_POINT(r.c, 3, 5, 2);
}

TEST_F(GeomPickedSystem, WrongChoicesPromptAgain) {
    KvDbObjectId point = korvsim::makePoint({0, 0, 0});
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    // Starts and ends at the same point, so it passes as a line but has no direction, which calls
    // for message 6:6.
    KvDbObjectId stub = korvsim::makeLine({2, 2, 0}, {2, 2, 0});
    KvDbObjectId arc = korvsim::makeArc({0, 0, 0}, 1, 0, M_PI);
    pick(point, {0, 0, 0});
    korvsim::pushAnswers({"1,1"}); // a typed point picks nothing
    pick(stub, {2, 2, 0});
    pick(arc, {1, 0, 0});
    Result r = pickCs(1);
    ASSERT_EQ(r.rc, KV_NORM);
    EXPECT_POINT(r.o, 0, 0, 0);
    // Three refused answers and the accepted arc, each with its own prompt.
    EXPECT_EQ(korvsim::prompts().size(), 4u);
    const std::string& t = transcript();
    EXPECT_EQ(count(t, cat(6, 4)), 1u);
    EXPECT_EQ(count(t, cat(6, 3)), 1u);
    EXPECT_EQ(count(t, cat(6, 6)), 1u);
    EXPECT_LT(t.find(cat(6, 4)), t.find(cat(6, 3)));

    // Without lines a line is the wrong kind, asked for with 6:2.
    korvsim::clearTranscript();
    // The only answer queued: the line is refused, the second prompt finds the script empty, and
    // the call ends with a cancel. That is why 6:2 is counted twice.
    pick(line, {0, 0, 0});
    r = pickCs(0);
    EXPECT_EQ(r.rc, KV_CANCEL);
    EXPECT_EQ(count(transcript(), cat(6, 4)), 1u);
    EXPECT_EQ(count(transcript(), cat(6, 2)), 2u);
}

TEST_F(GeomPickedSystem, AnExhaustedScriptEndsTheLoop) {
    KvDbObjectId point = korvsim::makePoint({0, 0, 0});
    Result r = pickCs(1);
    EXPECT_EQ(r.rc, KV_CANCEL);
    EXPECT_EQ(korvsim::prompts().size(), 1u);

    // Failures and wrong kinds to the end of the script, then the cancel.
    korvsim::pushAnswers({"", "^E", "3,4"});
    pick(point, {0, 0, 0});
    r = pickCs(1);
    EXPECT_EQ(r.rc, KV_CANCEL);
    // One prompt from the first call, four for the queued answers and a last one that cancels.
    EXPECT_EQ(korvsim::prompts().size(), 6u);
    EXPECT_EQ(count(transcript(), cat(6, 3)), 3u);
    EXPECT_EQ(count(transcript(), cat(6, 4)), 1u);
    EXPECT_EQ(korvsim::pendingAnswers(), 0u);

    // A feeder that keeps answering with nothing usable ends when it stops.
    int fed = 0;
    // Gives fifty unusable answers and then stops, so the call returns only if the end of the
    // answers breaks the loop.
    korvsim::setAnswerFeeder([&](korvsim::Answer& a) {
        if (++fed > 50)
            return false;
        a = korvsim::Answer::typed("0,0");
        return true;
    });
    EXPECT_EQ(pickCs(1).rc, KV_CANCEL);
    // The feeder refers to the local counter, so it must be removed before the test returns.
    korvsim::setAnswerFeeder(nullptr);
}

TEST_F(GeomPickedSystem, NestedPicksAreTransformed) {
    korvsim::makeBlock("B");
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {2, 0, 0}, "B");
    KvDbObjectId circle = korvsim::makeCircle({1, 0, 0}, 1, {0, 0, -1}, "B");
    KvDbObjectId turned = korvsim::makeBlockReference("B", {10, 5, 0}, KvGeScale3d(), M_PI / 2);
    KvDbObjectId scaled = korvsim::makeBlockReference("B", {10, 0, 0}, KvGeScale3d(2));

    // The insert turns the line's end (2, 0, 0) to (0, 2, 0) and moves it by (10, 5, 0), which
    // gives (10, 7, 0).
    pick(line, {10, 6, 0}, {turned});
    Result r = pickCs(1);
    ASSERT_EQ(r.rc, KV_NORM);
    EXPECT_POINT(r.o, 10, 5, 0);
    EXPECT_POINT(r.c, 10, 7, 0);

    // The circle's own system (normal down: its x axis is world -x) inside the scaled insert.
    pick(circle, {12, 2, 0}, {scaled});
    r = pickCs(0);
    ASSERT_EQ(r.rc, KV_NORM);
    // The centre is (1, 0, 0) in the block, doubled and moved by 10. The unit points are scaled as
    // well, so a, b and c lie two units from the origin here.
    EXPECT_POINT(r.o, 12, 0, 0);
    EXPECT_POINT(r.a, 10, 0, 0);
    EXPECT_POINT(r.b, 12, 2, 0);
    EXPECT_POINT(r.c, 12, 0, -2);

    // The same circle in model space, converted from its own system.
    KvDbObjectId flat = korvsim::makeCircle({1, 0, 0}, 1, {0, 0, -1});
    // Not nested, so the conversion goes through the entity's name; the points match those above
    // without the insert's scale and shift.
    pick(flat, {1, 1, 0});
    r = pickCs(0);
    ASSERT_EQ(r.rc, KV_NORM);
    EXPECT_POINT(r.o, 1, 0, 0);
    EXPECT_POINT(r.a, 0, 0, 0);
    EXPECT_POINT(r.b, 1, 1, 0);
    EXPECT_POINT(r.c, 1, 0, -1);

    // Nested results are user coordinates too.
    double org[3] = {10, 0, 0};
    korvsim::setSysVarPoint("UCSORG", org);
    pick(line, {0, 6, 0}, {turned});
    r = pickCs(1);
    ASSERT_EQ(r.rc, KV_NORM);
    // The user origin takes 10 off x after the insert has been applied.
    EXPECT_POINT(r.o, 0, 5, 0);
    EXPECT_POINT(r.c, 0, 7, 0);
}

TEST_F(GeomPickedSystem, PolylineSegments) {
    KvDbObjectId pl = korvsim::make2dPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {0, 1, 0},
                                              false, KvDb::k2dSimplePoly, 3.0);
    auto subs = subentities(pl);
    ASSERT_EQ(subs.size(), 4u);

    // A straight segment runs from the end nearer the pick.
    struct Case {
        int flag;
        P3 at, o, c;
    } cases[] = {
        {1, {1, 0, 3}, {0, 0, 3}, {10, 0, 3}},
        {1, {9, 0, 3}, {10, 0, 3}, {0, 0, 3}},
        {0, {9, 0, 3}, {10, 0, 3}, {10, 0, 4}},
    };
    for (const auto& c : cases) {
        pick(subs[0], c.at);
        Result r = pickCs(c.flag);
        ASSERT_EQ(r.rc, KV_NORM);
        EXPECT_POINT(r.o, c.o[0], c.o[1], c.o[2]);
        EXPECT_POINT(r.c, c.c[0], c.c[1], c.c[2]);
    }
    // An arc segment: its centre with the unit points.
    pick(subs[1], {15, 5, 3});
    Result r = pickCs(1);
    ASSERT_EQ(r.rc, KV_NORM);
    // A half circle over the chord from (10, 0) to (10, 10), so the centre is the chord's middle.
    // Which end is nearer the pick doesn't matter for an arc.
    EXPECT_POINT(r.o, 10, 5, 3);
    EXPECT_POINT(r.a, 11, 5, 3);
    EXPECT_POINT(r.c, 10, 5, 4);

    // A 3-D polyline is not planar: 6:5 and the next pick.
    KvDbObjectId p3 = korvsim::make3dPolyline({{0, 0, 0}, {1, 0, 1}});
    auto subs3 = subentities(p3);
    // Both picks are queued ahead: the first is refused, and the second lets the call finish.
    pick(subs3[0], {0, 0, 0});
    pick(subs[0], {1, 0, 3});
    korvsim::clearTranscript();
    r = pickCs(1);
    ASSERT_EQ(r.rc, KV_NORM);
    EXPECT_EQ(count(transcript(), cat(6, 5)), 1u);
}

// Command echo and texts.

class GeomCommandEcho : public BxTest {};

TEST_F(GeomCommandEcho, OffAndBack) {
    // Set to 1 first, so that both the switch to 0 and the return to the old value can be seen.
    korvsim::setSysVarInt("CMDECHO", 1);
    qo_cmdecho_off();
    EXPECT_EQ(korvsim::sysVarInt("CMDECHO"), 0);
    qo_cmdecho_back();
    EXPECT_EQ(korvsim::sysVarInt("CMDECHO"), 1);
}

TEST(GeomTexts, ColourNamesAndNumbers) {
    // Leading blanks and trailing letters are tolerated around a number, while names in small
    // letters fall through to the number rule and give 0.
    struct Case {
        const char* text;
        int colour;
    } cases[] = {{"BYBLOCK", 0}, {"BYLAYER", 256}, {"bylayer", 0}, {"7", 7},
                 {" 12abc", 12}, {"", 0},          {"-3", -3},     {nullptr, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(cs_to_ci(c.text), c.colour) << (c.text ? c.text : "null");
}

TEST(GeomTexts, GuardedInverseTrigonometry) {
    EXPECT_EQ(oqatan2(0, 0), 1.5707963267948966);
    // Both values are below the 1e-20 floor, so their signs no longer matter; std::atan2 alone
    // would give 3 pi/4.
    EXPECT_EQ(oqatan2(1e-21, -1e-21), 1.5707963267948966);
    EXPECT_EQ(oqatan2(0, -1), M_PI);
    // Just past the limit, as rounding might leave it, and still an exact 0 instead of NaN.
    EXPECT_EQ(oqacos(1.0000001), 0.0);
    EXPECT_EQ(oqacos(-1.0000001), 3.141592653589793);
    EXPECT_EQ(oqasin(1.5), M_PI_2);
    EXPECT_EQ(oqasin(-1.5), -M_PI_2);
    EXPECT_NEAR(oqacos(0.5), M_PI / 3, 1e-15);
}

TEST(GeomTexts, NamesAfterTheLastDollar) {
    // Only the last part counts, so different prefixes compare equal. The byte 0xe9 has to rank
    // above "e", which holds only when bytes are compared as unsigned values.
    struct Case {
        const char *a, *b;
        int result;
    } cases[] = {
        {"A$0$WALL", "WALL", 0}, {"A$WALL", "B$WALL", 0}, {"WALL", "WALLS", -1}, {"X$b", "a", 1},
        {"\xe9", "e", 1},        {"A$", "", 0},           {nullptr, "A", 1},     {"A", nullptr, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qo_strcmp(c.a, c.b), c.result)
            << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");

    // The copy belongs to the caller and is released with free.
    char* copy = oq_strdup("text");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "text");
    std::free(copy);
    EXPECT_EQ(oq_strdup(nullptr), nullptr);
}

} // namespace
