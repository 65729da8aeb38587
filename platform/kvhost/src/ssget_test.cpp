/*
 * Drives kds_ssget and the calls around it against the simulated host state that korvsim keeps. A
 * selection test typically makes a few objects, queues scripted answers or places a pick spot,
 * calls kds_ssget, and then compares the return code, ERRNO, the printed members and korvsim's own
 * record of the call. That state lives outside the fixture, so it is reset before each test. Sets
 * and resbuf chains handed back by the host calls belong to the test, and the fixture checks at
 * the end that they were given back.
 */
#include "korvsim.h"
#include "kvdb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SelectionRequests : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        // Both callbacks outlive korvsim::reset(), so they are cleared by hand; otherwise a test
        // could run with callbacks that another one installed.
        kdsi_kcabtes(nullptr);
        kds_ssSetOtherCallbackPtr(nullptr);
    }
    void TearDown() override {
        kdsi_kcabtes(nullptr);
        kds_ssSetOtherCallbackPtr(nullptr);
        // A set left unfreed fails the test here even when its own checks passed, so a successful
        // kds_ssget needs a matching kds_ssfree.
        EXPECT_EQ(korvsim::liveSelectionSets(), 0u);
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }

    static std::string handle(KvDbObjectId id) { return korvsim::handleText(id); }
    static std::array<long, 2> name(KvDbObjectId id) { return korvsim::entityName(id); }

    // The printed description of entity i of the set.
    static std::string described(const long* ss, int i) {
        resbuf* d = nullptr;
        // An index past the end and a set already freed both end up here, which lets tests compare
        // against "error" instead of handling a status.
        if (kds_ssnamex(ss, i, &d) != KV_NORM)
            return "error";
        std::string text = korvsim::printLisp(d);
        // The text is already copied into the string, so the chain can go; keeping it would
        // unbalance the ledger checked in TearDown.
        kds_relrb(d);
        return text;
    }
};

// Ids of a line inside block B, a reference to B, and a line in model space.
struct Nested {
    KvDbObjectId inner, ref, plain;
    Nested() {
        // The block comes first because the line and the reference below both look it up by name.
        korvsim::makeBlock("B");
        inner = korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "B");
        ref = korvsim::makeBlockReference("B", {10, 0, 0});
        plain = korvsim::makeLine({0, 0, 0}, {0, 1, 0});
    }
};

TEST_F(SelectionRequests, SelectionAnswersAreDescribedAsGiven) {
    Nested d;
    const char* prompts[2] = {"Pick: ", "Remove: "};
    // One "^S" line describes the whole set, with members parted by ";". In a member the first
    // handle is the entity, further handles are its containers, and key=value pairs fill in the
    // pick. The second member gives just a method, so its marker prints as 0.
    korvsim::pushAnswers({("^S " + handle(d.inner) + " " + handle(d.ref) +
                           " marker=7 at=1,2 view=0,0,1 ; " + handle(d.plain) + " method=2")
                              .c_str()});
    long ss[2] = {0, 0};
    ASSERT_EQ(kds_ssget("_:N:$:k:d", prompts, "Undo _Undo", nullptr, ss), KV_NORM);
    int32_t n = 0;
    ASSERT_EQ(kds_sslength(ss, &n), KV_NORM);
    EXPECT_EQ(n, 2);
    // The first member names no method and prints as 1. Its at=1,2 gains a zero z and becomes (1.0
    // 2.0 0.0), and the container follows the view direction.
    EXPECT_EQ(described(ss, 0), "(1 <Entity name " + handle(d.inner) +
                                    "> 7 (0 (1.0 2.0 0.0) (0.0 0.0 1.0) <Entity name " +
                                    handle(d.ref) + ">))");
    // A window has no pick description.
    EXPECT_EQ(described(ss, 1), "(2 <Entity name " + handle(d.plain) + "> 0)");
    // The set has two members, so index 2 is the first one past the end.
    EXPECT_EQ(described(ss, 2), "error");
    EXPECT_EQ(kds_ssfree(ss), KV_NORM);
    EXPECT_EQ(described(ss, 0), "error");
    ASSERT_EQ(korvsim::ssgets().size(), 1u);
    const korvsim::SsgetRecord& rec = korvsim::ssgets()[0];
    EXPECT_EQ(rec.mode, "_:N:$:k:d");
    EXPECT_TRUE(rec.hasPrompts);
    EXPECT_EQ(rec.prompts[0], "Pick: ");
    EXPECT_EQ(rec.prompts[1], "Remove: ");
    EXPECT_EQ(rec.keywords, "Undo _Undo");
    EXPECT_EQ(rec.status, KV_NORM);
    EXPECT_EQ(rec.count, 2);
    ASSERT_FALSE(korvsim::prompts().empty());
    EXPECT_EQ(korvsim::prompts().back().kind, 'E');
    EXPECT_NE(korvsim::transcript().find("Pick: ^S"), std::string::npos);
    EXPECT_NE(korvsim::transcript().find("2 found"), std::string::npos);
}

