/*
 * Exercises how a selection field takes in entities: the filter chain it gives the host, the test
 * of one selection, the intake of a whole host set, and the messages about what was left out. Most
 * tests make entities in the korvsim simulation, script picks as text such as "^S handle ;
 * handle", and run them through a field built by the fixture. They then check the result code, the
 * list, the three counters or the transcript. Entity types, system variables and the LISP input
 * flags are shared beyond one field, so the order of setting and resetting them matters.
 */
#include "bx_selection_testkit.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace bxsel;
using Probe = Bx_SelectionSetProbe;

// Adds static helpers that turn filter chains, counters and messages into plain strings and
// vectors, so that one EXPECT_EQ can compare a whole result.
class SetIntake : public SelectionTest {
protected:
    // "code:value" for each item of a filter chain.
    static std::string printed(const resbuf* rb) {
        std::string out;
        for (; rb; rb = rb->rbnext) {
            // The blank goes in front of later items only, so the text has none at its ends and an
            // empty chain prints as "".
            out += out.empty() ? "" : " ";
            out += std::to_string(rb->restype) + ":";
            // The kind of the group code decides which member of resval may be read. An item of
            // another kind prints as its code and a colon, with no value.
            if (kds_valueKind(rb->restype) == kdsString)
                out += rb->resval.rstring;
            else if (kds_valueKind(rb->restype) == kdsShort)
                out += std::to_string(rb->resval.rint);
        }
        return out;
    }
    // The three counters: locked, duplicates, wrong type.
    static std::vector<int> counters(const Bx_SelectionSet& f) {
        // The expected vectors in the tests rely on this order: {1, 0, 0} means one locked entity
        // and nothing else.
        return {Probe::lockedCount(f), Probe::duplicateCount(f), Probe::wrongTypeCount(f)};
    }
    // A nonzero singular asks for the singular texts whatever the counts are; with 0 the wording
    // follows each count.
    static std::vector<std::string> messages(Bx_SelectionSet& f, int singular) {
        Bx_StrBx_GdlistNonvirtual out;
        f.getFilterMessages(out, singular);
        std::vector<std::string> texts;
        Bx_StrBx_GdlistNonvirtualIterator it(out);
        // The iterator yields null after the last string, which ends the loop.
        while (Bx_Str* t = ++it)
            texts.push_back(t->data());
        return texts;
    }
};

TEST_F(SetIntake, MasterFilterListOfTheAllowedTypes) {
    // Without type filtering there is nothing for the host to test, so the result is a null chain
    // rather than an empty group.
    Bx_SelectionSet none = field(0, 32767, BX_NO_FILTERING);
    EXPECT_EQ(none.buildMasterFilterList(), nullptr);

    Bx_SelectionSet f = field(0, 32767, BX_LINE | BX_LWPLINE);
    resbuf* chain = f.buildMasterFilterList();
    ASSERT_NE(chain, nullptr);
    // Index 13 is the place of the lightweight polyline type in the shared type table, so this
    // test depends on the order of registration there.
    const std::string listA =
        printed(static_cast<EntityType*>(Bx_SelectionSet::mEtypes[13])->filterList());
    std::string text = printed(chain);
    EXPECT_EQ(listA, "-4:<or -4:< 70:8 -4:> 70:64 -4:or>");
    // One and-group per allowed type stands inside a single or-group. LINE has no list of its own,
    // so its group holds just the class name, while LWPOLYLINE is followed by the type's own
    // conditions.
    EXPECT_EQ(text,
              "-4:<or -4:<and 0:LINE -4:and> -4:<and 0:LWPOLYLINE " + listA + " -4:and> -4:or>");
    // The copy is the chain's own: the type's list is not in it.
    for (const resbuf* rb = chain; rb; rb = rb->rbnext)
        EXPECT_NE(rb, static_cast<EntityType*>(Bx_SelectionSet::mEtypes[13])->filterList());

    // The host filter lets lines and lightweight polylines through.
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObjectId circle = korvsim::makeCircle({0, 0, 0}, 1);
    KvDbObjectId lw = korvsim::makeLwPolyline({{0, 0}, {1, 0}});
    // The circle stands between the two entities that match, so the filter has to skip a member
    // and go on.
    korvsim::pushAnswers(
        {("^S " + handle(line) + " ; " + handle(circle) + " ; " + handle(lw)).c_str()});
    long ss[2];
    // The chain is handed to the host's own selection call, which shows that its grouping is valid
    // there and not just the expected text.
    ASSERT_EQ(kds_ssget("_", nullptr, nullptr, chain, ss), KV_NORM);
    int32_t n = 0;
    kds_sslength(ss, &n);
    // Three entities are picked and the circle fits neither and-group, so 3 - 1 = 2 remain.
    EXPECT_EQ(n, 2);
    kds_ssfree(ss);
    // The caller owns the chain and frees it. This would destroy the type's list if the chain had
    // linked it in instead of copying it.
    kds_relrb(chain);

    // A type without a class stands for any entity.
    Bx_SelectionSet::registerEntityType(Bx_Bitfield(1u << 20), nullptr, &Bx_Selection::make);
    // The bit must be registered as a type before a field that allows it can build its chain.
    Bx_SelectionSet g = field(0, 32767, Bx_Bitfield(1u << 20));
    chain = g.buildMasterFilterList();
    EXPECT_EQ(printed(chain), "-4:<or -4:<and 0:* -4:and> -4:or>");
    kds_relrb(chain);
}

