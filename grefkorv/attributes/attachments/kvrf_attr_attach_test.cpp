/*
 * Checks how associativity settings and attribute attachments are stored, filed and read back, and
 * how the growing array of attachments behaves. Most filing tests follow one path: write to a
 * KvDbTapeFiler, rewind it, read into another object and compare, with the filer type of the tape
 * deciding what gets written. The Attachments fixture supplies attributes with valid references,
 * and its attach() gives the four events the same type. Damaged input comes from failAtItem or
 * from arrayTape, whose header numbers need not match the content that follows.
 */
#include "kvrf_associativity.h"
#include "kvrf_attr_attach.h"
#include "kvrf_attr_attach_array.h"

#include "kvrf_att_testkit.h"

#include "korvsim.h"
#include "kvdbfiler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Assoc = KvRfAssociativity;

TEST(Associativity, EventOneAnswersAStoredTwoAsOne) {
    const AttrAttach fresh{DbRef(KvDbObjectId())};
    // Starts at a value that round 0 does not expect, so a getAssoc that leaves type untouched
    // fails there.
    Assoc::AssocTypes type = Assoc::kAssoc0;
    const Assoc::AssocTypes expected[] = {Assoc::kAssocDefault, Assoc::kAssocTravel,
                                          Assoc::kAssocDefault, Assoc::kAssocDefault};
    for (int e = 0; e < 4; ++e) {
        SCOPED_TRACE(e);
        fresh.getAssoc(static_cast<Assoc::AssocEvents>(e), type);
        EXPECT_EQ(type, expected[e]);
    }
    Assoc assoc(Assoc::kAssocDefault);
    assoc.setAssocType(Assoc::kExternalPull, Assoc::kAssoc3);
    EXPECT_EQ(assoc.getAssocType(Assoc::kExternalPull), Assoc::kAssoc3);
    // kNoEvent has no setting of its own: it reads as kAssoc0 even in an object built from
    // kAssocDefault.
    EXPECT_EQ(assoc.getAssocType(Assoc::kNoEvent), Assoc::kAssoc0);
    assoc.setAssocType(Assoc::kNoEvent, Assoc::kAssocDrop);
    // Assignment takes a pointer here, hence the explicit operator call. The temporary starts from
    // kAssocDefault and must end up equal to assoc, including the kAssoc3 set for kExternalPull.
    EXPECT_EQ(assoc, Assoc(Assoc::kAssocDefault).operator=(&assoc));
    const AttrAttach none;
    none.getAssoc(Assoc::kCopy, type);
    EXPECT_EQ(type, Assoc::kAssocTravel) << "the default attachment";
}

TEST(Associativity, EventsOfFilersAndCloneContexts) {
    // Filer types are given as raw numbers, which pins the mapping by value: 1 and 6 mean kCopy, 9
    // means kExternalPull, and the other types listed have no event.
    const struct {
        int filerType;
        Assoc::AssocEvents event;
    } filers[] = {{0, Assoc::kNoEvent},     {1, Assoc::kCopy}, {2, Assoc::kNoEvent},
                  {4, Assoc::kNoEvent},     {6, Assoc::kCopy}, {8, Assoc::kNoEvent},
                  {9, Assoc::kExternalPull}};
    for (const auto& f : filers) {
        KvDbTapeFiler tape(f.filerType);
        EXPECT_EQ(getRelatedAssocEvent(&tape), f.event) << f.filerType;
    }
    EXPECT_EQ(getRelatedAssocEvent(nullptr), Assoc::kNoEvent);
    // The position in the list is the clone context, so context 3 gives kExternalPush and context
    // 7 kExternalPull. Reordering the entries changes what is tested.
    const Assoc::AssocEvents contexts[] = {
        Assoc::kCopy,    Assoc::kInternalPush, Assoc::kInternalPush, Assoc::kExternalPush,
        Assoc::kNoEvent, Assoc::kNoEvent,      Assoc::kInternalPush, Assoc::kExternalPull,
        Assoc::kCopy,    Assoc::kNoEvent,      Assoc::kInternalPush, Assoc::kNoEvent};
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(getCloneAssocEvent(c), contexts[c]) << c;
    // A filer without an event reads as type 0 and ignores sets.
    Assoc assoc(Assoc::kAssocDrop);
    KvDbTapeFiler file(KvDb::kFileFiler);
    EXPECT_EQ(assoc.getAssocType(&file), Assoc::kAssoc0);
    assoc.setAssocType(&file, Assoc::kAssocTravel);
    EXPECT_EQ(assoc, Assoc(Assoc::kAssocDrop));
}

