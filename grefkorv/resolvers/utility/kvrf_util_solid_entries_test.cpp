// The utility's own forwarders to the solid-reference library's curve and surface entries.
#include "kvrf_util_imp.h"

#include "grefsolid.h"
#include "korvsim.h"
#include "korvsim_solid.h"
#include "kvgeexternal.h"
#include "kvgeextsurf.h"
#include "kvgref_edge_curve_testkit.h"
#include "kvgref_solid_lib.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Runs alone (each case is a process of its own): the library is hidden before it loads.
TEST(UtilSolidEntriesWithoutLibrary, AnswerTheDefaultsAndLookAgainEachCall) {
    korvsim::reset();
    kvwin32sim::hideLibrary("grefsolid.dll");
    kvwin32sim::clearLibraryLoads();
    const KvGeExternalCurve3d curve;
    KvGeCurve3d* native = nullptr;
    EXPECT_EQ(RfUtilImp::isExternalCurve3dALineSeg(curve), 0);
    if (kvwin32sim::libraryLoads().empty()) {
        kvwin32sim::hideLibrary("grefsolid.dll", false);
        GTEST_SKIP() << "the library was loaded before in this process";
    }
    EXPECT_EQ(RfUtilImp::isExternalCurve3dAEllipArc(curve), 0);
    EXPECT_EQ(RfUtilImp::isExternalCurve3dANativeCurve(curve, native), 0);
    EXPECT_EQ(native, nullptr);
    EXPECT_EQ(RfUtilImp::getNewDefaultXBndSurface(), nullptr);
    const KvGeExternalBoundedSurface face("face bytes");
    KvGeExternalBoundedSurface target("kept");
    EXPECT_EQ(RfUtilImp::areXBndSurfacesEqual(face, face), 0);
    RfUtilImp::assignXBndSurface(face, target);
    EXPECT_EQ(target.externalData(), "kept") << "nothing assigned without the library";
    RfUtilImp::deleteXBndSurface(nullptr);
    const KvGeNurbSurface square(1, 1, KvGeKnotVector({0, 0, 1, 1}), KvGeKnotVector({0, 0, 1, 1}),
                                 2, 2, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    KvGeNurbSurface copy;
    RfUtilImp::assignGeNurbSurface(square, copy);
    EXPECT_EQ(copy.numControlPointsInU(), 0);
    EXPECT_EQ(kvwin32sim::libraryLoads().size(), 8u) << "each call tries to load the library";
    kvwin32sim::hideLibrary("grefsolid.dll", false);
}

// Answers the library's surface entries with one face of a solid, as a face resolver does.
class FaceOf final : public KvGrefSolidRes {
public:
    FaceOf(KvDbObjectId solid, int face) : mSolid(solid), mFace(KvDb::kFaceSubentType, face) {}
    ~FaceOf() {
        if (mOpened)
            mOpened->close();
    }
    KvDbSubentId solidSubentId() const override { return mFace; }
    KvMe::Status solidTarget(KvDbEntity*& entity, KvGeMatrix3d& xform) const override {
        if (!mOpened && kvdbOpenObject(mOpened, mSolid, KvDb::kForRead) != Korv::eOk)
            return KvMe::eFailure;
        entity = mOpened;
        xform.setToIdentity();
        return KvMe::eOk;
    }

private:
    KvDbObjectId mSolid;
    KvDbSubentId mFace;
    mutable KvDbEntity* mOpened = nullptr;
};

class UtilSolidEntries : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        korvsim::setSearchPath({KV_BIN_DIR});
    }
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }
    // The face as an external bounded surface of the library.
    static std::unique_ptr<KvGeExternalBoundedSurface> bounded(KvDbObjectId solid, int face) {
        FaceOf res(solid, face);
        KvGeEntity3d* g = nullptr;
        EXPECT_EQ(KvGrefSolid::solSurfResGeomObject(&res, g, nullptr), KvMe::eOk);
        std::unique_ptr<KvGeEntity3d> owned(g);
        if (!dynamic_cast<KvGeExternalBoundedSurface*>(g))
            return nullptr;
        return std::unique_ptr<KvGeExternalBoundedSurface>(
            static_cast<KvGeExternalBoundedSurface*>(owned.release()));
    }
};

