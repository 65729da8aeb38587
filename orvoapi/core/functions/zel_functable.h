// The exported API functions, one row each (row form in zel_route.h): every function routes by
// its row, and registerImp_<name> registers an implementation of it for an application. The
// families' built-in answers join their rows as their families land.
#pragma once

#include "kvdbid.h"
#include "kvgematrix.h"
#include "kvgepoint.h"
#include "zel.h"
#include "zel_attribute.h"
#include "zel_objectkey.h"
#include "zel_pick.h"
#include "zel_route.h"

class KvDbDwgFiler;
class KvGeCurveBoundary;
class KvGeEntity3d;
class KvGeSurface;
class ZelConstrGeomDescrip;
class ZelFeatDescrip;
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
    /* Constraints, drawing views, parameters, parts, features and sketches. */                    \
    FN(zelGetConstrType, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                           \
       (ZelConstrKey * key, Zel::ConstraintType & type), (key, type))                              \
    FN(zelGetDimConstrLoc, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                         \
       (ZelConstrKey * key, KvGePoint3d & location), (key, location))                              \
    FN(zelGetConstrSketches, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                       \
       (ZelSketchConstrKey * key, int& count, ZelSketchKey**& sketches), (key, count, sketches))   \
    FN(zelGetNumDwVws, ZEL_FIXED("Tiru_Works"), ZEL_NO_BUILTIN, (int& count), (count))             \
    FN(zelGetAllDwVws, ZEL_FIXED("Tiru_Works"), ZEL_NO_BUILTIN, (int& count, ZelDwVwKey**& views), \
       (count, views))                                                                             \
    FN(zelGetAllDwAnnots, ZEL_KEYED(&view), ZEL_NO_BUILTIN,                                        \
       (const ZelDwVwKey& view, int& count, ZelDwAnnotKey**& annots), (view, count, annots))       \
    FN(zelGetDwVwObjs, ZEL_KEYED(&view), ZEL_NO_BUILTIN,                                           \
       (const ZelDwVwKey& view, int& count, ZelObjectKey**& objects), (view, count, objects))      \
    FN(zelRegDwVwNotifFcn, ZEL_KEYED(&view), ZEL_NO_BUILTIN,                                       \
       (ZelDwVwKey & view, void (*fcn)(ZelDwVwKey*, Zel::NotifType)), (view, fcn))                 \
    FN(zelUnregDwVwNotifFcn, ZEL_KEYED(&view), ZEL_NO_BUILTIN, (ZelDwVwKey & view), (view))        \
    FN(zelRegGlobDwVwNotifFcn, ZEL_FIXED("Tiru_Works"), ZEL_NO_BUILTIN,                            \
       (void (*fcn)(ZelDwVwKey*, Zel::NotifType)), (fcn))                                          \
    FN(zelUnregGlobDwVwNotifFcn, ZEL_FIXED("Tiru_Works"), ZEL_NO_BUILTIN,                          \
       (void (*fcn)(ZelDwVwKey*, Zel::NotifType)), (fcn))                                          \
    FN(zelGetParamDeps, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                            \
       (ZelParamKey * key, int& count, ZelParamKey**& params), (key, count, params))               \
    FN(zelGetParamUsers, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                           \
       (ZelParamKey * key, int& count, ZelParamKey**& params), (key, count, params))               \
    FN(zelGetParamName, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelParamKey * key, char*& name),          \
       (key, name))                                                                                \
    FN(zelGetParamValue, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelParamKey * key, double& value),       \
       (key, value))                                                                               \
    FN(zelSetParamValue, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelParamKey * key, double value),        \
       (key, value))                                                                               \
    FN(zelGetParamExpress, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelParamKey * key, char*& expression), \
       (key, expression))                                                                          \
    FN(zelSetParamExpress, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                         \
       (ZelParamKey * key, const char* expression), (key, expression))                             \
    FN(zelGetParamComment, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelParamKey * key, char*& comment),    \
       (key, comment))                                                                             \
    FN(zelSetParamComment, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                         \
       (ZelParamKey * key, const char* comment), (key, comment))                                   \
    FN(zelRegenPart, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelPartKey * key), (key))                    \
    FN(zelGetPartParams, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                           \
       (ZelPartKey * key, int& count, ZelParamKey**& params), (key, count, params))                \
    FN(zelGetPartFeats, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                            \
       (ZelPartKey * key, int& count, ZelFeatKey**& feats), (key, count, feats))                   \
    FN(zelGetNumPartFeats, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelPartKey * key, int& count),         \
       (key, count))                                                                               \
    FN(zelGetPartState, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                            \
       (ZelPartKey * key, Zel::ModelStateType & state), (key, state))                              \
    FN(zelGetActivePart, ZEL_NAMED(application, "Fathom"), ZEL_NO_BUILTIN,                         \
       (ZelPartKey * &part, char* application), (part, application))                               \
    FN(zelSuppressFeat, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelFeatKey * key), (key))                 \
    FN(zelUnsuppressFeat, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelFeatKey * key), (key))               \
    FN(zelIsFeatSuppressed, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelFeatKey * key, int& suppressed),   \
       (key, suppressed))                                                                          \
    FN(zelGetFeatParams, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                           \
       (ZelFeatKey * key, int& count, ZelParamKey**& params), (key, count, params))                \
    FN(zelGetFeatFaces, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                            \
       (ZelFeatKey * key, int& count, ZelSurfKey**& faces), (key, count, faces))                   \
    FN(zelGetFeatEdges, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                            \
       (ZelFeatKey * key, int& count, ZelCurveKey**& edges), (key, count, edges))                  \
    FN(zelGetFeatVertices, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                         \
       (ZelFeatKey * key, int& count, ZelPointKey**& vertices), (key, count, vertices))            \
    FN(zelGetFeatSketch, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                           \
       (ZelFeatKey * key, int& count, ZelSketchKey**& sketches), (key, count, sketches))           \
    FN(zelGetExtSketchConstrs, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                     \
       (ZelSketchKey * key, int& count, ZelSketchConstrKey**& constraints),                        \
       (key, count, constraints))                                                                  \
    FN(zelGetSketchConstrs, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                        \
       (ZelSketchKey * key, int& count, ZelSketchConstrKey**& constraints),                        \
       (key, count, constraints))                                                                  \
    FN(zelGetSketchGeom, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                           \
       (ZelSketchKey * key, int& count, ZelGeomKey**& geometry), (key, count, geometry))           \
    FN(zelGetSketchParams, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                         \
       (ZelSketchKey * key, int& count, ZelParamKey**& params), (key, count, params))              \
    FN(zelGetConstrParam, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                          \
       (ZelConstrKey * key, ZelParamKey * &param), (key, param))                                   \
    FN(zelRegenSketch, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelSketchKey * key), (key))                \
    FN(zelGetFeatsFromSketch, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                      \
       (ZelSketchKey * key, int& count, ZelFeatKey**& feats), (key, count, feats))                 \
    FN(zelGetUnusedSketchesFromPart, ZEL_KEYED(key), ZEL_NO_BUILTIN,                               \
       (ZelPartKey * key, int& count, ZelSketchKey**& sketches), (key, count, sketches))           \
    FN(zelGetSketchCoordSys, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                       \
       (ZelSketchKey * key, KvGeMatrix3d & coordSys), (key, coordSys))                             \
    /* Feature descriptors made from keys, global parameters, surfaces. */                         \
    FN(zelGetFeatDescrip, ZEL_KEYED(key), ZEL_NO_BUILTIN,                                          \
       (ZelFeatKey * key, ZelFeatDescrip * &descrip, int first, int second),                       \
       (key, descrip, first, second))                                                              \
    FN(zelCreateFeatDescrip, ZEL_NAMED(application, "Fathom"), ZEL_NO_BUILTIN,                     \
       (Zel::FeatType type, ZelFeatDescrip * &descrip, char* application),                         \
       (type, descrip, application))                                                               \
    FN(zelGetConstrGeomDescrip, ZEL_NAMED(application, "Fathom"), ZEL_NO_BUILTIN,                  \
       (ZelGeomKey * key, ZelConstrGeomDescrip * &descrip, int first, int second,                  \
        char* application),                                                                        \
       (key, descrip, first, second, application))                                                 \
    FN(zelGetGlobalParams, ZEL_NAMED(application, "Fathom"), ZEL_NO_BUILTIN,                       \
       (int& count, ZelParamKey**& params, char* application), (count, params, application))       \
    FN(zelGetContainingPart, ZEL_FIXED_REQUIRING(key, "Fathom"), ZEL_NO_BUILTIN,                   \
       (ZelObjectKey * key, ZelPartKey * &part), (key, part))                                      \
    FN(zelGetFeatsFromGeom, ZEL_FIXED_REQUIRING(key, "Fathom"), ZEL_NO_BUILTIN,                    \
       (ZelGeomKey * key, int& count, ZelFeatKey**& feats), (key, count, feats))                   \
    FN(zelGetSketchesFromGeom, ZEL_NAMED_REQUIRING(key, application, "Fathom"), ZEL_NO_BUILTIN,    \
       (ZelGeomKey * key, int& count, ZelSketchKey**& sketches, char* application),                \
       (key, count, sketches, application))                                                        \
    FN(zelCreateSurfFromGeom, ZEL_NAMED(application, "Velvane"), ZEL_NO_BUILTIN,                   \
       (ZelSurfKey * &surface, const KvGeSurface* geometry, int flag,                              \
        const KvGeCurveBoundary* boundary, char* application),                                     \
       (surface, geometry, flag, boundary, application))                                           \
    FN(zelSetConstrExpr, ZEL_KEYED(key), ZEL_NO_BUILTIN, (ZelConstrKey * key, const char* expr),   \
       (key, expr))

ZEL_FUNCTIONS(ZEL_FN_DECLARE)
