/*
 * Checks the colour conversions, the host's colour dialog and the two colour buttons against
 * simulators. ColourChoice resets the simulated state around each test, and ColourButtons adds a
 * real dialog template whose two buttons are subclassed. Painting is judged by the list of drawing
 * calls recorded for a window.
 */
#include "bx_colour_button.h"
#include "bx_colour_choice.h"

#include "bx_testkit.h"
#include "korvsim_colors.h"
#include "kvmfcsim.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace {

using Strings = std::vector<std::string>;

class ColourChoice : public BxTest {
protected:
    void SetUp() override {
        BxTest::SetUp();
        kvmfcsim::reset();
    }
    void TearDown() override {
        kvmfcsim::reset();
        BxTest::TearDown();
    }
    // The cast only satisfies the non-const field of the result buffer; callers pass string
    // literals, which must not be written to.
    static void setCurrentColour(const char* text) {
        resbuf rb{};
        rb.restype = KV_T_STR;
        rb.resval.rstring = const_cast<char*>(text);
        ASSERT_EQ(kds_setvar("CECOLOR", &rb), KV_NORM);
    }
};

TEST_F(ColourChoice, NamesAndNumbersToIndexes) {
    struct Case {
        const char* name;
        int index;
    };
    // The refused entries mark the limits: "re" shows that names cannot be shortened, "red " that
    // blanks are not trimmed, "12a" that the whole text must be a number, and "_RED" that a
    // keyword prefix is not accepted. A plus sign is allowed.
    const Case cases[] = {
        {"", -1},      {"bylayer", 256}, {"BYLAYER", 256}, {"ByBlock", 0}, {"red", 1},
        {"Yellow", 2}, {"GREEN", 3},     {"cyan", 4},      {"blue", 5},    {"magenta", 6},
        {"white", 7},  {"wei\xDF", 7},   {"WEI\xDF", 7},   {"7", 7},       {"+12", 12},
        {"256", 256},  {"1", 1},         {"0", -1},        {"300", -1},    {"257", -1},
        {"-3", -1},    {"12a", -1},      {"re", -1},       {"red ", -1},   {"%%", -1},
        {"_RED", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bx_ColorDlg::strToColorIdx(c.name), c.index) << c.name;
    EXPECT_EQ(Bx_ColorDlg::isValidColor("Blue"), 1);
    EXPECT_EQ(Bx_ColorDlg::isValidColor("mauve"), 0);
    EXPECT_EQ(Bx_ColorDlg::isValidColor(256), 1);
    EXPECT_EQ(Bx_ColorDlg::isValidColor(-1), 0);
}

TEST_F(ColourChoice, ColourTextsAreNamesElseNumbers) {
    struct Case {
        int index;
        const char* text;
    };
    // 8 is the first index without a name, so it comes out as digits.
    const Case cases[] = {{0, "BYBLOCK"},   {1, "RED"}, {7, "WHITE"},
                          {256, "BYLAYER"}, {8, "8"},   {255, "255"}};
    for (const Case& c : cases)
        EXPECT_STREQ(Bx_ColorDlg(c.index).colorStr().data(), c.text) << c.index;
}

// With Magenta current, 300 gives 6. Then 42 is kept, and "mauve" returns 0 but still changes the
// index, back to 6 rather than leaving 42.
TEST_F(ColourChoice, AColourOutsideTheRangeTakesTheCurrentColour) {
    setCurrentColour("Magenta");
    Bx_ColorDlg d(300);
    EXPECT_EQ(d.colorIndex(), 6);
    EXPECT_EQ(d.setDefColor(42), 1);
    EXPECT_EQ(d.colorIndex(), 42);
    EXPECT_EQ(d.setDefColor("mauve"), 0);
    EXPECT_EQ(d.colorIndex(), 6);
    EXPECT_EQ(Bx_ColorDlg().colorIndex(), 6);
    EXPECT_EQ(Bx_ColorDlg(Bx_Str("green")).colorIndex(), 3);
    setCurrentColour("BYLAYER");
    EXPECT_EQ(Bx_ColorDlg(-1).colorIndex(), 256);
}

TEST_F(ColourChoice, TheColourDialogsAnswers) {
    struct Case {
        const char* line;
        int result;
        int index;
    };
    // "^K" without a number accepts the colour the dialog opened with, 5. The last three answers
    // are no choice, so the result is 0 and the index stays.
    const Case cases[] = {
        {"^K 12", 1, 12}, {"^K 0", 1, 0}, {"^K", 1, 5}, {"^C", 0, 5}, {"^E", 0, 5}, {"12", 0, 5},
    };
    for (const Case& c : cases) {
        // Starts each case with an empty record, so that exactly one dialog is expected.
        korvsim::reset();
        korvsim::pushAnswers({c.line});
        Bx_ColorDlg d(5);
        EXPECT_EQ(d.DoModal(), c.result) << c.line;
        EXPECT_EQ(d.colorIndex(), c.index) << c.line;
        ASSERT_EQ(korvsim::colourDialogs().size(), 1u);
        EXPECT_EQ(korvsim::colourDialogs()[0].initial, 5);
    }
}

// A dialog with a colour button and an owner-drawn swatch.
const char* kSwatchDialog = R"(KVRESLIB 1
dialog 700 "Colours" 0,0,200,100
  control 1301 Button "" 10,10,30,20
  control 1302 Button "" 50,10,30,20 ownerdraw
end
)";

