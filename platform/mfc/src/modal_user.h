// The scripted user's run of a modal dialog or sheet.
#pragma once

#include "kvmfc_wnd.h"
#include "kvmfcsim.h"

#include <functional>

namespace kvmfcdetail {

// The template's name as records show it: the id as text, or the name.
std::string templateLabel(const char* name);

// Runs the user's actions on the window until going() turns false. A control is looked for in
// the page (when given) first. Gives false when a line failed the dialog (the caller ends it
// with -1).
struct ModalTarget {
    CWnd* window = nullptr;
    std::function<bool()> going;
    std::function<CWnd*()> page;       // the page shown, or null
    std::function<void(int)> showPage; // null outside a sheet
    std::function<void()> close;       // the caption's close box
    std::function<void()> fail;        // ends the run with -1
};
void runUser(const ModalTarget& target, kvmfcsim::ModalRecord* record);

// The queue's feeder: the user's next line for the window with the focus (else the active
// one), a button press and the caption's close posted to the queue, other lines done at once.
// False when nobody answers or the line failed.
bool postUserAction();

// The dialog of the template (WS_CHILD forced for a page), or null.
HWND createDialogWindow(LPCDLGTEMPLATEA dialogTemplate, HWND parent, bool child);

} // namespace kvmfcdetail
