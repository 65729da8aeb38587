// Positional formatter: printf with the numbered directives of POSIX printf ("%2$s",
// "%1$*2$d"). The first pass types every argument, the second formats directive by directive into
// a bounded output, so no width, precision or text can run past it.
#include "xmf_format.h"
#include "xmf.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Inline slots for the usual few entries, heap storage beyond them.
template <class T, size_t N> class SmallArray {
public:
    SmallArray() = default;
    SmallArray(const SmallArray&) = delete;
    SmallArray& operator=(const SmallArray&) = delete;

    // A new last entry, made in place; the caller sets what it reads.
    T& add() {
        if (mSize == mCapacity)
            reserve(mCapacity * 2);
        return data()[mSize++];
    }
    void resize(size_t n, const T& value) {
        reserve(n);
        std::fill(data(), data() + n, value);
        mSize = n;
    }
    T& operator[](size_t i) { return data()[i]; }
    size_t size() const { return mSize; }

private:
    T* data() { return mHeap ? mHeap.get() : mInline; }
    void reserve(size_t n) {
        if (n <= mCapacity)
            return;
        auto heap = std::make_unique<T[]>(n);
        std::copy(data(), data() + mSize, heap.get());
        mHeap = std::move(heap);
        mCapacity = n;
    }

    T mInline[N];
    std::unique_ptr<T[]> mHeap;
    size_t mSize = 0;
    size_t mCapacity = N;
};

enum Flags : unsigned { kMinus = 1, kPlus = 2, kSpace = 4, kHash = 8, kZero = 16 };

// One directive: where it stands, what it says, and the argument numbers it takes. Written
// numbers: 0 for the next argument, N for argument N, and -1 for a star that is not there. Conv
// '%' stands for "%%".
struct Directive {
    const char* start; // its '%'
    const char* end;   // after its conversion character
    unsigned flags;
    long long argNo;
    long long widthStar;
    long long precStar;
    long long width;     // 0 when none
    long long precision; // -1 when none
    long long widthArg;
    long long precArg;
    long long valueArg;
    char length;
    char conv;
};

const char* readNumber(const char* p, long long& value) {
    value = 0;
    while (*p >= '0' && *p <= '9') {
        if (value < INT_MAX)
            value = value * 10 + (*p - '0');
        ++p;
    }
    value = std::min<long long>(value, INT_MAX);
    return p;
}

// "digits$": the argument number, or 0 with p unchanged when there is none. A number 0 gives -1.
const char* readArgNumber(const char* p, long long& number) {
    long long v = 0;
    const char* q = readNumber(p, v);
    if (q != p && *q == '$') {
        number = v > 0 ? v : -1;
        return q + 1;
    }
    number = 0;
    return p;
}

// Reads the directive at d.start; false for an invalid one.
bool parseDirective(Directive& d) {
    const char* p = d.start + 1;
    d.flags = 0;
    d.widthStar = d.precStar = -1;
    d.width = 0;
    d.precision = -1;
    d.length = 0;
    p = readArgNumber(p, d.argNo);
    if (d.argNo < 0)
        return false;
    for (;; ++p) {
        switch (*p) {
        case '-':
            d.flags |= kMinus;
            continue;
        case '+':
            d.flags |= kPlus;
            continue;
        case ' ':
            d.flags |= kSpace;
            continue;
        case '#':
            d.flags |= kHash;
            continue;
        case '0':
            d.flags |= kZero;
            continue;
        default:
            break;
        }
        break;
    }
    if (*p == '*') {
        p = readArgNumber(p + 1, d.widthStar);
        if (d.widthStar < 0)
            return false;
    } else if (*p >= '1' && *p <= '9') {
        p = readNumber(p, d.width);
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            p = readArgNumber(p + 1, d.precStar);
            if (d.precStar < 0)
                return false;
        } else {
            p = readNumber(p, d.precision);
        }
    }
    if (*p == 'h' || *p == 'l' || *p == 'L')
        d.length = *p++;
    switch (*p) {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
    case 'p':
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
    case 'c':
    case 's':
    case 'n':
        d.conv = *p;
        d.end = p + 1;
        return true;
    default:
        return false;
    }
}

