// The exported API functions, one row each (row form in zel_route.h): every function routes by
// its row, and registerImp_<name> registers an implementation of it for an application. The
// families' built-in answers join their rows as their families land.
#pragma once

#include "kvdbid.h"
#include "kvgeline.h"
#include "kvgematrix.h"
#include "kvgepoint.h"
#include "zel.h"
#include "zel_attribute.h"
#include "zel_descrip.h"
#include "zel_geom_key_functions.h"
#include "zel_key_functions.h"
#include "zel_objectkey.h"
#include "zel_pick.h"
#include "zel_pick_highlight_functions.h"
#include "zel_route.h"

class KvBrBrep;
class KvBrEntity;
class KvDbDwgFiler;
class KvGeCurveBoundary;
class KvGeEntity3d;
class KvGeSurface;
class ZelValue;
struct ZelMassProps;
struct resbuf;

namespace zel_families {
// The design-mode gate of the functions that change an assembly: zelGetDesignMode asked for
// "Fathom_Assemblies" succeeds with the design environment 0 or 4.
bool assembliesEditable();
// zelGetContainingComp's own answer: the component at the key's subentity path, a geometry key's
// from the entity query of its engine reference, another key's from zelGetSubentPath.
Zel::Status containingComp(Zel::Status routed, ZelObjectKey* key, ZelCompKey*& comp);
} // namespace zel_families

#define ZEL_ASSEMBLY_GATE (&zel_families::assembliesEditable)

