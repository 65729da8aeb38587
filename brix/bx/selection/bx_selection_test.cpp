/*
 * Drives the making of selections from pick data and the later choice of a solid's face, against a
 * simulated host. Input comes either as result-buffer lists handed to Bx_Selection::make or as
 * scripted answers such as "^S handle marker=5", and the tests then compare status, path,
 * subentity and host records. A successful make gives the caller a selection to delete, while a
 * successful intake takes it away again. The pick function table, the log in gPick and the custom
 * filters on registered types are shared state, so they are set before the pick that depends on
 * them.
 */
#include "bx_selection_testkit.h"

#include <cstdint>
#include <vector>

namespace {

using namespace bxsel;

// What the external pick function saw, and what it answers.
struct PickLog {
    // A fresh log counts from zero, so tests assign a new PickLog before the call they measure;
    // otherwise counts would run on from the row before.
    int calls = 0;
    intptr_t token = 0;
    int methodGiven = 0;
    bool pathGivenNull = false;
    KvGePoint3d pointGiven;
    KvGeVector3d viewGiven;
    int status = KV_NORM;
    bool makesPath = true;
    // Stays null unless the test sets it; the path that recordingPick builds holds just this id.
    KvDbObjectId entity;
};
// Global because a pick function is a plain function pointer and has no other way to reach the
// test's data.
PickLog gPick;

// Method, point and view are passed by reference and serve as both input and output, so the
// incoming values are logged before anything is written. The values written, method 9, point (1,
// 2, 3) and view (0, 1, 0), differ from the ones the tests expect to be passed in, which shows
// whether a selection took the function's answer or kept the defaults. The path is allocated here
// and not freed here; it leaves with the reference.
int recordingPick(void* token, int& method, KvDbFullSubentPath*& path, KvGePoint3d& point,
                  KvGeVector3d& view) {
    ++gPick.calls;
    gPick.token = reinterpret_cast<intptr_t>(token);
    gPick.methodGiven = method;
    gPick.pathGivenNull = path == nullptr;
    gPick.pointGiven = point;
    gPick.viewGiven = view;
    // Without makesPath the path stays as it was given while the status is still returned, which
    // allows the case of KV_NORM with no path.
    if (gPick.makesPath)
        path = new KvDbFullSubentPath(gPick.entity, KvDbSubentId(KvDb::kEdgeSubentType, 4));
    point.set(1, 2, 3);
    view.set(0, 1, 0);
    method = 9;
    return gPick.status;
}

class Selections : public SelectionTest {
protected:
    // The function table is global, so a slot left filled would carry recordingPick into later
    // tests and turn their points into external picks. Slots 0 to 9 are the full valid range.
    void TearDown() override {
        for (long i = 0; i < 10; ++i)
            brix_setPickFcnPtr(i, nullptr);
        SelectionTest::TearDown();
    }
    // Keeps the order of the path, so comparing the result checks the nesting as well as the
    // members. The selection must have a path, because it is dereferenced straight away.
    static std::vector<KvDbObjectId> ids(const Bx_Selection& sel) {
        std::vector<KvDbObjectId> out;
        const KvDbObjectIdArray& a = sel.path()->objectIds();
        for (int i = 0; i < a.length(); ++i)
            out.push_back(a[i]);
        return out;
    }
};

TEST_F(Selections, PickTableTakesSlotsZeroToNine) {
    // The rows sit on both sides of each limit: -1 and 10 are refused, 0 and 9 are accepted.
    const struct {
        long index;
        int result;
    } rows[] = {{-1, KV_ERROR}, {0, KV_NORM}, {9, KV_NORM}, {10, KV_ERROR}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(brix_setPickFcnPtr(row.index, recordingPick), row.result);
    }
    EXPECT_EQ(bxPickFunctionTable[0], recordingPick);
    EXPECT_EQ(bxPickFunctionTable[9], recordingPick);
    // Slot 1 was not set in the loop, so filling its neighbour 0 must not have spilled into it.
    EXPECT_EQ(bxPickFunctionTable[1], nullptr);
    // Null is a valid argument that empties the slot, which is what TearDown relies on.
    EXPECT_EQ(brix_setPickFcnPtr(0, nullptr), KV_NORM);
    EXPECT_EQ(bxPickFunctionTable[0], nullptr);
}

// A LISP point is an external pick only as (slot, token) of whole numbers with a token above
// 0xFFFF and a function in the slot; anything else is picked as the point (x, y, 0).
TEST_F(Selections, PointArgumentsReachThePickFunctionOnlyAsSlotAndToken) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    brix_setPickFcnPtr(9, recordingPick);
    brix_setPickFcnPtr(3, recordingPick);
    Bx_SelectionSet f = field(0, 5, BX_ALL_ETYPES);
    // 65536 is the first token accepted and 65535 the last refused. Slot 3 is filled, so (3, 100)
    // fails on its token alone, while (1, 70000) fails because slot 1 is empty. 4294967305 would
    // turn into slot 9 if cut to 32 bits, and 1e20 and -1e300 fit no 64-bit integer, so the range
    // has to be checked on the double before it is converted.
    const struct {
        double x, y;
        bool external;
    } rows[] = {
        {9, 70000, true},    {9, 65536, true},
        {9, 65535, false},   {3, 100, false},
        {2.5, 70000, false}, {9, 70000.5, false},
        {1, 70000, false},   {4294967305.0, 70000, false}, // 2^32 + 9
        {9, 1e20, false},    {-1e300, 70000, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.x << "," << row.y);
        gPick = PickLog();
        gPick.entity = line;
        // The z of 7 is there to be noticed: on the point route it must come back as 0.
        const double given[3] = {row.x, row.y, 7};
        resbuf* data = kds_buildlist(KV_T_POINT, given, 0);
        Bx_Selection* sel = nullptr;
        const int status = Bx_Selection::make(&f, data, Bx_Selection::BX_RAW_PICK_DATA, sel);
        if (row.external) {
            ASSERT_EQ(status, KV_NORM);
            ASSERT_NE(sel, nullptr);
            EXPECT_EQ(gPick.calls, 1);
            EXPECT_EQ(gPick.token, static_cast<intptr_t>(row.y));
            // The function is called with method 1 and the selection below reports 9, so the value
            // the function wrote back is the one that is kept.
            EXPECT_EQ(gPick.methodGiven, 1);
            EXPECT_TRUE(gPick.pathGivenNull);
            EXPECT_EQ(gPick.pointGiven, KvGePoint3d(0, 0, 0));
            EXPECT_EQ(gPick.viewGiven, KvGeVector3d(0, 0, 1)); // VIEWDIR
            EXPECT_EQ(ids(*sel), std::vector<KvDbObjectId>{line});
            EXPECT_EQ(sel->etype(), registered(KvDbLine::desc()));
            EXPECT_EQ(sel->selectionMethod(), 9);
            EXPECT_EQ(sel->pickLocation(), KvGePoint3d(1, 2, 3));
            EXPECT_EQ(sel->pickVector(), KvGeVector3d(0, 1, 0));
            EXPECT_EQ(sel->subentId(), KvDbSubentId(KvDb::kEdgeSubentType, 4));
        } else {
            // Nothing lies at the point.
            EXPECT_EQ(status, KV_ERROR);
            EXPECT_EQ(sel, nullptr);
            EXPECT_EQ(gPick.calls, 0);
            // The z is cleared in the caller's own list, not just in a copy, so a caller cannot
            // count on its point being unchanged after make.
            EXPECT_EQ(data->resval.rpoint[2], 0.0);
            // Stops the test here if no host selection was recorded, since back() on an empty
            // vector is undefined.
            ASSERT_FALSE(korvsim::ssgets().empty());
            const korvsim::SsgetRecord& rec = korvsim::ssgets().back();
            EXPECT_EQ(rec.mode, "_:n");
            EXPECT_TRUE(rec.hasPoint);
            EXPECT_EQ(rec.point[0], row.x);
            EXPECT_EQ(rec.point[2], 0.0);
        }
        // In the refused rows sel is null and the delete does nothing.
        delete sel;
        kds_relrb(data);
    }
}

