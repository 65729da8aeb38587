// Reader of the compiled message catalog: opening and checking, the block cache and the error
// reports.
#include "xmf.h"
#include "xmf_platform.h"
#include "xmf_scramble.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kInUse = 0x0002;
constexpr uint16_t kLoaded = 0x0004; // reader only; never taken from the file
constexpr uint16_t kPinned = 0x8000;
constexpr unsigned char kUnscrambled = 0x80; // top bit of a record's number, in memory
constexpr size_t kRecordHeader = 8;
constexpr size_t kHeaderTexts = 83 + 21 + 21 + 9;
constexpr int kChecksumWords = 128;
// In a slot: the record's text was given out once, so it is ready as it is.
constexpr uint32_t kSlotFetched = 0x80000000u;
// Blocks of a catalog without a budget are carved from chunks of this size; a larger block has
// an allocation of its own.
constexpr size_t kChunkSize = 64 * 1024;
constexpr size_t kChunkHeader = 16;
constexpr size_t kBlockSlack = 16;

struct ModuleEntry {
    uint16_t count;
    uint32_t first;
};

struct RecordEntry {
    uint16_t flags;
    uint16_t length;
    uint32_t offset;
    unsigned char* block; // when loaded
    // By slot (number - 1) % I8, a record found there by a walk: its offset in the low 16
    // bits, its number above, kSlotFetched once its text was given; 0 for none. It is the
    // block's first record of that number, as the walk finds it. In the block's storage, so
    // known only while the block is loaded.
    uint32_t* slots;
    uint32_t slotCount;
    bool ownsBlock; // the storage is an allocation of its own, not carved from a chunk
    // The block is the file image's bytes, and its storage holds only the slots; otherwise the
    // storage starts with a copy of the block.
    bool inPlace;

    unsigned char* storage() const {
        return inPlace ? reinterpret_cast<unsigned char*>(slots) : block;
    }
    void takeBlock(RecordEntry& from) {
        block = from.block;
        slots = from.slots;
        slotCount = from.slotCount;
        ownsBlock = from.ownsBlock;
        inPlace = from.inPlace;
        flags |= kLoaded;
        from.block = nullptr;
        from.slots = nullptr;
        from.slotCount = 0;
        from.ownsBlock = false;
        from.inPlace = false;
    }
};

// The module and record tables, in one allocation with room for the file's bytes of both.
struct Tables {
    unsigned char* memory = nullptr;
    ModuleEntry* modules = nullptr;
    RecordEntry* records = nullptr;
    unsigned char* raw = nullptr;

    Tables() = default;
    Tables(const Tables&) = delete;
    Tables& operator=(const Tables&) = delete;
    ~Tables() { std::free(memory); }
    void swap(Tables& other) {
        std::swap(memory, other.memory);
        std::swap(modules, other.modules);
        std::swap(records, other.records);
        std::swap(raw, other.raw);
    }
};

struct PinnedNode {
    size_t index;
    unsigned char* block;
};

struct XmfCatalog {
    bool open = false;
    XmfErrorHandler handler = xmf_default_error_handler;
    XmfPlatformInit platformInit = nullptr;
    XmfPlatform hooks{};
    bool swapping = false; // a big-endian host, whose swap hook reverses the file's values
    XmfFile* file = nullptr;
    // The file's image when blocks are taken from it in place: the platform's own hooks, which
    // would read these bytes, on a little-endian host, with blocks that overlap neither each
    // other nor the tables (so changing a block changes nothing else that is read). Null when
    // blocks are read through the hooks.
    unsigned char* image = nullptr;
    size_t imageSize = 0;
    long dataStart = 0;
    long dataLength = 0;
    char text3[22] = {};
    char text4[10] = {};
    int32_t i1 = 0, i3 = 0, i4 = 0, i6 = 0, i7 = 0, i8 = 0, i9 = 0, i10 = 0, i12 = 0, i14 = 0;
    uint64_t perBlockReciprocal = 0; // ceil(2^32 / I8) when I8 <= 65536, for quick division
    uint16_t ctype[256][2] = {};
    unsigned char ctype3[256] = {};
    int alphaMode = 1;
    Tables tables;
    ModuleEntry* modules = nullptr; // of `tables`
    RecordEntry* records = nullptr;
    long loadedBytes = 0;
    std::vector<PinnedNode> pinned;
    // Chunks the blocks are carved from (each starts with the address of the one made before),
    // and the free part of the newest.
    unsigned char* chunks = nullptr;
    unsigned char* chunkFree = nullptr;
    unsigned char* chunkEnd = nullptr;
    size_t ownBlocks = 0; // blocks with an allocation of their own
};

