#include "bx_field_dialog.h"

#include "bx_angle_field.h"
#include "bx_command.h"
#include "bx_dialog_testkit.h"
#include "bx_input.h"
#include "bx_integer_field.h"
#include "bx_logical_field.h"
#include "bx_real_field.h"
#include "bx_text_field.h"

#include <deque>
#include <string>
#include <vector>

namespace {

using bxdialog::DialogTest;
using bxdialog::TestFieldDialog;
using bxdialog::text;
using Strings = std::vector<std::string>;

// A command of a count, a width, an angle, a name and a yes/no field.
struct Sizes {
    Bx_Command cmd{Bx_Str("SIZES"), BX_NO_SERVICES};
    Bx_Int count{Bx_Str("Count"), Bx_Str("COUNT"), 1, 10, 2};
    Bx_Real width{Bx_Str("Width"), Bx_Str("WIDTH"), 0.5, 20.0, 2.0, Bx_Real::BX_ZERO_REFUSED};
    Bx_Angle angle{Bx_Str("Angle"), Bx_Str("ANGLE"), 0.0, 1.5, 0.5, Bx_Real::BX_ZERO_ALLOWED};
    Bx_String name{Bx_Str("Name"), Bx_Str("NAME"), 6, Bx_Str(), Bx_String::BX_SPACES};
    Bx_Logical drill{Bx_Str("Drill"), Bx_Str("DRILL"), Bx_Logical::BX_YES_NO, 0, Bx_Str()};
    Sizes() {
        cmd.setNext(count);
        count.setNext(width);
        width.setNext(angle);
        angle.setNext(name);
        name.setNext(drill);
    }
};

class FieldDialog : public DialogTest {};

// The dialog's tiles set up from the fields.
void initFromFields(TestFieldDialog& dlg, Sizes& s) {
    dlg.initTile("count", nullptr, 0, s.count.value());
    dlg.initTile("width", nullptr, 0, s.width.value(), 0);
    dlg.initTile("angle", nullptr, 0, s.angle.value(), 1);
    dlg.initTile("name", nullptr, 0, s.name.value().data());
}

TEST_F(FieldDialog, ValidateAndSaveByKind) {
    struct Row {
        const char* name;
        const char* key;
        const char* label;
        int angleFlag;
        const char* typed; // null: nothing typed
        int valid;
        std::string error; // the "error" tile afterwards
        const char* field; // the field that was or was not changed
        std::string saved; // its equation afterwards
    };
    const std::string invalid = cat(4, 3);
    const Row rows[] = {
        {"an integer", "count", "COUNT", 0, "7", 1, "", "COUNT", "COUNT = 7"},
        {"an integer out of range", "count", "COUNT", 0, "12", 0,
         "The value must be between 1 and 10.", "COUNT", "COUNT = 2"},
        {"an integer that does not read", "count", "COUNT", 0, "7.5", 0, invalid, "COUNT",
         "COUNT = 2"},
        {"a real kept at full precision", "width", "WIDTH", 0, nullptr, 1, "", "WIDTH",
         "WIDTH = 2.0000"},
        {"a real typed", "width", "WIDTH", 0, "3.5", 1, "", "WIDTH", "WIDTH = 3.5000"},
        {"a real out of range", "width", "WIDTH", 0, "25", 0, "@real", "WIDTH", "WIDTH = 2.0000"},
        {"a real that does not read", "width", "WIDTH", 0, "wide", 0, invalid, "WIDTH",
         "WIDTH = 2.0000"},
        {"an angle", "angle", "ANGLE", 1, "45", 1, "", "ANGLE", "ANGLE = 45"},
        {"a text", "name", "NAME", 0, "Bore", 1, "", "NAME", "NAME = Bore"},
        {"a text too long", "name", "NAME", 0, "Bore 12 mm", 0,
         "The text must be shorter than 7 characters.", "NAME", "NAME = "},
        {"a yes/no field is not read", "drill", "DRILL", 0, "1", 0, "", "DRILL", "DRILL = No"},
        {"a label of no field", "count", "NONE", 0, "7", 0, "", "COUNT", "COUNT = 2"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        korvsim::clearAnswers();
        Sizes s;
        TestFieldDialog dlg("sizes.dcl", "");
        dlg.setFields(&s.cmd, &s.count, &s.width, &s.angle, &s.name, &s.drill, nullptr);
        int valid = -1;
        std::string error;
        dlg.init = [&](TestFieldDialog& d) { initFromFields(d, s); };
        dlg.ok = [&](TestFieldDialog& d) {
            valid = d.validateTile(r.key, r.label, r.angleFlag);
            error = text(d, "error");
            d.saveTile(r.key, r.label, r.angleFlag);
        };
        if (r.typed)
            korvsim::pushAnswer(
                korvsim::Answer::fromLine(std::string("^V ") + r.key + " " + r.typed));
        korvsim::pushAnswers({"^T accept"});
        EXPECT_EQ(dlg.doModal(), 1);
        EXPECT_EQ(valid, r.valid);
        if (r.error == "@real") {
            Bx_Str reason;
            s.width.inRange(25.0, reason);
            EXPECT_EQ(error, reason.data());
        } else {
            EXPECT_EQ(error, r.error);
        }
        EXPECT_EQ(std::string(s.cmd.find(r.field)->equation().data()), r.saved);
        // A refused tile gets the focus back.
        const bool refused =
            !r.valid && std::string(r.label) != "NONE" && r.key != std::string("drill");
        EXPECT_EQ(korvsim::dialogs().back().focus, refused ? r.key : "");
    }
}

// --- The dialog prompt loop -----------------------------------------------------------------

// The sizes dialog of a command: "pick" hands the count to the command line (code 2), "accept"
// validates and saves the count and the width.
class SizesDialog : public TestFieldDialog {
public:
    explicit SizesDialog(Sizes& s, const char* file = "sizes.dcl")
        : TestFieldDialog(file, ""), mSizes(s) {
        setFields(&s.cmd, &s.count, &s.width, &s.angle, &s.name, nullptr);
        init = [this](TestFieldDialog& d) {
            initFromFields(d, mSizes);
            d.initTile("pick", pickCB, 0, nullptr);
        };
        ok = [](TestFieldDialog& d) {
            if (d.validateTile("count", "COUNT", 0) && d.validateTile("width", "WIDTH", 0)) {
                d.saveTile("count", "COUNT", 0);
                d.saveTile("width", "WIDTH", 0);
            }
        };
    }
    int goingToSinglePromptCB() override {
        log.push_back("going " + std::to_string(korvsim::sysVarInt("CMDDIA")));
        return goingAnswer;
    }
    int returningFromSinglePromptCB(int result) override {
        log.push_back("returning " + std::to_string(result) + " " +
                      std::to_string(korvsim::sysVarInt("CMDDIA")));
        return 1;
    }
    static void pickCB(kds_callback_packet* p) {
        auto* d = static_cast<SizesDialog*>(p->client_data);
        d->setSinglePrompt("COUNT");
        d->doneDialog(2);
    }

    Strings log;
    int goingAnswer = 1;

private:
    Sizes& mSizes;
};

TEST_F(FieldDialog, ASingleFieldOnTheCommandLineThenTheDialogAgain) {
    struct Row {
        const char* name;
        const char* answer; // at the count's prompt
        int result;
        int count;
        Strings log;
    };
    const Row rows[] = {
        {"answered", "7", BX_FIELD_DONE, 7, {"going 1", "returning 1 1"}},
        {"cancelled", "^C", BX_FIELD_DONE, 2, {"going 1", "returning 0 1"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        korvsim::reset();
        korvsim::setSearchPath({mDir});
        korvsim::setSysVarInt("CMDDIA", 1);
        Sizes s;
        SizesDialog dlg(s);
        int cmddiaAsked = -1;
        std::deque<std::string> lines = {"^M 5,6", "^T pick", r.answer, "^T accept", "y"};
        korvsim::setAnswerFeeder([&](korvsim::Answer& a) {
            if (lines.empty())
                return false;
            if (lines.front() == r.answer)
                cmddiaAsked = korvsim::sysVarInt("CMDDIA");
            a = korvsim::Answer::fromLine(lines.front());
            lines.pop_front();
            return true;
        });
        EXPECT_EQ(s.cmd.getUserInput(0), r.result);
        korvsim::setAnswerFeeder(nullptr);
        EXPECT_EQ(s.count.value(), r.count);
        EXPECT_EQ(dlg.log, r.log);
        // The prompt saw the dialogs off; afterwards they are on again, the chain relinked.
        EXPECT_EQ(cmddiaAsked, 0);
        EXPECT_EQ(korvsim::sysVarInt("CMDDIA"), 1);
        EXPECT_EQ(s.count.next(), &s.width);
        EXPECT_EQ(qo_last_cancelled, 0);
        // Shown twice, the second time where the user left it after the first.
        ASSERT_EQ(korvsim::dialogs().size(), 2u);
        EXPECT_EQ(korvsim::dialogs()[0].status, 2);
        EXPECT_EQ(korvsim::dialogs()[1].status, 1);
        EXPECT_EQ(dlg.displayed(), 1);
        EXPECT_EQ(korvsim::dialogs()[1].openedX, 5);
        // The count prompted on the command line, the other bound fields were answered by the
        // dialog, and the walk went on to the unbound field after them.
        ASSERT_EQ(korvsim::prompts().size(), 2u) << korvsim::transcript();
        EXPECT_EQ(korvsim::prompts()[0].prompt.rfind("Count", 0), 0u);
        EXPECT_EQ(korvsim::prompts()[1].prompt.rfind("Drill", 0), 0u);
        EXPECT_EQ(s.drill.value(), 1);
    }
}

TEST_F(FieldDialog, GoingToTheSinglePromptRefused) {
    Sizes s;
    SizesDialog dlg(s);
    dlg.goingAnswer = 0;
    korvsim::pushAnswers({"^T pick"});
    EXPECT_EQ(s.count.dialogPrompt(), 0);
    EXPECT_EQ(qo_last_cancelled, 1);
    EXPECT_EQ(dlg.log, Strings{"going 1"});
    EXPECT_EQ(korvsim::sysVarInt("CMDDIA"), 1);
    EXPECT_EQ(korvsim::dialogs().size(), 1u);
    EXPECT_TRUE(korvsim::prompts().empty());
}

TEST_F(FieldDialog, TheSecondBoundFieldShowsNothing) {
    Sizes s;
    SizesDialog dlg(s);
    korvsim::pushAnswers({"^V width 4.25", "^T accept"});
    EXPECT_EQ(s.count.dialogPrompt(), 1);
    EXPECT_EQ(s.width.value(), 4.25);
    EXPECT_EQ(s.width.dialogPrompt(), 1);
    EXPECT_EQ(korvsim::dialogs().size(), 1u);
}

TEST_F(FieldDialog, OkRefusedKeepsTheDialogOpen) {
    Sizes s;
    SizesDialog dlg(s);
    dlg.okAnswer = 0;
    korvsim::pushAnswers({"^V count 11", "^T accept", "^C"});
    EXPECT_EQ(s.count.dialogPrompt(), 0);
    EXPECT_EQ(qo_last_cancelled, 1);
    EXPECT_EQ(s.count.value(), 2);
    EXPECT_EQ(dlg.oks, 1);
}

TEST_F(FieldDialog, AMissingDialogFile) {
    for (int cmddia : {1, 0}) {
        SCOPED_TRACE(cmddia);
        korvsim::reset();
        korvsim::setSearchPath({mDir});
        korvsim::setSysVarInt("CMDDIA", cmddia);
        Sizes s;
        SizesDialog dlg(s, "missing.dcl");
        EXPECT_EQ(dlg.status(), cmddia == 1 ? 72 : 0);
        EXPECT_EQ(korvsim::alerts().size(), cmddia == 1 ? 1u : 0u);
        // Either way the fields prompt on the command line.
        korvsim::pushAnswers({"3", "4", "", "", ""});
        EXPECT_EQ(s.count.useDialog(), 0);
        EXPECT_EQ(s.cmd.getUserInput(0), BX_FIELD_DONE);
        EXPECT_EQ(s.count.value(), 3);
        EXPECT_EQ(s.width.value(), 4.0);
        EXPECT_TRUE(korvsim::dialogs().empty());
    }
}

} // namespace
