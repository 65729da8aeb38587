// Entry point of the geometry reference server module.
#include "kvgref_main.h"
#include "kvdb_circ_arc_res.h"
#include "kvdb_ellipse_res.h"
#include "kvdb_nurb_curve_res.h"
#include "kvdb_op_polyline_res.h"
#include "kvdb_point_res.h"
#include "kvdb_polyline_res.h"
#include "kvrf_xcirc_arc_imp.h"
#include "kvrf_xellipse_imp.h"
#include "kvrf_xpick_circ_arc.h"
#include "kvrf_xpick_ellipse.h"
#include "kvrf_xpick_op_polyline.h"
#include "kvrf_xpick_point.h"
#include "kvrf_xpick_polyline.h"
#include "kvrf_xpick_spline.h"
#include "kvrf_xpoint_imp.h"
#include "kvrf_xpolyline_imp.h"
#include "kvrf_xspline_crv_imp.h"

#include "kvdb_geom_res.h"
#include "kvdb_line_res.h"
#include "kvdb_sol_curve_res.h"
#include "kvdb_sol_surf_res.h"
#include "kvdb_wire_curve_res.h"
#include "kvgref_editor_reactor.h"
#include "kvgref_master.h"
#include "kvme_solid_xmass_props.h"
#include "kvmedbutil.h"
#include "kvmegeomprotocols.h"
#include "kvmeprotocol.h"
#include "kvmerfutil.h"
#include "kvmeservice.h"
#include "kvrf_att_general_mgr.h"
#include "kvrf_attr_reactor.h"
#include "kvrf_curve_states.h"
#include "kvrf_filter_reactor.h"
#include "kvrf_surf_state.h"
#include "kvrf_util_imp.h"
#include "kvrf_xcurve_imp.h"
#include "kvrf_xgeom_imp.h"
#include "kvrf_xline_imp.h"
#include "kvrf_xpick_3dsolid.h"
#include "kvrf_xpick_line.h"
#include "kvrf_xsolid_edge_imps.h"
#include "kvrf_xsurface_imps.h"
#include "kvrf_xutil_imp.h"

#include <new>

