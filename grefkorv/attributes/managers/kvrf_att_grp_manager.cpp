/*
 * Keeps the attributes attached to one carrier and takes them through erase, undo, cloning, filing
 * and read. The shared base owns the attachment list and mirrors each attach and detach in the
 * reference counts of the active holder object; the concrete managers add what they are attached
 * to, a private geometry copy or an object reference. For cloning, objectCopied queues a manager
 * with the general manager, makeClone copies it with its attachments, and finalizeClone points the
 * copy at the cloned carrier. Reading takes two steps: dwgInFields parks the lists of earlier
 * builds, and postRestore turns them into attachments. A separate legacy class keeps a plain
 * attribute set and takes no part in the counting.
 */
#include "kvrf_att_grp_manager.h"

#include "kvdb.h"
#include "kvgref_editor_reactor.h"
#include "kvgref_master.h"
#include "kvmeclone.h"
#include "kvmeprotocol.h"
#include "kvmescope.h"
#include "kvmeservice.h"
#include "kvrf_att_general_mgr.h"
#include "kvrf_att_holder.h"
#include "kvrf_attr_reactor.h"

#include <memory>
#include <new>

// The base is registered as abstract and without a DXF name, the three other classes as creatable
// ones with a name. KvRfAttGroupMgr hangs directly under KvMeObject, so a cast to
// KvRfAttGrpManager does not accept it.
KVGREF_RX_DEFINE_CLASS(KvRfAttGrpManager, KvMeObject, 0, KVGREF_RX_ABSTRACT, KVGREF_RX_NO_DXF)
KVGREF_RX_DEFINE_INITIALIZER(KvRfAttGrpManager, KvMeObject, KVGREF_RX_NO_DXF)
KVGREF_RX_DEFINE_CLASS(KvRfGeomAttGroupMgr, KvRfAttGrpManager, 0, KVGREF_RX_NEW, "KVRFGMATTMGR")
KVGREF_RX_DEFINE_INITIALIZER(KvRfGeomAttGroupMgr, KvRfAttGrpManager, "KVRFGMATTMGR")
KVGREF_RX_DEFINE_CLASS(KvRfObjAttGroupMgr, KvRfAttGrpManager, 0, KVGREF_RX_NEW, "KVRFOBJATTMGR")
KVGREF_RX_DEFINE_INITIALIZER(KvRfObjAttGroupMgr, KvRfAttGrpManager, "KVRFOBJATTMGR")
KVGREF_RX_DEFINE_CLASS(KvRfAttGroupMgr, KvMeObject, 0, KVGREF_RX_NEW, "KVRFATTMGR")
KVGREF_RX_DEFINE_INITIALIZER(KvRfAttGroupMgr, KvMeObject, "KVRFATTMGR")

KvRfAttHolderXProtocol* kvrfAttHolderProtocol(const KvRxObject* geom) {
    if (!geom)
        return nullptr;
    // The extension found is checked against the protocol class before the static_cast, so an
    // object of another kind gives null instead of a wrongly typed pointer. Callers have to test
    // for null, which also covers a null geometry.
    KvRxObject* x = geom->queryX(KvRfAttHolderXProtocol::desc());
    return x && x->isA() && x->isKindOf(KvRfAttHolderXProtocol::desc())
               ? static_cast<KvRfAttHolderXProtocol*>(x)
               : nullptr;
}

namespace {

// The looked-up pair of an id (no value, flags 0, 0, 1); false when the mapping has none.
bool lookUp(const KvDbIdMapping& mapping, KvDbObjectId id, KvDbObjectId& value) {
    KvDbIdPair pair(id, KvDbObjectId(), false, false, true);
    if (!mapping.compute(pair))
        return false;
    // value is written on success alone, so a caller's variable keeps its content when the mapping
    // has no entry.
    value = pair.value();
    return true;
}

// An attribute counts as gone when its reference yields no object, when it is erased, or when its
// erase status was toggled while it is open.
bool attributeGone(const DbRef& attribute) {
    KvDbObject* obj = attribute.object();
    return !obj || obj->isErased() || obj->isEraseStatusToggled();
}

// Whether the engine's transaction manager is undoing.
bool engineUndoing() {
    return KvMeService::service()->transactionMgr()->state() == KvMeTransactionMgr::kUndoing;
}

} // namespace