XmfCatalog gCat;
char gEmpty[1];

// Block of its module of message number n + 1: n / I8, without a division when the reciprocal
// is known.
uint32_t blockOf(uint32_t n) {
    return gCat.perBlockReciprocal ? static_cast<uint32_t>((n * gCat.perBlockReciprocal) >> 32)
                                   : n / static_cast<uint32_t>(gCat.i8);
}

char* emptyText() {
    gEmpty[0] = '\0';
    return gEmpty;
}

// Error reports ----------------------------------------------------------------------------------

constexpr size_t kErrorText = 256;

// "XMFLIB :%2d <text>\n" for a code whose text carries the path; a path too long for the buffer
// keeps its end, after "...".
void formatPathError(char* out, int code, const char* format, const char* path) {
    std::string p = path ? path : "";
    int n = std::snprintf(out, kErrorText, format, code, p.c_str());
    if (n >= static_cast<int>(kErrorText)) {
        size_t over = static_cast<size_t>(n) - (kErrorText - 1) + 3;
        p = over < p.size() ? "..." + p.substr(over) : "...";
        std::snprintf(out, kErrorText, format, code, p.c_str());
    }
}

[[gnu::cold, gnu::noinline]] void report(int code, long a = 0, long b = 0,
                                         const char* path = nullptr) {
    char text[kErrorText];
    switch (code) {
    case 1:
        formatPathError(text, code, "XMFLIB :%2d Can't open compiled message file '%s'\n", path);
        break;
    case 2:
        formatPathError(text, code,
                        "XMFLIB :%2d Error loading ctype definitions from compiled message file "
                        "'%s'\n",
                        path);
        break;
    case 3:
        formatPathError(text, code,
                        "XMFLIB :%2d Error loading alphabetic mode from compiled message file "
                        "'%s'\n",
                        path);
        break;
    case 4:
        formatPathError(text, code, "XMFLIB :%2d Not a regular compiled message file '%s'\n", path);
        break;
    case 6:
        std::snprintf(text, sizeof text,
                      "XMFLIB :%2d Error loading message %d:%d from compiled message file.\n", code,
                      static_cast<int>(a), static_cast<int>(b));
        break;
    case 7:
        std::snprintf(text, sizeof text, "XMFLIB :%2d Invalid message number %d:%d\n", code,
                      static_cast<int>(a), static_cast<int>(b));
        break;
    case 10:
        std::snprintf(text, sizeof text,
                      "XMFLIB :%2d Error loading header of message %d:%d from compiled messge "
                      "file.\n",
                      code, static_cast<int>(a), static_cast<int>(b));
        break;
    case 11:
        std::snprintf(text, sizeof text,
                      "XMFLIB :%2d Error reading compiled message file header.\n", code);
        break;
    case 12:
        std::snprintf(text, sizeof text, "XMFLIB :%2d Error reading file index table.\n", code);
        break;
    case 13:
        std::snprintf(text, sizeof text, "XMFLIB :%2d Error reading message offset table.\n", code);
        break;
    case 14:
        std::snprintf(text, sizeof text, "XMFLIB :%2d Error getting %ld bytes of memory.\n", code,
                      a);
        break;
    case 15:
        std::snprintf(text, sizeof text, "XMFLIB :%2d Incorrect XMX file binary format.\n", code);
        break;
    case 16:
        std::snprintf(text, sizeof text,
                      "XMFLIB :%2d Not able to retrieve message %d:%d. Initialization failure.\n",
                      code, static_cast<int>(a), static_cast<int>(b));
        break;
    case 17:
        std::snprintf(text, sizeof text,
                      "XMFLIB :%2d Unknown platform type. Can't initialize the byteswapping "
                      "function.\n",
                      code);
        break;
    case 18:
        std::snprintf(text, sizeof text, "XMFLIB :%2d Invalid module id %d\n", code,
                      static_cast<int>(a));
        break;
    default:
        std::snprintf(text, sizeof text, "XMFLIB :%2d Unknown error type.\n", code);
        break;
    }
    XmfErrorHandler handler = gCat.handler ? gCat.handler : xmf_default_error_handler;
    handler(text);
}

// Reads through the hooks ------------------------------------------------------------------------

size_t readItems(void* buffer, size_t size, size_t count) {
    size_t got = gCat.hooks.read(buffer, size, count, gCat.file);
    auto* p = static_cast<unsigned char*>(buffer);
    // On a little-endian host the swap hook does nothing: it is not called.
    for (size_t i = 0; gCat.swapping && i < got; ++i)
        gCat.hooks.swap(p + i * size, size);
    return got;
}

