/*
 * Checks a solid key reference against a simulated host: what it answers for a live solid, for an
 * empty, erased or unset one, outside a transaction, when compared with other keys, and when
 * copied or filed. The fixture rebuilds the drawing for each case and opens one transaction, which
 * teardown closes before it checks the database ledger. A case that closes that transaction must
 * open another, and a case frees whatever it is handed or allocates.
 */
#include "korvsim.h"
#include "korvsim_solid.h"
#include "kvdbfiler.h"
#include "kvmeservice.h"
#include "kvmesim.h"
#include "zel_mass_props.h"
#include "zel_objectkey.h"
#include "zel_solid_key_ref.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A drawing with a box and an empty solid; each case runs inside an engine transaction, as the
// API functions call the solid reference.
struct SolidRef : testing::Test {
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        // The release function in force is swapped for null and kept in mOld for TearDown to put
        // back, so no case depends on what was installed before it.
        mOld = zelSetKeyRelease(nullptr);
        mBox = korvsim::makeBox(KvGePoint3d(0, 0, 0), 2, 3, 4);
        mEmpty = korvsim::make3dSolid();
        ASSERT_FALSE(mBox.isNull());
        ASSERT_FALSE(mEmpty.isNull());
        KvMeService::service()->transactionMgr()->openTransaction();
    }
    void TearDown() override {
        KvMeService::service()->transactionMgr()->closeTransaction();
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        zelSetKeyRelease(mOld);
        kvmesim::reset();
    }
    static void erase(KvDbObjectId id) {
        KvDbObject* obj = nullptr;
        ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(obj->erase(true), Korv::eOk);
        obj->close();
    }
    KvDbObjectId mBox;
    KvDbObjectId mEmpty;
    ZelKeyReleaseFcn mOld = nullptr;
};

TEST_F(SolidRef, AnswersForALiveSolid) {
    ZelSolidKeyRef ref(mBox);
    // -1 is neither answer, so a call that returned eOk without writing its result would be
    // caught.
    int erased = -1;
    EXPECT_EQ(ref.isErased(erased), Zel::eOk);
    EXPECT_EQ(erased, 0);
    int inCurrent = -1;
    EXPECT_EQ(ref.isInCurrentDrawing(inCurrent), Zel::eOk);
    EXPECT_EQ(inCurrent, 1);
    int count = 0;
    KvDbObjectId* ids = nullptr;
    // Both checks end the case on failure, so ids[0] is read only when exactly one id was handed
    // out. The array then belongs to the case, which frees it with delete[].
    ASSERT_EQ(ref.getIds(count, ids), Zel::eOk);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(ids[0], mBox);
    delete[] ids;
    EXPECT_EQ(ref.highlight(1, 0.5), Zel::eOk);
    EXPECT_EQ(korvsim::highlightedPaths().size(), 1u);
    EXPECT_EQ(ref.highlight(0, 0.5), Zel::eOk);
    EXPECT_TRUE(korvsim::highlightedPaths().empty());
    EXPECT_EQ(ref.eraseKey(nullptr), Zel::eOk);
    EXPECT_FALSE(mBox.isErased()) << "erasing the key erases nothing";
    ZelMassProps props;
    EXPECT_EQ(ref.getMassProps(props), Zel::eFailure);
}

TEST_F(SolidRef, EmptyErasedOrMissingSolidsGiveFailure) {
    ZelSolidKeyRef empty(mEmpty);
    int count = 0;
    KvDbObjectId* ids = nullptr;
    // On failure ids keeps its null, so there is no array to free.
    EXPECT_EQ(empty.getIds(count, ids), Zel::eFailure);
    EXPECT_EQ(ids, nullptr);

    ZelSolidKeyRef box(mBox);
    EXPECT_EQ(box.eraseObject(nullptr), Zel::eOk);
    EXPECT_TRUE(mBox.isErased());
    // Starts at the opposite of the expected answer, so the 1 below can only come from the call.
    int erased = 0;
    box.isErased(erased);
    EXPECT_EQ(erased, 1);
    EXPECT_EQ(box.getIds(count, ids), Zel::eFailure);
    EXPECT_EQ(box.highlight(1, 0), Zel::eFailure);
    // The host refuses a second erase: the failure is reported.
    EXPECT_EQ(box.eraseObject(nullptr), static_cast<Zel::Status>(Korv::eWasErased));

    ZelSolidKeyRef none;
    none.isErased(erased);
    EXPECT_EQ(erased, 1);
    int inCurrent = -1;
    none.isInCurrentDrawing(inCurrent);
    EXPECT_EQ(inCurrent, 0);
    EXPECT_EQ(none.eraseObject(nullptr), Zel::eFailure);
}