// ---- the abstract manager ----

KvRfAttGrpManager::KvRfAttGrpManager() = default;

KvRfAttGrpManager::~KvRfAttGrpManager() = default;

// The base has no carrier reference to move, so there is nothing to do; both concrete managers
// override this.
KvMe::Status KvRfAttGrpManager::finalizeClone(KvDbIdMapping&, KvDb::DeepCloneType) {
    return KvMe::eOk;
}

// Returns the number of attachments, not a strict 0 or 1: three attachments give 3. Callers may
// test it for zero or nonzero only.
int KvRfAttGrpManager::holderIsValid() const {
    return mAttachments.length();
}

// Returns null when memory runs out, so the caller must test the pointer before reading the set
// and delete it afterwards.
const DbRefKvMeValSet* KvRfAttGrpManager::getAttributes() const {
    auto* set = new (std::nothrow) DbRefKvMeValSet;
    if (set)
        for (int i = 0; i < mAttachments.length(); ++i)
            set->append(mAttachments.at(i).getAttribute());
    return set;
}

// Gives the position of the first match, or -1. Zero is a valid position, so the result must be
// compared with 0 and not used as a truth value.
int KvRfAttGrpManager::lookupAttribute(const DbRef& attribute) const {
    for (int i = 0; i < mAttachments.length(); ++i)
        if (mAttachments.at(i) == attribute)
            return i;
    return -1;
}

KvMe::Status KvRfAttGrpManager::addAttribute(const DbRef& attribute) {
    // Without an explicit associativity the attachment gets kAssocTravel.
    return addAttribute(attribute, KvRfAssociativity(KvRfAssociativity::kAssocTravel));
}

KvMe::Status KvRfAttGrpManager::addAttribute(const DbRef& attribute,
                                             const KvRfAssociativity& assoc) {
    assertWriteEnabled(true, true);
    // Attaching twice is no error, but the second call changes nothing: the existing attachment
    // keeps its associativity and the holder gets no second reference.
    if (lookupAttribute(attribute) >= 0)
        return KvMe::eOk;
    AttrAttach attach(attribute);
    attach.setAssoc(assoc);
    DbRef holderRef;
    // The holder's reference is added together with the attachment. When there is no active
    // holder, the attribute is still attached and eOk returned, just without being counted.
    if (KvRfORVOAPIAttHolder::getActiveHolder(holderRef) == KvMe::eOk)
        if (auto* holder = KvRfORVOAPIAttHolder::cast(holderRef.object()))
            holder->addReference(attribute);
    mAttachments.append(attach);
    return KvMe::eOk;
}

KvMe::Status KvRfAttGrpManager::removeAttribute(const DbRef& attribute) {
    assertWriteEnabled(true, true);
    int at = lookupAttribute(attribute);
    // An attribute that is not attached must return here, before the holder is touched, or a
    // reference this manager never added would be taken away.
    if (at < 0)
        return KvMe::eOk;
    DbRef holderRef;
    if (KvRfORVOAPIAttHolder::getActiveHolder(holderRef) == KvMe::eOk)
        if (auto* holder = KvRfORVOAPIAttHolder::cast(holderRef.object()))
            holder->removeReference(attribute);
    mAttachments.removeAtIndex(at);
    return KvMe::eOk;
}

KvMe::Status KvRfAttGrpManager::purgeErasedAtts() {
    // Walks backward so that a removal moves entries already visited: with four entries, removing
    // index 2 shifts the old index 3 down to 2, and the loop goes on with 1. Write access is
    // asserted when an entry really goes, so a sweep that finds nothing leaves the manager
    // unmodified.
    for (int i = mAttachments.length() - 1; i >= 0; --i)
        if (attributeGone(mAttachments.at(i).getAttribute())) {
            assertWriteEnabled(true, true);
            mAttachments.removeAtIndex(i);
        }
    return KvMe::eOk;
}

