/*
 * Tests cloning, block writes and undo of database objects against the korvsim simulation. Probe
 * objects add an entry to one shared log whenever they are filed, which lets a test compare the
 * exact order of filer passes. The id mapping that a clone call fills is the link between source
 * and copy: tests look up a clone by its source's id, then open it and compare. The fixture resets
 * the simulation before each test and checks the open/close ledger after it, so whatever a test
 * opens it must also close. The undo tests build on the same fixture and attach reactors that
 * record the notifications they hear.
 */
#include "korvsim.h"
#include "korvsim_solid.h"
#include "kvdbent.h"
#include "kved.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace clone_test {

// What the probe saw while filed: "out 6", "in 6", "in 2 undoing".
std::vector<std::string>& probeLog() {
    // Lives as long as the process, so entries would run over into the next test. SetUp empties
    // it, and tests clear it again right before the call whose filing they compare.
    static std::vector<std::string> log;
    return log;
}

// An object with a value and a hard pointer, recording the filer types it is filed with.
class Probe : public KvDbObject {
public:
    KVDB_DECLARE_MEMBERS(Probe);
    int32_t value = 0;
    KvDbObjectId target;

    // Writes the base class's fields first, then the value and the pointer. dwgInFields must read
    // in exactly this order, or the clone and undo round trips would mix up the fields.
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override {
        if (Korv::ErrorStatus es = KvDbObject::dwgOutFields(filer))
            return es;
        // Logged after the base class has filed without error, so a failed base filing leaves no
        // entry.
        probeLog().push_back("out " + std::to_string(filer->filerType()));
        filer->writeInt32(value);
        filer->writeHardPointerId(target);
        return filer->filerStatus();
    }
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override {
        if (Korv::ErrorStatus es = KvDbObject::dwgInFields(filer))
            return es;
        // The suffix tells an undo replay from a clone's read, since both come through this
        // method.
        probeLog().push_back("in " + std::to_string(filer->filerType()) +
                             (isUndoing() ? " undoing" : ""));
        filer->readInt32(&value);
        filer->readHardPointerId(&target);
        return filer->filerStatus();
    }
};

// The unary plus turns the captureless lambda into a plain function pointer, which makes an empty
// Probe for the fields to be read into.
KVDB_DEFINE_MEMBERS(
    Probe, KvDbObject, "KVPROBE", +[]() -> KvRxObject* { return new Probe; })

} // namespace clone_test

