#include "bx_dual_state_dialog.h"

#include "bx_field_testkit.h"

#include "korvsim_app.h"
#include "kved.h"
#include "kved_view.h"
#include "kvmfcsim.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* kLibrary = R"(KVRESLIB 1
dialog 300 "Clearance" 900,700,100,60
  control 1001 Edit "" 10,10,60,14
  control 1 Button "OK" 10,30,40,14
  control 2 Button "Cancel" 55,30,40,14
end
)";

// Records whether the host was usable when the user acted.
class Clearance : public CDualStateDialog {
public:
    explicit Clearance(HINSTANCE module) : CDualStateDialog(module, 300) {}
    using CDualStateDialog::disableDialog;
    using CDualStateDialog::enableDialog;
    using CDualStateDialog::hideDialog;
    using CDualStateDialog::showDialog;
};

class DualState : public bxfield::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        kvmfcsim::reset();
        dir = ::testing::TempDir() + "bxdual" + std::to_string(getpid());
        ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
        std::ofstream(dir + "/dual.dll") << kLibrary;
        korvsim::setSearchPath({dir});
        module = CResUtil::loadResourceDLL("dual.dll");
        ASSERT_NE(module, nullptr);
        host = kdsw_korvMainWnd();
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override {
        EXPECT_EQ(CDualStateDialog::hookedDialogs(), 0u);
        EXPECT_EQ(korvsim::winMsgWatchers(), 0u);
        AfxSetResourceHandle(nullptr);
        FreeLibrary(module);
        kvmfcsim::reset();
        EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
        FieldTest::TearDown();
    }
    // Answers the user's lines one by one, noting whether the host was enabled at each.
    void answer(std::vector<std::string> lines) {
        auto left = std::make_shared<std::vector<std::string>>(std::move(lines));
        kvmfcsim::setUserFeeder([this, left](std::string& line) {
            if (left->empty())
                return false;
            hostEnabled.push_back(IsWindowEnabled(host) != FALSE);
            line = left->front();
            left->erase(left->begin());
            return true;
        });
    }
    int escapesPosted() const {
        int n = 0;
        for (const MSG& m : kvwin32sim::queuedMessages())
            n += m.hwnd == kvedGetKorvTextCmdLine() && m.message == WM_CHAR && m.wParam == 27;
        return n;
    }
    std::string dir;
    HINSTANCE module = nullptr;
    HWND host = nullptr;
    std::vector<bool> hostEnabled;
};

TEST_F(DualState, AModalRunEndsWithOkOrCancelAndDisablesTheHostMeanwhile) {
    const struct {
        const char* line;
        int result;
    } cases[] = {{"^W PRESS 1", 1}, {"^W PRESS 2", 2}, {"^W CLOSE", 2}};
    for (const auto& c : cases) {
        hostEnabled.clear();
        Clearance dlg(module);
        answer({"^W SET 1001 0.5", c.line});
        EXPECT_EQ(dlg.displayBox(CDualStateDialog::modal), c.result) << c.line;
        EXPECT_EQ(hostEnabled, (std::vector<bool>{false, false})) << c.line;
        EXPECT_TRUE(IsWindowEnabled(host)) << c.line;
        EXPECT_EQ(dlg.m_hWnd, nullptr) << c.line;
        EXPECT_EQ(escapesPosted(), 0) << "a modal dialog leaves the command line alone";
        CPoint p;
        EXPECT_EQ(dlg.lastKorvMouseLocation(p), 0);
    }
    EXPECT_STREQ(Clearance(module).GetRuntimeClass()->m_lpszClassName, "CDualStateDialog");
}

