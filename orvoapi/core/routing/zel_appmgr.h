// The routing registry: applications by name and id, the owner application of each key type and
// the implementation of each API function per application. Static only.
#pragma once

#include "zel.h"

class KvMePtrArrayBase;
class KvMeStringKvMeValArray;

class ZelAppMgr {
public:
    using ImpFunc = void (*)();

    // The last function id handed out; -1 before the first.
    static long mNextFuncId;
    // By function id: null or a row, by application id, of implementations (ImpFunc).
    static KvMePtrArrayBase* mpFuncsTable;
    // Application names; the index of a name is its application id.
    static KvMeStringKvMeValArray* mpAppIdMap;
    // The owner application of each key type; -1 for none.
    static int mTypeAppMap[Zel::kKeyTypeCount];

    // Makes the tables, registers "orvoapi" (ZelUtil::OrvoApiId) and clears the key-type owners.
    // eFailure, with no name registered, when a table cannot be made.
    static Zel::Status initialize();
    // Deletes the rows, the tables, and clears the table pointers. Function ids stay.
    static Zel::Status destroy();
    static long getNextFuncId();
    // eBadArgument for a function id not handed out, a negative application id, a null
    // implementation or no table (nothing stored). The last registration wins.
    static Zel::Status registerImpFunc(long funcId, long appId, ImpFunc impl);
    // eNoImplementation when there is none; impl is left alone for bad ids or no table, set to
    // null when the row has no entry.
    static Zel::Status getImpFunc(long funcId, long appId, ImpFunc& impl);
    // The id of the name, which is added when new. eBadArgument for a null name, eFailure with
    // no table.
    static Zel::Status getAppId(const char* name, long& appId);
    // The id of a known name; eBadArgument (appId untouched) for an unknown or null name or with
    // no table.
    static Zel::Status retrieveAppId(const char* name, long& appId);
    // A new copy of the name (the caller deletes it with delete[]); eBadArgument with a null name
    // for an unknown id.
    static Zel::Status getAppName(long appId, char*& name);
    // eFailure for a type outside 0 to 30.
    static Zel::Status registerKey(Zel::KeyType type, long appId);
    static Zel::Status getAppIdFromKey(Zel::KeyType type, long& appId);
};
