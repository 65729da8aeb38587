#include "kvdb_circ_arc_res.h"
#include "kvdb_ellipse_res.h"
#include "kvdb_nurb_curve_res.h"
#include "kvdb_op_polyline_res.h"
#include "kvdb_point_res.h"
#include "kvdb_polyline_res.h"
#include "kvdb_sol_curve_res.h"
#include "kvgref_main.h"
#include "kvrf_surf_state.h"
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
#include "kvdb_sol_surf_res.h"
#include "kvgref_editor_reactor.h"
#include "kvgref_master.h"
#include "kvme_solid_xmass_props.h"
#include "kvrf_attr_reactor.h"
#include "kvrf_curve_states.h"
#include "kvrf_xcurve_imp.h"
#include "kvrf_xgeom_imp.h"
#include "kvrf_xline_imp.h"
#include "kvrf_xpick_3dsolid.h"
#include "kvrf_xpick_line.h"
#include "kvrf_xsolid_edge_imps.h"
#include "kvrf_xsurface_imps.h"
#include "kvrf_xutil_imp.h"

#include "korvsim.h"
#include "korvsim_db.h"
#include "kvmegeomkinds.h"
#include "kvmegeomprotocols.h"
#include "kvmemassprops.h"
#include "kvmerfutil.h"
#include "kvmeservice.h"
#include "kvmesim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

extern "C" int kvrxEntryPoint(int message, void* appId);

namespace {

struct Module : testing::Test {
    void SetUp() override {
        korvsim::fullReset();
        kvmesim::reset();
        kvrxDynamicLinker()->addModuleFolder(KV_BIN_DIR);
    }
    void TearDown() override {
        korvsim::fullReset();
        kvmesim::reset();
    }
    static KvMeServiceRegistry* registry() { return KvMeService::service()->serviceRegistry(); }
};

template <class T> bool isA(KvRxObject* obj) {
    return dynamic_cast<T*>(obj) != nullptr;
}

// The protocol extensions start-up attaches: the class carrying it, the engine protocol, the
// implementation.
struct Attachment {
    const char* target;
    const char* protocol;
    bool (*implementation)(KvRxObject*);
};
// clang-format off
const Attachment kAttachments[] = {
    {"KvDbGeomRes", "KvRfXGeom", &isA<KvRfXGeomImp>},
    {"KvDbCurveRes", "KvRfXCurve", &isA<KvRfXCurveImp>},
    {"KvDbSurfaceRes", "KvRfXSurface", &isA<KvRfXSurfaceImp>},
    {"KvDbLineRes", "KvRfXLine", &isA<KvRfXLineImp>},
    {"KvDbPolylineRes", "KvRfXPolyline", &isA<KvRfXPolylineImp>},
    {"KvDbOpPolylineRes", "KvRfXPolyline", &isA<KvRfXOpPolylineImp>},
    {"KvDbCircArcRes", "KvRfXCircArc", &isA<KvRfXCircArcImp>},
    {"KvDbEllipseRes", "KvRfXEllipse", &isA<KvRfXEllipseImp>},
    {"KvDbSolEllipEdgeRes", "KvRfXEllipse", &isA<KvRfXSolEllipEdgeImp>},
    {"KvDbNurbCurveRes", "KvRfXSplineCrv", &isA<KvRfXSplineCrvImp>},
    {"KvDbSolSplineEdgeRes", "KvRfXSplineCrv", &isA<KvRfXSolSplineEdgeImp>},
    {"KvDbSolLinEdgRes", "KvRfXLine", &isA<KvRfXSolLinEdgImp>},
    {"KvDbPointRes", "KvRfXPoint", &isA<KvRfXPointImp>},
    {"KvDbSolCircArcRes", "KvRfXCircArc", &isA<KvRfXSolCircArcImp>},
    {"KvDbSolPlaneRes", "KvRfXPlane", &isA<KvRfXPlaneImp>},
    {"KvDbSphereRes", "KvRfXSphere", &isA<KvRfXSphereImp>},
    {"KvDbConeRes", "KvRfXCone", &isA<KvRfXConeImp>},
    {"KvDbCylinderRes", "KvRfXCylinder", &isA<KvRfXCylinderImp>},
    {"KvDbTorusRes", "KvRfXTorus", &isA<KvRfXTorusImp>},
    {"KvDbNurbSurfRes", "KvRfXSplineSurf", &isA<KvRfXSplineSurfImp>},
    {"KvDbLine", "KvRfXPick", &isA<KvRfXPickLine>},
    {"KvDb3dPolyline", "KvRfXPick", &isA<KvRfXPickPolyline>},
    {"KvDb2dPolyline", "KvRfXPick", &isA<KvRfXPickPolyline>},
    {"KvDbPolyline", "KvRfXPick", &isA<KvRfXPickOpPolyline>},
    {"KvDbArc", "KvRfXPick", &isA<KvRfXPickCircArc>},
    {"KvDbCircle", "KvRfXPick", &isA<KvRfXPickCircArc>},
    {"KvDbSpline", "KvRfXPick", &isA<KvRfXPickSpline>},
    {"KvDb3dSolid", "KvRfXPick", &isA<KvRfXPick3dSolid>},
    {"KvDbBody", "KvRfXPick", &isA<KvRfXPick3dSolid>},
    {"KvDbRegion", "KvRfXPick", &isA<KvRfXPick3dSolid>},
    {"KvDbPoint", "KvRfXPick", &isA<KvRfXPickPoint>},
    {"KvDbEllipse", "KvRfXPick", &isA<KvRfXPickEllipse>},
    {"KvDb3dSolid", "KvMeXMassProps", &isA<KvMeSolidXMassProps>},
    {"KvDbBody", "KvMeXMassProps", &isA<KvMeSolidXMassProps>},
    {"RfUtilImp", "KvRfXUtil", &isA<KvRfXUtilImp>},
};
// clang-format on

TEST_F(Module, StartRegistersTheClassesAndUnloadRemovesThem) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(kvrxDynamicLinker()->loadModule("grefkorv"));
        EXPECT_EQ(kvmesim::localeSettings(), round + 1);
        ASSERT_NE(KvGrefMaster::desc(), nullptr);
        EXPECT_EQ(KvGrefMaster::desc()->myParent(), KvDbObject::desc());
        ASSERT_NE(KvRfLineState::desc(), nullptr);
        EXPECT_TRUE(KvRfLineState::desc()->isDerivedFrom(KvRfStateObj::desc()));
        ASSERT_NE(KvDbCurveRes::desc(), nullptr);
        EXPECT_EQ(KvDbCurveRes::desc()->myParent(), KvDbGeomRes::desc());
        EXPECT_NE(kvrxFindClass("KvRfPointState"), nullptr);
        ASSERT_TRUE(kvrxDynamicLinker()->unloadModule("grefkorv"));
        for (const char* name : {"KvGrefMaster", "KvRfCompositeCurveState", "KvRfStateObj",
                                 "KvDbGeomRes", "KvDbCurveRes", "KvRfFilterReactor"})
            EXPECT_EQ(kvrxFindClass(name), nullptr) << name;
    }
}

