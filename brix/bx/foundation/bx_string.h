// The toolkit's string: an owned, NUL-terminated multibyte text in the current code page. Every
// position counts characters, a double-byte character (lead and trail byte) counting as one.
#pragma once

#include "kvwin32.h"

#include <type_traits>

class Bx_Str {
public:
    // 0 compares exactly; any other value ignores case.
    using compareType = int;
    // 0 leading, 1 trailing, 2 both.
    using stripType = int;

    Bx_Str();
    Bx_Str(const Bx_Str& other);
    // Character text as it stands, except that "%%" becomes "%". Reads no arguments, so a text
    // carrying other directives keeps them.
    Bx_Str(const char* text);
    // printf-style formatting with the numbered directives of POSIX printf ("%2$s %1$s"), through a
    // 2048-byte work buffer; a longer result is cut.
    template <typename Arg, typename... Args>
    Bx_Str(const char* format, Arg arg, Args... args) : Bx_Str() {
        static_assert(std::is_scalar_v<Arg> && (std::is_scalar_v<Args> && ...),
                      "format arguments must be numbers or pointers");
        setFormatted(format, arg, args...);
    }
    explicit Bx_Str(unsigned capacity);
    explicit Bx_Str(HINSTANCE module);
    // The module's string resource id; empty when there is none.
    Bx_Str(HINSTANCE module, unsigned id);
    ~Bx_Str();

    // Both keep the module; the character text is copied verbatim.
    Bx_Str& operator=(const Bx_Str& other);
    Bx_Str& operator=(const char* text);
    // For every text from the user or the host; null gives the empty text with capacity 1.
    void setFromUserInput(const char* text);

    Bx_Str& operator+=(const Bx_Str& s);
    Bx_Str& operator+=(const char* text);
    Bx_Str& append(const Bx_Str& s);
    Bx_Str& append(const char* text);

    char* data() const { return mData; }
    operator char*() const { return mData; }
    int byteLength() const;
    int charLength() const;
    char getByte(int offset) const;
    void setByte(int offset, char byte);
    // A double-byte character is lead + 256 * trail; 0 outside the text.
    int getChar(int pos) const;
    void setChar(int pos, int ch);
    bool isNull() const { return mData[0] == '\0'; }
    bool operator!() const { return isNull(); }
    void setToNull() { mData[0] = '\0'; }
    unsigned capacity() const { return mCapacity; }

    // First occurrence starting at a character boundary: its byte offset or character position,
    // -1 when there is none or either text is empty.
    int byteIndex(const Bx_Str& s) const;
    int byteIndex(const char* text) const;
    int charIndex(const Bx_Str& s) const;
    int charIndex(const char* text) const;
    bool contains(const Bx_Str& s) const;
    bool contains(const char* text) const;

    // Single-byte characters only, in place.
    Bx_Str& toUpper();
    Bx_Str& toLower();
    // count characters from character start; -1 to the end.
    Bx_Str operator()(int start, int count) const;
    Bx_Str strip(stripType t, int ch) const;
    // -1, 0 or 1, unsigned byte-wise.
    int compareTo(const Bx_Str& s, compareType t = 0) const;
    int compareTo(const char* text, compareType t = 0) const;

    // With a module: keeps it and loads string id from it. 0 for a null module.
    int LoadStringA(HINSTANCE module, unsigned id);
    // String id of the string's module, assigned verbatim: 1 when found, else 0 (text unchanged).
    int LoadStringA(unsigned id);

private:
    void setFormatted(const char* format, ...);
    // Copies n bytes of text (which may lie in this string's buffer): into the buffer when they
    // fit, else into a new one of exactly n + 1 bytes.
    void assign(const char* text, unsigned n);

    char* mData;
    unsigned mCapacity;
    HINSTANCE mModule = nullptr;
};

// Character text on either side is converted as by the one-argument constructor ("%%" becomes
// "%"). Each form with character text comes for char* as well as const char*, so a plain char
// buffer picks these operators and not the built-in comparison of pointers.
Bx_Str operator+(const Bx_Str& a, const Bx_Str& b);
Bx_Str operator+(const Bx_Str& a, const char* b);
Bx_Str operator+(const char* a, const Bx_Str& b);
inline Bx_Str operator+(const Bx_Str& a, char* b) {
    return a + static_cast<const char*>(b);
}
inline Bx_Str operator+(char* a, const Bx_Str& b) {
    return static_cast<const char*>(a) + b;
}

bool operator==(const Bx_Str& a, const Bx_Str& b);
bool operator==(const Bx_Str& a, const char* b);
bool operator==(const char* a, const Bx_Str& b);
inline bool operator==(const Bx_Str& a, char* b) {
    return a == static_cast<const char*>(b);
}
inline bool operator==(char* a, const Bx_Str& b) {
    return static_cast<const char*>(a) == b;
}
bool operator!=(const Bx_Str& a, const Bx_Str& b);
bool operator!=(const Bx_Str& a, const char* b);
bool operator!=(const char* a, const Bx_Str& b);
inline bool operator!=(const Bx_Str& a, char* b) {
    return a != static_cast<const char*>(b);
}
inline bool operator!=(char* a, const Bx_Str& b) {
    return static_cast<const char*>(a) != b;
}
bool operator<(const Bx_Str& a, const Bx_Str& b);
bool operator<(const Bx_Str& a, const char* b);
bool operator<(const char* a, const Bx_Str& b);
inline bool operator<(const Bx_Str& a, char* b) {
    return a < static_cast<const char*>(b);
}
inline bool operator<(char* a, const Bx_Str& b) {
    return static_cast<const char*>(a) < b;
}
bool operator<=(const Bx_Str& a, const Bx_Str& b);
bool operator<=(const Bx_Str& a, const char* b);
bool operator<=(const char* a, const Bx_Str& b);
inline bool operator<=(const Bx_Str& a, char* b) {
    return a <= static_cast<const char*>(b);
}
inline bool operator<=(char* a, const Bx_Str& b) {
    return static_cast<const char*>(a) <= b;
}
bool operator>(const Bx_Str& a, const Bx_Str& b);
bool operator>(const Bx_Str& a, const char* b);
bool operator>(const char* a, const Bx_Str& b);
inline bool operator>(const Bx_Str& a, char* b) {
    return a > static_cast<const char*>(b);
}
inline bool operator>(char* a, const Bx_Str& b) {
    return static_cast<const char*>(a) > b;
}
bool operator>=(const Bx_Str& a, const Bx_Str& b);
bool operator>=(const Bx_Str& a, const char* b);
bool operator>=(const char* a, const Bx_Str& b);
inline bool operator>=(const Bx_Str& a, char* b) {
    return a >= static_cast<const char*>(b);
}
inline bool operator>=(char* a, const Bx_Str& b) {
    return static_cast<const char*>(a) >= b;
}
