#include "kvgref_main.h"

#include "kvdb_geom_res.h"
#include "kvgref_editor_reactor.h"
#include "kvgref_master.h"
#include "kvrf_curve_states.h"
#include "kvrf_xcurve_imp.h"
#include "kvrf_xgeom_imp.h"
#include "kvrf_xline_imp.h"
#include "kvrf_xpick_line.h"
#include "kvrf_xutil_imp.h"

#include "korvsim.h"
#include "kvmegeomprotocols.h"
#include "kvmerfutil.h"
#include "kvmeservice.h"
#include "kvmesim.h"

#include <algorithm>
#include <gtest/gtest.h>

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
const Attachment kAttachments[] = {
    {"KvDbGeomRes", "KvRfXGeom", &isA<KvRfXGeomImp>},
    {"KvDbCurveRes", "KvRfXCurve", &isA<KvRfXCurveImp>},
    {"KvDbLineRes", "KvRfXLine", &isA<KvRfXLineImp>},
    {"KvDbLine", "KvRfXPick", &isA<KvRfXPickLine>},
    {"RfUtilImp", "KvRfXUtil", &isA<KvRfXUtilImp>},
};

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

TEST_F(Module, TheMasterAndTheAttributeClassesHaveEngineInitialisers) {
    ASSERT_TRUE(kvrxDynamicLinker()->loadModule("grefkorv"));
    const auto group = kvmesim::classGroup(kKvGrefClassGroup);
    std::vector<std::string> names;
    for (const auto& entry : group)
        names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"KvGrefMaster", "KvRfAttGeneralMgr", "KvRfAttGroupMgr",
                                        "KvRfAttGrpManager", "KvRfGeomAttGroupMgr",
                                        "KvRfORVOAPIAttHolder", "KvRfObjAttGroupMgr"}));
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
        EXPECT_EQ(kvrxFindClass("KvDbGeomRes"), nullptr);
    }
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
