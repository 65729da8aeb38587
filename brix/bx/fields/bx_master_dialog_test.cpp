#include "bx_master_dialog.h"

#include "bx_command.h"
#include "bx_field_testkit.h"
#include "bx_integer_field.h"
#include "bx_void_field_dialog.h"

#include <deque>
#include <string>
#include <vector>

namespace {

using bxfield::FieldTest;
using bxfield::promptTexts;
using Strings = std::vector<std::string>;

// A dialog that ends as scripted: each showing gives a code and, for 2, the label of the field
// to prompt on the command line.
class ScriptedDialog : public Bx_Void_FieldDialog {
public:
    struct Showing {
        int result;
        const char* label;
    };
    explicit ScriptedDialog(std::deque<Showing> script)
        : Bx_Void_FieldDialog("", ""), mScript(std::move(script)) {}

    int doModal() override {
        ++shown;
        if (mScript.empty())
            return 0;
        Showing s = mScript.front();
        mScript.pop_front();
        if (s.label)
            setSinglePrompt(s.label);
        return s.result;
    }
    Korv::ErrorStatus status() override { return static_cast<Korv::ErrorStatus>(statusAnswer); }
    int goingToSinglePromptCB() override {
        log.push_back("going " + std::string(singlePrompt().data()));
        return goingAnswer;
    }
    int returningFromSinglePromptCB(int result) override {
        log.push_back("returning " + std::string(singlePrompt().data()) + " " +
                      std::to_string(result));
        return returningAnswer;
    }
    void fieldLabel(int, Bx_Str&) override {}

