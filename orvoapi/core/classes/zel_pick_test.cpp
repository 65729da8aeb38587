#include "kvmepick.h"
#include "zel_pick.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// Pick records and implementations that count their deletions.
int gRecordsFreed = 0;
int gImpsFreed = 0;
struct CountedRecord : KvRfPickObj {
    ~CountedRecord() override { ++gRecordsFreed; }
};
struct CountedImp : ZelPickObjImp {
    ~CountedImp() override { ++gImpsFreed; }
};

struct PickHandles : testing::Test {
    void SetUp() override { gRecordsFreed = gImpsFreed = 0; }
};

static_assert(!std::is_copy_constructible<ZelPickObj>::value &&
                  !std::is_copy_assignable<ZelPickObj>::value,
              "a pick handle owns its implementation");
static_assert(!std::is_copy_constructible<ZelPickObjImp>::value &&
                  !std::is_copy_assignable<ZelPickObjImp>::value,
              "a pick implementation owns its record");

TEST_F(PickHandles, StartEmpty) {
    ZelPickObj pick;
    ZelPickObjImp imp;
    EXPECT_EQ(pick.imp(), nullptr);
    EXPECT_EQ(imp.getKeyType(), Zel::kObjectKey);
    EXPECT_EQ(imp.getRfPickObj(), nullptr);
}

TEST_F(PickHandles, HandleFreesImplementationAndRecordOnce) {
    {
        ZelPickObj pick;
        auto* imp = new CountedImp;
        imp->setKeyType(Zel::kSolidKey);
        imp->setRfPickObj(new CountedRecord);
        pick.setImp(imp);
        EXPECT_EQ(pick.imp()->getKeyType(), Zel::kSolidKey);
        pick.setImp(imp);
        EXPECT_EQ(gImpsFreed, 0) << "setting the same implementation again freed it";
    }
    EXPECT_EQ(gImpsFreed, 1);
    EXPECT_EQ(gRecordsFreed, 1);
}

TEST_F(PickHandles, WithoutRecordOnlyTheImplementationIsFreed) {
    {
        ZelPickObj pick;
        pick.setImp(new CountedImp);
    }
    EXPECT_EQ(gImpsFreed, 1);
    EXPECT_EQ(gRecordsFreed, 0);
}

TEST_F(PickHandles, ReplacingFreesWhatIsReplaced) {
    ZelPickObj pick;
    auto* first = new CountedImp;
    first->setRfPickObj(new CountedRecord);
    pick.setImp(first);
    auto* second = new CountedImp;
    pick.setImp(second);
    EXPECT_EQ(gImpsFreed, 1);
    EXPECT_EQ(gRecordsFreed, 1);

    auto* record = new CountedRecord;
    second->setRfPickObj(record);
    second->setRfPickObj(record);
    EXPECT_EQ(gRecordsFreed, 1) << "setting the same record again freed it";
    second->setRfPickObj(new CountedRecord);
    EXPECT_EQ(gRecordsFreed, 2) << "the replaced record was kept";
    second->setRfPickObj(nullptr);
    EXPECT_EQ(gRecordsFreed, 3);
    EXPECT_EQ(second->getRfPickObj(), nullptr);
}

TEST_F(PickHandles, BaseProtocolSetsNoKey) {
    struct Protocol : ZelXPick {
        Zel::Status getKeyFromPath(const KvDbFullSubentPath&, Zel::KeyType&, ZelObjectKey*&, int,
                                   const KvGePoint3d*) const override {
            return Zel::eOk;
        }
        Zel::Status getKeyFromPick(const ZelPickObj&, Zel::KeyType&,
                                   ZelObjectKey*&) const override {
            return Zel::eOk;
        }
    };
    Protocol protocol;
    ZelPickObj pick;
    EXPECT_EQ(protocol.setKey(pick, nullptr), Zel::eNoImplementation);
}

} // namespace
