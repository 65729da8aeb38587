#include "kvgref_master.h"
#include "kvrf_curve_states.h"

#include "korvsim.h"
#include "kvmesim.h"

#include <gtest/gtest.h>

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
        EXPECT_NE(kvrxFindClass("KvRfPointState"), nullptr);
        ASSERT_TRUE(kvrxDynamicLinker()->unloadModule("grefkorv"));
        EXPECT_EQ(kvrxFindClass("KvGrefMaster"), nullptr);
        EXPECT_EQ(kvrxFindClass("KvRfCompositeCurveState"), nullptr);
    }
}

} // namespace
