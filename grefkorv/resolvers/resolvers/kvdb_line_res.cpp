/*
 * Reads the end points of a line entity for a reference resolver and writes a new segment back
 * into it. The points come from readPoints, which opens the target and applies the adjuster's
 * transform, so the snapshot, the unbounded line and the segment agree on placement. Writing goes
 * straight to the target and ends in updateState, which refreshes the snapshot.
 */
#include "kvdb_line_res.h"

#include "kvge.h"
#include "kvgref_solid_lib.h"
#include "kvrf_curve_states.h"
#include "kvrf_res_util.h"

#include <new>

KVGREF_RX_DEFINE_CLASS(KvDbLineRes, KvDbWireCurveRes, 0, KVGREF_RX_NEW, "KVDBLINERES")

KvDbLineRes::KvDbLineRes(const DbRef__KvDbEntity& entity) : KvDbWireCurveRes(entity) {
    // A virtual call in a constructor runs this class's own getCurrentState, not a derived
    // override. A failed read is dropped, since a constructor has no status to return, and the
    // resolver then starts without a snapshot.
    KvRfStateObj* first = nullptr;
    if (getCurrentState(first) == KvMe::eOk && first)
        setState(first);
}

KvMe::Status KvDbLineRes::make(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                               KvRfGeom* geom) {
    auto* resolver = new (std::nothrow) KvDbLineRes(entity);
    if (!resolver)
        return KvMe::eOutOfMemory;
    return KvRfResUtil::addResolverToDatabase(database, resolver, geom);
}

KvMe::Status KvDbLineRes::readPoints(KvGePoint3d& start, KvGePoint3d& end) const {
    KvDbEntity* entity = nullptr;
    KvGeMatrix3d transform;
    bool hasTransform = false;
    if (KvMe::Status st = openTarget(entity, transform, hasTransform))
        return st;
    const KvDbLine* line = KvDbLine::cast(entity);
    if (!line)
        return KvMe::eInvalidInput;
    // The points are transformed as local copies, so the database line is not touched and the
    // caller's outputs are assigned together at the end.
    KvGePoint3d s = line->startPoint();
    KvGePoint3d e = line->endPoint();
    if (hasTransform) {
        s.transformBy(transform);
        e.transformBy(transform);
    }
    start = s;
    end = e;
    return KvMe::eOk;
}

KvMe::Status KvDbLineRes::endPoints(KvGePoint3d& start, KvGePoint3d& end, const KvDbObject*,
                                    KvRfContext*) {
    return readPoints(start, end);
}

KvMe::Status KvDbLineRes::getCurrentState(KvRfStateObj*& state) const {
    KvGePoint3d start, end;
    if (KvMe::Status st = readPoints(start, end))
        return st;
    auto* made = new (std::nothrow) KvRfLineState(start, end);
    if (!made)
        return KvMe::eOutOfMemory;
    state = made;
    return KvMe::eOk;
}

KvMe::Status KvDbLineRes::lineAr(KvGeLine3d& line, KvRfContext* context) {
    KvGePoint3d start, end;
    if (KvMe::Status st = endPoints(start, end, nullptr, context))
        return st;
    line.set(start, end);
    return KvMe::eOk;
}

KvMe::Status KvDbLineRes::geomObject(KvGeEntity3d*& geometry, KvRfContext* context) {
    // Cleared before the read, so a failure cannot leave an old pointer with the caller.
    geometry = nullptr;
    KvGePoint3d start, end;
    if (KvMe::Status st = endPoints(start, end, nullptr, context))
        return st;
    geometry = new (std::nothrow) KvGeLineSeg3d(start, end);
    return geometry ? KvMe::eOk : KvMe::eOutOfMemory;
}

KvMe::Status KvDbLineRes::setGeometry(const KvGeEntity3d& geometry, KvRfContext*) {
    if (KvMe::Status st = isValid(nullptr))
        return st;
    // The type is tested before the library is asked, because the cast to KvGeExternalCurve3d is
    // valid for that type alone.
    const bool segment =
        geometry.type() == KvGe::kLineSeg3d ||
        (geometry.type() == KvGe::kExternalCurve3d &&
         KvGrefSolid::isExternalCurve3dALineSeg(static_cast<const KvGeExternalCurve3d&>(geometry)));
    if (!segment)
        return KvMe::eFailure;
    KvGeInterval interval(1e-12);
    KvGePoint3d start, end;
    static_cast<const KvGeCurve3d&>(geometry).getInterval(interval, start, end);
    KvDbLine* line = KvDbLine::cast(target().object());
    if (!line)
        return KvMe::eInvalidInput;
    // Geometry and target have both been checked by now, so refused input never asks for write
    // access.
    if (line->assertWriteEnabled(true, true) != Korv::eOk)
        return KvMe::eFailure;
    line->setStartPoint(start);
    line->setEndPoint(end);
    int changed = 0;
    return updateState(changed, line, 0, 0, nullptr);
}
