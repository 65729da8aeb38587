#include "zel_att_class_record.h"

#include "korvsim.h"
#include "kvdb.h"
#include "kvdbfiler.h"
#include "kvmesim.h"
#include "zel_att_class_registry.h"
#include "zel_att_registry_link.h"
#include "zel_rxtable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

ZelAttFieldDesc field(const char* name, int32_t type, bool classWide = false,
                      const char* text = "") {
    return {const_cast<char*>(name), const_cast<char*>(text), type, classWide ? 1 : 0};
}

using Calls = std::vector<std::pair<std::string, const ZelInstAttClassRecord*>>;
Calls calls() {
    Calls out;
    for (const auto& c : zelAttRegistryRecorder().calls())
        out.emplace_back(c.what, c.record);
    return out;
}

// The module loaded, so the record's runtime class is registered as the module registers it.
struct ClassRecord : testing::Test {
    void SetUp() override {
        korvsim::fullReset();
        kvmesim::reset();
        kvrxDynamicLinker()->addModuleFolder(KV_BIN_DIR);
        ASSERT_TRUE(kvrxDynamicLinker()->loadModule("orvoapi"));
        // The calls the records make are checked, not what the registry makes of them.
        zelSetAttRegistryLink(&zelAttRegistryRecorder());
        zelAttRegistryRecorder().clearCalls();
    }
    void TearDown() override {
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        EXPECT_TRUE(kvrxDynamicLinker()->unloadModule("orvoapi"));
        korvsim::fullReset();
        kvmesim::reset();
        zelSetAttRegistryLink(&attClassRegistry());
        zelAttRegistryRecorder().clearCalls();
    }
    std::string why;
    // Width and Holes class-wide, Holes an array of doubles.
    std::vector<ZelAttFieldDesc> fields = {field("Width", 2, true, "mm"), field("Count", 1),
                                           field("Holes", 6, true), field("Tag", 7)};
};

TEST_F(ClassRecord, RegisteredAsTheModuleTableSays) {
    KvRxClass* cls = ZelInstAttClassRecord::desc();
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls, kvrxFindClass("ZelInstAttClassRecord"));
    EXPECT_STREQ(cls->myParent()->name(), "KvMeObject");
    EXPECT_STREQ(cls->dxfName(), "ZELINSTATTCLASSRECORD");
    EXPECT_STREQ(cls->appName(), "ZelServices");
    EXPECT_EQ(cls->flags(), 0);
    EXPECT_STREQ(parentNameZelInstAttClassRecord(), "PARENT_NAME");
    std::unique_ptr<KvRxObject> made(cls->create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), cls);
    EXPECT_NE(ZelInstAttClassRecord::cast(made.get()), nullptr);
}