TEST_F(SelectionRequests, WithoutNestingTheOutermostReferenceIsSelected) {
    Nested d;
    // The script picks the inner line through its reference, but the mode lacks ":N", so the
    // result is the reference itself with no container listed after the point.
    korvsim::pushAnswers({("^P " + handle(d.inner) + " 1,1 " + handle(d.ref)).c_str()});
    long ss[2];
    ASSERT_EQ(kds_ssget("_:S", nullptr, nullptr, nullptr, ss), KV_NORM);
    EXPECT_EQ(described(ss, 0),
              "(1 <Entity name " + handle(d.ref) + "> 0 (0 (1.0 1.0 0.0) (0.0 0.0 1.0)))");
    kds_ssfree(ss);
}

// How each kind of answer ends a single or a multiple prompt.
TEST_F(SelectionRequests, AnswersEndThePromptWithTheHostsCodes) {
    // This line only supplies the handle text for the rows; the loop makes it anew after each
    // reset.
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    struct Row {
        const char* mode;
        std::vector<std::string> answers;
        int status;
        int errnoValue; // -1: not looked at
        // Tells a prompt that asked again from one that ended at once: the miss, the nonsense text
        // and the cancel at "_" add up to 3.
        size_t answersTaken;
    } rows[] = {
        {"_:S", {""}, KV_ERROR, 52, 1},
        {"_", {""}, KV_ERROR, 4, 1},
        {"_:S", {"3,4"}, KV_ERROR, 7, 1},
        // A miss and text that is neither keyword nor point ask again at a multiple prompt.
        {"_", {"3,4", "nonsense", "^C"}, KV_CANCEL, -1, 3},
        {"_:S", {"^E"}, KV_ERROR, -1, 1},
        // Picks only: a window is refused and asked again.
        {"_+.:S",
         {"^S " + handle(line) + " method=2", "^P " + handle(line) + " 0,0"},
         KV_NORM,
         -1,
         2},
        {"_+.+F:S", {"^S " + handle(line) + " method=4"}, KV_NORM, -1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode + std::string(" ") + row.answers.front());
        korvsim::reset();
        // The rows already hold the handle text of the line made before the loop. Being the first
        // object after a reset both times, this one has to get the same handle, so nothing may be
        // created ahead of it.
        line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
        // Zeroed so that a code read below comes from this row's call and not from an earlier one.
        korvsim::setSysVarInt("ERRNO", 0);
        for (const std::string& a : row.answers)
            korvsim::pushAnswer(korvsim::Answer::fromLine(a));
        long ss[2] = {0, 0};
        EXPECT_EQ(kds_ssget(row.mode, nullptr, nullptr, nullptr, ss), row.status);
        if (row.errnoValue >= 0) {
            EXPECT_EQ(korvsim::sysVarInt("ERRNO"), row.errnoValue);
        }
        EXPECT_EQ(static_cast<size_t>(korvsim::answersTaken()), row.answersTaken);
        if (row.status == KV_NORM) {
            EXPECT_EQ(kds_ssfree(ss), KV_NORM);
        }
    }
}

