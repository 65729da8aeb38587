/*
 * Drives the design mode, pick, highlight and key-to-path calls against simulated host and engine
 * state and checks both the answers and what was asked on the way. The design mode tests start the
 * application manager anew for each test and register functions that log their calls in gScene.
 * The pick tests build on the EngineFront double: a test sets a status in mUtil, makes the API
 * call and reads back from mUtil the record, flags and list that arrived at the engine. The
 * recorders at namespace scope outlive a test, so a fixture or the test itself has to reset them
 * before use.
 */
#include "kds.h"
#include "korvpicklist.h"
#include "korvsim.h"
#include "kvmeservice.h"
#include "kvmesim.h"
#include "kvmesim_state.h"
#include "zel_appmgr.h"
#include "zel_engine_front_double.h"
#include "zel_functable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// What the scene-mode implementation answers, and who was asked.
struct Scene {
    // The status returned and the scene number written are independent, so a case can pair a
    // failure with scene 1.
    Zel::Status status = Zel::eOk;
    int scene = 0;
    // One entry per call in call order, so a comparison checks the number of calls as well as the
    // names.
    std::vector<std::string> asked;
};
// Shared by the plain functions below, which are registered as function pointers and so can't
// carry state of their own.
Scene gScene;

// Writes the scene number whatever status it returns. A caller that looked at the number without
// the status would take {eFailure, 1} for scene mode.
Zel::Status sceneMode(int& scene, char* application) {
    // Building a std::string from a null pointer is undefined, so a null name is logged as text.
    gScene.asked.push_back(application ? application : "(null)");
    scene = gScene.scene;
    return gScene.status;
}
// Leaves both outputs alone. If it were ever asked, its entry in gScene.asked would give it away.
Zel::Status registeredDesignMode(Zel::DesignEnvironmentType&, Zel::DesignModeType&, char*) {
    gScene.asked.push_back("design mode");
    return Zel::eOk;
}

// Gives each test a new application manager, so registrations made in one test don't reach the
// next.
struct DesignMode : testing::Test {
    // The simulators are reset before the manager starts, and gScene is cleared last so that
    // nothing from the setup stays in its log.
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        ZelAppMgr::initialize();
        gScene = Scene{};
    }
    void TearDown() override {
        // WithoutDrawingAsksNobody closes the drawing. It is reopened here, which also covers a
        // test that stopped at a failed assertion.
        korvsim::setDrawingOpen(true);
        ZelAppMgr::destroy();
        kvmesim::reset();
    }
    // Gives the id of the named application. It uses EXPECT because a fatal gtest assertion can't
    // stand in a function that returns a value.
    static long app(const char* name) {
        long id = -1;
        EXPECT_EQ(ZelAppMgr::getAppId(name, id), Zel::eOk);
        return id;
    }
    // Sets both outputs to -1 before the call, so a result the function forgot to write shows up.
    // The cast is needed because the API takes a char* for the name.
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
    // The variable and the enum run opposite ways: TILEMODE 1 must give kTileModeOn, which is 0,
    // and TILEMODE 0 must give kTileModeOff, which is 1. Handing the variable through as the mode
    // would fail both rounds.
    for (int tile : {1, 0}) {
        korvsim::setSysVarInt("TILEMODE", tile);
        EXPECT_EQ(ask(environment, mode, "Nobody"), Zel::eOk);
        EXPECT_EQ(environment, 4) << "the engine's state passes through";
        EXPECT_EQ(mode, tile ? Zel::kTileModeOn : Zel::kTileModeOff);
    }
    // Equal counts show that no transaction is left open by either call.
    EXPECT_EQ(kvmesim::transactionsOpened(), kvmesim::transactionsClosed());
}