TEST_F(SolidRef, OutsideATransactionTheSolidCannotBeHad) {
    // Closes the transaction SetUp opened; the one opened at the end of the case gives TearDown
    // its match to close.
    KvMeService::service()->transactionMgr()->closeTransaction();
    ZelSolidKeyRef ref(mBox);
    int count = 0;
    KvDbObjectId* ids = nullptr;
    EXPECT_EQ(ref.getIds(count, ids), Zel::eFailure);
    KvMeService::service()->transactionMgr()->openTransaction();
}

TEST_F(SolidRef, EquivalentWhenNamingTheSameSolid) {
    auto* same = new ZelSolidKeyRef(mBox);
    auto* other = new ZelSolidKeyRef(mEmpty);
    ZelSolidKey sameKey;
    sameKey.setImp(same);
    ZelSolidKey otherKey;
    otherKey.setImp(other);
    ZelSolidKey unbound;

    ZelSolidKeyRef ref(mBox);
    int equivalent = -1;
    int second = -1;
    EXPECT_EQ(ref.isEquivalent(&sameKey, equivalent, 1, &second), Zel::eOk);
    EXPECT_EQ(equivalent, 1);
    EXPECT_EQ(second, 0) << "another object naming the same solid";
    // Put back to -1 because the first comparison left 0, which would hide whether this one writes
    // to it.
    second = -1;
    EXPECT_EQ(same->isEquivalent(&sameKey, equivalent, 0, &second), Zel::eOk);
    EXPECT_EQ(equivalent, 1);
    EXPECT_EQ(second, -1) << "the very object: second untouched";
    EXPECT_EQ(ref.isEquivalent(&otherKey, equivalent, 0, nullptr), Zel::eOk);
    EXPECT_EQ(equivalent, 0);
    EXPECT_EQ(ref.isEquivalent(&unbound, equivalent, 0, nullptr), Zel::eFailure);
    EXPECT_EQ(ref.isEquivalent(nullptr, equivalent, 0, nullptr), Zel::eFailure);
    EXPECT_EQ(equivalent, 0);
    // The case owns both references and deletes them itself, then clears the keys so that neither
    // ends its life holding a dangling pointer.
    delete same;
    delete other;
    sameKey.setImp(nullptr);
    otherKey.setImp(nullptr);
}

TEST_F(SolidRef, CopiesAndFilesTheReference) {
    ZelSolidKeyRef ref(mBox);
    ZelSolidKeyRef* copy = nullptr;
    ASSERT_EQ(ref.copy(copy), Zel::eOk);
    std::unique_ptr<ZelSolidKeyRef> owned(copy);
    EXPECT_NE(copy, &ref);
    EXPECT_TRUE(copy->solid().isEqualTo(ref.solid()));

    KvDbTapeFiler tape(KvDb::kFileFiler);
    EXPECT_EQ(ref.dwgOut(&tape), Zel::eOk);
    EXPECT_EQ(tape.listing().size(), 1u);
    // Writing leaves the tape after its one item, so it has to be rewound before the read.
    tape.rewind();
    ZelSolidKeyRef read;
    EXPECT_EQ(read.dwgIn(&tape), Zel::eOk);
    EXPECT_EQ(read.solid().objectId(), mBox);
    // A failing filer is reported, and the reference stays.
    tape.rewind();
    // Item 0 is the only one on the tape, so the read fails at once. The tape names mBox and kept
    // names mEmpty, so a reference changed in spite of the failure would show.
    tape.failAtItem(0);
    ZelSolidKeyRef kept(mEmpty);
    EXPECT_NE(kept.dwgIn(&tape), Zel::eOk);
    EXPECT_EQ(kept.solid().objectId(), mEmpty);
}

} // namespace
