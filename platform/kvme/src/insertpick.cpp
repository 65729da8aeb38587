// The engine's pick protocol of block references.
#include "kvmeinsertpick.h"

#include "kvdb.h"
#include "kvme_opened.h"
#include "kvmeadjuster.h"
#include "kvmegeom.h"

namespace {

using Opened = kvme_detail::Opened<KvDbObject>;

// The pick protocol of the entity's class; eNoPickProtocol without one, eWrongKind when it is
// this protocol (a block reference as the innermost entity).
KvMe::Status entityProtocol(KvDbObjectId entity, const KvRfXPick*& xpick) {
    xpick = nullptr;
    Opened obj(entity, KvDb::kForRead);
    if (!obj.get())
        return KvMe::eFailure;
    KvRxObject* x = obj.get()->queryX(KvRfXPick::desc());
    if (!x || !x->isKindOf(KvRfXPick::desc()))
        return KvMe::eNoPickProtocol;
    if (x == KvRfXPickInsert::instance() || KvDbBlockReference::cast(obj.get()))
        return KvMe::eWrongKind;
    xpick = static_cast<const KvRfXPick*>(x);
    return KvMe::eOk;
}

// The pick's inserts as ids, innermost first. eWrongKind without inserts; eInvalidInput unless
// each is a block reference, the innermost inserts the block holding the entity and each one out
// the block holding the one before.
KvMe::Status insertPath(const KvRfPickObj& pick, KvDbObjectIdArray& ids) {
    const DbRefKvMeValArray& inserts = pick.inserts();
    if (inserts.length() == 0)
        return KvMe::eWrongKind;
    Opened entity(pick.entity().objectId(), KvDb::kForRead);
    if (!entity.get())
        return KvMe::eFailure;
    auto* placed = KvDbEntity::cast(entity.get());
    KvDbObjectId holder = placed ? placed->blockId() : KvDbObjectId();
    for (int i = 0; i < inserts.length(); ++i) {
        Opened obj(inserts.at(i).objectId(), KvDb::kForRead);
        auto* ref = KvDbBlockReference::cast(obj.get());
        if (!ref || ref->isErased() || holder.isNull() || ref->blockTableRecord() != holder)
            return KvMe::eInvalidInput;
        holder = ref->blockId();
        ids.append(ref->objectId());
    }
    return KvMe::eOk;
}

// The reference's resolver takes the adjuster of the path, through the resolver protocol of its
// class, and refreshes its snapshot through it. On failure the resolver is removed again.
KvMe::Status place(KvRfGeom* geom, const KvDbObjectIdArray& inserts) {
    KvDbObjectId id;
    if (!geom || geom->getResolver(id) != KvMe::eOk)
        return KvMe::eNotBuilt;
    Opened res(id, KvDb::kForWrite);
    if (!res.get())
        return KvMe::eFailure;
    KvRxObject* x = res.get()->queryX(KvRfXGeom::desc());
    if (!x || !x->isKindOf(KvRfXGeom::desc()))
        return KvMe::eNoPickProtocol;
    auto* xgeom = static_cast<KvRfXGeom*>(x);
    KvRfInsAdjusterMgr* mgr = KvRfInsAdjusterMgr::activeManager();
    KvDbObjectId adjuster;
    KvMe::Status st = mgr ? mgr->addAdjuster(id, inserts, adjuster) : KvMe::eFailure;
    if (st == KvMe::eOk) {
        DbRef__KvRfInsAdjuster ref(adjuster);
        st = xgeom->attachAdjuster(res.get(), ref);
        if (st != KvMe::eOk)
            mgr->removeAdjuster(id, adjuster);
    }
    int changed = 0;
    if (st == KvMe::eOk)
        st = xgeom->objectHasChanged(res.get(), changed, 1, nullptr);
    if (st != KvMe::eOk)
        xgeom->removeResolver(res.get(), 0);
    return st;
}

} // namespace

void KvRfXPickInsert::attach() {
    KvRxClass* cls = KvDbBlockReference::desc();
    auto* own = const_cast<KvRfXPickInsert*>(instance());
    if (cls && cls->getX(KvRfXPick::desc()) != own)
        cls->addX(KvRfXPick::desc(), own);
}

const KvRfXPickInsert* KvRfXPickInsert::instance() {
    static KvRfXPickInsert one;
    return &one;
}

KvMe::Status KvRfXPickInsert::setRef(const KvRfPickObj& pick, KvRfGeom* geom) const {
    KvDbObjectIdArray inserts;
    if (KvMe::Status st = insertPath(pick, inserts))
        return st;
    const KvRfXPick* xpick = nullptr;
    if (KvMe::Status st = entityProtocol(pick.entity().objectId(), xpick))
        return st;
    if (KvMe::Status st = xpick->setRef(pick, geom))
        return st;
    return place(geom, inserts);
}

KvMe::Status KvRfXPickInsert::setRef(const KvRfPickObj& pick, const KvRfPickObj& pick2,
                                     KvRfRefType& type, KvRfGeom*& geom) const {
    KvDbObjectIdArray inserts;
    if (KvMe::Status st = insertPath(pick, inserts))
        return st;
    const KvRfXPick* xpick = nullptr;
    if (KvMe::Status st = entityProtocol(pick.entity().objectId(), xpick))
        return st;
    if (KvMe::Status st = xpick->setRef(pick, pick2, type, geom))
        return st;
    return place(geom, inserts);
}

KvMe::Status KvRfXPickInsert::setRef(const KvRfPickObj& pick, KvRfRefType& type,
                                     KvRfGeom*& geom) const {
    KvDbObjectIdArray inserts;
    if (KvMe::Status st = insertPath(pick, inserts))
        return st;
    const KvRfXPick* xpick = nullptr;
    if (KvMe::Status st = entityProtocol(pick.entity().objectId(), xpick))
        return st;
    if (KvMe::Status st = xpick->setRef(pick, type, geom))
        return st;
    return place(geom, inserts);
}

KvMe::Status KvRfXPickInsert::getPointOnEntity(const KvDbFullSubentPath& path,
                                               KvGePoint3d& point) const {
    const KvDbObjectIdArray& ids = path.objectIds();
    if (ids.length() == 0)
        return KvMe::eFailure;
    const KvRfXPick* xpick = nullptr;
    if (KvMe::Status st = entityProtocol(ids[ids.length() - 1], xpick))
        return st;
    return xpick->getPointOnEntity(path, point);
}

namespace {
// The engine attaches its protocol when it loads.
[[maybe_unused]] const bool gAttached = (KvRfXPickInsert::attach(), true);
} // namespace
