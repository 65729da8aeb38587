#include "bx_sel.h"

#include "bx_filt.h"
#include "bx_selkit.h"
#include "bx_testkit.h"
#include "kvdb.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Bx_Selection* makeNothing() {
    return nullptr;
}

class Registry : public BxTest {
protected:
    void TearDown() override {
        Bx_SelectionSet::clearEntityTypes();
        bxFreeBuiltInFilterLists();
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        BxTest::TearDown();
    }

    static EntityType* typeOf(KvDbObjectId id) {
        EntityType* type = reinterpret_cast<EntityType*>(1);
        EXPECT_EQ(Bx_SelectionSet::getEntityType(id, type), 1);
        return type;
    }
};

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
    Bx_SelectionSet::registerEntityType(BX_POINT, KvDbLine::desc(), nullptr);
    EntityType* type = typeOf(line);
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->maskNum() == BX_LINE);
    EXPECT_EQ(type->makeFcn(), makeNothing);
    ASSERT_NE(typeOf(arc), nullptr);
    EXPECT_EQ(typeOf(arc)->classObj(), KvDbArc::desc());
    EXPECT_EQ(Bx_SelectionSet::mEtypes.entries(), 5);

    EntityType* untouched = reinterpret_cast<EntityType*>(1);
    EXPECT_EQ(Bx_SelectionSet::getEntityType(KvDbObjectId::kNull, untouched), 0);
    EXPECT_EQ(untouched, reinterpret_cast<EntityType*>(1));
    EXPECT_TRUE(asserts().empty());

    Bx_SelectionSet::clearEntityTypes();
    EXPECT_EQ(Bx_SelectionSet::mEtypes.entries(), 0);
    EXPECT_EQ(typeOf(line), nullptr);
}

TEST_F(Registry, BuiltInTypes) {
    bxRegisterBuiltInEntityTypes(makeNothing);
    ASSERT_EQ(Bx_SelectionSet::mEtypes.entries(), 14);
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
        EXPECT_EQ(type->filterList() != nullptr, i >= 11) << i;
    }

    // The polyline lists tell 2-D from 3-D polylines, which share their type name.
    KvDbObjectId flat = korvsim::make2dPolyline({{0, 0, 0}, {1, 0, 0}}, {}, true);
    KvDbObjectId spatial = korvsim::make3dPolyline({{0, 0, 0}, {1, 0, 1}});
    KvDbObjectId light = korvsim::makeLwPolyline({{0, 0}, {1, 0}});
    EntityType* flatType = typeOf(flat);
    EntityType* spatialType = typeOf(spatial);
    ASSERT_TRUE(flatType && spatialType && typeOf(light));
    EXPECT_EQ(typeOf(light)->filterList(), flatType->filterList());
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
    delete it;
    pl->close();
    EXPECT_EQ(typeOf(vertex), nullptr);
    EXPECT_TRUE(asserts().empty());
}

// --- The field's data -----------------------------------------------------------------------

using namespace bxsel;

class SelectionField : public SelectionTest {};

