/*
 * Drives image tiles through a simulated window system and compares what they draw, select and
 * enable. The fixture writes a dialog resource into a temporary directory, creates the dialog and
 * attaches tiles and controls to it; the tests add slide libraries built byte by byte. Clicks
 * arrive as messages or as a scripted user's input, and painting is read back as a list of drawing
 * calls. The library cache is shared by the whole process, so the fixture clears it around each
 * test.
 */
#include "bx_image_tile.h"

#include "bx_slide_library.h"
#include "bx_testkit.h"
#include "korvsim_colors.h"
#include "kvmfcsim.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

// The first two buttons' sizes, 40 by 30 and 100 by 20, come back in the tests as the rectangles
// the tiles clear.
const char* kDialog = R"(KVRESLIB 1
dialog 800 "Shapes" 0,0,300,200
  control 1401 Button "" 10,10,40,30 ownerdraw
  control 1402 Button "" 60,10,100,20 ownerdraw
  control 1403 ComboBox "" 10,50,100,60
  control 1404 Button "Flat" 10,80,100,14 checkbox
  control 1405 Edit "" 10,100,100,14
end
)";

// Low byte first: 0x1234 becomes 34 12.
void word(Bytes& b, unsigned w) {
    b.push_back(static_cast<std::uint8_t>(w & 0xff));
    b.push_back(static_cast<std::uint8_t>(w >> 8));
}

// A new-format slide of the extents, with the command words after its header; the bytes of
// the commands that take byte operands are given as kByte + the byte.
constexpr unsigned kByte = 0x10000;
// The id is 16 characters and the closing null, 17 bytes in all; with the fields after it the
// header takes 31 bytes, and the commands follow directly.
Bytes slide(unsigned highX, unsigned highY, const std::vector<unsigned>& words) {
    const char id[17] = "Korvane Slide\r\n\x1a";
    Bytes b(id, id + 17);
    b.push_back(0x56);
    b.push_back(2);
    word(b, highX);
    word(b, highY);
    b.insert(b.end(), 4, 0);
    word(b, 0);
    word(b, 0x1234);
    for (unsigned w : words) {
        // kByte lies just above the largest 16-bit word, so no real word is mistaken for a byte:
        // kByte + 0x03 adds the single byte 03, while 3 adds 03 00.
        if (w >= kByte)
            b.push_back(static_cast<std::uint8_t>(w - kByte));
        else
            word(b, w);
    }
    return b;
}

// A slide library of the named slides.
Bytes library(const std::vector<std::pair<std::string, Bytes>>& slides) {
    // The layout is a 32-byte header, one 36-byte entry per slide, an entry of zeros that ends the
    // directory, then the slides themselves.
    Bytes b(32, 0);
    const char header[] = "Korvane Slide Library 1.0";
    std::copy(header, header + 25, b.begin());
    // The extra entry counted is the one of zeros. With one slide the data starts at 32 + 36 * 2 =
    // 104, with two at 140.
    std::uint32_t offset = static_cast<std::uint32_t>(32 + 36 * (slides.size() + 1));
    for (const auto& s : slides) {
        Bytes entry(36, 0);
        // A name has to fit the 32 bytes in front of the offset; the rest stays zero.
        std::copy(s.first.begin(), s.first.end(), entry.begin());
        for (int i = 0; i < 4; ++i)
            entry[32 + i] = static_cast<std::uint8_t>(offset >> (8 * i));
        b.insert(b.end(), entry.begin(), entry.end());
        offset += static_cast<std::uint32_t>(s.second.size());
    }
    b.insert(b.end(), 36, 0);
    for (const auto& s : slides)
        b.insert(b.end(), s.second.begin(), s.second.end());
    return b;
}

// A tile that counts its clicks.
class CountingTile : public DialogImageTile {
public:
    using DialogImageTile::DialogImageTile;
    void OnClickedCB() override {
        ++clicks;
        DialogImageTile::OnClickedCB();
    }
    int clicks = 0;
};

