// Block-insert adjusters and their manager.
#include "kvmeadjuster.h"

#include "kvdb.h"
#include "kvme_opened.h"
#include "kvmescope.h"
#include "kvmesim_internal.h"

#include <cstdio>

KVDB_DEFINE_MEMBERS(
    KvRfInsAdjuster, KvMeObject, "KVRFINSADJUSTER",
    +[]() -> KvRxObject* { return new KvRfInsAdjuster; })

namespace {

using kvme_detail::Opened;

// Gives the first position of the id, or -1; addResolver and dropResolver use it to keep a
// resolver from being listed twice.
int indexOf(const KvDbObjectIdArray& ids, KvDbObjectId id) {
    for (int i = 0; i < ids.length(); ++i)
        if (ids[i] == id)
            return i;
    return -1;
}

void notice(const char* what, KvDbObjectId id) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s %X", what, id.handle());
    kvme_detail::state().adjusterNotices.push_back(buf);
}

// The count goes first because readIds needs it to know how many ids follow. The status returned
// is the filer's own, read after the last id.
Korv::ErrorStatus writeIds(KvDbDwgFiler* filer, const KvDbObjectIdArray& ids) {
    filer->writeUInt32(static_cast<uint32_t>(ids.length()));
    for (int i = 0; i < ids.length(); ++i)
        filer->writeSoftPointerId(ids[i]);
    return filer->filerStatus();
}

// Item by item: a count past what follows ends at the tape's end.
Korv::ErrorStatus readIds(KvDbDwgFiler* filer, KvDbObjectIdArray& ids) {
    uint32_t count = 0;
    filer->readUInt32(&count);
    for (uint32_t i = 0; i < count && filer->filerStatus() == Korv::eOk; ++i) {
        KvDbObjectId id;
        if (filer->readSoftPointerId(&id) == Korv::eOk)
            ids.append(id);
    }
    return filer->filerStatus();
}

} // namespace

KvRfInsAdjuster::KvRfInsAdjuster() = default;

const KvDbObjectIdArray& KvRfInsAdjuster::inserts() const {
    assertReadEnabled();
    return mInserts;
}

// The write check comes before the assignment, so a refused write leaves the old path in place.
// The path itself is not looked at here; isValid does that.
Korv::ErrorStatus KvRfInsAdjuster::setInserts(const KvDbObjectIdArray& inserts) {
    if (Korv::ErrorStatus es = assertWriteEnabled(true, true))
        return es;
    mInserts = inserts;
    return Korv::eOk;
}

const KvDbObjectIdArray& KvRfInsAdjuster::resolvers() const {
    assertReadEnabled();
    return mResolvers;
}

KvMe::Status KvRfInsAdjuster::addResolver(KvDbObjectId resolver) {
    if (assertWriteEnabled(true, true) != Korv::eOk)
        return KvMe::eFailure;
    // A resolver already listed is not an error: the list stays as it is and the answer is still
    // eOk. One dropResolver is therefore enough, however often the resolver was added.
    if (indexOf(mResolvers, resolver) < 0)
        mResolvers.append(resolver);
    return KvMe::eOk;
}

KvMe::Status KvRfInsAdjuster::dropResolver(KvDbObjectId resolver) {
    if (assertWriteEnabled(true, true) != Korv::eOk)
        return KvMe::eFailure;
    int at = indexOf(mResolvers, resolver);
    if (at < 0)
        return KvMe::eFailure;
    mResolvers.removeAt(at);
    return KvMe::eOk;
}

// Walks the path from the innermost insert outwards and fails on the first one that does not open,
// is erased, or does not lie in the block the next one inserts. For {inner, outer}, inner must lie
// in the block that outer inserts. What the last insert lies in is not checked.
bool KvRfInsAdjuster::isValid() const {
    assertReadEnabled();
    if (mInserts.length() == 0)
        return false;
    for (int i = 0; i < mInserts.length(); ++i) {
        Opened<KvDbBlockReference> ref(mInserts[i], KvDb::kForRead);
        if (!ref || ref->isErased())
            return false;
        // The next one out must insert the block this one lies in.
        if (i + 1 < mInserts.length()) {
            Opened<KvDbBlockReference> outer(mInserts[i + 1], KvDb::kForRead);
            if (!outer || outer->blockTableRecord() != ref->blockId())
                return false;
        }
    }
    return true;
}

KvMe::Status KvRfInsAdjuster::validate() const {
    return isValid() ? KvMe::eOk : KvMe::eFailure;
}

// Builds the transform from the innermost block to the space of the outermost insert. The caller's
// matrix is written only on success, so it keeps its value on an empty path or an erased insert.
// Unlike isValid, it does not check that the inserts lie in one another.
KvMe::Status KvRfInsAdjuster::getXform(KvGeMatrix3d& xform) const {
    assertReadEnabled();
    if (mInserts.length() == 0)
        return KvMe::eFailure;
    KvGeMatrix3d m;
    for (int i = 0; i < mInserts.length(); ++i) {
        Opened<KvDbBlockReference> ref(mInserts[i], KvDb::kForRead);
        if (!ref || ref->isErased())
            return KvMe::eFailure;
        // Premultiplying applies the outer insert after the inner one. With an inner insert at (5,
        // 0, 0) and an outer quarter turn about Z, the inner origin goes to (5, 0, 0) and then to
        // (0, 5, 0); the other order would leave it at (5, 0, 0).
        m.preMultBy(ref->blockTransform());
    }
    xform = m;
    return KvMe::eOk;
}

