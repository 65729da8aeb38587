// Geometry references and the engine's resolver base.
#include "kvmegeom.h"
#include "kvmeresobject.h"

KVRX_DEFINE_MEMBERS(KvRfGeom, KvRxObject)
KVDB_DEFINE_MEMBERS(KvDbResObject, KvMeObject, nullptr, nullptr)

KvDbResObject::KvDbResObject() = default;

KvMe::Status KvRfGeom::setResolver(const DbRef& resolver) {
    if (resolver.isNull())
        return KvMe::eInvalidInput;
    KvRxClass* cls = resolver.objectId().objectClass();
    if (!cls || !cls->isDerivedFrom(KvDbResObject::desc()))
        return KvMe::eWrongKind;
    mResolver = DbRef(resolver.objectId());
    return KvMe::eOk;
}

KvMe::Status KvRfGeom::getResolver(KvDbObjectId& id) const {
    id = mResolver.objectId();
    return id.isNull() ? KvMe::eNotBuilt : KvMe::eOk;
}
