/*
 * Runs zelGetMassProps, zelGetKeyFromBrep and zelGetBrepFromKey against two simulated boxes in a
 * drawing. Keys bound to the built-in application carry a reference to a drawing object, while
 * keys bound to the test application reach functions that single tests register for it. The global
 * counters and the gAsked record show which implementation or pick extension a call got to; SetUp
 * clears them, since they outlive a test. The fixture hangs its extensions on class descriptors
 * that are shared between tests. Several tests end by asking the simulator whether its ledger of
 * database objects balances.
 */
#include "kvbrbrep.h"
#include "kvdb.h"
#include "zel_engine_front_double.h"
#include "zel_functable.h"
#include "zel_mass_props.h"
#include "zel_solid_key_ref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using zel_front_double::EngineFront;

// The implementation of another application's solid keys: counts the calls it gets.
int gForeignCalls = 0;
// The override forwards to the built-in reference, so its results look the same and the counter is
// the sign that it ran.
class ForeignSolid : public ZelSolidKeyRef {
public:
    using ZelSolidKeyRef::ZelSolidKeyRef;
    Zel::Status getMassProps(ZelMassProps& props) const override {
        ++gForeignCalls;
        return ZelSolidKeyRef::getMassProps(props);
    }
};

// The test application's implementation of zelGetMassProps.
int gRoutedCalls = 0;
// Sets the volume alone, to a number that no box or sum of boxes here has, so 42 in a record
// proves that the call was routed.
Zel::Status routedMassProps(long, ZelObjectKey**, ZelMassProps& props) {
    ++gRoutedCalls;
    props.volume = 42;
    return Zel::eOk;
}
// Registered as the application's zelDeleteKey. It leaves the implementation alone because the
// tests put stack objects behind such keys.
Zel::Status keepImp(ZelObjectKey*) {
    return Zel::eOk;
}

// The test application's components: each names the path it holds.
struct CompImp : KvRxObject {
    // No descriptor is needed: compPath gets at the path with a static_cast and not through the
    // runtime class.
    KvRxClass* isA() const override { return nullptr; }
    KvDbFullSubentPath path;
};
// The path goes out in an array of one made with new[], so whoever receives the pointer also
// receives the duty to free it with delete[]. The cast is unchecked: the key must carry a CompImp.
Zel::Status compPath(ZelObjectKey* key, KvDbFullSubentPath*& path, int& flag) {
    path = new KvDbFullSubentPath[1];
    path[0] = static_cast<CompImp*>(key->imp())->path;
    flag = 1;
    return Zel::eOk;
}

// What the reference-pick protocol of solids was asked for.
struct Asked {
    // The three vectors grow together, so entry i of each belongs to the same pick.
    std::vector<KvRfRefType> kinds;
    std::vector<KvDbFullSubentPath> paths;
    std::vector<KvGePoint3d> points;
};
Asked gAsked;

// Both extensions below report here. Faces and edges arrive through SolidRefPick and vertices
// through PointUtil, so one record covers the three kinds.
void noteAsked(const KvRfPickObj& pick) {
    gAsked.kinds.push_back(pick.refType());
    gAsked.paths.push_back(pick.path());
    gAsked.points.push_back(pick.pickPoint());
}

// Makes a reference of the kind a pick on a solid asks for.
class SolidRefPick : public KvRfXPick {
public:
    // Surfaces and curves get a new reference, handed over through geom. Any other kind is still
    // recorded but refused, with geom left as it was.
    KvMe::Status setRef(const KvRfPickObj& pick, KvRfRefType& type,
                        KvRfGeom*& geom) const override {
        noteAsked(pick);
        type = pick.refType();
        // A box's faces are planes and its edges lines.
        if (type == kRfSurface)
            geom = new KvRfPlane;
        else if (type == kRfCurve)
            geom = new KvRfLine;
        else
            return KvMe::eFailure;
        return KvMe::eOk;
    }
};

// The utility's point references, for keys asked to be made.
class PointUtil : public zel_front_double::ZelFrontRecordingXUtil {
public:
    // The object and the point type are ignored: each pick is recorded and answered with a new
    // point reference, handed over through result.
    KvMe::Status makePointRef(KvRxObject*, KvRfPickObj& pick, RfUtil::PointType,
                              KvRfPoint*& result) override {
        noteAsked(pick);
        result = new KvRfPoint;
        return KvMe::eOk;
    }
};