    int shown = 0;
    Strings log;
    int goingAnswer = 1;
    int returningAnswer = 1;
    int statusAnswer = 0;

private:
    std::deque<Showing> mScript;
};

class DialogLink : public FieldTest {};

// A command of three fields, all bound to the dialog.
struct Fields {
    Bx_Command cmd{Bx_Str("CMD"), BX_NO_SERVICES};
    Bx_Int a{Bx_Str("A"), Bx_Str("A"), 0, 10, 0};
    Bx_Int b{Bx_Str("B"), Bx_Str("B"), 0, 10, 0};
    Bx_Int c{Bx_Str("C"), Bx_Str("C"), 0, 10, 0};
    explicit Fields(ScriptedDialog& dlg) {
        cmd.setNext(a);
        a.setNext(b);
        b.setNext(c);
        dlg.setFields(&cmd, &cmd, &a, &b, &c, nullptr);
    }
};

TEST_F(DialogLink, KindsOfBoundDialog) {
    ScriptedDialog dlg({});
    Bx_MasterDialog* nonTabula = dlg.link();
    static int token;
    Bx_MasterDialog tabula(&token, Bx_MasterDialog::TABULA);
    EXPECT_EQ(tabula.kind(), 1);
    EXPECT_EQ(nonTabula->kind(), 0);
    EXPECT_EQ(static_cast<void*>(tabula.dialogTabula()), &token);
    EXPECT_EQ(nonTabula->dialogNonTabula(), &dlg);
    EXPECT_TRUE(asserts().empty());
    EXPECT_EQ(tabula.dialogNonTabula(), nullptr);
    EXPECT_EQ(nonTabula->dialogTabula(), nullptr);
    EXPECT_EQ(asserts().size(), 2u);
    // No command until the fields are bound.
    EXPECT_EQ(dlg.command(), nullptr);
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    dlg.setFields(&cmd, &cmd, nullptr);
    EXPECT_EQ(dlg.command(), &cmd);
    EXPECT_EQ(cmd.dialogNonTabula(), &dlg);
    EXPECT_EQ(cmd.dialogTabula(), nullptr);
    // Without a command nothing is bound.
    Bx_Int a("A", "A", 0, 10, 0);
    dlg.setFields(nullptr, &a, nullptr);
    EXPECT_EQ(a.dialog(), nullptr);
}

TEST_F(DialogLink, WhenAFieldUsesItsDialog) {
    struct Row {
        bool link;
        int status;
        int cmddia;
        bool lisp;
        int use;
    };
    const Row rows[] = {
        {true, 0, 1, false, 1}, {false, 0, 1, false, 0}, {true, 72, 1, false, 0},
        {true, 0, 0, false, 0}, {true, 0, 1, true, 0},
    };
    for (const auto& r : rows) {
        korvsim::reset();
        korvsim::setSysVarInt("CMDDIA", r.cmddia);
        Bx_Command::setRxLispInput(r.lisp ? 1 : 0);
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        ScriptedDialog dlg({});
        dlg.statusAnswer = r.status;
        if (r.link)
            dlg.setFields(&cmd, &cmd, nullptr);
        EXPECT_EQ(cmd.useDialog(), r.use);
        Bx_Command::setRxLispInput(0);
    }
}

TEST_F(DialogLink, TheFirstFieldOwnsTheDialogAndTheOthersAskNothing) {
    ScriptedDialog dlg({{1, nullptr}});
    Fields f(dlg);
    EXPECT_EQ(f.cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(dlg.shown, 1);
    EXPECT_EQ(dlg.link()->owner(), &f.cmd);
    EXPECT_EQ(dlg.displayed(), 1);
    EXPECT_TRUE(korvsim::prompts().empty());
    EXPECT_EQ(qo_last_cancelled, 0);
    EXPECT_FALSE(f.c.valid());
    // A second bound field gets 1 without anything shown.
    EXPECT_EQ(f.b.dialogPrompt(), BX_FIELD_DONE);
    EXPECT_EQ(dlg.shown, 1);
}

TEST_F(DialogLink, SingleFieldOnTheCommandLine) {
    ScriptedDialog dlg({{2, "B"}, {1, nullptr}});
    Fields f(dlg);
    int cmddiaAsked = -1;
    korvsim::setAnswerFeeder([&](korvsim::Answer& a) {
        cmddiaAsked = korvsim::sysVarInt("CMDDIA");
        a = korvsim::Answer::typed("7");
        return true;
    });
    EXPECT_EQ(f.cmd.getUserInput(0), BX_FIELD_DONE);
    korvsim::setAnswerFeeder(nullptr);
    // Only the field the dialog named, without its next field, with the dialogs off.
    EXPECT_EQ(promptTexts(), Strings{"B <0>: "});
    EXPECT_EQ(f.b.value(), 7);
    EXPECT_EQ(f.b.next(), &f.c);
    EXPECT_EQ(cmddiaAsked, 0);
    EXPECT_EQ(korvsim::sysVarInt("CMDDIA"), 1);
    EXPECT_EQ(dlg.log, (Strings{"going B", "returning B 1"}));
    EXPECT_EQ(dlg.shown, 2);
}

TEST_F(DialogLink, EndingsOfTheDialog) {
    struct Row {
        const char* name;
        std::deque<ScriptedDialog::Showing> script;
        int going, returning;
        const char* answer; // to the single prompt
        int result;
        int shown;
        Strings log;
    };
    const Row rows[] = {
        {"cancelled", {{0, nullptr}}, 1, 1, "7", 0, 1, {}},
        {"a code of its own comes back as it is", {{3, nullptr}}, 1, 1, "7", 3, 1, {}},
        {"going to the single prompt refused",
         {{2, "B"}, {1, nullptr}},
         0,
         1,
         "7",
         0,
         1,
         {"going B"}},
        {"returning from the single prompt refused",
         {{2, "B"}, {1, nullptr}},
         1,
         0,
         "7",
         0,
         1,
         {"going B", "returning B 1"}},
        {"the single prompt cancelled",
         {{2, "B"}, {1, nullptr}},
         1,
         1,
         "^C",
         1,
         2,
         {"going B", "returning B 0"}},
        {"a label of no field shows it again", {{2, "Z"}, {1, nullptr}}, 1, 1, "7", 1, 2, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        korvsim::reset();
        korvsim::setSysVarInt("CMDDIA", 1);
        asserts().clear();
        ScriptedDialog dlg(r.script);
        dlg.goingAnswer = r.going;
        dlg.returningAnswer = r.returning;
        Fields f(dlg);
        korvsim::pushAnswer(korvsim::Answer::fromLine(r.answer));
        EXPECT_EQ(f.a.dialogPrompt(), r.result);
        EXPECT_EQ(dlg.shown, r.shown);
        EXPECT_EQ(dlg.log, r.log);
        EXPECT_TRUE(asserts().empty());
        EXPECT_EQ(qo_last_cancelled, r.result == 0 ? 1 : 0);
        // CMDDIA back as it was, also after a cancel.
        EXPECT_EQ(korvsim::sysVarInt("CMDDIA"), 1);
    }
}

TEST_F(DialogLink, ALinkWithoutItsDialogLetsTheFieldsPromptOnTheCommandLine) {
    static int token;
    Bx_MasterDialog link(&token, Bx_MasterDialog::TABULA);
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Int a("A", "A", 0, 10, 0);
    cmd.setNext(a);
    a.setDialog(&link);
    korvsim::pushAnswers({"3"});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(a.value(), 3);
    // Asked to show it anyway, the link has nothing to show.
    EXPECT_EQ(link.runPrompt(&a), BX_FIELD_CANCELLED);
    EXPECT_EQ(asserts().size(), 1u);
    Bx_MasterDialog none(nullptr, Bx_MasterDialog::TABULA);
    EXPECT_EQ(asserts().size(), 2u);
    EXPECT_NE(none.status(), 0);
}

} // namespace
