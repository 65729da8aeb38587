#include "zel_geom_key_functions.h"

#include "kvdb.h"
#include "kvmegeom.h"
#include "kvmegeomkinds.h"
#include "kvmerfutil.h"
#include "zel_attribute.h"
#include "zel_functable.h"
#include "zel_key_functions.h"
#include "zel_solid_key_ref.h"
#include "zel_util.h"

#include <memory>
#include <new>
#include <vector>

namespace {

// Paths the API functions hand out are arrays, released with delete[].
using PathArray = std::unique_ptr<KvDbFullSubentPath[]>;

using IdArray = std::unique_ptr<KvDbObjectId[]>;

// The last object id of a path, the null id for none.
KvDbObjectId lastId(const KvDbFullSubentPath* path) {
    if (!path || path->objectIds().length() == 0)
        return KvDbObjectId::kNull;
    const KvDbObjectIdArray& ids = path->objectIds();
    return ids[ids.length() - 1];
}

// The first database id of the part containing the key; false when there is none.
bool containingPartId(ZelObjectKey* key, KvDbObjectId& id) {
    ZelPartKey* raw = nullptr;
    const Zel::Status status = zelGetContainingPart(key, raw);
    std::unique_ptr<ZelPartKey> part(raw);
    if (status != Zel::eOk || !part)
        return false;
    int count = 0;
    KvDbObjectId* rawIds = nullptr;
    const Zel::Status found = zelGetDbIdsFromKey(part.get(), count, rawIds);
    IdArray ids(rawIds);
    if (found != Zel::eOk || count < 1 || !ids)
        return false;
    id = ids[0];
    return true;
}

// Whether the key and the target name the same entity or lie in the same part.
bool sameEntityOrPart(ZelObjectKey* key, const KvDbFullSubentPath* keyPath, int keyFlag,
                      ZelObjectKey* target, const KvDbFullSubentPath* targetPath, int targetFlag) {
    if (keyFlag && targetFlag && keyPath && targetPath && !lastId(keyPath).isNull() &&
        lastId(keyPath) == lastId(targetPath))
        return true;
    KvDbObjectId keyPart;
    const bool keyInPart = containingPartId(key, keyPart);
    if (keyInPart && !lastId(targetPath).isNull() && keyPart == lastId(targetPath))
        return true;
    KvDbObjectId targetPart;
    return keyInPart && containingPartId(target, targetPart) && keyPart == targetPart;
}

// The engine reference retargeted to the path, in a clone of the key.
Zel::Status retargetGeomKey(ZelObjectKey* key, KvRfGeom* ref, KvDbFullSubentPath* path, int flag,
                            ZelObjectKey*& newKey) {
    KvRfGeom* moved = nullptr;
    const KvMe::Status status = RfUtil::retargetRef(ref, path, flag, moved);
    if (status != KvMe::eOk) {
        delete moved;
        return static_cast<Zel::Status>(status);
    }
    ZelObjectKey* clone = zel_geomkeys::cloneHolding(key, moved);
    if (!clone) {
        delete moved;
        return Zel::eOutOfMemory;
    }
    newKey = clone;
    return Zel::eOk;
}

// Where a key's attributes are kept: on the database object behind a solid, part or feature
// key, on the engine reference of a geometry key.
enum class Holder { kObject, kGeom, kOther };
Holder holderOf(const ZelObjectKey* key) {
    using zel_rx::Match;
    if (zel_rx::match(key, ZelSolidKey::desc()) != Match::kNone ||
        zel_rx::match(key, ZelPartKey::desc()) == Match::kOf ||
        zel_rx::match(key, ZelFeatKey::desc()) == Match::kOf)
        return Holder::kObject;
    if (zel_rx::match(key, ZelGeomKey::desc()) == Match::kOf)
        return Holder::kGeom;
    return Holder::kOther;
}

// The database object behind the key: the first id zelGetDbIdsFromKey gives.
Zel::Status objectOf(ZelObjectKey* key, DbRef& object) {
    int count = 0;
    KvDbObjectId* raw = nullptr;
    const Zel::Status status = zelGetDbIdsFromKey(key, count, raw);
    IdArray ids(raw);
    if (status != Zel::eOk)
        return status;
    if (count < 1 || !ids)
        return Zel::eFailure;
    object = DbRef(ids[0]);
    return Zel::eOk;
}

// Runs the engine's object or reference form of an attribute call for the key; the routed
// status for keys of other kinds.
template <typename ObjectCall, typename GeomCall>
Zel::Status attributeCall(Zel::Status routed, ZelObjectKey* key, ObjectCall onObject,
                          GeomCall onGeom) {
    switch (holderOf(key)) {
    case Holder::kObject: {
        DbRef object;
        const Zel::Status status = objectOf(key, object);
        if (status != Zel::eOk)
            return status;
        return static_cast<Zel::Status>(onObject(object));
    }
    case Holder::kGeom: {
        KvRfGeom* ref = zel_key_answers::geomRef(key);
        if (!ref)
            return Zel::eFailure;
        return static_cast<Zel::Status>(onGeom(ref));
    }
    case Holder::kOther:
        break;
    }
    return routed;
}

// Keys made for attribute holders, deleted unless handed out.
struct MadeKeys {
    std::vector<ZelObjectKey*> keys;
    ~MadeKeys() {
        for (ZelObjectKey* k : keys)
            delete k;
    }
};

// Attaches a new reactor to the reference, switched on; the reference holds it once attached.
template <class R> Zel::Status attachNew(KvRfGeom& ref, std::unique_ptr<R> reactor) {
    if (!reactor)
        return Zel::eOutOfMemory;
    reactor->enableActiveNotification();
    const KvMe::Status st = ref.attachReactor(reactor.get(), nullptr);
    if (st == KvMe::eOk)
        reactor.release();
    return static_cast<Zel::Status>(st);
}

} // namespace

