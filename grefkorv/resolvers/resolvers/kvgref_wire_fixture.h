// Tests of the reference server's whole-entity resolvers: a drawing with the geometry service
// and the resolver protocol, an open transaction, and helpers to open, place and refile
// resolvers.
#pragma once

#include "korvsim.h"
#include "kvdb.h"
#include "kvdbfiler.h"
#include "kvgref_edge_curve_testkit.h"
#include "kvgref_editor_reactor.h"
#include "kvgref_failing_alloc.h"
#include "kvgref_main.h"
#include "kvgref_master.h"
#include "kvgref_solid_lib.h"
#include "kvmeadjuster.h"
#include "kvmegeom.h"
#include "kvmegeomprotocol.h"
#include "kvmeservice.h"
#include "kvmesim.h"
#include "kvrf_xgeom_imp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

class KvGrefWireFixture : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        korvsim::setSearchPath({KV_BIN_DIR}); // where the solid-reference library is found
        kvmesim::reset();
        kvgref::registerClasses();
        initKvMeClasses(kKvGrefClassGroup);
        kvrxBuildClassHierarchy();
        delete KvDbGeomRes::desc()->addX(KvRfXGeom::desc(), &mXGeom);
        ASSERT_NE(KvMeService::service()->serviceRegistry()->registerService(
                      kKvGrefServiceName, nullptr, 0, "grefkorv", "1", &mEditor, nullptr, nullptr,
                      nullptr, ""),
                  nullptr);
        // As the service's start makes it: the drawing's master records the geometry
        // library's version the NURBS snapshots are read in.
        KvGrefMaster::make(kvdbCurDwg());
        transactions()->openTransaction();
    }
    void TearDown() override {
        kvgref_test::failNextAllocation(0);
        transactions()->closeTransaction();
        KvDbGeomRes::desc()->delX(KvRfXGeom::desc());
        delete KvMeService::service()->serviceRegistry()->removeService(kKvGrefServiceName);
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        kvmesim::reset();
        mGeoms.clear();
        // The drawing goes now: a solid's body left in it at exit would be reported as leaked.
        korvsim::reset();
    }
    static KvMeTransactionMgr* transactions() { return KvMeService::service()->transactionMgr(); }

    // The object open for write for the rest of the case (held by the fixture's transaction).
    template <class T> static T* open(KvDbObjectId id) {
        KvDbObject* obj = nullptr;
        EXPECT_EQ(kvdbCurDwg()->transactionManager()->getObject(obj, id, KvDb::kForWrite, true),
                  Korv::eOk);
        return T::cast(obj);
    }
    // A resolver made by Res::make of the entity, bound to a new reference the fixture keeps,
    // open for write.
    template <class Res> Res* make(KvDbObjectId entity, KvMe::Status expected = KvMe::eOk) {
        mGeoms.emplace_back(new KvRfGeom);
        EXPECT_EQ(Res::make(kvdbCurDwg(), DbRef__KvDbEntity(entity), mGeoms.back().get()),
                  expected);
        if (expected != KvMe::eOk)
            return nullptr;
        return open<Res>(mGeoms.back()->resolver().objectId());
    }
    // The resolver seen through one block reference of its entity's block.
    static void placeThrough(KvDbGeomRes* res, KvDbObjectId insert) {
        KvDbObjectIdArray path;
        path.append(insert);
        KvDbObjectId adjuster;
        ASSERT_EQ(KvRfInsAdjusterMgr::activeManager()->addAdjuster(res->objectId(), path, adjuster),
                  KvMe::eOk);
        DbRef__KvRfInsAdjuster ref(adjuster);
        ASSERT_EQ(res->attachAdjuster(ref), KvMe::eOk);
    }
    // Written on the filer tape and read back into a resolver made by its class's
    // pseudo-constructor, as a drawing read makes it: in the drawing. Open for write for the rest
    // of the case.
    template <class Res> static Res* refiled(const Res* res) {
        KvDbTapeFiler filer(KvDb::kFileFiler, kvdbCurDwg());
        EXPECT_EQ(res->dwgOutFields(&filer), Korv::eOk);
        filer.rewind();
        std::unique_ptr<KvRxObject> made(Res::desc()->create());
        Res* back = Res::cast(made.get());
        if (!back || !back->addToDatabase(1, kvdbCurDwg())) {
            ADD_FAILURE() << "not made by the pseudo-constructor";
            return nullptr;
        }
        made.release();
        EXPECT_EQ(back->dwgInFields(&filer), Korv::eOk);
        EXPECT_EQ(filer.readPosition(), filer.size());
        EXPECT_TRUE(back->target().isEqualTo(res->target()));
        const KvDbObjectId id = back->objectId();
        back->close();
        return open<Res>(id);
    }
    static int update(KvDbGeomRes* res, int quiet = 0) {
        int changed = -1;
        EXPECT_EQ(res->updateState(changed, nullptr, 0, quiet, nullptr), KvMe::eOk);
        return changed;
    }

    static std::unique_ptr<KvGeExternalCurve3d> edgeCurve(KvDbObjectId solid,
                                                          const std::string& kind) {
        return kvgrefTestEdgeCurve(solid, kind);
    }

    KvRfXGeomImp mXGeom;
    KvGrefEditorReactor mEditor;
    std::vector<std::unique_ptr<KvRfGeom>> mGeoms;
};

// Points equal within the global tolerance (transformed points are not exact).
inline ::testing::AssertionResult kvgrefNear(const KvGePoint3d& a, const KvGePoint3d& b) {
    if (a.isEqualTo(b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}