// A box 1 x 2 x 3 at the origin and a unit box at 10,0,0; one test application "Fathom".
class SolidKeys : public EngineFront {
protected:
    // The extensions are members of the fixture and the descriptors receive plain pointers to
    // them, so they are of use only while this fixture lives.
    void SetUp() override {
        EngineFront::SetUp();
        gForeignCalls = gRoutedCalls = 0;
        gAsked = Asked{};
        mBox = korvsim::makeBox(KvGePoint3d(0, 0, 0), 1, 2, 3);
        mCube = korvsim::makeBox(KvGePoint3d(10, 0, 0), 1, 1, 1);
        ASSERT_EQ(ZelAppMgr::getAppId("Fathom", mApp), Zel::eOk);
        ASSERT_EQ(registerImp_zelDeleteKey(&keepImp, mApp), Zel::eOk);
        KvDb3dSolid::desc()->addX(KvRfXPick::desc(), &mPick);
        zel_front_double::ZelFrontDoubleUtils::desc()->addX(KvRfXUtil::desc(), &mPointUtil);
    }
    void TearDown() override {
        // The descriptor outlives the fixture, so the pointer to mPick is taken off before the
        // member is destroyed.
        KvDb3dSolid::desc()->delX(KvRfXPick::desc());
        EngineFront::TearDown();
    }
    // Each call makes a new ZelSolidKeyRef, so two keys never share an implementation, even when
    // they name the same solid. The application id is what binds the key to the built-in
    // functions.
    static std::unique_ptr<ZelSolidKey> solidKey(KvDbObjectId id) {
        auto key = std::make_unique<ZelSolidKey>();
        key->setAppId(ZelUtil::OrvoApiId);
        key->setImp(new ZelSolidKeyRef(id));
        return key;
    }
    // An object must be open for write to be erased, and it is closed afterwards to keep the
    // ledger balanced. A failed ASSERT leaves only this helper, not the test that called it.
    static void erase(KvDbObjectId id) {
        KvDbObject* obj = nullptr;
        ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(obj->erase(true), Korv::eOk);
        obj->close();
    }

    KvDbObjectId mBox, mCube;
    // Stays -1 until SetUp gets the id of "Fathom".
    long mApp = -1;
    SolidRefPick mPick;
    PointUtil mPointUtil;
};

TEST_F(SolidKeys, OneSolidGivesItsPropertiesWithMassEqualToVolume) {
    auto key = solidKey(mBox);
    ZelObjectKey* keys[] = {key.get()};
    ZelMassProps props;
    ASSERT_EQ(zelGetMassProps(1, keys, props), Zel::eOk);
    EXPECT_NEAR(props.volume, 6.0, 1e-9);
    EXPECT_DOUBLE_EQ(props.mass, props.volume);
    // The faces of the 1 x 2 x 3 box add up to 2 * (1*2 + 2*3 + 1*3) = 22.
    EXPECT_NEAR(props.area, 22.0, 1e-9);
    EXPECT_TRUE(props.centroid.isEqualTo(KvGePoint3d(0.5, 1, 1.5)));
    // About the world x axis: the integral of y^2 + z^2 over the box.
    EXPECT_NEAR(props.momInertia[0], 1.0 * (8.0 / 3 * 3 + 2 * 9.0), 1e-6);
    // The principal moments about the centroid, smallest first: m (b^2 + c^2) / 12.
    EXPECT_NEAR(props.prinMoments[0], 6.0 * (1 + 4) / 12, 1e-6);
    // The largest moment is about the x direction, 6 * 13 / 12 = 6.5. Moved from the centroid to
    // the world axis it gains 6 * (1 + 2.25) = 19.5, which gives the 26 expected of momInertia[0].
    EXPECT_NEAR(props.prinMoments[2], 6.0 * (4 + 9) / 12, 1e-6);
    EXPECT_TRUE(korvsim::dbLedgerBalanced());
}

