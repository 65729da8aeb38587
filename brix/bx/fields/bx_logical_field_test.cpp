/*
 * Drives yes/no fields through a simulated host: answers are queued with pushAnswers, a command is
 * run, and then prompts, transcript, callback log and stored values are compared. Table-driven
 * tests reset the simulator for each row, so a row sees just its own prompts. LoggedLogical and
 * Branching put the callbacks of several fields into one list, which makes their relative order
 * testable. Expected texts are built from catalog numbers through cat, so they follow the
 * catalog's wording.
 */
#include "bx_logical_field.h"

#include "bx_command.h"
#include "bx_field_testkit.h"
#include "bx_integer_field.h"
#include "bx_master_dialog.h"
#include "bx_util.h"
#include "bx_void_field_dialog.h"

#include <string>
#include <vector>

namespace {

using bxfield::FieldTest;
using bxfield::HostShort;
using bxfield::LoggedInt;
using bxfield::promptTexts;
using Strings = std::vector<std::string>;

// A yes/no field that logs its value and branch callbacks as "label:callback" and answers the
// branch callbacks as told.
class LoggedLogical : public Bx_Logical {
public:
    // The label serves as prompt text too, so one letter identifies the field both in the log and
    // in the recorded prompts.
    LoggedLogical(const char* label, Strings& log, int value = 0, LogicalType type = BX_YES_NO)
        : Bx_Logical(Bx_Str(label), Bx_Str(label), type, value, Bx_Str()), mLog(log) {}

    int goingToNegativeCB() override { return note("goingToNegative", goingNegative); }
    int returningFromNegativeCB() override {
        return note("returningFromNegative", returningNegative);
    }
    int goingToPositiveCB() override { return note("goingToPositive", goingPositive); }
    int returningFromPositiveCB() override {
        return note("returningFromPositive", returningPositive);
    }
    // This callback returns nothing, so the 0 handed to note is a dummy answer.
    void valueSetByUserCB() override { note("setByUser", 0); }

