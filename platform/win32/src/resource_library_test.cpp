/*
 * Takes one small library text through the simulated Win32 resource layer: parsed directly, loaded
 * as a file, and turned into a dialog with controls. The parser tests work on strings in memory
 * and check both the fields read and the start of each error message. The loading test writes the
 * same text to a temporary file, then relies on call order, since handles found in a module are
 * expected to fail after its last FreeLibrary. The dialog test works on window state shared by the
 * whole process, so it resets that state before and after.
 */
#include "kvwin32.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Shared by three tests that expect these exact ids, counts and positions. Dialog 100 has to stay
// first, because the tests take it as dialogs[0].
const char* kLibrary = R"(KVRESLIB 1
# a comment
string 12 "Twelve"
dialog 100 "Options" 10,20,200,120
  control 1 Button "OK" 10,90,50,14
  control 1001 Edit "say \"hi\"" 10,10,100,14 transparent
  control 12 Static "" hidden disabled
end
dialog Named "Named page"
end
bitmap 200 16,15
menu 300
  item 10 "&Help"
  separator
end
)";

// Binary mode keeps the bytes as given, without newline translation. The unnamed stream closes at
// the end of its statement, so the file is complete before the path is returned. The caller
// removes it.
std::string writeFile(const std::string& name, const std::string& text) {
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(ResourceLibraryText, ReadsEveryKind) {
    kvwin32sim::ResourceLibrary lib;
    std::string why;
    ASSERT_TRUE(kvwin32sim::parseResourceLibrary(kLibrary, &lib, &why)) << why;
    ASSERT_EQ(lib.dialogs.size(), 2u);
    const auto& d = lib.dialogs[0];
    EXPECT_EQ(d.name, "100");
    EXPECT_EQ(d.caption, "Options");
    ASSERT_EQ(d.controls.size(), 3u);
    EXPECT_EQ(d.controls[1].text, "say \"hi\"");
    EXPECT_EQ(d.controls[1].exStyle, WS_EX_TRANSPARENT);
    EXPECT_TRUE(d.controls[2].hidden);
    // A textual name is stored in capitals, whatever case the library text uses.
    EXPECT_EQ(lib.dialogs[1].name, "NAMED");
    EXPECT_EQ(lib.bitmaps.at(0).width, 16);
    EXPECT_EQ(lib.menus.at(0).items.size(), 2u);
    // A template's bytes read back as the same template.
    std::string bytes = kvwin32sim::dialogTemplateBytes(d);
    kvwin32sim::DialogTemplate again;
    ASSERT_TRUE(kvwin32sim::parseDialogTemplate(bytes.data(), bytes.size(), &again, &why)) << why;
    EXPECT_EQ(kvwin32sim::dialogTemplateBytes(again), bytes);
}

TEST(ResourceLibraryText, RefusesMalformedTextWithTheLine) {
    // The second member holds only the beginning of the expected message.
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"MZ\x90", "line 1: not a resource library"},
        {"KVRESLIB 1\ndialog 100 Options\nend\n", "line 2: dialog needs a name and a quoted"},
        {"KVRESLIB 1\ndialog 100 \"A\"\ncontrol 1 Button \"OK\"\n", "line 3: dialog 100 has no"},
        {"KVRESLIB 1\ndialog 0 \"A\"\nend\n", "line 2: dialog needs"},
        {"KVRESLIB 1\ndialog 70000 \"A\"\nend\n", "line 2: dialog needs"},
        {"KVRESLIB 1\nbitmap 1 16\n", "line 2: bitmap needs"},
        {"KVRESLIB 1\nmenu 1\nitem x \"a\"\nend\n", "line 3: a menu holds"},
        {"KVRESLIB 1\nstring 1 \"open\n", "line 2: unterminated text"},
        {"KVRESLIB 1\ndialog 1 \"A\" 1,2,3\nend\n", "line 2: bad dialog rectangle"},
        {"KVRESLIB 1\nbitmap 1 1,1\nbitmap 1 2,2\n", "line 3: bitmap 1 defined twice"},
        {"KVRESLIB 1\nicon 1\n", "line 2: unknown line"},
        {"KVRESLIB 1\n\nstring 1 \"a\0b\"\n", "line 3: a NUL byte"},
    };
    for (const auto& c : cases) {
        kvwin32sim::ResourceLibrary lib;
        std::string why;
        // strlen stops at the embedded NUL, so that row adds the 4 bytes behind it: the NUL, b,
        // the closing quote and the newline.
        std::string text(c.text, std::strlen(c.text) + (std::strstr(c.why, "NUL") ? 4 : 0));
        EXPECT_FALSE(kvwin32sim::parseResourceLibrary(text, &lib, &why)) << c.text;
        EXPECT_EQ(why.compare(0, std::strlen(c.why), c.why), 0) << c.text << " -> " << why;
    }
}

