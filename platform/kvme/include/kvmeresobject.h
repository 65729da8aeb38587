// The engine's resolver base: the database objects that tie geometry references to the geometry
// of a drawing. Modules derive their resolvers from it.
#pragma once

#include "kvmeobject.h"

class KvDbResObject : public KvMeObject {
public:
    KVDB_DECLARE_MEMBERS(KvDbResObject);

protected:
    KvDbResObject();
};