TEST(Associativity, FilesFourBytesIntoTheLowBytes) {
    Assoc assoc(Assoc::kAssocTravel);
    assoc.setAssocType(Assoc::kExternalPull, Assoc::kAssocFileDefault);
    assoc.setAssocType(Assoc::kInternalPush, Assoc::kAssocDrop);
    KvDbTapeFiler tape;
    ASSERT_EQ(assoc.dwgOutFields(&tape), Korv::eOk);
    // The two events left at kAssocTravel file as 1, the two changed ones as 6 and 4: one byte for
    // each of the four events.
    EXPECT_EQ(tape.listing(),
              (std::vector<std::string>{"UInt8 1", "UInt8 6", "UInt8 1", "UInt8 4"}));
    tape.rewind();
    Assoc read(Assoc::kAssoc0);
    EXPECT_EQ(read.dwgInFields(&tape), Korv::eOk);
    EXPECT_EQ(read, assoc);
    tape.rewind();
    // Items count from zero, so two bytes arrive before the third fails. The error has to come
    // back although part of the value was read.
    tape.failAtItem(2);
    EXPECT_EQ(read.dwgInFields(&tape), Korv::eFilerError);
}

// Attachments on attributes of a drawing.
class Attachments : public kvrf_att_testkit::AttFixture {
protected:
    // Giving the four events one type makes the outcome depend on that type, whichever event a
    // filer maps to.
    static AttrAttach attach(KvDbObjectId id, Assoc::AssocTypes type) {
        AttrAttach a{DbRef(id)};
        for (int e = 0; e < 4; ++e)
            a.setAssoc(static_cast<Assoc::AssocEvents>(e), type);
        return a;
    }
};

TEST_F(Attachments, WhatEachFilerWrites) {
    const KvDbObjectId id = addAttribute(0);
    struct Case {
        int filerType;
        Assoc::AssocTypes type;
        bool writes;
        Korv::ErrorStatus status;
    };
    // The same type can pass one filer and be refused by another: kAssoc3 goes to a drawing file
    // but is not applicable to a deep clone, and kAssoc5 goes to undo but not to a copy. The 9 is
    // a value without an enumerator in use here, cast to show that it is refused.
    const Case cases[] = {
        {KvDb::kFileFiler, Assoc::kAssoc3, true, Korv::eOk},
        {KvDb::kUndoFiler, Assoc::kAssoc5, true, Korv::eOk},
        {KvDb::kDeepCloneFiler, Assoc::kAssocDrop, true, Korv::eOk},
        {KvDb::kDeepCloneFiler, Assoc::kAssocFileDefault, true, Korv::eOk},
        {KvDb::kDeepCloneFiler, Assoc::kAssoc3, false, Korv::eNotApplicable},
        {KvDb::kCopyFiler, Assoc::kAssoc5, false, Korv::eNotApplicable},
        {KvDb::kWblockCloneFiler, Assoc::kAssoc0, true, Korv::eOk},
        {KvDb::kWblockCloneFiler, static_cast<Assoc::AssocTypes>(9), false, Korv::eNotApplicable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.filerType << " " << c.type);
        const AttrAttach a = attach(id, c.type);
        KvDbTapeFiler tape(c.filerType);
        EXPECT_EQ(a.writesTo(&tape), c.writes);
        EXPECT_EQ(a.dwgOutFields(&tape), c.status);
        // Five items are the reference and one byte for each of the four events. A refused
        // attachment leaves the tape empty, not half written.
        EXPECT_EQ(tape.size(), c.writes ? 5u : 0u);
    }
    KvDbTapeFiler tape;
    // Unlike a refused type, a null reference ends in eOk. The status therefore cannot tell a
    // caller whether anything was written, while writesTo can.
    const AttrAttach invalid = attach(KvDbObjectId(), Assoc::kAssocTravel);
    EXPECT_FALSE(invalid.writesTo(&tape));
    EXPECT_EQ(invalid.dwgOutFields(&tape), Korv::eOk);
    EXPECT_EQ(tape.size(), 0u) << "an invalid reference writes nothing";
}

