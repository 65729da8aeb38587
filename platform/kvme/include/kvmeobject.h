// Engine objects: the database objects the engine and its modules keep in drawings.
#pragma once

#include "kvdbobj.h"

class KvMeObject : public KvDbObject {
public:
    KVDB_DECLARE_MEMBERS(KvMeObject);

protected:
    KvMeObject();
};
