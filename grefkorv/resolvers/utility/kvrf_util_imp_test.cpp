/*
 * Runs the utility object against a simulated drawing and checks the class, the status and the
 * leftovers of what it makes. A scripted pick protocol answers by the type the pick carries when
 * it is asked, so the scripts also show how a request is steered from one type to another. A
 * successful answer is bound to a new resolver whose id goes into a shared list, and counting the
 * ids not yet erased shows whether a failed make cleaned up. The fixture hooks the protocols onto
 * the class descriptors, makes the utility the front's object and opens a transaction; its
 * teardown undoes these steps. Tests empty the list wherever they want a fresh count.
 */
#include "kvgref_main.h"
#include "kvrf_util_imp.h"

#include "korvsim.h"
#include "kvmegeomprotocols.h"
#include "kvmeinsertpick.h"
#include "kvmeresobject.h"
#include "kvmeservice.h"
#include "kvmesim.h"
#include "kvrf_xutil_imp.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvrf_util_imp_test {

// Every resolver the test pick protocol made, to count the ones still in the drawing.
std::vector<KvDbObjectId> gResolvers;

// Counts only ids still listed in gResolvers. Clearing the list erases nothing in the drawing, so
// after a clear the count covers just what is made from then on.
int liveResolvers() {
    int live = 0;
    for (const KvDbObjectId& id : gResolvers)
        live += id.isErased() ? 0 : 1;
    return live;
}

// The resolver of the test references.
class UtilTestRes : public KvDbResObject {
public:
    KVDB_DECLARE_MEMBERS(UtilTestRes);
};

KVDB_DEFINE_MEMBERS(
    UtilTestRes, KvDbResObject, "KVUTILTESTRES", +[]() -> KvRxObject* { return new UtilTestRes; })

KvDbObjectId newResolver() {
    // The resolver counts as added only when addToDatabase() gives back the object itself. On any
    // other answer it is deleted here and a null id returned, which copyResolver() reports as
    // eFailure.
    auto* res = new UtilTestRes;
    if (res->addToDatabase(0) != res) {
        delete res;
        return KvDbObjectId();
    }
    // Listed only after it is in the drawing, so a resolver that failed to go in can never be
    // counted as live.
    gResolvers.push_back(res->objectId());
    return res->objectId();
}

// The resolver protocol of the test resolvers: erasing, copying, retargeting (recorded).
class UtilTestXGeom : public KvRfXGeom {
public:
    // What retarget() was last given, for a test to read afterwards; -1 means it has not been
    // called. retargetStatus is the answer it will give, so a test can make it fail at a point
    // where the copy of the reference already exists.
    int retargets = 0;
    int retargetLength = -1;
    int retargetFlag = -1;
    KvMe::Status retargetStatus = KvMe::eOk;

    KvMe::Status removeResolver(KvRxObject* obj, int) override {
        auto* res = static_cast<KvDbObject*>(obj);
        // Removing a resolver that is erased already counts as done, so a second removal does not
        // turn into a failure or try to open an erased object for writing.
        if (res->isErased())
            return KvMe::eOk;
        // Erasing needs the object open for write. When that is refused the resolver stays in the
        // drawing, and liveResolvers() goes on counting it.
        if (res->assertWriteEnabled(false, true) != Korv::eOk)
            return KvMe::eFailure;
        return res->erase() == Korv::eOk ? KvMe::eOk : KvMe::eFailure;
    }
    KvMe::Status isValid(KvRxObject*, KvRfContext*) override { return KvMe::eOk; }
    KvMe::Status copyResolver(KvRxObject*, KvDbObjectId& id, KvRfContext*) override {
        // Takes nothing over from the source resolver: the tests compare ids and count, so a fresh
        // one will do. It goes through newResolver() and is therefore counted, which is why a
        // copied reference adds one to the live count.
        id = newResolver();
        return id.isNull() ? KvMe::eFailure : KvMe::eOk;
    }
    KvMe::Status retarget(KvRxObject*, KvDbBlockReferenceKvMeDbRefSet inserts,
                          int replace) override {
        // Records the call and changes no resolver, so a test can check the length of the insert
        // path and the flag that the utility passed on.
        ++retargets;
        retargetLength = inserts.length();
        retargetFlag = replace;
        return retargetStatus;
    }
};

// The test curves end at (1,0,0) and (3,0,0).
class UtilTestXCurve : public KvRfXCurve {
public:
    KvMe::Status endPoints(KvRxObject*, KvGePoint3d& start, KvGePoint3d& end,
                           KvRfContext*) override {
        // The ends are the same whichever resolver is asked about, and they differ from each
        // other, so a curve with this protocol has a usable first end. A test takes the protocol
        // off the class to get a line without end points.
        start = KvGePoint3d(1, 0, 0);
        end = KvGePoint3d(3, 0, 0);
        return KvMe::eOk;
    }
};

// The entity the test pick protocol is attached to.
class UtilPickTestEntity : public KvDbEntity {
public:
    KVDB_DECLARE_MEMBERS(UtilPickTestEntity);
};

KVDB_DEFINE_MEMBERS(
    UtilPickTestEntity, KvDbEntity, "KVUTILPICKTESTENTITY",
    +[]() -> KvRxObject* { return new UtilPickTestEntity; })

// A new default reference of the kind.
KvRfGeom* newOfKind(KvRfRefType kind) {
    // A kind without a case gives a bare KvRfGeom, not null, so make() and bound() can use the
    // result unchecked. The object belongs to the caller and has no resolver until setResolver()
    // is called on it.
    switch (kind) {
    case kRfCurve:
        return new KvRfCurve;
    case kRfLine:
        return new KvRfLine;
    case kRfArc:
        return new KvRfCircArc;
    case kRfPoint:
        return new KvRfPoint;
    case kRfSurface:
        return new KvRfSurface;
    case kRfPlane:
        return new KvRfPlane;
    case kRfEllipse:
        return new KvRfEllipse;
    case kRfPolyline:
        return new KvRfPolyline;
    case kRfAugline:
        return new KvRfAugline;
    case kRfSplineCurve:
        return new KvRfSplineCrv;
    case kRfSphere:
        return new KvRfSphere;
    case kRfCone:
        return new KvRfCone;
    case kRfCylinder:
        return new KvRfCylinder;
    case kRfTorus:
        return new KvRfTorus;
    case kRfSplineSurface:
        return new KvRfSplineSurf;
    case kRfVector:
        return new KvRfVector;
    default:
        return new KvRfGeom;
    }
}