Korv::ErrorStatus KvRfAttGrpManager::subErase(bool erasing) {
    assertWriteEnabled(true, true);
    Korv::ErrorStatus es = KvMeObject::subErase(erasing);
    DbRef holderRef;
    if (KvRfORVOAPIAttHolder::getActiveHolder(holderRef) == KvMe::eOk)
        if (auto* holder = KvRfORVOAPIAttHolder::cast(holderRef.object()))
            for (int i = 0; i < mAttachments.length(); ++i) {
                // Erasing gives back one reference per attachment and unerasing takes it again.
                // The attachments themselves stay in the list, which is what makes the unerase
                // possible.
                if (erasing)
                    holder->removeReference(mAttachments.at(i).getAttribute());
                else
                    holder->addReference(mAttachments.at(i).getAttribute());
            }
    return es;
}

// Looks at both the engine's transaction manager and the object's own undo state. While either is
// undoing, the concrete managers return from subErase at once, so holder counts and geometry are
// not changed a second time by the erase.
bool KvRfAttGrpManager::skipsErase() const {
    return engineUndoing() || isUndoing();
}

int KvRfAttGrpManager::purgeErased(DbRefKvMeValSet& attributes) {
    if (isErased())
        return 0;
    // Dead attributes go first, so that holderIsValid judges what is left. A manager with two live
    // attachments whose carrier has become invalid then returns 1 and hands over both attributes;
    // one that is still valid returns 0 and adds nothing.
    purgeErasedAtts();
    if (holderIsValid())
        return 0;
    for (int i = 0; i < mAttachments.length(); ++i)
        attributes.add(mAttachments.at(i).getAttribute());
    return 1;
}

KvMe::Status KvRfAttGrpManager::makeClone(KvDbObject*& clone, KvDbIdMapping& mapping,
                                          KvDbDatabase* database, KvDbDatabase* other,
                                          int flag) const {
    clone = nullptr;
    // holderDbRef returns a new object, so the unique_ptr frees it on every return path below.
    std::unique_ptr<const DbRef> holder(holderDbRef());
    auto event = getCloneAssocEvent(static_cast<int>(mapping.deepCloneContext()));
    // The holder is cloned along with the manager only if the reference is set and the holder is
    // not already found in a group manager.
    bool holderToo = holder && !holder->isNull() &&
                     !KvRfAttGeneralMgr::isResolverInAGroupManager(holder->objectId());
    Korv::ErrorStatus es = Korv::eOk;
    switch (event) {
    // Copies that stay inside go to the scope of the target database, which has to be open during
    // the cloning. The external events use wblock cloning with no owner given. For other events
    // the method returns eOk with clone still null, so a caller cannot take eOk as proof that a
    // clone exists.
    case KvRfAssociativity::kCopy:
    case KvRfAssociativity::kInternalPush: {
        KvMeScope* scope = nullptr;
        if (kvdbOpenObject(scope, KvMeScope::scope(database), KvDb::kForRead) != Korv::eOk)
            return KvMe::eFailure;
        es = DbUtil::deepCloneSelf(this, scope, clone, mapping, false);
        if (holderToo)
            es = DbUtil::deepCloneReferencedObject(holder->objectId(), scope, mapping, false);
        scope->close();
        break;
    }
    case KvRfAssociativity::kExternalPull:
    case KvRfAssociativity::kExternalPush:
        es = DbUtil::wblockCloneSelf(this, nullptr, clone, mapping, false);
        if (holderToo)
            es = DbUtil::wblockCloneReferencedObject(holder->objectId(), nullptr, mapping, false);
        break;
    default:
        return KvMe::eOk;
    }
    // A failed cloning of the attachments is a failed clone too.
    KvMe::Status attached = KvMe::eOk;
    // The attachments are handled while the clone is still open, because cloneAttributes may have
    // to write to it.
    if (clone)
        if (auto* mgr = KvRfAttGrpManager::cast(clone))
            attached = cloneAttributes(mgr, mapping, database, other, flag, event);
    // On failure the clone is closed and the caller's pointer set to null. On success it is closed
    // as well but the pointer stays set: it tells that a clone was made, not that it is still
    // open.
    if (es != Korv::eOk || attached != KvMe::eOk) {
        if (clone)
            clone->close();
        clone = nullptr;
        return KvMe::eFailure;
    }
    if (clone)
        clone->close();
    return KvMe::eOk;
}