    int goingNegative = BX_FIELD_DONE;
    int returningNegative = BX_FIELD_DONE;
    int goingPositive = BX_FIELD_DONE;
    int returningPositive = BX_FIELD_DONE;

private:
    // Logs first and then returns the preset answer, so a callback that cancels still leaves its
    // entry in the log.
    int note(const char* what, int answer) {
        mLog.push_back(std::string(label().data()) + ":" + what);
        return answer;
    }
    // A reference, so several fields can write into one list; the list must outlive the field.
    Strings& mLog;
};

class LogicalField : public FieldTest {
protected:
    static std::string pd(int number) {
        return Bx_Util::GetPromptDisplayLabel(Bx_Str(cat(4, number).c_str())).data();
    }
    // "prompt outside/<inside>: "
    static std::string choice(const std::string& prompt, int outside, int inside) {
        // choice("L", 80, 81) gives "L ", the label of text 80, "/<", the label of text 81 and ">:
        // ". The inside number is the label Enter takes.
        return prompt + " " + pd(outside) + "/<" + pd(inside) + ">: ";
    }
    // An error line is text 1 as a prefix, then text n and a line end. error(4) is what refused()
    // in the field produces.
    static std::string error(int n) { return cat(4, 1) + cat(4, n) + "\n"; }
};

// --- Construction and value ------------------------------------------------------------------

TEST_F(LogicalField, ConstructionValueAndLabels) {
    // The 3 is replaced by 0 with a single assert, and a corrected default doesn't count as a set
    // value.
    Bx_Logical odd("Q", "Q", Bx_Logical::BX_YES_NO, 3, Bx_Str());
    EXPECT_EQ(odd.value(), 0);
    EXPECT_EQ(asserts().size(), 1u);
    EXPECT_FALSE(odd.valueIsSet());

    class Counting : public Bx_Logical {
    public:
        Counting() : Bx_Logical(Bx_Str("Q"), Bx_Str("Q"), BX_TRUE_FALSE, 1, Bx_Str()) {}
        // Counts accepted values, which shows that a refused setValue never gets as far as the
        // callback.
        void valueSetCB() override { ++set; }
        int set = 0;
    };
    Counting f;
    f.setKwdLabel("Bohren,B _Drill");
    EXPECT_STREQ(f.valueStr().data(), cat(4, 82).c_str());
    // The equation uses the part of the keyword label before the comma, "Bohren", and the display
    // form of the current value's label.
    EXPECT_EQ(f.equation(), Bx_Str("Bohren = ") + pd(82).c_str());
    // 2 and -1 are both refused: the value stays 1, the counter 0 and the field unset. The 0 after
    // them is the first value to get through.
    EXPECT_EQ(f.setValue(2), 0);
    EXPECT_EQ(f.setValue(-1), 0);
    EXPECT_EQ(f.value(), 1);
    EXPECT_EQ(f.set, 0);
    EXPECT_FALSE(f.valueIsSet());
    EXPECT_EQ(f.setValue(0), 1);
    EXPECT_EQ(f.set, 1);
    EXPECT_TRUE(f.valueIsSet());
    EXPECT_STREQ(f.valueStr().data(), cat(4, 83).c_str());

    // A type without labels.
    Bx_Logical none("Q", "Q", static_cast<Bx_Logical::LogicalType>(5), 1, Bx_Str());
    // Type 5 has no labels, so the value text is empty although the value is 1, and the equation
    // ends right after the equals sign.
    EXPECT_TRUE(none.valueStr().isNull());
    EXPECT_STREQ(none.equation().data(), "Q = ");
}

TEST_F(LogicalField, BranchesAreSharedByCopiesAndGetTheCommand) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Logical f("Q", "Q", Bx_Logical::BX_YES_NO, 0, Bx_Str());
    Bx_Int early("E", "EARLY", 0, 10, 0);
    // setPositive hands on the command the field has at that moment, here none. Linking the field
    // to a command later is a separate step, so this child is checked before it.
    f.setPositive(early); // before the field has its command
    EXPECT_EQ(early.command(), nullptr);
    cmd.setNext(f);
    Bx_Int yes("Y", "YES", 0, 10, 0), no("N", "NO", 0, 10, 0);
    f.setPositive(yes);
    f.setNegative(no);
    EXPECT_EQ(yes.command(), &cmd);
    EXPECT_EQ(no.command(), &cmd);
    // The command finds a branch field by its label, although that field was never put into the
    // chain with setNext.
    EXPECT_EQ(cmd.find("NO"), &no);

    Bx_Logical copy(f);
    // The addresses are compared, which proves that a copy points at the same branch fields
    // instead of at duplicates.
    EXPECT_EQ(copy.positive(), &yes);
    EXPECT_EQ(copy.negative(), &no);
    Bx_Logical other("R", "R", Bx_Logical::BX_TRUE_FALSE, 1, Bx_Str());
    // Assignment takes over the type along with the branches: the true/false field becomes a
    // yes/no field.
    other = f;
    EXPECT_EQ(other.positive(), &yes);
    EXPECT_EQ(other.logicalType(), Bx_Logical::BX_YES_NO);
}

// --- The choice text and Enter ---------------------------------------------------------------

