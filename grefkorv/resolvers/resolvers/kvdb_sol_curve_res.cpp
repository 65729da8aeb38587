/*
 * Answers geometry questions about one edge of a solid: its curve, its end points, a snapshot of
 * its present shape and whether the edge can still be found. Circular, elliptical and spline edges
 * share one path: getSubentAndAdjusterXform finds the edge, a KvRfResUtil converter turns it into
 * a KvGe curve, the adjuster's transform moves it, and end points and snapshots are taken from the
 * result. Straight edges pass their end points and snapshots to KvGrefSolid instead. The snapshots
 * feed updateState in the shared base, which sets a new one against the one held to tell whether
 * the edge changed.
 */
#include "kvdb_sol_curve_res.h"

#include "kvgref_solid_lib.h"
#include "kvrf_curve_states.h"
#include "kvrf_res_util.h"

#include <cmath>
#include <memory>
#include <new>

KVGREF_RX_DEFINE_CLASS(KvDbSolCurveRes, KvDbCurveRes, 0, KVGREF_RX_ABSTRACT, KVGREF_RX_NO_DXF)
KVGREF_RX_DEFINE_CLASS(KvDbSolLinEdgRes, KvDbSolCurveRes, 0, KVGREF_RX_NEW, "KVDBSOLLINEDGRES")
KVGREF_RX_DEFINE_CLASS(KvDbSolCircArcRes, KvDbSolCurveRes, 0, KVGREF_RX_NEW, "KVDBSOLCIRCARCRES")
KVGREF_RX_DEFINE_CLASS(KvDbSolEllipEdgeRes, KvDbSolCurveRes, 0, KVGREF_RX_NEW,
                       "KVDBSOLELLIPEDGERES")
KVGREF_RX_DEFINE_CLASS(KvDbSolSplineEdgeRes, KvDbSolCurveRes, 0, KVGREF_RX_NEW,
                       "KVDBSOLSPLINEEDGERES")
KVGREF_RX_DEFINE_INITIALIZER(KvDbSolEllipEdgeRes, KvDbSolCurveRes, "KVDBSOLELLIPEDGERES")
KVGREF_RX_DEFINE_INITIALIZER(KvDbSolSplineEdgeRes, KvDbSolCurveRes, "KVDBSOLSPLINEEDGERES")

namespace {

// Within this of a whole turn, an arc is a full circle.
constexpr double kFullTurnTol = 1e-6;
constexpr double kTwoPi = 6.283185307179586;

// Makes the resolver and adds it to the drawing, bound to geom.
template <class T> KvMe::Status makeResolver(T* resolver, KvDbDatabase* database, KvRfGeom* geom) {
    // Callers allocate with nothrow new, so a failed allocation arrives here as null and becomes a
    // status before the database is involved.
    if (!resolver)
        return KvMe::eOutOfMemory;
    return KvRfResUtil::addResolverToDatabase(database, resolver, geom);
}

// A new snapshot of the curve, the caller's.
template <class State, class Curve> KvMe::Status newState(const Curve& curve, KvRfStateObj*& out) {
    // The output is written only once the allocation has succeeded, so on eOutOfMemory the
    // caller's pointer keeps the value it had.
    auto* made = new (std::nothrow) State(curve);
    if (!made)
        return KvMe::eOutOfMemory;
    out = made;
    return KvMe::eOk;
}

} // namespace

// The solid curve base.

void KvDbSolCurveRes::takeFirstState(KvRfStateObj* state) {
    // Null means the constructor's nothrow allocation failed; a constructor has no status to
    // return, so the resolver simply goes on without this snapshot.
    if (state)
        setState(state);
}

KvMe::Status KvDbSolCurveRes::updateState(int& changed, const KvDbObject* object, int, int quiet,
                                          KvRfContext*) {
    // Locals are destroyed in reverse order, so the notified target ends before the transaction
    // scope does, and both last until refreshState has returned.
    KvGrefTransactionScope scope;
    NotifiedTarget notified(*this, object);
    if (KvMe::Status st = writable())
        return st;
    // Cleared before the geometry is read, so a failing getCurrentState leaves 0 here; when
    // writable() fails the caller's value is not touched.
    changed = 0;
    KvRfStateObj* made = nullptr;
    if (KvMe::Status st = getCurrentState(made))
        return st;
    return refreshState(made, changed, quiet);
}

KvMe::Status KvDbSolCurveRes::isValid(KvRfContext*) {
    KvDbEntity* entity = nullptr;
    // Whatever stops the target from opening is reported as the one code eFailure; the pointer
    // itself is not used further.
    if (KvRfResUtil::getEntityPtr(target(), entity) != KvMe::eOk)
        return KvMe::eFailure;
    ENTITY* edge = nullptr;
    KvGeMatrix3d xform;
    bool hasTransform = false;
    // Only the status matters here. The edge and transform are looked up and dropped, so validity
    // is decided by the same lookup that arc, ellipse and spline begin with.
    return getSubentAndAdjusterXform(edge, xform, hasTransform);
}

