/*
 * Runs a point-set input field against a simulated command line and checks what it stores, asks,
 * draws and reports. Typical tests queue typed answers in the simulator, attach a probe field to a
 * command and run it, then compare the field's value with the recorded prompts, transcript,
 * vectors on the screen and assertion log. The probe's hooks record what the field hands back and
 * decide whether a point is accepted, ends the prompt or is undone. Simulator state outlives a
 * single field or command, so the table-driven tests that use it reset it at the start of each
 * case, before queueing answers.
 */
#include "bx_location_set.h"

#include "bx_command.h"
#include "bx_drag_control.h"
#include "bx_field_testkit.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using bxfield::FieldTest;
using Strings = std::vector<std::string>;
using Style = Bx_LocationSet::RubberbandFlag;

// A point set whose hooks log and answer as the test says, and whose prompts a test can call.
class ProbeSet : public Bx_ViewLocationSet {
public:
    // The label set here is what the owner's prompt gives back as the chosen keyword when the user
    // enters a point, so the KeywordPrompt table must spell it the same way.
    ProbeSet(int minAmount, int maxAmount, Style style = Bx_LocationSet::NO_RUBBERBAND)
        : Bx_ViewLocationSet(Bx_Str("Point"), Bx_Str("PTS"), minAmount, maxAmount) {
        setRubberbandFlag(style);
        setKwdLabel("Points _Points");
    }

    // Counts the vectors on the screen before it answers, which shows whether the line to a
    // candidate point is already drawn while the point is still undecided. Refusal compares x and
    // y exactly and ignores z, so use whole coordinates in the refused set.
    int verifyCB(const KvGePoint3d& p) override {
        ++verified;
        onScreenAtVerify.push_back(korvsim::vectorsOnScreen());
        return refused.count({p.x, p.y}) ? 0 : 1;
    }
    int locationCB(const KvGePoint3d& p) override {
        located.push_back(p);
        return locationAnswer;
    }
    // The edit hook runs before the answer is returned, so a test can change the collected list
    // and then tell the field what to do with it. The point under undo is logged first, while the
    // list is still untouched.
    int undoLocationCB(const KvGePoint3d& last,
                       KvGePoint3dBx_GdlistNonvirtual& collected) override {
        undoLast.push_back(last);
        // Calling an empty std::function throws, so tests that set no edit hook rely on this
        // check.
        if (onUndo)
            onUndo(collected);
        return undoAnswer;
    }
    // Counts and then forwards to the view set, so the probe adds to the inherited behaviour and
    // does not replace it.
    void valueSetByUserCB() override {
        ++setByUser;
        Bx_ViewLocationSet::valueSetByUserCB();
    }

    using Bx_LocationSet::commandLinePrompt;
    using Bx_LocationSet::keyWordPrompt;

    std::set<std::pair<double, double>> refused; // x, y of world points verifyCB refuses
    int locationAnswer = BX_FIELD_DONE;
    int undoAnswer = Bx_LocationSet::UNDO_REMOVE_LAST;
    std::function<void(KvGePoint3dBx_GdlistNonvirtual&)> onUndo;
    int verified = 0;
    int setByUser = 0;
    // One entry per verifyCB call, in call order, refused points included.
    std::vector<size_t> onScreenAtVerify;
    std::vector<KvGePoint3d> located, undoLast;
};

Strings xy(const KvGePoint3dBx_GdlistNonvirtual& points) {
    Strings out;
    KvGePoint3dBx_GdlistNonvirtualIterator it(points);
    // The iterator starts before the first item, so it must be advanced before it is read; a null
    // pointer ends the loop.
    while (KvGePoint3d* p = ++it)
        out.push_back(std::to_string(static_cast<int>(p->x)) + "," +
                      std::to_string(static_cast<int>(p->y)) + "," +
                      std::to_string(static_cast<int>(p->z)));
    return out;
}

class LocationSet : public FieldTest {
protected:
    // The checks come before the base TearDown so that they see the state the test body left
    // behind. Commands and fields local to the test are already destroyed at this point.
    void TearDown() override {
        // The rubber rectangle's temporary point and its set go with the drag control.
        EXPECT_EQ(korvsim::liveSelectionSets(), 0u);
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        FieldTest::TearDown();
    }
    // The helpers down to tooFew build the exact transcript text from the message catalog, prefix
    // and line end included, so an expectation does not depend on the wording of the messages.
    static std::string warning(const std::string& text) { return cat(4, 2) + text + "\n"; }
    static std::string error(int n) { return cat(4, 1) + cat(4, n) + "\n"; }
    // Chooses the singular or plural word separately for the two numbers. For tooFew(2, 1) the
    // pieces are message 50, "2", message 55, message 51, "1" and message 54.
    static std::string tooFew(int minimum, int count) {
        return warning(cat(4, 50) + std::to_string(minimum) + cat(4, minimum == 1 ? 54 : 55) +
                       cat(4, 51) + std::to_string(count) + cat(4, count == 1 ? 54 : 55));
    }
    // The fragments appear in the transcript in this order.
    static bool showsInOrder(const Strings& fragments) {
        // The search position moves past each match, so one piece of the transcript cannot satisfy
        // two fragments and a fragment that occurs too early does not count. An empty list gives
        // true, which is why cases without expected text can use the same check.
        size_t at = 0;
        for (const auto& f : fragments) {
            at = korvsim::transcript().find(f, at);
            if (at == std::string::npos)
                return false;
            at += f.size();
        }
        return true;
    }
    // Puts the begin and end calls around the command's input. The result is kept in a local so
    // that the end call runs before it is returned.
    static int run(Bx_Command& cmd) {
        Bx_Command::kdsBegin();
        int r = cmd.getUserInput(0);
        Bx_Command::kdsEnd();
        return r;
    }
};

// --- Construction and settings ---------------------------------------------------------------

