// Bx_Util: entity walks over the block records of the drawing.
#include "bx_util.h"

#include "bx_assert.h"
#include "bx_entity_filter.h"
#include "bx_message.h"
#include "bx_typed_lists.h"
#include "kvdb.h"
#include "xmf.h"

#include <cstring>
#include <memory>

// Non-zero makes walkRecord read entities through a transaction instead of opening and closing
// each one. The flag is global and stays set until somebody clears it.
int useTransaction = 0;
KvDbObjectIdBx_GdlistNonvirtual* Bx_Util::mpAllInserts = nullptr;

namespace {

// Block records the current walk has queued already.
KvDbObjectIdArray visitedBlocks(0, 8);

void databaseError() {
    Bx_Msg::error(xmf_get_message(4, 175, nullptr));
}

// State of one walk, passed by reference through the recursion into nested blocks, so that ids and
// allVisible add up over all levels.
struct Walk {
    KvDbObjectIdBx_GdlistNonvirtual& ids;
    int topLevelOnly;
    int visibleOnly;
    // Starts at 1 and drops to 0 once the visibility test leaves out an entity. Entities already
    // refused by the top-level test or the filter do not affect it.
    int allVisible;
    int stopAtFirst;
    // Length of ids before the walk. The list may arrive with entries, and found() must not take
    // those for a hit.
    int idsBefore;
    // Null when not wanted; otherwise it grows together with ids, one entry for each id added.
    KvDbIntArray* visibilities;
    const resbuf* filter;

