/*
 * Tests cursor loading and destruction, the current cursor, and finding windows under a point. The
 * fixture writes a small file to load cursors from and resets the pointer state around each case.
 * Windows and cursor records outlive that reset, so the cases count relative to a starting value
 * and move their windows away at the end.
 */
#include "kvwin32.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

class Pointer : public ::testing::Test {
protected:
    void SetUp() override {
        kvwin32sim::resetPointer();
        // One file per test process: tests may run side by side.
        file = ::testing::TempDir() + "kvwin32_pointer_" + std::to_string(getpid()) + ".cur";
        std::FILE* f = std::fopen(file.c_str(), "wb");
        // A fatal failure in SetUp keeps the test body from running without its file.
        ASSERT_NE(f, nullptr);
        std::fputs("cursor", f);
        std::fclose(f);
    }
    void TearDown() override {
        std::remove(file.c_str());
        kvwin32sim::resetPointer();
    }
    std::string file;
};

TEST_F(Pointer, CursorsComeFromReadableFilesOnly) {
    // Cursors left alive by other cases are still counted, so only the difference from this value
    // is meaningful.
    int live = kvwin32sim::liveCursors();
    HCURSOR a = LoadCursorFromFileA(file.c_str());
    HCURSOR b = LoadCursorFromFileA(file.c_str());
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b); // each load a handle of its own
    EXPECT_EQ(kvwin32sim::cursorFile(a), file);
    EXPECT_EQ(kvwin32sim::liveCursors(), live + 2);
    for (const char* bad : {"", "/no/such/file.cur"})
        EXPECT_EQ(LoadCursorFromFileA(bad), nullptr) << bad;
    EXPECT_EQ(LoadCursorFromFileA(nullptr), nullptr);
    EXPECT_EQ(LoadCursorFromFileA(::testing::TempDir().c_str()), nullptr); // a folder

    // The first call succeeds and the second finds the handle no longer live; the built-in arrow
    // is refused outright.
    EXPECT_EQ(DestroyCursor(a), TRUE);
    EXPECT_EQ(DestroyCursor(a), FALSE);
    EXPECT_EQ(DestroyCursor(kvwin32sim::arrowCursor()), FALSE);
    EXPECT_EQ(DestroyCursor(b), TRUE);
    EXPECT_EQ(kvwin32sim::liveCursors(), live);
}

TEST_F(Pointer, SetCursorGivesThePreviousAndRefusesDestroyedHandles) {
    EXPECT_EQ(GetCursor(), kvwin32sim::arrowCursor());
    HCURSOR a = LoadCursorFromFileA(file.c_str());
    EXPECT_EQ(SetCursor(a), kvwin32sim::arrowCursor());
    EXPECT_EQ(SetCursor(nullptr), a);
    EXPECT_EQ(GetCursor(), nullptr);
    DestroyCursor(a);
    // Null was already the current cursor, so this result alone does not prove a refusal; the log
    // below does, as it holds only the two accepted calls.
    EXPECT_EQ(SetCursor(a), nullptr);
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_EQ(kvwin32sim::cursorLog(), (std::vector<HCURSOR>{a, nullptr}));
}

TEST_F(Pointer, WindowsUnderThePointAndClientCoordinates) {
    HWND low = kvwin32sim::makeWindow("low", RECT{1000, 1000, 1100, 1100});
    // Made second, so it lies above the first; the two overlap from 1050 to 1100 on both axes.
    HWND high = kvwin32sim::makeWindow("high", RECT{1050, 1050, 1200, 1200});
    EXPECT_EQ(WindowFromPoint(POINT{1010, 1010}), low);
    EXPECT_EQ(WindowFromPoint(POINT{1060, 1060}), high);    // topmost
    EXPECT_EQ(WindowFromPoint(POINT{1200, 1100}), nullptr); // right edge is outside
    kvwin32sim::showWindow(high, false);
    EXPECT_EQ(WindowFromPoint(POINT{1060, 1060}), low);
    kvwin32sim::showWindow(high, true);

    POINT p{1060, 1070};
    // The window starts at 1050,1050, so 1060,1070 becomes 10,20.
    ASSERT_EQ(ScreenToClient(high, &p), TRUE);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    EXPECT_EQ(ScreenToClient(nullptr, &p), FALSE);

    ASSERT_EQ(SetCursorPos(7, -3), TRUE);
    POINT at{};
    ASSERT_EQ(GetCursorPos(&at), TRUE);
    EXPECT_EQ(at.x, 7);
    EXPECT_EQ(at.y, -3);
    // Park the windows off the screen the other cases use.
    kvwin32sim::setWindowRect(low, RECT{-10, -10, -10, -10});
    // With left equal to right the rectangle contains no point, so WindowFromPoint cannot find
    // these windows any more.
    kvwin32sim::setWindowRect(high, RECT{-10, -10, -10, -10});
}

} // namespace
