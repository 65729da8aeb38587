/*
 * Checks how the drawing database set up by korvsim behaves: opening and closing, erasure, symbol
 * tables, dictionaries, transactions, class descriptors and some geometry. A case builds its
 * objects through the korvsim make functions, which hand back ids, and then opens those ids to get
 * pointers it can call. The current drawing, the ledger of open objects and the list of faults are
 * shared global state, so the fixture resets them before a case and checks the ledger after it. A
 * case must therefore close what it opens, and one that provokes a fault on purpose also takes or
 * clears it before the end.
 */
#include "korvsim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Every case starts with a fresh drawing and ends with every object closed and no fault.
class Db : public ::testing::Test {
protected:
    // A fresh drawing also makes handles predictable: the first object a case makes gets handle 20
    // in hex, which the expected fault texts spell out.
    void SetUp() override { korvsim::reset(); }
    void TearDown() override {
        // Filled in by the ledger check with what is still open, so a failing case names the
        // culprit.
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }
    // The faults recorded since the last call, which are then forgotten.
    std::vector<std::string> takeFaults() {
        // Copied before the clearing, so the caller keeps these texts while the next call sees
        // only newer ones.
        std::vector<std::string> f = korvsim::dbFaults();
        korvsim::clearDbFaults();
        return f;
    }
};

// Readers share an object, while a writer shuts out both readers and other writers. The status
// tells which kind of holder stood in the way.
TEST_F(Db, OpenStatesClashAsTheHostRefuses) {
    KvDbObjectId id = korvsim::makeLine({0, 0, 0}, {10, 0, 0});
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(id.handle(), 0x20u);
    KvDbObject *a = nullptr, *b = nullptr, *c = nullptr;
    ASSERT_EQ(kvdbOpenObject(a, id, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(b, id, KvDb::kForRead), Korv::eOk);
    // Both opens give the same pointer, because opening hands out the object itself and not a copy
    // for each reader.
    EXPECT_EQ(a, b);
    EXPECT_EQ(kvdbOpenObject(c, id, KvDb::kForWrite), Korv::eWasOpenForRead);
    EXPECT_EQ(c, nullptr);
    // Each successful open needs its own close. Two reads were opened, so the first two closes
    // succeed, and the third finds nothing open and records a fault.
    EXPECT_EQ(a->close(), Korv::eOk);
    EXPECT_EQ(b->close(), Korv::eOk);
    EXPECT_EQ(a->close(), Korv::eWasAlreadyClosed);
    EXPECT_EQ(takeFaults(), std::vector<std::string>{"KvDbLine 20: closed while not open"});

    ASSERT_EQ(kvdbOpenObject(a, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(kvdbOpenObject(b, id, KvDb::kForRead), Korv::eWasOpenForWrite);
    EXPECT_EQ(kvdbOpenObject(b, id, KvDb::kForWrite), Korv::eWasOpenForWrite);
    EXPECT_EQ(a->close(), Korv::eOk);
    // The object is closed by now, so the status comes from the notify mode itself and not from a
    // clash with another holder.
    EXPECT_EQ(kvdbOpenObject(b, id, KvDb::kForNotify), Korv::eInvalidInput);
}

// Access is checked when a member is called, not only on opening: a refused write returns a status
// and also records a fault.
TEST_F(Db, WritesNeedWriteAndReadsNeedAnOpenObject) {
    KvDbObjectId id = korvsim::makeLine({0, 0, 0}, {10, 0, 0});
    KvDbLine* line = nullptr;
    ASSERT_EQ(kvdbOpenObject(line, id, KvDb::kForRead), Korv::eOk);
    // The two refused calls, setEndPoint and erase, leave one fault each, and the end point stays
    // at (10,0,0).
    EXPECT_EQ(line->setEndPoint({5, 5, 5}), Korv::eNotOpenForWrite);
    EXPECT_EQ(line->erase(), Korv::eNotOpenForWrite);
    EXPECT_EQ(line->endPoint(), KvGePoint3d(10, 0, 0));
    line->close();
    EXPECT_EQ(takeFaults(), (std::vector<std::string>{"KvDbLine 20: written while open for read",
                                                      "KvDbLine 20: written while open for read"}));
    // A closed object read through a kept pointer is a fault too.
    line->startPoint();
    EXPECT_EQ(takeFaults(), std::vector<std::string>{"KvDbLine 20: read while not open"});
    // An object in no drawing may be read and written freely, but not closed.
    KvDbLine loose;
    EXPECT_EQ(loose.setStartPoint({1, 2, 3}), Korv::eOk);
    EXPECT_EQ(loose.startPoint(), KvGePoint3d(1, 2, 3));
    EXPECT_EQ(loose.close(), Korv::eNotInDatabase);
}

// Separates the ways an open can fail: a null id, an object of another class, and an id whose
// drawing is gone.
TEST_F(Db, IdsThatOpenNothingAndWrongClasses) {
    KvDbObjectId id = korvsim::makeCircle({0, 0, 0}, 2.0);
    KvDbObject* obj = nullptr;
    EXPECT_EQ(kvdbOpenObject(obj, KvDbObjectId::kNull, KvDb::kForRead), Korv::eNullObjectId);
    KvDbLine* line = nullptr;
    // The type of the pointer passed in decides which class is wanted. A circle is refused as a
    // line but opens as a curve, since KvDbCurve is its parent class.
    EXPECT_EQ(kvdbOpenObject(line, id, KvDb::kForRead), Korv::eNotThatKindOfClass);
    EXPECT_EQ(line, nullptr);
    KvDbCurve* curve = nullptr;
    ASSERT_EQ(kvdbOpenObject(curve, id, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(curve->isClosed());
    curve->close();
    EXPECT_TRUE(id.isValid());
    // Starting a new drawing strands ids kept from the old one. They are not null, so opening
    // reports an unknown handle instead of a null id.
    korvsim::newDrawing();
    EXPECT_FALSE(id.isValid());
    EXPECT_EQ(kvdbOpenObject(obj, id, KvDb::kForRead), Korv::eUnknownHandle);
    EXPECT_EQ(id.objectClass(), nullptr);
}

// Erasing only marks an object. It can still be opened on request, and erase(false) brings it
// back.
TEST_F(Db, ErasedObjectsOpenOnlyWhenAsked) {
    KvDbObjectId id = korvsim::makePoint({1, 1, 0});
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForWrite), Korv::eOk);
    // Asking for the state the object already has is an error in both directions: unerasing a live
    // object fails here, and erasing it twice fails below.
    EXPECT_EQ(obj->erase(false), Korv::eWasNotErased);
    EXPECT_EQ(obj->erase(), Korv::eOk);
    EXPECT_EQ(obj->erase(), Korv::eWasErased);
    // Erasing does not close the object, so the close is still due.
    obj->close();
    EXPECT_TRUE(id.isErased());
    EXPECT_EQ(kvdbOpenObject(obj, id, KvDb::kForRead), Korv::eWasErased);
    // The last argument admits erased objects; without it the open is refused, as on the line
    // above.
    ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForWrite, true), Korv::eOk);
    EXPECT_EQ(obj->erase(false), Korv::eOk);
    obj->close();
    EXPECT_EQ(kvdbOpenObject(obj, id, KvDb::kForRead), Korv::eOk);
    obj->close();
}

// The ledger text gives the class, the handle in hex and the open mode, and the balance returns
// only when the last object is closed.
TEST_F(Db, LedgerListsWhatIsStillOpen) {
    KvDbObjectId id = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForRead), Korv::eOk);
    std::string why;
    EXPECT_FALSE(korvsim::dbLedgerBalanced(&why));
    EXPECT_EQ(why, "KvDbLine 20 open for read");
    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(kvdbCurDwg()->getBlockTable(table, KvDb::kForWrite), Korv::eOk);
    // The block table was opened after the line yet is listed first, so the list does not follow
    // the order of opening.
    EXPECT_EQ(korvsim::openObjects(), (std::vector<std::string>{"KvDbBlockTable 1 open for write",
                                                                "KvDbLine 20 open for read"}));
    table->close();
    obj->close();
    EXPECT_TRUE(korvsim::dbLedgerBalanced());
}

