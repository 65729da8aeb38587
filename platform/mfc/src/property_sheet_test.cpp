/*
 * These tests run property sheets with scripted lines and compare the order in which the pages'
 * hooks are called. The test page writes each hook call to a log shared through a global pointer,
 * so one list shows how several pages interleave. Further tests cover in-memory templates, the
 * sheet's standard controls, and bitmaps, buttons and menus loaded from the shared resource
 * library. The last one checks the calls a device context records. Several tests also check that a
 * finished sheet leaves no window behind.
 */
#include "mfc_testkit.h"

#include <cstring>
#include <vector>

namespace {

using kvmfctest::Fixture;

// Set only while a Sheets test runs. The hooks write through it unchecked, so a Page must not be
// driven from another fixture.
std::vector<std::string>* gLog = nullptr;

class Page : public CPropertyPage {
public:
    Page(const char* name, UINT caption, int id) : CPropertyPage(name, caption), mId(id) {}
    Page(UINT templateId, int id) : CPropertyPage(templateId), mId(id) {}
    CString text;
    bool refuse = false;
    // The call is logged before the refusal, so a vetoed attempt shows in the log too.
    BOOL OnKillActive() override {
        gLog->push_back("kill " + std::to_string(mId));
        return refuse ? FALSE : CPropertyPage::OnKillActive();
    }
    BOOL OnSetActive() override {
        gLog->push_back("set " + std::to_string(mId));
        return TRUE;
    }
    // The base is not called and no data is moved, so a page's text changes only through
    // OnKillActive.
    void OnOK() override { gLog->push_back("ok " + std::to_string(mId)); }

protected:
    // The one number serves as the id of the edit control and as the page's label in the log.
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, mId, text); }
    int mId;
};

class Sheets : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        gLog = &log;
    }
    void TearDown() override {
        gLog = nullptr;
        Fixture::TearDown();
    }
    std::vector<std::string> log;
};

TEST_F(Sheets, PagesShowSwitchAndSave) {
    // The lower-case name still finds the template PAGE1, and 7 is the string "Page one" used as
    // the caption.
    Page one("page1", 7, 1001), two(201u, 2001);
    EXPECT_EQ(one.m_strCaption, "Page one");
    EXPECT_TRUE(one.m_psp.dwFlags & PSP_USETITLE);
    EXPECT_EQ(one.m_psp.hInstance, module);
    CPropertySheet sheet("Settings");
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    // Page one is saved when "PAGE 1" leaves it, so the later "SET 1001 x" cannot reach one.text.
    // "PAGE 5" only leaves a message. "PRESS 1" then asks page two to leave and applies both
    // pages, first to last.
    kvmfcsim::pushUserLines({"^W SET 1001 a", "^W PAGE 1", "^W SET 2001 b", "^W SET 1001 x",
                             "^W PAGE 5", "^W PRESS 1"});
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(one.text, "a");
    EXPECT_EQ(two.text, "b");
    std::vector<std::string> want = {"set 1001",  "kill 1001", "set 2001",
                                     "kill 2001", "ok 1001",   "ok 2001"};
    EXPECT_EQ(log, want);
    EXPECT_NE(korvsim::transcript().find("The sheet has no page 5."), std::string::npos);
    EXPECT_EQ(kvmfcsim::modalRuns().at(0).templateName, "page1");
    EXPECT_EQ(kvwin32sim::liveUserWindows(), 0);
}

TEST_F(Sheets, ARefusingPageKeepsTheSheet) {
    Page one("PAGE1", 0, 1001), two(201u, 2001);
    one.refuse = true;
    CPropertySheet sheet("Settings");
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    // "PAGE 1" and "PRESS 1" each log one refused "kill 1001". 12320 is the tab control, so that
    // press logs nothing, and "CLOSE" ends the sheet without asking the page.
    kvmfcsim::pushUserLines({"^W PAGE 1", "^W PRESS 1", "^W PRESS 12320", "^W CLOSE"});
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(sheet.GetActiveIndex(), -1);
    std::vector<std::string> want = {"set 1001", "kill 1001", "kill 1001"};
    EXPECT_EQ(log, want);
}

