/*
 * Tests the simulated window calls for focus, messages, hit testing, ids, message boxes and help
 * requests. The fixture builds a dialog with two child controls and gives all three a window
 * procedure that writes a line per message into a log. That procedure hands each message on to
 * DefWindowProcA, so the log also shows what default handling sends in turn, in order. The
 * simulated state is global, which is why each test starts from resetUser.
 */
#include "kvwin32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A window procedure has no access to the fixture, so the log is reached through this pointer;
// while it is null, logProc records nothing.
std::vector<std::string>* gLog = nullptr;

LRESULT logProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (gLog) {
        char cls[32];
        GetClassNameA(w, cls, sizeof cls);
        std::string what = std::string(cls) + ":" + std::to_string(msg);
        // Commands also log the control id from the low word and the notification code from the
        // high word, such as 1001/512.
        if (msg == WM_COMMAND)
            what += ":" + std::to_string(LOWORD(wp)) + "/" + std::to_string(HIWORD(wp));
        if (msg == WM_CONTEXTMENU)
            what += ":" + std::to_string(GET_X_LPARAM(lp)) + "," + std::to_string(GET_Y_LPARAM(lp));
        gLog->push_back(what);
    }
    // The line is logged before default handling runs, so a message that it sends to the parent
    // appears after the child's own.
    return DefWindowProcA(w, msg, wp, lp);
}

class UserWindows : public ::testing::Test {
protected:
    void SetUp() override {
        kvwin32sim::resetUser();
        gLog = &log;
        dlg = CreateWindowExA(0, "#32770", "Dialog", WS_VISIBLE, 100, 50, 200, 100, nullptr,
                              nullptr, nullptr, nullptr);
        edit = child("Edit", 1001, 10, 10, 50, 14);
        button = child("Button", 1, 10, 40, 50, 14);
        // The procedures are swapped in after creation, so messages sent while creating the
        // windows are not in the log.
        for (HWND w : {dlg, edit, button})
            SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(logProc));
    }
    void TearDown() override {
        // Cleared before the reset, so that no message sent during it can reach a log that is
        // about to go away.
        gLog = nullptr;
        kvwin32sim::resetUser();
    }
    // For a child window the menu argument carries the control id, and x and y count from the
    // dialog's corner.
    HWND child(const char* cls, int id, int x, int y, int w, int h, DWORD ex = 0) {
        return CreateWindowExA(ex, cls, "", WS_CHILD | WS_VISIBLE, x, y, w, h, dlg,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr,
                               nullptr);
    }
    std::vector<std::string> log;
    HWND dlg = nullptr, edit = nullptr, button = nullptr;
};

TEST_F(UserWindows, FocusMovesWithKillFocusFirstAndEditsTellTheirParent) {
    SetFocus(edit);
    log.clear();
    EXPECT_EQ(SetFocus(button), edit);
    EXPECT_EQ(GetFocus(), button);
    // The edit loses the focus (8), its parent gets a WM_COMMAND (273) with EN_KILLFOCUS (512),
    // and only then does the button gain the focus (7).
    std::vector<std::string> want = {"Edit:8", "#32770:273:1001/512", "Button:7"};
    EXPECT_EQ(log, want);
    EXPECT_EQ(SetFocus(reinterpret_cast<HWND>(&log)), nullptr) << "an unknown window is refused";
    EXPECT_EQ(GetFocus(), button);
}

TEST_F(UserWindows, RightButtonUpDefaultsToAContextMenuThatClimbsToTheParent) {
    SendMessageA(edit, WM_RBUTTONUP, 0, MAKELPARAM(3, 4));
    // The menu point is in screen coordinates: dialog 100,50 plus edit 10,10 plus click 3,4 gives
    // 113,64. The parent receives the same point, not one of its own.
    std::vector<std::string> want = {"Edit:517", "Edit:123:113,64", "#32770:123:113,64"};
    EXPECT_EQ(log, want);
}

TEST_F(UserWindows, ButtonClickNotifiesOnlyWhileEnabled) {
    SendMessageA(button, BM_CLICK, 0, 0);
    EnableWindow(button, FALSE);
    EnableWindow(button, FALSE); // no change: no WM_ENABLE
    SendMessageA(button, BM_CLICK, 0, 0);
    // The second click logs only its own BM_CLICK (245) and no command. The two EnableWindow calls
    // leave a single WM_ENABLE (10).
    std::vector<std::string> want = {"Button:245", "#32770:273:1/0", "Button:10", "Button:245"};
    EXPECT_EQ(log, want);
}