XmfArgKind kindOf(const Directive& d) {
    switch (d.conv) {
    case 'd':
    case 'i':
        return d.length == 'l' ? XmfArgKind::Long : XmfArgKind::Int;
    case 'o':
    case 'u':
    case 'x':
    case 'X':
        return d.length == 'l' ? XmfArgKind::UnsignedLong : XmfArgKind::Unsigned;
    case 'p':
        return XmfArgKind::Pointer;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
        return XmfArgKind::Double;
    case 's':
        return XmfArgKind::String;
    case 'n':
        return d.length == 'h'   ? XmfArgKind::ShortPointer
               : d.length == 'l' ? XmfArgKind::LongPointer
                                 : XmfArgKind::IntPointer;
    default:
        return XmfArgKind::Int;
    }
}

// The argument numbers of one directive: its stars take their own number or the next one, the
// value its own number or the one after the previous directive's. An unnumbered star once a
// number has been seen makes the format invalid.
struct Numbering {
    long long next = 1;
    bool numbered = false;

    bool assign(Directive& d) {
        if (d.argNo > 0)
            numbered = true;
        if (!star(d.widthStar, d.widthArg) || !star(d.precStar, d.precArg))
            return false;
        d.valueArg = d.argNo > 0 ? d.argNo : next;
        next = d.valueArg + 1;
        return true;
    }

private:
    bool star(long long written, long long& arg) {
        arg = written;
        if (written > 0)
            numbered = true;
        else if (written == 0) {
            if (numbered)
                return false;
            arg = next++;
        }
        return true;
    }
};

struct Slot {
    XmfArgKind kind;
    bool taken;
    XmfArgValue value;
};

// Bounded output: keeps room for the NUL, drops what does not fit.
class Output {
public:
    Output(char* out, size_t size) : mOut(size ? out : nullptr), mRoom(size ? size - 1 : 0) {}

    void put(const char* text, size_t n) {
        size_t k = std::min(n, mRoom - mLength);
        if (k)
            std::memcpy(mOut + mLength, text, k);
        mLength += k;
        mCut |= k < n;
    }
    void fill(char ch, unsigned long long n) {
        size_t k = static_cast<size_t>(std::min<unsigned long long>(n, mRoom - mLength));
        if (k)
            std::memset(mOut + mLength, ch, k);
        mLength += k;
        mCut |= k < n;
    }
    size_t length() const { return mLength; }
    bool cut() const { return mCut; }
    void finish() {
        if (mOut)
            mOut[mLength] = '\0';
    }

private:
    char* mOut;
    size_t mRoom;
    size_t mLength = 0;
    bool mCut = false;
};

unsigned long long padding(long long width, unsigned long long used) {
    auto w = static_cast<unsigned long long>(width);
    return w > used ? w - used : 0;
}

// A text with blank padding to the width (the 0 flag does not apply).
void emitPadded(Output& out, const Directive& s, const char* text, size_t n) {
    unsigned long long pad = padding(s.width, n);
    if (!(s.flags & kMinus))
        out.fill(' ', pad);
    out.put(text, n);
    if (s.flags & kMinus)
        out.fill(' ', pad);
}

// Writes the digits of v backwards from end; gives the first.
template <unsigned Base> char* toDigits(char* end, unsigned long long v, const char* set) {
    do {
        *--end = set[v % Base];
        v /= Base;
    } while (v);
    return end;
}

// Decimal digits two at a time.
template <> char* toDigits<10>(char* end, unsigned long long v, const char*) {
    static const char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930"
                                 "31323334353637383940414243444546474849505152535455565758596061"
                                 "62636465666768697071727374757677787980818283848586878889909192"
                                 "93949596979899";
    while (v >= 100) {
        const unsigned pair = static_cast<unsigned>(v % 100) * 2;
        v /= 100;
        end -= 2;
        end[0] = kPairs[pair];
        end[1] = kPairs[pair + 1];
    }
    if (v >= 10) {
        const unsigned pair = static_cast<unsigned>(v) * 2;
        end -= 2;
        end[0] = kPairs[pair];
        end[1] = kPairs[pair + 1];
    } else {
        *--end = static_cast<char>('0' + v);
    }
    return end;
}

