// Bit sets of any length in 32-bit words, and their three-state form.
#include "bx_bitfield.h"

#include "bx_assert.h"

#include <cstdarg>

namespace {

// The word travels as a pointer's integer value, not as an address. Going through uintptr_t
// zero-extends it where pointers are wider, so fromSlot gets the same word back.
void* toSlot(uint32_t word) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(word));
}
uint32_t fromSlot(void* slot) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(slot));
}

// The masks of the configuration flags of Bx_TriBitfield: 1, 2, 4 and 8.
const Bx_Bitfield& mask(unsigned int value) {
    // Built on the first call and kept, so the returned references stay valid.
    static const Bx_Bitfield m1(1u), m2(2u), m4(4u), m8(8u);
    switch (value) {
    case 1:
        return m1;
    case 2:
        return m2;
    case 4:
        return m4;
    default:
        return m8;
    }
}

const Bx_Bitfield& stateMask(Bx_TriBitfield::BitState state) {
    switch (state) {
    case Bx_TriBitfield::BX_FIRST_STATE:
        return mask(2);
    case Bx_TriBitfield::BX_SECOND_STATE:
        return mask(4);
    default:
        return mask(8);
    }
}

} // namespace

// Bx_Bitfield

Bx_Bitfield::WordRef& Bx_Bitfield::WordRef::operator=(uint32_t value) {
    mWords[mIndex] = toSlot(value);
    return *this;
}

Bx_Bitfield::WordRef::operator uint32_t() const {
    // The const view selects the reading index operator, so a read does not take the writable
    // access that extends the array.
    return fromSlot(static_cast<const Darray&>(mWords)[mIndex]);
}

Bx_Bitfield::Bx_Bitfield() : mResizeFill(0) {}

Bx_Bitfield::Bx_Bitfield(unsigned int value) : mResizeFill(0) {
    (*this)[0] = value;
}

Bx_Bitfield::Bx_Bitfield(NumWords count, ...) : mResizeFill(0) {
    int numWords = count;
    // Ten or more words are reported but still taken, since BX_ASSERT does not stop.
    BX_ASSERT(numWords < 10);
    if (numWords <= 0)
        return;
    mWords.resize(numWords);
    va_list args;
    va_start(args, count);
    // The first argument lands in the highest word: count 2 with 1, 2 gives word 1 = 1 and word 0
    // = 2.
    for (int i = numWords - 1; i >= 0; --i)
        (*this)[i] = va_arg(args, unsigned int);
    va_end(args);
}

Bx_Bitfield::Bx_Bitfield(const Bx_Bitfield& other) : mResizeFill(0) {
    // Word by word: a copy of the Darray would drop zero words at the top.
    int n = other.numWords();
    if (n > 0)
        mWords.resize(n);
    for (int i = 0; i < n; ++i)
        (*this)[i] = other[i];
    mResizeFill = other.mResizeFill;
}

Bx_Bitfield::~Bx_Bitfield() = default;

Bx_Bitfield& Bx_Bitfield::operator=(const Bx_Bitfield& other) {
    // The array is reinitialised before the source is read, so self-assignment has to leave first.
    if (this == &other)
        return *this;
    mWords.init();
    int n = other.numWords();
    if (n > 0)
        mWords.resize(n);
    for (int i = 0; i < n; ++i)
        (*this)[i] = other[i];
    mResizeFill = other.mResizeFill;
    return *this;
}

int Bx_Bitfield::numWords() const {
    int n = 0;
    mWords.getLength(n);
    return n;
}

void Bx_Bitfield::resize(int n) {
    const uint32_t fill = mResizeFill ? 0xFFFFFFFFu : 0u;
    while (numWords() < n)
        (*this)[numWords()] = fill;
    // The second condition ends the loop at an empty set when n is negative.
    while (numWords() > n && numWords() > 0)
        mWords.del(numWords() - 1);
}

Bx_Bitfield::operator int() const {
    const int n = numWords();
    for (int i = 0; i < n; ++i)
        if ((*this)[i] != 0)
            return 1;
    return 0;
}

Bx_Bitfield::WordRef Bx_Bitfield::operator[](int index) {
    return WordRef(mWords, index);
}

uint32_t Bx_Bitfield::operator[](int idx) const {
    BX_ASSERT(numWords() > 0);
    BX_ASSERT(idx >= 0 && idx < numWords());
    // The checks above only report; this test keeps the index inside the array.
    if (idx < 0 || idx >= numWords())
        return 0;
    return fromSlot(mWords[idx]);
}