// A list (slot token) of two long integers reaches the slot; only with its list end after the
// token is the pick taken, and what the function made is dropped otherwise.
TEST_F(Selections, LongListsReachTheSlotAndNeedTheirListEnd) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    Bx_SelectionSet f = field(0, 5, BX_ALL_ETYPES);
    // In order: a complete list is taken; a missing list end fails although the function was
    // called; the function's KV_CANCEL is passed on unchanged; KV_NORM without a path turns into
    // KV_ERROR; and an empty slot fails with no call at all.
    const struct {
        bool listEnd;
        int fnStatus;
        bool makesPath;
        bool slotFilled;
        int result;
        int calls;
    } rows[] = {
        {true, KV_NORM, true, true, KV_NORM, 1},      {false, KV_NORM, true, true, KV_ERROR, 1},
        {true, KV_CANCEL, false, true, KV_CANCEL, 1}, {true, KV_NORM, false, true, KV_ERROR, 1},
        {true, KV_NORM, true, false, KV_ERROR, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.listEnd << " " << row.fnStatus << " "
                                        << row.makesPath << " " << row.slotFilled);
        gPick = PickLog();
        gPick.entity = line;
        gPick.status = row.fnStatus;
        gPick.makesPath = row.makesPath;
        // Set again in each row, because the last row needs the slot emptied after earlier rows
        // filled it.
        brix_setPickFcnPtr(2, row.slotFilled ? recordingPick : nullptr);
        // Slot 2 with token 5. The token is far below 0xFFFF, so the lower limit that holds for
        // points does not hold for lists.
        resbuf* data = row.listEnd ? kds_buildlist(KV_T_LB, KV_T_LONG, 2, KV_T_LONG, 5, KV_T_LE, 0)
                                   : kds_buildlist(KV_T_LB, KV_T_LONG, 2, KV_T_LONG, 5, 0);
        Bx_Selection* sel = nullptr;
        EXPECT_EQ(Bx_Selection::make(&f, data, Bx_Selection::BX_RAW_PICK_DATA, sel), row.result);
        EXPECT_EQ(gPick.calls, row.calls);
        EXPECT_EQ(sel != nullptr, row.result == KV_NORM);
        if (sel) {
            EXPECT_EQ(gPick.token, 5);
            EXPECT_EQ(sel->subObjectId(), line);
        }
        delete sel;
        kds_relrb(data);
    }
    // Counted over all rows together: the other failures, including the missing list end and the
    // empty slot, are refused without an assertion.
    EXPECT_EQ(asserts().size(), 1u); // the function that said RTNORM without a path
}