namespace {

struct ClassRow {
    void (*rxInit)();
    void (*rxUninit)();
};

// The engine registers its attribute protocol class itself; it stays with the engine.
void registerEngineAttProtocol() {
    KvRfORVOAPIAttXProtocol::desc();
}

#define KVGREF_CLASS_ROW(CLASS)                                                                    \
    { &CLASS::rxInit, &CLASS::rxUninit }

// Registration order (the host links each class to its parent by name).
// clang-format off
const ClassRow kClasses[] = {
    KVGREF_CLASS_ROW(KvDbGeomRes),
    KVGREF_CLASS_ROW(KvDbCurveRes),
    KVGREF_CLASS_ROW(KvDbSurfaceRes),
    KVGREF_CLASS_ROW(KvDbLineRes),
    KVGREF_CLASS_ROW(KvDbPolylineRes),
    KVGREF_CLASS_ROW(KvDbOpPolylineRes),
    KVGREF_CLASS_ROW(KvDbWireCurveRes),
    KVGREF_CLASS_ROW(KvDbCircArcRes),
    KVGREF_CLASS_ROW(KvDbSolLinEdgRes),
    KVGREF_CLASS_ROW(KvDbPointRes),
    KVGREF_CLASS_ROW(KvDbSolCircArcRes),
    KVGREF_CLASS_ROW(KvDbSolPlaneRes),
    KVGREF_CLASS_ROW(KvDbSolSurfRes),
    KVGREF_CLASS_ROW(KvDbNurbCurveRes),
    KVGREF_CLASS_ROW(KvDbNurbSurfRes),
    KVGREF_CLASS_ROW(KvDbSphereRes),
    KVGREF_CLASS_ROW(KvDbConeRes),
    KVGREF_CLASS_ROW(KvDbCylinderRes),
    KVGREF_CLASS_ROW(KvDbTorusRes),
    KVGREF_CLASS_ROW(KvDbEllipseRes),
    KVGREF_CLASS_ROW(KvDbSolCurveRes),
    KVGREF_CLASS_ROW(KvDbSolEllipEdgeRes),
    KVGREF_CLASS_ROW(KvDbSolSplineEdgeRes),
    {&registerEngineAttProtocol, nullptr},
    KVGREF_CLASS_ROW(KvRfAttrReactor),
    KVGREF_CLASS_ROW(KvRfFilterReactor),
    KVGREF_CLASS_ROW(KvRfStateObj),
    KVGREF_CLASS_ROW(KvRfLineState),
    KVGREF_CLASS_ROW(KvRfPointState),
    KVGREF_CLASS_ROW(KvRfPlaneState),
    KVGREF_CLASS_ROW(KvRfCircArcState),
    KVGREF_CLASS_ROW(KvRfNurbCurveState),
    KVGREF_CLASS_ROW(KvRfSurfState),
    KVGREF_CLASS_ROW(KvRfEllipseState),
    KVGREF_CLASS_ROW(KvRfAuglineState),
    KVGREF_CLASS_ROW(KvRfPolylineState),
    KVGREF_CLASS_ROW(KvRfCompositeCurveState),
    KVGREF_CLASS_ROW(RfUtilImp),
};
// clang-format on

// One protocol extension: the class it is attached to, the engine protocol, and a maker of the
// implementation object.
struct ExtensionRow {
    KvRxClass* (*target)();
    KvRxClass* (*protocol)();
    KvRxObject* (*make)();
};

template <typename T> KvRxObject* makeExtension() {
    return new (std::nothrow) T;
}

#define KVGREF_EXTENSION_ROW(TARGET, PROTOCOL, IMP)                                                \
    { &TARGET::desc, &PROTOCOL::desc, &makeExtension<IMP> }

// Geometry protocols on the resolvers, pick protocols on the host's entities, mass-property
// protocols on solids and bodies, the utility protocol on the utility object; in this order.
const ExtensionRow kExtensions[] = {
    KVGREF_EXTENSION_ROW(KvDbGeomRes, KvRfXGeom, KvRfXGeomImp),
    KVGREF_EXTENSION_ROW(KvDbCurveRes, KvRfXCurve, KvRfXCurveImp),
    KVGREF_EXTENSION_ROW(KvDbSurfaceRes, KvRfXSurface, KvRfXSurfaceImp),
    KVGREF_EXTENSION_ROW(KvDbLineRes, KvRfXLine, KvRfXLineImp),
    KVGREF_EXTENSION_ROW(KvDbPolylineRes, KvRfXPolyline, KvRfXPolylineImp),
    KVGREF_EXTENSION_ROW(KvDbOpPolylineRes, KvRfXPolyline, KvRfXOpPolylineImp),
    KVGREF_EXTENSION_ROW(KvDbCircArcRes, KvRfXCircArc, KvRfXCircArcImp),
    KVGREF_EXTENSION_ROW(KvDbEllipseRes, KvRfXEllipse, KvRfXEllipseImp),
    KVGREF_EXTENSION_ROW(KvDbSolEllipEdgeRes, KvRfXEllipse, KvRfXSolEllipEdgeImp),
    KVGREF_EXTENSION_ROW(KvDbNurbCurveRes, KvRfXSplineCrv, KvRfXSplineCrvImp),
    KVGREF_EXTENSION_ROW(KvDbSolSplineEdgeRes, KvRfXSplineCrv, KvRfXSolSplineEdgeImp),
    KVGREF_EXTENSION_ROW(KvDbSolLinEdgRes, KvRfXLine, KvRfXSolLinEdgImp),
    KVGREF_EXTENSION_ROW(KvDbPointRes, KvRfXPoint, KvRfXPointImp),
    KVGREF_EXTENSION_ROW(KvDbSolCircArcRes, KvRfXCircArc, KvRfXSolCircArcImp),
    KVGREF_EXTENSION_ROW(KvDbSolPlaneRes, KvRfXPlane, KvRfXPlaneImp),
    KVGREF_EXTENSION_ROW(KvDbSphereRes, KvRfXSphere, KvRfXSphereImp),
    KVGREF_EXTENSION_ROW(KvDbConeRes, KvRfXCone, KvRfXConeImp),
    KVGREF_EXTENSION_ROW(KvDbCylinderRes, KvRfXCylinder, KvRfXCylinderImp),
    KVGREF_EXTENSION_ROW(KvDbTorusRes, KvRfXTorus, KvRfXTorusImp),
    KVGREF_EXTENSION_ROW(KvDbNurbSurfRes, KvRfXSplineSurf, KvRfXSplineSurfImp),
    KVGREF_EXTENSION_ROW(KvDbLine, KvRfXPick, KvRfXPickLine),
    KVGREF_EXTENSION_ROW(KvDb3dPolyline, KvRfXPick, KvRfXPickPolyline),
    KVGREF_EXTENSION_ROW(KvDb2dPolyline, KvRfXPick, KvRfXPickPolyline),
    KVGREF_EXTENSION_ROW(KvDbPolyline, KvRfXPick, KvRfXPickOpPolyline),
    KVGREF_EXTENSION_ROW(KvDbArc, KvRfXPick, KvRfXPickCircArc),
    KVGREF_EXTENSION_ROW(KvDbCircle, KvRfXPick, KvRfXPickCircArc),
    KVGREF_EXTENSION_ROW(KvDbSpline, KvRfXPick, KvRfXPickSpline),
    KVGREF_EXTENSION_ROW(KvDb3dSolid, KvRfXPick, KvRfXPick3dSolid),
    KVGREF_EXTENSION_ROW(KvDbBody, KvRfXPick, KvRfXPick3dSolid),
    KVGREF_EXTENSION_ROW(KvDbRegion, KvRfXPick, KvRfXPick3dSolid),
    KVGREF_EXTENSION_ROW(KvDbPoint, KvRfXPick, KvRfXPickPoint),
    KVGREF_EXTENSION_ROW(KvDbEllipse, KvRfXPick, KvRfXPickEllipse),
    KVGREF_EXTENSION_ROW(KvDb3dSolid, KvMeXMassProps, KvMeSolidXMassProps),
    KVGREF_EXTENSION_ROW(KvDbBody, KvMeXMassProps, KvMeSolidXMassProps),
    KVGREF_EXTENSION_ROW(RfUtilImp, KvRfXUtil, KvRfXUtilImp),
};

// The module's one reference-utility object, the engine's front's from start-up to unload.
RfUtilImp* gUtility = nullptr;
// The attribute service's reactor while the service is registered (it deletes itself).
KvGrefAttrEditorReactor* gAttrReactor = nullptr;

void attachExtensions() {
    for (const ExtensionRow& row : kExtensions) {
        KvRxClass* target = row.target();
        KvRxClass* protocol = row.protocol();
        if (!target || !protocol)
            continue;
        KvRxObject* ext = row.make();
        if (!ext)
            continue;
        // An extension of this protocol left on the class by an earlier start-up goes.
        delete target->addX(protocol, ext);
    }
}

void detachExtensions() {
    for (const ExtensionRow& row : kExtensions) {
        KvRxClass* target = row.target();
        KvRxClass* protocol = row.protocol();
        if (target && protocol)
            delete target->delX(protocol);
    }
}

void registerGeometryService() {
    KvMeServiceRegistry* registry = KvMeService::service()->serviceRegistry();
    if (!registry || registry->service(kKvGrefServiceName))
        return;
    auto* reactor = new (std::nothrow) KvGrefEditorReactor;
    if (!reactor)
        return;
    if (!registry->registerService(kKvGrefServiceName, nullptr, 1, "GREFKORV", "X.2.064b", reactor,
                                   &korvGrefSeriviceInitialize, &korvGrefSeriviceClear, nullptr,
                                   nullptr))
        delete reactor;
}

void removeGeometryService() {
    KvMeServiceRegistry* registry = KvMeService::service()->serviceRegistry();
    if (!registry)
        return;
    KvMeEditorReactor* reactor = registry->editorReactor(kKvGrefServiceName);
    KvRxService* service = registry->removeService(kKvGrefServiceName);
    delete reactor;
    delete service;
}

} // namespace