// Each row rejects by one reason or accepts; the first reason to reject ends the tests.
TEST_F(SetIntake, PostFilterCountsEachRejectionOnce) {
    // Holds the entities of one row. They are made anew for each row, so the table refers to them
    // through functions instead of fixed ids.
    struct Scene {
        KvDbObjectId line, lockedLine, solid, nested, ref;
    };
    struct Row {
        const char* name;
        // 5 stands for pick by pick and 32767 for multiple selection. In the latter the rows
        // expect a wrong type or a duplicate to pass without being counted.
        int maxAmount;
        Bx_Bitfield allow;
        Bx_SelectionSet::MultipleFlag multiple;
        Bx_SelectionSet::LockedEntPicking locked;
        // Matters together with BX_LOCKED_DELOBJ: the locked line is accepted at 0 and rejected at
        // 1. Under BX_LOCKED_OK it is accepted even at 1.
        int delobj;
        std::function<std::string(const Scene&)> pick;     // the selection tested
        std::function<std::string(const Scene&)> existing; // already taken ("" none)
        // Changes the selection after it is made and before it is tested, for states that the pick
        // text does not express. A null function leaves it alone.
        std::function<void(Bx_Selection*)> adjust;
        int accepted;
        // At most one counter is 1 in a row, and an accepted selection leaves all three at 0.
        std::vector<int> counts; // locked, duplicates, wrong type
    };
    // Returns a function that builds the pick text later, because handles exist only once the loop
    // has made the row's scene. The captures are by value, so they outlive this call.
    auto P = [](std::function<KvDbObjectId(const Scene&)> id, std::string extra = "") {
        return [id, extra](const Scene& s) { return "^S " + handle(id(s)) + " " + extra; };
    };
    auto none = [](const Scene&) { return std::string(); };
    auto untyped = [](Bx_Selection* sel) { sel->setEtype(nullptr); };
    auto as = [](const Scene& s) { return s.line; };
    auto lockedLine = [](const Scene& s) { return s.lockedLine; };
    auto solid = [](const Scene& s) { return s.solid; };
    const auto D = Bx_SelectionSet::BX_NO_DUPLICATES;
    const auto S = Bx_SelectionSet::BX_SUBENT_DUPLICATES;
    const auto A = Bx_SelectionSet::BX_DUPLICATES;
    const auto L0 = Bx_SelectionSet::BX_LOCKED_OK;
    const auto L1 = Bx_SelectionSet::BX_LOCKED_REJECTED;
    const auto L2 = Bx_SelectionSet::BX_LOCKED_DELOBJ;
    // The rows with two reasons fix the order of the tests. "locked and untyped" gives {0, 0, 1},
    // so type comes before lock; "locked and duplicate" gives {1, 0, 0}, so lock comes before
    // duplicate. Reordering the tests in postFilter would change these counts.
    const std::vector<Row> rows = {
        {"no type, filtering", 5, BX_LINE, D, L0, 0, P(as), none, untyped, 0, {0, 0, 1}},
        {"no type, no filtering", 5, BX_NO_FILTERING, D, L0, 0, P(as), none, untyped, 1, {0, 0, 0}},
        {"nested in a reference",
         5,
         BX_LINE,
         D,
         L0,
         0,
         [](const Scene& s) { return "^S " + handle(s.nested) + " " + handle(s.ref); },
         none,
         nullptr,
         0,
         {0, 0, 1}},
        {"type not allowed, pick by pick", 5, BX_ARC, D, L0, 0, P(as), none, nullptr, 0, {0, 0, 1}},
        {"type not allowed, multiple", 32767, BX_ARC, D, L0, 0, P(as), none, nullptr, 1, {0, 0, 0}},
        {"locked, accepted", 5, BX_LINE, D, L0, 1, P(lockedLine), none, nullptr, 1, {0, 0, 0}},
        {"locked, rejected", 5, BX_LINE, D, L1, 0, P(lockedLine), none, nullptr, 0, {1, 0, 0}},
        {"locked, DELOBJ 0", 5, BX_LINE, D, L2, 0, P(lockedLine), none, nullptr, 1, {0, 0, 0}},
        {"locked, DELOBJ 1", 5, BX_LINE, D, L2, 1, P(lockedLine), none, nullptr, 0, {1, 0, 0}},
        {"locked and untyped", 5, BX_LINE, D, L1, 0, P(lockedLine), none, untyped, 0, {0, 0, 1}},
        {"locked and duplicate",
         5,
         BX_LINE,
         D,
         L1,
         0,
         P(lockedLine),
         P(lockedLine),
         nullptr,
         0,
         {1, 0, 0}},
        {"duplicate", 5, BX_LINE, D, L0, 0, P(as), P(as), nullptr, 0, {0, 1, 0}},
        {"duplicate, multiple", 32767, BX_LINE, D, L0, 0, P(as), P(as), nullptr, 1, {0, 0, 0}},
        {"duplicates allowed", 5, BX_LINE, A, L0, 0, P(as), P(as), nullptr, 1, {0, 0, 0}},
        {"same line, no marker", 5, BX_LINE, S, L0, 0, P(as), P(as), nullptr, 1, {0, 0, 0}},
        {"same marker",
         5,
         BX_3DSOLID,
         S,
         L0,
         0,
         P(solid, "marker=4"),
         P(solid, "marker=4"),
         nullptr,
         0,
         {0, 1, 0}},
        {"other marker",
         5,
         BX_3DSOLID,
         S,
         L0,
         0,
         P(solid, "marker=4"),
         P(solid, "marker=5"),
         nullptr,
         1,
         {0, 0, 0}},
        {"same marker, other subentity",
         5,
         BX_3DSOLID,
         S,
         L0,
         0,
         P(solid, "marker=4"),
         P(solid, "marker=4"),
         [](Bx_Selection* sel) { sel->setSubentId(KvDbSubentId(KvDb::kEdgeSubentType, 4)); },
         1,
         {0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Resetting comes before the scene is built, so entities and system variables of one row
        // cannot affect the next.
        korvsim::reset();
        Scene s;
        s.line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
        korvsim::makeLayer("L", true);
        // Made by hand rather than with makeLine because it has to be put on layer L before it is
        // added to the drawing.
        KvDbLine* locked = new KvDbLine({0, 0, 0}, {0, 1, 0});
        locked->setLayer("L");
        s.lockedLine = korvsim::addEntity(locked);
        s.solid = korvsim::make3dSolid();
        korvsim::makeBlock("B");
        // The same geometry as s.line, but owned by block B, so a pick reaches it through s.ref.
        s.nested = korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "B");
        s.ref = korvsim::makeBlockReference("B", {5, 0, 0});
        korvsim::setSysVarInt("DELOBJ", row.delobj);

        Bx_SelectionSet f =
            field(0, row.maxAmount, row.allow, Bx_SelectionSet::BX_NO_CONSTRAINT, row.multiple);
        f.setLockedEntityPicking(row.locked);
        Bx_SelectionBx_GdlistVirtual current;
        // The existing selection goes into the list directly, without postFilter, so the counters
        // tell about the tested selection alone.
        if (!row.existing(s).empty())
            current.append(picked(f, row.existing(s)));
        Bx_Selection* sel = picked(f, row.pick(s));
        ASSERT_NE(sel, nullptr);
        if (row.adjust)
            row.adjust(sel);
        // postFilter judges the selection and does not take it over: whether it was accepted or
        // not, the test still deletes it below.
        EXPECT_EQ(f.postFilter(sel, current), row.accepted);
        EXPECT_EQ(counters(f), row.counts);
        delete sel;
    }
}

TEST_F(SetIntake, BlockedTypesAndBlockReferencesTakeNestedPicks) {
    korvsim::makeBlock("B");
    KvDbObjectId nested = korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "B");
    KvDbObjectId ref = korvsim::makeBlockReference("B", {5, 0, 0});
    // Names the nested line first and then the reference that contains it.
    const std::string pick = "^S " + handle(nested) + " " + handle(ref);
    Bx_SelectionBx_GdlistVirtual none;

    // The field's own custom filter lets lines in block references in.
    Bx_SelectionSet f = field(0, 5, BX_LINE);
    Bx_CustomFilter blocked;
    blocked.setPosFilter(BX_BLOCKED_ENT);
    // Stores the filter with the field. It has no effect on the type until toggleFilters puts it
    // in place.
    f.setEntityFilter(BX_LINE, blocked);
    f.toggleFilters();
    Bx_Selection* sel = picked(f, pick);
    EXPECT_EQ(f.postFilter(sel, none), 1);
    delete sel;
    // The second toggle takes the filter out again, and the same pick is then rejected, as in the
    // "nested in a reference" row above.
    f.toggleFilters();
    sel = picked(f, pick);
    EXPECT_EQ(f.postFilter(sel, none), 0);
    delete sel;

    // With a block-reference type allowed, the pick stands for the reference.
    const Bx_Bitfield refBit(1u << 20);
    Bx_SelectionSet::registerEntityType(refBit, KvDbBlockReference::desc(), &Bx_Selection::make);
    Bx_SelectionSet g = field(0, 5, refBit);
    // Sets the field's state directly through the probe, so the test does not depend on how a
    // field normally comes to allow references.
    Probe::setAllowsBlockRefs(g);
    sel = picked(g, pick);
    EXPECT_EQ(g.postFilter(sel, none), 1);
    delete sel;
    // The nested line's own type is not among those allowed, yet nothing is counted as a wrong
    // type, because the reference is what gets judged.
    EXPECT_EQ(counters(g), (std::vector<int>{0, 0, 0}));
}