TEST_F(ClassRecord, SetDefinitionStatuses) {
    std::vector<ZelAttFieldDesc> noName = fields, noText = fields, badType = fields;
    noName[2].name = nullptr;
    noText[3].text = nullptr;
    badType[1].type = 127;
    struct Case {
        const char* what;
        int32_t count;
        const ZelAttFieldDesc* descriptors;
        Zel::Status status;
        int32_t fieldsAfter;
    };
    const Case cases[] = {
        {"nothing", 0, nullptr, Zel::eOk, 4},
        {"a count without descriptors", 2, nullptr, Zel::eBadArgument, 4},
        {"descriptors without a count", 0, fields.data(), Zel::eBadArgument, 4},
        {"a negative count", -1, fields.data(), Zel::eBadArgument, 4},
        {"a null name", 4, noName.data(), Zel::eBadArgument, 4},
        {"a null text", 4, noText.data(), Zel::eBadArgument, 4},
        {"a type outside 0 to 7", 4, badType.data(), Zel::eBadArgument, 4},
        {"two fields", 2, fields.data(), Zel::eOk, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZelInstAttClassRecord rec;
        ASSERT_EQ(rec.setDefinition("Plate", 4, fields.data()), Zel::eOk);
        EXPECT_EQ(rec.setDefinition("Other", c.count, c.descriptors), c.status);
        EXPECT_STREQ(rec.name().kACharPtr(), "Other");
        EXPECT_EQ(rec.fieldCount(), c.fieldsAfter);
        EXPECT_STREQ(rec.fields()[0].name, "Width");
        EXPECT_EQ(rec.classValues().entryCount(), c.fieldsAfter == 4 ? 2 : 1);
    }
}

TEST_F(ClassRecord, DefinitionIsCopiedAndValuesStartAtZero) {
    ZelInstAttClassRecord rec, other;
    std::string name = "Width";
    std::vector<ZelAttFieldDesc> mine = fields;
    mine[0].name = &name[0];
    ASSERT_EQ(rec.setDefinition("Plate", 4, mine.data()), Zel::eOk);
    name[0] = 'X';
    EXPECT_STREQ(rec.fields()[0].name, "Width");
    EXPECT_STREQ(rec.fields()[0].text, "mm");
    EXPECT_EQ(rec.fields()[2].type, 6);
    EXPECT_EQ(rec.classValueIndex(2), 1);
    EXPECT_EQ(rec.classValueIndex(1), -1);

    double w = 4.5;
    ASSERT_EQ(rec.setFieldCont(0, &w), Zel::eOk);
    ASSERT_EQ(other.copyDefinition(rec), Zel::eOk);
    EXPECT_EQ(other.fieldCount(), 4);
    void* p = nullptr;
    ASSERT_EQ(other.getFieldCont(0, p), Zel::eOk);
    double got = -1;
    std::memcpy(&got, p, sizeof got);
    EXPECT_EQ(got, 0.0) << "values are laid out afresh";
    ASSERT_EQ(other.copyDefinition(other), Zel::eOk);
    EXPECT_STREQ(other.fields()[3].name, "Tag");
}

TEST_F(ClassRecord, FieldNamesCompareWithoutCase) {
    std::vector<ZelAttFieldDesc> f = {field("depth", 0), field("Width", 2), field("WIDTH", 3)};
    ZelInstAttClassRecord rec;
    ASSERT_EQ(rec.setDefinition("C", 3, f.data()), Zel::eOk);
    EXPECT_EQ(rec.fieldIndex("width"), 1);
    EXPECT_EQ(rec.fieldIndex("WIDTH"), 1);
    EXPECT_EQ(rec.fieldIndex("DePtH"), 0);
    EXPECT_EQ(rec.fieldIndex("widt"), -1);
    EXPECT_EQ(rec.fieldIndex(nullptr), -1);
}

TEST_F(ClassRecord, ClassValuesAreCopiedNotShared) {
    ZelInstAttClassRecord a, b;
    ASSERT_EQ(a.setDefinition("Plate", 4, fields.data()), Zel::eOk);
    ASSERT_EQ(b.setDefinition("Plate", 4, fields.data()), Zel::eOk);
    const double holes[] = {1, 2};
    uint8_t pair[ZelAtt::kArrayPairSize];
    ZelAtt::writeArrayPair(pair, 2, holes);
    int before = kvmesim::backups();
    ASSERT_EQ(a.setFieldCont(1, pair), Zel::eOk);
    EXPECT_EQ(kvmesim::backups(), before + 1);
    ASSERT_EQ(b.copyValues(a), Zel::eOk);
    EXPECT_EQ(kvmesim::backups(), before + 2);
    void *pa = nullptr, *pb = nullptr;
    ASSERT_EQ(a.getFieldCont(1, pa), Zel::eOk);
    ASSERT_EQ(b.getFieldCont(1, pb), Zel::eOk);
    EXPECT_EQ(ZelAtt::arrayPairCount(pb), 2);
    EXPECT_NE(ZelAtt::arrayPairElements(pa), ZelAtt::arrayPairElements(pb));
    EXPECT_EQ(a.setFieldCont(2, pair), Zel::eIndexOutOfRange);
    EXPECT_EQ(a.getFieldCont(-1, pa), Zel::eIndexOutOfRange);
}

// Typed access to class-wide values checks the tag the value is held with.
TEST_F(ClassRecord, TypedAccessChecksTheHeldTag) {
    ZelInstAttClassRecord rec;
    ASSERT_EQ(rec.setDefinition("Plate", 4, fields.data()), Zel::eOk);
    short s = 3;
    double d = 1.25;
    struct Case {
        int j;
        int32_t type;
        const void* value;
        Zel::Status status;
    };
    const Case cases[] = {
        {0, 2, &d, Zel::eOk},
        {0, 0, &s, Zel::eFieldTypeMismatch},
        {1, 2, &d, Zel::eFieldTypeMismatch}, // a scalar accessor on an array
        {2, 2, &d, Zel::eIndexOutOfRange},
        {-1, 2, &d, Zel::eIndexOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.j * 100 + c.type);
        void* p = nullptr;
        EXPECT_EQ(rec.getFieldCont(c.j, c.type, p), c.status);
        EXPECT_EQ(rec.setFieldCont(c.j, c.type, c.value), c.status);
    }
}

TEST_F(ClassRecord, DwgRoundTrip) {
    struct Case {
        const char* what;
        int32_t count;
        bool classWide; // the table's class-wide flags, or none
    };
    const Case cases[] = {{"no fields", 0, true},
                          {"no class-wide field", 4, false},
                          {"class-wide arrays null and set", 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ZelAttFieldDesc> f = fields;
        if (!c.classWide)
            for (auto& d : f)
                d.classWide = 0;
        ZelInstAttClassRecord rec;
        ASSERT_EQ(rec.setDefinition("Plate", c.count, c.count ? f.data() : nullptr), Zel::eOk);
        ASSERT_EQ(rec.setInstanceCount(3), Korv::eOk);
        if (c.count && c.classWide) {
            const double holes[] = {7, 8, 9};
            uint8_t pair[ZelAtt::kArrayPairSize];
            ZelAtt::writeArrayPair(pair, 3, holes);
            ASSERT_EQ(rec.setFieldCont(1, pair), Zel::eOk);
        }
        KvDbTapeFiler tape;
        ASSERT_EQ(rec.dwgOutFields(&tape), Korv::eOk);
        tape.rewind();
        ZelInstAttClassRecord back;
        ASSERT_EQ(back.setDefinition("Old", 2, fields.data()), Zel::eOk); // released on reading
        zelAttRegistryRecorder().clearCalls();
        ASSERT_EQ(back.dwgInFields(&tape), Korv::eOk);
        EXPECT_EQ(tape.readPosition(), tape.size());
        EXPECT_EQ(calls(), (Calls{{"attachRecord", &back}}));
        EXPECT_STREQ(back.name().kACharPtr(), "Plate");
        ASSERT_EQ(back.fieldCount(), c.count);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_STREQ(back.fields()[i].name, f[i].name);
            EXPECT_STREQ(back.fields()[i].text, f[i].text);
            EXPECT_EQ(back.fields()[i].type, f[i].type);
            EXPECT_EQ(back.fields()[i].classWide, f[i].classWide);
        }
        EXPECT_EQ(back.instanceCount(), 3);
        EXPECT_EQ(back.classValues().size(), rec.classValues().size());
        KvDbTapeFiler again;
        ASSERT_EQ(back.dwgOutFields(&again), Korv::eOk);
        EXPECT_EQ(again.listing(), tape.listing());
    }
}

TEST_F(ClassRecord, DwgFormOfAFieldAndAClassWideValue) {
    std::vector<ZelAttFieldDesc> f = {field("Width", 2, true, "mm"), field("Count", 1)};
    ZelInstAttClassRecord rec;
    ASSERT_EQ(rec.setDefinition("Plate", 2, f.data()), Zel::eOk);
    double w = 2.5;
    ASSERT_EQ(rec.setFieldCont(0, &w), Zel::eOk);
    KvDbTapeFiler tape;
    ASSERT_EQ(rec.dwgOutFields(&tape), Korv::eOk);
    EXPECT_EQ(tape.listing(),
              (std::vector<std::string>{"SoftPointerId 0", "String \"Plate\"", "Int32 2",
                                        "String \"Width\"", "String \"mm\"", "Int32 2", "Boolean 1",
                                        "String \"Count\"", "String \"\"", "Int32 1", "Boolean 0",
                                        "UInt32 0", "UInt32 9", "Int8 2", "Double 2.5"}));
}

TEST_F(ClassRecord, AFailedReadTellsTheRegistryNothing) {
    ZelInstAttClassRecord rec;
    ASSERT_EQ(rec.setDefinition("Plate", 4, fields.data()), Zel::eOk);
    const double holes[] = {7, 8};
    uint8_t pair[ZelAtt::kArrayPairSize];
    ZelAtt::writeArrayPair(pair, 2, holes);
    ASSERT_EQ(rec.setFieldCont(1, pair), Zel::eOk);
    KvDbTapeFiler tape;
    ASSERT_EQ(rec.dwgOutFields(&tape), Korv::eOk);
    for (size_t n = 0; n < tape.size(); ++n) {
        SCOPED_TRACE(n);
        tape.rewind();
        tape.resetFilerStatus();
        tape.failAtItem(static_cast<long>(n));
        ZelInstAttClassRecord back;
        zelAttRegistryRecorder().clearCalls();
        EXPECT_EQ(back.dwgInFields(&tape), Korv::eFilerError);
        EXPECT_TRUE(calls().empty());
    }
}

TEST_F(ClassRecord, MalformedCountsGiveAnError) {
    struct Case {
        const char* what;
        int32_t fieldCount;
        uint32_t instances;
        Korv::ErrorStatus status;
    };
    const Case cases[] = {
        {"a negative field count", -1, 0, Korv::eFilerError},
        {"more fields than follow", 1000000000, 0, Korv::eFilerError},
        {"an instance count past 32 signed bits", 0, 0x80000000u, Korv::eFilerError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KvDbTapeFiler tape;
        tape.writeSoftPointerId(KvDbObjectId());
        tape.writeString("Plate");
        tape.writeInt32(c.fieldCount);
        tape.writeUInt32(c.instances);
        tape.writeUInt32(0);
        tape.rewind();
        ZelInstAttClassRecord back;
        zelAttRegistryRecorder().clearCalls();
        EXPECT_EQ(back.dwgInFields(&tape), c.status);
        EXPECT_TRUE(calls().empty());
        EXPECT_EQ(back.fieldCount(), 0);
    }

    KvDbTapeFiler tape;
    tape.writeSoftPointerId(KvDbObjectId());
    tape.writeString("Plate");
    tape.writeInt32(2);
    for (int32_t type : {2, 127}) {
        tape.writeString("f");
        tape.writeString("");
        tape.writeInt32(type);
        tape.writeBoolean(true);
    }
    tape.rewind();
    ZelInstAttClassRecord back;
    zelAttRegistryRecorder().clearCalls();
    EXPECT_EQ(back.dwgInFields(&tape), Korv::eFilerError) << "a field type outside 0 to 7";
    EXPECT_EQ(back.fieldCount(), 1);
    EXPECT_TRUE(calls().empty());
}

TEST_F(ClassRecord, ErasingUnerasingAndDeletingTellTheRegistry) {
    auto* rec = new ZelInstAttClassRecord;
    ASSERT_EQ(rec->setDefinition("Plate", 4, fields.data()), Zel::eOk);
    KvDbObjectId id;
    ASSERT_EQ(kvdbCurDwg()->addKvDbObject(id, rec), Korv::eOk);
    ASSERT_EQ(rec->erase(), Korv::eOk);
    ASSERT_EQ(rec->erase(false), Korv::eOk);
    ASSERT_EQ(rec->close(), Korv::eOk);
    EXPECT_EQ(calls(), (Calls{{"detachRecord", rec}, {"attachRecord", rec}}));

    zelAttRegistryRecorder().clearCalls();
    {
        ZelInstAttClassRecord templ;
        ASSERT_EQ(templ.setDefinition("Bolt", 0, nullptr), Zel::eOk);
    }
    ASSERT_EQ(zelAttRegistryRecorder().calls().size(), 1u);
    EXPECT_EQ(zelAttRegistryRecorder().calls()[0].what, "detachRecord");
    EXPECT_EQ(zelAttRegistryRecorder().calls()[0].className, "Bolt");
}

TEST_F(ClassRecord, ChangingAClosedRecordIsRefused) {
    auto* rec = new ZelInstAttClassRecord;
    ASSERT_EQ(rec->setDefinition("Plate", 4, fields.data()), Zel::eOk);
    KvDbObjectId id;
    ASSERT_EQ(kvdbCurDwg()->addKvDbObject(id, rec), Korv::eOk);
    ASSERT_EQ(rec->close(), Korv::eOk);
    double w = 1;
    EXPECT_EQ(static_cast<int>(rec->setFieldCont(0, &w)), Korv::eNotOpenForWrite);
    EXPECT_EQ(rec->setInstanceCount(2), Korv::eNotOpenForWrite);
    EXPECT_EQ(rec->instanceCount(), 0);
    std::string faults;
    EXPECT_FALSE(korvsim::dbLedgerBalanced(&faults)) << "the writes are recorded as faults";
    korvsim::reset();
}

} // namespace
