/*
 * Runs the library calls against the project's own built library, checking that a bare name and a
 * full path give the same module and that entries resolve through it. The same test then covers
 * failed loads, hiding by file name and the load record. The record is cleared first, because the
 * final count and first entry depend on it starting empty.
 */
#include "kvwin32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Library, NamesMapOntoThePlatformsLoader) {
    kvwin32sim::clearLibraryLoads();
    // The stand-in's own library, by its Win32 name and by its path in the build.
    HMODULE byName = LoadLibraryA("kvwin32.dll");
    ASSERT_NE(byName, nullptr);
    HMODULE byPath = LoadLibraryA(KV_BIN_DIR "/kvwin32.dll");
    EXPECT_EQ(byPath, byName) << "one library, one handle";
    // Entries are found by their decorated names.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(byName, "_Z12LoadLibraryAPKc")),
              reinterpret_cast<void*>(&LoadLibraryA));
    EXPECT_EQ(GetProcAddress(byName, "NoSuchEntry"), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "_Z12LoadLibraryAPKc"), nullptr);
    EXPECT_EQ(FreeLibrary(byName), TRUE);
    EXPECT_EQ(FreeLibrary(nullptr), FALSE);

    EXPECT_EQ(LoadLibraryA("nosuchlibrary.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA(""), nullptr);
    kvwin32sim::hideLibrary("KVWIN32.DLL");
    EXPECT_EQ(LoadLibraryA(KV_BIN_DIR "/kvwin32.dll"), nullptr) << "hidden by its file name";
    kvwin32sim::hideLibrary("kvwin32.dll", false);
    EXPECT_EQ(LoadLibraryA("kvwin32.dll"), byName);
    // Failed requests count as well: two successful loads, then the missing, empty and hidden
    // names, then the load after unhiding make six.
    EXPECT_EQ(kvwin32sim::libraryLoads().size(), 6u);
    EXPECT_EQ(kvwin32sim::libraryLoads()[0], "kvwin32.dll");
}

} // namespace
