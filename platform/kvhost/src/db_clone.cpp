// Deep clone, block-write clone and block write: objects filed through clone filers into new
// objects, the id map they fill, and the translation of the ids in the clones.
#include "db_internal.h"
#include "host_state.h"
#include "korvsim_db.h"
#include "kvbr.h"
#include "kved.h"

#include <algorithm>

KVRX_DEFINE_MEMBERS(KvDbIdMapping, KvRxObject)

void KvDbIdMapping::assign(const KvDbIdPair& pair) {
    // Replaces the pair with the same key or else appends, so a key occurs once and the pairs keep
    // the order in which their keys came in.
    if (!change(pair))
        mPairs.push_back(pair);
}

bool KvDbIdMapping::compute(KvDbIdPair& pair) const {
    // Only the key of pair matters on the way in, and on a miss pair is left as it was. The clone
    // code also uses this just to ask whether an id is mapped.
    for (const KvDbIdPair& p : mPairs)
        if (p.key() == pair.key()) {
            pair = p;
            return true;
        }
    return false;
}

bool KvDbIdMapping::change(const KvDbIdPair& pair) {
    for (KvDbIdPair& p : mPairs)
        if (p.key() == pair.key()) {
            p = pair;
            return true;
        }
    return false;
}

bool KvDbIdMapping::del(KvDbObjectId key) {
    auto it = std::find_if(mPairs.begin(), mPairs.end(),
                           [&](const KvDbIdPair& p) { return p.key() == key; });
    if (it == mPairs.end())
        return false;
    mPairs.erase(it);
    return true;
}

Korv::ErrorStatus KvDbIdMapping::destDb(KvDbDatabase*& db) const {
    db = mDest;
    return db ? Korv::eOk : Korv::eNullObjectPointer;
}

Korv::ErrorStatus KvDbIdMapping::origDb(KvDbDatabase*& db) const {
    db = mOrig;
    return db ? Korv::eOk : Korv::eNullObjectPointer;
}

// These do nothing, so a reactor overrides only what it needs. The third argument tells the three
// block writes apart: a base point for a set of objects, a block id for one block, none for the
// whole drawing.
void KvEditorReactor::beginWblock(KvDbDatabase*, KvDbDatabase*, const KvGePoint3d*&) {}
void KvEditorReactor::beginWblock(KvDbDatabase*, KvDbDatabase*, KvDbObjectId) {}
void KvEditorReactor::beginWblock(KvDbDatabase*, KvDbDatabase*) {}
void KvEditorReactor::endWblock(KvDbDatabase*) {}
void KvEditorReactor::beginDeepCloneXlation(KvDbIdMapping&, Korv::ErrorStatus*) {}
void KvEditorReactor::endDeepClone(KvDbIdMapping&) {}

namespace {

// The clone filer: the source files out onto it and the clone reads back from it, which keeps
// the ids the clone owns and, for a block write, those it points to.
class CloneFiler : public KvDbTapeFiler {
public:
    using KvDbTapeFiler::KvDbTapeFiler;
    // Filled while the clone reads its fields back, in reading order, and worked off by
    // cloneObject afterwards. Null ids are left out; a repeated id does no harm, as the map stops
    // the second cloning. Soft ids are not collected, so what they refer to is not cloned on their
    // account.
    std::vector<KvDbObjectId> owned, pointed;