// Points and entity names are picked through a host selection at the point, which is freed.
TEST_F(Selections, PointAndNamePicksSelectAtThePoint) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    // The simulated host finds the line with marker 12 when a selection is made at (3, 100).
    korvsim::SetMember spot;
    spot.entity[0] = korvsim::entityName(line)[0];
    spot.entity[1] = korvsim::entityName(line)[1];
    spot.marker = 12;
    spot.point[0] = 3;
    spot.point[1] = 100;
    korvsim::addPickSpot(spot);
    Bx_SelectionSet f = field(0, 5, BX_ALL_ETYPES);
    // The point (3, 100) could also be read as slot 3 with token 100. The slot is filled on
    // purpose, so that zero calls proves the small token sent the point to the host selection.
    brix_setPickFcnPtr(3, recordingPick);
    gPick = PickLog();

    const double at[3] = {3, 100, 0};
    resbuf* point = kds_buildlist(KV_T_POINT, at, 0);
    Bx_Selection* sel = nullptr;
    ASSERT_EQ(Bx_Selection::make(&f, point, Bx_Selection::BX_RAW_PICK_DATA, sel), KV_NORM);
    kds_relrb(point);
    EXPECT_EQ(gPick.calls, 0);
    EXPECT_EQ(sel->subObjectId(), line);
    // The marker is kept with a null subentity type, as nothing here asks for edges or faces of a
    // line.
    EXPECT_EQ(sel->subentId(), KvDbSubentId(KvDb::kNullSubentType, 12));
    EXPECT_EQ(sel->pickLocation(), KvGePoint3d(3, 100, 0));
    // The selection set made for the pick must be released by make itself, because the caller
    // never sees it.
    EXPECT_EQ(korvsim::liveSelectionSets(), 0u);
    delete sel;

    // An entity name with its pick point: the marker comes from the selection at the point.
    resbuf* named = kds_buildlist(KV_T_LB, KV_T_ENAME, korvsim::entityName(line).data(),
                                  KV_T_3DPOINT, at, KV_T_LE, 0);
    ASSERT_EQ(Bx_Selection::make(&f, named, Bx_Selection::BX_RAW_PICK_DATA, sel), KV_NORM);
    kds_relrb(named);
    EXPECT_EQ(sel->subentId(), KvDbSubentId(KvDb::kNullSubentType, 12));
    EXPECT_EQ(sel->selectionMethod(), 1);
    // A named pick selects with an empty mode string, where a bare point uses "_:n".
    EXPECT_EQ(korvsim::ssgets().back().mode, "");
    EXPECT_EQ(korvsim::liveSelectionSets(), 0u);
    delete sel;

    // Other first items are refused.
    resbuf* text = kds_buildlist(KV_T_STR, "x", 0);
    EXPECT_EQ(Bx_Selection::make(&f, text, Bx_Selection::BX_RAW_PICK_DATA, sel), KV_ERROR);
    // The single assertion comes from the string item; the named and point picks before it raised
    // none.
    EXPECT_EQ(asserts().size(), 1u);
    kds_relrb(text);
    // A list start with nothing after it, so there is no first item to judge the pick by. The same
    // list then serves for the call without a field, which is refused too.
    resbuf* emptyList = kds_buildlist(KV_T_LB, 0);
    EXPECT_EQ(Bx_Selection::make(&f, emptyList, Bx_Selection::BX_RAW_PICK_DATA, sel), KV_ERROR);
    EXPECT_EQ(Bx_Selection::make(nullptr, emptyList, Bx_Selection::BX_RAW_PICK_DATA, sel),
              KV_ERROR);
    // sel last held the address of a selection that has since been deleted, so null here shows
    // that failing calls reset the out pointer.
    EXPECT_EQ(sel, nullptr);
    kds_relrb(emptyList);
}

