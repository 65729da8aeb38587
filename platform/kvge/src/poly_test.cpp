#include "kvge.h"
#include "list_filer_testkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

KvGeCompositeCurve3d mixed() {
    KvGeLineSeg3d seg({0, 0, 0}, {1, 0, 0});
    KvGeCircArc3d arc({1, 1, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, -1.5707963267948966, 0.0);
    KvGePolyline3d pl({{2, 1, 0}, {2, 3, 0}});
    KvGeAugPolyline3d aug({{2, 3, 0}, {3, 3, 1}}, {{0, 1, 0}, {1, 0, 0}});
    KvGeNurbCurve3d nurb(1, KvGeKnotVector({0, 0, 1, 1}), {{3, 3, 1}, {4, 4, 4}});
    KvGeEllipArc3d ell({5, 5, 5}, {1, 0, 0}, {0, 1, 0}, 2.0, 1.0);
    return KvGeCompositeCurve3d({&seg, &arc, &pl, &aug, &nurb, &ell});
}

TEST(GeEquality, EachKindComparesWithinTheTolerance) {
    const double tiny = 1e-11, big = 1e-9;
    KvGePolyline3d pl({{0, 0, 0}, {1, 2, 3}});
    KvGeAugPolyline3d aug({{0, 0, 0}, {1, 2, 3}}, {{1, 0, 0}});
    KvGeCompositeCurve3d cc = mixed();
    struct Case {
        const char* what;
        const KvGeEntity3d& a;
        std::unique_ptr<KvGeEntity3d> b;
        bool equal;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"polyline, a point moved within", pl,
         std::make_unique<KvGePolyline3d>(std::vector<KvGePoint3d>{{0, 0, tiny}, {1, 2, 3}}),
         true});
    cases.push_back(
        {"polyline, a point moved beyond", pl,
         std::make_unique<KvGePolyline3d>(std::vector<KvGePoint3d>{{0, 0, big}, {1, 2, 3}}),
         false});
    cases.push_back({"polyline, one point more", pl,
                     std::make_unique<KvGePolyline3d>(
                         std::vector<KvGePoint3d>{{0, 0, 0}, {1, 2, 3}, {1, 2, 3}}),
                     false});
    cases.push_back({"polyline against the augmented one of its points", pl,
                     std::make_unique<KvGeAugPolyline3d>(aug), false});
    cases.push_back(
        {"augmented polyline, the missing vector is zero", aug,
         std::make_unique<KvGeAugPolyline3d>(std::vector<KvGePoint3d>{{0, 0, 0}, {1, 2, 3}},
                                             std::vector<KvGeVector3d>{{1, 0, 0}, {0, 0, 0}}),
         true});
    cases.push_back(
        {"augmented polyline, another vector", aug,
         std::make_unique<KvGeAugPolyline3d>(std::vector<KvGePoint3d>{{0, 0, 0}, {1, 2, 3}},
                                             std::vector<KvGeVector3d>{{1, 0, big}}),
         false});
    cases.push_back({"composite, a copy", cc, std::make_unique<KvGeCompositeCurve3d>(cc), true});
    cases.push_back(
        {"composite, one curve fewer", cc,
         std::make_unique<KvGeCompositeCurve3d>(std::vector<const KvGeCurve3d*>{
             cc.curveAt(0), cc.curveAt(1), cc.curveAt(2), cc.curveAt(3), cc.curveAt(4)}),
         false});
    KvGeEllipArc3d wider({5, 5, 5}, {1, 0, 0}, {0, 1, 0}, 2.0 + big, 1.0);
    cases.push_back(
        {"composite, the ellipse wider", cc,
         std::make_unique<KvGeCompositeCurve3d>(std::vector<const KvGeCurve3d*>{
             cc.curveAt(0), cc.curveAt(1), cc.curveAt(2), cc.curveAt(3), cc.curveAt(4), &wider}),
         false});
    cases.push_back(
        {"ellipse, within", *cc.curveAt(5),
         std::make_unique<KvGeEllipArc3d>(KvGePoint3d(5, 5, 5 + tiny), KvGeVector3d(1, 0, 0),
                                          KvGeVector3d(0, 1, 0), 2.0, 1.0),
         true});
    cases.push_back(
        {"line against an equal polyline", *cc.curveAt(0),
         std::make_unique<KvGePolyline3d>(std::vector<KvGePoint3d>{{0, 0, 0}, {1, 0, 0}}), false});
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.isEqualTo(*c.b), c.equal) << c.what;
        EXPECT_EQ(c.b->isEqualTo(c.a), c.equal) << c.what << ", turned round";
        EXPECT_EQ(c.a == *c.b, c.equal) << c.what;
    }
    KvGeSphere sphere;
    EXPECT_TRUE(sphere == sphere) << "an entity is equal to itself";
}

