#include "zel_inst_att_imp.h"

#include "korvsim.h"
#include "kvdb.h"
#include "kvdbfiler.h"
#include "kvmesim.h"
#include "zel_att_class_record.h"
#include "zel_att_class_registry.h"
#include "zel_att_registry_link.h"
#include "zel_rxtable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

ZelAttFieldDesc field(const char* name, int32_t type, bool classWide = false,
                      const char* text = "") {
    return {const_cast<char*>(name), const_cast<char*>(text), type, classWide ? 1 : 0};
}

// The module loaded, with a drawing record of the class Plate: Width (double) and Holes (double
// array) class-wide, Count (long), Tag (char array) and Code (short) of each instance.
struct InstAtt : testing::Test {
    void SetUp() override {
        korvsim::fullReset();
        kvmesim::reset();
        kvrxDynamicLinker()->addModuleFolder(KV_BIN_DIR);
        ASSERT_TRUE(kvrxDynamicLinker()->loadModule("orvoapi"));
        // The calls the records make are checked, not what the registry makes of them.
        zelSetAttRegistryLink(&zelAttRegistryRecorder());
        record = makeRecord("Plate", fields);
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

    static KvDbObjectId makeRecord(const char* name, std::vector<ZelAttFieldDesc>& defs) {
        auto* rec = new ZelInstAttClassRecord;
        EXPECT_EQ(rec->setDefinition(name, static_cast<int32_t>(defs.size()),
                                     defs.empty() ? nullptr : defs.data()),
                  Zel::eOk);
        KvDbObjectId id;
        EXPECT_EQ(kvdbCurDwg()->addKvDbObject(id, rec), Korv::eOk);
        rec->close();
        return id;
    }
    // An instance laid out from the record, counted on it, added to the drawing and closed: as
    // the registry makes one.
    static KvDbObjectId makeInstance(KvDbObjectId recordId) {
        ZelInstAttClassRecord* rec = nullptr;
        EXPECT_EQ(kvdbOpenObject(rec, recordId, KvDb::kForWrite), Korv::eOk);
        auto* inst = new ZelInstAttImp(rec);
        EXPECT_EQ(rec->setInstanceCount(rec->instanceCount() + 1), Korv::eOk);
        rec->close();
        EXPECT_EQ(inst->initValues(), Zel::eOk);
        KvDbObjectId id;
        EXPECT_EQ(kvdbCurDwg()->addKvDbObject(id, inst), Korv::eOk);
        inst->close();
        return id;
    }
    template <typename T> static T* open(KvDbObjectId id, KvDb::OpenMode mode = KvDb::kForRead) {
        T* obj = nullptr;
        EXPECT_EQ(kvdbOpenObject(obj, id, mode, true), Korv::eOk);
        return obj;
    }
    static int32_t instances(KvDbObjectId recordId) {
        auto* rec = open<ZelInstAttClassRecord>(recordId);
        int32_t n = rec ? rec->instanceCount() : -1;
        if (rec)
            rec->close();
        return n;
    }

    std::string why;
    std::vector<ZelAttFieldDesc> fields = {field("Width", 2, true, "mm"), field("Count", 1),
                                           field("Holes", 6, true), field("Tag", 7),
                                           field("Code", 0)};
    KvDbObjectId record;
};

TEST_F(InstAtt, RegisteredAsTheModuleTableSays) {
    struct Row {
        KvRxClass* cls;
        const char* name;
        const char* parent;
        const char* dxf;
        int flag;
    } rows[] = {
        {ZelAttribute::desc(), "ZelAttribute", "KvDbObject", nullptr, 0},
        {ZelInstAtt::desc(), "ZelInstAtt", "ZelAttribute", nullptr, 0},
        {ZelInstAttImp::desc(), "ZelInstAttImp", "ZelInstAtt", "ZELINSTATTIMP", 1},
    };
    for (const Row& r : rows) {
        ASSERT_NE(r.cls, nullptr) << r.name;
        EXPECT_STREQ(r.cls->name(), r.name);
        EXPECT_STREQ(r.cls->myParent()->name(), r.parent);
        EXPECT_EQ(r.cls->flags(), r.flag) << r.name;
        if (r.dxf) {
            EXPECT_STREQ(r.cls->dxfName(), r.dxf);
            EXPECT_STREQ(r.cls->appName(), "ZelServices");
        } else {
            EXPECT_EQ(r.cls->dxfName(), nullptr);
            EXPECT_EQ(r.cls->appName(), nullptr);
        }
    }
    KvRxObject* made = ZelInstAttImp::desc()->create();
    ASSERT_NE(ZelInstAttImp::cast(made), nullptr);
    auto* inst = ZelAttribute::cast(made);
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(inst->isHeld(), 1);
    EXPECT_EQ(inst->refCount(), 0);
    const char* app = nullptr;
    EXPECT_EQ(inst->getAppName(app), Zel::eOk); // needs no record
    EXPECT_STREQ(app, "orvoapi");
    EXPECT_EQ(inst->setFieldCont(0, nullptr), Zel::eIndexOutOfRange);
    delete made;
    auto* rec = new ZelInstAttClassRecord;
    EXPECT_EQ(ZelAttribute::cast(rec), nullptr);
    EXPECT_EQ(ZelAttribute::cast(nullptr), nullptr);
    delete rec;
}

TEST_F(InstAtt, TheStatusOrderOfTypedAccess) {
    KvDbObjectId id = makeInstance(record);
    auto* inst = open<ZelInstAttImp>(id, KvDb::kForWrite);
    ZelInstAttImp orphan; // no record at all
    int16_t s = 0;
    int32_t l = 0, n = 0;
    double d = 0;
    double* dv = nullptr;
    char* cv = nullptr;
    struct Row {
        const char* what;
        Zel::Status got;
        Zel::Status want;
    } rows[] = {
        // 2020 comes first, whatever else is wrong.
        {"no record by name", orphan.getFieldDouble("nope", d), Zel::eNotFound},
        {"no record by index", orphan.getFieldShortI(-1, s), Zel::eNotFound},
        {"no record, setter", orphan.setFieldLong("Count", 1), Zel::eNotFound},
        // Then the field: 2024 by name, 2023 by index, before its type.
        {"unknown name", inst->getFieldShort("Nope", s), Zel::eFieldNotFound},
        {"unknown name, setter", inst->setFieldDoubleArray("Nope", 0, nullptr),
         Zel::eFieldNotFound},
        {"index below", inst->getFieldLongI(-1, l), Zel::eIndexOutOfRange},
        {"index past", inst->setFieldShortI(5, 1), Zel::eIndexOutOfRange},
        // Then the type.
        {"scalar of another type", inst->getFieldShort("Width", s), Zel::eFieldTypeMismatch},
        {"scalar accessor of an array", inst->getFieldDouble("Holes", d), Zel::eFieldTypeMismatch},
        {"array accessor of a scalar", inst->getFieldDoubleArrayI(0, n, dv),
         Zel::eFieldTypeMismatch},
        {"char array as long", inst->setFieldLongArray("tag", 1, &l), Zel::eFieldTypeMismatch},
        // Names compare without case.
        {"by name", inst->setFieldLong("COUNT", 12), Zel::eOk},
        {"by index", inst->getFieldLongI(1, l), Zel::eOk},
        {"array", inst->getFieldCharArray("Tag", n, cv), Zel::eOk},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.got, r.want) << r.what;
    EXPECT_EQ(l, 12);
    EXPECT_EQ(n, 0); // a fresh array is empty
    int index = 0;
    EXPECT_EQ(inst->getFieldIndex("holes", index), Zel::eOk);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(inst->getFieldIndex("none", index), Zel::eOk);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(orphan.getFieldIndex("Count", index), Zel::eNotFound);
    const char* name = nullptr;
    EXPECT_EQ(orphan.getClassName(name), Zel::eNotFound);
    inst->close();
}

TEST_F(InstAtt, ClassWideValuesAreSharedOwnValuesAreNot) {
    KvDbObjectId a = makeInstance(record), b = makeInstance(record);
    EXPECT_EQ(instances(record), 2);
    auto* one = open<ZelInstAttImp>(a, KvDb::kForWrite);
    auto* two = open<ZelInstAttImp>(b);
    ASSERT_EQ(one->setFieldDouble("Width", 12.5), Zel::eOk);
    ASSERT_EQ(one->setFieldLong("Count", 3), Zel::eOk);
    const double holes[] = {1, 2, 3};
    ASSERT_EQ(one->setFieldDoubleArray("Holes", 3, holes), Zel::eOk);
    double w = 0;
    int32_t count = -1, n = 0;
    double* got = nullptr;
    EXPECT_EQ(two->getFieldDouble("width", w), Zel::eOk);
    EXPECT_EQ(w, 12.5);
    EXPECT_EQ(two->getFieldLong("Count", count), Zel::eOk);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(two->getFieldDoubleArray("Holes", n, got), Zel::eOk);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(got[2], 3.0);
    EXPECT_NE(got, holes); // copied in
    // The stored elements themselves: a later set replaces them.
    const double fewer[] = {9};
    ASSERT_EQ(one->setFieldDoubleArray("Holes", 1, fewer), Zel::eOk);
    ASSERT_EQ(two->getFieldDoubleArray("Holes", n, got), Zel::eOk);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(got[0], 9.0);

    // The generic access: the pair of an array, the scalar itself.
    void* value = nullptr;
    ASSERT_EQ(two->getFieldCont(0, value), Zel::eOk);
    double held = 0; // payloads sit unaligned
    std::memcpy(&held, value, sizeof held);
    EXPECT_EQ(held, 12.5);
    const char* text = nullptr;
    EXPECT_EQ(two->getFieldText(0, text), Zel::eOk);
    EXPECT_STREQ(text, "mm");
    int type = -1;
    EXPECT_EQ(two->getFieldType(3, type), Zel::eOk);
    EXPECT_EQ(type, 7);
    EXPECT_EQ(two->getFieldType(5, type), Zel::eIndexOutOfRange);
    const char* cls = nullptr;
    EXPECT_EQ(two->getClassName(cls), Zel::eOk);
    EXPECT_STREQ(cls, "Plate");
    one->close();
    // Open for read once, an instance is upgraded to write by its own set.
    EXPECT_EQ(two->setFieldShort("Code", 4), Zel::eOk);
    EXPECT_TRUE(two->isWriteEnabled());
    two->close();
    // Not open at all: the host's write check refuses.
    EXPECT_EQ(static_cast<int>(two->setFieldShort("Code", 5)), Korv::eNotOpenForWrite);
    korvsim::clearDbFaults();
    // Every access opened its own engine transaction and closed it.
    EXPECT_GT(kvmesim::transactionsOpened(), 0);
    EXPECT_EQ(kvmesim::transactionsOpened(), kvmesim::transactionsClosed());
}

TEST_F(InstAtt, AClassWithoutFields) {
    std::vector<ZelAttFieldDesc> none;
    KvDbObjectId empty = makeRecord("Marker", none);
    auto* inst = open<ZelInstAttImp>(makeInstance(empty));
    int count = -1;
    EXPECT_EQ(inst->getNumFields(count), Zel::eOk);
    EXPECT_EQ(count, 0);
    const char* name = nullptr;
    int type = 0;
    void* value = nullptr;
    for (int i : {-1, 0, 1}) {
        EXPECT_EQ(inst->getFieldName(i, name), Zel::eIndexOutOfRange);
        EXPECT_EQ(inst->getFieldType(i, type), Zel::eIndexOutOfRange);
        EXPECT_EQ(inst->getFieldCont(i, value), Zel::eIndexOutOfRange);
    }
    inst->close();
}

TEST_F(InstAtt, TheRecordGoesWithItsLastInstanceAndUndoDoesNotCountAgain) {
    KvDbObjectId a = makeInstance(record), b = makeInstance(record);
    korvsim::undoMark();
    auto* inst = open<ZelInstAttImp>(a, KvDb::kForWrite);
    ASSERT_EQ(inst->erase(), Korv::eOk);
    inst->close();
    EXPECT_EQ(instances(record), 1);
    EXPECT_FALSE(record.isErased());
    inst = open<ZelInstAttImp>(b, KvDb::kForWrite);
    ASSERT_EQ(inst->erase(), Korv::eOk);
    inst->close();
    EXPECT_EQ(instances(record), 0);
    EXPECT_TRUE(record.isErased());
    ASSERT_FALSE(zelAttRegistryRecorder().calls().empty());
    EXPECT_EQ(zelAttRegistryRecorder().calls().back().what, "detachRecord");

    EXPECT_GT(korvsim::undo(), 0);
    EXPECT_FALSE(a.isErased());
    EXPECT_FALSE(b.isErased());
    EXPECT_FALSE(record.isErased());
    EXPECT_EQ(instances(record), 2);

    // Unerasing does not count, nor does an erase while the engine undoes.
    inst = open<ZelInstAttImp>(a, KvDb::kForWrite);
    kvmesim::setUndoing(true);
    ASSERT_EQ(inst->erase(), Korv::eOk);
    kvmesim::setUndoing(false);
    ASSERT_EQ(inst->erase(false), Korv::eOk);
    inst->close();
    EXPECT_EQ(instances(record), 2);
}

TEST_F(InstAtt, DwgRoundTripOfInstances) {
    std::vector<ZelAttFieldDesc> none;
    std::vector<ZelAttFieldDesc> own = {field("Size", 0), field("Points", 6)};
    KvDbObjectId marker = makeRecord("Marker", none);
    KvDbObjectId plain = makeRecord("Plain", own); // no class-wide field
    const char tag[] = {'A', 'B'};
    const double points[] = {0.5, -2};
    struct Case {
        const char* what;
        KvDbObjectId record;
        int entries;
        // Sets the values before the write.
        std::function<void(ZelInstAttImp*)> set;
    } cases[] = {
        {"own values and placeholders", record, 5,
         [&](ZelInstAttImp* i) {
             EXPECT_EQ(i->setFieldLong("Count", -7), Zel::eOk);
             EXPECT_EQ(i->setFieldShort("Code", 300), Zel::eOk);
             EXPECT_EQ(i->setFieldCharArray("Tag", 2, tag), Zel::eOk);
         }},
        {"an array set from null", record, 5,
         [&](ZelInstAttImp* i) { EXPECT_EQ(i->setFieldCharArray("Tag", 3, nullptr), Zel::eOk); }},
        {"no class-wide field", plain, 2,
         [&](ZelInstAttImp* i) {
             EXPECT_EQ(i->setFieldShort("Size", -1), Zel::eOk);
             EXPECT_EQ(i->setFieldDoubleArray("Points", 2, points), Zel::eOk);
         }},
        {"an empty array", plain, 2, [](ZelInstAttImp*) {}},
        {"no fields", marker, 0, [](ZelInstAttImp*) {}},
    };
    // One reader for every case: what it held before goes with each read.
    ZelInstAttImp copy;
    for (const Case& c : cases) {
        auto* inst = open<ZelInstAttImp>(makeInstance(c.record), KvDb::kForWrite);
        c.set(inst);
        KvDbTapeFiler tape, again;
        ASSERT_EQ(inst->dwgOutFields(&tape), Korv::eOk) << c.what;
        inst->close();
        tape.rewind();
        ASSERT_EQ(copy.dwgInFields(&tape), Korv::eOk) << c.what;
        EXPECT_EQ(tape.readPosition(), tape.size()) << c.what;
        EXPECT_EQ(copy.recordId(), c.record) << c.what;
        EXPECT_EQ(copy.values().entryCount(), c.entries) << c.what;
        ASSERT_EQ(copy.dwgOutFields(&again), Korv::eOk);
        EXPECT_EQ(again.listing(), tape.listing()) << c.what;
    }
    // The last one read back is Marker's; read Plate's first case again and look at it.
    auto* inst = open<ZelInstAttImp>(makeInstance(record), KvDb::kForWrite);
    cases[0].set(inst);
    KvDbTapeFiler tape;
    ASSERT_EQ(inst->dwgOutFields(&tape), Korv::eOk);
    inst->close();
    tape.rewind();
    ASSERT_EQ(copy.dwgInFields(&tape), Korv::eOk);
    int32_t count = 0, n = 0;
    int16_t code = 0;
    char* chars = nullptr;
    EXPECT_EQ(copy.getFieldLong("Count", count), Zel::eOk);
    EXPECT_EQ(count, -7);
    EXPECT_EQ(copy.getFieldShortI(4, code), Zel::eOk);
    EXPECT_EQ(code, 300);
    ASSERT_EQ(copy.getFieldCharArray("Tag", n, chars), Zel::eOk);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(std::memcmp(chars, tag, 2), 0);

    // A cut tape fails with the filer's status.
    tape.rewind();
    tape.failAtItem(2);
    ZelInstAttImp cut;
    EXPECT_EQ(cut.dwgInFields(&tape), Korv::eFilerError);
}

TEST_F(InstAtt, ValuesOfAnotherTypeThanTheRecordsAreRefused) {
    // A drawing whose instance holds a short where its record says double: filed from an
    // instance of another class, read back against this record.
    std::vector<ZelAttFieldDesc> other = {field("Width", 0), field("Count", 1)};
    KvDbObjectId otherRecord = makeRecord("Other", other);
    auto* src = open<ZelInstAttImp>(makeInstance(otherRecord));
    KvDbTapeFiler tape;
    ASSERT_EQ(src->dwgOutFields(&tape), Korv::eOk);
    src->close();
    ASSERT_EQ(tape.itemType(1), KvDbTapeFiler::Item::kSoftPointerId);

    KvDbTapeFiler forged;
    forged.writeSoftPointerId(KvDbObjectId());
    forged.writeSoftPointerId(record);
    // The value buffer's items as filed.
    KvDbTapeFiler values;
    src = open<ZelInstAttImp>(makeInstance(otherRecord));
    ASSERT_EQ(src->values().dwgOutFields(&values), Korv::eOk);
    src->close();
    ZelAttValueBuffer buffer;
    values.rewind();
    ASSERT_EQ(buffer.dwgInFields(&values), Korv::eOk);
    ASSERT_EQ(buffer.dwgOutFields(&forged), Korv::eOk);

    ZelInstAttImp inst;
    forged.rewind();
    ASSERT_EQ(inst.dwgInFields(&forged), Korv::eOk);
    void* value = nullptr;
    double d = 0;
    EXPECT_EQ(inst.getFieldCont(0, value), Zel::eFieldTypeMismatch);
    EXPECT_EQ(inst.setFieldCont(0, &d), Zel::eFieldTypeMismatch);
    // The record's class-wide Width: the forged entry is no placeholder.
    EXPECT_EQ(inst.getFieldDouble("Width", d), Zel::eFieldTypeMismatch);
    int32_t l = 0;
    EXPECT_EQ(inst.getFieldLong("Count", l), Zel::eOk); // this one agrees
}

TEST_F(InstAtt, ClonesCountOnTheRecordAndBlockWritesTakeItAlong) {
    KvDbObjectId id = makeInstance(record);
    KvDbObjectIdArray ids;
    ids.append(id);
    KvDbIdMapping map;
    ASSERT_EQ(kvdbCurDwg()->deepCloneObjects(ids, kvdbCurDwg()->namedObjectsDictionaryId(), map),
              Korv::eOk);
    EXPECT_EQ(instances(record), 2);
    KvDbIdPair pair(id, KvDbObjectId(), false);
    ASSERT_TRUE(map.compute(pair));
    auto* clone = open<ZelInstAttImp>(pair.value());
    EXPECT_EQ(clone->recordId(), record);
    clone->close();

    auto* dest = new KvDbDatabase;
    KvDbIdMapping wmap;
    wmap.setDeepCloneContext(KvDb::kDcWblock);
    ASSERT_EQ(kvdbCurDwg()->wblockCloneObjects(ids, dest->namedObjectsDictionaryId(), wmap,
                                               KvDb::kDrcIgnore),
              Korv::eOk);
    KvDbIdPair recPair(record, KvDbObjectId(), false);
    ASSERT_TRUE(wmap.compute(recPair));
    EXPECT_TRUE(recPair.isCloned());
    EXPECT_EQ(recPair.value().database(), dest);
    KvDbIdPair instPair(id, KvDbObjectId(), false);
    ASSERT_TRUE(wmap.compute(instPair));
    clone = open<ZelInstAttImp>(instPair.value());
    EXPECT_EQ(clone->recordId(), recPair.value());
    const char* cls = nullptr;
    EXPECT_EQ(clone->getClassName(cls), Zel::eOk);
    EXPECT_STREQ(cls, "Plate");
    clone->close();
    delete dest;

    // Binding an external reference: the registry (the recorder, knowing no class) is asked for
    // the drawing's record, the record is cloned and the registry told; its answer does not fail
    // the clone.
    dest = new KvDbDatabase;
    KvDbIdMapping bind;
    bind.setDeepCloneContext(KvDb::kDcXrefBind);
    zelAttRegistryRecorder().clearCalls();
    ASSERT_EQ(kvdbCurDwg()->wblockCloneObjects(ids, dest->namedObjectsDictionaryId(), bind,
                                               KvDb::kDrcIgnore),
              Korv::eOk);
    KvDbIdPair bound(record, KvDbObjectId(), false);
    ASSERT_TRUE(bind.compute(bound));
    std::vector<std::string> asked;
    for (const auto& c : zelAttRegistryRecorder().calls())
        asked.push_back(c.what);
    EXPECT_EQ(asked.front(), "getDbRecord");
    EXPECT_EQ(asked.back(), "attachRecord");
    EXPECT_EQ(zelAttRegistryRecorder().calls().back().record->objectId(), bound.value());
    delete dest;
}

} // namespace