TEST_F(Sheets, AnInMemoryTemplateServesThePageAndTheSheetHasItsStandardControls) {
    HRSRC r = FindResourceA(module, MAKEINTRESOURCEA(201), RT_DIALOG);
    // The page will point into this copy, so it has to live until DoModal has returned.
    std::string copy(static_cast<const char*>(LockResource(LoadResource(module, r))),
                     SizeofResource(module, r));
    Page page(999u, 2001); // no such template in the library
    // With this flag CreatePage reads pResource and does not look up 999.
    page.m_psp.dwFlags |= PSP_DLGINDIRECT;
    page.m_psp.pResource = reinterpret_cast<LPCDLGTEMPLATEA>(copy.data());
    CPropertySheet sheet("S");
    sheet.AddPage(&page);
    std::vector<int> ids;
    bool tabIsTab = false;
    // The queue is empty, so the feeder is asked while the sheet is open, the only time its
    // controls can be examined.
    kvmfcsim::setUserFeeder([&](std::string& line) {
        for (int id : {AFX_IDC_TAB_CONTROL, IDOK, IDCANCEL, ID_APPLY_NOW, ID_HELP})
            if (CWnd* w = sheet.GetDlgItem(id))
                ids.push_back(w->GetDlgCtrlID());
        tabIsTab = sheet.GetDlgItem(AFX_IDC_TAB_CONTROL)->IsKindOf(RUNTIME_CLASS(CTabCtrl));
        line = "^W CLOSE";
        kvmfcsim::setUserFeeder(nullptr);
        return true;
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(ids, (std::vector<int>{12320, 1, 2, 12321, 57670}));
    EXPECT_TRUE(tabIsTab);

    // The same number without an in-memory template: the first page cannot be created, so DoModal
    // gives -1 and removes the sheet window again.
    Page missing(999u, 2001);
    CPropertySheet other("S");
    other.AddPage(&missing);
    EXPECT_EQ(other.DoModal(), -1);
    EXPECT_EQ(kvwin32sim::liveUserWindows(), 0);
}

TEST_F(Fixture, BitmapsButtonsAndMenusComeFromTheCurrentResourceModule) {
    CBitmap b;
    EXPECT_TRUE(b.LoadBitmapA(300u));
    EXPECT_EQ(kvwin32sim::bitmapInfo(b).width, 16);
    EXPECT_FALSE(b.LoadBitmapA(300u)) << "the object holds one already";
    CBitmap mapped;
    COLORMAP map[2] = {{0, 1}, {2, 3}};
    EXPECT_TRUE(mapped.LoadMappedBitmap(300, 0, map, 2));
    EXPECT_EQ(kvwin32sim::bitmapInfo(mapped).mapCount, 2);
    CMenu menu;
    EXPECT_TRUE(menu.LoadMenuA(400u));
    EXPECT_EQ(menu.GetMenuItemID(0), 10u);
    // With no resource module set, the bitmap that loaded above is not found.
    AfxSetResourceHandle(nullptr);
    CBitmap none;
    EXPECT_FALSE(none.LoadBitmapA(300u));

    AfxSetResourceHandle(module);
    CDialog d(100u);
    ASSERT_TRUE(d.Create(100u));
    // AutoLoad builds the bitmap names from this caption.
    d.SetDlgItemText(9, "ZOOM");
    CBitmapButton button;
    EXPECT_TRUE(button.AutoLoad(9, &d));
    EXPECT_EQ(kvwin32sim::bitmapInfo(button.m_bitmap).name, "ZOOMU");
    EXPECT_EQ(kvwin32sim::bitmapInfo(button.m_bitmapSel).name, "ZOOMD");
    // The library has no ZOOMF, which leaves the focus bitmap empty without making AutoLoad fail.
    EXPECT_EQ(button.m_bitmapFocus.m_hObject, nullptr);
    CBitmapButton plain;
    // 301 is missing, so the load fails although the down bitmap 300 exists.
    EXPECT_FALSE(plain.LoadBitmaps(301u, 300u)) << "the up bitmap is required";
    d.DestroyWindow();
}

TEST(DeviceContext, RecordsEveryCall) {
    CDC dc;
    dc.SetTextColor(RGB(255, 0, 0));
    dc.FillSolidRect(CRect(0, 0, 16, 16), RGB(0, 0, 255));
    // The "%s" must come out unchanged, which shows that the text is not used as a format.
    dc.TextOut(2, 3, "%s label");
    dc.MoveTo(0, 0);
    dc.LineTo(5, 5);
    std::vector<std::string> want = {"SetTextColor #ff0000", "FillSolidRect 0,0,16,16 #0000ff",
                                     "TextOut 2,3 %s label", "MoveTo 0,0", "LineTo 5,5"};
    EXPECT_EQ(dc.recorded(), want);
}

} // namespace
