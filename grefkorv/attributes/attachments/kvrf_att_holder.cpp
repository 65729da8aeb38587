/*
 * Finds or makes the holder object of the current drawing, keeps its set of held attributes, and
 * files or clones that set. getActiveHolder tries the cache, then the drawing's scope, then a new
 * object. addReference and removeReference leave the counting to the attribute protocol and touch
 * the set only for attributes the protocol calls held. The list mHeld and the id index mIndex must
 * name the same attributes, so addHeld, removeHeld and reindex change them together. The two
 * cached references are shared by all holders and outlive any one of them.
 */
#include "kvrf_att_holder.h"

#include "kvgref_opened.h"
#include "kvmedbutil.h"
#include "kvrf_att_protocol.h"

#include <cstdint>
#include <new>

KVGREF_RX_DEFINE_CLASS(KvRfORVOAPIAttHolder, KvMeObject, 0, KVGREF_RX_NEW, "KVRFORVOAPIATTHOLDER")
KVGREF_RX_DEFINE_INITIALIZER(KvRfORVOAPIAttHolder, KvMeObject, "KVRFORVOAPIATTHOLDER")

namespace {

DbRef& activeHolder() {
    static DbRef ref;
    return ref;
}

DbRef& holderClone() {
    static DbRef ref;
    return ref;
}

// Unerases the object of the id when it is erased. False when it does not open.
bool openAndUnerase(KvDbObjectId id) {
    // The reading opener is a temporary that is gone before the opener for writing below is made.
    if (!KvGrefOpened<KvDbObject>(id, KvDb::kForRead, true))
        return false;
    if (id.isErased()) {
        KvGrefOpened<KvDbObject> obj(id, KvDb::kForWrite, true);
        if (obj)
            obj->erase(false);
    }
    // True means the object opened for reading; a failed open for writing above does not change
    // the answer.
    return true;
}

// The pair of the id in the mapping, as every id look-up of the attribute managers is made.
bool lookUp(const KvDbIdMapping& mapping, KvDbObjectId id, KvDbIdPair& pair) {
    // The pair is both key and result, so it is rebuilt from the id on each call and a caller may
    // reuse one that an earlier look-up filled.
    pair = KvDbIdPair(id, KvDbObjectId(), false, false, true);
    return mapping.compute(pair);
}

} // namespace

KvRfORVOAPIAttHolder::KvRfORVOAPIAttHolder() = default;

KvRfORVOAPIAttHolder::~KvRfORVOAPIAttHolder() = default;

const DbRef& KvRfORVOAPIAttHolder::activeHolderCache() {
    return activeHolder();
}

const DbRef& KvRfORVOAPIAttHolder::holderCloneCache() {
    return holderClone();
}

void KvRfORVOAPIAttHolder::clearHolderCaches() {
    activeHolder() = DbRef();
    holderClone() = DbRef();
}

KvMe::Status KvRfORVOAPIAttHolder::getActiveHolder(DbRef& holder) {
    // A cached holder that no longer opens is not an error: control falls through to the search of
    // the current drawing.
    holder = activeHolder();
    if (!holder.isNull() && openAndUnerase(holder.objectId()))
        return KvMe::eOk;

    KvDbDatabase* db = kvdbCurDwg();
    if (!db)
        return KvMe::eFailure;
    KvMe::Status st = KvMe::eOk;
    {
        KvGrefOpened<KvMeScope> scope(KvMeScope::scope(db), KvDb::kForRead, false);
        if (!scope)
            return KvMe::eFailure;
        // The search writes straight into the cache and sets it to null first, so a stale id
        // cannot survive; the null test below depends on that.
        st = getHolderFromScope(scope.get(), activeHolder());
    }
    if (st != KvMe::eOk)
        return st;

    if (activeHolder().isNull()) {
        auto* made = new (std::nothrow) KvRfORVOAPIAttHolder;
        if (!made)
            return KvMe::eOutOfMemory;
        if (!made->addToDatabase(1, db)) {
            // An object the drawing did not take still belongs to this function and is deleted;
            // one that was added is closed instead.
            delete made;
            return KvMe::eFailure;
        }
        activeHolder() = DbRef(made->objectId());
        made->close();
    }
    holder = activeHolder();
    return KvMe::eOk;
}

KvMe::Status KvRfORVOAPIAttHolder::getHolderFromScope(const KvMeScope* scope, DbRef& holder) {
    holder = DbRef();
    for (KvMeScopeIterator it(scope); !it.done(); it.next()) {
        const KvDbObjectId id = it.objectId();
        // The class must match exactly, so an object of a derived class is passed over.
        if (id.objectClass() != desc())
            continue;
        if (id.isErased())
            openAndUnerase(id);
        holder = DbRef(id);
        break;
    }
    return KvMe::eOk;
}