namespace kvgref {

void registerClasses() {
    for (const ClassRow& row : kClasses)
        row.rxInit();
}

void removeClasses() {
    for (auto row = std::rbegin(kClasses); row != std::rend(kClasses); ++row)
        if (row->rxUninit)
            row->rxUninit();
    kvrxBuildClassHierarchy();
}

void initModule() {
    registerClasses();
    initKvMeClasses(kKvGrefClassGroup);
    kvrxBuildClassHierarchy();
    if (!gUtility) {
        gUtility = new (std::nothrow) RfUtilImp;
        RfUtil::setUtils(gUtility);
    }
    attachExtensions();
    registerGeometryService();
    KvGrefAttrEditorReactor::rxInit();
    if (!gAttrReactor) {
        gAttrReactor = new (std::nothrow) KvGrefAttrEditorReactor;
        if (gAttrReactor)
            KvGrefAttrEditorReactor::installMe(gAttrReactor);
    }
}

void unloadModule() {
    detachExtensions();
    removeKvMeClasses(kKvGrefClassGroup);
    // The front lets go of the object before it is deleted, so no call can reach it after.
    if (RfUtil::utils() == gUtility)
        RfUtil::setUtils(nullptr);
    delete gUtility;
    gUtility = nullptr;
    removeGeometryService();
    if (gAttrReactor)
        gAttrReactor->removeMe();
    gAttrReactor = nullptr;
    KvRfAttGeneralMgr::clearActiveManager();
    KvRfAttGeneralMgr::clearManagerClone();
    KvGrefAttrEditorReactor::rxUninit();
    // Nothing of the module may stay registered: the pseudo-constructors point into it.
    removeClasses();
}

} // namespace kvgref

void korvGrefSeriviceInitialize(KvRxService*) {
    KvDbDatabase* database = kvdbCurDwg();
    if (database && KvGrefMaster::master(database).isNull())
        KvGrefMaster::make(database);
}

void korvGrefSeriviceClear(KvRxService*) {}

extern "C" int kvrxEntryPoint(int message, void* appId) {
    (void)appId;
    switch (message) {
    case kvrxInitAppMsg:
        KvMeDbUtil::setLocale();
        kvgref::initModule();
        break;
    case kvrxUnloadAppMsg:
        kvgref::unloadModule();
        break;
    default:
        break;
    }
    return 0;
}
