#include "korvsim.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using Item = KvDbTapeFiler::Item;

class Filer : public ::testing::Test {
protected:
    void SetUp() override { korvsim::reset(); }
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }
};

// One item of every type: written, read back with its own type, and read with the next type.
struct RoundTrip {
    Item type;
    std::function<void(KvDbTapeFiler&)> write;
    std::function<Korv::ErrorStatus(KvDbTapeFiler&)> readAndCheck;
};

std::vector<RoundTrip> everyType() {
    return {
        {Item::kBoolean, [](KvDbTapeFiler& f) { f.writeBoolean(true); },
         [](KvDbTapeFiler& f) {
             bool v = false;
             Korv::ErrorStatus es = f.readBoolean(&v);
             EXPECT_TRUE(es != Korv::eOk || v);
             return es;
         }},
        {Item::kInt8, [](KvDbTapeFiler& f) { f.writeInt8(-7); },
         [](KvDbTapeFiler& f) {
             int8_t v = 0;
             Korv::ErrorStatus es = f.readInt8(&v);
             EXPECT_TRUE(es != Korv::eOk || v == -7);
             return es;
         }},
        {Item::kInt16, [](KvDbTapeFiler& f) { f.writeInt16(-32768); },
         [](KvDbTapeFiler& f) {
             int16_t v = 0;
             Korv::ErrorStatus es = f.readInt16(&v);
             EXPECT_TRUE(es != Korv::eOk || v == -32768);
             return es;
         }},
        {Item::kInt32, [](KvDbTapeFiler& f) { f.writeInt32(-2000000000); },
         [](KvDbTapeFiler& f) {
             int32_t v = 0;
             Korv::ErrorStatus es = f.readInt32(&v);
             EXPECT_TRUE(es != Korv::eOk || v == -2000000000);
             return es;
         }},
        {Item::kUInt8, [](KvDbTapeFiler& f) { f.writeUInt8(255); },
         [](KvDbTapeFiler& f) {
             uint8_t v = 0;
             Korv::ErrorStatus es = f.readUInt8(&v);
             EXPECT_TRUE(es != Korv::eOk || v == 255);
             return es;
         }},
        {Item::kUInt16, [](KvDbTapeFiler& f) { f.writeUInt16(65535); },
         [](KvDbTapeFiler& f) {
             uint16_t v = 0;
             Korv::ErrorStatus es = f.readUInt16(&v);
             EXPECT_TRUE(es != Korv::eOk || v == 65535);
             return es;
         }},
        {Item::kUInt32, [](KvDbTapeFiler& f) { f.writeUInt32(4000000000u); },
         [](KvDbTapeFiler& f) {
             uint32_t v = 0;
             Korv::ErrorStatus es = f.readUInt32(&v);
             EXPECT_TRUE(es != Korv::eOk || v == 4000000000u);
             return es;
         }},
        {Item::kDouble, [](KvDbTapeFiler& f) { f.writeDouble(0.1); },
         [](KvDbTapeFiler& f) {
             double v = 0;
             Korv::ErrorStatus es = f.readDouble(&v);
             EXPECT_TRUE(es != Korv::eOk || v == 0.1);
             return es;
         }},
        {Item::kString, [](KvDbTapeFiler& f) { f.writeString("KvRfLineState"); },
         [](KvDbTapeFiler& f) {
             char* v = nullptr;
             Korv::ErrorStatus es = f.readString(&v);
             EXPECT_TRUE(es != Korv::eOk || std::string(v) == "KvRfLineState");
             std::free(v);
             return es;
         }},
        {Item::kBytes, [](KvDbTapeFiler& f) { f.writeBytes("\x01\x00\x02", 3); },
         [](KvDbTapeFiler& f) {
             char v[3] = {9, 9, 9};
             Korv::ErrorStatus es = f.readBytes(v, 3);
             EXPECT_TRUE(es != Korv::eOk || (v[0] == 1 && v[1] == 0 && v[2] == 2));
             return es;
         }},
        {Item::kPoint2d,
         [](KvDbTapeFiler& f) {
             f.writePoint2d({1, 2});
         },
         [](KvDbTapeFiler& f) {
             KvGePoint2d v;
             Korv::ErrorStatus es = f.readPoint2d(&v);
             EXPECT_TRUE(es != Korv::eOk || v == KvGePoint2d(1, 2));
             return es;
         }},
        {Item::kPoint3d,
         [](KvDbTapeFiler& f) {
             f.writePoint3d({1, 2, 3});
         },
         [](KvDbTapeFiler& f) {
             KvGePoint3d v;
             Korv::ErrorStatus es = f.readPoint3d(&v);
             EXPECT_TRUE(es != Korv::eOk || v == KvGePoint3d(1, 2, 3));
             return es;
         }},
        {Item::kVector2d,
         [](KvDbTapeFiler& f) {
             f.writeVector2d({3, 4});
         },
         [](KvDbTapeFiler& f) {
             KvGeVector2d v;
             Korv::ErrorStatus es = f.readVector2d(&v);
             EXPECT_TRUE(es != Korv::eOk || v == KvGeVector2d(3, 4));
             return es;
         }},
        {Item::kVector3d,
         [](KvDbTapeFiler& f) {
             f.writeVector3d({0, 0, 1});
         },
         [](KvDbTapeFiler& f) {
             KvGeVector3d v;
             Korv::ErrorStatus es = f.readVector3d(&v);
             EXPECT_TRUE(es != Korv::eOk || v == KvGeVector3d(0, 0, 1));
             return es;
         }},
        {Item::kScale3d,
         [](KvDbTapeFiler& f) {
             f.writeScale3d({1, 2, 3});
         },
         [](KvDbTapeFiler& f) {
             KvGeScale3d v;
             Korv::ErrorStatus es = f.readScale3d(&v);
             EXPECT_TRUE(es != Korv::eOk || v == KvGeScale3d(1, 2, 3));
             return es;
         }},
        {Item::kHardOwnershipId,
         [](KvDbTapeFiler& f) { f.writeHardOwnershipId(f.database()->blockTableId()); },
         [](KvDbTapeFiler& f) {
             KvDbObjectId v;
             Korv::ErrorStatus es = f.readHardOwnershipId(&v);
             EXPECT_TRUE(es != Korv::eOk || v == f.database()->blockTableId());
             return es;
         }},
        {Item::kSoftOwnershipId,
         [](KvDbTapeFiler& f) { f.writeSoftOwnershipId(f.database()->layerTableId()); },
         [](KvDbTapeFiler& f) {
             KvDbObjectId v;
             Korv::ErrorStatus es = f.readSoftOwnershipId(&v);
             EXPECT_TRUE(es != Korv::eOk || v == f.database()->layerTableId());
             return es;
         }},
        {Item::kHardPointerId,
         [](KvDbTapeFiler& f) { f.writeHardPointerId(f.database()->linetypeTableId()); },
         [](KvDbTapeFiler& f) {
             KvDbObjectId v;
             Korv::ErrorStatus es = f.readHardPointerId(&v);
             EXPECT_TRUE(es != Korv::eOk || v == f.database()->linetypeTableId());
             return es;
         }},
        {Item::kSoftPointerId,
         [](KvDbTapeFiler& f) { f.writeSoftPointerId(f.database()->namedObjectsDictionaryId()); },
         [](KvDbTapeFiler& f) {
             KvDbObjectId v;
             Korv::ErrorStatus es = f.readSoftPointerId(&v);
             EXPECT_TRUE(es != Korv::eOk || v == f.database()->namedObjectsDictionaryId());
             return es;
         }},
    };
}

