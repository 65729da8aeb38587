/*
 * Tests the attribute and holder protocols on objects of a simulated drawing, with a double in
 * place of the geometry engine. The fixture keeps a transaction open for the whole test, because
 * the protocols reach objects through references that need one. Geometry references are bound to
 * resolvers whose status and paths the test chooses, and the double logs its calls and the inserts
 * it is retargeted to. Output variables mostly start at -1, so a 0 afterwards shows that the
 * method wrote it.
 */
#include "kvdbtrans.h"
#include "zel_attribute.h"
#include "zel_engine_front_double.h"
#include "zel_fieldless_attribute_testkit.h"
#include "zel_functable.h"
#include "zel_protocols.h"

#include <gtest/gtest.h>

#include <memory>

namespace attribute_protocols {

using zel_front_double::EngineFront;

// An attribute without fields, so that the use count and the held flag are all there is to
// observe.
class CountedAttribute : public ZelFieldlessAttribute<> {
public:
    CountedAttribute() : ZelFieldlessAttribute("Tester", "Counted") {}
};

// The protocols reach their objects through a transaction of the drawing.
class AttributeProtocols : public EngineFront {
protected:
    void SetUp() override {
        EngineFront::SetUp();
        mTrans = kvdbTransactionManager();
        // Started after the base setup and ended before the base teardown, so the transaction lies
        // wholly within the life of the simulated drawing.
        mTrans->startTransaction();
    }
    void TearDown() override {
        mTrans->endTransaction();
        EngineFront::TearDown();
    }
    static KvDbObjectId addAttribute(int held) {
        auto* att = new CountedAttribute;
        att->setHeld(held);
        KvDbObjectId id;
        EXPECT_EQ(kvdbCurDwg()->addKvDbObject(id, att), Korv::eOk);
        // Once added, the object belongs to the drawing, so it is closed and not deleted. It must
        // be closed before the protocols open it again through its id.
        att->close();
        return id;
    }
    // Looks at the object directly, so that a value set through the protocol is not confirmed by
    // the protocol alone.
    static const ZelAttribute* attribute(KvDbObjectId id) {
        return ZelAttribute::cast(DbRef(id).object());
    }
    KvDbTransactionManager* mTrans = nullptr;
    ZelAttXProtocol mAtt;
    ZelGeomAttHolderXProtocol mHolder;
};

// The count goes 0, 1, 0, -1, which shows that decRef does not stop at zero; setRefCount then
// overwrites it with 7. Setting the held flag twice still gives 1, as it is a flag and not a
// count.
TEST_F(AttributeProtocols, UseCountsHaveNoLowerBoundAndTheHeldFlagOnlySets) {
    const DbRef ref(addAttribute(0));
    EXPECT_EQ(mAtt.incRef(ref), KvMe::eOk);
    EXPECT_EQ(mAtt.refCount(ref), 1);
    EXPECT_EQ(mAtt.decRef(ref), KvMe::eOk);
    EXPECT_EQ(mAtt.decRef(ref), KvMe::eOk);
    EXPECT_EQ(mAtt.refCount(ref), -1);
    EXPECT_EQ(mAtt.setRefCount(ref, 7), KvMe::eOk);
    EXPECT_EQ(attribute(ref.objectId())->refCount(), 7);
    EXPECT_EQ(mAtt.isHeld(ref), 0);
    EXPECT_EQ(mAtt.setHeld(ref), KvMe::eOk);
    EXPECT_EQ(mAtt.setHeld(ref), KvMe::eOk);
    EXPECT_EQ(mAtt.isHeld(ref), 1);
    EXPECT_EQ(mAtt.isA(), nullptr) << "its class is never registered";
}

TEST_F(AttributeProtocols, ObjectsThatAreNoAttributesAreLeftAlone) {
    const DbRef line(korvsim::makeLine({0, 0, 0}, {1, 0, 0}));
    EXPECT_EQ(mAtt.incRef(line), KvMe::eFailure);
    EXPECT_EQ(mAtt.setHeld(line), KvMe::eFailure);
    // The readers have no status to return, so a line, like the null reference below, gives a
    // plain 0.
    EXPECT_EQ(mAtt.refCount(line), 0);
    EXPECT_EQ(mAtt.isHeld(DbRef()), 0);
}

// The resolver reports eNoEndPoints and supplies no path. getEntity and getHolder pass this on as
// success, while refocusToClone fails because it cannot work without a path.
TEST_F(AttributeProtocols, NoSubentityCountsAsSuccess) {
    const KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    const KvDbObjectId res = resolver(line);
    {
        zel_front_double::ZelFrontDoubleRes* r = nullptr;
        ASSERT_EQ(kvdbOpenObject(r, res, KvDb::kForWrite), Korv::eOk);
        // Set while the double is open for write; it is closed again before a reference is bound
        // to it.
        r->status = KvMe::eNoEndPoints;
        r->close();
    }
    std::unique_ptr<KvRfLine> ref(bound<KvRfLine>(res));
    DbRef__KvDbEntity entity;
    int count = -1;
    KvDbFullSubentPath* paths = nullptr;
    int direct = -1;
    EXPECT_EQ(mHolder.getEntity(ref.get(), entity, count, paths, direct), KvMe::eOk);
    EXPECT_EQ(paths, nullptr);
    int isSubentity = -1;
    DbRef holder;
    EXPECT_EQ(mHolder.getHolder(ref.get(), isSubentity, holder), KvMe::eOk);
    EXPECT_EQ(isSubentity, 0);
    // Without a path no holder is assigned, so the reference keeps its initial null.
    EXPECT_TRUE(holder.isNull());
    KvDbIdMapping map;
    EXPECT_EQ(mHolder.refocusToClone(ref.get(), map, KvDb::kDcCopy), KvMe::eFailure)
        << "no path to refocus";
}

// Both paths consist of a single object, so the holder is the entity itself in either case. The
// face differs in its subentity type alone, and that is what sets isSubentity.
TEST_F(AttributeProtocols, HolderOfWholeEntitiesAndOfSubentities) {
    const KvDbObjectId solid = korvsim::make3dSolid();
    const KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    struct Case {
        const char* what;
        KvDbObjectId entity;
        KvDbSubentId subent;
        int isSubentity;
    };
    const Case cases[] = {
        {"whole line", line, KvDbSubentId::kNull, 0},
        {"face", solid, KvDbSubentId(KvDb::kFaceSubentType, 1), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<KvRfGeom> ref(
            bound<KvRfGeom>(resolver(c.entity, {KvDbFullSubentPath(c.entity, c.subent)})));
        int isSubentity = -1;
        DbRef holder;
        // No assemblies application answers the mapping: the path stands.
        EXPECT_EQ(mHolder.getHolder(ref.get(), isSubentity, holder), KvMe::eOk);
        EXPECT_EQ(isSubentity, c.isSubentity);
        EXPECT_EQ(holder.objectId(), c.entity);
    }
}

// The mapping is registered as a plain function and cannot carry state, so the status it should
// answer with is passed through this global.
Zel::Status gDisplayStatus = Zel::eOk;
Zel::Status mapDisplay(const KvDbFullSubentPath&, KvDbFullSubentPath& mapped, char*) {
    // Empties the path even when a failure is returned, so a holder taken from it in spite of the
    // status would show up.
    mapped.objectIds().setLogicalLength(0);
    return gDisplayStatus;
}

// Three stages: the application without a mapping, where the path stands; a mapping that fails,
// whose status reaches the caller; and one that succeeds with an empty path.
TEST_F(AttributeProtocols, HolderFollowsTheAssemblyMapping) {
    const KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    std::unique_ptr<KvRfLine> ref(
        bound<KvRfLine>(resolver(line, {KvDbFullSubentPath(line, KvDbSubentId::kNull)})));
    int isSubentity = -1;
    DbRef holder;
    long assemblies = -1;
    ASSERT_EQ(ZelAppMgr::getAppId("Fathom_Assemblies", assemblies), Zel::eOk);
    // Registered, but no mapping yet.
    EXPECT_EQ(mHolder.getHolder(ref.get(), isSubentity, holder), KvMe::eOk);
    EXPECT_EQ(holder.objectId(), line);
    // Cleared by hand, because getHolder leaves the holder untouched when the mapping fails, and
    // the line from the call before would still be in it.
    holder = DbRef();
    ASSERT_EQ(registerImp_zelMapToDisplayStructure(&mapDisplay, assemblies), Zel::eOk);
    gDisplayStatus = Zel::eNotHandled;
    EXPECT_EQ(mHolder.getHolder(ref.get(), isSubentity, holder),
              static_cast<KvMe::Status>(Zel::eNotHandled));
    EXPECT_TRUE(holder.isNull());
    gDisplayStatus = Zel::eOk;
    EXPECT_EQ(mHolder.getHolder(ref.get(), isSubentity, holder), KvMe::eOk);
    EXPECT_TRUE(holder.isNull()) << "the mapped path holds no object";
}

TEST_F(AttributeProtocols, OtherObjectsAreNoGeometry) {
    const KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    std::unique_ptr<KvRfLine> ref(bound<KvRfLine>(resolver(line)));
    KvRxObject notGeometry;
    int equal = -1;
    int second = -1;
    // Comparing with a foreign object is a success with the answer "not equal", and both results
    // are written.
    EXPECT_EQ(mHolder.isEquivalentTo(ref.get(), &notGeometry, equal, &second), KvMe::eOk);
    EXPECT_EQ(equal, 0);
    EXPECT_EQ(second, 0);
    int fits = -1;
    EXPECT_EQ(mHolder.checkFit(ref.get(), &notGeometry, fits), KvMe::eOk);
    EXPECT_EQ(fits, 0);
    KvDbIdMapping map;
    EXPECT_EQ(mHolder.refocusToClone(&notGeometry, map, KvDb::kDcCopy), KvMe::eWrongKind);
    // A foreign object gets a different status from each of these methods: eTargetDeleted here,
    // eWrongKind from refocusToClone and eFailure from mapToAttHolder.
    EXPECT_EQ(mHolder.isValid(&notGeometry, nullptr), KvMe::eTargetDeleted);
    EXPECT_EQ(mHolder.mapToAttHolder(&notGeometry), KvMe::eFailure);
    int uses = -1;
    EXPECT_EQ(mHolder.usesResolver(ref.get(), ref->resolver().objectId(), uses), KvMe::eOk);
    EXPECT_EQ(uses, 1);
    // The line's id is not the id of the resolver that ref is bound to, so the same question now
    // gets 0.
    EXPECT_EQ(mHolder.usesResolver(ref.get(), line, uses), KvMe::eOk);
    EXPECT_EQ(uses, 0);
}

TEST_F(AttributeProtocols, RefocusRetargetsOnlyOntoClonedBlockReferences) {
    korvsim::makeBlock("PART");
    const KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "PART");
    const KvDbObjectId insert = korvsim::makeBlockReference("PART", {0, 0, 0});
    const KvDbObjectId copy = korvsim::makeBlockReference("PART", {5, 0, 0});
    KvDbObjectIdArray ids;
    // Path order runs from the outside in: first the insert, then the line within its block.
    ids.append(insert);
    ids.append(line);
    std::unique_ptr<KvRfLine> ref(
        bound<KvRfLine>(resolver(line, {KvDbFullSubentPath(ids, KvDbSubentId::kNull)})));

    KvDbIdMapping map;
    // Maps just the line, which is the end of the path and not an insert, so nothing is swapped.
    map.assign(KvDbIdPair(line, line, false));
    EXPECT_EQ(mHolder.refocusToClone(ref.get(), map, KvDb::kDcCopy), KvMe::eOk);
    // The log holds the one entity query and no retargeting.
    EXPECT_EQ(mXGeom.calls, std::vector<std::string>{"entity"}) << "left untouched";

    map.assign(KvDbIdPair(insert, copy, true));
    // With the insert mapped to copy, the path's one insert is replaced and the reference is
    // retargeted once to that list.
    EXPECT_EQ(mHolder.refocusToClone(ref.get(), map, KvDb::kDcCopy), KvMe::eOk);
    ASSERT_EQ(mXGeom.retargeted.length(), 1);
    EXPECT_EQ(mXGeom.retargeted.at(0).objectId(), copy);
    EXPECT_EQ(mXGeom.retargetFlag, 1);
}

TEST_F(AttributeProtocols, GroupManagerAndFilingOfTheReference) {
    const KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    std::unique_ptr<KvRfLine> ref(bound<KvRfLine>(resolver(line)));
    // Any object will do as manager here, since it is merely stored and compared.
    const DbRef manager(line);
    EXPECT_EQ(mHolder.setGroupManager(ref.get(), manager), KvMe::eOk);
    DbRef got;
    EXPECT_EQ(mHolder.getGroupManager(ref.get(), got), KvMe::eOk);
    EXPECT_EQ(got, manager);

    // The engine's reader finds the class by name and lets this protocol read the rest.
    delete KvRfGeom::desc()->addX(KvRfAttHolderXProtocol::desc(), &mHolder);
    KvDbTapeFiler tape;
    ASSERT_EQ(mHolder.dwgOutGeom(&tape, nullptr, ref.get()), KvMe::eOk);
    // Back to the start, so that reading begins with what dwgOutGeom wrote first.
    tape.rewind();
    KvRxObject* read = nullptr;
    EXPECT_EQ(KvRfAttHolderXProtocol::dwgIn(&tape, nullptr, read), KvMe::eOk);
    // Takes over the object the reader created, so it is freed even if an assertion below ends the
    // test.
    std::unique_ptr<KvRxObject> owned(read);
    ASSERT_NE(read, nullptr);
    // Fatal, because the casts below rely on the object being a geometry reference.
    ASSERT_TRUE(read->isKindOf(KvRfLine::desc()));
    EXPECT_EQ(static_cast<KvRfGeom*>(read)->resolver(), ref->resolver());
    EXPECT_EQ(static_cast<KvRfGeom*>(read)->groupManager(), manager);
    // The reader took exactly what was written. A leftover or an overrun would mean that the two
    // sides disagree about the fields.
    EXPECT_EQ(tape.readPosition(), tape.size());
    // The registered protocol is a member of this fixture, so it has to be taken out before the
    // fixture is destroyed, or the class would keep a dangling pointer.
    KvRfGeom::desc()->delX(KvRfAttHolderXProtocol::desc());
}

} // namespace attribute_protocols