TEST_F(SelectionRequests, RefusesWhatTheHostRefuses) {
    long ss[2];
    const char* prompts[2] = {"a", "b"};
    EXPECT_EQ(kds_ssget("_:Q", nullptr, nullptr, nullptr, ss), KV_ERROR);
    EXPECT_EQ(kds_ssget("_:", nullptr, nullptr, nullptr, ss), KV_ERROR);
    EXPECT_EQ(kds_ssget("_:S", nullptr, nullptr, nullptr, nullptr), KV_ERROR);
    EXPECT_EQ(kds_ssget("_:$", nullptr, nullptr, nullptr, ss), KV_ERROR);
    // The "<or" group is left unclosed. Prompts are passed along with it, so the filter is the one
    // thing that can make the call fail, unlike the ":$" call before it.
    resbuf* open = kds_buildlist(-4, "<or", KV_T_DXF0, "LINE", 0);
    EXPECT_EQ(kds_ssget("_:$", prompts, nullptr, open, ss), KV_ERROR);
    kds_relrb(open);
    // After the reset in SetUp there is neither a previous set nor a pickfirst set for these two
    // modes to return.
    EXPECT_EQ(kds_ssget("_P", nullptr, nullptr, nullptr, ss), KV_ERROR);
    EXPECT_EQ(kds_ssget("_I", nullptr, nullptr, nullptr, ss), KV_ERROR);
    // All seven calls fail before any answer is taken, yet each one still leaves a record.
    EXPECT_EQ(korvsim::answersTaken(), 0);
    EXPECT_EQ(korvsim::ssgets().size(), 7u);
}

// Keywords go to the keyword callback under ":k", other text to the other-input callback under
// ":?"; null lets the prompt go on, a result ends it with KV_KWORD.
std::vector<std::string> gCalls;
// The "k:" prefix keeps these calls apart from the "o:" ones in the shared list, so their order
// can be checked too. The test does not release the returned resbuf; the ledger balances only if
// the selection call does.
resbuf* keywordSeen(char* keyword) {
    gCalls.push_back(std::string("k:") + keyword);
    return std::string(keyword) == "Undo" ? kds_newrb(KV_T_SHORT) : nullptr;
}
resbuf* otherSeen(const char* text) {
    gCalls.push_back(std::string("o:") + text);
    return std::string(text) == "stop" ? kds_newrb(KV_T_SHORT) : nullptr;
}

