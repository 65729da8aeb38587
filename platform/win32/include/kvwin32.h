// Win32 stand-in: the system calls the modules make (string resources, character classes, the
// user's locale).
#pragma once

#include <cstdint>

typedef struct KvWinModule_* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct KvWinResource_* HRSRC;
typedef int BOOL;
typedef unsigned int UINT;
typedef unsigned long DWORD;
typedef unsigned long LCID;
typedef unsigned short LANGID;
typedef char* LPSTR;
typedef const char* LPCSTR;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<uint16_t>(i))))
#define RT_STRING MAKEINTRESOURCEA(6)
#define PRIMARYLANGID(lgid) (static_cast<LANGID>(lgid) & 0x3ff)
#define LANGIDFROMLCID(lcid) (static_cast<LANGID>(lcid))

typedef struct KvWinWindow_* HWND;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef long LONG;
typedef intptr_t LRESULT;
typedef intptr_t LONG_PTR;
typedef intptr_t INT_PTR;
typedef uintptr_t ULONG_PTR;
typedef struct KvWinMenu_* HMENU;
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

struct POINT {
    LONG x;
    LONG y;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// A colour as red, green and blue bytes, red lowest.
typedef DWORD COLORREF;
typedef void* HGLOBAL;
typedef void* HGDIOBJ;
typedef struct KvWinBitmap_* HBITMAP;

struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef tagMSG MSG;

#define WM_KEYDOWN 0x0100
#define WM_CHAR 0x0102
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201

// Primary language ids the toolkit tells apart.
#define LANG_CHINESE 0x04
#define LANG_ENGLISH 0x09
#define LANG_FRENCH 0x0c
#define LANG_GERMAN 0x07
#define LANG_ITALIAN 0x10
#define LANG_JAPANESE 0x11
#define LANG_KOREAN 0x12
#define LANG_SPANISH 0x0a

// A resource of the module; for RT_STRING the name is the block number (id / 16 + 1). Dialog
// templates, bitmaps and menus come from resource libraries.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
// A shared library by its host name (kvwin32_library.h), or else a resource library found at the
// path (kvwin32_resource.h); any other file is not loadable (null). Loading the same resource
// library again counts it; FreeLibrary unloads it at the last count.
HMODULE LoadLibraryA(LPCSTR fileName);
BOOL FreeLibrary(HMODULE module);
// Copies string resource id into buf (at most bufMax - 1 bytes and a NUL); gives the length
// copied, 0 when there is none.
int LoadStringA(HINSTANCE module, UINT id, LPSTR buf, int bufMax);

// Character classes and case of the current code page. CharUpperA and CharLowerA convert a
// string in place, or, when the pointer's value fits in 16 bits, the one character it carries,
// given back the same way.
BOOL IsCharUpperA(char ch);
BOOL IsCharLowerA(char ch);
BOOL IsCharAlphaA(char ch);
BOOL IsCharAlphaNumericA(char ch);
LPSTR CharUpperA(LPSTR text);
LPSTR CharLowerA(LPSTR text);

LCID GetUserDefaultLCID();

// Control of the stand-in for tests.
namespace kvwin32sim {
// A module handle that owns a string table; handles stay valid for the whole process.
HINSTANCE makeModule(const char* name);
void setString(HINSTANCE module, unsigned id, const char* text);
void clearStrings(HINSTANCE module);
void setUserDefaultLCID(LCID lcid);
} // namespace kvwin32sim

// Windows, the mouse cursor and its position.
#include "kvwin32_window.h"
// Libraries loaded by name.
#include "kvwin32_library.h"
// Child windows, messages, the focus, message boxes and help; resource libraries.
#include "kvwin32_user.h"
#include "kvwin32_resource.h"
// The message queue, activation and the window tree.
#include "kvwin32_message.h"
// Painting: invalidation, device context handles, pens and brushes, owner-drawn buttons.
#include "kvwin32_paint.h"