TEST_F(Attachments, AnAttachmentThatCannotBeReadKeepsANullReference) {
    const AttrAttach a = attach(addAttribute(0), Assoc::kAssocDrop);
    KvDbTapeFiler tape;
    ASSERT_EQ(a.dwgOutFields(&tape), Korv::eOk);
    tape.rewind();
    AttrAttach read;
    EXPECT_EQ(read.dwgInFields(&tape), Korv::eOk);
    EXPECT_EQ(read, a);
    // read still holds the reference from the successful pass, so the null check below proves that
    // a failed read clears it.
    tape.rewind();
    tape.failAtItem(0);
    EXPECT_EQ(read.dwgInFields(&tape), Korv::eFilerError);
    EXPECT_TRUE(read.getAttribute().isNull());
}

TEST(AttachmentArray, GrowsFrom32ByDoubling) {
    AttrAttachKvMeValArray array;
    EXPECT_EQ(array.capacity(), 0);
    // The first element brings 32 slots and the 33rd doubles them to 64. On the way to 100 the 64
    // are exceeded as well, which gives 128.
    const struct {
        int length;
        int capacity;
    } steps[] = {{1, 32}, {32, 32}, {33, 64}, {100, 128}};
    for (const auto& s : steps) {
        while (array.length() < s.length)
            ASSERT_GE(array.append(AttrAttach()), 0);
        EXPECT_EQ(array.capacity(), s.capacity) << s.length;
    }
    // Starts without a buffer and with fill on. Index 40 needs 41 slots, so 32 is too small and
    // the capacity becomes 64.
    AttrAttachKvMeValArray indexed(0, 1);
    indexed[40] = AttrAttach();
    // The length is checked before slot 63 is looked at, because writable indexing past the end
    // moves the length.
    EXPECT_EQ(indexed.length(), 41);
    EXPECT_EQ(indexed.capacity(), 64);
    EXPECT_EQ(indexed[63], AttrAttachKvMeValArray::NullVal()) << "filled after growth";
    indexed.clear(1);
    EXPECT_EQ(indexed.capacity(), 0);
    EXPECT_EQ(indexed.lookup(AttrAttach()), -1);
}

TEST_F(Attachments, RemovingMovesTheRestDown) {
    AttrAttachKvMeValArray array(32, 0);
    const AttrAttach a = attach(addAttribute(0, "a"), Assoc::kAssocTravel);
    const AttrAttach b = attach(addAttribute(0, "b"), Assoc::kAssocDrop);
    const AttrAttach c = attach(addAttribute(0, "c"), Assoc::kAssoc0);
    array.append(a);
    array.append(b);
    array.append(c);
    EXPECT_EQ(array.lookup(c), 2);
    // Index 3 equals the length and is already out of range. An answer of 0 means that nothing was
    // removed, 1 that an element was.
    EXPECT_EQ(array.removeAtIndex(3), 0);
    EXPECT_EQ(array.removeAtIndex(-1), 0);
    EXPECT_EQ(array.removeAtIndex(0), 1);
    EXPECT_EQ(array.length(), 2);
    EXPECT_EQ(array.at(0), b);
    EXPECT_EQ(array.at(1), c);
    std::vector<KvDbObjectId> seen;
    // visit passes an untyped pointer through to its callback, so the lambda captures nothing and
    // reaches the vector through data. The ids must arrive in index order, b before c.
    array.visit(
        [](const AttrAttach& e, void* data) {
            static_cast<std::vector<KvDbObjectId>*>(data)->push_back(e.getAttribute().objectId());
        },
        &seen);
    EXPECT_EQ(seen, (std::vector<KvDbObjectId>{b.getAttribute().objectId(),
                                               c.getAttribute().objectId()}));
    const AttrAttachKvMeValArray copy = array;
    EXPECT_EQ(copy, array);
    // The copy takes over the capacity of 32, not just room for its two elements.
    EXPECT_EQ(copy.capacity(), 32);
    // Writable access at the length takes the element in: the former last one, now null.
    EXPECT_EQ(array[2], AttrAttachKvMeValArray::NullVal());
    EXPECT_EQ(array.length(), 3);
}

