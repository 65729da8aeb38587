// What the dialogs' tests share: a dialog file on the host's search path, a dialog that runs
// test code when it is set up and accepted, and the tiles' values at the end of a showing.
#pragma once

#include "bx_dialog.h"
#include "bx_field_dialog.h"
#include "bx_field_testkit.h"

#include "korvsim_dialog.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace bxdialog {

// A dialog of every tile kind the toolkit's dialogs use.
inline const char* kSizesFile = R"(// Test dialogs.
sizes : dialog {
    label = "Sizes";
    : edit_box { key = "count"; }
    : edit_box { key = "width"; }
    : edit_box { key = "angle"; }
    : edit_box { key = "name"; }
    : toggle { key = "drill"; }
    : button { key = "pick"; }
    : image_button { key = "pic"; width = 40; height = 30; color = 3; }
    ok_cancel_help_errtile;
}
)";

// A fresh host with the dialog file "sizes.dcl" in a folder of its own on the search path.
class DialogTest : public bxfield::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        mDir = ::testing::TempDir() + "bxdlg_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(std::system(("rm -rf '" + mDir + "' && mkdir -p '" + mDir + "'").c_str()), 0);
        write("sizes.dcl", kSizesFile);
        korvsim::setSearchPath({mDir});
        korvsim::setSysVarInt("CMDDIA", 1);
    }
    void TearDown() override {
        EXPECT_EQ(std::system(("rm -rf '" + mDir + "'").c_str()), 0);
        FieldTest::TearDown();
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(mDir + "/" + name) << text;
    }
    std::string mDir;
};

// Runs test code in the hooks of a dialog: when it is set up, when "accept" is picked (the
// answer closes it or not), at "cancel", "help" and after an image button.
template <typename Base> class Hooked : public Base {
public:
    using Hook = std::function<void(Hooked&)>;
    template <typename... Args>
    explicit Hooked(Args&&... args) : Base(std::forward<Args>(args)...) {}

    Bx_Str dialogName() override { return name; }
    void onInitDialog() override {
        Base::onInitDialog();
        if (init)
            init(*this);
    }
    int onOk() override {
        ++oks;
        if (ok)
            ok(*this);
        return okAnswer;
    }
    void onCancel() override { ++cancels; }
    void onHelp() override {
        ++helps;
        Base::onHelp();
    }
    void update() override {
        ++updates;
        if (updated)
            updated(*this);
    }

    Bx_Str name = "sizes";
    Hook init, ok, updated;
    int okAnswer = 1;
    int oks = 0, cancels = 0, helps = 0, updates = 0;
};

using TestDialog = Hooked<Bx_Dialog>;
using TestFieldDialog = Hooked<Bx_FieldDialog>;

// The tile's text now.
template <typename D> std::string text(D& d, const char* key) {
    Bx_Str s;
    d.tile(key, s);
    return s.data();
}

} // namespace bxdialog
