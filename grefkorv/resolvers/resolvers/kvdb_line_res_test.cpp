/*
 * Tests the line resolver against simulated host and reference services. The fixture resets both
 * simulators, registers the classes and the service, and opens a transaction that keeps fetched
 * objects open until TearDown closes it. The cases make a resolver through the static make, fetch
 * it by the id bound in a KvRfGeom, and compare its reads, snapshot and change mark with the line
 * itself. A replaced nothrow operator new lets a case fail one allocation of a chosen size.
 */
#include "kvdb_line_res.h"

#include "korvsim.h"
#include "kvdb.h"
#include "kvdbfiler.h"
#include "kvdbidmap.h"
#include "kvgecurve.h"
#include "kvgref_editor_reactor.h"
#include "kvgref_failing_alloc.h"
#include "kvmeadjuster.h"
#include "kvmegeom.h"
#include "kvmegeomprotocol.h"
#include "kvmescope.h"
#include "kvmeservice.h"
#include "kvmesim.h"
#include "kvrf_curve_states.h"
#include "kvrf_xgeom_imp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {
// Size of the allocation that is to fail, or 0 when none is. It is shared by the whole program, so
// a size left armed would reach into later cases.
std::size_t gFailSize = 0;
} // namespace

// Arms one failure. The match is by size alone, so the first nothrow allocation of that size
// fails, whatever its type; passing 0 disarms.
void kvgref_test::failNextAllocation(std::size_t size) {
    gFailSize = size;
}

// Every allocation without exceptions in the test program comes here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Disarmed before returning null, so the failure happens once and a following allocation of
    // the same size goes through.
    if (gFailSize != 0 && size == gFailSize) {
        gFailSize = 0;
        return nullptr;
    }
    // The memory comes from the ordinary throwing operator new, so the ordinary operator delete
    // can free it. This function is noexcept, so an exception that escaped would end the program.
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