void KvRfORVOAPIAttHolder::addReference(const DbRef& attribute) {
    KvRfDbBracket bracket(attribute.objectId().database());
    KvRfORVOAPIAttXProtocol* protocol = KvRfAttProtocolCache::get(attribute);
    if (!protocol)
        return;
    // Held and unheld attributes are both counted. A second reference to a held one raises the
    // count only, since addHeld ignores an id it already has.
    protocol->incRef(attribute);
    if (protocol->isHeld(attribute))
        addHeld(attribute);
}

void KvRfORVOAPIAttHolder::removeReference(const DbRef& attribute) {
    KvRfDbBracket bracket(attribute.objectId().database());
    KvRfORVOAPIAttXProtocol* protocol = KvRfAttProtocolCache::get(attribute);
    if (!protocol)
        return;
    protocol->decRef(attribute);
    // The count is read after the decrement: going from 2 to 1 stops here, while 1 to 0 goes on
    // for a held attribute. Unheld ones stop here whatever their count.
    if (protocol->refCount(attribute) > 0 || !protocol->isHeld(attribute))
        return;
    // The attribute leaves the set before it is erased, so the set does not go on naming an erased
    // object.
    removeHeld(attribute);
    KvDbObject* obj = attribute.object();
    if (obj && !obj->isErased() && obj->assertWriteEnabled(true, true) == Korv::eOk)
        obj->erase(true);
}

const DbRefKvMeValSet& KvRfORVOAPIAttHolder::heldAttributes() const {
    assertReadEnabled();
    return mHeld;
}

bool KvRfORVOAPIAttHolder::holds(const DbRef& attribute) const {
    assertReadEnabled();
    return mIndex.count(attribute.objectId()) != 0;
}

void KvRfORVOAPIAttHolder::addHeld(const DbRef& attribute) {
    // Without write access neither container is touched, which keeps the index and the list in
    // step.
    if (assertWriteEnabled(true, true) != Korv::eOk)
        return;
    if (mIndex.insert(attribute.objectId()).second)
        mHeld.append(attribute);
}

void KvRfORVOAPIAttHolder::removeHeld(const DbRef& attribute) {
    // The order of the tests matters: the id leaves the index only once the holder is writable. An
    // id the index lacks ends the call, as the list lacks it too.
    if (assertWriteEnabled(true, true) != Korv::eOk || !mIndex.erase(attribute.objectId()))
        return;
    const int at = mHeld.find(attribute);
    if (at >= 0)
        mHeld.removeAt(at);
}

// After a read: a reference read twice is held once.
void KvRfORVOAPIAttHolder::reindex() {
    mIndex.clear();
    DbRefKvMeValSet unique;
    // The first occurrence of each id wins and the order is kept: a, b, a becomes a, b.
    for (int i = 0; i < mHeld.length(); ++i)
        if (mIndex.insert(mHeld.at(i).objectId()).second)
            unique.append(mHeld.at(i));
    mHeld = unique;
}

KvMe::Status KvRfORVOAPIAttHolder::makeClone(KvDbIdMapping& mapping, KvDbDatabase*,
                                             KvDbDatabase*) const {
    assertReadEnabled();
    if (mHeld.isEmpty())
        return KvMe::eOk;
    KvDbObject* clone = nullptr;
    // The clone pointer may be set even when the call fails, so both outcomes have to close it.
    if (DbUtil::wblockCloneSelf(this, nullptr, clone, mapping, false) != Korv::eOk) {
        if (clone)
            clone->close();
        return KvMe::eFailure;
    }
    // Success without a clone is accepted, and the holder-clone cache keeps its earlier value.
    if (!clone)
        return KvMe::eOk;
    clone->close();
    // The clone is already closed, so its id is taken from the mapping, with this holder's id as
    // the key.
    KvDbIdPair pair;
    if (!lookUp(mapping, objectId(), pair))
        return KvMe::eFailure;
    holderClone() = DbRef(pair.value());
    return KvMe::eOk;
}