KvMe::Status KvDbSolCurveRes::geomObject(KvGeEntity3d*& geometry, KvRfContext* context) {
    return KvGrefSolid::solCurveResGeomObject(this, geometry, context);
}

Korv::ErrorStatus KvDbSolCurveRes::deepClone(KvDbObject* owner, KvDbObject*& clone,
                                             KvDbIdMapping& map, bool isPrimary) const {
    return cloneChain(owner, clone, map, isPrimary);
}

// Makers, constructors and edge checks.

#define KVGREF_SOLID_EDGE_BASICS(CLASS, STATE, ENTRY)                                              \
    KvMe::Status CLASS::make(KvDbDatabase* database, const DbRef__KvDbEntity& entity,              \
                             const KvDbFullSubentPath& path, KvRfGeom* geom) {                     \
        return makeResolver(new (std::nothrow) CLASS(entity, path), database, geom);               \
    }                                                                                              \
    CLASS::CLASS(const DbRef__KvDbEntity& entity, const KvDbFullSubentPath& path)                  \
        : KvDbSolCurveRes(entity, path) {                                                          \
        takeFirstState(new (std::nothrow) STATE);                                                  \
    }                                                                                              \
    KvMe::Status CLASS::isSubEntValid(const KvDbEntity* entity, ENTITY*& subent) const {           \
        return KvGrefSolid::ENTRY(this, entity, subent);                                           \
    }

// The state named for a class is default-constructed, so a new resolver holds a snapshot of the
// right type but not yet of its edge. It has to match what getCurrentState builds:
// KvDbSolCircArcRes starts with a KvRfCircArcState and later makes KvRfCircArcState too, so
// updateState compares like with like.
KVGREF_SOLID_EDGE_BASICS(KvDbSolLinEdgRes, KvRfLineState, solLinEdgResIsSubEntValid)
KVGREF_SOLID_EDGE_BASICS(KvDbSolCircArcRes, KvRfCircArcState, solCircArcResIsSubEntValid)
KVGREF_SOLID_EDGE_BASICS(KvDbSolEllipEdgeRes, KvRfEllipseState, solEllipEdgeResIsSubEntValid)
KVGREF_SOLID_EDGE_BASICS(KvDbSolSplineEdgeRes, KvRfNurbCurveState, solSplineEdgeResIsSubEntValid)
#undef KVGREF_SOLID_EDGE_BASICS

// Straight edges.

KvMe::Status KvDbSolLinEdgRes::endPoints(KvGePoint3d& start, KvGePoint3d& end,
                                         const KvDbObject* object, KvRfContext* context) {
    return KvGrefSolid::solLinEdgResEndPoints(this, start, end, object, context);
}

KvMe::Status KvDbSolLinEdgRes::getCurrentState(KvRfStateObj*& state) const {
    return KvGrefSolid::solLinEdgResGetCurrentState(this, state);
}

KvRfStateObj* KvDbSolLinEdgRes::newLineState(const KvGeLineSeg3d& segment) const {
    return new (std::nothrow) KvRfLineState(segment.startPoint(), segment.endPoint());
}

// The ends come from endPoints and so already include the adjuster's transform; the line is set
// only when they were found, and keeps its old value otherwise.
KvMe::Status KvDbSolLinEdgRes::lineAr(KvGeLine3d& line, KvRfContext*) {
    KvGePoint3d start, end;
    if (KvMe::Status st = endPoints(start, end, nullptr, nullptr))
        return st;
    line.set(start, end);
    return KvMe::eOk;
}

void KvDbSolLinEdgRes::edge(KvDbObjectId& id, KvDbFullSubentPath& path) const {
    id = target().objectId();
    // Resetting the path drops any object ids the caller left in it; the owner travels separately
    // in id.
    path = KvDbFullSubentPath();
    path.subentId() = subentId();
}

// Circular edges.

KvMe::Status KvDbSolCircArcRes::arc(KvGeCircArc3d& arc, KvRfContext*) const {
    ENTITY* edge = nullptr;
    KvGeMatrix3d xform;
    bool hasTransform = false;
    if (KvMe::Status st = getSubentAndAdjusterXform(edge, xform, hasTransform))
        return st;
    // Work is done on a local so that a failure in lookup or conversion leaves the caller's arc as
    // it was.
    KvGeCircArc3d made;
    if (KvMe::Status st = KvRfResUtil::convertAcisArcEdgeToKvGe(edge, made))
        return st;
    // The conversion gives the arc in the solid's own coordinates, so the move has to come after
    // it. With a block reference inserted at (10, 0, 0), a centre at x = 0 ends up at x = 10.
    if (hasTransform)
        made.transformBy(xform);
    arc = made;
    return KvMe::eOk;
}

