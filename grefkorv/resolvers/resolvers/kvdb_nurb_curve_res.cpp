/*
 * Reads a spline entity as a NURBS curve for a reference resolver and writes curves back into it.
 * End points, snapshots and geometry objects all come from getNurbsCurve, which applies the
 * adjuster's transform. Writing goes through writeNurbs: directly for a NURBS curve, or by way of
 * the solid-reference library, which calls back into writeForLibrary, for an external curve. A
 * successful write ends in updateState, which refreshes the snapshot.
 */
#include "kvdb_nurb_curve_res.h"

#include "kvge.h"
#include "kvgref_solid_lib.h"
#include "kvmeclone.h"
#include "kvrf_curve_states.h"
#include "kvrf_res_util.h"

#include <new>

KVGREF_RX_DEFINE_EXPORTED_CLASS(KvDbNurbCurveRes, KvDbWireCurveRes, 0, KVGREF_RX_NEW,
                                "KVDBNURBCURVERES")

namespace {

// The curve's definition as the spline's NURBS data: closed as the curve is, periodic as its
// definition says. eFailure when the host refuses it (the spline is left as it was).
KvMe::Status writeNurbs(KvDbSpline* spline, const KvGeNurbCurve3d& curve) {
    int degree = 0;
    bool rational = false, periodic = false;
    KvGeKnotVector knots(1e-9);
    KvGePoint3dArray points(0, 8);
    KvGeDoubleArray weights(0, 8);
    curve.getDefinitionData(degree, rational, periodic, knots, points, weights);
    KvGeDoubleArray knotValues(0, 8);
    // The spline takes its knots as plain doubles, so they are copied out of the knot vector; the
    // vector's tolerance is passed on separately below.
    for (int i = 0; i < knots.length(); ++i)
        knotValues.append(knots[i]);
    const bool closed = curve.isClosed();
    if (spline->assertWriteEnabled(true, true) != Korv::eOk)
        return KvMe::eFailure;
    if (spline->setNurbsData(degree, rational, closed, periodic, points, knotValues, weights,
                             KvGeContext::gTol.equalPoint(), knots.tolerance()) != Korv::eOk)
        return KvMe::eFailure;
    return KvMe::eOk;
}

// How the solid-reference library hands a modeller curve, made a NURBS curve, to the resolver.
int writeForLibrary(KvDbNurbCurveRes* resolver, const KvGeNurbCurve3d& curve, KvRfContext*) {
    // A null resolver and a target that is not a spline both end in eFailure, so the library needs
    // no check of its own before calling.
    KvDbSpline* spline = resolver ? KvDbSpline::cast(resolver->target().object()) : nullptr;
    return spline ? writeNurbs(spline, curve) : KvMe::eFailure;
}

} // namespace

KvDbNurbCurveRes::KvDbNurbCurveRes(const DbRef__KvDbEntity& entity) : KvDbWireCurveRes(entity) {
    // As getCurrentState is virtual, the constructor runs this class's version. If the read fails,
    // the resolver is still built, without a snapshot.
    KvRfStateObj* first = nullptr;
    if (getCurrentState(first) == KvMe::eOk && first)
        setState(first);
}

KvMe::Status KvDbNurbCurveRes::make(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                                    KvRfGeom* geom) {
    auto* resolver = new (std::nothrow) KvDbNurbCurveRes(entity);
    if (!resolver)
        return KvMe::eOutOfMemory;
    return KvRfResUtil::addResolverToDatabase(database, resolver, geom);
}

KvMe::Status KvDbNurbCurveRes::getNurbsCurve(KvGeNurbCurve3d& curve, KvRfContext*) const {
    KvDbEntity* entity = nullptr;
    KvGeMatrix3d transform;
    bool hasTransform = false;
    if (KvMe::Status st = openTarget(entity, transform, hasTransform))
        return st;
    const KvDbSpline* spline = KvDbSpline::cast(entity);
    if (!spline)
        return KvMe::eOk;
    // Converted and transformed in a local curve, so a failed conversion leaves the caller's curve
    // as it was.
    KvGeNurbCurve3d read;
    if (KvMe::Status st = KvRfResUtil::convertKvDbSplineToKvGe(spline, read))
        return st;
    if (hasTransform)
        read.transformBy(transform);
    curve = read;
    return KvMe::eOk;
}

