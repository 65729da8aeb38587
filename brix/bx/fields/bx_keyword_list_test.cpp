/*
 * Drives the keyword list field through whole commands against a simulated host, checking what it
 * prompts, which child it runs and what value it ends with. A typical test links a list into a
 * command, adds children, queues typed answers and then calls getUserInput; the answers must be
 * queued first, because the prompts consume them during that call. The fakes for the list, its
 * members and its direct child write to one shared log, so the relative order of callbacks and
 * child runs can be compared as a single sequence. The simulated host's state outlives a command,
 * so table-driven tests that prompt reset it before each row.
 */
#include "bx_keyword_list.h"

#include "bx_command.h"
#include "bx_field_testkit.h"
#include "bx_integer_field.h"
#include "bx_member.h"
#include "bx_real_field.h"

#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using bxfield::FieldTest;
using bxfield::promptTexts;
using Strings = std::vector<std::string>;

// A binding to a host text variable.
class HostText : public Bx_SystemVariable {
public:
    explicit HostText(const char* name) : Bx_SystemVariable(Bx_Str(name), 0) {}
    // Gives 0, the same result getText gives on failure. The other non-text accessors do likewise,
    // so this binding can pass a value on only as text.
    int getLong(long&) override { return 0; }
    int getPoint(KvGePoint3d&) override { return 0; }
    int getText(Bx_Str& out) override {
        resbuf rb{};
        // A variable of another type counts as a failure too: the union member read below is
        // meaningful only when the host reports a string.
        if (kds_getvar(name().data(), &rb) != KV_NORM || rb.restype != KV_T_STR)
            return 0;
        // The string is handed over before it is freed. In the reverse order out would be filled
        // from released memory.
        out.setFromUserInput(rb.resval.rstring);
        std::free(rb.resval.rstring);
        return 1;
    }
    int getReal(double&) override { return 0; }
    int getShort(short&) override { return 0; }
    int setLong(long) override { return 0; }
    int setPoint(const KvGePoint3d&) override { return 0; }
    int setText(const Bx_Str& value) override {
        // Counted before the host is called, so an attempt that the host refuses is counted as
        // well.
        ++writes;
        resbuf rb{};
        rb.restype = KV_T_STR;
        // The buffer still belongs to value; rb only points at it for the length of the kds_setvar
        // call, so nothing is freed here.
        rb.resval.rstring = value.data();
        return kds_setvar(name().data(), &rb) == KV_NORM ? 1 : 0;
    }
    int setReal(double) override { return 0; }
    int setShort(int) override { return 0; }
    int getMinReal(double&) override { return 0; }
    int getMinShort(short&) override { return 0; }
    int getMaxReal(double&) override { return 0; }
    int getMaxShort(short&) override { return 0; }
    // Lets a test tell "never written" from "written with the text it already had", which the
    // variable's content alone cannot show.
    int writes = 0;
};

// A child that logs its prompts and answers the owner's direct prompt from a queue: each entry
// is the result and the keyword it leaves in chosen.
class DirectProbe : public InputField {
public:
    DirectProbe(const char* label, Strings& log)
        : InputField(Bx_Str(label), Bx_Str(label), Bx_Str()), mLog(log) {}

    // Stands in for the child's own prompt: it records what the list passed in, then replays the
    // next queued answer without asking the host anything.
    int keyWordPrompt(Bx_Str keywords, Bx_Str prompt, Bx_Str& chosen) override {
        mLog.push_back(std::string("direct ") + prompt.data());
        // Captured during the call because the mode is back to NOT_DIRECT once the list has
        // finished, so a check made afterwards could not see it.
        modeInside = directMode();
        keywordsSeen = keywords.data();
        // Running out of answers cancels. This also guards front(), which is undefined on an empty
        // deque, and ends the command if the list asks directly more often than the test planned.
        if (answers.empty())
            return BX_FIELD_CANCELLED;
        // The structured binding holds a copy of the entry, so result and keyword stay usable
        // after pop_front destroys the original.
        auto [result, keyword] = answers.front();
        answers.pop_front();
        chosen = keyword.c_str();
        return result;
    }
    std::deque<std::pair<int, std::string>> answers;
    DirectMode modeInside = NOT_DIRECT;
    std::string keywordsSeen;

protected:
    // Reached when the list runs the probe as its chosen child. The "prompt" entry tells this
    // apart from the "direct" entry of keyWordPrompt, and the host's answer queue is left
    // untouched.
    int commandLinePrompt(int) override {
        mLog.push_back(std::string("prompt ") + label().data());
        return BX_FIELD_DONE;
    }

private:
    // A reference to the test's own vector, which must outlive the probe. The tests declare the
    // log first, so it is destroyed last.
    Strings& mLog;
};

// A member that logs being run.
class LoggedMember : public Bx_Member {
public:
    LoggedMember(const char* label, Strings& log) : Bx_Member(Bx_Str(label)), mLog(log) {}
    int enterFieldCB() override {
        mLog.push_back(std::string("run ") + label().data());
        return BX_FIELD_DONE;
    }

private:
    Strings& mLog;
};

// A list whose callbacks log and answer from settable results.
class LoggedList : public Bx_ListEx {
public:
    LoggedList(const char* prompt, Strings& log)
        : Bx_ListEx(Bx_Str(prompt), Bx_Str(prompt)), mLog(log) {}
    // Each callback logs its own name and then returns a result. Setting the matching field to
    // BX_FIELD_CANCELLED makes the list see a refusal at that point.
    int goingToValueCB() override { return note("goingToValue", goingToValue); }
    int returningFromValueCB() override { return note("returningFromValue", BX_FIELD_DONE); }
    int goingToDirectPromptCB() override { return note("goingToDirect", goingToDirect); }
    int returningFromDirectPromptCB() override {
        return note("returningFromDirect", returningFromDirect);
    }
    // Returns nothing, so unlike the callbacks that go through note it cannot stop the list.
    void valueSetByUserCB() override { mLog.push_back("setByUser"); }
    int goingToValue = BX_FIELD_DONE;
    int goingToDirect = BX_FIELD_DONE;
    int returningFromDirect = BX_FIELD_DONE;

private:
    // Logs before returning, so a callback that refuses still leaves its entry and a test can see
    // exactly how far the list got.
    int note(const char* what, int result) {
        mLog.push_back(what);
        return result;
    }
    Strings& mLog;
};

