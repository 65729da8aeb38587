/*
 * Exercises the message queue, dialog routing and activation on a small window tree. The fixture
 * builds a dialog with one button and a separate top-level window, and replaces the button's
 * procedure with one that records each message it receives. Tests post or send messages and then
 * compare the record, the queue and the active window. The user state and the feeder are reset
 * both before and after each test, because they are shared by the whole process.
 */
#include "kvwin32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A window procedure is a plain function and cannot reach the fixture, so it finds the current
// test's record through this pointer.
std::vector<UINT>* gSeen = nullptr;

LRESULT seenProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (gSeen)
        gSeen->push_back(msg);
    return DefWindowProcA(w, msg, wp, lp);
}

class MessageQueue : public ::testing::Test {
protected:
    void SetUp() override {
        kvwin32sim::resetUser();
        kvwin32sim::setQueueFeeder(nullptr);
        gSeen = &seen;
        dlg = CreateWindowExA(0, "#32770", "Dialog", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                              nullptr, nullptr);
        button = CreateWindowExA(0, "Button", "OK", WS_CHILD | WS_VISIBLE, 10, 10, 20, 10, dlg,
                                 reinterpret_cast<HMENU>(1), nullptr, nullptr);
        // Only the button records; messages to the dialog or the other window do not appear in
        // seen.
        SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(seenProc));
        other = CreateWindowExA(0, "Main", "Host", WS_VISIBLE, 0, 0, 500, 500, nullptr, nullptr,
                                nullptr, nullptr);
    }
    void TearDown() override {
        // The record dies with the fixture, so the pointer is cleared before the windows are
        // reset.
        gSeen = nullptr;
        kvwin32sim::setQueueFeeder(nullptr);
        kvwin32sim::resetUser();
    }
    std::vector<UINT> seen;
    HWND dlg = nullptr, button = nullptr, other = nullptr;
};

TEST_F(MessageQueue, MessagesComeOutInOrderAndAnEmptyQueueQuits) {
    EXPECT_TRUE(PostMessageA(button, WM_CHAR, 'a', 0));
    EXPECT_TRUE(PostMessageA(dlg, WM_CLOSE, 0, 0));
    MSG m{};
    // PM_NOREMOVE leaves the message in place, so the first GetMessageA below returns the same
    // WM_CHAR.
    EXPECT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), 1);
    EXPECT_EQ(m.hwnd, button);
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), 1);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_CLOSE));
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), 0) << "nobody feeds the queue";
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(GetMessageA(nullptr, nullptr, 0, 0), -1);
    // Unlike the made-up quit above, a posted one carries its exit code in wParam.
    PostQuitMessage(3);
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), 0);
    EXPECT_EQ(m.wParam, 3u);
}

// The first GetMessageA asks twice, because the first answer posts nothing and the second posts
// BM_CLICK. The next one asks a third and a fourth time; the fourth returns false with the queue
// still empty, so it quits.
TEST_F(MessageQueue, TheFeederIsAskedUntilItPostsOrGivesUp) {
    int asked = 0;
    kvwin32sim::setQueueFeeder([&] {
        ++asked;
        if (asked == 2)
            PostMessageA(button, BM_CLICK, 0, 0);
        return asked < 4;
    });
    MSG m{};
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), 1);
    EXPECT_EQ(asked, 2) << "a line that posts nothing is passed over";
    EXPECT_EQ(m.message, static_cast<UINT>(BM_CLICK));
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), 0);
    EXPECT_EQ(asked, 4);
}

TEST_F(MessageQueue, PostingToADeadWindowIsRefused) {
    HWND gone = CreateWindowExA(0, "Static", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    EXPECT_FALSE(PostMessageA(gone, WM_CHAR, 27, 0));
    EXPECT_TRUE(kvwin32sim::queuedMessages().empty());
    // The message is built by hand because posting to the destroyed window was refused.
    MSG m{};
    m.hwnd = gone;
    m.message = WM_CHAR;
    EXPECT_EQ(DispatchMessageA(&m), 0);
}

TEST_F(MessageQueue, DialogMessagesGoToTheDialogsOwnWindows) {
    MSG m{};
    m.hwnd = button;
    m.message = WM_CHAR;
    EXPECT_TRUE(IsDialogMessageA(dlg, &m));
    EXPECT_EQ(seen, std::vector<UINT>{WM_CHAR});
    // The button lies under dlg, so the unrelated top-level window must not take its message.
    EXPECT_FALSE(IsDialogMessageA(other, &m));
    m.hwnd = other;
    EXPECT_FALSE(IsDialogMessageA(dlg, &m));
    m.hwnd = button;
    // Dispatching sends directly as well, which makes the second record and leaves the queue
    // empty.
    DispatchMessageA(&m);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FALSE(TranslateMessage(&m));
    m.message = WM_KEYDOWN;
    EXPECT_TRUE(TranslateMessage(&m));
    EXPECT_TRUE(kvwin32sim::queuedMessages().empty());
}

TEST_F(MessageQueue, ActivationTakesTheTopLevelWindowAndRefusesDisabledOnes) {
    EXPECT_TRUE(IsChild(dlg, button));
    EXPECT_FALSE(IsChild(button, dlg));
    EXPECT_FALSE(IsChild(dlg, dlg));
    EXPECT_FALSE(IsChild(other, button));
    // Null here means that no window was active before; the next line shows that the call
    // succeeded.
    EXPECT_EQ(SetActiveWindow(button), nullptr);
    EXPECT_EQ(GetActiveWindow(), dlg);
    EnableWindow(other, FALSE);
    // Null here is a refusal, and the dialog stays active.
    EXPECT_EQ(SetActiveWindow(other), nullptr);
    EXPECT_EQ(GetActiveWindow(), dlg);
    EnableWindow(other, TRUE);
    EXPECT_EQ(SetActiveWindow(other), dlg);
    // The refused attempt on the disabled window is not recorded.
    EXPECT_EQ(kvwin32sim::activations(), (std::vector<HWND>{dlg, other}));
    DestroyWindow(other);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(MessageQueue, TheScreensWindowsHaveRectangles) {
    // The rectangle gives edges, not a size: left 5, top 6, right 70, bottom 80.
    HWND view = kvwin32sim::makeWindow("view", RECT{5, 6, 70, 80});
    RECT r{};
    ASSERT_TRUE(GetWindowRect(view, &r));
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.bottom, 80);
    EXPECT_FALSE(GetWindowRect(nullptr, &r));
}

} // namespace