KvMe::Status KvRfAttGrpManager::cloneAttributes(KvRfAttGrpManager* clone, KvDbIdMapping& mapping,
                                                KvDbDatabase* database, KvDbDatabase* other,
                                                int flag,
                                                KvRfAssociativity::AssocEvents event) const {
    // Iterates over a copy of the list while entries are removed from the clone's own list. Going
    // backward keeps the two in step: a removal at i shifts only higher positions, so every lower
    // index still names the same attachment in both lists.
    AttrAttachKvMeValArray attachments(clone->mAttachments);
    for (int i = attachments.length() - 1; i >= 0; --i) {
        KvDbObject* attClone = nullptr;
        int remove = 0;
        KvMe::Status st = attachments.at(i).cloneAttribute(attClone, mapping, database, other, flag,
                                                           remove, event, 0);
        // The first failure ends the loop; removals already made at higher indices are not taken
        // back, and makeClone reports the whole clone as failed.
        if (st != KvMe::eOk)
            return st;
        if (remove) {
            clone->assertWriteEnabled(true, true);
            clone->mAttachments.removeAtIndex(i);
        }
    }
    return KvMe::eOk;
}

KvMe::Status KvRfAttGrpManager::postRestore() {
    assertWriteEnabled(true, true);
    // Lists of earlier builds hold bare attributes, so the associativity is chosen by origin:
    // kAssocDrop for builds below kGrefAttVersion4, kAssocDefault for that build itself. Going
    // through addAttribute skips duplicates and adds the holder references, and clearing each set
    // makes a second call harmless.
    if (!mLegacyBelow4.isEmpty()) {
        for (int i = 0; i < mLegacyBelow4.length(); ++i)
            addAttribute(mLegacyBelow4.at(i), KvRfAssociativity(KvRfAssociativity::kAssocDrop));
        mLegacyBelow4.clear();
    }
    if (!mLegacy4.isEmpty()) {
        for (int i = 0; i < mLegacy4.length(); ++i)
            addAttribute(mLegacy4.at(i), KvRfAssociativity(KvRfAssociativity::kAssocDefault));
        mLegacy4.clear();
    }
    return KvMe::eOk;
}

Korv::ErrorStatus KvRfAttGrpManager::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvMeObject::dwgOutFields(filer))
        return es;
    mAttachments.dwgOutFields(filer);
    int type = filer->filerType();
    // Both clone filers tell the editor reactor that a manager was cloned; file and undo filing
    // leave that flag alone.
    if (type == KvDb::kDeepCloneFiler || type == KvDb::kWblockCloneFiler)
        KvGrefEditorReactor::setResolverCloned(1);
    return Korv::eOk;
}

Korv::ErrorStatus KvRfAttGrpManager::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvMeObject::dwgInFields(filer))
        return es;
    // Only a drawing file can hold an older layout. Undo and clone filers read back what
    // dwgOutFields has just written, which is the attachment array, so the version must not be
    // consulted for them.
    if (filer->filerType() != KvDb::kFileFiler) {
        mAttachments.dwgInFields(filer);
        return Korv::eOk;
    }
    uint16_t build = KvGrefMaster::databaseVersion(database()).build();
    if (build < kGrefAttVersion4.build())
        mLegacyBelow4.dwgInFields(filer);
    else if (build == kGrefAttVersion4.build())
        mLegacy4.dwgInFields(filer);
    else
        mAttachments.dwgInFields(filer);
    return Korv::eOk;
}

