/*
 * Exercises ZelAttValueBuffer on its own, with no attribute or class record around it: laying out
 * zero values, storing and reading them, copying, and filing to and from a tape in memory. Many
 * cases lay out the eight-field fixture, change entries by index and read them back through the
 * small helpers. The reading cases write a tape item by item, rewind it, and check the status
 * together with the entries kept. Expected sizes are sums of one tag byte plus payload per entry,
 * with an array pair counting 12 bytes in memory and 8 in the file.
 */
#include "zel_att_value_buffer.h"

#include "korvsim.h"
#include "kvdbfiler.h"
#include "zel_att_field_desc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

ZelAttFieldDesc field(const char* name, int32_t type, bool classWide = false) {
    return {const_cast<char*>(name), const_cast<char*>(""), type, classWide ? 1 : 0};
}

// Placeholders show as 127 and tag bytes above 127 as negative numbers, so one vector compares a
// whole layout.
std::vector<int> tags(const ZelAttValueBuffer& b) {
    std::vector<int> out;
    for (int i = 0; i < b.entryCount(); ++i)
        out.push_back(b.tagAt(i));
    return out;
}

// Starts from -2, so that an output left unset is not mistaken for the -1 of an ordinary entry.
int32_t placeholder(const ZelAttValueBuffer& b, int i) {
    int32_t j = -2;
    EXPECT_EQ(b.classWideIndex(i, j), Zel::eOk);
    return j;
}

// An array entry's pair, unpacked. The elements still belong to the buffer, so the pointer ends
// when that entry is set again or the buffer goes.
struct Array {
    int32_t count;
    const void* elements;
};
Array arrayAt(const ZelAttValueBuffer& b, int i) {
    void* p = nullptr;
    EXPECT_EQ(b.fieldValue(i, p), Zel::eOk);
    return {ZelAtt::arrayPairCount(p), ZelAtt::arrayPairElements(p)};
}

// T must be exactly as wide as the payload. The payload follows its one-byte tag without padding,
// so it is copied out; reading it through a cast pointer could be misaligned.
template <typename T> T scalarAt(const ZelAttValueBuffer& b, int i) {
    void* p = nullptr;
    T v{};
    EXPECT_EQ(b.fieldValue(i, p), Zel::eOk);
    std::memcpy(&v, p, sizeof v);
    return v;
}

Zel::Status setArray(ZelAttValueBuffer& b, int i, int32_t count, const void* elements) {
    uint8_t pair[ZelAtt::kArrayPairSize];
    ZelAtt::writeArrayPair(pair, count, elements);
    return b.setField(i, pair);
}

// One field of every type, the second and the sixth class-wide.
struct AllTypes : testing::Test {
    void SetUp() override { korvsim::reset(); }
    std::vector<ZelAttFieldDesc> fields = {
        field("s", 0),  field("l", 1, true),  field("d", 2),  field("c", 3),
        field("sa", 4), field("la", 5, true), field("da", 6), field("ca", 7)};
};

TEST_F(AllTypes, LayoutForRecordAndInstance) {
    ZelAttValueBuffer record, inst;
    ASSERT_EQ(record.layout(8, fields.data(), true), Zel::eOk);
    ASSERT_EQ(inst.layout(8, fields.data(), false), Zel::eOk);
    // The record has entries for the two class-wide fields only, while the instance has one per
    // field, so there entry index and field index agree.
    EXPECT_EQ(tags(record), (std::vector<int>{1, 5}));
    EXPECT_EQ(record.size(), 5 + 13);
    EXPECT_EQ(tags(inst), (std::vector<int>{0, 127, 2, 3, 4, 127, 6, 7}));
    // In field order: short 1+2, placeholder 1+4, double 1+8, char 1+1, array 1+12, placeholder
    // 1+4 and two more arrays, 63 bytes in all.
    EXPECT_EQ(inst.size(), 3 + 5 + 9 + 2 + 13 + 5 + 13 + 13);
    // A placeholder numbers class-wide fields, not field positions: field 5 is the second of them,
    // so it holds 1, the index of its entry in the record.
    EXPECT_EQ(placeholder(inst, 1), 0);
    EXPECT_EQ(placeholder(inst, 5), 1);
    EXPECT_EQ(placeholder(inst, 0), -1);
    EXPECT_EQ(scalarAt<double>(inst, 2), 0.0);
    EXPECT_EQ(arrayAt(inst, 4).count, 0);
    EXPECT_EQ(arrayAt(inst, 4).elements, nullptr);
}