TEST_F(Selections, VertexPicksBecomeTheirPolyline) {
    Bx_SelectionSet f = field(0, 5, BX_ALL_ETYPES);
    for (bool spatial : {false, true}) {
        SCOPED_TRACE(spatial);
        KvDbObjectId pl = spatial ? korvsim::make3dPolyline({{0, 0, 0}, {1, 0, 1}})
                                  : korvsim::make2dPolyline({{0, 0, 0}, {1, 0, 0}});
        kds_name vertex = {0, 0};
        // The entity following a polyline is its first vertex, which gives the test a vertex name
        // to pick.
        ASSERT_EQ(kds_entnext(korvsim::entityName(pl).data(), vertex), KV_NORM);
        Bx_Selection* sel = picked(f, "^S " + handle(korvsim::objectIdOf(vertex)) + " at=1,0");
        ASSERT_NE(sel, nullptr);
        // The path holds the polyline alone: the vertex is replaced by its owner, not appended
        // after it.
        EXPECT_EQ(ids(*sel), std::vector<KvDbObjectId>{pl});
        EXPECT_EQ(sel->etype(),
                  registered(spatial ? KvDb3dPolyline::desc() : KvDb2dPolyline::desc()));
        delete sel;
    }
}

// Line inside block A, reference to A inside block B, reference to B outside both. The blocks are
// built from the inside out, so that a reference names a block that already exists.
struct TwoLevels {
    KvDbObjectId line, inner, outer;
    TwoLevels() {
        korvsim::makeBlock("A");
        line = korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "A");
        korvsim::makeBlock("B");
        inner = korvsim::makeBlockReference("A", {5, 0, 0}, KvGeScale3d(), 0.0,
                                            KvGeVector3d::kZAxis, "B");
        outer = korvsim::makeBlockReference("B", {10, 0, 0});
    }
};

TEST_F(Selections, NestedPathsRunFromTheOutermostReference) {
    TwoLevels d;
    Bx_SelectionSet f = field(0, 5, BX_ALL_ETYPES);
    const std::vector<KvDbObjectId> expected = {d.outer, d.inner, d.line};

    // The host lists the references innermost first.
    Bx_Selection* sel = picked(f, "^S " + handle(d.line) + " " + handle(d.inner) + " " +
                                      handle(d.outer) + " marker=5 at=1,2");
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(ids(*sel), expected);
    // objectId is the first entry of the path and subObjectId the last, so in a nested pick they
    // name the outermost reference and the picked entity.
    EXPECT_EQ(sel->objectId(), d.outer);
    EXPECT_EQ(sel->subObjectId(), d.line);
    EXPECT_EQ(sel->subentId(), KvDbSubentId(KvDb::kNullSubentType, 5));
    EXPECT_EQ(sel->etype(), registered(KvDbLine::desc()));
    EXPECT_EQ(sel->selectionMethod(), 1);
    EXPECT_EQ(sel->pickLocation(), KvGePoint3d(1, 2, 0));
    delete sel;

    // Nested pick data: subentity, then the entity, point, transformation and references.
    const double at[3] = {3, 4, 0};
    // Builds a new list on each call, because the test frees one after use and needs the same data
    // again. The leading 2 and 6 come back as edge 6, and the empty inner list stands where the
    // transformation goes.
    auto nestedData = [&]() {
        return kds_buildlist(KV_T_SHORT, 2, KV_T_SHORT, 6, KV_T_LB, KV_T_ENAME,
                             korvsim::entityName(d.line).data(), KV_T_3DPOINT, at, KV_T_LB, KV_T_LE,
                             KV_T_LB, KV_T_ENAME, korvsim::entityName(d.inner).data(), KV_T_ENAME,
                             korvsim::entityName(d.outer).data(), KV_T_LE, KV_T_LE, 0);
    };
    resbuf* data = nestedData();
    ASSERT_EQ(Bx_Selection::make(&f, data, Bx_Selection::BX_NESTED_PICK_DATA, sel), KV_NORM);
    kds_relrb(data);
    EXPECT_EQ(ids(*sel), expected);
    EXPECT_EQ(sel->subentId(), KvDbSubentId(KvDb::kEdgeSubentType, 6));
    EXPECT_EQ(sel->pickLocation(), KvGePoint3d(3, 4, 0));
    delete sel;

    // With a block-reference type allowed, the reference decides the type; the path still
    // holds the nested entity.
    const Bx_Bitfield refBit(1u << 20);
    // Registration adds the type for block references that the mask of g names; field f was made
    // earlier with its own mask.
    Bx_SelectionSet::registerEntityType(refBit, KvDbBlockReference::desc(), &Bx_Selection::make);
    Bx_SelectionSet g = field(0, 5, BX_LINE | refBit);
    // Allowing block references is a separate flag on the field, set here through the probe and
    // confirmed before the pick depends on it.
    Bx_SelectionSetProbe::setAllowsBlockRefs(g);
    ASSERT_EQ(g.allowsBlockRefs(), 1);
    data = nestedData();
    ASSERT_EQ(Bx_Selection::make(&g, data, Bx_Selection::BX_NESTED_PICK_DATA, sel), KV_NORM);
    kds_relrb(data);
    // The same data gave a path ending in the line, yet the type is now that of the reference.
    // Code that needs the entity's own type must look at the end of the path, not at etype().
    EXPECT_EQ(sel->etype(), registered(KvDbBlockReference::desc()));
    EXPECT_EQ(ids(*sel), expected);
    delete sel;
}