TEST_F(DualState, AQuitInTheModalLoopIsPassedOnAndTheHostEnabled) {
    Clearance dlg(module);
    // Nobody answers: the empty queue quits the loop.
    EXPECT_EQ(dlg.displayBox(CDualStateDialog::modal), -1);
    EXPECT_TRUE(IsWindowEnabled(host));
    auto queued = kvwin32sim::queuedMessages();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].message, static_cast<UINT>(WM_QUIT));
    MSG m{};
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), 0);
    // A quit posted by the program keeps its code.
    dlg.setState(CDualStateDialog::modeless);
    PostQuitMessage(7);
    dlg.setState(CDualStateDialog::modal);
    EXPECT_TRUE(IsWindowEnabled(host));
    ASSERT_EQ(kvwin32sim::queuedMessages().size(), 1u);
    EXPECT_EQ(kvwin32sim::queuedMessages()[0].wParam, 7u);
    dlg.DestroyWindow();
}

TEST_F(DualState, AModelessShowingReturnsAtOnceAndItsEndCancelsTheCommandLine) {
    Clearance dlg(module);
    EXPECT_EQ(dlg.displayBox(CDualStateDialog::modeless), -1);
    ASSERT_NE(dlg.m_hWnd, nullptr);
    EXPECT_TRUE(IsWindowVisible(dlg.m_hWnd));
    EXPECT_TRUE(IsWindowEnabled(host));
    EXPECT_EQ(dlg.displayBox(CDualStateDialog::modeless), -1) << "the window exists";
    EXPECT_EQ(dlg.SendMessage(WM_KORV_KEEPFOCUS), 1);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(dlg.result(), 1);
    EXPECT_EQ(escapesPosted(), 1);
    // The next showing gives the result the previous one left.
    EXPECT_EQ(dlg.displayBox(CDualStateDialog::modeless), 1);
    dlg.DestroyWindow();
}

TEST_F(DualState, SwitchingToModalSavesTheCursorAndRunsTheLoop) {
    Clearance dlg(module);
    dlg.displayBox(CDualStateDialog::modeless);
    SetCursorPos(123, 45);
    answer({"^W PRESS 2"});
    dlg.setState(CDualStateDialog::modal);
    EXPECT_EQ(dlg.result(), 2);
    EXPECT_EQ(hostEnabled, std::vector<bool>{false});
    EXPECT_TRUE(IsWindowEnabled(host));
    CPoint p;
    ASSERT_EQ(dlg.lastKorvMouseLocation(p), 1);
    EXPECT_EQ(p.x, 123);
    EXPECT_EQ(p.y, 45);
}

TEST_F(DualState, TwoDialogsShareOneWatchAndActivationFollowsTheMouse) {
    auto first = std::make_unique<Clearance>(module);
    auto second = std::make_unique<Clearance>(module);
    first->displayBox(CDualStateDialog::modeless);
    EXPECT_EQ(korvsim::winMsgWatchers(), 1u);
    second->displayBox(CDualStateDialog::modeless);
    EXPECT_EQ(korvsim::winMsgWatchers(), 1u);
    EXPECT_EQ(CDualStateDialog::hookedDialogs(), 2u);

    auto move = [](HWND over, UINT kind) {
        tagMSG m{};
        m.hwnd = over;
        m.message = kind;
        korvsim::sendWinMsg(m);
    };
    SetActiveWindow(host);
    move(GetDlgItem(first->m_hWnd, 1001), WM_MOUSEMOVE);
    EXPECT_EQ(GetActiveWindow(), first->m_hWnd) << "onto a child of the dialog";
    move(kvedGetKorvTextCmdLine(), WM_NCMOUSEMOVE);
    EXPECT_EQ(GetActiveWindow(), host) << "onto the host's command line";
    move(second->m_hWnd, WM_LBUTTONDOWN);
    EXPECT_EQ(GetActiveWindow(), host) << "only mouse moves count";
    move(second->m_hWnd, WM_MOUSEMOVE);
    EXPECT_EQ(GetActiveWindow(), second->m_hWnd);
    move(first->m_hWnd, WM_MOUSEMOVE);
    EXPECT_EQ(GetActiveWindow(), second->m_hWnd) << "neither host window is involved";

    first.reset();
    EXPECT_EQ(korvsim::winMsgWatchers(), 1u) << "the second one still watches";
    second.reset();
    EXPECT_EQ(korvsim::winMsgWatchers(), 0u);
}