// Points equal within the global tolerance (transformed points are not exact).
::testing::AssertionResult near(const KvGePoint3d& a, const KvGePoint3d& b) {
    if (a.isEqualTo(b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// Shared setup for the cases. The extension object, editor reactor and reference are members, so
// what SetUp registers with the global registries must be taken out in TearDown, before the
// members are destroyed.
class LineResolver : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        // The classes are initialised before the hierarchy is built, and the desc() lookups and
        // service registration come after both.
        initKvMeClasses(kKvGrefClassGroup);
        kvrxBuildClassHierarchy();
        // addX hands back a pointer that is deleted here; deleting null does nothing, so a first
        // registration needs no special case.
        delete KvDbGeomRes::desc()->addX(KvRfXGeom::desc(), &mXGeom);
        ASSERT_NE(KvMeService::service()->serviceRegistry()->registerService(
                      kKvGrefServiceName, nullptr, 0, "grefkorv", "1", &mEditor, nullptr, nullptr,
                      nullptr, ""),
                  nullptr);
        transactions()->openTransaction();
    }
    void TearDown() override {
        // Disarms a failure that a case set but did not reach, so it cannot hit the cleanup or the
        // next case.
        kvgref_test::failNextAllocation(0);
        // Closed before the ledger is checked, because objects fetched through the transaction
        // stay open until then and would count against the balance.
        transactions()->closeTransaction();
        KvDbGeomRes::desc()->delX(KvRfXGeom::desc());
        delete KvMeService::service()->serviceRegistry()->removeService(kKvGrefServiceName);
        std::string why;
        // The text in why is printed when the check fails.
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        kvmesim::reset();
    }
    static KvMeTransactionMgr* transactions() { return KvMeService::service()->transactionMgr(); }

    // A line resolver of the entity made in the current drawing, bound to mGeom, and open for
    // write for the rest of the case (held by the fixture's transaction).
    KvDbLineRes* make(KvDbObjectId entity) {
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns one. Each call binds mGeom, so a case that needs two resolvers
        // gives the second its own KvRfGeom.
        EXPECT_EQ(KvDbLineRes::make(kvdbCurDwg(), DbRef__KvDbEntity(entity), &mGeom), KvMe::eOk);
        return open<KvDbLineRes>(mGeom.resolver().objectId());
    }
    // Fetches an object for write through the current transaction. The cast gives null when the
    // object is of another class, so callers can check the pointer.
    template <class T> static T* open(KvDbObjectId id) {
        KvDbObject* obj = nullptr;
        EXPECT_EQ(kvdbCurDwg()->transactionManager()->getObject(obj, id, KvDb::kForWrite, true),
                  Korv::eOk);
        return T::cast(obj);
    }
    // Changes the line directly in the database, behind the resolver's back, so its snapshot goes
    // stale until the next comparison or update.
    static void moveLine(KvDbObjectId line, const KvGePoint3d& start, const KvGePoint3d& end) {
        KvDbLine* l = open<KvDbLine>(line);
        ASSERT_NE(l, nullptr);
        l->setStartPoint(start);
        l->setEndPoint(end);
    }
    static void erase(KvDbObjectId id) { ASSERT_EQ(open<KvDbObject>(id)->erase(), Korv::eOk); }
    // The resolver seen through one block reference of the line's block.
    static void placeThrough(KvDbLineRes* res, KvDbObjectId insert) {
        KvDbObjectIdArray path;
        path.append(insert);
        // The manager creates the adjuster for the insert path and returns its id; attaching it to
        // the resolver is a separate step.
        KvDbObjectId adjuster;
        ASSERT_EQ(KvRfInsAdjusterMgr::activeManager()->addAdjuster(res->objectId(), path, adjuster),
                  KvMe::eOk);
        DbRef__KvRfInsAdjuster ref(adjuster);
        ASSERT_EQ(res->attachAdjuster(ref), KvMe::eOk);
    }
    // The cast is unchecked, so the state must be a non-null KvRfLineState.
    static KvGePoint3d start(const KvRfStateObj* state) {
        return static_cast<const KvRfLineState*>(state)->start();
    }
    static KvGePoint3d end(const KvRfStateObj* state) {
        return static_cast<const KvRfLineState*>(state)->end();
    }

    KvRfXGeomImp mXGeom;
    KvGrefEditorReactor mEditor;
    KvRfGeom mGeom;
};

TEST_F(LineResolver, MakeTakesAFirstSnapshotAndBindsTheReference) {
    KvDbObjectId l = korvsim::makeLine({1, 2, 3}, {4, 5, 6});
    KvDbLineRes* res = make(l);
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->target().objectId(), l);
    ASSERT_NE(res->getState(), nullptr);
    EXPECT_EQ(res->getState()->isA(), KvRfLineState::desc());
    EXPECT_EQ(start(res->getState()), KvGePoint3d(1, 2, 3));
    EXPECT_EQ(end(res->getState()), KvGePoint3d(4, 5, 6));
    // The first snapshot is the baseline for later comparisons and so carries no change mark.
    EXPECT_EQ(res->getState()->getChangedState(), 0);
    int can = 0;
    EXPECT_EQ(res->canSetGeometry(can), KvMe::eOk);
    EXPECT_EQ(can, 1);

    DbRef__KvDbEntity entity;
    int count = 0, flag = 0;
    KvDbFullSubentPath* paths = nullptr;
    ASSERT_EQ(res->getEntity(entity, count, paths, flag), KvMe::eOk);
    // Takes ownership of the returned array at once, so it is freed even if a later check fails;
    // paths stays usable for reading.
    std::unique_ptr<KvDbFullSubentPath[]> owned(paths);
    EXPECT_EQ(entity.objectId(), l);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(paths[0], KvDbFullSubentPath(l, KvDbSubentId()));
}