TEST_F(UserWindows, ChildFromPointSkipsTransparentAndGivesTheParentOverBareArea) {
    // This window covers exactly the rectangle of the edit, so the flags decide which of them is
    // found at 12,12.
    HWND glass = child("Static", 7, 10, 10, 50, 14, WS_EX_TRANSPARENT);
    (void)glass;
    EXPECT_EQ(ChildWindowFromPointEx(dlg, POINT{12, 12}, CWP_SKIPTRANSPARENT), edit);
    // 150,90 is inside the 200 by 100 dialog but in no child; 250 is beyond its width, hence null.
    EXPECT_EQ(ChildWindowFromPointEx(dlg, POINT{150, 90}, CWP_ALL), dlg);
    EXPECT_EQ(ChildWindowFromPointEx(dlg, POINT{250, 12}, CWP_ALL), nullptr);
    DestroyWindow(edit);
    EXPECT_EQ(ChildWindowFromPointEx(dlg, POINT{12, 12}, CWP_SKIPTRANSPARENT), dlg);
    EXPECT_EQ(ChildWindowFromPointEx(dlg, POINT{12, 12}, CWP_ALL), glass);
}

TEST_F(UserWindows, IdsStylesAndTexts) {
    EXPECT_EQ(GetDlgCtrlID(button), 1);
    EXPECT_EQ(SetWindowLongA(button, GWL_ID, 9), 1);
    EXPECT_EQ(GetDlgCtrlID(button), 9);
    EXPECT_EQ(GetDlgItem(dlg, 9), button);
    EXPECT_EQ(GetDlgCtrlID(dlg), 0) << "a top-level window has no control id";
    SetWindowLongA(dlg, GWL_EXSTYLE, GetWindowLongA(dlg, GWL_EXSTYLE) | WS_EX_CONTEXTHELP);
    EXPECT_EQ(GetWindowLongA(dlg, GWL_EXSTYLE), WS_EX_CONTEXTHELP);
    SetWindowTextA(edit, "12.5");
    // Room for three characters and the terminator, so "12.5" is cut to "12." while the length
    // call still reports 4.
    char buf[4];
    EXPECT_EQ(GetWindowTextA(edit, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "12.");
    EXPECT_EQ(GetWindowTextLengthA(edit), 4);
}

TEST_F(UserWindows, DestroySendsDestroyParentFirstAndDropsTheFocus) {
    SetFocus(edit);
    // Drops the lines that SetFocus caused, leaving just those of the destruction.
    log.clear();
    EXPECT_TRUE(DestroyWindow(dlg));
    std::vector<std::string> want = {"#32770:2", "Edit:2", "Button:2"};
    EXPECT_EQ(log, want);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_FALSE(DestroyWindow(dlg));
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), 0);
}

// Only one answer is queued: the first box takes it, and the later ones fall back to Yes and OK. A
// null caption is recorded as "Error".
TEST(MessageBoxes, RecordedAndAnsweredFromTheQueueElseTheFirstButton) {
    kvwin32sim::resetUser();
    kvwin32sim::pushMessageBoxAnswer(IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "Sure?", "Title", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "Again?", nullptr, MB_YESNO), IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "%s%n", nullptr, MB_OK), IDOK);
    const auto& b = kvwin32sim::messageBoxes();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].caption, "Title");
    EXPECT_EQ(b[1].caption, "Error");
    EXPECT_EQ(b[2].text, "%s%n") << "the text is shown as it is";
}

TEST(Help, ContextMenuRequestsKeepThePairsAndTheWindowsId) {
    kvwin32sim::resetUser();
    HWND dlg =
        CreateWindowExA(0, "#32770", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND b = CreateWindowExA(0, "Button", "Help", WS_CHILD, 0, 0, 5, 5, dlg,
                             reinterpret_cast<HMENU>(intptr_t{57670}), nullptr, nullptr);
    // Pairs of control id and help id, ended by a pair of zeros that is not recorded.
    DWORD ids[] = {9, 4503, 0, 0};
    // The button was created with another id; the request must report the one in force at the time
    // of the call.
    SetWindowLongA(b, GWL_ID, 9);
    EXPECT_TRUE(WinHelp(b, "/h/frl2.hlp", HELP_CONTEXTMENU, reinterpret_cast<ULONG_PTR>(ids)));
    EXPECT_FALSE(WinHelp(b, "", HELP_CONTEXTPOPUP, 4500));
    const auto& h = kvwin32sim::helpRequests();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].windowId, 9);
    ASSERT_EQ(h[0].pairs.size(), 1u);
    EXPECT_EQ(h[0].pairs[0], (std::pair<DWORD, DWORD>{9, 4503}));
    kvwin32sim::resetUser();
}

} // namespace