class ListField : public FieldTest {
protected:
    static std::string message(int n) { return cat(4, n) + "\n"; }
    // An error is shown as catalog text 1 followed directly by the specific text, with a single
    // newline after both.
    static std::string error(int n) { return cat(4, 1) + cat(4, n) + "\n"; }
    // Copies the labels into plain strings so they can be compared with a literal list. The index
    // is handed back only when the caller passes a pointer.
    static Strings labelsOf(Bx_ListEx& list, int* index = nullptr) {
        Bx_StrBx_GdlistNonvirtual labels;
        // Neither a position in a list nor the -1 expected for an empty one, so an index that
        // getKwdLabels failed to set would stand out.
        int at = -7;
        list.getKwdLabels(labels, at);
        if (index)
            *index = at;
        Strings out;
        Bx_StrBx_GdlistNonvirtualIterator it(labels);
        // The iterator starts in front of the first label and is advanced before each use; it
        // yields null past the last one, which ends the loop.
        while (Bx_Str* s = ++it)
            out.push_back(s->data());
        return out;
    }
    // Compares the whole recorded text, so the expected string must match the asserted expression
    // character for character.
    static bool sawAssert(const std::string& text) {
        for (const auto& a : asserts())
            if (a == text)
                return true;
        return false;
    }
};

// --- Adding ----------------------------------------------------------------------------------

TEST_F(ListField, AddOrderAndDuplicates) {
    struct Row {
        const char* name;
        int alphabetize;
        // Runs parallel to results: the child at position i must give the result at position i.
        Strings added;
        std::vector<int> results;
        Strings order;
    };
    // The last two rows differ in where the scan stops. With Arc and Line present, "arc" meets Arc
    // first, matches it without regard to case and is refused. With Line and Arc present, a second
    // "Arc" meets Line first, which is larger and not equal, so the child is added and the list
    // holds Arc twice.
    const Row rows[] = {
        {"sorted", 1, {"Line", "Arc", "Circle"}, {1, 1, 1}, {"Arc", "Circle", "Line"}},
        {"in the order added", 0, {"Line", "Arc", "Circle"}, {1, 1, 1}, {"Line", "Arc", "Circle"}},
        {"sorted by the English keyword",
         1,
         {"Ligne _Line", "Cercle _Circle", "Arc _Arc"},
         {1, 1, 1},
         {"Arc _Arc", "Cercle _Circle", "Ligne _Line"}},
        {"a duplicate in another case", 1, {"LINE", "Arc", "line"}, {1, 1, 0}, {"Arc", "LINE"}},
        {"a duplicate English keyword under another local one",
         1,
         {"Ligne _Line", "Linie _Line"},
         {1, 0},
         {"Ligne _Line"}},
        {"unsorted: the duplicate is the first child at or above it",
         0,
         {"Arc", "Line", "arc"},
         {1, 1, 0},
         {"Arc", "Line"}},
        // Only the first child at or above the new keyword is compared.
        {"unsorted: a duplicate behind a larger keyword gets in",
         0,
         {"Line", "Arc", "Arc"},
         {1, 1, 1},
         {"Line", "Arc", "Arc"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Bx_ListEx list("Shape", "SHAPE");
        list.setAlphabetizeKeywords(r.alphabetize);
        // Held by pointer so that growing the vector does not move a member: the list goes on
        // referring to the objects it was given.
        std::vector<std::unique_ptr<Bx_Member>> members;
        for (size_t i = 0; i < r.added.size(); ++i) {
            members.push_back(std::make_unique<Bx_Member>(Bx_Str(r.added[i].c_str())));
            // With a null keyword label the child is listed under the label it was built with.
            EXPECT_EQ(list.add(*members.back(), Bx_Str()), r.results[i]) << r.added[i];
        }
        EXPECT_EQ(labelsOf(list), r.order);
        // The first child added is the value.
        EXPECT_STREQ(list.value().data(), r.added[0].c_str());
    }
}

TEST_F(ListField, AddTakesTheKeywordLabelAndReportsSameAbbreviations) {
    Bx_ListEx list("Shape", "SHAPE");
    Bx_Member circle("CIRCLE"), cone("CONE");
    // The second argument replaces the keyword label, so a member built as "CIRCLE" is listed as
    // "Circle".
    EXPECT_EQ(list.add(circle, "Circle"), 1);
    EXPECT_STREQ(circle.kwdLabel().data(), "Circle");
    // "Cone" shares the abbreviation "C": reported, yet added.
    EXPECT_EQ(list.add(cone, "Cone"), 1);
    EXPECT_TRUE(sawAssert("! sameKwdLabelAbbrev(field, **tmp_field)"));
    EXPECT_EQ(labelsOf(list), (Strings{"Circle", "Cone"}));
}

TEST_F(ListField, RefusedChildNeverBecomesTheValue) {
    Bx_ListEx list("Shape", "SHAPE");
    // "LINE" differs from "Line" only in case, which is enough for add to treat it as a duplicate.
    Bx_Member arc("Arc"), line("Line"), again("LINE");
    ASSERT_EQ(list.add(arc, Bx_Str()), 1);
    ASSERT_EQ(list.add(line, Bx_Str()), 1);
    // Removing the value when no child matches the (empty) default leaves no value.
    ASSERT_EQ(list.remove(arc), 1);
    ASSERT_TRUE(list.value().isNull());
    // The list has children but no value here, so a value assigned before the duplicate check
    // would show up as "LINE" in the next line.
    EXPECT_EQ(list.add(again, Bx_Str()), 0);
    EXPECT_TRUE(list.value().isNull());
    // The next child the list takes is the value.
    EXPECT_EQ(list.add(arc, Bx_Str()), 1);
    EXPECT_STREQ(list.value().data(), "Arc");
}

TEST_F(ListField, ChildrenJoinTheListsCommand) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_ListEx linked("Shape", "SHAPE"), loose("Kind", "KIND");
    // Linked before its child is added, so the list already has a command to pass on. The other
    // list is never linked, and its child stays without a command and cannot be found through cmd.
    cmd.setNext(linked);
    Bx_Member arc("Arc"), line("Line");
    linked.add(arc, Bx_Str());
    loose.add(line, Bx_Str());
    EXPECT_EQ(cmd.find("Arc"), &arc);
    EXPECT_EQ(arc.command(), &cmd);
    EXPECT_EQ(cmd.find("Line"), nullptr);
    EXPECT_EQ(line.command(), nullptr);
}

TEST_F(ListField, DefaultDirectAndBackupRoles) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_ListEx list("Shape", "SHAPE");
    cmd.setNext(list);
    Bx_Member arc("Arc"), line("Line"), back("Back"), other("Other");
    Bx_Int count("Count", "Count", 1, 10, 5);
    list.add(arc, Bx_Str());
    // addDefault changes two things at once: the default label and the current value, which until
    // now was Arc as the first child added.
    EXPECT_EQ(list.addDefault(line, Bx_Str()), 1);
    EXPECT_STREQ(list.defaultLabel().data(), "Line");
    EXPECT_STREQ(list.value().data(), "Line");
    EXPECT_EQ(list.addDirect(count, Bx_Str()), 1);
    EXPECT_EQ(list.directChild(), &count);
    // The direct child is the value; the default label stays.
    EXPECT_STREQ(list.defaultLabel().data(), "Line");
    // A backup child takes over the default label from Line. A list accepts one backup child; the
    // second is refused and not added at all, as the failed find below shows.
    EXPECT_EQ(list.addBackup(back, "Back _Back"), 1);
    EXPECT_STREQ(list.defaultLabel().data(), "Back _Back");
    EXPECT_EQ(list.addBackup(other, Bx_Str()), 0);
    EXPECT_EQ(list.find("Other"), nullptr);

    EXPECT_EQ(list.setDefault("Arc"), 1);
    EXPECT_STREQ(list.defaultLabel().data(), "Arc");
    // An unknown keyword is reported with 0 and leaves the earlier default in place. setValue
    // below treats the current value the same way.
    EXPECT_EQ(list.setDefault("Circle"), 0);
    EXPECT_STREQ(list.defaultLabel().data(), "Arc");
    // find compares compare labels: the English keyword without its abbreviation.
    EXPECT_EQ(list.find("Zurueck _Back"), &back);
    // The lookup is case-sensitive, unlike the duplicate check in add: "back" finds nothing
    // although the child's English keyword is "Back".
    EXPECT_EQ(list.find("back"), nullptr);
    EXPECT_EQ(list.setValue("Count"), 1);
    EXPECT_STREQ(list.value().data(), "Count");
    EXPECT_EQ(list.setValue("Circle"), 0);
    EXPECT_STREQ(list.value().data(), "Count");
}

