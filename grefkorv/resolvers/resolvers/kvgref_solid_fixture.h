// Tests of the reference server on solids: the server's classes and resolver protocol, its
// service, a transaction for each case, and the faces and edges of test solids by kind.
#pragma once

#include "kvgref_main.h"
#include "korvsim.h"
#include "kvdb.h"
#include "kvdbfiler.h"
#include "kvgref_editor_reactor.h"
#include "kvgref_master.h"
#include "kvmegeom.h"
#include "kvmegeomprotocol.h"
#include "kvmereactor.h"
#include "kvmeservice.h"
#include "kvmesim.h"
#include "kvrf_xgeom_imp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class KvGrefSolidFixture : public ::testing::Test {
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
        transactions()->openTransaction();
    }
    void TearDown() override {
        transactions()->closeTransaction();
        KvDbGeomRes::desc()->delX(KvRfXGeom::desc());
        delete KvMeService::service()->serviceRegistry()->removeService(kKvGrefServiceName);
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        kvmesim::reset();
    }
    static KvMeTransactionMgr* transactions() { return KvMeService::service()->transactionMgr(); }

    // The index of the first face or edge of the entity whose listing reads "KIND N WHAT", e.g.
    // ("edge", "circle"); 0 when there is none.
    static int indexOf(KvDbObjectId entity, const std::string& kind, const std::string& what) {
        for (const std::string& line : korvsim::subentityListing(entity)) {
            const size_t sp = line.find(' ');
            const size_t sp2 = line.find(' ', sp + 1);
            if (line.compare(0, sp, kind) == 0 && line.substr(sp2 + 1) == what)
                return std::stoi(line.substr(sp + 1, sp2 - sp - 1));
        }
        return 0;
    }
    static KvDbFullSubentPath path(KvDbObjectId entity, const std::string& kind,
                                   const std::string& what) {
        const int index = indexOf(entity, kind, what);
        EXPECT_NE(index, 0) << kind << " " << what;
        return KvDbFullSubentPath(
            entity,
            KvDbSubentId(kind == "face" ? KvDb::kFaceSubentType : KvDb::kEdgeSubentType, index));
    }
    // An object held for write by the case's transaction.
    template <class T> static T* open(KvDbObjectId id) {
        KvDbObject* obj = nullptr;
        EXPECT_EQ(kvdbCurDwg()->transactionManager()->getObject(obj, id, KvDb::kForWrite, true),
                  Korv::eOk);
        return T::cast(obj);
    }
    // A master of the build in the current drawing, as a drawing file of that build leaves it.
    static void masterOfBuild(uint16_t build) {
        KvDbTapeFiler tape;
        tape.writeSoftPointerId(KvDbObjectId());
        for (uint8_t n : {1, 1, 0})
            tape.writeUInt8(n);
        tape.writeUInt16(build);
        tape.rewind();
        KvDbObjectId id = KvGrefMaster::make(kvdbCurDwg());
        KvGrefMaster* m = nullptr;
        ASSERT_EQ(kvdbOpenObject(m, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(m->dwgInFields(&tape), Korv::eOk);
        m->close();
        ASSERT_EQ(KvGrefMaster::databaseVersion(kvdbCurDwg()).build(), build);
    }

    KvRfXGeomImp mXGeom;
    KvGrefEditorReactor mEditor;
};

// A client reactor that counts what reaches it.
class KvGrefCountingReactor : public KvRfReactor {
public:
    int modifiedCalls = 0;
    int deletedCalls = 0;
    void modified(const KvDbObject*) override { ++modifiedCalls; }
    void referencedObjectDeleted(KvRfGeom*, const KvDbObject*) override { ++deletedCalls; }
};
