/*
 * Implements what face and edge resolvers have in common, as a template instantiated for curve and
 * for surface resolvers. Calls that need the solid go through openTarget, which uses the entity a
 * running notification handed over or else opens the target by its reference, and reports the
 * adjuster's transform with it. attachReactor and detachReactor swap the filter reactor on the
 * target, and mFilter is the state they share with the destructor. The subentity id and the change
 * counter are filed after the base's fields and are read back in the same order.
 */
#include "kvdb_sol_res.h"

#include "kvdbfiler.h"
#include "kvgref_master.h"
#include "kvgref_opened.h"
#include "kvmeadjuster.h"
#include "kvmeclone.h"
#include "kvmereactor.h"
#include "kvmeservice.h"
#include "kvrf_filter_reactor.h"
#include "kvrf_res_util.h"

#include <new>

template <class Base>
KvDbSolidRes<Base>::KvDbSolidRes(const DbRef__KvDbEntity& entity, const KvDbFullSubentPath& path)
    : Base(entity), mSubent(path.subentId()) {
    refreshNumChanges();
}

template <class Base> KvDbSolidRes<Base>::~KvDbSolidRes() {
    if (mFilter) {
        // Unregistered before it is deleted, so that the notification manager is not left with a
        // pointer to freed memory.
        KvMeNotificationMgr::manager()->unregisterReactor(this->target().objectId(), mFilter);
        delete mFilter;
    }
}

template <class Base> void KvDbSolidRes<Base>::refreshNumChanges() {
    unsigned long count = 0;
    if (KvRfResUtil::getNumChanges(this->target(), count) != KvMe::eOk)
        count = 0;
    // Filed as a UInt32, so where unsigned long is wider only the low 32 bits are kept.
    mChanges = static_cast<uint32_t>(count);
}

template <class Base>
KvDbSolidRes<Base>::NotifiedTarget::NotifiedTarget(const KvDbSolidRes& res,
                                                   const KvDbObject* object)
    : mRes(res) {
    const KvDbEntity* entity = KvDbEntity::cast(object);
    // A null object, another object than the target or an erased one leaves mNotified alone, and
    // openTarget then goes through the target's reference.
    if (entity && entity->objectId() == res.target().objectId() && !entity->isErased())
        mRes.mNotified = entity;
}

template <class Base>
KvMe::Status KvDbSolidRes<Base>::openTarget(KvDbEntity*& entity, KvGeMatrix3d& xform,
                                            bool& hasTransform) const {
    DbRef__KvRfInsAdjuster adjuster;
    const_cast<KvDbSolidRes*>(this)->getAdjuster(adjuster);
    // Set before either path below can fail, so the flag is valid even beside an error status.
    hasTransform = !adjuster.isNull();
    if (!mNotified)
        return KvRfResUtil::isValidEntityAndAdjuster(this->target(), entity, adjuster, xform);
    // The notifying writer has this entity open already, so only the transform is still needed.
    // Without an adjuster xform is not written on this path, which is why solidTarget sets the
    // identity first.
    entity = const_cast<KvDbEntity*>(mNotified);
    return hasTransform ? KvRfResUtil::getAdjusterXform(adjuster, xform) : KvMe::eOk;
}

template <class Base>
KvMe::Status KvDbSolidRes<Base>::solidTarget(KvDbEntity*& entity, KvGeMatrix3d& xform) const {
    xform.setToIdentity();
    bool hasTransform = false;
    return openTarget(entity, xform, hasTransform);
}

template <class Base>
KvMe::Status KvDbSolidRes<Base>::getSubentAndAdjusterXform(ENTITY*& subent, KvGeMatrix3d& xform,
                                                           bool& hasTransform) const {
    KvDbEntity* entity = nullptr;
    if (KvMe::Status st = openTarget(entity, xform, hasTransform))
        return st;
    // Cleared first, so a check that fails without naming a face or edge leaves null with the
    // caller.
    subent = nullptr;
    return isSubEntValid(entity, subent);
}

template <class Base>
KvMe::Status KvDbSolidRes<Base>::attachReactor(KvRfReactor* reactor, KvRfContext* context) {
    if (KvMe::Status st = this->writable())
        return st;
    int changed = 0;
    // The fourth argument is quiet: the snapshot takes the target's present geometry without
    // reporting a change, so later changes are measured from the moment of attaching.
    if (KvMe::Status st = this->updateState(changed, nullptr, 1, 0, context))
        return st;
    DbRef__KvRfInsAdjuster adjuster;
    this->getAdjuster(adjuster);
    if (!adjuster.isNull()) {
        KvGrefOpened<KvRfInsAdjuster> adj(adjuster.objectId());
        if (!adj)
            return KvMe::eFailure;
        if (KvMe::Status st = adj->validate())
            return st;
    }
    auto* filter = new (std::nothrow) KvRfFilterReactor;
    if (!filter)
        return KvMe::eOutOfMemory;
    filter->enableActiveNotification();
    // The new filter is registered while an earlier one is still in place. A refusal deletes only
    // the new one; mFilter and the reactor stay as they were.
    if (KvMeNotificationMgr::manager()->registerReactor(this->target().objectId(), filter) !=
        KvMe::eOk) {
        delete filter;
        return KvMe::eFailure;
    }
    filter->setReference(reactor ? reactor->getReference() : nullptr);
    filter->setResolver(this->objectId());
    // A filter attached before goes: one filter per resolver.
    if (mFilter) {
        KvMeNotificationMgr::manager()->unregisterReactor(this->target().objectId(), mFilter);
        delete mFilter;
    }
    mFilter = filter;
    this->setReactor(reactor);
    return KvMe::eOk;
}