    Korv::ErrorStatus readHardOwnershipId(KvDbObjectId* id) override {
        Korv::ErrorStatus es = KvDbTapeFiler::readHardOwnershipId(id);
        if (es == Korv::eOk && !id->isNull())
            owned.push_back(*id);
        return es;
    }
    Korv::ErrorStatus readHardPointerId(KvDbObjectId* id) override {
        Korv::ErrorStatus es = KvDbTapeFiler::readHardPointerId(id);
        if (es == Korv::eOk && !id->isNull())
            pointed.push_back(*id);
        return es;
    }
};

// The id translation filer (type 4): every id read back becomes the one the map holds for it.
class XlateFiler : public KvDbTapeFiler {
public:
    // The map is held by reference and must outlive the filer.
    XlateFiler(const KvDbIdMapping& map, KvDbDatabase* db)
        : KvDbTapeFiler(KvDb::kIdXlateFiler, db), mMap(map) {}
    // A clone owns only clones: what was not cloned with it (erased) it owns no more.
    Korv::ErrorStatus readHardOwnershipId(KvDbObjectId* id) override {
        return xlate(KvDbTapeFiler::readHardOwnershipId(id), id, true);
    }
    Korv::ErrorStatus readSoftOwnershipId(KvDbObjectId* id) override {
        return xlate(KvDbTapeFiler::readSoftOwnershipId(id), id, true);
    }
    Korv::ErrorStatus readHardPointerId(KvDbObjectId* id) override {
        return xlate(KvDbTapeFiler::readHardPointerId(id), id);
    }
    Korv::ErrorStatus readSoftPointerId(KvDbObjectId* id) override {
        return xlate(KvDbTapeFiler::readSoftPointerId(id), id);
    }

private:
    Korv::ErrorStatus xlate(Korv::ErrorStatus es, KvDbObjectId* id, bool owned = false) {
        // A failed read and a null id pass through untouched. Otherwise, with a map that holds A
        // to A', A comes back as A', while an unmapped B stays B as a pointer and becomes null as
        // an owned id. A clone within its own drawing thus goes on using objects that were not
        // cloned along.
        if (es != Korv::eOk || id->isNull())
            return es;
        KvDbIdPair pair(*id, KvDbObjectId(), false);
        if (mMap.compute(pair))
            *id = pair.value();
        else if (owned)
            id->setNull();
        return es;
    }
    const KvDbIdMapping& mMap;
};

bool mapped(const KvDbIdMapping& map, KvDbObjectId id) {
    KvDbIdPair pair(id, KvDbObjectId(), false);
    return map.compute(pair);
}

std::string upper(const std::string& s) {
    return korvsim::detail::upper(s);
}

// Declared ahead because the calls go in a circle: cloneObject brings in what a clone points to,
// and wblockReferenced clones that through wblockClone, which leads back to cloneObject.
void wblockReferenced(KvDbObjectId id, KvDbIdMapping& map, KvDbDatabase* dest);

// Clones src into dest under owner: filed out and read back, the pair assigned, then what it
// owns cloned along (and, for a block write or into another drawing, what it points to).
Korv::ErrorStatus cloneObject(const KvDbObject* src, KvDbObjectId owner, KvDbDatabase* dest,
                              KvDbObject*& clone, KvDbIdMapping& map, bool primary, bool wblock) {
    // A null clone together with eOk is a regular outcome, for an object that was cloned before,
    // so callers test clone as well as the status.
    clone = nullptr;
    if (!src->database() || !dest)
        return Korv::eNotInDatabase;
    // Ends cycles and repeats: a second way to the same object finds the pair the first one
    // assigned.
    if (mapped(map, src->objectId()))
        return Korv::eOk;
    // Made from the run-time class of src, which is what lets the fields fit and the static_cast
    // below hold. A class that creates no database object is refused.
    KvRxObject* made = src->isA()->create();
    KvDbObject* obj = KvDbObject::cast(made);
    if (!obj) {
        delete made;
        return Korv::eNotApplicable;
    }
    CloneFiler tape(wblock ? KvDb::kWblockCloneFiler : KvDb::kDeepCloneFiler, src->database());
    // Up to here nothing but this function knows obj, so a failure deletes it. Once add() has
    // given it an id in dest, failures mark it erased and close it instead.
    if (Korv::ErrorStatus es = src->dwgOutFields(&tape)) {
        delete obj;
        return es;
    }
    KvDbObjectId id = KvDbAccess::add(dest, obj, owner);
    tape.rewind();
    Korv::ErrorStatus es = obj->dwgInFields(&tape);
    // Set again after the read-back, so that the clone stays under the new owner whatever the
    // filed fields said, and on the failing path too.
    KvDbAccess::setOwner(obj, owner);
    if (es != Korv::eOk) {
        KvDbAccess::setErased(obj, true);
        obj->close();
        return es;
    }
    // The modeller body is not filed: the clone of a solid, body or region gets a copy of it.
    const auto* marked = dynamic_cast<const KvDbMarkedEntity*>(src);
    if (marked && marked->body()) {
        es = static_cast<KvDbMarkedEntity*>(obj)->setBody(marked->body()->copy());
        if (es != Korv::eOk) {
            KvDbAccess::setErased(obj, true);
            obj->close();
            return es;
        }
    }
    // Assigned before parts and references are followed, so that a reference back to src stops at
    // the mapped() check and does not clone it again.
    map.assign(KvDbIdPair(src->objectId(), id, true, primary, true));
    KvDbAccess::notifyCopied(src, obj);
    for (KvDbObjectId ownedId : tape.owned) {
        KvDbObject* part = nullptr;
        if (kvdbOpenObject(part, ownedId, KvDb::kForRead) != Korv::eOk)
            continue; // erased or gone: not cloned
        KvDbObject* partClone = nullptr;
        // Parts are not primary and get the new clone as their owner. Their own parts follow in
        // the same way, through the recursion.
        es = wblock ? part->wblockClone(obj, partClone, map, false)
                    : part->deepClone(obj, partClone, map, false);
        if (partClone)
            partClone->close();
        part->close();
        if (es != Korv::eOk) {
            obj->close();
            return es;
        }
    }
    // A clone in another drawing takes what it points to hard along, as a block write does, so
    // that it keeps no hard reference into the drawing it came from.
    if (wblock || src->database() != dest)
        for (KvDbObjectId pointedId : tape.pointed)
            wblockReferenced(pointedId, map, dest);
    // Handed out open, and only on full success; the caller closes it.
    clone = obj;
    return Korv::eOk;
}

// The table of dest that takes records of the class of table.
KvDbObjectId destTable(const KvDbObject* table, KvDbDatabase* dest) {
    // A table of another class gives a null id, which makes wblockReferenced leave the record
    // alone.
    if (KvDbBlockTable::cast(table))
        return dest->blockTableId();
    if (KvDbLayerTable::cast(table))
        return dest->layerTableId();
    if (KvDbLinetypeTable::cast(table))
        return dest->linetypeTableId();
    return KvDbObjectId();
}

// What a block-write clone points to comes along: a record the destination has by name maps
// to the destination's own, other records are cloned into its table, other objects without
// owner.
void wblockReferenced(KvDbObjectId id, KvDbIdMapping& map, KvDbDatabase* dest) {
    if (mapped(map, id) || KvDbAccess::database(id) == dest)
        return;
    KvDbObject* src = KvDbAccess::object(id);
    if (!src || KvDbAccess::erased(src))
        return;
    KvDbObjectId owner;
    if (auto* rec = KvDbSymbolTableRecord::cast(src)) {
        KvDbObjectId tableId = destTable(KvDbAccess::object(KvDbAccess::owner(rec)), dest);
        auto* table = KvDbAccess::objectAs<KvDbSymbolTable>(tableId);
        if (!table)
            return;
        for (KvDbObjectId own : KvDbAccess::records(table)) {
            KvDbObject* o = KvDbAccess::object(own);
            // Names match without regard to case, and erased records do not count: layer "Walls"
            // is led to the destination's "WALLS".
            if (o && !KvDbAccess::erased(o) &&
                upper(KvDbAccess::recordName(own)) == upper(KvDbAccess::recordName(rec))) {
                // Marked as not cloned: references are led to the destination's record, while
                // translateIds() passes over the pair and leaves that record's fields alone.
                map.assign(KvDbIdPair(id, own, false));
                return;
            }
        }
        owner = tableId;
    }
    if (KvDbAccess::open(src, KvDb::kForRead, false) != Korv::eOk)
        return;
    KvDbObject* clone = nullptr;
    KvDbObject* ownerObj = KvDbAccess::object(owner);
    // Without an owner object the drawing itself is passed; wblockClone takes the destination from
    // it and leaves the owner id null.
    src->wblockClone(ownerObj ? static_cast<KvRxObject*>(ownerObj) : dest, clone, map, false);
    if (clone) {
        // wblockClone sets the owner but does not enter the clone in the table's list, so that is
        // done here.
        if (auto* table = KvDbAccess::objectAs<KvDbSymbolTable>(owner))
            KvDbAccess::records(table).push_back(clone->objectId());
        clone->close();
    }
    src->close();
}

// A primary clone owned by a block record joins its entities.
void appendToOwner(KvDbObject* owner, KvDbObject* clone) {
    // Called only for the objects asked for; parts belong to their clone and do not join the
    // block.
    auto* rec = KvDbBlockTableRecord::cast(owner);
    if (rec && KvDbEntity::cast(clone))
        KvDbAccess::entities(rec).push_back(clone->objectId());
}

template <typename Fn> void tellReactors(Fn fn) {
    // A copy of the list, so that a reactor that registers or removes one during its call does not
    // upset the loop.
    std::vector<KvEditorReactor*> reactors = kvedEditor()->reactors();
    for (KvEditorReactor* r : reactors)
        fn(r);
}

// The clones in progress, innermost last (korvsim::currentDeepClone).
std::vector<KvDbIdMapping*>& clonesInProgress() {
    static std::vector<KvDbIdMapping*> maps;
    return maps;
}

// Keeps the map on the stack for the life of a scope, so early returns take it off as well. The
// map must outlive the guard. The block write of a whole drawing has the same map on the stack
// twice for a while.
struct CloneInProgress {
    explicit CloneInProgress(KvDbIdMapping& map) { clonesInProgress().push_back(&map); }
    ~CloneInProgress() { clonesInProgress().pop_back(); }
    CloneInProgress(const CloneInProgress&) = delete;
    CloneInProgress& operator=(const CloneInProgress&) = delete;
};

// The end of a clone the reactors hear about: the reactors before the translation (one that
// fails stops it), the translation, the reactors after.
Korv::ErrorStatus translateTold(KvDbDatabase* db, KvDbIdMapping& map) {
    Korv::ErrorStatus status = Korv::eOk;
    std::vector<KvEditorReactor*> reactors = kvedEditor()->reactors();
    for (KvEditorReactor* r : reactors) {
        // The reactors share one status, checked after each call, so the first to set an error
        // keeps the later ones from being asked. The ids then stay untranslated and endDeepClone
        // is not sent.
        r->beginDeepCloneXlation(map, &status);
        if (status != Korv::eOk)
            return status;
    }
    if (Korv::ErrorStatus es = db->translateIds(map))
        return es;
    tellReactors([&](KvEditorReactor* r) { r->endDeepClone(map); });
    return Korv::eOk;
}

} // namespace

