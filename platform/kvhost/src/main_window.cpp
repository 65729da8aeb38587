// The host's main window and its command line.
#include "kved_view.h"

namespace {

struct MainWindows {
    HWND main = nullptr;
    HWND commandLine = nullptr;
};

MainWindows& windows() {
    static auto* w = new MainWindows;
    if (!IsWindow(w->main)) {
        w->main = CreateWindowExA(0, "KorvMain", "korv", WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                                  nullptr, nullptr, nullptr);
        w->commandLine = nullptr;
    }
    if (!IsWindow(w->commandLine))
        w->commandLine = CreateWindowExA(0, "KorvTextCmdLine", "", WS_CHILD | WS_VISIBLE, 0, 650,
                                         1024, 100, w->main, nullptr, nullptr, nullptr);
    return *w;
}

} // namespace

HWND kdsw_korvMainWnd() {
    return windows().main;
}

HWND kvedGetKorvTextCmdLine() {
    return windows().commandLine;
}