TEST_F(Selections, MarkersOfFaceAndEdgeTypesBecomeEdges) {
    KvDbObjectId solid = korvsim::make3dSolid();
    // The custom filter lives on the registered type and not on the field, so one field serves all
    // rows while the filter changes beneath it.
    EntityType* type = registered(KvDb3dSolid::desc());
    // Marker 3 stays untyped without a filter and becomes edge 3 for both edge and face filters,
    // since turning an edge into a face is a later step. Marker 0 means no subentity and stays
    // untyped, and with method 4 the marker 3 is dropped to 0.
    const struct {
        const char* pick;
        const Bx_Bitfield* positive;
        KvDbSubentId expected;
    } rows[] = {
        {"marker=3", nullptr, {KvDb::kNullSubentType, 3}},
        {"marker=3", &BX_EDGE_SUBENT, {KvDb::kEdgeSubentType, 3}},
        {"marker=3", &BX_FACE_SUBENT, {KvDb::kEdgeSubentType, 3}},
        {"marker=0", &BX_FACE_SUBENT, {KvDb::kNullSubentType, 0}},
        // A fence gives no marker.
        {"marker=3 method=4", &BX_EDGE_SUBENT, {KvDb::kNullSubentType, 0}},
    };
    Bx_SelectionSet f = field(0, 5, BX_ALL_ETYPES);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pick);
        // A new filter per row is set even when the row names none, so that the filter of one row
        // does not last into the next.
        Bx_CustomFilter custom;
        if (row.positive)
            custom.setPosFilter(*row.positive);
        type->setCustomFilter(custom);
        Bx_Selection* sel = picked(f, "^S " + handle(solid) + " " + row.pick);
        ASSERT_NE(sel, nullptr);
        EXPECT_EQ(sel->subentId(), row.expected);
        delete sel;
    }
}

TEST_F(Selections, TypeHighlightAndLastPoint) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    // A selection made without a pick has to answer these queries too, with no filtering and a
    // null id.
    Bx_Selection plain;
    EXPECT_TRUE(plain.entityType() == BX_NO_FILTERING);
    EXPECT_EQ(plain.objectId(), KvDbObjectId::kNull);

    Bx_SelectionSet f = field(0, 5, BX_ALL_ETYPES);
    korvsim::setSysVarInt("ERRNO", 0);
    Bx_Selection* sel = picked(f, "^S " + handle(line) + " at=4,5,6");
    ASSERT_NE(sel, nullptr);
    EXPECT_TRUE(sel->entityType() == BX_LINE);
    // Making the selection also moves LASTPOINT to the pick point, a side effect on the host
    // beyond the returned object.
    double last[3];
    korvsim::sysVarPoint("LASTPOINT", last);
    EXPECT_EQ(KvGePoint3d(last[0], last[1], last[2]), KvGePoint3d(4, 5, 6));

    // Unhighlighting what was never highlighted does nothing.
    korvsim::clearDisplayEvents();
    sel->highlight(0, &f);
    EXPECT_TRUE(korvsim::displayEvents().empty());
    sel->highlight(1, &f);
    // Highlighting records the viewport it was drawn in, 2 in the simulator, and unhighlighting
    // sets it back to 0.
    EXPECT_EQ(sel->viewport(), 2);
    EXPECT_EQ(korvsim::highlightedPaths(), std::vector<std::string>{handle(line)});
    sel->highlight(0, &f);
    EXPECT_EQ(sel->viewport(), 0);
    EXPECT_TRUE(korvsim::highlightedPaths().empty());

    // An entity that is gone cannot be highlighted.
    kds_entdel(korvsim::entityName(line).data());
    // Clears earlier output so that the message found below can only come from this failed
    // highlight.
    korvsim::clearTranscript();
    sel->highlight(1, &f);
    EXPECT_TRUE(shows(cat(4, 175)));
    delete sel;

    // Copies are independent, of the same class.
    Bx_Selection a;
    a.setSubentId(KvDbSubentId(KvDb::kFaceSubentType, 2));
    Bx_Selection* b = a.copy();
    // Changes the copy only; were the subentity shared, the next check on the original would fail.
    b->setSubentId(KvDbSubentId());
    EXPECT_EQ(a.subentId(), KvDbSubentId(KvDb::kFaceSubentType, 2));
    EXPECT_TRUE(b->isKindOf(Bx_Selection::desc()));
    delete b;
}

