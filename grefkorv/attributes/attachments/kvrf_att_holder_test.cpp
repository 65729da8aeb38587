/*
 * Runs the holder against a simulated drawing, with test attributes and a test protocol that
 * records its calls. The tests cover counting and erasing, finding the active holder again, filing
 * per filer type, the cached protocol, and the three ways of cloning: one attachment, a block
 * write and a bind between drawings. Most tests start from active(), which makes the drawing's
 * holder on first use. Table-driven tests repeat one body per case and name the case with
 * SCOPED_TRACE.
 */
#include "kvrf_att_holder.h"

#include "kvrf_att_protocol.h"
#include "kvrf_att_testkit.h"
#include "kvrf_attr_attach.h"

#include "korvsim.h"
#include "kvdbfiler.h"
#include "kvmedbutil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using kvrf_att_testkit::TestAttribute;
using kvrf_att_testkit::TestAttXProtocol;

// The fixture adds access to the active holder; addAttribute, attribute and mProtocol are
// inherited. The first argument of addAttribute says whether the attribute is held.
class Holder : public kvrf_att_testkit::AttFixture {
protected:
    // The active holder, opened through the transaction.
    static KvRfORVOAPIAttHolder* active() {
        DbRef ref;
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns a pointer.
        EXPECT_EQ(KvRfORVOAPIAttHolder::getActiveHolder(ref), KvMe::eOk);
        return KvRfORVOAPIAttHolder::cast(ref.object());
    }
};

TEST_F(Holder, RegisteredAsAnEngineObjectWithItsDxfName) {
    KvRxClass* cls = kvrxFindClass("KvRfORVOAPIAttHolder");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->myParent(), KvMeObject::desc());
    EXPECT_STREQ(cls->dxfName(), "KVRFORVOAPIATTHOLDER");
    EXPECT_STREQ(cls->appName(), "KvGrefServices");
    // The created object never enters a drawing, so the unique_ptr may own and delete it.
    std::unique_ptr<KvRxObject> made(cls->create());
    EXPECT_NE(KvRfORVOAPIAttHolder::cast(made.get()), nullptr);
}

TEST_F(Holder, HeldAttributesAreErasedWithTheirLastUse) {
    KvRfORVOAPIAttHolder* holder = active();
    ASSERT_NE(holder, nullptr);
    const DbRef held(addAttribute(1));
    holder->addReference(held);
    holder->addReference(held);
    EXPECT_EQ(attribute(held.objectId())->count, 2);
    EXPECT_TRUE(holder->holds(held));
    // Two references make one entry: the count reaches 2 while the set stays at length 1.
    EXPECT_EQ(holder->heldAttributes().length(), 1);
    holder->removeReference(held);
    EXPECT_EQ(attribute(held.objectId())->count, 1);
    EXPECT_TRUE(holder->holds(held));
    EXPECT_FALSE(held.objectId().isErased());
    // This is the step from 1 to 0, the only one that may take the attribute out of the set and
    // erase it.
    holder->removeReference(held);
    EXPECT_EQ(attribute(held.objectId())->count, 0);
    EXPECT_FALSE(holder->holds(held));
    EXPECT_TRUE(held.objectId().isErased());
}

TEST_F(Holder, UnheldAttributesAreCountedButNeverErased) {
    KvRfORVOAPIAttHolder* holder = active();
    const DbRef unheld(addAttribute(0));
    holder->addReference(unheld);
    EXPECT_FALSE(holder->holds(unheld));
    holder->removeReference(unheld);
    // One reference and two removals take the count through 1, 0 and -1. Even below zero the
    // attribute stays, because only held attributes are erased.
    holder->removeReference(unheld);
    EXPECT_EQ(attribute(unheld.objectId())->count, -1);
    EXPECT_FALSE(unheld.objectId().isErased());
}

