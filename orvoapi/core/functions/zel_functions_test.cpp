#include "korvsim.h"
#include "kvmeservice.h"
#include "kvmesim.h"
#include "zel_appmgr.h"
#include "zel_functable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A row of the test's own with a built-in answer, made the way the module makes its rows.
namespace {
int gBuiltinRuns = 0;
Zel::Status testBuiltin(Zel::Status routed, ZelObjectKey* key, int& out) {
    (void)key;
    ++gBuiltinRuns;
    out = routed == Zel::eNotHandled ? 3 : 2;
    return Zel::eOk;
}
} // namespace

#define ZEL_TEST_FUNCTIONS(FN)                                                                     \
    FN(zelTestAnswer, ZEL_KEYED(key), ZEL_BUILTIN(testBuiltin), (ZelObjectKey * key, int& out),    \
       (key, out))
ZEL_TEST_FUNCTIONS(ZEL_FN_DECLARE)
ZEL_TEST_FUNCTIONS(ZEL_FN_DEFINE)

namespace {

// What the implementations saw.
struct Seen {
    std::vector<std::string> calls;
    const char* application = "unset";
    int transactionsOpenInside = -1;
};
Seen gSeen;

Zel::Status answerFromFathom(KvDbObjectIdArray&, char* application) {
    gSeen.calls.push_back("Fathom");
    gSeen.application = application;
    return Zel::eOk;
}
Zel::Status answerFirst(ZelObjectKey*, Zel::KeyType& type) {
    gSeen.calls.push_back("first");
    type = Zel::kArcKey;
    return Zel::eOk;
}
Zel::Status answerSecond(ZelObjectKey*, Zel::KeyType& type) {
    gSeen.calls.push_back("second");
    gSeen.transactionsOpenInside =
        KvMeService::service()->transactionMgr()->numActiveTransactions();
    type = Zel::kLineKey;
    return Zel::eOk;
}
Zel::Status decline(ZelObjectKey*, int& out) {
    gSeen.calls.push_back("decline");
    out = -1;
    return Zel::eNotHandled;
}
Zel::Status fail(ZelObjectKey*, int& out) {
    gSeen.calls.push_back("fail");
    out = -1;
    return Zel::eFailure;
}
Zel::Status sceneAnswer(int& scene, char*) {
    scene = 1;
    return Zel::eOk;
}

// The application manager started as the module starts it, no transaction open.
struct Routing : testing::Test {
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        ZelAppMgr::initialize();
        gSeen = Seen{};
        gBuiltinRuns = 0;
    }
    void TearDown() override {
        ZelAppMgr::destroy();
        kvmesim::reset();
    }
    static long app(const char* name) {
        long id = -1;
        EXPECT_EQ(ZelAppMgr::getAppId(name, id), Zel::eOk);
        return id;
    }
    static int opened() { return kvmesim::transactionsOpened(); }
    static int closed() { return kvmesim::transactionsClosed(); }
};

TEST_F(Routing, UnregisteredCallBracketsByTransactionState) {
    struct Case {
        int state;
        int opens;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}};
    for (const Case& c : cases) {
        kvmesim::reset();
        kvmesim::forceTransactionState(c.state);
        ZelFeatKey key;
        key.setAppId(app("Fathom"));
        Zel::FeatType type{};
        EXPECT_EQ(zelGetFeatType(&key, type), Zel::eNoImplementation) << "state " << c.state;
        EXPECT_EQ(opened(), c.opens) << "state " << c.state;
        EXPECT_EQ(closed(), c.opens) << "state " << c.state;
        // The key's own release is routed as well and brackets by the same rule.
        kvmesim::forceTransactionState(-1);
    }
}

TEST_F(Routing, EveryWayOutClosesOnce) {
    ZelLineKey unbound;
    ZelLineKey bound;
    bound.setAppId(app("Fathom"));
    struct Case {
        const char* what;
        Zel::Status (*call)(ZelLineKey* bound, ZelLineKey* unbound);
        Zel::Status expected;
        int opens;
    };
    const Case cases[] = {
        {"null key, checked inside the bracket",
         [](ZelLineKey*, ZelLineKey*) {
             int n = 0;
             return zelIsKeyNull(nullptr, n);
         },
         Zel::eBadArgument, 1},
        {"null key, checked before the bracket",
         [](ZelLineKey*, ZelLineKey*) {
             char* name = nullptr;
             return zelGetObjectName(nullptr, name);
         },
         Zel::eBadArgument, 0},
        {"no implementation object", [](ZelLineKey*, ZelLineKey* k) { return zelEraseKey(k); },
         Zel::eNullImp, 1},
        {"unknown application name",
         [](ZelLineKey*, ZelLineKey*) {
             KvDbObjectIdArray ids;
             return zelGetActivePartIds(ids, const_cast<char*>("Nobody"));
         },
         Zel::eBadArgument, 1},
        {"no implementation",
         [](ZelLineKey* k, ZelLineKey*) {
             char* name = nullptr;
             return zelGetObjectName(k, name);
         },
         Zel::eNoImplementation, 1},
        {"fallback",
         [](ZelLineKey* k, ZelLineKey*) {
             int n = 0;
             return zelTestAnswer(k, n);
         },
         Zel::eOk, 1},
    };
    for (const Case& c : cases) {
        kvmesim::reset();
        EXPECT_EQ(c.call(&bound, &unbound), c.expected) << c.what;
        EXPECT_EQ(opened(), c.opens) << c.what;
        EXPECT_EQ(closed(), c.opens) << c.what;
        EXPECT_EQ(KvMeService::service()->transactionMgr()->numActiveTransactions(), 0) << c.what;
    }
}

