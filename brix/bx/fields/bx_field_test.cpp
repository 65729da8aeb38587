#include "bx_field.h"

#include "bx_command.h"
#include "bx_field_testkit.h"
#include "bx_integer_field.h"
#include "bx_member.h"

#include "kvmbctype.h"
#include "kvwin32.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using bxfield::FieldTest;
using bxfield::LoggedInt;
using bxfield::promptTexts;
using Strings = std::vector<std::string>;

class Driver : public FieldTest {};

// --- Walking a chain, backing up and going forward -------------------------------------------

struct Chain {
    Strings log;
    Bx_Command cmd{Bx_Str("CHAIN"), BX_BIDIR_CLI};
    LoggedInt a{"A", log};
    LoggedInt b{"B", log};
    LoggedInt c{"C", log};
    Chain() {
        cmd.setNext(a);
        a.setNext(b);
        b.setNext(c);
    }
    Strings values() {
        return {std::to_string(a.value()), std::to_string(b.value()), std::to_string(c.value())};
    }
    bool allInvalid() const { return !cmd.valid() && !a.valid() && !b.valid() && !c.valid(); }
};

TEST_F(Driver, ChainAnsweredInOrderLeavesEveryFieldInvalidAndRunsAgain) {
    Chain ch;
    korvsim::pushAnswers({"1", "2", "3"});
    ASSERT_EQ(ch.cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(promptTexts(), (Strings{"A <0>: ", "B <0>: ", "C <0>: "}));
    EXPECT_EQ(korvsim::prompts()[0].keywords, "<< >> Largest Smallest _<< >> Largest Smallest");
    EXPECT_EQ(ch.values(), (Strings{"1", "2", "3"}));
    EXPECT_TRUE(ch.allInvalid());
    EXPECT_EQ(ch.log, (Strings{"A:enter", "A:setByUser", "A:goingToNext", "B:enter", "B:setByUser",
                               "B:goingToNext", "C:enter", "C:setByUser", "C:goingToNext",
                               "C:returningFromNext", "C:return", "B:returningFromNext", "B:return",
                               "A:returningFromNext", "A:return"}));

    // The next run prompts all three again. A field whose child ran once takes ">>" as its
    // current value; Enter takes the shown default.
    korvsim::pushAnswers({">>", "5", ""});
    ASSERT_EQ(ch.cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(promptTexts(),
              (Strings{"A <0>: ", "B <0>: ", "C <0>: ", "A <1>: ", "B <2>: ", "C <3>: "}));
    EXPECT_EQ(ch.values(), (Strings{"1", "5", "3"}));
    EXPECT_TRUE(ch.allInvalid());
}

struct NavigationCase {
    const char* name;
    std::vector<const char*> answers;
    int result;
    Strings prompts;
    Strings values;
    const char* message; // catalog text 4:n expected on the command line, 0 for none
    int messageNumber;
};

TEST_F(Driver, BackingUpAndGoingForward) {
    const NavigationCase cases[] = {
        // The parent prompts again with forward allowed; answering it runs the chain below it
        // afresh, and the earlier frame of the field that typed "<<" asks nothing more.
        {"back then answer",
         {"1", "<<", "7", "8", "9"},
         BX_FIELD_DONE,
         {"A <0>: ", "B <0>: ", "A <1>: ", "B <0>: ", "C <0>: "},
         {"7", "8", "9"},
         nullptr,
         0},
        // ">>" at the re-entered parent: the field that typed "<<" prompts again.
        {"back then forward",
         {"1", "<<", ">>", "2", "3"},
         BX_FIELD_DONE,
         {"A <0>: ", "B <0>: ", "A <1>: ", "B <0>: ", "C <0>: "},
         {"1", "2", "3"},
         nullptr,
         0},
        {"back twice",
         {"1", "2", "<<", "<<", "4", "5", "6"},
         BX_FIELD_DONE,
         {"A <0>: ", "B <0>: ", "C <0>: ", "B <2>: ", "A <1>: ", "B <2>: ", "C <0>: "},
         {"4", "5", "6"},
         nullptr,
         0},
        // The command's first field has nowhere to go back to.
        {"back at the first field",
         {"<<", "1", "2", "3"},
         BX_FIELD_DONE,
         {"A <0>: ", "A <0>: ", "B <0>: ", "C <0>: "},
         {"1", "2", "3"},
         "",
         88},
        // Nothing to go forward to in a field entered for the first time.
        {"forward with nothing ahead",
         {">>", "1", "2", "3"},
         BX_FIELD_DONE,
         {"A <0>: ", "A <0>: ", "B <0>: ", "C <0>: "},
         {"1", "2", "3"},
         "",
         87},
        // A cancel at the parent cancels the whole command.
        {"cancel at the parent",
         {"1", "<<", "^C"},
         BX_FIELD_CANCELLED,
         {"A <0>: ", "B <0>: ", "A <1>: "},
         {"1", "0", "0"},
         "",
         45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        korvsim::reset();
        Chain ch;
        for (const char* a : c.answers)
            korvsim::pushAnswers({a});
        EXPECT_EQ(ch.cmd.getUserInput(0), c.result);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
        EXPECT_EQ(promptTexts(), c.prompts);
        EXPECT_EQ(ch.values(), c.values);
        if (c.result == BX_FIELD_DONE) {
            EXPECT_TRUE(ch.allInvalid());
        }
        if (c.message) {
            EXPECT_TRUE(shows(cat(4, c.messageNumber) + "\n")) << korvsim::transcript();
        } else {
            EXPECT_FALSE(shows(cat(4, 88))) << korvsim::transcript();
        }
    }
}

TEST_F(Driver, BackupRefusedByTheFieldCancels) {
    Chain ch;
    ch.b.backupAnswer = 0;
    korvsim::pushAnswers({"1", "<<"});
    EXPECT_EQ(ch.cmd.getUserInput(0), BX_FIELD_CANCELLED);
    EXPECT_EQ(promptTexts(), (Strings{"A <0>: ", "B <0>: "}));
}

TEST_F(Driver, GoingToNextAskingAgainResetsAndPromptsBeforeTheNextField) {
    Strings log;
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    LoggedInt a("A", log, 0, 10, 3), b("B", log);
    cmd.setNext(a);
    a.setNext(b);
    a.goingToNext = {BX_FIELD_REPROMPT};
    korvsim::pushAnswers({"7", "8", "2"});
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    // Reset back to the default 3 before the second prompt.
    EXPECT_EQ(promptTexts(), (Strings{"A <3>: ", "A <3>: ", "B <0>: "}));
    EXPECT_EQ(a.value(), 8);
    EXPECT_THAT(log, ::testing::Contains("A:reset"));
}

TEST_F(Driver, GeneralCallbackDecidesAfterEveryAcceptedPrompt) {
    struct Row {
        std::vector<int> answers; // what the general callback gives, in turn
        int result;
        size_t prompts;
    };
    const Row rows[] = {
        {{1}, BX_FIELD_DONE, 2},
        {{4, 1}, BX_FIELD_DONE, 3},
        {{0}, BX_FIELD_CANCELLED, 1},
    };
    for (const auto& r : rows) {
        korvsim::reset();
        Strings log;
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        LoggedInt a("A", log), b("B", log);
        cmd.setNext(a);
        a.setNext(b);
        struct Data {
            std::vector<int> answers;
            size_t calls = 0;
        } data{r.answers};
        a.setGeneralCB(&data, [](void* p) {
            auto* d = static_cast<Data*>(p);
            return d->answers[d->calls++];
        });
        korvsim::pushAnswers({"1", "2", "3"});
        EXPECT_EQ(cmd.getUserInput(0), r.result);
        EXPECT_EQ(korvsim::prompts().size(), r.prompts);
        EXPECT_EQ(data.calls, r.answers.size());
    }
}

// --- LISP arguments --------------------------------------------------------------------------

TEST_F(Driver, LispPauseAndArgumentsRunningOut) {
    struct Row {
        const char* call;
        std::vector<const char*> answers;
        Strings prompts;
    };
    const Row rows[] = {
        // "\" before an answer: that field prompts, the later ones take the arguments again.
        {R"((FTEST 1 "\\" 3))", {"2"}, {"B <0>: "}},
        {R"((FTEST "\\" 2 3))", {"1"}, {"A <0>: "}},
        // Arguments running out: every later field prompts.
        {"(FTEST 1)", {"2", "3"}, {"B <0>: ", "C <0>: "}},
        {R"((FTEST 1 "\\"))", {"2", "3"}, {"B <0>: ", "C <0>: "}},
        {"(FTEST 1 2 3)", {}, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.call);
        korvsim::reset();
        for (const char* a : r.answers)
            korvsim::pushAnswers({a});
        Strings values;
        int result = -1;
        bxfield::asLisp(r.call, [&] {
            Bx_Command::kdsBegin();
            Chain ch;
            result = ch.cmd.getUserInput(0);
            values = ch.values();
            Bx_Command::kdsEnd();
        });
        EXPECT_EQ(result, BX_FIELD_DONE);
        EXPECT_EQ(values, (Strings{"1", "2", "3"}));
        EXPECT_EQ(promptTexts(), r.prompts);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
    }
}

// --- Direct mode -----------------------------------------------------------------------------

TEST_F(Driver, DirectFieldIsNeverPromptedYetItsCallbacksAndNextRun) {
    struct Row {
        InputField::DirectMode mode;
        int reprompts; // goingToNextCB asks for a new prompt this many times first
        int result;
        bool nextPrompted;
    };
    const Row rows[] = {
        {InputField::DIRECT_ONCE, 0, BX_FIELD_DONE, true},
        {InputField::DIRECT_KEEP, 0, BX_FIELD_DONE, true},
        {InputField::DIRECT_KEEP, 2, BX_FIELD_DONE, true},
        // Asking for ever: the driver cannot prompt the field, so it gives up.
        {InputField::DIRECT_KEEP, 100000, BX_FIELD_CANCELLED, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.reprompts);
        korvsim::reset();
        asserts().clear();
        Strings log;
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        LoggedInt a("A", log), b("B", log);
        cmd.setNext(a);
        a.setNext(b);
        a.setDirectMode(r.mode);
        a.goingToNext.assign(static_cast<size_t>(r.reprompts), BX_FIELD_REPROMPT);
        int general = 0;
        a.setGeneralCB(&general, [](void* p) {
            ++*static_cast<int*>(p);
            return BX_FIELD_DONE;
        });
        korvsim::pushAnswers({"5"});
        EXPECT_EQ(cmd.getUserInput(0), r.result);
        EXPECT_EQ(promptTexts(), r.nextPrompted ? Strings{"B <0>: "} : Strings{});
        if (r.result == BX_FIELD_DONE) {
            EXPECT_EQ(general, r.reprompts + 1);
            EXPECT_THAT(log,
                        ::testing::IsSupersetOf({"A:enter", "A:returningFromNext", "A:return"}));
            EXPECT_TRUE(asserts().empty());
        } else {
            EXPECT_LT(general, 1000);
            EXPECT_FALSE(asserts().empty());
        }
    }
}

// --- The window-message watch ----------------------------------------------------------------

// A field that counts what the watch hands it.
class Watcher : public Bx_Int {
public:
    explicit Watcher(const char* label) : Bx_Int(Bx_Str(label), Bx_Str(label), 0, 10, 0) {}
    void korvEventCB(const tagMSG*) override { ++events; }
    void transparentCmdStartedCB() override { ++started; }
    void transparentCmdEndedCB() override { ++ended; }
    using InputField::hook;
    int events = 0;
    int started = 0;
    int ended = 0;
};

tagMSG charMsg(WPARAM ch, UINT message = WM_CHAR) {
    tagMSG m{};
    m.message = message;
    m.wParam = ch;
    return m;
}

class Watch : public FieldTest {
protected:
    void TearDown() override {
        kvwin32sim::setUserDefaultLCID(0x0409);
        _setmbcp(1252);
        bxForgetSpaceSubstitute();
        FieldTest::TearDown();
    }
};

TEST_F(Watch, HookJoinsAndLeavesTheTable) {
    Watcher none("N"), events("E"), arbitrary("R");
    events.catchKorvEvents(1);
    arbitrary.setArbitraryInput(1);

    none.hook(1);
    EXPECT_TRUE(none.isPrompting());
    EXPECT_EQ(InputField::korvEventFields().length(), 0);
    EXPECT_EQ(korvsim::winMsgWatchers(), 0u);

    events.hook(1);
    arbitrary.hook(1);
    events.hook(1);
    ASSERT_EQ(InputField::korvEventFields().length(), 2);
    EXPECT_EQ(InputField::korvEventFields()[0], &events);
    EXPECT_EQ(InputField::korvEventFields()[1], &arbitrary);
    EXPECT_EQ(korvsim::winMsgWatchers(), 1u);

    events.hook(0);
    EXPECT_FALSE(events.isPrompting());
    EXPECT_EQ(korvsim::winMsgWatchers(), 1u);
    arbitrary.hook(0);
    EXPECT_EQ(InputField::korvEventFields().length(), 0);
    EXPECT_EQ(korvsim::winMsgWatchers(), 0u);
    none.hook(0);

    // A field destroyed while hooked leaves the table.
    {
        Watcher gone("G");
        gone.catchKorvEvents(1);
        gone.hook(1);
        EXPECT_EQ(korvsim::winMsgWatchers(), 1u);
    }
    EXPECT_EQ(InputField::korvEventFields().length(), 0);
    EXPECT_EQ(korvsim::winMsgWatchers(), 0u);
}

TEST_F(Watch, TypedBlankBecomesTheSubstituteAndBackAgain) {
    struct Row {
        unsigned long lcid;
        int codePage;
        int substitute;
        const char* echoed;
    };
    const Row rows[] = {
        {0x0409, 1252, 0xA0,
         "a\xA0"
         "b"},
        {0x0411, 932, 0x8140,
         "a\x81\x40"
         "b"},
        {0x0412, 949, 0xA1A1,
         "a\xA1\xA1"
         "b"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.lcid);
        korvsim::reset();
        kvwin32sim::setUserDefaultLCID(r.lcid);
        _setmbcp(r.codePage);
        bxForgetSpaceSubstitute();

        // Direct messages: only a typed blank changes.
        Watcher w("W");
        w.setArbitraryInput(1);
        w.hook(1);
        EXPECT_EQ(korvsim::sendWinMsg(charMsg(' ')).wParam, static_cast<WPARAM>(r.substitute));
        EXPECT_EQ(korvsim::sendWinMsg(charMsg('x')).wParam, static_cast<WPARAM>('x'));
        EXPECT_EQ(korvsim::sendWinMsg(charMsg(' ', WM_KEYDOWN)).wParam, static_cast<WPARAM>(' '));
        w.hook(0);
        EXPECT_EQ(InputField::spaceSubstitute(), r.substitute);

        // A prompt of a field taking arbitrary text: the host sees the substitute, the field
        // stores blanks.
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_Int f("Text", "F", 0, 10, 0);
        f.setArbitraryInput(1);
        cmd.setNext(f);
        korvsim::pushAnswers({"a b"});
        ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
        EXPECT_TRUE(shows(std::string("Text <0>: ") + r.echoed)) << korvsim::transcript();
        EXPECT_STREQ(f.arbitraryInputString().data(), "a b");
        EXPECT_EQ(f.value(), BX_INT_UNSET);
        EXPECT_EQ(korvsim::winMsgWatchers(), 0u);
    }
}

TEST_F(Watch, TransparentCommandsAndHostEvents) {
    Watcher first("T1"), second("T2");
    first.setTransparentCmdNotification(1);
    second.setTransparentCmdNotification(1);
    second.catchKorvEvents(1);
    first.hook(1);
    second.hook(1);

    auto send = [](int cmdActive) {
        korvsim::setSysVarInt("CMDACTIVE", cmdActive);
        korvsim::sendWinMsg(charMsg('x'));
    };
    send(1);
    EXPECT_EQ(second.events, 1);
    EXPECT_EQ(first.started + second.started, 0);

    // Only the first field visited hears of the transparent command, once.
    send(3);
    send(3);
    EXPECT_EQ(first.started, 1);
    EXPECT_EQ(second.started, 0);
    EXPECT_EQ(second.events, 1);

    send(1);
    EXPECT_EQ(first.ended, 1);
    EXPECT_EQ(second.ended, 0);
    EXPECT_EQ(second.events, 2);
    send(1);
    EXPECT_EQ(first.ended, 1);

    // Emptying the table forgets a running transparent command.
    send(3);
    first.hook(0);
    second.hook(0);
    second.hook(1);
    send(1);
    EXPECT_EQ(second.ended, 0);
    second.hook(0);
}

TEST_F(Watch, CallbackUnhookingFieldsDuringTheVisit) {
    class Leaver : public Watcher {
    public:
        explicit Leaver(Watcher* other) : Watcher("L"), mOther(other) {}
        void korvEventCB(const tagMSG* m) override {
            Watcher::korvEventCB(m);
            hook(0);
            mOther->hook(0);
        }

    private:
        Watcher* mOther;
    };
    Watcher after("A");
    Leaver leaver(&after);
    leaver.catchKorvEvents(1);
    after.catchKorvEvents(1);
    leaver.hook(1);
    after.hook(1);
    korvsim::sendWinMsg(charMsg('x'));
    EXPECT_EQ(leaver.events, 1);
    EXPECT_EQ(after.events, 0);
    EXPECT_EQ(InputField::korvEventFields().length(), 0);
    EXPECT_EQ(korvsim::winMsgWatchers(), 0u);
}

// --- Screen-menu pages -----------------------------------------------------------------------

// A field with a screen-menu page that switches it and asks nothing.
class Paged : public InputField {
public:
    explicit Paged(const char* page) : InputField(Bx_Str("P"), Bx_Str("P"), Bx_Str(page)) {}

protected:
    int commandLinePrompt(int) override {
        updateSidebar();
        return BX_FIELD_DONE;
    }
};

TEST_F(Driver, ScreenMenuPages) {
    struct Row {
        int menuctl;
        const char* page;
        bool lisp;
        bool advanced;
        Strings commands;
    };
    const Row rows[] = {
        {1, "BX_VECT", false, false, {"S=X", "S=BX_VECT", "S=X", "S=APPROOT"}},
        {1, "BX_VECT", false, true, {"S=X", "S=BX_ADV", "S=BX_VECT", "S=X", "S=APPROOT"}},
        {0, "BX_VECT", false, false, {}},
        {1, "", false, false, {"S=X", "S=APPROOT"}},
        {1, "BX_VECT", true, false, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.page) + " " + std::to_string(r.menuctl));
        korvsim::reset();
        korvsim::setSysVarInt("MENUCTL", r.menuctl);
        Bx_Command::setRxLispInput(r.lisp ? 1 : 0);
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Paged field(r.page);
        Bx_Member adv("ADV");
        cmd.setNext(field);
        if (r.advanced)
            cmd.setAdvanced(adv);
        EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
        EXPECT_EQ(korvsim::menuCommands(), r.commands);
        Bx_Command::setRxLispInput(0);
    }
}

// --- Keyword-label abbreviations, parents, kinds ---------------------------------------------

class Labelled : public Bx_Member {
public:
    explicit Labelled(const char* kwd) : Bx_Member(Bx_Str(kwd)) {}
    using InputField::sameKwdLabelAbbrev;
};

TEST_F(Driver, SameKeywordLabelAbbreviation) {
    struct Row {
        const char* a;
        const char* b;
        int same;
    };
    const Row rows[] = {
        {"Next,N", "None,N", 1},
        {"Next", "None", 1},
        {"Exit", "eXit", 0},
        {"Line", "Arc", 0},
        {"Next,NE", "Next,NO", 0},
        {"X-Axis", "X-Axe", 1}, // "X-A" each
        {"2D", "3D", 0},
        {"Suivant _Next", "Nouveau _New", 1}, // local S and N differ, English N and N clash
        {"Ligne _Line", "Arc _Arc", 0},
        {"abc", "def", 1}, // no abbreviation in either: both empty
    };
    for (const auto& r : rows) {
        Labelled a(r.a), b(r.b);
        EXPECT_EQ(Labelled::sameKwdLabelAbbrev(a, b), r.same) << r.a << " / " << r.b;
    }
}

TEST_F(Driver, MemberRunsWithoutPromptingAndIsNeverAParent) {
    Strings log;
    Bx_Command cmd("CMD", BX_BIDIR_CLI);
    LoggedInt a("A", log), b("B", log);
    Bx_Member m("M");
    cmd.setNext(a);
    a.setNext(m);
    m.setNext(b);
    int general = 0;
    m.setGeneralCB(&general, [](void* p) {
        ++*static_cast<int*>(p);
        return BX_FIELD_DONE;
    });
    // "<<" at the field after the member goes back to the member's parent.
    korvsim::pushAnswers({"1", "<<", "2", "3"});
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(promptTexts(), (Strings{"A <0>: ", "B <0>: ", "A <1>: ", "B <0>: "}));
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(m.parent(), &a);
    EXPECT_EQ(general, 2);
    EXPECT_FALSE(m.valid());
}

TEST_F(Driver, KindsOfFields) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Member m("M");
    Bx_Int i("I", "I", 0, 1, 0);
    EXPECT_TRUE(m.isKindOf(Bx_Member::desc()));
    EXPECT_FALSE(i.isKindOf(Bx_Member::desc()));
    EXPECT_FALSE(cmd.isKindOf(Bx_Member::desc()));
    EXPECT_TRUE(cmd.isKindOf(Bx_Command::desc()));
    EXPECT_FALSE(m.isKindOf(Bx_Command::desc()));
    for (InputField* f : {static_cast<InputField*>(&cmd), static_cast<InputField*>(&m),
                          static_cast<InputField*>(&i)})
        EXPECT_TRUE(f->isKindOf(InputField::desc()));
}

TEST_F(Driver, LinksAndFlags) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Member a("A"), b("B");
    // A next field is registered only once its predecessor belongs to the command.
    a.setNext(b);
    EXPECT_EQ(cmd.find("B"), nullptr);
    cmd.setNext(a);
    a.setNext(b);
    EXPECT_EQ(cmd.find("B"), &b);
    EXPECT_EQ(b.command(), &cmd);

    EXPECT_STREQ(a.kwdLabel().data(), "A");
    a.setKwdLabel("Alpha _Alpha");
    EXPECT_STREQ(a.kwdLabel().data(), "Alpha _Alpha");

    a.setArbitraryInputString("text");
    EXPECT_TRUE(a.haveArbitraryInput());
    a.setArbitraryInputString("");
    EXPECT_FALSE(a.haveArbitraryInput());
    a.setArbitraryInputString("again");
    a.clearArbitraryInputString();
    EXPECT_FALSE(a.haveArbitraryInput());
    EXPECT_TRUE(a.arbitraryInputString().isNull());

    // The base field has no keyword prompt and no dialog.
    Bx_Str chosen("x");
    asserts().clear();
    EXPECT_EQ(static_cast<InputField&>(a).keyWordPrompt("A _A", "P ", chosen), 0);
    EXPECT_EQ(a.dialogPrompt(), BX_FIELD_CANCELLED);
    EXPECT_EQ(a.dialogTabula(), nullptr);
    EXPECT_EQ(asserts().size(), 2u);
}

} // namespace