// Widens a copy of the operand with fewer words by that operand's own fill, so the arguments stay
// unchanged and the longer one's fill plays no part. {0xF0} with fill one & {0xFF, 0x0F, 0} gives
// {0xF0, 0x0F, 0}. The shorter operand is passed to op first, so op must not depend on operand
// order.
template <class Op>
Bx_Bitfield Bx_Bitfield::combine(const Bx_Bitfield& a, const Bx_Bitfield& b, Op op) {
    const bool leftShorter = a.numWords() <= b.numWords();
    Bx_Bitfield widened(leftShorter ? a : b);
    const Bx_Bitfield& longer = leftShorter ? b : a;
    const int n = longer.numWords();
    widened.resize(n);
    const Bx_Bitfield& w = widened;
    Bx_Bitfield result;
    if (n > 0)
        result.mWords.resize(n);
    for (int i = 0; i < n; ++i)
        result[i] = op(w[i], longer[i]);
    return result;
}

Bx_Bitfield operator&(const Bx_Bitfield& a, const Bx_Bitfield& b) {
    return Bx_Bitfield::combine(a, b, [](uint32_t x, uint32_t y) { return x & y; });
}

Bx_Bitfield operator|(const Bx_Bitfield& a, const Bx_Bitfield& b) {
    return Bx_Bitfield::combine(a, b, [](uint32_t x, uint32_t y) { return x | y; });
}

Bx_Bitfield operator^(const Bx_Bitfield& a, const Bx_Bitfield& b) {
    return Bx_Bitfield::combine(a, b, [](uint32_t x, uint32_t y) { return x ^ y; });
}

// Compares after widening the shorter set by its own fill: {5} equals {5, 0} with fill zero but
// not with fill one. At equal counts the fills do not matter.
int operator==(const Bx_Bitfield& a, const Bx_Bitfield& b) {
    const bool leftShorter = a.numWords() <= b.numWords();
    Bx_Bitfield widened(leftShorter ? a : b);
    const Bx_Bitfield& longer = leftShorter ? b : a;
    const int n = longer.numWords();
    widened.resize(n);
    const Bx_Bitfield& w = widened;
    for (int i = 0; i < n; ++i)
        if (w[i] != longer[i])
            return 0;
    return 1;
}

int operator!=(const Bx_Bitfield& a, const Bx_Bitfield& b) {
    return (a == b) ? 0 : 1;
}

Bx_Bitfield Bx_Bitfield::operator~() const {
    const int n = numWords();
    Bx_Bitfield result;
    if (n > 0)
        result.mWords.resize(n);
    for (int i = 0; i < n; ++i)
        result[i] = ~(*this)[i];
    return result;
}

Bx_Bitfield& Bx_Bitfield::operator&=(const Bx_Bitfield& other) {
    return *this = *this & other;
}
Bx_Bitfield& Bx_Bitfield::operator|=(const Bx_Bitfield& other) {
    return *this = *this | other;
}
Bx_Bitfield& Bx_Bitfield::operator^=(const Bx_Bitfield& other) {
    return *this = *this ^ other;
}

// Shifts toward the most significant bit (a negative count shifts the other way) within the
// set's own words; bits shifted past either end are lost. The result has fill zero.
Bx_Bitfield Bx_Bitfield::shifted(const Bx_Bitfield& a, int count) {
    const int n = a.numWords();
    Bx_Bitfield result;
    if (n > 0)
        result.mWords.resize(n);
    // 64-bit arithmetic keeps bit positions from overflowing for counts near the int limits.
    const long long bits = 32LL * n;
    for (int i = 0; i < n; ++i) {
        uint32_t word = 0;
        for (int b = 0; b < 32; ++b) {
            // Each target bit fetches the source bit count places below it. Shifting {0x80000001,
            // 0} by 1 moves bit 31 to bit 32 and bit 0 to bit 1, giving {2, 1}.
            long long from = 32LL * i + b - count;
            if (from >= 0 && from < bits && ((a[static_cast<int>(from / 32)] >> (from % 32)) & 1u))
                word |= 1u << b;
        }
        result[i] = word;
    }
    return result;
}

