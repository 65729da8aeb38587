/*
 * Builds small drawings in the simulated database and checks which entity ids the Bx_Util walks
 * collect, by block, nesting level, filter and visibility. Walks supplies helpers that compare id
 * lists as sorted handles and change single entities, and its teardown checks that opens and
 * closes balance and that no transaction stays active. NestedWalks adds a fixed drawing with
 * blocks inside blocks, which most of the selection tests share. Error output is checked through
 * the transcript.
 */
#include "bx_util.h"

#include "bx_testkit.h"
#include "bx_typed_lists.h"
#include "kvdb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class Walks : public BxTest {
protected:
    // The transaction flag is global, so it is cleared here for the next test. The ledger check
    // catches an object that a walk opened and did not close, even when the collected ids are
    // right.
    void TearDown() override {
        useTransaction = 0;
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        KvDbTransactionManager* tm = kvdbTransactionManager();
        EXPECT_EQ(tm ? tm->numActiveTransactions() : 0, 0);
        BxTest::TearDown();
    }

    // The expected error line: message 1 as the lead, message 175 as the text, and a newline.
    static std::string dbError() { return cat(4, 1) + cat(4, 175) + "\n"; }

    // Handles of the ids, sorted.
    static std::vector<std::string> handles(const KvDbObjectIdBx_GdlistNonvirtual& ids) {
        std::vector<std::string> out;
        KvDbObjectIdBx_GdlistNonvirtualIterator it(ids);
        while (KvDbObjectId* id = it())
            out.push_back(korvsim::handleText(*id));
        // Sorting makes the comparison independent of the walk order but keeps duplicates, so an
        // entity collected twice still fails.
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> handles(std::vector<KvDbObjectId> ids) {
        std::vector<std::string> out;
        for (KvDbObjectId id : ids)
            out.push_back(korvsim::handleText(id));
        std::sort(out.begin(), out.end());
        return out;
    }

    // The entity is opened for writing and closed again at once, because the walk that follows has
    // to open it for reading.
    static void hide(KvDbObjectId id) {
        KvDbEntity* ent = nullptr;
        ASSERT_EQ(kvdbOpenObject(ent, id, KvDb::kForWrite), Korv::eOk);
        ent->setVisibility(KvDb::kInvisible);
        ent->close();
    }
    static void setLayer(KvDbObjectId id, const char* layer) {
        KvDbEntity* ent = nullptr;
        ASSERT_EQ(kvdbOpenObject(ent, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(ent->setLayer(layer), Korv::eOk);
        ent->close();
    }
};

TEST_F(Walks, EmptinessLooksInsideBlockDefinitions) {
    EXPECT_EQ(Bx_Util::isDataBaseEmpty(), 1);

    // Entities of external references never count.
    korvsim::makeBlock("XREF", KvGePoint3d::kOrigin, true);
    // The line lies in a block created as an external reference, so walkRecord skips the whole
    // record and the drawing still counts as empty.
    korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "XREF");
    EXPECT_EQ(Bx_Util::isDataBaseEmpty(), 1);
    EXPECT_EQ(Bx_Util::isBlockEmpty("XREF", 0), 1);

    // INNER is not referenced from anywhere. The database walk finds its line because it visits
    // all block records, while the walk of model space has nothing to follow and stays empty.
    KvDbObjectId inner = korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "INNER");
    EXPECT_EQ(Bx_Util::isDataBaseEmpty(), 0);
    EXPECT_EQ(Bx_Util::isBlockEmpty("*MODEL_SPACE", 0), 1);
    EXPECT_EQ(Bx_Util::isBlockEmpty("INNER", 0), 0);

    // A reference makes model space hold an entity; the walk of the named space also walks
    // the definition it uses.
    korvsim::makeBlock("EMPTY");
    KvDbObjectId ref = korvsim::makeBlockReference("EMPTY", {0, 0, 0});
    EXPECT_EQ(Bx_Util::isBlockEmpty("*MODEL_SPACE", 0), 0);
    // With the reference hidden, the visible-only walk drops it but still enters EMPTY, which adds
    // nothing, so model space counts as empty.
    hide(ref);
    EXPECT_EQ(Bx_Util::isBlockEmpty("*MODEL_SPACE", 1), 1);
    hide(inner);
    EXPECT_EQ(Bx_Util::isBlockEmpty("INNER", 1), 1);
    EXPECT_EQ(Bx_Util::isBlockEmpty("INNER", 0), 0);
    EXPECT_EQ(transcript(), "");

    // An unknown name makes the walk fail: the answer is 0, meaning not known to be empty, and one
    // error line is written.
    EXPECT_EQ(Bx_Util::isBlockEmpty("NOSUCH", 0), 0);
    EXPECT_EQ(transcript(), dbError());
}

