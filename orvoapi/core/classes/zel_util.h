// Static operations shared by the API functions, and the module's own application.
#pragma once

#include "zel.h"

class KorvPickList;
class KvDbFullSubentPath;
class KvRfGeom;
class ZelObjectKey;
struct resbuf;
class KvGePoint3d;
class KvGeVector3d;
class KvRxClass;

struct ZelUtil {
    // The module's own application name, "orvoapi", and its id: -1 until the application
    // manager is initialised, then always 0.
    static const char* const OrvoApiName;
    static long OrvoApiId;

    // The runtime class of a key type's class: null for a type outside 0 to 30 or before the
    // classes are registered.
    static KvRxClass* keyClass(int type);
    // The key type of a key class, -1 for null or any other class.
    static int keyType(const KvRxClass* cls);

    // The pick functions handed to the toolkit (slots 0 and 1) and to the engine (indexes 0 and
    // 1): a key, or a result-buffer pair of a key and a point, as a pick. Host result codes.
    static int keyToSubentPath(void* key, int& method, KvDbFullSubentPath*& path,
                               KvGePoint3d& point, KvGeVector3d& viewDirection);
    static int resbufKeyToSubentPath(void* token, int& method, KvDbFullSubentPath*& path,
                                     KvGePoint3d& point, KvGeVector3d& viewDirection);
    static int keyToPickList(void* key, KorvPickList& list);
    static int resbufKeyToPickList(void* token, KorvPickList& list);
    // A token is a chain of a 32-bit integer element (type 5010) holding the key, its pointer
    // stored pointer-wide in the element's value, and a 3-D point (type 5009), the pick point.
    // tokenPair reads one (false for any other chain); setTokenKey stores a key in an element.
    static bool tokenPair(const resbuf* token, ZelObjectKey*& key, KvGePoint3d& point);
    static void setTokenKey(resbuf* element, const ZelObjectKey* key);

    // Moves a reference between an assembly's stable structure (stable non-zero) and its display
    // structure: its path is mapped by the assembly application and its containing block
    // references set from the result. The engine's or the mapping's status.
    static Zel::Status mapToStructure(KvRfGeom* reference, int stable);
};
