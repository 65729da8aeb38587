#include "bx_cursor.h"

#include "bx_testkit.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

// Reads the cursor table of the toolkit.
struct Bx_CursorProbe {
    static int inCharge() { return Bx_Cursor::mCurrCursorIdx; }
    static int registered() { return Bx_Cursor::mCurrentCursorObjs.length(); }
    static HCURSOR handle(const Bx_Cursor& c) { return c.mCursor; }
};

namespace {

using Probe = Bx_CursorProbe;

// Two cursor files in a folder on the host's search path; the drawing view split into a left
// viewport 2 and a right viewport 3 (800 x 600 pixels at the screen's corner).
class Cursor : public BxTest {
protected:
    void SetUp() override {
        BxTest::SetUp();
        dir = ::testing::TempDir() + "bx_cursor_" + std::to_string(getpid());
        std::filesystem::create_directories(dir);
        for (const char* name : {"a.cur", "b.cur"}) {
            std::FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs("cursor", f);
            std::fclose(f);
        }
        korvsim::addSearchFolder(dir);
        korvsim::Viewport left, right;
        left.number = 2;
        left.upperRight[0] = 0.5;
        right.number = 3;
        right.lowerLeft[0] = 0.5;
        korvsim::setViewports({left, right});
        live = kvwin32sim::liveCursors();
    }
    void TearDown() override {
        EXPECT_EQ(Probe::registered(), 0);
        EXPECT_EQ(korvsim::winMsgWatchers(), 0u);
        // Every handle the cursors loaded is released again.
        EXPECT_EQ(kvwin32sim::liveCursors(), live);
        BxTest::TearDown();
    }
    std::string path(const char* name) const { return dir + "/" + name; }
    static std::string shownFile() { return kvwin32sim::cursorFile(GetCursor()); }