// Model space holds a line, two references to OUTER and one to XREF; OUTER holds a circle and
// two references to INNER; INNER holds a line; XREF, an external reference, holds a point.
class NestedWalks : public Walks {
protected:
    void SetUp() override {
        Walks::SetUp();
        korvsim::makeLayer("PARTS");
        line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
        // Both lines go on PARTS, one in model space and one inside INNER, so that a layer filter
        // alone cannot tell them apart by level.
        setLayer(line, "PARTS");
        innerLine = korvsim::makeLine({0, 0, 0}, {0, 1, 0}, "INNER");
        setLayer(innerLine, "PARTS");
        circle = korvsim::makeCircle({0, 0, 0}, 1.0, KvGeVector3d::kZAxis, "OUTER");
        inner1 = korvsim::makeBlockReference("INNER", {1, 0, 0}, KvGeScale3d(), 0.0,
                                             KvGeVector3d::kZAxis, "OUTER");
        inner2 = korvsim::makeBlockReference("INNER", {2, 0, 0}, KvGeScale3d(), 0.0,
                                             KvGeVector3d::kZAxis, "OUTER");
        // The point in XREF must not turn up in any result, although the reference to XREF in
        // model space does.
        korvsim::makeBlock("XREF", KvGePoint3d::kOrigin, true);
        korvsim::makePoint({0, 0, 0}, "XREF");
        outer1 = korvsim::makeBlockReference("OUTER", {0, 0, 0});
        outer2 = korvsim::makeBlockReference("OUTER", {5, 0, 0});
        xref = korvsim::makeBlockReference("XREF", {9, 0, 0});
    }

    KvDbObjectId line, innerLine, circle, inner1, inner2, outer1, outer2, xref;
};

TEST_F(NestedWalks, NamedSpaceWalksEachDefinitionOnce) {
    // Runs the same walks with direct opens and then through a transaction; both ways must collect
    // the same ids.
    for (int transaction = 0; transaction < 2; ++transaction) {
        useTransaction = transaction;
        KvDbObjectIdBx_GdlistNonvirtual ids;
        EXPECT_EQ(Bx_Util::getAllObjIdsInBlock(ids, "*MODEL_SPACE", 0, 0), 1);
        // Eight ids: four from model space, three from OUTER and one from INNER. OUTER and INNER
        // are each referenced twice, so walking a definition per reference would give duplicates.
        EXPECT_EQ(handles(ids),
                  handles({line, outer1, outer2, xref, circle, inner1, inner2, innerLine}))
            << "transaction " << transaction;

        KvDbObjectIdBx_GdlistNonvirtual all;
        EXPECT_EQ(Bx_Util::getAllObjIdsInDataBase(all, 0), 1);
        EXPECT_EQ(handles(all), handles(ids));
    }
    EXPECT_TRUE(asserts().empty());
    EXPECT_EQ(transcript(), "");
}

TEST_F(NestedWalks, TopLevelOnly) {
    KvDbObjectIdBx_GdlistNonvirtual ids;
    EXPECT_EQ(Bx_Util::getAllObjIdsInBlock(ids, "*MODEL_SPACE", 0, 1), 1);
    EXPECT_EQ(handles(ids), handles({line, outer1, outer2, xref}));

    KvDbObjectIdBx_GdlistNonvirtual top;
    // All records are visited here, but the entities of OUTER and INNER are dropped because their
    // owner is neither model nor paper space.
    EXPECT_EQ(Bx_Util::getAllObjIdsInDataBase(top, 1), 1);
    EXPECT_EQ(handles(top), handles(ids));

    KvDbObjectIdBx_GdlistNonvirtual none;
    // Finding nothing is still a success: OUTER holds three entities, none of them at the top
    // level.
    EXPECT_EQ(Bx_Util::getAllObjIdsInBlock(none, "OUTER", 0, 1), 1);
    EXPECT_EQ(none.entries(), 0);

    // Visibilities come in step with the ids.
    hide(outer2);
    // The hidden reference must still be listed, with its state beside it, because this call does
    // not filter by visibility.
    KvDbObjectIdBx_GdlistNonvirtual shown;
    KvDbIntArray visibilities;
    EXPECT_EQ(Bx_Util::getTopLevelObjsAndVisibility(shown, "*MODEL_SPACE", visibilities), 1);
    // An assertion rather than an expectation, since the loop below uses the same index in both
    // lists.
    ASSERT_EQ(shown.entries(), visibilities.length());
    for (int i = 0; i < shown.entries(); ++i)
        EXPECT_EQ(visibilities[i], *shown.at(i) == outer2 ? KvDb::kInvisible : KvDb::kVisible);
    EXPECT_EQ(transcript(), "");
}