TEST_F(DesignMode, SceneModeOnlyWhenTheApplicationSaysSo) {
    const long scenes = app("Scenes");
    ASSERT_EQ(registerImp_zelIsSceneMode(&sceneMode, scenes), Zel::eOk);
    // Registered for the same application, so a route that consulted it would leave "design mode"
    // in the log.
    ASSERT_EQ(registerImp_zelGetDesignMode(&registeredDesignMode, scenes), Zel::eOk);
    // Makes kTileModeOff the fallback, so falling back and scene mode give different answers in
    // each case below.
    korvsim::setSysVarInt("TILEMODE", 0);
    struct Case {
        Zel::Status status;
        int scene;
        Zel::DesignModeType mode;
    };
    // Scene mode needs both eOk and a nonzero scene. The last two cases say scene 1 with another
    // status: the number is ignored, the tile mode decides, and the failure doesn't reach the
    // caller, who still gets eOk.
    const Case cases[] = {{Zel::eOk, 1, Zel::kSceneMode},
                          {Zel::eOk, 0, Zel::kTileModeOff},
                          {Zel::eNotHandled, 1, Zel::kTileModeOff},
                          {Zel::eFailure, 1, Zel::kTileModeOff}};
    for (const Case& c : cases) {
        // Starts each case with an empty log; otherwise the second case would find "Scenes" twice.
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
    // The application would answer scene 1 with eOk, so if it were asked the mode could come out
    // as kSceneMode.
    gScene.scene = 1;
    korvsim::setDrawingOpen(false);
    kvmesim::setModelState(2);
    Zel::DesignEnvironmentType environment{};
    Zel::DesignModeType mode{};
    EXPECT_EQ(ask(environment, mode, "Scenes"), Zel::eOk);
    EXPECT_EQ(mode, Zel::kNoDrawing);
    // The engine's state is reported even with no drawing open.
    EXPECT_EQ(environment, 2);
    EXPECT_TRUE(gScene.asked.empty());
}

} // namespace

namespace picks_through_the_engine_front {

using zel_front_double::EngineFront;

// What the owner of the key types answered when asked to pick.
Zel::Status gOwnerPick = Zel::eNoImplementation;
int gOwnerPicks = 0;
// Counts the call and leaves the pick untouched, so the pick's state afterwards is what zelPick
// itself left.
Zel::Status ownerPick(char*, Zel::KeyType, resbuf*, ZelPickObj&, int) {
    ++gOwnerPicks;
    return gOwnerPick;
}

class Picks : public EngineFront {
protected:
    void SetUp() override {
        // The base sets up the engine double first; the owner's answer then returns to its default
        // for each test.
        EngineFront::SetUp();
        gOwnerPick = Zel::eNoImplementation;
        gOwnerPicks = 0;
    }
};

TEST_F(Picks, PickOutcomesOfTheEngine) {
    struct Case {
        KvMe::Status engine;
        Zel::Status expected;
    };
    // A wrong kind and a cancelled pick keep outcomes of their own. The other failures fold into
    // eFailure, so eInvalidInput can't be told from eFailure by the caller.
    const Case cases[] = {{KvMe::eOk, Zel::eOk},
                          {KvMe::eWrongKind, Zel::ePickFailed},
                          {KvMe::eCancelled, Zel::ePickCancelled},
                          {KvMe::eFailure, Zel::eFailure},
                          {KvMe::eInvalidInput, Zel::eFailure}};
    // A writable array, since zelPick takes a char* and a string literal doesn't convert to one.
    char prompt[] = "Pick a line";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine);
        mUtil.status = c.engine;
        mUtil.calls.clear();
        ZelPickObj pick;
        auto* old = new ZelPickObjImp;
        // The pick takes over the implementation; zelPick replaces it, so the old pointer must not
        // be used after the call.
        pick.setImp(old);
        EXPECT_EQ(zelPick(prompt, Zel::kLineKey, nullptr, pick, 0), c.expected);
        ASSERT_EQ(mUtil.calls, std::vector<std::string>{"pickEntity"});
        ASSERT_NE(pick.imp(), nullptr) << "a new implementation, also when cancelled";
        EXPECT_EQ(pick.imp()->getKeyType(), Zel::kLineKey);
        // The engine must write into the record the pick owns. A record made on the side would
        // leave the caller's pick without the result.
        EXPECT_EQ(mUtil.record, pick.imp()->getRfPickObj()) << "the pick's own record";
        EXPECT_EQ(mUtil.prompt, "Pick a line");
        EXPECT_EQ(mUtil.refType, kRfLine);
        EXPECT_EQ(mUtil.flag, 1) << "flag 0 asks the engine with 1";
    }
}