// --- Faces -----------------------------------------------------------------------------------

// A solid with one face at marker 5, two at marker 6 and none at marker 9, picked for faces.
struct MarkedSolid {
    // Constructing one also sets the face filter on the registered solid type, so it must exist
    // before the pick. That filter is what turns a marker such as 5 into edge 5, the starting
    // point for resolveToFace.
    KvDbObjectId id;
    MarkedSolid() {
        id = korvsim::make3dSolid();
        KvDb3dSolid* s = nullptr;
        if (kvdbOpenObject(s, id, KvDb::kForWrite) == Korv::eOk) {
            s->addSubentAtMarker(5, {KvDb::kFaceSubentType, 1});
            s->addSubentAtMarker(6, {KvDb::kFaceSubentType, 1});
            s->addSubentAtMarker(6, {KvDb::kFaceSubentType, 2});
            s->addSubentAtMarker(9, {KvDb::kEdgeSubentType, 1});
            // Closed so that the solid is not still open for write when a test picks it.
            s->close();
        }
        Bx_CustomFilter faces;
        faces.setPosFilter(BX_FACE_SUBENT);
        registered(KvDb3dSolid::desc())->setCustomFilter(faces);
    }
};

TEST_F(Selections, EdgePicksResolveToTheSingleFaceAtTheirMarker) {
    MarkedSolid solid;
    Bx_SelectionSet f = field(0, 5, BX_3DSOLID);
    // Marker 5 is picked as edge 5 and replaced by face 1. Marker 9 has only an edge attached, so
    // the pick stays edge 9, numbered by the marker and not by the attached edge 1.
    const struct {
        const char* pick;
        KvDbSubentId expected;
    } rows[] = {
        {"marker=5", {KvDb::kFaceSubentType, 1}},
        {"marker=9", {KvDb::kEdgeSubentType, 9}}, // no face there
        {"marker=0", {KvDb::kNullSubentType, 0}}, // no edge pick
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pick);
        Bx_Selection* sel = picked(f, "^S " + handle(solid.id) + " " + row.pick);
        ASSERT_NE(sel, nullptr);
        // The result is 1 even when no face was found and the subentity is unchanged; it says the
        // pick may go on, not that it now names a face.
        EXPECT_EQ(sel->resolveToFace(&f), 1);
        EXPECT_EQ(sel->subentId(), row.expected);
        delete sel;
    }
    // Intake resolves faces for types that ask for them.
    Bx_SelectionBx_GdlistVirtual list;
    Bx_Selection* sel = picked(f, "^S " + handle(solid.id) + " marker=5");
    ASSERT_EQ(f.addSelection(sel, list), 1);
    // After a successful intake the selection belongs with the list and the caller's pointer is
    // nulled, so no delete follows.
    EXPECT_EQ(sel, nullptr);
    ASSERT_EQ(list.entries(), 1);
    EXPECT_EQ(list.first()->subentId(), KvDbSubentId(KvDb::kFaceSubentType, 1));
    // Nothing was asked but the host's selection prompts.
    for (const auto& p : korvsim::prompts())
        EXPECT_EQ(p.kind, 'E');
}