KvMe::Status KvDbSolCircArcRes::endPoints(KvGePoint3d& start, KvGePoint3d& end, const KvDbObject*,
                                          KvRfContext*) {
    KvGeCircArc3d made;
    if (KvMe::Status st = arc(made, nullptr))
        return st;
    // Only the sweep counts, not where it starts: 0 to 6.2831853 differs from a whole turn by
    // about 7e-9 and is a full circle, while a half circle is off by about 3.14 and goes on to
    // give its ends. The test stands before the assignments so that eNoEndPoints leaves both
    // points alone.
    if (std::fabs(made.endAng() - made.startAng() - kTwoPi) <= kFullTurnTol)
        return KvMe::eNoEndPoints;
    start = made.startPoint();
    end = made.endPoint();
    return KvMe::eOk;
}

KvMe::Status KvDbSolCircArcRes::getCurrentState(KvRfStateObj*& state) const {
    KvGeCircArc3d made;
    if (KvMe::Status st = arc(made, nullptr))
        return st;
    return newState<KvRfCircArcState>(made, state);
}

void KvDbSolCircArcRes::arcId(DbRef__KvDbEntity& entity, KvDbFullSubentPath& path) const {
    // Unlike the straight edge's counterpart, this hands out the entity reference itself rather
    // than its object id.
    entity = target();
    path = KvDbFullSubentPath();
    path.subentId() = subentId();
}

// Elliptical edges.

KvMe::Status KvDbSolEllipEdgeRes::ellipse(KvGeEllipArc3d& ellipse, KvRfContext*) const {
    ENTITY* edge = nullptr;
    KvGeMatrix3d xform;
    bool hasTransform = false;
    if (KvMe::Status st = getSubentAndAdjusterXform(edge, xform, hasTransform))
        return st;
    KvGeEllipArc3d made;
    if (KvMe::Status st = KvRfResUtil::convertAcisEllipseEdgeToKvGe(edge, made))
        return st;
    // Applied to the whole curve, so end points and snapshots taken from it need no transform of
    // their own.
    if (hasTransform)
        made.transformBy(xform);
    ellipse = made;
    return KvMe::eOk;
}

KvMe::Status KvDbSolEllipEdgeRes::endPoints(KvGePoint3d& start, KvGePoint3d& end, const KvDbObject*,
                                            KvRfContext*) {
    KvGeEllipArc3d made;
    if (KvMe::Status st = ellipse(made, nullptr))
        return st;
    // No whole-turn case is set apart here as it is for circular edges, so callers do not get
    // eNoEndPoints from this check-free path.
    start = made.startPoint();
    end = made.endPoint();
    return KvMe::eOk;
}

KvMe::Status KvDbSolEllipEdgeRes::getCurrentState(KvRfStateObj*& state) const {
    KvGeEllipArc3d made;
    if (KvMe::Status st = ellipse(made, nullptr))
        return st;
    return newState<KvRfEllipseState>(made, state);
}

// Spline edges.

KvMe::Status KvDbSolSplineEdgeRes::spline(KvGeNurbCurve3d& curve, KvRfContext*) const {
    ENTITY* edge = nullptr;
    KvGeMatrix3d xform;
    bool hasTransform = false;
    if (KvMe::Status st = getSubentAndAdjusterXform(edge, xform, hasTransform))
        return st;
    KvGeNurbCurve3d made;
    if (KvMe::Status st = KvRfResUtil::convertAcisSplineEdgeToKvGe(edge, made))
        return st;
    if (hasTransform)
        made.transformBy(xform);
    // Assigned last, after lookup, conversion and move, so the caller's curve is replaced only by
    // a finished one.
    curve = made;
    return KvMe::eOk;
}

KvMe::Status KvDbSolSplineEdgeRes::endPoints(KvGePoint3d& start, KvGePoint3d& end,
                                             const KvDbObject*, KvRfContext*) {
    KvGeNurbCurve3d made;
    if (KvMe::Status st = spline(made, nullptr))
        return st;
    start = made.startPoint();
    end = made.endPoint();
    return KvMe::eOk;
}

KvMe::Status KvDbSolSplineEdgeRes::getCurrentState(KvRfStateObj*& state) const {
    KvGeNurbCurve3d made;
    if (KvMe::Status st = spline(made, nullptr))
        return st;
    // The snapshot is built from the curve after the adjuster's move, so a changed transform
    // alters it just as a changed edge does.
    return newState<KvRfNurbCurveState>(made, state);
}