TEST_F(Filer, EveryItemComesBackOnlyAsTheTypeItWasWrittenWith) {
    std::vector<RoundTrip> all = everyType();
    KvDbTapeFiler tape;
    for (const auto& t : all)
        t.write(tape);
    ASSERT_EQ(tape.filerStatus(), Korv::eOk);
    ASSERT_EQ(tape.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(tape.itemType(i), all[i].type) << KvDbTapeFiler::itemName(all[i].type);
    tape.rewind();
    for (const auto& t : all)
        EXPECT_EQ(t.readAndCheck(tape), Korv::eOk) << KvDbTapeFiler::itemName(t.type);
    // Past the last item.
    EXPECT_EQ(all[0].readAndCheck(tape), Korv::eEndOfObject);

    // Each item read as the next type fails and stays where it is.
    for (size_t i = 0; i < all.size(); ++i) {
        const RoundTrip& wrong = all[(i + 1) % all.size()];
        KvDbTapeFiler one;
        all[i].write(one);
        one.rewind();
        EXPECT_EQ(wrong.readAndCheck(one), Korv::eFilerError)
            << KvDbTapeFiler::itemName(all[i].type) << " read as "
            << KvDbTapeFiler::itemName(wrong.type);
        EXPECT_EQ(one.readPosition(), 0u);
        one.resetFilerStatus();
        EXPECT_EQ(all[i].readAndCheck(one), Korv::eOk);
    }
}

TEST_F(Filer, AFailureStaysUntilResetAndLeavesOutputsAlone) {
    KvDbTapeFiler tape;
    tape.writeInt16(5);
    tape.rewind();
    double d = 42;
    EXPECT_EQ(tape.readDouble(&d), Korv::eFilerError);
    int16_t i = 0;
    EXPECT_EQ(tape.readInt16(&i), Korv::eFilerError);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(d, 42);
    EXPECT_EQ(tape.writeInt16(6), Korv::eFilerError);
    EXPECT_EQ(tape.size(), 1u);
    tape.resetFilerStatus();
    EXPECT_EQ(tape.readInt16(&i), Korv::eOk);
    EXPECT_EQ(i, 5);
    char buf[4];
    tape.writeBytes("ab", 2);
    EXPECT_EQ(tape.readBytes(buf, 3), Korv::eFilerError) << "a chunk is read at its own size";
}

TEST_F(Filer, FailureInjectedAtItemN) {
    for (long n = 0; n < 3; ++n) {
        KvDbTapeFiler writer;
        writer.failAtItem(n);
        for (int16_t v = 0; v < 3; ++v)
            writer.writeInt16(v);
        EXPECT_EQ(writer.filerStatus(), Korv::eFilerError);
        EXPECT_EQ(writer.size(), static_cast<size_t>(n)) << n;

        KvDbTapeFiler reader;
        for (int16_t v = 0; v < 3; ++v)
            reader.writeInt16(v);
        reader.rewind();
        reader.failAtItem(n);
        int reads = 0;
        int16_t v = 0;
        while (reader.readInt16(&v) == Korv::eOk)
            ++reads;
        EXPECT_EQ(reads, n);
        EXPECT_EQ(reader.filerStatus(), Korv::eFilerError);
    }
}

TEST_F(Filer, KeepsAnyFilerTypeAndTheDrawing) {
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 255}) {
        KvDbTapeFiler tape(type);
        EXPECT_EQ(static_cast<int>(tape.filerType()), type);
        EXPECT_EQ(tape.database(), kvdbCurDwg());
    }
    KvDbTapeFiler tape;
    tape.writeString("a\"b");
    tape.writeUInt8(2);
    tape.writePoint3d({1, 2, 3});
    EXPECT_EQ(tape.listing(),
              (std::vector<std::string>{"String \"a\"b\"", "UInt8 2", "Point3d 1,2,3"}));
}