// Several faces at the marker: the user walks them with Next until one is accepted.
TEST_F(Selections, SeveralFacesAreOfferedInTurn) {
    MarkedSolid solid;
    const struct {
        std::vector<const char*> answers;
        int result;
        long face;
        size_t asked;
    } rows[] = {
        {{""}, 1, 1, 1},            // the default accepts
        {{"N", "A"}, 1, 2, 2},      // next, then accept
        {{"N", "N", "A"}, 1, 1, 3}, // round again to the first
        {{"N", "^C"}, 0, 2, 2},     // cancelled on the second
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answers.size());
        Bx_SelectionSet f = field(0, 5, BX_3DSOLID);
        f.setHighlightMethod(Bx_SelectionSet::BX_NO_HIGHLIGHT);
        Bx_Selection* sel = picked(f, "^S " + handle(solid.id) + " marker=6");
        ASSERT_NE(sel, nullptr);
        korvsim::clearTranscript();
        korvsim::clearDisplayEvents();
        // Taken after the pick, which prompts too, so that the difference counts only the
        // questions about faces.
        const size_t before = korvsim::prompts().size();
        // Answers are queued before the call because the questions are asked and answered within
        // resolveToFace.
        for (const char* a : row.answers)
            korvsim::pushAnswer(korvsim::Answer::fromLine(a));
        EXPECT_EQ(sel->resolveToFace(&f), row.result);
        // Holds for the cancelled row as well: after N and then cancel the selection is left on
        // face 2, the one being offered, and is not put back to its edge.
        EXPECT_EQ(sel->subentId(), KvDbSubentId(KvDb::kFaceSubentType, row.face));
        EXPECT_EQ(korvsim::prompts().size() - before, row.asked);
        // An answer left over would mean that fewer questions were asked than scripted, and it
        // would feed the next row's pick.
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
        // Each candidate is shown while it is asked about, whatever the field's method.
        EXPECT_EQ(korvsim::displayEvents().front(),
                  "highlight " + handle(solid.id) + " face 1 vport 2");
        EXPECT_TRUE(korvsim::highlightedPaths().empty());
        // The field was set not to highlight, so the method used while asking has to be put back
        // afterwards.
        EXPECT_EQ(f.highlightMethod(), Bx_SelectionSet::BX_NO_HIGHLIGHT);
        delete sel;
    }
    // The question offers Next and Accept, Accept the default.
    ASSERT_FALSE(korvsim::prompts().empty());
    EXPECT_EQ(korvsim::prompts().back().prompt, "Next/<Accept>: ");
}

TEST_F(Selections, CancellingTheFaceChoiceCancelsTheIntake) {
    MarkedSolid solid;
    Bx_SelectionSet f = field(0, 5, BX_3DSOLID);
    Bx_SelectionBx_GdlistVirtual list;
    Bx_Selection* sel = picked(f, "^S " + handle(solid.id) + " marker=6");
    korvsim::clearTranscript();
    korvsim::pushAnswers({"^C"});
    EXPECT_EQ(f.addSelection(sel, list), 0);
    // On cancel the selection stays with the caller, unlike in a successful intake, and must be
    // deleted here.
    EXPECT_NE(sel, nullptr);
    EXPECT_EQ(list.entries(), 0);
    EXPECT_TRUE(shows(cat(4, 45)));
    delete sel;
}

// A field that finds canned face candidates for empty picks.
class FaceField : public Bx_SelectionSet {
public:
    FaceField()
        : Bx_SelectionSet(Bx_Str("Face"), Bx_Str("Face"), 0, 1, BX_3DSOLID, BX_NO_CONSTRAINT,
                          BX_NO_DUPLICATES) {}
    // Hands back an array allocated with new[] that the caller then owns, or null with a count of
    // 0 when there is nothing to offer.
    void hackPickFaces(const KvDbObjectIdBx_GdlistNonvirtual& candidates, const KvGePoint3d& p,
                       KvDbFullSubentPath*& paths, int& count) override {
        ++calls;
        seenCandidates = candidates.entries();
        // -1 stands for no list of references at all, which differs from an empty list with 0
        // entries. The list is shared through a static pointer and read here because it is null
        // again after the search.
        insertsSeen = Bx_Util::mpAllInserts ? Bx_Util::mpAllInserts->entries() : -1;
        seenPoint = p;
        paths = nullptr;
        count = static_cast<int>(answer.size());
        if (count) {
            paths = new KvDbFullSubentPath[answer.size()];
            for (size_t i = 0; i < answer.size(); ++i)
                paths[i] = answer[i];
        }
    }
    std::vector<KvDbFullSubentPath> answer;
    int calls = 0;
    int seenCandidates = 0;
    int insertsSeen = -1;
    KvGePoint3d seenPoint;
};

// A pick at (4, 5) that hits nothing.
void missAt45() {
    korvsim::pushAnswers({"4,5"});
    long ss[2];
    kds_ssget("_:S", nullptr, nullptr, nullptr, ss);
}

