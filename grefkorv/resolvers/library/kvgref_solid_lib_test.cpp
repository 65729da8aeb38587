#include "kvgref_solid_lib.h"

#include "korvsim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Runs first: once the library is loaded it stays for the whole process.
TEST(SolidLibHidden, EveryStatusEntryFailsAndEachCallTriesToLoadAgain) {
    korvsim::reset();
    kvwin32sim::hideLibrary("grefsolid.dll");
    kvwin32sim::clearLibraryLoads();
    KvDbObjectId id = korvsim::makeBox({0, 0, 0}, 1, 1, 1);
    KvDbEntity* ent = nullptr;
    ASSERT_EQ(kvdbOpenObject(ent, id, KvDb::kForRead), Korv::eOk);
    ENTITY* m = nullptr;
    KvGePoint3d a, b;
    KvGeEntity3d* g = nullptr;
    KvGeSurface* surf = nullptr;
    KvRfStateObj* state = nullptr;
    KvGeCircArc3d arc;
    KvGeEllipArc3d ell;
    KvGeNurbCurve3d nurb;
    KvGeLineSeg3d seg;
    KvDbExtents ext;
    KvDbSubentId face;
    KvGeMatrix3d mat;
    double d1 = 0, d2 = 0;
    KvDbFullSubentPath path(id, {KvDb::kFaceSubentType, 1});
    KvDbSubentId sub(KvDb::kEdgeSubentType, 1);
    using namespace KvGrefSolid;
    const std::vector<std::function<KvMe::Status()>> calls = {
        [&] { return coneResIsSubEntValid(nullptr, ent, m); },
        [&] { return cylinderResIsSubEntValid(nullptr, ent, m); },
        [&] { return nurbSurfResIsSubEntValid(nullptr, ent, m); },
        [&] { return sphereResIsSubEntValid(nullptr, ent, m); },
        [&] { return solPlaneResIsSubEntValid(nullptr, ent, m); },
        [&] { return torusResIsSubEntValid(nullptr, ent, m); },
        [&] { return solLinEdgResIsSubEntValid(nullptr, ent, m); },
        [&] { return solCircArcResIsSubEntValid(nullptr, ent, m); },
        [&] { return solEllipEdgeResIsSubEntValid(nullptr, ent, m); },
        [&] { return solSplineEdgeResIsSubEntValid(nullptr, ent, m); },
        [&] { return solLinEdgResEndPoints(nullptr, a, b, ent, nullptr); },
        [&] { return solLinEdgResGetCurrentState(nullptr, state); },
        [&] { return solCurveResGeomObject(nullptr, g, nullptr); },
        [&] { return solSurfResGeomObject(nullptr, g, nullptr); },
        [&] { return solSurfResGetBaseSurfaceGe(nullptr, surf); },
        [&] { return nurbCurveResSetGeometry(nullptr, seg, nullptr); },
        [&] { return resUtilConvertAcisArcEdgeToKvGe(nullptr, arc); },
        [&] { return resUtilConvertAcisEllipseEdgeToKvGe(nullptr, ell); },
        [&] { return resUtilConvertAcisSplineEdgeToKvGe(nullptr, nurb); },
        [&] { return getPointOnAcisEntity(path, a); },
        [&] {
            return solidXMassPropsMassProperties(nullptr, ent, 1.0, kPrincipalProperties, 0.01, d1,
                                                 d2, a, mat, nullptr, nullptr, nullptr);
        },
        [&] { return solidXMassPropsBodyExtents(ent, ext); },
        [&] { return subentIsValid(ent, sub, KvGe::kCurve3d, m); },
        [&] { return subentGeometry(ent, sub, g); },
        [&] { return subentEndPoints(ent, sub, a, b); },
        [&] { return subentExtents(ent, sub, ext); },
        [&] { return pickFace(ent, a, KvGeVector3d::kZAxis, face); },
        [&] { return entityMassProps(ent, 1.0, d1, d2, a, mat); },
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i](), KvMe::eFailure) << "entry " << i;
        EXPECT_EQ(kvwin32sim::libraryLoads().size(), i + 1) << "entry " << i;
    }
    EXPECT_EQ(resUtilGetGeExternalCurve(nullptr, interval(0, 1)), nullptr);
    EXPECT_EQ(getNewDefaultXBndSurface(), nullptr);
    KvGeNurbSurface s1, s2(1, 1, KvGeKnotVector({0, 0, 1, 1}), KvGeKnotVector({0, 0, 1, 1}), 2, 2,
                           {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    assignGeNurbSurface(s2, s1);
    EXPECT_EQ(s1.numControlPointsInU(), 0) << "nothing done without the library";
    EXPECT_EQ(grefkorvGetProcAddress("subentGeometry"), nullptr);
    // Without the file on the search path the bare name is tried.
    EXPECT_EQ(kvwin32sim::libraryLoads().back(), "grefsolid.dll");
    ent->close();
    kvwin32sim::hideLibrary("grefsolid.dll", false);
}

class SolidLib : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        korvsim::setSearchPath({KV_BIN_DIR});
        kvwin32sim::clearLibraryLoads();
    }
    void TearDown() override {
        if (ent)
            ent->close();
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }
    // A 10 x 10 x 10 box with a through hole of radius 2 along z, open for read.
    void openBoxWithHole() {
        id = korvsim::makeBox({0, 0, 0}, 10, 10, 10);
        ASSERT_TRUE(korvsim::combineSolids(id, korvsim::makeCylinder({5, 5, -1}, 2, 12),
                                           korvsim::Boolean::kSubtract));
        ASSERT_EQ(kvdbOpenObject(ent, id, KvDb::kForRead), Korv::eOk);
        body = dynamic_cast<KvDbMarkedEntity*>(ent)->body();
    }
    // The first subentity whose geometry is of the kind.
    KvDbSubentId find(KvDb::SubentType type, KvGe::EntityId kind) {
        int n = type == KvDb::kFaceSubentType ? body->numFaces() : body->numEdges();
        for (int i = 1; i <= n; ++i) {
            KvGeEntity3d* g = nullptr;
            if (KvGrefSolid::subentGeometry(ent, {type, i}, g) == KvMe::eOk) {
                std::unique_ptr<KvGeEntity3d> owned(g);
                if (g->type() == kind)
                    return {type, i};
            }
        }
        return {};
    }
    KvDbObjectId id;
    KvDbEntity* ent = nullptr;
    const BODY* body = nullptr;
};