bool read16(uint16_t* value) {
    return readItems(value, 2, 1) == 1;
}
bool read32(int32_t* value) {
    return readItems(value, 4, 1) == 1;
}

bool seekData(long offset) {
    return offset >= 0 && gCat.hooks.seek(gCat.file, gCat.dataStart + offset, SEEK_SET) == 0;
}

// Tables -----------------------------------------------------------------------------------------

// One value of the file at p, in the host's byte order.
template <typename T> T fileValue(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    if (gCat.swapping)
        gCat.hooks.swap(&v, sizeof v);
    return v;
}

// A loaded block: the block, two zero bytes after it, and its slots.
size_t slotsAt(size_t length) {
    return (length + 2 + 3) & ~size_t{3};
}
uint32_t slotCountOf(size_t length) {
    return static_cast<uint32_t>(std::min<size_t>(static_cast<size_t>(gCat.i8), length / 8 + 1));
}

bool allocateTables(Tables& t) {
    const size_t records = sizeof(RecordEntry) * static_cast<size_t>(gCat.i9);
    const size_t modules = sizeof(ModuleEntry) * static_cast<size_t>(gCat.i6);
    const size_t raw = 6 * static_cast<size_t>(gCat.i6) + 8 * static_cast<size_t>(gCat.i9);
    t.memory = static_cast<unsigned char*>(std::malloc(records + modules + raw + 1));
    if (!t.memory)
        return false;
    t.records = reinterpret_cast<RecordEntry*>(t.memory);
    t.modules = reinterpret_cast<ModuleEntry*>(t.memory + records);
    t.raw = t.memory + records + modules;
    return true;
}

// Reads the module and the record table at I7 into `t`, both in one read; gives 0, or the error
// code of the first table that is short.
int readTables(Tables& t) {
    const size_t moduleBytes = 6 * static_cast<size_t>(gCat.i6);
    const size_t bytes = moduleBytes + 8 * static_cast<size_t>(gCat.i9);
    if (!seekData(gCat.i7))
        return 12;
    size_t got = bytes ? gCat.hooks.read(t.raw, 1, bytes, gCat.file) : 0;
    if (got < moduleBytes)
        return 12;
    if (got < bytes)
        return 13;
    const unsigned char* p = t.raw;
    for (int32_t i = 0; i < gCat.i6; ++i, p += 6)
        new (&t.modules[i])
            ModuleEntry{fileValue<uint16_t>(p), static_cast<uint32_t>(fileValue<int32_t>(p + 2))};
    for (int32_t i = 0; i < gCat.i9; ++i, p += 8)
        new (&t.records[i]) RecordEntry{static_cast<uint16_t>(fileValue<uint16_t>(p) & ~kLoaded),
                                        fileValue<uint16_t>(p + 2),
                                        static_cast<uint32_t>(fileValue<int32_t>(p + 4)),
                                        nullptr,
                                        nullptr,
                                        0,
                                        false,
                                        false};
    return 0;
}

// True when the blocks of the record table lie in order, none overlapping the one before or the
// tables.
bool blocksApart() {
    const uint64_t tableStart = static_cast<uint64_t>(gCat.i7);
    const uint64_t tableEnd =
        tableStart + 6 * static_cast<uint64_t>(gCat.i6) + 8 * static_cast<uint64_t>(gCat.i9);
    uint64_t previousEnd = 0;
    for (int32_t i = 0; i < gCat.i9; ++i) {
        const RecordEntry& r = gCat.records[i];
        if (r.length == 0)
            continue;
        const uint64_t start = r.offset;
        const uint64_t end = start + r.length;
        if (start < previousEnd || (start < tableEnd && end > tableStart))
            return false;
        previousEnd = end;
    }
    return true;
}

void useTables(Tables& t) {
    gCat.tables.swap(t);
    gCat.modules = gCat.tables.modules;
    gCat.records = gCat.tables.records;
}

// Block storage ----------------------------------------------------------------------------------

bool addChunk(size_t size) {
    auto* chunk = static_cast<unsigned char*>(std::malloc(kChunkHeader + size));
    if (!chunk)
        return false;
    std::memcpy(chunk, &gCat.chunks, sizeof gCat.chunks);
    gCat.chunks = chunk;
    gCat.chunkFree = chunk + kChunkHeader;
    gCat.chunkEnd = gCat.chunkFree + size;
    return true;
}

void freeChunks() {
    while (gCat.chunks) {
        unsigned char* previous;
        std::memcpy(&previous, gCat.chunks, sizeof previous);
        std::free(gCat.chunks);
        gCat.chunks = previous;
    }
    gCat.chunkFree = gCat.chunkEnd = nullptr;
}