TEST_F(LineResolver, MakeFailuresLeaveNoResolverInTheDrawing) {
    KvDbObjectId l = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    // The resolver itself is the allocation that fails, so make returns before anything reaches
    // the database or the reference.
    kvgref_test::failNextAllocation(sizeof(KvDbLineRes));
    EXPECT_EQ(KvDbLineRes::make(kvdbCurDwg(), DbRef__KvDbEntity(l), &mGeom), KvMe::eOutOfMemory);
    EXPECT_FALSE(mGeom.isBound());

    // Without a reference to bind, the resolver goes in and is erased again.
    EXPECT_EQ(KvDbLineRes::make(kvdbCurDwg(), DbRef__KvDbEntity(l), nullptr), KvMe::eInvalidInput);
}

TEST_F(LineResolver, ReadsTheLineThroughItsAdjustersTransform) {
    korvsim::makeBlock("PART");
    KvDbObjectId l = korvsim::makeLine({1, 0, 0}, {3, 0, 0}, "PART");
    // Turned a quarter about z and moved to (10, 0, 0): x becomes y.
    KvDbObjectId insert =
        korvsim::makeBlockReference("PART", {10, 0, 0}, KvGeScale3d(), std::acos(0.0));
    KvDbLineRes* res = make(l);
    placeThrough(res, insert);

    KvGePoint3d s, e;
    ASSERT_EQ(res->endPoints(s, e, nullptr, nullptr), KvMe::eOk);
    // The quarter turn takes (1, 0, 0) to (0, 1, 0), and the move by 10 along x gives (10, 1, 0).
    EXPECT_TRUE(near(s, KvGePoint3d(10, 1, 0)));
    EXPECT_TRUE(near(e, KvGePoint3d(10, 3, 0)));
    KvGeLine3d line;
    ASSERT_EQ(res->lineAr(line, nullptr), KvMe::eOk);
    EXPECT_TRUE(near(line.pointOnLine(), KvGePoint3d(10, 1, 0)));
    EXPECT_TRUE(line.direction().isParallelTo(KvGeVector3d::kYAxis));
    KvGeEntity3d* geometry = nullptr;
    ASSERT_EQ(res->geomObject(geometry, nullptr), KvMe::eOk);
    std::unique_ptr<KvGeEntity3d> owned(geometry);
    ASSERT_EQ(geometry->type(), KvGe::kLineSeg3d);
    EXPECT_EQ(*geometry, KvGeLineSeg3d({10, 1, 0}, {10, 3, 0}));

    // The snapshot holds the points as placed: the first update after placing sees a change.
    int changed = 0;
    ASSERT_EQ(res->updateState(changed, nullptr, 0, 0, nullptr), KvMe::eOk);
    // The snapshot was taken in the constructor, before the adjuster was attached, and held the
    // start as (1, 0, 0). The update reads (10, 1, 0), so it reports a change although the line
    // did not move.
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(near(start(res->getState()), KvGePoint3d(10, 1, 0)));

    // Written back unchanged, without the transform.
    ASSERT_EQ(res->setGeometry(KvGeLineSeg3d({0, 0, 0}, {0, 5, 0}), nullptr), KvMe::eOk);
    KvDbLine* written = open<KvDbLine>(l);
    EXPECT_EQ(written->startPoint(), KvGePoint3d(0, 0, 0));
    EXPECT_EQ(written->endPoint(), KvGePoint3d(0, 5, 0));
    // The stored end (0, 5, 0) turns to (-5, 0, 0) and moves to (5, 0, 0), while the start at the
    // origin only moves. The snapshot is therefore in placed coordinates and the line in those of
    // its block.
    EXPECT_TRUE(near(start(res->getState()), KvGePoint3d(10, 0, 0)));
    EXPECT_TRUE(near(end(res->getState()), KvGePoint3d(5, 0, 0)));

    // A block reference scaled unevenly gives no usable transform.
    KvDbObjectId stretched = korvsim::makeBlockReference("PART", {0, 0, 0}, KvGeScale3d(1, 2, 1));
    KvRfGeom other;
    ASSERT_EQ(KvDbLineRes::make(kvdbCurDwg(), DbRef__KvDbEntity(l), &other), KvMe::eOk);
    KvDbLineRes* seen = open<KvDbLineRes>(other.resolver().objectId());
    // The reads below fail in the adjuster's transform, not in the line, which the first resolver
    // has just read without trouble.
    placeThrough(seen, stretched);
    EXPECT_EQ(seen->endPoints(s, e, nullptr, nullptr), KvMe::eNotSupported);
    EXPECT_EQ(seen->isValid(nullptr), KvMe::eNotSupported);
}

