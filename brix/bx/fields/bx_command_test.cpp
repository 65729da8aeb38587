#include "bx_command.h"

#include "bx_field_testkit.h"
#include "bx_integer_field.h"
#include "bx_member.h"
#include "bx_util.h"

#include <string>
#include <vector>

namespace {

using bxfield::FieldTest;
using bxfield::HostShort;
using bxfield::LoggedInt;
using bxfield::promptTexts;
using Strings = std::vector<std::string>;

class Command : public FieldTest {};

TEST_F(Command, KeywordStrings) {
    struct Row {
        const char* name;
        Bx_Bitfield services;
        Strings labels;
        const char* keywords;
    };
    const Row rows[] = {
        {"nothing", BX_NO_SERVICES, {}, ""},
        {"an empty label", BX_NO_SERVICES, {""}, ""},
        {"one label", BX_NO_SERVICES, {"Line"}, "Line _Line"},
        {"navigation", BX_BIDIR_CLI, {}, "<< >> _<< >>"},
        {"advanced", BX_ADV_OPTIONS, {}, "?? _??"},
        {"both and two labels",
         BX_BIDIR_CLI | BX_ADV_OPTIONS,
         {"A", "B"},
         "?? << >> A B _?? << >> A B"},
        {"local and English halves", BX_NO_SERVICES, {"Ligne _Line", "Arc"}, "Ligne Arc _Line Arc"},
        {"abbreviations", BX_NO_SERVICES, {"Ligne,li _Line,L"}, "LIGNE,li _Line,L"},
        {"a phrase", BX_NO_SERVICES, {"Start point _Start point"}, "Start _Start"},
        {"empty label among others", BX_BIDIR_CLI, {"", "A"}, "<< >> A _<< >> A"},
        {"selection services offer no navigation", BX_ALL_SERVICES, {"A"}, "A _A"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Bx_Command cmd("CMD", r.services);
        Bx_StrBx_GdlistNonvirtual labels;
        for (const auto& l : r.labels)
            labels.append(Bx_Str(l.c_str()));
        Bx_Str out("stale");
        cmd.buildKeywords(&out, labels);
        EXPECT_STREQ(out.data(), r.keywords);
    }

    // The list of texts, each taken verbatim.
    Bx_Command cmd("CMD", BX_BIDIR_CLI);
    Bx_Str out;
    cmd.buildKeywords(&out, "A", "B%%", static_cast<const char*>(nullptr));
    EXPECT_STREQ(out.data(), "<< >> A B%% _<< >> A B%%");
}

TEST_F(Command, RegistrationAndFind) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Member first("A"), same("A"), other("B");
    cmd.setNext(first);
    first.setNext(same);
    same.setNext(other);
    first.setCommand(cmd);
    EXPECT_EQ(cmd.find("CMD"), &cmd);
    EXPECT_EQ(cmd.find("A"), &first);
    EXPECT_EQ(cmd.find("B"), &other);
    EXPECT_EQ(cmd.find("C"), nullptr);
    EXPECT_EQ(cmd.fields().entries(), 3);
    EXPECT_EQ(asserts().size(), 1u);

    // A copy shares the fields, its source included.
    Bx_Command copy(cmd);
    EXPECT_EQ(copy.find("B"), &other);
    EXPECT_EQ(copy.find("CMD"), &cmd);
}

TEST_F(Command, BoundFieldsWrittenBackOnlyWhenDone) {
    struct Row {
        const char* name;
        int readOnly;
        bool inChain;     // prompted as the first field
        int clientValue;  // set by the client, or BX_INT_UNSET
        const char* next; // the answer to the second field
        int result;
        int written; // the variable afterwards (it starts at 2)
        int writes;
    };
    const Row rows[] = {
        {"answered", 0, true, BX_INT_UNSET, "1", BX_FIELD_DONE, 7, 1},
        {"read-only binding", 1, true, BX_INT_UNSET, "1", BX_FIELD_DONE, 2, 0},
        {"never set", 0, false, BX_INT_UNSET, "1", BX_FIELD_DONE, 2, 0},
        {"set by the client", 0, false, 9, "1", BX_FIELD_DONE, 9, 1},
        {"command cancelled", 0, true, BX_INT_UNSET, "^C", BX_FIELD_CANCELLED, 2, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        korvsim::reset();
        korvsim::defineSysVar("BXVAR", KV_T_SHORT, false);
        korvsim::setSysVarInt("BXVAR", 2);
        HostShort var("BXVAR", r.readOnly, 0, 10);
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_Int bound("Bound", "BOUND", var);
        Bx_Int plain("Plain", "PLAIN", 0, 10, 0);
        if (r.inChain) {
            cmd.setNext(bound);
            bound.setNext(plain);
            korvsim::pushAnswers({"7"});
        } else {
            cmd.setNext(plain);
            bound.setCommand(cmd);
        }
        if (r.clientValue != BX_INT_UNSET)
            bound.setValue(r.clientValue);
        korvsim::pushAnswers({r.next});
        EXPECT_EQ(cmd.getUserInput(0), r.result);
        EXPECT_EQ(korvsim::sysVarInt("BXVAR"), r.written);
        EXPECT_EQ(var.writes, r.writes);
    }
}

// A command counting its advanced-options callbacks.
class CountingCommand : public Bx_Command {
public:
    CountingCommand(const Bx_Bitfield& services) : Bx_Command(Bx_Str("CMD"), services) {}
    int goingToAdvancedCB() override {
        ++going;
        return goingAnswer;
    }
    int returningFromAdvancedCB() override {
        ++returning;
        return BX_FIELD_DONE;
    }
    int going = 0;
    int returning = 0;
    int goingAnswer = BX_FIELD_DONE;
};

struct Advanced {
    Strings log;
    CountingCommand cmd{BX_BIDIR_CLI | BX_ADV_OPTIONS};
    LoggedInt a{"A", log};
    LoggedInt adv1{"ADV1", log};
    LoggedInt adv2{"ADV2", log};
    Advanced(bool withAdvanced = true) {
        cmd.setNext(a);
        if (withAdvanced) {
            cmd.setAdvanced(adv1);
            adv1.setNext(adv2);
        }
    }
};

TEST_F(Command, AdvancedOptions) {
    struct Row {
        const char* name;
        bool withAdvanced;
        int type;
        int goingAnswer;
        std::vector<const char*> answers;
        int result;
        Strings prompts;
        int message; // catalog text 4:n shown, 0 for none
        int callbacks;
    };
    const Row rows[] = {
        {"the advanced chain, then the field again",
         true,
         0,
         BX_FIELD_DONE,
         {"??", "5", "6", "1"},
         BX_FIELD_DONE,
         {"A <0>: ", "ADV1 <0>: ", "ADV2 <0>: ", "A <0>: "},
         140,
         1},
        {"callbacks only",
         true,
         1,
         BX_FIELD_DONE,
         {"??", "1"},
         BX_FIELD_DONE,
         {"A <0>: ", "A <0>: "},
         140,
         1},
        {"no advanced field",
         false,
         0,
         BX_FIELD_DONE,
         {"??", "1"},
         BX_FIELD_DONE,
         {"A <0>: ", "A <0>: "},
         29,
         0},
        {"already in the advanced options",
         true,
         0,
         BX_FIELD_DONE,
         {"??", "??", "5", "6", "1"},
         BX_FIELD_DONE,
         {"A <0>: ", "ADV1 <0>: ", "ADV1 <0>: ", "ADV2 <0>: ", "A <0>: "},
         28,
         1},
        // "<<" at the first advanced field leaves the advanced options without a message.
        {"backing out of the advanced options",
         true,
         0,
         BX_FIELD_DONE,
         {"??", "<<", "1"},
         BX_FIELD_DONE,
         {"A <0>: ", "ADV1 <0>: ", "A <0>: "},
         0,
         1},
        {"refused by the command",
         true,
         0,
         BX_FIELD_CANCELLED,
         {"??"},
         BX_FIELD_CANCELLED,
         {"A <0>: "},
         0,
         0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        korvsim::reset();
        Advanced adv(r.withAdvanced);
        adv.cmd.goingAnswer = r.goingAnswer;
        adv.cmd.setAdvancedOptionsType(static_cast<Bx_Command::AdvOptionType>(r.type));
        for (const char* a : r.answers)
            korvsim::pushAnswers({a});
        EXPECT_EQ(adv.cmd.getUserInput(0), r.result);
        EXPECT_EQ(promptTexts(), r.prompts);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
        EXPECT_EQ(adv.cmd.returning, r.callbacks);
        EXPECT_FALSE(adv.cmd.inAdvanced());
        EXPECT_EQ(adv.cmd.advancedOptionsType(), Bx_Command::BX_ADV_PROMPT);
        if (r.message) {
            EXPECT_TRUE(shows(cat(4, r.message) + "\n")) << korvsim::transcript();
        }
        EXPECT_FALSE(shows(cat(4, 88))) << korvsim::transcript();
    }
}

TEST_F(Command, AdvancedTypeLastsForOneRequest) {
    Advanced adv;
    adv.cmd.setAdvancedOptionsType(Bx_Command::BX_ADV_CALLBACKS_ONLY);
    korvsim::pushAnswers({"??", "??", "5", "6", "1"});
    ASSERT_EQ(adv.cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(promptTexts(),
              (Strings{"A <0>: ", "A <0>: ", "ADV1 <0>: ", "ADV2 <0>: ", "A <0>: "}));
    EXPECT_EQ(adv.cmd.going, 2);
}

TEST_F(Command, LispStateAndResult) {
    struct Row {
        const char* call; // null: run as a command typed at the command line
        int lisp;
        const char* result;
    };
    const Row rows[] = {
        {"(FTEST 3)", 1, "nil"},
        {"(FTEST)", 0, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.call);
        korvsim::reset();
        int lisp = -1, interactive = -1;
        bxfield::asLisp(r.call, [&] {
            Bx_Command::kdsBegin();
            lisp = Bx_Command::kdsLisp();
            interactive = Bx_Command::interactive();
            Bx_Command::kdsEnd();
            EXPECT_EQ(Bx_Command::kdsLisp(), 0);
        });
        EXPECT_EQ(lisp, r.lisp);
        EXPECT_EQ(interactive, !r.lisp);
        EXPECT_EQ(korvsim::lispResultText(), r.result);
    }

    // A LISP expression with "command" in it: not interactive, no line feeds.
    korvsim::clearTranscript();
    Bx_Command::setRxLispInput(1);
    EXPECT_FALSE(Bx_Command::interactive());
    Bx_Util::crlf();
    EXPECT_EQ(korvsim::transcript(), "");
    Bx_Command::setRxLispInput(0);
    Bx_Util::crlf();
    EXPECT_EQ(korvsim::transcript(), "\n");
}

TEST_F(Command, PrintReachesEveryRegisteredField) {
    class Printing : public Bx_Member {
    public:
        Printing(const char* label, int& count) : Bx_Member(Bx_Str(label)), mCount(count) {}
        void print() override { ++mCount; }

    private:
        int& mCount;
    };
    int count = 0;
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Printing a("A", count), b("B", count), loose("L", count);
    cmd.setNext(a);
    a.setNext(b);
    loose.setCommand(cmd);
    cmd.print();
    EXPECT_EQ(count, 3);
}

TEST_F(Command, EndingACommandResetsTheBreakFlag) {
    {
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        korvsim::pushUserBreak();
        EXPECT_EQ(Bx_Util::CheckBreak(), 1);
        EXPECT_EQ(Bx_Util::CheckBreak(), 1);
    }
    EXPECT_EQ(Bx_Util::CheckBreak(), 0);
}

} // namespace
