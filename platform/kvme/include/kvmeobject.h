// Engine objects: the database objects the engine and its modules keep in drawings.
#pragma once

#include "kvdbobj.h"

class KvMeObject : public KvDbObject {
public:
    KVDB_DECLARE_MEMBERS(KvMeObject);

    // Records the object's state for undo before it changes; needs it open for write
    // (eNotOpenForWrite). The stand-in counts the backups (kvmesim::backups).
    Korv::ErrorStatus backup();

protected:
    KvMeObject();
};