TEST_F(LogicalField, ChoiceTextAndWhatEnterTakes) {
    struct Row {
        int type, value, opposite;
        int outside, inside; // catalog numbers of the labels, 0 for none
        const char* keywords;
        int stored;
    };
    // In the second row value 1 with the opposite flag puts text 80, the label of 1, outside and
    // 81 inside the brackets, and Enter stores 0. The last row has no labels and no keywords, yet
    // Enter still stores the current 1.
    const Row rows[] = {
        {0, 1, 0, 81, 80, "Yes No _Yes No", 1},
        {0, 1, 1, 80, 81, "Yes No _Yes No", 0},
        {0, 0, 0, 80, 81, "Yes No _Yes No", 0},
        {0, 0, 1, 81, 80, "Yes No _Yes No", 1},
        {1, 1, 0, 83, 82, "True False _True False", 1},
        {1, 0, 1, 83, 82, "True False _True False", 1},
        {2, 0, 0, 78, 79, "Yes No _Yes No", 0},
        {2, 1, 1, 78, 79, "Yes No _Yes No", 0},
        {5, 1, 0, 0, 0, "", 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.type) + "/" + std::to_string(r.value) + "/" +
                     std::to_string(r.opposite));
        // Without the reset the prompts of earlier rows would still be listed, and the checks on
        // prompts()[0] would look at the wrong one.
        korvsim::reset();
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_Logical f("Drill", "DRILL", static_cast<Bx_Logical::LogicalType>(r.type), r.value,
                     Bx_Str());
        f.setOppositeValueAsDefault(r.opposite);
        cmd.setNext(f);
        // An empty answer stands for Enter.
        korvsim::pushAnswers({""});
        EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
        ASSERT_EQ(korvsim::prompts().size(), 1u);
        const std::string expected =
            r.outside ? choice("Drill", r.outside, r.inside) : std::string("Drill /<>: ");
        EXPECT_EQ(korvsim::prompts()[0].prompt, expected);
        EXPECT_EQ(korvsim::prompts()[0].kind, 'K');
        EXPECT_EQ(korvsim::prompts()[0].keywords, r.keywords);
        EXPECT_EQ(f.value(), r.stored);
        // Enter counts as an answer: the field is marked as set even where the stored value equals
        // the default.
        EXPECT_TRUE(f.valueIsSet());
    }
}

// --- Keyword answers -------------------------------------------------------------------------

