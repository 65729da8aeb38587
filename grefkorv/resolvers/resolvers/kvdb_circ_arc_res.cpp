/*
 * Reads a host circle or arc as a circular arc and writes new arcs back into it. The reading
 * method arc is the base of the others: end points, snapshots and geometry copies all start from
 * it, so they share its transform and its failures. Writing runs the other way in setGeometry,
 * which reduces the input to a circular arc, matches it to the host, sets the host's values and
 * refreshes the snapshot. Angles need care on that way, because the host measures them from a
 * direction fixed by its normal.
 */
#include "kvdb_circ_arc_res.h"

#include "kvge.h"
#include "kvgref_solid_lib.h"
#include "kvrf_curve_states.h"
#include "kvrf_res_util.h"

#include <cmath>
#include <memory>
#include <new>

KVGREF_RX_DEFINE_CLASS(KvDbCircArcRes, KvDbWireCurveRes, 0, KVGREF_RX_NEW, "KVDBCIRCARCRES")

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The host arc's angles for the new arc's end points, measured from the host's angle origin
// (the unit arbitrary-axis direction of its normal).
void anglesFromOrigin(const KvGeVector3d& normal, const KvGeCircArc3d& arc, double& start,
                      double& end) {
    KvGeVector3d x = normal.perpVector();
    // Both axes need unit length: atan2 of components on unequal scales would give a skewed angle.
    x.normalize();
    // The new arc already measures from the host's origin, so the angles passed in by the caller
    // stay as they are.
    if (x.isEqualTo(arc.refVec()))
        return;
    KvGeVector3d y = normal.crossProduct(x);
    y.normalize();
    KvGeVector3d d = arc.startPoint() - arc.center();
    start = std::atan2(d.dotProduct(y), d.dotProduct(x));
    d = arc.endPoint() - arc.center();
    end = std::atan2(d.dotProduct(y), d.dotProduct(x));
    // atan2 gives values from minus to plus half a turn, so an arc across that seam comes out
    // reversed. With normal Z, reference vector Y and angles 1.5 to 2.0, the start becomes 3.071
    // and the end -2.712; a whole turn more makes the end 3.571.
    if (end < start)
        end += kTwoPi;
}

} // namespace

KvDbCircArcRes::KvDbCircArcRes(const DbRef__KvDbEntity& entity) : KvDbWireCurveRes(entity) {
    if (auto* empty = new (std::nothrow) KvRfCircArcState)
        setState(empty);
}

KvMe::Status KvDbCircArcRes::make(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                                  KvRfGeom* geom) {
    auto* resolver = new (std::nothrow) KvDbCircArcRes(entity);
    if (!resolver)
        return KvMe::eOutOfMemory;
    return KvRfResUtil::addResolverToDatabase(database, resolver, geom);
}

KvMe::Status KvDbCircArcRes::arc(KvGeCircArc3d& arc, KvRfContext*) const {
    KvDbEntity* entity = nullptr;
    KvGeMatrix3d transform;
    bool hasTransform = false;
    // eOk is zero, so only a failure enters the branch, and the arc is then untouched.
    if (KvMe::Status st = openTarget(entity, transform, hasTransform))
        return st;
    if (const KvDbCircle* circle = KvDbCircle::cast(entity)) {
        // A circle stores no angles; the sweep of exactly one turn given here is what endPoints
        // later recognises as closed.
        arc.set(circle->center(), circle->normal(), circle->normal().perpVector(), circle->radius(),
                0.0, kTwoPi);
    } else if (const KvDbArc* host = KvDbArc::cast(entity)) {
        arc.set(host->center(), host->normal(), host->normal().perpVector(), host->radius(),
                host->startAngle(), host->endAngle());
    } else {
        return KvMe::eOk;
    }
    // The host's values are in the coordinates of its own block, so the transform comes after the
    // whole arc is set.
    if (hasTransform)
        arc.transformBy(transform);
    return KvMe::eOk;
}

KvMe::Status KvDbCircArcRes::endPoints(KvGePoint3d& start, KvGePoint3d& end, const KvDbObject*,
                                       KvRfContext* context) {
    KvGeCircArc3d read;
    if (KvMe::Status st = arc(read, context))
        return st;
    // A sweep short of a turn by 1e-7 counts as closed, a half circle does not. The test stands
    // before the outputs are written.
    if (std::fabs(read.endAng() - read.startAng() - kTwoPi) < 1e-6)
        return KvMe::eNoEndPoints;
    start = read.startPoint();
    end = read.endPoint();
    return KvMe::eOk;
}