const KvDbIdMapping* korvsim::currentDeepClone() {
    return clonesInProgress().empty() ? nullptr : clonesInProgress().back();
}

Korv::ErrorStatus KvDbObject::deepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& map,
                                        bool isPrimary) const {
    clone = nullptr;
    assertReadEnabled();
    // The owner's drawing decides where the clone goes; without an owner, or with one that is in
    // no drawing, it stays in the source's own.
    KvDbDatabase* dest = owner && owner->database() ? owner->database() : mDb;
    return cloneObject(this, owner ? owner->objectId() : KvDbObjectId(), dest, clone, map,
                       isPrimary, false);
}

Korv::ErrorStatus KvDbObject::wblockClone(KvRxObject* owner, KvDbObject*& clone, KvDbIdMapping& map,
                                          bool isPrimary) const {
    clone = nullptr;
    assertReadEnabled();
    KvDbDatabase* dest = nullptr;
    KvDbObjectId ownerId;
    // The owner can be an object or the drawing itself. Failing both, the map's destination is
    // taken; if that is null too, cloneObject refuses with eNotInDatabase.
    if (auto* ownerObj = KvDbObject::cast(owner)) {
        dest = ownerObj->database();
        ownerId = ownerObj->objectId();
    } else if (owner && owner->isKindOf(KvDbDatabase::desc())) {
        dest = static_cast<KvDbDatabase*>(owner);
    }
    if (!dest)
        map.destDb(dest);
    return cloneObject(this, ownerId, dest, clone, map, isPrimary, true);
}

