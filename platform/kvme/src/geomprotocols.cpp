// The typed resolver protocol bases and the utility protocol base: nothing is served until a
// module's implementation overrides it.
#include "kvmegeomprotocols.h"

KVRX_DEFINE_MEMBERS(KvRfXCurve, KvRxObject)
KVRX_DEFINE_MEMBERS(KvRfXSurface, KvRxObject)
KVRX_DEFINE_MEMBERS(KvRfXLine, KvRxObject)
KVRX_DEFINE_MEMBERS(KvRfXCircArc, KvRxObject)
KVRX_DEFINE_MEMBERS(KvRfXEllipse, KvRxObject)
KVRX_DEFINE_MEMBERS(KvRfXPoint, KvRxObject)
KVRX_DEFINE_MEMBERS(KvRfXPolyline, KvRxObject)
KVRX_DEFINE_MEMBERS(KvRfXSplineCrv, KvRxObject)
KVRX_DEFINE_MEMBERS(KvRfXPlane, KvRxObject)
KVRX_DEFINE_MEMBERS(KvRfXSphere, KvRxObject)
KVRX_DEFINE_MEMBERS(KvRfXCone, KvRxObject)
KVRX_DEFINE_MEMBERS(KvRfXCylinder, KvRxObject)
KVRX_DEFINE_MEMBERS(KvRfXTorus, KvRxObject)
KVRX_DEFINE_MEMBERS(KvRfXSplineSurf, KvRxObject)
KVRX_DEFINE_MEMBERS(KvRfXUtil, KvRxObject)

KvMe::Status KvRfXCurve::endPoints(KvRxObject*, KvGePoint3d&, KvGePoint3d&, KvRfContext*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXSurface::getNormalOrientation(KvRxObject*, KvRfNormOrient&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXLine::lineAr(KvRxObject*, KvGeLine3d&, KvRfContext*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXCircArc::arc(KvRxObject*, KvGeCircArc3d&, KvRfContext*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXEllipse::ellipse(KvRxObject*, KvGeEllipArc3d&, KvRfContext*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXPoint::pointAr(KvRxObject*, KvGePoint3d&, KvRfContext*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXPolyline::compositeCurveGe(KvRxObject*, KvGeCompositeCurve3d&, KvRfContext*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXPolyline::polylineGe(KvRxObject*, KvGePolyline3d&, KvRfContext*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXPolyline::is3dPolyline(KvRxObject*, int&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXSplineCrv::spline(KvRxObject*, KvGeNurbCurve3d&, KvRfContext*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXPlane::planeAr(KvRxObject*, KvGePlane&, KvRfContext*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXSphere::getSphere(KvRxObject*, KvGeSphere&, KvRfContext*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXCone::getCone(KvRxObject*, KvGeCone&, KvRfContext*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXCylinder::getCylinder(KvRxObject*, KvGeCylinder&, KvRfContext*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXTorus::getTorus(KvRxObject*, KvGeTorus&, KvRfContext*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXSplineSurf::getNurbsSurface(KvRxObject*, KvGeNurbSurface&, KvRfContext*) {
    return KvMe::eNotSupported;
}

KvMe::Status KvRfXUtil::makePointRef(KvRxObject*, KvRfPoint*, KvRfPickObj&, RfUtil::PointType,
                                     KvRfPoint*&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::makePointRef(KvRxObject*, KvRfPickObj&, KvRfPickObj&, RfUtil::PointType,
                                     KvRfPoint*&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::makePointRef(KvRxObject*, KvRfPickObj&, RfUtil::PointType, KvRfPoint*&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::makeLineRef(KvRxObject*, KvRfPoint*, KvRfPickObj&, KvRfLine*&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::makeLineRef(KvRxObject*, KvRfPickObj&, KvRfPickObj&, KvRfLine*&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::makeLineRef(KvRxObject*, KvRfPickObj&, KvRfLine*&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::makePlaneRef(KvRxObject*, KvRfPoint*, KvRfPickObj&, KvRfPlane*&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::makePlaneRef(KvRxObject*, KvRfPickObj&, KvRfPickObj&, KvRfPlane*&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::makePlaneRef(KvRxObject*, KvRfPickObj&, KvRfPlane*&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::makeFaceRef(KvRxObject*, KvRfPickObj&, KvRfGeom*&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::makeVectorRef(KvRxObject*, KvRfPickObj&, KvRfVector*&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::makeVectorRef(KvRxObject*, KvRfGeom*, KvRfVector*&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::retargetRef(KvRxObject*, KvRfGeom*, KvDbFullSubentPath*, int, KvRfGeom*&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::getXPick(KvRxObject*, KvRfPickObj&, KvRfXPick*&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::fillPickObj(KvRxObject*, KvRfPickObj&, resbuf*, KvRfRefType, int,
                                    KvRfContext*, int) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::pickEntity(KvRxObject*, KvRfPickObj&, const char*, KvRfRefType, resbuf*,
                                   int, KvRfContext*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::highlight(KvRxObject*, const KvRfGeom&, int, double) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::chordArrow(KvRxObject*, const KvGePoint3d&, const KvGeVector3d&,
                                   KvDbVoidPtrArray&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::highlightPointSet(KvRxObject*, KvDbVoidPtrArray&, int) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::highlightLine(KvRxObject*, const KvGePoint3d&, const KvGePoint3d&, int) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::highlightPoint(KvRxObject*, const KvGePoint3d&, int) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::getProjectionMatrix(KvRxObject*, const KvGeVector3d&, KvGeMatrix3d&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::getPointOnAcisEntity(KvRxObject*, const KvDbFullSubentPath&, KvGePoint3d&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::attachPtrAttribute(KvRxObject*, KvRxObject*, DbRef, RfUtil::AttrAssocType) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::detachPtrAttribute(KvRxObject*, KvRxObject*, DbRef) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::getPtrAttributes(KvRxObject*, KvRxObject*, DbRefKvMeValSet&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::attachObjAttribute(KvRxObject*, const DbRef&, DbRef,
                                           RfUtil::AttrAssocType) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::detachObjAttribute(KvRxObject*, const DbRef&, DbRef) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::getObjAttributes(KvRxObject*, const DbRef&, DbRefKvMeValSet&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXUtil::getAttributeHolders(KvRxObject*, const DbRef&, KvRxObjectKvMePtrArray&,
                                            DbRefKvMeValSet&) {
    return KvMe::eNotSupported;
}
