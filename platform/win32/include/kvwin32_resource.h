// Win32 stand-in: resource libraries. A resource library is a text file naming dialog
// templates, bitmaps, menus and strings:
//
//   KVRESLIB 1
//   string 12 "text"
//   dialog 100 "Caption" 0,0,200,120
//     control 1 Button "OK" 10,90,50,14
//     control 1001 Edit "" 10,10,100,14 transparent hidden disabled
//     control 1002 Button "Flat" 10,30,100,14 checkbox
//     control 1003 ComboBox "" 10,50,100,60
//     control 1004 Button "" 120,10,40,30 ownerdraw
//   end
//   bitmap 200 16,15
//   menu 300
//     item 10 "&Help"
//     separator
//   end
//
// A name is a number (1 to 65535) or a word (compared without regard to case); rectangles are
// optional (x,y,width,height); "#" starts a comment line. LoadLibraryA turns such a file into a
// module; any other file is not loadable.
#pragma once

#include "kvwin32.h"
#include "kvwin32_user.h"

#include <string>
#include <vector>

#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define IS_INTRESOURCE(p) ((reinterpret_cast<uintptr_t>(p) >> 16) == 0)

#define MF_BYCOMMAND 0x0000L
#define MF_BYPOSITION 0x0400L
#define MF_SEPARATOR 0x0800L

struct COLORMAP {
    COLORREF from;
    COLORREF to;
};
// A dialog template in memory: the resource's bytes, a NUL-terminated "dialog" block.
struct DLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEA;
typedef intptr_t (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// Resources of a loaded library: the resource's handle, its data and its size (the data of a
// dialog template, a bitmap or a menu is its block of the file, NUL-terminated, the NUL counted).
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
void* LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);

// A new bitmap or menu for each call; null when the module has no such resource.
HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name);
HBITMAP CreateMappedBitmap(HINSTANCE module, intptr_t bitmapId, UINT flags, COLORMAP* map,
                           int mapCount);
// Deletes a bitmap; FALSE for null, unknown or deleted handles.
BOOL DeleteObject(HGDIOBJ object);
HMENU LoadMenuA(HINSTANCE module, LPCSTR name);
BOOL DestroyMenu(HMENU menu);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int max, UINT flags);

// The dialog window ("#32770", a child of the parent with WS_CHILD in the template's flags)
// with a child window per control, from a template in memory; null for a template that does
// not read. The procedure, when given, receives WM_INITDIALOG with the parameter.
HWND CreateDialogIndirectParamA(HINSTANCE module, LPCDLGTEMPLATEA dialogTemplate, HWND parent,
                                DLGPROC proc, LPARAM param);

namespace kvwin32sim {

struct ControlTemplate {
    int id = 0;
    std::string className;
    std::string text;
    RECT rect{0, 0, 0, 0}; // x, y, x + width, y + height
    LONG style = 0;
    LONG exStyle = 0;
    bool hidden = false;
};
struct DialogTemplate {
    std::string name; // the number as text, or the word in capitals
    std::string caption;
    RECT rect{0, 0, 200, 100};
    LONG style = 0;
    std::vector<ControlTemplate> controls;
};
struct MenuItem {
    UINT id = 0;
    std::string text;
    bool separator = false;
};
struct BitmapTemplate {
    std::string name;
    int width = 0;
    int height = 0;
};
struct MenuTemplate {
    std::string name;
    std::vector<MenuItem> items;
};
struct ResourceLibrary {
    std::vector<DialogTemplate> dialogs;
    std::vector<BitmapTemplate> bitmaps;
    std::vector<MenuTemplate> menus;
    std::vector<std::pair<unsigned, std::string>> strings;
};

// Reads the text of a resource library. False with the line number and the reason.
bool parseResourceLibrary(const std::string& text, ResourceLibrary* out, std::string* why);
// Reads a dialog template's bytes (at most size bytes, up to a NUL).
bool parseDialogTemplate(const void* bytes, size_t size, DialogTemplate* out, std::string* why);
// The template's bytes as a resource holds them (NUL included).
std::string dialogTemplateBytes(const DialogTemplate& dialog);

// Why the last LoadLibraryA of a file that exists gave null; "" after one that loaded.
const std::string& resourceLibraryError();
int liveBitmaps();
int liveMenus();
// What a bitmap was made from: the resource name, its size and whether it was mapped, with the
// number of colour pairs.
struct BitmapInfo {
    HINSTANCE module = nullptr;
    std::string name;
    int width = 0;
    int height = 0;
    bool mapped = false;
    int mapCount = 0;
};
BitmapInfo bitmapInfo(HBITMAP bitmap);

} // namespace kvwin32sim

namespace kvwin32detail {
// LoadLibraryA and FreeLibrary for resource libraries; FindResourceA for the types above.
HMODULE loadResourceLibrary(LPCSTR fileName);
BOOL freeResourceLibrary(HMODULE module);
HRSRC findLibraryResource(HMODULE module, LPCSTR name, LPCSTR type);
} // namespace kvwin32detail