namespace {

Korv::ErrorStatus cloneAll(KvDbDatabase* db, const KvDbObjectIdArray& ids, KvDbObjectId ownerId,
                           KvDbIdMapping& map, bool wblock) {
    if (ownerId.isNull())
        return Korv::eNullObjectId;
    // All ids are checked before the first clone is made, so an id from another drawing leaves the
    // destination untouched.
    for (int i = 0; i < ids.length(); ++i)
        if (KvDbAccess::database(ids[i]) != db)
            return Korv::eWrongDatabase;
    KvDbObject* owner = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(owner, ownerId, KvDb::kForWrite))
        return es;
    Korv::ErrorStatus result = Korv::eOk;
    for (int i = 0; i < ids.length() && result == Korv::eOk; ++i) {
        KvDbObject* src = nullptr;
        if ((result = kvdbOpenObject(src, ids[i], KvDb::kForRead)) != Korv::eOk)
            break;
        KvDbObject* clone = nullptr;
        result = wblock ? src->wblockClone(owner, clone, map, true)
                        : src->deepClone(owner, clone, map, true);
        // An id listed twice, or one already cloned as a part, gives no clone the second time and
        // so is not appended again.
        if (clone) {
            appendToOwner(owner, clone);
            clone->close();
        }
        src->close();
    }
    owner->close();
    return result;
}

} // namespace