// ---- the geometry manager ----

KvRfGeomAttGroupMgr::KvRfGeomAttGroupMgr() = default;

KvRfGeomAttGroupMgr::~KvRfGeomAttGroupMgr() {
    if (!mGeom)
        return;
    // The protocol gets to release the geometry before the object is deleted, so this order must
    // be kept. setGeomRef does the same when it replaces a copy.
    if (KvRfAttHolderXProtocol* x = kvrfAttHolderProtocol(mGeom))
        x->releaseGeom(mGeom);
    delete mGeom;
}

KvMe::Status KvRfGeomAttGroupMgr::mapToAttHolder(KvRxObject* geom) {
    if (KvRfAttHolderXProtocol* x = kvrfAttHolderProtocol(geom))
        x->mapToAttHolder(geom);
    return KvMe::eOk;
}

KvMe::Status KvRfGeomAttGroupMgr::unmapFromAttHolder(KvRxObject* geom) {
    if (KvRfAttHolderXProtocol* x = kvrfAttHolderProtocol(geom))
        x->unmapFromAttHolder(geom);
    return KvMe::eOk;
}

KvMe::Status KvRfGeomAttGroupMgr::setGeomRef(const KvRxObject* geom) {
    assertWriteEnabled(true, true);
    if (!geom)
        return KvMe::eWrongKind;
    KvRfAttHolderXProtocol* x = kvrfAttHolderProtocol(geom);
    if (!x)
        return KvMe::eFailure;
    // The manager keeps its own copy and the caller keeps geom. The copy is made before the old
    // one is freed, so a failed copy leaves the current geometry in place, and passing the
    // manager's own geometry is fine too.
    KvRxObject* copy = nullptr;
    KvMe::Status st = x->copyGeom(geom, copy);
    if (!copy)
        return KvMe::eFailure;
    if (mGeom) {
        if (KvRfAttHolderXProtocol* old = kvrfAttHolderProtocol(mGeom))
            old->releaseGeom(mGeom);
        delete mGeom;
    }
    mGeom = copy;
    return st;
}

KvMe::Status KvRfGeomAttGroupMgr::checkFit(const KvRxObject* geom, int& fits) const {
    fits = 0;
    KvRfAttHolderXProtocol* x = kvrfAttHolderProtocol(mGeom);
    if (!x)
        return KvMe::eFailure;
    KvMe::Status valid = x->isValid(mGeom, nullptr);
    // A deleted target is an answer, not an error: it returns eOk with fits still 0, so a search
    // over many managers can go on. Other failures are passed to the caller.
    if (valid != KvMe::eOk)
        return valid == KvMe::eTargetDeleted ? KvMe::eOk : valid;
    KvMe::Status st = x->checkFit(mGeom, geom, fits);
    return st == KvMe::eTargetDeleted ? KvMe::eOk : st;
}

// Without geometry or protocol the result is a null reference, not a null pointer; a null pointer
// means that memory ran out. The subentity flag is of no use here and is dropped.
const DbRef* KvRfGeomAttGroupMgr::holderDbRef() const {
    auto* ref = new (std::nothrow) DbRef;
    if (ref)
        if (KvRfAttHolderXProtocol* x = kvrfAttHolderProtocol(mGeom)) {
            int isSubentity = 0;
            x->getHolder(mGeom, isSubentity, *ref);
        }
    return ref;
}

// Stricter than the base: the geometry must still be valid and at least one attribute attached, so
// a manager with live geometry and an empty list counts as dead in the sweep.
int KvRfGeomAttGroupMgr::holderIsValid() const {
    KvRfAttHolderXProtocol* x = kvrfAttHolderProtocol(mGeom);
    return x && x->isValid(mGeom, nullptr) == KvMe::eOk && mAttachments.length() > 0 ? 1 : 0;
}

