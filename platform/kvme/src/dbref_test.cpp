#include "korvsim.h"
#include "kvdbfiler.h"
#include "kvmedbref_typed.h"
#include "kvmegeom.h"
#include "kvmeresobject.h"
#include "kvmerfutil.h"
#include "kvmeservice.h"
#include "kvmesim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine_dbref_test {

// The smallest resolver a reference can be bound to.
class TestRes : public KvDbResObject {
public:
    KVDB_DECLARE_MEMBERS(TestRes);
};

KVDB_DEFINE_MEMBERS(
    TestRes, KvDbResObject, "KVTESTRES", +[]() -> KvRxObject* { return new TestRes; })

} // namespace engine_dbref_test

namespace {

using engine_dbref_test::TestRes;

class EngineRef : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
    }
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        kvmesim::reset();
    }
    static KvMeTransactionMgr* transactions() { return KvMeService::service()->transactionMgr(); }
};

TEST_F(EngineRef, ObjectOpensOnlyInsideATransactionAndTheTransactionClosesIt) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    DbRef__KvDbEntity ref(line);
    EXPECT_EQ(ref.object(), nullptr);

    transactions()->openTransaction();
    KvDbEntity* ent = ref.object();
    ASSERT_NE(ent, nullptr);
    EXPECT_EQ(ent->objectId(), line);
    EXPECT_EQ(ref.object(), ent); // held already: the same object again
    // A writer upgrades what the reference opened.
    EXPECT_EQ(ent->assertWriteEnabled(false, true), Korv::eOk);
    EXPECT_TRUE(ent->isWriteEnabled());
    transactions()->closeTransaction();
    EXPECT_FALSE(ent->isReadEnabled());
}

TEST_F(EngineRef, TypedReferencesRefuseOtherClassesAndErasedObjectsStillOpen) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    transactions()->openTransaction();
    EXPECT_EQ(DbRef__KvDbBlockReference(line).object(), nullptr);
    EXPECT_EQ(DbRef__KvRfInsAdjuster(line).object(), nullptr);
    EXPECT_EQ(DbRef().object(), nullptr);
    ASSERT_NE(DbRef(line).object(), nullptr);
    KvDbEntity* ent = DbRef__KvDbEntity(line).object();
    ASSERT_NE(ent, nullptr);
    ASSERT_EQ(ent->assertWriteEnabled(false, true), Korv::eOk);
    ASSERT_EQ(ent->erase(), Korv::eOk);
    transactions()->closeTransaction();

    transactions()->openTransaction();
    KvDbEntity* erased = DbRef__KvDbEntity(line).object();
    ASSERT_NE(erased, nullptr);
    EXPECT_TRUE(erased->isErased());
    transactions()->closeTransaction();
}

TEST_F(EngineRef, FilingByModeAndUndoStateReadBackTheSameObject) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObjectId other = korvsim::makeLine({0, 0, 0}, {2, 0, 0});
    const DbRef__KvDbEntity ref(line);
    struct Case {
        int filerType;
        int mode;
        KvDbTapeFiler::Item item;
    };
    const std::vector<Case> cases = {
        {KvDb::kFileFiler, 0, KvDbTapeFiler::Item::kSoftPointerId},
        {KvDb::kFileFiler, 1, KvDbTapeFiler::Item::kHardPointerId},
        {KvDb::kDeepCloneFiler, 0, KvDbTapeFiler::Item::kSoftPointerId},
        {KvDb::kUndoFiler, -1, KvDbTapeFiler::Item::kBytes}, // recordState
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filerType * 10 + c.mode);
        KvDbTapeFiler filer(c.filerType);
        ASSERT_EQ(c.mode < 0 ? ref.recordState(&filer) : ref.dwgOutFields(&filer, c.mode),
                  Korv::eOk);
        ASSERT_EQ(filer.size(), 1u);
        EXPECT_EQ(filer.itemType(0), c.item);
        filer.rewind();
        DbRef__KvDbEntity back(other);
        ASSERT_EQ(c.mode < 0 ? back.restoreState(&filer) : back.dwgInFields(&filer, c.mode),
                  Korv::eOk);
        EXPECT_TRUE(back.isEqualTo(ref));
    }
    // A null reference is recorded as null.
    KvDbTapeFiler undo(KvDb::kUndoFiler);
    DbRef().recordState(&undo);
    undo.rewind();
    DbRef back(other);
    ASSERT_EQ(back.restoreState(&undo), Korv::eOk);
    EXPECT_TRUE(back.isNull());
}

TEST_F(EngineRef, AFailedReadKeepsTheObject) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbTapeFiler filer;
    filer.writeHardPointerId(korvsim::makeLine({0, 0, 0}, {2, 0, 0}));
    filer.rewind();
    DbRef ref(line);
    EXPECT_NE(ref.dwgInFields(&filer, 0), Korv::eOk); // written hard, read soft
    EXPECT_EQ(ref.objectId(), line);
    EXPECT_NE(ref.restoreState(&filer), Korv::eOk);
    EXPECT_EQ(ref.objectId(), line);
    EXPECT_EQ(ref.dwgOutFields(nullptr, 0), Korv::eNullObjectPointer);
}