Korv::ErrorStatus KvDbDatabase::deepCloneObjects(const KvDbObjectIdArray& ids, KvDbObjectId owner,
                                                 KvDbIdMapping& map, bool deferXlation) {
    // A null owner passes here so that cloneAll reports it as eNullObjectId.
    if (KvDbAccess::database(owner) != this && !owner.isNull())
        return Korv::eWrongDatabase;
    map.setOrigDb(this);
    map.setDestDb(this);
    CloneInProgress inProgress(map);
    if (Korv::ErrorStatus es = cloneAll(this, ids, owner, map, false))
        return es;
    // With deferXlation the clones still hold the ids they read from their sources, and the caller
    // has to run the translation.
    return deferXlation ? Korv::eOk : translateTold(this, map);
}

Korv::ErrorStatus KvDbDatabase::wblockCloneObjects(const KvDbObjectIdArray& ids, KvDbObjectId owner,
                                                   KvDbIdMapping& map,
                                                   KvDb::DuplicateRecordCloning drc,
                                                   bool deferXlation) {
    // Only modes that let a record of the same name in the destination stand are taken, as
    // wblockReferenced knows no other way.
    if (drc != KvDb::kDrcIgnore && drc != KvDb::kDrcNotApplicable)
        return Korv::eInvalidInput;
    KvDbDatabase* dest = KvDbAccess::database(owner);
    if (!dest)
        return owner.isNull() ? Korv::eNullObjectId : Korv::eUnknownHandle;
    map.setOrigDb(this);
    map.setDestDb(dest);
    map.setDuplicateRecordCloning(drc);
    CloneInProgress inProgress(map);
    if (Korv::ErrorStatus es = cloneAll(this, ids, owner, map, true))
        return es;
    return deferXlation ? Korv::eOk : translateTold(dest, map);
}

Korv::ErrorStatus KvDbDatabase::translateIds(KvDbIdMapping& map) {
    // Works on a copy, so a change to the map while the clones are read back cannot break the
    // loop.
    for (const KvDbIdPair& pair : std::vector<KvDbIdPair>(map.pairs())) {
        if (!pair.isCloned())
            continue;
        KvDbObject* clone = KvDbAccess::object(pair.value());
        if (!clone)
            continue;
        if (Korv::ErrorStatus es = KvDbAccess::open(clone, KvDb::kForWrite, true))
            return es;
        XlateFiler tape(map, clone->database());
        // The clone files itself out and reads itself in again, and the ids change on the way in.
        // A clone that referred to A, cloned as A', refers to A' afterwards.
        Korv::ErrorStatus es = clone->dwgOutFields(&tape);
        if (es == Korv::eOk) {
            tape.rewind();
            es = clone->dwgInFields(&tape);
        }
        clone->close();
        if (es != Korv::eOk)
            return es;
    }
    return Korv::eOk;
}