// What the test pick protocol answers: a new reference of the kind, bound to a new test
// resolver unless the status is a failure (then handed out unbound, as a failed make leaves it).
struct Answer {
    // Both members have defaults, so a script entry names only what differs: {kRfArc} is an arc
    // that succeeds, {kRfPlane, KvMe::eManyPlanarFaces} a plane handed out together with that
    // failure.
    KvRfRefType kind = kRfLine;
    KvMe::Status status = KvMe::eOk;
};

class UtilTestPick : public KvRfXPick {
public:
    // By the requested type; the fallback for the others.
    std::map<int, Answer> byType;
    // Unless a test changes it, this is a line that succeeds. A type the script does not name
    // therefore still gives a bound reference, and a wrongly steered request shows up as an
    // unexpected line and not as a failure.
    Answer fallback;
    // The two-pick form: 1001 unless set, with no reference.
    bool twoPickAnswers = false;
    Answer twoPick;
    // The requested types in the order they were asked, single-pick form only. It is mutable
    // because setRef() is const.
    mutable std::vector<int> asked;

    KvMe::Status setRef(const KvRfPickObj& pick, KvRfRefType& type,
                        KvRfGeom*& geom) const override {
        asked.push_back(pick.refType());
        // The type is read at the moment of the ask, not as the caller first set it. With byType
        // {{1, {kRfArc}}}, a pick that arrives with type 1 gives an arc and one that arrives with
        // type 5 gives the fallback.
        auto it = byType.find(pick.refType());
        return make(it == byType.end() ? fallback : it->second, type, geom);
    }
    KvMe::Status setRef(const KvRfPickObj&, const KvRfPickObj&, KvRfRefType& type,
                        KvRfGeom*& geom) const override {
        // While switched off, type and geom are left as they came in, so the utility has nothing
        // to delete and must go on to its other ways of making the plane.
        if (!twoPickAnswers)
            return KvMe::eNotSupported;
        return make(twoPick, type, geom);
    }

private:
    static KvMe::Status make(const Answer& a, KvRfRefType& type, KvRfGeom*& geom) {
        type = a.kind;
        // The object is made before the status is looked at, so a scripted failure also sets type
        // and geom. The utility has to delete that object, but no resolver was made for it and the
        // live count stays as it was.
        geom = newOfKind(a.kind);
        if (a.status != KvMe::eOk)
            return a.status;
        return geom->setResolver(DbRef(newResolver()));
    }
};

} // namespace kvrf_util_imp_test

namespace {

using namespace kvrf_util_imp_test;

class RefMaking : public ::testing::Test {
protected:
    // The classes are registered and the hierarchy built before a protocol is hooked on or an
    // object created through a descriptor. What addX() hands back is deleted, while the protocols
    // put on are members of the fixture, which the classes do not own.
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        kvgref::registerClasses();
        initKvMeClasses(kKvGrefClassGroup);
        kvrxBuildClassHierarchy();
        gResolvers.clear();
        delete UtilTestRes::desc()->addX(KvRfXGeom::desc(), &mXGeom);
        delete UtilTestRes::desc()->addX(KvRfXCurve::desc(), &mXCurve);
        delete UtilPickTestEntity::desc()->addX(KvRfXPick::desc(), &mPick);
        delete RfUtilImp::desc()->addX(KvRfXUtil::desc(), &mXUtil);
        mUtil.reset(static_cast<RfUtilImp*>(RfUtilImp::desc()->create()));
        ASSERT_NE(mUtil, nullptr);
        // The front needs the object even for calls made directly on mUtil: the two-point makes go
        // back through the front for their second point and fail with eFailure without it.
        RfUtil::setUtils(mUtil.get());
        mEntity = korvsim::addEntity(new UtilPickTestEntity);
        ASSERT_FALSE(mEntity.isNull());
        KvMeService::service()->transactionMgr()->openTransaction();
    }
    void TearDown() override {
        // The class descriptors and the front outlive a test, but the protocols and mUtil are
        // members that die with the fixture, so their pointers are taken out here. A test may have
        // removed a protocol itself, in which case delX() runs for one that is no longer there.
        KvMeService::service()->transactionMgr()->closeTransaction();
        RfUtil::setUtils(nullptr);
        UtilTestRes::desc()->delX(KvRfXGeom::desc());
        UtilTestRes::desc()->delX(KvRfXCurve::desc());
        UtilPickTestEntity::desc()->delX(KvRfXPick::desc());
        RfUtilImp::desc()->delX(KvRfXUtil::desc());
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        kvmesim::reset();
    }
    // The pick has an entity but no block references, so getXPick() finds the protocol on the
    // entity's class, which is mPick. Types are plain numbers so that the tables can list them.
    KvRfPickObj pick(int type, int snap = 0) const {
        KvRfPickObj p;
        p.entity().setObjectId(mEntity);
        p.setRefType(static_cast<KvRfRefType>(type));
        p.setSnapKind(snap);
        return p;
    }
    // A reference of the kind bound to a new resolver.
    static std::unique_ptr<KvRfGeom> bound(KvRfRefType kind) {
        // The resolver made here is counted as well, so a test using a given reference has to
        // include it in the number it expects.
        std::unique_ptr<KvRfGeom> g(newOfKind(kind));
        EXPECT_EQ(g->setResolver(DbRef(newResolver())), KvMe::eOk);
        return g;
    }
    static KvDbObjectId resolverOf(const KvRfGeom& geom) {
        KvDbObjectId id;
        geom.getResolver(id);
        return id;
    }

    // Declared ahead of mUtil, so that the utility object is destroyed before the protocols.
    UtilTestXGeom mXGeom;
    UtilTestXCurve mXCurve;
    UtilTestPick mPick;
    KvRfXUtilImp mXUtil;
    std::unique_ptr<RfUtilImp> mUtil;
    KvDbObjectId mEntity;
};