TEST_F(LineResolver, AnErasedTargetGivesTargetDeletedFromEveryRead) {
    KvDbObjectId l = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbLineRes* res = make(l);
    erase(l);
    struct Case {
        const char* name;
        std::function<KvMe::Status()> run;
    };
    // Recognisable values, so a failed endPoints that wrote to its outputs would show.
    KvGePoint3d s(7, 7, 7), e(7, 7, 7);
    KvGeLine3d line;
    // Starts non-null, so finding null afterwards proves that geomObject cleared it. The pointer
    // is never dereferenced.
    KvGeEntity3d* geometry = reinterpret_cast<KvGeEntity3d*>(&line); // any non-null value
    KvRfStateObj* state = nullptr;
    DbRef__KvDbEntity entity;
    int count = 0, flag = 0;
    KvDbFullSubentPath* paths = nullptr;
    const std::vector<Case> cases = {
        {"isValid", [&] { return res->isValid(nullptr); }},
        {"endPoints", [&] { return res->endPoints(s, e, nullptr, nullptr); }},
        {"lineAr", [&] { return res->lineAr(line, nullptr); }},
        {"geomObject", [&] { return res->geomObject(geometry, nullptr); }},
        {"getCurrentState", [&] { return res->getCurrentState(state); }},
        {"getEntity", [&] { return res->getEntity(entity, count, paths, flag); }},
        {"setGeometry",
         [&] {
             return res->setGeometry(KvGeLineSeg3d({0, 0, 0}, {2, 0, 0}), nullptr);
         }},
    };
    // The calls share their outputs, which are checked once after the loop; the trace names the
    // case that failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(), KvMe::eTargetDeleted);
    }
    EXPECT_EQ(s, KvGePoint3d(7, 7, 7)) << "outputs left as they were";
    EXPECT_EQ(geometry, nullptr);
    EXPECT_EQ(state, nullptr);
    EXPECT_EQ(paths, nullptr);
    KvDbLine* untouched = KvDbLine::cast(DbRef(l).object());
    ASSERT_NE(untouched, nullptr);
    // The setGeometry case offered an end at (2, 0, 0). The old end shows that it stopped before
    // writing.
    EXPECT_EQ(untouched->endPoint(), KvGePoint3d(1, 0, 0));
}

TEST_F(LineResolver, AMovedLineIsSeenAsChangedAnUntouchedOneIsNot) {
    KvDbObjectId moved = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObjectId still = korvsim::makeLine({0, 1, 0}, {1, 1, 0});
    KvDbLineRes* a = make(moved);
    KvRfGeom other;
    ASSERT_EQ(KvDbLineRes::make(kvdbCurDwg(), DbRef__KvDbEntity(still), &other), KvMe::eOk);
    KvDbLineRes* b = open<KvDbLineRes>(other.resolver().objectId());

    moveLine(moved, {0, 0, 0}, {2, 0, 0});
    // Neither 0 nor 1, so each expected value must have been written by the call.
    int changed = -1;
    ASSERT_EQ(a->objectHasChanged(changed, 0, nullptr), KvMe::eOk);
    EXPECT_EQ(changed, 1);
    ASSERT_EQ(b->objectHasChanged(changed, 0, nullptr), KvMe::eOk);
    EXPECT_EQ(changed, 0);
    // The second argument decides whether the mark is cleared. With 0 above, the change was
    // reported and kept; with 1 it is reported once more and cleared, so the next call gives 0.
    ASSERT_EQ(a->objectHasChanged(changed, 1, nullptr), KvMe::eOk);
    EXPECT_EQ(changed, 1);
    ASSERT_EQ(a->objectHasChanged(changed, 0, nullptr), KvMe::eOk);
    EXPECT_EQ(changed, 0) << "seen and cleared";

    // Within the global tolerance is not a change.
    moveLine(still, {0, 1, 0}, {1 + 1e-12, 1, 0});
    // The end moved by 1e-12, which the point comparison treats as equal.
    ASSERT_EQ(b->updateState(changed, nullptr, 0, 0, nullptr), KvMe::eOk);
    EXPECT_EQ(changed, 0);

    // A quiet update takes the new geometry without the mark; the next finds nothing.
    moveLine(moved, {0, 0, 0}, {3, 0, 0});
    // The fourth argument, 1, makes the update quiet: the snapshot takes the new end at x = 3, but
    // no change is marked or reported.
    ASSERT_EQ(a->updateState(changed, nullptr, 0, 1, nullptr), KvMe::eOk);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(a->getState()->getChangedState(), 0);
    EXPECT_EQ(end(a->getState()), KvGePoint3d(3, 0, 0));
    ASSERT_EQ(a->updateState(changed, nullptr, 0, 0, nullptr), KvMe::eOk);
    EXPECT_EQ(changed, 0);
}