namespace {

// A new drawing for a block write; on failure it goes again.
Korv::ErrorStatus finishWblock(KvDbDatabase*& out, Korv::ErrorStatus es) {
    // On failure the partly filled drawing is deleted, the caller's pointer is cleared, and
    // endWblock is not sent.
    if (es != Korv::eOk) {
        delete out;
        out = nullptr;
        return es;
    }
    KvDbDatabase* to = out;
    tellReactors([&](KvEditorReactor* r) { r->endWblock(to); });
    return Korv::eOk;
}

KvDbObjectIdArray liveEntities(KvDbObjectId block) {
    KvDbObjectIdArray ids;
    if (auto* rec = KvDbAccess::objectAs<KvDbBlockTableRecord>(block))
        for (KvDbObjectId id : KvDbAccess::entities(rec)) {
            KvDbObject* o = KvDbAccess::object(id);
            if (o && !KvDbAccess::erased(o))
                ids.append(id);
        }
    return ids;
}

KvDbObjectId modelSpaceOf(KvDbDatabase* db) {
    return KvDbAccess::objects(db).modelSpace;
}

} // namespace

Korv::ErrorStatus KvDbDatabase::wblock(KvDbDatabase*& out, const KvDbObjectIdArray& ids,
                                       const KvGePoint3d& basePoint) {
    out = new KvDbDatabase;
    KvDbDatabase* to = out;
    const KvGePoint3d* base = &basePoint;
    tellReactors([&](KvEditorReactor* r) { r->beginWblock(to, this, base); });
    KvDbIdMapping map;
    map.setDeepCloneContext(KvDb::kDcWblock);
    return finishWblock(out, wblockCloneObjects(ids, modelSpaceOf(out), map, KvDb::kDrcIgnore));
}

Korv::ErrorStatus KvDbDatabase::wblock(KvDbDatabase*& out, KvDbObjectId blockId) {
    // Cleared first, so the refusals below hand back null.
    out = nullptr;
    if (KvDbAccess::database(blockId) != this)
        return blockId.isNull() ? Korv::eNullObjectId : Korv::eWrongDatabase;
    if (!KvDbAccess::objectAs<KvDbBlockTableRecord>(blockId))
        return Korv::eNotThatKindOfClass;
    out = new KvDbDatabase;
    KvDbDatabase* to = out;
    tellReactors([&](KvEditorReactor* r) { r->beginWblock(to, this, blockId); });
    KvDbIdMapping map;
    map.setDeepCloneContext(KvDb::kDcWblock);
    return finishWblock(
        out, wblockCloneObjects(liveEntities(blockId), modelSpaceOf(out), map, KvDb::kDrcIgnore));
}