TEST(ResourceLibraries, LoadServeAndUnload) {
    std::string path = writeFile("kvres_lib.dll", kLibrary);
    HMODULE m = LoadLibraryA(path.c_str());
    ASSERT_NE(m, nullptr) << kvwin32sim::resourceLibraryError();
    HRSRC r = FindResourceA(m, MAKEINTRESOURCEA(100), RT_DIALOG);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(FindResourceA(m, "named", RT_DIALOG), FindResourceA(m, "NAMED", RT_DIALOG));
    EXPECT_EQ(FindResourceA(m, MAKEINTRESOURCEA(100), RT_MENU), nullptr);
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(m, r)));
    ASSERT_NE(bytes, nullptr);
    // The size counts one terminating NUL. Equality also shows that no NUL occurs earlier in the
    // template bytes.
    EXPECT_EQ(SizeofResource(m, r), std::strlen(bytes) + 1);
    char buf[16];
    EXPECT_EQ(LoadStringA(m, 12, buf, sizeof buf), 6);

    HBITMAP b = LoadBitmapA(m, MAKEINTRESOURCEA(200));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(kvwin32sim::bitmapInfo(b).height, 15);
    EXPECT_EQ(LoadBitmapA(m, MAKEINTRESOURCEA(201)), nullptr);
    COLORMAP map[1] = {{0, 1}};
    HBITMAP mapped = CreateMappedBitmap(m, 200, 0, map, 1);
    EXPECT_TRUE(kvwin32sim::bitmapInfo(mapped).mapped);
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_FALSE(DeleteObject(b));
    EXPECT_TRUE(DeleteObject(mapped));

    HMENU menu = LoadMenuA(m, MAKEINTRESOURCEA(300));
    ASSERT_NE(menu, nullptr);
    // The separator counts as an item, so "&Help" plus the separator makes 2.
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_EQ(GetMenuItemID(menu, 0), 10u);
    // The length includes the ampersand: & H e l p is 5.
    EXPECT_EQ(GetMenuStringA(menu, 10, buf, sizeof buf, MF_BYCOMMAND), 5);
    EXPECT_TRUE(DestroyMenu(menu));

    // Loaded twice: counted; the last FreeLibrary takes its resources away.
    EXPECT_EQ(LoadLibraryA(path.c_str()), m);
    EXPECT_TRUE(FreeLibrary(m));
    EXPECT_NE(FindResourceA(m, MAKEINTRESOURCEA(100), RT_DIALOG), nullptr);
    EXPECT_TRUE(FreeLibrary(m));
    EXPECT_EQ(FindResourceA(m, MAKEINTRESOURCEA(100), RT_DIALOG), nullptr);
    // The resource handle found earlier must stop working too, not just new lookups.
    EXPECT_EQ(LockResource(LoadResource(m, r)), nullptr);
    EXPECT_FALSE(FreeLibrary(m));
    std::remove(path.c_str());
}

TEST(ResourceLibraries, OtherFilesAreNotLoadable) {
    // The literal is split because a hex escape takes every hex digit that follows, and the E of
    // ELF would be read as part of it.
    std::string path = writeFile("kvres_other.dll", "\x7f"
                                                    "ELF binary");
    EXPECT_EQ(LoadLibraryA(path.c_str()), nullptr);
    EXPECT_NE(kvwin32sim::resourceLibraryError().find("not a resource library"), std::string::npos);
    EXPECT_EQ(LoadLibraryA((path + ".missing").c_str()), nullptr);
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
    std::remove(path.c_str());
}

TEST(ResourceLibraries, DialogFromTemplateMakesTheControls) {
    kvwin32sim::resetUser();
    kvwin32sim::ResourceLibrary lib;
    ASSERT_TRUE(kvwin32sim::parseResourceLibrary(kLibrary, &lib, nullptr));
    std::string bytes = kvwin32sim::dialogTemplateBytes(lib.dialogs[0]);
    // The cast pointer refers to memory owned by bytes, which therefore has to outlive the call.
    HWND d = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()),
                                        nullptr, nullptr, 0);
    ASSERT_NE(d, nullptr);
    HWND edit = GetDlgItem(d, 1001);
    char buf[32];
    GetWindowTextA(edit, buf, sizeof buf);
    EXPECT_STREQ(buf, "say \"hi\"");
    RECT r;
    GetWindowRect(edit, &r);
    // Window rectangles are in screen coordinates: the dialog at 10,20 plus the control at 10,10
    // gives 20,30.
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 30);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, 12)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, 12)));
    EXPECT_EQ(CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>("junk"),
                                         nullptr, nullptr, 0),
              nullptr);
    kvwin32sim::resetUser();
}

} // namespace