    bool found() const { return ids.entries() > idsBefore; }
};

int walkBlockRecords(Walk& walk, const char* blockName);

// Queues the block definition of a reference the walk has not met yet.
void queueBlock(const KvDbEntity* ent, Bx_StrBx_GdlistNonvirtual& pending) {
    const auto* ref = KvDbBlockReference::cast(ent);
    if (!ref)
        return;
    KvDbObjectId block = ref->blockTableRecord();
    if (block.isNull() || visitedBlocks.contains(block))
        return;
    // Marked before the block is opened, so further references to it, including those met deeper
    // in the recursion, do not queue it again.
    visitedBlocks.append(block);
    KvDbObject* obj = nullptr;
    if (Bx_Util::openObject(obj, block, KvDb::kForRead) != Korv::eOk)
        return;
    const char* name = nullptr;
    if (auto* rec = KvDbBlockTableRecord::cast(obj); rec && rec->getName(name) == Korv::eOk)
        pending.append(Bx_Str(name));
    Bx_Util::closeObject(obj);
}

// 1 when the entity lies in model or paper space, 0 when it lies elsewhere, -1 when its owner
// cannot be read.
int topLevel(const KvDbEntity* ent) {
    KvDbObject* obj = nullptr;
    if (Bx_Util::openObject(obj, ent->blockId(), KvDb::kForRead) != Korv::eOk)
        return -1;
    const char* name = nullptr;
    auto* rec = KvDbBlockTableRecord::cast(obj);
    // Stays -1 when the owner is not a block record or its name cannot be read, which the caller
    // reports, unlike a plain 0 for an entity inside some other block.
    int answer = -1;
    if (rec && rec->getName(name) == Korv::eOk)
        answer = std::strcmp(name, "*MODEL_SPACE") == 0 || std::strcmp(name, "*PAPER_SPACE") == 0;
    Bx_Util::closeObject(obj);
    return answer;
}

// The entities of one record, which the walk closes. False when the record loop must end.
bool walkRecord(Walk& walk, KvDbBlockTableRecord* rec, bool named,
                Bx_StrBx_GdlistNonvirtual& pending, int& result) {
    // External references are passed over without an error: the record is closed and true lets the
    // loop go on with the next one.
    if (rec->isFromExternalReference()) {
        rec->close();
        return true;
    }
    KvDbBlockTableRecordIterator* raw = nullptr;
    if (rec->newIterator(raw, true, true) != Korv::eOk) {
        rec->close();
        result = 0;
        return false;
    }
    std::unique_ptr<KvDbBlockTableRecordIterator> it(raw);
    it->start(true, true);
    // The record is closed once the iterator has been started; each exit of this function must
    // leave it closed, since callers do not close it.
    rec->close();

    KvDbTransactionManager* tm = nullptr;
    KvDbTransaction* trans = nullptr;
    if (useTransaction) {
        tm = kvdbTransactionManager();
        trans = tm ? tm->startTransaction() : nullptr;
        // If no transaction could be started and the assertion returns, trans is null and the loop
        // below opens the entities directly.
        BX_ASSERT(trans != nullptr);
    }
    for (; !it->done(); it->step(true, true)) {
        KvDbEntity* ent = nullptr;
        Korv::ErrorStatus es;
        // Objects fetched through the transaction are released by endTransaction and must not be
        // closed one by one; those from getEntity must be.
        if (trans) {
            KvDbObjectId id;
            KvDbObject* obj = nullptr;
            es = it->getEntityId(id);
            if (es == Korv::eOk)
                es = trans->getObject(obj, id, KvDb::kForRead);
            // A successful fetch of something other than an entity is turned into an error, so ent
            // is valid whenever es is eOk.
            if (es == Korv::eOk && !(ent = KvDbEntity::cast(obj)))
                es = Korv::eNotAnEntity;
        } else {
            es = it->getEntity(ent, KvDb::kForRead);
        }
        // Leaves the loop instead of returning, so that the transaction is still ended. The
        // function then returns true, and a walk over all records goes on with result at 0.
        if (es != Korv::eOk) {
            result = 0;
            break;
        }
        // Definitions are queued only when a walk starts from a name; a walk over the whole block
        // table meets them as records anyway. This comes before the tests below, so a reference
        // left out by filter or visibility still has its definition walked.
        if (named && !walk.topLevelOnly)
            queueBlock(ent, pending);
        bool keep = true;
        if (walk.topLevelOnly) {
            const int top = topLevel(ent);
            if (top < 0)
                databaseError();
            keep = top == 1;
        }
        // The filter tests the entity's own data: no application name.
        if (keep && walk.filter && !matchFilterOnObject(ent, walk.filter, nullptr))
            keep = false;
        // Tested last, so allVisible speaks only of entities that passed the other conditions.
        if (keep && walk.visibleOnly && !Bx_Util::visibleOnGraphicsScreen(ent)) {
            walk.allVisible = 0;
            keep = false;
        }
        if (keep) {
            walk.ids.append(ent->objectId());
            if (walk.visibilities)
                walk.visibilities->append(static_cast<int>(ent->visibility()));
        }
        if (!trans)
            ent->close();
        // Checked after the close, so the entity that ends the walk is not left open.
        if (walk.stopAtFirst && walk.found())
            break;
    }
    if (trans)
        tm->endTransaction();
    return true;
}

int walkBlockRecords(Walk& walk, const char* blockName) {
    int result = 1;
    // Each recursion level has its own queue, while visitedBlocks is shared by them all.
    Bx_StrBx_GdlistNonvirtual pending;
    KvDbDatabase* db = kvdbCurDwg();
    KvDbBlockTable* table = nullptr;
    if (!db || db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) {
        databaseError();
        return 0;
    }
    KvDbBlockTableIterator* raw = nullptr;
    if (table->newIterator(raw, true, true) != Korv::eOk) {
        table->close();
        databaseError();
        return 0;
    }
    std::unique_ptr<KvDbBlockTableIterator> it(raw);
    if (blockName) {
        KvDbBlockTableRecord* rec = nullptr;
        const Korv::ErrorStatus es = table->getAt(blockName, rec, KvDb::kForRead);
        if (es == Korv::eOk)
            walkRecord(walk, rec, true, pending, result);
        else if (es != Korv::eWasErased)
            result = 0;
    } else {
        for (; !it->done() && !(walk.stopAtFirst && walk.found()); it->step(true, true)) {
            KvDbBlockTableRecord* rec = nullptr;
            const Korv::ErrorStatus es = it->getRecord(rec, KvDb::kForRead);
            // An erased record is no failure in either branch: it adds nothing and leaves result
            // at 1.
            if (es == Korv::eWasErased)
                continue;
            if (es != Korv::eOk) {
                result = 0;
                break;
            }
            if (!walkRecord(walk, rec, false, pending, result))
                break;
        }
    }
    // The iterator came from the table, so it is destroyed before the table is closed. Both are
    // gone before the recursion below opens the table again.
    it.reset();
    table->close();

    // Nested definitions, each walked once however often it is referenced.
    Bx_StrBx_GdlistNonvirtualIterator next(pending);
    while (Bx_Str* name = next()) {
        if (walk.stopAtFirst && walk.found())
            break;
        // A failing definition marks the whole walk as failed, but the remaining names are still
        // walked.
        if (!walkBlockRecords(walk, name->data()))
            result = 0;
    }
    if (!result)
        databaseError();
    return result;
}

// Empties the visited blocks and runs the walk. stopAtFirst (in and out) stops at the first
// collected entity and is 0 afterwards when one was found.
int walkEntities(KvDbObjectIdBx_GdlistNonvirtual& ids, int topLevelOnly, int visibleOnly,
                 int& allVisible, int& stopAtFirst, KvDbIntArray* visibilities,
                 const char* blockName, const resbuf* filter) {
    // The list outlives a walk; without this, blocks visited by an earlier call would be skipped
    // in this one.
    visitedBlocks.removeAll();
    // The values follow the field order of Walk: the literal 1 is allVisible and ids.entries() is
    // idsBefore.
    Walk walk{ids, topLevelOnly, visibleOnly, 1, stopAtFirst, ids.entries(), visibilities, filter};
    const int result = walkBlockRecords(walk, blockName);
    allVisible = walk.allVisible;
    if (stopAtFirst && walk.found())
        stopAtFirst = 0;
    return result;
}

// Stops at the first hit, since one entity settles the answer. A failed walk gives 0, so an
// unknown block name is reported as not empty.
int isEmpty(const char* blockName, int visibleOnly) {
    KvDbObjectIdBx_GdlistNonvirtual ids;
    int allVisible = 1;
    int stopAtFirst = 1;
    const int result =
        walkEntities(ids, 0, visibleOnly, allVisible, stopAtFirst, nullptr, blockName, nullptr);
    return result && ids.isEmpty() ? 1 : 0;
}

} // namespace

