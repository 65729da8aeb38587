// Libraries loaded by name: the platform's loader behind LoadLibraryA and GetProcAddress.
#pragma once

#include "kvwin32.h"

#include <string>
#include <vector>

typedef intptr_t (*FARPROC)();

// Loads the shared library at the path (or a bare name, found where the platform's loader
// looks: the library folders of the caller and the system). A name ending in ".dll" that does
// not load as it is is tried as "lib<name>.so" and "<name>.so" in the same folder. Loading a
// library again gives the same handle. Null when it does not load or the stand-in hides it.
HMODULE LoadLibraryA(LPCSTR fileName);
// The exported entry of that name, null when the library has none.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// Libraries stay loaded; gives TRUE for a handle of LoadLibraryA.
BOOL FreeLibrary(HMODULE module);

namespace kvwin32sim {
// Loads of a library whose file name (without folders, compared ignoring case) is hidden fail,
// as if it were not installed.
void hideLibrary(const char* fileName, bool hidden = true);
// Every LoadLibraryA call since the last clear, with the name it was given.
const std::vector<std::string>& libraryLoads();
void clearLibraryLoads();
} // namespace kvwin32sim
