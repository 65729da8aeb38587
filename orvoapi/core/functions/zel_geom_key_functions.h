// The built-in answers of the geometry-key functions: the module's own geometry keys hold an
// engine geometry reference, which answers for them; solid keys answer through their solid.
// zelGetAttributeHolders and zelRefocusKey are the module's alone.
#pragma once

#include "kvdbid.h"
#include "zel.h"
#include "zel_reactor.h"

class KvGeEntity3d;
class KvRfGeom;
class ZelAttribute;
class ZelGeomKey;
class ZelObjectKey;

namespace zel_geomkeys {

// A new key of the key's class and application holding the reference; null when the class
// makes none.
ZelObjectKey* cloneHolding(const ZelObjectKey* key, KvRfGeom* reference);

Zel::Status geomData(Zel::Status routed, ZelGeomKey* key, KvGeEntity3d*& geometry);
Zel::Status setGeometry(Zel::Status routed, ZelGeomKey* key, KvGeEntity3d* geometry);
Zel::Status directlyEditable(Zel::Status routed, ZelObjectKey* key, int& editable);
Zel::Status hasChanged(Zel::Status routed, ZelGeomKey* key, int& changed, int flag);
Zel::Status wasErased(Zel::Status routed, ZelObjectKey* key, int& erased);
Zel::Status enable(Zel::Status routed, ZelGeomKey* key, ZelReactor::Callback onChange,
                   ZelReactor::Callback onErase);
Zel::Status enable2(Zel::Status routed, ZelGeomKey* key, ZelReactor2::Callback onChange,
                    ZelReactor2::Callback onErase, KvDbObjectId id);
Zel::Status disable(Zel::Status routed, ZelGeomKey* key);
Zel::Status addAttribute(Zel::Status routed, ZelObjectKey* key, ZelAttribute* attribute,
                         Zel::AttrAssocType association);
Zel::Status removeAttribute(Zel::Status routed, ZelObjectKey* key, ZelAttribute* attribute);
// The attributes handed out are open for read in the call's transaction.
Zel::Status attributes(Zel::Status routed, ZelObjectKey* key, int& count,
                       ZelAttribute**& attributes);
// Every key handed out is new, the caller's to delete; on failure none is (keys null, count 0).
Zel::Status attributeHolders(Zel::Status routed, ZelAttribute* attribute, int& count,
                             ZelObjectKey**& keys);
Zel::Status refocusKey(Zel::Status routed, ZelObjectKey* key, ZelObjectKey* target,
                       ZelObjectKey*& newKey);

} // namespace zel_geomkeys