// --- Value, labels, removal ------------------------------------------------------------------

TEST_F(ListField, ValueSettlesTheDefaultLazily) {
    // Shared by both inner lists. The braces end the first list before the second takes the same
    // members.
    Bx_Member arc("Arc"), circle("Circle"), line("Line");
    {
        // The default is given before any child exists, so it can be matched only later. Arc is
        // added first, yet value() gives Circle once that child is there.
        Bx_ListEx list("Shape", "SHAPE", "Circle", Bx_Str());
        list.add(arc, Bx_Str());
        list.add(circle, Bx_Str());
        list.add(line, Bx_Str());
        EXPECT_STREQ(list.value().data(), "Circle");
        EXPECT_STREQ(list.equation().data(), "SHAPE = Circle");
        // Once the user chose, the default no longer decides.
        list.setValue("Line");
        EXPECT_STREQ(list.value().data(), "Line");
    }
    {
        Bx_ListEx list("Shape", "SHAPE", "Ellipse", Bx_Str());
        list.add(arc, Bx_Str());
        list.add(circle, Bx_Str());
        list.add(line, Bx_Str());
        // A default that names no child leaves the last child current.
        EXPECT_STREQ(list.value().data(), "Line");
    }
    Bx_ListEx empty("Shape", "SHAPE", "Arc", Bx_Str());
    // A default with no children to match leaves the value null; the default's text is not
    // returned in its place.
    EXPECT_TRUE(empty.value().isNull());
}

TEST_F(ListField, KeywordLabelsForADialog) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_ListEx list("Shape", "SHAPE");
    cmd.setNext(list);
    Bx_Member arc("Arc"), circle("Circle"), line("Line");
    list.add(arc, "Arc _Arc");
    list.addDefault(circle, "Circle _Circle");
    list.add(line, "Line _Line");

    Bx_StrBx_GdlistNonvirtual labels;
    // The collection is handed over with an entry already in it. A count of 3 rather than 4
    // afterwards shows that getKwdLabels replaces the content instead of appending to it.
    labels.append(Bx_Str("stale"));
    int index = -7;
    list.getKwdLabels(labels, index);
    EXPECT_EQ(labels.entries(), 3);
    // The position of the current value in list order: Arc is 0, Circle is 1, Line is 2.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(labelsOf(list), (Strings{"Arc _Arc", "Circle _Circle", "Line _Line"}));

    Bx_ListEx none("Kind", "KIND");
    EXPECT_TRUE(labelsOf(none, &index).empty());
    // An empty list has no current child, which is reported as -1.
    EXPECT_EQ(index, -1);
}