// Storage for a block of `bytes`. Without a budget no block is dropped before the catalog is
// closed, so a small one is carved from a chunk; with a budget each has its own allocation.
unsigned char* blockStorage(size_t bytes, bool& owns) {
    owns = false;
    if (gCat.i14 == -1 && bytes <= kChunkSize / 4) {
        size_t need = (bytes + 15) & ~size_t{15};
        if (static_cast<size_t>(gCat.chunkEnd - gCat.chunkFree) >= need || addChunk(kChunkSize)) {
            unsigned char* block = gCat.chunkFree;
            gCat.chunkFree += need;
            return block;
        }
    }
    owns = true;
    return static_cast<unsigned char*>(std::malloc(bytes));
}

// Gives back the storage blockStorage gave last.
void returnStorage(unsigned char* block, bool owns) {
    if (owns)
        std::free(block);
    else if (block)
        gCat.chunkFree = block;
}

void dropBlock(RecordEntry& r) {
    if (r.ownsBlock) {
        std::free(r.storage());
        --gCat.ownBlocks;
    }
    r.block = nullptr;
    r.slots = nullptr;
    r.slotCount = 0;
    r.ownsBlock = false;
    r.inPlace = false;
    r.flags = static_cast<uint16_t>(r.flags & ~kLoaded);
}

void freeBlocks() {
    if (gCat.records && gCat.ownBlocks)
        for (int32_t i = 0; i < gCat.i9; ++i)
            dropBlock(gCat.records[i]);
    gCat.ownBlocks = 0;
    freeChunks();
    gCat.pinned.clear();
}

void releaseAll() {
    freeBlocks();
    Tables none;
    useTables(none);
    if (gCat.file)
        gCat.hooks.close(gCat.file);
    gCat.file = nullptr;
    gCat.image = nullptr;
    gCat.imageSize = 0;
    gCat.open = false;
    gCat.i6 = gCat.i9 = 0;
    gCat.loadedBytes = 0;
}

// Drops every loaded block that is not pinned, re-reads the tables and puts the blocks still
// held back into them.
void flushUnpinned() {
    RecordEntry* rec = gCat.records;
    for (int32_t i = 0; i < gCat.i9 && (rec[i].flags & kInUse); ++i) {
        if (rec[i].block && !(rec[i].flags & kPinned))
            dropBlock(rec[i]);
    }
    Tables fresh;
    int error = allocateTables(fresh) ? readTables(fresh) : 14;
    if (error == 0) {
        for (const PinnedNode& node : gCat.pinned)
            if (rec[node.index].block == node.block)
                fresh.records[node.index].takeBlock(rec[node.index]);
        // Blocks past the first entry not in use are kept too, never lost.
        for (int32_t i = 0; i < gCat.i9; ++i)
            if (rec[i].block)
                fresh.records[i].takeBlock(rec[i]);
        useTables(fresh);
    }
    long held = 0;
    for (int32_t i = 0; i < gCat.i9; ++i)
        if (gCat.records[i].block)
            held += gCat.records[i].length;
    gCat.loadedBytes = held;
    if (error == 14)
        report(14, static_cast<long>(gCat.i6 + gCat.i9) * 8);
    else if (error)
        report(error);
}

// Counts a block of `length` into the budget, flushing when it is reached; false when the flush
// closed the catalog.
[[gnu::noinline]] bool chargeBudget(size_t length) {
    gCat.loadedBytes += static_cast<long>(length);
    if (gCat.loadedBytes >= gCat.i14) {
        flushUnpinned();
        if (!gCat.open)
            return false;
        gCat.loadedBytes += static_cast<long>(length);
    }
    return true;
}

// A block that could not be loaded: its storage goes back, its length leaves the budget, and the
// error is reported.
[[gnu::cold, gnu::noinline]] bool blockFailed(int code, long codeArg, unsigned char* block,
                                              bool owns, size_t length, int module, int number) {
    returnStorage(block, owns);
    if (gCat.i14 != -1)
        gCat.loadedBytes -= static_cast<long>(length);
    if (code == 14)
        report(14, codeArg);
    else
        report(code, module, number);
    return false;
}

void markLoaded(RecordEntry& entry, size_t index, unsigned char* block, unsigned char* slots,
                uint32_t slotCount, bool owns, bool inPlace) {
    entry.block = block;
    entry.slots = reinterpret_cast<uint32_t*>(slots);
    entry.slotCount = slotCount;
    entry.ownsBlock = owns;
    entry.inPlace = inPlace;
    entry.flags |= kLoaded;
    gCat.ownBlocks += owns;
    if (entry.flags & kPinned)
        gCat.pinned.push_back({index, block});
}