TEST_F(Selections, EmptyPicksFindTheirFaceThroughTheField) {
    enum Candidates { kNone, kOneOnTheSolid, kTwoOnTheSolid, kTwoThatCannotBeMade };
    // The face is compared only in rows that end in KV_NORM, so the 0 in the others is a filler.
    const struct {
        const char* name;
        bool miss;
        Candidates candidates;
        std::vector<const char*> answers;
        int result;
        long face;
    } rows[] = {
        {"no pick", false, kNone, {}, KV_ERROR, 0},
        {"no candidate", true, kNone, {}, KV_ERROR, 0},
        {"one, taken without asking", true, kOneOnTheSolid, {}, KV_NORM, 2},
        {"two, next and accept", true, kTwoOnTheSolid, {"N", "A"}, KV_NORM, 2},
        {"two, round again", true, kTwoOnTheSolid, {"N", "N", ""}, KV_NORM, 1},
        {"two, cancelled", true, kTwoOnTheSolid, {"^C"}, KV_CANCEL, 0},
        // The search ends after a round in which no candidate could be made.
        {"none can be made", true, kTwoThatCannotBeMade, {}, KV_ERROR, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Drops the entities and the recorded pick of the row before; it has to come first,
        // because the solid and body below are made in the new state.
        korvsim::reset();
        MarkedSolid solid;
        KvDbObjectId body = korvsim::makeBody();
        // Bodies make no selections.
        registered(KvDbBody::desc())->setMakeFcn(makeNothing);
        FaceField f;
        if (row.candidates == kOneOnTheSolid)
            f.answer = {KvDbFullSubentPath(solid.id, {KvDb::kFaceSubentType, 2})};
        if (row.candidates == kTwoOnTheSolid)
            f.answer = {KvDbFullSubentPath(solid.id, {KvDb::kFaceSubentType, 1}),
                        KvDbFullSubentPath(solid.id, {KvDb::kFaceSubentType, 2})};
        // Neither path can become a selection. Since Next goes round the candidates, a search
        // without the rule of one fruitless round would never end.
        if (row.candidates == kTwoThatCannotBeMade)
            f.answer = {KvDbFullSubentPath(body, {KvDb::kFaceSubentType, 1}),
                        KvDbFullSubentPath(body, {KvDb::kFaceSubentType, 2})};
        if (row.miss)
            missAt45();
        for (const char* a : row.answers)
            korvsim::pushAnswer(korvsim::Answer::fromLine(a));
        // Taken after the missed pick, whose own prompt must not be counted as a question about
        // faces.
        const size_t before = korvsim::prompts().size();
        EXPECT_EQ(f.resolveToFace(), row.result);
        // Without a recorded miss the field is not asked for faces at all.
        EXPECT_EQ(f.calls, row.miss ? 1 : 0);
        EXPECT_EQ(korvsim::prompts().size() - before, row.answers.size());
        if (row.miss) {
            // The two typed coordinates 4,5 arrive as a point with z 0.
            EXPECT_EQ(f.seenPoint, KvGePoint3d(4, 5, 0));
            // The body exists as well but is not counted, as the field takes solids only.
            EXPECT_EQ(f.seenCandidates, 1); // the solid in model space
        }
        // The result lands in the field's holder, which is filled only on success; a cancel or a
        // failure leaves it at state 0.
        EXPECT_EQ(f.holder().state(), row.result == KV_NORM ? 1 : 0);
        if (row.result == KV_NORM) {
            Bx_Selection* sel = f.holder().selection();
            ASSERT_NE(sel, nullptr);
            EXPECT_EQ(sel->subObjectId(), solid.id);
            EXPECT_EQ(sel->subentId(), KvDbSubentId(KvDb::kFaceSubentType, row.face));
        }
        // The shared pointer has to be null on success, failure and cancel alike, or a later
        // search would see an old list.
        EXPECT_EQ(Bx_Util::mpAllInserts, nullptr);
        EXPECT_TRUE(korvsim::highlightedPaths().empty());
        f.holder().clear();
    }
}

// Types that take entities in block references hand the model's references to the search.
TEST_F(Selections, BlockedFaceTypesSeeTheModelsReferences) {
    MarkedSolid solid;
    korvsim::makeBlock("B");
    korvsim::make3dSolid("B");
    korvsim::makeBlockReference("B", {0, 0, 0});
    korvsim::makeBlockReference("B", {5, 0, 0});
    Bx_CustomFilter faces;
    // Replaces the filter that MarkedSolid has just set, so this must come after its construction.
    faces.setPosFilter(BX_FACE_SUBENT | BX_BLOCKED_ENT);
    registered(KvDb3dSolid::desc())->setCustomFilter(faces);
    FaceField f;
    missAt45();
    // The field has no canned answer, so the search fails; the test looks only at what was handed
    // to it.
    EXPECT_EQ(f.resolveToFace(), KV_ERROR);
    // Both references to B are listed, while the solid inside B counts once among the candidates
    // however often the block is inserted.
    EXPECT_EQ(f.insertsSeen, 2);
    EXPECT_EQ(f.seenCandidates, 2); // the solid in the block too
    EXPECT_EQ(Bx_Util::mpAllInserts, nullptr);
}

} // namespace