TEST_F(Module, TheEngineInitialisersAreThoseOfTheFiledClasses) {
    ASSERT_TRUE(kvrxDynamicLinker()->loadModule("grefkorv"));
    const auto group = kvmesim::classGroup(kKvGrefClassGroup);
    std::vector<std::string> names;
    for (const auto& entry : group) {
        names.push_back(entry.first);
        // Filed classes name no parent of their own.
        KvRxClass* cls = kvrxFindClass(entry.first.c_str());
        ASSERT_NE(cls, nullptr) << entry.first;
        if (cls->dxfName()) {
            EXPECT_EQ(entry.second, "PARENT_NAME") << entry.first;
        }
    }
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {
        "KvDbConeRes",       "KvDbCylinderRes",     "KvDbEllipseRes",      "KvDbNurbCurveRes",
        "KvDbNurbSurfRes",   "KvDbSolEllipEdgeRes", "KvDbSolPlaneRes",     "KvDbSolSplineEdgeRes",
        "KvDbSphereRes",     "KvDbTorusRes",        "KvGrefMaster",        "KvRfAttGeneralMgr",
        "KvRfAttGroupMgr",   "KvRfAttGrpManager",   "KvRfGeomAttGroupMgr", "KvRfORVOAPIAttHolder",
        "KvRfObjAttGroupMgr"};
    EXPECT_EQ(names, expected);
    ASSERT_TRUE(kvrxDynamicLinker()->unloadModule("grefkorv"));
}

TEST_F(Module, ExtensionsAndServiceComeAndGoWithTheModule) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(kvrxDynamicLinker()->loadModule("grefkorv"));
        for (const Attachment& row : kAttachments) {
            SCOPED_TRACE(row.target);
            KvRxClass* target = kvrxFindClass(row.target);
            KvRxClass* protocol = kvrxFindClass(row.protocol);
            ASSERT_NE(target, nullptr);
            ASSERT_NE(protocol, nullptr);
            KvRxObject* ext = target->getX(protocol);
            ASSERT_NE(ext, nullptr);
            EXPECT_TRUE(ext->isKindOf(protocol));
            EXPECT_TRUE(row.implementation(ext));
        }
        // The engine's front reaches the module's utility object.
        ASSERT_NE(RfUtil::utils(), nullptr);
        EXPECT_EQ(RfUtil::utils()->isA(), kvrxFindClass("RfUtilImp"));
        KvGeMatrix3d projection;
        EXPECT_EQ(RfUtil::getProjectionMatrix(KvGeVector3d(0, 0, 1), projection), KvMe::eOk);

        KvRxService* service = registry()->service(kKvGrefServiceName);
        ASSERT_NE(service, nullptr);
        EXPECT_TRUE(kvrxServiceIsRegistered(kKvGrefServiceName));
        EXPECT_NE(
            dynamic_cast<KvGrefAttrEditorReactor*>(registry()->editorReactor("KvGrefAttrServices")),
            nullptr);
        EXPECT_NE(dynamic_cast<KvGrefEditorReactor*>(registry()->editorReactor(kKvGrefServiceName)),
                  nullptr);
        const KvMeServiceRegistry::Entry* entry = nullptr;
        for (const auto& e : registry()->entries())
            if (e.name == kKvGrefServiceName)
                entry = &e;
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->type, 1);
        EXPECT_EQ(entry->appName, "GREFKORV");
        EXPECT_EQ(entry->version, "X.2.064b");
        EXPECT_TRUE(entry->parent.empty());

        // The host's entity classes outlive the module: none carries ours afterwards, and the
        // front holds no utility object.
        ASSERT_TRUE(kvrxDynamicLinker()->unloadModule("grefkorv"));
        EXPECT_EQ(KvDbLine::desc()->getX(KvRfXPick::desc()), nullptr);
        EXPECT_EQ(RfUtil::utils(), nullptr);
        EXPECT_EQ(RfUtil::getProjectionMatrix(KvGeVector3d(0, 0, 1), projection), KvMe::eFailure);
        EXPECT_EQ(registry()->service(kKvGrefServiceName), nullptr);
        EXPECT_FALSE(kvrxServiceIsRegistered(kKvGrefServiceName));
        EXPECT_FALSE(kvrxServiceIsRegistered("KvGrefAttrServices"));
        EXPECT_EQ(kvrxFindClass("KvDbGeomRes"), nullptr);
    }
}