// Block `index` in place in the image, checked as reading it through the platform's hooks would:
// its 8 header bytes (error 10 when short), then the rest (error 6).
bool mapBlock(size_t index, size_t length, int module, int number) {
    RecordEntry& entry = gCat.records[index];
    const size_t at = static_cast<size_t>(gCat.dataStart) + entry.offset;
    const size_t there = at < gCat.imageSize ? gCat.imageSize - at : 0;
    if (length < kRecordHeader || there < kRecordHeader)
        return blockFailed(10, 0, nullptr, false, length, module, number);
    if (there < length)
        return blockFailed(6, 0, nullptr, false, length, module, number);
    const uint32_t slotCount = slotCountOf(length);
    const size_t bytes = 4 * static_cast<size_t>(slotCount);
    bool owns = false;
    unsigned char* slots = blockStorage(bytes, owns);
    if (!slots)
        return blockFailed(14, static_cast<long>(bytes), nullptr, false, length, module, number);
    std::memset(slots, 0, bytes);
    markLoaded(entry, index, gCat.image + at, slots, slotCount, owns, true);
    return true;
}

// Loads block `index` for message module:number; false after reporting an error.
bool loadBlock(size_t index, int module, int number) {
    const size_t length = gCat.records[index].length;
    if (gCat.i14 != -1 && !chargeBudget(length))
        return false;
    if (length == 0) // a range of numbers without messages
        return blockFailed(7, 0, nullptr, false, length, module, number);
    if (gCat.image)
        return mapBlock(index, length, module, number);
    // Two zero bytes after the block end every text, of bytes or 2-byte units; the slots
    // follow, and 16 bytes that the unscrambling may read and write back unchanged.
    const size_t slotsOffset = slotsAt(length);
    const uint32_t slotCount = slotCountOf(length);
    const size_t bytes = slotsOffset + 4 * static_cast<size_t>(slotCount);
    bool owns = false;
    unsigned char* block = blockStorage(bytes + kBlockSlack, owns);
    if (!block)
        return blockFailed(14, static_cast<long>(bytes), nullptr, false, length, module, number);
    RecordEntry& entry = gCat.records[index];
    if (length < kRecordHeader || !seekData(static_cast<long>(entry.offset)) ||
        gCat.hooks.read(block, 1, kRecordHeader, gCat.file) != kRecordHeader)
        return blockFailed(10, 0, block, owns, length, module, number);
    const size_t rest = length - kRecordHeader;
    unsigned char* body = block + kRecordHeader;
    bool ok;
    if (block[2] == 9) {
        size_t units = rest / 2;
        ok = readItems(body, 2, units) == units &&
             (rest % 2 == 0 || gCat.hooks.read(body + units * 2, 1, 1, gCat.file) == 1);
    } else {
        ok = gCat.hooks.read(body, 1, rest, gCat.file) == rest;
    }
    if (!ok)
        return blockFailed(6, 0, block, owns, length, module, number);
    std::memset(block + length, 0, bytes + kBlockSlack - length);
    markLoaded(entry, index, block, block + slotsOffset, slotCount, owns, false);
    return true;
}

// A block in place whose record at `rec` does not end its own text: the block goes into storage
// of its own, followed by zero bytes as a block read through the hooks is, so that the text ends
// where it would end there. Gives the record in the copy, or null after reporting an error.
[[gnu::cold, gnu::noinline]] unsigned char* copyOut(size_t index, unsigned char* rec) {
    RecordEntry& entry = gCat.records[index];
    const size_t length = entry.length;
    const size_t slotsOffset = slotsAt(length);
    const size_t slotBytes = 4 * static_cast<size_t>(entry.slotCount);
    const size_t bytes = slotsOffset + slotBytes;
    bool owns = false;
    unsigned char* block = blockStorage(bytes + kBlockSlack, owns);
    if (!block) {
        report(14, static_cast<long>(bytes));
        return nullptr;
    }
    std::memcpy(block, entry.block, length);
    std::memset(block + length, 0, bytes + kBlockSlack - length);
    std::memcpy(block + slotsOffset, entry.slots, slotBytes);
    for (PinnedNode& node : gCat.pinned)
        if (node.index == index && node.block == entry.block)
            node.block = block;
    unsigned char* old = entry.block;
    if (entry.ownsBlock) {
        std::free(entry.slots);
        --gCat.ownBlocks;
    }
    entry.block = block;
    entry.slots = reinterpret_cast<uint32_t*>(block + slotsOffset);
    entry.ownsBlock = owns;
    entry.inPlace = false;
    gCat.ownBlocks += owns;
    return block + (rec - old);
}