// Above 32767 the field tests duplicates itself: against what the list held before and what
// the same set brought in, each entity once.
TEST_F(SetIntake, LargeFieldTakesEachEntityOfASetOnce) {
    KvDbObjectId a = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObjectId b = korvsim::makeLine({0, 0, 0}, {0, 1, 0});
    KvDbObjectId c = korvsim::makeLine({0, 0, 0}, {1, 1, 0});
    for (auto multiple :
         {Bx_SelectionSet::BX_NO_DUPLICATES, Bx_SelectionSet::BX_SUBENT_DUPLICATES}) {
        SCOPED_TRACE(multiple);
        // 100000 is past the 32767 limit, so the duplicate test applies here, unlike in the
        // "duplicate, multiple" row.
        Bx_SelectionSet f = field(0, 100000, BX_LINE, Bx_SelectionSet::BX_NO_CONSTRAINT, multiple);
        long ss[2];
        // The set holds, in order, a, b with marker 3, a, c, and b with marker 3 again.
        ASSERT_TRUE(hostSet("^S " + handle(a) + " ; " + handle(b) + " marker=3 ; " + handle(a) +
                                " ; " + handle(c) + " ; " + handle(b) + " marker=3",
                            ss));
        Bx_SelectionBx_GdlistVirtual list;
        // c is in the list beforehand, so the set meets one entity already held as well as repeats
        // within itself.
        list.append(picked(f, "^S " + handle(c)));
        // The intake succeeds although some members are dropped; duplicates do not make it fail.
        EXPECT_EQ(f.addSelectionSet(ss, list), 1);
        kds_ssfree(ss);
        std::vector<KvDbObjectId> held;
        Bx_SelectionBx_GdlistVirtualIterator it(list);
        while (Bx_Selection* sel = ++it)
            held.push_back(sel->subObjectId());
        // By entity, the second a, c and the second b are dropped, which makes 3 duplicates. By
        // subentity, picks without a marker never count as repeats, so a and c come in again and
        // just the last b with marker 3 is dropped.
        if (multiple == Bx_SelectionSet::BX_NO_DUPLICATES) {
            EXPECT_EQ(held, (std::vector<KvDbObjectId>{c, a, b}));
            EXPECT_EQ(Probe::duplicateCount(f), 3);
        } else {
            // Only a second pick of the same marker is a duplicate.
            EXPECT_EQ(held, (std::vector<KvDbObjectId>{c, a, b, a, c}));
            EXPECT_EQ(Probe::duplicateCount(f), 1);
        }
    }
}

