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

struct ModuleEntry {
    uint16_t count = 0;
    uint32_t first = 0;
    // Texts already fetched, for the quick path: by block of the module, I8 of them, each
    // block's made on the first fetch there; dropped with any block.
    std::unique_ptr<std::unique_ptr<char*[]>[]> fetched;
};

struct RecordEntry {
    uint16_t flags = 0;
    uint16_t length = 0;
    uint32_t offset = 0;
    unsigned char* block = nullptr; // when loaded
    // The first record of each slot (number - 1) % I8: its offset in the low 16 bits, its
    // number above; 0 for none. In the block's allocation, so the texts it leads to are known
    // only while the block is loaded.
    uint32_t* slots = nullptr;
    uint32_t slotCount = 0;

    void takeBlock(RecordEntry& from) {
        block = from.block;
        slots = from.slots;
        slotCount = from.slotCount;
        flags |= kLoaded;
        from.block = nullptr;
        from.slots = nullptr;
        from.slotCount = 0;
    }
    void dropBlock() {
        std::free(block);
        block = nullptr;
        slots = nullptr;
        slotCount = 0;
        flags = static_cast<uint16_t>(flags & ~kLoaded);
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
    long dataStart = 0;
    long dataLength = 0;
    char text3[22] = {};
    char text4[10] = {};
    int32_t i1 = 0, i3 = 0, i4 = 0, i6 = 0, i7 = 0, i8 = 0, i9 = 0, i10 = 0, i12 = 0, i14 = 0;
    uint64_t perBlockReciprocal = 0; // ceil(2^32 / I8) when I8 <= 65536, for quick division
    uint16_t ctype[256][2] = {};
    unsigned char ctype3[256] = {};
    int alphaMode = 1;
    std::unique_ptr<ModuleEntry[]> modules;
    std::unique_ptr<RecordEntry[]> records;
    long loadedBytes = 0;
    std::vector<PinnedNode> pinned;
};

XmfCatalog gCat;
char gEmpty[1];

// Block of its module and slot within the block of message number n + 1: n / I8 and n % I8,
// without a division when the reciprocal is known.
uint32_t blockOf(uint32_t n) {
    return gCat.perBlockReciprocal ? static_cast<uint32_t>((n * gCat.perBlockReciprocal) >> 32)
                                   : n / static_cast<uint32_t>(gCat.i8);
}
uint32_t slotOf(uint32_t n) {
    return n - blockOf(n) * static_cast<uint32_t>(gCat.i8);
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

[[gnu::noinline]] void report(int code, long a = 0, long b = 0, const char* path = nullptr) {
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

// Reads the module and the record table at I7 into fresh arrays, both in one read; gives 0, or
// the error code of the first table that is short.
int readTables(std::unique_ptr<ModuleEntry[]>& modules, std::unique_ptr<RecordEntry[]>& records) {
    const size_t moduleBytes = 6 * static_cast<size_t>(gCat.i6);
    const size_t bytes = moduleBytes + 8 * static_cast<size_t>(gCat.i9);
    std::unique_ptr<unsigned char[]> raw(new (std::nothrow) unsigned char[bytes + 1]);
    if (!raw)
        return 14;
    if (!seekData(gCat.i7))
        return 12;
    size_t got = bytes ? gCat.hooks.read(raw.get(), 1, bytes, gCat.file) : 0;
    if (got < moduleBytes)
        return 12;
    if (got < bytes)
        return 13;
    const unsigned char* p = raw.get();
    for (int32_t i = 0; i < gCat.i6; ++i, p += 6) {
        modules[i].count = fileValue<uint16_t>(p);
        modules[i].first = static_cast<uint32_t>(fileValue<int32_t>(p + 2));
    }
    for (int32_t i = 0; i < gCat.i9; ++i, p += 8) {
        RecordEntry& r = records[i];
        r.flags = static_cast<uint16_t>(fileValue<uint16_t>(p) & ~kLoaded);
        r.length = fileValue<uint16_t>(p + 2);
        r.offset = static_cast<uint32_t>(fileValue<int32_t>(p + 4));
        r.block = nullptr;
        r.slots = nullptr;
        r.slotCount = 0;
    }
    return 0;
}

bool allocateTables(std::unique_ptr<ModuleEntry[]>& modules,
                    std::unique_ptr<RecordEntry[]>& records) {
    modules.reset(new (std::nothrow) ModuleEntry[static_cast<size_t>(gCat.i6) + 1]);
    records.reset(new (std::nothrow) RecordEntry[static_cast<size_t>(gCat.i9) + 1]);
    return modules && records;
}

void freeBlocks() {
    if (gCat.records)
        for (int32_t i = 0; i < gCat.i9; ++i)
            gCat.records[i].dropBlock();
    gCat.pinned.clear();
}

void releaseAll() {
    freeBlocks();
    gCat.modules.reset();
    gCat.records.reset();
    if (gCat.file)
        gCat.hooks.close(gCat.file);
    gCat.file = nullptr;
    gCat.open = false;
    gCat.i6 = gCat.i9 = 0;
    gCat.loadedBytes = 0;
}

// Drops every loaded block that is not pinned, re-reads the tables and puts the blocks still
// held back into them.
void flushUnpinned() {
    for (int32_t m = 0; m < gCat.i6; ++m)
        gCat.modules[m].fetched.reset();
    RecordEntry* rec = gCat.records.get();
    for (int32_t i = 0; i < gCat.i9 && (rec[i].flags & kInUse); ++i) {
        if (rec[i].block && !(rec[i].flags & kPinned))
            rec[i].dropBlock();
    }
    std::unique_ptr<ModuleEntry[]> modules;
    std::unique_ptr<RecordEntry[]> records;
    int error = allocateTables(modules, records) ? readTables(modules, records) : 14;
    if (error == 0) {
        for (const PinnedNode& node : gCat.pinned)
            if (rec[node.index].block == node.block)
                records[node.index].takeBlock(rec[node.index]);
        // Blocks past the first entry not in use are kept too, never lost.
        for (int32_t i = 0; i < gCat.i9; ++i)
            if (rec[i].block)
                records[i].takeBlock(rec[i]);
        gCat.modules = std::move(modules);
        gCat.records = std::move(records);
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

// Loads block `index` for message module:number; false after reporting an error.
bool loadBlock(size_t index, int module, int number) {
    size_t length = gCat.records[index].length;
    if (gCat.i14 != -1) {
        gCat.loadedBytes += static_cast<long>(length);
        if (gCat.loadedBytes >= gCat.i14) {
            flushUnpinned();
            if (!gCat.open)
                return false;
            gCat.loadedBytes += static_cast<long>(length);
        }
    }
    auto fail = [&](int code, unsigned char* block) {
        std::free(block);
        if (gCat.i14 != -1)
            gCat.loadedBytes -= static_cast<long>(length);
        report(code, module, number);
        return false;
    };
    if (length == 0) // a range of numbers without messages
        return fail(7, nullptr);
    RecordEntry& entry = gCat.records[index];
    // Two zero bytes after the block end every text, of bytes or 2-byte units; the slots
    // follow.
    size_t slotsAt = (length + 2 + 3) & ~size_t{3};
    uint32_t slotCount =
        static_cast<uint32_t>(std::min<size_t>(static_cast<size_t>(gCat.i8), length / 8 + 1));
    size_t bytes = slotsAt + 4 * static_cast<size_t>(slotCount);
    auto* block = static_cast<unsigned char*>(std::malloc(bytes));
    if (block) {
        // The read fills the texts; the zeros after them and the slots are set here.
        std::memset(block + length, 0, slotsAt - length);
        std::memset(block + slotsAt, 0, bytes - slotsAt);
    }
    if (!block) {
        if (gCat.i14 != -1)
            gCat.loadedBytes -= static_cast<long>(length);
        report(14, static_cast<long>(bytes));
        return false;
    }
    if (length < kRecordHeader || !seekData(static_cast<long>(entry.offset)) ||
        gCat.hooks.read(block, 1, kRecordHeader, gCat.file) != kRecordHeader)
        return fail(10, block);
    size_t rest = length - kRecordHeader;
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
        return fail(6, block);
    RecordEntry& loaded = gCat.records[index];
    loaded.block = block;
    loaded.slots = reinterpret_cast<uint32_t*>(block + slotsAt);
    loaded.slotCount = slotCount;
    loaded.flags |= kLoaded;
    size_t pos = 0;
    for (int32_t i = 0; i < gCat.i8 && pos + kRecordHeader <= length; ++i) {
        const unsigned char* rec = block + pos;
        unsigned recNumber = static_cast<unsigned>(((rec[0] & 0x7f) << 8) | rec[1]);
        size_t recLength = (static_cast<size_t>(rec[3]) << 8) | rec[4];
        if (recLength < kRecordHeader || pos + recLength > length)
            break;
        if (recNumber > 0) {
            size_t slot = slotOf(recNumber - 1);
            if (slot < slotCount && loaded.slots[slot] == 0)
                loaded.slots[slot] = static_cast<uint32_t>(pos) | recNumber << 16;
        }
        pos += recLength + (recLength & 1);
    }
    if (loaded.flags & kPinned)
        gCat.pinned.push_back({index, block});
    return true;
}

// Keeps a fetched text for the quick path; its module's list of blocks and the block's texts
// are made when first needed.
char* remember(int module, int number, char* text) {
    ModuleEntry& mod = gCat.modules[module];
    const uint32_t n = static_cast<uint32_t>(number - 1);
    const uint32_t perBlock = static_cast<uint32_t>(gCat.i8);
    if (!mod.fetched)
        mod.fetched.reset(new (std::nothrow)
                              std::unique_ptr<char*[]>[(mod.count + perBlock - 1) / perBlock]);
    if (!mod.fetched)
        return text;
    std::unique_ptr<char*[]>& texts = mod.fetched[blockOf(n)];
    // A slot of the module's numbers lies below its count, whatever the header says a block
    // holds.
    const uint32_t slots = std::min<uint32_t>(perBlock, mod.count);
    if (!texts)
        texts.reset(new (std::nothrow) char*[slots]());
    if (texts && slotOf(n) < slots)
        texts[slotOf(n)] = text;
    return text;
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
        xmf::scrambleText(rec + kRecordHeader, text, static_cast<unsigned>(recLength));
        rec[0] = static_cast<unsigned char>(rec[0] | kUnscrambled);
    }
    return reinterpret_cast<char*>(rec + kRecordHeader);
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
    if (!allocateTables(gCat.modules, gCat.records))
        return fail(14, static_cast<long>(gCat.i6 + gCat.i9) * 8);

    // Checksum: exclusive or of the data block's first 128 32-bit words.
    int32_t words[kChecksumWords] = {};
    uint32_t checksum = 0;
    if (seekData(0)) {
        size_t got = readItems(words, 4, kChecksumWords);
        for (size_t i = 0; i < got; ++i)
            checksum ^= static_cast<uint32_t>(words[i]);
    }

    if (int error = readTables(gCat.modules, gCat.records))
        return fail(error, error == 14 ? static_cast<long>(tableEnd - gCat.i7 + 8LL * iv[9]) : 0);

    gCat.loadedBytes = 0;
    gCat.pinned.clear();
    gCat.open = true;
    return static_cast<int>(checksum);
}

namespace {

[[gnu::noinline]] char* fetch(int module, int number, int* length) {
    if (length)
        *length = 0;
    if (!gCat.open) {
        // Nothing was read: there are no tables to look in.
        report(16, module, number);
        return emptyText();
    }
    if (number == 0)
        return nullptr;
    if (number == -1)
        return emptyText();
    if (module < 0 || module >= gCat.i6) {
        report(18, module);
        return emptyText();
    }
    const ModuleEntry& mod = gCat.modules[module];
    if (number <= 0 || number > mod.count) {
        report(7, module, number);
        return emptyText();
    }
    // Block (number - 1) / I8 of the module, and the slot within it.
    uint32_t n = static_cast<uint32_t>(number - 1);
    uint32_t blockOfModule = blockOf(n);
    uint32_t slot = n - blockOfModule * static_cast<uint32_t>(gCat.i8);
    size_t index = static_cast<size_t>(mod.first) + blockOfModule;
    if (index >= static_cast<size_t>(gCat.i9)) {
        report(7, module, number);
        return emptyText();
    }
    if (!gCat.records[index].block && (!loadBlock(index, module, number) || !gCat.open))
        return emptyText();

    const RecordEntry& entry = gCat.records[index];
    unsigned char* block = entry.block;
    // The slot names the first record of its slot; another number there means a catalog whose
    // blocks hold numbers of other ranges, which the walk finds.
    if (slot < entry.slotCount) {
        uint32_t at = entry.slots[slot];
        if ((at >> 16) == static_cast<uint32_t>(number))
            return remember(module, number, found(block + (at & 0xFFFF), length));
    }
    auto numberAt = [block](size_t pos) { return ((block[pos] & 0x7f) << 8) | block[pos + 1]; };
    size_t blockLength = entry.length;
    size_t pos = 0;
    for (int32_t i = 0; i < gCat.i8 && pos + kRecordHeader <= blockLength; ++i) {
        size_t recLength = (static_cast<size_t>(block[pos + 3]) << 8) | block[pos + 4];
        if (recLength < kRecordHeader || pos + recLength > blockLength)
            break;
        if (numberAt(pos) == number)
            return remember(module, number, found(block + pos, length));
        pos += recLength + (recLength & 1);
    }
    report(7, module, number);
    if (length)
        *length = 0;
    return emptyText();
}

} // namespace

char* xmf_get_message(int module, int number, int* length) {
    // A text fetched before, without its length: no checks left to make.
    if (!length && gCat.open && module >= 0 && module < gCat.i6 && number > 0) {
        const ModuleEntry& mod = gCat.modules[module];
        if (mod.fetched && number <= mod.count) {
            const uint32_t n = static_cast<uint32_t>(number - 1);
            const uint32_t blockOfModule = blockOf(n);
            if (const std::unique_ptr<char*[]>& texts = mod.fetched[blockOfModule])
                if (char* text = texts[n - blockOfModule * static_cast<uint32_t>(gCat.i8)])
                    return text;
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
