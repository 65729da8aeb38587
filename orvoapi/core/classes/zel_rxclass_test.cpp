#include "korvsim.h"
#include "kvmeobject.h"
#include "kvmesim.h"
#include "zel_appmgr.h"
#include "zel_rxclass.h"
#include "zel_rxtable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// A small tree in the shapes of the module's families: a database record, a descriptor, an
// abstract key root with an abstract family below it and two concrete keys with DXF names.
class ZelTestRecord : public KvMeObject {
public:
    ZEL_RX_DECLARE_MEMBERS(ZelTestRecord);
};
class ZelTestDescrip : public KvRxObject {
public:
    ZEL_RX_DECLARE_MEMBERS(ZelTestDescrip);
};
class ZelTestKey : public KvRxObject {
public:
    ZEL_RX_DECLARE_MEMBERS(ZelTestKey);
};
class ZelTestCurveKey : public ZelTestKey {
public:
    ZEL_RX_DECLARE_MEMBERS(ZelTestCurveKey);
};
class ZelTestLineKey : public ZelTestCurveKey {
public:
    ZEL_RX_DECLARE_MEMBERS(ZelTestLineKey);
};
class ZelTestArcKey : public ZelTestCurveKey {
public:
    ZEL_RX_DECLARE_MEMBERS(ZelTestArcKey);
};

