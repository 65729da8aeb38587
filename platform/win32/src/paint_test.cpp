/*
 * Tests painting, drawing objects and combo box searches through a dialog whose windows share one
 * logging procedure. The procedure writes paint and draw requests into the fixture's log and
 * passes the rest on to the default handling, which is what turns a button's paint into a draw
 * request to the dialog. Expected logs therefore show both which windows painted and in what
 * order.
 */
#include "kvwin32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Points at the running test's log, because a window procedure has no access to the fixture; null
// turns logging off.
std::vector<std::string>* gLog = nullptr;

// Logs WM_PAINT and WM_DRAWITEM (with the item's id, action and state).
LRESULT logProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (gLog && msg == WM_DRAWITEM) {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        gLog->push_back("draw " + std::to_string(dis->CtlID) + " action " +
                        std::to_string(dis->itemAction) + " state " +
                        std::to_string(dis->itemState) + " " + std::to_string(dis->rcItem.right) +
                        "x" + std::to_string(dis->rcItem.bottom) +
                        (WindowFromDC(dis->hDC) == dis->hwndItem ? " own dc" : " other dc"));
        // The dialog has answered the draw request, so it does not go on to the default procedure.
        return TRUE;
    }
    // Logged before the default handling runs, so "paint 5" comes ahead of the "draw 5" that it
    // causes.
    if (gLog && msg == WM_PAINT)
        gLog->push_back("paint " + std::to_string(GetDlgCtrlID(w)));
    return DefWindowProcA(w, msg, wp, lp);
}

class Painting : public ::testing::Test {
protected:
    void SetUp() override {
        kvwin32sim::resetUser();
        gLog = &log;
        dlg = CreateWindowExA(0, "#32770", "Dialog", WS_VISIBLE, 100, 50, 200, 100, nullptr,
                              nullptr, nullptr, nullptr);
        SetWindowLongPtrA(dlg, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(logProc));
    }
    void TearDown() override {
        gLog = nullptr;
        kvwin32sim::resetUser();
    }
    // Makes a 40 by 30 child of the dialog with the logging procedure; the id travels in the menu
    // argument, as is usual for child windows.
    HWND child(const char* cls, int id, DWORD style) {
        HWND w =
            CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, 10, 10, 40, 30, dlg,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
        SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(logProc));
        return w;
    }
    std::vector<std::string> log;
    HWND dlg = nullptr;
};

// The owner-drawn button gives a paint and a draw entry for each invalidation, the plain one a
// paint entry only. The second UpdateWindow in a row logs nothing because the first one validated
// the window.
TEST_F(Painting, OnlyAnInvalidWindowPaintsAndAnOwnerDrawnButtonAsksItsParent) {
    HWND owner = child("Button", 5, BS_OWNERDRAW);
    HWND plain = child("Button", 6, 0);
    UpdateWindow(owner);
    EXPECT_TRUE(log.empty()) << "a valid window does not paint";
    EXPECT_TRUE(InvalidateRect(owner, nullptr, TRUE));
    EXPECT_TRUE(InvalidateRect(plain, nullptr, FALSE));
    EXPECT_EQ(kvwin32sim::paintState(owner).invalidations, 1);
    EXPECT_TRUE(kvwin32sim::paintState(owner).erase);
    UpdateWindow(owner);
    UpdateWindow(owner);
    UpdateWindow(plain);
    // Disabling the button changes the item state in the next draw request from 0 to ODS_DISABLED.
    EnableWindow(owner, FALSE);
    InvalidateRect(owner, nullptr, TRUE);
    UpdateWindow(owner);
    std::vector<std::string> want = {
        "paint 5", "draw 5 action 1 state 0 40x30 own dc", "paint 6", "paint 5",
        "draw 5 action 1 state " + std::to_string(ODS_DISABLED) + " 40x30 own dc"};
    EXPECT_EQ(log, want);
    EXPECT_FALSE(kvwin32sim::paintState(owner).needsPaint);
    // The log's address stands for a handle that is not a window.
    EXPECT_FALSE(InvalidateRect(reinterpret_cast<HWND>(&log), nullptr, TRUE));
}

TEST_F(Painting, PensAndBrushesAreDeletedOnce) {
    // Objects made by earlier tests may still be live, so the counts are compared with this
    // starting value.
    const int before = kvwin32sim::liveDrawingObjects();
    HPEN pen = CreatePen(PS_SOLID, 1, 0x0000ff);
    HBRUSH brush = CreateSolidBrush(PALETTEINDEX(256));
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(CreatePen(PS_SOLID, -1, 0), nullptr);
    EXPECT_EQ(kvwin32sim::penInfo(pen).width, 1);
    COLORREF c = 0;
    ASSERT_TRUE(kvwin32sim::brushColour(brush, &c));
    // PALETTEINDEX sets the top byte to 1 and keeps the index below it: 256 is 0x100, giving
    // 0x01000100.
    EXPECT_EQ(c, 0x01000100u);
    EXPECT_EQ(kvwin32sim::liveDrawingObjects(), before + 2);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_FALSE(kvwin32sim::brushColour(brush, &c));
    EXPECT_EQ(kvwin32sim::liveDrawingObjects(), before);
}

// The search begins after the start index, ignores case and matches prefixes. From 0, "steel"
// passes over item 0 and finds "Steel plate" at 3; from 3, "st" wraps to 0; from 2, "brass" goes
// all the way round to 2 itself. A start of 9, beyond the last item, begins at the top.
TEST_F(Painting, FindStringSearchesAfterTheStartAndWraps) {
    HWND combo = child("ComboBox", 7, 0);
    for (const char* t : {"Steel", "stone", "Brass", "Steel plate"})
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    struct Case {
        int start;
        const char* text;
        LRESULT want;
    };
    const Case cases[] = {
        {-1, "st", 0},   {0, "st", 1},    {1, "ST", 3},        {3, "st", 0},
        {0, "steel", 3}, {2, "brass", 2}, {0, "iron", CB_ERR}, {9, "st", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageA(combo, CB_FINDSTRING, static_cast<WPARAM>(c.start),
                               reinterpret_cast<LPARAM>(c.text)),
                  c.want)
            << c.start << " " << c.text;
}

} // namespace