TEST_F(SetIntake, PickfirstSetsSkipTheDuplicateTest) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    Bx_SelectionSet f = field(0, 5, BX_LINE);
    Bx_SelectionBx_GdlistVirtual current;
    current.append(picked(f, "^S " + handle(line)));
    korvsim::setPickfirst({{korvsim::entityName(line)[0], korvsim::entityName(line)[1]}});
    // The pickfirst set has to be in place before it is captured, and captured before
    // qo_get_implied can return it.
    qo_capture_implied();
    long implied[2];
    qo_get_implied(implied);
    // While the field's holder has this set, postFilter accepts a line that is already in the
    // list.
    f.holder().takeSet(implied, 0);
    Bx_Selection* sel = picked(f, "^S " + handle(line));
    EXPECT_EQ(f.postFilter(sel, current), 1);
    delete sel;
    // With the holder empty the duplicate test is back, and the same pick is rejected and counted.
    // The count of 1 below also shows that the earlier acceptance added nothing.
    f.holder().clear();
    sel = picked(f, "^S " + handle(line));
    EXPECT_EQ(f.postFilter(sel, current), 0);
    EXPECT_EQ(Probe::duplicateCount(f), 1);
    delete sel;
}

TEST_F(SetIntake, MessagesForTheCounters) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    Bx_SelectionSet f = field(0, 5, BX_LINE);
    Bx_SelectionBx_GdlistVirtual current;
    current.append(picked(f, "^S " + handle(line)));
    // The line is already in current, so a normal pick is rejected as a duplicate. An untyped one
    // is rejected for its type, since that test comes first. The result is ignored because just
    // the counters matter here.
    auto reject = [&](int times, bool untyped) {
        for (int i = 0; i < times; ++i) {
            Bx_Selection* sel = picked(f, "^S " + handle(line));
            if (untyped)
                sel->setEtype(nullptr);
            f.postFilter(sel, current);
            delete sel;
        }
    };
    EXPECT_TRUE(messages(f, 0).empty());
    reject(1, false);
    // A count of one uses a fixed catalog text without a number.
    EXPECT_EQ(messages(f, 0), std::vector<std::string>{cat(4, 152)});
    reject(1, false);
    reject(3, true);
    // Reading the messages did not reset the counters: the earlier duplicate and the new one add
    // up to 2. Duplicates are reported before wrong types.
    EXPECT_EQ(messages(f, 0), (std::vector<std::string>{"2 duplicate entities were left out.",
                                                        "3 entities of the wrong type were "
                                                        "left out."}));
    EXPECT_EQ(messages(f, 1), (std::vector<std::string>{cat(4, 152), cat(4, 135)}));
    f.resetFilterStats();
    EXPECT_TRUE(messages(f, 0).empty());

    // Pick by pick in interactive input shows only the first message.
    Bx_StrBx_GdlistNonvirtual two;
    two.append(Bx_Str("one"));
    two.append(Bx_Str("two"));
    // Without clearing, shows could find text from earlier output.
    korvsim::clearTranscript();
    f.displayFilterMessages(two);
    EXPECT_TRUE(shows("one"));
    EXPECT_FALSE(shows("two"));
    Bx_SelectionSet all = field(0, 32767, BX_LINE);
    all.displayFilterMessages(two);
    // The transcript still holds "one" from the first field, so the second message is what tells
    // the two fields apart.
    EXPECT_TRUE(shows("two"));
}

