/*
 * Implements the string as one heap buffer per object, with a capacity that counts the terminating
 * NUL and a module handle used for resource loading. The length is not stored: it is measured up
 * to the NUL on each use, so the buffer must stay terminated after every change. Character text
 * enters either through the constructor, which turns "%%" into "%", or through assign, which
 * copies bytes verbatim. Appending, joining and searching with character text build a temporary
 * string first, so they follow the constructor's rule. Character positions are found by walking
 * from the start of the text, and depend on the code page in force during the call.
 */
#include "bx_string.h"

#include "bx_assert.h"
#include "xmf.h"

#include <cstdarg>
#include <cstring>
#include <vector>

namespace {

// Includes the NUL, so a formatted result has at most 2047 bytes.
constexpr unsigned kWorkBufferSize = 2048;
constexpr int kResourceStep = 256;

unsigned textLength(const char* text) {
    return static_cast<unsigned>(std::strlen(text));
}

// Bytes of the character at p: 2 for a lead byte with its trail, else 1 (a lead byte right
// before the NUL stands alone).
int charBytes(const char* p) {
    // The test of p[1] keeps loops that advance by this result from stepping over the NUL.
    return xmf_isleadbyte(static_cast<unsigned char>(p[0])) && p[1] != '\0' ? 2 : 1;
}

int charValue(const char* p) {
    // Without the cast a byte such as 0xe9 could become negative where char is signed.
    auto lead = static_cast<unsigned char>(p[0]);
    if (charBytes(p) == 2)
        return lead | static_cast<unsigned char>(p[1]) << 8;
    return lead;
}

// Byte offset of character pos; -1 when the text has no such character.
int offsetOf(const char* text, int pos) {
    if (pos < 0)
        return -1;
    int i = 0;
    // Stops at the NUL, so in "abc" position 3 ends there and gives -1, like any position beyond
    // it.
    for (int c = 0; c < pos && text[i]; ++c)
        i += charBytes(text + i);
    return text[i] ? i : -1;
}

// Character text converted without arguments: "%%" gives "%", everything else stays.
unsigned convertedLength(const char* text) {
    unsigned n = 0;
    // Pairs are taken from the left: "%%%" is one pair and a single sign, length 2. convertInto
    // must pair the same way, because the constructor sizes its buffer from this count.
    for (const char* p = text; *p; ++p, ++n)
        if (p[0] == '%' && p[1] == '%')
            ++p;
    return n;
}

void convertInto(char* out, const char* text) {
    for (const char* p = text; *p; ++p) {
        *out++ = *p;
        if (p[0] == '%' && p[1] == '%')
            ++p;
    }
    *out = '\0';
}

// Byte-wise unsigned order of text against the converted form of other (null is empty).
int compareConverted(const char* text, const char* other) {
    auto a = reinterpret_cast<const unsigned char*>(text);
    auto b = reinterpret_cast<const unsigned char*>(other ? other : "");
    for (;; ++a, ++b) {
        // Moving to the second sign makes the pair compare as one, without building a converted
        // copy. b[1] is read only after a '%', so not beyond the NUL.
        if (b[0] == '%' && b[1] == '%')
            ++b;
        if (*a != *b)
            return *a < *b ? -1 : 1;
        if (!*a)
            return 0;
    }
}

// strcmp promises only the sign of its result, while compareTo promises -1, 0 or 1.
int sign(int v) {
    return (v > 0) - (v < 0);
}

// The text of string resource id: its length, 0 when the module, its block or the text is
// missing. A text filling the buffer may be longer: load again with more room.
int getResourceStr(HINSTANCE module, unsigned id, std::vector<char>& text) {
    // String resources are stored in blocks of 16 numbered from 1, so id 17 lies in block 17 / 16
    // + 1 = 2.
    if (!module || !FindResourceA(module, MAKEINTRESOURCEA(id / 16 + 1), RT_STRING))
        return 0;
    for (int size = kResourceStep;; size += kResourceStep) {
        text.resize(static_cast<size_t>(size));
        int n = LoadStringA(module, id, text.data(), size);
        // A result of size - 1 may be a cut text. 255 characters fill the first buffer and are
        // loaded again with 512 bytes; 700 characters need a third load with 768.
        if (n < size - 1)
            return n;
    }
}

} // namespace

// Even an empty string owns one byte, so mData can be read without a null check.
Bx_Str::Bx_Str() : mData(new char[1]), mCapacity(1) {
    mData[0] = '\0';
}