TEST_F(SolidLib, LoadsFromTheSearchPathOnce) {
    openBoxWithHole();
    KvDbExtents ext;
    ASSERT_EQ(KvGrefSolid::solidXMassPropsBodyExtents(ent, ext), KvMe::eOk);
    EXPECT_LT(ext.maxPoint().distanceTo({10, 10, 10}), 1e-6);
    KvGrefSolid::solidXMassPropsBodyExtents(ent, ext);
    ASSERT_LE(kvwin32sim::libraryLoads().size(), 1u);
    if (!kvwin32sim::libraryLoads().empty()) {
        EXPECT_EQ(kvwin32sim::libraryLoads()[0], std::string(KV_BIN_DIR) + "/grefsolid.dll");
    }
    EXPECT_NE(grefkorvGetProcAddress("subentGeometry"), nullptr);
    EXPECT_EQ(grefkorvGetProcAddress("noSuchEntry"), nullptr);
}

TEST_F(SolidLib, EdgesAndFacesOfABoxWithAHole) {
    openBoxWithHole();
    using namespace KvGrefSolid;
    // A circle of the hole.
    KvDbSubentId circle = find(KvDb::kEdgeSubentType, KvGe::kCircArc3d);
    ASSERT_NE(circle.index(), 0);
    KvGeEntity3d* g = nullptr;
    ASSERT_EQ(subentGeometry(ent, circle, g), KvMe::eOk);
    std::unique_ptr<KvGeEntity3d> owned(g);
    auto* arc = static_cast<KvGeCircArc3d*>(g);
    EXPECT_NEAR(arc->radius(), 2, 1e-9);
    EXPECT_NEAR(arc->center().x, 5, 1e-9);
    EXPECT_TRUE(arc->normal().isParallelTo(KvGeVector3d::kZAxis));
    KvGePoint3d s, t;
    EXPECT_EQ(subentEndPoints(ent, circle, s, t), KvMe::eNoEndPoints);
    KvDbExtents ext;
    ASSERT_EQ(subentExtents(ent, circle, ext), KvMe::eOk);
    EXPECT_NEAR(ext.minPoint().x, 3, 1e-6);
    EXPECT_NEAR(ext.maxPoint().y, 7, 1e-6);
    EXPECT_NEAR(ext.maxPoint().z - ext.minPoint().z, 0, 1e-6);
    ENTITY* m = nullptr;
    EXPECT_EQ(subentIsValid(ent, circle, KvGe::kLineSeg3d, m), KvMe::eWrongKind);
    EXPECT_EQ(m, nullptr);
    EXPECT_EQ(subentIsValid(ent, circle, KvGe::kCurve3d, m), KvMe::eOk);
    EXPECT_EQ(m, dynamic_cast<KvDbMarkedEntity*>(ent)->internalSubentPtr(circle));
    KvGeCircArc3d converted;
    EXPECT_EQ(resUtilConvertAcisArcEdgeToKvGe(m, converted), KvMe::eOk);
    EXPECT_NEAR(converted.radius(), 2, 1e-9);
    KvGeEllipArc3d notEllipse;
    EXPECT_EQ(resUtilConvertAcisEllipseEdgeToKvGe(m, notEllipse), KvMe::eWrongKind);
    std::unique_ptr<KvGeEntity3d> curve(resUtilGetGeExternalCurve(m, interval(0, 1)));
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->type(), KvGe::kCircArc3d);

    // A straight edge of the box: 10 long along an axis.
    KvDbSubentId line = find(KvDb::kEdgeSubentType, KvGe::kLineSeg3d);
    ASSERT_EQ(subentEndPoints(ent, line, s, t), KvMe::eOk);
    EXPECT_NEAR(s.distanceTo(t), 10, 1e-9);

    // The hole's face: a cylinder of radius 2 about the hole's axis, 10 high.
    KvDbSubentId hole = find(KvDb::kFaceSubentType, KvGe::kCylinder);
    ASSERT_NE(hole.index(), 0);
    ASSERT_EQ(subentGeometry(ent, hole, g), KvMe::eOk);
    owned.reset(g);
    auto* cyl = static_cast<KvGeCylinder*>(g);
    EXPECT_NEAR(cyl->radius(), 2, 1e-9);
    EXPECT_TRUE(cyl->axisOfSymmetry().isParallelTo(KvGeVector3d::kZAxis));
    ASSERT_EQ(subentExtents(ent, hole, ext), KvMe::eOk);
    EXPECT_NEAR(ext.minPoint().z, 0, 1e-6);
    EXPECT_NEAR(ext.maxPoint().z, 10, 1e-6);
    EXPECT_NEAR(ext.maxPoint().x, 7, 1e-6);
    KvGePoint3d on;
    ASSERT_EQ(getPointOnAcisEntity(KvDbFullSubentPath(id, hole), on), KvMe::eOk);
    EXPECT_NEAR(std::hypot(on.x - 5, on.y - 5), 2, 1e-6);
    EXPECT_EQ(subentEndPoints(ent, hole, s, t), KvMe::eWrongKind);
    EXPECT_EQ(subentGeometry(ent, {KvDb::kFaceSubentType, 99}, g), KvMe::eFailure);

    // Planes, 6 of them.
    int planes = 0;
    for (int i = 1; i <= body->numFaces(); ++i)
        planes += subentIsValid(ent, {KvDb::kFaceSubentType, i}, KvGe::kPlane, m) == KvMe::eOk;
    EXPECT_EQ(planes, 6);
}