TEST_F(SetIntake, OwnFiltersGoBackInReverseOrder) {
    EntityType* line = registered(KvDbLine::desc());
    // The line type must start without a list, or the checks for null after toggling would prove
    // nothing.
    ASSERT_EQ(line->filterList(), nullptr);
    resbuf* first = kds_buildlist(8, "A", 0);
    resbuf* second = kds_buildlist(8, "B", 0);
    {
        Bx_SelectionSet f = field(0, 5, BX_LINE);
        f.setEntityFilter(BX_LINE, first);
        // Both filters are kept for the same type, and the later one wins when they are applied.
        // Taking them out has to run from last to first: second gives way to first, and first to
        // the original null. The other order could leave first on the type.
        f.setEntityFilter(BX_LINE, second);
        f.toggleFilters();
        // The type holds the caller's pointer, not a copy, so the lists must live as long as a
        // field may have them in place.
        EXPECT_EQ(line->filterList(), second);
        f.toggleFilters();
        EXPECT_EQ(line->filterList(), nullptr);
        // A field that goes while its filters are in place takes them out.
        f.toggleFilters();
        EXPECT_NE(line->filterList(), nullptr);
    }
    // The field is gone by now, so its destructor must have restored the type. Otherwise the
    // shared type would keep a pointer to a list that is freed below.
    EXPECT_EQ(line->filterList(), nullptr);

    // Every type for all types; a custom filter alone keeps the lists.
    Bx_SelectionSet g = field(0, 5, BX_LINE);
    Bx_CustomFilter faces;
    faces.setPosFilter(BX_FACE_SUBENT);
    g.setEntityFilter(BX_ALL_ETYPES, faces);
    g.setEntityFilter(BX_ALL_ETYPES, nullptr, nullptr);
    g.toggleFilters();
    Bx_CollIterator it(Bx_SelectionSet::mEtypes);
    while (auto* type = static_cast<EntityType*>(it())) {
        EXPECT_TRUE(
            static_cast<int>(static_cast<Bx_Bitfield>(type->customFilter()) & BX_FACE_SUBENT));
        // The polyline type has a list of its own, which would show up as null here if the calls
        // for all types had wiped it.
        if (type->classObj() == KvDbPolyline::desc()) {
            EXPECT_NE(type->filterList(), nullptr);
        }
    }
    g.toggleFilters();
    EXPECT_FALSE(static_cast<int>(static_cast<Bx_Bitfield>(line->customFilter()) & BX_FACE_SUBENT));
    // Freed by the test, since the field used the lists without taking them over, and not before
    // the field and its toggles are done.
    kds_relrb(first);
    kds_relrb(second);
}