namespace {

using clone_test::Probe;
using clone_test::probeLog;

// Adds a probe to the current drawing and closes it again, so callers get an id and must open the
// object themselves. Without a target the hard pointer stays null.
KvDbObjectId addProbe(int32_t value, KvDbObjectId target = KvDbObjectId()) {
    auto* p = new Probe;
    p->value = value;
    p->target = target;
    KvDbObjectId id;
    kvdbCurDwg()->addKvDbObject(id, p);
    p->close();
    return id;
}

class Clone : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        probeLog().clear();
    }
    // Runs even when an ASSERT has left the test early. Objects still open at that point then show
    // up as a second failure here, which follows from the first.
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }
    KvDbObjectId space() { return kvdbCurDwg()->currentSpaceId(); }

    // The block's entities, the erased ones too unless skipDeleted.
    static std::vector<KvDbObjectId> entitiesOf(KvDbObjectId block, bool skipDeleted = true) {
        std::vector<KvDbObjectId> out;
        KvDbBlockTableRecord* rec = nullptr;
        // A block that can't be opened gives an empty list, so the failure shows in the caller's
        // comparison.
        if (kvdbOpenObject(rec, block, KvDb::kForRead) != Korv::eOk)
            return out;
        KvDbBlockTableRecordIterator* it = nullptr;
        // The flag goes to the iterator's creation and to each step alike. Creation settles the
        // first entity and the steps the later ones, so differing flags would treat an erased
        // first entity unlike the rest.
        rec->newIterator(it, true, skipDeleted);
        for (; !it->done(); it->step(true, skipDeleted)) {
            KvDbObjectId id;
            it->getEntityId(id);
            out.push_back(id);
        }
        // The iterator belongs to the caller and is deleted while its record is still open.
        delete it;
        rec->close();
        return out;
    }
    // Looks the key up by a pair that has just its key set; compute fills in the value. A key that
    // was never mapped gives a null id, which the comparisons then report.
    static KvDbObjectId valueOf(const KvDbIdMapping& map, KvDbObjectId key) {
        KvDbIdPair pair(key, KvDbObjectId(), false);
        return map.compute(pair) ? pair.value() : KvDbObjectId();
    }
    static KvDbObjectId ownerOf(KvDbObjectId id) {
        KvDbObject* o = nullptr;
        if (kvdbOpenObject(o, id, KvDb::kForRead) != Korv::eOk)
            return KvDbObjectId();
        KvDbObjectId owner = o->ownerId();
        o->close();
        return owner;
    }
    // Every clone is of its source's class, lies in the destination and is owned by the clone
    // of its source's owner (or, for a primary clone, by the owner asked for).
    static void expectConsistent(const KvDbIdMapping& map, KvDbObjectId primaryOwner) {
        KvDbDatabase* dest = nullptr;
        // An ASSERT leaves this helper alone and not the calling test, which goes on with its next
        // statement.
        ASSERT_EQ(map.destDb(dest), Korv::eOk);
        for (const KvDbIdPair& p : map.pairs()) {
            ASSERT_FALSE(p.value().isNull());
            EXPECT_EQ(p.value().database(), dest);
            // A pair that isn't cloned maps to an object the destination has already, so its class
            // and owner are not compared.
            if (!p.isCloned())
                continue;
            EXPECT_EQ(p.value().objectClass(), p.key().objectClass());
            // For a line in block B the owner of the key is B, so the line's clone must be owned
            // by the clone of B. An owner missing from the mapping gives a null id here and fails
            // the check.
            KvDbObjectId expected = p.isPrimary() ? primaryOwner : valueOf(map, ownerOf(p.key()));
            EXPECT_EQ(ownerOf(p.value()), expected) << std::hex << p.key().handle();
        }
    }
};