TEST_F(SelectionField, ConstructionCorrectsTheCountsAndPicksThePage) {
    Bx_SelectionSet f = field(-1, 0, BX_LINE);
    EXPECT_EQ(f.minAmount(), 0);
    EXPECT_EQ(f.maxAmount(), 1);
    EXPECT_EQ(asserts().size(), 2u);
    Bx_SelectionSet g = field(3, 2, BX_LINE);
    EXPECT_EQ(g.minAmount(), 3);
    EXPECT_EQ(g.maxAmount(), 3);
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

TEST_F(SelectionField, CountSettersMoveTheOtherCount) {
    Bx_SelectionSet f = field(1, 3, BX_LINE);
    EXPECT_EQ(f.setMinAmount(5), 2);
    EXPECT_EQ(f.maxAmount(), 5);
    EXPECT_EQ(f.setMinAmount(2), 1);
    Bx_SelectionSet g = field(4, 6, BX_LINE);
    EXPECT_EQ(g.setMaxAmount(2), 2);
    EXPECT_EQ(g.minAmount(), 2);
    EXPECT_EQ(g.setMaxAmount(9), 1);
    EXPECT_EQ(g.minAmount(), 2);

    Bx_StrBx_GdlistNonvirtual two;
    two.append(Bx_Str("First"));
    two.append(Bx_Str("Second"));
    Bx_SelectionSet three = field(0, 3, BX_LINE);
    EXPECT_EQ(three.setAutoPrompts(two), -2);
    EXPECT_EQ(asserts().size(), 1u);
    EXPECT_EQ(three.setDirectAutoLabels(two), 1); // a count other than the maximum is reported
    EXPECT_EQ(asserts().size(), 2u);
    EXPECT_STREQ(three.kwdLabel().data(), "First");
    EXPECT_EQ(three.setDirectAutoLabels(Bx_StrBx_GdlistNonvirtual()), -2);
}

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
    EXPECT_EQ(f.setValue(sels), 0);
    EXPECT_EQ(f.value().entries(), 1);
    EXPECT_EQ(f.setValue(f.value()), 1);
    EXPECT_EQ(f.value().entries(), 1);

    Bx_SelectionSet copy(f);
    EXPECT_EQ(copy.value().entries(), 1);
    EXPECT_NE(copy.value().first(), f.value().first());
    EXPECT_NE(&copy.holder(), &f.holder());
    f.emptySelectionSet();
    EXPECT_EQ(copy.value().entries(), 1);
    EXPECT_TRUE(f.valueIsSet());
}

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
        EXPECT_EQ(h.takeSelection(nullptr), KV_ERROR);
        EXPECT_EQ(h.state(), 3);
        auto* sel = new Bx_Selection;
        EXPECT_EQ(h.takeSelection(sel), KV_NORM);
        EXPECT_EQ(h.state(), 1);
        EXPECT_EQ(h.selection(), sel);
        EXPECT_EQ(h.count(), 1);
        EXPECT_EQ(korvsim::liveSelectionSets(), 1u); // the borrowed set stays
        ASSERT_EQ(kds_ssadd(nullptr, nullptr, ss), KV_NORM);
        h.takeSet(ss, 1);
    }
    // The destructor freed the set it owned.
    EXPECT_EQ(korvsim::liveSelectionSets(), 1u);
    EXPECT_EQ(kds_ssfree(other), KV_NORM);
}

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
    f.holder().takeSet(implied, 0);
    EXPECT_EQ(f.pickfirstRetrieved(), 1);
    EXPECT_EQ(f.singleEntityRequired(), 0);
    f.holder().takeSelection(new Bx_Selection);
    EXPECT_EQ(f.pickfirstRetrieved(), 0);
    Bx_Command::setRxLispInput(1);
    EXPECT_EQ(f.singleEntityRequired(), 0);
    Bx_Command::setRxLispInput(0);
    EXPECT_EQ(field(0, 32767, BX_LINE).singleEntityRequired(), 0);
}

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
            Bx_SelectionSet b(a);
            EXPECT_EQ(Bx_SelectionSetProbe::unknownCallback(b), typedText);
        }
        EXPECT_TRUE(registered());
        {
            Bx_SelectionSet c = field(0, 1, BX_LINE);
            c = a;
            c.setUnknownCallBack(nullptr);
            EXPECT_EQ(c.arbitraryInput(), 0);
        }
        EXPECT_TRUE(registered());

        // The callback of the field that prepared the prompt gets the text.
        Bx_SelectionSet::mThis = &a;
        gAnswer = Bx_SelectionSet::BX_CONTINUE;
        korvsim::setSysVarInt("ERRNO", 7);
        EXPECT_EQ(Bx_SelectionSet::unknownCallBack("some text"), nullptr);
        EXPECT_EQ(gTyped, "some text");
        EXPECT_EQ(korvsim::sysVarInt("ERRNO"), 0);
        gAnswer = Bx_SelectionSet::BX_END_PROMPT;
        resbuf* end = Bx_SelectionSet::invokeUnknownCallback("stop");
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->restype, KV_T_SHORT);
        EXPECT_EQ(end->resval.rint, -1);
        kds_relrb(end);
        EXPECT_EQ(Bx_SelectionSet::mThis, nullptr);
        EXPECT_EQ(Bx_SelectionSet::unknownCallBack("more"), nullptr);
        Bx_SelectionSet::mThis = &a;
    }
    EXPECT_FALSE(registered());
    // A field that is gone is no longer the prompting one.
    EXPECT_EQ(Bx_SelectionSet::mThis, nullptr);
}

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
        f.highlightCallback(sels.first(), 1);
        f.highlightSels(1, sels);
        EXPECT_EQ(korvsim::highlightedPaths(), row.shown ? both : std::vector<std::string>{});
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
        f.setHighlightMethod(Bx_SelectionSet::BX_HIGHLIGHT);
        korvsim::setSysVarInt("HIGHLIGHT", 1);
        f.highlightSels(0, sels);
    }
    // A field that keeps its highlighting takes it off when it goes.
    {
        Bx_SelectionSet g = field(0, 5, BX_ALL_ETYPES);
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
    explicit CountingSelection(std::vector<std::string>& log, int post = 1)
        : mLog(log), mPost(post) {}
    Bx_Selection* copy() const override { return new CountingSelection(*this); }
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

} // namespace
