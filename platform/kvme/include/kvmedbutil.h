// Database helpers of the engine.
#pragma once

#include "kvdbid.h"
#include "kvmestatus.h"

class KvDbDatabase;
class KvDbObject;

struct KvMeDbUtil {
    // Sets the engine's locale for a module starting up (the host's own locale is not touched;
    // kvmesim::localeSettings counts the calls).
    static void setLocale();
};

struct DbUtil {
    // The id filed under the name in the drawing's named-object dictionary (names compare
    // ignoring case). eInvalidInput for a null name or drawing, eFailure (id null) when absent.
    static KvMe::Status findNamedObject(const char* name, KvDbObjectId& id, KvDbDatabase* db);
    // Files obj under the name in the drawing's named-object dictionary; obj stays open for write,
    // for the caller to close. eInvalidInput for a null or empty name, a null object or drawing,
    // eFailure when the name is taken (nothing is replaced) or the dictionary refuses.
    static KvMe::Status addNamedObject(const char* name, KvDbObject* obj, KvDbObjectId& id,
                                       KvDbDatabase* db);
};