TEST_F(ListField, RemoveAndReplace) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_ListEx list("Shape", "SHAPE");
    cmd.setNext(list);
    Bx_Member arc("Arc"), circle("Circle"), line("Line"), stranger("Stranger");
    Bx_Member ellipse("Ellipse"), spline("Spline"), box("Box");
    Bx_Int count("Count", "Count", 1, 10, 5);
    list.add(arc, Bx_Str());
    list.addDefault(circle, Bx_Str());
    list.addDirect(count, Bx_Str());
    list.add(line, Bx_Str());

    // Removing a field that is not in the list changes nothing and returns 0, but it also records
    // an assert.
    EXPECT_EQ(list.remove(stranger), 0);
    EXPECT_FALSE(asserts().empty());
    // The direct child (also the value) leaves; the value falls back to the default.
    EXPECT_EQ(list.remove(count), 1);
    EXPECT_EQ(list.directChild(), nullptr);
    EXPECT_STREQ(list.value().data(), "Circle");
    // The default child leaves: the first remaining child's keyword is the default.
    EXPECT_EQ(list.remove(circle), 1);
    EXPECT_STREQ(list.defaultLabel().data(), "Arc");
    EXPECT_STREQ(list.value().data(), "Arc");
    EXPECT_EQ(labelsOf(list), (Strings{"Arc", "Line"}));

    // Replacing the default child makes the new child the default and the value.
    EXPECT_EQ(list.replace("Arc", ellipse, 0, Bx_Str()), 1);
    EXPECT_STREQ(list.defaultLabel().data(), "Ellipse");
    EXPECT_STREQ(list.value().data(), "Ellipse");
    // Replacing another child is a plain add.
    EXPECT_EQ(list.replace("Line", spline, 0, Bx_Str()), 1);
    EXPECT_STREQ(list.value().data(), "Ellipse");
    EXPECT_EQ(labelsOf(list), (Strings{"Ellipse", "Spline"}));
    // Replacing with direct set makes the new child direct.
    EXPECT_EQ(list.replace("Spline", count, 1, Bx_Str()), 1);
    EXPECT_EQ(list.directChild(), &count);
    EXPECT_STREQ(list.value().data(), "Count");
    // A keyword that names no child.
    EXPECT_EQ(list.replace("Line", box, 0, Bx_Str()), 0);
    EXPECT_EQ(list.find("Box"), nullptr);
}

TEST_F(ListField, TreeValidityReachesTheChildren) {
    Bx_ListEx list("Shape", "SHAPE");
    Bx_Member arc("Arc"), after("After");
    Bx_Int count("Count", "Count", 1, 10, 5);
    list.add(arc, Bx_Str());
    list.add(count, Bx_Str());
    list.setNext(after);
    // One call clears three fields: both children of the list and the field linked after it.
    list.setTreeValidity(0);
    EXPECT_EQ(arc.valid(), 0);
    EXPECT_EQ(count.valid(), 0);
    EXPECT_EQ(after.valid(), 0);
    // A list whose flag already has the value changes nothing below it.
    count.setValidity(1);
    list.setTreeValidity(0);
    EXPECT_EQ(count.valid(), 1);
}

// --- The prompt ------------------------------------------------------------------------------

TEST_F(ListField, PromptText) {
    enum Setup {
        Defaults,
        AppendPrompt,
        PromptOnly,
        NoBrackets,
        Obsolete,
        Opposite,
        DirectDefault,
        DirectAppended
    };
    struct Row {
        const char* name;
        Setup setup;
        const char* prompt;
        // Null when the row checks the prompt text only.
        const char* keywords;
    };
    // In the prompt the default goes last, while the keyword string keeps it in sorted order:
    // Circle follows Line in the first and Arc in the second. The keyword string holds the local
    // keywords, then an underscore and the English ones, which are the same here. A direct integer
    // puts its own Largest and Smallest in front of both halves.
    const Row rows[] = {
        {"defaults", Defaults, "Shape Arc/Line/<Circle>: ", "Arc Circle Line _Arc Circle Line"},
        {"appended prompt", AppendPrompt, "Arc/Line/<Circle> Shape: ", nullptr},
        {"prompt text only", PromptOnly, "Shape: ", nullptr},
        {"default without brackets", NoBrackets, "Shape Arc/Line/Circle: ", nullptr},
        // An obsolete child is not shown, yet its keyword stays in the list.
        {"obsolete child", Obsolete, "Shape Arc/<Circle>: ", "Arc Circle Line _Arc Circle Line"},
        {"opposite value as default", Opposite, "Shape Yes/<No>: ", "No Yes _No Yes"},
        // The direct child adds its own default and ": ".
        {"direct default", DirectDefault, "Shape Arc/Line/<Count><5>: ",
         " Largest Smallest Arc Count Line _Largest Smallest Arc Count Line "},
        {"direct default, appended prompt", DirectAppended,
         "Arc/Line/<Count> Shape <5>: ", nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        korvsim::reset();
        // A single cancel ends the command after its first prompt, which is all these rows
        // examine.
        korvsim::pushAnswers({"^C"});
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_ListEx list("Shape", "SHAPE");
        cmd.setNext(list);
        Bx_Member arc("Arc"), circle("Circle"), line("Line"), yes("Yes"), no("No");
        Bx_Int count("Count", "Count", 1, 10, 5);
        if (r.setup == Opposite) {
            // Yes is added as the default and is therefore the current value; the prompt then
            // offers No in the brackets.
            list.setOppositeValueAsDefault(1);
            list.addDefault(yes, Bx_Str());
            list.add(no, Bx_Str());
        } else if (r.setup == DirectDefault || r.setup == DirectAppended) {
            list.add(arc, Bx_Str());
            // The list was given no default of its own, so the direct child is the one shown in
            // brackets.
            list.addDirect(count, Bx_Str());
            list.add(line, Bx_Str());
            list.setAppendPrompt(r.setup == DirectAppended);
        } else {
            list.add(arc, Bx_Str());
            list.addDefault(circle, Bx_Str());
            list.add(line, Bx_Str());
            list.setAppendPrompt(r.setup == AppendPrompt);
            if (r.setup == PromptOnly)
                list.setSkipListFlag(Bx_ListEx::BX_PROMPT_ONLY);
            list.setBracketDefault(r.setup != NoBrackets);
            // The child is marked after it was added; the flag still affects the prompt built
            // later.
            if (r.setup == Obsolete)
                line.setObsolete();
        }
        EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_CANCELLED);
        // Fatal on failure, because the following checks index the first prompt.
        ASSERT_EQ(korvsim::prompts().size(), 1u);
        EXPECT_EQ(korvsim::prompts()[0].prompt, r.prompt);
        if (r.keywords) {
            EXPECT_EQ(korvsim::prompts()[0].keywords, r.keywords);
        }
        EXPECT_TRUE(shows(message(45)));
    }
}