TEST_F(NestedWalks, Filters) {
    // Type-only, as the selection code builds them.
    resbuf* inserts = kds_buildlist(KV_T_DXF0, "INSERT", 0);
    KvDbObjectIdBx_GdlistNonvirtual refs;
    // The two references inside OUTER are found as well, so the filter applies at nested levels
    // and not only to the starting block.
    EXPECT_EQ(Bx_Util::getAllObjIdsInBlock(refs, "*MODEL_SPACE", 0, 0, inserts), 1);
    EXPECT_EQ(handles(refs), handles({outer1, outer2, xref, inner1, inner2}));
    // The filter list was allocated by kds_buildlist and belongs to the test, which frees it after
    // the walk.
    kds_relrb(inserts);

    // The entity's own data.
    resbuf* parts = kds_buildlist(-4, "<AND", KV_T_DXF0, "LINE", 8, "PARTS", -4, "AND>", 0);
    KvDbObjectIdBx_GdlistNonvirtual lines;
    // The circle and the references fail the type condition, so the two lines on PARTS remain, one
    // of them from inside INNER.
    EXPECT_EQ(Bx_Util::getAllObjIdsInDataBase(lines, 0, parts), 1);
    EXPECT_EQ(handles(lines), handles({line, innerLine}));
    kds_relrb(parts);

    resbuf* layer = kds_buildlist(8, "PARTS", 0);
    useTransaction = 1;
    KvDbObjectIdBx_GdlistNonvirtual onLayer;
    // A null name covers the whole database here too. The line in INNER is also on PARTS, and only
    // the top-level condition keeps it out.
    EXPECT_EQ(Bx_Util::getAllObjIdsInBlock(onLayer, nullptr, 0, 1, layer), 1);
    EXPECT_EQ(handles(onLayer), handles({line}));
    kds_relrb(layer);
    EXPECT_TRUE(asserts().empty());
    EXPECT_EQ(transcript(), "");
}

TEST_F(NestedWalks, VisibleOnly) {
    korvsim::makeLayer("FROZEN", false, true);
    setLayer(circle, "FROZEN");
    // Preset to -1 to prove that the call writes the flag; the walk itself yields only 0 or 1.
    int allVisible = -1;
    KvDbObjectIdBx_GdlistNonvirtual ids;
    EXPECT_EQ(Bx_Util::getAllObjIdsInBlock(ids, "*MODEL_SPACE", 1, 0, allVisible), 1);
    EXPECT_EQ(allVisible, 0);
    // Seven of the eight ids: only the circle is missing, and the definitions around it are still
    // walked.
    EXPECT_EQ(handles(ids), handles({line, outer1, outer2, xref, inner1, inner2, innerLine}));

    // Something left out at the top stays known after the nested definitions are walked.
    setLayer(circle, "0");
    hide(line);
    allVisible = -1;
    KvDbObjectIdBx_GdlistNonvirtual again;
    EXPECT_EQ(Bx_Util::getAllObjIdsInBlock(again, "*MODEL_SPACE", 1, 0, allVisible), 1);
    EXPECT_EQ(allVisible, 0);
    // Now the hidden line is the one left out and the circle is back, so the count is again seven.
    EXPECT_EQ(again.entries(), 7);

    allVisible = -1;
    KvDbObjectIdBx_GdlistNonvirtual inner;
    EXPECT_EQ(Bx_Util::getAllObjIdsInBlock(inner, "INNER", 1, 0, allVisible), 1);
    // The line hidden in model space plays no part, as a walk starting from INNER does not reach
    // it.
    EXPECT_EQ(allVisible, 1);
    EXPECT_EQ(inner.entries(), 1);
}

TEST_F(Walks, IdsAreAppended) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObjectIdBx_GdlistNonvirtual ids;
    // The null id stands for an entry the caller already had; it must stay at index 0, with the
    // line added behind it.
    ids.append(KvDbObjectId::kNull);
    EXPECT_EQ(Bx_Util::getAllObjIdsInDataBase(ids, 0), 1);
    ASSERT_EQ(ids.entries(), 2);
    EXPECT_EQ(*ids.at(1), line);
    EXPECT_EQ(Bx_Util::isDataBaseEmpty(), 0);
}

TEST_F(Walks, DatabaseInsertsAreHandedBack) {
    KvDbObjectIdBx_GdlistNonvirtual inserts;
    Bx_Util::setDatabaseInserts(&inserts);
    // Compares addresses: the setter keeps the pointer itself, not a copy of the list.
    EXPECT_EQ(Bx_Util::databaseInserts(), &inserts);
    EXPECT_EQ(Bx_Util::mpAllInserts, &inserts);
    // The list is a local variable, so the static pointer must be cleared before it goes out of
    // scope.
    Bx_Util::setDatabaseInserts(nullptr);
    EXPECT_EQ(Bx_Util::databaseInserts(), nullptr);
}

} // namespace