TEST_F(UtilSolidEntries, CurvesOfSolidEdgesAreToldApart) {
    struct Case {
        const char* kind;
        KvDbObjectId (*solid)();
        int lineSeg;
        int ellipArc;
        KvGe::EntityId native;
    };
    const Case cases[] = {
        {"line",
         [] {
             return korvsim::makeBox({0, 0, 0}, 1, 2, 3);
         },
         1, 0, KvGe::kLineSeg3d},
        {"circle",
         [] {
             return korvsim::makeCylinder({1, 2, 3}, 2, 5);
         },
         0, 1, KvGe::kCircArc3d},
        {"ellipse", korvsim::makeTiltedCut, 0, 1, KvGe::kEllipArc3d},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<KvGeExternalCurve3d> curve = kvgrefTestEdgeCurve(c.solid(), c.kind);
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(RfUtilImp::isExternalCurve3dALineSeg(*curve), c.lineSeg);
        EXPECT_EQ(RfUtilImp::isExternalCurve3dAEllipArc(*curve), c.ellipArc);
        KvGeCurve3d* raw = nullptr;
        ASSERT_EQ(RfUtilImp::isExternalCurve3dANativeCurve(*curve, raw), 1);
        std::unique_ptr<KvGeCurve3d> native(raw);
        ASSERT_NE(native, nullptr);
        EXPECT_EQ(native->type(), c.native);
    }
    // An external curve holding nothing is none of them.
    const KvGeExternalCurve3d empty;
    KvGeCurve3d* raw = nullptr;
    EXPECT_EQ(RfUtilImp::isExternalCurve3dALineSeg(empty), 0);
    EXPECT_EQ(RfUtilImp::isExternalCurve3dAEllipArc(empty), 0);
    EXPECT_EQ(RfUtilImp::isExternalCurve3dANativeCurve(empty, raw), 0);
    EXPECT_EQ(raw, nullptr);
}

TEST_F(UtilSolidEntries, BoundedSurfacesAreMadeCopiedComparedAndDeleted) {
    const KvDbObjectId solid = korvsim::makeBoxWithHole();
    std::unique_ptr<KvGeExternalBoundedSurface> first = bounded(solid, 1);
    std::unique_ptr<KvGeExternalBoundedSurface> second = bounded(solid, 2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(RfUtilImp::areXBndSurfacesEqual(*first, *first), 1);
    EXPECT_EQ(RfUtilImp::areXBndSurfacesEqual(*first, *second), 0);

    KvGeExternalBoundedSurface* fresh = RfUtilImp::getNewDefaultXBndSurface();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->isDefined());
    EXPECT_EQ(RfUtilImp::areXBndSurfacesEqual(*fresh, *fresh), 0) << "an empty one equals nothing";
    RfUtilImp::assignXBndSurface(*second, *fresh);
    EXPECT_EQ(RfUtilImp::areXBndSurfacesEqual(*fresh, *second), 1);
    EXPECT_EQ(RfUtilImp::areXBndSurfacesEqual(*fresh, *first), 0);
    RfUtilImp::deleteXBndSurface(fresh);

    const KvGeNurbSurface square(1, 1, KvGeKnotVector({0, 0, 1, 1}), KvGeKnotVector({0, 0, 1, 1}),
                                 2, 2, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    KvGeNurbSurface copy;
    RfUtilImp::assignGeNurbSurface(square, copy);
    EXPECT_EQ(copy.numControlPointsInU(), 2);
    EXPECT_EQ(copy.numControlPointsInV(), 2);
    ASSERT_EQ(copy.controlPoints().size(), 4u);
    EXPECT_EQ(copy.controlPoints()[3], KvGePoint3d(1, 1, 0));
}

// A client finds each in the module's exports by its decorated name.
TEST_F(UtilSolidEntries, EachIsExportedUnderItsName) {
    void* module = dlopen(KV_BIN_DIR "/grefkorv.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr) << "the test links the module";
    const char* const names[] = {
        "_ZN9RfUtilImp29isExternalCurve3dANativeCurveERK19KvGeExternalCurve3dRP11KvGeCurve3d",
        "_ZN9RfUtilImp25isExternalCurve3dALineSegERK19KvGeExternalCurve3d",
        "_ZN9RfUtilImp26isExternalCurve3dAEllipArcERK19KvGeExternalCurve3d",
        "_ZN9RfUtilImp17assignXBndSurfaceERK26KvGeExternalBoundedSurfaceRS0_",
        "_ZN9RfUtilImp20areXBndSurfacesEqualERK26KvGeExternalBoundedSurfaceS2_",
        "_ZN9RfUtilImp24getNewDefaultXBndSurfaceEv",
        "_ZN9RfUtilImp17deleteXBndSurfaceEP26KvGeExternalBoundedSurface",
        "_ZN9RfUtilImp19assignGeNurbSurfaceERK15KvGeNurbSurfaceRS0_",
    };
    for (const char* name : names)
        EXPECT_NE(dlsym(module, name), nullptr) << name;
    // Found by name, it answers as the library does.
    std::unique_ptr<KvGeExternalCurve3d> edge =
        kvgrefTestEdgeCurve(korvsim::makeBox({0, 0, 0}, 1, 1, 1), "line");
    ASSERT_NE(edge, nullptr);
    using LineSeg = int (*)(const KvGeExternalCurve3d&);
    auto lineSeg = reinterpret_cast<LineSeg>(
        dlsym(module, "_ZN9RfUtilImp25isExternalCurve3dALineSegERK19KvGeExternalCurve3d"));
    ASSERT_NE(lineSeg, nullptr);
    EXPECT_EQ(lineSeg(*edge), 1);
    dlclose(module);
}

} // namespace
