// The solid-reference library's entries: one table of names and signatures that the library
// exports (unmangled, by name) and the reference server binds. Status entries answer the engine's
// status numbers (0 success, 1000 failure or nothing there, 1007 wrong kind, 1013 no end points).
#pragma once

#include "kvbr.h"
#include "kvdb.h"
#include "kvge.h"
#include "kvmemassprops.h"
#include "kvmestatus.h"

class KvDbNurbCurveRes;
class KvRfContext;
class KvRfStateObj;
class KvRfPickObj;
class KvGeExternalCurve3d;
class KvMeSolidXMassProps;

// What the library reads of a solid face or edge resolver. The reference server's solid
// resolvers derive from it and hand themselves to the resolver entries (r below).
class KvGrefSolidRes {
public:
    // The face or edge of its target that the resolver names.
    virtual KvDbSubentId solidSubentId() const = 0;
    // Its target, open for read until the resolver's transaction ends, and the transform of its
    // block-insert adjuster (the identity without one): the resolver's own steps before its
    // subentity is checked, whose failure (a target missing or erased, an adjuster missing or not
    // valid) the entries return.
    virtual KvMe::Status solidTarget(KvDbEntity*& entity, KvGeMatrix3d& xform) const = 0;
    // A new snapshot of the resolver's class holding the straight edge's segment, the caller's;
    // null when the resolver keeps none of that kind.
    virtual KvRfStateObj* newLineState(const KvGeLineSeg3d&) const { return nullptr; }

protected:
    ~KvGrefSolidRes() = default;
};

// How the library writes a NURBS curve into the host spline of a spline resolver (the entry
// nurbCurveResSetGeometry turns the modeller's curve into one and hands it here): the reference
// server installs it with setNurbCurveResWriter, which knows the resolver. The result is the
// entry's.
using KvGrefSolidNurbCurveWriter = int (*)(KvDbNurbCurveRes* resolver, const KvGeNurbCurve3d& curve,
                                           KvRfContext* context);