TEST_F(Picks, PickAsksTheOwnerFirstAndTakesAnyTypeAsACurve) {
    long owner = -1;
    ASSERT_EQ(ZelAppMgr::getAppId("Owner", owner), Zel::eOk);
    ASSERT_EQ(ZelAppMgr::registerKey(Zel::kParamKey, owner), Zel::eOk);
    // The owner is found through the key type, so the type has to be registered to the application
    // as well as the function.
    ASSERT_EQ(registerImp_zelPick(&ownerPick, owner), Zel::eOk);
    char prompt[] = "Pick";
    ZelPickObj pick;
    pick.setImp(new ZelPickObjImp);
    gOwnerPick = Zel::eOk;
    EXPECT_EQ(zelPick(prompt, Zel::kParamKey, nullptr, pick, 1), Zel::eOk);
    EXPECT_EQ(gOwnerPicks, 1);
    EXPECT_TRUE(mUtil.calls.empty());
    EXPECT_EQ(pick.imp(), nullptr) << "the old implementation goes before the owner is asked";

    // eNotHandled hands the pick back to the module: the owner's count rises to 2 and the engine
    // is asked for the first time.
    gOwnerPick = Zel::eNotHandled;
    EXPECT_EQ(zelPick(prompt, Zel::kParamKey, nullptr, pick, 1), Zel::eOk);
    EXPECT_EQ(gOwnerPicks, 2);
    EXPECT_EQ(mUtil.calls, std::vector<std::string>{"pickEntity"});
    EXPECT_EQ(mUtil.refType, kRfCurve) << "a key type without reference type picks a curve";
    // The flag is turned round on its way: 1 arrives as 0, where the test above sends 0 and finds
    // 1.
    EXPECT_EQ(mUtil.flag, 0);
}

TEST_F(Picks, NullPromptOrInputIsRefusedBeforeAnything) {
    ZelPickObj pick;
    auto* old = new ZelPickObjImp;
    pick.setImp(old);
    EXPECT_EQ(zelPick(nullptr, Zel::kLineKey, nullptr, pick, 0), Zel::eBadArgument);
    EXPECT_EQ(zelFillPickObj(nullptr, Zel::kLineKey, pick, 0), Zel::eBadArgument);
    // The old implementation is still there, so the arguments are checked before the pick is
    // renewed; no transaction has been opened either.
    EXPECT_EQ(pick.imp(), old);
    EXPECT_TRUE(mUtil.calls.empty());
    EXPECT_EQ(kvmesim::transactionsOpened(), 0);
}

TEST_F(Picks, FillPassesTheEngineStatusThrough) {
    // An empty list of just a begin and an end marker. The test keeps ownership and frees it after
    // the loop.
    resbuf* input = kds_buildlist(KV_T_LB, KV_T_LE, 0);
    for (KvMe::Status engine : {KvMe::eOk, KvMe::eFailure, KvMe::eWrongKind}) {
        mUtil.status = engine;
        mUtil.calls.clear();
        ZelPickObj pick;
        // Unlike zelPick, no outcome is mapped here: eWrongKind comes back with its own number
        // instead of as ePickFailed.
        EXPECT_EQ(zelFillPickObj(input, Zel::kSurfKey, pick, 1), static_cast<int>(engine));
        ASSERT_EQ(mUtil.calls, std::vector<std::string>{"fillPickObj"});
        ASSERT_NE(pick.imp(), nullptr);
        EXPECT_EQ(mUtil.record, pick.imp()->getRfPickObj());
        EXPECT_EQ(mUtil.list, input);
        EXPECT_EQ(mUtil.refType, kRfSurface);
        EXPECT_EQ(mUtil.flag, 0);
        EXPECT_EQ(mUtil.faceFlag, 0);
    }
    kds_relrb(input);
    EXPECT_EQ(kvmesim::transactionsOpened(), kvmesim::transactionsClosed());
}

TEST_F(Picks, HighlightOfAGeometryKeyGoesToTheEngineFront) {
    const KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvRfLine* ref = bound<KvRfLine>(resolver(line));
    auto key = keyOn<ZelLineKey>(ref);
    // A status other than eOk, so the check shows that the engine's own answer is returned.
    mUtil.status = KvMe::eNotSupported;
    EXPECT_EQ(zelHighlight(key.get(), 1, 0.25), KvMe::eNotSupported);
    EXPECT_EQ(mUtil.highlighted, ref);
    EXPECT_EQ(mUtil.on, 1);
    EXPECT_EQ(mUtil.deviation, 0.25);

    // Same application id and same reference as the line key; what differs is the key's class, and
    // that alone leads to the refusal.
    ZelCompKey other;
    other.setAppId(ZelUtil::OrvoApiId);
    other.setImp(ref);
    mUtil.calls.clear();
    EXPECT_EQ(zelHighlight(&other, 0, 0), Zel::eNoImplementation) << "no answer for other keys";
    EXPECT_TRUE(mUtil.calls.empty());
    // Both keys hold ref, and a key deletes its reference when it goes. Letting go here keeps it
    // from being deleted twice.
    other.setImp(nullptr);
}

