// Static operations shared by the API functions, and the module's own application.
#pragma once

#include "zel.h"

class KorvPickList;
class KvDbFullSubentPath;
class KvGePoint3d;
class KvGeVector3d;
class KvRfGeom;
class KvRfPickObj;
class KvRfXPick;
class KvRxClass;
class ZelCompKey;
class ZelGeomKey;
class ZelObjectKey;
class ZelPickObj;
class ZelXPick;
struct resbuf;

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

    // Key types, picks and keys from engine references.
    //
    // result 1 when type is base or derives from it in the fixed tree of key types, else 0
    // (always for 29, 30 and any value outside 0 to 28); always eOk.
    static Zel::Status isKeyTypeDerived(int type, int base, int& result);
    // The engine reference type of a key type and back; eNoTypeMapping, the output untouched, for
    // a type outside the table. Key types 0 and 1 map to 0, and 0 maps back to 1.
    static Zel::Status mapTypesKeyToRef(int keyType, int& refType);
    static Zel::Status mapTypesRefToKey(int refType, int& keyType);
    // A new pick implementation for pick holding type and a new engine pick record of the path at
    // the point, viewed along VIEWDIR. eFailure for a path without ids.
    static Zel::Status buildPickObject(const KvDbFullSubentPath& path, Zel::KeyType type,
                                       const KvGePoint3d& point, ZelPickObj& pick);
    // The reference-pick protocol of the path's entity, or of the outermost block reference
    // when the path has more than one id; eNoRefProtocol (protocol null) when there is none.
    static Zel::Status getRefXPick(const KvRfPickObj& record, KvRfXPick*& protocol);
    static Zel::Status getRefXPick(const KvDbFullSubentPath& path, KvRfXPick*& protocol);
    // The key-pick protocol of the pick's entity, or of the path's last object; eBadArgument for
    // a pick without implementation or record, eNoKeyProtocol (protocol null) when none.
    static Zel::Status getZelXPick(const ZelPickObj& pick, ZelXPick*& protocol);
    static Zel::Status getZelXPick(const KvDbFullSubentPath& path, ZelXPick*& protocol);
    // A new geometry key of the reference's kind holding the reference (the caller owns the
    // key, the key the reference) with this module's application; type its key type.
    // eBadArgument for null, eNoTypeMapping for a reference of no key kind (nothing made).
    static Zel::Status geomKeyFromRef(KvRfGeom* reference, ZelGeomKey*& key, Zel::KeyType& type);
    // Appends a null id to the path's ids; the key is not looked at. eOk.
    static Zel::Status completeSubentPathForComp(KvDbFullSubentPath& path, ZelCompKey* key);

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