TEST_F(RefMaking, TheUtilityClassIsRegisteredWithItsParentAndConstructor) {
    // Looked up by name here, not through desc() as in SetUp(), so a class registered under
    // another name or left out of the registration is noticed.
    KvRxClass* cls = kvrxFindClass("RfUtilImp");
    ASSERT_NE(cls, nullptr);
    ASSERT_NE(cls->myParent(), nullptr);
    EXPECT_STREQ(cls->myParent()->name(), "KvRxObject");
    std::unique_ptr<KvRxObject> made(cls->create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), RfUtilImp::desc());
}

// What a single-pick make gives for a requested type and the protocol's answers.
TEST_F(RefMaking, EachRequestAndPlainKindGivesItsClassAndStatus) {
    enum Op { kLine, kPlane, kFace, kVector, kPoint };
    // The last three members have defaults, so a row gives them only up to the one it needs. A row
    // ending in 0, 0, 0, true has live 0, snap 0, point type 0 and failSet on; one ending in
    // KvMe::eOk, 1, 0, 3 has live 1, snap 0 and point type 3.
    struct Case {
        const char* name;
        Op op;
        int requested;
        std::map<int, Answer> answers; // by steered type; others answer a line
        KvRxClass* result;             // null: no result
        KvMe::Status status;
        int live; // resolvers left in the drawing
        int snap = 0;
        int pointType = 0;
        bool failSet = false;
    };
    // The rows fix the steering through the keys of their scripts. A line requested as 0 or 3 must
    // be asked for as 1, because only key 1 holds the arc and another type would bring the
    // fallback line. Cylinder, cone and torus axes are asked for as 5. For a plane, eWrongKind on
    // type 6 leads to a second ask as 1, whereas eManyPlanarFaces goes straight back to the
    // caller. The sphere row scripts failures for 4 and 1, so its point can only come from the ask
    // as 5.
    const std::vector<Case> cases = {
        {"line from a line", kLine, 2, {{1, {kRfLine}}}, KvRfLine::desc(), KvMe::eOk, 1},
        {"axis of an arc", kLine, 0, {{1, {kRfArc}}}, KvRfLineArc::desc(), KvMe::eOk, 1},
        {"minor axis of an ellipse",
         kLine,
         7,
         {{1, {kRfEllipse}}},
         KvRfLineEllipse::desc(),
         KvMe::eOk,
         1,
         6},
        {"ellipse line of a refused snap kind",
         kLine,
         7,
         {{1, {kRfEllipse}}},
         nullptr,
         KvMe::eWrongKind,
         0,
         2},
        {"type 12 on a cylinder face",
         kLine,
         12,
         {{5, {kRfCylinder}}},
         KvRfLineCylinder::desc(),
         KvMe::eOk,
         1},
        {"axis of a cone", kLine, 13, {{5, {kRfCone}}}, KvRfLineCone::desc(), KvMe::eOk, 1},
        {"axis of a torus", kLine, 14, {{5, {kRfTorus}}}, KvRfLineTorus::desc(), KvMe::eOk, 1},
        {"line of a polyline", kLine, 0, {{1, {kRfPolyline}}}, nullptr, KvMe::eWrongKind, 0},
        {"line of a spline", kLine, 0, {{1, {kRfSplineCurve}}}, nullptr, KvMe::eWrongKind, 0},
        {"line of a requested point", kLine, 4, {}, nullptr, KvMe::eWrongKind, 0},
        {"axis that does not set",
         kLine,
         3,
         {{1, {kRfArc}}},
         nullptr,
         KvMe::eNotBuilt,
         0,
         0,
         0,
         true},
        {"a make that fails",
         kLine,
         2,
         {{1, {kRfLine, KvMe::eFailure}}},
         nullptr,
         KvMe::eFailure,
         0},

        {"plane of a face", kPlane, 0, {{6, {kRfPlane}}}, KvRfPlane::desc(), KvMe::eOk, 1},
        {"plane of an arc",
         kPlane,
         3,
         {{6, {kRfArc}}, {1, {kRfArc}}},
         KvRfPlaneArc::desc(),
         KvMe::eOk,
         1},
        {"plane of an ellipse",
         kPlane,
         7,
         {{6, {kRfEllipse}}, {1, {kRfEllipse}}},
         KvRfPlaneEllipse::desc(),
         KvMe::eOk,
         1},
        {"plane of a line",
         kPlane,
         2,
         {{6, {kRfLine}}, {1, {kRfLine}}},
         nullptr,
         KvMe::eNotBuilt,
         0},
        {"edge between planar faces",
         kPlane,
         0,
         {{6, {kRfPlane, KvMe::eManyPlanarFaces}}},
         nullptr,
         KvMe::eManyPlanarFaces,
         0},
        {"plane of a polyline",
         kPlane,
         0,
         {{6, {kRfPolyline, KvMe::eWrongKind}}, {1, {kRfPolyline}}},
         nullptr,
         KvMe::eWrongKind,
         0},
        {"plane of an arc that does not set",
         kPlane,
         3,
         {{6, {kRfArc, KvMe::eWrongKind}}, {1, {kRfArc}}},
         nullptr,
         KvMe::eNotBuilt,
         0,
         0,
         0,
         true},
        {"plane of a requested sphere", kPlane, 11, {}, nullptr, KvMe::eWrongKind, 0},

        {"face of a cylinder", kFace, 5, {{5, {kRfCylinder}}}, KvRfCylinder::desc(), KvMe::eOk, 1},
        {"face from an arc",
         kFace,
         3,
         {{5, {kRfArc, KvMe::eFailure}}, {1, {kRfArc}}},
         KvRfPlaneArc::desc(),
         KvMe::eOk,
         1},
        {"face of an edge between planar faces",
         kFace,
         0,
         {{5, {kRfPlane, KvMe::eManyPlanarFaces}}},
         nullptr,
         KvMe::eManyPlanarFaces,
         0},

        {"vector of a line", kVector, 0, {{1, {kRfLine}}}, KvRfVectorLine::desc(), KvMe::eOk, 1},
        {"vector of an arc", kVector, 3, {{1, {kRfArc}}}, KvRfVectorArc::desc(), KvMe::eOk, 1},
        {"vector of a plane",
         kVector,
         6,
         {{1, {kRfLine, KvMe::eWrongKind}}, {6, {kRfPlane}}},
         KvRfVectorPlane::desc(),
         KvMe::eOk,
         1},
        {"vector of a point", kVector, 0, {{1, {kRfPoint}}}, nullptr, KvMe::eWrongKind, 0},
        {"vector that does not set",
         kVector,
         0,
         {{1, {kRfArc}}},
         nullptr,
         KvMe::eNotBuilt,
         0,
         0,
         0,
         true},
        {"vector of a requested point", kVector, 4, {}, nullptr, KvMe::eWrongKind, 0},

        {"line point of type 3",
         kPoint,
         0,
         {{0, {kRfLine}}},
         KvRfPointLine::desc(),
         KvMe::eOk,
         1,
         0,
         3},
        {"ellipse point of type 3",
         kPoint,
         0,
         {{0, {kRfEllipse}}},
         nullptr,
         KvMe::eWrongKind,
         0,
         0,
         3},
        {"arc centre", kPoint, 0, {{0, {kRfArc}}}, KvRfPointArc::desc(), KvMe::eOk, 1, 0, 4},
        {"a point itself", kPoint, 4, {{4, {kRfPoint}}}, KvRfPoint::desc(), KvMe::eOk, 1},
        {"a point on a line for a requested point",
         kPoint,
         4,
         {{4, {kRfLine}}, {1, {kRfLine}}},
         KvRfPointLine::desc(),
         KvMe::eOk,
         1,
         0,
         1},
        {"a point on a sphere for a requested point",
         kPoint,
         4,
         {{4, {kRfLine, KvMe::eWrongKind}}, {1, {kRfLine, KvMe::eWrongKind}}, {5, {kRfSphere}}},
         KvRfPointSphere::desc(),
         KvMe::eOk,
         1},
        {"a point on a plane", kPoint, 6, {{6, {kRfPlane}}}, nullptr, KvMe::eWrongKind, 0},
        {"point that does not set",
         kPoint,
         0,
         {{0, {kRfArc}}},
         nullptr,
         KvMe::eNotBuilt,
         0,
         0,
         1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, so that live is the number this one make left behind, including
        // any plain reference that was made and thrown away on the way.
        gResolvers.clear();
        mPick.byType = c.answers;
        mPick.fallback = Answer{kRfLine};
        mPick.asked.clear();
        // The switch holds from one make to the next, so it is set for each row, also to 0, and
        // turned off again after the loop. With it on, the plain reference is made but its wrapper
        // does not take it, and the row expects eNotBuilt with nothing left.
        kvmesim::failSetRefGeom(c.failSet ? 1 : 0);
        KvRfPickObj p = pick(c.requested, c.snap);
        KvRfGeom* result = nullptr;
        KvMe::Status st = KvMe::eOk;
        // The makes take a reference to a pointer of their own result class, which a KvRfGeom*
        // cannot bind to, so the result is copied over afterwards. Only the face make fills result
        // directly.
        switch (c.op) {
        case kLine: {
            KvRfLine* r = nullptr;
            st = mUtil->makeLineRef(p, r);
            result = r;
            break;
        }
        case kPlane: {
            KvRfPlane* r = nullptr;
            st = mUtil->makePlaneRef(p, r);
            result = r;
            break;
        }
        case kFace:
            st = mUtil->makeFaceRef(p, result);
            break;
        case kVector: {
            KvRfVector* r = nullptr;
            st = mUtil->makeVectorRef(p, r);
            result = r;
            break;
        }
        case kPoint: {
            KvRfPoint* r = nullptr;
            st = mUtil->makePointRef(p, static_cast<RfUtil::PointType>(c.pointType), r);
            result = r;
            break;
        }
        }
        // Takes ownership before the first check, because the ASSERT below leaves the test at once
        // and would otherwise strand the result.
        std::unique_ptr<KvRfGeom> owned(result);
        EXPECT_EQ(st, c.status);
        EXPECT_EQ(p.refType(), c.requested) << "the requested type is restored";
        if (c.result) {
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->isA(), c.result) << result->isA()->name();
            EXPECT_EQ(result->isValid(nullptr), KvMe::eOk);
        } else {
            EXPECT_EQ(result, nullptr);
        }
        EXPECT_EQ(liveResolvers(), c.live);
        // Erased only after the count above, which expects the result's own resolver to be still
        // in the drawing.
        if (owned)
            owned->erase();
    }
    kvmesim::failSetRefGeom(0);
}