// A reference-pick protocol answering one point for every path.
class PointOnEntity : public KvRfXPick {
public:
    // A fixed point with three different coordinates makes a move or a mix-up of axes visible in
    // the results.
    KvMe::Status getPointOnEntity(const KvDbFullSubentPath&, KvGePoint3d& point) const override {
        point = KvGePoint3d(1, 2, 3);
        return KvMe::eOk;
    }
};

// A reference-pick protocol in place of the class's own for a test; the class's own comes back.
struct Attached {
    KvRxClass* cls;
    KvRxObject* before;
    // addX gives back the protocol it replaces, which is kept for the destructor. Declare the
    // protocol object before the Attached, as the tests do, so that it is detached before it is
    // destroyed.
    Attached(KvRxClass* c, KvRfXPick* xpick) : cls(c), before(c->addX(KvRfXPick::desc(), xpick)) {}
    ~Attached() {
        if (before)
            cls->addX(KvRfXPick::desc(), before);
        else
            cls->delX(KvRfXPick::desc());
    }
    // A copy would put the old protocol back twice, the first time too early.
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;
};

TEST_F(Picks, FaceKeyGivesItsPathWithTheFaceIndexNegated) {
    PointOnEntity xpick;
    Attached attached(KvDb3dSolid::desc(), &xpick);
    const KvDbObjectId solid = korvsim::make3dSolid();
    const KvDbFullSubentPath face(solid, KvDbSubentId(KvDb::kFaceSubentType, 3));
    auto key = keyOn<ZelPlaneKey>(bound<KvRfPlane>(resolver(solid, {face})));

    KvDbFullSubentPath* path = nullptr;
    int method = 1;
    KvGePoint3d point;
    KvGeVector3d dir;
    ASSERT_EQ(ZelUtil::keyToSubentPath(key.get(), method, path, point, dir), KV_NORM);
    // The path is handed over to the caller, who has to delete it.
    std::unique_ptr<KvDbFullSubentPath> owned(path);
    EXPECT_EQ(path->objectIds()[0], solid);
    EXPECT_EQ(path->subentId(), KvDbSubentId(KvDb::kFaceSubentType, -3));
    // The solid sits directly in the drawing, so the protocol's point comes back unmoved.
    EXPECT_EQ(point, KvGePoint3d(1, 2, 3));

    KorvPickList list;
    ASSERT_EQ(ZelUtil::keyToPickList(key.get(), list), KV_NORM);
    // The pick list carries the same negated index as the path: face 3 becomes marker -3.
    EXPECT_EQ(list.marker(), -3);
    EXPECT_EQ(korvsim::objectIdOf(list.name()), solid);
    EXPECT_FALSE(list.isNested());
}

TEST_F(Picks, NestedKeyPointIsPlacedByItsBlockReference) {
    PointOnEntity xpick;
    // The protocol goes on the block reference class because the outermost entity of the path
    // answers for it, not the line.
    Attached attached(KvDbBlockReference::desc(), &xpick);
    korvsim::makeBlock("HOLDER");
    const KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "HOLDER");
    const KvDbObjectId insert = korvsim::makeBlockReference("HOLDER", {10, 0, 0});
    KvDbObjectIdArray ids;
    // Outermost first: the block reference, then the line inside it.
    ids.append(insert);
    ids.append(line);
    const KvDbFullSubentPath nested(ids, KvDbSubentId(KvDb::kEdgeSubentType, 2));
    // The reference's own point (4, 5, 6) differs from the protocol's (1, 2, 3), so the checks can
    // tell which one each helper used.
    auto key = keyOn<ZelPointKey>(bound<KvRfPoint>(resolver(line, {nested}, {4, 5, 6})));

    KvDbFullSubentPath* path = nullptr;
    int method = 1;
    KvGePoint3d point;
    KvGeVector3d dir;
    ASSERT_EQ(ZelUtil::keyToSubentPath(key.get(), method, path, point, dir), KV_NORM);
    std::unique_ptr<KvDbFullSubentPath> owned(path);
    EXPECT_EQ(*path, nested) << "an edge index stays";
    // The insert at (10, 0, 0) moves the protocol's (1, 2, 3) to (11, 2, 3).
    EXPECT_EQ(point, KvGePoint3d(11, 2, 3));

    KorvPickList list;
    ASSERT_EQ(ZelUtil::keyToPickList(key.get(), list), KV_NORM);
    ASSERT_TRUE(list.isNested());
    EXPECT_EQ(korvsim::objectIdOf(list.name()), insert);
    EXPECT_EQ(korvsim::objectIdOf(list.nestedName()), line);
    EXPECT_EQ(list.marker(), 2);
    EXPECT_EQ(list.pickPoint(), KvGePoint3d(4, 5, 6)) << "a point reference's own point";
}