Korv::ErrorStatus KvDbDatabase::wblock(KvDbDatabase*& out) {
    out = new KvDbDatabase;
    KvDbDatabase* to = out;
    tellReactors([&](KvEditorReactor* r) { r->beginWblock(to, this); });
    KvDbIdMapping map;
    map.setDeepCloneContext(KvDb::kDcWblock);
    CloneInProgress inProgress(map);
    // The translation is put off, so that entities and named objects, which may refer to each
    // other, are translated together at the end through one map. inProgress keeps that map current
    // in between, after the guard inside this call has gone.
    Korv::ErrorStatus es = wblockCloneObjects(liveEntities(mObjects->modelSpace), modelSpaceOf(out),
                                              map, KvDb::kDrcIgnore, true);
    // The named objects the drawing's own setup did not make come along under their names.
    auto* nod = KvDbAccess::objectAs<KvDbDictionary>(mObjects->nod);
    KvDbDictionary* outNod = nullptr;
    if (es == Korv::eOk &&
        (es = out->getNamedObjectsDictionary(outNod, KvDb::kForWrite)) == Korv::eOk) {
        KvDbAccess::open(nod, KvDb::kForRead, false);
        KvDbDictionaryIterator* it = nod->newIterator();
        nod->close();
        for (; es == Korv::eOk && !it->done(); it->next()) {
            // A name the new drawing already has keeps its own entry there, and the group
            // dictionary is left out.
            if (it->objectId() == mObjects->groupDict || outNod->has(it->name()))
                continue;
            KvDbObject* src = nullptr;
            if (it->getObject(src, KvDb::kForRead) != Korv::eOk)
                continue;
            KvDbObject* clone = nullptr;
            es = src->wblockClone(outNod, clone, map, true);
            if (clone) {
                KvDbObjectId filed;
                outNod->setAt(it->name(), clone, filed);
                clone->close();
            }
            src->close();
        }
        delete it;
        outNod->close();
    }
    if (es == Korv::eOk)
        es = translateTold(out, map);
    return finishWblock(out, es);
}

namespace {

// The live model-space entities of from block-write cloned under owner of db (a drawing read
// into another), in the given context, then translated with the reactors told.
Korv::ErrorStatus cloneInFrom(KvDbDatabase* db, KvDbDatabase* from, KvDbObjectId owner,
                              KvDb::DeepCloneType context) {
    KvDbIdMapping map;
    map.setDeepCloneContext(context);
    map.setOrigDb(from);
    map.setDestDb(db);
    map.setDuplicateRecordCloning(KvDb::kDrcIgnore);
    CloneInProgress inProgress(map);
    KvDbObjectIdArray ids = liveEntities(modelSpaceOf(from));
    if (Korv::ErrorStatus es = cloneAll(from, ids, owner, map, true))
        return es;
    return translateTold(db, map);
}

} // namespace

Korv::ErrorStatus KvDbDatabase::insert(KvDbObjectId& blockId, const char* blockName,
                                       KvDbDatabase* from) {
    // Stays null on every failure; it is set only once the entities are in.
    blockId.setNull();
    if (!from || from == this)
        return Korv::eInvalidInput;
    if (!blockName || !*blockName)
        return Korv::eInvalidSymbolTableName;
    KvDbBlockTable* table = nullptr;
    if (Korv::ErrorStatus es = getBlockTable(table, KvDb::kForWrite))
        return es;
    auto* rec = new KvDbBlockTableRecord;
    rec->setName(blockName);
    KvDbObjectId id;
    // Until add() succeeds the record belongs to this function, which deletes it; after that it is
    // the drawing's and is only closed.
    Korv::ErrorStatus es = table->add(id, rec);
    table->close();
    if (es != Korv::eOk) {
        delete rec;
        return es;
    }
    // Closed before the cloning, which opens the same record for writing as the owner.
    rec->close();
    if ((es = cloneInFrom(this, from, id, KvDb::kDcInsert)) != Korv::eOk)
        return es;
    blockId = id;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbDatabase::insert(KvDbDatabase* from) {
    if (!from || from == this)
        return Korv::eInvalidInput;
    // No block is made here: the entities join model space directly.
    return cloneInFrom(this, from, mObjects->modelSpace, KvDb::kDcInsertCopy);
}

Korv::ErrorStatus korvsim::bindExternal(KvDbObjectId& blockId, const char* blockName,
                                        KvDbDatabase* from) {
    blockId.setNull();
    KvDbDatabase* db = kvdbCurDwg();
    if (!db || !from || from == db)
        return Korv::eInvalidInput;
    // A null id is the only sign of failure looked at here, so it comes out as a bad name whatever
    // the cause.
    KvDbObjectId id = makeBlock(blockName, KvGePoint3d::kOrigin, true);
    if (id.isNull())
        return Korv::eInvalidSymbolTableName;
    if (Korv::ErrorStatus es = cloneInFrom(db, from, id, KvDb::kDcXrefBind))
        return es;
    blockId = id;
    return Korv::eOk;
}
