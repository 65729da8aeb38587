/*
 * Runs distance and percentage fields inside commands against a simulated host and checks their
 * values, the recorded requests and the transcript. Typed answers are queued with pushAnswers, or
 * LISP arguments given through asLisp, before getUserInput or keyWordPrompt is called; prompt
 * records and transcript are read afterwards. The simulator's state is shared, so a test that runs
 * several cases resets it between them.
 */
#include "bx_distance_field.h"

#include "bx_command.h"
#include "bx_field_testkit.h"
#include "bx_location_set.h"
#include "bx_percentage_field.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using bxfield::FieldTest;
using Strings = std::vector<std::string>;

class DistanceField : public FieldTest {
protected:
    // Gives a recorded base as a point that can be compared with KvGePoint3d values. The callers
    // look at hasBase first.
    static KvGePoint3d base(const korvsim::PromptRecord& p) {
        return KvGePoint3d(p.base[0], p.base[1], p.base[2]);
    }
};

// The set is linked to the distance field but not chained into the command, so it is never
// prompted and one request is expected. In the first row the answer 13,4 lies 3 and 4 away from
// the base (10,0,0), which gives 5.
TEST_F(DistanceField, BasePointFromTheLinkedSet) {
    struct Case {
        const char* name;
        int link; // 0 none, 1 a set holding (10,0,0) first, 2 an empty set
        double ucsOrigin[3];
        const char* answer;
        bool hasBase;
        KvGePoint3d basePoint; // user coordinates
        double value;
    };
    const Case cases[] = {
        {"the set's first point", 1, {0, 0, 0}, "13,4", true, {10, 0, 0}, 5.0},
        {"in user coordinates", 1, {10, 0, 0}, "3,4", true, {0, 0, 0}, 5.0},
        {"a typed number", 1, {0, 0, 0}, "2.5", true, {10, 0, 0}, 2.5},
        {"an empty set", 2, {0, 0, 0}, "2.5", false, {0, 0, 0}, 2.5},
        {"no set", 0, {0, 0, 0}, "2.5", false, {0, 0, 0}, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korvsim::reset();
        asserts().clear();
        // Moves the user origin. With (10,0,0) the set's first world point becomes (0,0,0) for the
        // user, and the answer 3,4 gives 5 again.
        korvsim::setSysVarPoint("UCSORG", c.ucsOrigin);
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_LocationSet points("Point", "POINTS", 0, 3);
        if (c.link == 1) {
            KvGePoint3dBx_GdlistNonvirtual pts;
            pts.append(KvGePoint3d(10, 0, 0));
            // A second point tells the first from the last: measured from (20,0,0), the answer
            // 13,4 would give about 8.06 instead of 5.
            pts.append(KvGePoint3d(20, 0, 0));
            points.setValue(pts);
        }
        Bx_Distance d("Distance", "DIST", 0, BX_REAL_NO_LIMIT, 1, Bx_Real::BX_ZERO_ALLOWED);
        if (c.link)
            d.setFirstLocationSet(points);
        cmd.setNext(d);
        korvsim::pushAnswers({c.answer});
        EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
        EXPECT_DOUBLE_EQ(d.value(), c.value);
        // ASSERT, not EXPECT: the test must stop here when nothing was recorded, because the next
        // line reads element 0.
        ASSERT_EQ(korvsim::prompts().size(), 1u);
        const auto& p = korvsim::prompts()[0];
        EXPECT_EQ(p.kind, 'D');
        EXPECT_EQ(p.prompt, "Distance <1.0000>: ");
        EXPECT_EQ(p.hasBase, c.hasBase);
        if (c.hasBase) {
            EXPECT_EQ(base(p), c.basePoint);
        }
        // An empty set is no consistency failure here.
        EXPECT_TRUE(asserts().empty());
    }
}

// A command asks for points and then for a length from the first of them.
TEST_F(DistanceField, MeasuresFromThePointsOfTheSameCommand) {
    Bx_Command cmd("CMD", BX_BIDIR_CLI);
    Bx_LocationSet points("Point", "POINTS", 1, 3);
    Bx_Distance d("Length", "LENGTH", 0, 50, 1, Bx_Real::BX_ZERO_REFUSED);
    d.setFirstLocationSet(points);
    // points.setNext(d) hands on the command that points holds at that moment, so points has to be
    // linked to the command first.
    cmd.setNext(points);
    points.setNext(d);
    EXPECT_EQ(d.firstLocationSet(), &points);
    // "<<" at the distance goes back to the points; the new first point is the new base.
    korvsim::pushAnswers({"1,1", "", "<<", "2,2", "", "2,5"});
    Bx_Command::kdsBegin();
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    Bx_Command::kdsEnd();
    // 2,5 lies 3 above the second base (2,2). From the old base (1,1) it would be about 4.12, so
    // the value also shows which base was used.
    EXPECT_DOUBLE_EQ(d.value(), 3.0);
    // Gathers the bases of the distance requests alone, leaving out the requests for points. Two
    // entries show that the base is read from the set again at each request.
    std::vector<KvGePoint3d> bases;
    for (const auto& p : korvsim::prompts())
        if (p.kind == 'D' && p.hasBase)
            bases.push_back(base(p));
    EXPECT_EQ(bases, (std::vector<KvGePoint3d>{{1, 1, 0}, {2, 2, 0}}));

    // A copy measures from the same set.
    Bx_Distance copy(d);
    EXPECT_EQ(copy.firstLocationSet(), &points);
    EXPECT_TRUE(copy.isKindOf(Bx_Real::desc()));
    EXPECT_FALSE(copy.isKindOf(Bx_Percentage::desc()));
}

TEST_F(DistanceField, LineFeedAfterEveryRequest) {
    struct Case {
        const char* name;
        std::vector<const char*> answers;
        int result;
        Strings shown;
    };
    // An echoed answer is followed by two line feeds, its own and the one written by the distance
    // request. The keyword row takes two requests, since L is no number, and each of them has to
    // end that way.
    const Case cases[] = {
        {"answered", {"2.5"}, BX_FIELD_DONE, {"Distance <1.0000>: 2.5\n\n"}},
        {"Enter", {""}, BX_FIELD_DONE, {"Distance <1.0000>: \n\n"}},
        {"cancelled", {"^C"}, BX_FIELD_CANCELLED, {"*Cancel*\n\n" + cat(4, 45) + "\n"}},
        {"a keyword",
         {"L", "3"},
         BX_FIELD_DONE,
         {"Distance <1.0000>: L\n\n", "Distance <1.0000>: 3\n\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korvsim::reset();
        // The transcript must start empty, or text from an earlier row could satisfy shows().
        korvsim::clearTranscript();
        for (const char* a : c.answers)
            korvsim::pushAnswers({a});
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_Distance d("Distance", "DIST", 0, 10, 1, Bx_Real::BX_ZERO_ALLOWED);
        cmd.setNext(d);
        EXPECT_EQ(cmd.getUserInput(0), c.result);
        for (const std::string& s : c.shown)
            EXPECT_TRUE(shows(s)) << transcript();
    }

    // From LISP as well, and at an owner's prompt.
    korvsim::reset();
    korvsim::clearTranscript();
    // Lives outside the lambda because the field is destroyed when the lambda returns.
    double value = 0;
    bxfield::asLisp("(FTEST 4.5)", [&] {
        Bx_Command::kdsBegin();
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_Distance d("Distance", "DIST", 0, 10, 1, Bx_Real::BX_ZERO_ALLOWED);
        cmd.setNext(d);
        EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
        value = d.value();
        Bx_Command::kdsEnd();
    });
    EXPECT_DOUBLE_EQ(value, 4.5);
    // Nothing else of the LISP call writes a line feed.
    EXPECT_EQ(std::count(transcript().begin(), transcript().end(), '\n'), 1) << transcript();

    korvsim::reset();
    korvsim::clearTranscript();
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_LocationSet points("Point", "POINTS", 0, 3);
    KvGePoint3dBx_GdlistNonvirtual pts;
    pts.append(KvGePoint3d(1, 0, 0));
    points.setValue(pts);
    // The default 1 and the limits 0 to 10 leave room for the expected 3, the distance from
    // (1,0,0) to 4,0.
    Bx_Distance d("Distance", "DIST", 0, 10, 1, Bx_Real::BX_ZERO_ALLOWED);
    d.setKwdLabel("Distance _Distance");
    d.setFirstLocationSet(points);
    cmd.setNext(d);
    korvsim::pushAnswers({"4,0"});
    Bx_Str chosen;
    // Called through the base class, where keyWordPrompt is public; virtual dispatch still reaches
    // the field's own version. The driver takes no part, so the owner's texts replace the field's
    // prompt.
    EXPECT_EQ(static_cast<InputField&>(d).keyWordPrompt("Arc _Arc", "Shape ", chosen),
              BX_FIELD_DONE);
    // The owner receives the local part of the keyword label, without the English part after the
    // underscore.
    EXPECT_STREQ(chosen.data(), "Distance");
    EXPECT_DOUBLE_EQ(d.value(), 3.0);
    ASSERT_EQ(korvsim::prompts().size(), 1u);
    EXPECT_TRUE(korvsim::prompts()[0].hasBase);
    EXPECT_TRUE(shows("Shape <>: 4,0\n\n")) << transcript();
}

// What makes a percentage, beyond the real field's own tests: arbitrary text on the command line
// is never read as a percentage, at an owner's prompt it always is; LISP texts read as well.
TEST_F(DistanceField, PercentagesAndArbitraryText) {
    {
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_Percentage f("Share", "SHARE", 0, 100, 12.5, Bx_Real::BX_ZERO_ALLOWED);
        // With arbitrary input on, 40% stays text: the value remains unset and the equation shows
        // the text in its place.
        f.setArbitraryInput(1);
        cmd.setNext(f);
        korvsim::pushAnswers({"40%"});
        EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
        EXPECT_EQ(f.value(), BX_REAL_UNSET);
        EXPECT_STREQ(f.arbitraryInputString().data(), "40%");
        EXPECT_STREQ(f.equation().data(), "SHARE = 40%");

        korvsim::reset();
        // Drops the 40% kept by the first half, so that the haveArbitraryInput check below speaks
        // for the 30% answer alone. Arbitrary input itself stays on.
        f.clearArbitraryInputString();
        korvsim::pushAnswers({"30%"});
        Bx_Str chosen;
        f.setKwdLabel("Share _Share");
        EXPECT_EQ(static_cast<InputField&>(f).keyWordPrompt("Arc _Arc", "Shape ", chosen),
                  BX_FIELD_DONE);
        EXPECT_EQ(f.value(), 30.0);
        EXPECT_FALSE(f.haveArbitraryInput());
        EXPECT_STREQ(chosen.data(), "Share");
    }
    korvsim::reset();
    double value = 0;
    // The argument is a LISP string, not a number; 25% has to read as 25, not as 0.25.
    bxfield::asLisp("(FTEST \"25%\")", [&] {
        Bx_Command::kdsBegin();
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_Percentage f("Share", "SHARE", 0, 100, 12.5, Bx_Real::BX_ZERO_ALLOWED);
        cmd.setNext(f);
        EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
        value = f.value();
        Bx_Command::kdsEnd();
    });
    EXPECT_EQ(value, 25.0);
    Bx_Percentage bound("Share", "SHARE", 0, 100, 12.5, Bx_Real::BX_ZERO_ALLOWED);
    Bx_Percentage copy(bound);
    // A copy keeps its own class: it is a percentage and not a distance, although both derive from
    // the real field.
    EXPECT_TRUE(copy.isKindOf(Bx_Percentage::desc()));
    EXPECT_FALSE(copy.isKindOf(Bx_Distance::desc()));
}

} // namespace
