// The window record shared by the screen's windows and the child windows with procedures.
#pragma once

#include "kvwin32_user.h"

#include <string>
#include <vector>

struct KvWinWindow_ {
    std::string name;      // the window's text
    RECT rect{0, 0, 0, 0}; // screen coordinates
    bool visible = true;
    // Windows made by CreateWindowExA.
    bool live = true;
    std::string className;
    KvWinWindow_* parent = nullptr;
    std::vector<KvWinWindow_*> children;
    LONG id = 0;
    LONG style = 0;
    LONG exStyle = 0;
    WNDPROC proc = nullptr;
    // Buttons: the check state; combo boxes: the list and the selection.
    int check = 0;
    std::vector<std::string> items;
    int selection = -1;
};

namespace kvwin32detail {
// The rectangle of a window of the screen (kvwin32sim::makeWindow); false for any other.
bool screenWindowRect(HWND window, RECT* rect);
} // namespace kvwin32detail
