// Control of the dialog-library stand-in for tests and the session: the scripted user of modal
// dialogs and property sheets, and what was shown. Not part of the library's own interface.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "kvwin32.h"

namespace kvmfcsim {

// What the user does in a modal dialog or sheet. Script lines:
//   "^W SET ID TEXT"  sets the text of control ID (TEXT is the rest of the line, may be empty)
//   "^W PRESS ID"     moves the focus to button ID and clicks it
//   "^W FOCUS ID"     moves the keyboard focus to control ID
//   "^W SELECT ID TEXT" chooses the item TEXT (without regard to case) of combo box ID
//   "^W PAGE N"       shows page N (0 first) of a property sheet
//   "^W HOVER ID"     moves the mouse over control ID (WM_SETCURSOR)
//   "^W RCLICK ID"    clicks the right button over control ID (WM_RBUTTONDOWN, WM_RBUTTONUP)
//   "^W HELP ID"      presses F1 with the focus on control ID (WM_HELP)
// For HOVER, RCLICK and HELP, ID 0 is the dialog's own bare area; the mouse over a static
// control is over its parent.
//   "^W CLOSE", "^C"  closes the dialog from its caption (as the Cancel button)
// In a sheet a control id is looked for in the page shown first, then in the sheet.
struct UserAction {
    enum Kind {
        Set,
        Press,
        Focus,
        Page,
        Close,
        Hover,
        RightClick,
        Help,
        Select,
        Fail
    } kind = Close;
    int id = 0;
    std::string text; // Set: the text; Fail: the line
    // A Close because nobody answers (empty queue, no feeder line): a dialog still open after it
    // fails, so that a dialog whose Cancel does not end it cannot hang the run.
    bool unanswered = false;
};
// Reads a script line; false (and a Fail action) for any other line.
bool parseUserLine(const std::string& line, UserAction* out);
// A line is a dialog-library line when it starts with "^W".
bool isUserLine(const std::string& line);

void pushUser(const UserAction& action);
void pushUserLines(std::initializer_list<const char*> lines);
size_t pendingUser();
// Asked for the next line when the queue is empty; false when it has none, and the dialog is
// closed. With no feeder and an empty queue every dialog is closed.
void setUserFeeder(std::function<bool(std::string&)> feeder);

// A modal run: the template (its id as text or its name), the caption, the actions taken as
// their script lines without "^W ", and the end code.
struct ModalRecord {
    std::string templateName;
    std::string caption;
    std::vector<std::string> actions;
    long result = 0;
};
const std::vector<ModalRecord>& modalRuns();

// What was drawn on the window's device context since the last reset, one line per call as
// CDC records them.
const std::vector<std::string>& painted(HWND window);
void clearPainted();

// No user actions or feeder, no records, paint logs and temporary device contexts dropped,
// temporary window objects dropped; the Win32 stand-in's windows, message boxes and help requests
// reset too.
void reset();

namespace detail {
// The next action for the running dialog (queue, then feeder, then Close).
UserAction nextAction();
std::vector<ModalRecord>& records();
void dropTemporaries();
void dropTemporaryDCs();
std::vector<std::string>& paintLog(HWND window);
} // namespace detail

} // namespace kvmfcsim
