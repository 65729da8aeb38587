#include "korvsim.h"
#include "kvmeservice.h"
#include "kvmesim.h"
#include "kvmesim_state.h"
#include "zel_appmgr.h"
#include "zel_functable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the scene-mode implementation answers, and who was asked.
struct Scene {
    Zel::Status status = Zel::eOk;
    int scene = 0;
    std::vector<std::string> asked;
};
Scene gScene;

Zel::Status sceneMode(int& scene, char* application) {
    gScene.asked.push_back(application ? application : "(null)");
    scene = gScene.scene;
    return gScene.status;
}
Zel::Status registeredDesignMode(Zel::DesignEnvironmentType&, Zel::DesignModeType&, char*) {
    gScene.asked.push_back("design mode");
    return Zel::eOk;
}

struct DesignMode : testing::Test {
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        ZelAppMgr::initialize();
        gScene = Scene{};
    }
    void TearDown() override {
        korvsim::setDrawingOpen(true);
        ZelAppMgr::destroy();
        kvmesim::reset();
    }
    static long app(const char* name) {
        long id = -1;
        EXPECT_EQ(ZelAppMgr::getAppId(name, id), Zel::eOk);
        return id;
    }
    static Zel::Status ask(Zel::DesignEnvironmentType& environment, Zel::DesignModeType& mode,
                           const char* application) {
        environment = static_cast<Zel::DesignEnvironmentType>(-1);
        mode = static_cast<Zel::DesignModeType>(-1);
        return zelGetDesignMode(environment, mode, const_cast<char*>(application));
    }
};

TEST_F(DesignMode, WithoutSceneModeFollowsTheTileMode) {
    kvmesim::setModelState(4);
    Zel::DesignEnvironmentType environment{};
    Zel::DesignModeType mode{};
    for (int tile : {1, 0}) {
        korvsim::setSysVarInt("TILEMODE", tile);
        EXPECT_EQ(ask(environment, mode, "Nobody"), Zel::eOk);
        EXPECT_EQ(environment, 4) << "the engine's state passes through";
        EXPECT_EQ(mode, tile ? Zel::kTileModeOn : Zel::kTileModeOff);
    }
    EXPECT_EQ(kvmesim::transactionsOpened(), kvmesim::transactionsClosed());
}

TEST_F(DesignMode, SceneModeOnlyWhenTheApplicationSaysSo) {
    const long scenes = app("Scenes");
    ASSERT_EQ(registerImp_zelIsSceneMode(&sceneMode, scenes), Zel::eOk);
    ASSERT_EQ(registerImp_zelGetDesignMode(&registeredDesignMode, scenes), Zel::eOk);
    korvsim::setSysVarInt("TILEMODE", 0);
    struct Case {
        Zel::Status status;
        int scene;
        Zel::DesignModeType mode;
    };
    const Case cases[] = {{Zel::eOk, 1, Zel::kSceneMode},
                          {Zel::eOk, 0, Zel::kTileModeOff},
                          {Zel::eNotHandled, 1, Zel::kTileModeOff},
                          {Zel::eFailure, 1, Zel::kTileModeOff}};
    for (const Case& c : cases) {
        gScene = Scene{c.status, c.scene, {}};
        Zel::DesignEnvironmentType environment{};
        Zel::DesignModeType mode{};
        EXPECT_EQ(ask(environment, mode, "Scenes"), Zel::eOk) << c.status << " " << c.scene;
        EXPECT_EQ(mode, c.mode) << c.status << " " << c.scene;
        EXPECT_EQ(gScene.asked, std::vector<std::string>{"Scenes"})
            << "the scene mode is asked, the registered design mode never";
    }
}

TEST_F(DesignMode, WithoutDrawingAsksNobody) {
    const long scenes = app("Scenes");
    ASSERT_EQ(registerImp_zelIsSceneMode(&sceneMode, scenes), Zel::eOk);
    gScene.scene = 1;
    korvsim::setDrawingOpen(false);
    kvmesim::setModelState(2);
    Zel::DesignEnvironmentType environment{};
    Zel::DesignModeType mode{};
    EXPECT_EQ(ask(environment, mode, "Scenes"), Zel::eOk);
    EXPECT_EQ(mode, Zel::kNoDrawing);
    EXPECT_EQ(environment, 2);
    EXPECT_TRUE(gScene.asked.empty());
}

} // namespace