class ColourButtons : public ColourChoice {
protected:
    // The order matters: the file is written before it is loaded, the library is current before
    // the template is looked up, and the controls exist before they are subclassed.
    void SetUp() override {
        ColourChoice::SetUp();
        path = ::testing::TempDir() + "bxcolours" + std::to_string(getpid()) + ".dll";
        std::ofstream(path, std::ios::binary) << kSwatchDialog;
        module = LoadLibraryA(path.c_str());
        ASSERT_NE(module, nullptr) << kvwin32sim::resourceLibraryError();
        AfxSetResourceHandle(module);
        ASSERT_TRUE(dialog.Create(700u));
        ASSERT_TRUE(button.SubclassDlgItem(1301, &dialog));
        ASSERT_TRUE(swatch.SubclassDlgItem(1302, &dialog));
    }
    // The dialog goes first, while its template library is loaded and the subclassing button
    // objects still exist.
    void TearDown() override {
        dialog.DestroyWindow();
        AfxSetResourceHandle(nullptr);
        FreeLibrary(module);
        std::remove(path.c_str());
        ColourChoice::TearDown();
    }
    // What painting the control now draws.
    Strings paint(CWnd& w) {
        // UpdateWindow paints at once, so after the clearing the list holds just this one
        // painting. An empty list means that the button was left to its standard drawing.
        kvmfcsim::clearPainted();
        w.Invalidate();
        w.UpdateWindow();
        return kvmfcsim::painted(w.m_hWnd);
    }
    std::string path;
    HMODULE module = nullptr;
    CDialog dialog;
    CColorButton button;
    COrvoColorButton swatch;
};

TEST_F(ColourButtons, AColourButtonPaintsItsColourOnlyWhileEnabled) {
    EXPECT_EQ(button.color(), -1);
    EXPECT_TRUE(paint(button).empty()) << "no colour: a plain button";
    const int before = kvwin32sim::paintState(button.m_hWnd).invalidations;
    EXPECT_EQ(button.setColor(5), 1);
    // One call to setColor asks for exactly one repaint, with the background erased.
    EXPECT_EQ(kvwin32sim::paintState(button.m_hWnd).invalidations, before + 1);
    EXPECT_TRUE(kvwin32sim::paintState(button.m_hWnd).erase);
    EXPECT_EQ(paint(button), Strings{"FillRect 0,0,30,20 #0000ff"});
    // 257 is just past the range: it is refused and colour 5 stays.
    EXPECT_EQ(button.setColor(257), 0);
    EXPECT_EQ(button.color(), 5);
    EXPECT_EQ(button.setColor(CString("ByLayer")), 1);
    EXPECT_EQ(paint(button), Strings{"FillRect 0,0,30,20 palette 256"});
    EXPECT_EQ(button.setColor(0), 1);
    EXPECT_EQ(paint(button), Strings{"FillRect 0,0,30,20 #000000"});

    button.EnableWindow(FALSE);
    EXPECT_TRUE(kvwin32sim::paintState(button.m_hWnd).needsPaint) << "disabling repaints";
    EXPECT_TRUE(paint(button).empty()) << "disabled: a plain button";
    button.EnableWindow(TRUE);
    // Painted without the helper, which would invalidate by itself: the colour appears only if
    // enabling the button asked for the repaint.
    button.UpdateWindow();
    EXPECT_EQ(kvmfcsim::painted(button.m_hWnd), Strings{"FillRect 0,0,30,20 #000000"});

    // Both messages can make the standard button draw over the colour, so each must add one
    // invalidation.
    for (UINT message : {WM_KILLFOCUS, WM_LBUTTONUP}) {
        const int n = kvwin32sim::paintState(button.m_hWnd).invalidations;
        button.SendMessage(message);
        EXPECT_EQ(kvwin32sim::paintState(button.m_hWnd).invalidations, n + 1) << message;
    }
    EXPECT_STREQ(button.GetRuntimeClass()->m_lpszClassName, "CColorButton");
    EXPECT_EQ(CColorButton(CString("cyan")).color(), 4);
    EXPECT_EQ(CColorButton(300).color(), -1);
}

TEST_F(ColourButtons, ASwatchDrawsAFramedFillOfItsColour) {
    // The full sequence of one drawing: pen and brush selected, the rectangle, then the stock
    // objects selected back. Only the brush entry changes with the colour.
    Strings want = {"SelectObject pen solid 1 #000000", "SelectObject brush #000000",
                    "Rectangle 0,0,30,20", "SelectObject pen stock", "SelectObject brush stock"};
    EXPECT_EQ(paint(swatch), want) << "black until set";
    swatch.setColor(3);
    // The painting just before left nothing pending, so a repaint asked for by setColor would show
    // here.
    EXPECT_FALSE(kvwin32sim::paintState(swatch.m_hWnd).needsPaint) << "setColor does not repaint";
    want[1] = "SelectObject brush #00ff00";
    EXPECT_EQ(paint(swatch), want);
    swatch.setColor(256);
    EXPECT_EQ(swatch.rgb(), RGB(0, 0, 0));
    // The drawing action is not looked at.
    DRAWITEMSTRUCT dis{};
    dis.itemAction = ODA_FOCUS;
    // Without a device context DrawItem must return before drawing. The second call has one and
    // makes the same five calls as a full drawing, although only a focus change was asked for.
    dis.hDC = nullptr;
    swatch.DrawItem(&dis);
    dis.hDC = GetDC(swatch.m_hWnd);
    kvmfcsim::clearPainted();
    swatch.DrawItem(&dis);
    EXPECT_EQ(kvmfcsim::painted(swatch.m_hWnd).size(), 5u);
}

} // namespace