// True when the record's text ends inside the record: its last byte zero, or its last 2-byte unit
// for kind 9.
bool endsInRecord(const unsigned char* rec) {
    const size_t recLength = (static_cast<size_t>(rec[3]) << 8) | rec[4];
    if (rec[2] == 9)
        return recLength >= kRecordHeader + 2 && recLength % 2 == 0 && rec[recLength - 1] == 0 &&
               rec[recLength - 2] == 0;
    return recLength > kRecordHeader && rec[recLength - 1] == 0;
}

// The position's part of the text key, which repeats every 256 bytes.
struct PositionKeys {
    uint8_t key[256];
    constexpr PositionKeys() : key() {
        for (unsigned i = 0; i < 256; ++i)
            key[i] = static_cast<uint8_t>(xmf::textKey(i, 0) ^ xmf::textKey(0, 0));
    }
};
constexpr PositionKeys kPositionKeys;
static_assert((kPositionKeys.key[200] ^ xmf::textKey(0, 777)) == xmf::textKey(200, 777),
              "the key splits into its position's part and its length's");

// Byte masks of the last part: 16 bytes kept, then 16 left alone.
constexpr uint8_t kTailMask[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                   0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

uint64_t load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// xmf::scrambleText by 16 bytes at a time; up to 15 bytes past the text are read and written
// back unchanged, which the block's slack allows.
void unscramble(unsigned char* text, size_t count, unsigned recordLength) {
    const uint64_t lengthKey = 0x0101010101010101ull * xmf::textKey(0, recordLength);
    size_t i = 0;
    auto apply = [&](uint64_t mask0, uint64_t mask1) {
        const uint8_t* keys = kPositionKeys.key + (i & 255);
        uint64_t word[2];
        std::memcpy(word, text + i, sizeof word);
        word[0] ^= (load64(keys) ^ lengthKey) & mask0;
        word[1] ^= (load64(keys + 8) ^ lengthKey) & mask1;
        std::memcpy(text + i, word, sizeof word);
    };
    for (; i + 16 <= count; i += 16)
        apply(~uint64_t{0}, ~uint64_t{0});
    if (i < count) {
        const uint8_t* mask = kTailMask + 16 - (count - i);
        apply(load64(mask), load64(mask + 8));
    }
}

// The text of a record, unscrambled on its first fetch.
char* found(unsigned char* rec, int* length) {
    int kind = rec[2];
    size_t recLength = (static_cast<size_t>(rec[3]) << 8) | rec[4];
    size_t text = recLength - kRecordHeader;
    if (length) {
        if (kind == 1 || kind == 7)
            *length = static_cast<int>(text);
        else if (kind == 9)
            *length = static_cast<int>(text / 2);
        else
            *length = text > 0 ? static_cast<int>(text - 1) : 0;
    }
    if (kind != 7 && kind != 9 && !(rec[0] & kUnscrambled)) {
        unscramble(rec + kRecordHeader, text, static_cast<unsigned>(recLength));
        rec[0] = static_cast<unsigned char>(rec[0] | kUnscrambled);
    }
    return reinterpret_cast<char*>(rec + kRecordHeader);
}

uint32_t bigEndian16(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) << 8 | p[1];
}

// The first of the block's records (at most I8, within the block) numbered `number`, or null.
// The records it passes take their free slots, slot 0 being that of number `firstOfSlots`.
[[gnu::noinline]] unsigned char* walkTo(const RecordEntry& entry, int number,
                                        uint32_t firstOfSlots) {
    unsigned char* block = entry.block;
    const size_t blockLength = entry.length;
    size_t pos = 0;
    for (int32_t i = 0; i < gCat.i8 && pos + kRecordHeader <= blockLength; ++i) {
        const size_t recLength = bigEndian16(block + pos + 3);
        if (recLength < kRecordHeader || pos + recLength > blockLength)
            break;
        const uint32_t at = bigEndian16(block + pos) & 0x7FFFu;
        if (at == static_cast<uint32_t>(number))
            return block + pos;
        const uint32_t slot = at - firstOfSlots;
        if (slot < entry.slotCount && entry.slots[slot] == 0)
            entry.slots[slot] = static_cast<uint32_t>(pos) | at << 16;
        pos = (pos + recLength + 1) & ~size_t{1}; // pos is even
    }
    return nullptr;
}

// Reports error `code` and gives "" with length 0.
[[gnu::cold, gnu::noinline]] char* refused(int code, int module, int number, int* length) {
    if (code == 18)
        report(18, module);
    else
        report(code, module, number);
    if (length)
        *length = 0;
    return emptyText();
}

