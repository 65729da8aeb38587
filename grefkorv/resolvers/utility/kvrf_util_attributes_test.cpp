// Attributes attached through the reference-utility object: on geometry references (through the
// holder protocol) and on database objects, with the attribute managers behind them.
#include "kvrf_util_imp.h"

#include "korvsim.h"
#include "kvmegeomprotocols.h"
#include "kvrf_associativity.h"
#include "kvrf_att_general_mgr.h"
#include "kvrf_att_testkit.h"
#include "kvrf_xutil_imp.h"

#include <gtest/gtest.h>

#include <memory>

namespace util_att_test {

// A geometry reference naming an entity, as the holder protocol below shows it.
class UtilAttGeom : public KvRfGeom {
public:
    // Adds the class members that desc() and the class tests rely on, paired with the definition
    // after the class; the fixture hangs the holder protocol on this class's desc().
    KVRX_DECLARE_MEMBERS(UtilAttGeom);
    // The only identity a reference has here: equality, fit, holder and validity are all worked
    // out from this id. It is null until a test sets it.
    KvDbObjectId entity;
    // Written by setGroupManager and handed back by getGroupManager. The tests also read it
    // directly to see whether an attach recorded a manager on the reference.
    DbRef manager;
};

KVRX_DEFINE_MEMBERS(UtilAttGeom, KvRfGeom)

class UtilAttGeomX : public KvRfAttHolderXProtocol {
public:
    // An unchecked downcast. It holds because the fixture adds this protocol to UtilAttGeom's
    // class alone, so the objects passed in are of that type.
    static const UtilAttGeom* g(const KvRxObject* o) { return static_cast<const UtilAttGeom*>(o); }
    // Names the whole entity: the count is 0 and the path array null, so the caller gets no
    // subentity paths to walk or free.
    KvMe::Status getEntity(const KvRxObject* geom, DbRef__KvDbEntity& entity, int& count,
                           KvDbFullSubentPath*& paths, int& direct) override {
        entity.setObjectId(g(geom)->entity);
        count = 0;
        paths = nullptr;
        direct = 1;
        return KvMe::eOk;
    }
    // The holder is the entity itself, not the reference object, so separate references to one
    // line lead to the same holder.
    KvMe::Status getHolder(const KvRxObject* geom, int& isSub, DbRef& holder) override {
        isSub = 0;
        holder = DbRef(g(geom)->entity);
        return KvMe::eOk;
    }
    KvMe::Status setGroupManager(KvRxObject* geom, DbRef manager) override {
        static_cast<UtilAttGeom*>(geom)->manager = manager;
        return KvMe::eOk;
    }
    KvMe::Status getGroupManager(const KvRxObject* geom, DbRef& manager) override {
        manager = g(geom)->manager;
        return KvMe::eOk;
    }
    // Two references are equal when their entity ids match, even if they are different objects.
    // The second result is optional, hence the null test before writing it.
    KvMe::Status isEquivalentTo(const KvRxObject* geom, const KvRxObject* other, int& equal,
                                int* second) override {
        equal = g(geom)->entity == g(other)->entity;
        if (second)
            *second = 0;
        return KvMe::eOk;
    }
    KvMe::Status checkFit(const KvRxObject* geom, const KvRxObject* other, int& fits) override {
        fits = g(geom)->entity == g(other)->entity;
        return KvMe::eOk;
    }
    // The copy is a new object that the receiver owns. Only the entity is carried over; its
    // manager starts out null.
    KvMe::Status copyGeom(const KvRxObject* geom, KvRxObject*& copy) override {
        auto* c = new UtilAttGeom;
        c->entity = g(geom)->entity;
        copy = c;
        return KvMe::eOk;
    }
    KvMe::Status releaseGeom(KvRxObject*) override { return KvMe::eOk; }
    KvMe::Status eraseGeom(KvRxObject*) override { return KvMe::eOk; }
    // A null id opens no object, so a reference that was never given an entity reports
    // eTargetDeleted just as an erased one does.
    KvMe::Status isValid(const KvRxObject* geom, KvRfContext*) override {
        KvDbObject* obj = DbRef(g(geom)->entity).object();
        return obj && !obj->isErased() ? KvMe::eOk : KvMe::eTargetDeleted;
    }
    KvMe::Status mapToAttHolder(KvRxObject*) override { return KvMe::eOk; }
    KvMe::Status unmapFromAttHolder(KvRxObject*) override { return KvMe::eOk; }
};

} // namespace util_att_test

