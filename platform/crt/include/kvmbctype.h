// Runtime-library stand-in: the multibyte code page and its character classes.
#pragma once

#define _MB_CP_SBCS 0
#define _MB_CP_OEM (-2)
#define _MB_CP_ANSI (-3)
#define _MB_CP_LOCALE (-4)

// Sets the multibyte code page: 1252 (single-byte), 932, 936, 949 and 950 (double-byte), or one
// of the _MB_CP_ values. Gives 0, or -1 for a code page the runtime does not know.
int _setmbcp(int codepage);
int _getmbcp();

int _ismbblead(unsigned int byte);
int _ismbbtrail(unsigned int byte);
// Character classes; a double-byte character is given as lead * 256 + trail.
int _ismbcupper(unsigned int ch);
int _ismbclower(unsigned int ch);
int _ismbcdigit(unsigned int ch);
int _ismbcspace(unsigned int ch);
int _ismbcpunct(unsigned int ch);
int _ismbcalpha(unsigned int ch);

namespace kvcrtsim {
// The code page that _MB_CP_LOCALE and _MB_CP_ANSI stand for (1252 until set).
void setLocaleCodePage(int codepage);
} // namespace kvcrtsim