TEST_F(Routing, NullTwinIsRefusedButFixesTheFunctionId) {
    const long before = ZelAppMgr::mNextFuncId;
    EXPECT_EQ(registerImp_zelGetCompName(nullptr, app("Fathom_Assemblies")), Zel::eBadArgument);
    EXPECT_EQ(ZelAppMgr::mNextFuncId, before + 1);
    // The id stays the function's: a second registration takes no new one.
    EXPECT_EQ(registerImp_zelGetCompName(nullptr, app("Fathom_Assemblies")), Zel::eBadArgument);
    EXPECT_EQ(ZelAppMgr::mNextFuncId, before + 1);
    ZelCompKey key;
    key.setAppId(app("Fathom_Assemblies"));
    char* name = nullptr;
    EXPECT_EQ(zelGetCompName(&key, name), Zel::eNoImplementation);
}

TEST_F(Routing, LastRegistrationWinsAndArgumentsPassUntouched) {
    const long fathom = app("Fathom");
    ASSERT_EQ(registerImp_zelGetKeyType(&answerFirst, fathom), Zel::eOk);
    ASSERT_EQ(registerImp_zelGetKeyType(&answerSecond, fathom), Zel::eOk);
    ZelPointKey key;
    key.setAppId(fathom);
    Zel::KeyType type = Zel::kObjectKey;
    EXPECT_EQ(zelGetKeyType(&key, type), Zel::eOk);
    EXPECT_EQ(type, Zel::kLineKey);
    EXPECT_EQ(gSeen.calls, std::vector<std::string>{"second"});
    EXPECT_EQ(gSeen.transactionsOpenInside, 1) << "the implementation runs inside the bracket";
    // Another application's key finds nothing, nor does an unbound one: the built-in answer
    // gives the type of the key's class.
    ZelPointKey other;
    other.setAppId(app("Velvane"));
    type = Zel::kObjectKey;
    EXPECT_EQ(zelGetKeyType(&other, type), Zel::eOk);
    EXPECT_EQ(type, Zel::kPointKey);
    ZelPointKey unbound;
    type = Zel::kObjectKey;
    EXPECT_EQ(zelGetKeyType(&unbound, type), Zel::eOk);
    EXPECT_EQ(type, Zel::kPointKey);
    EXPECT_EQ(gSeen.calls, std::vector<std::string>{"second"});
}

TEST_F(Routing, BuiltInAnswersOnlyWhenNothingAnswered) {
    const long fathom = app("Fathom");
    ZelLineKey key;
    key.setAppId(fathom);
    int out = 0;
    EXPECT_EQ(zelTestAnswer(&key, out), Zel::eOk);
    EXPECT_EQ(out, 2) << "no implementation: the built-in answer";
    ASSERT_EQ(registerImp_zelTestAnswer(&decline, fathom), Zel::eOk);
    EXPECT_EQ(zelTestAnswer(&key, out), Zel::eOk);
    EXPECT_EQ(out, 3) << "declined: the built-in answer";
    ASSERT_EQ(registerImp_zelTestAnswer(&fail, fathom), Zel::eOk);
    EXPECT_EQ(zelTestAnswer(&key, out), Zel::eFailure);
    EXPECT_EQ(out, -1) << "any other result stands as the implementation left it";
    EXPECT_EQ(gBuiltinRuns, 2);
    EXPECT_EQ(gSeen.calls, (std::vector<std::string>{"decline", "fail"}));
}

