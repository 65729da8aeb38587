#include "bx_master_dialog.h"

#include "bx_command.h"
#include "bx_field_testkit.h"
#include "bx_integer_field.h"

#include <deque>
#include <string>
#include <vector>

namespace {

using bxfield::FieldTest;
using bxfield::promptTexts;
using Strings = std::vector<std::string>;

// Stand-ins for the bound dialogs: the link only hands their addresses on.
int gTabulaToken;
int gNonTabulaToken;
Bx_FieldDialog* const kTabula = reinterpret_cast<Bx_FieldDialog*>(&gTabulaToken);
Bx_Void_FieldDialog* const kNonTabula = reinterpret_cast<Bx_Void_FieldDialog*>(&gNonTabulaToken);

// A dialog that ends as scripted: each showing gives a result and, for 2, the label of the
// field to prompt on the command line.
class ScriptedDialog : public Bx_MasterDialog {
public:
    struct Showing {
        int result;
        const char* label;
    };
    ScriptedDialog(Bx_Command* command, std::deque<Showing> script)
        : Bx_MasterDialog(kTabula, command), mScript(std::move(script)) {}

    int showDialog() override {
        ++shown;
        if (mScript.empty())
            return 0;
        Showing s = mScript.front();
        mScript.pop_front();
        if (s.label)
            setSinglePromptLabel(s.label);
        return s.result;
    }
    int goingToSinglePromptCB(InputField* field) override {
        log.push_back("going " + std::string(field->label().data()));
        return goingAnswer;
    }
    int returningFromSinglePromptCB(InputField* field, int result) override {
        log.push_back("returning " + std::string(field->label().data()) + " " +
                      std::to_string(result));
        return returningAnswer;
    }
    int dialogStatus() override { return statusAnswer; }

    int shown = 0;
    Strings log;
    int goingAnswer = 1;
    int returningAnswer = 1;
    int statusAnswer = 0;

private:
    std::deque<Showing> mScript;
};

class DialogLink : public FieldTest {};

struct Fields {
    Bx_Command cmd{Bx_Str("CMD"), BX_NO_SERVICES};
    Bx_Int a{Bx_Str("A"), Bx_Str("A"), 0, 10, 0};
    Bx_Int b{Bx_Str("B"), Bx_Str("B"), 0, 10, 0};
    Bx_Int c{Bx_Str("C"), Bx_Str("C"), 0, 10, 0};
    explicit Fields(Bx_MasterDialog* link) {
        cmd.setNext(a);
        a.setNext(b);
        b.setNext(c);
        for (InputField* f : {static_cast<InputField*>(&cmd), static_cast<InputField*>(&a),
                              static_cast<InputField*>(&b), static_cast<InputField*>(&c)})
            f->setDialog(link);
    }
};

TEST_F(DialogLink, KindsOfBoundDialog) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_MasterDialog tabula(kTabula, &cmd), nonTabula(kNonTabula, &cmd);
    EXPECT_EQ(tabula.kind(), 1);
    EXPECT_EQ(nonTabula.kind(), 0);
    EXPECT_EQ(tabula.dialogTabula(), kTabula);
    EXPECT_EQ(nonTabula.dialogNonTabula(), kNonTabula);
    EXPECT_TRUE(asserts().empty());
    EXPECT_EQ(tabula.dialogNonTabula(), nullptr);
    EXPECT_EQ(nonTabula.dialogTabula(), nullptr);
    EXPECT_EQ(asserts().size(), 2u);

    cmd.setDialog(&nonTabula);
    EXPECT_EQ(cmd.dialogNonTabula(), kNonTabula);
    EXPECT_EQ(cmd.dialogTabula(), nullptr);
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
        {true, 0, 1, false, 1}, {false, 0, 1, false, 0}, {true, 5, 1, false, 0},
        {true, 0, 0, false, 0}, {true, 0, 1, true, 0},
    };
    for (const auto& r : rows) {
        korvsim::reset();
        korvsim::setSysVarInt("CMDDIA", r.cmddia);
        Bx_Command::setRxLispInput(r.lisp ? 1 : 0);
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        ScriptedDialog dlg(&cmd, {});
        dlg.statusAnswer = r.status;
        if (r.link)
            cmd.setDialog(&dlg);
        EXPECT_EQ(cmd.useDialog(), r.use);
        Bx_Command::setRxLispInput(0);
    }
}

TEST_F(DialogLink, TheFirstFieldOwnsTheDialogAndTheOthersAskNothing) {
    ScriptedDialog dlg(nullptr, {{1, nullptr}});
    Fields f(&dlg);
    dlg.setCommand(&f.cmd);
    EXPECT_EQ(f.cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(dlg.shown, 1);
    EXPECT_EQ(dlg.owner(), &f.cmd);
    EXPECT_EQ(dlg.displayed(), 1);
    EXPECT_TRUE(korvsim::prompts().empty());
    EXPECT_EQ(qo_last_cancelled, 0);
    EXPECT_FALSE(f.c.valid());
}

TEST_F(DialogLink, SingleFieldOnTheCommandLine) {
    ScriptedDialog dlg(nullptr, {{2, "B"}, {1, nullptr}});
    Fields f(&dlg);
    dlg.setCommand(&f.cmd);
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
        int result;
        int shown;
        size_t prompts;
        size_t asserts;
    };
    const Row rows[] = {
        {"cancelled", {{0, nullptr}}, 1, 1, BX_FIELD_CANCELLED, 1, 0, 0},
        {"going to the single prompt refused",
         {{2, "B"}, {1, nullptr}},
         0,
         1,
         BX_FIELD_CANCELLED,
         1,
         0,
         0},
        {"returning from the single prompt refused",
         {{2, "B"}, {1, nullptr}},
         1,
         0,
         BX_FIELD_CANCELLED,
         1,
         1,
         0},
        {"a label of no field", {{2, "Z"}, {1, nullptr}}, 1, 1, BX_FIELD_DONE, 2, 0, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        korvsim::reset();
        asserts().clear();
        ScriptedDialog dlg(nullptr, r.script);
        dlg.goingAnswer = r.going;
        dlg.returningAnswer = r.returning;
        Fields f(&dlg);
        dlg.setCommand(&f.cmd);
        korvsim::pushAnswers({"7"});
        EXPECT_EQ(f.cmd.getUserInput(0), r.result);
        EXPECT_EQ(dlg.shown, r.shown);
        EXPECT_EQ(korvsim::prompts().size(), r.prompts);
        EXPECT_EQ(asserts().size(), r.asserts);
        EXPECT_EQ(qo_last_cancelled, r.result == BX_FIELD_CANCELLED ? 1 : 0);
        EXPECT_EQ(korvsim::sysVarInt("CMDDIA"), 1);
    }
}

TEST_F(DialogLink, WithoutTheDialogsTheFieldsPromptOnTheCommandLine) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_MasterDialog link(kTabula, &cmd);
    Bx_Int a("A", "A", 0, 10, 0);
    cmd.setNext(a);
    a.setDialog(&link);
    korvsim::pushAnswers({"3"});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(a.value(), 3);
    EXPECT_EQ(link.dialogTabula(), kTabula);
    // Asked to show it anyway, the link has nothing to show.
    EXPECT_EQ(link.runPrompt(&a), BX_FIELD_CANCELLED);
    EXPECT_EQ(asserts().size(), 1u);
}

} // namespace