TEST_F(AllTypes, AllClassWideGivesPlaceholdersAndNoneGivesAnEmptyRecord) {
    for (auto& f : fields)
        f.classWide = 1;
    ZelAttValueBuffer record, inst;
    ASSERT_EQ(record.layout(8, fields.data(), true), Zel::eOk);
    ASSERT_EQ(inst.layout(8, fields.data(), false), Zel::eOk);
    EXPECT_EQ(tags(record), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(tags(inst), std::vector<int>(8, 127));
    EXPECT_EQ(placeholder(inst, 7), 7);

    for (auto& f : fields)
        f.classWide = 0;
    ASSERT_EQ(record.layout(8, fields.data(), true), Zel::eOk);
    // The new layout drops the eight earlier entries. With nothing to hold there is no byte string
    // at all, and the buffer files as a bare size of 0.
    EXPECT_EQ(record.size(), 0);
    EXPECT_EQ(record.data(), nullptr);
    KvDbTapeFiler tape;
    ASSERT_EQ(record.dwgOutFields(&tape), Korv::eOk);
    EXPECT_EQ(tape.listing(), (std::vector<std::string>{"UInt32 0"}));
}

TEST_F(AllTypes, RefusedLayouts) {
    ZelAttValueBuffer b;
    ASSERT_EQ(b.layout(8, fields.data(), false), Zel::eOk);
    EXPECT_EQ(b.layout(-1, fields.data(), false), Zel::eBadArgument);
    EXPECT_EQ(b.layout(2, nullptr, false), Zel::eBadArgument);
    fields[3].type = 127; // would pass for a placeholder
    EXPECT_EQ(b.layout(8, fields.data(), false), Zel::eBadArgument);
    EXPECT_EQ(b.entryCount(), 8) << "a refused layout keeps the old entries";
}

TEST_F(AllTypes, IndexPastTheLastEntryLeavesTheOutputAlone) {
    ZelAttValueBuffer b;
    ASSERT_EQ(b.layout(8, fields.data(), false), Zel::eOk);
    void* p = &b;
    int32_t j = 42;
    short v = 1;
    // 8 is the first index past the end, and -1 stands for the negative ones. The outputs start
    // with recognisable values, so a write on failure would show below.
    for (int i : {8, 9, -1}) {
        EXPECT_EQ(b.fieldValue(i, p), Zel::eIndexOutOfRange);
        EXPECT_EQ(b.classWideIndex(i, j), Zel::eIndexOutOfRange);
        EXPECT_EQ(b.setField(i, &v), Zel::eIndexOutOfRange);
    }
    EXPECT_EQ(p, &b);
    EXPECT_EQ(j, 42);
    ZelAttValueBuffer empty;
    EXPECT_EQ(empty.fieldValue(0, p), Zel::eIndexOutOfRange);
}

TEST_F(AllTypes, DwgRoundTripFilesNoPointerAndCountsNineBytesPerArray) {
    ZelAttValueBuffer b;
    ASSERT_EQ(b.layout(8, fields.data(), false), Zel::eOk);
    short s = -7;
    double d = 2.5;
    char c = 'x';
    const short shorts[] = {1, -2, 3};
    const char chars[] = {'a', 'b'};
    ASSERT_EQ(b.setField(0, &s), Zel::eOk);
    ASSERT_EQ(b.setField(2, &d), Zel::eOk);
    ASSERT_EQ(b.setField(3, &c), Zel::eOk);
    ASSERT_EQ(setArray(b, 4, 3, shorts), Zel::eOk);
    ASSERT_EQ(setArray(b, 6, 5, nullptr), Zel::eOk); // null values: empty whatever the count
    ASSERT_EQ(setArray(b, 7, 0, chars), Zel::eOk);   // count 0: empty too
    ASSERT_EQ(b.setField(1, &d), Zel::eOk) << "a placeholder stores nothing";

    KvDbTapeFiler tape;
    ASSERT_EQ(b.dwgOutFields(&tape), Korv::eOk);
    // The size 51 is 3 + 5 + 9 + 2 + 9 + 5 + 9 + 9. Each array counts its tag and 8 bytes for the
    // pair, although only the count is written; the 6 bytes of shorts are not counted.
    EXPECT_EQ(tape.listing(),
              (std::vector<std::string>{"UInt32 51", "Int8 0", "Int16 -7", "Int8 127", "Int32 0",
                                        "Int8 2", "Double 2.5", "Int8 3", "Int8 120", "Int8 4",
                                        "Int32 3", "Bytes 6 bytes", "Int8 127", "Int32 1", "Int8 6",
                                        "Int32 0", "Int8 7", "Int32 0"}));

    ZelAttValueBuffer back;
    ASSERT_EQ(back.layout(8, fields.data(), true), Zel::eOk); // held values are released
    tape.rewind();
    ASSERT_EQ(back.dwgInFields(&tape), Korv::eOk);
    // Nothing is left on the tape, so the reader spends the size as the writer counted it, without
    // charging array elements to it.
    EXPECT_EQ(tape.readPosition(), tape.size());
    EXPECT_EQ(back.size(), b.size());
    EXPECT_EQ(tags(back), tags(b));
    EXPECT_EQ(scalarAt<short>(back, 0), -7);
    EXPECT_EQ(scalarAt<double>(back, 2), 2.5);
    EXPECT_EQ(scalarAt<char>(back, 3), 'x');
    EXPECT_EQ(placeholder(back, 5), 1);
    Array a = arrayAt(back, 4);
    ASSERT_EQ(a.count, 3);
    EXPECT_EQ(std::memcmp(a.elements, shorts, sizeof shorts), 0);
    EXPECT_NE(a.elements, arrayAt(b, 4).elements);
    for (int i : {6, 7}) {
        EXPECT_EQ(arrayAt(back, i).count, 0);
        EXPECT_EQ(arrayAt(back, i).elements, nullptr);
    }
}

// The C type long is 64 bits wide on some platforms, so tag 1 is pinned to int32_t.
TEST_F(AllTypes, LongIsThirtyTwoBitsInMemoryAndFile) {
    ZelAttValueBuffer b;
    ZelAttFieldDesc f[] = {field("l", 1), field("la", 5)};
    ASSERT_EQ(b.layout(2, f, false), Zel::eOk);
    EXPECT_EQ(b.size(), 5 + 13);
    int32_t v = -123456789;
    const int32_t many[] = {INT32_MIN, INT32_MAX};
    ASSERT_EQ(b.setField(0, &v), Zel::eOk);
    ASSERT_EQ(setArray(b, 1, 2, many), Zel::eOk);
    KvDbTapeFiler tape;
    ASSERT_EQ(b.dwgOutFields(&tape), Korv::eOk);
    // The items are size, tag, value, tag, count, elements, which puts the scalar at 2 and the
    // array's block at 5.
    EXPECT_EQ(tape.listing()[2], "Int32 -123456789");
    EXPECT_EQ(tape.listing()[5], "Bytes 8 bytes");
}

TEST_F(AllTypes, SettingAnArrayFromItsOwnElements) {
    ZelAttValueBuffer b;
    ASSERT_EQ(b.layout(8, fields.data(), false), Zel::eOk);
    const double ds[] = {1, 2, 3};
    ASSERT_EQ(setArray(b, 6, 3, ds), Zel::eOk);
    void* pair = nullptr;
    ASSERT_EQ(b.fieldValue(6, pair), Zel::eOk);
    // Only the pair is copied, so it still points to the buffer's own elements. The block setField
    // replaces is therefore also its source and must be copied before it is freed.
    uint8_t copy[ZelAtt::kArrayPairSize];
    std::memcpy(copy, pair, sizeof copy);
    ASSERT_EQ(b.setField(6, copy), Zel::eOk);
    Array a = arrayAt(b, 6);
    ASSERT_EQ(a.count, 3);
    EXPECT_EQ(std::memcmp(a.elements, ds, sizeof ds), 0);
    EXPECT_EQ(setArray(b, 6, -1, ds), Zel::eBadArgument);
    EXPECT_EQ(arrayAt(b, 6).count, 3);
    // Entry 0 has its tag at 0, so position 1 is the payload of a short. A 12-byte pair written
    // there would run over the entries that follow.
    EXPECT_EQ(b.setArray(1, 4, 1, ds), Zel::eBadArgument) << "not the payload of an array entry";
}

TEST_F(AllTypes, AssignedBuffersShareNoBlock) {
    ZelAttValueBuffer a;
    ASSERT_EQ(a.layout(8, fields.data(), false), Zel::eOk);
    const char chars[] = {'q', 'r', 's'};
    ASSERT_EQ(setArray(a, 7, 3, chars), Zel::eOk);
    {
        // The copy dies at the end of this block, before the original is read again, so a shared
        // array block would already be freed by then.
        ZelAttValueBuffer b;
        ASSERT_EQ(b.layout(2, fields.data(), false), Zel::eOk);
        ASSERT_EQ(b.assign(a), Zel::eOk);
        // Self-assignment must not empty the buffer before copying from it; the checks below still
        // expect all entries.
        ASSERT_EQ(b.assign(b), Zel::eOk);
        EXPECT_EQ(tags(b), tags(a));
        EXPECT_NE(arrayAt(b, 7).elements, arrayAt(a, 7).elements);
        const char other[] = {'z'};
        ASSERT_EQ(setArray(b, 7, 1, other), Zel::eOk);
    }
    Array kept = arrayAt(a, 7);
    ASSERT_EQ(kept.count, 3);
    EXPECT_EQ(std::memcmp(kept.elements, chars, 3), 0);
}

// Tapes a drawing could hold; each read gives an error and keeps the whole entries before it.
struct Malformed {
    const char* what;
    // A plain function pointer, so the tape writers must be lambdas without captures.
    void (*write)(KvDbTapeFiler&);
    Korv::ErrorStatus status;
    int entriesKept;
};

const Malformed kMalformed[] = {
    {"an entry runs past the size",
     [](KvDbTapeFiler& t) {
         // Size 4 covers the short's 3 bytes and the double's tag, but not the double's 8-byte
         // payload.
         t.writeUInt32(4);
         t.writeInt8(0);
         t.writeInt16(1);
         t.writeInt8(2);
         t.writeDouble(1);
     },
     Korv::eFilerError, 1},
    {"the size is larger than what follows",
     [](KvDbTapeFiler& t) {
         // Only 5 of the claimed bytes exist, so the tape runs out after the long and the filer's
         // own status comes back.
         t.writeUInt32(1000000000);
         t.writeInt8(1);
         t.writeInt32(5);
     },
     Korv::eEndOfObject, 1},
    {"the size does not fit a signed 32-bit size",
     [](KvDbTapeFiler& t) { t.writeUInt32(0x80000000u); }, Korv::eFilerError, 0},
    {"a negative count",
     [](KvDbTapeFiler& t) {
         // 9 is right for one array entry, tag 1 plus pair 8, so the count alone is at fault.
         t.writeUInt32(9);
         t.writeInt8(6);
         t.writeInt32(-1);
     },
     Korv::eFilerError, 0},
    {"a count larger than the bytes that follow",
     [](KvDbTapeFiler& t) {
         // 14 is 5 for the placeholder and 9 for the array. Four doubles need 32 bytes, but only
         // 16 follow.
         t.writeUInt32(14);
         t.writeInt8(127);
         t.writeInt32(0);
         t.writeInt8(6);
         t.writeInt32(4);
         const double d[] = {1, 2};
         t.writeBytes(d, sizeof d);
     },
     Korv::eFilerError, 1},
    {"a count beyond any block",
     [](KvDbTapeFiler& t) {
         t.writeUInt32(9);
         t.writeInt8(6);
         // INT32_MAX doubles come to nearly 2^34 bytes, far above the 2^24 of kMaxArrayBytes and
         // too large for a 32-bit product.
         t.writeInt32(INT32_MAX);
     },
     Korv::eFilerError, 0},
    {"an item of another type",
     [](KvDbTapeFiler& t) {
         t.writeUInt32(3);
         t.writeInt8(0);
         t.writeInt32(1);
     },
     Korv::eFilerError, 0},
};

TEST(ValueBufferReading, MalformedFormsGiveAnError) {
    korvsim::reset();
    for (const Malformed& m : kMalformed) {
        SCOPED_TRACE(m.what);
        KvDbTapeFiler tape;
        m.write(tape);
        tape.rewind();
        ZelAttValueBuffer b;
        EXPECT_EQ(b.dwgInFields(&tape), m.status);
        EXPECT_EQ(b.entryCount(), m.entriesKept);
        // Whole entries only: the byte string ends with the last of them.
        int32_t end = 0;
        for (int i = 0; i < b.entryCount(); ++i)
            end = b.nextField(end);
        EXPECT_EQ(end, b.size());
    }
}

TEST(ValueBufferReading, UnknownTagsCarryNoPayload) {
    korvsim::reset();
    KvDbTapeFiler tape;
    // Two bare tags of 1 byte and a short of 3. If an unknown tag advanced by more than its own
    // byte, the short after it would be misread.
    tape.writeUInt32(5);
    tape.writeInt8(9);
    tape.writeInt8(-5); // a tag byte of 251
    tape.writeInt8(0);
    tape.writeInt16(3);
    tape.rewind();
    ZelAttValueBuffer b;
    ASSERT_EQ(b.dwgInFields(&tape), Korv::eOk);
    EXPECT_EQ(tags(b), (std::vector<int>{9, -5, 0}));
    short v = 1;
    // The byte after entry 1 is the tag of entry 2, so anything stored here would show in the
    // listing below.
    EXPECT_EQ(b.setField(1, &v), Zel::eOk);
    KvDbTapeFiler again;
    ASSERT_EQ(b.dwgOutFields(&again), Korv::eOk);
    EXPECT_EQ(again.listing(),
              (std::vector<std::string>{"UInt32 5", "Int8 9", "Int8 -5", "Int8 0", "Int16 3"}));
}

TEST_F(AllTypes, FailureAtEveryItemStopsWithTheFilerStatus) {
    ZelAttValueBuffer b;
    ASSERT_EQ(b.layout(8, fields.data(), false), Zel::eOk);
    const short shorts[] = {4, 5};
    ASSERT_EQ(setArray(b, 4, 2, shorts), Zel::eOk);
    KvDbTapeFiler whole;
    ASSERT_EQ(b.dwgOutFields(&whole), Korv::eOk);
    for (size_t n = 0; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        KvDbTapeFiler out;
        out.failAtItem(static_cast<long>(n));
        EXPECT_EQ(b.dwgOutFields(&out), Korv::eFilerError);
        // The n items before the failure are on the tape and nothing is written after it.
        EXPECT_EQ(out.size(), n);

        whole.rewind();
        whole.failAtItem(static_cast<long>(n));
        ZelAttValueBuffer back;
        // All eight entries are there beforehand, so fewer than eight afterwards shows that the
        // old ones go even when the first item fails.
        ASSERT_EQ(back.layout(8, fields.data(), false), Zel::eOk);
        EXPECT_EQ(back.dwgInFields(&whole), Korv::eFilerError);
        EXPECT_LT(back.entryCount(), 8);
        whole.resetFilerStatus();
    }
}

} // namespace