TEST_F(RefMaking, WrappersReceiveTheSettingsOfThePick) {
    // The minor axis from snap kind 6, the steering types asked.
    mPick.byType = {{1, {kRfEllipse}}};
    // Type 7 with snap kind 6. By ellipseLineType() that snap kind gives line type 1, which the
    // finished wrapper has to carry.
    KvRfPickObj p = pick(7, 6);
    KvRfLine* line = nullptr;
    ASSERT_EQ(mUtil->makeLineRef(p, line), KvMe::eOk);
    std::unique_ptr<KvRfLine> owned(line);
    EXPECT_EQ(static_cast<KvRfLineEllipse*>(line)->lineType(), 1);
    // The pick requests 7 but the protocol sees 1, and sees it once: after an answer that can be
    // used there is no further ask.
    EXPECT_EQ(mPick.asked, std::vector<int>({1}));
    ASSERT_EQ(line->numParts(), 1);
    EXPECT_EQ(line->part(0)->isA(), KvRfEllipse::desc());

    // A cone point from the pick point, with the projection along the view direction.
    mPick.byType = {{5, {kRfCone}}};
    KvRfPickObj c = pick(5);
    c.pickPoint() = KvGePoint3d(1, 2, 3);
    // Not a unit vector on purpose. The projection checked below still only drops the z part,
    // taking (1,2,3) to (1,2,0), so the length of the view direction must not enter into it.
    c.viewDir() = KvGeVector3d(0, 0, 2);
    KvRfPoint* point = nullptr;
    ASSERT_EQ(mUtil->makePointRef(c, RfUtil::kEndPoint, point), KvMe::eOk);
    std::unique_ptr<KvRfPoint> ownedPoint(point);
    ASSERT_EQ(point->isA(), KvRfPointCone::desc());
    const auto* cone = static_cast<KvRfPointCone*>(point);
    EXPECT_TRUE(cone->hasPickPoint()) << "a surface point ignores the point type";
    EXPECT_EQ(cone->pickPoint(), KvGePoint3d(1, 2, 3));
    EXPECT_EQ(cone->projection() * KvGePoint3d(1, 2, 3), KvGePoint3d(1, 2, 0));

    // Point type 0 on a line: from the pick as well.
    mPick.byType = {{0, {kRfLine}}};
    KvRfPickObj l = pick(0);
    ASSERT_EQ(mUtil->makePointRef(l, RfUtil::kNoPoint, point), KvMe::eOk);
    std::unique_ptr<KvRfPoint> ownedLinePoint(point);
    // With point type 0 nothing is mapped: the wrapper keeps -1 as its type and finds its place
    // from the pick point instead.
    EXPECT_EQ(static_cast<KvRfPointLine*>(point)->pointType(), -1);
    EXPECT_TRUE(static_cast<KvRfPointLine*>(point)->hasPickPoint());
}