TEST_F(SetIntake, SetsBecomeSelectionsThroughThePostFilter) {
    KvDbObjectId a = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObjectId b = korvsim::makeLine({0, 0, 0}, {0, 1, 0});
    KvDbObjectId c = korvsim::makeCircle({0, 0, 0}, 1);
    Bx_SelectionSet f = field(0, 32767, BX_LINE);
    long ss[2];
    // The circle stands between the lines, so rejecting it must not stop the intake of what
    // follows.
    ASSERT_TRUE(hostSet("^S " + handle(a) + " ; " + handle(c) + " ; " + handle(b), ss));
    Bx_SelectionBx_GdlistVirtual list;
    // Interactive multiple selection leaves types to the host: the circle is kept.
    EXPECT_EQ(f.addSelectionSet(ss, list), 1);
    EXPECT_EQ(list.entries(), 3);
    list.clear();
    // With LISP input the same field and set are tested by type: the circle is rejected and
    // counted, and the two lines remain.
    qo_lisp_input = 1;
    EXPECT_EQ(f.addSelectionSet(ss, list), 1);
    // The flag is global, so it is put back before the interactive cases below.
    qo_lisp_input = 0;
    EXPECT_EQ(list.entries(), 2);
    EXPECT_EQ(Probe::wrongTypeCount(f), 1);

    // Pick by pick takes one new entity.
    Bx_SelectionSet one = field(0, 3, BX_LINE);
    list.clear();
    // The set holds two lines that would pass, but a field that picks one by one stops after the
    // first.
    EXPECT_EQ(one.addSelectionSet(ss, list), 1);
    EXPECT_EQ(list.entries(), 1);

    // A user break ends the intake.
    list.clear();
    // The break flag is static, so it is cleared before the break is pushed and again afterwards,
    // or later intakes would end too.
    Bx_Util::ResetBreakFlag();
    korvsim::pushUserBreak();
    EXPECT_EQ(f.addSelectionSet(ss, list), 0);
    Bx_Util::ResetBreakFlag();
    kds_ssfree(ss);

    // reduceToSingleNewSelection keeps the first new one.
    list.clear();
    for (int i = 0; i < 5; ++i)
        list.append(new Bx_Selection);
    // Entries 0 and 1 count as old and entry 2 is the first new one. Reducing drops entries 3 and
    // 4, so 5 entries become 3 with this pointer at the tail.
    Bx_Selection* firstNew = list.at(2);
    EXPECT_EQ(f.reduceToSingleNewSelection(list, 2), 1);
    EXPECT_EQ(list.entries(), 3);
    EXPECT_EQ(list.peekAtTail(), firstNew);
    // With a single new selection left, another call changes nothing and still succeeds.
    EXPECT_EQ(f.reduceToSingleNewSelection(list, 2), 1);
    EXPECT_EQ(list.entries(), 3);
}

// A selection whose verification leaves the result 0 is a cancel.
class Refusing : public Bx_Selection {
public:
    // Returns the derived class, so that a copy made during the intake refuses too instead of
    // falling back to the base verification.
    Bx_Selection* copy() const override { return new Refusing(*this); }
    int verifyCB(Bx_SelectionSet*, int& result) override {
        // The cancel lies in result alone; the function itself still returns 1.
        result = 0;
        return 1;
    }
};

