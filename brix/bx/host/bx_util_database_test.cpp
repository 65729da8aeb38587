/*
 * Exercises the Bx_Util database helpers against the simulated drawing that korvsim provides:
 * opening and closing objects, visibility, symbol table searches, layer and space checks, result
 * buffers, layer unlocking and group listing. A test builds its drawing with korvsim makers, calls
 * the helper, then compares the return code, the objects, the printed transcript and the recorded
 * asserts. The fixture checks the open/close ledger after each of its tests, so an object left
 * open by a helper or by the test itself fails the test. Refusals are provoked by holding an
 * object or table open in a conflicting mode, and that holder must be closed before the test ends.
 */
#include "bx_util.h"

#include "bx_testkit.h"
#include "kvdb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Declared by hand, so it must match the definition's signature. It has to stay outside the
// unnamed namespace below: in there it would name a different function with internal linkage, and
// the call would not link.
void dumpResbufChain(const resbuf* chain);

namespace {

class UtilDb : public BxTest {
protected:
    // Runs even when an ASSERT ended the test early, and reports in `why` what is still out of
    // balance. A test that misuses objects on purpose therefore has to clear the ledger faults
    // itself.
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        BxTest::TearDown();
    }

    // The exact text a failed database open prints, put together from the message catalogue. Tests
    // compare whole transcripts with it, so dbError() + dbError() means exactly two reports and
    // nothing else.
    static std::string dbError() { return cat(4, 1) + cat(4, 175) + "\n"; }

    // An ASSERT here leaves only this helper, not the calling test, which goes on with the object
    // not erased.
    static void erase(KvDbObjectId id) {
        KvDbObject* obj = nullptr;
        ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(obj->erase(), Korv::eOk);
        obj->close();
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The table is
    // closed as soon as the record is fetched, and the record before returning, so the ledger
    // stays balanced. A missing layer records a failure and reads as unlocked.
    static bool locked(const char* layer) {
        KvDbLayerTable* table = nullptr;
        EXPECT_EQ(kvdbCurDwg()->getLayerTable(table, KvDb::kForRead), Korv::eOk);
        KvDbLayerTableRecord* rec = nullptr;
        EXPECT_EQ(table->getAt(layer, rec, KvDb::kForRead), Korv::eOk);
        table->close();
        bool result = rec && rec->isLocked();
        if (rec)
            rec->close();
        return result;
    }

    // Also used on layers that already exist, where it changes the lock state, as a user would
    // between two calls of the helpers.
    static void setLocked(const char* layer, bool lock) { korvsim::makeLayer(layer, lock); }

    // Whether an entity's data list says it is invisible.
    static bool invisible(const long* name) {
        // Searches the entity's data list for group 60 with value 1. A visible entity may have no
        // such group, so absence counts as visible. The list belongs to the caller and is released
        // here.
        resbuf* data = kds_entget(name);
        bool hidden = false;
        for (resbuf* rb = data; rb; rb = rb->rbnext)
            if (rb->restype == 60 && rb->resval.rint == 1)
                hidden = true;
        kds_relrb(data);
        return hidden;
    }
};

// Objects.

TEST_F(UtilDb, OpenAndCloseWithoutTransactions) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    // A non-null junk value shows that a failed open resets the pointer to null instead of leaving
    // it as it was.
    KvDbObject* obj = reinterpret_cast<KvDbObject*>(1);
    EXPECT_EQ(Bx_Util::openObject(obj, KvDbObjectId::kNull, KvDb::kForRead), Korv::eNullObjectId);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(Bx_Util::closeObject(nullptr), Korv::eOk);