// A new drawing must already hold its two layouts, layer 0, three linetypes and the group
// dictionary, since code under test looks these up without creating them.
TEST_F(Db, NewDrawingHoldsTheBuiltInTablesAndDictionaries) {
    KvDbDatabase* db = kvdbCurDwg();
    ASSERT_NE(db, nullptr);
    KvDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, KvDb::kForRead), Korv::eOk);
    // The third name repeats the first in lower case, to show that lookup ignores case.
    const char* names[] = {"*MODEL_SPACE", "*PAPER_SPACE", "*model_space"};
    for (const char* n : names)
        EXPECT_TRUE(blocks->has(n)) << n;
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(blocks->getAt("*Model_Space", ms, KvDb::kForRead), Korv::eOk);
    const char* name = nullptr;
    ms->getName(name);
    // The record was looked up as "*Model_Space", but getName returns the spelling stored in the
    // record.
    EXPECT_STREQ(name, "*MODEL_SPACE");
    EXPECT_TRUE(ms->isLayout());
    EXPECT_EQ(ms->objectId(), db->currentSpaceId());
    ms->close();
    blocks->close();

    KvDbLayerTable* layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(layers->has("0"));
    layers->close();
    KvDbLinetypeTable* lts = nullptr;
    ASSERT_EQ(db->getLinetypeTable(lts, KvDb::kForRead), Korv::eOk);
    for (const char* n : {"BYLAYER", "BYBLOCK", "Continuous"})
        EXPECT_TRUE(lts->has(n)) << n;
    lts->close();

    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
    KvDbObjectId groups;
    EXPECT_EQ(nod->getAt("KV_GROUP", groups), Korv::eOk);
    // The group dictionary can be reached in two ways, by its key in the named objects dictionary
    // and by its own id from the database. Both must lead to the same object.
    EXPECT_EQ(groups, db->groupDictionaryId());
    nod->close();
    KvDbDictionary* gd = nullptr;
    ASSERT_EQ(db->getGroupDictionary(gd, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(gd->numEntries(), 0u);
    EXPECT_EQ(gd->ownerId(), db->namedObjectsDictionaryId());
    gd->close();
}

// An erased record keeps its place in the table but gives up its name, so lookup, adding and
// walking all have to tell live records from erased ones.
TEST_F(Db, TableLookupSkipsErasedRecords) {
    KvDbObjectId red = korvsim::makeLayer("Red");
    KvDbLayerTableRecord* rec = nullptr;
    ASSERT_EQ(kvdbOpenObject(rec, red, KvDb::kForWrite), Korv::eOk);
    rec->erase();
    rec->close();
    KvDbLayerTable* table = nullptr;
    ASSERT_EQ(kvdbCurDwg()->getLayerTable(table, KvDb::kForWrite), Korv::eOk);
    KvDbObjectId id;
    EXPECT_EQ(table->getAt("RED", id), Korv::eKeyNotFound);
    EXPECT_FALSE(table->has("red"));
    // The check by id follows the same rule as the one by name: an erased record does not count as
    // present.
    EXPECT_FALSE(table->has(red));
    // With the third argument set, the lookup also considers erased records and finds the old one.
    EXPECT_EQ(table->getAt("RED", id, true), Korv::eOk);
    EXPECT_EQ(id, red);
    // The name is free again; a live duplicate is refused, as is a record of another table.
    auto* again = new KvDbLayerTableRecord;
    again->setName("red");
    KvDbObjectId againId;
    ASSERT_EQ(table->add(againId, again), Korv::eOk);
    // Adding leaves the new record open, so it has to be closed like one that was opened by id.
    again->close();
    auto* dup = new KvDbLayerTableRecord;
    dup->setName("RED");
    EXPECT_EQ(table->add(dup), Korv::eDuplicateKey);
    auto* block = new KvDbBlockTableRecord;
    block->setName("B");
    EXPECT_EQ(table->add(block), Korv::eWrongObjectType);
    auto* unnamed = new KvDbLayerTableRecord;
    EXPECT_EQ(table->add(unnamed), Korv::eInvalidSymbolTableName);
    // A refused add does not take the record over. These three still belong to the case and must
    // be deleted here.
    delete dup;
    delete block;
    delete unnamed;

    // The walk skips the erased record unless asked.
    std::vector<std::string> seen, all;
    KvDbLayerTableIterator* it = nullptr;
    ASSERT_EQ(table->newIterator(it), Korv::eOk);
    for (; !it->done(); it->step()) {
        KvDbLayerTableRecord* r = nullptr;
        ASSERT_EQ(it->getRecord(r, KvDb::kForRead), Korv::eOk);
        const char* n;
        r->getName(n);
        seen.push_back(n);
        r->close();
    }
    // The first argument starts at the front and the second turns off the skipping of erased
    // records. Both start and step need it, or the walk would fall back to skipping.
    for (it->start(true, false); !it->done(); it->step(true, false)) {
        KvDbObjectId rid;
        // Only the id is taken, because opening an erased record in the ordinary way would be
        // refused.
        it->getRecordId(rid);
        all.push_back(korvsim::handleText(rid));
    }
    delete it;
    table->close();
    // The live records are "0" and the new "red". The erased "Red" makes the third entry in the
    // full walk.
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "red"}));
    EXPECT_EQ(all.size(), 3u);
    // Renaming onto a live name is refused.
    KvDbLayerTableRecord* r2 = nullptr;
    ASSERT_EQ(kvdbOpenObject(r2, againId, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(r2->setName("0"), Korv::eDuplicateKey);
    r2->close();
}

// The locked, frozen and off states are independent of each other and can be changed on an open
// record.
TEST_F(Db, LayerStates) {
    // The three flags are locked, frozen and off, in that order, as the checks below show.
    KvDbObjectId id = korvsim::makeLayer("Locked", true, false, true);
    KvDbLayerTableRecord* rec = nullptr;
    ASSERT_EQ(kvdbOpenObject(rec, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_TRUE(rec->isLocked());
    EXPECT_FALSE(rec->isFrozen());
    EXPECT_TRUE(rec->isOff());
    rec->setIsLocked(false);
    rec->setIsFrozen(true);
    EXPECT_FALSE(rec->isLocked());
    EXPECT_TRUE(rec->isFrozen());
    rec->close();
    // makeLayer of an existing layer sets its states.
    EXPECT_EQ(korvsim::makeLayer("LOCKED", true), id);
    ASSERT_EQ(kvdbOpenObject(rec, id, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(rec->isLocked());
    rec->close();
}

// An iterator goes on working after the record it came from is closed. It gives live entities in
// the order they were added.
TEST_F(Db, BlockRecordWalkSurvivesClosingTheRecord) {
    KvDbObjectId a = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObjectId b = korvsim::makePoint({2, 0, 0});
    KvDbObjectId c = korvsim::makeCircle({3, 0, 0}, 1);
    // This line goes into the block DEF and must not turn up in the walk over the current space.
    korvsim::makeLine({0, 0, 0}, {1, 1, 0}, "DEF");
    KvDbObject* obj = nullptr;
    kvdbOpenObject(obj, b, KvDb::kForWrite);
    obj->erase();
    obj->close();
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, kvdbCurDwg()->currentSpaceId(), KvDb::kForRead), Korv::eOk);
    KvDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(ms->newIterator(it), Korv::eOk);
    // Closed before the walk on purpose: the loop below uses only the iterator.
    ms->close();
    std::vector<KvDbObjectId> ids;
    for (; !it->done(); it->step()) {
        KvDbEntity* ent = nullptr;
        ASSERT_EQ(it->getEntity(ent, KvDb::kForRead), Korv::eOk);
        ids.push_back(ent->objectId());
        EXPECT_EQ(ent->ownerId(), kvdbCurDwg()->currentSpaceId());
        ent->close();
    }
    // The point b was erased above, so only the line and the circle are left, in the order they
    // were made.
    EXPECT_EQ(ids, (std::vector<KvDbObjectId>{a, c}));
    // Passing false starts at the back, where the last live entity is the circle.
    it->start(false);
    KvDbObjectId last;
    it->getEntityId(last);
    EXPECT_EQ(last, c);
    delete it;

    KvDbBlockTableRecord* def = nullptr;
    ASSERT_EQ(kvdbOpenObject(def, korvsim::makeBlock("DEF"), KvDb::kForWrite), Korv::eOk);
    EXPECT_FALSE(def->isLayout());
    EXPECT_FALSE(def->isFromExternalReference());
    // Entities in a drawing and records that are only open for read take no entity.
    KvDbLine* line = nullptr;
    kvdbOpenObject(line, a, KvDb::kForRead);
    EXPECT_EQ(def->appendKvDbEntity(line), Korv::eAlreadyInDb);
    line->close();
    def->close();
    ASSERT_EQ(kvdbOpenObject(def, korvsim::makeBlock("DEF"), KvDb::kForRead), Korv::eOk);
    auto* extra = new KvDbLine;
    EXPECT_EQ(def->appendKvDbEntity(extra), Korv::eNotOpenForWrite);
    def->close();
    // The refused append left the line with the case, which has to free it.
    delete extra;
    // Drops the fault from the append to a record open for read, so that it does not count against
    // the case at the end.
    takeFaults();
    EXPECT_TRUE(korvsim::makeBlock("XR", KvGePoint3d::kOrigin, true).isValid());
}

// New entities take their layer from CLAYER, and the setters refuse values that the drawing cannot
// resolve.
TEST_F(Db, EntitiesTakeTheCurrentLayerAndRefuseUnknownOnes) {
    korvsim::makeLayer("Walls");
    korvsim::setSysVarStr("CLAYER", "WALLS");
    KvDbObjectId id = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbEntity* ent = nullptr;
    ASSERT_EQ(kvdbOpenObject(ent, id, KvDb::kForWrite), Korv::eOk);
    // CLAYER was set to "WALLS", but the entity reports the name as the layer table spells it.
    EXPECT_EQ(ent->layer(), "Walls");
    EXPECT_EQ(ent->setLayer("Nowhere"), Korv::eKeyNotFound);
    EXPECT_EQ(ent->setLayer("0"), Korv::eOk);
    EXPECT_EQ(ent->layer(), "0");
    // 257 is refused as a color index, while 3 is accepted.
    EXPECT_EQ(ent->setColorIndex(257), Korv::eInvalidInput);
    EXPECT_EQ(ent->setColorIndex(3), Korv::eOk);
    EXPECT_EQ(ent->linetype(), "BYLAYER");
    EXPECT_EQ(ent->setLinetype("continuous"), Korv::eOk);
    // The id passed is that of the line itself. It is valid but names no layer record, hence the
    // wrong type.
    EXPECT_EQ(ent->setLayer(ent->objectId()), Korv::eWrongObjectType);
    EXPECT_EQ(ent->setVisibility(KvDb::kInvisible), Korv::eOk);
    EXPECT_EQ(ent->visibility(), KvDb::kInvisible);
    ent->close();
}

// An id converts to an entity name and back without loss, and a failed conversion leaves its
// output as it was.
TEST_F(Db, EntityNamesAndIdsBothWays) {
    KvDbObjectId id = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    kds_name name;
    ASSERT_EQ(kvdbGetKdsName(name, id), Korv::eOk);
    KvDbObjectId back;
    ASSERT_EQ(kvdbGetObjectId(back, name), Korv::eOk);
    EXPECT_EQ(back, id);

    kds_name zero = {0, 0};
    // The first number is tied to the object and the second to the drawing, so changing either one
    // must make the name unusable.
    kds_name noHandle = {name[0] + 100, name[1]};
    kds_name noDrawing = {name[0], name[1] + 1};
    kds_name negative = {-1, name[1]};
    // Pointers to the first number let the four arrays share one loop. In each round out starts as
    // a good id, which shows that a refusal does not touch it.
    for (const long* bad : {&zero[0], &noHandle[0], &noDrawing[0], &negative[0]}) {
        KvDbObjectId out = id;
        EXPECT_EQ(kvdbGetObjectId(out, bad), Korv::eInvalidAdsName) << bad[0] << "," << bad[1];
        EXPECT_EQ(out, id);
    }
    // Filled with 7 so that the last check can show that neither failed call below wrote to it.
    kds_name out = {7, 7};
    EXPECT_EQ(kvdbGetKdsName(out, KvDbObjectId::kNull), Korv::eNullObjectId);
    // The new drawing makes the old id and the old entity name stale together, so both directions
    // have to fail.
    korvsim::newDrawing();
    EXPECT_EQ(kvdbGetKdsName(out, id), Korv::eUnknownHandle);
    EXPECT_EQ(kvdbGetObjectId(back, name), Korv::eInvalidAdsName);
    EXPECT_EQ(out[0], 7);
}

// Covers filing, lookup, walking, removal and replacement in a dictionary, and what becomes of the
// object in each case.
TEST_F(Db, DictionaryEntries) {
    KvDbDictionary* gd = nullptr;
    ASSERT_EQ(kvdbCurDwg()->getGroupDictionary(gd, KvDb::kForWrite), Korv::eOk);
    KvDbObjectId a, b, c;
    auto* da = new KvDbDictionary;
    ASSERT_EQ(gd->setAt("Part001", da, a), Korv::eOk);
    // setAt files the object and leaves it open, so it has to be closed separately from the
    // dictionary.
    da->close();
    auto* db = new KvDbDictionary;
    ASSERT_EQ(gd->setAt("TMP1", db, b), Korv::eOk);
    db->close();
    auto* dc = new KvDbDictionary;
    // An empty key is refused and the object is not taken over, so the next call can file the same
    // one.
    EXPECT_EQ(gd->setAt("", dc, c), Korv::eInvalidKey);
    ASSERT_EQ(gd->setAt("tmpx", dc, c), Korv::eOk);
    dc->close();
    EXPECT_EQ(gd->numEntries(), 3u);
    KvDbObjectId found;
    EXPECT_EQ(gd->getAt("PART001", found), Korv::eOk);
    EXPECT_EQ(found, a);
    char* name = nullptr;
    ASSERT_EQ(gd->nameAt(b, name), Korv::eOk);
    EXPECT_STREQ(name, "TMP1");
    // nameAt hands over a string that the caller must release with free, not delete.
    std::free(name);
    // The dictionary's own id is valid but is not one of its entries.
    EXPECT_EQ(gd->nameAt(gd->objectId(), name), Korv::eKeyNotFound);

    // Removing while walking is the caller's fault, as on the host: the walk goes on over the
    // entries it started with, and the fault is recorded.
    std::vector<std::string> walked;
    KvDbDictionaryIterator* it = gd->newIterator();
    for (; !it->done(); it->next()) {
        walked.push_back(it->name());
        // strncmp respects case, so both spellings of the prefix are tested. "TMP1" and "tmpx" are
        // removed and "Part001" stays, which leaves one entry.
        if (std::strncmp(it->name(), "TMP", 3) == 0 || std::strncmp(it->name(), "tmp", 3) == 0) {
            EXPECT_EQ(gd->remove(it->name()), Korv::eOk);
        }
    }
    delete it;
    EXPECT_EQ(walked, (std::vector<std::string>{"Part001", "TMP1", "tmpx"}));
    ASSERT_FALSE(korvsim::dbFaults().empty());
    EXPECT_NE(korvsim::dbFaults().back().find("dictionary changed while an iterator walked it"),
              std::string::npos);
    // Cleared here so that the count at the end of the case covers only the later refusal.
    korvsim::clearDbFaults();
    EXPECT_EQ(gd->numEntries(), 1u);
    EXPECT_EQ(gd->remove("TMP1"), Korv::eKeyNotFound);
    // A removed object stays, without owner.
    KvDbObject* removed = nullptr;
    ASSERT_EQ(kvdbOpenObject(removed, b, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(removed->ownerId().isNull());
    removed->close();
    // Filing under a taken name replaces the entry and erases the old object.
    auto* replacement = new KvDbDictionary;
    KvDbObjectId r;
    ASSERT_EQ(gd->setAt("part001", replacement, r), Korv::eOk);
    replacement->close();
    // Replacing differs from removing: the object filed before under this name is erased, while a
    // removed one merely loses its owner.
    EXPECT_TRUE(a.isErased());
    EXPECT_EQ(gd->getAt("Part001", found), Korv::eOk);
    EXPECT_EQ(found, r);
    gd->close();

    ASSERT_EQ(kvdbCurDwg()->getGroupDictionary(gd, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(gd->remove("part001"), Korv::eNotOpenForWrite);
    gd->close();
    // The one fault comes from removing an entry while the dictionary was open for read.
    EXPECT_EQ(takeFaults().size(), 1u);
}

// A transaction's hold belongs to the object and is shared by nested transactions. Ending an inner
// one releases nothing; only the outermost end does.
TEST_F(Db, TransactionsHoldObjectsUntilTheOutermostEnds) {
    KvDbObjectId id = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbTransactionManager* tm = kvdbTransactionManager();
    ASSERT_NE(tm, nullptr);
    EXPECT_EQ(tm->numActiveTransactions(), 0);
    KvDbObject* obj = nullptr;
    // Without an active transaction there is nothing to hold the object, so both getting and
    // ending are refused.
    EXPECT_EQ(tm->getObject(obj, id, KvDb::kForRead), Korv::eNotApplicable);
    EXPECT_EQ(tm->endTransaction(), Korv::eNotApplicable);

    tm->startTransaction();
    ASSERT_EQ(tm->getObject(obj, id, KvDb::kForRead), Korv::eOk);
    KvDbObject* direct = nullptr;
    // The transaction counts as a reader towards direct opens: a direct write is refused, and a
    // direct read may join it.
    EXPECT_EQ(kvdbOpenObject(direct, id, KvDb::kForWrite), Korv::eWasOpenForRead);
    ASSERT_EQ(kvdbOpenObject(direct, id, KvDb::kForRead), Korv::eOk);
    KvDbObject* again = nullptr;
    // Raising to write waits for the direct reader.
    EXPECT_EQ(tm->getObject(again, id, KvDb::kForWrite), Korv::eWasOpenForRead);
    direct->close();
    KvDbTransaction* inner = tm->startTransaction();
    EXPECT_EQ(tm->numActiveTransactions(), 2);
    EXPECT_EQ(tm->topTransaction(), inner);
    // With the direct reader gone, the inner transaction raises the existing hold to write. It
    // returns the same pointer, so obj becomes writable too.
    ASSERT_EQ(inner->getObject(again, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(again, obj);
    EXPECT_TRUE(obj->isWriteEnabled());
    // Objects got through a transaction are released by the manager. Closing one by hand is
    // refused and recorded as a fault.
    EXPECT_EQ(obj->close(), Korv::eInvalidOpenState);
    EXPECT_EQ(takeFaults(),
              std::vector<std::string>{"KvDbLine 20: closed while a transaction holds it"});
    EXPECT_EQ(tm->endTransaction(), Korv::eOk);
    // The raise made in the inner transaction outlives it: the object stays held for write until
    // the outer one ends.
    EXPECT_EQ(kvdbOpenObject(direct, id, KvDb::kForRead), Korv::eWasOpenForWrite);
    EXPECT_FALSE(korvsim::dbLedgerBalanced());
    EXPECT_EQ(tm->endTransaction(), Korv::eOk);
    EXPECT_TRUE(korvsim::dbLedgerBalanced());
    ASSERT_EQ(kvdbOpenObject(direct, id, KvDb::kForWrite), Korv::eOk);
    direct->close();
    tm->queueForGraphicsFlush();
    tm->flushGraphics();
    // Each call is counted once, whether or not there was anything to draw.
    EXPECT_EQ(tm->graphicsQueued(), 1);
    EXPECT_EQ(tm->graphicsFlushed(), 1);
}

// Each row is checked in full: the names, the parent, lookup by class name, and that create makes
// an object of exactly that class.
TEST_F(Db, ClassesCarryTheirDxfNamesAndParents) {
    // DXF names are not unique: both polyline classes use POLYLINE and both vertex classes VERTEX.
    // Classes are therefore found by class name.
    struct Case {
        KvRxClass* cls;
        const char* name;
        const char* dxf;
        KvRxClass* parent;
    } cases[] = {
        {KvDbLine::desc(), "KvDbLine", "LINE", KvDbCurve::desc()},
        {KvDbArc::desc(), "KvDbArc", "ARC", KvDbCurve::desc()},
        {KvDbCircle::desc(), "KvDbCircle", "CIRCLE", KvDbCurve::desc()},
        {KvDbEllipse::desc(), "KvDbEllipse", "ELLIPSE", KvDbCurve::desc()},
        {KvDbSpline::desc(), "KvDbSpline", "SPLINE", KvDbCurve::desc()},
        {KvDbPoint::desc(), "KvDbPoint", "POINT", KvDbEntity::desc()},
        {KvDbRay::desc(), "KvDbRay", "RAY", KvDbCurve::desc()},
        {KvDbXline::desc(), "KvDbXline", "XLINE", KvDbCurve::desc()},
        {KvDb2dPolyline::desc(), "KvDb2dPolyline", "POLYLINE", KvDbCurve::desc()},
        {KvDb3dPolyline::desc(), "KvDb3dPolyline", "POLYLINE", KvDbCurve::desc()},
        {KvDb2dVertex::desc(), "KvDb2dVertex", "VERTEX", KvDbEntity::desc()},
        {KvDb3dPolylineVertex::desc(), "KvDb3dPolylineVertex", "VERTEX", KvDbEntity::desc()},
        {KvDbSequenceEnd::desc(), "KvDbSequenceEnd", "SEQEND", KvDbEntity::desc()},
        {KvDbPolyline::desc(), "KvDbPolyline", "LWPOLYLINE", KvDbCurve::desc()},
        {KvDbBlockReference::desc(), "KvDbBlockReference", "INSERT", KvDbEntity::desc()},
        {KvDb3dSolid::desc(), "KvDb3dSolid", "3DSOLID", KvDbEntity::desc()},
        {KvDbBody::desc(), "KvDbBody", "BODY", KvDbEntity::desc()},
        {KvDbRegion::desc(), "KvDbRegion", "REGION", KvDbEntity::desc()},
        {KvDbDictionary::desc(), "KvDbDictionary", "DICTIONARY", KvDbObject::desc()},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.cls, nullptr) << c.name;
        EXPECT_STREQ(c.cls->name(), c.name);
        EXPECT_STREQ(c.cls->dxfName(), c.dxf) << c.name;
        EXPECT_EQ(c.cls->myParent(), c.parent) << c.name;
        EXPECT_EQ(kvrxFindClass(c.name), c.cls);
        KvRxObject* made = c.cls->create();
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_EQ(made->isA(), c.cls);
        EXPECT_TRUE(made->isKindOf(KvDbObject::desc()));
        // The created object belongs to no drawing, so the caller has to delete it.
        delete made;
    }
    // KvDbEntity has a descriptor but cannot be created itself, so create returns null.
    EXPECT_EQ(KvDbEntity::desc()->create(), nullptr);
    KvDbCircle circle;
    // A cast succeeds for the object's own class and its parents and returns null for an unrelated
    // class.
    EXPECT_EQ(KvDbCurve::cast(&circle), &circle);
    EXPECT_EQ(KvDbLine::cast(&circle), nullptr);
}

// The transform takes off the block origin, then scales, turns and moves, in that order. A changed
// order would give other points.
TEST_F(Db, BlockTransformMapsTheBlockOntoItsInsert) {
    korvsim::makeBlock("B", {1, 0, 0});
    KvDbObjectId ref = korvsim::makeBlockReference("B", {10, 0, 0}, KvGeScale3d(2, 2, 2), M_PI / 2);
    KvDbBlockReference* br = nullptr;
    ASSERT_EQ(kvdbOpenObject(br, ref, KvDb::kForRead), Korv::eOk);
    KvGeMatrix3d m = br->blockTransform();
    br->close();
    // (2,0,0) less the block origin is (1,0,0); scaled (2,0,0); turned (0,2,0); moved (10,2,0).
    KvGePoint3d p = m * KvGePoint3d(2, 0, 0);
    EXPECT_NEAR(p.x, 10, 1e-12);
    EXPECT_NEAR(p.y, 2, 1e-12);
    EXPECT_NEAR(p.z, 0, 1e-12);
    // With a flipped normal the block is mirrored through the entity system of (0, 0, -1).
    KvDbObjectId flipped =
        korvsim::makeBlockReference("B", {0, 0, 0}, KvGeScale3d(), 0.0, {0, 0, -1});
    ASSERT_EQ(kvdbOpenObject(br, flipped, KvDb::kForRead), Korv::eOk);
    // (2,1,0) less the block origin (1,0,0) is (1,1,0). The x axis of the entity system for this
    // normal points along (-1,0,0) and y stays, which gives (-1,1,0).
    p = br->blockTransform() * KvGePoint3d(2, 1, 0);
    br->close();
    EXPECT_NEAR(p.x, -1, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
    EXPECT_TRUE(korvsim::makeBlockReference("NOSUCH", {0, 0, 0}).isNull());
}

// One graphics marker can stand for several subentities, and the requested type picks among them.
TEST_F(Db, SubentitiesByGraphicsMarker) {
    KvDbObjectId solid = korvsim::make3dSolid();
    KvDb3dSolid* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, solid, KvDb::kForWrite), Korv::eOk);
    s->addSubentAtMarker(7, {KvDb::kFaceSubentType, 1});
    s->addSubentAtMarker(7, {KvDb::kFaceSubentType, 2});
    // An edge under the same marker, which the request for faces must leave out: three are
    // registered and two come back.
    s->addSubentAtMarker(7, {KvDb::kEdgeSubentType, 9});
    s->close();
    KvDbEntity* ent = nullptr;
    ASSERT_EQ(kvdbOpenObject(ent, solid, KvDb::kForRead), Korv::eOk);
    int n = 0;
    KvDbFullSubentPath* paths = nullptr;
    ASSERT_EQ(ent->getSubentPathsAtGsMarker(KvDb::kFaceSubentType, 7, KvGePoint3d::kOrigin,
                                            KvGeMatrix3d::kIdentity, n, paths),
              Korv::eOk);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(paths[0].objectIds().length(), 1);
    EXPECT_EQ(paths[0].objectIds()[0], solid);
    EXPECT_EQ(paths[1].subentId(), KvDbSubentId(KvDb::kFaceSubentType, 2));
    // The array of paths is allocated for the caller, who has to free it with delete[].
    delete[] paths;
    EXPECT_EQ(ent->getSubentPathsAtGsMarker(KvDb::kFaceSubentType, 8, KvGePoint3d::kOrigin,
                                            KvGeMatrix3d::kIdentity, n, paths),
              Korv::eInvalidInput);
    EXPECT_EQ(n, 0);
    // The pointer still held the freed array before this call, so resetting it on failure keeps a
    // caller from using or freeing it again.
    EXPECT_EQ(paths, nullptr);
    ent->close();
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(kvdbOpenObject(ent, line, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(ent->getSubentPathsAtGsMarker(KvDb::kEdgeSubentType, 1, KvGePoint3d::kOrigin,
                                            KvGeMatrix3d::kIdentity, n, paths),
              Korv::eNotApplicable);
    ent->close();
}

// Vertices and the sequence end are objects of their own, owned by the polyline, and changes to it
// are passed on to them.
TEST_F(Db, PolylinesOwnTheirVertices) {
    // Two bulges are given for three vertices, and the last vertex gets 0. The final argument is
    // the elevation.
    KvDbObjectId pl = korvsim::make2dPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {0, 0.5}, false,
                                              KvDb::k2dSimplePoly, 3.0);
    KvDb2dPolyline* p = nullptr;
    ASSERT_EQ(kvdbOpenObject(p, pl, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(p->elevation(), 3.0);
    KvDbObjectIterator* it = p->vertexIterator();
    std::vector<double> bulges;
    for (; !it->done(); it->step()) {
        KvDb2dVertex* v = nullptr;
        ASSERT_EQ(kvdbOpenObject(v, it->objectId(), KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(v->ownerId(), pl);
        bulges.push_back(v->bulge());
        v->close();
    }
    delete it;
    EXPECT_EQ(bulges, (std::vector<double>{0, 0.5, 0}));
    KvGePoint3d end;
    p->getEndPoint(end);
    // The vertex was given with z 0, and the 3 comes from the elevation of the polyline.
    EXPECT_EQ(end, KvGePoint3d(10, 10, 3));
    KvDbSequenceEnd* seq = nullptr;
    ASSERT_EQ(p->openSequenceEnd(seq, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(seq->ownerId(), pl);
    seq->close();
    p->close();
    // A vertex cannot go into a block record, nor into a polyline that is open for read.
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, kvdbCurDwg()->currentSpaceId(), KvDb::kForWrite), Korv::eOk);
    auto* v = new KvDb2dVertex({1, 1, 0});
    // The refused vertex stays with the case, which can offer it to the polyline next and deletes
    // it afterwards.
    EXPECT_EQ(ms->appendKvDbEntity(v), Korv::eIllegalEntityType);
    ms->close();
    ASSERT_EQ(kvdbOpenObject(p, pl, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(p->appendVertex(v), Korv::eNotOpenForWrite);
    p->close();
    delete v;
    takeFaults();
    // Visibility and erasure reach what the polyline owns.
    ASSERT_EQ(kvdbOpenObject(p, pl, KvDb::kForWrite), Korv::eOk);
    p->setVisibility(KvDb::kInvisible);
    it = p->vertexIterator();
    KvDbEntity* first = nullptr;
    ASSERT_EQ(kvdbOpenObject(first, it->objectId(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(first->visibility(), KvDb::kInvisible);
    first->close();
    delete it;
    p->erase();
    it = p->vertexIterator();
    // The vertices were erased along with the polyline, so a walk that skips erased objects is
    // done at once. Restarting without skipping still reaches them.
    EXPECT_TRUE(it->done());
    it->start(true, false);
    EXPECT_TRUE(it->objectId().isErased());
    delete it;
    p->close();
}

// Without an open drawing, the calls that need one fail through null results or KV_ERROR.
TEST_F(Db, NoCurrentDrawingWhileNoneIsOpen) {
    KvDbObjectId id = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    korvsim::setDrawingOpen(false);
    EXPECT_EQ(kvdbCurDwg(), nullptr);
    EXPECT_EQ(kvdbTransactionManager(), nullptr);
    EXPECT_TRUE(korvsim::makePoint({0, 0, 0}).isNull());
    kds_name n;
    EXPECT_EQ(kds_entlast(n), KV_ERROR);
    korvsim::setDrawingOpen(true);
    ASSERT_NE(kvdbCurDwg(), nullptr);
    // Opening again brings back the same drawing, so the old id is still good, unlike after
    // newDrawing.
    EXPECT_TRUE(id.isValid());
}

} // namespace