void emitInteger(Output& out, const Directive& s, unsigned long long magnitude, char sign,
                 const char* prefix) {
    char digits[24];
    char* end = digits + sizeof digits;
    if (magnitude != 0 || s.precision != 0) {
        switch (s.conv) {
        case 'o':
            end = toDigits<8>(end, magnitude, "01234567");
            break;
        case 'x':
        case 'p':
            end = toDigits<16>(end, magnitude, "0123456789abcdef");
            break;
        case 'X':
            end = toDigits<16>(end, magnitude, "0123456789ABCDEF");
            break;
        default:
            end = toDigits<10>(end, magnitude, "0123456789");
            break;
        }
    }
    size_t n = static_cast<size_t>(digits + sizeof digits - end);
    if (s.width == 0 && s.precision < 0 && !*prefix && !(s.conv == 'o' && (s.flags & kHash))) {
        // The usual plain number: its sign and digits in one piece.
        if (sign)
            *--end = sign;
        out.put(end, static_cast<size_t>(digits + sizeof digits - end));
        return;
    }
    unsigned long long zeros = s.precision > static_cast<long long>(n)
                                   ? static_cast<unsigned long long>(s.precision) - n
                                   : 0;
    if (s.conv == 'o' && (s.flags & kHash) && zeros == 0 && (n == 0 || *end != '0'))
        zeros = 1;
    size_t signLength = sign ? 1 : 0;
    size_t prefixLength = std::strlen(prefix);
    unsigned long long pad = padding(s.width, signLength + prefixLength + zeros + n);
    bool zeroPad = (s.flags & kZero) && !(s.flags & kMinus) && s.precision < 0;
    if (!(s.flags & kMinus) && !zeroPad)
        out.fill(' ', pad);
    out.put(&sign, signLength);
    out.put(prefix, prefixLength);
    out.fill('0', zeroPad ? zeros + pad : zeros);
    out.put(end, n);
    if (s.flags & kMinus)
        out.fill(' ', pad);
}

char signOf(const Directive& s, bool negative) {
    return negative ? '-' : (s.flags & kPlus) ? '+' : (s.flags & kSpace) ? ' ' : '\0';
}

// Digits after the point beyond which a double's exact expansion only adds zeros (1074 for the
// smallest subnormal), with a margin; larger precisions are formatted at this one and padded.
constexpr long long kFloatPrecisionCap = 1100;

// The digits of a finite value as the system's printf writes them with the directive's
// conversion, precision and sign flags (no "#"), converted directly; -1 when they do not fit.
int directDouble(char* body, size_t size, const Directive& s, int precision, double value) {
    char* p = body;
    if (!std::signbit(value) && (s.flags & (kPlus | kSpace)))
        *p++ = (s.flags & kPlus) ? '+' : ' ';
    std::chars_format form = std::chars_format::general;
    if (s.conv == 'f')
        form = std::chars_format::fixed;
    else if (s.conv == 'e' || s.conv == 'E')
        form = std::chars_format::scientific;
    std::to_chars_result r = std::to_chars(p, body + size - 1, value, form, precision);
    if (r.ec != std::errc())
        return -1;
    if (s.conv == 'E' || s.conv == 'G')
        for (char* c = p; c != r.ptr; ++c)
            if (*c == 'e')
                *c = 'E';
    *r.ptr = '\0';
    return static_cast<int>(r.ptr - body);
}