TEST_F(Holder, WithoutTheProtocolNothingHappens) {
    // With the extension detached, the protocol look-up gives null and both reference calls return
    // before counting or touching the set.
    TestAttribute::desc()->delX(KvRfORVOAPIAttXProtocol::desc());
    KvRfORVOAPIAttHolder* holder = active();
    const DbRef held(addAttribute(1));
    holder->addReference(held);
    holder->removeReference(held);
    EXPECT_EQ(attribute(held.objectId())->count, 0);
    EXPECT_FALSE(held.objectId().isErased());
    EXPECT_TRUE(mProtocol.calls.empty());
}

TEST_F(Holder, OneHolderPerDrawingFoundAgainAndUnerased) {
    DbRef first;
    ASSERT_EQ(KvRfORVOAPIAttHolder::getActiveHolder(first), KvMe::eOk);
    ASSERT_FALSE(first.isNull());
    DbRef again;
    ASSERT_EQ(KvRfORVOAPIAttHolder::getActiveHolder(again), KvMe::eOk);
    // The second call is answered from the cache and must not make a second holder.
    EXPECT_EQ(again, first);

    // An empty holder erases itself before a save; the next need unerases it.
    KvRfORVOAPIAttHolder* holder = KvRfORVOAPIAttHolder::cast(first.object());
    ASSERT_EQ(holder->preSave(), KvMe::eOk);
    EXPECT_TRUE(first.objectId().isErased());
    // The cached id still opens although the object is erased, so this call takes the cache path
    // and unerases it there.
    ASSERT_EQ(KvRfORVOAPIAttHolder::getActiveHolder(again), KvMe::eOk);
    EXPECT_EQ(again, first);
    EXPECT_FALSE(first.objectId().isErased());

    // Found in the drawing once the caches are forgotten, also when erased.
    ASSERT_EQ(holder->preSave(), KvMe::eOk);
    // Without the cache the next call has to search the drawing's scope, which must find the
    // erased holder and not add a new one.
    KvRfORVOAPIAttHolder::clearHolderCaches();
    EXPECT_TRUE(KvRfORVOAPIAttHolder::activeHolderCache().isNull());
    ASSERT_EQ(KvRfORVOAPIAttHolder::getActiveHolder(again), KvMe::eOk);
    EXPECT_EQ(again, first);
    EXPECT_FALSE(first.objectId().isErased());

    // A holder with held attributes stays.
    holder->addReference(DbRef(addAttribute(1)));
    ASSERT_EQ(holder->preSave(), KvMe::eOk);
    EXPECT_FALSE(first.objectId().isErased());
}

TEST_F(Holder, ARestoredHolderOfTheCurrentDrawingBecomesTheActiveOne) {
    auto* made = new KvRfORVOAPIAttHolder;
    // The holder is added directly, without getActiveHolder, so only postRestore can have put it
    // into the cache.
    ASSERT_NE(made->addToDatabase(1), nullptr);
    EXPECT_EQ(made->postRestore(), KvMe::eOk);
    EXPECT_EQ(KvRfORVOAPIAttHolder::activeHolderCache().objectId(), made->objectId());
    // Closed last, because the comparison above still reads the object's id through the pointer.
    made->close();
}

