#include "korvsim.h"
#include "kvmedbutil.h"
#include "kvmeservice.h"
#include "kvmesim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::vector<KvRxService*> gStarted;
void started(KvRxService* svc) {
    gStarted.push_back(svc);
}

// A start callback that registers a second service and removes itself.
void startAndRegister(KvRxService*) {
    KvMeServiceRegistry* reg = KvMeService::service()->serviceRegistry();
    if (!reg->service("SvcLate"))
        reg->registerService("SvcLate", nullptr, 1, "LATE", "1", nullptr, started, nullptr, nullptr,
                             nullptr);
}

struct Services : testing::Test {
    KvMeServiceRegistry* reg = nullptr;
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        gStarted.clear();
        reg = KvMeService::service()->serviceRegistry();
    }
    void TearDown() override { kvmesim::reset(); }
    KvRxService* add(const char* name, KvMeEditorReactor* reactor = nullptr,
                     const char* parent = nullptr) {
        return reg->registerService(name, parent, 1, "APP", "I.2.064", reactor, started, nullptr,
                                    nullptr, nullptr);
    }
    static bool onEditor(KvEditorReactor* r) {
        const auto& rs = kvedEditor()->reactors();
        return std::find(rs.begin(), rs.end(), r) != rs.end();
    }
};

TEST_F(Services, RegisteredServiceIsAHostServiceObject) {
    KvRxService* svc = add("SvcOne");
    ASSERT_NE(svc, nullptr);
    EXPECT_EQ(kvrxServiceDictionary()->at("SvcOne"), svc);
    EXPECT_TRUE(svc->isKindOf(KvRxService::desc()));
    EXPECT_STREQ(svc->name(), "SvcOne");
    EXPECT_EQ(reg->service("SvcOne"), svc);
    EXPECT_EQ(reg->service("SvcTwo"), nullptr);
    KvRxService* removed = reg->removeService("SvcOne");
    EXPECT_EQ(removed, svc);
    EXPECT_FALSE(kvrxServiceIsRegistered("SvcOne"));
    EXPECT_EQ(reg->removeService("SvcOne"), nullptr);
    delete removed;
}

TEST_F(Services, RefusedRegistrations) {
    ASSERT_NE(kvrxRegisterService("SvcHostOnly"), nullptr);
    ASSERT_NE(add("SvcOne"), nullptr);
    EXPECT_EQ(add(nullptr), nullptr);
    EXPECT_EQ(add(""), nullptr);
    EXPECT_EQ(add("SvcOne"), nullptr);      // registered here already
    EXPECT_EQ(add("SvcHostOnly"), nullptr); // the host has one of that name
    EXPECT_EQ(add("SvcChild", nullptr, "SvcMissing"), nullptr);
    KvRxService* child = add("SvcChild", nullptr, "SvcOne");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->dependencies(), std::vector<std::string>{"SvcOne"});
    EXPECT_EQ(gStarted.size(), 2u); // only the accepted ones started
    delete kvrxServiceDictionary()->remove("SvcHostOnly");
}

TEST_F(Services, StartCallbacksForTheOpenDrawingAndEachOneOpenedLater) {
    KvRxService* one = add("SvcOne");
    EXPECT_EQ(gStarted, std::vector<KvRxService*>{one});
    korvsim::setDrawingOpen(false);
    KvRxService* two = add("SvcTwo"); // no drawing: nothing starts yet
    EXPECT_EQ(gStarted.size(), 1u);
    korvsim::setDrawingOpen(true);
    korvsim::setDrawingOpen(true); // already open: no second notice
    EXPECT_EQ(gStarted, (std::vector<KvRxService*>{one, one, two}));
    EXPECT_EQ(kvmesim::serviceStarts(),
              (std::vector<std::string>{"SvcOne Drawing1.dwg", "SvcOne Drawing1.dwg",
                                        "SvcTwo Drawing1.dwg"}));
    delete reg->removeService("SvcOne");
    delete reg->removeService("SvcTwo");
    korvsim::setDrawingOpen(false);
    korvsim::setDrawingOpen(true);
    EXPECT_EQ(gStarted.size(), 3u);
}

TEST_F(Services, ACallbackMayRegisterAnother) {
    reg->registerService("SvcFirst", nullptr, 1, "A", "1", nullptr, startAndRegister, nullptr,
                         nullptr, nullptr);
    ASSERT_NE(reg->service("SvcLate"), nullptr);
    EXPECT_EQ(gStarted.size(), 1u);
    korvsim::setDrawingOpen(false);
    korvsim::setDrawingOpen(true);
    EXPECT_EQ(gStarted.size(), 2u);
}

TEST_F(Services, ReactorIsOnTheEditorWhileRegistered) {
    KvMeEditorReactor reactor;
    add("SvcOne", &reactor);
    EXPECT_EQ(reg->editorReactor("SvcOne"), &reactor);
    EXPECT_TRUE(onEditor(&reactor));
    EXPECT_EQ(reg->editorReactor("SvcNone"), nullptr);
    add("SvcTwo", &reactor); // one reactor for two services
    delete reg->removeService("SvcOne");
    EXPECT_TRUE(onEditor(&reactor));
    EXPECT_EQ(reg->editorReactor("SvcOne"), nullptr);
    delete reg->removeService("SvcTwo");
    EXPECT_FALSE(onEditor(&reactor));
}

TEST_F(Services, Dependencies) {
    KvRxService* a = add("SvcA");
    KvRxService* b = add("SvcB");
    KvRxService hostOnly("SvcLoose");
    EXPECT_EQ(reg->registerDependency(a, b), KvMe::eOk);
    EXPECT_EQ(reg->registerDependency(a, b), KvMe::eOk);
    EXPECT_EQ(a->dependencies(), std::vector<std::string>{"SvcB"});
    EXPECT_EQ(reg->registerDependency(a, a), KvMe::eInvalidInput);
    EXPECT_EQ(reg->registerDependency(a, nullptr), KvMe::eInvalidInput);
    EXPECT_EQ(reg->registerDependency(&hostOnly, a), KvMe::eInvalidInput);
}

TEST_F(Services, ResetsTakeTheServicesAway) {
    KvMeEditorReactor reactor;
    add("SvcOne", &reactor);
    kvmesim::reset();
    EXPECT_FALSE(kvrxServiceIsRegistered("SvcOne"));
    EXPECT_FALSE(onEditor(&reactor));
    // After the host's full reset the engine forgets what the host deleted.
    add("SvcTwo");
    korvsim::fullReset();
    EXPECT_EQ(reg->service("SvcTwo"), nullptr);
    EXPECT_EQ(reg->removeService("SvcTwo"), nullptr);
    EXPECT_NE(add("SvcTwo"), nullptr);
}

TEST_F(Services, LocaleSettingsAreCounted) {
    KvMeDbUtil::setLocale();
    KvMeDbUtil::setLocale();
    EXPECT_EQ(kvmesim::localeSettings(), 2);
    kvmesim::reset();
    EXPECT_EQ(kvmesim::localeSettings(), 0);
}

} // namespace