TEST_F(DualState, TheDialogAndTheHostTakeTurnsBeingUsable) {
    Clearance dlg(module);
    EXPECT_EQ(dlg.disableDialog(), 0) << "no window yet";
    EXPECT_EQ(dlg.enableDialog(), 0);
    EXPECT_EQ(dlg.hideDialog(), 0);
    EXPECT_EQ(dlg.showDialog(), 0);
    dlg.displayBox(CDualStateDialog::modeless);
    ASSERT_EQ(dlg.disableDialog(), 1);
    EXPECT_TRUE(IsWindowEnabled(host));
    EXPECT_FALSE(IsWindowEnabled(dlg.m_hWnd));
    ASSERT_EQ(dlg.enableDialog(), 1);
    EXPECT_FALSE(IsWindowEnabled(host));
    EXPECT_TRUE(IsWindowEnabled(dlg.m_hWnd));
    EXPECT_EQ(GetFocus(), dlg.m_hWnd);
    ASSERT_EQ(dlg.hideDialog(), 1);
    EXPECT_TRUE(IsWindowEnabled(host));
    EXPECT_FALSE(IsWindowVisible(dlg.m_hWnd));
    SetFocus(nullptr);
    ASSERT_EQ(dlg.showDialog(), 1);
    EXPECT_FALSE(IsWindowEnabled(host));
    EXPECT_TRUE(IsWindowVisible(dlg.m_hWnd));
    EXPECT_EQ(GetFocus(), dlg.m_hWnd);
    dlg.DestroyWindow();
    EXPECT_TRUE(IsWindowEnabled(host)) << "ending the dialog gives the host back";
}

TEST(DualStateCursor, TheFarthestCornerInsideTheViewOrElseItsCentre) {
    const RECT view{0, 0, 800, 600};
    const struct {
        RECT dialog;
        RECT view;
        POINT expected;
    } cases[] = {
        // Near a corner of the view: the opposite corner of the dialog goes farthest.
        {{10, 10, 110, 60}, view, {113, 63}},
        {{690, 10, 790, 60}, view, {687, 63}},
        {{10, 530, 110, 590}, view, {113, 527}},
        {{690, 530, 790, 590}, view, {687, 527}},
        // In the middle all four are equally far: the top-left stays.
        {{300, 200, 500, 400}, view, {297, 197}},
        // The chosen corner outside the view: the view's centre.
        {{-100, -100, 900, 700}, view, {400, 300}},
        {{1000, 100, 1100, 200}, view, {400, 300}},
        // On the view's left edge is inside it.
        {{3, 3, 797, 10}, view, {0, 13}},
        // A view given upside down is normalised; its centre truncates toward zero.
        {{-100, -100, 900, 700}, RECT{801, 601, 0, 0}, {400, 300}},
        {{-500, -500, -400, -400}, RECT{-3, -3, 0, 0}, {-1, -1}},
    };
    for (const auto& c : cases) {
        POINT p = bxModelessCursorPos(c.dialog, c.view);
        EXPECT_EQ(p.x, c.expected.x) << c.dialog.left << "," << c.dialog.top;
        EXPECT_EQ(p.y, c.expected.y) << c.dialog.left << "," << c.dialog.top;
    }
}

TEST_F(DualState, AModelessShowingPutsTheCursorAtTheFarCorner) {
    Clearance dlg(module);
    dlg.displayBox(CDualStateDialog::modeless);
    RECT r{};
    ::GetWindowRect(dlg.m_hWnd, &r);
    POINT expected = bxModelessCursorPos(r, korvsim::defaultDwgViewRect());
    POINT p{};
    GetCursorPos(&p);
    EXPECT_EQ(p.x, expected.x);
    EXPECT_EQ(p.y, expected.y);
    dlg.DestroyWindow();
}

} // namespace
