// The engine's reference-utility front. A module hands the engine its utility object
// (setUtils); the front's operations reach it through the protocol KvRfXUtil attached to the
// object's class (kvmegeomprotocols.h). With no object set, or one without the protocol, they
// answer KvMe::eFailure and touch no output.
#pragma once

#include "kvarray.h"
#include "kvdbid.h"
#include "kvgematrix.h"
#include "kvgepoint.h"
#include "kvmearray.h"
#include "kvmedbref_typed.h"
#include "kvmepick.h"
#include "kvmestatus.h"

struct resbuf;
class KvRfGeom;
class KvRfLine;
class KvRfPlane;
class KvRfPoint;
class KvRfVector;
class KvRfXPick;
class KvRxObject;

// Runtime objects in a growable array of pointers (not owned).
class KvRxObjectKvMePtrArray : public KvMePtrArrayBase {
public:
    using KvMePtrArrayBase::KvMePtrArrayBase;
    KvRxObject* at(int index) const {
        return static_cast<KvRxObject*>(KvMePtrArrayBase::at(index));
    }
    int append(KvRxObject* obj) { return KvMePtrArrayBase::append(obj); }
};

struct RfUtil {
    // Which point of a curve a point reference names; kNoPoint: the point nearest the pick.
    enum PointType {
        kNoPoint = 0,
        kStartPoint = 1,
        kEndPoint = 2,
        kMidPoint = 3,
        kCenterPoint = 4,
    };
    // How an attribute follows its holder (the attribute protocol's association kinds).
    enum AttrAssocType {
        kAssocNone = 0,
        kAssocCopy = 1,
        kAssocShare = 2,
    };

    // The utility object (not owned; null clears it) and the one set.
    static void setUtils(KvRxObject* utils);
    static KvRxObject* utils();

    static KvMe::Status makePointRef(KvRfPoint* point, KvRfPickObj& pick, PointType type,
                                     KvRfPoint*& result);
    static KvMe::Status makePointRef(KvRfPickObj& pick1, KvRfPickObj& pick2, PointType type,
                                     KvRfPoint*& result);
    static KvMe::Status makePointRef(KvRfPickObj& pick, PointType type, KvRfPoint*& result);
    static KvMe::Status makeLineRef(KvRfPoint* point, KvRfPickObj& pick, KvRfLine*& result);
    static KvMe::Status makeLineRef(KvRfPickObj& pick1, KvRfPickObj& pick2, KvRfLine*& result);
    static KvMe::Status makeLineRef(KvRfPickObj& pick, KvRfLine*& result);
    static KvMe::Status makePlaneRef(KvRfPoint* point, KvRfPickObj& pick, KvRfPlane*& result);
    static KvMe::Status makePlaneRef(KvRfPickObj& pick1, KvRfPickObj& pick2, KvRfPlane*& result);
    static KvMe::Status makePlaneRef(KvRfPickObj& pick, KvRfPlane*& result);
    static KvMe::Status makeFaceRef(KvRfPickObj& pick, KvRfGeom*& result);
    static KvMe::Status makeVectorRef(KvRfPickObj& pick, KvRfVector*& result);
    static KvMe::Status makeVectorRef(KvRfGeom* geom, KvRfVector*& result);
    static KvMe::Status retargetRef(KvRfGeom* geom, KvDbFullSubentPath* path, int flag,
                                    KvRfGeom*& result);
    static KvMe::Status getXPick(KvRfPickObj& pick, KvRfXPick*& xpick);
    static KvMe::Status fillPickObj(KvRfPickObj& pick, resbuf* list, KvRfRefType type, int flag,
                                    KvRfContext* context, int faceFlag);
    static KvMe::Status pickEntity(KvRfPickObj& pick, const char* prompt, KvRfRefType type,
                                   resbuf* filter, int flag, KvRfContext* context);
    static KvMe::Status highlight(const KvRfGeom& geom, int on, double deviation);
    static KvMe::Status chordArrow(const KvGePoint3d& point, const KvGeVector3d& vector,
                                   KvDbVoidPtrArray& points);
    static KvMe::Status highlightPointSet(KvDbVoidPtrArray& points, int on);
    static KvMe::Status highlightLine(const KvGePoint3d& from, const KvGePoint3d& to, int colour);
    static KvMe::Status highlightPoint(const KvGePoint3d& point, int colour);
    static KvMe::Status getProjectionMatrix(const KvGeVector3d& direction, KvGeMatrix3d& matrix);
    static KvMe::Status getPointOnAcisEntity(const KvDbFullSubentPath& path, KvGePoint3d& point);
    static KvMe::Status attachPtrAttribute(KvRxObject* geom, DbRef attribute, AttrAssocType kind);
    static KvMe::Status detachPtrAttribute(KvRxObject* geom, DbRef attribute);
    static KvMe::Status getPtrAttributes(KvRxObject* geom, DbRefKvMeValSet& attributes);
    static KvMe::Status attachObjAttribute(const DbRef& object, DbRef attribute,
                                           AttrAssocType kind);
    static KvMe::Status detachObjAttribute(const DbRef& object, DbRef attribute);
    static KvMe::Status getObjAttributes(const DbRef& object, DbRefKvMeValSet& attributes);
    static KvMe::Status getAttributeHolders(const DbRef& attribute, KvRxObjectKvMePtrArray& geoms,
                                            DbRefKvMeValSet& objects);

    // Splits a full subentity path (object ids from the outermost block reference to the entity)
    // into the entity, its last id, and the insert path, the block references before it,
    // innermost first. eInvalidInput, the outputs untouched, for a path without ids or one whose
    // ids before the last do not all name block references.
    static KvMe::Status convertToInsertArray(const KvDbFullSubentPath& path,
                                             KvDbBlockReferenceKvMeDbRefSet& inserts,
                                             DbRef& entity);
    // The same into a pick record's insert array.
    static KvMe::Status convertToInsertArray(const KvDbFullSubentPath& path,
                                             DbRefKvMeValArray& inserts, DbRef& entity);
};
