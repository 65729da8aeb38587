// The exported API functions, one row each (row form in zel_route.h): every function routes by
// its row, and registerImp_<name> registers an implementation of it for an application. The
// families' built-in answers join their rows as their families land.
#pragma once

#include "kvdbid.h"
#include "kvgematrix.h"
#include "zel.h"
#include "zel_attribute.h"
#include "zel_objectkey.h"
#include "zel_pick.h"
#include "zel_route.h"

class KvDbDwgFiler;
class KvGeEntity3d;
struct resbuf;

#define ZEL_FUNCTIONS(FN)                                                                          \
    /* Object keys. */                                                                             \
    FN(zelIsKeyNull, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelObjectKey * key, int& isNull),            \
       (key, isNull))                                                                              \
    FN(zelGetKeyType, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelObjectKey * key, Zel::KeyType & type),   \
       (key, type))                                                                                \
    FN(zelEraseKey, ZEL_KEYED_IMP(key), ZEL_NO_BUILTIN, (ZelObjectKey * key), (key))               \
    FN(zelEraseObject, ZEL_KEYED_IMP(key), ZEL_NO_BUILTIN, (ZelObjectKey * key), (key))            \
    FN(zelDeleteKey, ZEL_KEYED_IMP(key), ZEL_NO_BUILTIN, (ZelObjectKey * key), (key))              \
    FN(zelCopyKey, ZEL_KEYED_IMP(key), ZEL_NO_BUILTIN, (ZelObjectKey * key, ZelObjectKey * &copy), \
       (key, copy))                                                                                \
    FN(zelAreKeysEquivalent, ZEL_KEYED(key1), ZEL_NO_BUILTIN,                                      \
       (ZelObjectKey * key1, ZelObjectKey * key2, int& equivalent, int strict, int* second),       \
       (key1, key2, equivalent, strict, second))                                                   \
    FN(zelGetDbIdsFromKey, ZEL_KEYED_IMP(key), ZEL_NO_BUILTIN,                                     \
       (ZelObjectKey * key, int& count, KvDbObjectId*& ids), (key, count, ids))                    \
    FN(zelGetSubentPath, ZEL_KEYED_EARLY_IMP(key), ZEL_NO_BUILTIN,                                 \
       (ZelObjectKey * key, KvDbFullSubentPath * &path, int& flag), (key, path, flag))             \
    FN(zelGetObjectName, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN, (ZelObjectKey * key, char*& name),  \
       (key, name))                                                                                \
    FN(zelSetObjectName, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                     \
       (ZelObjectKey * key, const char* name), (key, name))                                        \
    FN(zelRetargetKey, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                       \
       (ZelObjectKey * key, KvDbFullSubentPath * path, int flag, ZelObjectKey*& newKey),           \
       (key, path, flag, newKey))                                                                  \
    FN(zelWriteKey, ZEL_KEYED(key), ZEL_NO_BUILTIN, (KvDbDwgFiler * filer, ZelObjectKey * key),    \
       (filer, key))                                                                               \
    FN(zelGetCompKeyFromPick, ZEL_FIXED_REQUIRING(pick, "Fathom_Assemblies"), ZEL_NO_BUILTIN,      \
       (ZelPickObj * pick, Zel::KeyType & type, ZelObjectKey * &key), (pick, type, key))           \
    FN(zelGetSketchKeyFromPick, ZEL_FIXED_REQUIRING(pick, "Fathom"), ZEL_NO_BUILTIN,               \
       (ZelPickObj * pick, Zel::KeyType & type, ZelObjectKey * &key), (pick, type, key))           \
    FN(zelGetSubentPathFromCompKey, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                          \
       (ZelCompKey * key, KvDbFullSubentPath * &path, int flag), (key, path, flag))                \
    FN(zelGetCompKeyFromIds, ZEL_FIXED("Fathom_Assemblies"), ZEL_NO_BUILTIN,                       \
       (const KvDbObjectIdArray& ids, ZelCompKey*& key), (ids, key))                               \
    FN(zelGetActivePartIds, ZEL_NAMED(application, "Fathom"), ZEL_NO_BUILTIN,                      \
       (KvDbObjectIdArray & ids, char* application), (ids, application))                           \
    FN(zelIsFerruleOwned, ZEL_NAMED(application, "Fathom_Assemblies"), ZEL_NO_BUILTIN,             \
       (KvDbObjectId id, int& owned, char* application), (id, owned, application))                 \
    /* Geometry keys. */                                                                           \
    FN(zelGetGeomData, ZEL_KEYED_IMP(key), ZEL_NO_BUILTIN,                                         \
       (ZelGeomKey * key, KvGeEntity3d * &geometry), (key, geometry))                              \
    FN(zelSetGeometry, ZEL_KEYED_IMP(key), ZEL_NO_BUILTIN,                                         \
       (ZelGeomKey * key, KvGeEntity3d * geometry), (key, geometry))                               \
    FN(zelIsDirectlyEditable, ZEL_KEYED_IMP(key), ZEL_NO_BUILTIN,                                  \
       (ZelObjectKey * key, int& editable), (key, editable))                                       \
    FN(zelObjectHasChanged, ZEL_KEYED_IMP(key), ZEL_NO_BUILTIN,                                    \
       (ZelGeomKey * key, int& changed, int flag), (key, changed, flag))                           \
    FN(zelObjectWasErased, ZEL_KEYED_IMP(key), ZEL_NO_BUILTIN, (ZelObjectKey * key, int& erased),  \
       (key, erased))                                                                              \
    FN(zelDisableActiveNotification, ZEL_KEYED_IMP(key), ZEL_NO_BUILTIN, (ZelGeomKey * key),       \
       (key))                                                                                      \
    FN(zelAddAttribute, ZEL_KEYED_IMP(key), ZEL_NO_BUILTIN,                                        \
       (ZelObjectKey * key, ZelAttribute * attribute, Zel::AttrAssocType association),             \
       (key, attribute, association))                                                              \
    FN(zelRemoveAttribute, ZEL_KEYED_IMP(key), ZEL_NO_BUILTIN,                                     \
       (ZelObjectKey * key, ZelAttribute * attribute), (key, attribute))                           \
    FN(zelGetAttributes, ZEL_KEYED_IMP(key), ZEL_NO_BUILTIN,                                       \
       (ZelObjectKey * key, int& count, ZelAttribute**& attributes), (key, count, attributes))     \
    /* Picks and modes. */                                                                         \
    FN(zelPick, ZEL_BY_KEY_TYPE_REQUIRING(prompt, type), ZEL_NO_BUILTIN,                           \
       (char* prompt, Zel::KeyType type, resbuf* filter, ZelPickObj& pick, int flag),              \
       (prompt, type, filter, pick, flag))                                                         \
    FN(zelHighlight, ZEL_KEYED_IMP(key), ZEL_NO_BUILTIN,                                           \
       (ZelObjectKey * key, int on, double value), (key, on, value))                               \
    FN(zelIsSceneMode, ZEL_NAMED_ADDING(application), ZEL_NO_BUILTIN,                              \
       (int& scene, char* application), (scene, application))                                      \
    FN(zelGetKeyFromPick,                                                                          \
       ZEL_BY_KEY_TYPE(pick && pick->imp() ? pick->imp()->getKeyType() : Zel::kObjectKey),         \
       ZEL_NO_BUILTIN, (ZelPickObj * pick, Zel::KeyType & type, ZelObjectKey * &key),              \
       (pick, type, key))                                                                          \
    /* Features. */                                                                                \
    FN(zelGetFeatType, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelFeatKey * key, Zel::FeatType & type),   \
       (key, type))                                                                                \
    FN(zelIsFeatKindOf, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                            \
       (ZelFeatKey * key, Zel::FeatType type, int& result), (key, type, result))                   \
    /* Assemblies. */                                                                              \
    FN(zelGetCompDef, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelCompKey * key, ZelCompDefKey * &def),    \
       (key, def))                                                                                 \
    FN(zelGetCompOwner, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                            \
       (ZelCompKey * key, ZelCompDefKey * &owner), (key, owner))                                   \
    FN(zelGetCompChildren, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                         \
       (ZelCompKey * key, long& count, ZelCompKey**& children), (key, count, children))            \
    FN(zelGetCompName, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelCompKey * key, char*& name),            \
       (key, name))                                                                                \
    FN(zelSetCompName, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelCompKey * key, char* name),             \
       (key, name))                                                                                \
    FN(zelGetCompPosition, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                         \
       (ZelCompKey * key, KvGeMatrix3d & position), (key, position))                               \
    FN(zelSetCompPosition, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                         \
       (ZelCompKey * key, const KvGeMatrix3d& position), (key, position))                          \
    FN(zelGetCompKeyFromPath, ZEL_NAMED(application, "Fathom_Assemblies"), ZEL_NO_BUILTIN,         \
       (const KvDbFullSubentPath& path, Zel::KeyType& type, ZelObjectKey*& key,                    \
        char* application),                                                                        \
       (path, type, key, application))                                                             \
    FN(zelMapToDisplayStructure, ZEL_NAMED(application, "Fathom_Assemblies"), ZEL_NO_BUILTIN,      \
       (const KvDbFullSubentPath& path, KvDbFullSubentPath& mapped, char* application),            \
       (path, mapped, application))                                                                \
    FN(zelMapToStableStructure, ZEL_NAMED(application, "Fathom_Assemblies"), ZEL_NO_BUILTIN,       \
       (const KvDbFullSubentPath& path, KvDbFullSubentPath& mapped, char* application),            \
       (path, mapped, application))                                                                \
    FN(zelGetCompDefChildren, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                      \
       (ZelCompDefKey * key, long& count, ZelCompKey**& children), (key, count, children))         \
    FN(zelGetAllCompDefs, ZEL_NAMED(application, "Fathom_Assemblies"), ZEL_NO_BUILTIN,             \
       (long& count, ZelCompDefKey**& defs, char* application), (count, defs, application))        \
    FN(zelIsCompDefExternal, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelCompDefKey * key, int& result),   \
       (key, result))                                                                              \
    FN(zelIsCompDefMaster, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelCompDefKey * key, int& result),     \
       (key, result))                                                                              \
    FN(zelIsCompDefLeafNode, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelCompDefKey * key, int& result),   \
       (key, result))                                                                              \
    FN(zelSetCompDefName, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelCompDefKey * key, char* name),       \
       (key, name))                                                                                \
    FN(zelRemoveCompFromCompDef, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                   \
       (ZelCompKey * key, ZelCompDefKey * def), (key, def))                                        \
    FN(zelGetBodyFromCompDef, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                      \
       (ZelCompDefKey * key, ZelBodyKey * &body), (key, body))                                     \
    FN(zelGetCompInDef, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelCompKey * key, ZelCompKey * &inDef),   \
       (key, inDef))                                                                               \
    FN(zelGetConstrsActingOnComp, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                  \
       (ZelCompKey * key, long& count, ZelCompConstrKey**& constraints),                           \
       (key, count, constraints))                                                                  \
    FN(zelGetConstrsFromComp, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                      \
       (ZelCompKey * key, long& count, ZelCompConstrKey**& constraints),                           \
       (key, count, constraints))                                                                  \
    FN(zelGetConstrOperands, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                       \
       (ZelConstrKey * key, ZelGeomKey * &first, ZelGeomKey * &second), (key, first, second))      \
    FN(zelGetCompsFromConstr, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                      \
       (ZelCompConstrKey * key, ZelCompKey * &first, ZelCompKey * &second), (key, first, second))  \
    FN(zelGetConstrValue, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelConstrKey * key, double& value),     \
       (key, value))                                                                               \
    FN(zelSetConstrValue, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                          \
       (ZelConstrKey * key, const double& value), (key, value))                                    \
    FN(zelSetConstrExpr, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelConstrKey * key, const char* expr),   \
       (key, expr))

ZEL_FUNCTIONS(ZEL_FN_DECLARE)