TEST_F(SelectionRequests, CallbacksDecideWhetherThePromptGoesOn) {
    gCalls.clear();
    ASSERT_EQ(kdsi_kcabtes(keywordSeen), KV_NORM);
    ASSERT_EQ(kds_ssSetOtherCallbackPtr(otherSeen), KV_NORM);
    EXPECT_EQ(korvsim::selectionKeywordCallback(), &keywordSeen);
    // Reset between installing and using the callbacks, to show that they survive it.
    korvsim::reset();
    EXPECT_EQ(korvsim::selectionOtherCallback(), &otherSeen);
    // "e" is completed to Exit and "go on" is no keyword; both callbacks return null, so the
    // prompt continues. "u" becomes Undo, whose result ends the call, and kds_getinput then yields
    // the full keyword, not the typed letter.
    korvsim::pushAnswers({"e", "go on", "u"});
    long ss[2];
    EXPECT_EQ(kds_ssget("_:?:k", nullptr, "Exit Undo _Exit Undo", nullptr, ss), KV_KWORD);
    char got[200];
    ASSERT_EQ(kds_getinput(got), KV_NORM);
    EXPECT_STREQ(got, "Undo");
    EXPECT_EQ(gCalls, (std::vector<std::string>{"k:Exit", "o:go on", "k:Undo"}));

    gCalls.clear();
    korvsim::pushAnswers({"stop"});
    EXPECT_EQ(kds_ssget("_:?:k", nullptr, "Exit _Exit", nullptr, ss), KV_KWORD);
    ASSERT_EQ(kds_getinput(got), KV_NORM);
    EXPECT_STREQ(got, "stop");
    // Without ":k" and ":?" the callbacks are not asked.
    gCalls.clear();
    // The call below passes no keyword list, so its keywords come from here. "stop" matches none
    // and the prompt asks again, then "e" ends it.
    kds_initget(0, "Exit _Exit");
    korvsim::pushAnswers({"stop", "e"});
    EXPECT_EQ(kds_ssget("_", nullptr, nullptr, nullptr, ss), KV_KWORD);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(SelectionRequests, FenceModeIsRecordedAndOutlivesAReset) {
    // Saved because reset does not restore the mode; without the last line of this test, later
    // tests would run with 1.
    const int before = korvsim::fenceSelectionMode();
    EXPECT_EQ(kdsi_fencemode(1), KV_NORM);
    EXPECT_EQ(kdsi_fencemode(2), KV_ERROR);
    EXPECT_EQ(korvsim::fenceSelectionMode(), 1);
    // The refused value 2 leaves no entry. Unlike the mode itself, this list is emptied by a
    // reset.
    EXPECT_EQ(korvsim::fenceModeSettings(), (std::vector<int>{1}));
    korvsim::reset();
    EXPECT_EQ(korvsim::fenceSelectionMode(), 1);
    EXPECT_TRUE(korvsim::fenceModeSettings().empty());
    kdsi_fencemode(before);
}

TEST_F(SelectionRequests, FilterKeepsTheTypesItNames) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObjectId circle = korvsim::makeCircle({0, 0, 0}, 1);
    KvDbObjectId lw = korvsim::makeLwPolyline({{0, 0}, {1, 0}});
    KvDbObjectId poly3 = korvsim::make3dPolyline({{0, 0, 0}, {1, 0, 0}});
    KvDbObjectId poly2 = korvsim::make2dPolyline({{0, 0, 0}, {1, 0, 0}});
    // Lines, and polylines whose flags lie below 8 or above 64.
    resbuf* filter =
        kds_buildlist(-4, "<or", KV_T_DXF0, "line", -4, "<and", KV_T_DXF0, "*POLY*", -4, "<or", -4,
                      "<", 70, 8, -4, ">", 70, 64, -4, "or>", -4, "and>", -4, "or>", 0);
    ASSERT_NE(filter, nullptr);
    std::vector<std::pair<long, long>> all;
    for (KvDbObjectId id : {line, circle, lw, poly3, poly2})
        all.emplace_back(name(id)[0], name(id)[1]);
    // "_I" reads this set without prompting, so it must be in place before the call. It holds all
    // five objects, and the filter does the sorting out.
    korvsim::setPickfirst(all);
    long ss[2];
    ASSERT_EQ(kds_ssget("_I", nullptr, nullptr, filter, ss), KV_NORM);
    // The lower-case "line" still matches, and "*POLY*" covers both polyline types. The flags then
    // decide: 0 is below 8, so lw and poly2 stay, while the 3D polyline carries 8, which is
    // neither below 8 nor above 64.
    EXPECT_EQ(kds_ssmemb(name(line).data(), ss), KV_NORM);
    EXPECT_EQ(kds_ssmemb(name(lw).data(), ss), KV_NORM);
    EXPECT_EQ(kds_ssmemb(name(poly2).data(), ss), KV_NORM);
    EXPECT_EQ(kds_ssmemb(name(circle).data(), ss), KV_ERROR);
    EXPECT_EQ(kds_ssmemb(name(poly3).data(), ss), KV_ERROR);
    kds_ssfree(ss);
    ASSERT_EQ(korvsim::ssgets().size(), 1u);
    ASSERT_NE(korvsim::ssgets()[0].filter, nullptr);
    EXPECT_EQ(korvsim::ssgets()[0].filterText, korvsim::printLisp(filter));
    // A pick that the filter refuses is a miss at a single prompt.
    korvsim::pushAnswers({("^P " + handle(circle) + " 5,5").c_str()});
    EXPECT_EQ(kds_ssget("_:S", nullptr, nullptr, filter, ss), KV_ERROR);
    EXPECT_EQ(korvsim::sysVarInt("ERRNO"), 7);
    kds_relrb(filter);
    resbuf* last = nullptr;
    // A null set with index -1 asks for the last pick. The refused pick is still remembered, with
    // entity name 0 and the point 5,5.
    ASSERT_EQ(kds_ssnamex(nullptr, -1, &last), KV_NORM);
    EXPECT_EQ(korvsim::printLisp(last), "(1 <Entity name 0> 0 (0 (5.0 5.0 0.0) (0.0 0.0 1.0)))");
    kds_relrb(last);
}

