#include "korvsim.h"
#include "kvdb.h"
#include "kvdbobj.h"
#include "kvmedbutil.h"
#include "kvmesim.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NamedObjects : testing::Test {
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
    }
    void TearDown() override { kvmesim::reset(); }
};

TEST_F(NamedObjects, AddedOnceFoundIgnoringCase) {
    KvDbDatabase* db = kvdbCurDwg();
    KvDbObjectId id;
    EXPECT_EQ(DbUtil::findNamedObject("STAMP", id, db), KvMe::eFailure);
    auto* obj = new KvDbDictionary;
    ASSERT_EQ(DbUtil::addNamedObject("STAMP", obj, id, db), KvMe::eOk);
    EXPECT_TRUE(obj->isWriteEnabled()) << "left open for the caller";
    obj->close();
    KvDbObjectId found;
    EXPECT_EQ(DbUtil::findNamedObject("stamp", found, db), KvMe::eOk);
    EXPECT_EQ(found, id);
    // A taken name replaces nothing.
    auto* other = new KvDbDictionary;
    KvDbObjectId otherId;
    EXPECT_EQ(DbUtil::addNamedObject("Stamp", other, otherId, db), KvMe::eFailure);
    EXPECT_EQ(other->database(), nullptr);
    delete other;
    EXPECT_EQ(DbUtil::findNamedObject("STAMP", found, db), KvMe::eOk);
    EXPECT_EQ(found, id);
    std::string why;
    EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
}

TEST_F(NamedObjects, RefusedInputsAndInjectedFailure) {
    KvDbDatabase* db = kvdbCurDwg();
    KvDbDictionary obj;
    KvDbObjectId id;
    EXPECT_EQ(DbUtil::addNamedObject(nullptr, &obj, id, db), KvMe::eInvalidInput);
    EXPECT_EQ(DbUtil::addNamedObject("", &obj, id, db), KvMe::eInvalidInput);
    EXPECT_EQ(DbUtil::addNamedObject("A", nullptr, id, db), KvMe::eInvalidInput);
    EXPECT_EQ(DbUtil::addNamedObject("A", &obj, id, nullptr), KvMe::eInvalidInput);
    EXPECT_EQ(DbUtil::findNamedObject(nullptr, id, db), KvMe::eInvalidInput);
    EXPECT_EQ(DbUtil::findNamedObject("A", id, nullptr), KvMe::eInvalidInput);
    kvmesim::failAddNamedObject(1);
    EXPECT_EQ(DbUtil::addNamedObject("A", &obj, id, db), KvMe::eFailure);
    EXPECT_EQ(obj.database(), nullptr);
    EXPECT_EQ(DbUtil::findNamedObject("A", id, db), KvMe::eFailure);
    EXPECT_TRUE(id.isNull());
}

} // namespace
