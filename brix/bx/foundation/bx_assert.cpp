/*
 * Passes failed consistency checks to one observer, if one is set, and hands out the build texts
 * as heap copies. The copies come from malloc, so they go back through QbIdDeletePointer, which
 * calls free, and not through delete.
 */
#include "bx_assert.h"

#include <cstdlib>
#include <cstring>

namespace {

int gAssertVals = 1;
BxAssertObserver gObserver = nullptr;

// Gives null when malloc fails; otherwise the caller owns the copy.
char* copyText(const char* text) {
    size_t n = std::strlen(text) + 1;
    auto* p = static_cast<char*>(std::malloc(n));
    if (p)
        std::memcpy(p, text, n);
    return p;
}

} // namespace

void bxAssertFunction(char* file, int line, char* expression) {
    if (gObserver)
        gObserver(file, line, expression);
}

void bxSetAssertVals(int value) { gAssertVals = value; }
int bxAssertVals() { return gAssertVals; }
void bxSetAssertObserver(BxAssertObserver observer) { gObserver = observer; }

extern "C" {
char* QbIdMajorVersion() { return copyText("C.2.064a"); }
char* QbIdMinorVersion() { return copyText(""); }
char* QbIdBuildId() { return copyText(""); }
char* QbIdBuildDate() { return copyText("Dec  5 1997"); }
char* QbIdBuildOrganization() { return copyText("Korvane Mechanical"); }
char* QbIdString_1() { return copyText("brix prompting toolkit"); }
char* QbIdString_2() { return copyText("release"); }
char* QbIdString_3() { return copyText(""); }
void QbIdDeletePointer(void* p) { std::free(p); }
}