namespace {

using namespace util_att_test;
using kvrf_att_testkit::AttFixture;

// Wires the protocols and the utility object around each test. The three members are registered by
// address, so they must be unhooked in TearDown, before the fixture object is destroyed.
class UtilAttributes : public AttFixture {
protected:
    void SetUp() override {
        AttFixture::SetUp();
        // addX returns the extension registered before, if there was one, and the delete frees it;
        // deleting null does nothing.
        delete UtilAttGeom::desc()->addX(KvRfAttHolderXProtocol::desc(), &mGeomX);
        delete RfUtilImp::desc()->addX(KvRfXUtil::desc(), &mXUtil);
        // Drops a manager left active by an earlier test, so attribute bookkeeping starts fresh
        // for this one.
        KvRfAttGeneralMgr::clearActiveManager();
        // After this the static RfUtil calls reach mUtil, which is why the tests can mix RfUtil::
        // and mUtil. calls and expect the same state behind both.
        RfUtil::setUtils(&mUtil);
    }
    // Undoes SetUp in reverse: the front lets go of mUtil first, then the extensions come off
    // their classes, and the base fixture goes last. What delX returns is not deleted, because the
    // extensions are members.
    void TearDown() override {
        RfUtil::setUtils(nullptr);
        RfUtilImp::desc()->delX(KvRfXUtil::desc());
        UtilAttGeom::desc()->delX(KvRfAttHolderXProtocol::desc());
        KvRfAttGeneralMgr::clearActiveManager();
        AttFixture::TearDown();
    }
    // Reads the use count kept by the test attribute itself, so a test can tell one attachment
    // from two.
    static int32_t uses(KvDbObjectId att) { return attribute(att)->count; }