// A null block name makes the walk cover all records of the block table.
int Bx_Util::isDataBaseEmpty() {
    return isEmpty(nullptr, 0);
}

int Bx_Util::isBlockEmpty(const char* blockName, int visibleOnly) {
    return isEmpty(blockName, visibleOnly);
}

int Bx_Util::getAllObjIdsInDataBase(KvDbObjectIdBx_GdlistNonvirtual& ids, int topLevelOnly,
                                    const resbuf* filter) {
    int allVisible = 1;
    int stopAtFirst = 0;
    return walkEntities(ids, topLevelOnly, 0, allVisible, stopAtFirst, nullptr, nullptr, filter);
}

// For callers that do not need to know whether something was left out; the flag ends in a local
// variable.
int Bx_Util::getAllObjIdsInBlock(KvDbObjectIdBx_GdlistNonvirtual& ids, const char* blockName,
                                 int visibleOnly, int topLevelOnly, const resbuf* filter) {
    int allVisible = 1;
    return getAllObjIdsInBlock(ids, blockName, visibleOnly, topLevelOnly, allVisible, filter);
}

int Bx_Util::getAllObjIdsInBlock(KvDbObjectIdBx_GdlistNonvirtual& ids, const char* blockName,
                                 int visibleOnly, int topLevelOnly, int& allVisible,
                                 const resbuf* filter) {
    int stopAtFirst = 0;
    return walkEntities(ids, topLevelOnly, visibleOnly, allVisible, stopAtFirst, nullptr, blockName,
                        filter);
}

// Visible-only is off on purpose of the result: hidden entities are listed too, and their state is
// found at the same index in visibilities.
int Bx_Util::getTopLevelObjsAndVisibility(KvDbObjectIdBx_GdlistNonvirtual& ids,
                                          const char* blockName, KvDbIntArray& visibilities,
                                          const resbuf* filter) {
    int allVisible = 1;
    int stopAtFirst = 0;
    return walkEntities(ids, 1, 0, allVisible, stopAtFirst, &visibilities, blockName, filter);
}