TEST_F(SelectionRequests, PointSelectionFindsTheSpotPlacedThere) {
    Nested d;
    korvsim::SetMember spot;
    spot.entity[0] = name(d.inner)[0];
    spot.entity[1] = name(d.inner)[1];
    spot.marker = 3;
    // The inner line ends at x = 1 in its block and the reference sits at x = 10, so that end lies
    // at 11. The lookup below uses the same point.
    spot.point[0] = 11;
    spot.containers.push_back(name(d.ref));
    korvsim::addPickSpot(spot);
    double at[3] = {11, 0, 0};
    long ss[2];
    ASSERT_EQ(kds_ssget("_:n", at, nullptr, nullptr, ss), KV_NORM);
    EXPECT_EQ(described(ss, 0), "(1 <Entity name " + handle(d.inner) +
                                    "> 3 (0 (11.0 0.0 0.0) (0.0 0.0 1.0) <Entity name " +
                                    handle(d.ref) + ">))");
    kds_ssfree(ss);
    // The same spot without ":n" gives the reference, and the inner line's marker 3 is dropped for
    // 0.
    ASSERT_EQ(kds_ssget(nullptr, at, nullptr, nullptr, ss), KV_NORM);
    EXPECT_EQ(described(ss, 0),
              "(1 <Entity name " + handle(d.ref) + "> 0 (0 (11.0 0.0 0.0) (0.0 0.0 1.0)))");
    kds_ssfree(ss);
    double elsewhere[3] = {12, 0, 0};
    EXPECT_EQ(kds_ssget(nullptr, elsewhere, nullptr, nullptr, ss), KV_ERROR);
    EXPECT_EQ(korvsim::sysVarInt("ERRNO"), 7);
    // Calls with a point do not prompt, so no scripted answer is used, even by the one that finds
    // nothing.
    EXPECT_EQ(korvsim::answersTaken(), 0);
    EXPECT_TRUE(korvsim::ssgets().back().hasPoint);
}

TEST_F(SelectionRequests, PreviousIsTheLastPromptsSet) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    korvsim::pushAnswers({("^P " + handle(line) + " 0,0").c_str()});
    long ss[2], prev[2];
    ASSERT_EQ(kds_ssget("_", nullptr, nullptr, nullptr, ss), KV_NORM);
    // Freeing the caller's set does not touch the previous set; "_P" hands out another one, pick
    // point included, that needs its own free.
    kds_ssfree(ss);
    ASSERT_EQ(kds_ssget("_P", nullptr, nullptr, nullptr, prev), KV_NORM);
    EXPECT_EQ(described(prev, 0),
              "(1 <Entity name " + handle(line) + "> 0 (0 (0.0 0.0 0.0) (0.0 0.0 1.0)))");
    kds_ssfree(prev);
}