TEST_F(ListField, Answers) {
    struct Row {
        const char* name;
        // Consumed one per prompt, so the number of entries is also the number of prompts
        // expected.
        std::vector<const char*> answers;
        bool promptOnly;
        int result;
        const char* value; // afterwards, null when unchanged
        Strings log;
        std::string shown; // in the transcript
    };
    // Cancel and host error end with the same result and an empty log, so only the transcript
    // tells them apart. In the two navigation rows the first answer leads to a message and a
    // second prompt; the callbacks appear once, since the navigation keyword chooses no child.
    const Row rows[] = {
        {"a keyword runs its child",
         {"l"},
         false,
         BX_FIELD_DONE,
         "Line",
         {"setByUser", "goingToValue", "run Line", "returningFromValue"},
         ""},
        {"Enter runs the default child",
         {""},
         false,
         BX_FIELD_DONE,
         "Circle",
         {"setByUser", "goingToValue", "run Circle", "returningFromValue"},
         ""},
        {"an obsolete child's keyword can be typed",
         {"Obsolete"},
         false,
         BX_FIELD_DONE,
         "Obsolete",
         {"setByUser", "goingToValue", "run Obsolete", "returningFromValue"},
         ""},
        {"Enter at a prompt without the list cancels",
         {""},
         true,
         BX_FIELD_CANCELLED,
         nullptr,
         {},
         ""},
        {"cancel", {"^C"}, false, BX_FIELD_CANCELLED, nullptr, {}, message(45)},
        {"host error", {"^E"}, false, BX_FIELD_CANCELLED, nullptr, {}, error(3)},
        {"\">>\" with nothing to go to",
         {">>", "a"},
         false,
         BX_FIELD_DONE,
         "Arc",
         {"setByUser", "goingToValue", "run Arc", "returningFromValue"},
         message(87)},
        {"\"<<\" at the first field",
         {"<<", "a"},
         false,
         BX_FIELD_DONE,
         "Arc",
         {"setByUser", "goingToValue", "run Arc", "returningFromValue"},
         message(88)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        korvsim::reset();
        // Rows search the transcript for their own message, so text left by an earlier row must
        // not be there to satisfy the search.
        korvsim::clearTranscript();
        for (const char* a : r.answers)
            korvsim::pushAnswers({a});
        Strings log;
        // Makes "<<" and ">>" answers the list understands; the two navigation rows depend on it.
        Bx_Command cmd("CMD", BX_BIDIR_CLI);
        LoggedList list("Shape", log);
        cmd.setNext(list);
        LoggedMember arc("Arc", log), circle("Circle", log), line("Line", log),
            obsolete("Obsolete", log);
        list.add(arc, Bx_Str());
        list.addDefault(circle, Bx_Str());
        list.add(line, Bx_Str());
        list.add(obsolete, Bx_Str());
        obsolete.setObsolete();
        if (r.promptOnly)
            list.setSkipListFlag(Bx_ListEx::BX_PROMPT_ONLY);
        EXPECT_EQ(cmd.getUserInput(0), r.result);
        // Circle is the value from the start because it was added as the default. A row that
        // chooses nothing must leave it so.
        EXPECT_STREQ(list.value().data(), r.value ? r.value : "Circle");
        EXPECT_EQ(log, r.log);
        if (!r.shown.empty()) {
            EXPECT_TRUE(shows(r.shown)) << korvsim::transcript();
        }
        // An answer left over means that the list asked fewer times than the row expects.
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
    }
}

TEST_F(ListField, ChosenChildsResultAndValueCallback) {
    Strings log;
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    LoggedList list("Shape", log);
    cmd.setNext(list);
    Bx_Member arc("Arc");
    Bx_Int count("Count", "Count", 1, 10, 5);
    list.add(arc, Bx_Str());
    list.add(count, Bx_Str());
    // The chosen integer asks; cancelling it is the list's result.
    korvsim::pushAnswers({"c", "^C"});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_CANCELLED);
    EXPECT_EQ(promptTexts(), (Strings{"Shape Count/<Arc>: ", "Count <5>: "}));
    EXPECT_EQ(count.parent(), &list);
    // goingToValueCB can refuse the child.
    korvsim::reset();
    log.clear();
    list.goingToValue = BX_FIELD_CANCELLED;
    korvsim::pushAnswers({"c"});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_CANCELLED);
    EXPECT_EQ(korvsim::prompts().size(), 1u);
    // The user's choice is reported before goingToValueCB can refuse it. After the refusal Count
    // is not asked, and returningFromValueCB is not called.
    EXPECT_EQ(log, (Strings{"setByUser", "goingToValue"}));
}