KvMe::Status KvDbCircArcRes::getCurrentState(KvRfStateObj*& state) const {
    KvGeCircArc3d read;
    if (KvMe::Status st = arc(read, nullptr))
        return st;
    // The snapshot copies the arc as seen through the adjuster, so a moved block reference can
    // show up as a change too.
    auto* made = new (std::nothrow) KvRfCircArcState(read);
    if (!made)
        return KvMe::eOutOfMemory;
    state = made;
    return KvMe::eOk;
}

KvMe::Status KvDbCircArcRes::geomObject(KvGeEntity3d*& geometry, KvRfContext* context) {
    geometry = nullptr;
    KvGeCircArc3d read;
    if (KvMe::Status st = arc(read, context))
        return st;
    geometry = new (std::nothrow) KvGeCircArc3d(read);
    return geometry ? KvMe::eOk : KvMe::eOutOfMemory;
}

// All checks of the input and of the host's class come before the first write. Only a setter that
// the host refuses can leave through an error after that point.
KvMe::Status KvDbCircArcRes::setGeometry(const KvGeEntity3d& geometry, KvRfContext*) {
    if (KvMe::Status st = isValid(nullptr))
        return st;
    // The native form of an external curve is ours until we return.
    std::unique_ptr<KvGeCurve3d> native;
    // Points either at the caller's geometry or into native, so it owns nothing and must not
    // outlive this call.
    const KvGeCircArc3d* newArc = nullptr;
    if (geometry.type() == KvGe::kCircArc3d) {
        newArc = static_cast<const KvGeCircArc3d*>(&geometry);
    } else if (geometry.type() == KvGe::kExternalCurve3d) {
        KvGeCurve3d* made = nullptr;
        const int answer = KvGrefSolid::isExternalCurve3dANativeCurve(
            static_cast<const KvGeExternalCurve3d&>(geometry), made);
        // Ownership is taken before the answer is looked at, so each early return below frees the
        // curve.
        native.reset(made);
        // An answer of 0 means wrong kind, while another answer that comes without a curve is a
        // failure.
        if (answer == 0)
            return KvMe::eWrongKind;
        if (!native)
            return KvMe::eFailure;
        if (native->type() != KvGe::kCircArc3d)
            return KvMe::eWrongKind;
        newArc = static_cast<const KvGeCircArc3d*>(native.get());
    } else {
        return KvMe::eWrongKind;
    }

    KvDbEntity* entity = KvDbEntity::cast(target().object());
    KvDbArc* hostArc = KvDbArc::cast(entity);
    // After the next check exactly one of hostArc and circle is set, so circle alone tells which
    // kind of host it is.
    KvDbCircle* circle = hostArc ? nullptr : KvDbCircle::cast(entity);
    if (!hostArc && !circle)
        return KvMe::eFailure;
    const bool closed = newArc->isClosed();
    if (closed != (circle != nullptr))
        return KvMe::eWrongKind;
    if (entity->assertWriteEnabled(true, true) != Korv::eOk)
        return KvMe::eFailure;
    // The radius is the value the host may refuse: it goes first, so a refusal writes nothing.
    if (circle) {
        if (circle->setRadius(newArc->radius()) != Korv::eOk ||
            circle->setCenter(newArc->center()) != Korv::eOk ||
            circle->setNormal(newArc->normal()) != Korv::eOk)
            return KvMe::eFailure;
    } else {
        if (hostArc->setRadius(newArc->radius()) != Korv::eOk ||
            hostArc->setCenter(newArc->center()) != Korv::eOk ||
            hostArc->setNormal(newArc->normal()) != Korv::eOk)
            return KvMe::eFailure;
        double start = newArc->startAng();
        double end = newArc->endAng();
        // The normal is read back from the host after setNormal, because the angles must be
        // measured from the origin that belongs to the new normal.
        anglesFromOrigin(hostArc->normal(), *newArc, start, end);
        if (hostArc->setStartAngle(start) != Korv::eOk || hostArc->setEndAngle(end) != Korv::eOk)
            return KvMe::eFailure;
    }
    int changed = 0;
    // Brings the snapshot level with the entity just written, so the caller need not ask for an
    // update.
    return updateState(changed, entity, 0, 0, nullptr);
}
