// Arbitrary bytes as a DWG filer tape a key is read from (zelReadKey); a key of this module read
// whole writes back and reads again as a key of the same class.
// fuzz-libs: orvoapi
//
// Input: a control byte (bits 0 to 2 the filer type: 0 file, 1 copy, 3 bag, 4 id translation,
// 5 page, 6 deep clone, 7 id, 9 block-write clone, by index; bit 3: a solid key is given to read
// into; bits 4 to 7: 0 no failure, n the read of item n - 1 fails), then items, each a selector
// byte and its payload (missing bytes read as 0): 0 a key class name (an index byte into the
// list below), 1 an application name (an index byte), 2 a String (a length byte, then the
// text), 3 a null soft pointer id, 4 the box's soft pointer id, 5 a null hard pointer id,
// 6 Int32 (4 bytes), 7 a reference class name (an index byte).
#include "fuzz_byte_reader.h"
#include "korvsim.h"
#include "korvsim_solid.h"
#include "kvdbfiler.h"
#include "zel_appmgr.h"
#include "zel_functable.h"
#include "zel_main.h"
#include "zel_solid_key_ref.h"
#include "zel_util.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

const char* const kKeyClasses[] = {"ZelSolidKey", "ZelLineKey",  "ZelPointKey",
                                   "ZelPartKey",  "ZelGeomKey",  "ZelMaster",
                                   "ZelArcKey",   "ZelPlaneKey", "",
                                   "NoSuchClass", "ZelVectorKey"};
const char* const kApps[] = {"orvoapi", "Fathom", "", "Elsewhere"};
const char* const kRefClasses[] = {"KvRfLine",  "KvRfPoint",  "KvRfGeom",       "KvRfCircArc",
                                   "KvRfPlane", "KvRfVector", "NoSuchReference"};
const int kFilerTypes[] = {0, 1, 3, 4, 5, 6, 7, 9};

template <typename T, size_t N> const char* pick(const T (&list)[N], uint8_t index) {
    return list[index % N];
}

KvDbObjectId gBox;

void buildTape(Reader& in, KvDbTapeFiler& tape) {
    while (!in.done()) {
        switch (in.byte() % 8) {
        case 0:
            tape.writeString(pick(kKeyClasses, in.byte()));
            break;
        case 1:
            tape.writeString(pick(kApps, in.byte()));
            break;
        case 2: {
            std::string text;
            for (int n = in.byte(); n > 0 && !in.done(); --n)
                text += static_cast<char>(in.byte() | 1); // no terminator inside
            tape.writeString(text.c_str());
            break;
        }
        case 3:
            tape.writeSoftPointerId(KvDbObjectId());
            break;
        case 4:
            tape.writeSoftPointerId(gBox);
            break;
        case 5:
            tape.writeHardPointerId(KvDbObjectId());
            break;
        case 6:
            tape.writeInt32(in.take<int32_t>());
            break;
        default:
            tape.writeString(pick(kRefClasses, in.byte()));
        }
    }
}

bool filesClassName(int type) {
    return type == 0 || type == 1 || type == 5 || type == 6 || type == 9;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        korvsim::reset();
        zelInitModule();
        gBox = korvsim::makeBox(KvGePoint3d(0, 0, 0), 1, 1, 1);
        return true;
    }();
    (void)ready;
    // Every application name read is registered: start each input with a fresh table.
    ZelAppMgr::destroy();
    ZelAppMgr::initialize();

    Reader in{data, size};
    const uint8_t control = in.byte();
    const int type = kFilerTypes[control & 7];
    KvDbTapeFiler tape(type);
    buildTape(in, tape);
    tape.rewind();
    if (control >> 4)
        tape.failAtItem((control >> 4) - 1);

    ZelObjectKey* held = nullptr;
    if (control & 8) {
        held = new ZelSolidKey;
        held->setAppId(ZelUtil::OrvoApiId);
        held->setImp(new ZelSolidKeyRef(gBox));
    }
    ZelObjectKey* key = held;
    const Zel::Status status = zelReadKey(&tape, key);
    if (status == Zel::eOk && key && key->imp() && key->appId() == ZelUtil::OrvoApiId &&
        filesClassName(type)) {
        KvDbTapeFiler out(type);
        if (zelWriteKey(&out, key) != Zel::eOk)
            __builtin_trap();
        out.rewind();
        ZelObjectKey* again = nullptr;
        if (zelReadKey(&out, again) != Zel::eOk || !again || again->isA() != key->isA() ||
            out.readPosition() != out.size())
            __builtin_trap();
        delete again;
    }
    if (key != held)
        delete key;
    delete held;
    return 0;
}