TEST_F(ListField, BackupChildAndBackingUp) {
    Strings log;
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_Int first("Rows", "Rows", 1, 10, 2);
    Bx_ListEx list("Shape", "SHAPE");
    cmd.setNext(first);
    first.setNext(list);
    LoggedMember arc("Arc", log), back("Back", log);
    list.add(arc, Bx_Str());
    list.addBackup(back, Bx_Str());
    // Without navigation services "<<" is no keyword, but the backup child's is: the rows are
    // asked again, then the list.
    korvsim::pushAnswers({"3", "Back", "4", "a"});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(promptTexts(),
              (Strings{"Rows <2>: ", "Shape Arc/<Back>: ", "Rows <3>: ", "Shape Arc/<Back>: "}));
    EXPECT_EQ(first.value(), 4);
    EXPECT_STREQ(list.value().data(), "Arc");
    // The backup child's keyword only steers the command backwards: its own enterFieldCB does not
    // run.
    EXPECT_EQ(log, (Strings{"run Arc"}));
}

TEST_F(ListField, ForwardRerunsTheChosenChild) {
    Bx_Command cmd("CMD", BX_BIDIR_CLI);
    Bx_ListEx list("Shape", "SHAPE");
    Bx_Int after("After", "After", 1, 10, 2);
    cmd.setNext(list);
    list.setNext(after);
    Bx_Member arc("Arc");
    Bx_Int count("Count", "Count", 1, 10, 5);
    list.add(arc, Bx_Str());
    list.add(count, Bx_Str());
    // "<<" at the field after the list asks the list again with forward allowed: ">>" then
    // goes on at once.
    korvsim::pushAnswers({"c", "6", "<<", ">>", "7"});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    // On the second pass Count is the bracketed default, since it was chosen on the first. It is
    // not prompted again and keeps 6. After still offers 2, because "<<" gave it no value.
    EXPECT_EQ(promptTexts(), (Strings{"Shape Count/<Arc>: ", "Count <5>: ", "After <2>: ",
                                      "Shape Arc/<Count>: ", "After <2>: "}));
    EXPECT_EQ(count.value(), 6);
    EXPECT_EQ(after.value(), 7);
}

TEST_F(ListField, AdvancedOptions) {
    Bx_Command cmd("CMD", BX_ADV_OPTIONS);
    Bx_Int spacing("Spacing", "Spacing", 1, 100, 10);
    cmd.setAdvanced(spacing);
    Bx_ListEx list("Shape", "SHAPE");
    cmd.setNext(list);
    Bx_Member arc("Arc"), line("Line");
    list.add(arc, Bx_Str());
    list.add(line, Bx_Str());
    korvsim::pushAnswers({"??", "12", "l"});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(promptTexts(),
              (Strings{"Shape Line/<Arc>: ", "Spacing <10>: ", "Shape Line/<Arc>: "}));
    EXPECT_EQ(korvsim::prompts()[0].keywords, "?? Arc Line _?? Arc Line");
    EXPECT_EQ(spacing.value(), 12);
    EXPECT_STREQ(list.value().data(), "Line");
}

TEST_F(ListField, FromLispArguments) {
    Strings log;
    int result = -1;
    // Filled inside the lambda, because the list is gone once it returns. It stays empty if the
    // lambda is not run, so the final comparison would fail.
    std::string value;
    // The arguments take the place of typed answers and are consumed in chain order: "Line" goes
    // to the list and 3 to the integer after it. No answers are queued for the host.
    bxfield::asLisp("(FTEST \"Line\" 3)", [&] {
        Bx_Command::kdsBegin();
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_ListEx list("Shape", "SHAPE");
        Bx_Int count("Count", "Count", 1, 10, 5);
        cmd.setNext(list);
        list.setNext(count);
        Bx_Member arc("Arc"), line("Line");
        list.add(arc, Bx_Str());
        list.add(line, Bx_Str());
        result = cmd.getUserInput(0);
        value = list.value().data();
        EXPECT_EQ(count.value(), 3);
        Bx_Command::kdsEnd();
    });
    EXPECT_EQ(result, BX_FIELD_DONE);
    EXPECT_EQ(value, "Line");
}

// --- The direct child ------------------------------------------------------------------------

