#include "zel_att_class_registry.h"

#include "korvsim.h"
#include "kvdb.h"
#include "kvmesim.h"
#include "zel_att_class_record.h"
#include "zel_attribute.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

ZelAttFieldDesc field(const char* name, int32_t type, bool classWide = false) {
    return {const_cast<char*>(name), const_cast<char*>(""), type, classWide ? 1 : 0};
}

// The module loaded with an empty registry and the class Bolt (Size short, Load double
// class-wide).
struct Registry : testing::Test {
    void SetUp() override {
        korvsim::fullReset();
        kvmesim::reset();
        kvrxDynamicLinker()->addModuleFolder(KV_BIN_DIR);
        ASSERT_TRUE(kvrxDynamicLinker()->loadModule("orvoapi"));
        reg().clear();
        ASSERT_EQ(reg().defineClass("Bolt", 2, bolt.data()), Zel::eOk);
    }
    void TearDown() override {
        reg().clear();
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        EXPECT_TRUE(kvrxDynamicLinker()->unloadModule("orvoapi"));
        korvsim::fullReset();
        kvmesim::reset();
    }
    static ZelAttClassRegistry& reg() { return attClassRegistry(); }
    // The drawing's record of Bolt, made through an instance; the instance's id.
    KvDbObjectId instance() {
        ZelInstAtt* inst = nullptr;
        EXPECT_EQ(reg().makeInstAtt("Bolt", inst), Zel::eOk);
        if (!inst)
            return KvDbObjectId();
        KvDbObjectId id = inst->objectId();
        inst->close();
        return id;
    }
    KvDbObjectId recordId() {
        ZelAttClassRegistry::Entry* e = nullptr;
        EXPECT_EQ(reg().findEntry("bolt", e), Zel::eOk);
        return e ? e->record.objectId() : KvDbObjectId();
    }
    std::vector<std::string> names() {
        int count = 0;
        const char** n = nullptr;
        EXPECT_EQ(reg().getClassNames(count, n), Zel::eOk);
        std::vector<std::string> out(n, n + count);
        delete[] n;
        return out;
    }
    std::string why;
    std::vector<ZelAttFieldDesc> bolt = {field("Size", 0), field("Load", 2, true)};
};