TEST(GeComposite, OwnsCopiesOfItsCurves) {
    auto* seg = new KvGeLineSeg3d({0, 0, 0}, {1, 0, 0});
    KvGeCompositeCurve3d cc({seg, nullptr});
    delete seg;
    ASSERT_EQ(cc.numCurves(), 1) << "null entries are skipped";
    EXPECT_EQ(cc.curveAt(0)->type(), KvGe::kLineSeg3d);
    EXPECT_EQ(cc.curveAt(1), nullptr);
    EXPECT_EQ(cc.curveAt(-1), nullptr);
    KvGeCompositeCurve3d copied = mixed();
    copied = cc;
    EXPECT_TRUE(copied.isEqualTo(cc));
    EXPECT_NE(copied.curveAt(0), cc.curveAt(0));
    EXPECT_TRUE(cc.isKindOf(KvGe::kCurve3d));
    KvGeAugPolyline3d aug;
    EXPECT_TRUE(aug.isKindOf(KvGe::kPolyline3d));
    EXPECT_STREQ(KvGe::entityName(KvGe::kCompositeCrv3d), "kCompositeCrv3d");
}

TEST(GeFile, PolylinesAndCompositeCurvesComeBackAsWritten) {
    ListFiler f;
    KvGePolyline3d pl({{1, 2, 3}, {4, 5, 6}});
    KvGeAugPolyline3d aug({{1, 2, 3}, {4, 5, 6}}, {{0, 0, 1}, {1, 0, 0}});
    KvGeCompositeCurve3d cc = mixed();
    ASSERT_EQ(KvGeFileIO::outFields(&f, pl), 0);
    ASSERT_EQ(KvGeFileIO::outFields(&f, aug), 0);
    ASSERT_EQ(KvGeFileIO::outFields(&f, cc), 0);
    ASSERT_EQ(KvGeFileIO::outFields(&f, KvGePolyline3d()), 0);
    ASSERT_EQ(KvGeFileIO::outFields(&f, KvGeCompositeCurve3d()), 0);
    EXPECT_EQ(std::get<int32_t>(f.items[0]), 2);
    KvGePolyline3d pl2({{9, 9, 9}});
    KvGeAugPolyline3d aug2;
    KvGeCompositeCurve3d cc2, empty2 = mixed();
    KvGePolyline3d emptyPl({{9, 9, 9}});
    ASSERT_EQ(KvGeFileIO::inFields(&f, pl2), 0);
    ASSERT_EQ(KvGeFileIO::inFields(&f, aug2), 0);
    ASSERT_EQ(KvGeFileIO::inFields(&f, cc2), 0);
    ASSERT_EQ(KvGeFileIO::inFields(&f, emptyPl), 0);
    ASSERT_EQ(KvGeFileIO::inFields(&f, empty2), 0);
    EXPECT_EQ(f.pos, f.items.size());
    EXPECT_TRUE(pl2.isEqualTo(pl));
    EXPECT_TRUE(aug2.isEqualTo(aug));
    EXPECT_TRUE(cc2.isEqualTo(cc));
    EXPECT_EQ(emptyPl.numFitPoints(), 0);
    EXPECT_EQ(empty2.numCurves(), 0);
}

TEST(GeFile, CompositeCurvesRefuseKindsTheyCannotFile) {
    // Another composite inside: refused on writing.
    KvGeCompositeCurve3d inner = mixed();
    KvGeCompositeCurve3d outer({&inner});
    ListFiler f;
    EXPECT_EQ(KvGeFileIO::outFields(&f, outer), 3);
    // A kind that is no member curve, a bad count: refused on reading, the curve kept.
    const std::vector<std::vector<ListFiler::Value>> bad = {
        {int32_t(1), int32_t(KvGe::kCompositeCrv3d), int32_t(0)},
        {int32_t(1), int32_t(KvGe::kPlane)},
        {int32_t(1), int32_t(99)},
        {int32_t(-1)},
        {int32_t(2), int32_t(KvGe::kLineSeg3d), KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)},
    };
    for (const auto& items : bad) {
        ListFiler in;
        in.items = items;
        KvGeCompositeCurve3d cc = mixed();
        EXPECT_NE(KvGeFileIO::inFields(&in, cc), 0);
        EXPECT_TRUE(cc.isEqualTo(mixed())) << "a failed read leaves it as it was";
    }
    ListFiler in;
    in.items = {int32_t(-3)};
    KvGePolyline3d pl({{1, 1, 1}});
    EXPECT_EQ(KvGeFileIO::inFields(&in, pl), 3);
    EXPECT_EQ(pl.numFitPoints(), 1);
    EXPECT_EQ(KvGeFileIO::inFields(nullptr, pl), 3);
}

TEST(GeFile, PolylineFilerFailuresPassThrough) {
    ListFiler all;
    KvGeCompositeCurve3d cc = mixed();
    ASSERT_EQ(KvGeFileIO::outFields(&all, cc), 0);
    for (long at = 0; at < static_cast<long>(all.items.size()); ++at) {
        ListFiler out;
        out.failAt = at;
        EXPECT_EQ(KvGeFileIO::outFields(&out, cc), 124) << at;
        ListFiler in;
        in.items = all.items;
        in.failAt = at;
        KvGeCompositeCurve3d back;
        EXPECT_EQ(KvGeFileIO::inFields(&in, back), 124) << at;
        EXPECT_EQ(back.numCurves(), 0) << at;
    }
}

} // namespace