TEST_F(RefMaking, ThePointTypeAndSnapKindTables) {
    constexpr int kNo = -1;
    // types[i] is what the caller's point type i + 1 becomes. For a line, type 1 gives 0, type 2
    // gives 1, type 3 gives 2 and type 4 is refused; for an arc, types 1 to 3 keep their numbers
    // and type 4 gives 0. The -1 of kBetweenPoints stands in the kind column and has nothing to do
    // with kNo.
    struct Row {
        int kind;
        int types[4];
    };
    const std::vector<Row> rows = {
        {kRfLine, {0, 1, 2, kNo}},
        {kRfArc, {1, 2, 3, 0}},
        {kRfEllipse, {0, 1, kNo, 2}},
        {kRfPolyline, {0, 1, kNo, kNo}},
        {kRfAugline, {0, 1, kNo, kNo}},
        {kRfSplineCurve, {0, 1, kNo, kNo}},
        {RfUtilImp::kBetweenPoints, {0, 1, 2, kNo}},
    };
    for (const Row& r : rows) {
        for (int type = 1; type <= 4; ++type) {
            // -5 occurs nowhere in the table, so finding it afterwards proves that a refused type
            // leaves the output untouched. The -7 used for the line types further down does the
            // same job.
            int mapped = -5;
            KvMe::Status st =
                RfUtilImp::mapPointType(r.kind, static_cast<RfUtil::PointType>(type), mapped);
            if (r.types[type - 1] == kNo) {
                EXPECT_EQ(st, KvMe::eWrongKind) << r.kind << " " << type;
                EXPECT_EQ(mapped, -5);
            } else {
                EXPECT_EQ(st, KvMe::eOk) << r.kind << " " << type;
                EXPECT_EQ(mapped, r.types[type - 1]) << r.kind << " " << type;
            }
        }
        int mapped = 0;
        // Point type 0 has no column: the table refuses it for these kinds, and makes that accept
        // it have to deal with it before they come here.
        EXPECT_EQ(RfUtilImp::mapPointType(r.kind, RfUtil::kNoPoint, mapped), KvMe::eWrongKind);
    }
    int mapped = 0;
    // A surface kind has no row at all, so even a point type that the curves accept is refused.
    EXPECT_EQ(RfUtilImp::mapPointType(kRfSphere, RfUtil::kStartPoint, mapped), KvMe::eWrongKind);

    struct Snap {
        int snap;
        RfUtil::PointType point;
        int lineType; // -1: refused
    };
    const std::vector<Snap> snaps = {
        {0, RfUtil::kNoPoint, -1},    {1, RfUtil::kStartPoint, -1}, {2, RfUtil::kEndPoint, -1},
        {3, RfUtil::kMidPoint, -1},   {4, RfUtil::kCenterPoint, 0}, {5, RfUtil::kCenterPoint, 0},
        {6, RfUtil::kCenterPoint, 1}, {7, RfUtil::kCenterPoint, 2}, {8, RfUtil::kNoPoint, -1},
        {-1, RfUtil::kNoPoint, -1},
    };
    for (const Snap& s : snaps) {
        EXPECT_EQ(RfUtilImp::pickKindToPointKind(s.snap), s.point) << s.snap;
        int lineType = -7;
        const KvMe::Status st = RfUtilImp::ellipseLineType(s.snap, lineType);
        EXPECT_EQ(st, s.lineType < 0 ? KvMe::eWrongKind : KvMe::eOk) << s.snap;
        EXPECT_EQ(lineType, s.lineType < 0 ? -7 : s.lineType) << s.snap;
    }
}

