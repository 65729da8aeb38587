// fuzz-libs: brix
// Arbitrary formats into a buffer of exactly the given size, with arguments of the types the
// formatter asks for. The text must stay inside the buffer, end in a NUL, and be the start of
// what a large buffer gets. And a real directive drawn from the input (flags, width, precision,
// conversion, value) must give what the system's snprintf gives.
#include "xmf_format.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Values drawn from the input bytes after the format, the same sequence on every replay.
class FuzzSource final : public XmfArgSource {
public:
    FuzzSource(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

    void rewind() { mAt = 0; }

    XmfArgValue next(XmfArgKind kind) override {
        XmfArgValue v{};
        switch (kind) {
        case XmfArgKind::Int:
            v.i = static_cast<int32_t>(take(4));
            break;
        case XmfArgKind::Long:
            v.i = static_cast<long>(take(8));
            break;
        case XmfArgKind::Unsigned:
            v.u = static_cast<uint32_t>(take(4));
            break;
        case XmfArgKind::UnsignedLong:
            v.u = static_cast<unsigned long>(take(8));
            break;
        case XmfArgKind::Double: {
            uint64_t bits = take(8);
            std::memcpy(&v.d, &bits, sizeof v.d);
            break;
        }
        case XmfArgKind::String:
            v.s = text(take(1));
            break;
        case XmfArgKind::Pointer:
            v.p = reinterpret_cast<const void*>(take(8));
            break;
        case XmfArgKind::IntPointer:
            v.pi = &mInt;
            break;
        case XmfArgKind::ShortPointer:
            v.ps = &mShort;
            break;
        case XmfArgKind::LongPointer:
            v.pl = &mLong;
            break;
        }
        return v;
    }

private:
    uint64_t take(size_t n) {
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i)
            v = v << 8 | (mAt < mSize ? mData[mAt++] : 0);
        return v;
    }

    const char* text(uint64_t pick) {
        static const std::string texts[] = {"", "a", "text with blanks", std::string(5000, 'x'),
                                            "\x82\xa0\x82\xa2"};
        if (pick == 0xff)
            return nullptr;
        return texts[pick % (sizeof texts / sizeof texts[0])].c_str();
    }

    const uint8_t* mData;
    size_t mSize;
    size_t mAt = 0;
    int mInt = 0;
    short mShort = 0;
    long mLong = 0;
};

// Gives one double, then nothing.
class OneReal final : public XmfArgSource {
public:
    explicit OneReal(double v) : mValue(v) {}
    XmfArgValue next(XmfArgKind) override {
        XmfArgValue v{};
        v.d = mValue;
        return v;
    }

private:
    double mValue;
};

// The first 12 bytes as a real directive and its value, formatted both ways.
void compareReal(const uint8_t* data, size_t size) {
    if (size < 12)
        return;
    static const char kConv[] = {'f', 'e', 'E', 'g', 'G'};
    char format[32];
    char* f = format;
    *f++ = '%';
    for (int bit = 0; bit < 5; ++bit)
        if (data[0] & (1 << bit))
            *f++ = "-+ #0"[bit];
    int width = data[1] % 40;
    int precision = data[2] % 64 - 1; // -1: none
    f += std::snprintf(f, 20, "%d", width);
    if (precision >= 0)
        f += std::snprintf(f, 8, ".%d", precision);
    *f++ = kConv[data[3] % 5];
    *f = '\0';
    double value;
    std::memcpy(&value, data + 4, sizeof value);
    char mine[512], theirs[512];
    OneReal arg(value);
    int n = xmfFormat(mine, sizeof mine, format, arg);
    int m = std::snprintf(theirs, sizeof theirs, format, value);
    if (n != m || std::strcmp(mine, theirs) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    compareReal(data, size);
    if (size < 2)
        return 0;
    size_t bufferSize = (data[0] | data[1] << 8) % 4097;
    data += 2;
    size -= 2;
    // The format runs to the first NUL; the arguments come after it.
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    size_t formatLength = end ? static_cast<size_t>(end - data) : size;
    std::string format(reinterpret_cast<const char*>(data), formatLength);
    size_t argsAt = end ? formatLength + 1 : size;
    FuzzSource args(data + argsAt, size - argsAt);

    std::vector<char> out(bufferSize);
    bool cut = false;
    int n = xmfFormat(bufferSize ? out.data() : nullptr, bufferSize, format.c_str(), args, &cut);
    if (n < -1 || (bufferSize == 0 && n > 0) ||
        (bufferSize && static_cast<size_t>(n + 1) > bufferSize))
        std::abort();
    if (bufferSize && n >= 0 && out[static_cast<size_t>(n)] != '\0')
        std::abort();
    if (n == -1 && bufferSize && out[0] != '\0')
        std::abort();

    // The same arguments into a large buffer: the bounded text is its start.
    if (n > 0) {
        constexpr size_t kLarge = 1 << 16;
        std::vector<char> whole(kLarge);
        args.rewind();
        bool wholeCut = false;
        int m = xmfFormat(whole.data(), kLarge, format.c_str(), args, &wholeCut);
        if (m < n || std::memcmp(whole.data(), out.data(), static_cast<size_t>(n)) != 0)
            std::abort();
        if (!wholeCut && !cut && m != n)
            std::abort();
    }
    return 0;
}
