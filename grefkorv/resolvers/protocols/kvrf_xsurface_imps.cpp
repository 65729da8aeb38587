/*
 * Gives out the normal orientation and the underlying surface of a solid's faces. Each method
 * narrows the object to the resolver class it serves, then lets that resolver fill the caller's
 * output and returns its status. The refusal code is part of the behaviour and differs: the
 * orientation, plane and spline surface queries answer eInvalidInput, the other four eWrongKind.
 */
#include "kvrf_xsurface_imps.h"

#include "kvdb_sol_surf_res.h"
#include "kvrf_served.h"

KvMe::Status KvRfXSurfaceImp::getNormalOrientation(KvRxObject* obj, KvRfNormOrient& orientation) {
    // Asks for the general surface resolver, so a planar face resolver is accepted here as well as
    // by the plane query below.
    KvDbSurfaceRes* res = kvgrefServed<KvDbSurfaceRes>(obj);
    return res ? res->getNormalOrientation(orientation) : KvMe::eInvalidInput;
}

KvMe::Status KvRfXPlaneImp::planeAr(KvRxObject* obj, KvGePlane& plane, KvRfContext* context) {
    KvDbSolPlaneRes* res = kvgrefServed<KvDbSolPlaneRes>(obj);
    return res ? res->planeAr(plane, context) : KvMe::eInvalidInput;
}

KvMe::Status KvRfXSphereImp::getSphere(KvRxObject* obj, KvGeSphere& sphere, KvRfContext* context) {
    KvDbSphereRes* res = kvgrefServed<KvDbSphereRes>(obj);
    // Tests pin this code for null and for other resolvers, so it cannot be aligned with the plane
    // query's.
    return res ? res->getSphere(sphere, context) : KvMe::eWrongKind;
}

KvMe::Status KvRfXConeImp::getCone(KvRxObject* obj, KvGeCone& cone, KvRfContext* context) {
    KvDbConeRes* res = kvgrefServed<KvDbConeRes>(obj);
    return res ? res->getCone(cone, context) : KvMe::eWrongKind;
}

KvMe::Status KvRfXCylinderImp::getCylinder(KvRxObject* obj, KvGeCylinder& cylinder,
                                           KvRfContext* context) {
    KvDbCylinderRes* res = kvgrefServed<KvDbCylinderRes>(obj);
    return res ? res->getCylinder(cylinder, context) : KvMe::eWrongKind;
}

KvMe::Status KvRfXTorusImp::getTorus(KvRxObject* obj, KvGeTorus& torus, KvRfContext* context) {
    KvDbTorusRes* res = kvgrefServed<KvDbTorusRes>(obj);
    return res ? res->getTorus(torus, context) : KvMe::eWrongKind;
}

KvMe::Status KvRfXSplineSurfImp::getNurbsSurface(KvRxObject* obj, KvGeNurbSurface& surface,
                                                 KvRfContext* context) {
    KvDbNurbSurfRes* res = kvgrefServed<KvDbNurbSurfRes>(obj);
    return res ? res->getNurbsSurface(surface, context) : KvMe::eInvalidInput;
}