TEST_F(RefMaking, PointsBetweenTwoPicksOrAPointAndAPick) {
    // Points are asked for as type 4 whatever the picks request, so picks of type 2 and 0 both
    // give points here, and both must have their own type back afterwards.
    mPick.byType = {{4, {kRfPoint}}};
    KvRfPickObj a = pick(2);
    KvRfPickObj b = pick(0);
    KvRfPoint* point = nullptr;
    ASSERT_EQ(mUtil->makePointRef(a, b, RfUtil::kMidPoint, point), KvMe::eOk);
    std::unique_ptr<KvRfPoint> owned(point);
    ASSERT_EQ(point->isA(), KvRfPtAlong2Pts::desc());
    // The caller's middle point is type 3, which the row for a point between two points turns into
    // 2.
    EXPECT_EQ(static_cast<KvRfPtAlong2Pts*>(point)->pointType(), 2);
    EXPECT_EQ(a.refType(), 2);
    EXPECT_EQ(b.refType(), 0);
    EXPECT_EQ(liveResolvers(), 2);

    // Point type 0 (and 4) is refused between two points: both points go again.
    gResolvers.clear();
    for (RfUtil::PointType t : {RfUtil::kNoPoint, RfUtil::kCenterPoint}) {
        KvRfPoint* refused = nullptr;
        EXPECT_EQ(mUtil->makePointRef(a, b, t, refused), KvMe::eWrongKind);
        EXPECT_EQ(refused, nullptr);
    }
    // Two refused calls made two points each. The type is thus refused only once both points
    // exist, and both then have to be erased.
    EXPECT_EQ(gResolvers.size(), 4u);
    EXPECT_EQ(liveResolvers(), 0);

    // From a given point: its copy on a resolver of its own.
    gResolvers.clear();
    auto given = bound(kRfPoint);
    KvRfPoint* between = nullptr;
    ASSERT_EQ(
        mUtil->makePointRef(static_cast<KvRfPoint*>(given.get()), b, RfUtil::kStartPoint, between),
        KvMe::eOk);
    std::unique_ptr<KvRfPoint> ownedBetween(between);
    ASSERT_EQ(between->numParts(), 2);
    // The given point remains the caller's, so the new reference stands on a copy with its own
    // resolver. Erasing one must not take the resolver away from the other.
    EXPECT_NE(resolverOf(*between->part(0)), resolverOf(*given));
    // The given point's resolver, the one of its copy and the one of the picked point.
    EXPECT_EQ(liveResolvers(), 3);
    // The variable is reused for the refused call; ownedBetween goes on holding the point made
    // above, whatever the call leaves in it.
    EXPECT_EQ(mUtil->makePointRef(nullptr, b, RfUtil::kStartPoint, between), KvMe::eWrongKind);

    // The line through them, the same way.
    KvRfLine* line = nullptr;
    ASSERT_EQ(mUtil->makeLineRef(static_cast<KvRfPoint*>(given.get()), b, line), KvMe::eOk);
    std::unique_ptr<KvRfLine> ownedLine(line);
    EXPECT_EQ(line->isA(), KvRfLinePtPt::desc());
    EXPECT_EQ(mUtil->makeLineRef(nullptr, b, line), KvMe::eWrongKind);

    // A second point that does not come (a middle point of a polyline): the first goes again.
    gResolvers.clear();
    mPick.byType = {{4, {kRfPolyline}}, {1, {kRfPolyline}}};
    // Snap kind 3 asks for a middle point, which the polyline row refuses, while pick a has snap
    // kind 0 and gets its point from the pick. So the first point succeeds and only the second one
    // fails.
    KvRfPickObj middle = pick(0, 3);
    KvRfLine* none = nullptr;
    EXPECT_EQ(mUtil->makeLineRef(a, middle, none), KvMe::eWrongKind);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(gResolvers.size(), 4u) << "two asks for each point";
    EXPECT_EQ(liveResolvers(), 0);
}

TEST_F(RefMaking, PlanesFromTwoPicks) {
    // Two point-like picks.
    KvRfPlane* plane = nullptr;
    for (auto types : std::vector<std::pair<int, int>>{{4, 11}, {4, 4}, {11, 11}}) {
        KvRfPickObj a = pick(types.first);
        KvRfPickObj b = pick(types.second);
        EXPECT_EQ(mUtil->makePlaneRef(a, b, plane), KvMe::eWrongKind);
    }
    // A torus picked with snap kind 4 stands for its centre, so together with a point it is
    // refused just like the pairs above.
    KvRfPickObj torusCentre = pick(14, 4);
    KvRfPickObj point = pick(4);
    EXPECT_EQ(mUtil->makePlaneRef(torusCentre, point, plane), KvMe::eWrongKind);
    KvRfPickObj vector = pick(16);
    EXPECT_EQ(mUtil->makePlaneRef(vector, point, plane), KvMe::eWrongKind);
    // The fallback would have answered any single-pick ask with a bound line, so the empty list
    // shows that these pairs are turned down before a reference is made.
    EXPECT_TRUE(gResolvers.empty());

    // A line and an arc: the plane through the line and the arc's axis.
    mPick.byType = {{2, {kRfLine}}, {3, {kRfArc}}};
    KvRfPickObj line = pick(2);
    KvRfPickObj arc = pick(3);
    ASSERT_EQ(mUtil->makePlaneRef(line, arc, plane), KvMe::eOk);
    std::unique_ptr<KvRfPlane> owned(plane);
    ASSERT_EQ(plane->isA(), KvRfPlaneLnLn::desc());
    ASSERT_EQ(plane->numParts(), 2);
    EXPECT_EQ(plane->part(0)->isA(), KvRfLine::desc());
    EXPECT_EQ(plane->part(1)->isA(), KvRfLineArc::desc());
    EXPECT_EQ(liveResolvers(), 2);

    // The two-pick form answering something that is no plane with success: it goes, and the
    // lines are made instead.
    gResolvers.clear();
    mPick.twoPickAnswers = true;
    mPick.twoPick = Answer{kRfLine};
    KvRfPlane* fromLines = nullptr;
    ASSERT_EQ(mUtil->makePlaneRef(line, arc, fromLines), KvMe::eOk);
    std::unique_ptr<KvRfPlane> ownedFromLines(fromLines);
    EXPECT_EQ(fromLines->isA(), KvRfPlaneLnLn::desc());
    // One resolver for the line that the two-pick form gave and one for each of the two lines made
    // after it.
    EXPECT_EQ(gResolvers.size(), 3u);
    EXPECT_EQ(liveResolvers(), 2) << "the non-plane's resolver is gone";

    // A common face.
    mPick.twoPick = Answer{kRfPlane};
    KvRfPlane* face = nullptr;
    // This time the two-pick form gives a real plane, which is handed on as it is and not built
    // from two lines.
    ASSERT_EQ(mUtil->makePlaneRef(line, arc, face), KvMe::eOk);
    std::unique_ptr<KvRfPlane> ownedFace(face);
    EXPECT_EQ(face->isA(), KvRfPlane::desc());
    mPick.twoPickAnswers = false;

    // A second line that cannot be had: the first goes again.
    gResolvers.clear();
    mPick.byType = {{2, {kRfLine}}, {8, {kRfPolyline}}};
    KvRfPickObj polyline = pick(8);
    KvRfPlane* refused = nullptr;
    EXPECT_EQ(mUtil->makePlaneRef(line, polyline, refused), KvMe::eWrongKind);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(liveResolvers(), 0);

    // A first line that is no line: its resolver goes too.
    gResolvers.clear();
    // The same two picks the other way round, so that the refusal hits the first line and not the
    // second.
    EXPECT_EQ(mUtil->makePlaneRef(polyline, line, refused), KvMe::eWrongKind);
    EXPECT_EQ(liveResolvers(), 0);
}

