/*
 * Runs option loops against scripted host answers and checks what they ask, which callbacks they
 * call, in which order, and how they end. Most tests build a command, link the loop, add members,
 * queue answers with korvsim::pushAnswers, call getUserInput and then compare the recorded
 * prompts, the transcript and the final values. The logging members and the logging loop write to
 * one shared vector, so a single comparison shows how callbacks, member runs and direct prompts
 * interleave. A direct member can take its results from a script instead of the host, which puts
 * each result code within reach. Input from LISP arguments goes through bxfield::asLisp, with the
 * command built inside the callable it runs.
 */
#include "bx_loop_field.h"

#include "bx_command.h"
#include "bx_field_testkit.h"
#include "bx_integer_field.h"
#include "bx_location_set.h"
#include "bx_member.h"
#include "bx_real_field.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using bxfield::FieldTest;
using bxfield::promptTexts;
using Strings = std::vector<std::string>;

// A member that logs being run.
class LoggedMember : public Bx_Member {
public:
    // The log is held by reference and belongs to the test, which has to declare it before the
    // members and the loop so that it outlives them.
    LoggedMember(const char* label, Strings& log) : Bx_Member(Bx_Str(label)), mLog(log) {}
    // Logs the entry and finishes without asking anything, so running such a member uses up none
    // of the queued answers. A test can therefore count one answer for each loop prompt.
    int enterFieldCB() override {
        mLog.push_back(std::string("run ") + label().data());
        return BX_FIELD_DONE;
    }

private:
    Strings& mLog;
};

// An integer from 1 to 10 (default 5) as a direct member: each direct prompt takes the next
// scripted result and keyword, or asks as the integer does (kAsk, and once the script is out).
class ScriptedInt : public Bx_Int {
public:
    // A marker inside the script, not a result: keyWordPrompt takes it off and asks the host
    // instead of returning it. It has to stay different from the results that the scripts hand
    // back.
    static constexpr int kAsk = 100;
    ScriptedInt(const char* label, Strings& log)
        : Bx_Int(Bx_Str(label), Bx_Str(label), 1, 10, 5), mLog(log) {}

    // Records the prompt text and the direct mode on each call, so modes.size() is the number of
    // direct prompts. keywordsSeen is overwritten each time and holds the list of the last direct
    // prompt. A scripted result returns without reaching the host, so that prompt is missing from
    // promptTexts() and shows up in the log alone.
    int keyWordPrompt(Bx_Str keywords, Bx_Str prompt, Bx_Str& chosen) override {
        mLog.push_back(std::string("direct ") + prompt.data());
        modes.push_back(directMode());
        keywordsSeen = keywords.data();
        if (script.empty() || script.front().first == kAsk) {
            // The marker is used up before asking, so the script {kAsk, BX_DIRECT_ANSWERED} asks
            // at the first prompt and answers 5 at the second. When the script has run out there
            // is nothing to take off, and pop_front on an empty deque is undefined.
            if (!script.empty())
                script.pop_front();
            return Bx_Int::keyWordPrompt(keywords, prompt, chosen);
        }
        // The pair is copied, not bound by reference, because pop_front destroys the element while
        // result and keyword are still needed below.
        auto [result, keyword] = script.front();
        script.pop_front();
        chosen = keyword.c_str();
        return result;
    }
    // "run Count" marks the entry into the member and does not show that it asked for a value:
    // some rows of DirectMemberResults log it with no "Count <5>: " among their prompts.
    int enterFieldCB() override {
        mLog.push_back(std::string("run ") + label().data());
        return BX_FIELD_DONE;
    }

    std::deque<std::pair<int, std::string>> script;
    std::vector<DirectMode> modes;
    std::string keywordsSeen;

private:
    Strings& mLog;
};

// A loop whose callbacks log and answer from settable results; it can drop the member chosen
// last once that member has run.
class LoggedLoop : public Bx_Loop {
public:
    LoggedLoop(const char* prompt, const char* label, Strings& log)
        : Bx_Loop(Bx_Str(prompt), Bx_Str(label)), mLog(log) {}
    int goingToValueCB() override { return note("goingToValue", goingToValue); }
    // The member is removed before the callback is logged, and the pointer is tested because a
    // loop can be without a current member. The flag stays on for the whole run, so choosing the
    // exit keyword removes the exit member too, and the loop must still end normally after that.
    int returningFromValueCB() override {
        if (dropCurrent && currentMember())
            remove(*currentMember());
        return note("returningFromValue", BX_FIELD_DONE);
    }
    int goingToDirectPromptCB() override { return note("goingToDirect", BX_FIELD_DONE); }
    int returningFromDirectPromptCB() override {
        return note("returningFromDirect", BX_FIELD_DONE);
    }
    int forwardCB() override { return note("forward", forward); }

    int goingToValue = BX_FIELD_DONE;
    int forward = BX_FIELD_DONE;
    bool dropCurrent = false;

private:
    // Logs before handing back the result, so a callback that refuses still leaves its entry. The
    // forward tests depend on this: "forward" is the last entry when forwardCB cancels.
    int note(const char* what, int result) {
        mLog.push_back(what);
        return result;
    }
    Strings& mLog;
};

class LoopField : public FieldTest {
protected:
    // Expected texts are built from their number in catalogue set 4, so a test pins which message
    // appears and not how it is worded. error puts entry 1 in front of the message, which keeps a
    // reported error distinct from the plain message of the same number.
    static std::string message(int n) { return cat(4, n) + "\n"; }
    static std::string error(int n) { return cat(4, 1) + cat(4, n) + "\n"; }
    // Copies the keyword labels into plain strings, so the result outlives the loop's list. The
    // index starts at -7, a value getKwdLabels does not give (a position, or -1 for no default),
    // so an index left unwritten is noticed.
    static Strings labelsOf(Bx_Loop& loop, int* index = nullptr) {
        Bx_StrBx_GdlistNonvirtual labels;
        int at = -7;
        loop.getKwdLabels(labels, at);
        if (index)
            *index = at;
        Strings out;
        Bx_StrBx_GdlistNonvirtualIterator it(labels);
        // The iterator stands before the first element, so it is advanced before each use, and a
        // null pointer ends the walk.
        while (Bx_Str* s = ++it)
            out.push_back(s->data());
        return out;
    }
    static bool sawAssert(const std::string& text) {
        for (const auto& a : asserts())
            if (a == text)
                return true;
        return false;
    }
    // Counts matches in the whole transcript. The search resumes one character after the last hit,
    // so overlapping matches count as well: "aa" is found twice in "aaa".
    static int occurrences(const std::string& text) {
        int n = 0;
        for (size_t at = transcript().find(text); at != std::string::npos;
             at = transcript().find(text, at + 1))
            ++n;
        return n;
    }
};

