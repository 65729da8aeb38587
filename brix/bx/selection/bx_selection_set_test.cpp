/*
 * Exercises the entity-type registry, the data side and the prompt flows of Bx_SelectionSet
 * against a simulated host, korvsim. Flow tests queue scripted answers or build LISP arguments,
 * run a command or field, then compare the return code, the stored value, the hook log and the
 * transcript with tables of expected results. The host, the registry, the keyword list and
 * callback field, and file-level variables such as gLog are shared between tests, so fixtures and
 * loops reset the parts they touch. Answers must be queued before the prompt that consumes them,
 * and several tables check that none is left over.
 */
#include "bx_selection_set.h"

#include "bx_entity_filter.h"
#include "bx_keyword_list.h"
#include "bx_loop_field.h"
#include "bx_member.h"
#include "bx_selection_testkit.h"
#include "bx_testkit.h"
#include "kvdb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The registry tests compare only the address of this factory with what makeFcn() returns, so it
// has no need to build a selection.
Bx_Selection* makeNothing() {
    return nullptr;
}

// The registry is static, so whatever one test registers would still be there for the next; this
// fixture empties it after each test.
class Registry : public BxTest {
protected:
    // The ledger is read only after the types and the built-in filter lists are gone, so anything
    // registration left behind shows up here with its reason in the failure text. The base class
    // comes last because the simulated host is still needed until then.
    void TearDown() override {
        Bx_SelectionSet::clearEntityTypes();
        bxFreeBuiltInFilterLists();
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        BxTest::TearDown();
    }

    // The pointer starts at 1, an address that is never dereferenced. A null result therefore
    // proves that the lookup wrote the null itself. The lookup reports 1 even when no entry
    // matches, which sets "no type" apart from a bad id.
    static EntityType* typeOf(KvDbObjectId id) {
        EntityType* type = reinterpret_cast<EntityType*>(1);
        EXPECT_EQ(Bx_SelectionSet::getEntityType(id, type), 1);
        return type;
    }
};

// Lookup needs the object's exact class, and among several entries for that class the earliest
// registered one answers. The line is looked up before, between and after the registrations to
// show which of them changes the answer.
TEST_F(Registry, FirstEntryOfTheObjectsOwnClassWins) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObjectId arc = korvsim::makeArc({0, 0, 0}, 1.0, 0.0, 1.0);
    EXPECT_EQ(typeOf(line), nullptr);

    // An entry with an empty mask, or of a base class, answers for no other class.
    Bx_SelectionSet::registerEntityType(Bx_Bitfield(), KvDbArc::desc(), makeNothing);
    Bx_SelectionSet::registerEntityType(BX_NO_FILTERING, KvDbCircle::desc(), makeNothing);
    Bx_SelectionSet::registerEntityType(BX_ALL_ETYPES, KvDbCurve::desc(), makeNothing);
    EXPECT_EQ(typeOf(line), nullptr);

    Bx_SelectionSet::registerEntityType(BX_LINE, KvDbLine::desc(), makeNothing);
    // This second entry for the same class has another mask and no factory, so the checks on the
    // mask and makeFcn() below would fail if the later entry won.
    Bx_SelectionSet::registerEntityType(BX_POINT, KvDbLine::desc(), nullptr);
    EntityType* type = typeOf(line);
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->maskNum() == BX_LINE);
    EXPECT_EQ(type->makeFcn(), makeNothing);
    ASSERT_NE(typeOf(arc), nullptr);
    EXPECT_EQ(typeOf(arc)->classObj(), KvDbArc::desc());
    // Registering neither merges nor replaces: the arc, circle and curve entries and the two for
    // the line make five.
    EXPECT_EQ(Bx_SelectionSet::mEtypes.entries(), 5);

    // A null id is told apart from a missing type: the lookup returns 0 and leaves the output
    // pointer as it was, where typeOf() expects 1 and a written null.
    EntityType* untouched = reinterpret_cast<EntityType*>(1);
    EXPECT_EQ(Bx_SelectionSet::getEntityType(KvDbObjectId::kNull, untouched), 0);
    EXPECT_EQ(untouched, reinterpret_cast<EntityType*>(1));
    EXPECT_TRUE(asserts().empty());

    Bx_SelectionSet::clearEntityTypes();
    EXPECT_EQ(Bx_SelectionSet::mEtypes.entries(), 0);
    EXPECT_EQ(typeOf(line), nullptr);
}

// Checks the fourteen built-in entries in their registration order, and then that the filter lists
// of the polyline types accept the right polylines.
TEST_F(Registry, BuiltInTypes) {
    bxRegisterBuiltInEntityTypes(makeNothing);
    ASSERT_EQ(Bx_SelectionSet::mEtypes.entries(), 14);
    // The position in this table is the position in the registry, so a new built-in type must be
    // added at the same place in both, and the two counts of 14 raised with it.
    const struct {
        const Bx_Bitfield& mask;
        KvRxClass* cls;
    } order[] = {
        {BX_LINE, KvDbLine::desc()},
        {BX_POINT, KvDbPoint::desc()},
        {BX_ARC, KvDbArc::desc()},
        {BX_CIRCLE, KvDbCircle::desc()},
        {BX_SPLINE, KvDbSpline::desc()},
        {BX_ELLIPSE, KvDbEllipse::desc()},
        {BX_3DSOLID, KvDb3dSolid::desc()},
        {BX_REGION, KvDbRegion::desc()},
        {BX_XLINE, KvDbXline::desc()},
        {BX_RAY, KvDbRay::desc()},
        {BX_BODY, KvDbBody::desc()},
        {BX_2DPLINE, KvDb2dPolyline::desc()},
        {BX_3DPLINE, KvDb3dPolyline::desc()},
        {BX_LWPLINE, KvDbPolyline::desc()},
    };
    for (int i = 0; i < 14; ++i) {
        auto* type = static_cast<EntityType*>(Bx_SelectionSet::mEtypes[i]);
        EXPECT_TRUE(type->maskNum() == order[i].mask) << i;
        EXPECT_EQ(type->classObj(), order[i].cls) << i;
        EXPECT_EQ(type->makeFcn(), makeNothing) << i;
        EXPECT_STREQ(type->appName(), "") << i;
        // Entries 11, 12 and 13, the three polyline types, carry a filter list; for 0 to 10 the
        // class alone decides and the list is null.
        EXPECT_EQ(type->filterList() != nullptr, i >= 11) << i;
    }

    // The polyline lists tell 2-D from 3-D polylines, which share their type name.
    KvDbObjectId flat = korvsim::make2dPolyline({{0, 0, 0}, {1, 0, 0}}, {}, true);
    KvDbObjectId spatial = korvsim::make3dPolyline({{0, 0, 0}, {1, 0, 1}});
    KvDbObjectId light = korvsim::makeLwPolyline({{0, 0}, {1, 0}});
    EntityType* flatType = typeOf(flat);
    EntityType* spatialType = typeOf(spatial);
    ASSERT_TRUE(flatType && spatialType && typeOf(light));
    // The light polyline and the 2-D polyline are different classes but share one list object, so
    // the comparison is of pointers and not of contents.
    EXPECT_EQ(typeOf(light)->filterList(), flatType->filterList());
    // Runs an entity through the list of a given type, whether or not it is the entity's own. That
    // makes the crosswise checks possible: the flat polyline must fail the spatial list and the
    // other way round.
    auto passes = [](KvDbObjectId id, const EntityType* type) {
        return matchFilterOnEntity(korvsim::entityName(id).data(), type->filterList(),
                                   type->appName());
    };
    EXPECT_EQ(passes(flat, flatType), 1);
    EXPECT_EQ(passes(flat, spatialType), 0);
    EXPECT_EQ(passes(spatial, spatialType), 1);
    EXPECT_EQ(passes(spatial, flatType), 0);
    EXPECT_EQ(passes(light, flatType), 1);

    // Vertices have no type of their own.
    KvDb2dPolyline* pl = nullptr;
    ASSERT_EQ(kvdbOpenObject(pl, flat, KvDb::kForRead), Korv::eOk);
    KvDbObjectIterator* it = pl->vertexIterator();
    KvDbObjectId vertex = it->objectId();
    // The vertex id is kept by value, so the iterator can be deleted and the polyline closed
    // before the vertex is looked up.
    delete it;
    pl->close();
    EXPECT_EQ(typeOf(vertex), nullptr);
    EXPECT_TRUE(asserts().empty());
}

// --- The field's data -----------------------------------------------------------------------

using namespace bxsel;

class SelectionField : public SelectionTest {};

// Bad counts are corrected and not refused: -1 becomes 0 and a maximum of 0 becomes 1, each with
// its own assertion, hence two. A maximum below the minimum is raised to it, so (3, 2) gives 3 and
// 3.
TEST_F(SelectionField, ConstructionCorrectsTheCountsAndPicksThePage) {
    Bx_SelectionSet f = field(-1, 0, BX_LINE);
    EXPECT_EQ(f.minAmount(), 0);
    EXPECT_EQ(f.maxAmount(), 1);
    EXPECT_EQ(asserts().size(), 2u);
    Bx_SelectionSet g = field(3, 2, BX_LINE);
    EXPECT_EQ(g.minAmount(), 3);
    EXPECT_EQ(g.maxAmount(), 3);
    // Each constraint decides the menu page and the two flags. Ordered-and-located shares the page
    // of the located case and differs from it only in the order flag; the value 4, outside the
    // enumeration, behaves as no constraint.
    const struct {
        Bx_SelectionSet::SelMethConstraint constraint;
        const char* page;
        int ordered, located;
    } rows[] = {
        {Bx_SelectionSet::BX_NO_CONSTRAINT, "BX_SELOBJ_NOORDER_NOLOC", 0, 0},
        {Bx_SelectionSet::BX_ORDERED_AND_LOCATED, "BX_SELOBJ_LOC", 1, 1},
        {Bx_SelectionSet::BX_LOCATED, "BX_SELOBJ_LOC", 0, 1},
        {Bx_SelectionSet::BX_ORDERED, "BX_SELOBJ_ORDER", 1, 0},
        {static_cast<Bx_SelectionSet::SelMethConstraint>(4), "BX_SELOBJ_NOORDER_NOLOC", 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.page);
        Bx_SelectionSet h = field(0, 5, BX_LINE, row.constraint);
        EXPECT_STREQ(Bx_SelectionSetProbe::page(h).data(), row.page);
        EXPECT_EQ(h.orderConstrained(), row.ordered);
        EXPECT_EQ(h.locationConstrained(), row.located);
    }
    EXPECT_TRUE(f.isKindOf(InputField::desc()));
    EXPECT_TRUE(f.vDesc().isKindOf(Bx_SelectionSet::desc()));
}