TEST_F(Attachments, RoundTripsOfTheArray) {
    const AttrAttach a = attach(addAttribute(0, "a"), Assoc::kAssocTravel);
    const AttrAttach b = attach(addAttribute(0, "b"), Assoc::kAssocDefault);
    struct Case {
        const char* what;
        int filerType;
        int fill;
        bool undo;
    };
    const Case cases[] = {
        {"drawing file", KvDb::kFileFiler, 0, false},
        {"drawing file, filled", KvDb::kFileFiler, 1, false},
        {"undo", KvDb::kUndoFiler, 1, true},
        {"id translation", KvDb::kIdXlateFiler, 0, false},
        {"id translation, filled", KvDb::kIdXlateFiler, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AttrAttachKvMeValArray array(32, c.fill);
        array.append(a);
        array.append(b);
        KvDbTapeFiler tape(c.filerType);
        ASSERT_EQ(c.undo ? array.recordState(&tape) : array.dwgOutFields(&tape), Korv::eOk);
        EXPECT_EQ(tape.listing().at(0), "UInt32 2");
        EXPECT_EQ(tape.listing().at(1), "UInt32 32");
        tape.rewind();
        // The reader's own array: for id translation the buffer it reads into.
        AttrAttachKvMeValArray read(c.filerType == KvDb::kIdXlateFiler ? 32 : 0, 0);
        // Three old elements stand against two on the tape: reading has to replace the content and
        // shorten it, not append to it.
        read.append(b);
        read.append(b);
        read.append(b);
        ASSERT_EQ(c.undo ? read.restoreState(&tape) : read.dwgInFields(&tape), Korv::eOk);
        // Everything written must be consumed, or data filed after the array would be read from
        // the wrong place.
        EXPECT_EQ(tape.readPosition(), tape.size());
        EXPECT_EQ(read.length(), 2);
        EXPECT_EQ(read.capacity(), 32);
        EXPECT_EQ(read.fill(), c.fill);
        EXPECT_EQ(read.at(0), a);
        EXPECT_EQ(read.at(1), b);
        AttrAttachKvMeValArray& rw = read;
        // Slot 31 is the last of the 32 and was not appended to, so it shows what fill left there:
        // NullVal with fill on, a default AttrAttach without.
        const AttrAttach past = rw[31];
        EXPECT_EQ(past, c.fill ? AttrAttachKvMeValArray::NullVal() : AttrAttach());
    }
}

TEST_F(Attachments, AttachmentsThatWriteNothingKeepTheStreamAligned) {
    AttrAttachKvMeValArray array(32, 0);
    const AttrAttach a = attach(addAttribute(0, "a"), Assoc::kAssocTravel);
    const AttrAttach c = attach(addAttribute(0, "c"), Assoc::kAssocDrop);
    array.append(a);
    // A deep clone filer refuses kAssoc3, and the null reference after it writes nothing, so two
    // of the four elements go out. A reader expecting four would take the 77 for part of an
    // attachment.
    array.append(attach(addAttribute(0, "b"), Assoc::kAssoc3));
    array.append(attach(KvDbObjectId(), Assoc::kAssocTravel));
    array.append(c);
    KvDbTapeFiler tape(KvDb::kDeepCloneFiler);
    ASSERT_EQ(array.dwgOutFields(&tape), Korv::eOk);
    tape.writeInt16(77); // what the owner files after the array
    tape.rewind();
    AttrAttachKvMeValArray read;
    ASSERT_EQ(read.dwgInFields(&tape), Korv::eOk);
    EXPECT_EQ(read.length(), 2);
    EXPECT_EQ(read.at(0), a);
    EXPECT_EQ(read.at(1), c);
    int16_t after = 0;
    EXPECT_EQ(tape.readInt16(&after), Korv::eOk);
    EXPECT_EQ(after, 77);
}

// A tape holding an array's three numbers, then count well-formed attachments.
KvDbTapeFiler* arrayTape(int filerType, uint32_t length, uint32_t capacity, int count) {
    // The header is written as given, even where it contradicts itself or count. The caller owns
    // the returned tape; the tests put it into a unique_ptr.
    auto* tape = new KvDbTapeFiler(filerType);
    tape->writeUInt32(length);
    tape->writeUInt32(capacity);
    tape->writeInt32(0);
    for (int i = 0; i < count; ++i) {
        // One attachment is five items, here a null reference and four bytes of 1.
        tape->writeSoftPointerId(KvDbObjectId());
        for (int t = 0; t < 4; ++t)
            tape->writeUInt8(1);
    }
    tape->rewind();
    return tape;
}

TEST(AttachmentArray, EveryReaderRefusesLengthsAndCapacitiesTheTapeCannotHold) {
    struct Tape {
        const char* what;
        uint32_t length;
        uint32_t capacity;
        int written;
    };
    // A length of 3 does not fit a capacity of 2, and 0x80000000 is one more than a 32-bit int
    // holds. The 1000000 does fit its capacity of 1048576, but the tape carries just two
    // attachments.
    const Tape tapes[] = {
        {"length above the capacity", 3, 2, 3},
        {"capacity beyond the limit", 1, 0xFFFFFFF0u, 1},
        {"capacity past the int range", 0, 0x80000000u, 0},
        {"length beyond the tape", 1000000, 1u << 20, 2},
    };
    enum Reader { kFile, kUndo, kXlate };
    for (const Tape& t : tapes)
        for (Reader r : {kFile, kUndo, kXlate}) {
            SCOPED_TRACE(testing::Message() << t.what << ", reader " << r);
            std::unique_ptr<KvDbTapeFiler> tape(
                arrayTape(r == kXlate ? KvDb::kIdXlateFiler : KvDb::kFileFiler, t.length,
                          t.capacity, t.written));
            AttrAttachKvMeValArray array(32, 0);
            // One element is present beforehand, so a length of 0 afterwards shows that a refusal
            // empties the array.
            array.append(AttrAttach());
            const Korv::ErrorStatus es =
                r == kUndo ? array.restoreState(tape.get()) : array.dwgInFields(tape.get());
            EXPECT_EQ(es, Korv::eFilerError);
            EXPECT_EQ(tape->filerStatus(), Korv::eFilerError);
            EXPECT_EQ(array.length(), 0);
            // A refused tape must not make the array allocate what the header claims, which is up
            // to 4294967280 elements here.
            EXPECT_LE(array.capacity(), 32);
        }
    // Id translation reads into the buffer it has: another capacity is refused too.
    std::unique_ptr<KvDbTapeFiler> tape(arrayTape(KvDb::kIdXlateFiler, 1, 64, 1));
    AttrAttachKvMeValArray array(32, 0);
    EXPECT_EQ(array.dwgInFields(tape.get()), Korv::eFilerError);
    EXPECT_EQ(array.capacity(), 32);
}

TEST(AttachmentArray, AShortTapeEndsTheArrayWhereItEnds) {
    std::unique_ptr<KvDbTapeFiler> tape(arrayTape(KvDb::kFileFiler, 3, 32, 3));
    // Three header items, five for the first attachment and two of the second: the failure falls
    // inside the second one. The complete first attachment stays, unlike with a refused header,
    // where nothing is kept.
    tape->failAtItem(3 + 5 + 2);
    AttrAttachKvMeValArray array;
    EXPECT_EQ(array.dwgInFields(tape.get()), Korv::eFilerError);
    EXPECT_EQ(array.length(), 1);
    EXPECT_EQ(array.capacity(), 32);
}

} // namespace
