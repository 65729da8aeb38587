// Bit sets of any length in 32-bit words, and their three-state form.
#pragma once

#include "darray.h"

#include <cstdint>

// The number of words that follow in the word-list constructor of Bx_Bitfield.
class NumWords {
public:
    NumWords(int count) : mCount(count) {}
    NumWords(const NumWords&) = default;
    NumWords& operator=(const NumWords&) = default;
    operator int() const { return mCount; }

private:
    int mCount;
};

// A bit set of 32-bit words; word 0 is the least significant, so bit b of word w is bit 32*w+b.
// The word count is part of the value: zero words at the top are kept. Words added by resize
// are all ones when the resize fill is set, else zero.
class Bx_Bitfield {
public:
    // No words.
    Bx_Bitfield();
    // One word.
    explicit Bx_Bitfield(unsigned int value);
    // count words from the arguments (each an unsigned 32-bit word), most significant first.
    Bx_Bitfield(NumWords count, ...);
    Bx_Bitfield(const Bx_Bitfield& other);
    ~Bx_Bitfield();
    Bx_Bitfield& operator=(const Bx_Bitfield& other);

    int numWords() const;
    int numBits() const { return 32 * numWords(); }
    // Adds words (as the fill says) or drops the most significant ones until there are n.
    void resize(int n);
    // Stores the low byte of the argument as the resize fill.
    void setResizeBoolean(int fill) { mResizeFill = static_cast<unsigned char>(fill); }
    // 1 when any word is non-zero.
    operator int() const;

    // Complement of every word; same word count, fill zero.
    Bx_Bitfield operator~() const;
    Bx_Bitfield& operator&=(const Bx_Bitfield& other);
    Bx_Bitfield& operator|=(const Bx_Bitfield& other);
    Bx_Bitfield& operator^=(const Bx_Bitfield& other);
    Bx_Bitfield& operator<<=(int count);
    Bx_Bitfield& operator>>=(int count);

    friend Bx_Bitfield operator&(const Bx_Bitfield& a, const Bx_Bitfield& b);
    friend Bx_Bitfield operator|(const Bx_Bitfield& a, const Bx_Bitfield& b);
    friend Bx_Bitfield operator^(const Bx_Bitfield& a, const Bx_Bitfield& b);
    friend int operator==(const Bx_Bitfield& a, const Bx_Bitfield& b);
    friend Bx_Bitfield operator<<(const Bx_Bitfield& a, int count);
    friend Bx_Bitfield operator>>(const Bx_Bitfield& a, int count);

private:
    friend struct Bx_BitfieldProbe; // tests read the words and the fill

    // A writable word; writing at or past the count first extends the set with zero words.
    class WordRef {
    public:
        WordRef(Darray& words, int index) : mWords(words), mIndex(index) {}
        WordRef& operator=(uint32_t value);
        operator uint32_t() const;

    private:
        Darray& mWords;
        int mIndex;
    };

    WordRef operator[](int index);
    // The word, or 0 at or past the count.
    uint32_t operator[](int index) const;

    template <class Op>
    static Bx_Bitfield combine(const Bx_Bitfield& a, const Bx_Bitfield& b, Op op);
    static Bx_Bitfield shifted(const Bx_Bitfield& a, int count);

    Darray mWords; // one word per slot, stored as an unsigned integer of slot width
    unsigned char mResizeFill;
};

int operator!=(const Bx_Bitfield& a, const Bx_Bitfield& b);

// A bit set in which every bit is in one of three states. Bits in neither the first-state nor
// the second-state set are in the third state. Converting to a Bx_Bitfield maps each state to
// its boolean.
class Bx_TriBitfield {
public:
    // Any other value counts as the third state (setStateBits ignores it).
    enum BitState { BX_FIRST_STATE = 0, BX_SECOND_STATE = 1, BX_THIRD_STATE = 2 };

    // Every bit in the third state; booleans first 1, second 0, third 1; resize as the third.
    Bx_TriBitfield();
    // The booleans come third state first: b3, b2, b1.
    Bx_TriBitfield(const Bx_Bitfield& first, const Bx_Bitfield& second, const Bx_Bitfield& third,
                   BitState resizeState, int b3, int b2, int b1);
    Bx_TriBitfield(const Bx_TriBitfield& other) = default;
    Bx_TriBitfield& operator=(const Bx_TriBitfield& other) = default;
    ~Bx_TriBitfield() = default;

    const Bx_Bitfield& firstStateBits() const { return mFirst; }
    const Bx_Bitfield& secondStateBits() const { return mSecond; }
    // Moves the bits into the state and out of the other two.
    void setStateBits(BitState state, const Bx_Bitfield& bits);
    void setStateBoolean(BitState state, int flag);
    // Copies the state's current boolean into the resize boolean.
    void setStateForResize(BitState state);
    operator Bx_Bitfield() const;

private:
    Bx_Bitfield mFirst;
    Bx_Bitfield mSecond;
    Bx_Bitfield mConfig; // 1 resize boolean, 2 first, 4 second, 8 third state boolean
};