TEST_F(Module, ClassesSharingAnImplementationGetAnObjectEach) {
    ASSERT_TRUE(kvrxDynamicLinker()->loadModule("grefkorv"));
    KvRxObject* solid = KvDb3dSolid::desc()->getX(KvRfXPick::desc());
    KvRxObject* body = KvDbBody::desc()->getX(KvRfXPick::desc());
    KvRxObject* region = KvDbRegion::desc()->getX(KvRfXPick::desc());
    ASSERT_NE(solid, nullptr);
    EXPECT_NE(solid, body);
    EXPECT_NE(body, region);
    EXPECT_NE(solid, region);
    EXPECT_NE(KvDb3dSolid::desc()->getX(KvMeXMassProps::desc()),
              KvDbBody::desc()->getX(KvMeXMassProps::desc()));
    ASSERT_TRUE(kvrxDynamicLinker()->unloadModule("grefkorv"));
    for (KvRxClass* cls : {KvDb3dSolid::desc(), KvDbBody::desc(), KvDbRegion::desc()}) {
        EXPECT_EQ(cls->getX(KvRfXPick::desc()), nullptr);
        EXPECT_EQ(cls->getX(KvMeXMassProps::desc()), nullptr);
    }
}

TEST_F(Module, TheConeProtocolRefusesALineResolver) {
    ASSERT_TRUE(kvrxDynamicLinker()->loadModule("grefkorv"));
    const KvDbObjectId id = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvRfPickObj pick;
    pick.entity() = DbRef(id);
    KvRfLine* made = nullptr;
    ASSERT_EQ(RfUtil::makeLineRef(pick, made), KvMe::eOk);
    std::unique_ptr<KvRfLine> line(made);
    auto* cone = dynamic_cast<KvRfXCone*>(KvDbConeRes::desc()->getX(KvRfXCone::desc()));
    ASSERT_NE(cone, nullptr);
    KvDbObject* res = nullptr;
    ASSERT_EQ(kvdbOpenObject(res, line->resolver().objectId(), KvDb::kForRead), Korv::eOk);
    KvGeCone geometry;
    EXPECT_EQ(cone->getCone(res, geometry, nullptr), KvMe::eWrongKind);
    res->close();
    EXPECT_EQ(line->erase(), KvMe::eOk);
    ASSERT_TRUE(kvrxDynamicLinker()->unloadModule("grefkorv"));
}

TEST_F(Module, TheServiceMakesOneMasterPerDrawing) {
    KvDbDatabase* db = kvdbCurDwg();
    ASSERT_NE(db, nullptr);
    ASSERT_TRUE(kvrxDynamicLinker()->loadModule("grefkorv"));
    // The start callback ran for the open drawing.
    const KvDbObjectId master = KvGrefMaster::master(db);
    EXPECT_FALSE(master.isNull());
    korvGrefSeriviceInitialize(nullptr);
    korvGrefSeriviceInitialize(nullptr);
    EXPECT_EQ(KvGrefMaster::master(db), master);
    ASSERT_TRUE(kvrxDynamicLinker()->unloadModule("grefkorv"));
}

TEST_F(Module, OtherMessagesLeaveTheModuleAlone) {
    ASSERT_TRUE(kvrxDynamicLinker()->loadModule("grefkorv"));
    EXPECT_EQ(kvrxEntryPoint(3, nullptr), 0);
    EXPECT_EQ(kvrxEntryPoint(99, nullptr), 0);
    EXPECT_NE(registry()->service(kKvGrefServiceName), nullptr);
    EXPECT_NE(KvDbGeomRes::desc(), nullptr);
    ASSERT_TRUE(kvrxDynamicLinker()->unloadModule("grefkorv"));
}

} // namespace