TEST_F(SetIntake, VerificationCanCancelTheIntake) {
    KvDbObjectId a = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    // The intake makes selections through the function of the registered type, so this must be
    // replaced before the set is added.
    registered(KvDbLine::desc())->setMakeFcn([]() -> Bx_Selection* { return new Refusing; });
    Bx_SelectionSet f = field(0, 32767, BX_LINE);
    long ss[2];
    ASSERT_TRUE(hostSet("^S " + handle(a), ss));
    Bx_SelectionBx_GdlistVirtual list;
    EXPECT_EQ(f.addSelectionSet(ss, list), 0);
    // The refused selection does not stay in the list.
    EXPECT_EQ(list.entries(), 0);
    EXPECT_TRUE(shows(cat(4, 45)));
    // A selection that cannot be made ends the intake with an error.
    registered(KvDbLine::desc())->setMakeFcn(makeNothing);
    korvsim::clearTranscript();
    EXPECT_EQ(f.addSelectionSet(ss, list), 0);
    EXPECT_TRUE(shows(cat(4, 21)));
    kds_ssfree(ss);
}

TEST_F(SetIntake, SelectionMethodsAgainstTheConstraint) {
    KvDbObjectId a = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObjectId b = korvsim::makeLine({0, 0, 0}, {0, 1, 0});
    const struct {
        Bx_SelectionSet::SelMethConstraint constraint;
        // Two one-digit methods separated by a blank, read below at positions 0 and 2; a longer
        // number would break this.
        const char* methods;
        int result;
    } rows[] = {
        {Bx_SelectionSet::BX_NO_CONSTRAINT, "2 2", KV_NORM},
        {Bx_SelectionSet::BX_LOCATED, "1 4", KV_NORM},
        {Bx_SelectionSet::BX_LOCATED, "1 2", KV_ERROR},
        {Bx_SelectionSet::BX_ORDERED_AND_LOCATED, "4 8", KV_ERROR},
        {Bx_SelectionSet::BX_ORDERED, "4 8", KV_NORM},
        {Bx_SelectionSet::BX_ORDERED, "8 3", KV_ERROR},
    };
    // One unfit member is enough to refuse a set: with BX_LOCATED "1 4" passes and "1 2" fails. "4
    // 8" satisfies the order but not the location, so it fails when both are required.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.methods);
        Bx_SelectionSet f = field(0, 32767, BX_LINE, row.constraint);
        long ss[2];
        ASSERT_TRUE(hostSet("^S " + handle(a) + " method=" + std::string(1, row.methods[0]) +
                                " ; " + handle(b) + " method=" + std::string(1, row.methods[2]),
                            ss));
        EXPECT_EQ(f.checkForValidSelectionMethods(ss), row.result);
        kds_ssfree(ss);
    }
    // A selection that cannot be made is not a valid one.
    registered(KvDbLine::desc())->setMakeFcn(makeNothing);
    // A constraint is set so that the methods of the members really have to be examined, which
    // needs a selection made for each.
    Bx_SelectionSet f = field(0, 32767, BX_LINE, Bx_SelectionSet::BX_LOCATED);
    long ss[2];
    ASSERT_TRUE(hostSet("^S " + handle(a), ss));
    EXPECT_EQ(f.checkForValidSelectionMethods(ss), KV_ERROR);
    kds_ssfree(ss);
}

