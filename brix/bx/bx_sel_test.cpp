/*
 * Registers entity types, looks up simulated drawing objects and compares the entry given with the
 * one expected. The registry is static and so shared by the tests, which is why the fixture
 * empties it after each one. The first test covers lookup by class, duplicates and an object that
 * cannot be opened; the second covers the built-in table and runs its filter lists against real
 * polylines.
 */
#include "bx_sel.h"

#include "bx_filt.h"
#include "bx_testkit.h"
#include "kvdb.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Stands in as a make function; the tests only compare its address with what an entry returns.
Bx_Selection* makeNothing() {
    return nullptr;
}

class Registry : public BxTest {
protected:
    // The entries go first, because the built-in polyline entries still refer to the lists freed
    // next. The ledger check then fails the test if an object was left open.
    void TearDown() override {
        Bx_SelectionSet::clearEntityTypes();
        bxFreeBuiltInFilterLists();
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        BxTest::TearDown();
    }

    static EntityType* typeOf(KvDbObjectId id) {
        // Starts at an address no entry has, so a null result proves that the lookup wrote it.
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
    // A second entry for the same class. If the later one won, both the mask and the make function
    // checked below would differ.
    Bx_SelectionSet::registerEntityType(BX_POINT, KvDbLine::desc(), nullptr);
    EntityType* type = typeOf(line);
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->maskNum() == BX_LINE);
    EXPECT_EQ(type->makeFcn(), makeNothing);
    // The arc is found although its entry has an empty mask: the class decides, not the mask.
    ASSERT_NE(typeOf(arc), nullptr);
    EXPECT_EQ(typeOf(arc)->classObj(), KvDbArc::desc());
    // Arc, circle, curve and two line entries: the duplicate is kept, not merged.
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
        // Only the last three entries, 11 to 13, are polylines and carry a list.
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
    // The vertex id is reached through the open polyline. The iterator is deleted and the polyline
    // closed before the lookup, or the ledger would not balance at teardown.
    ASSERT_EQ(kvdbOpenObject(pl, flat, KvDb::kForRead), Korv::eOk);
    KvDbObjectIterator* it = pl->vertexIterator();
    KvDbObjectId vertex = it->objectId();
    delete it;
    pl->close();
    EXPECT_EQ(typeOf(vertex), nullptr);
    EXPECT_TRUE(asserts().empty());
}

} // namespace