void emitDouble(Output& out, const Directive& s, double value) {
    long long precision = s.precision < 0 ? 6 : s.precision;
    int used = static_cast<int>(std::min(precision, kFloatPrecisionCap));
    char body[kFloatPrecisionCap + 400];
    bool finite = std::isfinite(value);
    int n = finite && !(s.flags & kHash) ? directDouble(body, sizeof body, s, used, value) : -1;
    if (n < 0) {
        char format[16];
        char* f = format;
        *f++ = '%';
        if (s.flags & kHash)
            *f++ = '#';
        if (s.flags & kPlus)
            *f++ = '+';
        if (s.flags & kSpace)
            *f++ = ' ';
        *f++ = '.';
        *f++ = '*';
        *f++ = s.conv;
        *f = '\0';
        n = std::snprintf(body, sizeof body, format, used, value);
    }
    if (n < 0)
        return;
    size_t length = std::min(static_cast<size_t>(n), sizeof body - 1);
    // Past the cap the exact digits are zeros: they go before the exponent, or at the end.
    unsigned long long extra = 0;
    size_t insert = length;
    bool keepsZeros = (s.conv != 'g' && s.conv != 'G') || (s.flags & kHash);
    if (finite && precision > used && keepsZeros) {
        extra = static_cast<unsigned long long>(precision - used);
        if (const char* e = std::strpbrk(body, "eE"))
            insert = static_cast<size_t>(e - body);
    }
    unsigned long long pad = padding(s.width, length + extra);
    bool zeroPad = (s.flags & kZero) && !(s.flags & kMinus) && finite;
    size_t signLength = (body[0] == '-' || body[0] == '+' || body[0] == ' ') ? 1 : 0;
    if (!(s.flags & kMinus) && !zeroPad)
        out.fill(' ', pad);
    out.put(body, signLength);
    if (zeroPad)
        out.fill('0', pad);
    out.put(body + signLength, insert - signLength);
    out.fill('0', extra);
    out.put(body + insert, length - insert);
    if (s.flags & kMinus)
        out.fill(' ', pad);
}

void emitString(Output& out, const Directive& s, const char* text) {
    if (!text)
        text = s.precision < 0 || s.precision >= 6 ? "(null)" : "";
    size_t n =
        s.precision < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(s.precision));
    emitPadded(out, s, text, n);
}

void emitDirective(Output& out, const Directive& s, const XmfArgValue& v) {
    switch (s.conv) {
    case 'd':
    case 'i': {
        long value = s.length == 'h' ? static_cast<short>(v.i) : v.i;
        unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
        emitInteger(out, s, magnitude, signOf(s, value < 0), "");
        break;
    }
    case 'o':
    case 'u':
    case 'x':
    case 'X': {
        unsigned long value = s.length == 'h' ? static_cast<unsigned short>(v.u) : v.u;
        const char* prefix = "";
        if ((s.flags & kHash) && value != 0 && s.conv != 'o' && s.conv != 'u')
            prefix = s.conv == 'x' ? "0x" : "0X";
        emitInteger(out, s, value, '\0', prefix);
        break;
    }
    case 'p':
        if (!v.p)
            emitPadded(out, s, "(nil)", 5);
        else
            emitInteger(out, s, reinterpret_cast<uintptr_t>(v.p), signOf(s, false), "0x");
        break;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
        emitDouble(out, s, v.d);
        break;
    case 'c': {
        char ch = static_cast<char>(v.i);
        emitPadded(out, s, &ch, 1);
        break;
    }
    case 's':
        emitString(out, s, v.s);
        break;
    case 'n': {
        long count = static_cast<long>(std::min<size_t>(out.length(), INT_MAX));
        if (s.length == 'h' && v.ps)
            *v.ps = static_cast<short>(count);
        else if (s.length == 'l' && v.pl)
            *v.pl = count;
        else if (s.length != 'h' && s.length != 'l' && v.pi)
            *v.pi = static_cast<int>(count);
        break;
    }
    default:
        break;
    }
}

// First pass: every directive read and numbered, then the type of every argument, then the
// arguments themselves in number order.
bool fetchArguments(const char* format, XmfArgSource& args, SmallArray<Directive, 16>& directives,
                    SmallArray<Slot, 16>& slots) {
    Numbering numbering;
    size_t count = 0;
    for (const char* p = std::strchr(format, '%'); p; p = std::strchr(p, '%')) {
        // Read in place: the directive is large, and copying it just after writing it stalls.
        // parseDirective and the numbering set every member but those of "%%" (read: start,
        // end, conv).
        Directive& d = directives.add();
        d.start = p;
        if (p[1] == '%') {
            d.conv = '%';
            d.end = p + 2;
        } else {
            if (!parseDirective(d) || !numbering.assign(d))
                return false;
            count += 1 + (d.widthStar >= 0) + (d.precStar >= 0);
        }
        p = d.end;
    }
    // Numbers 1 to the count of directives and stars, each once.
    slots.resize(count, Slot{XmfArgKind::Int, false, {}});
    auto take = [&](long long number, XmfArgKind kind) {
        if (number < 1 || static_cast<unsigned long long>(number) > count)
            return false;
        Slot& slot = slots[static_cast<size_t>(number - 1)];
        if (slot.taken)
            return false;
        slot.taken = true;
        slot.kind = kind;
        return true;
    };
    for (size_t i = 0; i < directives.size(); ++i) {
        const Directive& d = directives[i];
        if (d.conv == '%')
            continue;
        if ((d.widthStar >= 0 && !take(d.widthArg, XmfArgKind::Int)) ||
            (d.precStar >= 0 && !take(d.precArg, XmfArgKind::Int)) || !take(d.valueArg, kindOf(d)))
            return false;
    }
    for (size_t i = 0; i < count; ++i)
        slots[i].value = args.next(slots[i].kind);
    return true;
}

