// Multibyte-aware character classes of the current code page: the runtime library first, then the
// system's single-character tests for what it does not know.
#include "xmf.h"

#include "kvmbctype.h"
#include "kvwin32.h"

#include <cstdint>

namespace {

// A plain char passed as int may arrive sign-extended; take it as its byte.
unsigned character(int ch) {
    return ch < 0 && ch >= -128 ? static_cast<unsigned>(ch) & 0xffu : static_cast<unsigned>(ch);
}

bool singleByte(unsigned ch) {
    return ch <= 0xff;
}

// The system's one-character case conversion: the character travels in the pointer's value.
int convertCase(int ch, LPSTR (*convert)(LPSTR)) {
    unsigned c = character(ch);
    if (!singleByte(c))
        return ch;
    LPSTR result = convert(reinterpret_cast<LPSTR>(static_cast<uintptr_t>(c)));
    return static_cast<int>(reinterpret_cast<uintptr_t>(result) & 0xff);
}

} // namespace

int xmf_isupper(int ch) {
    unsigned c = character(ch);
    return _ismbcupper(c) || (singleByte(c) && IsCharUpperA(static_cast<char>(c)));
}

int xmf_isdigit(int ch) {
    return _ismbcdigit(character(ch)) != 0;
}
int xmf_isspace(int ch) {
    return _ismbcspace(character(ch)) != 0;
}
int xmf_ispunct(int ch) {
    return _ismbcpunct(character(ch)) != 0;
}

int xmf_isalnum(int ch) {
    unsigned c = character(ch);
    return _ismbcalpha(c) || (singleByte(c) && IsCharAlphaNumericA(static_cast<char>(c)));
}

int xmf_toupper(int ch) {
    return convertCase(ch, CharUpperA);
}
int xmf_tolower(int ch) {
    return convertCase(ch, CharLowerA);
}

int xmf_isleadbyte(int byte) {
    return _ismbblead(static_cast<unsigned>(byte) & 0xffu) != 0;
}
