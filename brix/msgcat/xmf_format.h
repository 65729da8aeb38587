// Core of the positional formatter behind xmf_sprintf and xmf_snprintf: the arguments come from
// a source that hands out one typed value at a time, so callers other than va_list ones (the fuzz
// target, tests) can feed it safely.
#pragma once

#include <cstddef>

// The argument types the formatter asks for, from the conversion character and its length
// modifier.
enum class XmfArgKind : unsigned char {
    Int,          // d i c, and every star
    Long,         // ld li
    Unsigned,     // o u x X
    UnsignedLong, // lo lu lx lX
    Double,       // e E f g G
    String,       // s
    Pointer,      // p
    IntPointer,   // n
    ShortPointer, // hn
    LongPointer,  // ln
};

union XmfArgValue {
    long i;
    unsigned long u;
    double d;
    const char* s;
    const void* p;
    int* pi;
    short* ps;
    long* pl;
};

class XmfArgSource {
public:
    // Called once per argument, in argument-number order.
    virtual XmfArgValue next(XmfArgKind kind) = 0;

protected:
    ~XmfArgSource() = default;
};

// Formats into out, writing at most size bytes with the NUL (nothing when size is 0). Gives the
// length written, or -1 (and an empty text) for an invalid format. With cut, tells whether the
// text was cut to fit.
int xmfFormat(char* out, size_t size, const char* format, XmfArgSource& args, bool* cut = nullptr);
