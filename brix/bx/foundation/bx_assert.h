// Consistency checks and build identification of the toolkit.
#pragma once

// Called for every failed consistency check: source file, line, condition text. It does nothing;
// every caller carries its own fallback and goes on.
void bxAssertFunction(char* file, int line, char* expression);
void bxSetAssertVals(int value);
int bxAssertVals();

// Tests may watch failed checks; the shipped module installs no observer.
using BxAssertObserver = void (*)(const char* file, int line, const char* expression);
void bxSetAssertObserver(BxAssertObserver observer);

#define BX_ASSERT(cond)                                                                           \
    do {                                                                                           \
        if (!(cond))                                                                               \
            bxAssertFunction(const_cast<char*>(__FILE__), __LINE__, const_cast<char*>(#cond));     \
    } while (0)

// A check whose condition never holds.
#define BX_ASSERT_FAIL()                                                                          \
    bxAssertFunction(const_cast<char*>(__FILE__), __LINE__, const_cast<char*>("0"))

// Build identification: each gives a malloc'd copy of its text, freed with QbIdDeletePointer.
extern "C" {
char* QbIdMajorVersion();
char* QbIdMinorVersion();
char* QbIdBuildId();
char* QbIdBuildDate();
char* QbIdBuildOrganization();
char* QbIdString_1();
char* QbIdString_2();
char* QbIdString_3();
void QbIdDeletePointer(void* p);
}