// A setter returns 1 when only its own count changed and 2 when it had to move the other to keep
// the minimum at or below the maximum. From (1, 3), a minimum of 5 pulls the maximum to 5 and
// returns 2; a minimum of 2 then fits and returns 1.
TEST_F(SelectionField, CountSettersMoveTheOtherCount) {
    Bx_SelectionSet f = field(1, 3, BX_LINE);
    EXPECT_EQ(f.setMinAmount(5), 2);
    EXPECT_EQ(f.maxAmount(), 5);
    EXPECT_EQ(f.setMinAmount(2), 1);
    Bx_SelectionSet g = field(4, 6, BX_LINE);
    EXPECT_EQ(g.setMaxAmount(2), 2);
    EXPECT_EQ(g.minAmount(), 2);
    // Raising the maximum again does not bring back the old minimum of 4: it stays at the 2 it was
    // lowered to.
    EXPECT_EQ(g.setMaxAmount(9), 1);
    EXPECT_EQ(g.minAmount(), 2);

    Bx_StrBx_GdlistNonvirtual two;
    two.append(Bx_Str("First"));
    two.append(Bx_Str("Second"));
    Bx_SelectionSet three = field(0, 3, BX_LINE);
    // Auto prompts must match the maximum one for one. Two prompts for a maximum of 3 are refused
    // with -2 and one assertion.
    EXPECT_EQ(three.setAutoPrompts(two), -2);
    EXPECT_EQ(asserts().size(), 1u);
    // Labels are treated more leniently than prompts: the mismatch adds a second assertion, yet
    // the list is taken and its first entry becomes the keyword label. Only an empty list is
    // refused.
    EXPECT_EQ(three.setDirectAutoLabels(two), 1); // a count other than the maximum is reported
    EXPECT_EQ(asserts().size(), 2u);
    EXPECT_STREQ(three.kwdLabel().data(), "First");
    EXPECT_EQ(three.setDirectAutoLabels(Bx_StrBx_GdlistNonvirtual()), -2);
}

// With counts 1 and 2, a list is accepted only if it holds one or two selections; a refused list
// leaves the previous value in place. What is stored are copies, so the caller keeps its own list.
TEST_F(SelectionField, ValueKeepsCopiesWithinTheCounts) {
    Bx_SelectionSet f = field(1, 2, BX_LINE);
    Bx_SelectionBx_GdlistVirtual sels;
    EXPECT_EQ(f.setValue(sels), 0);
    EXPECT_FALSE(f.valueIsSet());
    sels.append(new Bx_Selection);
    EXPECT_EQ(f.setValue(sels), 1);
    EXPECT_TRUE(f.valueIsSet());
    EXPECT_NE(f.value().first(), sels.first());
    sels.append(new Bx_Selection);
    sels.append(new Bx_Selection);
    // Three entries exceed the maximum of 2, so the call returns 0 and the single selection stored
    // before survives.
    EXPECT_EQ(f.setValue(sels), 0);
    EXPECT_EQ(f.value().entries(), 1);
    // Passing the field its own value must not empty the list before it is copied.
    EXPECT_EQ(f.setValue(f.value()), 1);
    EXPECT_EQ(f.value().entries(), 1);

    // A copied field gets its own selections and its own holder, so emptying the set of the
    // original cannot reach into the copy.
    Bx_SelectionSet copy(f);
    EXPECT_EQ(copy.value().entries(), 1);
    EXPECT_NE(copy.value().first(), f.value().first());
    EXPECT_NE(&copy.holder(), &f.holder());
    f.emptySelectionSet();
    EXPECT_EQ(copy.value().entries(), 1);
    // Emptying the selection set does not unset the value: valueIsSet() still answers true
    // afterwards.
    EXPECT_TRUE(f.valueIsSet());
}

// The second argument of takeSet() says whether the holder becomes the owner. The states seen here
// are 2 for an owned set, 3 for a borrowed one and 1 for a single selection. Ownership is checked
// through the host's count of live sets.
TEST_F(SelectionField, HolderOwnsWhatItWasGiven) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    long ss[2], other[2];
    ASSERT_EQ(kds_ssadd(korvsim::entityName(line).data(), nullptr, ss), KV_NORM);
    ASSERT_EQ(kds_ssadd(nullptr, nullptr, other), KV_NORM);
    {
        Bx_SelectionHolder h;
        EXPECT_EQ(h.count(), 0);
        EXPECT_EQ(h.takeSet(ss, 1), KV_NORM);
        EXPECT_EQ(h.state(), 2);
        EXPECT_EQ(h.count(), 1);
        // Taking a set it does not own frees the one it owned.
        EXPECT_EQ(h.takeSet(other, 0), KV_NORM);
        EXPECT_EQ(korvsim::liveSelectionSets(), 1u);
        EXPECT_EQ(h.state(), 3);
        EXPECT_EQ(h.count(), 0);
        // A null selection is refused before anything is released, so the borrowed set is still
        // held and the state stays 3.
        EXPECT_EQ(h.takeSelection(nullptr), KV_ERROR);
        EXPECT_EQ(h.state(), 3);
        auto* sel = new Bx_Selection;
        EXPECT_EQ(h.takeSelection(sel), KV_NORM);
        EXPECT_EQ(h.state(), 1);
        // The holder keeps this very pointer and not a copy, which is why the test does not delete
        // it.
        EXPECT_EQ(h.selection(), sel);
        EXPECT_EQ(h.count(), 1);
        EXPECT_EQ(korvsim::liveSelectionSets(), 1u); // the borrowed set stays
        // The name in ss belonged to the set freed above, so a fresh set is made for the
        // destructor to free. Two sets are live at the end of the block and one after it.
        ASSERT_EQ(kds_ssadd(nullptr, nullptr, ss), KV_NORM);
        h.takeSet(ss, 1);
    }
    // The destructor freed the set it owned.
    EXPECT_EQ(korvsim::liveSelectionSets(), 1u);
    // The borrowed set was never the holder's, so the test has to free it. Success also shows that
    // the holder had not done so already.
    EXPECT_EQ(kds_ssfree(other), KV_NORM);
}

// The field counts as filled from pickfirst only while its holder has the same set name as the one
// the host captured. That also decides whether it has to ask for a single entity.
TEST_F(SelectionField, PickfirstRetrievedOnlyForTheRememberedSet) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    Bx_SelectionSet f = field(0, 1, BX_LINE);
    // No set held and none remembered: both names are zero.
    EXPECT_EQ(f.pickfirstRetrieved(), 0);
    EXPECT_EQ(f.singleEntityRequired(), 1);
    korvsim::setPickfirst({{korvsim::entityName(line)[0], korvsim::entityName(line)[1]}});
    qo_capture_implied();
    long implied[2];
    qo_get_implied(implied);
    // Passing 0 borrows the captured set, so the holder does not free it when it is replaced
    // below.
    f.holder().takeSet(implied, 0);
    EXPECT_EQ(f.pickfirstRetrieved(), 1);
    EXPECT_EQ(f.singleEntityRequired(), 0);
    // Taking a single selection drops the set from the holder, and with it the match to the
    // captured name.
    f.holder().takeSelection(new Bx_Selection);
    EXPECT_EQ(f.pickfirstRetrieved(), 0);
    Bx_Command::setRxLispInput(1);
    EXPECT_EQ(f.singleEntityRequired(), 0);
    Bx_Command::setRxLispInput(0);
    // A maximum of 32767 asks for whole sets, so picking entity by entity is not required even
    // with nothing held.
    EXPECT_EQ(field(0, 32767, BX_LINE).singleEntityRequired(), 0);
}

// The callback is a plain function without a context argument, so the text it got and the answer
// it is to give travel through these two variables.
Bx_SelectionSet::Return gAnswer = Bx_SelectionSet::BX_CONTINUE;
std::string gTyped;
Bx_SelectionSet::Return typedText(const char* text) {
    gTyped = text;
    return gAnswer;
}

// The host's other-input callback stays registered while any field holds a callback; copies
// hold theirs as fields of their own.
TEST_F(SelectionField, UnknownInputCallbackRegistration) {
    auto registered = [] { return korvsim::selectionOtherCallback() != nullptr; };
    {
        Bx_SelectionSet a = field(0, 1, BX_LINE);
        a.setUnknownCallBack(typedText);
        EXPECT_EQ(a.arbitraryInput(), 1);
        EXPECT_TRUE(registered());
        {
            // The copy registers a callback of its own and releases it at the end of the block.
            // The host callback must survive that, because the field it was copied from still
            // needs it.
            Bx_SelectionSet b(a);
            EXPECT_EQ(Bx_SelectionSetProbe::unknownCallback(b), typedText);
        }
        EXPECT_TRUE(registered());
        {
            Bx_SelectionSet c = field(0, 1, BX_LINE);
            // Assignment brings the callback along; clearing it then affects only this field, and
            // the host registration stays for the other one.
            c = a;
            c.setUnknownCallBack(nullptr);
            EXPECT_EQ(c.arbitraryInput(), 0);
        }
        EXPECT_TRUE(registered());

        // The callback of the field that prepared the prompt gets the text.
        Bx_SelectionSet::mThis = &a;
        gAnswer = Bx_SelectionSet::BX_CONTINUE;
        // A leftover error number must not be visible after the client callback ran, so it is set
        // to 7 beforehand and expected to be 0.
        korvsim::setSysVarInt("ERRNO", 7);
        EXPECT_EQ(Bx_SelectionSet::unknownCallBack("some text"), nullptr);
        EXPECT_EQ(gTyped, "some text");
        EXPECT_EQ(korvsim::sysVarInt("ERRNO"), 0);
        // BX_END_PROMPT is turned into a result buffer holding the short integer -1, which ends
        // the host's prompt, while BX_CONTINUE gives null and the prompt goes on. The buffer
        // belongs to the caller, hence the release below.
        gAnswer = Bx_SelectionSet::BX_END_PROMPT;
        resbuf* end = Bx_SelectionSet::invokeUnknownCallback("stop");
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->restype, KV_T_SHORT);
        EXPECT_EQ(end->resval.rint, -1);
        kds_relrb(end);
        EXPECT_EQ(Bx_SelectionSet::mThis, nullptr);
        // Ending the prompt also cleared mThis, so further text finds no field to go to and gives
        // null, although gAnswer still says to end.
        EXPECT_EQ(Bx_SelectionSet::unknownCallBack("more"), nullptr);
        // The field is made the prompting one again so that its destruction at the end of the
        // block has something to clear.
        Bx_SelectionSet::mThis = &a;
    }
    EXPECT_FALSE(registered());
    // A field that is gone is no longer the prompting one.
    EXPECT_EQ(Bx_SelectionSet::mThis, nullptr);
}