class VaSource final : public XmfArgSource {
public:
    explicit VaSource(va_list args) { va_copy(mArgs, args); }
    ~VaSource() { va_end(mArgs); }
    VaSource(const VaSource&) = delete;
    VaSource& operator=(const VaSource&) = delete;

    XmfArgValue next(XmfArgKind kind) override {
        XmfArgValue v{};
        switch (kind) {
        case XmfArgKind::Int:
            v.i = va_arg(mArgs, int);
            break;
        case XmfArgKind::Long:
            v.i = va_arg(mArgs, long);
            break;
        case XmfArgKind::Unsigned:
            v.u = va_arg(mArgs, unsigned);
            break;
        case XmfArgKind::UnsignedLong:
            v.u = va_arg(mArgs, unsigned long);
            break;
        case XmfArgKind::Double:
            v.d = va_arg(mArgs, double);
            break;
        case XmfArgKind::String:
            v.s = va_arg(mArgs, const char*);
            break;
        case XmfArgKind::Pointer:
            v.p = va_arg(mArgs, const void*);
            break;
        case XmfArgKind::IntPointer:
            v.pi = va_arg(mArgs, int*);
            break;
        case XmfArgKind::ShortPointer:
            v.ps = va_arg(mArgs, short*);
            break;
        case XmfArgKind::LongPointer:
            v.pl = va_arg(mArgs, long*);
            break;
        }
        return v;
    }

private:
    va_list mArgs;
};

} // namespace

int xmfFormat(char* out, size_t size, const char* format, XmfArgSource& args, bool* cut) {
    if (cut)
        *cut = false;
    if (!out)
        size = 0;
    Output output(out, size);
    SmallArray<Directive, 16> directives;
    SmallArray<Slot, 16> slots;
    if (!format || !fetchArguments(format, args, directives, slots)) {
        output.finish();
        return -1;
    }
    // Second pass: the literal text, and each directive with its fetched values.
    const char* p = format;
    for (size_t i = 0; i < directives.size(); ++i) {
        Directive& d = directives[i];
        output.put(p, static_cast<size_t>(d.start - p));
        p = d.end;
        if (d.conv == '%') {
            output.put("%", 1);
            continue;
        }
        if (d.widthStar >= 0) {
            long long w = static_cast<int>(slots[static_cast<size_t>(d.widthArg - 1)].value.i);
            if (w < 0) {
                d.flags |= kMinus;
                w = -w;
            }
            d.width = w;
        }
        if (d.precStar >= 0) {
            long long pr = static_cast<int>(slots[static_cast<size_t>(d.precArg - 1)].value.i);
            d.precision = pr < 0 ? -1 : pr;
        }
        emitDirective(output, d, slots[static_cast<size_t>(d.valueArg - 1)].value);
    }
    output.put(p, std::strlen(p));
    output.finish();
    if (cut)
        *cut = output.cut();
    return static_cast<int>(output.length());
}

int xmf_snprintf(char* out, size_t size, const char* format, va_list args) {
    VaSource source(args);
    return xmfFormat(out, size, format, source);
}

int xmf_sprintf(char* out, const char* format, va_list args) {
    // The caller's buffer size is unknown; the count must stay an int.
    VaSource source(args);
    return xmfFormat(out, static_cast<size_t>(INT_MAX), format, source);
}
