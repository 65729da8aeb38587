// The plain kinds of geometry references: their typed geometry through the resolver protocols.
#include "kvmegeomkinds.h"
#include "kvmegeomprotocols.h"

#include <new>

#define KVRF_GEOM_DEFINE_MEMBERS(CLASS, PARENT)                                                    \
    KVRX_DEFINE_MEMBERS(CLASS, PARENT)                                                             \
    KvRfGeom* CLASS::clone() const {                                                               \
        return new (std::nothrow) CLASS(*this);                                                    \
    }

KVRF_GEOM_DEFINE_MEMBERS(KvRfCurve, KvRfGeom)
KVRF_GEOM_DEFINE_MEMBERS(KvRfLine, KvRfCurve)
KVRF_GEOM_DEFINE_MEMBERS(KvRfCircArc, KvRfCurve)
KVRF_GEOM_DEFINE_MEMBERS(KvRfEllipse, KvRfCurve)
KVRF_GEOM_DEFINE_MEMBERS(KvRfPolyline, KvRfCurve)
KVRF_GEOM_DEFINE_MEMBERS(KvRfAugline, KvRfCurve)
KVRF_GEOM_DEFINE_MEMBERS(KvRfSplineCrv, KvRfCurve)
KVRF_GEOM_DEFINE_MEMBERS(KvRfPoint, KvRfGeom)
KVRF_GEOM_DEFINE_MEMBERS(KvRfSurface, KvRfGeom)
KVRF_GEOM_DEFINE_MEMBERS(KvRfPlane, KvRfSurface)
KVRF_GEOM_DEFINE_MEMBERS(KvRfSphere, KvRfSurface)
KVRF_GEOM_DEFINE_MEMBERS(KvRfCone, KvRfSurface)
KVRF_GEOM_DEFINE_MEMBERS(KvRfCylinder, KvRfSurface)
KVRF_GEOM_DEFINE_MEMBERS(KvRfTorus, KvRfSurface)
KVRF_GEOM_DEFINE_MEMBERS(KvRfSplineSurf, KvRfSurface)
KVRF_GEOM_DEFINE_MEMBERS(KvRfVector, KvRfGeom)

KvMe::Status KvRfCurve::endPoints(KvGePoint3d& start, KvGePoint3d& end,
                                  KvRfContext* context) const {
    return callResolver<KvRfXCurve>(
        [&](KvRfXCurve* x, KvRxObject* r) { return x->endPoints(r, start, end, context); });
}

KvMe::Status KvRfLine::lineAr(KvGeLine3d& line, KvRfContext* context) const {
    return callResolver<KvRfXLine>(
        [&](KvRfXLine* x, KvRxObject* r) { return x->lineAr(r, line, context); });
}

KvMe::Status KvRfCircArc::arc(KvGeCircArc3d& arc, KvRfContext* context) const {
    return callResolver<KvRfXCircArc>(
        [&](KvRfXCircArc* x, KvRxObject* r) { return x->arc(r, arc, context); });
}

KvMe::Status KvRfEllipse::ellipse(KvGeEllipArc3d& ellipse, KvRfContext* context) const {
    return callResolver<KvRfXEllipse>(
        [&](KvRfXEllipse* x, KvRxObject* r) { return x->ellipse(r, ellipse, context); });
}

KvMe::Status KvRfPolyline::polyline(KvGePolyline3d& polyline, KvRfContext* context) const {
    return callResolver<KvRfXPolyline>(
        [&](KvRfXPolyline* x, KvRxObject* r) { return x->polylineGe(r, polyline, context); });
}

KvMe::Status KvRfSplineCrv::spline(KvGeNurbCurve3d& curve, KvRfContext* context) const {
    return callResolver<KvRfXSplineCrv>(
        [&](KvRfXSplineCrv* x, KvRxObject* r) { return x->spline(r, curve, context); });
}

KvMe::Status KvRfPoint::pointAr(KvGePoint3d& point, KvRfContext* context) const {
    return callResolver<KvRfXPoint>(
        [&](KvRfXPoint* x, KvRxObject* r) { return x->pointAr(r, point, context); });
}

KvMe::Status KvRfSurface::getNormalOrientation(KvRfNormOrient& orientation) const {
    return callResolver<KvRfXSurface>(
        [&](KvRfXSurface* x, KvRxObject* r) { return x->getNormalOrientation(r, orientation); });
}

KvMe::Status KvRfPlane::planeAr(KvGePlane& plane, KvRfContext* context) const {
    return callResolver<KvRfXPlane>(
        [&](KvRfXPlane* x, KvRxObject* r) { return x->planeAr(r, plane, context); });
}

KvMe::Status KvRfSphere::getSphere(KvGeSphere& sphere, KvRfContext* context) const {
    return callResolver<KvRfXSphere>(
        [&](KvRfXSphere* x, KvRxObject* r) { return x->getSphere(r, sphere, context); });
}

KvMe::Status KvRfCone::getCone(KvGeCone& cone, KvRfContext* context) const {
    return callResolver<KvRfXCone>(
        [&](KvRfXCone* x, KvRxObject* r) { return x->getCone(r, cone, context); });
}

KvMe::Status KvRfCylinder::getCylinder(KvGeCylinder& cylinder, KvRfContext* context) const {
    return callResolver<KvRfXCylinder>(
        [&](KvRfXCylinder* x, KvRxObject* r) { return x->getCylinder(r, cylinder, context); });
}

KvMe::Status KvRfTorus::getTorus(KvGeTorus& torus, KvRfContext* context) const {
    return callResolver<KvRfXTorus>(
        [&](KvRfXTorus* x, KvRxObject* r) { return x->getTorus(r, torus, context); });
}

KvMe::Status KvRfSplineSurf::getNurbsSurface(KvGeNurbSurface& surface, KvRfContext* context) const {
    return callResolver<KvRfXSplineSurf>(
        [&](KvRfXSplineSurf* x, KvRxObject* r) { return x->getNurbsSurface(r, surface, context); });
}
