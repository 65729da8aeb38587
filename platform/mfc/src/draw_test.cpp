/*
 * Checks the drawing that a device context records, both for a painted window and for a context
 * with no window. The Drawing fixture writes a small resource library to disk and makes it the
 * current module, so that a dialog with an owner-drawn button can be created from it. Painting
 * that button runs its DrawItem, whose calls end up in the window's paint log, and clicking it
 * shows which class receives the notification. The last test reads the context's own record
 * instead.
 */
#include "mfc_testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

const char* kSwatches = R"(KVRESLIB 1
dialog 500 "Swatches" 10,10,200,120
  control 1201 Button "" 10,10,40,30 ownerdraw
  control 1 Button "OK" 10,90,50,14
end
)";

// An owner-drawn button that draws a red square and counts the clicks reflected to it.
class Swatch : public CButton {
public:
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        actions.push_back(static_cast<int>(dis->itemAction));
        CDC* dc = CDC::FromHandle(dis->hDC);
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        CBrush brush(RGB(255, 0, 0));
        // The context outlives this function and keeps plain pointers to what is selected. The old
        // pen and brush must therefore go back before the local ones are destroyed.
        CPen* oldPen = dc->SelectObject(&pen);
        CBrush* oldBrush = dc->SelectObject(&brush);
        dc->Rectangle(&dis->rcItem);
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }
    void OnClicked() { ++clicks; }
    std::vector<int> actions;
    int clicks = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Swatch, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

// The dialog sees the clicks its controls do not take.
class Swatches : public CDialog {
public:
    Swatches() : CDialog(500u) {}
    void OnSwatch() { ++parentClicks; }
    int parentClicks = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Swatches, CDialog)
ON_BN_CLICKED(1201, OnSwatch)
END_MESSAGE_MAP()

class Drawing : public kvmfctest::Fixture {
protected:
    // The base runs first because it supplies path, from which the second file name is built. The
    // resource handle is switched last, once the library has loaded.
    void SetUp() override {
        Fixture::SetUp();
        path2 = path + ".swatches";
        std::ofstream(path2, std::ios::binary) << kSwatches;
        swatches = LoadLibraryA(path2.c_str());
        ASSERT_NE(swatches, nullptr) << kvwin32sim::resourceLibraryError();
        AfxSetResourceHandle(swatches);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the module stops being current before it is freed, and the file
        // is removed after that.
        AfxSetResourceHandle(nullptr);
        FreeLibrary(swatches);
        std::remove(path2.c_str());
        Fixture::TearDown();
    }
    std::string path2;
    HMODULE swatches = nullptr;
};

TEST_F(Drawing, AnOwnerDrawnButtonDrawsWhenPaintedAndTakesItsReflectedClick) {
    Swatches d;
    ASSERT_TRUE(d.Create(500u));
    Swatch s;
    ASSERT_TRUE(s.SubclassDlgItem(1201, &d));
    s.Invalidate();
    // Forces the pending paint to happen now, so DrawItem has run before the checks below.
    s.UpdateWindow();
    EXPECT_EQ(s.actions, std::vector<int>{ODA_DRAWENTIRE});
    const int before = kvwin32sim::liveDrawingObjects();
    // The rectangle starts at 0,0 although the template places the button at 10,10, because the
    // item rectangle is relative to the button itself.
    Strings want = {"SelectObject pen solid 1 #000000", "SelectObject brush #ff0000",
                    "Rectangle 0,0,40,30", "SelectObject pen stock", "SelectObject brush stock"};
    EXPECT_EQ(kvmfcsim::painted(s.m_hWnd), want);
    EXPECT_EQ(kvwin32sim::liveDrawingObjects(), before) << "the pen and brush are deleted";
    s.SendMessage(BM_CLICK);
    EXPECT_EQ(s.clicks, 1);
    EXPECT_EQ(d.parentClicks, 0) << "a reflected notification is the control's alone";
    d.DestroyWindow();
}

// With no handle there is no window log to write to, so recorded() is the place to look.
TEST(DeviceContext, RecordsPaletteColoursMappingAndPolygons) {
    CDC dc;
    CBrush layer(PALETTEINDEX(256));
    CPen none;
    EXPECT_EQ(dc.SelectObject(&none), nullptr) << "a pen without a handle is refused";
    CBrush* old = dc.SelectObject(&layer);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(dc.SetMapMode(MM_ISOTROPIC), MM_TEXT);
    dc.SetWindowExt(100, 50);
    dc.SetViewportExt(40, -30);
    dc.SetViewportOrg(0, 25);
    const POINT tri[] = {{0, 0}, {10, 0}, {5, 8}};
    EXPECT_TRUE(dc.Polygon(tri, 3));
    EXPECT_FALSE(dc.Polygon(tri, 1));
    RECT r{0, 0, 4, 4};
    dc.FillRect(&r, &layer);
    EXPECT_EQ(dc.SelectObject(old), &layer);
    // The refused pen and the one-point polygon are absent, since rejected calls record nothing.
    // MM_ISOTROPIC has the value 7.
    Strings want = {"SelectObject brush palette 256",
                    "SetMapMode 7",
                    "SetWindowExt 100,50",
                    "SetViewportExt 40,-30",
                    "SetViewportOrg 0,25",
                    "Polygon 0,0 10,0 5,8",
                    "FillRect 0,0,4,4 palette 256",
                    "SelectObject brush stock"};
    EXPECT_EQ(dc.recorded(), want);
}

} // namespace