// --- Building --------------------------------------------------------------------------------

TEST_F(LoopField, ExitMemberIsMadeByTheLoop) {
    Bx_Loop plain("Options", "OPTS");
    ASSERT_NE(plain.exitMember(), nullptr);
    // The two constructors join the parts in opposite order and without a separator. Here the
    // label is "Exit _ExitOPTS", while the four-argument form below gives "OPTSDone _Done". The
    // keyword label carries the exit text alone in both.
    EXPECT_EQ(plain.exitMember()->label().data(), cat(4, 77) + "OPTS");
    EXPECT_EQ(plain.exitMember()->kwdLabel().data(), cat(4, 77));
    EXPECT_TRUE(plain.exitMember()->isKindOf(Bx_Member::desc()));
    EXPECT_TRUE(plain.isKindOf(Bx_Loop::desc()));
    EXPECT_TRUE(plain.isKindOf(InputField::desc()));
    // Nothing is the default or current before the first member.
    EXPECT_TRUE(plain.value().isNull());
    EXPECT_TRUE(plain.defaultValue().isNull());

    Bx_Loop named("Options", "OPTS", "Done _Done", "PAGE");
    EXPECT_STREQ(named.exitMember()->label().data(), "OPTSDone _Done");
    EXPECT_STREQ(named.exitMember()->kwdLabel().data(), "Done _Done");
    // The exit member is found by its label after the loop's own, even outside the members.
    EXPECT_EQ(named.setDefaultValue("Done _Done"), 1);
    EXPECT_EQ(named.defaultMember(), named.exitMember());
    EXPECT_EQ(named.setValue("Done _Done"), 1);
    // value() gives the member's full label, not the text that was passed to setValue: "Done
    // _Done" went in and "OPTSDone _Done" comes out.
    EXPECT_STREQ(named.value().data(), "OPTSDone _Done");
    EXPECT_EQ(named.setValue("Other"), 0);
}

TEST_F(LoopField, AddWithoutACommandIsRefused) {
    Bx_Loop loop("Options", "OPTS");
    Bx_Member bend("Bend");
    // The exit member could never join a command: refused, not tried again and again.
    EXPECT_EQ(loop.add(bend, Bx_Str()), 0);
    EXPECT_EQ(loop.addDefault(bend, Bx_Str()), 0);
    EXPECT_EQ(loop.replace("Bend", bend, Bx_Loop::NOT_DIRECT, Bx_Str()), 0);
    EXPECT_TRUE(sawAssert("command()"));
    // A refused add leaves nothing half done: the member is not listed, no default is set and the
    // exit member has no command. That is why the same loop and the same member can be used again
    // below.
    EXPECT_TRUE(loop.members().isEmpty());
    EXPECT_EQ(loop.defaultMember(), nullptr);
    EXPECT_EQ(loop.exitMember()->command(), nullptr);

    // Linked, the first member brings the exit member in as the default.
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    // Linking comes before the first successful add, because that add registers the exit member
    // with the loop's command. The tests that follow keep to the same order.
    cmd.setNext(loop);
    EXPECT_EQ(loop.add(bend, Bx_Str()), 1);
    EXPECT_EQ(labelsOf(loop), (Strings{"Bend", cat(4, 77)}));
    EXPECT_EQ(loop.defaultMember(), loop.exitMember());
    EXPECT_EQ(cmd.find(loop.exitMember()->label()), loop.exitMember());
    EXPECT_EQ(cmd.find("Bend"), &bend);
}

TEST_F(LoopField, OrderAndDuplicates) {
    for (int alphabetize : {1, 0}) {
        SCOPED_TRACE(alphabetize);
        asserts().clear();
        // Each loop its own command: a command lists the exit member of its loop.
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_Loop loop("Options", "OPTS");
        cmd.setNext(loop);
        // Set before the first add, since the flag decides where each member is inserted at the
        // moment it is added.
        loop.setAlphabetizeKeywords(alphabetize);
        // In "Quit _Exit" the part after the underscore is the English keyword. The duplicate
        // check compares that part, so this label collides with the exit member although the word
        // shown to the user differs.
        Bx_Member twist("Twist"), bend("Bend"), quit("Quit _Exit"), fold("FOLD"), again("fold");
        EXPECT_EQ(loop.add(twist, Bx_Str()), 1);
        EXPECT_EQ(loop.add(bend, Bx_Str()), 1);
        EXPECT_EQ(loop.add(fold, Bx_Str()), 1);
        // The English keyword EXIT is the exit member's, the first member in either order.
        EXPECT_EQ(loop.add(quit, Bx_Str()), 0);
        // Upper-cased, "fold" is FOLD: refused when sorted; unsorted only the first member at
        // or above it (Twist) is compared.
        EXPECT_EQ(loop.add(again, Bx_Str()), alphabetize ? 0 : 1);
        // Sorted, Twist goes behind Exit, Bend goes in front of it and FOLD lands between Exit and
        // Twist, so the exit member does not stay first. Unsorted, the exit member keeps the front
        // it was given by the first add and the others follow in the order they were added.
        EXPECT_EQ(labelsOf(loop), alphabetize
                                      ? (Strings{"Bend", "Exit _Exit", "FOLD", "Twist"})
                                      : (Strings{"Exit _Exit", "Twist", "Bend", "FOLD", "fold"}));
    }
}