void KvRfGeomAttGroupMgr::objectCopied() {
    DbRef__KvRfAttGeneralMgr general;
    if (KvRfAttGeneralMgr::getActiveManager(general) != KvMe::eOk)
        return;
    // The manager queues itself by its object id; without an active general manager nothing is
    // queued.
    if (KvRfAttGeneralMgr* mgr = general.object())
        mgr->addToBeCopiedGeomGroupManager(DbRef(objectId()));
}

KvMe::Status KvRfGeomAttGroupMgr::finalizeClone(KvDbIdMapping& mapping, KvDb::DeepCloneType type) {
    // The geometry still refers to the source carrier after cloning; the protocol moves this
    // manager's copy over to the cloned one with the help of the mapping.
    if (KvRfAttHolderXProtocol* x = kvrfAttHolderProtocol(mGeom))
        x->refocusToClone(mGeom, mapping, type);
    return KvMe::eOk;
}

Korv::ErrorStatus KvRfGeomAttGroupMgr::subErase(bool erasing) {
    if (skipsErase())
        return Korv::eOk;
    Korv::ErrorStatus es = KvRfAttGrpManager::subErase(erasing);
    // The geometry is erased after the base has succeeded, and unerasing makes no matching call to
    // the protocol.
    if (es == Korv::eOk && erasing)
        if (KvRfAttHolderXProtocol* x = kvrfAttHolderProtocol(mGeom))
            x->eraseGeom(mGeom);
    return es;
}

Korv::ErrorStatus KvRfGeomAttGroupMgr::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvRfAttGrpManager::dwgOutFields(filer))
        return es;
    // Undo records carry no geometry. dwgInFields leaves at the same point, so the reader does not
    // run past the record and the current geometry stays as it is.
    if (filer->filerType() == KvDb::kUndoFiler)
        return Korv::eOk;
    if (KvRfAttHolderXProtocol* x = kvrfAttHolderProtocol(mGeom))
        x->dwgOutGeom(filer, nullptr, mGeom);
    return Korv::eOk;
}

Korv::ErrorStatus KvRfGeomAttGroupMgr::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvRfAttGrpManager::dwgInFields(filer))
        return es;
    if (filer->filerType() == KvDb::kUndoFiler)
        return Korv::eOk;
    KvRxObject* read = nullptr;
    // Files up to and including kGrefAttVersion5 hold the older KvRfGeom form; newer files and the
    // other filers go through the protocol's reader.
    if (filer->filerType() != KvDb::kFileFiler ||
        KvGrefMaster::databaseVersion(database()).build() > kGrefAttVersion5.build()) {
        KvRfAttHolderXProtocol::dwgIn(filer, nullptr, read);
    } else {
        KvRfGeom* old = nullptr;
        KvRfGeom::dwgInFields(filer, nullptr, old);
        read = old;
    }
    // If nothing was read, the previous geometry is kept rather than replaced by null.
    if (read) {
        delete mGeom;
        mGeom = read;
    }
    return Korv::eOk;
}

// ---- the object manager ----

KvRfObjAttGroupMgr::KvRfObjAttGroupMgr() = default;

KvRfObjAttGroupMgr::KvRfObjAttGroupMgr(const DbRef& object) : mObject(object) {}

void KvRfObjAttGroupMgr::clearGeomGrpMgrs() {
    assertWriteEnabled(true, true);
    mGeomMgrs.clear();
}

void KvRfObjAttGroupMgr::addGeomGrpMgr(const DbRef& manager) {
    assertWriteEnabled(true, true);
    mGeomMgrs.add(manager);
}

void KvRfObjAttGroupMgr::removeGeomGrpMgr(const DbRef& manager) {
    assertWriteEnabled(true, true);
    mGeomMgrs.removeAt(mGeomMgrs.find(manager));
}

KvMe::Status KvRfObjAttGroupMgr::checkFit(const DbRef& object, int& fits) const {
    fits = mObject.isEqualTo(object) ? 1 : 0;
    return KvMe::eOk;
}