    ASSERT_EQ(Bx_Util::openObject(obj, line, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(obj->isReadEnabled());
    KvDbObject* writer = nullptr;
    // One reader is enough to refuse a writer. The refused open must not disturb the reader, which
    // is still closed normally below.
    EXPECT_EQ(Bx_Util::openObject(writer, line, KvDb::kForWrite), Korv::eWasOpenForRead);
    EXPECT_EQ(writer, nullptr);
    EXPECT_EQ(Bx_Util::closeObject(obj), Korv::eOk);
    EXPECT_EQ(Bx_Util::closeObject(obj), Korv::eWasAlreadyClosed);
    // The second close above was deliberate misuse, so its trace is wiped before TearDown looks at
    // the ledger.
    korvsim::clearDbFaults();

    erase(line);
    EXPECT_EQ(Bx_Util::openObject(obj, line, KvDb::kForRead), Korv::eWasErased);
    // The optional last argument set to 1 lets an erased object be opened. Left out, the same call
    // gives eWasErased.
    ASSERT_EQ(Bx_Util::openObject(obj, line, KvDb::kForRead, 1), Korv::eOk);
    EXPECT_EQ(Bx_Util::closeObject(obj), Korv::eOk);
}

// With a transaction active, openObject gets the object through it, which the count of opened
// objects shows. The object then belongs to the transaction, and closeObject must not really close
// it.
TEST_F(UtilDb, OpenAndCloseThroughActiveTransactions) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbTransactionManager* tm = kvdbTransactionManager();
    ASSERT_NE(tm, nullptr);
    KvDbTransaction* tr = tm->startTransaction();
    KvDbObject* obj = nullptr;
    EXPECT_EQ(Bx_Util::openObject(obj, KvDbObjectId::kNull, KvDb::kForRead), Korv::eNullObjectId);
    ASSERT_EQ(Bx_Util::openObject(obj, line, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(tr->numOpenedObjects(), 1);
    // The transaction keeps it: no close, the graphics are flushed.
    EXPECT_EQ(Bx_Util::closeObject(obj), Korv::eOk);
    EXPECT_TRUE(obj->isWriteEnabled());
    EXPECT_EQ(tm->graphicsQueued(), 1);
    EXPECT_EQ(tm->graphicsFlushed(), 1);
    // Got again, it comes back as it is.
    KvDbObject* again = nullptr;
    ASSERT_EQ(Bx_Util::openObject(again, line, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(again, obj);
    EXPECT_EQ(Bx_Util::closeObject(again), Korv::eOk);
    // Out of balance on purpose: the line stays open until endTransaction closes it. Without that
    // call TearDown would fail.
    EXPECT_FALSE(korvsim::dbLedgerBalanced());
    EXPECT_EQ(tm->endTransaction(), Korv::eOk);
}

// The entity overload opens the object first and then checks its class. On a mismatch it has to
// give the object back and null the pointer, both with and without a transaction.
TEST_F(UtilDb, EntityFormRefusesOtherClasses) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObjectId layer;
    ASSERT_EQ(Bx_Util::layerTableSearch("0", layer), 1);

    KvDbEntity* ent = reinterpret_cast<KvDbEntity*>(1);
    EXPECT_EQ(Bx_Util::openObject(ent, layer, KvDb::kForRead), Korv::eNotThatKindOfClass);
    EXPECT_EQ(ent, nullptr);
    EXPECT_TRUE(korvsim::dbLedgerBalanced()); // the layer record was closed again
    ASSERT_EQ(Bx_Util::openObject(ent, line, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(ent->objectId(), line);
    EXPECT_EQ(Bx_Util::closeObject(ent), Korv::eOk);

    KvDbTransactionManager* tm = kvdbTransactionManager();
    tm->startTransaction();
    // Inside a transaction the refused layer record may stay with the transaction, so the balance
    // is not checked here but in TearDown, after endTransaction.
    EXPECT_EQ(Bx_Util::openObject(ent, layer, KvDb::kForRead), Korv::eNotThatKindOfClass);
    EXPECT_EQ(ent, nullptr);
    ASSERT_EQ(Bx_Util::openObject(ent, line, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(Bx_Util::closeObject(ent), Korv::eOk);
    tm->endTransaction();
}

TEST_F(UtilDb, Visibility) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    auto name = korvsim::entityName(line);
    // The second argument is 0 to hide and 1 to show. The result is 1 for success and 0 for
    // failure, unlike setIdVis and setEntVis, which return a Korv status.
    EXPECT_EQ(Bx_Util::setEnameVisibility(name.data(), 0, 0), 1);
    EXPECT_TRUE(invisible(name.data()));
    EXPECT_EQ(Bx_Util::setEnameVisibility(name.data(), 1, 0), 1);
    EXPECT_FALSE(invisible(name.data()));
    const long nothing[2] = {0, 0};
    EXPECT_EQ(Bx_Util::setEnameVisibility(nothing, 0, 0), 0);

    // The polyline's vertices follow.
    KvDbObjectId pl = korvsim::make2dPolyline({{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(Bx_Util::setIdVis(pl, KvDb::kInvisible, 0), Korv::eOk);
    // kds_entnext steps from the polyline to its first vertex. The vertex was never named in the
    // call, so finding it hidden proves that setIdVis went on to the sub-entities.
    kds_name vertex;
    ASSERT_EQ(kds_entnext(korvsim::entityName(pl).data(), vertex), KV_NORM);
    EXPECT_TRUE(invisible(vertex));

    // Without force an unchanged visibility is not set: an entity open for read shows it.
    KvDbEntity* ent = nullptr;
    ASSERT_EQ(Bx_Util::openObject(ent, line, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(Bx_Util::setEntVis(ent, KvDb::kVisible, 0), Korv::eOk);
    // Force skips the comparison with the present visibility, so the write is tried although
    // nothing would change, and it fails on an entity open for read.
    EXPECT_EQ(Bx_Util::setEntVis(ent, KvDb::kVisible, 1), Korv::eNotOpenForWrite);
    EXPECT_EQ(Bx_Util::setEntVis(ent, KvDb::kInvisible, 0), Korv::eNotOpenForWrite);
    Bx_Util::closeObject(ent);
    // Only the two refused writes are on the ledger.
    EXPECT_EQ(korvsim::dbFaults().size(), 2u);
    korvsim::clearDbFaults();

    // Refusals close what they opened.
    KvDbObjectId layer;
    ASSERT_EQ(Bx_Util::layerTableSearch("0", layer), 1);
    // The layer record opens without trouble but is no entity. The balance check after it shows
    // that it was closed on the way out.
    EXPECT_EQ(Bx_Util::setIdVis(layer, KvDb::kInvisible, 1), Korv::eNotAnEntity);
    EXPECT_TRUE(korvsim::dbLedgerBalanced());
    erase(line);
    EXPECT_EQ(Bx_Util::setIdVis(line, KvDb::kInvisible, 1), Korv::eWasErased);
}

// Tables and spaces.

TEST_F(UtilDb, TableSearches) {
    korvsim::makeBlock("PART");
    KvDbObjectId gone = korvsim::makeLayer("GONE");
    erase(gone);
    using Search = int (*)(const Bx_Str&, KvDbObjectId&);
    // The Search pointer type selects the two-argument overloads. The rows cover a hit, a miss, an
    // erased record, a name in other case, and "0", which is a layer but not a block.
    struct Case {
        Search search;
        const char* name;
        int found;
    } cases[] = {
        {Bx_Util::layerTableSearch, "0", 1},
        {Bx_Util::layerTableSearch, "MISSING", 0},
        {Bx_Util::layerTableSearch, "GONE", 0},
        {Bx_Util::linetypeTableSearch, "CONTINUOUS", 1},
        {Bx_Util::linetypeTableSearch, "continuous", 1},
        {Bx_Util::linetypeTableSearch, "DASHED", 0},
        {Bx_Util::blockTableSearch, "*MODEL_SPACE", 1},
        {Bx_Util::blockTableSearch, "PART", 1},
        {Bx_Util::blockTableSearch, "0", 0},
    };
    for (const auto& c : cases) {
        KvDbObjectId id;
        EXPECT_EQ(c.search(c.name, id), c.found) << c.name;
        // The id must agree with the result: null when the search returns 0, set when it returns
        // 1.
        EXPECT_EQ(id.isNull(), !c.found) << c.name;
    }
    KvDbObjectId part;
    ASSERT_EQ(Bx_Util::blockTableSearch("PART", part), 1);
    // Making a block that already exists returns the existing one, so this compares the found id
    // with the real one.
    EXPECT_EQ(part, korvsim::makeBlock("PART"));
    EXPECT_EQ(Bx_Util::blockTableSearch("PART"), 1);
    EXPECT_EQ(Bx_Util::layerTableSearch("0"), 1);
    EXPECT_EQ(Bx_Util::linetypeTableSearch("BYBLOCK"), 1);
    // Not finding a name is an ordinary answer and prints nothing. Only a table that cannot be
    // opened does.
    EXPECT_EQ(transcript(), "");

    // A table that cannot be opened.
    KvDbLayerTable* table = nullptr;
    // Holding the table for write keeps the search from reading it. The result is then 0, the same
    // as for a missing name, and only the printed error tells them apart.
    ASSERT_EQ(kvdbCurDwg()->getLayerTable(table, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(Bx_Util::layerTableSearch("0"), 0);
    EXPECT_EQ(transcript(), dbError());
    table->close();
}

TEST_F(UtilDb, ValidSpaceFollowsTheCurrentViewport) {
    // Viewport 1 stands for paper space and viewport 2 for model space. CVPORT picks between them
    // below.
    korvsim::Viewport paper, model;
    paper.number = 1;
    model.number = 2;
    korvsim::setViewports({paper, model});
    korvsim::makeBlock("PART");
    KvDbObjectId pl = korvsim::make2dPolyline({{0, 0, 0}, {1, 0, 0}});
    kds_name vertex;
    ASSERT_EQ(kds_entnext(korvsim::entityName(pl).data(), vertex), KV_NORM);
    // The last row is a polyline vertex. Its direct owner is the polyline, not a space, so
    // validSpace has to climb to the owner above to accept it in model space. The line inside PART
    // belongs to neither space.
    struct Case {
        KvDbObjectId id;
        int inModel, inPaper; // with CVPORT 2 and 1
    } cases[] = {
        {korvsim::makeLine({0, 0, 0}, {1, 0, 0}), 1, 0},
        {korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "*PAPER_SPACE"), 0, 1},
        {korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "PART"), 0, 0},
        {korvsim::objectIdOf(vertex), 1, 0},
    };
    KvDbTransactionManager* tm = kvdbTransactionManager();
    // Both passes expect the same answers. The first opens and closes owners directly, the second
    // gets them through a transaction.
    for (int withTransaction = 0; withTransaction < 2; ++withTransaction) {
        if (withTransaction)
            tm->startTransaction();
        for (int cvport : {2, 1}) {
            korvsim::setSysVarInt("CVPORT", cvport);
            for (const auto& c : cases) {
                KvDbEntity* ent = nullptr;
                ASSERT_EQ(Bx_Util::openObject(ent, c.id, KvDb::kForRead), Korv::eOk);
                EXPECT_EQ(Bx_Util::validSpace(ent), cvport == 1 ? c.inPaper : c.inModel)
                    << korvsim::handleText(c.id) << " CVPORT " << cvport;
                Bx_Util::closeObject(ent);
            }
            // Inside a transaction objects stay open until it ends, so the balance can be checked
            // only in the first pass.
            if (!withTransaction) {
                EXPECT_TRUE(korvsim::dbLedgerBalanced()); // every owner closed again
            }
        }
        if (withTransaction)
            tm->endTransaction();
    }
    EXPECT_EQ(Bx_Util::validSpace(nullptr), 0);
    EXPECT_EQ(Bx_Util::validLayerAndSpace(nullptr), 0);
    // One assert for each of the two null calls above. Null is reported as misuse and answered
    // with 0.
    EXPECT_EQ(asserts().size(), 2u);
}

TEST_F(UtilDb, LayerStates) {
    korvsim::makeLayer("PLAIN");
    korvsim::makeLayer("LOCKED", true);
    korvsim::makeLayer("FROZEN", false, true);
    korvsim::makeLayer("OFF", false, false, true);
    // `valid` means the entity may be edited and `visible` that it is drawn. A locked layer
    // separates the two: it is shown but not valid. Frozen and off layers fail both.
    struct Case {
        const char* layer;
        int valid, visible;
    } cases[] = {
        {"PLAIN", 1, 1},
        {"LOCKED", 0, 1},
        {"FROZEN", 0, 0},
        {"OFF", 0, 0},
    };
    for (const auto& c : cases) {
        auto* line = new KvDbLine({0, 0, 0}, {1, 0, 0});
        ASSERT_EQ(line->setLayer(c.layer), Korv::eOk);
        KvDbObjectId id = korvsim::addEntity(line);
        for (int paper : {0, 1}) {
            korvsim::setSysVarInt("CVPORT", paper ? 1 : 2);
            KvDbEntity* ent = nullptr;
            ASSERT_EQ(Bx_Util::openObject(ent, id, KvDb::kForRead), Korv::eOk);
            EXPECT_EQ(Bx_Util::validLayer(ent), c.valid) << c.layer;
            EXPECT_EQ(Bx_Util::visibleOnGraphicsScreen(ent), c.visible) << c.layer;
            // The lines lie in model space, so with CVPORT 1 the combined check gives 0 whatever
            // the layer. The two checks before it do not depend on the viewport.
            EXPECT_EQ(Bx_Util::validLayerAndSpace(ent), paper ? 0 : c.valid) << c.layer;
            Bx_Util::closeObject(ent);
        }
    }
    // An invisible entity is not shown, but its layer is usable.
    KvDbObjectId hidden = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(Bx_Util::setIdVis(hidden, KvDb::kInvisible, 0), Korv::eOk);
    KvDbEntity* ent = nullptr;
    ASSERT_EQ(Bx_Util::openObject(ent, hidden, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(Bx_Util::visibleOnGraphicsScreen(ent), 0);
    EXPECT_EQ(Bx_Util::validLayer(ent), 1);

    // A layer record that cannot be read: error 175, and the entity passes.
    KvDbObjectId zero;
    ASSERT_EQ(Bx_Util::layerTableSearch("0", zero), 1);
    // The entity must be closed first, since setIdVis needs it open for write to make it visible
    // again.
    Bx_Util::closeObject(ent);
    ASSERT_EQ(Bx_Util::setIdVis(hidden, KvDb::kVisible, 0), Korv::eOk);
    ASSERT_EQ(Bx_Util::openObject(ent, hidden, KvDb::kForRead), Korv::eOk);
    KvDbObject* rec = nullptr;
    // The hidden line lies on layer 0. Holding that record for write makes both layer checks fail
    // to read it, so each prints one error and still answers 1.
    ASSERT_EQ(kvdbOpenObject(rec, zero, KvDb::kForWrite), Korv::eOk);
    korvsim::clearTranscript();
    EXPECT_EQ(Bx_Util::validLayer(ent), 1);
    EXPECT_EQ(Bx_Util::visibleOnGraphicsScreen(ent), 1);
    EXPECT_EQ(transcript(), dbError() + dbError());
    rec->close();
    Bx_Util::closeObject(ent);

    EXPECT_EQ(Bx_Util::validLayer(nullptr), 0);
    EXPECT_EQ(Bx_Util::visibleOnGraphicsScreen(nullptr), 0);
    EXPECT_EQ(asserts().size(), 2u);
}

// Result buffers.

TEST(UtilDbTypes, ValueTypeOfAGroupCode) {
    // `kind` decides between 2D and 3D for point groups. Group 10 is KV_T_3DPOINT with kind 1 and
    // KV_T_POINT with kind 7; with kind 3, group 15 is 2D while 16 is 3D. Codes from 2001 up are
    // value types already and come back unchanged with the flag untouched, while 2000 still counts
    // as extended data.
    struct Case {
        short code, kind, type;
        int xdata; // -1: untouched
    } cases[] = {
        {2001, 1, 2001, -1},       {5005, 1, 5005, -1},     {1071, 1, KV_T_LONG, 1},
        {1000, 1, KV_T_STR, 1},    {1005, 1, KV_T_STR, 1},  {1010, 1, KV_T_3DPOINT, 1},
        {1010, 7, KV_T_POINT, 1},  {1040, 1, KV_T_REAL, 1}, {1070, 1, KV_T_SHORT, 1},
        {1100, 1, KV_T_NONE, 1},   {1999, 1, KV_T_STR, 1},  {2000, 1, KV_T_STR, 1},
        {20, 1, KV_T_REAL, 0},     {49, 7, KV_T_REAL, 0},   {10, 1, KV_T_3DPOINT, 0},
        {10, 7, KV_T_POINT, 0},    {15, 3, KV_T_POINT, 0},  {16, 3, KV_T_3DPOINT, 0},
        {19, 7, KV_T_POINT, 0},    {0, 1, KV_T_STR, 0},     {9, 1, KV_T_STR, 0},
        {-1, 1, KV_T_ENAME, 0},    {-2, 1, KV_T_ENAME, 0},  {-3, 1, KV_T_SHORT, 0},
        {-4, 1, KV_T_STR, 0},      {-5, 1, KV_T_NONE, 0},   {50, 1, KV_T_ANGLE, 0},
        {59, 1, KV_T_ANGLE, 0},    {60, 1, KV_T_SHORT, 0},  {79, 1, KV_T_SHORT, 0},
        {80, 1, KV_T_NONE, 0},     {100, 1, KV_T_NONE, 0},  {210, 1, KV_T_3DPOINT, 0},
        {239, 1, KV_T_3DPOINT, 0}, {240, 1, KV_T_NONE, 0},  {999, 1, KV_T_STR, 0},
    };
    for (const auto& c : cases) {
        // Starting at -1 tells an untouched flag from one set to 0.
        int flag = -1;
        EXPECT_EQ(Bx_Util::dxftype(c.code, c.kind, &flag), c.type) << c.code << "/" << c.kind;
        EXPECT_EQ(flag, c.xdata) << c.code;
    }
}

TEST_F(UtilDb, CopyChainOfEveryValueClass) {
    // One row serves both for filling and for checking. Text is used if present, then `real` for
    // point types, then a non-zero `real`, then `whole`. A row of zeros carries no value, so only
    // its type is compared; a new row needs a non-zero value to test anything.
    struct Item {
        int type;
        const char* text;
        double real;
        int whole;
    } items[] = {
        {KV_T_NONE, nullptr, 0, 0},
        {KV_T_REAL, nullptr, 1.25, 0},
        {KV_T_ANGLE, nullptr, 0.5, 0},
        {KV_T_POINT, nullptr, 2, 0},
        {KV_T_3DPOINT, nullptr, 3, 0},
        {KV_T_SHORT, nullptr, 0, -7},
        {KV_T_STR, "text", 0, 0},
        {KV_T_ENAME, nullptr, 0, 11},
        {KV_T_PICKS, nullptr, 0, 12},
        {KV_T_ORIENT, nullptr, 0.75, 0},
        {KV_T_LONG, nullptr, 0, 70000},
        {KV_T_VOID, nullptr, 0, 0},
        {KV_T_LB, nullptr, 0, 0},
        {KV_T_LE, nullptr, 0, 0},
        {KV_T_DOTE, nullptr, 0, 13},
        {0, "LINE", 0, 0},
        {8, "layer", 0, 0},
        {-4, "<and", 0, 0},
        {-1, nullptr, 0, 14},
        {10, nullptr, 4, 0},
        {40, nullptr, 2.5, 0},
        {62, nullptr, 0, 3},
        {1000, "xdata", 0, 0},
        {1071, nullptr, 0, -70000},
    };
    resbuf* head = nullptr;
    // `tail` is the address of the link to fill next, so the first buffer needs no special case
    // and the chunk can be hung on after the loop.
    resbuf** tail = &head;
    for (const auto& it : items) {
        resbuf* rb = kds_newrb(it.type);
        // Strings and the binary chunk are allocated on the heap, not pointed at literals, because
        // kds_relrb releases the chain.
        kds_resval& v = rb->resval;
        if (it.text)
            v.rstring = strdup(it.text);
        else if (it.type == KV_T_POINT || it.type == KV_T_3DPOINT || it.type == 10)
            v.rpoint[0] = v.rpoint[1] = v.rpoint[2] = it.real;
        else if (it.real != 0)
            v.rreal = it.real;
        else if (it.type == KV_T_SHORT || it.type == 62)
            v.rint = static_cast<int16_t>(it.whole);
        else if (it.type == KV_T_LONG || it.type == 1071)
            v.rlong = it.whole;
        else if (it.whole != 0)
            v.rlname[0] = v.rlname[1] = it.whole;
        *tail = rb;
        tail = &rb->rbnext;
    }
    // A binary chunk is copied as one, not read as text.
    resbuf* chunk = kds_newrb(1004);
    // The middle byte is zero, so a copy made with string functions would stop after the first
    // byte. The length of 3 must drive the copy.
    chunk->resval.rbinary.clen = 3;
    chunk->resval.rbinary.buf = static_cast<char*>(std::malloc(3));
    std::memcpy(chunk->resval.rbinary.buf, "a\0b", 3);
    *tail = chunk;

    resbuf* copy = Bx_Util::copyChain(head);
    // The original is released before anything is compared, so the copy has to own its strings and
    // binary data.
    kds_relrb(head);
    ASSERT_NE(copy, nullptr);
    const resbuf* rb = copy;
    for (const auto& it : items) {
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(rb->restype, it.type);
        const kds_resval& v = rb->resval;
        if (it.text) {
            EXPECT_STREQ(v.rstring, it.text) << it.type;
        } else if (it.type == KV_T_POINT || it.type == KV_T_3DPOINT || it.type == 10) {
            // All three coordinates are compared even for KV_T_POINT, so the copy may not drop the
            // third one.
            for (double d : v.rpoint)
                EXPECT_EQ(d, it.real) << it.type;
        } else if (it.real != 0) {
            EXPECT_EQ(v.rreal, it.real) << it.type;
        } else if (it.type == KV_T_SHORT || it.type == 62) {
            EXPECT_EQ(v.rint, it.whole) << it.type;
        } else if (it.type == KV_T_LONG || it.type == 1071) {
            EXPECT_EQ(v.rlong, it.whole) << it.type;
        } else if (it.whole != 0) {
            // Both words of the name were set to the same number. Checking the second shows that
            // the copy did not stop after the first.
            EXPECT_EQ(v.rlname[1], it.whole) << it.type;
        }
        rb = rb->rbnext;
    }
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->restype, 1004);
    ASSERT_EQ(rb->resval.rbinary.clen, 3);
    EXPECT_EQ(std::memcmp(rb->resval.rbinary.buf, "a\0b", 3), 0);
    EXPECT_EQ(rb->rbnext, nullptr);
    kds_relrb(copy);
    EXPECT_TRUE(asserts().empty());

    // A value type without a class: the buffer is copied without its value.
    resbuf* nil = kds_newrb(KV_T_NIL);
    resbuf* nilCopy = Bx_Util::copyChain(nil);
    ASSERT_NE(nilCopy, nullptr);
    EXPECT_EQ(nilCopy->restype, KV_T_NIL);
    // The unknown type is reported by one assert, yet the chain is not cut short there.
    EXPECT_EQ(asserts().size(), 1u);
    kds_relrb(nil);
    kds_relrb(nilCopy);
    EXPECT_EQ(Bx_Util::copyChain(nullptr), nullptr);
}

TEST_F(UtilDb, DumpPrintsEachBuffer) {
    double pt[3] = {1, 2, 3};
    // The string is "%s" on purpose: it must be printed as it stands and not be taken as a format.
    // The final 0 ends the argument list.
    resbuf* chain = kds_buildlist(KV_T_REAL, 2.5, KV_T_3DPOINT, pt, KV_T_STR, "%s", 0);
    dumpResbufChain(chain);
    kds_relrb(chain);
    const std::string& t = transcript();
    // Buffers are numbered from 1. What stands between the colon and the type code is not
    // compared, hence the searches for pieces instead of one whole text.
    EXPECT_EQ(t.find("resbuf 1 : "), 0u);
    EXPECT_NE(t.find(" 5001 2.500000\n"), std::string::npos);
    EXPECT_NE(t.find("resbuf 2 : "), std::string::npos);
    EXPECT_NE(t.find(" 5009 (1.000000,2.000000,3.000000)\n"), std::string::npos);
    EXPECT_NE(t.find(" 5005 %s\n"), std::string::npos);
}

// Layers.

TEST_F(UtilDb, UnlockAndRelockRoundTrip) {
    setLocked("A", true);
    // The percent signs check that a remembered layer name comes back unchanged for the relock.
    setLocked("B%%", true);
    setLocked("C", false);
    setLocked("D", true);
    EXPECT_EQ(Bx_Util::unlockAllLockedLayers(), KV_NORM);
    for (const char* l : {"0", "A", "B%%", "C", "D"})
        EXPECT_FALSE(locked(l)) << l;
    EXPECT_EQ(Bx_Util::lockAllUnlockedLayers(), KV_NORM);
    for (const char* l : {"A", "B%%", "D"})
        EXPECT_TRUE(locked(l)) << l;
    // C was not locked before the unlock, so the relock must leave it alone. Only layers that the
    // unlock changed are locked again.
    EXPECT_FALSE(locked("C"));
    EXPECT_FALSE(locked("0"));

    // The relock forgot them: a layer the user unlocks since stays unlocked.
    setLocked("A", false);
    EXPECT_EQ(Bx_Util::lockAllUnlockedLayers(), KV_NORM);
    EXPECT_FALSE(locked("A"));

    // A second unlock before the relock adds to the names.
    EXPECT_EQ(Bx_Util::unlockAllLockedLayers(), KV_NORM);
    // B%% and D are remembered from the unlock just before. C, locked by hand now, joins them at
    // the second unlock, and one relock restores all three.
    setLocked("C", true);
    EXPECT_EQ(Bx_Util::unlockAllLockedLayers(), KV_NORM);
    EXPECT_FALSE(locked("C"));
    EXPECT_EQ(Bx_Util::lockAllUnlockedLayers(), KV_NORM);
    for (const char* l : {"B%%", "C", "D"})
        EXPECT_TRUE(locked(l)) << l;
    EXPECT_FALSE(locked("A"));
    EXPECT_EQ(transcript(), "");
}

TEST_F(UtilDb, UnlockStopsAtALayerItCannotOpen) {
    for (const char* l : {"A", "B", "C"})
        setLocked(l, true);
    KvDbObjectId b;
    ASSERT_EQ(Bx_Util::layerTableSearch("B", b), 1);
    KvDbObject* held = nullptr;
    // A reader on B refuses the write open that unlocking needs. A comes earlier and is already
    // unlocked, while C is never reached.
    ASSERT_EQ(kvdbOpenObject(held, b, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(Bx_Util::unlockAllLockedLayers(), KV_ERROR);
    EXPECT_EQ(transcript(), dbError());
    held->close();
    EXPECT_FALSE(locked("A"));
    EXPECT_TRUE(locked("B"));
    EXPECT_TRUE(locked("C"));
    // The failed unlock still remembered A, so a caller can relock after KV_ERROR and get the
    // earlier state back.
    EXPECT_EQ(Bx_Util::lockAllUnlockedLayers(), KV_NORM);
    EXPECT_TRUE(locked("A"));
}

TEST_F(UtilDb, RelockGoesOnPastALayerItCannotOpen) {
    for (const char* l : {"A", "B", "C", "D"})
        setLocked(l, true);
    ASSERT_EQ(Bx_Util::unlockAllLockedLayers(), KV_NORM);
    KvDbObjectId b, d;
    ASSERT_EQ(Bx_Util::layerTableSearch("B", b), 1);
    ASSERT_EQ(Bx_Util::layerTableSearch("D", d), 1);
    // Two different failures are set up: D is gone for good, while B is only busy for a time. Each
    // prints one error, and the result is KV_ERROR although A and C were locked.
    erase(d);
    KvDbObject* held = nullptr;
    ASSERT_EQ(kvdbOpenObject(held, b, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(Bx_Util::lockAllUnlockedLayers(), KV_ERROR);
    EXPECT_EQ(transcript(), dbError() + dbError());
    held->close();
    EXPECT_TRUE(locked("A"));
    EXPECT_FALSE(locked("B"));
    EXPECT_TRUE(locked("C"));

    // B is still remembered and locked by the next relock; the erased D is forgotten.
    korvsim::clearTranscript();
    EXPECT_EQ(Bx_Util::lockAllUnlockedLayers(), KV_NORM);
    EXPECT_TRUE(locked("B"));
    // Nothing is remembered any more, and the empty transcript shows that D was not tried again in
    // either call.
    EXPECT_EQ(Bx_Util::lockAllUnlockedLayers(), KV_NORM);
    EXPECT_EQ(transcript(), "");

    // Without the table nothing is locked again, and nothing forgotten.
    ASSERT_EQ(Bx_Util::unlockAllLockedLayers(), KV_NORM);
    KvDbLayerTable* table = nullptr;
    // The table held for write stops the relock before it reaches any layer. Once the table is
    // closed, the next call still knows all three names.
    ASSERT_EQ(kvdbCurDwg()->getLayerTable(table, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(Bx_Util::lockAllUnlockedLayers(), KV_ERROR);
    table->close();
    EXPECT_EQ(Bx_Util::lockAllUnlockedLayers(), KV_NORM);
    for (const char* l : {"A", "B", "C"})
        EXPECT_TRUE(locked(l)) << l;
}

// Groups.

class UtilDbGroups : public UtilDb {
protected:
    // A plain dictionary takes the place of a group, since only the entry names matter to the
    // listing. Both objects are closed here, or the listing could not open the dictionary and the
    // ledger would not balance.
    static void addGroup(const char* name) {
        KvDbDictionary* dict = nullptr;
        ASSERT_EQ(kvdbCurDwg()->getGroupDictionary(dict, KvDb::kForWrite), Korv::eOk);
        auto* group = new KvDbDictionary();
        KvDbObjectId id;
        EXPECT_EQ(dict->setAt(name, group, id), Korv::eOk);
        group->close();
        dict->close();
    }
    // `width` must be at least the length of the name. The subtraction is unsigned, so a longer
    // name would wrap to a huge count and std::string would throw.
    static std::string padded(const std::string& name, size_t width) {
        return name + std::string(width - name.size(), ' ');
    }
};

TEST_F(UtilDbGroups, NoGroups) {
    EXPECT_EQ(Bx_Util::DisplayExistingGroups(), 0);
    EXPECT_EQ(transcript(), cat(4, 47) + "\n");
    // With nothing to list, the display is not switched to the text page.
    EXPECT_TRUE(korvsim::displayEvents().empty());
}

TEST_F(UtilDbGroups, NamesInColumns) {
    // The longest name has 8 characters: columns of 13, six to a line.
    const std::vector<std::string> names = {"A", "LONGNAME", "B%%", "C", "D", "E", "F"};
    // The column width is the longest name plus 5, here 8 + 5 = 13, so six columns take 78
    // characters. The seventh name, F, starts the second line. Names come in the order they were
    // added, not sorted.
    for (const auto& n : names)
        addGroup(n.c_str());
    EXPECT_EQ(Bx_Util::DisplayExistingGroups(), 1);
    std::string first;
    for (size_t i = 0; i < 6; ++i)
        first += padded(names[i], 13);
    EXPECT_EQ(transcript(),
              cat(4, 48) + "\n---------------\n" + first + "\n" + padded("F", 13) + "\n");
    ASSERT_EQ(korvsim::displayEvents().size(), 1u);
    // rfind with position 0 is a test for a prefix, so whatever follows "textpage" in the event is
    // ignored.
    EXPECT_EQ(korvsim::displayEvents()[0].rfind("textpage", 0), 0u);

    // A full last line is followed by an empty one.
    korvsim::reset();
    for (size_t i = 0; i < 6; ++i)
        addGroup(names[i].c_str());
    EXPECT_EQ(Bx_Util::DisplayExistingGroups(), 1);
    // The sixth name ends its line by itself, and the closing line break then adds the empty line.
    EXPECT_EQ(transcript(), cat(4, 48) + "\n---------------\n" + first + "\n\n");
}

TEST_F(UtilDbGroups, ALongNameTakesALineOfItsOwn) {
    // 80 + 5 gives a column of 85, so only one name fits on a line. Each name then fills its line,
    // and the empty last line appears here too.
    const std::string longName(80, 'G');
    addGroup("X");
    addGroup(longName.c_str());
    EXPECT_EQ(Bx_Util::DisplayExistingGroups(), 1);
    EXPECT_EQ(transcript(), cat(4, 48) + "\n---------------\n" + padded("X", 85) + "\n" +
                                padded(longName, 85) + "\n\n");
}

} // namespace
