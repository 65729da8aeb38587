/*
 * Writes geometry values through KvGeFileIO into an in-memory ListFiler and reads them back, then
 * checks curve evaluation, entity kinds and the test for uniformly scaled orthogonal matrices. In
 * the file tests outFields appends typed items and inFields consumes them from pos, so reads have
 * to follow the order of the writes. The expected status is 0 for success, 124 when the filer
 * fails, and 3 for a null filer or refused data. The curve and matrix tests use no filer.
 */
#include "kvge.h"
#include "list_filer_testkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

namespace {

// Degree 3 with five control points takes 5 + 3 + 1 = 9 knots, which the values 0 to 8 supply. The
// uneven weights make the curve rational, and the final true sets the periodic flag that the file
// tests look for.
KvGeNurbCurve3d periodicCubic() {
    return KvGeNurbCurve3d(3, KvGeKnotVector({0, 1, 2, 3, 4, 5, 6, 7, 8}),
                           {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, {2, -1, 0}},
                           {1, 2, 1, 2, 1}, true);
}

TEST(GeFile, VersionsAndCurvesComeBackAsWritten) {
    ListFiler f;
    KvGeLibVersion v(2, 1, 3, 4, 5);
    ASSERT_EQ(KvGeFileIO::outFields(&f, v), 0);
    EXPECT_EQ(f.items.size(), 5u);
    KvGeLineSeg3d seg({1, 2, 3}, {4, 5, 6});
    KvGeCircArc3d arc({1, 1, 0}, {0, 0, 1}, {1, 0, 0}, 2, 0.5, 2.0);
    KvGeEllipArc3d ell({0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, 3, 1, 0, M_PI);
    KvGeNurbCurve3d nurb = periodicCubic();
    KvGePlane plane({1, 2, 3}, {1, 0, 0}, {0, 0, 1});
    ASSERT_EQ(KvGeFileIO::outFields(&f, seg), 0);
    ASSERT_EQ(KvGeFileIO::outFields(&f, arc), 0);
    ASSERT_EQ(KvGeFileIO::outFields(&f, ell), 0);
    ASSERT_EQ(KvGeFileIO::outFields(&f, nurb), 0);
    ASSERT_EQ(KvGeFileIO::outFields(&f, plane), 0);

    KvGeLibVersion v2;
    KvGeLineSeg3d seg2;
    KvGeCircArc3d arc2;
    KvGeEllipArc3d ell2;
    KvGeNurbCurve3d nurb2;
    KvGePlane plane2;
    ASSERT_EQ(KvGeFileIO::inFields(&f, v2), 0);
    ASSERT_EQ(KvGeFileIO::inFields(&f, seg2), 0);
    ASSERT_EQ(KvGeFileIO::inFields(&f, arc2), 0);
    ASSERT_EQ(KvGeFileIO::inFields(&f, ell2), 0);
    ASSERT_EQ(KvGeFileIO::inFields(&f, nurb2), 0);
    ASSERT_EQ(KvGeFileIO::inFields(&f, plane2), 0);
    // Reading has to end exactly at the last item; a field skipped or read twice would leave pos
    // elsewhere.
    EXPECT_EQ(f.pos, f.items.size());
    EXPECT_EQ(v2, v);
    EXPECT_EQ(seg2.endPoint(), seg.endPoint());
    EXPECT_EQ(arc2.refVec(), arc.refVec());
    EXPECT_EQ(arc2.endAng(), 2.0);
    EXPECT_TRUE(ell2.endPoint().isEqualTo(ell.endPoint()));
    EXPECT_TRUE(nurb2.isEqualTo(nurb));
    EXPECT_TRUE(nurb2.isPeriodic());
    EXPECT_TRUE(plane2.normal().isEqualTo(plane.normal()));
}

TEST(GeFile, TheFirstReleasesCurvesCarryNoPeriodicFlag) {
    ListFiler now, old;
    ASSERT_EQ(KvGeFileIO::outFields(&now, periodicCubic()), 0);
    ASSERT_EQ(KvGeFileIO::outFields(&old, periodicCubic(), KvGeLibVersion::kRelease0_95), 0);
    // The older form is one item shorter. The curve read from it comes back non-periodic, with its
    // five control points intact.
    EXPECT_EQ(old.items.size() + 1, now.items.size());
    KvGeNurbCurve3d read;
    ASSERT_EQ(KvGeFileIO::inFields(&old, read, KvGeLibVersion::kRelease0_95), 0);
    EXPECT_FALSE(read.isPeriodic());
    EXPECT_EQ(read.numControlPoints(), 5);
    // Read as the current form, the old one is misread and refused.
    old.pos = 0;
    EXPECT_NE(KvGeFileIO::inFields(&old, read), 0);
    EXPECT_LT(KvGeLibVersion::kRelease0_95, KvGe::gLibVersion);
}

TEST(GeFile, FilerStatusesPassThroughAndBadDataIsRefused) {
    // A filer failing at item n accepts n items first, and outFields must stop there: for n = 2
    // the list holds two items and the status is the filer's own 124.
    for (long n = 0; n < 5; ++n) {
        ListFiler f;
        f.failAt = n;
        EXPECT_EQ(KvGeFileIO::outFields(&f, KvGeLibVersion(1, 2, 3, 4, 5)), 124) << n;
        EXPECT_EQ(f.items.size(), static_cast<size_t>(n));
    }
    EXPECT_EQ(KvGeFileIO::outFields(nullptr, KvGe::gLibVersion), 3);
    KvGeLibVersion v;
    EXPECT_EQ(KvGeFileIO::inFields(nullptr, v), 3);

    // Knots that do not fit the control points: refused, the curve untouched.
    ListFiler f;
    // Four control points of degree 3 would take eight knots, and this curve has four. outFields
    // still writes it, so the refusal comes from the reading side.
    KvGeNurbCurve3d bad(3, KvGeKnotVector({0, 0, 1, 1}),
                        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    EXPECT_FALSE(bad.isValid());
    ASSERT_EQ(KvGeFileIO::outFields(&f, bad), 0);
    KvGeNurbCurve3d keep = periodicCubic();
    EXPECT_EQ(KvGeFileIO::inFields(&f, keep), 3);
    EXPECT_TRUE(keep.isEqualTo(periodicCubic()));

    // The list ends right after the count of 2000000000. A reader that went on to fetch that many
    // entries would get 124 from the filer, so expecting 3 shows that the count itself is refused.
    ListFiler huge;
    huge.writeLong(3);
    huge.writeBoolean(false);
    huge.writeBoolean(false);
    huge.writeLong(2000000000);
    EXPECT_EQ(KvGeFileIO::inFields(&huge, keep), 3);
}

TEST(GeCurves, NurbsEvaluateAndKindsFollowDerivation) {
    // A quadratic Bezier as a NURBS: the middle is a quarter of each end and half the apex.
    KvGeNurbCurve3d q(2, KvGeKnotVector({0, 0, 0, 1, 1, 1}), {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
    ASSERT_TRUE(q.isValid());
    EXPECT_TRUE(q.evalPoint(0.5).isEqualTo({1, 1, 0}));
    EXPECT_TRUE(q.startPoint().isEqualTo({0, 0, 0}));
    EXPECT_TRUE(q.endPoint().isEqualTo({2, 0, 0}));
    // A rational quarter circle.
    double w = std::sqrt(0.5);
    KvGeNurbCurve3d quarter(2, KvGeKnotVector({0, 0, 0, 1, 1, 1}),
                            {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {1, w, 1});
    // The middle weight sqrt(0.5) is what makes the quadratic follow a true circle. With equal
    // weights the point at 0.3 would be (0.91, 0.51), about 1.04 from the origin.
    EXPECT_NEAR(quarter.evalPoint(0.3).asVector().length(), 1.0, 1e-12);

    // The axes have lengths 2 and 3, yet the end at a quarter turn is (0, 1, 0): just their
    // directions count, and the radii 2 and 1 give the size.
    KvGeEllipArc3d e({0, 0, 0}, {2, 0, 0}, {0, 3, 0}, 2, 1, 0, M_PI / 2);
    EXPECT_TRUE(e.endPoint().isEqualTo({0, 1, 0}));
    EXPECT_TRUE(e.normal().isEqualTo({0, 0, 1}));
    EXPECT_FALSE(e.isClosed());

    EXPECT_TRUE(q.isKindOf(KvGe::kCurve3d));
    EXPECT_FALSE(q.isKindOf(KvGe::kSurface));
    KvGePlane p;
    EXPECT_TRUE(p.isKindOf(KvGe::kPlanarEnt));
    EXPECT_TRUE(p.isKindOf(KvGe::kSurface));
    EXPECT_TRUE(p.isKindOf(KvGe::kEntity3d));
    KvGeCylinder c(2, {0, 0, 0}, {0, 0, 5});
    EXPECT_EQ(c.axisOfSymmetry(), KvGeVector3d(0, 0, 1));
    std::unique_ptr<KvGeEntity3d> copy(c.copy());
    EXPECT_EQ(copy->type(), KvGe::kCylinder);
    EXPECT_STREQ(KvGe::entityName(copy->type()), "kCylinder");
}

TEST(GeMatrix, UniformlyScaledOrthogonal) {
    struct Case {
        const char* what;
        KvGeMatrix3d m;
        bool expected;
    };
    KvGeMatrix3d mirror;
    mirror(0, 0) = -1;
    KvGeMatrix3d skew;
    // This tilts one axis towards another, so the two are no longer perpendicular.
    skew(0, 1) = 0.5;
    KvGeMatrix3d projective;
    // The upper 3x3 part is still the identity here; the entry in the bottom row alone must cause
    // the refusal.
    projective(3, 0) = 1;
    const Case cases[] = {
        {"identity", KvGeMatrix3d::kIdentity, true},
        {"rotation and move", KvGeMatrix3d::rotation(0.7, {1, 2, 3}, {4, 5, 6}), true},
        {"uniform scale", KvGeMatrix3d::scaling(3.0, {1, 1, 1}), true},
        {"mirror", mirror, true},
        {"scale by axis", KvGeMatrix3d::scaling(KvGeScale3d(1, 2, 1)), false},
        {"skew", skew, false},
        {"zero scale", KvGeMatrix3d::scaling(0.0), false},
        {"projective", projective, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.m.isUniScaledOrtho(), c.expected) << c.what;
}

} // namespace