TEST_F(LoopField, RolesRemoveAndReplace) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Loop loop("Options", "OPTS");
    cmd.setNext(loop);
    Bx_Member bend("Bend"), twist("Twist"), done("Done"), stranger("Stranger"), fold("Fold");
    Bx_Int count("Count", "Count", 1, 10, 5);
    InputField* exit = loop.exitMember();

    loop.add(bend, Bx_Str());
    EXPECT_EQ(loop.addDefault(twist, Bx_Str()), 1);
    EXPECT_EQ(loop.defaultMember(), &twist);
    // NOT_DIRECT is reported; the member is plain.
    EXPECT_EQ(loop.addDirect(fold, Bx_Str(), Bx_Loop::NOT_DIRECT), 1);
    EXPECT_TRUE(sawAssert("directFlag != NOT_DIRECT"));
    EXPECT_EQ(loop.directMember(), nullptr);
    EXPECT_EQ(loop.directFlag(), Bx_Loop::NOT_DIRECT);
    // One call sets three things: the direct member, its flag and the default, which moves here
    // from Twist to Count.
    EXPECT_EQ(loop.addDirect(count, Bx_Str(), Bx_Loop::DIRECT_ENDS), 1);
    EXPECT_EQ(loop.directMember(), &count);
    EXPECT_EQ(loop.defaultMember(), &count);
    EXPECT_EQ(loop.directFlag(), Bx_Loop::DIRECT_ENDS);

    // Moving the default away does not end the direct role: Count stays the direct member until it
    // is removed further down. The failed call for "Zigzag" leaves Bend as the default.
    EXPECT_EQ(loop.setDefault("Bend"), 1);
    EXPECT_EQ(loop.setDefault("Zigzag"), 0);
    EXPECT_EQ(loop.defaultMember(), &bend);
    // The dialog index is the default's, not the current member's.
    EXPECT_EQ(loop.setValue("Twist"), 1);
    int index = -7;
    // The positions are Bend 0, Count 1, Exit 2, Fold 3 and Twist 4. The default Bend gives 0,
    // whereas the current member Twist would have given 4, so the two roles cannot be confused
    // here.
    EXPECT_EQ(labelsOf(loop, &index), (Strings{"Bend", "Count", "Exit _Exit", "Fold", "Twist"}));
    EXPECT_EQ(index, 0);
    EXPECT_STREQ(loop.value().data(), "Twist");
    EXPECT_STREQ(loop.defaultValue().data(), "Bend");
    EXPECT_STREQ(loop.equation().data(), "OPTS = Twist");

    EXPECT_EQ(loop.remove(stranger), 0);
    EXPECT_TRUE(sawAssert("found"));
    // The default leaves: the exit member is the default; the current one leaves: no value.
    EXPECT_EQ(loop.remove(bend), 1);
    EXPECT_EQ(loop.defaultMember(), exit);
    EXPECT_EQ(loop.remove(twist), 1);
    EXPECT_EQ(loop.currentMember(), nullptr);
    EXPECT_TRUE(loop.value().isNull());
    EXPECT_EQ(loop.remove(count), 1);
    EXPECT_EQ(loop.directMember(), nullptr);

    // The exit member of a repeating direct member: refused, nothing changes.
    asserts().clear();
    // A repeating direct member offers no exit keyword, so making it the exit would contradict the
    // mode. The refusal has to come before the old exit member is taken out, as the two checks on
    // the exit member show.
    EXPECT_EQ(loop.replace("Exit", done, Bx_Loop::DIRECT_REPEATS, Bx_Str()), 0);
    EXPECT_FALSE(asserts().empty());
    EXPECT_EQ(loop.exitMember(), exit);
    EXPECT_EQ(loop.find("Exit"), exit);
    // Replaced, the exit member's role and default go to the new member.
    EXPECT_EQ(loop.replace("Exit", done, Bx_Loop::NOT_DIRECT, Bx_Str()), 1);
    EXPECT_EQ(loop.exitMember(), &done);
    EXPECT_EQ(loop.defaultMember(), &done);
    EXPECT_EQ(loop.find("Exit"), nullptr);
    EXPECT_EQ(labelsOf(loop), (Strings{"Done", "Fold"}));
    // Another member with a direct flag becomes direct.
    EXPECT_EQ(loop.replace("Fold", count, Bx_Loop::DIRECT_REPEATS, Bx_Str()), 1);
    EXPECT_EQ(loop.directMember(), &count);
    EXPECT_EQ(loop.directFlag(), Bx_Loop::DIRECT_REPEATS);
    EXPECT_EQ(loop.defaultMember(), &count);
    // The first argument is looked up among the loop's keywords, and Fold left with the previous
    // replacement. The call gives 0 although the new member itself could have been added.
    EXPECT_EQ(loop.replace("Fold", fold, Bx_Loop::NOT_DIRECT, Bx_Str()), 0);
    // Removing the exit member while it is the default leaves no default.
    EXPECT_EQ(loop.setDefault("Done"), 1);
    EXPECT_EQ(loop.remove(done), 1);
    EXPECT_EQ(loop.defaultMember(), nullptr);
}

TEST_F(LoopField, TreeValidityReachesTheMembers) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Loop loop("Options", "OPTS");
    cmd.setNext(loop);
    Bx_Member bend("Bend"), after("After");
    Bx_Int count("Count", "Count", 1, 10, 5);
    loop.add(bend, Bx_Str());
    loop.add(count, Bx_Str());
    loop.setNext(after);
    // Protected in the loop, public in the field.
    InputField& field = loop;
    field.setTreeValidity(0);
    EXPECT_EQ(bend.valid(), 0);
    EXPECT_EQ(count.valid(), 0);
    EXPECT_EQ(loop.exitMember()->valid(), 0);
    EXPECT_EQ(after.valid(), 0);
    // A loop whose flag already has the value changes nothing below it.
    count.setValidity(1);
    field.setTreeValidity(0);
    EXPECT_EQ(count.valid(), 1);
}

// --- Copies ----------------------------------------------------------------------------------

TEST_F(LoopField, CopiesOwnTheirExitMember) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Loop loop("Options", "OPTS");
    cmd.setNext(loop);
    Bx_Member bend("Bend");
    loop.add(bend, Bx_Str());
    loop.setDynamicDefault(Bx_Loop::DYNAMIC_DEFAULT);
    // The exit member now holds three places: in the member list, as the default and as the
    // current member. The copy has to put its own exit member in each of them, or it would keep
    // pointers into the source.
    loop.setValue(loop.exitMember()->label());

    auto copy = std::make_unique<Bx_Loop>(loop);
    EXPECT_NE(copy->exitMember(), loop.exitMember());
    EXPECT_EQ(copy->defaultMember(), copy->exitMember());
    EXPECT_EQ(copy->currentMember(), copy->exitMember());
    EXPECT_EQ(copy->find("Exit"), copy->exitMember());
    EXPECT_EQ(copy->find("Bend"), &bend);
    EXPECT_STREQ(copy->exitMember()->label().data(), loop.exitMember()->label().data());
    EXPECT_EQ(copy->dynamicDefault(), Bx_Loop::DYNAMIC_DEFAULT);
    // The copy prompts like the loop, and ends by its own exit member.
    korvsim::pushAnswers({"b", "e"});
    // The copy is prompted directly, because the command's chain leads to the source loop. With
    // the dynamic default, the first prompt offers the exit member as the one chosen last; after
    // "b" the default is Bend, so "e" has to name the exit.
    EXPECT_EQ(copy->getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(promptTexts(), (Strings{"Options Bend/<Exit>: ", "Options Exit/<Bend>: "}));
    EXPECT_EQ(copy->currentMember(), copy->exitMember());
    // Destroying the copy destroys the exit member it made. The checks that follow show that the
    // source's exit member, which has the same label, is still listed in the loop and still
    // registered with the command.
    copy.reset();
    // The source's exit member outlives the copy.
    EXPECT_EQ(loop.find("Exit"), loop.exitMember());
    EXPECT_EQ(cmd.find(loop.exitMember()->label()), loop.exitMember());

    // Assignment keeps the loop's own exit object and gives it the source's roles.
    Bx_Loop other("Other", "OTHER");
    // The address is kept to tell the object from its contents: assignment leaves the exit object
    // in place but changes its label from "Exit _ExitOTHER" to "Exit _ExitOPTS".
    const InputField* ownExit = other.exitMember();
    other = loop;
    EXPECT_EQ(other.exitMember(), ownExit);
    EXPECT_STREQ(other.exitMember()->label().data(), loop.exitMember()->label().data());
    EXPECT_EQ(other.defaultMember(), ownExit);
    EXPECT_EQ(other.find("Exit"), ownExit);
    Bx_Loop& alias = other;
    // Self-assignment, written through a reference. An assignment that emptied the member list
    // before reading the source would lose Bend here.
    other = alias;
    EXPECT_EQ(other.exitMember(), ownExit);
    EXPECT_EQ(other.find("Bend"), &bend);

    // An exit member the client put in is shared, not copied.
    Bx_Member done("Done");
    // The exit role now belongs to a member on the test's stack that the loop did not make. A copy
    // has to take over that pointer as it is, and no loop may destroy it.
    loop.replace("Exit", done, Bx_Loop::NOT_DIRECT, Bx_Str());
    Bx_Loop third(loop);
    EXPECT_EQ(third.exitMember(), &done);
    EXPECT_EQ(third.find("Done"), &done);
}