TEST_F(SolidLib, FacePicksMassAndNumbering) {
    openBoxWithHole();
    using namespace KvGrefSolid;
    // Seen from above, the top face; straight down the hole, nothing.
    KvDbSubentId face;
    ASSERT_EQ(pickFace(ent, {1, 1, 0}, {0, 0, 1}, face), KvMe::eOk);
    KvDbExtents ext;
    ASSERT_EQ(subentExtents(ent, face, ext), KvMe::eOk);
    EXPECT_NEAR(ext.minPoint().z, 10, 1e-6);
    ASSERT_EQ(pickFace(ent, {1, 1, 0}, {0, 0, -1}, face), KvMe::eOk);
    ASSERT_EQ(subentExtents(ent, face, ext), KvMe::eOk);
    EXPECT_NEAR(ext.maxPoint().z, 0, 1e-6);
    EXPECT_EQ(pickFace(ent, {5, 5, 0}, {0, 0, 1}, face), KvMe::eFailure);
    // From the side at the hole's height, the side face nearest the viewer.
    ASSERT_EQ(pickFace(ent, {0, 5, 5}, {1, 0, 0}, face), KvMe::eOk);
    ASSERT_EQ(subentExtents(ent, face, ext), KvMe::eOk);
    EXPECT_NEAR(ext.minPoint().x, 10, 1e-6);

    double mass = 0, volume = 0;
    KvGePoint3d centroid;
    KvGeMatrix3d inertia;
    ASSERT_EQ(entityMassProps(ent, 2.0, mass, volume, centroid, inertia), KvMe::eOk);
    EXPECT_NEAR(volume, 1000 - 40 * M_PI, 1e-6);
    EXPECT_NEAR(mass, 2 * volume, 1e-6);
    EXPECT_LT(centroid.distanceTo({5, 5, 5}), 1e-6);

    // Through the mass-property entry: the same, and the principal properties when asked.
    double mass2 = 0, volume2 = 0, moments[3] = {-1, -1, -1}, radii[3] = {-1, -1, -1};
    KvGePoint3d centroid2;
    KvGeMatrix3d inertia2;
    KvGeVector3d axes[3];
    ASSERT_EQ(solidXMassPropsMassProperties(nullptr, ent, 2.0, kMomentsOfInertia, 0.01, mass2,
                                            volume2, centroid2, inertia2, axes, moments, radii),
              KvMe::eOk);
    EXPECT_EQ(mass2, mass);
    EXPECT_EQ(volume2, volume);
    EXPECT_TRUE(inertia2.isEqualTo(inertia));
    EXPECT_EQ(moments[0], -1) << "not asked for";
    ASSERT_EQ(solidXMassPropsMassProperties(nullptr, ent, 2.0, kPrincipalProperties, 0.01, mass2,
                                            volume2, centroid2, inertia2, axes, moments, radii),
              KvMe::eOk);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Each axis is an eigenvector of the inertia tensor with its moment.
        KvGeVector3d image(
            inertia(0, 0) * axes[i].x + inertia(0, 1) * axes[i].y + inertia(0, 2) * axes[i].z,
            inertia(1, 0) * axes[i].x + inertia(1, 1) * axes[i].y + inertia(1, 2) * axes[i].z,
            inertia(2, 0) * axes[i].x + inertia(2, 1) * axes[i].y + inertia(2, 2) * axes[i].z);
        EXPECT_NEAR(axes[i].length(), 1, 1e-9);
        EXPECT_LT((image - axes[i] * moments[i]).length(), 1e-6 * moments[2]);
        EXPECT_NEAR(radii[i], std::sqrt(moments[i] / mass), 1e-9);
    }
    EXPECT_LE(moments[0], moments[1]);
    EXPECT_LE(moments[1], moments[2]);
    // The hole runs along z: z is the axis of the largest moment (the box's own are equal).
    EXPECT_NEAR(std::fabs(axes[2].z), 1, 1e-6);

    // A second solid made the same way numbers its subentities alike.
    KvDbObjectId other = korvsim::makeBox({0, 0, 0}, 10, 10, 10);
    ASSERT_TRUE(korvsim::combineSolids(other, korvsim::makeCylinder({5, 5, -1}, 2, 12),
                                       korvsim::Boolean::kSubtract));
    KvDbEntity* e2 = nullptr;
    ASSERT_EQ(kvdbOpenObject(e2, other, KvDb::kForRead), Korv::eOk);
    for (auto type : {KvDb::kFaceSubentType, KvDb::kEdgeSubentType}) {
        int n = type == KvDb::kFaceSubentType ? body->numFaces() : body->numEdges();
        for (int i = 1; i <= n; ++i) {
            KvDbExtents x1, x2;
            ASSERT_EQ(subentExtents(ent, {type, i}, x1), KvMe::eOk);
            ASSERT_EQ(subentExtents(e2, {type, i}, x2), KvMe::eOk);
            EXPECT_TRUE(x1.minPoint().isEqualTo(x2.minPoint()) &&
                        x1.maxPoint().isEqualTo(x2.maxPoint()))
                << type << " " << i;
        }
    }
    e2->close();
    EXPECT_EQ(korvsim::subentityListing(id), korvsim::subentityListing(other));
}

} // namespace