#define ZEL_FUNCTIONS(FN)                                                                          \
    /* Object keys; the ones written out by hand are rows of ZEL_KEY_FUNCTIONS below. */           \
    FN(zelIsKeyNull, ZEL_KEYED(key), ZEL_BUILTIN(zel_key_answers::isKeyNull),                      \
       (ZelObjectKey * key, int& isNull), (key, isNull))                                           \
    FN(zelGetKeyType, ZEL_KEYED(key), ZEL_BUILTIN(zel_key_answers::keyType),                       \
       (ZelObjectKey * key, Zel::KeyType & type), (key, type))                                     \
    FN(zelEraseKey, ZEL_KEYED_IMP(key), ZEL_BUILTIN(zel_key_answers::eraseKey),                    \
       (ZelObjectKey * key), (key))                                                                \
    FN(zelEraseObject, ZEL_KEYED_IMP(key), ZEL_BUILTIN(zel_key_answers::eraseObject),              \
       (ZelObjectKey * key), (key))                                                                \
    FN(zelDeleteKey, ZEL_KEYED_IMP(key), ZEL_BUILTIN(zel_key_answers::deleteKey),                  \
       (ZelObjectKey * key), (key))                                                                \
    FN(zelGetDbIdsFromKey, ZEL_KEYED_IMP(key), ZEL_BUILTIN(zel_key_answers::dbIds),                \
       (ZelObjectKey * key, int& count, KvDbObjectId*& ids), (key, count, ids))                    \
    FN(zelGetSubentPath, ZEL_KEYED_EARLY_IMP(key), ZEL_BUILTIN(zel_key_answers::subentPath),       \
       (ZelObjectKey * key, KvDbFullSubentPath * &path, int& flag), (key, path, flag))             \
    FN(zelGetObjectName, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN, (ZelObjectKey * key, char*& name),  \
       (key, name))                                                                                \
    FN(zelSetObjectName, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                     \
       (ZelObjectKey * key, const char* name), (key, name))                                        \
    FN(zelRetargetKey, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                       \
       (ZelObjectKey * key, KvDbFullSubentPath * path, int flag, ZelObjectKey*& newKey),           \
       (key, path, flag, newKey))                                                                  \
    FN(zelGetSubentPathFromCompKey, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                          \
       (ZelCompKey * key, KvDbFullSubentPath * &path, int flag), (key, path, flag))                \
    FN(zelGetCompKeyFromIds, ZEL_FIXED("Fathom_Assemblies"), ZEL_NO_BUILTIN,                       \
       (const KvDbObjectIdArray& ids, ZelCompKey*& key), (ids, key))                               \
    FN(zelGetActivePartIds, ZEL_NAMED(application, "Fathom"), ZEL_NO_BUILTIN,                      \
       (KvDbObjectIdArray & ids, char* application), (ids, application))                           \
    /* Geometry keys. */                                                                           \
    FN(zelGetGeomData, ZEL_KEYED_IMP(key), ZEL_BUILTIN(zel_geomkeys::geomData),                    \
       (ZelGeomKey * key, KvGeEntity3d * &geometry), (key, geometry))                              \
    FN(zelSetGeometry, ZEL_KEYED_IMP(key), ZEL_BUILTIN(zel_geomkeys::setGeometry),                 \
       (ZelGeomKey * key, KvGeEntity3d * geometry), (key, geometry))                               \
    FN(zelIsDirectlyEditable, ZEL_KEYED_IMP(key), ZEL_BUILTIN(zel_geomkeys::directlyEditable),     \
       (ZelObjectKey * key, int& editable), (key, editable))                                       \
    FN(zelObjectHasChanged, ZEL_KEYED_IMP(key), ZEL_BUILTIN(zel_geomkeys::hasChanged),             \
       (ZelGeomKey * key, int& changed, int flag), (key, changed, flag))                           \
    FN(zelObjectWasErased, ZEL_KEYED_IMP(key), ZEL_BUILTIN(zel_geomkeys::wasErased),               \
       (ZelObjectKey * key, int& erased), (key, erased))                                           \
    FN(zelEnableActiveNotification, ZEL_KEYED_IMP(key), ZEL_BUILTIN(zel_geomkeys::enable),         \
       (ZelGeomKey * key, ZelReactor::Callback onChange, ZelReactor::Callback onErase),            \
       (key, onChange, onErase))                                                                   \
    FN(zelEnableActiveNotification2, ZEL_KEYED_IMP(key), ZEL_BUILTIN(zel_geomkeys::enable2),       \
       (ZelGeomKey * key, ZelReactor2::Callback onChange, ZelReactor2::Callback onErase,           \
        KvDbObjectId id),                                                                          \
       (key, onChange, onErase, id))                                                               \
    FN(zelDisableActiveNotification, ZEL_KEYED_IMP(key), ZEL_BUILTIN(zel_geomkeys::disable),       \
       (ZelGeomKey * key), (key))                                                                  \
    FN(zelAddAttribute, ZEL_KEYED_IMP(key), ZEL_BUILTIN(zel_geomkeys::addAttribute),               \
       (ZelObjectKey * key, ZelAttribute * attribute, Zel::AttrAssocType association),             \
       (key, attribute, association))                                                              \
    FN(zelRemoveAttribute, ZEL_KEYED_IMP(key), ZEL_BUILTIN(zel_geomkeys::removeAttribute),         \
       (ZelObjectKey * key, ZelAttribute * attribute), (key, attribute))                           \
    FN(zelGetAttributes, ZEL_KEYED_IMP(key), ZEL_BUILTIN(zel_geomkeys::attributes),                \
       (ZelObjectKey * key, int& count, ZelAttribute**& attributes), (key, count, attributes))     \
    FN(zelGetAttributeHolders, ZEL_ALONE, ZEL_BUILTIN(zel_geomkeys::attributeHolders),             \
       (ZelAttribute * attribute, int& count, ZelObjectKey**& keys), (attribute, count, keys))     \
    FN(zelRefocusKey, ZEL_ALONE, ZEL_BUILTIN(zel_geomkeys::refocusKey),                            \
       (ZelObjectKey * key, ZelObjectKey * target, ZelObjectKey * &newKey), (key, target, newKey)) \
    /* Picks, highlighting and the design mode. */                                                 \
    FN(zelFillPickObj, ZEL_ALONE_REQUIRING(input), ZEL_BUILTIN(zel_picks::fillPickObj),            \
       (resbuf * input, Zel::KeyType type, ZelPickObj & pick, int flag),                           \
       (input, type, pick, flag))                                                                  \
    FN(zelPick, ZEL_BY_KEY_TYPE_REQUIRING(prompt, type).emptiesOnChoice(pick),                     \
       ZEL_BUILTIN(zel_picks::pick),                                                               \
       (char* prompt, Zel::KeyType type, resbuf* filter, ZelPickObj& pick, int flag),              \
       (prompt, type, filter, pick, flag))                                                         \
    FN(zelHighlight, ZEL_KEYED_IMP(key), ZEL_BUILTIN(zel_picks::highlight),                        \
       (ZelObjectKey * key, int on, double value), (key, on, value))                               \
    FN(zelIsSceneMode, ZEL_NAMED_ADDING(application), ZEL_NO_BUILTIN,                              \
       (int& scene, char* application), (scene, application))                                      \
    FN(zelGetDesignMode, ZEL_ALONE, ZEL_BUILTIN(zel_picks::designMode),                            \
       (Zel::DesignEnvironmentType & environment, Zel::DesignModeType & mode, char* application),  \
       (environment, mode, application))                                                           \
    /* Features, descriptors and informers. */                                                     \
    FN(zelGetFeatType, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                       \
       (ZelFeatKey * key, Zel::FeatType & type), (key, type))                                      \
    FN(zelIsFeatKindOf, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                      \
       (ZelFeatKey * key, Zel::FeatType type, int& result), (key, type, result))                   \
    FN(zelGetFeatDescrip, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                    \
       (ZelFeatKey * key, ZelFeatDescrip * &descrip, int first, int second),                       \
       (key, descrip, first, second))                                                              \
    FN(zelCreateFeatDescrip, ZEL_NAMED(application, "Fathom"), ZEL_NO_BUILTIN,                     \
       (Zel::FeatType type, ZelFeatDescrip * &descrip, char* application),                         \
       (type, descrip, application))                                                               \
    FN(zelDeleteFeatDescrip, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN, (ZelFeatDescrip * descrip), \
       (descrip))                                                                                  \
    FN(zelGetDescripType, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                                \
       (ZelFeatDescrip * descrip, Zel::FeatType & type), (descrip, type))                          \
    FN(zelIsDescripKindOf, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                               \
       (ZelFeatDescrip * descrip, Zel::FeatType type, int& result), (descrip, type, result))       \
    FN(zelGetCombinerType, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                               \
       (ZelFeatDescrip * descrip, Zel::CombinerType & type), (descrip, type))                      \
    FN(zelCreateFeature, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                                 \
       (ZelFeatDescrip * descrip, ZelFeatKey * &feat, int flag), (descrip, feat, flag))            \
    FN(zelGetHoleTapData, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                                \
       (ZelHoleDescrip * descrip, int& tapped, int& thread, ZelValue& diameter, ZelValue& depth),  \
       (descrip, tapped, thread, diameter, depth))                                                 \
    FN(zelGetBaseData, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                                   \
       (ZelBaseDescrip * descrip, KvBrBrep * &brep), (descrip, brep))                              \
    FN(zelGetHoleData, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                                   \
       (ZelHoleDescrip * descrip, ZelValue & diameter, ZelValue & depth,                           \
        KvGeVector3d & direction),                                                                 \
       (descrip, diameter, depth, direction))                                                      \
    FN(zelGetCBoreHoleData, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                              \
       (ZelCBoreHoleDescrip * descrip, ZelValue & diameter, ZelValue & depth),                     \
       (descrip, diameter, depth))                                                                 \
    FN(zelGetCSinkHoleData, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                              \
       (ZelCSinkHoleDescrip * descrip, ZelValue & diameter, ZelValue & angle),                     \
       (descrip, diameter, angle))                                                                 \
    FN(zelGetExtrusionData, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                              \
       (ZelExtrusionDescrip * descrip, KvGeVector3d & direction, ZelValue & draft),                \
       (descrip, direction, draft))                                                                \
    FN(zelGetRevolveData, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                                \
       (ZelRevolveDescrip * descrip, KvGeVector3d & axis, ZelLineKey * &line),                     \
       (descrip, axis, line))                                                                      \
    FN(zelGetChamferData, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                                \
       (ZelChamferDescrip * descrip, Zel::ChamferType & type, ZelValue & dist1, ZelValue & dist2,  \
        ZelValue & angle),                                                                         \
       (descrip, type, dist1, dist2, angle))                                                       \
    FN(zelGetUniFilletData, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                              \
       (ZelUniFilletDescrip * descrip, ZelValue & radius), (descrip, radius))                      \
    FN(zelGetIndFilletData, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                              \
       (ZelIndFilletDescrip * descrip, int& count, ZelValue*& radii), (descrip, count, radii))     \
    FN(zelGetFixedFilletData, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                            \
       (ZelFixedFilletDescrip * descrip, ZelValue & chordLength), (descrip, chordLength))          \
    FN(zelGetCubicFilletData, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                            \
       (ZelCubicFilletDescrip * descrip, int& count, ZelValue*& radii, double*& params),           \
       (descrip, count, radii, params))                                                            \
    FN(zelGetLinearFilletData, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                           \
       (ZelLinearFilletDescrip * descrip, int& count, ZelValue*& radii), (descrip, count, radii))  \
    FN(zelGetSweepData, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                                  \
       (ZelSweepDescrip * descrip, Zel::SweepMethod & method, ZelValue & draft),                   \
       (descrip, method, draft))                                                                   \
    FN(zelGetArrayData, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                                  \
       (ZelArrayDescrip * descrip, int& count, ZelFeatKey**& feats), (descrip, count, feats))      \
    FN(zelGetRecArrayData, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                               \
       (ZelRecArrayDescrip * descrip, KvGeVector3d & xDir, KvGeVector3d & yDir, ZelValue & xCount, \
        ZelValue & yCount, ZelValue & xSpacing, ZelValue & ySpacing),                              \
       (descrip, xDir, yDir, xCount, yCount, xSpacing, ySpacing))                                  \
    FN(zelGetPolarArrayData, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                             \
       (ZelPolarArrayDescrip * descrip, KvGeVector3d & axis, Zel::PolarAngleType & angleType,      \
        ZelValue & angle, ZelValue & count, int& rotate, ZelPointKey*& center),                    \
       (descrip, axis, angleType, angle, count, rotate, center))                                   \
    FN(zelGetSurfCutData, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                                \
       (ZelSurfCutDescrip * descrip, ZelSurfKey * &surface), (descrip, surface))                   \
    FN(zelGetShellData, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                                  \
       (ZelShellDescrip * descrip, int& removedCount, ZelSurfKey**& removed,                       \
        ZelValue*& thicknesses, int& offsetCount, ZelSurfKey**& offset),                           \
       (descrip, removedCount, removed, thicknesses, offsetCount, offset))                         \
    FN(zelGetParametricBoolData, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                         \
       (ZelParametricBoolDescrip * descrip, ZelCompKey * &comp), (descrip, comp))                  \
    FN(zelGetConstrGeomDescrip, ZEL_NAMED(application, "Fathom"), ZEL_NO_BUILTIN,                  \
       (ZelGeomKey * key, ZelConstrGeomDescrip * &descrip, int first, int second,                  \
        char* application),                                                                        \
       (key, descrip, first, second, application))                                                 \
    FN(zelGetConstrGeomData, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                             \
       (ZelConstrGeomDescrip * descrip, ZelGeomKey * &geometry), (descrip, geometry))              \
    FN(zelGetWorkPlaneData, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                              \
       (ZelWorkPlaneDescrip * descrip, ZelVectorKey * &normal, Zel::WorkPlaneAxisType & axis,      \
        Zel::CoordinateSystem & coordSys),                                                         \
       (descrip, normal, axis, coordSys))                                                          \
    FN(zelDeleteInformer, ZEL_KEYED_EARLY(informer), ZEL_NO_BUILTIN, (ZelInformer * informer),     \
       (informer))                                                                                 \
    FN(zelGetLocator, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                                    \
       (ZelFeatDescrip * descrip, ZelLocator * &locator), (descrip, locator))                      \
    FN(zelGetAtomLocators, ZEL_KEYED_EARLY(locator), ZEL_NO_BUILTIN,                               \
       (ZelLocator * locator, int& count, ZelAtomLocator**& atoms), (locator, count, atoms))       \
    FN(zelGetAtomLocType, ZEL_KEYED_EARLY(atom), ZEL_NO_BUILTIN,                                   \
       (ZelAtomLocator * atom, Zel::AtomLocatorType & type), (atom, type))                         \
    FN(zelGetAtomLocData, ZEL_KEYED_EARLY(atom), ZEL_NO_BUILTIN,                                   \
       (ZelAtomLocator * atom, ZelObjectKey * &key), (atom, key))                                  \
    FN(zelGetDistFromLocData, ZEL_KEYED_EARLY(atom), ZEL_NO_BUILTIN,                               \
       (ZelDistFromLoc * atom, ZelValue & distance, KvGeVector3d & direction),                     \
       (atom, distance, direction))                                                                \
    FN(zelGetOnPlaneLocData, ZEL_KEYED_EARLY(atom), ZEL_NO_BUILTIN,                                \
       (ZelOnPlaneLoc * atom, KvGePoint3d & point), (atom, point))                                 \
    FN(zelGetAbsoluteLocData, ZEL_KEYED_EARLY(atom), ZEL_NO_BUILTIN,                               \
       (ZelAbsoluteLoc * atom, Zel::AbsoluteLocType & type), (atom, type))                         \
    FN(zelGetAngledLocData, ZEL_KEYED_EARLY(atom), ZEL_NO_BUILTIN,                                 \
       (ZelAngledLoc * atom, ZelValue & angle), (atom, angle))                                     \
    FN(zelGetOffsetLocData, ZEL_KEYED_EARLY(atom), ZEL_NO_BUILTIN,                                 \
       (ZelOffsetLoc * atom, ZelValue & offset, int& flip), (atom, offset, flip))                  \
    FN(zelGetTerminator, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                                 \
       (ZelFeatDescrip * descrip, ZelTerminator * &terminator), (descrip, terminator))             \
    FN(zelGetTermType, ZEL_KEYED_EARLY(terminator), ZEL_NO_BUILTIN,                                \
       (ZelTerminator * terminator, Zel::TerminatorType & type), (terminator, type))               \
    FN(zelGetBlindTermData, ZEL_KEYED_EARLY(terminator), ZEL_NO_BUILTIN,                           \
       (ZelBlindTerm * terminator, ZelValue & depth), (terminator, depth))                         \
    FN(zelGetToPlaneTermData, ZEL_KEYED_EARLY(terminator), ZEL_NO_BUILTIN,                         \
       (ZelToPlaneTerm * terminator, ZelPlaneKey * &plane), (terminator, plane))                   \
    FN(zelGetToFaceTermData, ZEL_KEYED_EARLY(terminator), ZEL_NO_BUILTIN,                          \
       (ZelToFaceTerm * terminator, int& flag, ZelSurfKey*& face), (terminator, flag, face))       \
    FN(zelGetFromToTermData, ZEL_KEYED_EARLY(terminator), ZEL_NO_BUILTIN,                          \
       (ZelFromToTerm * terminator, int& fromFlag, ZelSurfKey*& from, int& toFlag,                 \
        ZelSurfKey*& to),                                                                          \
       (terminator, fromFlag, from, toFlag, to))                                                   \
    FN(zelGetMidPlaneTermData, ZEL_KEYED_EARLY(terminator), ZEL_NO_BUILTIN,                        \
       (ZelMidPlaneTerm * terminator, ZelValue & depth), (terminator, depth))                      \
    FN(zelGetInsideTermData, ZEL_KEYED_EARLY(terminator), ZEL_NO_BUILTIN,                          \
       (ZelInsideTerm * terminator, ZelValue & depth), (terminator, depth))                        \
    FN(zelGetOutsideTermData, ZEL_KEYED_EARLY(terminator), ZEL_NO_BUILTIN,                         \
       (ZelOutsideTerm * terminator, ZelValue & depth), (terminator, depth))                       \
    FN(zelSetChamferEdges, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                               \
       (ZelChamferDescrip * descrip, int count, const ZelCurveKey** edges),                        \
       (descrip, count, edges))                                                                    \
    FN(zelSetChamferType, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                                \
       (ZelChamferDescrip * descrip, Zel::ChamferType type), (descrip, type))                      \
    FN(zelSetChamferAngle, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                               \
       (ZelChamferDescrip * descrip, const ZelValue& angle), (descrip, angle))                     \
    FN(zelSetChamferAngleFace, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                           \
       (ZelChamferDescrip * descrip, ZelPlaneKey * face), (descrip, face))                         \
    FN(zelSetChamferDist1, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                               \
       (ZelChamferDescrip * descrip, const ZelValue& distance), (descrip, distance))               \
    FN(zelSetChamferDist2, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                               \
       (ZelChamferDescrip * descrip, const ZelValue& distance), (descrip, distance))               \
    FN(zelSetFilletEdges, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                                \
       (ZelFilletDescrip * descrip, int count, const ZelCurveKey** edges),                         \
       (descrip, count, edges))                                                                    \
    FN(zelSetUniFilletRadius, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                            \
       (ZelUniFilletDescrip * descrip, const ZelValue& radius), (descrip, radius))                 \
    FN(zelSetIndFilletRadii, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                             \
       (ZelIndFilletDescrip * descrip, int count, const ZelValue* radii), (descrip, count, radii)) \
    FN(zelSetFixedFilletChordLength, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                     \
       (ZelFixedFilletDescrip * descrip, const ZelValue& chordLength), (descrip, chordLength))     \
    FN(zelSetCubicFilletRadii, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                           \
       (ZelCubicFilletDescrip * descrip, int count, const ZelValue* radii, const double* params),  \
       (descrip, count, radii, params))                                                            \
    FN(zelSetLinearFilletRadii, ZEL_KEYED_EARLY(descrip), ZEL_NO_BUILTIN,                          \
       (ZelLinearFilletDescrip * descrip, int count, const ZelValue* radii),                       \
       (descrip, count, radii))                                                                    \
    /* Assemblies. */                                                                              \
    FN(zelGetCompDef, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                        \
       (ZelCompKey * key, ZelCompDefKey * &def), (key, def))                                       \
    FN(zelGetCompOwner, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                      \
       (ZelCompKey * key, ZelCompDefKey * &owner), (key, owner))                                   \
    FN(zelGetCompChildren, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                   \
       (ZelCompKey * key, long& count, ZelCompKey**& children), (key, count, children))            \
    FN(zelGetCompName, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN, (ZelCompKey * key, char*& name),      \
       (key, name))                                                                                \
    FN(zelSetCompName, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN, (ZelCompKey * key, char* name),       \
       (key, name))                                                                                \
    FN(zelGetCompPosition, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                   \
       (ZelCompKey * key, KvGeMatrix3d & position), (key, position))                               \
    FN(zelSetCompPosition, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                   \
       (ZelCompKey * key, const KvGeMatrix3d& position), (key, position))                          \
    FN(zelCreateCompDef, ZEL_NAMED(application, "Fathom_Assemblies").gatedBy(ZEL_ASSEMBLY_GATE),   \
       ZEL_NO_BUILTIN, (ZelCompDefKey * &def, ZelBodyKey * body, char* name, char* application),   \
       (def, body, name, application))                                                             \
    FN(zelCreateCompDefFromFile,                                                                   \
       ZEL_NAMED_REQUIRING(file, application, "Fathom_Assemblies").gatedBy(ZEL_ASSEMBLY_GATE),     \
       ZEL_NO_BUILTIN, (ZelCompDefKey * &def, char* file, char* name, char* application),          \
       (def, file, name, application))                                                             \
    FN(zelGetMasterCompDef, ZEL_NAMED(application, "Fathom_Assemblies").nullsOnChoice(def),        \
       ZEL_NO_BUILTIN, (ZelCompDefKey * &def, char* application), (def, application))              \
    FN(zelGetActiveCompDef, ZEL_NAMED(application, "Fathom_Assemblies").nullsOnChoice(def),        \
       ZEL_NO_BUILTIN, (ZelCompDefKey * &def, char* application), (def, application))              \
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
    FN(zelGetContainingComp, ZEL_KEYED_EARLY_IMP(key), ZEL_BUILTIN(zel_families::containingComp),  \
       (ZelObjectKey * key, ZelCompKey * &comp), (key, comp))                                      \
    FN(zelGetActiveLeafNode, ZEL_NAMED(application, "Fathom_Assemblies").nullsOnChoice(comp),      \
       ZEL_NO_BUILTIN, (ZelCompKey * &comp, char* application), (comp, application))               \
    FN(zelGetCompDefChildren, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                \
       (ZelCompDefKey * key, long& count, ZelCompKey**& children), (key, count, children))         \
    FN(zelGetAllCompDefs, ZEL_NAMED(application, "Fathom_Assemblies"), ZEL_NO_BUILTIN,             \
       (long& count, ZelCompDefKey**& defs, char* application), (count, defs, application))        \
    FN(zelIsCompDefExternal, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                 \
       (ZelCompDefKey * key, int& result), (key, result))                                          \
    FN(zelIsCompDefMaster, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                   \
       (ZelCompDefKey * key, int& result), (key, result))                                          \
    FN(zelIsCompDefLeafNode, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                 \
       (ZelCompDefKey * key, int& result), (key, result))                                          \
    FN(zelGetCompDefName, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                    \
       (ZelCompDefKey * key, char*& name, const int& flag), (key, name, flag))                     \
    FN(zelSetCompDefName, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN, (ZelCompDefKey * key, char* name), \
       (key, name))                                                                                \
    FN(zelAddCompToCompDef, ZEL_KEYED_EARLY(def).gatedBy(ZEL_ASSEMBLY_GATE), ZEL_NO_BUILTIN,       \
       (ZelCompKey * &comp, ZelCompDefKey * def, ZelCompDefKey * owner,                            \
        const KvGeMatrix3d& position),                                                             \
       (comp, def, owner, position))                                                               \
    FN(zelRemoveCompFromCompDef, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                             \
       (ZelCompKey * key, ZelCompDefKey * def), (key, def))                                        \
    FN(zelGetBodyFromCompDef, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                \
       (ZelCompDefKey * key, ZelBodyKey * &body), (key, body))                                     \
    FN(zelGetCompInDef, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                      \
       (ZelCompKey * key, ZelCompKey * &inDef), (key, inDef))                                      \
    FN(zelGetConstrsActingOnComp, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                            \
       (ZelCompKey * key, long& count, ZelCompConstrKey**& constraints),                           \
       (key, count, constraints))                                                                  \
    /* Constraints. */                                                                             \
    FN(zelGetConstrSketches, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                 \
       (ZelSketchConstrKey * key, int& count, ZelSketchKey**& sketches), (key, count, sketches))   \
    FN(zelGetConstrsFromComp, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                \
       (ZelCompKey * key, long& count, ZelCompConstrKey**& constraints),                           \
       (key, count, constraints))                                                                  \
    FN(zelGetConstrOperands, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                 \
       (ZelConstrKey * key, ZelGeomKey * &first, ZelGeomKey * &second), (key, first, second))      \
    FN(zelGetCompsFromConstr, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                \
       (ZelCompConstrKey * key, ZelCompKey * &first, ZelCompKey * &second), (key, first, second))  \
    FN(zelGetConstrValue, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                    \
       (ZelConstrKey * key, double& value), (key, value))                                          \
    FN(zelGetConstrExpr, ZEL_KEYED_EARLY(key).nullsOnFailure(expr), ZEL_NO_BUILTIN,                \
       (ZelConstrKey * key, char*& expr), (key, expr))                                             \
    FN(zelSetConstrValue, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                    \
       (ZelConstrKey * key, const double& value), (key, value))                                    \
    FN(zelSetConstrExpr, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                     \
       (ZelConstrKey * key, const char* expr), (key, expr))                                        \
    FN(zelGetConstrType, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                     \
       (ZelConstrKey * key, Zel::ConstraintType & type), (key, type))                              \
    FN(zelGetDimConstrLoc, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                   \
       (ZelConstrKey * key, KvGePoint3d & location), (key, location))                              \
    /* Drawing views. */                                                                           \
    FN(zelGetNumDwVws, ZEL_FIXED("Tiru_Works"), ZEL_NO_BUILTIN, (int& count), (count))             \
    FN(zelGetAllDwVws, ZEL_FIXED("Tiru_Works"), ZEL_NO_BUILTIN, (int& count, ZelDwVwKey**& views), \
       (count, views))                                                                             \
    FN(zelGetAllDwAnnots, ZEL_KEYED(&view), ZEL_NO_BUILTIN,                                        \
       (const ZelDwVwKey& view, int& count, ZelDwAnnotKey**& annots), (view, count, annots))       \
    FN(zelGetDwVwObjs, ZEL_KEYED(&view), ZEL_NO_BUILTIN,                                           \
       (const ZelDwVwKey& view, int& count, ZelObjectKey**& objects), (view, count, objects))      \
    FN(zelCreateBaseDwVw, ZEL_FIXED("Tiru_Works"), ZEL_NO_BUILTIN,                                 \
       (KvGeMatrix3d placement, ZelDwVwKey * &view, ZelObjectKey * *objects, int count,            \
        double scale, Zel::ViewDispType display, Zel::SectionType section, int flag,               \
        const char* label),                                                                        \
       (placement, view, objects, count, scale, display, section, flag, label))                    \
    FN(zelCreateOrthoDwVw, ZEL_KEYED(&parent), ZEL_NO_BUILTIN,                                     \
       (KvGePoint3d location, const ZelDwVwKey& parent, ZelDwVwKey*& view,                         \
        Zel::ViewDispType display, Zel::SectionType section, int flag, const char* label),         \
       (location, parent, view, display, section, flag, label))                                    \
    FN(zelCreateAuxDwVw, ZEL_KEYED(&parent), ZEL_NO_BUILTIN,                                       \
       (KvGePoint3d location, KvGeLine3d axis, const ZelDwVwKey& parent, ZelDwVwKey*& view,        \
        Zel::ViewDispType display, Zel::SectionType section, int flag, const char* label),         \
       (location, axis, parent, view, display, section, flag, label))                              \
    FN(zelCreateIsoDwVw, ZEL_KEYED(&parent), ZEL_NO_BUILTIN,                                       \
       (KvGePoint3d location, const ZelDwVwKey& parent, ZelDwVwKey*& view,                         \
        Zel::ViewDispType display, Zel::ViewScaleType scaleType, double scale),                    \
       (location, parent, view, display, scaleType, scale))                                        \
    FN(zelCreateDetailDwVw, ZEL_KEYED(&parent), ZEL_NO_BUILTIN,                                    \
       (KvGePoint3d location, KvGePoint3d corner1, KvGePoint3d corner2, KvGePoint3d center,        \
        const ZelDwVwKey& parent, ZelDwVwKey*& view, Zel::ViewScaleType scaleType, double scale,   \
        const char* label),                                                                        \
       (location, corner1, corner2, center, parent, view, scaleType, scale, label))                \
    FN(zelRegDwVwNotifFcn, ZEL_KEYED(&view), ZEL_NO_BUILTIN,                                       \
       (ZelDwVwKey & view, void (*fcn)(ZelDwVwKey*, Zel::NotifType)), (view, fcn))                 \
    FN(zelUnregDwVwNotifFcn, ZEL_KEYED(&view), ZEL_NO_BUILTIN, (ZelDwVwKey & view), (view))        \
    FN(zelRegGlobDwVwNotifFcn, ZEL_FIXED("Tiru_Works"), ZEL_NO_BUILTIN,                            \
       (void (*fcn)(ZelDwVwKey*, Zel::NotifType)), (fcn))                                          \
    FN(zelUnregGlobDwVwNotifFcn, ZEL_FIXED("Tiru_Works"), ZEL_NO_BUILTIN,                          \
       (void (*fcn)(ZelDwVwKey*, Zel::NotifType)), (fcn))                                          \
    /* Parameters, parts and feature queries. */                                                   \
    FN(zelGetGlobalParams, ZEL_NAMED(application, "Fathom").nullsOnChoice(params), ZEL_NO_BUILTIN, \
       (int& count, ZelParamKey**& params, char* application), (count, params, application))       \
    FN(zelGetParamDeps, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                      \
       (ZelParamKey * key, int& count, ZelParamKey**& params), (key, count, params))               \
    FN(zelGetParamUsers, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                     \
       (ZelParamKey * key, int& count, ZelParamKey**& params), (key, count, params))               \
    FN(zelCreateParam, ZEL_NAMED_OR_KEYED(application, part, "Fathom"), ZEL_NO_BUILTIN,            \
       (ZelParamKey * &param, const char* name, const char* expression, const char* comment,       \
        const ZelPartKey* part, char* application),                                                \
       (param, name, expression, comment, part, const_cast<char*>("Fathom")))                      \
    FN(zelGetParamName, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN, (ZelParamKey * key, char*& name),    \
       (key, name))                                                                                \
    FN(zelGetParamFromName, ZEL_NAMED_REQUIRING(name, application, "Fathom").nullsOnChoice(param), \
       ZEL_NO_BUILTIN, (char* name, ZelParamKey*& param, ZelPartKey* part, char* application),     \
       (name, param, part, application))                                                           \
    FN(zelGetParamValue, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN, (ZelParamKey * key, double& value), \
       (key, value))                                                                               \
    FN(zelSetParamValue, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN, (ZelParamKey * key, double value),  \
       (key, value))                                                                               \
    FN(zelGetParamExpress, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                   \
       (ZelParamKey * key, char*& expression), (key, expression))                                  \
    FN(zelSetParamExpress, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                   \
       (ZelParamKey * key, const char* expression), (key, expression))                             \
    FN(zelGetParamComment, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                   \
       (ZelParamKey * key, char*& comment), (key, comment))                                        \
    FN(zelSetParamComment, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                   \
       (ZelParamKey * key, const char* comment), (key, comment))                                   \
    FN(zelRegenPart, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN, (ZelPartKey * key), (key))              \
    FN(zelGetPartParams, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                     \
       (ZelPartKey * key, int& count, ZelParamKey**& params), (key, count, params))                \
    FN(zelGetContainingPart, ZEL_FIXED_FIRST_REQUIRING(key, "Fathom"), ZEL_NO_BUILTIN,             \
       (ZelObjectKey * key, ZelPartKey * &part), (key, part))                                      \
    FN(zelGetPartFeats, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                      \
       (ZelPartKey * key, int& count, ZelFeatKey**& feats), (key, count, feats))                   \
    FN(zelGetNumPartFeats, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN, (ZelPartKey * key, int& count),   \
       (key, count))                                                                               \
    FN(zelGetPartState, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                      \
       (ZelPartKey * key, Zel::ModelStateType & state), (key, state))                              \
    FN(zelGetActivePart, ZEL_NAMED(application, "Fathom"), ZEL_NO_BUILTIN,                         \
       (ZelPartKey * &part, char* application), (part, application))                               \
    FN(zelSuppressFeat, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN, (ZelFeatKey * key), (key))           \
    FN(zelUnsuppressFeat, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN, (ZelFeatKey * key), (key))         \
    FN(zelIsFeatSuppressed, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                  \
       (ZelFeatKey * key, int& suppressed), (key, suppressed))                                     \
    FN(zelGetFeatParams, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                     \
       (ZelFeatKey * key, int& count, ZelParamKey**& params), (key, count, params))                \
    FN(zelGetFeatFaces, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                      \
       (ZelFeatKey * key, int& count, ZelSurfKey**& faces), (key, count, faces))                   \
    FN(zelGetFeatEdges, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                      \
       (ZelFeatKey * key, int& count, ZelCurveKey**& edges), (key, count, edges))                  \
    FN(zelGetFeatVertices, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                   \
       (ZelFeatKey * key, int& count, ZelPointKey**& vertices), (key, count, vertices))            \
    FN(zelGetFeatsFromGeom, ZEL_FIXED_FIRST_REQUIRING(key, "Fathom"), ZEL_NO_BUILTIN,              \
       (ZelGeomKey * key, int& count, ZelFeatKey**& feats), (key, count, feats))                   \
    FN(zelGetFeatSketch, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                     \
       (ZelFeatKey * key, int& count, ZelSketchKey**& sketches), (key, count, sketches))           \
    /* Sketches. */                                                                                \
    FN(zelGetExtSketchConstrs, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                               \
       (ZelSketchKey * key, int& count, ZelSketchConstrKey**& constraints),                        \
       (key, count, constraints))                                                                  \
    FN(zelGetSketchConstrs, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                  \
       (ZelSketchKey * key, int& count, ZelSketchConstrKey**& constraints),                        \
       (key, count, constraints))                                                                  \
    FN(zelGetSketchGeom, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                     \
       (ZelSketchKey * key, int& count, ZelGeomKey**& geometry), (key, count, geometry))           \
    FN(zelGetSketchParams, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                   \
       (ZelSketchKey * key, int& count, ZelParamKey**& params), (key, count, params))              \
    FN(zelGetConstrParam, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                    \
       (ZelConstrKey * key, ZelParamKey * &param), (key, param))                                   \
    FN(zelRegenSketch, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN, (ZelSketchKey * key), (key))          \
    FN(zelGetFeatsFromSketch, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                \
       (ZelSketchKey * key, int& count, ZelFeatKey**& feats), (key, count, feats))                 \
    FN(zelGetSketchesFromGeom, ZEL_NAMED_REQUIRING(key, application, "Fathom"), ZEL_NO_BUILTIN,    \
       (ZelGeomKey * key, int& count, ZelSketchKey**& sketches, char* application),                \
       (key, count, sketches, application))                                                        \
    FN(zelGetUnusedSketchesFromPart, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                         \
       (ZelPartKey * key, int& count, ZelSketchKey**& sketches), (key, count, sketches))           \
    FN(zelGetSketchCoordSys, ZEL_KEYED_EARLY(key), ZEL_NO_BUILTIN,                                 \
       (ZelSketchKey * key, KvGeMatrix3d & coordSys), (key, coordSys))                             \
    /* Surfaces. */                                                                                \
    FN(zelCreateSurfFromGeom, ZEL_NAMED(application, "Velvane"), ZEL_NO_BUILTIN,                   \
       (ZelSurfKey * &surface, const KvGeSurface* geometry, int flag,                              \
        const KvGeCurveBoundary* boundary, char* application),                                     \
       (surface, geometry, flag, boundary, application))

