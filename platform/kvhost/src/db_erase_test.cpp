/*
 * Checks what erase does when an object's subErase refuses, both when that object is erased
 * directly and when the dictionary holding it is erased. Each test starts from a reset simulator,
 * builds the nested dictionary, opens by id, erases, closes, and then asks for a balanced ledger,
 * so every open needs its close first.
 */
#include "korvsim.h"
#include "kvdb.h"
#include "kvdbobj.h"

#include <gtest/gtest.h>

#include <string>

// An object that refuses to be erased, as some modules' objects do.
class DbEraseRefuser : public KvDbObject {
public:
    KVDB_DECLARE_MEMBERS(DbEraseRefuser);
    DbEraseRefuser() = default;
    int asked = 0;

protected:
    // Counts the calls so a test can tell a refusal from an erase that never asked.
    Korv::ErrorStatus subErase(bool) override {
        ++asked;
        return Korv::eCannotBeErasedByCaller;
    }
};
KVDB_DEFINE_MEMBERS(DbEraseRefuser, KvDbObject, nullptr, nullptr)

namespace {

struct SubErase : testing::Test {
    void SetUp() override { korvsim::reset(); }
    // A dictionary in the named-object dictionary holding a refusing object, both closed.
    void build() {
        KvDbDictionary* nod = nullptr;
        ASSERT_EQ(kvdbCurDwg()->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
        auto* dict = new KvDbDictionary;
        ASSERT_EQ(nod->setAt("SUBERASE", dict, dictId), Korv::eOk);
        nod->close();
        refuser = new DbEraseRefuser;
        ASSERT_EQ(dict->setAt("REFUSER", refuser, refuserId), Korv::eOk);
        refuser->close();
        dict->close();
    }
    KvDbObjectId dictId, refuserId;
    // Kept beside the id so a test can read the asked counter without casting the opened object.
    DbEraseRefuser* refuser = nullptr;
};

TEST_F(SubErase, RefusalStopsTheEraseWithItsStatus) {
    build();
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, refuserId, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(obj->erase(), Korv::eCannotBeErasedByCaller);
    EXPECT_FALSE(obj->isErased());
    EXPECT_EQ(refuser->asked, 1);
    obj->close();
    std::string why;
    EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
}

TEST_F(SubErase, ContainerErasedAroundARefusingObject) {
    build();
    KvDbObject* dict = nullptr;
    ASSERT_EQ(kvdbOpenObject(dict, dictId, KvDb::kForWrite), Korv::eOk);
    // The container's erase succeeds even though its entry refuses.
    EXPECT_EQ(dict->erase(), Korv::eOk);
    dict->close();
    KvDbObject* obj = nullptr;
    // Opening without asking for erased objects must work, since the refuser is still live.
    ASSERT_EQ(kvdbOpenObject(obj, refuserId, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(obj->isErased()) << "the cascade erased what refused";
    obj->close();
    std::string why;
    EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
}

} // namespace