#define ZEL_TEST_CLASSES(ROW)                                                                      \
    ROW(ZelTestRecord, KvMeObject, 0, ZEL_RX_NEW, "ZELTESTRECORD")                                 \
    ROW(ZelTestDescrip, KvRxObject, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                                  \
    ROW(ZelTestKey, KvRxObject, 0, ZEL_RX_ABSTRACT, ZEL_RX_NO_DXF)                                 \
    ROW(ZelTestCurveKey, ZelTestKey, 0, ZEL_RX_ABSTRACT, ZEL_RX_NO_DXF)                            \
    ROW(ZelTestLineKey, ZelTestCurveKey, 1, ZEL_RX_NEW, "ZELTESTLINE")                             \
    ROW(ZelTestArcKey, ZelTestCurveKey, 1, ZEL_RX_NEW, "ZELTESTARC")

ZEL_TEST_CLASSES(ZEL_RX_DECLARE_ROW)
ZEL_RX_DEFINE_TABLE(ZEL_TEST_CLASSES)

namespace {

struct TestClass {
    const char* name;
    const char* parent;
    int flag;
    bool made;
    const char* dxf;
    KvRxClass** gpDesc;
};
#define ZEL_TEST_ROW(CLASS, PARENT, FLAG, CTOR, DXF)                                               \
    {#CLASS, #PARENT, FLAG, CTOR(CLASS) != nullptr, DXF, &CLASS::gpDesc},
const TestClass kClasses[] = {ZEL_TEST_CLASSES(ZEL_TEST_ROW)};

// The host as it starts, with the module found where the build puts it.
struct ModuleTest : testing::Test {
    void SetUp() override {
        korvsim::fullReset();
        kvmesim::reset();
        kvrxDynamicLinker()->addModuleFolder(KV_BIN_DIR);
    }
    void TearDown() override {
        korvsim::fullReset();
        kvmesim::reset();
    }
    static bool load() { return kvrxDynamicLinker()->loadModule("orvoapi"); }
    static bool unload() { return kvrxDynamicLinker()->unloadModule("orvoapi"); }
};

using RuntimeClasses = ModuleTest;

TEST_F(RuntimeClasses, BeforeStartUpNothingIsRegistered) {
    ZelTestLineKey line;
    ZelTestDescrip descrip;
    EXPECT_EQ(line.isA(), nullptr);
    EXPECT_EQ(ZelTestLineKey::desc(), nullptr);
    // With no class to go by, cast takes any object as it is.
    EXPECT_EQ(static_cast<void*>(ZelTestLineKey::cast(&descrip)), static_cast<void*>(&descrip));
    EXPECT_EQ(static_cast<void*>(ZelTestArcKey::cast(&line)), static_cast<void*>(&line));
    EXPECT_EQ(ZelTestLineKey::cast(nullptr), nullptr);
    for (const TestClass& c : kClasses)
        EXPECT_EQ(*c.gpDesc, nullptr) << c.name;
}

TEST_F(RuntimeClasses, CastsAcrossTheFamilies) {
    ASSERT_TRUE(load());
    ZelTestLineKey line;
    ZelTestArcKey arc;
    ZelTestDescrip descrip;
    KvRxObject plain;
    struct Case {
        const char* what;
        const KvRxObject* obj;
        const void* (*cast)(const KvRxObject*);
        bool same;
    };
#define ZEL_CAST(CLASS) [](const KvRxObject* o) -> const void* { return CLASS::cast(o); }
    const Case cases[] = {
        {"curve of line", &line, ZEL_CAST(ZelTestCurveKey), true},
        {"root of arc", &arc, ZEL_CAST(ZelTestKey), true},
        {"line of line", &line, ZEL_CAST(ZelTestLineKey), true},
        {"line of arc", &arc, ZEL_CAST(ZelTestLineKey), false},
        {"descriptor of key", &line, ZEL_CAST(ZelTestDescrip), false},
        {"key of descriptor", &descrip, ZEL_CAST(ZelTestKey), false},
        {"descriptor of descriptor", &descrip, ZEL_CAST(ZelTestDescrip), true},
        {"key of a plain object", &plain, ZEL_CAST(ZelTestKey), false},
        {"record of key", &line, ZEL_CAST(ZelTestRecord), false},
        {"null", nullptr, ZEL_CAST(ZelTestKey), false},
    };
#undef ZEL_CAST
    for (const Case& c : cases)
        EXPECT_EQ(c.cast(c.obj), c.same ? c.obj : nullptr) << c.what;
    EXPECT_EQ(line.isA(), kvrxFindClass("ZelTestLineKey"));
    EXPECT_TRUE(unload());
}

TEST_F(RuntimeClasses, DictionaryHoldsTheTableAsGiven) {
    ASSERT_TRUE(load());
    for (const TestClass& c : kClasses) {
        KvRxClass* cls = kvrxFindClass(c.name);
        ASSERT_NE(cls, nullptr) << c.name;
        EXPECT_EQ(*c.gpDesc, cls) << c.name;
        ASSERT_NE(cls->myParent(), nullptr) << c.name;
        EXPECT_STREQ(cls->myParent()->name(), c.parent);
        EXPECT_EQ(cls->flags(), c.flag) << c.name;
        EXPECT_EQ(cls->dxfName() == nullptr, c.dxf == nullptr) << c.name;
        if (c.dxf) {
            EXPECT_STREQ(cls->dxfName(), c.dxf);
            EXPECT_STREQ(cls->appName(), "ZelServices");
        } else {
            EXPECT_EQ(cls->appName(), nullptr) << c.name;
        }
        KvRxObject* made = cls->create();
        EXPECT_EQ(made != nullptr, c.made) << c.name;
        if (made) {
            EXPECT_EQ(made->isA(), cls) << c.name;
        }
        delete made;
    }
    EXPECT_TRUE(kvrxFindClass("KvMeObject")->isDerivedFrom(kvrxFindClass("KvDbObject")));
    for (const char* never : {"ZelReactor", "ZelReactor2", "ZelAttXProtocol"})
        EXPECT_EQ(kvrxFindClass(never), nullptr) << never;
    // The engine holds the initialisers in the table's order, with their names.
    auto group = kvmesim::classGroup("ZelServices");
    ASSERT_GE(group.size(), std::size(kClasses));
    size_t at = 0;
    for (const auto& entry : group)
        if (at < std::size(kClasses) && entry.first == kClasses[at].name)
            ++at;
    EXPECT_EQ(at, std::size(kClasses));
    EXPECT_TRUE(unload());
}

TEST_F(RuntimeClasses, SecondRxInitKeepsTheFirstClass) {
    ASSERT_TRUE(load());
    KvRxClass* first = ZelTestArcKey::desc();
    ZelTestArcKey::rxInit();
    EXPECT_EQ(ZelTestArcKey::desc(), first);
    EXPECT_EQ(kvrxFindClass("ZelTestArcKey"), first);
    EXPECT_TRUE(unload());
}

TEST(RuntimeClassNames, ParentNameAnswers) {
    struct Case {
        char* (*fn)();
        const char* answer;
    };
    const Case cases[] = {
        {parentNameZelTestLineKey, "PARENT_NAME"}, {parentNameZelTestRecord, "PARENT_NAME"},
        {parentNameZelTestCurveKey, "ZelTestKey"}, {parentNameZelTestKey, "KvRxObject"},
        {parentNameZelTestDescrip, "KvRxObject"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.fn(), c.answer);
    EXPECT_STREQ(classNameZelTestArcKey(), "ZelTestArcKey");
}

using ModuleLife = ModuleTest;

TEST_F(ModuleLife, LoadsUnloadsAndLoadsAgain) {
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(load());
        EXPECT_EQ(kvmesim::localeSettings(), round);
        long id = -1;
        EXPECT_EQ(ZelAppMgr::retrieveAppId("orvoapi", id), Zel::eOk);
        EXPECT_EQ(id, 0);
        ZelTestLineKey line;
        ASSERT_NE(line.isA(), nullptr);
        EXPECT_EQ(ZelTestCurveKey::cast(&line), &line);
        EXPECT_EQ(ZelTestArcKey::cast(&line), nullptr);

        ASSERT_TRUE(unload());
        for (const TestClass& c : kClasses) {
            EXPECT_EQ(*c.gpDesc, nullptr) << c.name;
            EXPECT_EQ(kvrxFindClass(c.name), nullptr) << c.name;
        }
        EXPECT_EQ(line.isA(), nullptr);
        EXPECT_EQ(ZelAppMgr::mpFuncsTable, nullptr);
        EXPECT_EQ(ZelAppMgr::getAppId("Fathom", id), Zel::eFailure);
    }
}

} // namespace