// Highlighting needs both a method that allows it and the host variable HIGHLIGHT switched on.
// Taking it off is skipped by the keeping method until the field itself goes.
TEST_F(SelectionField, HighlightingFollowsTheMethodAndHighlight) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObjectId arc = korvsim::makeArc({0, 0, 0}, 1.0, 0.0, 1.0);
    korvsim::Viewport second;
    second.number = 3;
    korvsim::setViewports({korvsim::Viewport(), second});
    Bx_SelectionSet f = field(0, 5, BX_ALL_ETYPES);
    Bx_SelectionBx_GdlistVirtual sels;
    sels.append(picked(f, "^P " + handle(line) + " 0,0"));
    sels.append(picked(f, "^P " + handle(arc) + " 1,0"));
    const std::vector<std::string> both = {handle(line), handle(arc)};

    // The last row has the normal method but the host variable at 0, so nothing is drawn, exactly
    // as with BX_NO_HIGHLIGHT.
    const struct {
        Bx_SelectionSet::HighlightMethod method;
        int hostHighlight;
        bool shown, keptOnUnhighlight;
    } rows[] = {
        {Bx_SelectionSet::BX_HIGHLIGHT, 1, true, false},
        {Bx_SelectionSet::BX_HIGHLIGHT_KEEP, 1, true, true},
        {Bx_SelectionSet::BX_NO_HIGHLIGHT, 1, false, false},
        {Bx_SelectionSet::BX_HIGHLIGHT, 0, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.method << " " << row.hostHighlight);
        f.setHighlightMethod(row.method);
        korvsim::setSysVarInt("HIGHLIGHT", row.hostHighlight);
        korvsim::setSysVarInt("CVPORT", 3);
        korvsim::setSysVarInt("ERRNO", 7);
        // The first selection is highlighted on its own and again with the list, yet it must
        // appear only once among the highlighted paths.
        f.highlightCallback(sels.first(), 1);
        f.highlightSels(1, sels);
        EXPECT_EQ(korvsim::highlightedPaths(), row.shown ? both : std::vector<std::string>{});
        // An untouched 7 shows that a field which does not highlight returns before it reaches the
        // step that resets ERRNO.
        EXPECT_EQ(korvsim::sysVarInt("ERRNO"), row.shown ? 0 : 7);
        // Unhighlighting goes to each selection's viewport and comes back.
        korvsim::setSysVarInt("CVPORT", 2);
        f.highlightSels(0, sels);
        EXPECT_EQ(korvsim::sysVarInt("CVPORT"), 2);
        EXPECT_EQ(korvsim::highlightedPaths(),
                  row.keptOnUnhighlight ? both : std::vector<std::string>{});
        if (row.shown && !row.keptOnUnhighlight) {
            EXPECT_EQ(korvsim::displayEvents().back(), "unhighlight " + handle(arc) + " vport 3");
        }
        // The keeping row still has both entities lit here. The method has to go back to plain
        // highlighting and the host variable to 1 first, or this call would do nothing and the
        // next row would start with leftovers.
        f.setHighlightMethod(Bx_SelectionSet::BX_HIGHLIGHT);
        korvsim::setSysVarInt("HIGHLIGHT", 1);
        f.highlightSels(0, sels);
    }
    // A field that keeps its highlighting takes it off when it goes.
    {
        Bx_SelectionSet g = field(0, 5, BX_ALL_ETYPES);
        // The field stores copies, so the highlight below goes through g.value(): those are the
        // selections its destructor can reach.
        g.setValue(sels);
        g.setHighlightMethod(Bx_SelectionSet::BX_HIGHLIGHT_KEEP);
        g.highlightSels(1, g.value());
        EXPECT_EQ(korvsim::highlightedPaths(), both);
    }
    EXPECT_TRUE(korvsim::highlightedPaths().empty());
}

// Each callback reaches the selection; post-selection calls stop at the first 0.
class CountingSelection : public Bx_Selection {
public:
    // The log is held by reference, so the copies a field makes write to the same list as the
    // object they came from.
    explicit CountingSelection(std::vector<std::string>& log, int post = 1)
        : mLog(log), mPost(post) {}
    // setValue() stores copies, so without this override the field would hold plain selections and
    // the log would stay empty.
    Bx_Selection* copy() const override { return new CountingSelection(*this); }
    // Answers with two different numbers, 2 as the return value and 0 through the reference, so
    // the test can tell that both arrive unchanged.
    int verifyCB(Bx_SelectionSet*, int& result) override {
        mLog.push_back("verify");
        result = 0;
        return 2;
    }
    void selectedCB(Bx_SelectionSet*) override { mLog.push_back("selected"); }
    int postSelSetCB(Bx_SelectionSet*) override {
        mLog.push_back("post" + std::to_string(mPost));
        return mPost;
    }

private:
    std::vector<std::string>& mLog;
    int mPost;
};

// The three selections answer 1, 0 and 1 after the selection. The log ends with "post0", so the
// third one was never asked.
TEST_F(SelectionField, SelectionCallbacks) {
    std::vector<std::string> log;
    Bx_SelectionSet f = field(0, 5, BX_ALL_ETYPES);
    Bx_SelectionBx_GdlistVirtual sels;
    sels.append(new CountingSelection(log, 1));
    sels.append(new CountingSelection(log, 0));
    sels.append(new CountingSelection(log, 1));
    f.setValue(sels);
    int result = 1;
    korvsim::setSysVarInt("ERRNO", 7);
    EXPECT_EQ(f.verifyCallback(f.value().first(), result), 2);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(korvsim::sysVarInt("ERRNO"), 0);
    f.selectedCallback(f.value().first());
    f.postSelectionCallback();
    EXPECT_EQ(log, (std::vector<std::string>{"verify", "selected", "post1", "post0"}));
}

// --- Host requests and the prompt flows -----------------------------------------------------

using Probe = Bx_SelectionSetProbe;
using Strings = std::vector<std::string>;

// Fixture for tests that send requests to the host. It provides three lines to pick, a shorthand
// for scripted answers, and ways to run a command either interactively or from a LISP call.
class SelectionFlow : public SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        // The host knows the keyword handler only as a registered function. Without this step
        // typed keywords such as Undo or << would not reach the field.
        kdsi_kcabtes(&Bx_SelectionSet::additionalKeyWordCB);
        // Line i runs from (i, 0) to (i, 1), so the point (i, 0.5) used by pick() lies on it and
        // on no other line, and a point such as 5,5 misses all three.
        for (int i = 0; i < 3; ++i)
            lines[i] = korvsim::makeLine({double(i), 0, 0}, {double(i), 1, 0});
    }
    // The host functions are taken off first, since an answer feeder may hold references to
    // variables of a test that has ended. No flow may leave anything highlighted once its fields
    // are gone.
    void TearDown() override {
        kdsi_kcabtes(nullptr);
        korvsim::setAnswerFeeder(nullptr);
        EXPECT_TRUE(korvsim::highlightedPaths().empty());
        SelectionTest::TearDown();
    }

    std::string h(int i) const { return handle(lines[i]); }
    std::string pick(int i) const { return "^P " + h(i) + " " + std::to_string(i) + ",0.5"; }
    // A script line: "P0" picks line 0, "S0 1" selects lines 0 and 1, others stand as they are.
    std::string line(const std::string& a) const {
        if (a.size() == 2 && a[0] == 'P')
            return pick(a[1] - '0');
        // Any answer that begins with a capital S is read as a selection, and each further
        // character other than a space as one line index. A typed word starting with S therefore
        // cannot be scripted through this helper.
        if (!a.empty() && a[0] == 'S') {
            std::string out = "^S";
            for (size_t i = 1; i < a.size(); ++i)
                if (a[i] != ' ')
                    out += std::string(out.size() > 2 ? " ;" : "") + " " + h(a[i] - '0');
            return out;
        }
        return a;
    }
    void answer(const Strings& answers) const {
        for (const std::string& a : answers)
            korvsim::pushAnswer(korvsim::Answer::fromLine(line(a)));
    }
    // The lines the value holds, by index.
    std::vector<int> value(Bx_SelectionSet& f) const {
        std::vector<int> out;
        Bx_SelectionBx_GdlistVirtualIterator it(f.value());
        // The iterator gives null at the end of the list. A selection that matches none of the
        // three lines adds no index, so a wrong entity shows up as a missing number.
        while (Bx_Selection* sel = ++it)
            for (int i = 0; i < 3; ++i)
                if (sel->subObjectId() == lines[i])
                    out.push_back(i);
        return out;
    }
    // Brackets the command with begin and end calls, as a real command would be, and hands back
    // the result of the input. Forward movement is off unless a test asks for it.
    static int run(Bx_Command& cmd, int fwdAllowed = 0) {
        Bx_Command::kdsBegin();
        const int r = cmd.getUserInput(fwdAllowed);
        Bx_Command::kdsEnd();
        return r;
    }
    // Runs fn as the LISP function FTEST with one selection-set argument per entry of sets,
    // each holding the line of that index.
    void asLispWithSets(const std::vector<int>& sets, std::function<void()> fn) {
        // The set names are remembered here because the argument list only carries them; the sets
        // themselves are freed separately after the call.
        std::vector<std::array<long, 2>> names;
        resbuf* args = nullptr;
        // The tail points at the link to fill next, so arguments are appended in the order of the
        // indices without a special case for the first.
        resbuf** tail = &args;
        for (int i : sets) {
            std::array<long, 2> made{};
            auto ent = korvsim::entityName(lines[i]);
            ASSERT_EQ(kds_ssadd(ent.data(), nullptr, made.data()), KV_NORM);
            names.push_back(made);
            *tail = kds_buildlist(KV_T_PICKS, made.data(), 0);
            tail = &(*tail)->rbnext;
        }
        bxfield::registerBody();
        bxfield::body() = std::move(fn);
        EXPECT_TRUE(korvsim::callLisp("FTEST", args, "(FTEST)"));
        // The function usually captures variables of the test by reference, so it is dropped as
        // soon as the call is over.
        bxfield::body() = nullptr;
        kds_relrb(args);
        for (auto& n : names)
            kds_ssfree(n.data());
    }
    // Each search starts behind the previous match, so the texts must appear in this order without
    // overlapping, and the same text listed twice needs two occurrences. An empty list is always
    // satisfied.
    bool showsInOrder(const Strings& texts) const {
        size_t at = 0;
        for (const std::string& t : texts) {
            at = transcript().find(t, at);
            if (at == std::string::npos)
                return false;
            at += t.size();
        }
        return true;
    }
    // Warnings and errors differ in the message catalogue text put in front of them, so tests can
    // tell which kind was printed.
    static std::string warningText(const std::string& t) { return cat(4, 2) + t; }
    static std::string errorText(const std::string& t) { return cat(4, 1) + t; }

    KvDbObjectId lines[3];
};