Bx_Bitfield operator<<(const Bx_Bitfield& a, int count) {
    return Bx_Bitfield::shifted(a, count);
}
Bx_Bitfield operator>>(const Bx_Bitfield& a, int count) {
    // Negating the smallest int would overflow, so the largest int takes its place.
    return Bx_Bitfield::shifted(a, count == -2147483647 - 1 ? 2147483647 : -count);
}

Bx_Bitfield& Bx_Bitfield::operator<<=(int count) {
    return *this = *this << count;
}
Bx_Bitfield& Bx_Bitfield::operator>>=(int count) {
    return *this = *this >> count;
}

// Bx_TriBitfield

Bx_TriBitfield::Bx_TriBitfield() : mConfig(1u | 2u | 8u) {}

Bx_TriBitfield::Bx_TriBitfield(const Bx_Bitfield& first, const Bx_Bitfield& second,
                               const Bx_Bitfield& third, BitState resizeState, int b3, int b2,
                               int b1)
    : Bx_TriBitfield() {
    // Later calls take bits from earlier states: first 3, second 2, third 1 leaves the first state
    // with 0 and the second with 2.
    setStateBits(BX_FIRST_STATE, first);
    setStateBits(BX_SECOND_STATE, second);
    setStateBits(BX_THIRD_STATE, third);
    setStateBoolean(BX_FIRST_STATE, b1);
    setStateBoolean(BX_SECOND_STATE, b2);
    setStateBoolean(BX_THIRD_STATE, b3);
    // Comes last because it copies a boolean set just above.
    setStateForResize(resizeState);
}

void Bx_TriBitfield::setStateBits(BitState state, const Bx_Bitfield& bits) {
    switch (state) {
    case BX_FIRST_STATE:
        // mFirst grows before its complement is taken, and the & then widens mSecond to match.
        // Both sets thus keep equal word counts, so the complement covers every word of mSecond
        // and its zero fill clears nothing.
        mFirst = mFirst | bits;
        mSecond = mSecond & ~mFirst;
        break;
    case BX_SECOND_STATE:
        mSecond = mSecond | bits;
        mFirst = mFirst & ~mSecond;
        break;
    case BX_THIRD_STATE: {
        // Words past the end of bits stay as they are: the complement widens with ones.
        Bx_Bitfield others = ~bits;
        others.setResizeBoolean(1);
        mFirst = mFirst & others;
        mSecond = mSecond & others;
        break;
    }
    default:
        break;
    }
}

void Bx_TriBitfield::setStateBoolean(BitState state, int flag) {
    const Bx_Bitfield& m = stateMask(state);
    if (flag)
        mConfig = mConfig | m;
    else
        mConfig = mConfig & ~m;
}

void Bx_TriBitfield::setStateForResize(BitState state) {
    if (static_cast<int>(mConfig & stateMask(state)))
        mConfig = mConfig | mask(1);
    else
        mConfig = mConfig & ~mask(1);
}

// Each combination of booleans has its own formula; they rely on the two sets sharing no bit and
// having equal word counts.
Bx_TriBitfield::operator Bx_Bitfield() const {
    const bool b1 = static_cast<int>(mConfig & mask(2));
    const bool b2 = static_cast<int>(mConfig & mask(4));
    const bool b3 = static_cast<int>(mConfig & mask(8));
    const Bx_Bitfield& f = mFirst;
    const Bx_Bitfield& s = mSecond;
    Bx_Bitfield result;
    if (b1 && b2 && b3) {
        // The fill turns every word of f into ones; when f has no words, the single word of ones
        // remains.
        Bx_Bitfield ones(0xFFFFFFFFu);
        ones.setResizeBoolean(1);
        result = f | ones;
    } else if (b1 && b2) {
        // With no shared bits, ^ gives the union of the two sets.
        result = f ^ s;
    } else if (b1 && b3) {
        result = ~s;
    } else if (b1) {
        result = ~s & f;
    } else if (b2 && b3) {
        result = ~f;
    } else if (b2) {
        result = ~f & s;
    } else if (b3) {
        // Leaves the bits in neither set: f {3, 0} and s {0xC, 0} give {~0xF, ONES}.
        result = ~(f ^ s);
    } else {
        // Clears every bit but keeps the word count of f, or gives one zero word when f has none.
        result = f & Bx_Bitfield(0u);
    }
    // Set after the branches, because assigning result also overwrites its fill.
    result.setResizeBoolean(static_cast<int>(mConfig & mask(1)));
    return result;
}
