/*
 * Reads a host ellipse as an elliptical arc and writes arcs back to it. The ellipse method does
 * the reading: it opens the target, converts it and applies the adjuster's transform. Snapshots,
 * end points and the heap-allocated curve are built on it, so they agree on placement. Writing
 * goes the other way, through setGeometry, and ends by updating the snapshot. make builds the
 * resolver with a first snapshot and then hands it to the database.
 */
#include "kvdb_ellipse_res.h"

#include "kvge.h"
#include "kvgref_solid_lib.h"
#include "kvrf_curve_states.h"
#include "kvrf_res_util.h"

#include <new>

KVGREF_RX_DEFINE_EXPORTED_CLASS(KvDbEllipseRes, KvDbWireCurveRes, 0, KVGREF_RX_NEW,
                                "KVDBELLIPSERES")

KvDbEllipseRes::KvDbEllipseRes(const DbRef__KvDbEntity& entity) : KvDbWireCurveRes(entity) {
    // Inside the constructor this call resolves to this class's own getCurrentState, even while a
    // derived object is being built.
    KvRfStateObj* first = nullptr;
    if (getCurrentState(first) == KvMe::eOk && first)
        setState(first);
}

KvMe::Status KvDbEllipseRes::make(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                                  KvRfGeom* geom) {
    auto* resolver = new (std::nothrow) KvDbEllipseRes(entity);
    if (!resolver)
        return KvMe::eOutOfMemory;
    return KvRfResUtil::addResolverToDatabase(database, resolver, geom);
}

KvMe::Status KvDbEllipseRes::ellipse(KvGeEllipArc3d& ellipse, KvRfContext*) const {
    KvDbEntity* entity = nullptr;
    KvGeMatrix3d transform;
    bool hasTransform = false;
    if (KvMe::Status st = openTarget(entity, transform, hasTransform))
        return st;
    const KvDbEllipse* host = KvDbEllipse::cast(entity);
    if (!host)
        return KvMe::eOk;
    // Converted into a local, so that the caller's arc is written only once conversion and
    // transform have both succeeded.
    KvGeEllipArc3d read;
    if (KvMe::Status st = KvRfResUtil::convertKvDbEllipseToKvGe(host, read))
        return st;
    if (hasTransform)
        read.transformBy(transform);
    ellipse = read;
    return KvMe::eOk;
}

KvMe::Status KvDbEllipseRes::endPoints(KvGePoint3d& start, KvGePoint3d& end, const KvDbObject*,
                                       KvRfContext*) {
    KvGeEllipArc3d read;
    if (KvMe::Status st = ellipse(read, nullptr))
        return st;
    start = read.startPoint();
    end = read.endPoint();
    return KvMe::eOk;
}

KvMe::Status KvDbEllipseRes::getCurrentState(KvRfStateObj*& state) const {
    KvGeEllipArc3d read;
    if (KvMe::Status st = ellipse(read, nullptr))
        return st;
    auto* made = new (std::nothrow) KvRfEllipseState(read);
    if (!made)
        return KvMe::eOutOfMemory;
    state = made;
    return KvMe::eOk;
}

KvMe::Status KvDbEllipseRes::geomObject(KvGeEntity3d*& geometry, KvRfContext* context) {
    auto* made = new (std::nothrow) KvGeEllipArc3d;
    if (!made)
        return KvMe::eFailure;
    if (ellipse(*made, context) != KvMe::eOk) {
        delete made;
        return KvMe::eFailure;
    }
    geometry = made;
    return KvMe::eOk;
}

KvMe::Status KvDbEllipseRes::setGeometry(const KvGeEntity3d& geometry, KvRfContext*) {
    // Checked before the cast, so that a deleted target answers eTargetDeleted and not the
    // eFailure of a target of the wrong class.
    if (KvMe::Status st = isValid(nullptr))
        return st;
    KvDbEllipse* host = KvDbEllipse::cast(target().object());
    if (!host)
        return KvMe::eFailure;
    // The host takes the major axis as a vector of full length and the minor one as a ratio: radii
    // 4 and 1 with the major axis along y become the vector (0, 4, 0) and the ratio 0.25.
    if (geometry.type() == KvGe::kEllipArc3d) {
        const auto& arc = static_cast<const KvGeEllipArc3d&>(geometry);
        if (host->assertWriteEnabled(true, true) != Korv::eOk)
            return KvMe::eFailure;
        // The host refuses what is no ellipse of its own (a ratio above 1, say): its status.
        if (Korv::ErrorStatus es =
                host->set(arc.center(), arc.normal(), arc.majorAxis() * arc.majorRadius(),
                          arc.minorRadius() / arc.majorRadius(), arc.startAng(), arc.endAng()))
            return static_cast<KvMe::Status>(es);
    } else if (geometry.type() == KvGe::kExternalCurve3d &&
               KvGrefSolid::isExternalCurve3dAEllipArc(
                   static_cast<const KvGeExternalCurve3d&>(geometry))) {
        if (host->assertWriteEnabled(true, true) != Korv::eOk)
            return KvMe::eFailure;
        KvGrefSolid::acisToDbEllipse(static_cast<const KvGeExternalCurve3d&>(geometry), host);
    } else {
        return KvMe::eFailure;
    }
    // The count is dropped here; the change stays readable as the snapshot's changed state.
    int changed = 0;
    return updateState(changed, host, 0, 0, nullptr);
}