TEST_F(SolidKeys, TwoSolidsAreSummedAreasToo) {
    auto box = solidKey(mBox);
    auto cube = solidKey(mCube);
    ZelObjectKey* keys[] = {box.get(), cube.get()};
    ZelMassProps props;
    ASSERT_EQ(zelGetMassProps(2, keys, props), Zel::eOk);
    EXPECT_NEAR(props.volume, 7.0, 1e-9);
    EXPECT_DOUBLE_EQ(props.mass, props.volume);
    EXPECT_NEAR(props.area, 22.0 + 6.0, 1e-9);
    // Centroids are weighted by volume: x is (3 + 10.5) / 7, about 1.929, and y is (6 + 0.5) / 7,
    // about 0.929.
    EXPECT_NEAR(props.centroid.x, (6 * 0.5 + 1 * 10.5) / 7, 1e-9);
    EXPECT_NEAR(props.centroid.y, (6 * 1.0 + 1 * 0.5) / 7, 1e-9);
    // Moments about the world axes add.
    ZelMassProps one, other;
    ZelObjectKey* first[] = {box.get()};
    ZelObjectKey* second[] = {cube.get()};
    ASSERT_EQ(zelGetMassProps(1, first, one), Zel::eOk);
    ASSERT_EQ(zelGetMassProps(1, second, other), Zel::eOk);
    // The single results come from the same function, so this loop checks that moments add up;
    // their absolute size is checked in the one-solid test.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(props.momInertia[i], one.momInertia[i] + other.momInertia[i], 1e-6);
        EXPECT_NEAR(props.prodInertia[i], one.prodInertia[i] + other.prodInertia[i], 1e-6);
    }
    // The radius comes from the summed moment over the summed mass, so adding the two solids' own
    // radii would not give it.
    EXPECT_NEAR(props.radiiGyration[2], std::sqrt(props.momInertia[2] / 7.0), 1e-9);
}

// Each case puts the good box first and a key that adds nothing second. The call reports eFailure
// and yet fills the record from the box, so a caller must not take that status to mean that props
// is empty.
TEST_F(SolidKeys, KeysThatDoNotContributeGive2000AndTheSumOfTheOthers) {
    auto box = solidKey(mBox);
    auto gone = solidKey(mCube);
    erase(mCube);
    ZelSolidKey empty; // no implementation object
    ZelSolidKey foreign;
    foreign.setAppId(mApp);
    ForeignSolid foreignImp(mCube);
    foreign.setImp(&foreignImp);
    auto other = std::make_unique<ZelLineKey>();
    struct Case {
        const char* what;
        ZelObjectKey* second;
    } cases[] = {
        {"an erased solid", gone.get()},
        {"a key without implementation", &empty},
        {"another application's solid key", &foreign},
        {"a key of another kind", other.get()},
        {"a null key", nullptr},
    };
    for (const Case& c : cases) {
        ZelObjectKey* keys[] = {box.get(), c.second};
        ZelMassProps props;
        EXPECT_EQ(zelGetMassProps(2, keys, props), Zel::eFailure) << c.what;
        EXPECT_NEAR(props.volume, 6.0, 1e-9) << c.what;
        EXPECT_NEAR(props.area, 22.0, 1e-9) << c.what;
        EXPECT_TRUE(props.centroid.isEqualTo(KvGePoint3d(0.5, 1, 1.5))) << c.what;
    }
    EXPECT_EQ(gForeignCalls, 0) << "another application's implementation was called";
    // foreignImp was declared after foreign and is therefore destroyed before it. Detaching it
    // here keeps the key from being left with a dangling pointer.
    foreign.setImp(nullptr);
    // Nothing contributed: 2000, the record untouched.
    ZelObjectKey* keys[] = {gone.get()};
    ZelMassProps props;
    // No solid has a volume of -1, so finding it again proves that the record was not even reset
    // to zero.
    props.volume = -1;
    EXPECT_EQ(zelGetMassProps(1, keys, props), Zel::eFailure);
    EXPECT_EQ(props.volume, -1);
}