TEST_F(RefMaking, APlaneThroughALineAndAPoint) {
    // The line's first end becomes the pick point and the second line runs to the point.
    mPick.byType = {{2, {kRfLine}}, {4, {kRfPoint}}};
    KvRfPickObj line = pick(2);
    KvRfPickObj point = pick(4);
    KvRfPlane* plane = nullptr;
    // The point is the first argument, yet the picked line ends up as part 0 and the line to the
    // point as part 1: the order of the parts does not follow the order of the picks.
    ASSERT_EQ(mUtil->makePlaneRef(point, line, plane), KvMe::eOk);
    std::unique_ptr<KvRfPlane> owned(plane);
    ASSERT_EQ(plane->isA(), KvRfPlaneLnLn::desc());
    ASSERT_EQ(plane->numParts(), 2);
    EXPECT_EQ(plane->part(0)->isA(), KvRfLine::desc());
    EXPECT_EQ(plane->part(1)->isA(), KvRfLinePtPt::desc());
    EXPECT_EQ(line.snapKind(), 0) << "the caller's picks are not touched";

    // An arc's axis has no ends: the second line runs from the centre (snap kind 4).
    mPick.byType = {{3, {kRfArc}}, {4, {kRfPoint}}};
    KvRfPickObj arc = pick(3);
    ASSERT_EQ(mUtil->makePlaneRef(arc, point, plane), KvMe::eOk);
    std::unique_ptr<KvRfPlane> ownedArcPlane(plane);
    EXPECT_EQ(plane->part(0)->isA(), KvRfLineArc::desc());

    // Without the second line, nothing stays.
    gResolvers.clear();
    // The line itself can still be made, but endPoints() no longer answers for it, so the second
    // line has nowhere to start. The first line must then be erased as well.
    UtilTestRes::desc()->delX(KvRfXCurve::desc()); // the line gives no end points
    mPick.byType = {{2, {kRfLine}}, {4, {kRfPoint}}};
    KvRfPlane* refused = nullptr;
    EXPECT_EQ(mUtil->makePlaneRef(line, point, refused), KvMe::eWrongKind);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(liveResolvers(), 0);

    // A given point and a picked arc.
    gResolvers.clear();
    // Hooked on again for the steps below. delX() above only took the member off the class and did
    // not destroy it.
    delete UtilTestRes::desc()->addX(KvRfXCurve::desc(), &mXCurve);
    auto given = bound(kRfPoint);
    mPick.byType = {{3, {kRfArc}}, {4, {kRfPoint}}};
    ASSERT_EQ(mUtil->makePlaneRef(static_cast<KvRfPoint*>(given.get()), arc, plane), KvMe::eOk);
    std::unique_ptr<KvRfPlane> ownedPointPlane(plane);
    // With a given point the line through the two points comes first and the axis second, the
    // reverse of the two-pick form above.
    EXPECT_EQ(plane->part(0)->isA(), KvRfLinePtPt::desc());
    EXPECT_EQ(plane->part(1)->isA(), KvRfLineArc::desc());
    EXPECT_EQ(mUtil->makePlaneRef(nullptr, arc, plane), KvMe::eWrongKind);
    KvRfPickObj sphere = pick(11);
    EXPECT_EQ(mUtil->makePlaneRef(static_cast<KvRfPoint*>(given.get()), sphere, plane),
              KvMe::eWrongKind);
}

TEST_F(RefMaking, VectorsOnAGivenReferenceLeaveItTheCallers) {
    auto line = bound(kRfLine);
    auto arc = bound(kRfArc);
    auto plane = bound(kRfPlane);
    auto point = bound(kRfPoint);
    struct Case {
        KvRfGeom* geom;
        KvRxClass* result;
        KvMe::Status status;
    };
    const std::vector<Case> cases = {
        {line.get(), KvRfVectorLine::desc(), KvMe::eOk},
        {arc.get(), KvRfVectorArc::desc(), KvMe::eOk},
        {plane.get(), KvRfVectorPlane::desc(), KvMe::eOk},
        {point.get(), nullptr, KvMe::eWrongKind},
        {nullptr, nullptr, KvMe::eWrongKind},
    };
    for (const Case& c : cases) {
        KvRfVector* v = nullptr;
        EXPECT_EQ(mUtil->makeVectorRef(c.geom, v), c.status);
        std::unique_ptr<KvRfVector> owned(v);
        EXPECT_EQ(v ? v->isA() : nullptr, c.result);
    }
    // The counterpart of the table row where a vector does not set. There the plain reference was
    // made from the pick and goes away with the failure; here it came from the caller, so only the
    // wrapper may go.
    kvmesim::failSetRefGeom(1);
    KvRfVector* v = nullptr;
    EXPECT_EQ(mUtil->makeVectorRef(arc.get(), v), KvMe::eNotBuilt);
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(liveResolvers(), 4) << "the caller's arc keeps its resolver";
}

TEST_F(RefMaking, RetargetingCopiesTheReferenceOntoTheInsertPath) {
    korvsim::makeBlock("PART");
    const KvDbObjectId inner = korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "PART");
    const KvDbObjectId insert = korvsim::makeBlockReference("PART", {5, 0, 0});
    KvDbObjectIdArray ids;
    // Outermost first: the block reference, then the entity inside the block. The insert path is
    // what stands before the last id, so these two ids give a path of length 1.
    ids.append(insert);
    ids.append(inner);
    KvDbFullSubentPath path(ids, KvDbSubentId());

    auto line = bound(kRfLine);
    KvRfGeom* moved = nullptr;
    ASSERT_EQ(mUtil->retargetRef(line.get(), &path, 1, moved), KvMe::eOk);
    std::unique_ptr<KvRfGeom> owned(moved);
    EXPECT_EQ(moved->isA(), KvRfLine::desc());
    // The copy has to have its own resolver, since retargeting a shared one would move the
    // caller's reference too.
    EXPECT_NE(resolverOf(*moved), resolverOf(*line));
    EXPECT_EQ(mXGeom.retargets, 1);
    EXPECT_EQ(mXGeom.retargetLength, 1);
    EXPECT_EQ(mXGeom.retargetFlag, 1);

    KvRfGeom* none = nullptr;
    EXPECT_EQ(mUtil->retargetRef(nullptr, &path, 1, none), KvMe::eWrongKind);
    EXPECT_EQ(mUtil->retargetRef(line.get(), nullptr, 1, none), KvMe::eWrongKind);
    KvDbFullSubentPath empty;
    // A path without ids is told apart from a missing one: eInvalidInput here, eWrongKind for a
    // null reference or a null path.
    EXPECT_EQ(mUtil->retargetRef(line.get(), &empty, 1, none), KvMe::eInvalidInput);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(liveResolvers(), 2);

    // A copy that does not retarget goes again.
    mXGeom.retargetStatus = KvMe::eFailure;
    // The copy and its resolver exist by the time the retarget fails, so the count stays at 2 only
    // if that resolver is erased again.
    EXPECT_EQ(mUtil->retargetRef(line.get(), &path, 0, none), KvMe::eFailure);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(liveResolvers(), 2);
}