// Checks what a field prepares for a host request without making the request: mode string,
// keywords, prompts, filter, menu page and SORTENTS, for combinations of count, constraint,
// services and input source.
TEST_F(SelectionFlow, RequestPreparation) {
    struct Row {
        const char* name;
        int maxAmount;
        int constraint;
        int multiple;
        bool callback;
        Bx_Bitfield services;
        int rxLisp;
        int single;
        const char* mode;
        const char* keywords;
        const char* page;
    };
    // Read against each other, the rows show what each setting adds. A callback adds ":?", either
    // duplicate setting adds ":d", and disabling fences removes "+F". The pre-built set keyword
    // appears only for an unlimited field inside a command expression.
    const Row rows[] = {
        {"pick by pick", 3, 0, 0, false, BX_NO_SERVICES, 0, 1, "_+.:N:S:E:k:$", "",
         "BX_SELOBJ_NOORDER_NOLOC"},
        {"pick by pick, callback, duplicates", 3, 2, 2, true, BX_NO_SERVICES, 0, 1,
         "_+.:N:S:E:?:k:$:d", "", "BX_SELOBJ_LOC"},
        {"unlimited", 32767, 0, 0, false, BX_BIDIR_CLI, 0, 0, "_:k:$", "<< >> _<< >>",
         "BX_SELOBJ_NOORDER_NOLOC"},
        {"located, subentity duplicates", 32767, 2, 1, false, BX_NO_SERVICES, 0, 0, "_+.+F:N:k:$:d",
         "", "BX_SELOBJ_LOC"},
        {"located without fences", 32767, 1, 0, false, BX_DISABLE_FENCE, 0, 0, "_+.:N:k:$", "",
         "BX_SELOBJ_LOC"},
        {"ordered", 32767, 3, 0, false, BX_NO_SERVICES, 0, 0, "_+.+F+L+G:N:k:$", "",
         "BX_SELOBJ_ORDER"},
        {"constraint 4 acts as none", 32767, 4, 0, false, BX_NO_SERVICES, 0, 0, "_:k:$", "",
         "BX_SELOBJ_NOORDER_NOLOC"},
        {"pre-built set in a command expression", 32767, 0, 0, false, BX_PRE_BUILT_SET, 1, 0,
         "_:k:$", "Prebuilt _Prebuilt", "BX_SELOBJ_NOORDER_NOLOC"},
        {"no pre-built set pick by pick", 3, 0, 0, false, BX_PRE_BUILT_SET, 1, 1, "_+.:N:S:E:k:$",
         "", "BX_SELOBJ_NOORDER_NOLOC"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Every row starts from a fresh host, so the count of requests and the SORTENTS value
        // below belong to this row alone.
        korvsim::reset();
        Bx_Command::setRxLispInput(r.rxLisp);
        Bx_Command cmd("CMD", r.services);
        {
            Bx_SelectionSet f =
                field(0, r.maxAmount, BX_LINE, Bx_SelectionSet::SelMethConstraint(r.constraint),
                      Bx_SelectionSet::MultipleFlag(r.multiple));
            if (r.callback)
                f.setUnknownCallBack(typedText);
            cmd.setNext(f);
            Bx_Str mode, keywords;
            // The prepared prompt texts and the filter are handed over to the caller. The texts
            // are released with free() and the filter as a result buffer, both at the end of the
            // block.
            char* prompts[2] = {nullptr, nullptr};
            resbuf* filter = nullptr;
            f.ssgetPrepare(r.single, mode, prompts, keywords, filter);
            EXPECT_STREQ(mode.data(), r.mode);
            EXPECT_STREQ(keywords.data(), r.keywords);
            EXPECT_STREQ(prompts[0], "Objects: ");
            EXPECT_EQ(prompts[1], cat(4, 101) + ": ");
            // Only a request for a whole set carries a filter; when entities are picked one at a
            // time none is prepared.
            EXPECT_EQ(filter != nullptr, r.single == 0);
            EXPECT_STREQ(Probe::page(f).data(), r.page);
            EXPECT_EQ(Bx_SelectionSet::mThis, &f);
            // Located and ordered fields look at the previous set (there is none).
            const bool looks = r.constraint >= 1 && r.constraint <= 3 && !r.single;
            ASSERT_EQ(korvsim::ssgets().size(), looks ? 1u : 0u);
            if (looks) {
                EXPECT_EQ(korvsim::ssgets()[0].mode, "_P");
            }
            // Only the ordered constraint switches SORTENTS off while the prompt is pending; every
            // other row leaves it at 96.
            EXPECT_EQ(korvsim::sysVarInt("SORTENTS"), r.constraint == 3 ? 0 : 96);
            std::free(prompts[0]);
            std::free(prompts[1]);
            kds_relrb(filter);
        }
        // SORTENTS comes back at the latest with the field.
        EXPECT_EQ(korvsim::sysVarInt("SORTENTS"), 96);
        // The input source is static, so it would otherwise leak from a command-expression row
        // into whatever runs next.
        Bx_Command::setRxLispInput(0);
    }
}

TEST_F(SelectionFlow, UsablePreviousSetIsOfferedWithItsPageOnce) {
    long ss[2] = {0, 0};
    // The set made here is freed at once. The host still remembers it as the previous one, and the
    // single pick it came from makes it usable for a located field.
    ASSERT_TRUE(hostSet(pick(0), ss));
    kds_ssfree(ss);
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_SelectionSet f = field(0, 32767, BX_LINE, Bx_SelectionSet::BX_LOCATED);
    cmd.setNext(f);
    // The second round shows that the page suffix is worked out afresh and not appended to the
    // already extended name.
    for (int round = 0; round < 2; ++round) {
        answer({"S1"});
        EXPECT_EQ(run(cmd), BX_FIELD_DONE);
        EXPECT_STREQ(Probe::page(f).data(), "BX_SELOBJ_LOC_WITH_PREV");
        ASSERT_GE(korvsim::ssgets().size(), 2u);
        EXPECT_EQ(korvsim::ssgets().back().mode, "_+.+F+P:N:k:$");
    }
    const auto& menus = korvsim::menuCommands();
    // One menu command per round gives 2; a page set only the first time would give 1.
    EXPECT_EQ(std::count(menus.begin(), menus.end(), "S=BX_SELOBJ_LOC_WITH_PREV"), 2);
    for (const std::string& m : menus)
        EXPECT_EQ(m.find("_WITH_PREV_WITH_PREV"), std::string::npos) << m;
    EXPECT_EQ(value(f), (std::vector<int>{1}));

    // A set made with a window does not qualify.
    ASSERT_TRUE(hostSet("^S " + h(2) + " method=2", ss));
    kds_ssfree(ss);
    answer({"S0"});
    EXPECT_EQ(run(cmd), BX_FIELD_DONE);
    EXPECT_STREQ(Probe::page(f).data(), "BX_SELOBJ_LOC");
    EXPECT_EQ(korvsim::ssgets().back().mode, "_+.+F:N:k:$");
}

TEST_F(SelectionFlow, OrderedPromptGivesSortentsBack) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_SelectionSet f = field(0, 32767, BX_LINE, Bx_SelectionSet::BX_ORDERED);
    cmd.setNext(f);
    // Stays at -1 if the host never asks, so the later comparison with 0 also proves that a prompt
    // took place.
    int during = -1;
    bool given = false;
    // The answer is supplied at the moment the host wants it, which lets the test read SORTENTS
    // while the prompt is open. The flag limits this to one answer, after which the feeder reports
    // that it has none.
    korvsim::setAnswerFeeder([&](korvsim::Answer& a) {
        if (given)
            return false;
        given = true;
        during = korvsim::sysVarInt("SORTENTS");
        a = korvsim::Answer::fromLine(line("S0 1"));
        return true;
    });
    EXPECT_EQ(run(cmd), BX_FIELD_DONE);
    EXPECT_EQ(during, 0);
    EXPECT_EQ(korvsim::sysVarInt("SORTENTS"), 96);
    EXPECT_EQ(value(f), (std::vector<int>{0, 1}));

    // From LISP no host prompt is made, and SORTENTS comes back all the same.
    int result = -1;
    asLispWithSets({2}, [&] { result = run(cmd); });
    EXPECT_EQ(result, BX_FIELD_DONE);
    EXPECT_EQ(korvsim::sysVarInt("SORTENTS"), 96);
    EXPECT_EQ(value(f), (std::vector<int>{2}));
}