KvMe::Status KvRfORVOAPIAttHolder::xrefBind(const KvRfORVOAPIAttHolder& source,
                                            KvDbDatabase* destination, KvDbDatabase* sourceDb,
                                            KvDbIdMapping& mapping) {
    const DbRefKvMeValSet& held = source.heldAttributes();
    if (held.isEmpty())
        return KvMe::eOk;
    // When no source drawing is given, the first held attribute tells which one it is; the empty
    // test above makes index 0 valid.
    KvRfDbBracket sourceBracket(sourceDb ? sourceDb : held.at(0).objectId().database());
    KvRfDbBracket destinationBracket(destination);
    // One protocol, asked for with the first attribute, serves the whole set.
    KvRfORVOAPIAttXProtocol* protocol = KvRfAttProtocolCache::get(held.at(0));
    const int context = static_cast<int>(mapping.deepCloneContext());

    // The source set as it is now: cloning may add to the drawings.
    const DbRefKvMeValSet refs = held;
    for (int i = 0; i < refs.length(); ++i) {
        const DbRef& ref = refs.at(i);
        const KvDbObject* attribute = ref.object();
        KvDbIdPair pair;
        // An attribute the mapping already pairs with a clone is skipped altogether: it is neither
        // cloned again nor added to this holder's set.
        if (!attribute || lookUp(mapping, ref.objectId(), pair))
            continue;

        KvDbObject* clone = nullptr;
        Korv::ErrorStatus es = Korv::eOk;
        // With no destination, no dictionary or another clone context, the clone stays null and
        // the status eOk, so the attribute is skipped and the bind still succeeds.
        if (destination) {
            KvGrefOpened<KvDbObject> dict(destination->namedObjectsDictionaryId(), KvDb::kForRead,
                                          false);
            if (context == KvDb::kDcXrefBind && dict)
                es = attribute->wblockClone(dict.get(), clone, mapping, false);
            else if ((context == KvDb::kDcInsert || context == KvDb::kDcInsertCopy) && dict)
                es = attribute->deepClone(dict.get(), clone, mapping, false);
        }
        if (es != Korv::eOk) {
            if (clone)
                clone->close();
            return KvMe::eFailure;
        }
        if (!clone)
            continue;
        // The id is taken while the clone is still open, because the pointer must not be used
        // after close.
        const DbRef cloneRef(clone->objectId());
        clone->close();
        if (protocol) {
            if (protocol->isHeld(ref))
                protocol->setHeld(cloneRef);
            // The clone takes over the source's count, so 3 uses stay 3. That is why addHeld is
            // called below and not addReference, which would add one more use.
            protocol->setRefCount(cloneRef, protocol->refCount(ref));
        }
        // The first look-up failed by design; this one has to succeed, since cloning should have
        // entered the pair.
        if (!lookUp(mapping, ref.objectId(), pair))
            return KvMe::eFailure;
        addHeld(DbRef(pair.value()));
    }
    return KvMe::eOk;
}

KvMe::Status KvRfORVOAPIAttHolder::preSave() {
    assertReadEnabled();
    // The erased test comes before the request for write access, so a holder that is already
    // erased is left alone.
    if (mHeld.isEmpty() && !isErased() && assertWriteEnabled(true, true) == Korv::eOk)
        erase(true);
    return KvMe::eOk;
}

KvMe::Status KvRfORVOAPIAttHolder::postRestore() {
    if (database() && database() == kvdbCurDwg())
        activeHolder() = DbRef(objectId());
    return KvMe::eOk;
}

Korv::ErrorStatus KvRfORVOAPIAttHolder::dwgOutFields(KvDbDwgFiler* filer) const {
    // This relies on eOk being zero: any other status counts as true and is returned at once.
    if (Korv::ErrorStatus es = KvMeObject::dwgOutFields(filer))
        return es;
    const int type = filer->filerType();
    // dwgInFields must branch on the same two filer types, because the layouts differ and the data
    // does not say which one was used.
    if (type == KvDb::kFileFiler || type == KvDb::kWblockCloneFiler) {
        filer->writeInt32(static_cast<int32_t>(mHeld.length()));
        for (int i = 0; i < mHeld.length(); ++i)
            mHeld.at(i).dwgOutFields(filer, 1);
    } else {
        mHeld.dwgOutFields(filer);
    }
    return Korv::eOk;
}

Korv::ErrorStatus KvRfORVOAPIAttHolder::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvMeObject::dwgInFields(filer))
        return es;
    const int type = filer->filerType();
    if (type == KvDb::kFileFiler || type == KvDb::kWblockCloneFiler) {
        // Reading replaces the set, so references held before the call must not remain in front of
        // the new ones.
        mHeld.clear();
        // Starting at zero means a failed read of the count gives an empty set; a negative count
        // runs the loop zero times as well.
        int32_t count = 0;
        filer->readInt32(&count);
        // One by one: a count past what the filer holds ends at its end.
        for (int32_t i = 0; i < count && filer->filerStatus() == Korv::eOk; ++i) {
            DbRef ref;
            if (ref.dwgInFields(filer, 1) == Korv::eOk)
                mHeld.append(ref);
        }
    } else {
        mHeld.dwgInFields(filer);
    }
    // The index is not filed, so it is rebuilt after both layouts; otherwise holds and addHeld
    // would answer from the old ids.
    reindex();
    return Korv::eOk;
}
