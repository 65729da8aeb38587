#include "korvsim.h"
#include "kvmesim.h"
#include "zel_objectkey.h"
#include "zel_reactor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Heard {
    std::string what;
    ZelObjectKey* key;
    KvDbObjectId id;
};
std::vector<Heard> gHeard;

void changed(ZelObjectKey* key) {
    gHeard.push_back({"changed", key, KvDbObjectId()});
}
void erased(ZelObjectKey* key) {
    gHeard.push_back({"erased", key, KvDbObjectId()});
}
void changed2(ZelObjectKey* key, KvDbObjectId id) {
    gHeard.push_back({"changed", key, id});
}
void erased2(ZelObjectKey* key, KvDbObjectId id) {
    gHeard.push_back({"erased", key, id});
}

struct Reactors : testing::Test {
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        gHeard.clear();
    }
    void TearDown() override { kvmesim::reset(); }
    // The engine's notices as a watched object passes them on.
    static void notify(KvRfReactor& reactor) {
        reactor.modified(nullptr);
        reactor.erased(nullptr, false);
        reactor.erased(nullptr, true);
        reactor.copied(nullptr, nullptr);
        reactor.objectClosed(KvDbObjectId());
    }
};

TEST_F(Reactors, PassTheEngineNoticesOnWithTheKeyOnceEnabled) {
    ZelLineKey key;
    ZelReactor reactor(&key, &changed, &erased);
    notify(reactor);
    EXPECT_TRUE(gHeard.empty()) << "active notification starts disabled";
    reactor.enableActiveNotification();
    notify(reactor);
    ASSERT_EQ(gHeard.size(), 2u);
    EXPECT_EQ(gHeard[0].what, "changed");
    EXPECT_EQ(gHeard[0].key, &key);
    EXPECT_EQ(gHeard[1].what, "erased");
    EXPECT_EQ(gHeard[1].key, &key);
}

TEST_F(Reactors, SecondFormHandsItsIdToBothCallbacks) {
    ZelPointKey key;
    const KvDbObjectId id = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    ZelReactor2 reactor(&key, &changed2, &erased2, id);
    reactor.enableActiveNotification();
    notify(reactor);
    ASSERT_EQ(gHeard.size(), 2u);
    for (const Heard& h : gHeard) {
        EXPECT_EQ(h.key, &key) << h.what;
        EXPECT_EQ(h.id, id) << h.what;
    }
}

TEST_F(Reactors, WithoutCallbacksNoticesDoNothing) {
    ZelLineKey key;
    ZelReactor reactor(&key, nullptr, nullptr);
    ZelReactor2 second(&key, nullptr, nullptr, KvDbObjectId());
    reactor.enableActiveNotification();
    second.enableActiveNotification();
    notify(reactor);
    notify(second);
    EXPECT_TRUE(gHeard.empty());
}

TEST_F(Reactors, AreNotRegisteredClasses) {
    ZelLineKey key;
    ZelReactor reactor(&key, &changed, &erased);
    ZelReactor2 second(&key, &changed2, &erased2, KvDbObjectId());
    EXPECT_EQ(reactor.isA(), nullptr);
    EXPECT_EQ(second.isA(), nullptr);
}

} // namespace
