#include "kvrf_res_util.h"

#include "kvgref_solid_lib.h"
#include "kvmegeom.h"
#include "kvmeresobject.h"

#include <vector>

namespace {

// A solid, body or region, tested in that order; null for any other entity.
const KvDbMarkedEntity* modellerEntity(const KvDbEntity* entity) {
    if (const KvDb3dSolid* s = KvDb3dSolid::cast(entity))
        return s;
    if (const KvDbBody* b = KvDbBody::cast(entity))
        return b;
    if (const KvDbRegion* r = KvDbRegion::cast(entity))
        return r;
    return nullptr;
}

} // namespace

KvMe::Status KvRfResUtil::addResolverToDatabase(KvDbDatabase* database, KvDbResObject* resolver,
                                                KvRfGeom* reference) {
    if (!resolver)
        return KvMe::eFailure;
    if (!resolver->addToDatabase(1, database)) {
        // One in a drawing already belongs to it.
        if (resolver->objectId().isNull())
            delete resolver;
        return KvMe::eFailure;
    }
    const KvMe::Status st =
        reference ? reference->setResolver(DbRef(resolver->objectId())) : KvMe::eInvalidInput;
    if (st != KvMe::eOk)
        resolver->erase();
    resolver->close();
    return st;
}

KvMe::Status KvRfResUtil::getEntityPtr(const DbRef__KvDbEntity& entity, KvDbEntity*& pointer) {
    pointer = entity.object();
    if (!pointer)
        return KvMe::eFailure;
    if (pointer->isErased() || pointer->isEraseStatusToggled())
        return KvMe::eTargetDeleted;
    return KvMe::eOk;
}

KvMe::Status KvRfResUtil::getAdjusterXform(const DbRef__KvRfInsAdjuster& adjuster,
                                           KvGeMatrix3d& transform) {
    const KvRfInsAdjuster* adj = adjuster.object();
    if (!adj || adj->isErased() || !adj->isValid())
        return KvMe::eFailure;
    if (KvMe::Status st = adj->getXform(transform))
        return st;
    return transform.isUniScaledOrtho(KvGeContext::gTol) ? KvMe::eOk : KvMe::eNotSupported;
}

KvMe::Status KvRfResUtil::isValidEntityAndAdjuster(const DbRef__KvDbEntity& entity,
                                                   KvDbEntity*& pointer,
                                                   const DbRef__KvRfInsAdjuster& adjuster,
                                                   KvGeMatrix3d& transform) {
    pointer = nullptr;
    if (KvMe::Status st = getEntityPtr(entity, pointer))
        return st;
    return adjuster.isNull() ? KvMe::eOk : getAdjusterXform(adjuster, transform);
}

KvMe::Status KvRfResUtil::getNumChanges(const DbRef__KvDbEntity& entity, unsigned long& count) {
    count = 0;
    const KvDbEntity* ent = entity.object();
    return ent ? getNumChanges(ent, count) : KvMe::eWrongKind;
}

KvMe::Status KvRfResUtil::getInternalSubentPtr(const DbRef__KvDbEntity& entity,
                                               const KvDbSubentId& id, ENTITY*& modeller) {
    modeller = nullptr;
    KvDbEntity* ent = nullptr;
    if (KvMe::Status st = getEntityPtr(entity, ent))
        return st;
    return getInternalSubentPtr(ent, id, modeller);
}

KvMe::Status KvRfResUtil::getSubentPtr(const DbRef__KvDbEntity& entity, const KvDbSubentId& id,
                                       KvDbEntity*& subentity) {
    subentity = nullptr;
    KvDbEntity* ent = nullptr;
    if (KvMe::Status st = getEntityPtr(entity, ent))
        return st;
    return getSubentPtr(ent, id, subentity);
}

KvMe::Status KvRfResUtil::getNumChanges(const KvDbEntity* entity, unsigned long& count) {
    count = 0;
    const KvDbMarkedEntity* m = modellerEntity(entity);
    if (!m)
        return KvMe::eWrongKind;
    count = m->numChanges();
    return KvMe::eOk;
}

KvMe::Status KvRfResUtil::getInternalSubentPtr(const KvDbEntity* entity, const KvDbSubentId& id,
                                               ENTITY*& modeller) {
    modeller = nullptr;
    const KvDbMarkedEntity* m = modellerEntity(entity);
    if (!m)
        return KvMe::eWrongKind;
    modeller = m->internalSubentPtr(id);
    return modeller ? KvMe::eOk : KvMe::eFailure;
}

KvMe::Status KvRfResUtil::getSubentPtr(const KvDbEntity* entity, const KvDbSubentId& id,
                                       KvDbEntity*& subentity) {
    subentity = nullptr;
    const KvDbMarkedEntity* m = modellerEntity(entity);
    if (!m)
        return KvMe::eWrongKind;
    KvDbFullSubentPath path(KvDbObjectIdArray(), id);
    subentity = m->subentPtr(path);
    return subentity ? KvMe::eOk : KvMe::eFailure;
}

KvMe::Status KvRfResUtil::convertKvDbEllipseToKvGe(const KvDbEllipse* ellipse,
                                                   KvGeEllipArc3d& arc) {
    if (!ellipse)
        return KvMe::eWrongKind;
    const KvGePoint3d center = ellipse->center();
    const KvGeVector3d normal = ellipse->normal();
    KvGeVector3d major = ellipse->majorAxis();
    const double majorRadius = major.length();
    const double minorRadius = majorRadius * ellipse->radiusRatio();
    major.normalize();
    KvGeVector3d minor = normal.crossProduct(major);
    minor.normalize();
    arc.set(center, major, minor, majorRadius, minorRadius, ellipse->startAngle(),
            ellipse->endAngle());
    return KvMe::eOk;
}

KvMe::Status KvRfResUtil::convertKvDbSplineToKvGe(const KvDbSpline* spline,
                                                  KvGeNurbCurve3d& curve) {
    if (!spline)
        return KvMe::eWrongKind;
    int degree = 0;
    bool rational = false, closed = false, periodic = false;
    std::vector<KvGePoint3d> points;
    std::vector<double> knots, weights;
    double pointTol = 0, knotTol = 0;
    if (Korv::ErrorStatus es = spline->getNurbsData(degree, rational, closed, periodic, points,
                                                    knots, weights, pointTol, knotTol))
        return static_cast<KvMe::Status>(es);
    const KvGeKnotVector knotVector(knots, 1e-9);
    curve = rational ? KvGeNurbCurve3d(degree, knotVector, points, weights, false)
                     : KvGeNurbCurve3d(degree, knotVector, points, false);
    return KvMe::eOk;
}

KvGeEntity3d* KvRfResUtil::getGeExternalCurve(void* modellerEdge, const interval& range) {
    return KvGrefSolid::resUtilGetGeExternalCurve(modellerEdge, range);
}

KvMe::Status KvRfResUtil::convertAcisArcEdgeToKvGe(void* modellerEdge, KvGeCircArc3d& arc) {
    return KvGrefSolid::resUtilConvertAcisArcEdgeToKvGe(modellerEdge, arc);
}

KvMe::Status KvRfResUtil::convertAcisEllipseEdgeToKvGe(void* modellerEdge, KvGeEllipArc3d& arc) {
    return KvGrefSolid::resUtilConvertAcisEllipseEdgeToKvGe(modellerEdge, arc);
}

KvMe::Status KvRfResUtil::convertAcisSplineEdgeToKvGe(void* modellerEdge, KvGeNurbCurve3d& curve) {
    return KvGrefSolid::resUtilConvertAcisSplineEdgeToKvGe(modellerEdge, curve);
}