TEST_F(Picks, KeyWithoutPathOrProtocolGivesTheHostError) {
    const KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    // The resolver is given no path, so there is nothing to hand out as a subentity path.
    auto whole = keyOn<ZelLineKey>(bound<KvRfLine>(resolver(line)));
    KvDbFullSubentPath* path = nullptr;
    int method = 1;
    KvGePoint3d point;
    KvGeVector3d dir;
    EXPECT_EQ(ZelUtil::keyToSubentPath(whole.get(), method, path, point, dir), KV_ERROR);
    EXPECT_EQ(path, nullptr);
    KorvPickList list;
    EXPECT_EQ(ZelUtil::keyToPickList(whole.get(), list), KV_NORM) << "a list needs no path";
    EXPECT_EQ(korvsim::objectIdOf(list.name()), line);

    // This one has a path, but no reference-pick protocol is attached to lines, so the point on
    // the entity can't be had.
    auto noProtocol = keyOn<ZelLineKey>(
        bound<KvRfLine>(resolver(line, {KvDbFullSubentPath(line, KvDbSubentId::kNull)})));
    EXPECT_EQ(ZelUtil::keyToSubentPath(noProtocol.get(), method, path, point, dir), KV_ERROR);
    EXPECT_EQ(path, nullptr);
}

// What the assembly application's mapping functions saw.
std::vector<std::string> gMapped;
Zel::Status gMapStatus = Zel::eOk;
// Leaves the output path as it was received, so the insert the test expects must already be in it.
// The log entry tells which mapping was used and for which application.
Zel::Status mapStable(const KvDbFullSubentPath&, KvDbFullSubentPath&, char* application) {
    gMapped.push_back(std::string("stable ") + application);
    return gMapStatus;
}
Zel::Status mapDisplay(const KvDbFullSubentPath&, KvDbFullSubentPath&, char* application) {
    gMapped.push_back(std::string("display ") + application);
    return gMapStatus;
}

TEST_F(Picks, MapToStructureSetsTheReferenceInsertsFromTheMappedPath) {
    long assemblies = -1;
    ASSERT_EQ(ZelAppMgr::getAppId("Fathom_Assemblies", assemblies), Zel::eOk);
    ASSERT_EQ(registerImp_zelMapToStableStructure(&mapStable, assemblies), Zel::eOk);
    ASSERT_EQ(registerImp_zelMapToDisplayStructure(&mapDisplay, assemblies), Zel::eOk);
    korvsim::makeBlock("PART");
    const KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "PART");
    const KvDbObjectId insert = korvsim::makeBlockReference("PART", {0, 0, 0});
    KvDbObjectIdArray ids;
    ids.append(insert);
    ids.append(line);
    // No key takes this reference over, so the test has to delete it.
    std::unique_ptr<KvRfLine> ref(
        bound<KvRfLine>(resolver(line, {KvDbFullSubentPath(ids, KvDbSubentId::kNull)})));
    gMapped.clear();
    gMapStatus = Zel::eOk;
    EXPECT_EQ(ZelUtil::mapToStructure(ref.get(), 1), Zel::eOk);
    EXPECT_EQ(gMapped, std::vector<std::string>{"stable Fathom_Assemblies"});
    // The path holds the insert and the line. The last id is the entity itself, which leaves one
    // insert to set.
    ASSERT_EQ(mXGeom.retargeted.length(), 1);
    EXPECT_EQ(mXGeom.retargeted.at(0).objectId(), insert);
    EXPECT_EQ(mXGeom.retargetFlag, 1);

    mXGeom.calls.clear();
    gMapped.clear();
    gMapStatus = Zel::eNotHandled;
    // Flag 0 chooses the display mapping where 1 chose the stable one, and a status other than eOk
    // is returned before the reference is changed.
    EXPECT_EQ(ZelUtil::mapToStructure(ref.get(), 0), Zel::eNotHandled);
    EXPECT_EQ(gMapped, std::vector<std::string>{"display Fathom_Assemblies"});
    EXPECT_EQ(mXGeom.calls, std::vector<std::string>{"entity"}) << "nothing retargeted";
    EXPECT_EQ(ZelUtil::mapToStructure(nullptr, 1), Zel::eBadArgument);
}

} // namespace picks_through_the_engine_front