// The order of the keys matters. A box followed by a line key still gives the box's properties,
// but a line key followed by the box gives eFailure and volume 0. The line key is not routed
// either, although its application has registered an implementation.
TEST_F(SolidKeys, TheFirstKeyDecidesTheRoad) {
    ASSERT_EQ(registerImp_zelGetMassProps(&routedMassProps, mApp), Zel::eOk);
    ZelLineKey line;
    line.setAppId(mApp);
    auto box = solidKey(mBox);
    ZelPartKey part;
    part.setAppId(mApp);
    ZelObjectKey* lineFirst[] = {&line, box.get()};
    ZelMassProps props;
    EXPECT_EQ(zelGetMassProps(2, lineFirst, props), Zel::eFailure);
    EXPECT_EQ(gRoutedCalls, 0) << "a line key was routed";
    EXPECT_EQ(props.volume, 0.0);
    ZelObjectKey* partFirst[] = {&part};
    EXPECT_EQ(zelGetMassProps(1, partFirst, props), Zel::eOk);
    EXPECT_EQ(gRoutedCalls, 1);
    EXPECT_EQ(props.volume, 42.0);
    // A part key of an application without implementation: 2002, no built-in answer.
    ZelPartKey own;
    own.setAppId(ZelUtil::OrvoApiId);
    ZelObjectKey* ownFirst[] = {&own};
    EXPECT_EQ(zelGetMassProps(1, ownFirst, props), Zel::eNoImplementation);
    // Bad arguments.
    ZelObjectKey* nullFirst[] = {nullptr};
    // partFirst succeeds with a count of 1, so here the count alone is at fault. A null key is a
    // bad argument only in first place; in second place it merely adds nothing and gives eFailure.
    EXPECT_EQ(zelGetMassProps(0, partFirst, props), Zel::eBadArgument);
    EXPECT_EQ(zelGetMassProps(1, nullptr, props), Zel::eBadArgument);
    EXPECT_EQ(zelGetMassProps(1, nullFirst, props), Zel::eBadArgument);
}

// Keys from entities: the kind asked of the pick protocol and the key made.
TEST_F(SolidKeys, KeysFromBrepEntitiesByKind) {
    const KvDbSubentId face(KvDb::kFaceSubentType, 1);
    const KvDbSubentId edge(KvDb::kEdgeSubentType, 1);
    const KvDbSubentId vertex(KvDb::kVertexSubentType, 1);
    KvBrFace brFace;
    KvBrEdge brEdge;
    KvBrVertex brVertex;
    ASSERT_EQ(brFace.setSubentPath(KvDbFullSubentPath(mBox, face)), KvBr::eOk);
    ASSERT_EQ(brEdge.setSubentPath(KvDbFullSubentPath(mBox, edge)), KvBr::eOk);
    ASSERT_EQ(brVertex.setSubentPath(KvDbFullSubentPath(mBox, vertex)), KvBr::eOk);
    // asked is the kind of reference the pick should request, kind the key that should come out of
    // it.
    struct Case {
        KvBrEntity* entity;
        Zel::KeyType kind;
        KvRfRefType asked;
        KvDbSubentId subent;
    } cases[] = {
        {&brFace, Zel::kSurfKey, kRfSurface, face},
        {&brEdge, Zel::kCurveKey, kRfCurve, edge},
        {&brVertex, Zel::kPointKey, kRfPoint, vertex},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the size check below proves one pick per conversion. The
        // vertex is the last case, and its pick is still in the record after the loop.
        gAsked = Asked{};
        ZelGeomKey* raw = nullptr;
        ASSERT_EQ(zelGetKeyFromBrep(c.entity, raw), Zel::eOk) << c.kind;
        // The new key belongs to the caller, so it is taken over before a failed ASSERT can leave
        // the test.
        std::unique_ptr<ZelGeomKey> key(raw);
        int isKind = 0;
        EXPECT_EQ(zelIsKeyKindOf(key.get(), c.kind, isKind), Zel::eOk);
        EXPECT_EQ(isKind, 1) << c.kind;
        ASSERT_EQ(gAsked.kinds.size(), 1u) << c.kind;
        EXPECT_EQ(gAsked.kinds[0], c.asked);
        EXPECT_EQ(gAsked.paths[0], KvDbFullSubentPath(mBox, c.subent));
    }
    // The vertex's own point is the pick point.
    KvGePoint3d corner;
    ASSERT_EQ(brVertex.getPoint(corner), KvBr::eOk);
    EXPECT_TRUE(gAsked.points[0].isEqualTo(corner));
    EXPECT_TRUE(korvsim::dbLedgerBalanced());
}

// The statuses tell the faults apart: no entity gives eFailure, an entity without a path
// eNoKeyFromPick, and a whole body eNoTypeMapping.
TEST_F(SolidKeys, KeysFromBrepFaults) {
    ZelGeomKey* key = nullptr;
    EXPECT_EQ(zelGetKeyFromBrep(nullptr, key), Zel::eFailure);
    KvBrFace unset;
    EXPECT_EQ(zelGetKeyFromBrep(&unset, key), Zel::eNoKeyFromPick);
    // A whole body has no point to pick.
    KvBrBrep body;
    ASSERT_EQ(body.setSubentPath(KvDbFullSubentPath(mBox, KvDbSubentId())), KvBr::eOk);
    EXPECT_EQ(zelGetKeyFromBrep(&body, key), Zel::eNoTypeMapping);
    // No pick protocol on the solid any more: no key.
    KvDb3dSolid::desc()->delX(KvRfXPick::desc());
    // The edge is a proper one, so the extension just removed is the only thing that can make the
    // call fail.
    KvBrEdge edge;
    ASSERT_EQ(edge.setSubentPath(KvDbFullSubentPath(mBox, KvDbSubentId(KvDb::kEdgeSubentType, 2))),
              KvBr::eOk);
    EXPECT_EQ(zelGetKeyFromBrep(&edge, key), Zel::eNoKeyFromPick);
    // key began as null, and none of the four failed calls may have set it.
    EXPECT_EQ(key, nullptr);
    // Put back so that TearDown finds the extension it takes off.
    KvDb3dSolid::desc()->addX(KvRfXPick::desc(), &mPick);
}