    UtilAttGeomX mGeomX;
    KvRfXUtilImp mXUtil;
    RfUtilImp mUtil;
};

// Follows one attribute through attach, repeated attach, lookup from the object, lookup from the
// attribute, and detach.
TEST_F(UtilAttributes, AttributesOnAnObjectCountOneUseEach) {
    const DbRef line(korvsim::makeLine({0, 0, 0}, {1, 0, 0}));
    const DbRef att(addAttribute(1));
    ASSERT_EQ(RfUtil::attachObjAttribute(line, att, RfUtil::kAssocCopy), KvMe::eOk);
    ASSERT_EQ(RfUtil::attachObjAttribute(line, att, RfUtil::kAssocCopy), KvMe::eOk);
    EXPECT_EQ(uses(att.objectId()), 1) << "the same attribute twice is one attachment";
    DbRefKvMeValSet set;
    // Puts a stale entry in the set on purpose; if getObjAttributes only appended, the length
    // below would be 2.
    set.append(DbRef(line));
    ASSERT_EQ(RfUtil::getObjAttributes(line, set), KvMe::eOk);
    ASSERT_EQ(set.length(), 1) << "the set is cleared first";
    EXPECT_EQ(set.at(0), att);

    // The reverse lookup sorts holders into two lists. A line attached as a database object must
    // turn up among the objects and not among the geometry references.
    KvRxObjectKvMePtrArray geoms;
    DbRefKvMeValSet objects;
    ASSERT_EQ(RfUtil::getAttributeHolders(att, geoms, objects), KvMe::eOk);
    EXPECT_EQ(geoms.length(), 0);
    ASSERT_EQ(objects.length(), 1);
    EXPECT_EQ(objects.at(0), line);

    ASSERT_EQ(RfUtil::detachObjAttribute(line, att), KvMe::eOk);
    ASSERT_EQ(mUtil.getObjAttributes(line, set), KvMe::eOk);
    EXPECT_EQ(set.length(), 0);
}

// The carrier lives in a second database while the attribute is in the fixture's own. The database
// is declared first, so it is destroyed after the references that point into it.
TEST_F(UtilAttributes, AnObjectOfAnotherDrawing) {
    auto other = std::make_unique<KvDbDatabase>();
    const DbRef carrier(addAttribute(0, "carrier", other.get()));
    const DbRef att(addAttribute(1));
    ASSERT_EQ(mUtil.attachObjAttribute(carrier, att, RfUtil::kAssocCopy), KvMe::eOk);
    DbRefKvMeValSet set;
    ASSERT_EQ(mUtil.getObjAttributes(carrier, set), KvMe::eOk);
    ASSERT_EQ(set.length(), 1) << "its own drawing has no manager to add more";
    EXPECT_EQ(set.at(0), att);
    ASSERT_EQ(mUtil.detachObjAttribute(carrier, att), KvMe::eOk);
    // A count of 0 shows that the detach also reached the attribute's side, not just the carrier's
    // list.
    EXPECT_EQ(uses(att.objectId()), 0);
}

// Checks which status each refusal gives: a line used as an attribute, an erased target, and a
// null target, which is eFailure rather than eTargetDeleted.
TEST_F(UtilAttributes, ErasedObjectsAndAttributesWithoutTheProtocolAreRefused) {
    const DbRef line(korvsim::makeLine({0, 0, 0}, {1, 0, 0}));
    const DbRef other(korvsim::makeLine({0, 0, 0}, {2, 0, 0}));
    EXPECT_EQ(mUtil.attachObjAttribute(line, other, RfUtil::kAssocShare), KvMe::eNoAttProtocol);
    KvDbObject* obj = line.object();
    ASSERT_NE(obj, nullptr);
    ASSERT_EQ(obj->assertWriteEnabled(true, true), Korv::eOk);
    ASSERT_EQ(obj->erase(), Korv::eOk);
    // The attribute is a usable one, so the eTargetDeleted results below can come only from the
    // erased line.
    const DbRef att(addAttribute(0));
    DbRefKvMeValSet set;
    EXPECT_EQ(mUtil.attachObjAttribute(line, att, RfUtil::kAssocShare), KvMe::eTargetDeleted);
    EXPECT_EQ(mUtil.detachObjAttribute(line, att), KvMe::eTargetDeleted);
    EXPECT_EQ(mUtil.getObjAttributes(line, set), KvMe::eTargetDeleted);
    EXPECT_EQ(mUtil.getObjAttributes(DbRef(), set), KvMe::eFailure);
}

// Attaches through one reference and reads through others, which shows that the attribute belongs
// to the referenced entity and not to the reference object.
TEST_F(UtilAttributes, AttributesOnAGeometryReference) {
    const KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    UtilAttGeom geom;
    geom.entity = line;
    const DbRef att(addAttribute(1));
    ASSERT_EQ(RfUtil::attachPtrAttribute(&geom, att, RfUtil::kAssocShare), KvMe::eOk);
    EXPECT_FALSE(geom.manager.isNull()) << "the reference knows its manager";
    EXPECT_EQ(uses(att.objectId()), 1);

    // Another reference to the same geometry sees the attribute.
    UtilAttGeom same;
    same.entity = line;
    DbRefKvMeValSet set;
    ASSERT_EQ(RfUtil::getPtrAttributes(&same, set), KvMe::eOk);
    ASSERT_EQ(set.length(), 1);
    EXPECT_EQ(set.at(0), att);
    // A reference to a different line sees nothing. The set still held the attribute from the call
    // before, so length 0 also shows that it was emptied.
    UtilAttGeom elsewhere;
    elsewhere.entity = korvsim::makeLine({0, 0, 0}, {3, 0, 0});
    ASSERT_EQ(RfUtil::getPtrAttributes(&elsewhere, set), KvMe::eOk);
    EXPECT_EQ(set.length(), 0);

    KvRxObjectKvMePtrArray geoms;
    DbRefKvMeValSet objects;
    ASSERT_EQ(RfUtil::getAttributeHolders(att, geoms, objects), KvMe::eOk);
    ASSERT_EQ(geoms.length(), 1);
    // The returned reference is the caller's to delete; the unique_ptr frees it even if a later
    // assertion leaves the test.
    std::unique_ptr<KvRxObject> copy(geoms.at(0));
    EXPECT_EQ(static_cast<UtilAttGeom*>(copy.get())->entity, line);
    EXPECT_EQ(objects.length(), 0);

    ASSERT_EQ(RfUtil::detachPtrAttribute(&geom, att), KvMe::eOk);
    // Reads through the other reference again: a detach made through geom must be visible there
    // too.
    ASSERT_EQ(RfUtil::getPtrAttributes(&same, set), KvMe::eOk);
    EXPECT_EQ(set.length(), 0);

    // A reference without the holder protocol carries nothing.
    KvRfLine plain;
    EXPECT_EQ(mUtil.attachPtrAttribute(&plain, att, RfUtil::kAssocShare), KvMe::eFailure);
    EXPECT_EQ(mUtil.getPtrAttributes(&plain, set), KvMe::eFailure);
    EXPECT_EQ(mUtil.detachPtrAttribute(&plain, att), KvMe::eFailure);
    // Nor does one whose target is gone.
    UtilAttGeom gone;
    EXPECT_EQ(mUtil.attachPtrAttribute(&gone, att, RfUtil::kAssocShare), KvMe::eTargetDeleted);
}

// Builds the associativity for each attach kind and compares the type it reports for four events.
// Only the share kind differs between events: it is stored as 2, yet an external pull reports 1.
TEST_F(UtilAttributes, TheAssociativityOfEachKind) {
    struct Case {
        KvRfORVOAPIAttXProtocol::AttrAssocType kind;
        int stored;
        int pull; // event 1 reports a stored 2 as 1
    } cases[] = {
        {KvRfORVOAPIAttXProtocol::kAssocNone, 4, 4},
        {KvRfORVOAPIAttXProtocol::kAssocCopy, 1, 1},
        {KvRfORVOAPIAttXProtocol::kAssocShare, 2, 1},
    };
    for (const Case& c : cases) {
        // buildAssociativity hands back a raw pointer that the unique_ptr takes over, so each pass
        // of the loop frees its own object.
        KvRfAssociativity* made = nullptr;
        ASSERT_EQ(buildAssociativity(c.kind, made, nullptr), KvMe::eOk);
        std::unique_ptr<KvRfAssociativity> assoc(made);
        EXPECT_EQ(assoc->getAssocType(KvRfAssociativity::kCopy), c.stored) << c.kind;
        EXPECT_EQ(assoc->getAssocType(KvRfAssociativity::kExternalPush), c.stored) << c.kind;
        EXPECT_EQ(assoc->getAssocType(KvRfAssociativity::kInternalPush), c.stored) << c.kind;
        EXPECT_EQ(assoc->getAssocType(KvRfAssociativity::kExternalPull), c.pull) << c.kind;
    }
}

} // namespace