TEST_F(SetIntake, PickfirstSetsStayOnlyForCommandsThatTakeThem) {
    KvDbObjectId a = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    const struct {
        const Bx_Bitfield* services;
        Bx_SelectionSet::SelMethConstraint constraint;
        int method;
        bool stays;
        // Catalog number of the expected reason in set 4, or 0 when no message is expected.
        int errorText;
    } rows[] = {
        {&BX_USE_PICKFIRST, Bx_SelectionSet::BX_NO_CONSTRAINT, 2, true, 0},
        {&BX_USE_PICKFIRST, Bx_SelectionSet::BX_LOCATED, 1, true, 0},
        {&BX_USE_PICKFIRST, Bx_SelectionSet::BX_LOCATED, 2, false, 177},
        {&BX_USE_PICKFIRST, Bx_SelectionSet::BX_ORDERED, 2, false, 178},
        {&BX_NO_SERVICES, Bx_SelectionSet::BX_NO_CONSTRAINT, 1, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.constraint << " " << row.method);
        korvsim::SetMember m;
        m.entity[0] = korvsim::entityName(a)[0];
        m.entity[1] = korvsim::entityName(a)[1];
        m.method = row.method;
        korvsim::setPickfirstMembers({m});
        // Captures the set just installed; checkForPickfirst then decides whether this captured
        // set stays.
        qo_capture_implied();
        Bx_Command cmd(Bx_Str("CMD"), *row.services);
        Bx_SelectionSet f = field(0, 32767, BX_LINE, row.constraint);
        // The command's services decide whether a pickfirst set may be used at all, so the field
        // needs its command before the check.
        f.setCommand(cmd);
        korvsim::clearTranscript();
        f.checkForPickfirst();
        long implied[2];
        qo_get_implied(implied);
        // The captured set and the host's pickfirst set must go or stay together. A zero first
        // half of the name means there is no captured set.
        EXPECT_EQ(implied[0] != 0, row.stays);
        EXPECT_EQ(korvsim::pickfirst().empty(), !row.stays);
        if (row.errorText) {
            EXPECT_TRUE(shows(cat(4, row.errorText))); // catalog: 4:177 4:178
            EXPECT_TRUE(shows(cat(4, 179)));
        } else {
            // A command that does not use pickfirst drops the set silently, even with no
            // constraint; just a refused method is explained to the user.
            EXPECT_FALSE(shows(cat(4, 179)));
        }
        // Releases the capture at the end of each row, so the next row starts without one.
        qo_release_implied();
    }
}

TEST_F(SetIntake, PreBuiltSetsAreFilteredByType) {
    std::vector<KvDbObjectId> ents = {
        korvsim::makeLine({0, 0, 0}, {1, 0, 0}), korvsim::makeCircle({0, 0, 0}, 1),
        korvsim::makeLine({0, 0, 0}, {0, 1, 0}), korvsim::makeArc({0, 0, 0}, 1, 0, 1),
        korvsim::makeLine({0, 0, 0}, {1, 1, 0})};
    long built[2];
    // With two null arguments this creates an empty set, which the loop below fills in place.
    ASSERT_EQ(kds_ssadd(nullptr, nullptr, built), KV_NORM);
    for (KvDbObjectId id : ents)
        kds_ssadd(korvsim::entityName(id).data(), built, built);
    resbuf* value = kds_buildlist(KV_T_PICKS, built, 0);
    korvsim::setLispSymbol("ss1", value);
    // The list is released right after the symbol is set, so the later lookup of ss1 must not
    // depend on it.
    kds_relrb(value);

    Bx_SelectionSet f = field(0, 32767, BX_LINE);
    long name[2] = {0, 0};
    EXPECT_EQ(f.getPreBuiltSelectionSet(name), 0); // only inside a LISP expression
    // A call outside LISP input is treated as a programming error: it raises one assert and leaves
    // no set.
    EXPECT_EQ(asserts().size(), 1u);
    Bx_Command::setRxLispInput(1);
    korvsim::pushAnswers({"ss1"});
    EXPECT_EQ(f.getPreBuiltSelectionSet(name), 1);
    // The name returned is that of the original set, so the filtering below has changed the
    // caller's own set and not a copy.
    EXPECT_EQ(name[0], built[0]);
    int32_t n = 0;
    kds_sslength(built, &n);
    // Of the five entities the circle and the arc are removed, so 5 - 2 = 3 lines remain.
    EXPECT_EQ(n, 3);
    EXPECT_EQ(kds_ssmemb(korvsim::entityName(ents[1]).data(), built), KV_ERROR);
    EXPECT_TRUE(shows("2 entities of the wrong type were left out."));
    // The last set request to the host used the implied mode.
    EXPECT_EQ(korvsim::ssgets().back().mode, "_I");

    // A name that is no set, and a set made by methods the constraint refuses.
    korvsim::pushAnswers({"nothing"});
    EXPECT_EQ(f.getPreBuiltSelectionSet(name), 0);
    // The set now holds lines alone, so the type filter cannot be the reason for the refusal; the
    // way the members were selected is.
    Bx_SelectionSet located = field(0, 32767, BX_LINE, Bx_SelectionSet::BX_LOCATED);
    korvsim::clearTranscript();
    korvsim::pushAnswers({"ss1"});
    EXPECT_EQ(located.getPreBuiltSelectionSet(name), 0);
    EXPECT_TRUE(shows(cat(4, 177)));
    EXPECT_TRUE(shows(cat(4, 179)));
    Bx_Command::setRxLispInput(0);
    // Clears the host's implied set before built is freed, so that it does not go on naming a
    // freed set.
    kds_sssetfirst(nullptr, nullptr);
    kds_ssfree(built);
}

} // namespace