KvMe::Status KvRfInsAdjuster::targetChanged(KvDbObjectId resolver) {
    assertReadEnabled();
    notice("changed", resolver);
    return KvMe::eOk;
}

KvMe::Status KvRfInsAdjuster::targetDeleted(KvDbObjectId resolver) {
    assertReadEnabled();
    notice("deleted", resolver);
    return KvMe::eOk;
}

// The notice is recorded before the clone is added, so it stands even if addResolver then refuses
// for want of write access.
KvMe::Status KvRfInsAdjuster::takeOnClone(KvDbObjectId clone) {
    notice("clone", clone);
    return addResolver(clone);
}

Korv::ErrorStatus KvRfInsAdjuster::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvMeObject::dwgOutFields(filer))
        return es;
    // Inserts first, then resolvers: dwgInFields reads them in the same order, and nothing in the
    // data tells the two lists apart.
    writeIds(filer, mInserts);
    return writeIds(filer, mResolvers);
}

Korv::ErrorStatus KvRfInsAdjuster::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvMeObject::dwgInFields(filer))
        return es;
    // Read into locals, so that data ending early leaves both members as they were instead of a
    // new path with old resolvers.
    KvDbObjectIdArray inserts, resolvers;
    readIds(filer, inserts);
    if (readIds(filer, resolvers) == Korv::eOk) {
        mInserts = inserts;
        mResolvers = resolvers;
    }
    return filer->filerStatus();
}

// One manager serves whichever drawing is current; with no current drawing there is none, so
// callers must test for null.
KvRfInsAdjusterMgr* KvRfInsAdjusterMgr::activeManager() {
    static KvRfInsAdjusterMgr mgr;
    return kvdbCurDwg() ? &mgr : nullptr;
}

// Searches what the current drawing's scope owns for an adjuster with an equal path. A null id
// means that there is no scope or no such adjuster.
KvDbObjectId KvRfInsAdjusterMgr::findAdjuster(const KvDbObjectIdArray& inserts) const {
    KvDbObjectIdArray owned;
    {
        // The ids are copied out so that the scope is closed again before the objects it owns are
        // opened.
        Opened<KvMeScope> scope(KvMeScope::scope(), KvDb::kForRead);
        if (!scope)
            return KvDbObjectId();
        owned = scope->owned();
    }
    for (int i = 0; i < owned.length(); ++i) {
        // The scope owns objects of other classes too; those do not open as an adjuster and are
        // passed over.
        Opened<KvRfInsAdjuster> adj(owned[i], KvDb::kForRead);
        if (adj && !adj->isErased() && adj->inserts() == inserts)
            return owned[i];
    }
    return KvDbObjectId();
}

KvMe::Status KvRfInsAdjusterMgr::addAdjuster(KvDbObjectId resolver,
                                             const KvDbObjectIdArray& inserts,
                                             KvDbObjectId& adjuster) {
    if (inserts.length() == 0 || resolver.database() != kvdbCurDwg())
        return KvMe::eInvalidInput;
    adjuster = findAdjuster(inserts);
    // Resolvers with the same path share one adjuster, so a new one is made only when the search
    // finds none.
    if (adjuster.isNull()) {
        auto* made = new KvRfInsAdjuster;
        made->setInserts(inserts);
        // Until the drawing takes the object it still belongs to this function, which is why a
        // failure here deletes it.
        if (!made->addToDatabase(0)) {
            delete made;
            return KvMe::eFailure;
        }
        Opened<KvMeScope> scope(KvMeScope::scope(), KvDb::kForWrite);
        if (!scope)
            return KvMe::eFailure;
        KvMe::Status st = scope->addOwned(made->objectId());
        if (st != KvMe::eOk)
            return st;
        adjuster = made->objectId();
    }
    Opened<KvRfInsAdjuster> adj(adjuster, KvDb::kForWrite);
    if (!adj)
        return KvMe::eFailure;
    return adj->addResolver(resolver);
}

KvMe::Status KvRfInsAdjusterMgr::removeAdjuster(KvDbObjectId resolver, KvDbObjectId adjuster) {
    Opened<KvRfInsAdjuster> adj(adjuster, KvDb::kForWrite);
    if (!adj || adj->isErased())
        return KvMe::eFailure;
    // A resolver that is not listed gives eFailure and erases nothing. With r1 and r2 listed,
    // dropping r1 keeps the adjuster and dropping r2 then empties the list and erases it.
    KvMe::Status st = adj->dropResolver(resolver);
    if (st == KvMe::eOk && adj->resolvers().length() == 0)
        adj->erase();
    return st;
}
