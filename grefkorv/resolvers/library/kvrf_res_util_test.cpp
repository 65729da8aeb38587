#include "kvrf_res_util.h"

#include "korvsim.h"
#include "kvbr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class ResUtil : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        korvsim::setSearchPath({KV_BIN_DIR});
    }
    void TearDown() override {
        for (KvDbEntity* e : opened)
            e->close();
        EXPECT_TRUE(korvsim::openObjects().empty());
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }
    KvDbEntity* open(KvDbObjectId id) {
        KvDbEntity* e = nullptr;
        EXPECT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
        if (e)
            opened.push_back(e);
        return e;
    }
    std::vector<KvDbEntity*> opened;
};

TEST_F(ResUtil, ChangeCountersOfSolidsBodiesAndRegionsOnly) {
    KvDbEntity* box = open(korvsim::makeBox({0, 0, 0}, 1, 2, 3));
    KvDbEntity* region = open(korvsim::makeFlatRegion({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    KvDbEntity* body = open(korvsim::makeBody());
    KvDbEntity* line = open(korvsim::makeLine({0, 0, 0}, {1, 0, 0}));
    unsigned long count = 99;
    ASSERT_EQ(KvRfResUtil::getNumChanges(box, count), KvMe::eOk);
    EXPECT_EQ(count, KvDb3dSolid::cast(box)->numChanges());
    EXPECT_GT(count, 0u);
    ASSERT_EQ(KvRfResUtil::getNumChanges(region, count), KvMe::eOk);
    EXPECT_EQ(count, KvDbRegion::cast(region)->numChanges());
    count = 99;
    ASSERT_EQ(KvRfResUtil::getNumChanges(body, count), KvMe::eOk);
    EXPECT_EQ(count, 0u);
    count = 99;
    EXPECT_EQ(KvRfResUtil::getNumChanges(line, count), KvMe::eWrongKind);
    EXPECT_EQ(count, 0u);
    count = 99;
    EXPECT_EQ(KvRfResUtil::getNumChanges(nullptr, count), KvMe::eWrongKind);
    EXPECT_EQ(count, 0u);
}

TEST_F(ResUtil, SubentitiesOfASolid) {
    KvDbEntity* box = open(korvsim::makeBox({0, 0, 0}, 1, 2, 3));
    KvDbEntity* line = open(korvsim::makeLine({0, 0, 0}, {1, 0, 0}));
    const KvDbSubentId face(KvDb::kFaceSubentType, 1), edge(KvDb::kEdgeSubentType, 1),
        none(KvDb::kFaceSubentType, 99);

    ENTITY* m = reinterpret_cast<ENTITY*>(&m);
    ASSERT_EQ(KvRfResUtil::getInternalSubentPtr(box, face, m), KvMe::eOk);
    EXPECT_EQ(m, KvDb3dSolid::cast(box)->internalSubentPtr(face));
    EXPECT_NE(m, nullptr);
    EXPECT_EQ(KvRfResUtil::getInternalSubentPtr(box, none, m), KvMe::eFailure);
    EXPECT_EQ(m, nullptr);
    m = reinterpret_cast<ENTITY*>(&m);
    EXPECT_EQ(KvRfResUtil::getInternalSubentPtr(line, face, m), KvMe::eWrongKind);
    EXPECT_EQ(m, nullptr);
    EXPECT_EQ(KvRfResUtil::getInternalSubentPtr(nullptr, face, m), KvMe::eWrongKind);

    KvDbEntity* sub = nullptr;
    ASSERT_EQ(KvRfResUtil::getSubentPtr(box, edge, sub), KvMe::eOk);
    std::unique_ptr<KvDbEntity> owned(sub);
    EXPECT_NE(KvDbLine::cast(sub), nullptr) << "a straight edge comes as a line";
    EXPECT_EQ(KvRfResUtil::getSubentPtr(box, none, sub), KvMe::eFailure);
    EXPECT_EQ(sub, nullptr);
    EXPECT_EQ(KvRfResUtil::getSubentPtr(line, edge, sub), KvMe::eWrongKind);
    EXPECT_EQ(sub, nullptr);
}

TEST_F(ResUtil, HostEllipseAsAnEllipticalArc) {
    KvDbEllipse ellipse({1, 2, 3}, {0, 0, 1}, {0, 4, 0}, 0.5, 0.25, 3.0);
    KvGeEllipArc3d arc;
    ASSERT_EQ(KvRfResUtil::convertKvDbEllipseToKvGe(&ellipse, arc), KvMe::eOk);
    EXPECT_EQ(arc.center(), KvGePoint3d(1, 2, 3));
    EXPECT_DOUBLE_EQ(arc.majorRadius(), 4);
    EXPECT_DOUBLE_EQ(arc.minorRadius(), 2);
    EXPECT_TRUE(arc.majorAxis().isEqualTo({0, 1, 0}));
    EXPECT_TRUE(arc.minorAxis().isEqualTo({-1, 0, 0})) << "normal x major axis";
    EXPECT_EQ(arc.startAng(), 0.25);
    EXPECT_EQ(arc.endAng(), 3.0);
    EXPECT_EQ(KvRfResUtil::convertKvDbEllipseToKvGe(nullptr, arc), KvMe::eWrongKind);
}

TEST_F(ResUtil, HostSplineAsANonPeriodicNurbsCurve) {
    const std::vector<KvGePoint3d> points = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
    const std::vector<double> knots = {0, 1, 2, 3, 4, 5, 6};
    KvDbSpline periodic;
    ASSERT_EQ(periodic.setNurbsData(2, false, true, true, points, knots, {}), Korv::eOk);
    KvGeNurbCurve3d curve;
    ASSERT_EQ(KvRfResUtil::convertKvDbSplineToKvGe(&periodic, curve), KvMe::eOk);
    EXPECT_FALSE(curve.isPeriodic());
    EXPECT_EQ(curve.degree(), 2);
    EXPECT_EQ(curve.knots().asVector(), knots);
    EXPECT_EQ(curve.knots().tolerance(), 1e-9);
    EXPECT_EQ(curve.controlPoints(), points);
    EXPECT_FALSE(curve.isRational());

    KvDbSpline rational;
    ASSERT_EQ(rational.setNurbsData(3, true, false, false, points, {0, 0, 0, 0, 1, 1, 1, 1},
                                    {1, 0.5, 0.5, 1}),
              Korv::eOk);
    ASSERT_EQ(KvRfResUtil::convertKvDbSplineToKvGe(&rational, curve), KvMe::eOk);
    EXPECT_EQ(curve.weights(), (std::vector<double>{1, 0.5, 0.5, 1}));
    EXPECT_TRUE(curve.isValid());
    EXPECT_EQ(KvRfResUtil::convertKvDbSplineToKvGe(nullptr, curve), KvMe::eWrongKind);
}

TEST_F(ResUtil, ModellerEdgesThroughTheSolidReferenceLibrary) {
    KvDbEntity* cyl = open(korvsim::makeCylinder({0, 0, 0}, 2, 5));
    const auto* solid = KvDb3dSolid::cast(cyl);
    const int edges = solid->body()->numEdges();
    int circles = 0, others = 0;
    for (int i = 1; i <= edges; ++i) {
        ENTITY* edge = solid->internalSubentPtr({KvDb::kEdgeSubentType, i});
        ASSERT_NE(edge, nullptr);
        KvGeCircArc3d arc;
        std::unique_ptr<KvGeEntity3d> curve(KvRfResUtil::getGeExternalCurve(edge, interval()));
        ASSERT_NE(curve, nullptr);
        if (KvRfResUtil::convertAcisArcEdgeToKvGe(edge, arc) == KvMe::eOk) {
            ++circles;
            EXPECT_NEAR(arc.radius(), 2, 1e-9);
            EXPECT_EQ(curve->type(), KvGe::kCircArc3d);
        } else {
            ++others;
            EXPECT_NE(curve->type(), KvGe::kCircArc3d);
        }
    }
    EXPECT_EQ(circles, 2) << "the top and the bottom";
    EXPECT_GE(others, 1) << "the seam";
    KvGeEllipArc3d ell;
    KvGeNurbCurve3d nurbs;
    KvGeCircArc3d arc;
    EXPECT_EQ(KvRfResUtil::convertAcisArcEdgeToKvGe(nullptr, arc), KvMe::eWrongKind);
    EXPECT_EQ(KvRfResUtil::convertAcisEllipseEdgeToKvGe(nullptr, ell), KvMe::eWrongKind);
    EXPECT_EQ(KvRfResUtil::convertAcisSplineEdgeToKvGe(nullptr, nurbs), KvMe::eWrongKind);
    EXPECT_EQ(KvRfResUtil::getGeExternalCurve(nullptr, interval()), nullptr);
}

} // namespace
