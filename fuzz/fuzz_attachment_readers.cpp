// Arbitrary bytes as a DWG filer tape read by an attachment array (as a drawing file, an undo
// record or an id translation reads it) or by the attribute holder; what reads whole must write
// back and read again to the same tape.
// fuzz-libs: grefkorv kvhost
//
// Input: one control byte (bits 0 and 1: 0 an array from a drawing file, 1 an array from an undo
// record, 2 an array by id translation into a buffer of 0, 32, 64 or 128 attachments (bits 2 and
// 3), 3 the holder; bits 4 to 7: 0 no failure, n the read of item n - 1 fails), then items, each
// a selector byte and its payload (missing bytes read as 0): 0 UInt32 (4 bytes), 1 Int32 (4),
// 2 UInt8 (1), 3 a null SoftPointerId, 4 the SoftPointerId of a line, 5 the HardPointerId of the
// line, 6 Int16 (2).
#include "fuzz_byte_reader.h"
#include "korvsim_db.h"
#include "kvdbfiler.h"
#include "kvrf_att_holder.h"
#include "kvrf_attr_attach_array.h"

#include <cstddef>
#include <cstdint>

namespace {

KvDbObjectId line() {
    static const KvDbObjectId id = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    return id;
}

void buildTape(Reader& in, KvDbTapeFiler& tape) {
    while (!in.done()) {
        switch (in.byte() % 7) {
        case 0:
            tape.writeUInt32(in.take<uint32_t>());
            break;
        case 1:
            tape.writeInt32(in.take<int32_t>());
            break;
        case 2:
            tape.writeUInt8(in.byte());
            break;
        case 3:
            tape.writeSoftPointerId(KvDbObjectId());
            break;
        case 4:
            tape.writeSoftPointerId(line());
            break;
        case 5:
            tape.writeHardPointerId(line());
            break;
        default:
            tape.writeInt16(in.take<int16_t>());
        }
    }
}

void touch(const AttrAttachKvMeValArray& array) {
    if (array.length() < 0 || array.length() > array.capacity() ||
        array.capacity() > AttrAttachKvMeValArray::kMaxCapacity)
        __builtin_trap();
    volatile int sink = 0;
    for (int i = 0; i < array.length(); ++i) {
        KvRfAssociativity assoc;
        array.at(i).getAssoc(assoc);
        sink = sink + assoc.getAssocType(KvRfAssociativity::kCopy);
    }
}

void roundTrip(const AttrAttachKvMeValArray& first, int filerType, bool undo) {
    KvDbTapeFiler out1(filerType), out2(filerType);
    if ((undo ? first.recordState(&out1) : first.dwgOutFields(&out1)) != Korv::eOk)
        __builtin_trap();
    out1.rewind();
    AttrAttachKvMeValArray second(filerType == KvDb::kIdXlateFiler ? first.capacity() : 0, 0);
    if ((undo ? second.restoreState(&out1) : second.dwgInFields(&out1)) != Korv::eOk ||
        out1.readPosition() != out1.size())
        __builtin_trap();
    if (second.dwgOutFields(&out2) != Korv::eOk || out2.listing() != out1.listing())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{data, size};
    const uint8_t control = in.byte();
    const int reader = control & 3;
    const int filerType = reader == 1   ? KvDb::kUndoFiler
                          : reader == 2 ? KvDb::kIdXlateFiler
                                        : KvDb::kFileFiler;
    line();
    KvDbTapeFiler tape(filerType);
    buildTape(in, tape);
    tape.rewind();
    if (control >> 4)
        tape.failAtItem((control >> 4) - 1);
    if (reader == 3) {
        auto* holder = new KvRfORVOAPIAttHolder;
        if (holder->dwgInFields(&tape) == Korv::eOk && tape.filerStatus() == Korv::eOk) {
            KvDbTapeFiler out(filerType);
            if (holder->dwgOutFields(&out) != Korv::eOk)
                __builtin_trap();
        }
        delete holder;
        return 0;
    }
    const int kCapacities[] = {0, 32, 64, 128};
    const int capacity = reader == 2 ? kCapacities[(control >> 2) & 3] : 0;
    AttrAttachKvMeValArray array(capacity, 0);
    const Korv::ErrorStatus es = reader == 1 ? array.restoreState(&tape) : array.dwgInFields(&tape);
    touch(array);
    if (es == Korv::eOk)
        roundTrip(array, filerType, reader == 1);
    return 0;
}