TEST_F(RefMaking, ThePickProtocolOfTheEntityOrOfTheBlockReference) {
    KvRfPickObj p = pick(0);
    KvRfXPick* xpick = nullptr;
    ASSERT_EQ(mUtil->getXPick(p, xpick), KvMe::eOk);
    EXPECT_EQ(xpick, &mPick);

    KvRfPickObj bare;
    bare.entity().setObjectId(korvsim::makeLine({0, 0, 0}, {1, 0, 0}));
    EXPECT_EQ(mUtil->getXPick(bare, xpick), KvMe::eNoPickProtocol);
    EXPECT_EQ(xpick, nullptr);
    KvRfPickObj nothing;
    EXPECT_EQ(mUtil->getXPick(nothing, xpick), KvMe::eNoPickProtocol);

    // Through a block reference: the protocol of block references (the engine's own).
    korvsim::makeBlock("B");
    KvRfPickObj through = pick(0);
    // The picked entity is still the one whose class carries mPick, so this shows that a block
    // reference on the insert path takes precedence over the entity.
    through.inserts().append(DbRef(korvsim::makeBlockReference("B", {0, 0, 0})));
    ASSERT_EQ(mUtil->getXPick(through, xpick), KvMe::eOk);
    EXPECT_EQ(xpick, KvRfXPickInsert::instance());
    EXPECT_NE(xpick, &mPick);
    KvRfPickObj gone = pick(0);
    // A block reference that does not open gives no protocol at all; the utility does not fall
    // back on the entity's own, although mPick is there.
    gone.inserts().append(DbRef());
    EXPECT_EQ(mUtil->getXPick(gone, xpick), KvMe::eNoPickProtocol);

    UtilPickTestEntity::desc()->delX(KvRfXPick::desc());
    KvRfLine* line = nullptr;
    // A make passes on the status of getXPick() unchanged, so the caller can tell a missing
    // protocol from a pick of the wrong kind.
    EXPECT_EQ(mUtil->makeLineRef(p, line), KvMe::eNoPickProtocol);
}

TEST_F(RefMaking, TheProjectionMatrix) {
    KvGeMatrix3d m;
    ASSERT_EQ(mUtil->getProjectionMatrix(KvGeVector3d(0, 0, 5), m), KvMe::eOk);
    EXPECT_EQ(m * KvGePoint3d(1, 2, 3), KvGePoint3d(1, 2, 0));
    ASSERT_EQ(mUtil->getProjectionMatrix(KvGeVector3d(1, 1, 0), m), KvMe::eOk);
    // The part of (1,1,7) along (1,1,0) is (1,1,0) itself, and taking it away leaves (0,0,7). An
    // unnormalised direction would take away twice as much.
    EXPECT_EQ(m * KvGePoint3d(1, 1, 7), KvGePoint3d(0, 0, 7));
    // Starts from a matrix that is not the identity, so the check fails if a zero direction merely
    // leaves the output alone.
    m = KvGeMatrix3d::scaling(3.0);
    ASSERT_EQ(mUtil->getProjectionMatrix(KvGeVector3d(0, 0, 0), m), KvMe::eOk);
    EXPECT_TRUE(m.isIdentity()) << "nothing to project along";
}

TEST_F(RefMaking, TheFrontReachesTheUtilityThroughItsProtocol) {
    mPick.byType = {{1, {kRfArc}}};
    KvRfPickObj p = pick(3);
    KvRfLine* line = nullptr;
    // Goes from the front to the utility protocol on the object's class and from there to mUtil.
    // The pick requests 3 and the arc is scripted under 1, so the steering is seen to work by this
    // way too.
    ASSERT_EQ(RfUtil::makeLineRef(p, line), KvMe::eOk);
    std::unique_ptr<KvRfLine> owned(line);
    EXPECT_EQ(line->isA(), KvRfLineArc::desc());
    KvGeMatrix3d m;
    EXPECT_EQ(RfUtil::getProjectionMatrix(KvGeVector3d::kZAxis, m), KvMe::eOk);
    KvRfXPick* xpick = nullptr;
    EXPECT_EQ(RfUtil::getXPick(p, xpick), KvMe::eOk);
    EXPECT_EQ(xpick, &mPick);

    // The protocol takes only the utility object.
    KvRfLine other;
    KvRfLine* none = nullptr;
    EXPECT_EQ(mXUtil.makeLineRef(&other, p, none), KvMe::eWrongKind);
    EXPECT_EQ(mXUtil.makeLineRef(nullptr, p, none), KvMe::eWrongKind);

    RfUtil::setUtils(nullptr);
    EXPECT_EQ(RfUtil::makeLineRef(p, none), KvMe::eFailure);
    EXPECT_EQ(none, nullptr);
    // The two-point forms reach the second point through the front: without it they fail and
    // leave nothing.
    gResolvers.clear();
    mPick.byType = {{4, {kRfPoint}}};
    KvRfPickObj q = pick(0);
    // Called on mUtil directly, so the first point is made as usual. The second is asked for
    // through the front, which has no object now, and the first point must be erased again.
    EXPECT_EQ(mUtil->makeLineRef(p, q, none), KvMe::eFailure);
    EXPECT_EQ(liveResolvers(), 0);
    owned->erase();
}

} // namespace