TEST_F(Filer, ObjectsFileTheirOwnerAndNeedTheRightOpenState) {
    KvDbObjectId id = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbLine* line = nullptr;
    ASSERT_EQ(kvdbOpenObject(line, id, KvDb::kForRead), Korv::eOk);
    KvDbTapeFiler tape;
    EXPECT_EQ(line->dwgOutFields(&tape), Korv::eOk);
    EXPECT_EQ(line->dwgOutFields(nullptr), Korv::eNullObjectPointer);
    EXPECT_EQ(line->dwgInFields(&tape), Korv::eNotOpenForWrite);
    korvsim::clearDbFaults();
    KvDbObjectId space = line->ownerId();
    line->close();
    // The owner first, then the entity's part and the line's own.
    std::vector<std::string> listing = tape.listing();
    ASSERT_EQ(listing.size(), 9u);
    EXPECT_EQ(tape.itemType(0), Item::kSoftPointerId);
    EXPECT_EQ(tape.itemType(1), Item::kHardPointerId);
    EXPECT_EQ(listing[3], "UInt16 256");
    EXPECT_EQ(listing[7], "Point3d 1,0,0");

    KvDbLine copy;
    tape.rewind();
    EXPECT_EQ(copy.dwgInFields(&tape), Korv::eOk);
    EXPECT_EQ(copy.ownerId(), space);
    EXPECT_EQ(copy.endPoint(), KvGePoint3d(1, 0, 0));
    KvDbDxfFiler dxf;
    EXPECT_EQ(copy.dxfOutFields(&dxf), Korv::eOk);
    EXPECT_EQ(copy.dxfInFields(&dxf), Korv::eOk);

    KvDbTapeFiler failing;
    failing.failAtItem(0);
    EXPECT_EQ(copy.dwgOutFields(&failing), Korv::eFilerError);
}

} // namespace
