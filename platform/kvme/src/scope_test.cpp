#include "korvsim.h"
#include "kvdb.h"
#include "kvdbfiler.h"
#include "kvmedbref_typed.h"
#include "kvmeprotocol.h"
#include "kvmescope.h"
#include "kvmesim.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct EngineAttributes : testing::Test {
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
    }
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        kvmesim::reset();
    }
};

TEST_F(EngineAttributes, TheScopeWalkTakesEngineObjectsErasedOnesToo) {
    const KvDbObjectId scope = KvMeScope::scope();
    korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    std::vector<KvDbObjectId> made;
    for (int i = 0; i < 2; ++i) {
        auto* obj = new KvMeScope; // any engine object
        ASSERT_NE(obj->addToDatabase(1), nullptr);
        made.push_back(obj->objectId());
        if (i == 1)
            obj->erase();
        obj->close();
    }
    KvMeScope* opened = nullptr;
    ASSERT_EQ(kvdbOpenObject(opened, scope, KvDb::kForRead), Korv::eOk);
    std::vector<KvDbObjectId> walked;
    for (KvMeScopeIterator it(opened); !it.done(); it.next())
        walked.push_back(it.objectId());
    opened->close();
    EXPECT_EQ(walked, made) << "neither the line nor the scope itself";
    KvMeScopeIterator none(nullptr);
    EXPECT_TRUE(none.done());
    EXPECT_TRUE(none.objectId().isNull());
}

TEST_F(EngineAttributes, ReferenceSetsFileTheirMembers) {
    DbRefKvMeValSet set;
    set.append(DbRef(korvsim::makeLine({0, 0, 0}, {1, 0, 0})));
    set.append(DbRef());
    for (int type : {KvDb::kFileFiler, KvDb::kUndoFiler, KvDb::kDeepCloneFiler}) {
        SCOPED_TRACE(type);
        KvDbTapeFiler tape(type);
        ASSERT_EQ(set.dwgOutFields(&tape), Korv::eOk);
        EXPECT_EQ(tape.size(), 3u);
        tape.rewind();
        DbRefKvMeValSet read;
        read.append(DbRef());
        EXPECT_EQ(read.dwgInFields(&tape), Korv::eOk);
        EXPECT_EQ(read, set);
    }
    KvDbTapeFiler shortTape;
    shortTape.writeUInt32(1000000);
    shortTape.rewind();
    DbRefKvMeValSet read;
    EXPECT_EQ(read.dwgInFields(&shortTape), Korv::eEndOfObject);
    EXPECT_TRUE(read.isEmpty());
}

TEST_F(EngineAttributes, ProtocolBasesAnswerNotSupported) {
    KvRfORVOAPIAttXProtocol att;
    EXPECT_EQ(att.incRef(DbRef()), KvMe::eNotSupported);
    EXPECT_EQ(att.refCount(DbRef()), 0);
    KvRfAttHolderXProtocol holder;
    int isSubentity = -1;
    DbRef held(KvMeScope::scope());
    EXPECT_EQ(holder.getHolder(nullptr, isSubentity, held), KvMe::eNotSupported);
    EXPECT_EQ(isSubentity, 0);
    EXPECT_TRUE(held.isNull());
    EXPECT_EQ(KvRfORVOAPIAttXProtocol::getCopyAssoc(KvRfORVOAPIAttXProtocol::kAssocNone), 4);
    EXPECT_EQ(KvRfORVOAPIAttXProtocol::getExtPullAssoc(KvRfORVOAPIAttXProtocol::kAssocCopy), 1);
    EXPECT_EQ(KvRfORVOAPIAttXProtocol::getIntPushAssoc(KvRfORVOAPIAttXProtocol::kAssocShare), 2);
}

TEST_F(EngineAttributes, FilingOfReferencesCarryingAttributes) {
    KvDbTapeFiler tape;
    EXPECT_EQ(KvRfAttHolderXProtocol::dwgOut(&tape, nullptr, nullptr), KvMe::eInvalidInput);
    tape.writeString("KvDbLine");
    tape.rewind();
    KvRxObject* geom = &tape;
    EXPECT_EQ(KvRfAttHolderXProtocol::dwgIn(&tape, nullptr, geom), KvMe::eInvalidInput);
    EXPECT_EQ(geom, nullptr);
    // A reference class without the protocol reads nothing further.
    KvDbTapeFiler line;
    KvRfGeom ref;
    ASSERT_EQ(KvRfAttHolderXProtocol::dwgOut(&line, nullptr, &ref), KvMe::eOk);
    line.rewind();
    EXPECT_EQ(KvRfAttHolderXProtocol::dwgIn(&line, nullptr, geom), KvMe::eNotSupported);
    EXPECT_EQ(geom, nullptr);
}

TEST_F(EngineAttributes, ProtocolChangesAreCounted) {
    const unsigned long before = kvrxProtocolGeneration();
    KvRfORVOAPIAttXProtocol att;
    EXPECT_EQ(KvRxObject::desc()->addX(KvRfORVOAPIAttXProtocol::desc(), &att), nullptr);
    EXPECT_NE(kvrxProtocolGeneration(), before);
    const unsigned long added = kvrxProtocolGeneration();
    EXPECT_EQ(KvRxObject::desc()->delX(KvRfORVOAPIAttXProtocol::desc()), &att);
    EXPECT_NE(kvrxProtocolGeneration(), added);
}

} // namespace