TEST_F(Clone, DeepCloneOfABlockClonesWhatItOwnsAndTranslatesTheIds) {
    KvDbObjectId block = korvsim::makeBlock("B");
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {4, 0, 0}, "B");
    KvDbObjectId circle = korvsim::makeCircle({1, 1, 0}, 2.5, KvGeVector3d::kZAxis, "B");
    // An erased entity is not cloned, and the clone does not own it.
    KvDbObjectId gone = korvsim::makeLine({0, 0, 0}, {0, 9, 0}, "B");
    // Opened for write to be erased, and closed before the clone call.
    KvDbObject* o = nullptr;
    ASSERT_EQ(kvdbOpenObject(o, gone, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(o->erase(), Korv::eOk);
    o->close();
    KvDbObjectIdArray ids;
    ids.append(block);
    KvDbIdMapping map;
    map.setDeepCloneContext(KvDb::kDcBlock);
    ASSERT_EQ(kvdbCurDwg()->deepCloneObjects(ids, kvdbCurDwg()->blockTableId(), map), Korv::eOk);

    // Block, line and circle make three pairs; the erased line adds none.
    ASSERT_EQ(map.pairs().size(), 3u);
    // The block was asked for and comes first as the primary pair. Its entities follow as owned
    // objects and are not primary.
    EXPECT_TRUE(map.pairs()[0].isPrimary());
    EXPECT_FALSE(map.pairs()[1].isPrimary());
    KvDbObjectId blockClone = valueOf(map, block);
    // The clone's entities are the clones of the block's, in order.
    EXPECT_EQ(entitiesOf(blockClone, false),
              (std::vector<KvDbObjectId>{valueOf(map, line), valueOf(map, circle)}));
    // The source still lists the erased line when erased entities are included, so cloning has not
    // altered its contents.
    EXPECT_EQ(entitiesOf(block, false), (std::vector<KvDbObjectId>{line, circle, gone}));
    expectConsistent(map, kvdbCurDwg()->blockTableId());

    KvDbCircle* c = nullptr;
    ASSERT_EQ(kvdbOpenObject(c, valueOf(map, circle), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(c->radius(), 2.5);
    EXPECT_EQ(c->center(), KvGePoint3d(1, 1, 0));
    // The layer was not cloned, so within one drawing the clone keeps the id of the layer its
    // source is on.
    EXPECT_EQ(c->layerId(), kvdbCurDwg()->clayer());
    c->close();
}

TEST_F(Clone, DeepCloneIntoASpaceAppendsThePrimariesAndKeepsPointersInTheDrawing) {
    KvDbObjectId target = addProbe(1);
    KvDbObjectId probe = addProbe(7, target);
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 2, 3});
    KvDbObjectIdArray ids;
    ids.append(line);
    KvDbIdMapping map;
    ASSERT_EQ(kvdbCurDwg()->deepCloneObjects(ids, space(), map), Korv::eOk);
    // The line is the sole entity of the space beforehand, so its clone has to come right after
    // it.
    EXPECT_EQ(entitiesOf(space()), (std::vector<KvDbObjectId>{line, valueOf(map, line)}));
    expectConsistent(map, space());

    // An object cloned on its own: the filer types of the clone and the translation; the hard
    // pointer stays on the object the drawing has.
    ids.setLogicalLength(0);
    ids.append(probe);
    KvDbIdMapping probeMap;
    probeLog().clear();
    ASSERT_EQ(
        kvdbCurDwg()->deepCloneObjects(ids, kvdbCurDwg()->namedObjectsDictionaryId(), probeMap),
        Korv::eOk);
    // The first out and in copy the fields into the clone; the second pair rewrites its ids
    // through the mapping. The order matters because translation works on a clone that already
    // holds the source's pointer.
    EXPECT_EQ(probeLog(), (std::vector<std::string>{"out 6", "in 6", "out 4", "in 4"}));
    Probe* p = nullptr;
    ASSERT_EQ(kvdbOpenObject(p, valueOf(probeMap, probe), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(p->value, 7);
    // The target has no pair in the mapping, so translation leaves the pointer as it was copied.
    EXPECT_EQ(p->target, target);
    p->close();
}

// A deep clone into another drawing (as the objects an insert clones) takes what the object points
// to hard along: after the translation the clone points into its own drawing.
TEST_F(Clone, ADeepCloneIntoAnotherDrawingTakesItsHardPointersAlong) {
    auto other = std::make_unique<KvDbDatabase>();
    // Does what addProbe does, for the other drawing. It uses EXPECT because an ASSERT can't
    // return out of a lambda that gives back a value.
    auto addTo = [&](int32_t value, KvDbObjectId target) {
        auto* p = new Probe;
        p->value = value;
        p->target = target;
        KvDbObjectId id;
        EXPECT_EQ(other->addKvDbObject(id, p), Korv::eOk);
        p->close();
        return id;
    };
    KvDbObjectId target = addTo(1, KvDbObjectId());
    KvDbObjectId probe = addTo(7, target);
    KvDbIdMapping map;
    // Context, origin and destination are set by hand, as deepClone is called on the object itself
    // here and not through deepCloneObjects.
    map.setDeepCloneContext(KvDb::kDcInsert);
    map.setOrigDb(other.get());
    map.setDestDb(kvdbCurDwg());
    KvDbObject* nod = nullptr;
    ASSERT_EQ(kvdbOpenObject(nod, kvdbCurDwg()->namedObjectsDictionaryId(), KvDb::kForRead),
              Korv::eOk);
    Probe* src = nullptr;
    ASSERT_EQ(kvdbOpenObject(src, probe, KvDb::kForRead), Korv::eOk);
    KvDbObject* clone = nullptr;
    // The clone comes back open, so it needs its own close besides those of the source and the
    // owner.
    ASSERT_EQ(src->deepClone(nod, clone, map, false), Korv::eOk);
    ASSERT_NE(clone, nullptr);
    clone->close();
    src->close();
    nod->close();
    // Until this runs, the clone's hard pointer still holds the id from the source drawing. It
    // takes the whole mapping, so it comes after the cloning.
    ASSERT_EQ(kvdbCurDwg()->translateIds(map), Korv::eOk);
    // The target was never passed to a clone call; a value for it shows that it was brought along
    // through the probe's pointer.
    KvDbObjectId targetClone = valueOf(map, target);
    ASSERT_FALSE(targetClone.isNull());
    EXPECT_EQ(targetClone.database(), kvdbCurDwg());
    // The source drawing goes before the clones are opened, so what is read below comes from the
    // destination alone. The old probe id serves as a lookup key from here on.
    other.reset();

    Probe* p = nullptr;
    ASSERT_EQ(kvdbOpenObject(p, valueOf(map, probe), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(p->target, targetClone);
    p->close();
    Probe* t = nullptr;
    ASSERT_EQ(kvdbOpenObject(t, targetClone, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(t->value, 1);
    t->close();
}

// A solid's modeller body is not filed; its clones, in the drawing and in a written one, get a
// copy of it, and the source keeps its own.
TEST_F(Clone, ClonesOfASolidHaveItsBody) {
    KvDbObjectId box = korvsim::makeBox({0, 0, 0}, 2, 3, 4);
    KvDbObjectIdArray ids;
    ids.append(box);
    KvDbIdMapping map;
    map.setDeepCloneContext(KvDb::kDcCopy);
    ASSERT_EQ(kvdbCurDwg()->deepCloneObjects(ids, space(), map), Korv::eOk);
    KvDbDatabase* written = nullptr;
    ASSERT_EQ(kvdbCurDwg()->wblock(written, ids, KvGePoint3d::kOrigin), Korv::eOk);
    // The caller owns the drawing that wblock returns; the unique_ptr frees it even when an ASSERT
    // leaves the test early.
    std::unique_ptr<KvDbDatabase> out(written);
    std::vector<KvDbObjectId> writtenSolids;
    // This form of wblock hands back no mapping, so the copied solid is found by its class among
    // all objects of the written drawing.
    const KvDbObjectIdArray all = out->objectIds();
    for (int i = 0; i < all.length(); ++i)
        if (all[i].objectClass() == KvDb3dSolid::desc())
            writtenSolids.push_back(all[i]);
    ASSERT_EQ(writtenSolids.size(), 1u);
    for (KvDbObjectId solid : {box, valueOf(map, box), writtenSolids[0]}) {
        KvDb3dSolid* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, solid, KvDb::kForRead), Korv::eOk);
        double area = 0;
        EXPECT_EQ(s->getArea(area), Korv::eOk);
        // A box of 2 by 3 by 4 has the area 2 * (2*3 + 2*4 + 3*4) = 2 * (6 + 8 + 12) = 52.
        EXPECT_NEAR(area, 52.0, 1e-9) << std::hex << solid.handle();
        EXPECT_TRUE(s->body() != nullptr);
        s->close();
    }
    KvDb3dSolid* source = nullptr;
    KvDb3dSolid* copy = nullptr;
    // Both solids stay open together so that their body pointers can be compared. Equal pointers
    // would mean one body shared by two objects.
    ASSERT_EQ(kvdbOpenObject(source, box, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(copy, valueOf(map, box), KvDb::kForRead), Korv::eOk);
    EXPECT_NE(source->body(), copy->body());
    copy->close();
    source->close();
    // Checked here as well, while the written drawing still exists; by the time TearDown runs, the
    // unique_ptr has deleted it.
    std::string why;
    EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
}

TEST_F(Clone, RefusalsOfTheDatabase) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObjectIdArray ids;
    ids.append(line);
    KvDbIdMapping map;
    EXPECT_EQ(kvdbCurDwg()->deepCloneObjects(ids, KvDbObjectId(), map), Korv::eNullObjectId);
    // The line lies in the current drawing, so asking another database to deep clone it is
    // refused, though the owner id is valid there.
    auto* other = new KvDbDatabase;
    EXPECT_EQ(other->deepCloneObjects(ids, other->blockTableId(), map), Korv::eWrongDatabase);
    // The cast passes a number that wblockCloneObjects refuses as a way of treating duplicate
    // records.
    EXPECT_EQ(kvdbCurDwg()->wblockCloneObjects(ids, other->blockTableId(), map,
                                               static_cast<KvDb::DuplicateRecordCloning>(2)),
              Korv::eInvalidInput);
    delete other;
    // The same mapping went through all three calls, so its being empty shows that none of them
    // recorded a pair before refusing.
    EXPECT_TRUE(map.pairs().empty());
}

TEST_F(Clone, BlockWriteBringsRecordsByNameAndClonesTheRest) {
    korvsim::makeLayer("PARTS");
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {4, 0, 0}, "B");
    KvDbObjectId insert = korvsim::makeBlockReference("B", {10, 0, 0});
    KvDbEntity* ent = nullptr;
    ASSERT_EQ(kvdbOpenObject(ent, insert, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(ent->setLayer("PARTS"), Korv::eOk);
    ent->close();
    KvDbObjectId target = addProbe(3);
    KvDbObjectId probe = addProbe(5, target);

    KvDbDatabase* out = nullptr;
    KvDbObjectIdArray ids;
    ids.append(insert);
    // The base point doesn't shift what is written: the reference is still at (10, 0, 0) below.
    ASSERT_EQ(kvdbCurDwg()->wblock(out, ids, KvGePoint3d(1, 1, 0)), Korv::eOk);
    ASSERT_NE(out, nullptr);
    std::vector<KvDbObjectId> placed = entitiesOf(out->currentSpaceId());
    ASSERT_EQ(placed.size(), 1u);
    KvDbBlockReference* ref = nullptr;
    ASSERT_EQ(kvdbOpenObject(ref, placed[0], KvDb::kForRead), Korv::eOk);
    // The block is reached through the cloned reference, so this also shows that the reference's
    // pointer was translated to the new drawing.
    KvDbObjectId outBlock = ref->blockTableRecord();
    EXPECT_EQ(outBlock.database(), out);
    EXPECT_EQ(ref->layer(), "PARTS");
    EXPECT_EQ(ref->layerId().database(), out);
    EXPECT_EQ(ref->position(), KvGePoint3d(10, 0, 0));
    ref->close();
    std::vector<KvDbObjectId> inBlock = entitiesOf(outBlock);
    ASSERT_EQ(inBlock.size(), 1u);
    KvDbLine* l = nullptr;
    ASSERT_EQ(kvdbOpenObject(l, inBlock[0], KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(l->endPoint(), KvGePoint3d(4, 0, 0));
    EXPECT_EQ(l->layerId().database(), out); // layer "0" of the target, mapped by name
    l->close();
    (void)line;
    delete out;

    // An object block-written: filed with type 9, its hard pointer cloned along.
    ids.setLogicalLength(0);
    // The probe alone is asked for; its target has to come along by way of the hard pointer.
    ids.append(probe);
    auto* dest = new KvDbDatabase;
    KvDbIdMapping map;
    map.setDeepCloneContext(KvDb::kDcWblkObjects);
    probeLog().clear();
    ASSERT_EQ(kvdbCurDwg()->wblockCloneObjects(ids, dest->namedObjectsDictionaryId(), map,
                                               KvDb::kDrcIgnore),
              Korv::eOk);
    // Two objects with two passes of out and in each give eight entries. Both objects are copied
    // before either is translated, so each pointer finds its clone in the mapping.
    EXPECT_EQ(probeLog(), (std::vector<std::string>{"out 9", "in 9", "out 9", "in 9", "out 4",
                                                    "in 4", "out 4", "in 4"}));
    Probe* p = nullptr;
    ASSERT_EQ(kvdbOpenObject(p, valueOf(map, probe), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(p->target, valueOf(map, target));
    EXPECT_EQ(p->target.database(), dest);
    p->close();
    // Deleted last, after the probe opened in it has been closed.
    delete dest;
}

// Records the block-write notifications.
class WblockWatcher : public KvEditorReactor {
public:
    std::vector<std::string> seen;
    // The drawing the latest begin named, kept so that endWblock can tell whether it ends the same
    // write.
    KvDbDatabase* to = nullptr;
    // The x coordinate is cut to an integer to keep the text short: a base point at (3, 0, 0)
    // gives "at 3".
    void beginWblock(KvDbDatabase* t, KvDbDatabase* from, const KvGePoint3d*& p) override {
        to = t;
        seen.push_back(std::string("begin set ") + (from == kvdbCurDwg() ? "from current" : "?") +
                       " at " + std::to_string(int(p->x)));
    }
    void beginWblock(KvDbDatabase* t, KvDbDatabase*, KvDbObjectId block) override {
        to = t;
        seen.push_back("begin block " + korvsim::handleText(block));
    }
    void beginWblock(KvDbDatabase* t, KvDbDatabase*) override {
        to = t;
        seen.push_back("begin all");
    }
    void endWblock(KvDbDatabase* t) override {
        seen.push_back(std::string("end") + (t == to ? "" : " elsewhere"));
    }
};

TEST_F(Clone, EachBlockWriteFormTellsTheEditorReactors) {
    KvDbObjectId block = korvsim::makeBlock("B");
    korvsim::makeLine({0, 0, 0}, {4, 0, 0}, "B");
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObjectId probe = addProbe(9);
    // Files the probe by name in the named objects dictionary, so that the whole-drawing write has
    // something outside the block table to bring over.
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(kvdbCurDwg()->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    KvDbObject* p = nullptr;
    ASSERT_EQ(kvdbOpenObject(p, probe, KvDb::kForWrite), Korv::eOk);
    KvDbObjectId filed;
    ASSERT_EQ(nod->setAt("PROBE", p, filed), Korv::eOk);
    p->close();
    nod->close();

    WblockWatcher watcher;
    // The editor gets the address of a local object, so the watcher has to be removed before the
    // test returns.
    kvedEditor()->addReactor(&watcher);
    KvDbDatabase* out = nullptr;
    KvDbObjectIdArray ids;
    ids.append(line);
    ASSERT_EQ(kvdbCurDwg()->wblock(out, ids, KvGePoint3d(3, 0, 0)), Korv::eOk);
    delete out;
    ASSERT_EQ(kvdbCurDwg()->wblock(out, block), Korv::eOk);
    // The line inside B lands in the current space of the written drawing.
    EXPECT_EQ(entitiesOf(out->currentSpaceId()).size(), 1u);
    delete out;
    ASSERT_EQ(kvdbCurDwg()->wblock(out), Korv::eOk);
    // Here the current space holds just the line drawn there; the one in B stays inside its block.
    EXPECT_EQ(entitiesOf(out->currentSpaceId()).size(), 1u);
    KvDbDictionary* outNod = nullptr;
    ASSERT_EQ(out->getNamedObjectsDictionary(outNod, KvDb::kForRead), Korv::eOk);
    KvDbObjectId copied;
    EXPECT_EQ(outNod->getAt("PROBE", copied), Korv::eOk);
    EXPECT_EQ(copied.database(), out);
    outNod->close();
    delete out;
    // Refused before anything begins.
    EXPECT_EQ(kvdbCurDwg()->wblock(out, line), Korv::eNotThatKindOfClass);
    // The pointer still held the address of the drawing deleted above, so null shows that the
    // refused call sets it too.
    EXPECT_EQ(out, nullptr);
    kvedEditor()->removeReactor(&watcher);
    // Three begin and end pairs, one for each write that went through; the refused one adds no
    // entry.
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"begin set from current at 3", "end",
                                                      "begin block " + korvsim::handleText(block),
                                                      "end", "begin all", "end"}));
}

// Records what an object's transient reactor hears.
class Listener : public KvDbObjectReactor {
public:
    std::vector<std::string> heard;
    void modified(const KvDbObject* obj) override {
        heard.push_back(std::string("modified") + (obj->isUndoing() ? " undoing" : ""));
    }
    void erased(const KvDbObject*, bool erasing) override {
        heard.push_back(erasing ? "erased" : "unerased");
    }
};

// Adds nothing to the fixture; it gives the undo tests a suite name of their own.
class Undo : public Clone {};

TEST_F(Undo, EraseTogglesForTheOpenAndUndoBringsItBack) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    Listener listener;
    KvDbObject* o = nullptr;
    ASSERT_EQ(kvdbOpenObject(o, line, KvDb::kForWrite), Korv::eOk);
    o->addReactor(&listener);
    // Added a second time on purpose: the list below holds each notification once, so the repeated
    // add has no effect.
    o->addReactor(&listener);
    korvsim::undoMark();
    EXPECT_FALSE(o->isEraseStatusToggled());
    ASSERT_EQ(o->erase(), Korv::eOk);
    EXPECT_TRUE(o->isEraseStatusToggled());
    ASSERT_EQ(o->erase(false), Korv::eOk);
    EXPECT_FALSE(o->isEraseStatusToggled()); // toggled twice
    ASSERT_EQ(o->erase(), Korv::eOk);
    o->close();
    // The last argument allows an erased object to be opened; the line is erased at this point.
    ASSERT_EQ(kvdbOpenObject(o, line, KvDb::kForRead, true), Korv::eOk);
    EXPECT_TRUE(o->isErased());
    EXPECT_FALSE(o->isEraseStatusToggled()); // a new open
    o->close();
    // Each of the three erase calls since the mark is a step of its own, even where one cancels
    // another.
    EXPECT_EQ(korvsim::undoSteps(), 3);
    EXPECT_EQ(korvsim::undo(), 3);
    EXPECT_FALSE(line.isErased());
    // With the one mark used up there is nothing left to undo, and the line, made before the mark,
    // stays.
    EXPECT_EQ(korvsim::undo(), -1);
    // Each step replayed closes the object again: modified while undoing.
    EXPECT_EQ(listener.heard,
              (std::vector<std::string>{"erased", "unerased", "erased", "modified", "unerased",
                                        "modified undoing", "erased", "modified undoing",
                                        "unerased", "modified undoing"}));
    ASSERT_EQ(kvdbOpenObject(o, line, KvDb::kForRead), Korv::eOk);
    o->removeReactor(&listener);
    o->close();
}

TEST_F(Undo, ReplaysTheStateThroughTheUndoFiler) {
    // Added before the mark, so the undo takes back the value and not the probe itself.
    KvDbObjectId probe = addProbe(1);
    korvsim::undoMark();
    Listener listener;
    Probe* p = nullptr;
    ASSERT_EQ(kvdbOpenObject(p, probe, KvDb::kForRead), Korv::eOk);
    p->addReactor(&listener);
    // Upgraded to write from a single read, the state recorded once per open.
    ASSERT_EQ(p->assertWriteEnabled(true, true), Korv::eOk);
    EXPECT_TRUE(p->isWriteEnabled());
    // Changed after the assert, which has to record the old value 1 first.
    p->value = 2;
    // Records nothing more within this open. A second record would hold the value 2 and make two
    // steps.
    ASSERT_EQ(p->assertWriteEnabled(true, true), Korv::eOk);
    p->value = 3;
    EXPECT_EQ(p->close(), Korv::eOk);
    EXPECT_EQ(korvsim::undoSteps(), 1);
    // Clears what recording the state may have logged, leaving just the replay to compare.
    probeLog().clear();
    EXPECT_EQ(korvsim::undo(), 1);
    EXPECT_EQ(probeLog(), std::vector<std::string>{"in 2 undoing"});
    ASSERT_EQ(kvdbOpenObject(p, probe, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(p->value, 1);
    EXPECT_FALSE(p->isUndoing());
    p->removeReactor(&listener);
    p->close();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"modified", "modified undoing"}));

    // Without undo nothing is recorded.
    ASSERT_EQ(kvdbOpenObject(p, probe, KvDb::kForWrite), Korv::eOk);
    // With false as the first argument the object can be written but leaves no step to undo.
    ASSERT_EQ(p->assertWriteEnabled(false, true), Korv::eOk);
    p->close();
    EXPECT_EQ(korvsim::undoSteps(), 0);
}

TEST_F(Undo, NoUpgradeFromTwoReadersOrFromClosed) {
    KvDbObjectId probe = addProbe(1);
    Probe *a = nullptr, *b = nullptr;
    ASSERT_EQ(kvdbOpenObject(a, probe, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(b, probe, KvDb::kForRead), Korv::eOk);
    // The second reader still has the object open, so the first can't be turned into a writer.
    EXPECT_EQ(a->assertWriteEnabled(true, true), Korv::eNotOpenForWrite);
    a->close();
    b->close();
    EXPECT_EQ(a->assertWriteEnabled(true, true), Korv::eNotOpenForWrite);
    EXPECT_EQ(korvsim::dbFaults(),
              (std::vector<std::string>{"Probe 20: upgraded while open for read more than once",
                                        "Probe 20: written while not open"}));
    // Both faults were provoked on purpose; left in place, they would fail the ledger check in
    // TearDown.
    korvsim::clearDbFaults();

    // Held for read by a transaction: upgraded there.
    KvDbTransactionManager* tm = kvdbTransactionManager();
    tm->startTransaction();
    KvDbObject* o = nullptr;
    ASSERT_EQ(tm->getObject(o, probe, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(o->assertWriteEnabled(false, true), Korv::eOk);
    EXPECT_TRUE(o->isWriteEnabled());
    // Ends the hold on the object, which was opened through the transaction and so has no close of
    // its own.
    tm->endTransaction();
}

} // namespace