// Entities from keys: a face, an edge, a vertex found from an edge's end or at the point.
TEST_F(SolidKeys, BrepEntitiesFromGeometryKeys) {
    const KvDbFullSubentPath face(mBox, KvDbSubentId(KvDb::kFaceSubentType, 2));
    const KvDbFullSubentPath edge(mBox, KvDbSubentId(KvDb::kEdgeSubentType, 3));
    auto faceKey = keyOn<ZelPlaneKey>(bound<KvRfPlane>(resolver(mBox, {face})));
    auto edgeKey = keyOn<ZelLineKey>(bound<KvRfLine>(resolver(mBox, {edge})));
    // With no subentity path in the resolver the reference means the whole solid, and the answer
    // is a body, not a face.
    auto wholeKey = keyOn<ZelPlaneKey>(bound<KvRfPlane>(resolver(mBox)));
    struct Case {
        ZelObjectKey* key;
        KvRxClass* cls;
        KvDbFullSubentPath path;
    } cases[] = {
        {faceKey.get(), KvBrFace::desc(), face},
        {edgeKey.get(), KvBrEdge::desc(), edge},
        {wholeKey.get(), KvBrBrep::desc(), KvDbFullSubentPath(mBox, KvDbSubentId())},
    };
    for (const Case& c : cases) {
        KvBrEntity* raw = nullptr;
        ASSERT_EQ(zelGetBrepFromKey(c.key, raw), Zel::eOk) << c.cls->name();
        std::unique_ptr<KvBrEntity> made(raw);
        EXPECT_EQ(made->isA(), c.cls);
        KvDbFullSubentPath path;
        ASSERT_EQ(made->getSubentPath(path), KvBr::eOk);
        EXPECT_EQ(path, c.path) << c.cls->name();
    }
    // A point key at either end of an edge, and one naming the corner's vertex itself.
    KvBrEdge brEdge;
    // The corner points are read from the edge itself, so the cases below do not depend on how a
    // box numbers its vertices.
    ASSERT_EQ(brEdge.setSubentPath(edge), KvBr::eOk);
    KvBrVertex start, end;
    ASSERT_EQ(brEdge.getVertex1(start), KvBr::eOk);
    ASSERT_EQ(brEdge.getVertex2(end), KvBr::eOk);
    KvDbFullSubentPath endPath;
    ASSERT_EQ(end.getSubentPath(endPath), KvBr::eOk);
    KvGePoint3d startPoint, endPoint;
    ASSERT_EQ(start.getPoint(startPoint), KvBr::eOk);
    ASSERT_EQ(end.getPoint(endPoint), KvBr::eOk);
    // The subentity is still named but its object is not, so the solid can only come from the
    // resolver's target, mBox.
    KvDbFullSubentPath noIds = endPath;
    noIds.objectIds() = KvDbObjectIdArray();
    struct PointCase {
        const char* what;
        KvDbFullSubentPath path;
        KvGePoint3d point;
    } points[] = {
        {"edge start", edge, startPoint},
        {"edge end", edge, endPoint},
        {"the vertex", endPath, endPoint},
        {"the vertex, path without ids", noIds, endPoint},
    };
    // The first two cases share the edge's path, so only the point can decide which end is meant.
    for (const PointCase& c : points) {
        auto key = keyOn<ZelPointKey>(bound<KvRfPoint>(resolver(mBox, {c.path}, c.point)));
        KvBrEntity* raw = nullptr;
        ASSERT_EQ(zelGetBrepFromKey(key.get(), raw), Zel::eOk) << c.what;
        std::unique_ptr<KvBrEntity> made(raw);
        ASSERT_EQ(made->isA(), KvBrVertex::desc()) << c.what;
        KvGePoint3d at;
        // The class was asserted just above, which is what allows the static_cast.
        ASSERT_EQ(static_cast<KvBrVertex*>(made.get())->getPoint(at), KvBr::eOk);
        EXPECT_TRUE(at.isEqualTo(c.point)) << c.what;
    }
    EXPECT_TRUE(korvsim::dbLedgerBalanced());
}