TEST_F(ListField, DirectChildResults) {
    struct Row {
        const char* name;
        // Copied into the probe's queue. Each pair is the result of the direct prompt and the
        // keyword left in chosen.
        std::vector<std::pair<int, std::string>> direct;
        std::vector<const char*> answers; // at the plain keyword prompt
        int result;
        const char* value;
        Strings log;
        bool stillDirect;
    };
    // The result decides how much of the normal path follows. An answer taken by the child ends
    // the list at once, with no value callbacks. A keyword goes through the same callbacks as one
    // typed at the list's prompt. After a drop the list asks the host itself. A cancel returns
    // before returningFromDirectPromptCB is called.
    const Row rows[] = {
        {"5: the child took the answer",
         {{BX_DIRECT_ANSWERED, ""}},
         {},
         BX_FIELD_DONE,
         "Probe",
         {"goingToDirect", "direct Shape Arc/<Probe>", "returningFromDirect"},
         true},
        {"6: one of the list's keywords",
         {{BX_DIRECT_KEYWORD, "Arc"}},
         {},
         BX_FIELD_DONE,
         "Arc",
         {"goingToDirect", "direct Shape Arc/<Probe>", "returningFromDirect", "setByUser",
          "goingToValue", "run Arc", "returningFromValue"},
         true},
        {"done with the child's own keyword",
         {{BX_FIELD_DONE, "Probe"}},
         {},
         BX_FIELD_DONE,
         "Probe",
         {"goingToDirect", "direct Shape Arc/<Probe>", "returningFromDirect", "setByUser",
          "goingToValue", "prompt Probe", "returningFromValue"},
         true},
        {"-2: a plain keyword prompt in the same pass",
         {{BX_DIRECT_DROP, ""}},
         {"a"},
         BX_FIELD_DONE,
         "Arc",
         {"goingToDirect", "direct Shape Arc/<Probe>", "returningFromDirect", "setByUser",
          "goingToValue", "run Arc", "returningFromValue"},
         false},
        {"0 cancels",
         {{BX_FIELD_CANCELLED, ""}},
         {},
         BX_FIELD_CANCELLED,
         "Probe",
         {"goingToDirect", "direct Shape Arc/<Probe>"},
         true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        korvsim::reset();
        for (const char* a : r.answers)
            korvsim::pushAnswers({a});
        Strings log;
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        LoggedList list("Shape", log);
        cmd.setNext(list);
        LoggedMember arc("Arc", log);
        DirectProbe probe("Probe", log);
        list.add(arc, Bx_Str());
        list.addDirect(probe, Bx_Str());
        for (const auto& d : r.direct)
            probe.answers.push_back(d);
        EXPECT_EQ(cmd.getUserInput(0), r.result);
        EXPECT_STREQ(list.value().data(), r.value);
        EXPECT_EQ(log, r.log);
        EXPECT_EQ(probe.modeInside, InputField::DIRECT_ONCE);
        // The direct mode lasts for the one prompt only, whatever the result was.
        EXPECT_EQ(probe.directMode(), InputField::NOT_DIRECT);
        // The child receives the keywords of the whole list, its own included, in the same two
        // halves the host gets.
        EXPECT_EQ(probe.keywordsSeen, "Arc Probe _Arc Probe");
        // Only a drop takes the direct role away; after a cancel the child still has it for the
        // next run.
        EXPECT_EQ(list.directChild() != nullptr, r.stillDirect);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
    }
}

TEST_F(ListField, DroppedDirectChildStaysDropped) {
    Strings log;
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_ListEx list("Shape", "SHAPE");
    cmd.setNext(list);
    Bx_Member arc("Arc");
    DirectProbe probe("Probe", log);
    list.add(arc, Bx_Str());
    list.addDirect(probe, Bx_Str());
    // One answer for two runs: if the list asked the probe directly again, the empty queue would
    // cancel the second run.
    probe.answers.push_back({BX_DIRECT_DROP, ""});
    // Both runs answer with Enter, which picks the default. That is still the probe, now run as an
    // ordinary child.
    korvsim::pushAnswers({"", ""});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    // Asked directly once; then two plain keyword prompts, the first with the text built for
    // the direct child.
    EXPECT_EQ(log, (Strings{"direct Shape Arc/<Probe>", "prompt Probe", "prompt Probe"}));
    EXPECT_EQ(promptTexts(), (Strings{"Shape Arc/<Probe>", "Shape Arc/<Probe>: "}));
}

TEST_F(ListField, DirectPromptCallbacksCanCancel) {
    for (int which : {0, 1}) {
        korvsim::reset();
        Strings log;
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        LoggedList list("Shape", log);
        cmd.setNext(list);
        Bx_Member arc("Arc");
        DirectProbe probe("Probe", log);
        list.add(arc, Bx_Str());
        list.addDirect(probe, Bx_Str());
        probe.answers.push_back({BX_FIELD_DONE, "Probe"});
        (which ? list.returningFromDirect : list.goingToDirect) = BX_FIELD_CANCELLED;
        EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_CANCELLED) << which;
        // Shows on which side of the direct prompt the cancel fell: the queued answer is still
        // there when goingToDirectPromptCB refuses, and used up when returningFromDirectPromptCB
        // does.
        EXPECT_EQ(probe.answers.size(), which ? 0u : 1u);
    }
}

TEST_F(ListField, NumberTypedForADirectInteger) {
    struct Row {
        const char* name;
        std::vector<const char*> answers;
        const char* value;
        int count;
        Strings prompts;
    };
    // The range is 1 to 10, so 70 is rejected and the same combined prompt appears again for the
    // 8. Choosing Arc leaves the integer at its initial 5.
    const Row rows[] = {
        // The integer takes the number and asks nothing more when the list runs it.
        {"a number", {"7"}, "Count", 7, {"Shape Arc/<Count><5>: "}},
        {"Enter takes the integer's default", {""}, "Count", 5, {"Shape Arc/<Count><5>: "}},
        {"out of range, then a number",
         {"70", "8"},
         "Count",
         8,
         {"Shape Arc/<Count><5>: ", "Shape Arc/<Count><5>: "}},
        {"the list's keyword", {"a"}, "Arc", 5, {"Shape Arc/<Count><5>: "}},
        // The integer's own keyword: the list runs it and it asks.
        {"the integer's keyword",
         {"c", "9"},
         "Count",
         9,
         {"Shape Arc/<Count><5>: ", "Count <5>: "}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        korvsim::reset();
        for (const char* a : r.answers)
            korvsim::pushAnswers({a});
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_ListEx list("Shape", "SHAPE");
        cmd.setNext(list);
        Bx_Member arc("Arc");
        Bx_Int count("Count", "Count", 1, 10, 5);
        list.add(arc, Bx_Str());
        list.addDirect(count, Bx_Str());
        EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
        EXPECT_STREQ(list.value().data(), r.value);
        EXPECT_EQ(count.value(), r.count);
        EXPECT_EQ(promptTexts(), r.prompts);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
    }
}

TEST_F(ListField, DirectIntegerNotTheDefaultIsChosenByKeyword) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    // An explicit default takes precedence over the direct child in the brackets. Count is then
    // offered as a plain keyword, without its <5>, and asks for its number in a prompt of its own.
    Bx_ListEx list("Shape", "SHAPE", "Arc", Bx_Str());
    cmd.setNext(list);
    Bx_Member arc("Arc");
    Bx_Int count("Count", "Count", 1, 10, 5);
    list.add(arc, Bx_Str());
    list.addDirect(count, Bx_Str());
    korvsim::pushAnswers({"c", "4"});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(promptTexts(), (Strings{"Shape Count/<Arc>: ", "Count <5>: "}));
    EXPECT_EQ(count.isDefaultField(), 0);
    EXPECT_EQ(count.value(), 4);
}

// --- Binding ---------------------------------------------------------------------------------