// Takes over the capacity, not just the room the text needs. The module is not copied and stays
// null.
Bx_Str::Bx_Str(const Bx_Str& other) : mData(new char[other.mCapacity]), mCapacity(other.mCapacity) {
    std::strcpy(mData, other.mData);
}

Bx_Str::Bx_Str(const char* text) : Bx_Str() {
    if (!text)
        return;
    unsigned n = convertedLength(text);
    // An empty text needs one byte and keeps the buffer it already has.
    if (n + 1 > mCapacity) {
        delete[] mData;
        mData = new char[n + 1];
        mCapacity = n + 1;
    }
    convertInto(mData, text);
}

Bx_Str::Bx_Str(unsigned capacity) : Bx_Str() {
    // The capacity includes the NUL; 0 is reported and leaves the one-byte buffer.
    BX_ASSERT(capacity > 0);
    if (capacity > 1) {
        delete[] mData;
        mData = new char[capacity];
        mData[0] = '\0';
        mCapacity = capacity;
    }
}

Bx_Str::Bx_Str(HINSTANCE module) : Bx_Str() {
    mModule = module;
}

Bx_Str::Bx_Str(HINSTANCE module, unsigned id) : Bx_Str(module) {
    std::vector<char> text;
    if (int n = getResourceStr(module, id, text))
        assign(text.data(), static_cast<unsigned>(n));
}

Bx_Str::~Bx_Str() {
    delete[] mData;
}

void Bx_Str::setFormatted(const char* format, ...) {
    if (!format)
        return;
    // A lone "%" is no complete directive, so it is taken as text and the arguments are ignored.
    if (std::strcmp(format, "%") == 0) {
        assign("%", 1);
        return;
    }
    char work[kWorkBufferSize];
    work[0] = '\0';
    va_list args;
    va_start(args, format);
    // The return value is not used; the length comes from the NUL in the buffer.
    xmf_snprintf(work, sizeof work, format, args);
    va_end(args);
    unsigned n = textLength(work);
    // A cut may leave a lead byte without its trail.
    if (n == kWorkBufferSize - 1) {
        unsigned last = 0;
        // Finds the start of the last character by walking from the front, since a trail byte can
        // have the value of a lead byte. With three single bytes followed by 1022 whole pairs the
        // last one starts at 2045, not 2046, and nothing is dropped.
        for (unsigned i = 0; i < n; i += static_cast<unsigned>(charBytes(work + i)))
            last = i;
        if (last == n - 1 && xmf_isleadbyte(static_cast<unsigned char>(work[last])))
            n = last;
    }
    assign(work, n);
}

void Bx_Str::assign(const char* text, unsigned n) {
    if (n + 1 <= mCapacity) {
        // memmove, because text may overlap the target, as in s = s.data() + 4.
        std::memmove(mData, text, n);
    } else {
        // The old buffer is released only after the copy, as text may point into it.
        char* data = new char[n + 1];
        std::memcpy(data, text, n);
        delete[] mData;
        mData = data;
        mCapacity = n + 1;
    }
    // Written after the copy: with an overlapping source this byte may still be part of the text
    // to move.
    mData[n] = '\0';
}

Bx_Str& Bx_Str::operator=(const Bx_Str& other) {
    // Only the text is taken, so this string's capacity grows if needed but does not shrink.
    if (this != &other)
        assign(other.mData, textLength(other.mData));
    return *this;
}

Bx_Str& Bx_Str::operator=(const char* text) {
    // Null empties the text but keeps the buffer, unlike setFromUserInput, which goes back to one
    // byte.
    if (!text)
        setToNull();
    else
        assign(text, textLength(text));
    return *this;
}

void Bx_Str::setFromUserInput(const char* text) {
    if (text) {
        assign(text, textLength(text));
        return;
    }
    delete[] mData;
    mData = new char[1];
    mData[0] = '\0';
    mCapacity = 1;
}

Bx_Str& Bx_Str::operator+=(const Bx_Str& s) {
    return append(s);
}
Bx_Str& Bx_Str::operator+=(const char* text) {
    return append(Bx_Str(text));
}
Bx_Str& Bx_Str::append(const char* text) {
    return append(Bx_Str(text));
}

Bx_Str& Bx_Str::append(const Bx_Str& s) {
    unsigned add = textLength(s.mData);
    if (add == 0)
        return *this;
    // Both lengths are taken before any copying, because appending a string to itself overwrites
    // the NUL that ends s.
    unsigned have = textLength(mData);
    unsigned total = have + add;
    if (total + 1 <= mCapacity) {
        // s may be this string: its text stays in front of the copy.
        std::memmove(mData + have, s.mData, add);
    } else {
        // There is no spare room for growth, so a further append usually allocates again.
        char* data = new char[total + 1];
        std::memcpy(data, mData, have);
        std::memcpy(data + have, s.mData, add);
        delete[] mData;
        mData = data;
        mCapacity = total + 1;
    }
    mData[total] = '\0';
    return *this;
}