TEST_F(LocationSet, LimitsAreCorrected) {
    struct Row {
        int minArg, maxArg, min, max;
        size_t asserts;
    };
    // A negative minimum becomes 0, a maximum below 1 becomes 1, and a maximum below the minimum
    // is raised to it. Each correction asserts once: {-1, -1} needs two and ends as 0 and 1, {3,
    // 1} needs one and ends as 3 and 3, and {2, 5} needs none.
    for (const Row& r : {Row{0, 0, 0, 1, 1}, Row{-2, 3, 0, 3, 1}, Row{3, 1, 3, 3, 1},
                         Row{-1, -1, 0, 1, 2}, Row{2, 5, 2, 5, 0}}) {
        // Cleared for each row so that the count below belongs to this row's constructor alone.
        asserts().clear();
        Bx_LocationSet f("P", "P", r.minArg, r.maxArg);
        EXPECT_EQ(f.minAmount(), r.min) << r.minArg << " " << r.maxArg;
        EXPECT_EQ(f.maxAmount(), r.max) << r.minArg << " " << r.maxArg;
        EXPECT_EQ(asserts().size(), r.asserts) << r.minArg << " " << r.maxArg;
    }

    Bx_LocationSet f("P", "P", 0, 3);
    // A result of 2 says that the other limit had to move as well: a minimum of 5 pulls the
    // maximum up from 3 to 5. Below, a maximum of 2 pulls the minimum down from 3. A result of 1
    // means that the other limit stayed where it was.
    EXPECT_EQ(f.setMinAmount(5), 2);
    EXPECT_EQ(f.minAmount(), 5);
    EXPECT_EQ(f.maxAmount(), 5);
    Bx_LocationSet g("P", "P", 3, 4);
    EXPECT_EQ(g.setMaxAmount(2), 2);
    EXPECT_EQ(g.minAmount(), 2);
    EXPECT_EQ(g.maxAmount(), 2);
    EXPECT_EQ(g.setMaxAmount(6), 1);
    EXPECT_EQ(g.setMinAmount(1), 1);
}

TEST_F(LocationSet, ValueCopiesAndTheEmptySet) {
    // Counts valueSetCB, so the test can show that a refused setValue does not notify: the count
    // is still 0 after two refusals and 1 after the first accepted list.
    class Counting : public Bx_LocationSet {
    public:
        Counting() : Bx_LocationSet(Bx_Str("P"), Bx_Str("P"), 1, 2) {}
        void valueSetCB() override { ++set; }
        int set = 0;
    };
    Counting f;
    // An empty set gives the origin and says so.
    KvGePoint3d first(5, 5, 5);
    // The argument starts at 5,5,5, so the comparison with the origin proves that it is written
    // even though the call returns 0.
    EXPECT_EQ(f.firstValue(first), 0);
    EXPECT_EQ(first, KvGePoint3d::kOrigin);
    EXPECT_EQ(f.firstValue(), KvGePoint3d::kOrigin);

    KvGePoint3dBx_GdlistNonvirtual points;
    EXPECT_EQ(f.setValue(points), 0); // below the minimum
    points.append(KvGePoint3d(1, 2, 3));
    points.append(KvGePoint3d(4, 5, 6));
    points.append(KvGePoint3d(7, 8, 9));
    EXPECT_EQ(f.setValue(points), 0); // above the maximum
    EXPECT_EQ(f.set, 0);
    EXPECT_FALSE(f.valueIsSet());
    // Detaching hands the item over to the caller, who must delete it. This brings the list from
    // three points down to the maximum of two.
    delete points.detachTail();
    EXPECT_EQ(f.setValue(points), 1);
    EXPECT_EQ(f.set, 1);
    EXPECT_TRUE(f.valueIsSet());
    // Emptying the caller's list before reading the field shows that setValue stored its own
    // copies of the points.
    points.clear();
    EXPECT_EQ(xy(f.value()), (Strings{"1,2,3", "4,5,6"}));
    EXPECT_EQ(f.firstValue(first), 1);
    EXPECT_EQ(first, KvGePoint3d(1, 2, 3));
    // Onto itself: kept.
    EXPECT_EQ(f.setValue(f.value()), 1);
    EXPECT_EQ(xy(f.value()), (Strings{"1,2,3", "4,5,6"}));

    Bx_StrBx_GdlistNonvirtual prompts;
    prompts.append(Bx_Str("First"));
    // One text for a field that takes up to two points is turned down with -2; two texts are
    // accepted. A change to the maximum in a test therefore needs a matching list of texts.
    EXPECT_EQ(f.setAutoPrompts(prompts), -2);
    prompts.append(Bx_Str("Second"));
    EXPECT_EQ(f.setAutoPrompts(prompts), 1);

    Bx_LocationSet copy(f);
    // The source is emptied first, so the copy can pass only if it holds points of its own.
    f.emptyLocationSet();
    EXPECT_EQ(xy(copy.value()), (Strings{"1,2,3", "4,5,6"}));
    EXPECT_TRUE(f.value().isEmpty());
    Bx_LocationSet assigned("Q", "Q", 0, 1);
    // Assignment brings the limits along with the points: the target was built with a maximum of 1
    // and ends with 2, which it needs to hold both points.
    assigned = copy;
    EXPECT_EQ(assigned.maxAmount(), 2);
    EXPECT_EQ(xy(assigned.value()), (Strings{"1,2,3", "4,5,6"}));
    EXPECT_TRUE(Bx_ViewLocationSet::desc().isKindOf(Bx_LocationSet::desc()));
    EXPECT_TRUE(copy.isKindOf(InputField::desc()));
}

// --- Empty answers ---------------------------------------------------------------------------

enum Input { Interactive, Lisp };