TEST_F(ListField, BoundDefaultAndWriteBack) {
    struct Row {
        const char* name;
        const char* answer;
        int result;
        const char* written; // null: nothing written
    };
    const Row rows[] = {
        {"a keyword", "l", BX_FIELD_DONE, "Line _Line"},
        {"Enter takes the variable's child", "", BX_FIELD_DONE, "Circle _Circle"},
        {"cancel writes nothing", "^C", BX_FIELD_CANCELLED, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        korvsim::reset();
        korvsim::defineSysVar("BXSHAPE", KV_T_STR, false);
        // Must be set before the list is built, because the default label is read from the
        // variable during construction. The text has no English part, so writing back "Circle
        // _Circle" is visible as a change even when Enter keeps the same child.
        korvsim::setSysVarStr("BXSHAPE", "Circle");
        korvsim::pushAnswers({r.answer});
        HostText variable("BXSHAPE");
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_ListEx list("Shape", "SHAPE", variable, Bx_Str());
        EXPECT_STREQ(list.defaultLabel().data(), "Circle");
        cmd.setNext(list);
        Bx_Member arc("Arc"), circle("Circle"), line("Line");
        list.add(arc, "Arc _Arc");
        list.add(circle, "Circle _Circle");
        list.add(line, "Line _Line");
        EXPECT_STREQ(list.value().data(), "Circle");
        EXPECT_EQ(cmd.getUserInput(0), r.result);
        EXPECT_EQ(promptTexts(), (Strings{"Shape Arc/Line/<Circle>: "}));
        EXPECT_EQ(korvsim::sysVarStr("BXSHAPE"), r.written ? r.written : "Circle");
        // A completed prompt writes exactly once, and a cancelled one does not write at all.
        EXPECT_EQ(variable.writes, r.written ? 1 : 0);
    }
}

TEST_F(ListField, BoundWithoutADefaultLabelReadsTheVariable) {
    korvsim::defineSysVar("BXSHAPE", KV_T_STR, false);
    HostText variable("BXSHAPE");
    // Empty at construction: the list reads the variable whenever its value is asked.
    Bx_ListEx list("Shape", "SHAPE", variable, Bx_Str());
    Bx_Member arc("Arc"), circle("Circle"), line("Line");
    list.add(arc, Bx_Str());
    list.add(circle, Bx_Str());
    list.add(line, Bx_Str());
    // Changed after the children were added. The value follows from Arc to Circle with no call on
    // the list in between, so the variable is read anew each time.
    korvsim::setSysVarStr("BXSHAPE", "Arc");
    EXPECT_STREQ(list.value().data(), "Arc");
    korvsim::setSysVarStr("BXSHAPE", "Circle");
    EXPECT_STREQ(list.value().data(), "Circle");
    // An unregistered child still gives its own keyword label to the variable.
    list.setSystemVariable();
    EXPECT_EQ(korvsim::sysVarStr("BXSHAPE"), "Circle");
}

// A list whose children are registered with no command still shows its default.
TEST_F(ListField, UnregisteredChildrenShowTheirDefault) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_ListEx list("Kind", "KIND");
    Bx_Member overwrite("Overwrite _Overwrite"), append("Append _Append");
    list.add(overwrite, Bx_Str());
    list.addDefault(append, Bx_Str());
    // Gives the list a command to work with but does not enter it or its children among the
    // command's fields, as the count of 1 below confirms.
    list.advancedOptionCommand(cmd);
    korvsim::pushAnswers({""});
    // Called on the list itself, since the command has no link through which it would reach it.
    EXPECT_EQ(list.getUserInput(0), BX_FIELD_DONE);
    // The prompt shows just the local half of each keyword, while value() below keeps the full
    // "Append _Append".
    EXPECT_EQ(promptTexts(), (Strings{"Kind Overwrite/<Append>: "}));
    EXPECT_STREQ(list.value().data(), "Append _Append");
    EXPECT_EQ(cmd.fields().entries(), 1); // the command alone
    EXPECT_TRUE(asserts().empty());
}

} // namespace

namespace {

// The host hands back keywords of up to 132 characters; the answer buffer holds them.
TEST_F(ListField, LongestKeywordTheHostGives) {
    // One letter plus 131 more makes exactly 132 characters.
    const std::string longest = "A" + std::string(131, 'x');
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_ListEx list("Shape", "SHAPE");
    cmd.setNext(list);
    Bx_Member arc("Arc"), other(Bx_Str(longest.c_str()));
    list.add(arc, Bx_Str());
    list.add(other, Bx_Str());
    korvsim::pushAnswers({longest.c_str()});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    // Compares the whole text, so losing even the last character on the way through the answer
    // buffer would fail here.
    EXPECT_EQ(list.value().data(), longest);
}

} // namespace

namespace {

// A real child is told whether it is the default, like an integer; as the direct default it
// takes a number typed at the list's prompt.
TEST_F(ListField, RealChildren) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_ListEx list("Size", "SIZE");
    cmd.setNext(list);
    Bx_Real width("Width", "Width", 0.5, 100.0, 2.0, Bx_Real::BX_ZERO_REFUSED);
    Bx_Real depth("Depth", "Depth", 0.5, 100.0, 1.0, Bx_Real::BX_ZERO_REFUSED);
    // The first child added and also the direct one, with no default set on the list, so Width is
    // the bracketed default.
    list.addDirect(width, Bx_Str());
    list.add(depth, Bx_Str());
    // Within 0.5 to 100, so the list's own prompt accepts it for Width. The prompt count of 1
    // below shows that Width does not ask again.
    korvsim::pushAnswers({"7.5"});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(width.isDefaultField(), 1);
    EXPECT_EQ(depth.isDefaultField(), 0);
    EXPECT_DOUBLE_EQ(width.value(), 7.5);
    ASSERT_EQ(korvsim::prompts().size(), 1u);
    // rfind with start position 0 tests for a prefix. The rest of the prompt, where the real child
    // adds its own text, is left open.
    EXPECT_EQ(korvsim::prompts()[0].prompt.rfind("Size Depth/<Width>", 0), 0u)
        << korvsim::prompts()[0].prompt;
    EXPECT_STREQ(list.value().data(), "Width");
}

} // namespace