const DbRef* KvRfObjAttGroupMgr::holderDbRef() const {
    return new (std::nothrow) DbRef(mObject);
}

int KvRfObjAttGroupMgr::holderIsValid() const {
    if (mObject.isNull())
        return 0;
    KvDbObject* obj = mObject.object();
    if (!obj || obj->isErased())
        return 0;
    // The object must exist and be unerased, but it needs no attributes of its own: no attachments
    // and one listed geometry manager still gives 1.
    return mAttachments.length() > 0 || mGeomMgrs.length() > 0 ? 1 : 0;
}

void KvRfObjAttGroupMgr::objectCopied() {
    DbRef__KvRfAttGeneralMgr general;
    if (KvRfAttGeneralMgr::getActiveManager(general) != KvMe::eOk)
        return;
    KvRfAttGeneralMgr* mgr = general.object();
    if (!mgr)
        return;
    // Geometry managers listed here belong to the copied object too, so they are queued along with
    // this one.
    mgr->addToBeCopiedObjGroupManager(DbRef(objectId()));
    for (int i = 0; i < mGeomMgrs.length(); ++i)
        mgr->addToBeCopiedGeomGroupManager(mGeomMgrs.at(i));
}

KvMe::Status KvRfObjAttGroupMgr::finalizeClone(KvDbIdMapping& mapping, KvDb::DeepCloneType) {
    KvDbObjectId value;
    // If the object is not in the mapping, the reference is left as it was and the manager is not
    // opened for modification.
    if (lookUp(mapping, mObject.objectId(), value)) {
        assertWriteEnabled(true, true);
        mObject = DbRef(value);
    }
    return KvMe::eOk;
}

// First drops the geometry managers that no longer yield an object, backward because of the
// removals, then takes the holder of the first one left as this manager's object. With none left,
// the object reference stays unchanged.
KvMe::Status KvRfObjAttGroupMgr::realignWithOwner() {
    for (int i = mGeomMgrs.length() - 1; i >= 0; --i)
        if (!mGeomMgrs.at(i).object()) {
            assertWriteEnabled(true, true);
            mGeomMgrs.removeAt(i);
        }
    if (mGeomMgrs.length() > 0)
        if (auto* first = KvRfGeomAttGroupMgr::cast(mGeomMgrs.at(0).object())) {
            std::unique_ptr<const DbRef> holder(first->holderDbRef());
            if (holder) {
                assertWriteEnabled(true, true);
                mObject = *holder;
            }
        }
    return KvMe::eOk;
}

Korv::ErrorStatus KvRfObjAttGroupMgr::subErase(bool erasing) {
    if (skipsErase())
        return Korv::eOk;
    return KvRfAttGrpManager::subErase(erasing);
}

Korv::ErrorStatus KvRfObjAttGroupMgr::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvRfAttGrpManager::dwgOutFields(filer))
        return es;
    // The object comes before the list of geometry managers, and dwgInFields reads them in this
    // order. Unlike the geometry above, both are filed for undo as well.
    mObject.dwgOutFields(filer, 0);
    mGeomMgrs.dwgOutFields(filer);
    return Korv::eOk;
}

Korv::ErrorStatus KvRfObjAttGroupMgr::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvRfAttGrpManager::dwgInFields(filer))
        return es;
    mObject.dwgInFields(filer, 0);
    mGeomMgrs.dwgInFields(filer);
    return Korv::eOk;
}

// ---- the legacy manager ----

KvRfAttGroupMgr::KvRfAttGroupMgr() = default;

KvRfAttGroupMgr::~KvRfAttGroupMgr() {
    mAttributes.clear();
    delete mGeom;
}

KvMe::Status KvRfAttGroupMgr::setGeomRef(const KvRfGeom* geom) {
    assertWriteEnabled(true, true);
    if (!geom)
        return KvMe::eWrongKind;
    KvRfGeom* copy = nullptr;
    KvMe::Status st = geom->deepCopy(copy, nullptr);
    // The old geometry is deleted once a new copy exists, so a failed deepCopy leaves it untouched
    // while its status goes back to the caller.
    if (copy) {
        delete mGeom;
        mGeom = copy;
    }
    return st;
}