TEST_F(Registry, ADuplicateGoingAwayKeepsTheDrawingsRecord) {
    instance();
    KvDbObjectId rec = recordId();
    ASSERT_FALSE(rec.isNull());
    // A record of the same name that is not the drawing's: a copy, and a template read twice.
    {
        auto copy = std::make_unique<ZelInstAttClassRecord>();
        ASSERT_EQ(copy->setDefinition("BOLT", 2, bolt.data()), Zel::eOk);
    }
    EXPECT_EQ(reg().defineClass("bolt", 2, bolt.data()), Zel::eAlreadyDefined);
    EXPECT_EQ(recordId(), rec);
    EXPECT_EQ(reg().undefineClass("Bolt"), Zel::eInUse);
    // The next instance still uses that record.
    instance();
    EXPECT_EQ(recordId(), rec);
    ZelInstAttClassRecord* r = nullptr;
    ASSERT_EQ(kvdbOpenObject(r, rec, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(r->instanceCount(), 2);
    r->close();
}

TEST_F(Registry, ARecordOfAnotherDrawingLeavesAKnownClassAlone) {
    instance();
    KvDbObjectId rec = recordId();
    KvDbDatabase other;
    auto* foreign = new ZelInstAttClassRecord;
    std::vector<ZelAttFieldDesc> one = {field("Other", 1)};
    ASSERT_EQ(foreign->setDefinition("Bolt", 1, one.data()), Zel::eOk);
    KvDbObjectId fid;
    ASSERT_EQ(other.addKvDbObject(fid, foreign), Korv::eOk);
    EXPECT_EQ(reg().attachRecord(foreign), Zel::eAlreadyDefined);
    EXPECT_EQ(recordId(), rec);
    ZelInstAttClassRecord* templ = nullptr;
    ASSERT_EQ(reg().findTemplate("Bolt", templ), Zel::eOk);
    EXPECT_EQ(templ->fieldCount(), 2);
    // A class not known yet is kept, without a reference.
    ASSERT_EQ(foreign->setDefinition("Washer", 1, one.data()), Zel::eOk);
    EXPECT_EQ(reg().attachRecord(foreign), Zel::eOk);
    EXPECT_EQ(names(), (std::vector<std::string>{"Bolt", "Washer"}));
    ZelAttClassRegistry::Entry* e = nullptr;
    ASSERT_EQ(reg().findEntry("WASHER", e), Zel::eOk);
    EXPECT_TRUE(e->record.isNull());
    // Erasing the foreign record forgets nothing of the drawing's.
    ASSERT_EQ(foreign->setDefinition("Bolt", 1, one.data()), Zel::eOk);
    EXPECT_EQ(reg().detachRecord(foreign), Zel::eOk);
    EXPECT_EQ(recordId(), rec);
    foreign->close();
}

TEST_F(Registry, TheDrawingsDefinitionReplacesTheTemplateAndMovesItLast) {
    ASSERT_EQ(reg().defineClass("Nut", 1, bolt.data()), Zel::eOk);
    auto* rec = new ZelInstAttClassRecord;
    std::vector<ZelAttFieldDesc> drawn = {field("Pitch", 2), field("Grade", 3), field("X", 4)};
    ASSERT_EQ(rec->setDefinition("bolt", 3, drawn.data()), Zel::eOk);
    KvDbObjectId id;
    ASSERT_EQ(kvdbCurDwg()->addKvDbObject(id, rec), Korv::eOk);
    EXPECT_EQ(reg().attachRecord(rec), Zel::eOk);
    rec->close();
    EXPECT_EQ(names(), (std::vector<std::string>{"Nut", "bolt"}));
    ZelInstAttClassRecord* templ = nullptr;
    ASSERT_EQ(reg().findTemplate("Bolt", templ), Zel::eOk);
    EXPECT_EQ(templ->fieldCount(), 3);
    EXPECT_EQ(recordId(), id);
    // Erasing it forgets the reference.
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(obj->erase(), Korv::eOk);
    obj->close();
    EXPECT_TRUE(recordId().isNull());
    EXPECT_EQ(reg().undefineClass("bolt"), Zel::eOk);
}

TEST_F(Registry, MakingAnInstanceUnerasesTheRecordStillNamed) {
    KvDbObjectId inst = instance();
    KvDbObjectId rec = recordId();
    // Erased while the registry keeps naming it (as an undo may leave it).
    ZelInstAttClassRecord* r = nullptr;
    ASSERT_EQ(kvdbOpenObject(r, rec, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(r->erase(), Korv::eOk);
    r->close();
    ZelAttClassRegistry::Entry* e = nullptr;
    ASSERT_EQ(reg().findEntry("Bolt", e), Zel::eOk);
    e->record = DbRef(rec);
    instance();
    EXPECT_EQ(recordId(), rec);
    ASSERT_EQ(kvdbOpenObject(r, rec, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(r->isErased());
    EXPECT_EQ(r->instanceCount(), 2);
    r->close();
    (void)inst;
}

TEST_F(Registry, GetDbRecordMakesTheDrawingsRecordWithTheValuesGiven) {
    ZelInstAttClassRecord given;
    ASSERT_EQ(given.setDefinition("Bolt", 2, bolt.data()), Zel::eOk);
    double load = 7.5;
    ASSERT_EQ(given.setFieldCont(0, &load), Zel::eOk);
    ZelInstAttClassRecord* made = nullptr;
    ASSERT_EQ(reg().getDbRecord(&given, made), Zel::eOk);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->database(), kvdbCurDwg());
    EXPECT_EQ(recordId(), made->objectId());
    ZelInstAttClassRecord* again = nullptr;
    EXPECT_EQ(reg().getDbRecord(&given, again), Zel::eOk);
    EXPECT_EQ(again, made);
    ZelInstAttClassRecord* r = nullptr;
    ASSERT_EQ(kvdbOpenObject(r, made->objectId(), KvDb::kForRead), Korv::eOk);
    void* v = nullptr;
    ASSERT_EQ(r->getFieldCont(0, v), Zel::eOk);
    double held = 0;
    std::memcpy(&held, v, sizeof held); // values sit unaligned
    EXPECT_EQ(held, 7.5);
    r->close();
    ASSERT_EQ(given.setDefinition("Nut", 2, bolt.data()), Zel::eOk);
    EXPECT_EQ(reg().getDbRecord(&given, made), Zel::eNotFound);
    EXPECT_EQ(made, nullptr);
}

TEST_F(Registry, ARegistryGoingAwayIgnoresTheHooksOfItsTemplates) {
    {
        ZelAttClassRegistry local;
        EXPECT_EQ(&zelAttRegistryLink(), &local);
        ASSERT_EQ(local.defineClass("Pin", 1, bolt.data()), Zel::eOk);
        ASSERT_EQ(local.defineClass("Rod", 1, bolt.data()), Zel::eOk);
    }
    // The recorder answers again until the module's registry is put back.
    EXPECT_EQ(&zelAttRegistryLink(), &zelAttRegistryRecorder());
    zelSetAttRegistryLink(&reg());
    zelAttRegistryRecorder().clearCalls();
}

} // namespace