// --- The prompt ------------------------------------------------------------------------------

TEST_F(LoopField, MembersUntilTheExit) {
    struct Row {
        const char* name;
        std::vector<const char*> answers;
        int result;
        Strings log;
        Strings prompts;
        // Empty means that the transcript is not checked, so rows that expect no message can leave
        // this field out.
        std::string shown = "";
    };
    const Row rows[] = {
        {"members, then Enter takes the exit",
         {"b", "t", "b", ""},
         BX_FIELD_DONE,
         {"goingToValue", "run Bend", "returningFromValue", "goingToValue", "run Twist",
          "returningFromValue", "goingToValue", "run Bend", "returningFromValue", "goingToValue",
          "returningFromValue"},
         Strings(4, "Options Bend/Twist/<Exit>: ")},
        {"the exit keyword",
         {"e"},
         BX_FIELD_DONE,
         {"goingToValue", "returningFromValue"},
         {"Options Bend/Twist/<Exit>: "}},
        {"cancel",
         {"b", "^C"},
         BX_FIELD_CANCELLED,
         {"goingToValue", "run Bend", "returningFromValue"},
         Strings(2, "Options Bend/Twist/<Exit>: "),
         message(45)},
        {"host error", {"^E"}, BX_FIELD_CANCELLED, {}, {"Options Bend/Twist/<Exit>: "}, error(3)},
        {"\"<<\" at the first field",
         {"<<", ""},
         BX_FIELD_DONE,
         {"goingToValue", "returningFromValue"},
         Strings(2, "Options Bend/Twist/<Exit>: "),
         message(88)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Rows share the simulated host, so queued answers and recorded prompts are dropped before
        // each one. Otherwise prompts()[0] and the pending count could belong to an earlier row.
        // The transcript is cleared with a call of its own.
        korvsim::reset();
        korvsim::clearTranscript();
        for (const char* a : r.answers)
            korvsim::pushAnswers({a});
        Strings log;
        Bx_Command cmd("CMD", BX_BIDIR_CLI);
        LoggedLoop loop("Options", "OPTS", log);
        cmd.setNext(loop);
        LoggedMember bend("Bend", log), twist("Twist", log);
        loop.add(twist, Bx_Str());
        loop.add(bend, Bx_Str());
        EXPECT_EQ(cmd.getUserInput(0), r.result);
        // The exit member also passes through goingToValue and returningFromValue, but it is a
        // plain Bx_Member and logs no run. The answers b, t, b and Enter thus give three entries
        // for each of the three members run and two for the exit, 11 in all.
        EXPECT_EQ(log, r.log);
        EXPECT_EQ(promptTexts(), r.prompts);
        // The keywords are listed once and then again behind an underscore, with "<<" and ">>" in
        // front for a BX_BIDIR_CLI command. The exit keyword keeps its sorted place between Bend
        // and Twist here, although the prompt text shows it last as the default.
        EXPECT_EQ(korvsim::prompts()[0].keywords, "<< >> Bend Exit Twist _<< >> Bend Exit Twist");
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
        if (!r.shown.empty()) {
            EXPECT_TRUE(shows(r.shown)) << transcript();
        }
    }
}

TEST_F(LoopField, PromptTextVariants) {
    struct Row {
        const char* name;
        const char* promptText;
        int append;
        Strings obsolete;
        const char* prompt;
    };
    const Row rows[] = {
        {"defaults", "Options", 0, {}, "Options Bend/Twist/<Exit>: "},
        {"appended prompt", "Options", 1, {}, "Bend/Twist/<Exit> Options: "},
        {"no prompt text", "", 0, {}, "Bend/Twist/<Exit>: "},
        {"obsolete member", "Options", 0, {"Twist"}, "Options Bend/<Exit>: "},
        // With nothing in front of it the default has no brackets.
        {"the default alone", "", 0, {"Bend", "Twist"}, "Exit: "},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        korvsim::reset();
        korvsim::pushAnswers({""});
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_Loop loop(r.promptText, "OPTS");
        cmd.setNext(loop);
        Bx_Member bend("Bend"), twist("Twist");
        loop.add(bend, Bx_Str());
        loop.add(twist, Bx_Str());
        loop.setAppendPrompt(r.append);
        // Marked after the member was added, so the loop has to look at the flag when it builds
        // the prompt, not when it takes the member in.
        for (const auto& o : r.obsolete)
            loop.find(o.c_str())->setObsolete();
        EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
        EXPECT_EQ(promptTexts(), (Strings{r.prompt}));
        // An obsolete member's keyword can still be typed.
        EXPECT_EQ(korvsim::prompts()[0].keywords, "Bend Exit Twist _Bend Exit Twist");
    }
}

TEST_F(LoopField, DynamicDefault) {
    Strings log;
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Loop loop("Options", "OPTS");
    cmd.setNext(loop);
    LoggedMember bend("Bend", log), twist("Twist", log);
    loop.add(bend, Bx_Str());
    loop.add(twist, Bx_Str());
    loop.setDynamicDefault(Bx_Loop::DYNAMIC_DEFAULT);
    // Enter runs the member chosen last again.
    korvsim::pushAnswers({"b", "", "t", "e"});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(log, (Strings{"run Bend", "run Bend", "run Twist"}));
    EXPECT_EQ(promptTexts(),
              (Strings{"Options Bend/Twist/<Exit>: ", "Options Exit/Twist/<Bend>: ",
                       "Options Exit/Twist/<Bend>: ", "Options Bend/Exit/<Twist>: "}));
    // The exit member chosen last is the default of the next run.
    korvsim::reset();
    // The current member outlasts the run. The last choice was the exit member, so a single Enter
    // is enough to end this second run.
    korvsim::pushAnswers({""});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(promptTexts(), (Strings{"Options Bend/Twist/<Exit>: "}));

    // Without it, the default stays the exit member.
    korvsim::reset();
    log.clear();
    loop.setDynamicDefault(Bx_Loop::FIXED_DEFAULT);
    korvsim::pushAnswers({"b", ""});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(log, (Strings{"run Bend"}));
    EXPECT_EQ(promptTexts(), Strings(2, "Options Bend/Twist/<Exit>: "));
}

TEST_F(LoopField, StatusLine) {
    enum Input { Interactive, Lisp };
    struct Row {
        const char* name;
        int displayStatus;
        int cmdecho;
        Input input;
        bool shown;
    };
    const Row rows[] = {
        {"interactive", 1, 1, Interactive, true},
        {"interactive without echo", 1, 0, Interactive, true},
        {"LISP with echo", 1, 1, Lisp, true},
        {"LISP without echo", 1, 0, Lisp, false},
        {"switched off", 0, 1, Interactive, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        korvsim::reset();
        korvsim::clearTranscript();
        korvsim::setSysVarInt("CMDECHO", r.cmdecho);
        int result = -1;
        // The command and its fields live inside the callable, between kdsBegin and kdsEnd, so the
        // same steps serve typed input and LISP arguments. Only result is passed out; alpha is
        // gone afterwards and is checked inside.
        auto body = [&] {
            Bx_Command::kdsBegin();
            Bx_Command cmd("CMD", BX_NO_SERVICES);
            Bx_Loop loop("Options", "OPTS");
            cmd.setNext(loop);
            Bx_Int alpha("Alpha", "Alpha", 1, 10, 1), beta("Beta", "Beta", 1, 10, 2);
            loop.add(alpha, Bx_Str());
            loop.add(beta, Bx_Str());
            loop.setDisplayStatus(r.displayStatus);
            result = cmd.getUserInput(0);
            EXPECT_EQ(alpha.value(), 3);
            Bx_Command::kdsEnd();
        };
        if (r.input == Interactive) {
            // Alpha changes from 1 to 3, while Beta is given the 2 it already has. The loop makes
            // three passes: the first prints the starting values, the second prints the new Alpha,
            // and the third finds the equations unchanged and prints nothing.
            korvsim::pushAnswers({"a", "3", "b", "2", ""});
            body();
        } else {
            bxfield::asLisp("(FTEST \"Alpha\" 3 \"Beta\" 2 \"\")", body);
        }
        EXPECT_EQ(result, BX_FIELD_DONE);
        // Printed on the first pass and again only when an equation changed; the exit member
        // adds nothing.
        EXPECT_EQ(occurrences("(Alpha = 1, Beta = 2)\n"), r.shown ? 1 : 0) << transcript();
        EXPECT_EQ(occurrences("(Alpha = 3, Beta = 2)\n"), r.shown ? 1 : 0) << transcript();
    }
}

// --- Navigation ------------------------------------------------------------------------------

TEST_F(LoopField, BackingUpLeavesTheLoop) {
    Bx_Command cmd("CMD", BX_BIDIR_CLI);
    Bx_Int rows("Rows", "Rows", 1, 10, 2), after("After", "After", 1, 10, 2);
    Bx_Loop loop("Options", "OPTS");
    cmd.setNext(rows);
    rows.setNext(loop);
    loop.setNext(after);
    Bx_Member bend("Bend");
    loop.add(bend, Bx_Str());
    // "<<" is typed after Bend has run, yet it goes back to the field before the loop and not to
    // Bend. Rows is asked again with its new default 3 and takes 4; the loop then starts over, and
    // After gets the last answer.
    korvsim::pushAnswers({"3", "b", "<<", "4", "e", "6"});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(promptTexts(),
              (Strings{"Rows <2>: ", "Options Bend/<Exit>: ", "Options Bend/<Exit>: ", "Rows <3>: ",
                       "Options Bend/<Exit>: ", "After <2>: "}));
    EXPECT_EQ(rows.value(), 4);
    EXPECT_EQ(after.value(), 6);
    EXPECT_EQ(korvsim::pendingAnswers(), 0u);
}

TEST_F(LoopField, ForwardRunsTheMemberChosenLast) {
    Strings log;
    Bx_Command cmd("CMD", BX_BIDIR_CLI);
    LoggedLoop loop("Options", "OPTS", log);
    cmd.setNext(loop);
    LoggedMember bend("Bend", log);
    loop.add(bend, Bx_Str());
    // Nothing chosen yet: nothing to go forward to. Then ">>" runs Bend again.
    korvsim::pushAnswers({">>", "b", ">>", "e"});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(occurrences(message(87)), 1);
    // A member reached by ">>" is announced by forwardCB alone: its second run has neither
    // goingToValue nor returningFromValue around it.
    EXPECT_EQ(log, (Strings{"goingToValue", "run Bend", "returningFromValue", "forward", "run Bend",
                            "goingToValue", "returningFromValue"}));
    // forwardCB refusing ends the loop.
    korvsim::reset();
    log.clear();
    loop.forward = BX_FIELD_CANCELLED;
    korvsim::pushAnswers({"b", ">>"});
    // The refusal ends the loop but is not passed on: forwardCB answers BX_FIELD_CANCELLED and the
    // command still gets BX_FIELD_DONE. Bend is not run a second time.
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(log, (Strings{"goingToValue", "run Bend", "returningFromValue", "forward"}));
    EXPECT_EQ(korvsim::pendingAnswers(), 0u);
}

TEST_F(LoopField, ForwardAfterTheMemberChosenLastLeft) {
    Strings log;
    Bx_Command cmd("CMD", BX_BIDIR_CLI);
    LoggedLoop loop("Options", "OPTS", log);
    cmd.setNext(loop);
    LoggedMember bend("Bend", log), twist("Twist", log);
    loop.add(bend, Bx_Str());
    loop.add(twist, Bx_Str());
    loop.dropCurrent = true;
    // Bend runs and leaves the loop: ">>" has nothing to go forward to.
    korvsim::pushAnswers({"b", ">>", "e"});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(promptTexts(), (Strings{"Options Bend/Twist/<Exit>: ", "Options Twist/<Exit>: ",
                                      "Options Twist/<Exit>: "}));
    EXPECT_TRUE(shows(message(87)));
    EXPECT_EQ(std::count(log.begin(), log.end(), "run Bend"), 1);
}

TEST_F(LoopField, ForwardWhenReenteredGoesOn) {
    Bx_Command cmd("CMD", BX_BIDIR_CLI);
    Bx_Loop loop("Options", "OPTS");
    Bx_Int after("After", "After", 1, 10, 2);
    cmd.setNext(loop);
    loop.setNext(after);
    Bx_Member bend("Bend");
    loop.add(bend, Bx_Str());
    // "e" leads on to After, and "<<" there comes back to the loop. In this re-entered loop ">>"
    // moves on to After instead of asking for a member to repeat, so the loop's prompt appears
    // twice and 7 goes to After.
    korvsim::pushAnswers({"e", "<<", ">>", "7"});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(
        promptTexts(),
        (Strings{"Options Bend/<Exit>: ", "After <2>: ", "Options Bend/<Exit>: ", "After <2>: "}));
    EXPECT_EQ(after.value(), 7);
}

TEST_F(LoopField, AdvancedOptions) {
    Bx_Command cmd("CMD", BX_ADV_OPTIONS);
    Bx_Int spacing("Spacing", "Spacing", 1, 100, 10);
    cmd.setAdvanced(spacing);
    Bx_Loop loop("Options", "OPTS");
    cmd.setNext(loop);
    Bx_Member bend("Bend");
    loop.add(bend, Bx_Str());
    korvsim::pushAnswers({"??", "12", ""});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(promptTexts(),
              (Strings{"Options Bend/<Exit>: ", "Spacing <10>: ", "Options Bend/<Exit>: "}));
    EXPECT_EQ(spacing.value(), 12);
}

// --- LISP arguments --------------------------------------------------------------------------

TEST_F(LoopField, FromLispArguments) {
    struct Row {
        const char* name;
        const char* call;
        int dynamic;
        int result;
        int count;
        std::string shown;
    };
    // Both an empty argument and running out of arguments take the default, so with a fixed
    // default the loop ends and the trailing 4 is never read. With a dynamic default the empty
    // argument cancels instead of running Count again, and Count still keeps its 3. An unknown
    // keyword cancels before Count is reached, which leaves it at 5.
    const Row rows[] = {
        {"the exit keyword", "(FTEST \"Count\" 3 \"Exit\")", 0, BX_FIELD_DONE, 3, ""},
        {"running out takes the exit", "(FTEST \"Count\" 3)", 0, BX_FIELD_DONE, 3, ""},
        {"an empty answer takes the exit", "(FTEST \"Count\" 3 \"\" 4)", 0, BX_FIELD_DONE, 3, ""},
        {"an empty answer with a dynamic default cancels", "(FTEST \"Count\" 3 \"\")", 1,
         BX_FIELD_CANCELLED, 3, ""},
        {"no keyword of the loop", "(FTEST \"Twist\")", 0, BX_FIELD_CANCELLED, 5, error(3)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        korvsim::reset();
        korvsim::clearTranscript();
        int result = -1, count = -1;
        bxfield::asLisp(r.call, [&] {
            Bx_Command::kdsBegin();
            Bx_Command cmd("CMD", BX_NO_SERVICES);
            Bx_Loop loop("Options", "OPTS");
            cmd.setNext(loop);
            Bx_Member bend("Bend");
            Bx_Int countField("Count", "Count", 1, 10, 5);
            loop.add(bend, Bx_Str());
            loop.add(countField, Bx_Str());
            loop.setDynamicDefault(r.dynamic ? Bx_Loop::DYNAMIC_DEFAULT : Bx_Loop::FIXED_DEFAULT);
            result = cmd.getUserInput(0);
            count = countField.value();
            Bx_Command::kdsEnd();
        });
        EXPECT_EQ(result, r.result);
        EXPECT_EQ(count, r.count);
        // All input came from the arguments: nothing was asked at the command line, not even in
        // the rows where the arguments ran out or were refused.
        EXPECT_TRUE(korvsim::prompts().empty());
        if (!r.shown.empty()) {
            EXPECT_TRUE(shows(r.shown)) << transcript();
        }
    }
}

// --- The direct member -----------------------------------------------------------------------

TEST_F(LoopField, DirectMemberResults) {
    constexpr int kAsk = ScriptedInt::kAsk;
    using Mode = InputField::DirectMode;
    // Two separate sources of input: script feeds the direct prompts, answers feeds what is really
    // asked of the host. The host is asked by the loop itself, by Count as an ordinary member, or
    // by a direct prompt whose script entry is kAsk. prompts lists only the latter group.
    struct Row {
        const char* name;
        Bx_Loop::DirectFlag flag;
        std::vector<std::pair<int, std::string>> script;
        std::vector<const char*> answers;
        int result;
        Strings log;
        std::vector<Mode> modes;
        Strings prompts;
        int count;
    };
    const Row rows[] = {
        {"flag 1, 5: the loop ends",
         Bx_Loop::DIRECT_ENDS,
         {{BX_DIRECT_ANSWERED, ""}},
         {},
         BX_FIELD_DONE,
         {"goingToDirect", "direct Options Bend/Exit/<Count>", "returningFromDirect"},
         {InputField::DIRECT_ONCE},
         {},
         5},
        {"flag 2, 5: the member is run once more, then the loop ends",
         Bx_Loop::DIRECT_REPEATS,
         {{BX_DIRECT_ANSWERED, ""}},
         {},
         BX_FIELD_DONE,
         {"goingToDirect", "direct Options Bend/<Count>", "returningFromDirect", "goingToValue",
          "run Count", "returningFromValue"},
         {InputField::DIRECT_ONCE},
         {},
         5},
        {"flag 1, 6: the member asks as a member",
         Bx_Loop::DIRECT_ENDS,
         {{BX_DIRECT_KEYWORD, "Count"}, {BX_DIRECT_ANSWERED, ""}},
         {"7"},
         BX_FIELD_DONE,
         {"goingToDirect", "direct Options Bend/Exit/<Count>", "returningFromDirect",
          "goingToValue", "run Count", "returningFromValue", "goingToDirect",
          "direct Options Bend/Exit/<Count>", "returningFromDirect"},
         {InputField::DIRECT_ONCE, InputField::DIRECT_ONCE},
         {"Count <5>: "},
         7},
        {"flag 2, 6: the next direct prompt is in mode 2",
         Bx_Loop::DIRECT_REPEATS,
         {{BX_DIRECT_KEYWORD, "Count"}, {BX_DIRECT_ANSWERED, ""}},
         {},
         BX_FIELD_DONE,
         {"goingToDirect", "direct Options Bend/<Count>", "returningFromDirect", "goingToDirect",
          "direct Options Bend/<Count>", "returningFromDirect", "goingToValue", "run Count",
          "returningFromValue"},
         {InputField::DIRECT_ONCE, InputField::DIRECT_KEEP},
         {},
         5},
        {"flag 1, -2: a plain keyword prompt in the same pass",
         Bx_Loop::DIRECT_ENDS,
         {{BX_DIRECT_DROP, ""}},
         {"b", "e"},
         BX_FIELD_DONE,
         {"goingToDirect", "direct Options Bend/Exit/<Count>", "returningFromDirect",
          "goingToValue", "run Bend", "returningFromValue", "goingToValue", "returningFromValue"},
         {InputField::DIRECT_ONCE},
         {"Options Bend/Exit/<Count>", "Options Bend/Exit/<Count>: "},
         5},
        // The prompt of the same pass was built without the exit keyword; the next offers it.
        {"flag 2, -2: the member prompts itself again",
         Bx_Loop::DIRECT_REPEATS,
         {{BX_DIRECT_DROP, ""}},
         {"", "8", "e"},
         BX_FIELD_DONE,
         {"goingToDirect", "direct Options Bend/<Count>", "returningFromDirect", "goingToValue",
          "run Count", "returningFromValue", "goingToValue", "returningFromValue"},
         {InputField::DIRECT_ONCE},
         {"Options Bend/<Count>", "Count <5>: ", "Options Bend/Exit/<Count>: "},
         8},
        {"0 cancels",
         Bx_Loop::DIRECT_ENDS,
         {{BX_FIELD_CANCELLED, ""}},
         {},
         BX_FIELD_CANCELLED,
         {"goingToDirect", "direct Options Bend/Exit/<Count>"},
         {InputField::DIRECT_ONCE},
         {},
         5},
        {"flag 1, a number: the loop goes on",
         Bx_Loop::DIRECT_ENDS,
         {{kAsk, ""}, {kAsk, ""}},
         {"7", "e"},
         BX_FIELD_DONE,
         {"goingToDirect", "direct Options Bend/Exit/<Count>", "returningFromDirect",
          "goingToValue", "run Count", "returningFromValue", "goingToDirect",
          "direct Options Bend/Exit/<Count>", "returningFromDirect", "goingToValue",
          "returningFromValue"},
         {InputField::DIRECT_ONCE, InputField::DIRECT_ONCE},
         {"Options Bend/Exit/<Count><5>: ", "Options Bend/Exit/<Count><7>: "},
         7},
        // The member is not run after a number; it ends the loop by 5.
        {"flag 2, numbers: no second prompt of the member",
         Bx_Loop::DIRECT_REPEATS,
         {{kAsk, ""}, {kAsk, ""}, {BX_DIRECT_ANSWERED, ""}},
         {"7", "8"},
         BX_FIELD_DONE,
         {"goingToDirect", "direct Options Bend/<Count>", "returningFromDirect", "goingToDirect",
          "direct Options Bend/<Count>", "returningFromDirect", "goingToDirect",
          "direct Options Bend/<Count>", "returningFromDirect", "goingToValue", "run Count",
          "returningFromValue"},
         {InputField::DIRECT_ONCE, InputField::DIRECT_ONCE, InputField::DIRECT_ONCE},
         {"Options Bend/<Count><5>: ", "Options Bend/<Count><7>: "},
         8},
        // The loop's keyword typed at the integer's prompt runs that member.
        {"flag 1, the loop's keyword at the member's prompt",
         Bx_Loop::DIRECT_ENDS,
         {{kAsk, ""}, {BX_DIRECT_ANSWERED, ""}},
         {"b"},
         BX_FIELD_DONE,
         {"goingToDirect", "direct Options Bend/Exit/<Count>", "returningFromDirect",
          "goingToValue", "run Bend", "returningFromValue", "goingToDirect",
          "direct Options Bend/Exit/<Count>", "returningFromDirect"},
         {InputField::DIRECT_ONCE, InputField::DIRECT_ONCE},
         {"Options Bend/Exit/<Count><5>: "},
         5},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        korvsim::reset();
        for (const char* a : r.answers)
            korvsim::pushAnswers({a});
        Strings log;
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        LoggedLoop loop("Options", "OPTS", log);
        cmd.setNext(loop);
        LoggedMember bend("Bend", log);
        ScriptedInt count("Count", log);
        loop.add(bend, Bx_Str());
        loop.addDirect(count, Bx_Str(), r.flag);
        for (const auto& s : r.script)
            count.script.push_back(s);
        EXPECT_EQ(cmd.getUserInput(0), r.result);
        EXPECT_EQ(log, r.log);
        // DIRECT_KEEP appears in one case: the prompt after a repeating member's own keyword was
        // typed. After a number the next direct prompt is in DIRECT_ONCE again, even with
        // DIRECT_REPEATS.
        EXPECT_EQ(count.modes, r.modes);
        // In the BX_DIRECT_DROP rows the first prompt lacks the closing ": ", because the text
        // prepared for the direct prompt is used again in the same pass. The next pass builds its
        // own text, with the ending and, for DIRECT_REPEATS, with the exit keyword back in it.
        EXPECT_EQ(promptTexts(), r.prompts);
        EXPECT_EQ(count.value(), r.count);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
        // A repeating member hides the exit keyword; a dropped one is direct no more.
        const bool dropped = r.script.front().first == BX_DIRECT_DROP;
        EXPECT_EQ(count.keywordsSeen, r.flag == Bx_Loop::DIRECT_REPEATS ? "Bend Count _Bend Count"
                                                                        : "Bend Count Exit _Bend "
                                                                          "Count Exit");
        EXPECT_EQ(loop.directMember(), dropped ? nullptr : &count);
        if (dropped || r.flag == Bx_Loop::DIRECT_ENDS) {
            EXPECT_EQ(count.directMode(), InputField::NOT_DIRECT);
        } else {
            EXPECT_NE(count.directMode(), InputField::NOT_DIRECT);
        }
        // Dropping the direct role leaves the default alone: Count is still the member that an
        // empty answer chooses.
        EXPECT_EQ(count.isDefaultField(), 1);
    }
}

// A word that is no keyword, handed back by the direct integer, is refused with 4:3.
TEST_F(LoopField, UnknownAnswerOfADirectInteger) {
    Strings log;
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Loop loop("Options", "OPTS");
    cmd.setNext(loop);
    Bx_Member bend("Bend");
    ScriptedInt count("Count", log);
    loop.add(bend, Bx_Str());
    loop.addDirect(count, Bx_Str(), Bx_Loop::DIRECT_ENDS);
    // The first entry imitates an integer that hands back a typed word as if it were a keyword of
    // the loop. The second ends the loop, so the two recorded modes prove that the refused word
    // led to a new direct prompt.
    count.script = {{BX_FIELD_DONE, "Zigzag"}, {BX_DIRECT_ANSWERED, ""}};
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_TRUE(shows(message(3)));
    // A mistyped word is the user's error and gets a message only; it must not be reported as a
    // programming error.
    EXPECT_TRUE(asserts().empty());
    EXPECT_EQ(count.modes.size(), 2u);
}

// The direct member's own-keyword result never leaves the loop: ">>" in a re-entered loop that
// forwardCB refuses ends it with a field result.
TEST_F(LoopField, OwnKeywordResultStaysInTheLoop) {
    Strings log;
    Bx_Command cmd("CMD", BX_BIDIR_CLI);
    LoggedLoop loop("Options", "OPTS", log);
    cmd.setNext(loop);
    Bx_Member bend("Bend");
    ScriptedInt count("Count", log);
    loop.add(bend, Bx_Str());
    loop.addDirect(count, Bx_Str(), Bx_Loop::DIRECT_REPEATS);
    loop.forward = BX_FIELD_CANCELLED;
    count.script = {{BX_DIRECT_KEYWORD, "Count"}, {BX_DIRECT_KEYWORD, ">>"}};
    // The loop is called directly with 1 for fwdAllowed, which stands for a loop entered again
    // from a later field. The last direct prompt gives BX_DIRECT_KEYWORD, and returning that code
    // unchanged would hand the caller something that is not a field result.
    EXPECT_EQ(loop.getUserInput(1), BX_FIELD_DONE);
    EXPECT_TRUE(count.script.empty());
    EXPECT_EQ(log.back(), "forward");
}

TEST_F(LoopField, DirectRealMember) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Loop loop("Size", "SIZE");
    cmd.setNext(loop);
    Bx_Real width("Width", "Width", 0.5, 100.0, 2.0, Bx_Real::BX_ZERO_REFUSED);
    Bx_Real depth("Depth", "Depth", 0.5, 100.0, 1.0, Bx_Real::BX_ZERO_REFUSED);
    loop.addDirect(width, Bx_Str(), Bx_Loop::DIRECT_ENDS);
    loop.add(depth, Bx_Str());
    // The answer 7.5 is typed at the loop's prompt and goes straight to Width, which is not asked
    // separately. "d" then opens Depth, 3 answers it and "e" ends the loop. That makes four
    // prompts, with Depth's own as the third.
    korvsim::pushAnswers({"7.5", "d", "3", "e"});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_DOUBLE_EQ(width.value(), 7.5);
    EXPECT_DOUBLE_EQ(depth.value(), 3.0);
    EXPECT_EQ(width.isDefaultField(), 1);
    EXPECT_EQ(depth.isDefaultField(), 0);
    ASSERT_EQ(korvsim::prompts().size(), 4u);
    // rfind with position 0 can match only at the start, so this tests a prefix. The way Width's
    // value is printed after the last "<" is left open.
    EXPECT_EQ(korvsim::prompts()[0].prompt.rfind("Size Depth/Exit/<Width><", 0), 0u)
        << korvsim::prompts()[0].prompt;
    EXPECT_EQ(korvsim::prompts()[2].prompt, "Depth <1.0000>: ");
}

// A direct point set of minimum 0 ends the loop on Enter at the loop's prompt.
TEST_F(LoopField, DirectPointSetEndsOnEnter) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Loop loop("Outline", "OUTLINE");
    cmd.setNext(loop);
    Bx_Member bend("Bend");
    Bx_LocationSet points("Point", "Points", 0, 10);
    loop.add(bend, Bx_Str());
    loop.addDirect(points, Bx_Str(), Bx_Loop::DIRECT_ENDS);
    korvsim::pushAnswers({""});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(promptTexts(), (Strings{"Outline Bend/Exit/<Points>: "}));
    EXPECT_EQ(korvsim::pendingAnswers(), 0u);
}

// The host hands back keywords of up to 132 characters; the answer buffer holds them.
TEST_F(LoopField, LongestKeywordTheHostGives) {
    // One capital and 131 small letters make exactly 132 characters, the upper limit of what the
    // host returns.
    const std::string longest = "A" + std::string(131, 'x');
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Loop loop("Options", "OPTS");
    cmd.setNext(loop);
    Bx_Member other(Bx_Str(longest.c_str()));
    loop.add(other, Bx_Str());
    korvsim::pushAnswers({longest.c_str(), ""});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    // Enter at the second prompt chose the exit member, so value() gives its label and no longer
    // the long keyword.
    EXPECT_STREQ(loop.value().data(), loop.exitMember()->label().data());
    EXPECT_EQ(korvsim::prompts().size(), 2u);
}

} // namespace