// The callback compares a typed word with several sources in a fixed order and records an outcome
// code. Each row checks that code and whether the prompt was told to end.
TEST_F(SelectionFlow, KeywordCallbackCandidatesInOrder) {
    Bx_Command cmd("CMD", BX_BIDIR_CLI);
    Bx_SelectionSet f = field(0, 3, BX_LINE);
    cmd.setNext(f);
    // With no field registered for keywords there is nobody to answer for, so the callback returns
    // null and the prompt goes on.
    Probe::setKeywordField(nullptr);
    char back[] = "<<";
    EXPECT_EQ(Bx_SelectionSet::additionalKeyWordCB(back), nullptr);

    struct Row {
        const char* typed;
        bool withList;
        InputField::DirectMode direct;
        int outcome; // 1 and no end: the prompt goes on
        int index;
    };
    // The same word can give different outcomes. "<<" is entry 2 of the additional keywords when
    // the list is filled (outcome 12) but the toolkit's own keyword when it is empty (outcome 3).
    // Undo gives 8 even when it is listed. An unknown word counts as an answer only in direct
    // mode, with 6, and otherwise leaves the outcome at 1.
    const Row rows[] = {
        {"Undo", true, InputField::NOT_DIRECT, 8, -1},
        {"Chamfer", true, InputField::NOT_DIRECT, 12, 0},
        // The additional keywords come before the toolkit's own.
        {"<<", true, InputField::NOT_DIRECT, 12, 2},
        {"Prebuilt", true, InputField::NOT_DIRECT, 12, 3},
        {"<<", false, InputField::NOT_DIRECT, 3, -1},
        {">>", false, InputField::NOT_DIRECT, 2, -1},
        {"Prebuilt", false, InputField::NOT_DIRECT, 7, -1},
        {"Other", false, InputField::NOT_DIRECT, 1, -1},
        {"Other", false, InputField::DIRECT_ONCE, 6, -1},
        {"Other", false, InputField::DIRECT_KEEP, 6, -1},
        {"Undo", false, InputField::DIRECT_ONCE, 8, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.typed) + (r.withList ? " with the list" : ""));
        // The list is static, so each row empties it before deciding whether to fill it. The order
        // of appending fixes the indices expected in the rows, from 0 for Chamfer to 3 for
        // Prebuilt.
        Probe::keywordList().clear();
        if (r.withList)
            for (const char* k : {"Chamfer _Chamfer", "Undo _Undo", "<< _<<", "Prebuilt _Prebuilt"})
                Probe::keywordList().append(Bx_Str(k));
        f.setDirectMode(r.direct);
        Probe::setKeywordField(&f);
        Probe::setKeywordOutcome(1);
        // The callback takes a writable char pointer, so the word is copied out of the constant
        // table first.
        std::string typed = r.typed;
        resbuf* end = Bx_SelectionSet::additionalKeyWordCB(&typed[0]);
        EXPECT_EQ(Probe::keywordOutcome(), r.outcome);
        if (r.index >= 0) {
            EXPECT_EQ(Probe::keywordIndex(), r.index);
        }
        if (r.outcome == 1) {
            EXPECT_EQ(end, nullptr);
        } else {
            ASSERT_NE(end, nullptr);
            EXPECT_EQ(end->restype, KV_T_SHORT);
            EXPECT_EQ(end->resval.rint, -1);
        }
        // The unmatched word is kept in the field, because the owner of the direct prompt has to
        // be told what was typed.
        if (r.outcome == 6) {
            EXPECT_STREQ(Probe::directAnswer(f).data(), "Other");
        }
        kds_relrb(end);
    }
    f.setDirectMode(InputField::NOT_DIRECT);
    Probe::keywordList().clear();
    // A field that is gone no longer answers the host.
    {
        Bx_SelectionSet gone = field(0, 3, BX_LINE);
        Probe::setKeywordField(&gone);
    }
    EXPECT_EQ(Bx_SelectionSet::additionalKeyWordCB(back), nullptr);
}

TEST_F(SelectionFlow, KeywordCallbackAdvancedOptions) {
    char advanced[] = "??";
    // The outcome is set back to 1 before each call, so a value from an earlier question cannot
    // pass for a new one. The result tells whether the callback ended the prompt.
    auto ask = [&] {
        Probe::setKeywordOutcome(1);
        resbuf* end = Bx_SelectionSet::additionalKeyWordCB(advanced);
        const bool ended = end != nullptr;
        kds_relrb(end);
        return ended;
    };
    // Without a command: interactive input cancels, other input is refused.
    Bx_SelectionSet lone = field(0, 3, BX_LINE);
    Probe::setKeywordField(&lone);
    EXPECT_TRUE(ask());
    EXPECT_EQ(Probe::keywordOutcome(), 0);
    EXPECT_EQ(asserts().size(), 1u);
    // In a command expression the same keyword is an error message and nothing more: the prompt
    // continues and the outcome stays 1.
    Bx_Command::setRxLispInput(1);
    EXPECT_FALSE(ask());
    EXPECT_EQ(Probe::keywordOutcome(), 1);
    EXPECT_TRUE(shows(errorText(cat(4, 4))));
    Bx_Command::setRxLispInput(0);

    // With the command's advanced options: a cancel there cancels, an answer goes on.
    Bx_Command cmd("CMD", BX_ADV_OPTIONS);
    Bx_SelectionSet f = field(0, 3, BX_LINE);
    cmd.setNext(f);
    Bx_Int spacing(Bx_Str("Spacing"), Bx_Str("Spacing"), 0, 100, 5);
    cmd.setAdvanced(spacing);
    Probe::setKeywordField(&f);
    korvsim::pushAnswers({"^C"});
    EXPECT_TRUE(ask());
    EXPECT_EQ(Probe::keywordOutcome(), 0);
    // The 7 is typed at the nested prompt of the advanced field. It changes the spacing from 5 and
    // leaves the selection prompt running.
    korvsim::pushAnswers({"7"});
    EXPECT_FALSE(ask());
    EXPECT_EQ(Probe::keywordOutcome(), 1);
    EXPECT_EQ(spacing.value(), 7);
}

// Falling short of the minimum has two endings: an interactive prompt warns and asks again, while
// a LISP call cannot ask and is cancelled with an error and an empty value.
TEST_F(SelectionFlow, MultipleSelectionWithAMinimumOfThree) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_SelectionSet f = field(3, 32767, BX_LINE);
    cmd.setNext(f);
    // The first answer holds two lines, one short of the minimum, and produces the warning; the
    // second holds three and is accepted. That makes the two requests counted below.
    answer({"S0 1", "S0 1 2"});
    EXPECT_EQ(run(cmd), BX_FIELD_DONE);
    EXPECT_EQ(value(f), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(shows(warningText(std::string(Bx_Str(xmf_get_message(4, 105, nullptr), 3)))))
        << transcript();
    EXPECT_EQ(korvsim::ssgets().size(), 2u);

    korvsim::clearTranscript();
    Bx_SelectionSet g = field(3, 32767, BX_LINE);
    cmd.setNext(g);
    int result = -1;
    asLispWithSets({0}, [&] { result = run(cmd); });
    EXPECT_EQ(result, BX_FIELD_CANCELLED);
    EXPECT_TRUE(g.value().isEmpty());
    EXPECT_TRUE(shows(errorText(cat(4, 137)))) << transcript();
}

// The multiple flow's own keyword text offers neither Undo nor the additional keywords nor an
// owner's keyword, yet its keyword callback can give those outcomes (a prompt nested in "??"
// leaves them, or an additional keyword shadows a toolkit one). The host here hands the callback
// such a keyword in place of a typed ">>".
const char* gInPlaceOfForward = nullptr;
// Only ">>" is swapped, and only while a replacement is set; every other keyword goes straight to
// the field's handler. The replacement is copied because the handler wants writable text.
resbuf* translatedKeyword(char* keyword) {
    if (gInPlaceOfForward && std::strcmp(keyword, ">>") == 0) {
        std::string other = gInPlaceOfForward;
        return Bx_SelectionSet::additionalKeyWordCB(&other[0]);
    }
    return Bx_SelectionSet::additionalKeyWordCB(keyword);
}

// Hooks and the text callback write to one list, so the order of calls across them can be compared
// as a whole.
Strings gLog;
// Text other than "stop" is logged and left to the prompt, so one callback serves both the case
// that goes on and the case that ends.
Bx_SelectionSet::Return takeStop(const char* text) {
    gLog.push_back(std::string("typed ") + text);
    return std::string(text) == "stop" ? Bx_SelectionSet::BX_END_PROMPT
                                       : Bx_SelectionSet::BX_CONTINUE;
}

// A field logging the hooks the flows call, answering as told (the base answers by default).
class HookedSet : public Bx_SelectionSet {
public:
    HookedSet(int minAmount, int maxAmount)
        : Bx_SelectionSet(Bx_Str("Objects"), Bx_Str("Objects"), minAmount, maxAmount, BX_LINE,
                          BX_NO_CONSTRAINT, BX_NO_DUPLICATES) {}