KvMe::Status KvRfAttGroupMgr::checkFit(const KvRfGeom* geom, int& fits) const {
    fits = 0;
    // Missing geometry on either side means no fit, reported as eOk with fits 0.
    if (!geom || !mGeom)
        return KvMe::eOk;
    return geom->isEquivalentTo(mGeom, fits, nullptr);
}

// Entries here have no associativity, and the active holder's references are not changed by adding
// or removing them.
KvMe::Status KvRfAttGroupMgr::addAttribute(const DbRef& attribute) {
    assertWriteEnabled(true, true);
    mAttributes.add(attribute);
    return KvMe::eOk;
}

KvMe::Status KvRfAttGroupMgr::removeAttribute(const DbRef& attribute) {
    assertWriteEnabled(true, true);
    mAttributes.removeAt(mAttributes.find(attribute));
    return KvMe::eOk;
}

KvMe::Status KvRfAttGroupMgr::purgeErasedAtts() {
    // Asserts write access up front, so here even a sweep that removes nothing needs the manager
    // open for write.
    assertWriteEnabled(true, true);
    for (int i = mAttributes.length() - 1; i >= 0; --i)
        if (attributeGone(mAttributes.at(i)))
            mAttributes.removeAt(i);
    return KvMe::eOk;
}

KvMe::Status KvRfAttGroupMgr::makeClone(KvDbIdMapping& mapping, KvDbDatabase* database,
                                        KvDbDatabase*, int deep) const {
    // An empty manager is skipped and reported as success, so eOk does not mean that a copy was
    // made.
    if (mAttributes.isEmpty())
        return KvMe::eOk;
    KvDbObject* clone = nullptr;
    Korv::ErrorStatus es = Korv::eOk;
    // A nonzero deep clones into the scope of the target database, zero does a wblock clone
    // without an owner. The attributes are not cloned one by one here, and the clone is closed
    // before returning.
    if (deep) {
        KvMeScope* scope = nullptr;
        if (kvdbOpenObject(scope, KvMeScope::scope(database), KvDb::kForRead) != Korv::eOk)
            return KvMe::eFailure;
        es = DbUtil::deepCloneSelf(this, scope, clone, mapping, false);
        scope->close();
    } else {
        es = DbUtil::wblockCloneSelf(this, nullptr, clone, mapping, false);
    }
    if (clone)
        clone->close();
    return es == Korv::eOk ? KvMe::eOk : KvMe::eFailure;
}

Korv::ErrorStatus KvRfAttGroupMgr::subErase(bool erasing) {
    // During undo nothing is erased, neither the manager nor its geometry; otherwise the geometry
    // follows only a successful erase.
    if (engineUndoing() || isUndoing())
        return Korv::eOk;
    Korv::ErrorStatus es = KvMeObject::subErase(erasing);
    if (es == Korv::eOk && erasing && mGeom)
        mGeom->erase();
    return es;
}

Korv::ErrorStatus KvRfAttGroupMgr::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvMeObject::dwgOutFields(filer))
        return es;
    mAttributes.dwgOutFields(filer);
    // Geometry is left out of undo records, and dwgInFields has the same condition; the two must
    // change together or the reader gets out of step.
    if (filer->filerType() != KvDb::kUndoFiler)
        KvRfGeom::dwgOutFields(filer, nullptr, mGeom);
    return Korv::eOk;
}

Korv::ErrorStatus KvRfAttGroupMgr::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvMeObject::dwgInFields(filer))
        return es;
    mAttributes.dwgInFields(filer);
    if (filer->filerType() != KvDb::kUndoFiler) {
        KvRfGeom* read = nullptr;
        KvRfGeom::dwgInFields(filer, nullptr, read);
        // An empty result keeps the geometry already held.
        if (read) {
            delete mGeom;
            mGeom = read;
        }
    }
    return Korv::eOk;
}
