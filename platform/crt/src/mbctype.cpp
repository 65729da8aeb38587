/*
 * Keeps one code page for the whole process and classifies characters by it. _setmbcp chooses the
 * page and the lead and trail byte tests read it. The character classes send a value below 256
 * that is no lead byte to the C library, and other values to the full-width ranges, which only 932
 * has. The locale page is kept apart and takes effect only when _setmbcp is called with the locale
 * or ANSI constant.
 */
#include "kvmbctype.h"

#include <cctype>

namespace {

int gCodePage = 1252;
int gLocaleCodePage = 1252;

bool inRange(unsigned v, unsigned lo, unsigned hi) { return v >= lo && v <= hi; }

// The full-width forms of the double-byte code page 932.
bool wideUpper(unsigned ch) { return gCodePage == 932 && inRange(ch, 0x8260, 0x8279); }
bool wideLower(unsigned ch) { return gCodePage == 932 && inRange(ch, 0x8281, 0x829a); }
bool wideDigit(unsigned ch) { return gCodePage == 932 && inRange(ch, 0x824f, 0x8258); }

// A lead byte alone is no character: under 932, 0x82 fails here and matches no full-width range
// either, so the classes answer 0 for it.
bool single(unsigned ch) { return ch < 256 && !_ismbblead(ch); }

} // namespace

int _setmbcp(int codepage) {
    switch (codepage) {
    case _MB_CP_LOCALE:
    case _MB_CP_ANSI:
        gCodePage = gLocaleCodePage;
        return 0;
    case _MB_CP_OEM:
        gCodePage = 437;
        return 0;
    case _MB_CP_SBCS:
    case 437:
    case 1252:
        gCodePage = codepage == _MB_CP_SBCS ? 1252 : codepage;
        return 0;
    case 932:
    case 936:
    case 949:
    case 950:
        gCodePage = codepage;
        return 0;
    default:
        // The page in force stays as it was.
        return -1;
    }
}

int _getmbcp() { return gCodePage; }

int _ismbblead(unsigned int byte) {
    // Only the low byte is tested, so 0x8260 counts as 0x60.
    byte &= 0xff;
    switch (gCodePage) {
    case 932:
        return inRange(byte, 0x81, 0x9f) || inRange(byte, 0xe0, 0xfc);
    case 936:
    case 949:
    case 950:
        return inRange(byte, 0x81, 0xfe);
    default:
        return 0;
    }
}

int _ismbbtrail(unsigned int byte) {
    byte &= 0xff;
    switch (gCodePage) {
    case 932:
        return inRange(byte, 0x40, 0x7e) || inRange(byte, 0x80, 0xfc);
    case 936:
    case 949:
    case 950:
        return inRange(byte, 0x40, 0xfe);
    default:
        return 0;
    }
}

int _ismbcupper(unsigned int ch) { return single(ch) ? std::isupper(ch) != 0 : wideUpper(ch); }
int _ismbclower(unsigned int ch) { return single(ch) ? std::islower(ch) != 0 : wideLower(ch); }
int _ismbcdigit(unsigned int ch) { return single(ch) ? std::isdigit(ch) != 0 : wideDigit(ch); }
int _ismbcspace(unsigned int ch) {
    return single(ch) ? std::isspace(ch) != 0 : (gCodePage == 932 && ch == 0x8140);
}
int _ismbcpunct(unsigned int ch) { return single(ch) ? std::ispunct(ch) != 0 : 0; }
int _ismbcalpha(unsigned int ch) {
    return single(ch) ? std::isalpha(ch) != 0 : (wideUpper(ch) || wideLower(ch));
}

namespace kvcrtsim {
void setLocaleCodePage(int codepage) { gLocaleCodePage = codepage; }
} // namespace kvcrtsim