TEST_F(SelectionRequests, ScriptSelectionLinesRead) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    korvsim::Answer a = korvsim::Answer::fromLine("^S " + handle(line) + " method=4 marker=-2");
    ASSERT_EQ(a.kind, korvsim::Answer::Pick);
    ASSERT_EQ(a.selected.size(), 1u);
    EXPECT_EQ(a.selected[0].method, 4);
    EXPECT_EQ(a.selected[0].marker, -2);
    // The first selected entity is also mirrored in the answer's own entity field.
    EXPECT_EQ(a.entity[0], name(line)[0]);
    // Among the faults are a missing handle, a method that is not a number, a ";" with no member
    // after it and a point with one coordinate.
    for (const char* bad : {"^S", "^S 99", "^S 20 method=x", "^S 20 ;", "^S 20 at=1"}) {
        SCOPED_TRACE(bad);
        korvsim::Answer b = korvsim::Answer::fromLine(bad);
        EXPECT_EQ(b.kind, korvsim::Answer::Error);
        EXPECT_FALSE(b.text.empty());
    }
}

TEST_F(SelectionRequests, HighlightingIsRecordedPathByPath) {
    Nested d;
    KvDbEntity* ref = nullptr;
    ASSERT_EQ(kvdbOpenObject(ref, d.ref, KvDb::kForRead), Korv::eOk);
    KvDbObjectIdArray ids;
    // The path runs from the outermost container inwards and has to start with the object it is
    // highlighted on; the one starting at d.plain is refused for that reason.
    ids.append(d.ref);
    ids.append(d.inner);
    KvDbFullSubentPath path(ids, KvDbSubentId(KvDb::kEdgeSubentType, 3));
    EXPECT_EQ(ref->highlight(path), Korv::eOk);
    EXPECT_EQ(ref->highlight(), Korv::eOk);
    KvDbFullSubentPath elsewhere(d.plain, KvDbSubentId());
    EXPECT_EQ(ref->highlight(elsewhere), Korv::eInvalidInput);
    std::string p = handle(d.ref) + ">" + handle(d.inner) + " edge 3";
    EXPECT_EQ(korvsim::highlightedPaths(), (std::vector<std::string>{p, handle(d.ref)}));
    // Takes away just the matching path; the highlight of the whole reference is a separate entry
    // and stays.
    EXPECT_EQ(ref->unhighlight(path), Korv::eOk);
    EXPECT_EQ(korvsim::highlightedPaths(), (std::vector<std::string>{handle(d.ref)}));
    EXPECT_EQ(korvsim::displayEvents().front(), "highlight " + p + " vport 2");
    EXPECT_EQ(ref->unhighlight(), Korv::eOk);
    ref->close();
    // Never added to a database, so there is nothing to highlight it by.
    KvDbLine loose;
    EXPECT_EQ(loose.highlight(), Korv::eNotInDatabase);
}

TEST_F(SelectionRequests, SymbolsReadThroughGetsym) {
    resbuf* value = kds_buildlist(KV_T_SHORT, 4, 0);
    korvsim::setLispSymbol("mySet", value);
    // Released before the symbol is read, so setLispSymbol must have kept its own copy.
    kds_relrb(value);
    resbuf* got = nullptr;
    // Set as "mySet" and read as "MYSET": symbol names ignore case. The chain returned is the
    // caller's to release.
    ASSERT_EQ(kds_getsym("MYSET", &got), KV_NORM);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->resval.rint, 4);
    kds_relrb(got);
    // A null value removes the symbol, so the next lookup fails just as one with a null name does.
    korvsim::setLispSymbol("myset", nullptr);
    EXPECT_EQ(kds_getsym("mySet", &got), KV_ERROR);
    EXPECT_EQ(kds_getsym(nullptr, &got), KV_ERROR);
}

} // namespace