    // With 9 the flow removes the last selection itself. With 10 the hook says it has already
    // edited the list, so it must take the highlight off first, while the selection still exists,
    // and then detach and delete it.
    int undoSelectionCB(Bx_Selection*, Bx_SelectionBx_GdlistVirtual& sels) override {
        gLog.push_back("undo");
        if (undoAnswer == 10) {
            highlightCallback(sels.peekAtTail(), 0);
            delete sels.detachTail();
        }
        return undoAnswer;
    }
    // Runs when a pick hits nothing. The text is passed on with every answer, but the pick-by-pick
    // test checks it only for 6, where it becomes the field's direct answer.
    int nothingSelectedCB(Bx_SelectionBx_GdlistVirtual&, Bx_Str& answer) override {
        gLog.push_back("nothing");
        answer = nothingText.c_str();
        return nothingAnswer;
    }
    // Runs after each accepted pick with the number of selections so far; an answer of 0 stops the
    // flow without a value.
    int selectionCB(Bx_SelectionBx_GdlistVirtual& sels) override {
        gLog.push_back("selection " + std::to_string(sels.entries()));
        return selectionAnswer;
    }
    // Receives the whole keyword entry, such as "Chamfer _Chamfer", and not just the word that was
    // typed.
    int additionalKeywordCB(const Bx_Str& keyword) override {
        gLog.push_back(std::string("keyword ") + keyword.data());
        return 1;
    }

    int undoAnswer = 9;
    int nothingAnswer = 1;
    std::string nothingText;
    int selectionAnswer = 1;
};