int Bx_Str::byteLength() const {
    return static_cast<int>(textLength(mData));
}

int Bx_Str::charLength() const {
    int n = 0;
    for (const char* p = mData; *p; p += charBytes(p))
        ++n;
    return n;
}

char Bx_Str::getByte(int offset) const {
    // The offset equal to the length is valid and reads the NUL; setByte excludes it so the
    // terminator cannot be replaced.
    BX_ASSERT(offset >= 0 && offset <= byteLength());
    if (offset < 0 || offset > byteLength())
        return '\0';
    return mData[offset];
}

void Bx_Str::setByte(int offset, char byte) {
    BX_ASSERT(offset >= 0 && offset < byteLength());
    if (offset >= 0 && offset < byteLength())
        mData[offset] = byte;
}

int Bx_Str::getChar(int pos) const {
    // A position without a character quietly gives 0, whereas setChar reports it.
    int offset = offsetOf(mData, pos);
    return offset < 0 ? 0 : charValue(mData + offset);
}

void Bx_Str::setChar(int pos, int ch) {
    int offset = offsetOf(mData, pos);
    BX_ASSERT(offset >= 0);
    if (offset < 0)
        return;
    char bytes[2] = {static_cast<char>(ch & 0xff), static_cast<char>((ch >> 8) & 0xff)};
    // The low byte alone decides the width; for a single-byte character the high byte of ch is
    // ignored.
    unsigned put = xmf_isleadbyte(ch & 0xff) ? 2 : 1;
    unsigned at = static_cast<unsigned>(offset);
    unsigned old = static_cast<unsigned>(charBytes(mData + at));
    unsigned length = textLength(mData);
    // Replacing "b" in "abc" with a double-byte character gives at 1, old 1, put 2, tail 1 and
    // total 4, so five bytes are needed.
    unsigned tail = length - at - old;
    unsigned total = length - old + put;
    if (total + 1 <= mCapacity) {
        // The tail moves first, or a wider character would overwrite its first byte. The extra
        // byte carries the NUL along.
        std::memmove(mData + at + put, mData + at + old, tail + 1);
        std::memcpy(mData + at, bytes, put);
        return;
    }
    char* data = new char[total + 1];
    std::memcpy(data, mData, at);
    std::memcpy(data + at, bytes, put);
    std::memcpy(data + at + put, mData + at + old, tail + 1);
    delete[] mData;
    mData = data;
    mCapacity = total + 1;
}

int Bx_Str::byteIndex(const Bx_Str& s) const {
    unsigned length = textLength(mData);
    unsigned n = textLength(s.mData);
    if (length == 0 || n == 0)
        return -1;
    for (unsigned i = 0; i + n <= length; i += static_cast<unsigned>(charBytes(mData + i)))
        if (std::memcmp(mData + i, s.mData, n) == 0)
            return static_cast<int>(i);
    return -1;
}

int Bx_Str::charIndex(const Bx_Str& s) const {
    int offset = byteIndex(s);
    if (offset < 0)
        return -1;
    int pos = 0;
    // byteIndex matches only at character starts, so this walk lands exactly on offset.
    for (int i = 0; i < offset; i += charBytes(mData + i))
        ++pos;
    return pos;
}

int Bx_Str::byteIndex(const char* text) const {
    return byteIndex(Bx_Str(text));
}
int Bx_Str::charIndex(const char* text) const {
    return charIndex(Bx_Str(text));
}
bool Bx_Str::contains(const Bx_Str& s) const {
    return byteIndex(s) != -1;
}
bool Bx_Str::contains(const char* text) const {
    return byteIndex(Bx_Str(text)) != -1;
}

Bx_Str& Bx_Str::toUpper() {
    for (char* p = mData; *p; p += charBytes(p))
        if (charBytes(p) == 1)
            *p = static_cast<char>(xmf_toupper(static_cast<unsigned char>(*p)));
    return *this;
}

Bx_Str& Bx_Str::toLower() {
    for (char* p = mData; *p; p += charBytes(p))
        if (charBytes(p) == 1)
            *p = static_cast<char>(xmf_tolower(static_cast<unsigned char>(*p)));
    return *this;
}