    std::string dir;
    int live = 0;
};

TEST_F(Cursor, TwoCursorsHandOver) {
    Bx_Cursor a("a.cur", 1), b("b.cur", 1);
    EXPECT_EQ(korvsim::winMsgWatchers(), 1u);
    ASSERT_EQ(a.show(), 1);
    EXPECT_EQ(shownFile(), path("a.cur")); // found on the search path
    EXPECT_FALSE(korvsim::crosshairShown());
    EXPECT_EQ(Probe::inCharge(), 0);
    ASSERT_EQ(b.show(), 1);
    EXPECT_EQ(shownFile(), path("b.cur"));
    EXPECT_EQ(Probe::inCharge(), 1);
    EXPECT_EQ(b.show(), 1); // already on

    b.hide();
    EXPECT_EQ(shownFile(), path("a.cur"));
    EXPECT_EQ(Probe::inCharge(), 0);
    EXPECT_FALSE(korvsim::crosshairShown());
    a.hide();
    EXPECT_EQ(GetCursor(), kvwin32sim::arrowCursor());
    EXPECT_EQ(Probe::inCharge(), -1);
    EXPECT_TRUE(korvsim::crosshairShown());
    size_t calls = korvsim::crosshairCalls().size();
    a.hide(); // not shown: nothing
    EXPECT_EQ(korvsim::crosshairCalls().size(), calls);

    // Destroying the one in charge hands over as hiding does.
    ASSERT_EQ(a.show(), 1);
    {
        Bx_Cursor c("b.cur", 0);
        ASSERT_EQ(c.show(), 1);
        EXPECT_EQ(Probe::inCharge(), 2);
    }
    EXPECT_EQ(shownFile(), path("a.cur"));
    EXPECT_EQ(Probe::inCharge(), 0);
    a.hide();
}

TEST_F(Cursor, TheLastObjectTakesTheWatchAndPutsTheSystemCursorBack) {
    auto a = std::make_unique<Bx_Cursor>("a.cur", 1);
    auto b = std::make_unique<Bx_Cursor>();
    EXPECT_EQ(b->isCurrViewOnly(), 1);
    EXPECT_EQ(Probe::registered(), 2);
    SetCursor(nullptr); // someone else took the cursor away; nothing was shown
    a.reset();
    EXPECT_EQ(korvsim::winMsgWatchers(), 1u);
    b.reset();
    EXPECT_EQ(korvsim::winMsgWatchers(), 0u);
    EXPECT_EQ(GetCursor(), kvwin32sim::arrowCursor()); // the cursor of the first registration
    EXPECT_TRUE(korvsim::crosshairShown());
    EXPECT_EQ(Probe::inCharge(), -1);
}

TEST_F(Cursor, KeepsItsOwnCopyOfTheFileName) {
    char name[64];
    std::strcpy(name, "a.cur");
    Bx_Cursor c(name, 1);
    std::strcpy(name, "nothing.cur");
    ASSERT_EQ(c.show(), 1);
    EXPECT_EQ(shownFile(), path("a.cur"));

    std::strcpy(name, "b.cur");
    c.set(name);
    std::strcpy(name, "nothing.cur");
    EXPECT_EQ(shownFile(), path("b.cur"));
    c.hide();
}

TEST_F(Cursor, MissingFilesShowNothing) {
    for (const char* file : {"missing.cur", "", static_cast<const char*>(nullptr)}) {
        Bx_Cursor c(file, 1);
        size_t calls = korvsim::crosshairCalls().size();
        EXPECT_EQ(c.show(), 0) << (file ? file : "null");
        EXPECT_EQ(GetCursor(), kvwin32sim::arrowCursor());
        EXPECT_TRUE(korvsim::crosshairShown());
        EXPECT_EQ(korvsim::crosshairCalls().size(), calls);
        EXPECT_EQ(Probe::inCharge(), -1);
    }
    Bx_Cursor none;
    EXPECT_EQ(none.show(), 0);
}

TEST_F(Cursor, SetLoadsAtOnceWhenShownAndAtTheNextShowOtherwise) {
    Bx_Cursor c("a.cur", 1);
    c.set(path("b.cur").c_str()); // a full path off the search path works too
    EXPECT_EQ(Probe::handle(c), nullptr);
    ASSERT_EQ(c.show(), 1);
    EXPECT_EQ(shownFile(), path("b.cur"));
    HCURSOR before = GetCursor();
    c.set("a.cur");
    EXPECT_EQ(shownFile(), path("a.cur"));
    EXPECT_NE(GetCursor(), before);
    EXPECT_EQ(kvwin32sim::liveCursors(), live + 1); // the dropped handle is released

    // A shown cursor whose new file cannot be loaded hands over as hiding does.
    Bx_Cursor other("b.cur", 1);
    ASSERT_EQ(other.show(), 1);
    c.show();
    c.set("missing.cur");
    EXPECT_EQ(shownFile(), path("b.cur"));
    EXPECT_EQ(Probe::inCharge(), 1);
    other.hide();
    EXPECT_EQ(GetCursor(), kvwin32sim::arrowCursor());
    EXPECT_TRUE(korvsim::crosshairShown());
}

TEST_F(Cursor, CopiesShareTheHandleAndReleaseItOnce) {
    Bx_Cursor a("a.cur", 0);
    ASSERT_EQ(a.show(), 1);
    {
        Bx_Cursor copy(a);
        EXPECT_EQ(Probe::registered(), 2);
        Bx_Cursor assigned("b.cur", 1);
        assigned = a;
        EXPECT_EQ(Probe::handle(assigned), Probe::handle(a));
        EXPECT_EQ(assigned.isCurrViewOnly(), 0);
        a.hide();
        // The copies are shown too: the first of them takes over.
        EXPECT_EQ(Probe::inCharge(), 1);
        copy.hide();
        assigned.hide();
    }
    EXPECT_EQ(kvwin32sim::liveCursors(), live + 1);
}

TEST_F(Cursor, OverTheCurrentViewportOnly) {
    Bx_Cursor c("a.cur", 1);
    ASSERT_EQ(c.show(), 1);
    HCURSOR mine = GetCursor();
    korvsim::setSysVarInt("CMDACTIVE", 1);
    korvsim::moveMouse(100, 300); // viewport 2, current
    EXPECT_EQ(GetCursor(), mine);
    EXPECT_FALSE(korvsim::crosshairShown());
    korvsim::moveMouse(600, 300); // viewport 3
    EXPECT_TRUE(korvsim::crosshairShown());
    EXPECT_EQ(GetCursor(), mine); // left as it is
    SetCursor(kvwin32sim::arrowCursor());
    korvsim::moveMouse(120, 300);
    EXPECT_FALSE(korvsim::crosshairShown());
    EXPECT_EQ(GetCursor(), mine);

    // Off the drawing view nothing happens.
    size_t calls = korvsim::crosshairCalls().size();
    korvsim::moveMouse(900, 300);
    EXPECT_EQ(korvsim::crosshairCalls().size(), calls);

    // Over the whole view: with no cursor current it is simply put back.
    c.setCurrViewOnly(0);
    SetCursor(nullptr);
    korvsim::moveMouse(600, 300);
    EXPECT_EQ(GetCursor(), mine);
    EXPECT_EQ(korvsim::crosshairCalls().size(), calls);
    c.hide();
}

TEST_F(Cursor, ATransparentCommandGetsTheHostsCursorBack) {
    Bx_Cursor c("a.cur", 1);
    ASSERT_EQ(c.show(), 1);
    HCURSOR mine = GetCursor();
    korvsim::setSysVarInt("CMDACTIVE", 1);
    korvsim::moveMouse(100, 100);
    korvsim::setSysVarInt("CMDACTIVE", 3);
    korvsim::moveMouse(110, 100);
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_TRUE(korvsim::crosshairShown());
    POINT at;
    GetCursorPos(&at);
    EXPECT_EQ(at.x, 111); // nudged so that the host draws its cursor

    // Once handed back, further messages of the transparent command leave the cursor alone.
    SetCursor(mine);
    korvsim::moveMouse(120, 100);
    EXPECT_EQ(GetCursor(), mine);
    korvsim::setSysVarInt("CMDACTIVE", 1);
    korvsim::moveMouse(130, 100);
    EXPECT_FALSE(korvsim::crosshairShown());
    c.hide();
}

} // namespace