TEST_F(SelectionFlow, MultipleSelectionKeywordOutcomes) {
    kdsi_kcabtes(translatedKeyword);
    // The ways a case enters the flow: through the command, by calling the field with forward
    // movement allowed, by calling it without that but with a value and its next field already
    // visited, or through a direct keyword prompt.
    enum Drive { kPrompt, kReentered, kAfterNext, kDirect };
    struct Case {
        const char* name;
        Strings answers;
        const char* inPlaceOfForward;
        Drive drive;
        int result;
        std::vector<int> value;
        Strings shown;
        Strings notShown;
        Strings log;
    };
    const std::string cancelled = cat(4, 45);
    const std::string unexpected = errorText(cat(4, 21));
    // Expected output is split into texts that must appear in order and texts that must not. The
    // "unexpected" error among the forbidden ones shows that an outcome was really handled and did
    // not fall through to the general message.
    const Case cases[] = {
        {"a selection", {"S0 1"}, nullptr, kPrompt, 1, {0, 1}, {}, {unexpected}, {}},
        {"<< with nowhere to go asks again",
         {"<<", "S0"},
         nullptr,
         kPrompt,
         1,
         {0},
         {cat(4, 88)},
         {unexpected},
         {}},
        {">> not re-entered asks again",
         {">>", "S1"},
         nullptr,
         kPrompt,
         1,
         {1},
         {cat(4, 87)},
         {unexpected},
         {}},
        {">> re-entered goes forward",
         {">>"},
         nullptr,
         kReentered,
         BX_FIELD_FORWARD,
         {},
         {},
         {},
         {}},
        {">> after the next field keeps the value",
         {">>"},
         nullptr,
         kAfterNext,
         1,
         {2},
         {},
         {},
         {}},
        {"?? cancelled", {"??", "^C"}, nullptr, kPrompt, 0, {}, {cancelled}, {}, {}},
        {"?? answered asks on", {"??", "7", "S0"}, nullptr, kPrompt, 1, {0}, {}, {}, {}},
        {"Undo is not available",
         {">>", "S0"},
         "Undo",
         kPrompt,
         1,
         {0},
         {cat(4, 20)},
         {unexpected},
         {}},
        {"an additional keyword asks again",
         {">>", "S1"},
         "Chamfer",
         kPrompt,
         1,
         {1},
         {},
         {unexpected},
         {"keyword Chamfer _Chamfer"}},
        {"the owner's keyword ends the direct prompt",
         {">>"},
         "Circle",
         kDirect,
         1,
         {},
         {},
         {unexpected},
         {}},
        {"Enter with nothing required",
         {""},
         nullptr,
         kPrompt,
         1,
         {},
         {},
         {unexpected, cat(4, 104)},
         {}},
        {"text the client leaves asks on",
         {"hello", "S0"},
         nullptr,
         kPrompt,
         1,
         {0},
         {},
         {},
         {"typed hello"}},
        {"text the client takes ends the prompt",
         {"stop"},
         nullptr,
         kPrompt,
         0,
         {},
         {unexpected},
         {},
         {"typed stop"}},
        {"cancel", {"^C"}, nullptr, kPrompt, 0, {}, {cancelled}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Host, log and assertion list outlive a single case, so they are emptied here; otherwise
        // output of an earlier case could satisfy a later check.
        korvsim::clearTranscript();
        korvsim::clearAnswers();
        gLog.clear();
        asserts().clear();
        gInPlaceOfForward = c.inPlaceOfForward;
        Bx_Command cmd("CMD", BX_BIDIR_CLI | BX_ADV_OPTIONS);
        // A maximum of 40000 takes the multiple flow like 32767 does, but a direct prompt is
        // refused at exactly 32767, and one of the cases needs a direct prompt.
        HookedSet f(0, 40000);
        Bx_Int spacing(Bx_Str("Spacing"), Bx_Str("Spacing"), 0, 100, 5);
        cmd.setNext(f);
        cmd.setAdvanced(spacing);
        f.setAdditionalKeywords([] {
            Bx_StrBx_GdlistNonvirtual k;
            k.append(Bx_Str("Chamfer _Chamfer"));
            return k;
        }());
        f.setUnknownCallBack(takeStop);
        if (c.drive == kAfterNext) {
            Bx_SelectionBx_GdlistVirtual kept;
            kept.append(picked(f, pick(2)));
            f.setValue(kept);
            f.setChildCalled();
        }
        answer(c.answers);
        int result = -1;
        Bx_Str chosen;
        switch (c.drive) {
        case kPrompt:
            result = run(cmd);
            break;
        case kReentered:
            result = f.getUserInput(1);
            break;
        case kAfterNext:
            result = f.getUserInput(0);
            break;
        case kDirect:
            // Direct mode is switched on just for this call. The typed ">>" arrives as "Circle", a
            // keyword the field does not know, and so ends the prompt as an answer for the owner.
            f.setDirectMode(InputField::DIRECT_ONCE);
            result = f.keyWordPrompt(Bx_Str("Circle _Circle"), Bx_Str("Pick or [Circle]"), chosen);
            f.setDirectMode(InputField::NOT_DIRECT);
            EXPECT_STREQ(chosen.data(), "Circle");
            break;
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(value(f), c.value);
        EXPECT_TRUE(showsInOrder(c.shown)) << transcript();
        for (const std::string& t : c.notShown)
            EXPECT_FALSE(shows(t)) << t << "\n" << transcript();
        EXPECT_EQ(gLog, c.log);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
        EXPECT_TRUE(asserts().empty()) << asserts().front();
        // Once the client ended the prompt no field is prompting any more, the same rule as for
        // the callback called directly.
        if (c.name == std::string("text the client takes ends the prompt")) {
            EXPECT_EQ(Bx_SelectionSet::mThis, nullptr);
        }
    }
    // The replacement is global and the last cases set it to null anyway; this keeps that true if
    // the table is reordered.
    gInPlaceOfForward = nullptr;
}

// A set stored in a LISP variable can serve as the answer, but it still goes through the field's
// filter.
TEST_F(SelectionFlow, PreBuiltSetInACommandExpression) {
    Bx_Command cmd("CMD", BX_PRE_BUILT_SET);
    Bx_SelectionSet f = field(0, 32767, BX_LINE);
    cmd.setNext(f);
    // The circle sits between the two lines, so the expected {0, 1} shows that filtering removes a
    // member in the middle and keeps the order of the rest.
    const std::array<long, 2> members[] = {korvsim::entityName(lines[0]),
                                           korvsim::entityName(korvsim::makeCircle({0, 0, 0}, 1)),
                                           korvsim::entityName(lines[1])};
    long set[2] = {0, 0};
    // The first name creates the set because its first word is still 0; the others are added to
    // the set made then.
    for (const auto& name : members)
        ASSERT_EQ(kds_ssadd(name.data(), set[0] ? set : nullptr, set), KV_NORM);
    resbuf* symbol = kds_buildlist(KV_T_PICKS, set, 0);
    korvsim::setLispSymbol("ss1", symbol);
    kds_relrb(symbol);
    Bx_Command::setRxLispInput(1);
    // The keyword is answered at the selection prompt, and the name of the variable at the
    // question that follows it.
    korvsim::pushAnswers({"Prebuilt", "ss1"});
    EXPECT_EQ(run(cmd), BX_FIELD_DONE);
    Bx_Command::setRxLispInput(0);
    EXPECT_EQ(korvsim::ssgets().front().keywords, "Prebuilt _Prebuilt");
    EXPECT_EQ(value(f), (std::vector<int>{0, 1}));
    EXPECT_TRUE(shows(cat(4, 135))) << transcript();
    kds_ssfree(set);
    kds_sssetfirst(nullptr, nullptr);
}

// Runs the flow that asks for one entity at a time through its endings: Enter, the maximum
// reached, cancel, a hook that stops it, and LISP arguments that run out.
TEST_F(SelectionFlow, PickByPick) {
    struct Case {
        const char* name;
        int minAmount;
        int maxAmount;
        Strings answers;
        std::vector<int> lispSets; // from LISP when not empty
        int undoAnswer;
        int nothingAnswer;
        int selectionAnswer;
        int result;
        std::vector<int> value;
        Strings shown;
        Strings log;
    };
    // The warning names the required count and the count so far. Different limits are written as a
    // range, "2-3", and equal ones as a single number; both cases using these texts have one pick
    // when they fall short.
    const std::string twoOrThree =
        warningText(cat(4, 144) + "2-3" + cat(4, 146) + cat(4, 147) + "1" + cat(4, 145));
    const std::string exactlyTwo =
        warningText(cat(4, 144) + "2" + cat(4, 146) + cat(4, 147) + "1" + cat(4, 145));
    const Case cases[] = {
        {"pick, pick, Undo, Enter",
         0,
         3,
         {"P0", "P1", "Undo", ""},
         {},
         9,
         1,
         1,
         1,
         {0},
         {},
         {"selection 1", "selection 2", "undo"}},
        {"too few, then enough",
         2,
         3,
         {"P0", "", "P1", ""},
         {},
         9,
         1,
         1,
         1,
         {0, 1},
         {twoOrThree},
         {"selection 1", "selection 2"}},
        {"Enter without a pick, minimum 0", 0, 2, {""}, {}, 9, 1, 1, 1, {}, {}, {}},
        {"Enter without a pick, minimum 1", 1, 2, {""}, {}, 9, 1, 1, 0, {}, {}, {}},
        {"full without Enter",
         0,
         2,
         {"P0", "P1"},
         {},
         9,
         1,
         1,
         1,
         {0, 1},
         {},
         {"selection 1", "selection 2"}},
        {"the same line twice",
         0,
         3,
         {"P0", "P0", ""},
         {},
         9,
         1,
         1,
         1,
         {0},
         {cat(4, 152)},
         {"selection 1"}},
        {"a pick that hits nothing",
         0,
         2,
         {"5,5", ""},
         {},
         9,
         1,
         1,
         1,
         {},
         {cat(4, 46)},
         {"nothing"}},
        {"an additional keyword",
         0,
         2,
         {"Chamfer", "P2", ""},
         {},
         9,
         1,
         1,
         1,
         {2},
         {},
         {"keyword Chamfer _Chamfer", "selection 1"}},
        {"cancel", 0, 3, {"P0", "^C"}, {}, 9, 1, 1, 0, {}, {cat(4, 45)}, {"selection 1"}},
        {"the undo hook edits the list",
         0,
         3,
         {"P0", "P1", "Undo", ""},
         {},
         10,
         1,
         1,
         1,
         {0},
         {},
         {"selection 1", "selection 2", "undo"}},
        {"the nothing hook ends it",
         0,
         3,
         {"P0", "5,5"},
         {},
         9,
         6,
         1,
         1,
         {},
         {},
         {"selection 1", "nothing"}},
        {"the nothing hook cancels", 0, 3, {"5,5"}, {}, 9, 0, 1, 0, {}, {cat(4, 45)}, {"nothing"}},
        {"the selection hook stops", 0, 3, {"P0"}, {}, 9, 1, 0, 0, {}, {}, {"selection 1"}},
        {"LISP, too few",
         2,
         2,
         {},
         {0},
         9,
         1,
         1,
         0,
         {},
         {exactlyTwo, errorText(cat(4, 4))},
         {"selection 1"}},
        {"LISP, full", 1, 2, {}, {0, 1}, 9, 1, 1, 1, {0, 1}, {}, {"selection 1", "selection 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korvsim::clearTranscript();
        korvsim::clearAnswers();
        gLog.clear();
        asserts().clear();
        // The host's record of requests grows over all cases, so only the difference from here
        // belongs to this one.
        const size_t requestsBefore = korvsim::ssgets().size();
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        HookedSet f(c.minAmount, c.maxAmount);
        cmd.setNext(f);
        f.setAdditionalKeywords([] {
            Bx_StrBx_GdlistNonvirtual k;
            k.append(Bx_Str("Chamfer _Chamfer"));
            return k;
        }());
        f.undoAnswer = c.undoAnswer;
        f.nothingAnswer = c.nothingAnswer;
        f.nothingText = "done";
        f.selectionAnswer = c.selectionAnswer;
        int result = -1;
        if (c.lispSets.empty()) {
            answer(c.answers);
            result = run(cmd);
        } else {
            asLispWithSets(c.lispSets, [&] { result = run(cmd); });
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(value(f), c.value);
        // Finishing is not enough for a set value: Enter with a minimum of 0 returns 1 and still
        // leaves the value unset.
        EXPECT_EQ(f.valueIsSet(), result == 1 && !c.value.empty() ? 1 : 0);
        EXPECT_TRUE(showsInOrder(c.shown)) << transcript();
        // A case that expects no text must also print neither an error nor a warning, which
        // catches messages nobody listed.
        if (c.shown.empty()) {
            EXPECT_FALSE(shows(cat(4, 1)) || shows(cat(4, 2))) << transcript();
        }
        EXPECT_EQ(gLog, c.log);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
        EXPECT_TRUE(korvsim::highlightedPaths().empty());
        if (c.nothingAnswer == 6) {
            EXPECT_STREQ(Probe::directAnswer(f).data(), "done");
        }
        if (c.lispSets.empty()) {
            // Every scripted answer uses exactly one host request, whether it is a pick, a
            // keyword, an empty Enter or a cancel.
            EXPECT_EQ(korvsim::ssgets().size() - requestsBefore, c.answers.size());
        }
        EXPECT_TRUE(asserts().empty()) << asserts().front();
    }
}

TEST_F(SelectionFlow, PickByPickOffersUndoOnceSomethingIsPicked) {
    Bx_Command cmd("CMD", BX_BIDIR_CLI);
    Bx_SelectionSet f = field(0, 3, BX_LINE);
    cmd.setNext(f);
    answer({"P0", "P1", ""});
    EXPECT_EQ(run(cmd), BX_FIELD_DONE);
    // This is a reference to the host's live record, so later requests appear in it: three after
    // the first run and six after the second.
    const auto& r = korvsim::ssgets();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].mode, "_+.:N:S:E:k:$");
    EXPECT_EQ(r[0].keywords, "<< >> _<< >>");
    // The second request is the first one made with a pick in hand, so Undo joins both the local
    // and the global half of the keywords there.
    EXPECT_EQ(r[1].keywords, "<< >> Undo _<< >> Undo");
    EXPECT_EQ(r[0].prompts[0], "Objects: ");
    EXPECT_EQ(value(f), (std::vector<int>{0, 1}));

    // Without the Undo keyword it is never offered; auto prompts name each pick, and a pick
    // beyond them is asked with an empty text.
    Bx_SelectionSet g = field(0, 2, BX_LINE);
    cmd.setNext(g);
    g.setUndoAsKeyword(0);
    Bx_StrBx_GdlistNonvirtual prompts;
    for (const char* p : {"First line", "Second line"})
        prompts.append(Bx_Str(p));
    ASSERT_EQ(g.setAutoPrompts(prompts), 1);
    // The prompts had to be set while the maximum was still 2, because their number must equal it.
    // Raising it afterwards leaves the third pick without a text.
    g.setMaxAmount(3);
    answer({"P0", "P1", ""});
    EXPECT_EQ(run(cmd), BX_FIELD_DONE);
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[4].keywords, "<< >> _<< >>");
    EXPECT_EQ(r[3].prompts[0], "First line: ");
    EXPECT_EQ(r[4].prompts[0], "Second line: ");
    EXPECT_EQ(r[5].prompts[0], ": ");

    // A field already full asks nothing: done, or answered in direct mode.
    Bx_SelectionSet full = field(0, 1, BX_LINE);
    Bx_SelectionBx_GdlistVirtual one;
    one.append(picked(full, pick(2)));
    full.setValue(one);
    const size_t asked = r.size();
    EXPECT_EQ(full.entselPrompt(0), BX_FIELD_DONE);
    full.setDirectMode(InputField::DIRECT_KEEP);
    // In direct mode the full field answers 5 where it would otherwise report that it is done, so
    // the owner can tell the two apart.
    EXPECT_EQ(full.entselPrompt(0), 5);
    EXPECT_EQ(r.size(), asked);
}

// A "<<" with no field to return to prints a message and drops the picks made so far, then picking
// starts again from an empty list.
TEST_F(SelectionFlow, BackWithNowhereToGoStartsPickingOver) {
    Bx_Command cmd("CMD", BX_BIDIR_CLI);
    HookedSet f(0, 2);
    cmd.setNext(f);
    gLog.clear();
    answer({"P0", "<<", "P1", "P2"});
    EXPECT_EQ(run(cmd), BX_FIELD_DONE);
    EXPECT_TRUE(shows(cat(4, 88))) << transcript();
    EXPECT_EQ(value(f), (std::vector<int>{1, 2}));
    EXPECT_EQ(gLog, (Strings{"selection 1", "selection 1", "selection 2"}));
    EXPECT_TRUE(asserts().empty());
}

TEST_F(SelectionFlow, PointArgumentOfAnUnlimitedField) {
    korvsim::SetMember spot;
    auto name = korvsim::entityName(lines[0]);
    spot.entity[0] = name[0];
    spot.entity[1] = name[1];
    spot.point[1] = 0.5;
    korvsim::addPickSpot(spot);
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_SelectionSet f = field(0, 40000, BX_LINE);
    cmd.setNext(f);
    int result = -1;
    bxfield::asLisp("(FTEST '(0 0.5))", [&] { result = run(cmd); });
    EXPECT_EQ(result, BX_FIELD_DONE);
    EXPECT_EQ(value(f), (std::vector<int>{0}));
    // At exactly 32767 a point stands for nothing.
    Bx_SelectionSet g = field(0, 32767, BX_LINE);
    cmd.setNext(g);
    bxfield::asLisp("(FTEST '(0 0.5))", [&] { result = run(cmd); });
    EXPECT_EQ(result, BX_FIELD_CANCELLED);
    EXPECT_TRUE(g.value().isEmpty());
}

TEST_F(SelectionFlow, HighlightMethodOfTheFlowIsKept) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    {
        Bx_SelectionSet f = field(0, 3, BX_LINE);
        cmd.setNext(f);
        f.setHighlightMethod(Bx_SelectionSet::BX_HIGHLIGHT_KEEP);
        answer({"P0", "P1", ""});
        EXPECT_EQ(run(cmd), BX_FIELD_DONE);
        // The kept picks stay lit after the command is done, because the field that owns them is
        // still alive.
        EXPECT_EQ(korvsim::highlightedPaths(), (Strings{h(0), h(1)}));
        // A cancel unhighlights even kept picks, and the method stays.
        answer({"P2", "^C"});
        Bx_SelectionSet g = field(0, 3, BX_LINE);
        cmd.setNext(g);
        g.setHighlightMethod(Bx_SelectionSet::BX_HIGHLIGHT_KEEP);
        EXPECT_EQ(run(cmd), BX_FIELD_CANCELLED);
        EXPECT_EQ(g.highlightMethod(), Bx_SelectionSet::BX_HIGHLIGHT_KEEP);
        EXPECT_EQ(korvsim::highlightedPaths(), (Strings{h(0), h(1)}));
    }
    // The kept picks go dark with their field.
    EXPECT_TRUE(korvsim::highlightedPaths().empty());
}

// Three preselected lines exceed the maximum of 2. The whole set is refused with a message and not
// cut down to the first two, and the user picks from the beginning.
TEST_F(SelectionFlow, PickfirstSetLargerThanTheMaximumStartsOver) {
    std::vector<korvsim::SetMember> members;
    for (KvDbObjectId id : lines) {
        korvsim::SetMember m;
        auto name = korvsim::entityName(id);
        m.entity[0] = name[0];
        m.entity[1] = name[1];
        members.push_back(m);
    }
    korvsim::setPickfirstMembers(members);
    qo_capture_implied();
    Bx_Command cmd("CMD", BX_USE_PICKFIRST);
    Bx_SelectionSet f = field(0, 2, BX_LINE);
    cmd.setNext(f);
    // Events from building the preselection are thrown away, so the redraws checked below come
    // from the run itself.
    korvsim::clearDisplayEvents();
    answer({"P2", ""});
    EXPECT_EQ(run(cmd), BX_FIELD_DONE);
    EXPECT_EQ(value(f), (std::vector<int>{2}));
    EXPECT_TRUE(shows(cat(4, 183))) << transcript();
    const auto& events = korvsim::displayEvents();
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(std::find(events.begin(), events.end(), "redraw " + h(i) + " 4 vport 2"),
                  events.end())
            << i;
    // Picking started over: one host prompt for the pick, one for Enter.
    EXPECT_EQ(korvsim::ssgets().size(), 2u);
}

// A list can let the user pick for its field right at the list's own prompt, choose another
// member, or name the field and be asked again by the field itself.
TEST_F(SelectionFlow, DirectPromptFromAList) {
    struct Case {
        const char* name;
        Strings answers;
        int result;
        const char* listValue;
        std::vector<int> value;
    };
    // After a direct pick the list's value is the field's own label "Objects" and not the keyword
    // "Edge"; single letters work as abbreviations of the keywords.
    const Case cases[] = {
        {"a pick at the list's prompt", {"P0"}, 1, "Objects", {0}},
        {"the list's other keyword", {"c"}, 1, "Circle", {}},
        {"the field's own keyword, then its own prompt", {"e", "P1"}, 1, "Objects", {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_ListEx list(Bx_Str("Edge or circle"), Bx_Str("Choice"));
        Bx_SelectionSet f = field(0, 1, BX_LINE);
        Bx_Member circle(Bx_Str("Circle"));
        cmd.setNext(list);
        list.addDirect(f, Bx_Str("Edge _Edge"));
        list.add(circle, Bx_Str("Circle _Circle"));
        answer(c.answers);
        EXPECT_EQ(run(cmd), c.result);
        EXPECT_STREQ(list.value().data(), c.listValue);
        EXPECT_EQ(value(f), c.value);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
        EXPECT_EQ(f.highlightMethod(), Bx_SelectionSet::BX_HIGHLIGHT);
        EXPECT_TRUE(korvsim::highlightedPaths().empty());
    }
    // Comes from the first case. The direct field's keyword moves behind the other members in the
    // keyword text and stands in angle brackets in the prompt, as the default choice.
    const auto& first = korvsim::ssgets().front();
    EXPECT_EQ(first.keywords, "Circle Edge _Circle Edge");
    EXPECT_EQ(first.prompts[0], "Edge or circle Circle/<Edge>: ");
}

// Counts how often the flow reports a value entered by the user, which a value check alone could
// not show.
class CountedSet : public Bx_SelectionSet {
public:
    CountedSet(int maxAmount)
        : Bx_SelectionSet(Bx_Str("Objects"), Bx_Str("Objects"), 0, maxAmount, BX_LINE,
                          BX_NO_CONSTRAINT, BX_NO_DUPLICATES) {}
    void valueSetByUserCB() override { ++setByUser; }
    int setByUser = 0;
};

// A direct field in a loop either ends the loop with its first pick or takes picks at the loop's
// prompt until it is full, with other members answered in between.
TEST_F(SelectionFlow, DirectPromptFromALoop) {
    struct Case {
        const char* name;
        Bx_Loop::DirectFlag flag;
        int maxAmount;
        Strings answers;
        std::vector<int> value;
        int count;
        int setByUser;
    };
    // Count starts at 2, so a 2 in the table means that member was not asked. A pick that fills a
    // one-entity field at the loop's prompt is not reported as set by the user, while a value the
    // field completes at its own prompt, or over repeated picks, is reported once.
    const Case cases[] = {
        {"a pick fills the field and ends the loop",
         Bx_Loop::DIRECT_ENDS,
         1,
         {"c", "5", "P0"},
         {0},
         5,
         0},
        {"the field asks the rest at its own prompt",
         Bx_Loop::DIRECT_ENDS,
         2,
         {"P0", "P1"},
         {0, 1},
         2,
         1},
        {"the exit keyword at the field's prompt",
         Bx_Loop::DIRECT_ENDS,
         1,
         {"c", "7", "Exit"},
         {},
         7,
         0},
        {"repeating: picks at the loop's prompt until full",
         Bx_Loop::DIRECT_REPEATS,
         2,
         {"P0", "P1"},
         {0, 1},
         2,
         1},
        {"repeating: Enter ends", Bx_Loop::DIRECT_REPEATS, 3, {"P0", ""}, {0}, 2, 1},
        {"repeating: Undo at the loop's prompt",
         Bx_Loop::DIRECT_REPEATS,
         2,
         {"P0", "Undo", "P1", "P2"},
         {1, 2},
         2,
         1},
        {"repeating: a member between picks",
         Bx_Loop::DIRECT_REPEATS,
         2,
         {"P0", "c", "4", "P2"},
         {0, 2},
         4,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korvsim::clearAnswers();
        asserts().clear();
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_Loop loop(Bx_Str("Holes"), Bx_Str("HOLES"));
        CountedSet f(c.maxAmount);
        Bx_Int count(Bx_Str("Count"), Bx_Str("Count"), 1, 50, 2);
        cmd.setNext(loop);
        loop.addDirect(f, Bx_Str("Line _Line"), c.flag);
        loop.add(count, Bx_Str("Count _Count"));
        answer(c.answers);
        EXPECT_EQ(run(cmd), BX_FIELD_DONE);
        EXPECT_EQ(value(f), c.value);
        EXPECT_EQ(count.value(), c.count);
        EXPECT_EQ(f.setByUser, c.setByUser);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
        EXPECT_TRUE(korvsim::highlightedPaths().empty());
        EXPECT_EQ(f.highlightMethod(), Bx_SelectionSet::BX_HIGHLIGHT);
        EXPECT_TRUE(asserts().empty()) << asserts().front();
    }
}

TEST_F(SelectionFlow, DirectPromptNeedsALimitedField) {
    Bx_SelectionSet f = field(0, 32767, BX_LINE);
    Bx_Str chosen("unchanged");
    // The field refuses before it reaches the host: the call returns 0 with one assertion and
    // makes no request.
    EXPECT_EQ(f.keyWordPrompt(Bx_Str("A _A"), Bx_Str("Pick"), chosen), 0);
    EXPECT_EQ(asserts().size(), 1u);
    EXPECT_TRUE(korvsim::ssgets().empty());
}

// Each pick can have its own label, and the label has to be replaced everywhere it was already
// worked into the owner's texts.
TEST_F(SelectionFlow, DirectAutoLabelsRenameEachPick) {
    Bx_SelectionSet f = field(0, 2, BX_LINE);
    Bx_StrBx_GdlistNonvirtual labels;
    labels.append(Bx_Str("First _First"));
    labels.append(Bx_Str("Second _Second"));
    ASSERT_EQ(f.setDirectAutoLabels(labels), 1);
    EXPECT_STREQ(f.kwdLabel().data(), "First _First");
    Probe::setDirectTexts(f, "First Other _First Other", "Pick [Other] <First>");
    // The argument is the zero-based number of the pick. Going from 0 to 1 replaces "First" by
    // "Second" in both halves of the keyword text and inside the angle brackets of the prompt;
    // "Other" is left alone.
    f.processDirectAutoLabels(1);
    EXPECT_STREQ(f.kwdLabel().data(), "Second _Second");
    EXPECT_STREQ(Probe::directKeywords(f).data(), "Second Other _Second Other");
    EXPECT_STREQ(Probe::directPrompt(f).data(), "Pick [Other] <Second>");
    // Only labels 0 and 1 exist, so 2 is reported by an assertion and the current label stays.
    f.processDirectAutoLabels(2);
    EXPECT_EQ(asserts().size(), 1u);
    EXPECT_STREQ(f.kwdLabel().data(), "Second _Second");

    // In direct mode the second pick is asked with the second label.
    f.processDirectAutoLabels(0);
    Bx_SelectionBx_GdlistVirtual one;
    one.append(picked(f, pick(0)));
    // One selection is already held, so the next pick is number 1 and its texts must use the
    // second label, although the caller passes texts that name the first.
    f.setValue(one);
    f.setDirectMode(InputField::DIRECT_ONCE);
    answer({"P1"});
    Bx_Str chosen;
    EXPECT_EQ(
        f.keyWordPrompt(Bx_Str("First Other _First Other"), Bx_Str("Pick [Other] <First>"), chosen),
        BX_FIELD_DONE);
    f.setDirectMode(InputField::NOT_DIRECT);
    ASSERT_EQ(korvsim::ssgets().size(), 2u);
    const auto& asked = korvsim::ssgets().back();
    EXPECT_EQ(asked.prompts[0], "Pick [Other] <Second>: ");
    // Undo is added behind the caller's keywords because there is already a pick that could be
    // taken back.
    EXPECT_EQ(asked.keywords, "Second Other Undo _Second Other Undo");
    EXPECT_STREQ(chosen.data(), "Second");
    EXPECT_EQ(value(f), (std::vector<int>{0, 1}));
}

} // namespace