// Each test gets its own directory on the host's search path and a live dialog whose controls are
// attached to the members below.
class ImageTile : public BxTest {
protected:
    void SetUp() override {
        BxTest::SetUp();
        kvmfcsim::reset();
        // The cache outlives a test; a parts.slb left by the previous one could otherwise be taken
        // for this test's file.
        bxslide::sharedLibraryCache().clear();
        // The process id keeps test programs running at the same time out of each other's files.
        dir = ::testing::TempDir() + "bxtile" + std::to_string(getpid());
        ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
        korvsim::setSearchPath({dir});
        write("shapes.dll", Bytes(kDialog, kDialog + std::strlen(kDialog)));
        module = LoadLibraryA((dir + "/shapes.dll").c_str());
        ASSERT_NE(module, nullptr) << kvwin32sim::resourceLibraryError();
        // Has to come before Create, which looks up template 800 through the current resource
        // handle.
        AfxSetResourceHandle(module);
        ASSERT_TRUE(dialog.Create(800u));
        // Attaching the C++ objects is what lets update recognise a combo box or a button by its
        // class, and lets the tile receive its own click notification.
        ASSERT_TRUE(tile.SubclassDlgItem(1401, &dialog));
        ASSERT_TRUE(other.SubclassDlgItem(1402, &dialog));
        ASSERT_TRUE(combo.SubclassDlgItem(1403, &dialog));
        ASSERT_TRUE(check.SubclassDlgItem(1404, &dialog));
        edit = dialog.GetDlgItem(1405);
        for (const char* t : {"Steel", "Brass", "Bronze"})
            combo.AddString(t);
    }
    void TearDown() override {
        // The window goes first, while the module that holds its template is still loaded.
        dialog.DestroyWindow();
        AfxSetResourceHandle(nullptr);
        FreeLibrary(module);
        std::system(("rm -rf '" + dir + "'").c_str());
        bxslide::sharedLibraryCache().clear();
        kvmfcsim::reset();
        BxTest::TearDown();
    }
    void write(const std::string& name, const Bytes& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // What painting the tile now draws.
    static Strings paint(CWnd& w) {
        // Emptied first, so the list returned holds this repaint alone; UpdateWindow makes the
        // paint happen before the list is read.
        kvmfcsim::clearPainted();
        w.Invalidate();
        w.UpdateWindow();
        return kvmfcsim::painted(w.m_hWnd);
    }
    std::string dir;
    HMODULE module = nullptr;
    CDialog dialog;
    CountingTile tile{1401};
    DialogImageTile other{1402};
    CComboBox combo;
    CButton check;
    CWnd* edit = nullptr;
};

TEST_F(ImageTile, ClicksStepThroughTheImagesAndApplyEachOnesNodes) {
    EXPECT_EQ(tile.currentIndex(), -1);
    // The click is counted although there is no picture, since the override counts before calling
    // the base.
    tile.SendMessage(BM_CLICK);
    EXPECT_EQ(tile.clicks, 1);
    EXPECT_EQ(tile.currentIndex(), -1) << "a tile without images does nothing";

    DialogImage* plain = tile.addNewImage("parts.slb(plain)");
    plain->addNode(&combo, CString("Steel"));
    plain->addNode(edit, 1);
    DialogImage* ribbed = tile.addNewImage("parts.slb(ribbed)");
    ribbed->addNode(&combo, CString("br")); // the first item beginning so, after item 0
    ribbed->addNode(&check, CString("1"));
    ribbed->addNode(edit, 0);
    DialogImage* hollow = tile.addNewImage("parts.slb(hollow)");
    hollow->addNode(&check, CString("x"));    // not a number: unchecked
    hollow->addNode(&combo, CString("iron")); // not in the list: unchanged
    ASSERT_EQ(tile.num(), 3);
    EXPECT_EQ(tile.currentIndex(), 0);

    struct Step {
        int index;
        int selection;
        int checked;
        bool enabled;
    };
    // The columns are the index, the combo's selection, the check and the edit's state after each
    // click. Ribbed selects Brass, checks the box and disables the edit. Hollow unchecks the box,
    // finds no "iron" and has no node for the edit, so 1 and disabled remain. The third click
    // wraps to plain, which selects Steel and enables the edit but does not touch the check.
    const Step steps[] = {{1, 1, 1, false}, {2, 1, 0, false}, {0, 0, 0, true}};
    for (const Step& s : steps) {
        // Counts are compared as differences, because creating the dialog and adding items may
        // have invalidated the windows already.
        const int comboPaints = kvwin32sim::paintState(combo.m_hWnd).invalidations;
        const int tilePaints = kvwin32sim::paintState(tile.m_hWnd).invalidations;
        tile.SendMessage(BM_CLICK);
        EXPECT_EQ(tile.currentIndex(), s.index);
        EXPECT_EQ(combo.GetCurSel(), s.selection) << s.index;
        EXPECT_EQ(check.GetCheck(), s.checked) << s.index;
        EXPECT_EQ(edit->IsWindowEnabled() != FALSE, s.enabled) << s.index;
        EXPECT_EQ(kvwin32sim::paintState(combo.m_hWnd).invalidations, comboPaints + 1) << s.index;
        EXPECT_EQ(kvwin32sim::paintState(tile.m_hWnd).invalidations, tilePaints + 1) << s.index;
    }
    EXPECT_EQ(tile.setCurrentImage("parts.slb(hollow)"), 1);
    EXPECT_EQ(tile.currentIndex(), 2);
    // Names are compared with case, and a failed search leaves the index where it was.
    EXPECT_EQ(tile.setCurrentImage("parts.slb(HOLLOW)"), 0);
    EXPECT_EQ(tile.currentIndex(), 2);
    // With three pictures, 3 is the first index past the end.
    EXPECT_EQ(tile.getImage(3), nullptr);
}

TEST_F(ImageTile, DrawsTheSlideCentredWithItsColoursAndFills) {
    korvsim::setCurrentColors(KvColorSettings{RGB(0, 0, 128), 0, 0, 0, 0, 0});
    // 100 by 50 on a tile of 40 by 30: the width is filled and the picture centred vertically.
    const std::vector<unsigned> commands = {
        0xFF01, // red
        0,
        0,
        100,
        50, // vector
        0xFE00 | 0x05,
        kByte + 0x03, // from the last point by (5, 3)
        0xFF05,       // blue
        0xFD00,
        0,
        0xFFFF, // fill start
        0xFD00,
        10,
        10,
        0xFD00,
        20,
        10,
        0xFD00,
        15,
        20,
        0xFD00,
        0,
        0xFFFF, // fill end
        0xFC00,
    };
    write("parts.slb", library({{"plain", slide(100, 50, commands)}}));
    tile.addNewImage("parts.slb(plain)");
    // Taken before the paint, so objects that already exist do not affect the comparison.
    const int before = kvwin32sim::liveDrawingObjects();
    // The scale is 40 / 100 = 0.4, so the picture is 20 high and leaves 5 free above and below.
    // The negative extent makes y grow upwards from the origin at 25, which puts the top at 25 -
    // 20 = 5. The short line starts at 0,0, the first point of the vector before it. The two stock
    // lines at the end come from the player's destructor.
    Strings want = {"SelectObject pen solid 1 #000000",
                    "SelectObject brush #000080",
                    "Rectangle 0,0,40,30",
                    "SetMapMode 7",
                    "SetWindowExt 100,50",
                    "SetViewportExt 40,-30",
                    "SetViewportOrg 0,25",
                    "SelectObject pen solid 1 #ff0000",
                    "SelectObject brush #ff0000",
                    "MoveTo 0,0",
                    "LineTo 100,50",
                    "MoveTo 0,0",
                    "LineTo 5,3",
                    "SelectObject pen solid 1 #0000ff",
                    "SelectObject brush #0000ff",
                    "Polygon 10,10 20,10 15,20",
                    "SelectObject pen stock",
                    "SelectObject brush stock"};
    EXPECT_EQ(paint(tile), want);
    EXPECT_EQ(kvwin32sim::liveDrawingObjects(), before) << "every pen and brush made is deleted";

    // Only a request to draw the whole item is served.
    CDC dc;
    DRAWITEMSTRUCT dis{};
    dis.hDC = dc.GetSafeHdc();
    // Calling DrawItem directly allows a request without ODA_DRAWENTIRE, which a forced repaint
    // would not give.
    dis.itemAction = ODA_FOCUS | ODA_SELECT;
    tile.DrawItem(&dis);
    EXPECT_TRUE(dc.recorded().empty());

    // The host gives no colours: a black background.
    korvsim::setCurrentColorsAvailable(false);
    // Element 0 is the pen of the clear op and element 1 its brush, the background.
    EXPECT_EQ(paint(tile)[1], "SelectObject brush #000000");
}

TEST_F(ImageTile, ImagesThatNameNoSlideDrawNothing) {
    Bytes notASlide = slide(10, 10, {0, 0, 5, 5, 0xFC00});
    // Turns "Korvane" into "KorXane", so the entry is found in the directory but its data has the
    // wrong id.
    notASlide[3] = 'X';
    write("parts.slb",
          library({{"plain", slide(10, 10, {0, 0, 5, 5, 0xFC00})}, {"odd", notASlide}}));
    // 67 bytes is one short of a header and a single entry, 32 + 36 = 68, and the text is no
    // library header either.
    write("short.slb", Bytes(67, 'K'));
    // In order: no library name, no slide name, brackets the wrong way round, a slide not in the
    // library, a file that does not exist, and a file that is no library.
    const char* names[] = {"(plain)",
                           "parts.slb",
                           "parts.slb)plain(",
                           "parts.slb(missing)",
                           "nowhere.slb(plain)",
                           "short.slb(plain)"};
    for (const char* name : names)
        other.addNewImage(name);
    for (const char* name : names) {
        ASSERT_EQ(other.setCurrentImage(name), 1);
        // Not even the background is cleared, unlike for the damaged slide below.
        EXPECT_TRUE(paint(other).empty()) << name;
    }
    other.addNewImage("parts.slb(odd)");
    other.setCurrentImage("parts.slb(odd)");
    Strings cleared = {"SelectObject pen solid 1 #000000", "SelectObject brush #000000",
                       "Rectangle 0,0,100,20", "SelectObject pen stock",
                       "SelectObject brush stock"};
    EXPECT_EQ(paint(other), cleared) << "a wrong id text: the cleared background only";
}

TEST_F(ImageTile, TwoTilesOfTwoLibrariesReloadTheDirectoryEachTime) {
    write("a.slb", library({{"one", slide(10, 10, {0, 0, 1, 1, 0xFC00})}}));
    write("b.slb", library({{"two", slide(10, 10, {0, 0, 2, 2, 0xFC00})}}));
    tile.addNewImage("a.slb(one)");
    other.addNewImage("b.slb(two)");
    // Keeps just the LineTo calls; their end point tells which slide was drawn.
    auto lines = [](const Strings& drawn) {
        Strings out;
        for (const std::string& l : drawn)
            if (l.compare(0, 6, "LineTo") == 0)
                out.push_back(l);
        return out;
    };
    EXPECT_EQ(lines(paint(tile)), Strings{"LineTo 1,1"});
    // Renamed in place while held: the file is read again, the directory is the one held.
    write("a.slb", library({{"uno", slide(10, 10, {0, 0, 3, 3, 0xFC00})}}));
    // Both versions of the file have their one slide at offset 104, so the held entry for "one"
    // leads to the new bytes of "uno".
    EXPECT_EQ(lines(paint(tile)), Strings{"LineTo 3,3"});
    // Loading b replaces a in the cache, so the next paint of the first tile has to read a's
    // directory again.
    EXPECT_EQ(lines(paint(other)), Strings{"LineTo 2,2"});
    EXPECT_NE(bxslide::sharedLibraryCache().path().find("b.slb"), std::string::npos);
    EXPECT_TRUE(paint(tile).empty()) << "a's directory, read again, has no slide one";
    write("a.slb", library({{"one", slide(10, 10, {0, 0, 4, 4, 0xFC00})}}));
    // Painting the other tile first pushes out the held directory, which lists only "uno"; without
    // this the next line would still find no slide "one".
    EXPECT_EQ(lines(paint(other)), Strings{"LineTo 2,2"});
    EXPECT_EQ(lines(paint(tile)), Strings{"LineTo 4,4"});
}

// A client's dialog whose tile is set up when the dialog starts.
class ShapesDialog : public CDialog {
public:
    ShapesDialog() : CDialog(800u) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // The control exists only once the dialog's window has been created, so the tile is
        // attached here and not in the constructor.
        tile.SubclassDlgItem(1401, this);
        tile.addNewImage("parts.slb(plain)");
        tile.addNewImage("parts.slb(ribbed)");
        tile.addNewImage("parts.slb(hollow)");
        return TRUE;
    }
    DialogImageTile tile{1401};
};

TEST_F(ImageTile, TheScriptedUserClicksTheTileOfAModalDialog) {
    ShapesDialog d;
    // Queued beforehand, because DoModal does not return until the dialog closes. The two presses
    // move the index from 0 to 1 and then 2.
    kvmfcsim::pushUserLines({"^W PRESS 1401", "^W PRESS 1401", "^W CLOSE"});
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    // The tile object outlives its window, so its index can still be read.
    EXPECT_EQ(d.tile.currentIndex(), 2);
}

} // namespace