namespace {

// Arguments that run out switch LISP input off, so a repeating direct member cannot keep the
// loop asking for ever; the exhausted script then cancels.
TEST_F(LoopField, RepeatingDirectMemberEndsWhenLispArgumentsRunOut) {
    int result = -1, count = -1;
    // The single argument 3 answers the direct prompt. The loop then goes on without an exit
    // keyword, so running out cannot take the exit as it does for a loop with plain members. It
    // asks at the command line instead, finds no queued answer and is cancelled, while Count keeps
    // the 3.
    bxfield::asLisp("(FTEST 3)", [&] {
        Bx_Command::kdsBegin();
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_Loop loop("Options", "OPTS");
        cmd.setNext(loop);
        Bx_Member bend("Bend");
        Bx_Int countField("Count", "Count", 1, 10, 5);
        loop.add(bend, Bx_Str());
        loop.addDirect(countField, Bx_Str(), Bx_Loop::DIRECT_REPEATS);
        result = cmd.getUserInput(0);
        count = countField.value();
        Bx_Command::kdsEnd();
    });
    EXPECT_EQ(result, BX_FIELD_CANCELLED);
    EXPECT_EQ(count, 3);
    // A recorded prompt shows that the loop did change over to interactive input and was not
    // cancelled while still reading arguments.
    EXPECT_FALSE(korvsim::prompts().empty());
}

} // namespace