KvMe::Status KvDbNurbCurveRes::endPoints(KvGePoint3d& start, KvGePoint3d& end, const KvDbObject*,
                                         KvRfContext* context) {
    KvGeNurbCurve3d read;
    if (KvMe::Status st = getNurbsCurve(read, context))
        return st;
    // Both points are taken from the transformed curve, so they are already placed by the
    // adjuster.
    start = read.startPoint();
    end = read.endPoint();
    return KvMe::eOk;
}

KvMe::Status KvDbNurbCurveRes::getCurrentState(KvRfStateObj*& state) const {
    KvGeNurbCurve3d read;
    if (KvMe::Status st = getNurbsCurve(read, nullptr))
        return st;
    auto* made = new (std::nothrow) KvRfNurbCurveState(read);
    if (!made)
        return KvMe::eOutOfMemory;
    state = made;
    return KvMe::eOk;
}

KvMe::Status KvDbNurbCurveRes::geomObject(KvGeEntity3d*& geometry, KvRfContext* context) {
    auto* made = new (std::nothrow) KvGeNurbCurve3d;
    if (!made)
        return KvMe::eFailure;
    // The new curve is still owned here, so it is deleted when the read fails. The caller's
    // pointer is assigned on success alone, and every failure is reported as eFailure, whatever
    // status the read gave.
    if (getNurbsCurve(*made, context) != KvMe::eOk) {
        delete made;
        return KvMe::eFailure;
    }
    geometry = made;
    return KvMe::eOk;
}

KvMe::Status KvDbNurbCurveRes::acisToDbNurbCurve(const KvGeEntity3d& geometry,
                                                 KvRfContext* context) {
    // The library writes through the resolver's writer, installed for this call only.
    KvGrefSolid::setNurbCurveResWriter(&writeForLibrary);
    // The status is held in a local so that the writer is removed on failure as well as success.
    // The library must call the writer before this call returns.
    const KvMe::Status st = KvGrefSolid::nurbCurveResSetGeometry(this, geometry, context);
    KvGrefSolid::setNurbCurveResWriter(nullptr);
    return st;
}

KvMe::Status KvDbNurbCurveRes::setGeometry(const KvGeEntity3d& geometry, KvRfContext* context) {
    // Checked before the target is used, so an erased target reports its own status and not the
    // eFailure of a wrong class.
    if (KvMe::Status st = isValid(nullptr))
        return st;
    KvDbSpline* spline = KvDbSpline::cast(target().object());
    if (!spline)
        return KvMe::eFailure;
    // The type decides the path and makes the cast below valid. Other geometry, a line segment for
    // example, is refused before the spline is touched.
    if (geometry.type() == KvGe::kNurbCurve3d) {
        if (KvMe::Status st = writeNurbs(spline, static_cast<const KvGeNurbCurve3d&>(geometry)))
            return st;
    } else if (geometry.type() == KvGe::kExternalCurve3d) {
        if (KvMe::Status st = acisToDbNurbCurve(geometry, context))
            return st;
    } else {
        return KvMe::eFailure;
    }
    int changed = 0;
    // Reached after a successful write on either path, so the snapshot is not refreshed from a
    // write that failed.
    return updateState(changed, spline, 0, 0, nullptr);
}

Korv::ErrorStatus KvDbNurbCurveRes::deepClone(KvDbObject* owner, KvDbObject*& clone,
                                              KvDbIdMapping& map, bool isPrimary) const {
    if (Korv::ErrorStatus es = DbUtil::deepCloneSelf(this, owner, clone, map, isPrimary))
        return es;
    // The base class gets a pointer of its own, so the clone set by deepCloneSelf is not
    // overwritten.
    KvDbObject* wireClone = nullptr;
    Korv::ErrorStatus es = KvDbWireCurveRes::deepClone(owner, wireClone, map, isPrimary);
    // Closed here only when it is a second object; if both calls gave the same one, it stays open
    // for the caller.
    if (wireClone && wireClone != clone)
        wireClone->close();
    return es;
}