Bx_Str Bx_Str::operator()(int start, int count) const {
    // An empty text returns before the checks, so no start or count is reported for it.
    if (isNull())
        return *this;
    // This compares with the byte length. A text has no more characters than bytes, so no
    // character can have this position.
    if (start == byteLength())
        return Bx_Str();
    BX_ASSERT(start >= 0 && count != 0 && count >= -1);
    if (start < 0 || count == 0 || count < -1)
        return Bx_Str();
    int from = offsetOf(mData, start);
    BX_ASSERT(from >= 0);
    if (from < 0)
        return Bx_Str();
    int to = from;
    // A count reaching past the end stops at the NUL: (4, 10) on "abcdef" gives "ef".
    for (int c = 0; mData[to] && (count == -1 || c < count); ++c)
        to += charBytes(mData + to);
    Bx_Str piece;
    // assign keeps a "%%" in the piece as it is; the constructor would shorten it.
    piece.assign(mData + from, static_cast<unsigned>(to - from));
    return piece;
}

Bx_Str Bx_Str::strip(stripType t, int ch) const {
    // Any type other than 0, 1 or 2 sets neither flag, and the whole text is returned.
    bool leading = t == 0 || t == 2;
    bool trailing = t == 1 || t == 2;
    int chars = 0;
    int start = 0;
    int end = 0; // one past the last character kept
    bool inLead = leading;
    for (const char* p = mData; *p; p += charBytes(p), ++chars) {
        bool match = charValue(p) == ch;
        if (inLead && match) {
            start = chars + 1;
            continue;
        }
        inLead = false;
        // A match leaves end alone until a later character is kept. In "  a b  " with type 2,
        // start is 2 and end is 5, so the inner space stays.
        if (!trailing || !match)
            end = chars + 1;
    }
    if (!trailing)
        end = chars;
    // When everything is stripped, return here: operator() would report a count of 0.
    if (end <= start)
        return Bx_Str();
    return (*this)(start, end - start);
}

int Bx_Str::compareTo(const Bx_Str& s, compareType t) const {
    if (t == 0)
        return sign(std::strcmp(mData, s.mData));
    // Copies are lowered because toLower changes its string in place.
    Bx_Str a(*this);
    Bx_Str b(s);
    return sign(std::strcmp(a.toLower().mData, b.toLower().mData));
}

int Bx_Str::compareTo(const char* text, compareType t) const {
    return compareTo(Bx_Str(text), t);
}

int Bx_Str::LoadStringA(HINSTANCE module, unsigned id) {
    if (!module)
        return 0;
    // Stored even if the id is then not found; a null module returns earlier and leaves the stored
    // one.
    mModule = module;
    return LoadStringA(id);
}

int Bx_Str::LoadStringA(unsigned id) {
    std::vector<char> text;
    int n = getResourceStr(mModule, id, text);
    // An empty resource also gives 0, so it counts as not found.
    if (n == 0)
        return 0;
    assign(text.data(), static_cast<unsigned>(n));
    return 1;
}

Bx_Str operator+(const Bx_Str& a, const Bx_Str& b) {
    Bx_Str joined(a);
    joined += b;
    return joined;
}

Bx_Str operator+(const Bx_Str& a, const char* b) {
    return a + Bx_Str(b);
}
Bx_Str operator+(const char* a, const Bx_Str& b) {
    return Bx_Str(a) + b;
}

namespace {
int order(const Bx_Str& a, const Bx_Str& b) {
    return std::strcmp(a.data(), b.data());
}
int order(const Bx_Str& a, const char* b) {
    return compareConverted(a.data(), b);
}
int order(const char* a, const Bx_Str& b) {
    // The arguments are swapped to keep the converted text second, so the sign is turned back.
    return -compareConverted(b.data(), a);
}
} // namespace

// Each operator tests the sign of order against 0: for "ab" < "abc" the order is negative, so the
// result is true.
#define BX_STR_COMPARISON(op)                                                                      \
    bool operator op(const Bx_Str& a, const Bx_Str& b) {                                           \
        return order(a, b) op 0;                                                                   \
    }                                                                                              \
    bool operator op(const Bx_Str& a, const char* b) {                                             \
        return order(a, b) op 0;                                                                   \
    }                                                                                              \
    bool operator op(const char* a, const Bx_Str& b) {                                             \
        return order(a, b) op 0;                                                                   \
    }

BX_STR_COMPARISON(==)
BX_STR_COMPARISON(!=)
BX_STR_COMPARISON(<)
BX_STR_COMPARISON(<=)
BX_STR_COMPARISON(>)
BX_STR_COMPARISON(>=)

#undef BX_STR_COMPARISON