TEST_F(LineResolver, SetGeometryTakesOnlyLineSegments) {
    KvDbObjectId l = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbLineRes* res = make(l);
    const KvGeCircArc3d arc({0, 0, 0}, KvGeVector3d::kZAxis, 1.0);
    // The arc fails the type test itself. The external curve below passes that test and is turned
    // down by the library's check.
    EXPECT_EQ(res->setGeometry(arc, nullptr), KvMe::eFailure);
    const KvGeExternalCurve3d external;
    EXPECT_EQ(res->setGeometry(external, nullptr), KvMe::eFailure)
        << "an external curve the solid-reference library does not take for a segment";
    EXPECT_EQ(KvDbLine::cast(DbRef(l).object())->endPoint(), KvGePoint3d(1, 0, 0));

    ASSERT_EQ(res->setGeometry(KvGeLineSeg3d({0, 0, 1}, {4, 0, 1}), nullptr), KvMe::eOk);
    // setGeometry updates the snapshot without the quiet flag, so the resolver's own write is
    // marked as a change, and objectHasChanged reports it.
    EXPECT_EQ(res->getState()->getChangedState(), 1) << "a change made through the reference";
    int changed = 0;
    ASSERT_EQ(res->objectHasChanged(changed, 0, nullptr), KvMe::eOk);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(KvDbLine::cast(DbRef(l).object())->endPoint(), KvGePoint3d(4, 0, 1));
}

TEST_F(LineResolver, ATargetThatIsNotALineIsRefused) {
    KvDbObjectId circle = korvsim::makeCircle({0, 0, 0}, 1.0);
    // make does not check the entity's class, so a circle gets a resolver too, and the mismatch
    // shows up when a line is needed.
    KvDbLineRes* res = make(circle);
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->getState(), nullptr) << "no first snapshot";
    KvGePoint3d s, e;
    KvRfStateObj* state = nullptr;
    EXPECT_EQ(res->endPoints(s, e, nullptr, nullptr), KvMe::eInvalidInput);
    EXPECT_EQ(res->getCurrentState(state), KvMe::eInvalidInput);
    // A valid segment is offered, so the refusal comes from the failed cast of the target and not
    // from the geometry test.
    EXPECT_EQ(res->setGeometry(KvGeLineSeg3d({0, 0, 0}, {1, 0, 0}), nullptr), KvMe::eInvalidInput);
    EXPECT_EQ(res->isValid(nullptr), KvMe::eOk) << "the target is there";
}

TEST_F(LineResolver, GeomObjectReportsAFailedAllocation) {
    KvDbLineRes* res = make(korvsim::makeLine({0, 0, 0}, {1, 0, 0}));
    KvGeEntity3d* geometry = nullptr;
    // Armed after make, so the failure falls on the segment that geomObject creates and not on the
    // setup.
    kvgref_test::failNextAllocation(sizeof(KvGeLineSeg3d));
    EXPECT_EQ(res->geomObject(geometry, nullptr), KvMe::eOutOfMemory);
    EXPECT_EQ(geometry, nullptr);
    kvgref_test::failNextAllocation(sizeof(KvRfLineState));
    KvRfStateObj* state = nullptr;
    EXPECT_EQ(res->getCurrentState(state), KvMe::eOutOfMemory);
    // getCurrentState assigns its output after a successful allocation, so the pointer keeps its
    // initial null.
    EXPECT_EQ(state, nullptr);
}