// X(name, parameters, arguments) for the entries that answer a status.
//
// The resolver entries: xResIsSubEntValid gives the modeller's face or edge when the subentity
// still exists on the opened entity and its geometry is of the resolver's kind (0; the entity's
// subentity gone 1000, of another kind 1007). solLinEdgResEndPoints gives the straight edge's
// ends and solCurveResGeomObject a new curve of the edge (line segment, circular or elliptical
// arc, NURBS curve), both moved by the adjuster's transform; solLinEdgResGetCurrentState a new
// snapshot of the moved segment (1000 when the resolver makes none). solSurfResGeomObject gives a
// new external bounded surface of the face (its shape in the modeller's own form) and
// solSurfResGetBaseSurfaceGe a new surface it lies on (plane, cylinder, cone, sphere, torus or
// NURBS surface; 1007 for another kind), neither moved. Each answers the resolver's target
// failure first and 1000 for a resolver or an entity without one.
//
// selectFace: the pick's entity opened by its reference; the pick's subentity becomes the face
// hit first by the line through the pick point along the view direction (towards the viewer's
// side), when the pick names no subentity or a face, or an edge and flag is not 0 (0); an edge
// pick with flag 0 stays as it is (1). No face hit: an edge's first face, else 1000; an entity
// without body 1000, of another class 1007.
#define KV_GREFSOLID_STATUS_ENTRIES(X)                                                             \
    X(coneResIsSubEntValid, (const KvGrefSolidRes* r, const KvDbEntity* e, ENTITY*& m), (r, e, m)) \
    X(cylinderResIsSubEntValid, (const KvGrefSolidRes* r, const KvDbEntity* e, ENTITY*& m),        \
      (r, e, m))                                                                                   \
    X(nurbSurfResIsSubEntValid, (const KvGrefSolidRes* r, const KvDbEntity* e, ENTITY*& m),        \
      (r, e, m))                                                                                   \
    X(sphereResIsSubEntValid, (const KvGrefSolidRes* r, const KvDbEntity* e, ENTITY*& m),          \
      (r, e, m))                                                                                   \
    X(solPlaneResIsSubEntValid, (const KvGrefSolidRes* r, const KvDbEntity* e, ENTITY*& m),        \
      (r, e, m))                                                                                   \
    X(torusResIsSubEntValid, (const KvGrefSolidRes* r, const KvDbEntity* e, ENTITY*& m),           \
      (r, e, m))                                                                                   \
    X(solLinEdgResIsSubEntValid, (const KvGrefSolidRes* r, const KvDbEntity* e, ENTITY*& m),       \
      (r, e, m))                                                                                   \
    X(solCircArcResIsSubEntValid, (const KvGrefSolidRes* r, const KvDbEntity* e, ENTITY*& m),      \
      (r, e, m))                                                                                   \
    X(solEllipEdgeResIsSubEntValid, (const KvGrefSolidRes* r, const KvDbEntity* e, ENTITY*& m),    \
      (r, e, m))                                                                                   \
    X(solSplineEdgeResIsSubEntValid, (const KvGrefSolidRes* r, const KvDbEntity* e, ENTITY*& m),   \
      (r, e, m))                                                                                   \
    X(solLinEdgResEndPoints,                                                                       \
      (const KvGrefSolidRes* r, KvGePoint3d& s, KvGePoint3d& t, const KvDbObject* o,               \
       KvRfContext* c),                                                                            \
      (r, s, t, o, c))                                                                             \
    X(solLinEdgResGetCurrentState, (const KvGrefSolidRes* r, KvRfStateObj*& s), (r, s))            \
    X(solCurveResGeomObject, (const KvGrefSolidRes* r, KvGeEntity3d*& g, KvRfContext* c),          \
      (r, g, c))                                                                                   \
    X(solSurfResGeomObject, (const KvGrefSolidRes* r, KvGeEntity3d*& g, KvRfContext* c),           \
      (r, g, c))                                                                                   \
    X(solSurfResGetBaseSurfaceGe, (const KvGrefSolidRes* r, KvGeSurface*& s), (r, s))              \
    X(nurbCurveResSetGeometry, (KvDbNurbCurveRes * r, const KvGeEntity3d& g, KvRfContext* c),      \
      (r, g, c))                                                                                   \
    X(resUtilConvertAcisArcEdgeToKvGe, (void* edge, KvGeCircArc3d& arc), (edge, arc))              \
    X(resUtilConvertAcisEllipseEdgeToKvGe, (void* edge, KvGeEllipArc3d& arc), (edge, arc))         \
    X(resUtilConvertAcisSplineEdgeToKvGe, (void* edge, KvGeNurbCurve3d& curve), (edge, curve))     \
    X(selectFace, (KvRfPickObj & pick, int flag), (pick, flag))                                    \
    X(getPointOnAcisEntity, (const KvDbFullSubentPath& path, KvGePoint3d& point), (path, point))   \
    X(solidXMassPropsMassProperties,                                                               \
      (KvMeSolidXMassProps * p, const KvDbEntity* e, double density, PropertyCalc calc,            \
       double accuracy, double& mass, double& volume, KvGePoint3d& centroid,                       \
       KvGeMatrix3d& inertia, KvGeVector3d* axes, double* moments, double* radii),                 \
      (p, e, density, calc, accuracy, mass, volume, centroid, inertia, axes, moments, radii))      \
    X(solidXMassPropsBodyExtents, (const KvDbEntity* e, KvDbExtents& ext), (e, ext))               \
    KV_GREFSOLID_OWN_ENTRIES(X)                                                                    \
    KV_GREFSOLID_CURVE_OWN_ENTRIES(X)

// The library's own entries, on which those of the resolvers rest: a subentity of a solid, body
// or region by its id. kind is a KvGe::EntityId the subentity's geometry must be of
// (kCurve3d and kSurface take any curve or surface); its geometry is a new curve or surface the
// caller owns; a face picked is the one nearest the viewer along the line through the pick point
// parallel to the view direction (world, pointing to the viewer).
#define KV_GREFSOLID_OWN_ENTRIES(X)                                                                \
    X(subentIsValid, (const KvDbEntity* e, const KvDbSubentId& id, int kind, ENTITY*& m),          \
      (e, id, kind, m))                                                                            \
    X(subentGeometry, (const KvDbEntity* e, const KvDbSubentId& id, KvGeEntity3d*& g), (e, id, g)) \
    X(subentEndPoints,                                                                             \
      (const KvDbEntity* e, const KvDbSubentId& id, KvGePoint3d& s, KvGePoint3d& t),               \
      (e, id, s, t))                                                                               \
    X(subentExtents, (const KvDbEntity* e, const KvDbSubentId& id, KvDbExtents& ext),              \
      (e, id, ext))                                                                                \
    X(pickFace,                                                                                    \
      (const KvDbEntity* e, const KvGePoint3d& p, const KvGeVector3d& view, KvDbSubentId& face),   \
      (e, p, view, face))                                                                          \
    X(entityMassProps,                                                                             \
      (const KvDbEntity* e, double density, double& mass, double& volume, KvGePoint3d& centroid,   \
       KvGeMatrix3d& inertia),                                                                     \
      (e, density, mass, volume, centroid, inertia))

