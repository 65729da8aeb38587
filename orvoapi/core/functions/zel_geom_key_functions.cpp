#include "zel_geom_key_functions.h"

#include "kvmegeom.h"
#include "zel_functable.h"

#include <memory>

namespace {

struct PathArrayDelete {
    void operator()(KvDbFullSubentPath* paths) const { delete[] paths; }
};
// Paths the API functions hand out are arrays, released with delete[].
using PathArray = std::unique_ptr<KvDbFullSubentPath[], PathArrayDelete>;

struct IdArrayDelete {
    void operator()(KvDbObjectId* ids) const { delete[] ids; }
};
using IdArray = std::unique_ptr<KvDbObjectId[], IdArrayDelete>;

bool isGeomKey(const ZelObjectKey* key) {
    return zel_rx::match(key, ZelGeomKey::desc()) != zel_rx::Match::kNone;
}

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
Zel::Status retargetGeomKey(ZelObjectKey*, KvRfGeom*, KvDbFullSubentPath*, int, ZelObjectKey*&) {
    return Zel::eNoImplementation;
}

} // namespace

namespace zel_geomkeys {

Zel::Status geomData(Zel::Status routed, ZelGeomKey*, KvGeEntity3d*&) {
    return routed;
}
Zel::Status setGeometry(Zel::Status routed, ZelGeomKey*, KvGeEntity3d*) {
    return routed;
}
Zel::Status directlyEditable(Zel::Status routed, ZelObjectKey*, int&) {
    return routed;
}
Zel::Status hasChanged(Zel::Status routed, ZelGeomKey*, int&, int) {
    return routed;
}
Zel::Status wasErased(Zel::Status routed, ZelObjectKey*, int&) {
    return routed;
}
Zel::Status enable(Zel::Status routed, ZelGeomKey*, ZelReactor::Callback, ZelReactor::Callback) {
    return routed;
}
Zel::Status enable2(Zel::Status routed, ZelGeomKey*, ZelReactor2::Callback, ZelReactor2::Callback,
                    KvDbObjectId) {
    return routed;
}
Zel::Status disable(Zel::Status routed, ZelGeomKey*) {
    return routed;
}
Zel::Status addAttribute(Zel::Status routed, ZelObjectKey*, ZelAttribute*, Zel::AttrAssocType) {
    return routed;
}
Zel::Status removeAttribute(Zel::Status routed, ZelObjectKey*, ZelAttribute*) {
    return routed;
}
Zel::Status attributes(Zel::Status routed, ZelObjectKey*, int&, ZelAttribute**&) {
    return routed;
}
Zel::Status attributeHolders(Zel::Status, ZelAttribute* attribute, int& count,
                             ZelObjectKey**& keys) {
    count = 0;
    keys = nullptr;
    if (!attribute)
        return Zel::eBadArgument;
    return Zel::eNoImplementation;
}

KvRfGeom* reference(const ZelObjectKey* key) {
    if (!key || !isGeomKey(key) || !key->imp())
        return nullptr;
    KvRxObject* imp = key->imp();
    return imp->isA() && imp->isKindOf(KvRfGeom::desc()) ? static_cast<KvRfGeom*>(imp) : nullptr;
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
    KvRfGeom* ref = reference(key);
    if (!ref)
        return status;
    return retargetGeomKey(key, ref, targetPath.get(), targetFlag, newKey);
}

} // namespace zel_geomkeys