TEST_F(LineResolver, ARoundTripOnTheFilerTapeKeepsTargetAdjusterAndSnapshot) {
    korvsim::makeBlock("PART");
    KvDbObjectId l = korvsim::makeLine({1, 0, 0}, {3, 0, 0}, "PART");
    KvDbLineRes* res = make(l);
    placeThrough(res, korvsim::makeBlockReference("PART", {10, 0, 0}));
    int changed = 0;
    // Brings the snapshot up to the placed points and marks the change, so the tape carries values
    // that a fresh resolver would not have.
    ASSERT_EQ(res->updateState(changed, nullptr, 0, 0, nullptr), KvMe::eOk);
    ASSERT_EQ(changed, 1);

    KvDbTapeFiler filer;
    ASSERT_EQ(res->dwgOutFields(&filer), Korv::eOk);
    filer.rewind();
    // Made as a drawing read makes it: by its class's pseudo-constructor.
    std::unique_ptr<KvRxObject> made(KvDbLineRes::desc()->create());
    // The cast result is a view of the object; made still owns and deletes it.
    KvDbLineRes* back = KvDbLineRes::cast(made.get());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->dwgInFields(&filer), Korv::eOk);
    // Reading ends exactly at the end of the tape, so the fields read match the fields written in
    // number and size.
    EXPECT_EQ(filer.readPosition(), filer.size());
    EXPECT_TRUE(back->target().isEqualTo(res->target()));
    DbRef__KvRfInsAdjuster a, b;
    res->getAdjuster(a);
    back->getAdjuster(b);
    EXPECT_FALSE(b.isNull());
    EXPECT_TRUE(a.isEqualTo(b));
    ASSERT_NE(back->getState(), nullptr);
    EXPECT_EQ(back->getState()->isA(), KvRfLineState::desc());
    // The stored start (1, 0, 0) placed at (10, 0, 0) gives (11, 0, 0), and the change mark set
    // before writing survives as well.
    EXPECT_EQ(start(back->getState()), KvGePoint3d(11, 0, 0));
    EXPECT_EQ(back->getState()->getChangedState(), 1);
    EXPECT_EQ(KvDbLineRes::desc()->dxfName(), std::string("KVDBLINERES"));
}

TEST_F(LineResolver, ADeepCloneIsALineResolverOfTheSameLine) {
    KvDbObjectId l = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    // The id is kept instead of the pointer, because closing the transaction ends the access it
    // gave to the resolver.
    KvDbObjectId id = make(l)->objectId();
    // The resolver is open for write in this transaction, so it is closed before the clone reads
    // it.
    transactions()->closeTransaction();
    KvDbIdMapping map;
    map.setDeepCloneContext(KvDb::kDcCopy);
    KvDbObjectIdArray ids;
    ids.append(id);
    ASSERT_EQ(kvdbCurDwg()->deepCloneObjects(ids, KvMeScope::scope(), map), Korv::eOk);
    // Opened again for the fetch below, and so that TearDown has a transaction to close.
    transactions()->openTransaction();
    KvDbIdPair pair(id, KvDbObjectId(), false);
    // The pair goes in with the source id, and compute fills in the id of the clone.
    ASSERT_TRUE(map.compute(pair));
    KvDbLineRes* clone = open<KvDbLineRes>(pair.value());
    ASSERT_NE(clone, nullptr);
    // The line was not among the cloned ids, so the clone still points at the original.
    EXPECT_EQ(clone->target().objectId(), l);
    ASSERT_NE(clone->getState(), nullptr);
    EXPECT_EQ(end(clone->getState()), KvGePoint3d(1, 0, 0));
}

} // namespace