// The library's own curve entries: the curve of a solid's, body's or region's edge in external
// form, a new one the caller owns (1000 for no such edge, 1007 for another subentity or an edge
// without a curve).
#define KV_GREFSOLID_CURVE_OWN_ENTRIES(X)                                                          \
    X(subentExternalCurve, (const KvDbEntity* e, const KvDbSubentId& id, KvGeExternalCurve3d*& c), \
      (e, id, c))

// Entries answering int (default 0). areXBndSurfacesEqual: both surfaces hold faces of the same
// kind of surface, area, extents and boundary (within 1e-7).
#define KV_GREFSOLID_INT_ENTRIES(X)                                                                \
    X(isExternalCurve3dANativeCurve, (const KvGeExternalCurve3d& c, KvGeCurve3d*& n), (c, n))      \
    X(isExternalCurve3dALineSeg, (const KvGeExternalCurve3d& c), (c))                              \
    X(isExternalCurve3dAEllipArc, (const KvGeExternalCurve3d& c), (c))                             \
    X(areXBndSurfacesEqual,                                                                        \
      (const KvGeExternalBoundedSurface& a, const KvGeExternalBoundedSurface& b), (a, b))

// Entries without result. assignXBndSurface copies one external bounded surface into another,
// deleteXBndSurface deletes one the library made.
#define KV_GREFSOLID_VOID_ENTRIES(X)                                                               \
    X(acisToDbEllipse, (const KvGeExternalCurve3d& c, KvDbEllipse* e), (c, e))                     \
    X(assignXBndSurface, (const KvGeExternalBoundedSurface& from, KvGeExternalBoundedSurface& to), \
      (from, to))                                                                                  \
    X(deleteXBndSurface, (KvGeExternalBoundedSurface * s), (s))                                    \
    X(assignGeNurbSurface, (const KvGeNurbSurface& from, KvGeNurbSurface& to), (from, to))         \
    KV_GREFSOLID_CURVE_VOID_ENTRIES(X)

// The library's own curve entries without result: installs (null removes) the spline writer.
#define KV_GREFSOLID_CURVE_VOID_ENTRIES(X)                                                         \
    X(setNurbCurveResWriter, (KvGrefSolidNurbCurveWriter w), (w))

// Entries answering a pointer (default null): X(type, name, parameters, arguments).
// getNewDefaultXBndSurface: a new empty external bounded surface, for deleteXBndSurface.
#define KV_GREFSOLID_POINTER_ENTRIES(X)                                                            \
    X(KvGeExternalBoundedSurface*, getNewDefaultXBndSurface, (), ())                               \
    X(KvGeEntity3d*, resUtilGetGeExternalCurve, (void* edge, const interval& range), (edge, range))

// The library's exports, seen by the library's own build only: others reach them by name.
#ifdef KV_GREFSOLID_BUILD
extern "C" {
#define KV_GREFSOLID_DECLARE_STATUS(NAME, PARAMS, ARGS) int NAME PARAMS;
#define KV_GREFSOLID_DECLARE_INT(NAME, PARAMS, ARGS) int NAME PARAMS;
#define KV_GREFSOLID_DECLARE_VOID(NAME, PARAMS, ARGS) void NAME PARAMS;
#define KV_GREFSOLID_DECLARE_POINTER(TYPE, NAME, PARAMS, ARGS) TYPE NAME PARAMS;
KV_GREFSOLID_STATUS_ENTRIES(KV_GREFSOLID_DECLARE_STATUS)
KV_GREFSOLID_INT_ENTRIES(KV_GREFSOLID_DECLARE_INT)
KV_GREFSOLID_VOID_ENTRIES(KV_GREFSOLID_DECLARE_VOID)
KV_GREFSOLID_POINTER_ENTRIES(KV_GREFSOLID_DECLARE_POINTER)
#undef KV_GREFSOLID_DECLARE_STATUS
#undef KV_GREFSOLID_DECLARE_INT
#undef KV_GREFSOLID_DECLARE_VOID
#undef KV_GREFSOLID_DECLARE_POINTER
}
#endif
