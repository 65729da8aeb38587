// Arbitrary bytes as a DWG filer tape read by an attribute value buffer or an attribute class
// record; what reads whole must write back and read again to the same tape.
// fuzz-libs: orvoapi
//
// Input: one control byte (bit 0: 0 a value buffer, 1 a class record; bits 1 to 7: 0 no failure,
// n the read of item n - 1 fails), then items, each a selector byte and its payload (missing
// bytes read as 0): 0 Int8 (1 byte), 1 Int16 (2), 2 Int32 (4), 3 UInt32 (4), 4 Double (8),
// 5 Boolean (1), 6 String (a length byte, then the text), 7 Bytes (a 2-byte length, then the
// bytes), 8 a null SoftPointerId.
#include "fuzz_byte_reader.h"
#include "kvdbfiler.h"
#include "zel_att_class_record.h"
#include "zel_att_registry_link.h"
#include "zel_att_value_buffer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void buildTape(Reader& in, KvDbTapeFiler& tape) {
    while (!in.done()) {
        switch (in.byte() % 9) {
        case 0:
            tape.writeInt8(in.take<int8_t>());
            break;
        case 1:
            tape.writeInt16(in.take<int16_t>());
            break;
        case 2:
            tape.writeInt32(in.take<int32_t>());
            break;
        case 3:
            tape.writeUInt32(in.take<uint32_t>());
            break;
        case 4:
            tape.writeDouble(in.take<double>());
            break;
        case 5:
            tape.writeBoolean(in.byte() & 1);
            break;
        case 6: {
            std::string text;
            for (int n = in.byte(); n > 0 && !in.done(); --n)
                text += static_cast<char>(in.byte() | 1); // no terminator inside
            tape.writeString(text.c_str());
            break;
        }
        case 7: {
            std::string bytes;
            for (int n = in.take<uint16_t>(); n > 0 && !in.done(); --n)
                bytes += static_cast<char>(in.byte());
            tape.writeBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
            break;
        }
        default:
            tape.writeSoftPointerId(KvDbObjectId());
        }
    }
}

void touch(const ZelAttValueBuffer& b) {
    volatile uint8_t sink = 0;
    for (int i = 0; i < b.entryCount(); ++i) {
        void* p = nullptr;
        int32_t j = 0;
        if (b.fieldValue(i, p) != Zel::eOk || b.classWideIndex(i, j) != Zel::eOk)
            __builtin_trap();
        int tag = b.tagAt(i);
        if (ZelAtt::isArrayTag(tag)) {
            int32_t count = ZelAtt::arrayPairCount(p);
            auto* e = static_cast<const uint8_t*>(ZelAtt::arrayPairElements(p));
            size_t n = static_cast<size_t>(count) * ZelAtt::arrayElementSize(tag);
            for (size_t k = 0; e && k < n; ++k)
                sink = sink ^ e[k];
        }
    }
    ZelAttValueBuffer copy;
    if (copy.assign(b) != Zel::eOk || copy.size() != b.size())
        __builtin_trap();
}

template <typename T> void roundTrip(const T& first) {
    KvDbTapeFiler out1, out2;
    if (first.dwgOutFields(&out1) != Korv::eOk)
        __builtin_trap();
    out1.rewind();
    T second;
    if (second.dwgInFields(&out1) != Korv::eOk || out1.readPosition() != out1.size())
        __builtin_trap();
    if (second.dwgOutFields(&out2) != Korv::eOk || out2.listing() != out1.listing())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The readers' calls are only recorded: the registry would keep every class read.
    zelSetAttRegistryLink(&zelAttRegistryRecorder());
    Reader in{data, size};
    uint8_t control = in.byte();
    KvDbTapeFiler tape;
    buildTape(in, tape);
    tape.rewind();
    if (control >> 1)
        tape.failAtItem((control >> 1) - 1);
    if (control & 1) {
        ZelInstAttClassRecord rec;
        if (rec.dwgInFields(&tape) == Korv::eOk) {
            touch(rec.classValues());
            for (int32_t i = 0; i < rec.fieldCount(); ++i)
                rec.fieldIndex(rec.fields()[i].name);
            roundTrip(rec);
        }
    } else {
        ZelAttValueBuffer b;
        Korv::ErrorStatus es = b.dwgInFields(&tape);
        touch(b);
        if (es == Korv::eOk)
            roundTrip(b);
    }
    zelAttRegistryRecorder().clearCalls();
    return 0;
}