TEST_F(LogicalField, KeywordAnswersInteractiveAndFromLisp) {
    // The expected message is made from the catalog text by putting the refused word in place of
    // its "%s".
    const std::string notAKeyword = [] {
        std::string t = cat(5, 24);
        return t.replace(t.find("%s"), 2, "Maybe");
    }();
    struct Case {
        const char* name;
        int type, value;
        const char* call; // a LISP call, or null for interactive answers
        std::vector<const char*> answers;
        int result, stored;
        Strings shown;
        size_t prompts;
    };
    // The "no keyword" row queues two answers but expects one prompt, because the repeat happens
    // inside a single host request. In the LISP rows the answer comes from the call's argument, so
    // no prompt is recorded, and nil acts like Enter.
    const Case cases[] = {
        {"local abbreviation", 0, 0, nullptr, {"Y"}, BX_FIELD_DONE, 1, {}, 1},
        {"local in lower case", 0, 0, nullptr, {"yes"}, BX_FIELD_DONE, 1, {}, 1},
        {"English form", 0, 1, nullptr, {"_No"}, BX_FIELD_DONE, 0, {}, 1},
        {"English abbreviation", 0, 1, nullptr, {"_n"}, BX_FIELD_DONE, 0, {}, 1},
        {"true and false", 1, 0, nullptr, {"t"}, BX_FIELD_DONE, 1, {}, 1},
        {"false in English", 1, 1, nullptr, {"_False"}, BX_FIELD_DONE, 0, {}, 1},
        {"the other yes/no pair", 2, 0, nullptr, {"y"}, BX_FIELD_DONE, 1, {}, 1},
        // The host refuses what is no keyword and asks again itself.
        {"no keyword", 0, 1, nullptr, {"Maybe", "n"}, BX_FIELD_DONE, 0, {}, 1},
        {"cancel",
         0,
         1,
         nullptr,
         {"^C"},
         BX_FIELD_CANCELLED,
         1,
         {"*Cancel*\n" + cat(4, 45) + "\n"},
         1},
        {"host error", 0, 1, nullptr, {"^E"}, BX_FIELD_CANCELLED, 1, {error(3)}, 1},
        {"from LISP", 0, 0, R"((FTEST "Y"))", {}, BX_FIELD_DONE, 1, {}, 0},
        {"English form from LISP", 0, 1, R"((FTEST "_no"))", {}, BX_FIELD_DONE, 0, {}, 0},
        {"nil from LISP takes Enter", 0, 1, "(FTEST nil)", {}, BX_FIELD_DONE, 1, {}, 0},
        {"no keyword from LISP",
         0,
         1,
         R"((FTEST "Maybe"))",
         {},
         BX_FIELD_CANCELLED,
         1,
         {notAKeyword, error(3)},
         0},
        {"a number from LISP", 0, 1, "(FTEST 1)", {}, BX_FIELD_CANCELLED, 1, {cat(5, 25)}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        korvsim::reset();
        for (const char* a : c.answers)
            korvsim::pushAnswers({a});
        // The -1 start values can't pass the checks, so a run that never takes place is noticed.
        int result = -1, value = -1, set = -1;
        // One body serves both modes. The value and the set flag are copied out before the command
        // and the field go out of scope at its end.
        auto run = [&] {
            Bx_Command::kdsBegin();
            Bx_Command cmd("CMD", BX_NO_SERVICES);
            Bx_Logical f("Drill", "DRILL", static_cast<Bx_Logical::LogicalType>(c.type), c.value,
                         Bx_Str());
            cmd.setNext(f);
            result = cmd.getUserInput(0);
            value = f.value();
            set = f.valueIsSet();
            Bx_Command::kdsEnd();
        };
        if (c.call)
            bxfield::asLisp(c.call, run);
        else
            run();
        EXPECT_EQ(result, c.result);
        // After a cancel the field must still hold its initial value, whatever stored says in the
        // row.
        EXPECT_EQ(value, c.result == BX_FIELD_DONE ? c.stored : c.value);
        EXPECT_EQ(set, c.result == BX_FIELD_DONE ? 1 : 0);
        size_t at = 0;
        for (const auto& s : c.shown) {
            // Each search starts where the previous text was found, so the texts have to appear in
            // the order listed.
            at = korvsim::transcript().find(s, at);
            EXPECT_NE(at, std::string::npos) << s << "\n" << korvsim::transcript();
        }
        EXPECT_EQ(korvsim::prompts().size(), c.prompts);
        // A leftover answer would mean that the field asked less often than the row assumes.
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
        EXPECT_TRUE(asserts().empty());
    }
}

TEST_F(LogicalField, NavigationKeywords) {
    // "??" runs the advanced options and asks again; ">>" without anything ahead asks again.
    Bx_Command cmd("CMD", BX_BIDIR_CLI | BX_ADV_OPTIONS);
    Bx_Logical f("Drill", "DRILL", Bx_Logical::BX_YES_NO, 0, Bx_Str());
    Bx_Int spacing("Spacing", "SPACING", 0, 100, 10);
    cmd.setNext(f);
    cmd.setAdvanced(spacing);
    korvsim::pushAnswers({"??", "12", ">>", "<<", "y"});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(korvsim::prompts()[0].keywords, "?? << >> Yes No _?? << >> Yes No");
    const std::string ask = choice("Drill", 80, 81);
    // Four of the five prompts are the field's own question, one for each answer typed to it; its
    // value stays 0 until the last, so the text doesn't change.
    EXPECT_EQ(promptTexts(), (Strings{ask, "Spacing <10>: ", ask, ask, ask}));
    EXPECT_EQ(spacing.value(), 12);
    EXPECT_EQ(f.value(), 1);
    // Text 87 is the reply to ">>" with nothing ahead, text 88 the one to "<<" with nothing
    // before.
    EXPECT_TRUE(shows(cat(4, 87) + "\n"));
    EXPECT_TRUE(shows(cat(4, 88) + "\n"));
}

TEST_F(LogicalField, WithoutACommandNothingIsAsked) {
    Bx_Logical f("Drill", "DRILL", Bx_Logical::BX_YES_NO, 0, Bx_Str());
    // The queued answer must not be used: the field asserts and cancels before it reaches the
    // host's keyword request.
    korvsim::pushAnswers({"y"});
    EXPECT_EQ(f.getUserInput(0), BX_FIELD_CANCELLED);
    EXPECT_TRUE(korvsim::prompts().empty());
    EXPECT_EQ(asserts().size(), 1u);
    // The driver's line feed only, no message.
    EXPECT_EQ(korvsim::transcript(), "\n");
}

// --- Branches --------------------------------------------------------------------------------

// A command with a yes/no field L, its positive branch P, its negative branch Q and the field N
// after L, all logging into one list.
struct Branching {
    // Declared before the fields, because they keep a reference to it and members are built in
    // order of declaration and destroyed in reverse.
    Strings log;
    // Also ahead of the fields, so they are destroyed before the command they are linked to.
    Bx_Command cmd{Bx_Str("CMD"), BX_BIDIR_CLI};
    LoggedLogical l{"L", log};
    LoggedInt p{"P", log};
    LoggedInt q{"Q", log};
    LoggedInt n{"N", log};
    Branching(bool positive, bool negative, bool next) {
        // The yes/no field gets its command first; linked earlier, the branch fields would be
        // given a null command.
        cmd.setNext(l);
        if (positive)
            l.setPositive(p);
        if (negative)
            l.setNegative(q);
        if (next)
            l.setNext(n);
    }
};

TEST_F(LogicalField, BranchCallbackOrder) {
    const std::string ask0 = choice("L", 80, 81);
    struct Case {
        const char* name;
        std::vector<const char*> answers;
        int goingNegative, returningNegative, returningPositive;
        int result, value;
        int marked; // the field has called a child
        Strings log;
        Strings prompts;
    };
    // A going-to callback that cancels ends the log right there, with no child prompt and no
    // returning-from entry. In "cancel in the branch" the child has been entered, so the field is
    // marked, but the returning-from callback is skipped because the child's result isn't
    // BX_FIELD_DONE.
    const Case cases[] = {
        {"positive branch",
         {"y", "5"},
         BX_FIELD_DONE,
         BX_FIELD_DONE,
         BX_FIELD_DONE,
         BX_FIELD_DONE,
         1,
         0,
         {"L:setByUser", "L:goingToPositive", "P:enter", "P:setByUser", "P:goingToNext",
          "P:returningFromNext", "P:return", "L:returningFromPositive"},
         {ask0, "P <0>: "}},
        {"negative branch",
         {"n", "3"},
         BX_FIELD_DONE,
         BX_FIELD_DONE,
         BX_FIELD_DONE,
         BX_FIELD_DONE,
         0,
         1,
         {"L:setByUser", "L:goingToNegative", "Q:enter", "Q:setByUser", "Q:goingToNext",
          "Q:returningFromNext", "Q:return", "L:returningFromNegative"},
         {ask0, "Q <0>: "}},
        // The field's result is that of the last callback.
        {"returning callback cancels",
         {"y", "5"},
         BX_FIELD_DONE,
         BX_FIELD_DONE,
         BX_FIELD_CANCELLED,
         BX_FIELD_CANCELLED,
         1,
         0,
         {"L:setByUser", "L:goingToPositive", "P:enter", "P:setByUser", "P:goingToNext",
          "P:returningFromNext", "P:return", "L:returningFromPositive"},
         {ask0, "P <0>: "}},
        {"going callback cancels",
         {"n"},
         BX_FIELD_CANCELLED,
         BX_FIELD_DONE,
         BX_FIELD_DONE,
         BX_FIELD_CANCELLED,
         0,
         0,
         {"L:setByUser", "L:goingToNegative"},
         {ask0}},
        {"cancel in the branch",
         {"n", "^C"},
         BX_FIELD_DONE,
         BX_FIELD_DONE,
         BX_FIELD_DONE,
         BX_FIELD_CANCELLED,
         0,
         1,
         {"L:setByUser", "L:goingToNegative", "Q:enter"},
         {ask0, "Q <0>: "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        korvsim::reset();
        Branching b(true, true, false);
        // The answers are preset before the run, since the callbacks read these members while the
        // command is prompting.
        b.l.goingNegative = c.goingNegative;
        b.l.returningNegative = c.returningNegative;
        b.l.returningPositive = c.returningPositive;
        for (const char* a : c.answers)
            korvsim::pushAnswers({a});
        EXPECT_EQ(b.cmd.getUserInput(0), c.result);
        EXPECT_EQ(b.l.value(), c.value);
        // Holds for the cancelled rows too, because the answer is stored before the branch starts.
        EXPECT_TRUE(b.l.valueIsSet());
        EXPECT_EQ(b.log, c.log);
        EXPECT_EQ(promptTexts(), c.prompts);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
        // Only the negative branch marks the field as having called a child.
        EXPECT_EQ(b.l.childCalled(), c.marked);
    }
}

TEST_F(LogicalField, BackingUpIntoAndOutOfABranch) {
    // ask0 is the question while the value is 0, ask1 while it is 1. Seeing ask1 after "<<" shows
    // that the first answer was already stored.
    const std::string ask0 = choice("L", 80, 81), ask1 = choice("L", 81, 80);
    struct Case {
        const char* name;
        std::vector<const char*> answers;
        Strings prompts;
        int l, p, q, n;
    };
    // In the second row "y" stores 1, "<<" in P brings the question back, "n" stores 0, Q takes 3
    // and N takes 7, so P keeps its 0. In the fourth row Enter takes the current 1 and runs the
    // branch again, which is why P now offers its earlier 5.
    const Case cases[] = {
        // "<<" in the branch re-enters the yes/no field; ">>" there goes forward and the branch
        // field asks again (the branch is not run a second time).
        {"out of the branch and forward again",
         {"y", "<<", ">>", "5", "7"},
         {ask0, "P <0>: ", ask1, "P <0>: ", "N <0>: "},
         1,
         5,
         0,
         7},
        // Answering the re-entered field runs the branch of the new answer and the chain after
        // the field; the branch field that typed "<<" asks nothing more.
        {"out of the branch into the other one",
         {"y", "<<", "n", "3", "7"},
         {ask0, "P <0>: ", ask1, "Q <0>: ", "N <0>: "},
         0,
         0,
         3,
         7},
        // "<<" at the field after it: the yes/no field asks again with forward allowed.
        {"into the field from the next one, forward",
         {"y", "5", "<<", ">>", "7"},
         {ask0, "P <0>: ", "N <0>: ", ask1, "N <0>: "},
         1,
         5,
         0,
         7},
        {"into the field from the next one, Enter runs the branch again",
         {"y", "5", "<<", "", "6", "7"},
         {ask0, "P <0>: ", "N <0>: ", ask1, "P <5>: ", "N <0>: "},
         1,
         6,
         0,
         7},
        {"the command's first field cannot back up",
         {"<<", "n", "3", "7"},
         {ask0, ask0, "Q <0>: ", "N <0>: "},
         0,
         0,
         3,
         7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        korvsim::reset();
        // All three links are needed here: both branches, and the following field N as the place
        // from which to back up into L.
        Branching b(true, true, true);
        for (const char* a : c.answers)
            korvsim::pushAnswers({a});
        EXPECT_EQ(b.cmd.getUserInput(0), BX_FIELD_DONE);
        EXPECT_EQ(promptTexts(), c.prompts);
        EXPECT_EQ(b.l.value(), c.l);
        EXPECT_EQ(b.p.value(), c.p);
        EXPECT_EQ(b.q.value(), c.q);
        EXPECT_EQ(b.n.value(), c.n);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
    }
}

TEST_F(LogicalField, BackingUpTheRunsOfTheCallbacks) {
    Branching b(true, true, true);
    // P logs "P:backup" between its enter and its setByUser entries, and L has a single setByUser,
    // from the first "y".
    korvsim::pushAnswers({"y", "<<", ">>", "5", "7"});
    ASSERT_EQ(b.cmd.getUserInput(0), BX_FIELD_DONE);
    // The branch is entered once; the re-entered field stores nothing for ">>".
    EXPECT_EQ(b.log, (Strings{"L:setByUser", "L:goingToPositive", "P:enter", "P:backup",
                              "P:setByUser", "P:goingToNext", "P:returningFromNext", "P:return",
                              "L:returningFromPositive", "N:enter", "N:setByUser", "N:goingToNext",
                              "N:returningFromNext", "N:return"}));
}

TEST_F(LogicalField, ForwardRunsTheBranchOnlyAfterTheNegativeOne) {
    const std::string ask0 = choice("L", 80, 81), ask1 = choice("L", 81, 80);
    {
        // After a negative branch, ">>" in a later run prompts that branch without storing.
        Branching b(true, true, false);
        korvsim::pushAnswers({"n", "3"});
        ASSERT_EQ(b.cmd.getUserInput(0), BX_FIELD_DONE);
        // The list is emptied between the runs, so what follows comes from the second run alone.
        b.log.clear();
        // The value is still 0 and the field is marked from the first run, so ">>" prompts Q
        // directly. No callback of L appears, since this path goes round promptValueChild.
        korvsim::pushAnswers({">>", "4"});
        EXPECT_EQ(b.cmd.getUserInput(0), BX_FIELD_DONE);
        EXPECT_EQ(b.q.value(), 4);
        EXPECT_EQ(b.log, (Strings{"Q:enter", "Q:setByUser", "Q:goingToNext", "Q:returningFromNext",
                                  "Q:return"}));
        // The prompts of both runs are listed. The second Q prompt offers 3, the value left by the
        // first run.
        EXPECT_EQ(promptTexts(), (Strings{ask0, "Q <0>: ", ask0, "Q <3>: "}));
    }
    {
        // The positive branch leaves the field unmarked: ">>" has nothing to go forward to.
        korvsim::reset();
        Branching b(true, true, false);
        korvsim::pushAnswers({"y", "5"});
        ASSERT_EQ(b.cmd.getUserInput(0), BX_FIELD_DONE);
        // Clears the shown text, so that text 87 below must come from the second run. The recorded
        // prompts are kept, as the full list further down shows.
        korvsim::clearTranscript();
        // ">>" is answered with a message and the question returns, Enter takes the current 1, and
        // the branch then reads 6.
        korvsim::pushAnswers({">>", "", "6"});
        EXPECT_EQ(b.cmd.getUserInput(0), BX_FIELD_DONE);
        EXPECT_TRUE(shows(cat(4, 87) + "\n"));
        EXPECT_EQ(promptTexts(), (Strings{ask0, "P <0>: ", ask1, ask1, "P <5>: "}));
        EXPECT_EQ(b.p.value(), 6);
    }
    {
        // Marked, but the current value's branch is missing: done, nothing stored.
        korvsim::reset();
        Branching b(false, true, false);
        korvsim::pushAnswers({"n", "3"});
        ASSERT_EQ(b.cmd.getUserInput(0), BX_FIELD_DONE);
        // Changes the value without prompting. The mark from the negative branch remains, but the
        // branch for 1 was never linked, so ">>" finds a null child and ends as done.
        b.l.setValue(1);
        b.log.clear();
        korvsim::pushAnswers({">>"});
        EXPECT_EQ(b.cmd.getUserInput(0), BX_FIELD_DONE);
        EXPECT_TRUE(b.log.empty());
        // Two prompts from the first run, L and Q, and one from the second, where L was asked and
        // nothing after it.
        EXPECT_EQ(korvsim::prompts().size(), 3u);
    }
}

// --- Binding ---------------------------------------------------------------------------------

TEST_F(LogicalField, BoundToASystemVariable) {
    korvsim::defineSysVar("BXFLAG", KV_T_SHORT, false);
    korvsim::setSysVarInt("BXFLAG", 1);
    // The second argument is the read-only flag: 0 here lets the field write back, 1 further down
    // forbids it.
    HostShort var("BXFLAG", 0);
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Logical f("Drill", "DRILL", Bx_Logical::BX_YES_NO, var, Bx_Str());
    cmd.setNext(f);
    EXPECT_EQ(f.value(), 1);
    // With nothing set yet, value() follows the variable each time, from 1 to 0 and back to 1.
    korvsim::setSysVarInt("BXFLAG", 0);
    EXPECT_EQ(f.value(), 0);
    korvsim::setSysVarInt("BXFLAG", 1);

    korvsim::pushAnswers({"n"});
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    // The brackets hold the label of 1, taken from the variable, not from the field's own initial
    // 0.
    EXPECT_EQ(promptTexts(), Strings{choice("Drill", 81, 80)});
    // The answer 0 has been written back to the variable when the command ends.
    EXPECT_EQ(korvsim::sysVarInt("BXFLAG"), 0);
    // Set now: the variable is no longer read.
    korvsim::setSysVarInt("BXFLAG", 1);
    EXPECT_EQ(f.value(), 0);

    // A read-only binding is never written back.
    korvsim::setSysVarInt("BXFLAG", 1);
    HostShort readOnly("BXFLAG", 1);
    Bx_Command cmd2("CMD2", BX_NO_SERVICES);
    Bx_Logical g("Drill", "DRILL", Bx_Logical::BX_YES_NO, readOnly, Bx_Str());
    cmd2.setNext(g);
    korvsim::pushAnswers({"n"});
    ASSERT_EQ(cmd2.getUserInput(0), BX_FIELD_DONE);
    // The answer is accepted by the field, but not one write reaches the variable, which keeps its
    // 1.
    EXPECT_EQ(readOnly.writes, 0);
    EXPECT_EQ(korvsim::sysVarInt("BXFLAG"), 1);
}

TEST_F(LogicalField, VariableHoldingNeitherZeroNorOne) {
    korvsim::defineSysVar("BXFLAG", KV_T_SHORT, false);
    korvsim::setSysVarInt("BXFLAG", 2);
    {
        HostShort var("BXFLAG", 0);
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_Logical f("Drill", "DRILL", Bx_Logical::BX_YES_NO, var, Bx_Str());
        cmd.setNext(f);
        // Any value but 0 takes the label of 1, so 2 reads as yes.
        EXPECT_STREQ(f.valueStr().data(), cat(4, 80).c_str());
        // Enter passes the 2 on unchanged, and setValue refuses it.
        korvsim::pushAnswers({""});
        // Interactive: the label of 1 in the brackets, nothing stored, done.
        EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
        EXPECT_EQ(promptTexts(), Strings{choice("Drill", 81, 80)});
        EXPECT_FALSE(f.valueIsSet());
        EXPECT_EQ(var.writes, 0);
        EXPECT_EQ(asserts().size(), 1u);
    }
    // Removes the first run's text, so the refusal checked below has to come from the LISP run.
    korvsim::clearTranscript();
    int result = -1;
    bxfield::asLisp("(FTEST nil)", [&] {
        Bx_Command::kdsBegin();
        // The simulator isn't reset in between, so the new binding still reads 2, and nil takes
        // that 2 just as Enter did.
        HostShort var("BXFLAG", 0);
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_Logical f("Drill", "DRILL", Bx_Logical::BX_YES_NO, var, Bx_Str());
        cmd.setNext(f);
        result = cmd.getUserInput(0);
        Bx_Command::kdsEnd();
    });
    // From LISP it is refused.
    EXPECT_EQ(result, BX_FIELD_CANCELLED);
    EXPECT_TRUE(shows(error(4))) << korvsim::transcript();
}

// --- The dialog ------------------------------------------------------------------------------

TEST_F(LogicalField, AcceptedDialogRunsTheBranch) {
    // Stands in for a real dialog: doModal returns the preset answer at once, 1 for accepted and 0
    // for rejected.
    class Accepting : public Bx_Void_FieldDialog {
    public:
        Accepting() : Bx_Void_FieldDialog("", "") {}
        int doModal() override { return answer; }
        Korv::ErrorStatus status() override { return Korv::eOk; }
        void fieldLabel(int, Bx_Str&) override {}
        int answer = 1;
    };
    // With CMDDIA at 1 the command goes through the dialog, so no keyword question of L is
    // answered here.
    korvsim::setSysVarInt("CMDDIA", 1);
    for (int accepted : {1, 0}) {
        SCOPED_TRACE(accepted);
        korvsim::clearAnswers();
        Branching b(true, true, false);
        Accepting dlg;
        dlg.answer = accepted;
        dlg.setFields(&b.cmd, &b.l, nullptr);
        // The value is set in code, as the dialog itself does nothing. This is why the log has no
        // "L:setByUser" and starts with the going-to callback.
        b.l.setValue(1);
        korvsim::pushAnswers({"5"});
        EXPECT_EQ(b.cmd.getUserInput(0), accepted ? BX_FIELD_DONE : BX_FIELD_CANCELLED);
        if (accepted) {
            EXPECT_EQ(b.log,
                      (Strings{"L:goingToPositive", "P:enter", "P:setByUser", "P:goingToNext",
                               "P:returningFromNext", "P:return", "L:returningFromPositive"}));
            EXPECT_EQ(b.p.value(), 5);
        } else {
            // A rejected dialog returns its cancel before promptValueChild is called, so no
            // callback runs although the value is 1.
            EXPECT_TRUE(b.log.empty());
        }
    }
}

} // namespace
