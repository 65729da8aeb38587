// Operations the resolvers share: adding a resolver to a drawing, opening a target entity and its
// block-insert adjuster, change counters and subentities of solids, bodies and regions,
// host ellipses and splines as the geometry library's curves, and the solid-reference library's
// conversions of modeller edges.
#pragma once

#include "kvdb.h"
#include "kvge.h"
#include "kvmedbref_typed.h"
#include "kvmestatus.h"

class ENTITY;
class interval;
class KvDbResObject;
class KvRfGeom;

class KvRfResUtil {
public:
    // Adds the new resolver to the drawing and binds the reference to it; the resolver is closed
    // after. KvMe::eFailure when it does not go in (a resolver not yet in a drawing is deleted
    // then); when binding fails, as for a null reference (KvMe::eInvalidInput), the resolver is
    // erased again and the binding's status returned.
    static KvMe::Status addResolverToDatabase(KvDbDatabase* database, KvDbResObject* resolver,
                                              KvRfGeom* reference);

    // The entity, opened through its reference (the transaction closes it). KvMe::eFailure when
    // it does not open, KvMe::eTargetDeleted (1025) when it is erased or its erase state was
    // toggled; the pointer is set then too.
    static KvMe::Status getEntityPtr(const DbRef__KvDbEntity& entity, KvDbEntity*& pointer);
    // The adjuster's transform. KvMe::eFailure when the adjuster does not open, is erased or not
    // valid; the adjuster's status when it gives no transform; KvMe::eNotSupported (1001) for a
    // transform not uniformly scaled and orthogonal within the global tolerance.
    static KvMe::Status getAdjusterXform(const DbRef__KvRfInsAdjuster& adjuster,
                                         KvGeMatrix3d& transform);
    // getEntityPtr (pointer null first), then, unless the adjuster reference is null (transform
    // untouched then), getAdjusterXform.
    static KvMe::Status isValidEntityAndAdjuster(const DbRef__KvDbEntity& entity,
                                                 KvDbEntity*& pointer,
                                                 const DbRef__KvRfInsAdjuster& adjuster,
                                                 KvGeMatrix3d& transform);

    // The forms on a reference open the entity (getNumChanges gives KvMe::eWrongKind when it does
    // not open, erased or not; the subentity forms return getEntityPtr's failure) and go on as
    // the forms on a pointer.
    static KvMe::Status getNumChanges(const DbRef__KvDbEntity& entity, unsigned long& count);
    static KvMe::Status getInternalSubentPtr(const DbRef__KvDbEntity& entity,
                                             const KvDbSubentId& id, ENTITY*& modellerEntity);
    static KvMe::Status getSubentPtr(const DbRef__KvDbEntity& entity, const KvDbSubentId& id,
                                     KvDbEntity*& subentity);

    // The change counter of a solid, body or region (tested in that order); count is 0 first.
    // KvMe::eWrongKind (1007) for a null entity or one of another class.
    static KvMe::Status getNumChanges(const KvDbEntity* entity, unsigned long& count);
    // The modeller entity of a subentity of a solid, body or region; null first. KvMe::eFailure
    // (1000) when there is none, KvMe::eWrongKind for a null entity or one of another class.
    static KvMe::Status getInternalSubentPtr(const KvDbEntity* entity, const KvDbSubentId& id,
                                             ENTITY*& modellerEntity);
    // The subentity of a solid, body or region as a new host entity the caller owns (looked up by
    // a full subentity path of the id alone); null first. KvMe::eFailure when there is none,
    // KvMe::eWrongKind for a null entity or one of another class.
    static KvMe::Status getSubentPtr(const KvDbEntity* entity, const KvDbSubentId& id,
                                     KvDbEntity*& subentity);

    // The ellipse as an elliptical arc: the major radius is the major axis's length, the minor
    // radius that times the radius ratio, the minor axis normal x major axis. KvMe::eWrongKind for
    // a null ellipse.
    static KvMe::Status convertKvDbEllipseToKvGe(const KvDbEllipse* ellipse, KvGeEllipArc3d& arc);
    // The spline's NURBS data as a NURBS curve (knots within 1e-9, weights when rational), always
    // made non-periodic. KvMe::eWrongKind for a null spline; the host's status when its data does
    // not read.
    static KvMe::Status convertKvDbSplineToKvGe(const KvDbSpline* spline, KvGeNurbCurve3d& curve);

    // Forwarders to the solid-reference library: the curve of a modeller edge (a new one the
    // caller owns, or null), and an edge's curve as an arc, ellipse or NURBS curve
    // (KvMe::eFailure while the library or its entry is missing).
    static KvGeEntity3d* getGeExternalCurve(void* modellerEdge, const interval& range);
    static KvMe::Status convertAcisArcEdgeToKvGe(void* modellerEdge, KvGeCircArc3d& arc);
    static KvMe::Status convertAcisEllipseEdgeToKvGe(void* modellerEdge, KvGeEllipArc3d& arc);
    static KvMe::Status convertAcisSplineEdgeToKvGe(void* modellerEdge, KvGeNurbCurve3d& curve);
};