namespace zel_geomkeys {

Zel::Status geomData(Zel::Status routed, ZelGeomKey* key, KvGeEntity3d*& geometry) {
    KvRfGeom* ref = zel_key_answers::geomRef(key);
    if (!ref)
        return routed;
    return static_cast<Zel::Status>(ref->getGeomObject(geometry, nullptr));
}

Zel::Status setGeometry(Zel::Status routed, ZelGeomKey* key, KvGeEntity3d* geometry) {
    KvRfGeom* ref = zel_key_answers::geomRef(key);
    if (!ref)
        return routed;
    if (!geometry)
        return Zel::eBadArgument;
    return static_cast<Zel::Status>(ref->setGeometry(*geometry, nullptr));
}

Zel::Status directlyEditable(Zel::Status routed, ZelObjectKey* key, int& editable) {
    if (ZelSolidKeyRef* solid = zel_key_answers::solidRef(key))
        return solid->isInCurrentDrawing(editable);
    KvRfGeom* ref = zel_key_answers::geomRef(key);
    if (!ref)
        return routed;
    editable = 0;
    DbRef__KvDbEntity target;
    int count = 0;
    KvDbFullSubentPath* raw = nullptr;
    int direct = 0;
    const KvMe::Status found = ref->getEntity(target, count, raw, direct);
    PathArray paths(raw);
    if (found != KvMe::eOk)
        return static_cast<Zel::Status>(found);
    KvDbDatabase* db = target.objectId().database();
    if (!direct || !db || db != kvdbCurDwg())
        return Zel::eOk;
    return static_cast<Zel::Status>(ref->isDirectlyEditable(editable));
}

Zel::Status hasChanged(Zel::Status routed, ZelGeomKey* key, int& changed, int flag) {
    KvRfGeom* ref = zel_key_answers::geomRef(key);
    if (!ref)
        return routed;
    return static_cast<Zel::Status>(ref->objectHasChanged(changed, flag, nullptr));
}

Zel::Status wasErased(Zel::Status routed, ZelObjectKey* key, int& erased) {
    if (ZelSolidKeyRef* solid = zel_key_answers::solidRef(key))
        return solid->isErased(erased);
    KvRfGeom* ref = zel_key_answers::geomRef(key);
    if (!ref)
        return routed;
    int gone = 0;
    const KvMe::Status st = ref->objectWasErased(gone, nullptr);
    // A reference that cannot answer has lost what it names.
    erased = st != KvMe::eOk || gone ? 1 : 0;
    return Zel::eOk;
}

Zel::Status enable(Zel::Status routed, ZelGeomKey* key, ZelReactor::Callback onChange,
                   ZelReactor::Callback onErase) {
    KvRfGeom* ref = zel_key_answers::geomRef(key);
    if (!ref)
        return routed;
    std::unique_ptr<ZelReactor> reactor(new (std::nothrow) ZelReactor(key, onChange, onErase));
    return attachNew(*ref, std::move(reactor));
}

Zel::Status enable2(Zel::Status routed, ZelGeomKey* key, ZelReactor2::Callback onChange,
                    ZelReactor2::Callback onErase, KvDbObjectId id) {
    KvRfGeom* ref = zel_key_answers::geomRef(key);
    if (!ref)
        return routed;
    std::unique_ptr<ZelReactor2> reactor(new (std::nothrow)
                                             ZelReactor2(key, onChange, onErase, id));
    return attachNew(*ref, std::move(reactor));
}

Zel::Status disable(Zel::Status routed, ZelGeomKey* key) {
    KvRfGeom* ref = zel_key_answers::geomRef(key);
    if (!ref)
        return routed;
    KvRfReactor* reactor = nullptr;
    const KvMe::Status got = ref->getReactor(reactor);
    if (got != KvMe::eOk || !reactor)
        return static_cast<Zel::Status>(got);
    const KvMe::Status detached = ref->detachReactor();
    // A reactor the engine still holds stays.
    if (detached == KvMe::eOk)
        delete reactor;
    return static_cast<Zel::Status>(detached);
}

Zel::Status addAttribute(Zel::Status routed, ZelObjectKey* key, ZelAttribute* attribute,
                         Zel::AttrAssocType association) {
    if (!attribute)
        return Zel::eBadArgument;
    const DbRef att(attribute->objectId());
    const auto kind = static_cast<RfUtil::AttrAssocType>(association);
    return attributeCall(
        routed, key,
        [&](const DbRef& object) { return RfUtil::attachObjAttribute(object, att, kind); },
        [&](KvRfGeom* ref) { return RfUtil::attachPtrAttribute(ref, att, kind); });
}

Zel::Status removeAttribute(Zel::Status routed, ZelObjectKey* key, ZelAttribute* attribute) {
    if (!attribute)
        return Zel::eBadArgument;
    const DbRef att(attribute->objectId());
    return attributeCall(
        routed, key, [&](const DbRef& object) { return RfUtil::detachObjAttribute(object, att); },
        [&](KvRfGeom* ref) { return RfUtil::detachPtrAttribute(ref, att); });
}

Zel::Status attributes(Zel::Status routed, ZelObjectKey* key, int& count,
                       ZelAttribute**& attributes) {
    DbRefKvMeValSet found;
    const Zel::Status status = attributeCall(
        routed, key, [&](const DbRef& object) { return RfUtil::getObjAttributes(object, found); },
        [&](KvRfGeom* ref) { return RfUtil::getPtrAttributes(ref, found); });
    if (status != Zel::eOk)
        return status;
    count = found.length();
    if (count == 0)
        return Zel::eOk;
    auto* list = new (std::nothrow) ZelAttribute*[static_cast<size_t>(count)];
    if (!list) {
        count = 0;
        return Zel::eOutOfMemory;
    }
    int kept = 0;
    for (int i = 0; i < found.length(); ++i) {
        KvDbObject* obj = found.at(i).object();
        if (!obj || zel_rx::match(obj, ZelAttribute::desc()) != zel_rx::Match::kOf)
            continue;
        if (obj->isErased() || obj->isEraseStatusToggled())
            continue;
        list[kept++] = static_cast<ZelAttribute*>(obj);
    }
    count = kept;
    if (kept == 0) {
        delete[] list;
        list = nullptr;
    }
    attributes = list;
    return Zel::eOk;
}

Zel::Status attributeHolders(Zel::Status, ZelAttribute* attribute, int& count,
                             ZelObjectKey**& keys) {
    count = 0;
    if (!attribute)
        return Zel::eBadArgument;
    KvRxObjectKvMePtrArray geoms(32);
    // The references the utility hands out are copies of the managers' own, this call's to delete.
    struct CopiedReferences {
        KvRxObjectKvMePtrArray& list;
        ~CopiedReferences() {
            for (int i = 0; i < list.length(); ++i) {
                KvRxObject* holder = list.at(i);
                if (holder && holder->isA() && holder->isKindOf(KvRfGeom::desc()))
                    delete holder;
            }
        }
    } copied{geoms};
    DbRefKvMeValSet objects;
    const KvMe::Status found =
        RfUtil::getAttributeHolders(DbRef(attribute->objectId()), geoms, objects);
    if (found != KvMe::eOk)
        return static_cast<Zel::Status>(found);
    const int total = geoms.length() + objects.length();
    if (total == 0) {
        keys = nullptr;
        return Zel::eOk;
    }
    // Every key handed out is a new one: the holders' own keys and references stay theirs.
    MadeKeys made;
    for (int i = 0; i < geoms.length(); ++i) {
        KvRxObject* holder = geoms.at(i);
        ZelObjectKey* key = nullptr;
        if (zel_rx::match(holder, ZelObjectKey::desc()) == zel_rx::Match::kOf) {
            const Zel::Status copied = zelCopyKey(static_cast<ZelObjectKey*>(holder), key);
            if (copied != Zel::eOk)
                return copied;
        } else if (holder && holder->isA() && holder->isKindOf(KvRfGeom::desc())) {
            KvRfGeom* copy = static_cast<KvRfGeom*>(holder)->clone();
            if (!copy)
                return Zel::eOutOfMemory;
            ZelGeomKey* geomKey = nullptr;
            Zel::KeyType type = Zel::kObjectKey;
            const Zel::Status wrapped = ZelUtil::geomKeyFromRef(copy, geomKey, type);
            if (wrapped != Zel::eOk) {
                delete copy;
                return wrapped;
            }
            key = geomKey;
        } else {
            return Zel::eNoKeyProtocol;
        }
        made.keys.push_back(key);
    }
    for (int i = 0; i < objects.length(); ++i) {
        ZelObjectKey* key = nullptr;
        KvGePoint3d origin(0, 0, 0);
        const Zel::Status status =
            zelGetKeyFromId(objects.at(i).objectId(), Zel::kObjectKey, key, 0, nullptr, &origin);
        if (status != Zel::eOk)
            return status;
        made.keys.push_back(key);
    }
    auto* list = new (std::nothrow) ZelObjectKey*[static_cast<size_t>(total)];
    if (!list)
        return Zel::eOutOfMemory;
    for (int i = 0; i < total; ++i)
        list[i] = made.keys[static_cast<size_t>(i)];
    made.keys.clear();
    count = total;
    keys = list;
    return Zel::eOk;
}

ZelObjectKey* cloneHolding(const ZelObjectKey* key, KvRfGeom* ref) {
    KvRxClass* cls = key ? key->objectClass() : nullptr;
    KvRxObject* made = cls ? cls->create() : nullptr;
    ZelObjectKey* clone = made ? ZelObjectKey::cast(made) : nullptr;
    if (!clone || zel_rx::match(made, ZelObjectKey::desc()) != zel_rx::Match::kOf) {
        delete made;
        return nullptr;
    }
    clone->setAppId(key->appId());
    clone->setImp(ref);
    return clone;
}

Zel::Status refocusKey(Zel::Status, ZelObjectKey* key, ZelObjectKey* target,
                       ZelObjectKey*& newKey) {
    if (!key)
        return Zel::eBadArgument;
    KvDbFullSubentPath* rawTarget = nullptr;
    int targetFlag = 1;
    Zel::Status status = zelGetSubentPath(target, rawTarget, targetFlag);
    // Released on every way out, whatever the retargeting does.
    PathArray targetPath(rawTarget);
    if (status != Zel::eOk)
        return status;
    KvDbFullSubentPath* rawKey = nullptr;
    int keyFlag = 1;
    status = zelGetSubentPath(key, rawKey, keyFlag);
    PathArray keyPath(rawKey);
    if (status != Zel::eOk)
        return status;
    const bool match =
        sameEntityOrPart(key, keyPath.get(), keyFlag, target, targetPath.get(), targetFlag);
    keyPath.reset();
    if (!match)
        return Zel::eRefocusFailed;
    status = zelRetargetKey(key, targetPath.get(), targetFlag, newKey);
    if (status != Zel::eNoImplementation && status != Zel::eNotHandled)
        return status;
    KvRfGeom* ref = zel_key_answers::geomRef(key);
    if (!ref)
        return status;
    return retargetGeomKey(key, ref, targetPath.get(), targetFlag, newKey);
}

} // namespace zel_geomkeys
