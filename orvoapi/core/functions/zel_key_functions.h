// The module's own answers of the object-key functions: for the solid keys it makes (their
// implementation object a ZelSolidKeyRef) and its geometry keys (an engine geometry reference).
// Each takes the routed status first; a key of any other kind gets it back.
#pragma once

#include "kvdbid.h"
#include "zel.h"
#include "zel_appmgr.h"

class KvRfGeom;
class ZelObjectKey;
class ZelSolidKeyRef;

namespace zel_key_answers {

// The key's ZelSolidKeyRef when it is a solid key (or a key without class) holding one, else
// null; the same for a geometry key and its engine reference.
ZelSolidKeyRef* solidRef(const ZelObjectKey* key);
KvRfGeom* geomRef(const ZelObjectKey* key);

Zel::Status isKeyNull(Zel::Status routed, ZelObjectKey* key, int& isNull);
Zel::Status keyType(Zel::Status routed, ZelObjectKey* key, Zel::KeyType& type);
Zel::Status eraseKey(Zel::Status routed, ZelObjectKey* key);
Zel::Status eraseObject(Zel::Status routed, ZelObjectKey* key);
Zel::Status deleteKey(Zel::Status routed, ZelObjectKey* key);
Zel::Status copyKey(Zel::Status routed, ZelObjectKey* key, ZelObjectKey*& copy);
Zel::Status areEquivalent(Zel::Status routed, ZelObjectKey* key1, ZelObjectKey* key2,
                          int& equivalent, int strict, int* second);
Zel::Status dbIds(Zel::Status routed, ZelObjectKey* key, int& count, KvDbObjectId*& ids);
Zel::Status subentPath(Zel::Status routed, ZelObjectKey* key, KvDbFullSubentPath*& path, int& flag);
Zel::Status ferruleOwned(Zel::Status routed, KvDbObjectId id, int& owned, char* application);

// Calls the implementation registered for the function and application, and answer on
// eNoImplementation and eNotHandled; no transaction bracket of its own.
template <typename T> struct Same { using type = T; };
template <typename... A>
Zel::Status route(long funcId, long appId, Zel::Status (*answer)(Zel::Status, A...),
                  typename Same<A>::type... args) {
    ZelAppMgr::ImpFunc found = nullptr;
    Zel::Status status = ZelAppMgr::getImpFunc(funcId, appId, found);
    if (status == Zel::eOk)
        status = reinterpret_cast<Zel::Status (*)(A...)>(found)(args...);
    if (status == Zel::eNoImplementation || status == Zel::eNotHandled)
        status = answer(status, args...);
    return status;
}

} // namespace zel_key_answers