template <class Base> KvMe::Status KvDbSolidRes<Base>::detachReactor() {
    if (KvMe::Status st = this->writable())
        return st;
    if (!mFilter)
        return KvMe::eOk;
    if (KvMeNotificationMgr::manager()->unregisterReactor(this->target().objectId(), mFilter) !=
        KvMe::eOk)
        return KvMe::eFailure;
    // Reached only once the manager has let the filter go. Clearing mFilter makes a second detach
    // return eOk at once.
    delete mFilter;
    mFilter = nullptr;
    this->setReactor(nullptr);
    return KvMe::eOk;
}

template <class Base>
KvMe::Status KvDbSolidRes<Base>::getEntity(DbRef__KvDbEntity& entity, int& count,
                                           KvDbFullSubentPath*& paths, int& flag) {
    if (KvMe::Status st = this->isValid(nullptr))
        return st;
    // Allocated with new[] and handed to the caller, who has to release it with delete[]. The
    // outputs are written only after this succeeds.
    auto* made = new (std::nothrow) KvDbFullSubentPath[1];
    if (!made)
        return KvMe::eOutOfMemory;
    made[0] = KvDbFullSubentPath(this->target().objectId(), mSubent);
    entity = this->target();
    count = 1;
    flag = 1;
    paths = made;
    return KvMe::eOk;
}

template <class Base>
Korv::ErrorStatus KvDbSolidRes<Base>::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = Base::dwgOutFields(filer))
        return es;
    filer->writeInt32(static_cast<int32_t>(mSubent.type()));
    filer->writeInt32(static_cast<int32_t>(mSubent.index()));
    return filer->writeUInt32(mChanges);
}

template <class Base> Korv::ErrorStatus KvDbSolidRes<Base>::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = Base::dwgInFields(filer))
        return es;
    int32_t type = 0, index = 0;
    filer->readInt32(&type);
    if (Korv::ErrorStatus es = filer->readInt32(&index))
        return es;
    mSubent = KvDbSubentId(static_cast<KvDb::SubentType>(type), index);
    // The filer's database decides the version; the resolver's own is the fallback when the filer
    // names none.
    KvDbDatabase* db = filer->database() ? filer->database() : this->database();
    // With build 1 a file filer skips the counter, since reading it would take the next item
    // instead, while an undo filer still reads it because dwgOutFields writes it in every case.
    if (filer->filerType() != KvDb::kFileFiler || KvGrefMaster::databaseVersion(db).build() >= 2) {
        uint32_t changes = mChanges;
        if (Korv::ErrorStatus es = filer->readUInt32(&changes))
            return es;
        mChanges = changes;
    }
    return Korv::eOk;
}

template <class Base>
Korv::ErrorStatus KvDbSolidRes<Base>::cloneChain(KvDbObject* owner, KvDbObject*& clone,
                                                 KvDbIdMapping& map, bool isPrimary) const {
    // Each level lets the engine clone the resolver; once it is in the map the later calls clone
    // nothing more. The caller's clone pointer is the first call's.
    if (Korv::ErrorStatus es = DbUtil::deepCloneSelf(this, owner, clone, map, isPrimary))
        return es;
    KvDbObject* levelClone = nullptr;
    Korv::ErrorStatus es = DbUtil::deepCloneSelf(this, owner, levelClone, map, isPrimary);
    // A clone other than the caller's is known only here, so it has to be closed here.
    if (levelClone && levelClone != clone)
        levelClone->close();
    if (es != Korv::eOk)
        return es;
    KvDbObject* baseClone = nullptr;
    // The qualified name switches off virtual dispatch; a virtual call would land in the concrete
    // class's deepClone and come back into this chain.
    es = KvDbGeomRes::deepClone(owner, baseClone, map, isPrimary);
    if (baseClone && baseClone != clone)
        baseClone->close();
    return es;
}

// The member definitions are in this source file, so a further base has to be instantiated here
// too or its users will not link.
template class KvDbSolidRes<KvDbCurveRes>;
template class KvDbSolidRes<KvDbSurfaceRes>;
