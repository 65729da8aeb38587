#include "korvsim.h"
#include "kvmemassprops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A solid's properties as the host gives them.
KvMeMassProps propsOf(KvDbObjectId id) {
    KvDb3dSolid* s = nullptr;
    if (kvdbOpenObject(s, id, KvDb::kForRead) != Korv::eOk)
        return KvMeMassProps();
    double v = 0, mom[3], prod[3], prin[3], radii[3];
    KvGePoint3d c;
    KvGeVector3d axes[3];
    KvDbExtents ext;
    Korv::ErrorStatus es = s->getMassProp(v, c, mom, prod, prin, axes, radii, ext);
    s->close();
    EXPECT_EQ(es, Korv::eOk);
    return KvMeMassProps(v, v, c, mom, prod, prin, axes, radii, 0.01);
}

// With axes, the principal axes too (only for distinct principal moments).
void expectSame(const KvMeMassProps& a, const KvMeMassProps& b, bool principals, bool axes) {
    EXPECT_NEAR(a.volume(), b.volume(), 1e-6);
    EXPECT_NEAR(a.mass(), b.mass(), 1e-6);
    EXPECT_LT(a.centroid().distanceTo(b.centroid()), 1e-9);
    double x[3], y[3];
    a.moments(x);
    b.moments(y);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(x[i], y[i], 1e-6) << "moment " << i;
    a.products(x);
    b.products(y);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(x[i], y[i], 1e-6) << "product " << i;
    a.radiiOfGyration(x);
    b.radiiOfGyration(y);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(x[i], y[i], 1e-9) << "radius " << i;
    if (!principals)
        return;
    a.principalMoments(x);
    b.principalMoments(y);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(x[i], y[i], 1e-6) << "principal " << i;
    if (!axes)
        return;
    KvGeVector3d p[3], q[3];
    a.principalAxes(p);
    b.principalAxes(q);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(p[i].isParallelTo(q[i])) << "axis " << i;
}

TEST(MassProps, TwoSolidsSumToTheirUnion) {
    korvsim::reset();
    // Apart, and of unequal moments about their common centroid.
    KvDbObjectId a = korvsim::makeBox({0, 0, 0}, 4, 2, 1);
    KvDbObjectId b = korvsim::makeBox({6, 3, 0}, 1, 1, 3);
    KvMeMassProps sum(0.01);
    sum = propsOf(a);
    ASSERT_EQ(sum.accumulate(propsOf(b)), KvMe::eOk);
    ASSERT_EQ(sum.compute(), KvMe::eOk);
    ASSERT_EQ(sum.computePrincipals(), KvMe::eOk);
    EXPECT_EQ(sum.tolerance(), 0.01);

    KvDbObjectId both = korvsim::makeBox({0, 0, 0}, 4, 2, 1);
    KvDbObjectId other = korvsim::makeBox({6, 3, 0}, 1, 1, 3);
    ASSERT_TRUE(korvsim::combineSolids(both, other, korvsim::Boolean::kUnite));
    expectSame(sum, propsOf(both), true, true);
    EXPECT_NEAR(sum.volume(), 11, 1e-9);
    EXPECT_LT(sum.centroid().distanceTo(
                  {(8 * 2 + 3 * 6.5) / 11, (8 * 1 + 3 * 3.5) / 11, (8 * 0.5 + 3 * 1.5) / 11}),
              1e-9);
    std::string why;
    EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
}

TEST(MassProps, OneBodyKeepsItsOwnAndNothingHasNoCentroid) {
    korvsim::reset();
    KvMeMassProps one = propsOf(korvsim::makeBoxWithHole());
    KvMeMassProps same = one;
    ASSERT_EQ(same.compute(), KvMe::eOk);
    ASSERT_EQ(same.computePrincipals(), KvMe::eOk);
    expectSame(same, one, true, false);
    KvMeMassProps none;
    EXPECT_EQ(none.compute(), KvMe::eInvalidInput);
    EXPECT_EQ(none.computePrincipals(), KvMe::eInvalidInput);
    EXPECT_EQ(none.volume(), 0.0);
}

} // namespace