TEST_F(Routing, NullNameReachesTheDefaultWithTheNull) {
    ASSERT_EQ(registerImp_zelGetActivePartIds(&answerFromFathom, app("Fathom")), Zel::eOk);
    KvDbObjectIdArray ids;
    EXPECT_EQ(zelGetActivePartIds(ids, nullptr), Zel::eOk);
    EXPECT_EQ(gSeen.calls, std::vector<std::string>{"Fathom"});
    EXPECT_EQ(gSeen.application, nullptr) << "the implementation must get the caller's null";
    // A registered name other than the default finds that application's (none here).
    app("Velvane");
    EXPECT_EQ(zelGetActivePartIds(ids, const_cast<char*>("Velvane")), Zel::eNoImplementation);
    // An unknown one is refused, and nothing is called.
    gSeen.calls.clear();
    EXPECT_EQ(zelGetActivePartIds(ids, const_cast<char*>("Nobody")), Zel::eBadArgument);
    EXPECT_TRUE(gSeen.calls.empty());
    long id = -1;
    EXPECT_EQ(ZelAppMgr::retrieveAppId("Nobody", id), Zel::eBadArgument) << "the name was added";
}

TEST_F(Routing, NameWithRegistrationAddsAnUnknownName) {
    int scene = 0;
    EXPECT_EQ(zelIsSceneMode(scene, const_cast<char*>("Tiru_Works")), Zel::eNoImplementation);
    long id = -1;
    EXPECT_EQ(ZelAppMgr::retrieveAppId("Tiru_Works", id), Zel::eOk);
    ASSERT_EQ(registerImp_zelIsSceneMode(&sceneAnswer, id), Zel::eOk);
    EXPECT_EQ(zelIsSceneMode(scene, const_cast<char*>("Tiru_Works")), Zel::eOk);
    EXPECT_EQ(scene, 1);
    // No name at all: nothing to add, refused.
    EXPECT_EQ(zelIsSceneMode(scene, nullptr), Zel::eBadArgument);
}

TEST_F(Routing, ByKeyTypeAsksTheTypesOwner) {
    const long owner = app("Fathom");
    ZelPickObj pick;
    char prompt[] = "Select: ";
    EXPECT_EQ(zelPick(nullptr, Zel::kSolidKey, nullptr, pick, 0), Zel::eBadArgument);
    EXPECT_EQ(opened(), 0) << "a missing prompt is refused before the bracket";
    // Nobody owns the type: the module's own pick asks the engine front, which has no utility
    // object here (engine failure, 2000).
    EXPECT_EQ(zelPick(prompt, Zel::kSolidKey, nullptr, pick, 0), Zel::eFailure);
    ASSERT_EQ(ZelAppMgr::registerKey(Zel::kSolidKey, owner), Zel::eOk);
    ASSERT_EQ(
        registerImp_zelPick([](char*, Zel::KeyType type, resbuf*, ZelPickObj&,
                               int) { return type == Zel::kSolidKey ? Zel::eOk : Zel::eFailure; },
                            owner),
        Zel::eOk);
    EXPECT_EQ(zelPick(prompt, Zel::kSolidKey, nullptr, pick, 0), Zel::eOk);
    EXPECT_EQ(zelPick(prompt, Zel::kPartKey, nullptr, pick, 0), Zel::eFailure);
    EXPECT_EQ(zelPick(prompt, static_cast<Zel::KeyType>(31), nullptr, pick, 0), Zel::eFailure);
}

// Deleting a key reaches its owner's zelDeleteKey while the key is still of its own class.
KvRxClass* gReleasedAs = nullptr;
int gReleases = 0;
Zel::Status releaseImp(ZelObjectKey* key) {
    ++gReleases;
    gReleasedAs = key->isA();
    delete key->imp();
    return Zel::eOk;
}

TEST_F(Routing, DeletedKeyIsReleasedByItsOwnerOnce) {
    korvsim::fullReset();
    kvrxDynamicLinker()->addModuleFolder(KV_BIN_DIR);
    ASSERT_TRUE(kvrxDynamicLinker()->loadModule("orvoapi"));
    const long owner = app("Fathom");
    ASSERT_EQ(registerImp_zelDeleteKey(&releaseImp, owner), Zel::eOk);
    ZelObjectKey* key = new ZelSolidKey;
    key->setAppId(owner);
    key->setImp(new KvRxObject);
    delete key;
    EXPECT_EQ(gReleases, 1);
    EXPECT_EQ(gReleasedAs, ZelSolidKey::desc());
    // An unbound key has nothing to release: 2005, the owner is not called.
    { ZelSolidKey unbound; }
    EXPECT_EQ(gReleases, 1);
    korvsim::fullReset();
}

TEST_F(Routing, AfterDestroyEveryCallRefusesWithoutATable) {
    ZelAppMgr::destroy();
    ZelPointKey key;
    key.setAppId(0);
    char* name = nullptr;
    EXPECT_EQ(zelGetObjectName(&key, name), Zel::eNoImplementation);
    EXPECT_EQ(registerImp_zelGetKeyType(&answerFirst, 0), Zel::eBadArgument);
    KvDbObjectIdArray ids;
    EXPECT_EQ(zelGetActivePartIds(ids, nullptr), Zel::eBadArgument);
}

} // namespace