ZEL_FUNCTIONS(ZEL_FN_DECLARE)

// Object-key functions and keys from picks whose bodies are written out by hand (in
// zel_key_functions.cpp and zel_pick_key_functions.cpp): each row, OWN(name, (parameters)),
// declares the function and its registration twin; ZEL_OWN_FN_TWIN defines the twin and the
// function id the body routes with. zelIsKeyKindOf and zelGetGeomKey store what their twins
// register and never look it up.
#define ZEL_KEY_FUNCTIONS(OWN)                                                                     \
    OWN(zelIsKeyKindOf, (ZelObjectKey * key, Zel::KeyType type, int& result))                      \
    OWN(zelCopyKey, (ZelObjectKey * key, ZelObjectKey * &copy))                                    \
    OWN(zelAreKeysEquivalent,                                                                      \
        (ZelObjectKey * key1, ZelObjectKey * key2, int& equivalent, int strict, int* second))      \
    OWN(zelReadKey, (KvDbDwgFiler * filer, ZelObjectKey * &key))                                   \
    OWN(zelWriteKey, (KvDbDwgFiler * filer, ZelObjectKey * key))                                   \
    OWN(zelGetCompKeyFromPick, (ZelPickObj * pick, Zel::KeyType & type, ZelObjectKey * &key))      \
    OWN(zelGetSketchKeyFromPick, (ZelPickObj * pick, Zel::KeyType & type, ZelObjectKey * &key))    \
    OWN(zelIsFerruleOwned, (KvDbObjectId id, int& owned, char* application))
