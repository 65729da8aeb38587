/*
 * Exercises the integer field against a simulated host that is fed queued answers and records its
 * prompts and transcript. Table-driven tests run each row on a fresh field, comparing the result,
 * the stored value, the set mark and the shown text. Answers are pushed before the call that
 * consumes them, and most prompt tests attach the field to a command first. Answers the simulated
 * host would reject by itself go straight to the field's private tail through a friend struct.
 */
#include "bx_integer_field.h"

#include "bx_command.h"
#include "bx_field_testkit.h"

#include <string>
#include <vector>

// Hands the field answers the host cannot give.
struct Bx_IntProbe {
    // Builds the same Answer that commandLinePrompt makes for an unknown keyword and calls
    // takeAnswer directly. The host turns such a keyword away inside its own input call, so the
    // prompt tests can't reach that branch.
    static int noNumber(Bx_Int& field) {
        Bx_Int::Answer a;
        a.n = 0x8001;
        a.noNumber = true;
        return field.takeAnswer(a);
    }
};

namespace {

using bxfield::FieldTest;
using bxfield::HostShort;
using bxfield::promptTexts;
using Strings = std::vector<std::string>;

// Builds expected messages from the same catalogue the field reads, so the tests compare meaning
// and numbers without fixing the wording in the code.
class IntField : public FieldTest {
protected:
    // The fragments appear in the transcript in this order.
    static bool showsInOrder(const Strings& fragments) {
        // Other text may stand between the fragments, and an empty list passes.
        size_t at = 0;
        for (const auto& f : fragments) {
            at = korvsim::transcript().find(f, at);
            if (at == std::string::npos)
                return false;
            // The search goes on behind the match, so a fragment listed twice must appear twice.
            at += f.size();
        }
        return true;
    }
    // The first part is the catalogue text that precedes the message on an error line, and the
    // newline ends that line.
    static std::string error(int n) { return cat(4, 1) + cat(4, n) + "\n"; }
    static std::string between(int lo, int hi) {
        std::string t = cat(4, 190);
        // Each replacement removes the first "%d" left, so the second call finds the upper bound's
        // place. A message without two of them makes std::string::replace throw, which fails the
        // test instead of comparing a wrong text.
        t.replace(t.find("%d"), 2, std::to_string(lo));
        t.replace(t.find("%d"), 2, std::to_string(hi));
        return t + "\n";
    }
};

// --- Construction, bounds, value -------------------------------------------------------------

TEST_F(IntField, ConstructionCorrectsInconsistentArguments) {
    // The first three fields are the constructor's arguments; min, max and value are what the
    // field must hold afterwards, and asserts is how many corrections it must report.
    struct Row {
        int minVal, maxVal, defaultValue;
        int min, max, value;
        size_t asserts;
    };
    // In the first row the maximum 5 is raised to 10 and the value 3 is raised to 10, which makes
    // two asserts. In the second only the value is lowered, from 20 to 10. The third shows that an
    // unset value above the maximum is neither moved nor reported.
    const Row rows[] = {
        {10, 5, 3, 10, 10, 10, 2},
        {0, 10, 20, 0, 10, 10, 1},
        {0, 10, BX_INT_UNSET, 0, 10, BX_INT_UNSET, 0},
        // Bounds are not limited to 16 bits here.
        {-50000, 50000, 40000, -50000, 50000, 40000, 0},
    };
    for (const auto& r : rows) {
        // The record is shared by the rows, so it must be empty before the constructor runs.
        asserts().clear();
        Bx_Int f("N", "N", r.minVal, r.maxVal, r.defaultValue);
        EXPECT_EQ(f.minVal(), r.min);
        EXPECT_EQ(f.maxVal(), r.max);
        EXPECT_EQ(f.value(), r.value);
        EXPECT_EQ(asserts().size(), r.asserts);
        // A corrected value is still only a default: the constructor writes it directly, without
        // the mark that setValue leaves.
        EXPECT_FALSE(f.valueIsSet());
        // The default keeps the value as passed.
        f.reset();
        // In the first row this is 3, below the minimum of 10, since reset doesn't check the
        // bounds.
        EXPECT_EQ(f.value(), r.defaultValue);
    }
}

TEST_F(IntField, SettersWithTheSixteenBitCorrections) {
    // setMin picks the setter under test, arg is what it gets, and the last three fields are its
    // return value and the bounds afterwards.
    struct Row {
        int minVal, maxVal;
        bool setMin;
        int arg;
        int result, min, max;
    };
    // Setting a maximum of 3 on 5 to 10 pulls the minimum down to 3 and returns 2. Setting a bound
    // equal to the opposite one returns 1, since nothing had to move. The last row shows that only
    // the bound being set is cut to 16 bits: the maximum stays 50000.
    const Row rows[] = {
        {0, 10, true, -40000, 1, -32768, 10},
        {0, 10, false, 40000, 1, 0, 32767},
        {0, 5, true, 7, 2, 7, 7},
        {5, 10, false, 3, 2, 3, 3},
        {0, 10, true, 10, 1, 10, 10},
        {0, 10, false, 0, 1, 0, 0},
        {-50000, 50000, true, -50000, 1, -32768, 50000},
    };
    for (const auto& r : rows) {
        // The value 0 lies outside some of these bounds and is corrected by the constructor; only
        // the bounds matter here.
        Bx_Int f("N", "N", r.minVal, r.maxVal, 0);
        EXPECT_EQ(r.setMin ? f.setMinVal(r.arg) : f.setMaxVal(r.arg), r.result) << r.arg;
        EXPECT_EQ(f.minVal(), r.min) << r.arg;
        EXPECT_EQ(f.maxVal(), r.max) << r.arg;
    }
}

TEST_F(IntField, RangeAndSetValue) {
    // Counts valueSetCB calls, to show that a refused value doesn't reach the callback.
    class Counting : public Bx_Int {
    public:
        Counting() : Bx_Int(Bx_Str("N"), Bx_Str("N"), 0, 10, 5) {}
        void valueSetCB() override { ++set; }
        int set = 0;
    };
    Counting f;
    struct Row {
        int v;
        int in;
    };
    // Both ends of 0 to 10 belong to the range, their outer neighbours don't, and the unset value
    // passes.
    for (const Row& r : {Row{0, 1}, Row{10, 1}, Row{-1, 0}, Row{11, 0}, Row{BX_INT_UNSET, 1}}) {
        // The text placed here must survive a value that is in range: the reason is written only
        // on refusal.
        Bx_Str reason("keep");
        EXPECT_EQ(f.inRange(r.v, reason), r.in) << r.v;
        // between() ends with a newline that the reason itself lacks, so one is added to both
        // sides.
        EXPECT_EQ(std::string(reason.data()) + "\n", r.in ? "keep\n" : between(0, 10)) << r.v;
    }

    // A refusal must leave no trace: the old value, no set mark and no callback.
    EXPECT_EQ(f.setValue(11), 0);
    EXPECT_EQ(f.value(), 5);
    EXPECT_FALSE(f.valueIsSet());
    EXPECT_EQ(f.set, 0);
    EXPECT_EQ(f.setValue(7), 1);
    EXPECT_EQ(f.value(), 7);
    EXPECT_TRUE(f.valueIsSet());
    EXPECT_EQ(f.set, 1);
    // reset brings the default back but keeps the set mark.
    f.reset();
    EXPECT_EQ(f.value(), 5);
    EXPECT_TRUE(f.valueIsSet());
}

TEST_F(IntField, Equation) {
    Bx_Int f("N", "N", 0, 10, 5);
    // The equation takes its left side from the part of the label before the comma.
    f.setKwdLabel("Anzahl,A _Count");
    EXPECT_STREQ(f.equation().data(), "Anzahl = 5");
    // Unset is storable, and the equation then writes its plain number.
    f.setValue(BX_INT_UNSET);
    EXPECT_STREQ(f.equation().data(), "Anzahl = 32768");
    // The text takes precedence although the stored value is still there.
    f.setArbitraryInputString("many");
    EXPECT_STREQ(f.equation().data(), "Anzahl = many");
}

// --- The command-line prompt -----------------------------------------------------------------

enum Mode { Interactive, Lisp, LispCommand };

// One run of the field inside a command. The answers are queued for the command line, unless call
// is given; then the arguments come from the LISP expression.
struct PromptCase {
    const char* name;
    int minVal, maxVal, defaultValue;
    bool arbitrary;
    Mode mode;
    const char* call; // the LISP call
    std::vector<const char*> answers;
    int result;
    // The value after the run; for a cancelled case it must still be the default.
    int value;
    Strings shown; // in this order on the command line
    // Counts input calls that reached the command line. A call answered from LISP counts as none,
    // and the host's own repeat after an unknown keyword adds none.
    size_t prompts;
};

// Runs the same field through interactive input, a direct LISP call and a LISP command expression,
// because a refused answer is asked again in the first and cancels in the other two.
TEST_F(IntField, PromptFlow) {
    const std::string none = cat(4, 182);
    // The host's own message for a rejected keyword, with its placeholder filled by the "Foo" that
    // the LISP case passes.
    const std::string notAKeyword = [] {
        std::string t = cat(5, 9);
        return t.replace(t.find("%s"), 2, "Foo");
    }();
    // In "largest beyond the limits" the "L" becomes 32767, which exceeds 10, so the range message
    // appears and a second prompt takes the 4. In "default beyond 16 bits" 40000 is offered as
    // 32767, and Enter stores that. From LISP the same out-of-range answers give an error and no
    // second question.
    const PromptCase cases[] = {
        {"Enter on an unset field",
         0,
         10,
         BX_INT_UNSET,
         false,
         Interactive,
         nullptr,
         {""},
         BX_FIELD_DONE,
         BX_INT_UNSET,
         {"N <" + none + ">: \n"},
         1},
        {"a number",
         0,
         10,
         5,
         false,
         Interactive,
         nullptr,
         {"7"},
         BX_FIELD_DONE,
         7,
         {"N <5>: 7\n"},
         1},
        {"Enter takes the default",
         0,
         10,
         5,
         false,
         Interactive,
         nullptr,
         {""},
         BX_FIELD_DONE,
         5,
         {"N <5>: \n"},
         1},
        {"largest within the limits",
         0,
         32767,
         5,
         false,
         Interactive,
         nullptr,
         {"Largest"},
         BX_FIELD_DONE,
         32767,
         {},
         1},
        {"largest beyond the limits",
         0,
         10,
         5,
         false,
         Interactive,
         nullptr,
         {"L", "4"},
         BX_FIELD_DONE,
         4,
         {"N <5>: L\n", between(0, 10), "N <5>: 4\n"},
         2},
        {"smallest within the limits",
         -32768,
         0,
         0,
         false,
         Interactive,
         nullptr,
         {"Smallest"},
         BX_FIELD_DONE,
         -32768,
         {},
         1},
        {"smallest beyond the limits",
         -10,
         10,
         0,
         false,
         Interactive,
         nullptr,
         {"s", "-3"},
         BX_FIELD_DONE,
         -3,
         {between(-10, 10)},
         2},
        {"out of range",
         0,
         10,
         5,
         false,
         Interactive,
         nullptr,
         {"42", "7"},
         BX_FIELD_DONE,
         7,
         {"N <5>: 42\n", between(0, 10), "N <5>: 7\n"},
         2},
        // The host itself refuses a text that is no keyword and asks again.
        {"unknown keyword",
         0,
         10,
         5,
         false,
         Interactive,
         nullptr,
         {"Foo", "3"},
         BX_FIELD_DONE,
         3,
         {"N <5>: Foo\n", "N <5>: 3\n"},
         1},
        {"cancel",
         0,
         10,
         5,
         false,
         Interactive,
         nullptr,
         {"^C"},
         BX_FIELD_CANCELLED,
         5,
         {"*Cancel*\n" + cat(4, 45) + "\n"},
         1},
        {"host error",
         0,
         10,
         5,
         false,
         Interactive,
         nullptr,
         {"^E"},
         BX_FIELD_CANCELLED,
         5,
         {error(3)},
         1},
        {"default beyond 16 bits",
         0,
         50000,
         40000,
         false,
         Interactive,
         nullptr,
         {""},
         BX_FIELD_DONE,
         32767,
         {"N <32767>: \n"},
         1},
        {"arbitrary text",
         0,
         10,
         5,
         true,
         Interactive,
         nullptr,
         {"abc"},
         BX_FIELD_DONE,
         BX_INT_UNSET,
         {"N <5>: abc\n"},
         1},
        {"from LISP", 0, 10, 5, false, Lisp, "(FTEST 7)", {}, BX_FIELD_DONE, 7, {}, 0},
        {"nil from LISP takes the default",
         0,
         10,
         5,
         false,
         Lisp,
         "(FTEST nil)",
         {},
         BX_FIELD_DONE,
         5,
         {},
         0},
        {"largest from LISP",
         0,
         10,
         5,
         false,
         Lisp,
         R"((FTEST "Largest"))",
         {},
         BX_FIELD_CANCELLED,
         5,
         {error(22), between(0, 10)},
         0},
        {"out of range from LISP",
         0,
         10,
         5,
         false,
         Lisp,
         "(FTEST 42)",
         {},
         BX_FIELD_CANCELLED,
         5,
         {error(22), between(0, 10)},
         0},
        {"unknown keyword from LISP",
         0,
         10,
         5,
         false,
         Lisp,
         R"((FTEST "Foo"))",
         {},
         BX_FIELD_CANCELLED,
         5,
         {notAKeyword, error(3)},
         0},
        {"out of range in a LISP command expression",
         0,
         10,
         5,
         false,
         LispCommand,
         nullptr,
         {"42"},
         BX_FIELD_CANCELLED,
         5,
         {"N <5>: 42\n", error(22), between(0, 10)},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Queue, prompts and transcript start fresh for each row; the checks below count them from
        // zero.
        korvsim::reset();
        for (const char* a : c.answers)
            korvsim::pushAnswers({a});
        // No row expects -1 as the value or the set mark, so a run that never took place can't
        // pass.
        int result = -1, value = -1, set = -1;
        // Kept as a callable because the LISP cases must run it from within the simulated LISP
        // call; the results come out through the captured variables.
        auto run = [&] {
            Bx_Command::kdsBegin();
            Bx_Command cmd("CMD", BX_NO_SERVICES);
            Bx_Int f("N", "N", c.minVal, c.maxVal, c.defaultValue);
            f.setArbitraryInput(c.arbitrary ? 1 : 0);
            cmd.setNext(f);
            result = cmd.getUserInput(0);
            value = f.value();
            set = f.valueIsSet();
            // The only row with arbitrary input answers "abc", so the text can be compared
            // directly.
            if (c.arbitrary && result == BX_FIELD_DONE) {
                EXPECT_STREQ(f.arbitraryInputString().data(), "abc");
            }
            Bx_Command::kdsEnd();
        };
        if (c.mode == Lisp) {
            bxfield::asLisp(c.call, run);
        } else {
            // Switched on only around the run and then off again, so that the next row starts as
            // plain interactive input.
            Bx_Command::setRxLispInput(c.mode == LispCommand ? 1 : 0);
            run();
            Bx_Command::setRxLispInput(0);
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(value, c.value);
        // A cancelled prompt never reaches setValue, so the mark must tell the two outcomes apart.
        EXPECT_EQ(set, c.result == BX_FIELD_DONE ? 1 : 0);
        EXPECT_TRUE(showsInOrder(c.shown)) << korvsim::transcript();
        EXPECT_EQ(korvsim::prompts().size(), c.prompts);
        // An answer left in the queue would mean that the field stopped asking too early.
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
        // Only finished interactive rows are checked, as a direct LISP call leaves no prompt to
        // index. The keywords before "_" are the local ones and those after it the global ones.
        if (c.result == BX_FIELD_DONE && c.mode == Interactive) {
            EXPECT_EQ(korvsim::prompts()[0].keywords, "Largest Smallest _Largest Smallest");
        }
    }
}

// Follows one field through text, number and text again, since the default offered each time
// depends on what the previous answer left behind.
TEST_F(IntField, ArbitraryTextAndTheDefault) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Int f("N", "N", 0, 10, 5);
    f.setArbitraryInput(1);
    cmd.setNext(f);
    // Three answers for three separate getUserInput calls, each taking one from the front.
    korvsim::pushAnswers({"abc", "4", ""});
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    // The flag lets the host return free text instead of refusing it as an unknown keyword.
    EXPECT_EQ(korvsim::prompts()[0].flags, KV_INP_ARB);
    EXPECT_STREQ(f.arbitraryInputString().data(), "abc");
    // The text is stored beside an unset number, which passes the range check whatever the bounds.
    EXPECT_EQ(f.value(), BX_INT_UNSET);
    // The unset value comes first in the default; a number clears the arbitrary text.
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_FALSE(f.haveArbitraryInput());
    EXPECT_EQ(f.value(), 4);
    // Arbitrary text beside a value is the default, and Enter keeps it.
    f.setArbitraryInputString("many");
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    // The three defaults in turn: the original 5, the text for no value although "abc" was
    // present, and then "many", which is shown in place of the stored 4.
    EXPECT_EQ(promptTexts(), (Strings{"N <5>: ", "N <" + cat(4, 182) + ">: ", "N <many>: "}));
    EXPECT_STREQ(f.arbitraryInputString().data(), "many");
    // Accepting the text by Enter goes through the same path as typing it, so the 4 is replaced by
    // unset.
    EXPECT_EQ(f.value(), BX_INT_UNSET);
}

TEST_F(IntField, VerifyCallbackSeesEveryAnswer) {
    // Covers the three ways to interfere: 1 is refused by the return value, 2 by clearing accept,
    // and 3 is let through as a different number.
    class Verified : public Bx_Int {
    public:
        Verified() : Bx_Int(Bx_Str("N"), Bx_Str("N"), 0, 10, 5) {}
        int verifyCB(const Bx_Str& text, int& value, int& accept) override {
            // Recorded before the number is changed, so the list holds what the field handed in.
            seen.push_back(std::string(text.data()) + "=" + std::to_string(value));
            if (value == 1)
                return 0;
            if (value == 2)
                accept = 0;
            if (value == 3)
                value = 9;
            return 1;
        }
        Strings seen;
    };
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Verified f;
    cmd.setNext(f);
    // Refused, refused, changed; then Enter shows the stored value.
    korvsim::pushAnswers({"1", "2", "3"});
    // A single call uses up all three answers, because both refusals lead to another prompt.
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(f.value(), 9);
    // The keyword's 32767 passes the callback and then fails the range of 0 to 10; Enter on the
    // repeated prompt takes the stored 9.
    korvsim::pushAnswers({"L", ""});
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    // "3=3" shows the number before the change to 9, and "9=9" shows that a default taken by Enter
    // is verified as well.
    EXPECT_EQ(f.seen, (Strings{"1=1", "2=2", "3=3", "32767=32767", "9=9"}));
    // Three prompts from the first call and two from the second.
    EXPECT_EQ(korvsim::prompts().size(), 5u);
    // No message of the toolkit's own for a refused answer.
    EXPECT_EQ(korvsim::transcript().find(cat(4, 190).substr(0, 10)),
              korvsim::transcript().rfind(cat(4, 190).substr(0, 10)));
}

TEST_F(IntField, AnswerThatIsNoNumberIsRefusedWhateverTheBounds) {
    // 0x8001 lies inside these bounds, yet an unknown keyword is never a value.
    Bx_Int f("N", "N", -100000, 100000, 0);
    // Confirms the premise: a plain range check would let this number through.
    ASSERT_EQ(f.inRange(0x8001), 1);
    // 0 asks for another prompt, and nothing may have been stored on the way.
    EXPECT_EQ(Bx_IntProbe::noNumber(f), 0);
    EXPECT_EQ(f.value(), 0);
    EXPECT_FALSE(f.valueIsSet());
    EXPECT_EQ(korvsim::transcript(), between(-100000, 100000));

    // The comparison after the second attempt covers the whole transcript, so the first message
    // must be gone.
    korvsim::clearTranscript();
    Bx_Command::setRxLispInput(1);
    // With LISP input active the same answer can't be asked again, so it cancels.
    EXPECT_EQ(Bx_IntProbe::noNumber(f), -1);
    EXPECT_EQ(korvsim::transcript(), error(22) + between(-100000, 100000));
    EXPECT_FALSE(f.valueIsSet());
}

TEST_F(IntField, BoundToASystemVariable) {
    korvsim::defineSysVar("BXVAR", KV_T_SHORT, false);
    korvsim::setSysVarInt("BXVAR", -32768);
    // The last two arguments are the variable's own limits, which the field must take over.
    HostShort var("BXVAR", 0, -32768, 20);
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Int f("N", "N", var);
    cmd.setNext(f);
    EXPECT_EQ(f.minVal(), -32768);
    EXPECT_EQ(f.maxVal(), 20);
    // Read on every call until a value is set; -32768 is a value, not BX_INT_UNSET.
    int before = var.reads;
    EXPECT_EQ(f.value(), -32768);
    korvsim::setSysVarInt("BXVAR", 3);
    EXPECT_EQ(f.value(), 3);
    // One read for each of the two value() calls.
    EXPECT_EQ(var.reads, before + 2);
    korvsim::setSysVarInt("BXVAR", -32768);

    korvsim::pushAnswers({""});
    // Enter stores the variable's current number through setValue, and that marks it as set.
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(promptTexts(), Strings{"N <-32768>: "});
    EXPECT_TRUE(f.valueIsSet());
    // From here on the field must keep its own value: the variable changes to 7, but value()
    // neither returns it nor reads it.
    before = var.reads;
    korvsim::setSysVarInt("BXVAR", 7);
    EXPECT_EQ(f.value(), -32768);
    EXPECT_EQ(var.reads, before);

    // An unset value is never written.
    f.setValue(BX_INT_UNSET);
    // Counted after the field was made unset, so any write would come from setSystemVariable.
    int writes = var.writes;
    f.setSystemVariable();
    EXPECT_EQ(var.writes, writes);
    EXPECT_EQ(korvsim::sysVarInt("BXVAR"), 7);
}

TEST_F(IntField, CurrentValueOutsideTheBoundsIsWarnedAbout) {
    korvsim::defineSysVar("BXVAR", KV_T_SHORT, false);
    korvsim::setSysVarInt("BXVAR", 50);
    // The variable holds 50 while its limits are 0 and 10, a state the bound constructor takes
    // over without correcting it.
    HostShort var("BXVAR", 0, 0, 10);
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Int f("N", "BOUND", var);
    cmd.setNext(f);
    // Enter offers 50 to the range check, which refuses it like a typed number; the 4 then ends
    // the second prompt.
    korvsim::pushAnswers({"", "4"});
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    // The warning comes before the first prompt and the range message after the refused default.
    EXPECT_TRUE(showsInOrder({cat(4, 2) + cat(4, 39) + "BOUND\n", "N <50>: \n", between(0, 10)}))
        << korvsim::transcript();
    EXPECT_EQ(f.value(), 4);
}

// --- At an owner's keyword prompt ------------------------------------------------------------

struct OwnerCase {
    const char* name;
    const char* keywords;
    int value;
    // Decides whether Enter takes the field's value or is left to the owner.
    bool defaultField;
    std::vector<const char*> answers;
    int result;
    const char* chosen;
    int stored; // the value afterwards
    bool set;
    const char* prompt;
};

TEST_F(IntField, KeywordPromptAtTheOwner) {
    // The backup and forward marks are ordinary owner keywords here; keyWordPrompt hands them back
    // instead of acting on them.
    const char* list = "<< >> Line Arc _<< >> Line Arc";
    // With the same Enter, a non-default field stores nothing and leaves chosen empty, while a
    // default field stores 4 and reports "Count". The value 10 sits on the field's own maximum but
    // not on the 16-bit limit, so it is still shown as the default. Keywords of the owner leave
    // the value and the set mark alone.
    const OwnerCase cases[] = {
        {"a number", list, 4, false, {"5"}, BX_FIELD_DONE, "Count", 5, true, "Shape <>: "},
        {"Enter on a field that is not the default",
         list,
         4,
         false,
         {""},
         BX_FIELD_DONE,
         "",
         4,
         false,
         "Shape <>: "},
        {"Enter on the default field",
         list,
         4,
         true,
         {""},
         BX_FIELD_DONE,
         "Count",
         4,
         true,
         "Shape <4>: "},
        {"the owner's keyword",
         list,
         4,
         false,
         {"Arc"},
         BX_FIELD_DONE,
         "Arc",
         4,
         false,
         "Shape <>: "},
        {"navigation is the owner's",
         list,
         4,
         false,
         {"<<"},
         BX_FIELD_DONE,
         "<<",
         4,
         false,
         "Shape <>: "},
        {"largest beyond the limits",
         list,
         4,
         false,
         {"Largest", "3"},
         BX_FIELD_DONE,
         "Count",
         3,
         true,
         "Shape <>: "},
        {"smallest beyond the limits",
         list,
         4,
         false,
         {"Smallest", "2"},
         BX_FIELD_DONE,
         "Count",
         2,
         true,
         "Shape <>: "},
        {"the default field's value",
         list,
         10,
         true,
         {""},
         BX_FIELD_DONE,
         "Count",
         10,
         true,
         "Shape <10>: "},
        {"a list without \"_\"",
         "Line Arc",
         4,
         false,
         {"Line"},
         BX_FIELD_DONE,
         "Line",
         4,
         false,
         "Shape <>: "},
        {"an empty list", "", 4, false, {"7"}, BX_FIELD_DONE, "Count", 7, true, "Shape <>: "},
        {"cancel", list, 4, false, {"^C"}, BX_FIELD_CANCELLED, "", 4, false, "Shape <>: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        korvsim::reset();
        for (const char* a : c.answers)
            korvsim::pushAnswers({a});
        Bx_Command cmd("CMD", BX_BIDIR_CLI);
        Bx_Int f("Count", "COUNT", 1, 10, c.value);
        // The compare label made from this is "Count", which is what the rows expect in chosen.
        f.setKwdLabel("Count _Count");
        f.setIsDefaultField(c.defaultField ? 1 : 0);
        cmd.setNext(f);
        // Old contents must not survive: Enter on a non-default field and a cancel both have to
        // return an empty text.
        Bx_Str chosen("stale");
        // The override is protected in Bx_Int, so the call goes through the base class and reaches
        // it by virtual dispatch.
        EXPECT_EQ(static_cast<InputField&>(f).keyWordPrompt(c.keywords, "Shape ", chosen),
                  c.result);
        EXPECT_STREQ(chosen.data(), c.chosen);
        EXPECT_EQ(f.value(), c.stored);
        EXPECT_EQ(f.valueIsSet(), c.set ? 1 : 0);
        // Stops here if nothing was asked, since the next check indexes the first prompt.
        ASSERT_FALSE(korvsim::prompts().empty());
        EXPECT_EQ(korvsim::prompts()[0].prompt, c.prompt);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
    }
}

TEST_F(IntField, KeywordPromptListAndTheFieldsNextPrompt) {
    Bx_Command cmd("CMD", BX_BIDIR_CLI);
    // Maximum and value are both 32767, which puts the value on the host's limit and hides the
    // default.
    Bx_Int f("Count", "COUNT", 1, 32767, 32767);
    f.setKwdLabel("Count _Count");
    f.setIsDefaultField(1);
    cmd.setNext(f);
    korvsim::pushAnswers({"5"});
    Bx_Str chosen;
    ASSERT_EQ(static_cast<InputField&>(f).keyWordPrompt("<< >> Arc _<< >> Arc", "Shape ", chosen),
              BX_FIELD_DONE);
    // The value sits on the 16-bit limit: no default.
    EXPECT_EQ(korvsim::prompts()[0].prompt, "Shape : ");
    // Both halves get the two limit keywords in front, and the blanks at the ends let the owner's
    // first and last words be found as whole words.
    EXPECT_EQ(korvsim::prompts()[0].keywords,
              " Largest Smallest << >> Arc _Largest Smallest << >> Arc ");
    EXPECT_STREQ(chosen.data(), "Count");
    // The owner then runs the field, which asks nothing more, once.
    EXPECT_EQ(f.getUserInput(0), BX_FIELD_DONE);
    // Still one prompt: the answer given at the owner's prompt satisfied this call and used up the
    // flag. The next call asks again and takes the 6.
    EXPECT_EQ(korvsim::prompts().size(), 1u);
    korvsim::pushAnswers({"6"});
    EXPECT_EQ(f.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(korvsim::prompts().size(), 2u);
    EXPECT_EQ(f.value(), 6);
}

// Checks that a refused number at the owner's prompt cancels under LISP instead of looping.
TEST_F(IntField, KeywordPromptFromLispOutOfRange) {
    int result = -1;
    bxfield::asLisp("(FTEST 42)", [&] {
        Bx_Command::kdsBegin();
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_Int f("Count", "COUNT", 1, 10, 4);
        cmd.setNext(f);
        Bx_Str chosen;
        result = static_cast<InputField&>(f).keyWordPrompt("Arc _Arc", "Shape ", chosen);
        // A number doesn't set chosen until it has been stored, so the refused 42 leaves it null.
        EXPECT_TRUE(chosen.isNull());
        Bx_Command::kdsEnd();
    });
    EXPECT_EQ(result, BX_FIELD_CANCELLED);
    EXPECT_TRUE(showsInOrder({error(22), between(1, 10)})) << korvsim::transcript();
}

} // namespace