[[gnu::noinline]] char* fetch(int module, int number, int* length) {
    if (length)
        *length = 0;
    if (!gCat.open) // nothing was read: there are no tables to look in
        return refused(16, module, number, length);
    if (number == 0)
        return nullptr;
    if (number == -1)
        return emptyText();
    if (module < 0 || module >= gCat.i6)
        return refused(18, module, number, length);
    const ModuleEntry& mod = gCat.modules[module];
    if (number <= 0 || number > mod.count)
        return refused(7, module, number, length);
    // Block (number - 1) / I8 of the module, and the slot within it.
    uint32_t n = static_cast<uint32_t>(number - 1);
    uint32_t blockOfModule = blockOf(n);
    uint32_t slot = n - blockOfModule * static_cast<uint32_t>(gCat.i8);
    size_t index = static_cast<size_t>(mod.first) + blockOfModule;
    if (index >= static_cast<size_t>(gCat.i9))
        return refused(7, module, number, length);
    if (!gCat.records[index].block && (!loadBlock(index, module, number) || !gCat.open))
        return emptyText();

    RecordEntry& entry = gCat.records[index];
    unsigned char* rec = nullptr;
    bool takesSlot = false;
    if (slot < entry.slotCount) {
        const uint32_t at = entry.slots[slot];
        if (((at >> 16) & 0x7FFF) == static_cast<uint32_t>(number))
            rec = entry.block + (at & 0xFFFF);
        takesSlot = rec || at == 0;
    }
    // Not in its slot yet, or the slot holds another number (a catalog whose blocks hold
    // numbers of other ranges): the walk finds it, and it takes its slot when that is free.
    if (!rec && !(rec = walkTo(entry, number, n - slot + 1)))
        return refused(7, module, number, length);
    char* text = found(rec, length);
    if (entry.inPlace && !endsInRecord(rec)) {
        rec = copyOut(index, rec);
        if (!rec) {
            if (length)
                *length = 0;
            return emptyText();
        }
        text = reinterpret_cast<char*>(rec + kRecordHeader);
    }
    if (takesSlot)
        entry.slots[slot] = static_cast<uint32_t>(rec - entry.block) |
                            static_cast<uint32_t>(number) << 16 | kSlotFetched;
    return text;
}

} // namespace

void xmf_set_platform_init(XmfPlatformInit init) {
    gCat.platformInit = init;
}