TEST_F(Holder, FilingByFilerType) {
    KvRfORVOAPIAttHolder* holder = active();
    const DbRef a(addAttribute(1, "a"));
    const DbRef b(addAttribute(1, "b"));
    holder->addReference(a);
    holder->addReference(b);
    // The expected count entry and the kind of the reference entries, for each filer type.
    struct Case {
        int filerType;
        const char* count;
        const char* item;
    };
    // The first two types use the holder's own layout with a signed count. The other two go
    // through the set's own filing, hence the unsigned count and the different reference entries.
    const Case cases[] = {
        {KvDb::kFileFiler, "Int32 2", "HardPointerId"},
        {KvDb::kWblockCloneFiler, "Int32 2", "HardPointerId"},
        {KvDb::kCopyFiler, "UInt32 2", "SoftPointerId"},
        {KvDb::kUndoFiler, "UInt32 2", "Bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filerType);
        KvDbTapeFiler tape(c.filerType);
        ASSERT_EQ(holder->dwgOutFields(&tape), Korv::eOk);
        const std::vector<std::string> listing = tape.listing();
        // One entry from the base class, the count and two references make four; the size is
        // asserted because the entries are indexed below.
        ASSERT_EQ(listing.size(), 4u);
        EXPECT_EQ(listing[1], c.count);
        // rfind with position 0 can match only at the start, so this tests for a prefix and
        // ignores the id that follows.
        EXPECT_EQ(listing[2].rfind(c.item, 0), 0u) << listing[2];
        tape.rewind();
        // The reading object belongs to no drawing, so it is deleted and not closed.
        auto* read = new KvRfORVOAPIAttHolder;
        EXPECT_EQ(read->dwgInFields(&tape), Korv::eOk);
        EXPECT_EQ(read->heldAttributes(), holder->heldAttributes());
        // Reading must use up the whole tape; entries left over would mean that writing and
        // reading disagree on the layout.
        EXPECT_EQ(tape.readPosition(), tape.size());
        delete read;
    }
    // A count past the tape ends at its end.
    KvDbTapeFiler tape;
    // A null soft pointer stands where the base class files its own part, so that reading arrives
    // at the count.
    tape.writeSoftPointerId(KvDbObjectId());
    // The count promises a million references but the tape holds one: the second read fails, the
    // filer status ends the loop, and one entry remains.
    tape.writeInt32(1000000);
    tape.writeHardPointerId(a.objectId());
    tape.rewind();
    auto* read = new KvRfORVOAPIAttHolder;
    EXPECT_EQ(read->dwgInFields(&tape), Korv::eOk);
    EXPECT_EQ(read->heldAttributes().length(), 1);
    delete read;
}

TEST_F(Holder, TheProtocolIsAskedAgainOnceTheExtensionsChange) {
    const KvDbObjectId id = addAttribute(1);
    const TestAttribute* att = attribute(id);
    EXPECT_EQ(KvRfAttProtocolCache::get(*att), &mProtocol);
    // Every later call answers the kept object, whatever it is given.
    const KvRxObject other;
    EXPECT_EQ(KvRfAttProtocolCache::get(other), &mProtocol);

    // The module unloads (its protocol detached and deleted) and loads again.
    TestAttribute::desc()->delX(KvRfORVOAPIAttXProtocol::desc());
    EXPECT_EQ(KvRfAttProtocolCache::cached(), nullptr);
    auto reloaded = std::make_unique<TestAttXProtocol>();
    TestAttribute::desc()->addX(KvRfORVOAPIAttXProtocol::desc(), reloaded.get());
    // After the detach emptied the cache, the next question must find the new object and not the
    // pointer to the old one.
    EXPECT_EQ(KvRfAttProtocolCache::get(DbRef(id)), reloaded.get());
    KvRfORVOAPIAttHolder* holder = active();
    holder->addReference(DbRef(id));
    EXPECT_EQ(reloaded->calls.size(), 1u);
    // A use counted on the old protocol would show up here.
    EXPECT_TRUE(mProtocol.calls.empty());
    TestAttribute::desc()->delX(KvRfORVOAPIAttXProtocol::desc());
    EXPECT_EQ(KvRfAttProtocolCache::get(*att), nullptr) << "a null answer is not kept";
}

// Cloning attached attributes for a clone of their carrier.
TEST_F(Holder, CloningOneAttachedAttributeByItsType) {
    const KvDbObjectId held = addAttribute(1, "held");
    const KvDbObjectId unheld = addAttribute(0, "unheld");
    {
        TestAttribute* att = attribute(held);
        // The source gets a count of 3 so that a count copied along with the attribute could be
        // told from the clone's expected 1.
        att->count = 3;
    }
    // cloned and remove are the expected results: whether a clone comes back, and whether the
    // attachment is to be dropped from the carrier's clone.
    struct Case {
        const char* what;
        KvDbObjectId attribute;
        KvRfAssociativity::AssocTypes type;
        KvRfAssociativity::AssocEvents event;
        bool cloned;
        int remove;
    };
    // Only a held attribute that travels is cloned, and then for the copy and the internal push
    // but not for the external push. The default type keeps sharing the attribute, and the drop
    // type sets remove without cloning.
    const Case cases[] = {
        {"held, travels, copy", held, KvRfAssociativity::kAssocTravel, KvRfAssociativity::kCopy,
         true, 0},
        {"held, travels, internal push", held, KvRfAssociativity::kAssocTravel,
         KvRfAssociativity::kInternalPush, true, 0},
        {"held, travels, external push", held, KvRfAssociativity::kAssocTravel,
         KvRfAssociativity::kExternalPush, false, 0},
        {"held, shared", held, KvRfAssociativity::kAssocDefault, KvRfAssociativity::kCopy, false,
         0},
        {"held, dropped", held, KvRfAssociativity::kAssocDrop, KvRfAssociativity::kCopy, false, 1},
        {"unheld, travels", unheld, KvRfAssociativity::kAssocTravel, KvRfAssociativity::kCopy,
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own attachment and mapping, so neither a type nor an id pair from an
        // earlier case can affect it.
        AttrAttach attach{DbRef(c.attribute)};
        attach.setAssoc(c.event, c.type);
        KvDbIdMapping mapping;
        KvDbObject* clone = nullptr;
        int remove = 0;
        EXPECT_EQ(
            attach.cloneAttribute(clone, mapping, kvdbCurDwg(), nullptr, 0, remove, c.event, 0),
            KvMe::eOk);
        EXPECT_EQ(remove, c.remove);
        // Asserted, because the lines after it use the clone whenever the case expects one.
        ASSERT_EQ(clone != nullptr, c.cloned);
        if (!clone)
            continue;
        const DbRef cloneRef(clone->objectId());
        const TestAttribute* copy = attribute(cloneRef.objectId());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name, "held");
        EXPECT_EQ(copy->held, 1);
        EXPECT_EQ(copy->count, 1)
            << "used by the cloned attachment alone, whatever the source's count";
        // The clone must have joined the active holder's set, or its last removed use would not
        // erase it through the holder.
        EXPECT_TRUE(active()->holds(cloneRef));
        EXPECT_EQ(copy->ownerId(), KvRfORVOAPIAttHolder::activeHolderCache().objectId());
    }
    // An attachment whose attribute id is null has nothing to clone and must report a failure, not
    // a quiet success.
    AttrAttach gone{DbRef(KvDbObjectId())};
    KvDbIdMapping mapping;
    KvDbObject* clone = nullptr;
    int remove = 0;
    EXPECT_EQ(gone.cloneAttribute(clone, mapping, kvdbCurDwg(), nullptr, 0, remove,
                                  KvRfAssociativity::kCopy, 0),
              KvMe::eFailure);
}

TEST_F(Holder, BlockWriteCloneOfTheHolder) {
    KvRfORVOAPIAttHolder* holder = active();
    auto other = std::make_unique<KvDbDatabase>();
    KvDbIdMapping mapping;
    mapping.setDeepCloneContext(KvDb::kDcWblock);
    mapping.setOrigDb(kvdbCurDwg());
    mapping.setDestDb(other.get());
    // The holder is still empty, so makeClone returns before it uses the mapping; the same mapping
    // therefore serves the second call.
    EXPECT_EQ(holder->makeClone(mapping, kvdbCurDwg(), other.get()), KvMe::eOk);
    EXPECT_TRUE(KvRfORVOAPIAttHolder::holderCloneCache().isNull()) << "empty: nothing cloned";

    holder->addReference(DbRef(addAttribute(1)));
    EXPECT_EQ(holder->makeClone(mapping, kvdbCurDwg(), other.get()), KvMe::eOk);
    // The clone's id comes only through the cache, as makeClone returns just a status.
    const KvDbObjectId clone = KvRfORVOAPIAttHolder::holderCloneCache().objectId();
    ASSERT_FALSE(clone.isNull());
    // The clone must live in the destination drawing and have the holder's exact class, which is
    // what getHolderFromScope looks for there.
    EXPECT_EQ(clone.database(), other.get());
    EXPECT_EQ(clone.objectClass(), KvRfORVOAPIAttHolder::desc());
    // Cleared while the other drawing still exists, so that no cached id outlives the drawing it
    // points into.
    KvRfORVOAPIAttHolder::clearHolderCaches();
    EXPECT_TRUE(KvRfORVOAPIAttHolder::holderCloneCache().isNull());
}

TEST_F(Holder, BindTakesOverTheHeldAttributesOfAnotherDrawing) {
    auto source = std::make_unique<KvDbDatabase>();
    auto* sourceHolder = new KvRfORVOAPIAttHolder;
    ASSERT_NE(sourceHolder->addToDatabase(1, source.get()), nullptr);
    const KvDbObjectId a = addAttribute(1, "a", source.get());
    const KvDbObjectId b = addAttribute(1, "b", source.get());
    // addHeld fills the set without the protocol, so the source attributes are held without any
    // use being counted.
    sourceHolder->addHeld(DbRef(a));
    sourceHolder->addHeld(DbRef(b));
    // Closed here so that each case below can open it again for reading.
    sourceHolder->close();

    struct Case {
        KvDb::DeepCloneType context;
        bool mappedBefore;
        int taken;
    };
    // The source holds two attributes. Bind and insert-copy take both; the insert case has one
    // mapped beforehand and takes the other, 2 - 1 = 1. The last two contexts clone nothing and
    // still succeed.
    const Case cases[] = {
        {KvDb::kDcXrefBind, false, 2},      {KvDb::kDcInsert, true, 1},
        {KvDb::kDcInsertCopy, false, 2},    {KvDb::kDcCopy, false, 0},
        {KvDb::kDcSymTableMerge, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        // The caches still name the holder of the previous case's drawing, so they are cleared
        // before a new drawing replaces it.
        KvRfORVOAPIAttHolder::clearHolderCaches();
        korvsim::newDrawing();
        // active() opens the holder through a transaction, so each new drawing needs its own.
        kvdbTransactionManager()->startTransaction();
        KvDbIdMapping mapping;
        mapping.setDeepCloneContext(c.context);
        mapping.setOrigDb(source.get());
        mapping.setDestDb(kvdbCurDwg());
        if (c.mappedBefore)
            mapping.assign(KvDbIdPair(a, a, false));
        KvRfORVOAPIAttHolder* from = nullptr;
        ASSERT_EQ(kvdbOpenObject(from, sourceHolder->objectId(), KvDb::kForRead), Korv::eOk);
        KvRfORVOAPIAttHolder* holder = active();
        EXPECT_EQ(holder->xrefBind(*from, kvdbCurDwg(), source.get(), mapping), KvMe::eOk);
        from->close();
        // Asserted before the loop, which reads the set at each index below the expected number.
        ASSERT_EQ(holder->heldAttributes().length(), c.taken);
        for (int i = 0; i < c.taken; ++i) {
            const TestAttribute* clone = attribute(holder->heldAttributes().at(i).objectId());
            ASSERT_NE(clone, nullptr);
            EXPECT_EQ(clone->held, 1);
            // The entries must be clones in the current drawing, not references back into the
            // source drawing.
            EXPECT_EQ(clone->database(), kvdbCurDwg());
        }
        kvdbTransactionManager()->endTransaction();
    }
}

} // namespace