TEST_F(EngineRef, SetsKeepOrderAndAddOnlyWhatIsMissing) {
    KvDbObjectId a = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObjectId b = korvsim::makeLine({0, 0, 0}, {2, 0, 0});
    DbRefKvMeValSet set;
    EXPECT_EQ(set.append(DbRef(a)), 0);
    EXPECT_EQ(set.add(DbRef(b)), 1);
    EXPECT_EQ(set.add(DbRef(a)), 0);
    EXPECT_EQ(set.length(), 2);
    EXPECT_TRUE(set.at(5).isNull());
    KvDbObjectIdArray ids = set.ids();
    ASSERT_EQ(ids.length(), 2);
    EXPECT_EQ(ids[0], a);
    EXPECT_EQ(ids[1], b);
    EXPECT_EQ(DbRefKvMeValSet::fromIds(ids), set);
    EXPECT_TRUE(set.removeAt(0));
    EXPECT_EQ(set.find(DbRef(b)), 0);
    EXPECT_FALSE(set.setAt(3, DbRef(a)));
}

TEST_F(EngineRef, AReferenceBindsOnlyToAResolver) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    auto* res = new TestRes;
    ASSERT_EQ(res->addToDatabase(0), res);
    KvDbObjectId resId = res->objectId();

    KvRfGeom geom;
    KvDbObjectId id = line;
    EXPECT_EQ(geom.getResolver(id), KvMe::eNotBuilt);
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(geom.setResolver(DbRef()), KvMe::eInvalidInput);
    EXPECT_EQ(geom.setResolver(DbRef(line)), KvMe::eWrongKind);
    EXPECT_FALSE(geom.isBound());
    ASSERT_EQ(geom.setResolver(DbRef(resId)), KvMe::eOk);
    EXPECT_EQ(geom.setResolver(DbRef(line)), KvMe::eWrongKind);
    ASSERT_EQ(geom.getResolver(id), KvMe::eOk);
    EXPECT_EQ(id, resId); // the refused binding kept the one before
}

TEST_F(EngineRef, InsertArraysComeInnermostFirstWithTheEntityApart) {
    korvsim::makeBlock("INNER");
    korvsim::makeBlock("OUTER");
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "INNER");
    KvDbObjectId inner = korvsim::makeBlockReference("INNER", {5, 0, 0}, KvGeScale3d(), 0.0,
                                                     KvGeVector3d::kZAxis, "OUTER");
    KvDbObjectId outer = korvsim::makeBlockReference("OUTER", {9, 0, 0});
    auto path = [](std::vector<KvDbObjectId> ids) {
        KvDbObjectIdArray arr;
        for (KvDbObjectId id : ids)
            arr.append(id);
        return KvDbFullSubentPath(arr, KvDbSubentId());
    };
    struct Case {
        const char* name;
        std::vector<KvDbObjectId> ids;
        KvMe::Status status;
        std::vector<KvDbObjectId> inserts; // innermost first
    };
    const std::vector<Case> cases = {
        {"nested", {outer, inner, line}, KvMe::eOk, {inner, outer}},
        {"entity alone", {line}, KvMe::eOk, {}},
        {"no ids", {}, KvMe::eInvalidInput, {}},
        {"not a block reference", {line, line}, KvMe::eInvalidInput, {}},
        {"gone", {KvDbObjectId(), line}, KvMe::eInvalidInput, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvDbBlockReferenceKvMeDbRefSet inserts;
        inserts.append(DbRef__KvDbBlockReference(outer)); // replaced on success only
        DbRef entity;
        ASSERT_EQ(RfUtil::convertToInsertArray(path(c.ids), inserts, entity), c.status);
        DbRefKvMeValArray pickInserts;
        DbRef pickEntity;
        ASSERT_EQ(RfUtil::convertToInsertArray(path(c.ids), pickInserts, pickEntity), c.status);
        if (c.status != KvMe::eOk) {
            EXPECT_EQ(inserts.length(), 1);
            EXPECT_TRUE(entity.isNull());
            continue;
        }
        EXPECT_EQ(entity.objectId(), line);
        EXPECT_EQ(pickEntity.objectId(), line);
        ASSERT_EQ(inserts.length(), static_cast<int>(c.inserts.size()));
        ASSERT_EQ(pickInserts.length(), inserts.length());
        for (int i = 0; i < inserts.length(); ++i) {
            EXPECT_EQ(inserts.at(i).objectId(), c.inserts[static_cast<size_t>(i)]);
            EXPECT_EQ(pickInserts.at(i).objectId(), c.inserts[static_cast<size_t>(i)]);
        }
    }
}

} // namespace