#define ZEL_PICK_KEY_FUNCTIONS(OWN)                                                                \
    OWN(zelGetKeyFromPick, (ZelPickObj * pick, Zel::KeyType & type, ZelObjectKey * &key))          \
    OWN(zelGetGeomKey,                                                                             \
        (Zel::KeyType type, int make, ZelGeomKey*& key, ZelPickObj* pick, ZelPickObj* secondPick))

#define ZEL_OWN_FN_DECLARE(NAME, PARAMS)                                                           \
    Zel::Status NAME PARAMS;                                                                       \
    Zel::Status registerImp_##NAME(Zel::Status(*impl) PARAMS, long appId);
#define ZEL_OWN_FN_TWIN(NAME, PARAMS)                                                              \
    static long gZelFuncId_##NAME = -1;                                                            \
    Zel::Status registerImp_##NAME(Zel::Status(*impl) PARAMS, long appId) {                        \
        return zel_route::registerImp(gZelFuncId_##NAME,                                           \
                                      reinterpret_cast<ZelAppMgr::ImpFunc>(impl), appId);          \
    }
// Routes a written-out function's call by the road of every routed call.
#define ZEL_OWN_ROUTE(NAME, ROUTE, BUILTIN, ...)                                                   \
    zel_route::Road<decltype(NAME)>::run(gZelFuncId_##NAME, ROUTE, BUILTIN, __VA_ARGS__)

ZEL_KEY_FUNCTIONS(ZEL_OWN_FN_DECLARE)
ZEL_PICK_KEY_FUNCTIONS(ZEL_OWN_FN_DECLARE)

// Mass properties and the boundary-representation conversions, written out by hand in
// zel_solid_key_functions.cpp. zelGetMassProps sums the module's own solid keys and routes part,
// component and surface keys; zelGetKeyFromBrep stores what its twin registers and never looks
// it up.
#define ZEL_SOLID_KEY_FUNCTIONS(OWN)                                                               \
    OWN(zelGetMassProps, (long count, ZelObjectKey** keys, ZelMassProps& props))                   \
    OWN(zelGetKeyFromBrep, (KvBrEntity * entity, ZelGeomKey * &key))

ZEL_SOLID_KEY_FUNCTIONS(ZEL_OWN_FN_DECLARE)

// Without twin: the body, face, edge or vertex the key names, the caller's (null on failure).
Zel::Status zelGetBrepFromKey(ZelObjectKey* key, KvBrEntity*& entity);

// Never routed, without twins: the key of the path's last object (its subentity), by the
// entity's key-pick protocol or from a new engine reference; point, when given, is the pick
// point.
Zel::Status zelGetKeyFromPath(const KvDbFullSubentPath& path, Zel::KeyType type, ZelObjectKey*& key,
                              int make, KvGePoint3d* point = nullptr);
Zel::Status zelGetKeyFromId(KvDbObjectId id, Zel::KeyType type, ZelObjectKey*& key, int make,
                            KvDbSubentId* subentity = nullptr, KvGePoint3d* point = nullptr);