int xmf_open(const char* path, XmfErrorHandler handler) {
    if (gCat.open)
        xmf_close();
    gCat.handler = handler ? handler : xmf_default_error_handler;

    gCat.hooks = XmfPlatform{};
    (gCat.platformInit ? gCat.platformInit : xmf_init_platform)(&gCat.hooks);
    const uint16_t probe = 0x1234;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    if (xmf_init_byte_order(&gCat.hooks, first) != 0) {
        report(17);
        return -1;
    }
    gCat.swapping = first != 0x34;

    gCat.file = gCat.hooks.open(path);
    if (!gCat.file) {
        report(1, 0, 0, path);
        return -1;
    }
    auto fail = [](int code, long a = 0, const char* p = nullptr) {
        // The handler sees the catalog as it is; only then is it released.
        report(code, a, 0, p);
        releaseAll();
        return -1;
    };

    // Trailer: length of the data block, then the scrambled signature.
    long size = -1;
    if (gCat.hooks.seek(gCat.file, 0, SEEK_END) == 0)
        size = gCat.hooks.tell(gCat.file);
    int32_t dataLength = 0;
    unsigned char sig[3] = {};
    if (size < 7 || gCat.hooks.seek(gCat.file, size - 7, SEEK_SET) != 0 || !read32(&dataLength) ||
        gCat.hooks.read(sig, 1, 3, gCat.file) != 3)
        return fail(4, 0, path);
    for (int i = 0; i < 3; ++i)
        if (xmf::scrambleSignatureByte(sig[i], i) != static_cast<uint8_t>(xmf::kSignature[i]))
            return fail(4, 0, path);
    if (dataLength <= 0 || dataLength > size - 7)
        return fail(4, 0, path);
    gCat.dataStart = size - 7 - dataLength;
    gCat.dataLength = dataLength;

    // Header.
    char texts[kHeaderTexts];
    uint16_t version = 0;
    int32_t iv[16];
    if (!seekData(0) || gCat.hooks.read(texts, 1, kHeaderTexts, gCat.file) != kHeaderTexts ||
        !read16(&version) || readItems(iv, 4, 16) != 16)
        return fail(11);
    if (version != 1)
        return fail(15);
    std::memcpy(gCat.text3, texts + 83 + 21, 21);
    std::memcpy(gCat.text4, texts + 83 + 21 + 21, 9);
    gCat.i1 = iv[1];
    gCat.i3 = iv[3];
    gCat.i4 = iv[4];
    gCat.i7 = iv[7];
    gCat.i8 = iv[8];
    gCat.i10 = iv[10];
    gCat.i12 = iv[12];
    gCat.i14 = iv[14];
    if (iv[6] < 0 || iv[9] < 0 || iv[8] <= 0)
        return fail(15);
    gCat.perBlockReciprocal = gCat.i8 <= 65536
                                  ? ((uint64_t{1} << 32) + static_cast<uint64_t>(gCat.i8) - 1) /
                                        static_cast<uint64_t>(gCat.i8)
                                  : 0;

    // Character classes and alphabetic mode.
    uint16_t classes[256][3];
    if (!seekData(gCat.i1) || readItems(classes, 2, 256 * 3) != 256 * 3)
        return fail(2, 0, path);
    for (int c = 0; c < 256; ++c) {
        gCat.ctype[c][0] = classes[c][0];
        gCat.ctype[c][1] = classes[c][1];
        gCat.ctype3[c] = static_cast<unsigned char>(classes[c][2]);
    }
    uint16_t mode;
    if (!read16(&mode))
        return fail(3, 0, path);
    if (mode >= 1 && mode <= 3)
        gCat.alphaMode = mode;

    // Tables that cannot fit the data block would be short reads: refuse them before asking
    // for the memory.
    long long tableEnd = static_cast<long long>(gCat.i7) + 6LL * iv[6];
    if (gCat.i7 < 0 || tableEnd > dataLength)
        return fail(12);
    if (tableEnd + 8LL * iv[9] > dataLength)
        return fail(13);
    gCat.i6 = iv[6];
    gCat.i9 = iv[9];
    {
        Tables t;
        if (!allocateTables(t))
            return fail(14, static_cast<long>(gCat.i6 + gCat.i9) * 8);
        useTables(t);
    }

    // Checksum: exclusive or of the data block's first 128 32-bit words.
    int32_t words[kChecksumWords] = {};
    uint32_t checksum = 0;
    if (seekData(0)) {
        size_t got = readItems(words, 4, kChecksumWords);
        for (size_t i = 0; i < got; ++i)
            checksum ^= static_cast<uint32_t>(words[i]);
    }

    if (int error = readTables(gCat.tables))
        return fail(error);
    // The platform's hooks would read blocks from the file's image: they are taken from it.
    if (!gCat.swapping && xmf_platform_file_hooks(&gCat.hooks) && blocksApart())
        gCat.image = xmf_file_image(gCat.file, &gCat.imageSize);
    // Without a budget, the first blocks' storage is ready before the first fetch: blocks that
    // do not overlap take at most this, their slots at most the first part.
    if (gCat.i14 == -1 && gCat.i9 > 0) {
        const size_t slots =
            static_cast<size_t>(gCat.dataLength) / 2 + 24 * static_cast<size_t>(gCat.i9);
        addChunk(
            std::min(kChunkSize, slots + (gCat.image ? 0 : static_cast<size_t>(gCat.dataLength))));
    }

    gCat.loadedBytes = 0;
    gCat.pinned.clear();
    gCat.open = true;
    return static_cast<int>(checksum);
}

char* xmf_get_message(int module, int number, int* length) {
    // A text given before, without its length: no checks left to make. A block not loaded has
    // no slots.
    if (!length && gCat.open && number > 0 &&
        static_cast<unsigned>(module) < static_cast<unsigned>(gCat.i6)) {
        const ModuleEntry& mod = gCat.modules[module];
        if (number <= mod.count) {
            const uint32_t n = static_cast<uint32_t>(number - 1);
            const uint32_t blockOfModule = blockOf(n);
            const size_t index = static_cast<size_t>(mod.first) + blockOfModule;
            if (index < static_cast<size_t>(gCat.i9)) {
                const RecordEntry& entry = gCat.records[index];
                const uint32_t slot = n - blockOfModule * static_cast<uint32_t>(gCat.i8);
                if (slot < entry.slotCount) {
                    const uint32_t at = entry.slots[slot];
                    if ((at >> 16) == (static_cast<uint32_t>(number) | (kSlotFetched >> 16)))
                        return reinterpret_cast<char*>(entry.block + (at & 0xFFFF) + kRecordHeader);
                }
            }
        }
    }
    return fetch(module, number, length);
}

void xmf_close() {
    if (gCat.open)
        releaseAll();
}

void xmf_default_error_handler(const char* text) {
    std::fputs(text, stdout);
    std::fputs("\n\n", stdout);
    std::fflush(stdout);
    xmf_close();
    std::exit(1);
}