TEST_F(SolidKeys, ComponentKeysGiveTheBodyAtTheirPath) {
    ASSERT_EQ(registerImp_zelGetSubentPath(&compPath, mApp), Zel::eOk);
    CompImp imp;
    ZelCompKey comp;
    comp.setAppId(mApp);
    comp.setImp(&imp);
    // A null subentity id names the solid as a whole, which a body can take; the face id used
    // further down is one it cannot.
    imp.path = KvDbFullSubentPath(mCube, KvDbSubentId());
    KvBrEntity* raw = nullptr;
    ASSERT_EQ(zelGetBrepFromKey(&comp, raw), Zel::eOk);
    std::unique_ptr<KvBrEntity> made(raw);
    EXPECT_EQ(made->isA(), KvBrBrep::desc());
    KvDbFullSubentPath path;
    ASSERT_EQ(made->getSubentPath(path), KvBr::eOk);
    EXPECT_EQ(path, imp.path);
    // A path the body cannot take: the body made is deleted again.
    imp.path = KvDbFullSubentPath(mCube, KvDbSubentId(KvDb::kFaceSubentType, 1));
    // raw still points at the body that made owns, so the failed call has to overwrite it with
    // null.
    EXPECT_EQ(zelGetBrepFromKey(&comp, raw), Zel::eFailure);
    EXPECT_EQ(raw, nullptr);
    comp.setImp(nullptr);
}

TEST_F(SolidKeys, BrepFromKeyFaults) {
    const KvDbObjectId line = korvsim::makeLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    // A box has six faces, so number 99 names none.
    const KvDbFullSubentPath noFace(mBox, KvDbSubentId(KvDb::kFaceSubentType, 99));
    const KvDbFullSubentPath face(mBox, KvDbSubentId(KvDb::kFaceSubentType, 1));
    auto onLine = keyOn<ZelPlaneKey>(bound<KvRfPlane>(resolver(line, {})));
    auto missing = keyOn<ZelPlaneKey>(bound<KvRfPlane>(resolver(mBox, {noFace})));
    auto vector = keyOn<ZelVectorKey>(bound<KvRfVector>(resolver(mBox, {face})));
    // A null target counts as a bad argument, whereas a target that exists but has no fitting
    // entity gives eFailure.
    auto nowhere = keyOn<ZelPlaneKey>(bound<KvRfPlane>(resolver(KvDbObjectId::kNull, {})));
    // Face 1 is valid, but 7,7,7 lies outside the 1 x 2 x 3 box, so no vertex matches the point.
    auto farPoint =
        keyOn<ZelPointKey>(bound<KvRfPoint>(resolver(mBox, {face}, KvGePoint3d(7, 7, 7))));
    ZelPlaneKey empty;
    empty.setAppId(ZelUtil::OrvoApiId);
    // Refused although it names the same box whose body a plane key without subentities can reach.
    auto solid = solidKey(mBox);
    struct Case {
        const char* what;
        ZelObjectKey* key;
        Zel::Status status;
    } cases[] = {
        {"null key", nullptr, Zel::eBadArgument},
        {"no implementation", &empty, Zel::eNullImp},
        {"a line's reference", onLine.get(), Zel::eFailure},
        {"a face that is not there", missing.get(), Zel::eFailure},
        {"a vector", vector.get(), Zel::eFailure},
        {"no target", nowhere.get(), Zel::eBadArgument},
        {"a point at no vertex", farPoint.get(), Zel::eFailure},
        {"a solid key", solid.get(), Zel::eFailure},
    };
    for (const Case& c : cases) {
        // made starts out pointing at a real object, so a call that failed without clearing its
        // result would be caught whatever status it returned.
        KvBrBrep sentinel;
        KvBrEntity* made = &sentinel; // not left as it was
        EXPECT_EQ(zelGetBrepFromKey(c.key, made), c.status) << c.what;
        EXPECT_EQ(made, nullptr) << c.what;
    }
    EXPECT_TRUE(korvsim::dbLedgerBalanced());
}

} // namespace