TEST_F(LocationSet, EmptyAnswers) {
    // One row serves both kinds of input: interactive rows use answers and leave call null, LISP
    // rows use call and leave answers empty.
    struct Case {
        const char* name;
        int minAmount, maxAmount;
        Input input;
        const char* call;
        std::vector<const char*> answers;
        int result;
        Strings value;
        Strings shown; // in this order
        bool quiet;    // no warning and no error at all
    };
    // Enter with too few points warns and asks on, keeping what was entered: with a minimum of 2,
    // the answers "1,1", Enter, "2,2", Enter end with both points. The same shortage from LISP
    // warns and then ends with error 4. Enter at the very first prompt is different: it gives 0
    // with a minimum of 1 and 1 with a minimum of 0, without any message.
    const Case cases[] = {
        {"first point, minimum 1", 1, 3, Interactive, nullptr, {""}, 0, {}, {}, true},
        {"first point, minimum 0", 0, 3, Interactive, nullptr, {""}, 1, {}, {}, true},
        {"after enough points", 1, 3, Interactive, nullptr, {"1,1", ""}, 1, {"1,1,0"}, {}, true},
        {"one point short",
         2,
         3,
         Interactive,
         nullptr,
         {"1,1", "", "2,2", ""},
         1,
         {"1,1,0", "2,2,0"},
         {tooFew(2, 1)},
         false},
        {"two points short",
         4,
         5,
         Interactive,
         nullptr,
         {"1,1", "2,2", "", "^C"},
         0,
         {},
         {tooFew(4, 2), "*Cancel*\n" + cat(4, 45) + "\n"},
         false},
        {"the maximum ends the prompt",
         1,
         1,
         Interactive,
         nullptr,
         {"3,4"},
         1,
         {"3,4,0"},
         {},
         true},
        {"LISP, no argument, minimum 1", 1, 3, Lisp, "(FTEST nil)", {}, 0, {}, {error(46)}, false},
        {"LISP, no argument, minimum 0", 0, 3, Lisp, "(FTEST nil)", {}, 1, {}, {}, true},
        {"LISP, one point short",
         2,
         3,
         Lisp,
         "(FTEST '(1 1))",
         {},
         0,
         {},
         {tooFew(2, 1), error(4)},
         false},
        {"LISP, all points",
         2,
         2,
         Lisp,
         "(FTEST '(1 1) '(2 2 2))",
         {},
         1,
         {"1,1,0", "2,2,2"},
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset the quiet rows would find the warnings of earlier rows in the
        // transcript.
        korvsim::reset();
        for (const char* a : c.answers)
            korvsim::pushAnswers({a});
        // No row expects -1, so a body that was never run cannot pass by accident.
        int result = -1;
        Strings value;
        int set = -1;
        // The command and the field are built inside the lambda so that, for LISP rows, they live
        // within the simulated call. Results are copied to the outer variables because both
        // objects are gone when the lambda returns.
        auto body = [&] {
            Bx_Command cmd("CMD", BX_NO_SERVICES);
            ProbeSet f(c.minAmount, c.maxAmount);
            cmd.setNext(f);
            result = run(cmd);
            value = xy(f.value());
            set = f.valueIsSet();
        };
        if (c.input == Lisp)
            bxfield::asLisp(c.call, body);
        else
            body();
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(value, c.value);
        // Being set follows the result and not the number of points: Enter with a minimum of 0
        // leaves an empty value that still counts as set.
        EXPECT_EQ(set, c.result == BX_FIELD_DONE ? 1 : 0);
        EXPECT_TRUE(showsInOrder(c.shown)) << transcript();
        if (c.quiet) {
            EXPECT_FALSE(shows(cat(4, 1)) || shows(cat(4, 2))) << transcript();
        }
        // A leftover answer would mean that the field stopped asking earlier than the script
        // expects.
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
    }
}

// --- Prompts, LASTPOINT, coordinates ---------------------------------------------------------

TEST_F(LocationSet, AutoPromptsLastPointAndWorldCoordinates) {
    // Moves the user coordinate origin 10 along x, so that user and world values differ: the typed
    // "1,1" is stored as 11,1,0.
    const double origin[3] = {10, 0, 0};
    korvsim::setSysVarPoint("UCSORG", origin);
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    ProbeSet f(1, 3, Bx_LocationSet::RUBBER_LINE);
    Bx_StrBx_GdlistNonvirtual texts;
    for (const char* t : {"Corner", "Middle", "End"})
        texts.append(Bx_Str(t));
    ASSERT_EQ(f.setAutoPrompts(texts), 1);
    cmd.setNext(f);
    korvsim::pushAnswers({"1,1", "2,3", "4,4"});
    EXPECT_EQ(run(cmd), BX_FIELD_DONE);
    // No empty answer was needed after the third point.
    EXPECT_EQ(bxfield::promptTexts(), (Strings{"Corner: ", "Middle: ", "End: "}));
    EXPECT_EQ(xy(f.value()), (Strings{"11,1,0", "12,3,0", "14,4,0"}));
    EXPECT_EQ(f.located.size(), 3u);
    double last[3];
    korvsim::sysVarPoint("LASTPOINT", last);
    // LASTPOINT holds the typed 4,4,0, while the same point is stored in the field as 14,4,0.
    EXPECT_EQ(KvGePoint3d(last[0], last[1], last[2]), KvGePoint3d(4, 4, 0));
    // Rubber lines from the previous point, in user coordinates.
    const auto& p = korvsim::prompts();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_FALSE(p[0].hasBase);
    EXPECT_TRUE(p[2].hasBase);
    EXPECT_EQ(KvGePoint3d(p[2].base[0], p[2].base[1], p[2].base[2]), KvGePoint3d(2, 3, 0));
    // The callback comes once for the finished set, whereas locationCB came once for each of the
    // three points.
    EXPECT_EQ(f.setByUser, 1);
}

TEST_F(LocationSet, FirstPointBase) {
    // firstBase is compared only when firstHasBase is true; the zeros in the other rows are
    // fillers.
    struct Case {
        const char* name;
        Input input;
        Style style;
        int firstSetPoints; // -1: no first location set
        bool startPoint;
        bool firstHasBase;
        double firstBase[3];
        bool secondHasBase;
    };
    // The base of the first prompt is looked for in order: a first location set that holds a
    // point, then the start point, then none. The first row offers both and expects 7,8,0; with an
    // empty first set the start point -1,-1,0 is used. Attaching a filled first set also turns
    // style 0 into a rubber line for the second prompt.
    const Case cases[] = {
        {"from the first location set",
         Interactive,
         Bx_LocationSet::RUBBER_LINE,
         1,
         true,
         true,
         {7, 8, 0},
         true},
        {"style 0 with a first location set is a rubber line",
         Interactive,
         Bx_LocationSet::NO_RUBBERBAND,
         1,
         false,
         true,
         {7, 8, 0},
         true},
        {"an empty first location set, a start point",
         Interactive,
         Bx_LocationSet::RUBBER_LINE,
         0,
         true,
         true,
         {-1, -1, 0},
         true},
        {"an empty first location set, no start point",
         Interactive,
         Bx_LocationSet::RUBBER_LINE,
         0,
         false,
         false,
         {0, 0, 0},
         true},
        {"the start point",
         Interactive,
         Bx_LocationSet::RUBBER_LINE,
         -1,
         true,
         true,
         {-1, -1, 0},
         true},
        {"style 0 asks without a base",
         Interactive,
         Bx_LocationSet::NO_RUBBERBAND,
         -1,
         true,
         false,
         {0, 0, 0},
         false},
        {"from LISP no base", Lisp, Bx_LocationSet::RUBBER_LINE, -1, true, false, {0, 0, 0}, false},
        {"from LISP the first location set still counts",
         Lisp,
         Bx_LocationSet::RUBBER_LINE,
         1,
         false,
         true,
         {7, 8, 0},
         true},
        // The drag prompt reads no LISP argument: the rectangle becomes a rubber line.
        {"from LISP a rectangle is a rubber line",
         Lisp,
         Bx_LocationSet::RUBBER_BOX,
         1,
         false,
         true,
         {7, 8, 0},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korvsim::reset();
        asserts().clear();
        Strings value;
        auto body = [&] {
            Bx_Command cmd("CMD", BX_NO_SERVICES);
            // Declared before the field it is given to, so it is destroyed after that field.
            Bx_LocationSet base("Base", "BASE", 0, 2);
            // With 0 the set stays empty but is still attached below; with -1 it is not attached
            // at all. The two must stay distinct for the rows about an empty first set.
            if (c.firstSetPoints > 0) {
                KvGePoint3dBx_GdlistNonvirtual pts;
                pts.append(KvGePoint3d(7, 8, 0));
                base.setValue(pts);
            }
            ProbeSet f(2, 2, c.style);
            if (c.firstSetPoints >= 0)
                f.setFirstLocationSet(base);
            if (c.startPoint)
                f.setRubberbandStartPt(KvGePoint3d(-1, -1, 0));
            cmd.setNext(f);
            EXPECT_EQ(run(cmd), BX_FIELD_DONE);
            value = xy(f.value());
        };
        if (c.input == Lisp) {
            bxfield::asLisp("(FTEST '(1 1) '(2 2))", body);
        } else {
            korvsim::pushAnswers({"1,1", "2,2"});
            body();
        }
        EXPECT_EQ(value, (Strings{"1,1,0", "2,2,0"}));
        const auto& p = korvsim::prompts();
        if (c.input == Interactive) {
            ASSERT_EQ(p.size(), 2u);
            EXPECT_EQ(p[0].hasBase, c.firstHasBase);
            if (c.firstHasBase) {
                EXPECT_EQ(KvGePoint3d(p[0].base[0], p[0].base[1], p[0].base[2]),
                          KvGePoint3d(c.firstBase[0], c.firstBase[1], c.firstBase[2]));
            }
            EXPECT_EQ(p[1].hasBase, c.secondHasBase);
        }
        // No drag may have started, which is how the rectangle row shows that the style was
        // replaced when the input came from LISP.
        EXPECT_TRUE(korvsim::drags().empty());
        EXPECT_TRUE(asserts().empty());
    }
}

// --- Permanent lines -------------------------------------------------------------------------

TEST_F(LocationSet, LinesOfStylesThreeAndFour) {
    struct Case {
        const char* name;
        Style style;
        bool startPoint;
        std::vector<const char*> answers;
        int fwdAllowed; // -1: through the command, else the field's prompt called directly
        int result;
        Strings value;
        size_t shownAfter;  // vectors on the screen after the prompt
        size_t erasedAfter; // and after eraseLines
    };
    // Both styles draw a line to each new point while collecting. Style 3 leaves the lines on the
    // screen after a normal end until eraseLines is called, style 4 removes them when the prompt
    // ends, and cancelling or leaving removes them for both.
    const Style keep = Bx_LocationSet::KEEP_LINES;
    const Style temp = Bx_LocationSet::TEMPORARY_LINES;
    // The vector counts follow from the points: three points without a start point give two lines,
    // and two points with a start point also give two, the first running from -1,-1 to 0,0.
    // Undoing one of three points leaves one line. Undoing the first point takes its start line
    // away, and "2,2" then draws a new one, so the count is 1.
    const Case cases[] = {
        {"style 3 keeps its lines",
         keep,
         false,
         {"0,0", "1,0", "1,1", ""},
         -1,
         1,
         {"0,0,0", "1,0,0", "1,1,0"},
         2,
         0},
        {"style 3 keeps the start line",
         keep,
         true,
         {"0,0", "1,0", ""},
         -1,
         1,
         {"0,0,0", "1,0,0"},
         2,
         0},
        {"style 4 erases at the end",
         temp,
         true,
         {"0,0", "1,0", "1,1", ""},
         -1,
         1,
         {"0,0,0", "1,0,0", "1,1,0"},
         0,
         0},
        {"style 3 cancelled", keep, true, {"0,0", "1,0", "1,1", "^C"}, -1, 0, {}, 0, 0},
        {"style 4 cancelled", temp, false, {"0,0", "1,0", "1,1", "^C"}, -1, 0, {}, 0, 0},
        // Nowhere to go back to: the prompt starts again without the points.
        {"style 4 back", temp, false, {"0,0", "1,0", "1,1", "<<", ""}, -1, 1, {}, 0, 0},
        {"style 3 back", keep, true, {"0,0", "1,0", "1,1", "<<", ""}, -1, 1, {}, 0, 0},
        {"style 3 forward", keep, true, {"0,0", "1,0", ">>"}, 1, BX_FIELD_FORWARD, {}, 0, 0},
        {"style 3 undo",
         keep,
         false,
         {"0,0", "1,0", "1,1", "Undo", ""},
         -1,
         1,
         {"0,0,0", "1,0,0"},
         1,
         0},
        {"style 3 undo of the first point",
         keep,
         true,
         {"0,0", "Undo", "2,2", ""},
         -1,
         1,
         {"2,2,0"},
         1,
         0},
        {"style 4 undo to nothing",
         temp,
         true,
         {"0,0", "1,0", "Undo", "Undo", ""},
         -1,
         1,
         {},
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korvsim::reset();
        asserts().clear();
        for (const char* a : c.answers)
            korvsim::pushAnswers({a});
        // These services make the field offer "<<" and ">>", which the back and forward rows type.
        Bx_Command cmd("CMD", BX_BIDIR_CLI);
        ProbeSet f(0, 5, c.style);
        if (c.startPoint)
            f.setRubberbandStartPt(KvGePoint3d(-1, -1, 0));
        cmd.setNext(f);
        // Run through a command, ">>" with no next field is reported and the prompt continues.
        // Calling the field's own prompt with forward allowed is the way to see BX_FIELD_FORWARD
        // come back.
        const int result = c.fwdAllowed < 0 ? run(cmd) : f.commandLinePrompt(c.fwdAllowed);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(xy(f.value()), c.value);
        EXPECT_EQ(korvsim::vectorsOnScreen(), c.shownAfter);
        f.eraseLines();
        EXPECT_EQ(korvsim::vectorsOnScreen(), c.erasedAfter);
        // A second call draws nothing back.
        f.eraseLines();
        EXPECT_EQ(korvsim::vectorsOnScreen(), c.erasedAfter);
        EXPECT_TRUE(asserts().empty());
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
    }
}

TEST_F(LocationSet, LinesWhileCollecting) {
    // Style 4, three points: two lines between them while the fourth is asked.
    Bx_Command cmd("CMD", BX_BIDIR_CLI);
    ProbeSet f(0, 5, Bx_LocationSet::TEMPORARY_LINES);
    cmd.setNext(f);
    size_t atFourth = 0;
    int asked = 0;
    // The feeder runs when the prompt wants its next answer, which lets the test look at the
    // screen in the middle of collecting. It captures locals by reference and so has to be removed
    // before this function returns.
    korvsim::setAnswerFeeder([&](korvsim::Answer& a) {
        const char* script[] = {"0,0", "1,0", "1,1", "<<", ""};
        // asked counts the answers already given, so at 3 the three points are in and the fourth
        // is being requested.
        if (asked == 3)
            atFourth = korvsim::vectorsOnScreen();
        // Past the end of the script the feeder reports that it has no answer and does not read
        // beyond the array.
        if (asked >= 5)
            return false;
        a = korvsim::Answer::fromLine(script[asked++]);
        return true;
    });
    EXPECT_EQ(run(cmd), BX_FIELD_DONE);
    EXPECT_EQ(atFourth, 2u);
    EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
    korvsim::setAnswerFeeder(nullptr);
}

TEST_F(LocationSet, LinesOfTheLastPromptGoWhenItPromptsAgain) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    ProbeSet f(0, 5, Bx_LocationSet::KEEP_LINES);
    f.setRubberbandStartPt(KvGePoint3d(-1, -1, 0));
    cmd.setNext(f);
    korvsim::pushAnswers({"0,0", "1,0", ""});
    EXPECT_EQ(run(cmd), BX_FIELD_DONE);
    EXPECT_EQ(korvsim::vectorsOnScreen(), 2u);

    // The first point now comes from an owner's prompt: no start line is drawn for it, and
    // none may be erased for it later.
    korvsim::pushAnswers({"5,5"});
    Bx_Str chosen;
    EXPECT_EQ(f.keyWordPrompt(Bx_Str("Other _Other"), Bx_Str("Shape"), chosen), BX_FIELD_DONE);
    // The point 5,5 from the owner's prompt already counts as the first, so the command goes on
    // with the second, and the line from 5,5 to 6,5 is the only one drawn.
    korvsim::pushAnswers({"6,5", ""});
    EXPECT_EQ(run(cmd), BX_FIELD_DONE);
    EXPECT_EQ(xy(f.value()), (Strings{"5,5,0", "6,5,0"}));
    // The old lines went when the prompt started; the new set has one line.
    EXPECT_EQ(korvsim::vectorsOnScreen(), 1u);
    f.eraseLines();
    EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
}

TEST_F(LocationSet, RefusedPointsLeaveNoLine) {
    struct Case {
        const char* name;
        Style style;
        bool startPoint;
        std::vector<const char*> answers;
        std::vector<std::pair<double, double>> refused;
        Strings value;
        std::vector<size_t> atVerify; // vectors on the screen as each answer is verified
        size_t shownAfter;
    };
    const Style keep = Bx_LocationSet::KEEP_LINES;
    // The line to a candidate is drawn before verifyCB is asked and taken away on refusal. In the
    // first row the start line to 9,9 gives 1, the one to 0,0 again gives 1, and the line to 1,0
    // makes 2. Without a start point the first candidate has nothing to be joined to, hence the
    // leading 0 in the third row.
    const Case cases[] = {
        {"first point with a start line",
         keep,
         true,
         {"9,9", "0,0", "1,0", ""},
         {{9, 9}},
         {"0,0,0", "1,0,0"},
         {1, 1, 2},
         2},
        {"first point refused, then nothing", keep, true, {"9,9", ""}, {{9, 9}}, {}, {1}, 0},
        {"a later point",
         keep,
         false,
         {"0,0", "9,9", "1,0", ""},
         {{9, 9}},
         {"0,0,0", "1,0,0"},
         {0, 1, 1},
         1},
        {"style 4 later point",
         Bx_LocationSet::TEMPORARY_LINES,
         true,
         {"0,0", "9,9", ""},
         {{9, 9}},
         {"0,0,0"},
         {1, 2},
         0},
        {"style 1 draws nothing",
         Bx_LocationSet::RUBBER_LINE,
         true,
         {"9,9", "0,0", ""},
         {{9, 9}},
         {"0,0,0"},
         {0, 0},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korvsim::reset();
        for (const char* a : c.answers)
            korvsim::pushAnswers({a});
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        ProbeSet f(0, 5, c.style);
        for (const auto& r : c.refused)
            f.refused.insert(r);
        if (c.startPoint)
            f.setRubberbandStartPt(KvGePoint3d(-1, -1, 0));
        cmd.setNext(f);
        EXPECT_EQ(run(cmd), BX_FIELD_DONE);
        EXPECT_EQ(xy(f.value()), c.value);
        EXPECT_EQ(f.onScreenAtVerify, c.atVerify);
        EXPECT_EQ(korvsim::vectorsOnScreen(), c.shownAfter);
        f.eraseLines();
        EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
        // This message reports a line that could not be erased, so its absence shows that the
        // refused lines were removed properly.
        EXPECT_FALSE(shows(cat(4, 159)));
    }
}

TEST_F(LocationSet, LineDrawingFailures) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    ProbeSet f(0, 5, Bx_LocationSet::KEEP_LINES);
    f.setRubberbandStartPt(KvGePoint3d(-1, -1, 0));
    cmd.setNext(f);
    // The start line cannot be drawn: the answer is dropped and asked again.
    korvsim::pushAnswers({"0,0", "0,0", ""});
    korvsim::failNextDraws(1);
    EXPECT_EQ(run(cmd), BX_FIELD_DONE);
    EXPECT_TRUE(shows(warning(cat(4, 151)))) << transcript();
    EXPECT_EQ(xy(f.value()), (Strings{"0,0,0"}));
    // "0,0" was typed twice but verified once: a point whose line cannot be drawn is dropped
    // before verifyCB sees it.
    EXPECT_EQ(f.verified, 1);
    // A line that cannot be erased is reported.
    korvsim::failNextDraws(1);
    // Erasing goes through the same drawing call that can be made to fail. The single failure
    // armed earlier was used up by the start line, so it is armed again for this call.
    f.eraseLines();
    EXPECT_TRUE(shows(cat(4, 159) + "\n"));
}

// --- Undo ------------------------------------------------------------------------------------

TEST_F(LocationSet, UndoKeywordIsOfferedOnlyAfterAPoint) {
    Bx_Command cmd("CMD", BX_BIDIR_CLI);
    ProbeSet f(0, 5);
    cmd.setNext(f);
    // Six answers give six prompts. The number of points held at each is 0, 1, 2, 1, 0, 1, and the
    // keyword is expected wherever that number is not 0. The second Undo empties the list, so the
    // fifth prompt is back to navigation alone.
    korvsim::pushAnswers({"1,1", "2,2", "Undo", "Undo", "3,3", ""});
    EXPECT_EQ(run(cmd), BX_FIELD_DONE);
    EXPECT_EQ(xy(f.value()), (Strings{"3,3,0"}));
    Strings keywords;
    for (const auto& p : korvsim::prompts())
        keywords.push_back(p.keywords);
    const std::string nav = "<< >> _<< >>";
    const std::string undo = "<< >> Undo _<< >> Undo";
    EXPECT_EQ(keywords, (Strings{nav, undo, undo, undo, nav, undo}));
    // The undo of the only point says so.
    EXPECT_TRUE(shows(cat(4, 169) + "\n"));
    // The callback receives the point that is about to go, newest first.
    ASSERT_EQ(f.undoLast.size(), 2u);
    EXPECT_EQ(f.undoLast[0], KvGePoint3d(2, 2, 0));
    EXPECT_EQ(f.undoLast[1], KvGePoint3d(1, 1, 0));

    korvsim::reset();
    Bx_Command plain("CMD", BX_NO_SERVICES);
    ProbeSet g(0, 5);
    // Without the bidirectional services there are no navigation keywords either, so the list
    // stays empty even after a point has been entered.
    g.setUndoAsKeyword(0);
    plain.setNext(g);
    korvsim::pushAnswers({"1,1", ""});
    EXPECT_EQ(run(plain), BX_FIELD_DONE);
    for (const auto& p : korvsim::prompts())
        EXPECT_EQ(p.keywords, "");
}

TEST_F(LocationSet, UndoLocationResults) {
    struct Case {
        const char* name;
        int answer;
        int change; // the callback: 0 nothing, 1 empties the list, 2 adds points
        std::vector<const char*> answers;
        int result;
        Strings value;
        Strings prompts;
        size_t asserts;
    };
    // The prompt texts show where the field goes on: with n points held it asks for text n + 1.
    // After 9 one of two points is left and "B" comes again; after 10 with an emptied list it
    // starts over at "A"; after 7 nothing changes and "B" is repeated. If the callback fills the
    // list up to the maximum, there is no next point to ask for, and the prompt ends with 0 and
    // one assertion.
    const Case cases[] = {
        {"0 cancels", 0, 0, {"1,1", "Undo"}, 0, {}, {"A: ", "B: "}, 0},
        {"9 removes the last point",
         9,
         0,
         {"1,1", "2,2", "Undo", ""},
         1,
         {"1,1,0"},
         {"A: ", "B: ", "C: ", "B: "},
         0},
        {"10 takes the changed list",
         10,
         1,
         {"1,1", "2,2", "Undo", "5,5", ""},
         1,
         {"5,5,0"},
         {"A: ", "B: ", "C: ", "A: ", "B: "},
         0},
        {"10 with the list full", 10, 2, {"1,1", "Undo"}, 0, {}, {"A: ", "B: "}, 1},
        {"anything else is ignored",
         7,
         0,
         {"1,1", "Undo", ""},
         1,
         {"1,1,0"},
         {"A: ", "B: ", "B: "},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korvsim::reset();
        asserts().clear();
        for (const char* a : c.answers)
            korvsim::pushAnswers({a});
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        ProbeSet f(0, 3);
        Bx_StrBx_GdlistNonvirtual texts;
        for (const char* t : {"A", "B", "C"})
            texts.append(Bx_Str(t));
        f.setAutoPrompts(texts);
        f.undoAnswer = c.answer;
        f.onUndo = [&](KvGePoint3dBx_GdlistNonvirtual& list) {
            if (c.change == 1)
                list.clear();
            // The 3 is the maximum given to the field above; change the two together, or the list
            // will no longer be exactly full.
            while (c.change == 2 && list.entries() < 3)
                list.append(KvGePoint3d(8, 8, 0));
        };
        cmd.setNext(f);
        EXPECT_EQ(run(cmd), c.result);
        EXPECT_EQ(xy(f.value()), c.value);
        EXPECT_EQ(bxfield::promptTexts(), c.prompts);
        EXPECT_EQ(asserts().size(), c.asserts);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
    }
}

TEST_F(LocationSet, UndoSetsThePreviousPoint) {
    const double origin[3] = {0, 10, 0};
    korvsim::setSysVarPoint("UCSORG", origin);
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    ProbeSet f(0, 5, Bx_LocationSet::RUBBER_LINE);
    cmd.setNext(f);
    korvsim::pushAnswers({"1,1", "2,2", "Undo", "3,3", ""});
    EXPECT_EQ(run(cmd), BX_FIELD_DONE);
    const auto& p = korvsim::prompts();
    // The prompts are: first point, after 1,1, after 2,2, after the undo, after 3,3. Index 3 is
    // thus the one asked straight after the undo, and its base must have gone back from 2,2 to
    // 1,1.
    ASSERT_EQ(p.size(), 5u);
    // After the undo the rubber line starts at the first point again, in user coordinates.
    EXPECT_EQ(KvGePoint3d(p[3].base[0], p[3].base[1], p[3].base[2]), KvGePoint3d(1, 1, 0));
    EXPECT_EQ(xy(f.value()), (Strings{"1,11,0", "3,13,0"}));
}

// --- Callbacks and navigation ----------------------------------------------------------------

TEST_F(LocationSet, LocationCallbackAndOtherAnswers) {
    // locationCB 0 ends the prompt without a value.
    {
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        ProbeSet f(0, 5);
        // The point passes verifyCB and is then turned down here, so nothing may be stored and the
        // user-set callback must not come.
        f.locationAnswer = 0;
        cmd.setNext(f);
        korvsim::pushAnswers({"1,1"});
        EXPECT_EQ(run(cmd), BX_FIELD_CANCELLED);
        EXPECT_TRUE(f.value().isEmpty());
        EXPECT_EQ(f.setByUser, 0);
    }
    // ">>" with nowhere to go, then the host error.
    korvsim::reset();
    {
        Bx_Command cmd("CMD", BX_BIDIR_CLI);
        ProbeSet f(0, 5);
        cmd.setNext(f);
        // The ">>" only gives a message and the field asks again; it takes the second answer to
        // end the prompt, with error 3.
        korvsim::pushAnswers({">>", "^E"});
        EXPECT_EQ(run(cmd), BX_FIELD_CANCELLED);
        EXPECT_TRUE(shows(cat(4, 87) + "\n"));
        EXPECT_TRUE(shows(error(3)));
    }
}

// --- The rubber rectangle --------------------------------------------------------------------

TEST_F(LocationSet, RubberRectangle) {
    struct Case {
        const char* name;
        double viewDir[3];
        const char* drag;
        std::string second;
    };
    // The position after the bar is the one that is stored. In the second row 4,5,6 becomes 0,5,6,
    // because the coordinate along the view direction is dropped.
    const Case cases[] = {
        {"plan view", {0, 0, 1}, "^D 3,2 | 4,5", "4,5,0"},
        // Seen along the x axis the point lies on the plane x = 0 and two sides show.
        {"along the x axis", {1, 0, 0}, "^D 3,2 | 4,5,6", "0,5,6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korvsim::reset();
        asserts().clear();
        korvsim::Viewport v;
        for (int i = 0; i < 3; ++i)
            v.viewDir[i] = c.viewDir[i];
        korvsim::setViewports({v});
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        // Exactly two points: the first corner comes from an ordinary prompt and the second from a
        // single drag, so one recorded drag is expected.
        ProbeSet f(2, 2, Bx_LocationSet::RUBBER_BOX);
        cmd.setNext(f);
        korvsim::pushAnswers({"1,1", c.drag});
        EXPECT_EQ(run(cmd), BX_FIELD_DONE);
        ASSERT_EQ(f.value().entries(), 2);
        EXPECT_EQ(xy(f.value())[1], c.second);
        ASSERT_EQ(korvsim::drags().size(), 1u);
        EXPECT_EQ(korvsim::drags()[0].prompt, "Point: ");
        EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
        EXPECT_TRUE(asserts().empty());
        // The rectangle is gone, and the sampler finds no control.
        double position[3] = {0, 0, 0};
        double matrix[4][4] = {};
        EXPECT_EQ(Bx_DragControl::dragCB(position, matrix), KV_NONE);
    }
}

// --- The owner's prompt ----------------------------------------------------------------------

TEST_F(LocationSet, KeywordPrompt) {
    struct Case {
        const char* name;
        int minAmount;
        InputField::DirectMode mode;
        const char* answer;
        int result;
        const char* chosen;
        Strings value;
    };
    const auto once = InputField::DIRECT_ONCE;
    const auto none = InputField::NOT_DIRECT;
    // Only an entered point replaces the old value; Enter, an owner's keyword and cancel leave
    // 9,9,9 in place. Enter with a minimum of 0 chooses this field, with result 5 in direct mode
    // and 1 otherwise, while with a minimum of 1 it chooses nothing and gives 0.
    const Case cases[] = {
        {"a point", 1, once, "4,5", 1, "Points _Points", {"4,5,0"}},
        {"Enter with minimum 0, direct", 0, once, "", 5, "Points _Points", {"9,9,9"}},
        {"Enter with minimum 0, not direct", 0, none, "", 1, "Points _Points", {"9,9,9"}},
        {"Enter with a minimum", 1, once, "", 0, "", {"9,9,9"}},
        {"an owner's keyword", 1, once, "Line", 1, "Line", {"9,9,9"}},
        {"cancel", 1, once, "^C", 0, "", {"9,9,9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korvsim::reset();
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        ProbeSet f(c.minAmount, 3);
        KvGePoint3dBx_GdlistNonvirtual old;
        // An existing value is needed to tell "kept" from "cleared" after the prompt.
        old.append(KvGePoint3d(9, 9, 9));
        f.setValue(old);
        f.setDirectMode(c.mode);
        cmd.setNext(f);
        korvsim::pushAnswers({c.answer});
        Bx_Str chosen;
        EXPECT_EQ(f.keyWordPrompt(Bx_Str("Line Arc _Line Arc"), Bx_Str("Shape"), chosen), c.result);
        EXPECT_STREQ(chosen.data(), c.chosen);
        EXPECT_EQ(xy(f.value()), c.value);
        ASSERT_EQ(korvsim::prompts().size(), 1u);
        EXPECT_EQ(korvsim::prompts()[0].prompt, "Shape: ");
        // The owner's keywords reach the prompt unchanged: the field does not add its own label to
        // them.
        EXPECT_EQ(korvsim::prompts()[0].keywords, "Line Arc _Line Arc");
    }
}

TEST_F(LocationSet, APointAtTheOwnersPromptIsTheFirstPoint) {
    const double origin[3] = {10, 0, 0};
    korvsim::setSysVarPoint("UCSORG", origin);
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    ProbeSet f(1, 3);
    Bx_StrBx_GdlistNonvirtual texts;
    for (const char* t : {"A", "B", "C"})
        texts.append(Bx_Str(t));
    f.setAutoPrompts(texts);
    cmd.setNext(f);
    korvsim::pushAnswers({"1,1"});
    Bx_Str chosen;
    // The command run below depends on this point having been taken, so a failure here stops the
    // test.
    ASSERT_EQ(f.keyWordPrompt(Bx_Str("Line _Line"), Bx_Str("Shape"), chosen), BX_FIELD_DONE);
    korvsim::pushAnswers({"2,2", ""});
    EXPECT_EQ(run(cmd), BX_FIELD_DONE);
    // The set's own prompt starts at the second point; the first is converted to world now.
    EXPECT_EQ(bxfield::promptTexts(), (Strings{"Shape: ", "B: ", "C: "}));
    EXPECT_EQ(xy(f.value()), (Strings{"11,1,0", "12,2,0"}));
    // Two points, two verifications: the first point is not verified a second time when the
    // command goes on from it.
    EXPECT_EQ(f.verified, 2);
}

// --- The view point set ----------------------------------------------------------------------

TEST_F(LocationSet, ViewSetRecordsTheDisplayDirections) {
    struct Case {
        const char* name;
        double viewDir[3];
        KvGePoint3d x, y;
    };
    // The expected x and y directions form a right-handed frame with the view direction: for a
    // view along x, (0,1,0) cross (0,0,1) gives (1,0,0).
    const Case cases[] = {
        {"plan view", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {"along the x axis", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korvsim::reset();
        korvsim::Viewport v;
        for (int i = 0; i < 3; ++i)
            v.viewDir[i] = c.viewDir[i];
        korvsim::setViewports({v});
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        ProbeSet f(1, 1);
        cmd.setNext(f);
        // Before a point has been entered the direction is all zero, so the values checked after
        // the run must come from the prompt.
        EXPECT_EQ(f.xDirection(), KvGePoint3d::kOrigin);
        korvsim::pushAnswers({"1,1"});
        EXPECT_EQ(run(cmd), BX_FIELD_DONE);
        // The direction is a vector, so its parts are copied into a point to use the same
        // comparison as elsewhere in these tests.
        const KvGeVector3d dir = f.viewDirection();
        EXPECT_EQ(KvGePoint3d(dir.x, dir.y, dir.z),
                  KvGePoint3d(c.viewDir[0], c.viewDir[1], c.viewDir[2]));
        EXPECT_TRUE(f.xDirection().isEqualTo(c.x));
        EXPECT_TRUE(f.yDirection().isEqualTo(c.y));
    }
}

} // namespace
