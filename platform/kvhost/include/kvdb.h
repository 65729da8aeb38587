// The host's drawing database: drawings, object ids and entity names, objects with their open
// state, symbol tables, dictionaries, groups, transactions and entities.
#pragma once

#include "kds.h"
#include "kvdbent.h"
#include "kvdbfiler.h"
#include "kvdbgroup.h"
#include "kvdbid.h"
#include "kvdbidmap.h"
#include "kvdbobj.h"
#include "kvdbsymtb.h"
#include "kvdbtrans.h"

#include <memory>

// A drawing. A new one holds the block table with "*MODEL_SPACE" and "*PAPER_SPACE", the layer
// table with layer "0", the linetype table with "BYBLOCK", "BYLAYER" and "CONTINUOUS", the
// named-object dictionary and in it the group dictionary under "KV_GROUP". Built-in objects take
// the handles below 20 (hex); the first object made in a new drawing gets handle 20.
class KvDbDatabase : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvDbDatabase);
    KvDbDatabase();
    ~KvDbDatabase() override;
    KvDbDatabase(const KvDbDatabase&) = delete;
    KvDbDatabase& operator=(const KvDbDatabase&) = delete;

    KvDbObjectId blockTableId() const;
    KvDbObjectId layerTableId() const;
    KvDbObjectId linetypeTableId() const;
    KvDbObjectId namedObjectsDictionaryId() const;
    KvDbObjectId groupDictionaryId() const;
    // Model space, or paper space when TILEMODE is 0 and CVPORT is 1.
    KvDbObjectId currentSpaceId() const;
    // The layer named by CLAYER, or layer "0" when there is none of that name.
    KvDbObjectId clayer() const;

    Korv::ErrorStatus getBlockTable(KvDbBlockTable*& table, KvDb::OpenMode mode);
    Korv::ErrorStatus getLayerTable(KvDbLayerTable*& table, KvDb::OpenMode mode);
    Korv::ErrorStatus getLinetypeTable(KvDbLinetypeTable*& table, KvDb::OpenMode mode);
    Korv::ErrorStatus getSymbolTable(KvDbBlockTable*& table, KvDb::OpenMode mode) {
        return getBlockTable(table, mode);
    }
    Korv::ErrorStatus getSymbolTable(KvDbLayerTable*& table, KvDb::OpenMode mode) {
        return getLayerTable(table, mode);
    }
    Korv::ErrorStatus getSymbolTable(KvDbLinetypeTable*& table, KvDb::OpenMode mode) {
        return getLinetypeTable(table, mode);
    }
    Korv::ErrorStatus getNamedObjectsDictionary(KvDbDictionary*& dict, KvDb::OpenMode mode);
    Korv::ErrorStatus getGroupDictionary(KvDbDictionary*& dict, KvDb::OpenMode mode);

    // Adds an object without owner; it stays open for write. eAlreadyInDb for an object that is
    // in a drawing.
    Korv::ErrorStatus addKvDbObject(KvDbObjectId& id, KvDbObject* obj);
    // The ids of every object the drawing holds, erased ones too, in handle order.
    KvDbObjectIdArray objectIds() const;

    KvDbTransactionManager* transactionManager() const { return mTrans.get(); }

    // Cloning (db_clone.cpp). deepCloneObjects clones the objects of this drawing, with what they
    // own, into this drawing under owner (entities are appended to an owning block record) and,
    // unless deferXlation, translates the ids in the clones through the map (filer type 4).
    // wblockCloneObjects does the same into owner's drawing, which may be another, bringing the
    // records and objects the clones point to (records the destination has by name are mapped
    // to its own). eWrongDatabase for an object of another drawing, eNullObjectId for a null
    // owner, eInvalidInput for a duplicate-record rule other than kDrcIgnore or kDrcNotApplicable.
    Korv::ErrorStatus deepCloneObjects(const KvDbObjectIdArray& ids, KvDbObjectId owner,
                                       KvDbIdMapping& map, bool deferXlation = false);
    Korv::ErrorStatus wblockCloneObjects(const KvDbObjectIdArray& ids, KvDbObjectId owner,
                                         KvDbIdMapping& map, KvDb::DuplicateRecordCloning drc,
                                         bool deferXlation = false);
    // Translates the ids in every clone of the map (after a deferred clone).
    Korv::ErrorStatus translateIds(KvDbIdMapping& map);
    // Block write into a new drawing, which the caller deletes: of the entities with a base
    // point, of a block's entities, or of the whole drawing (model space and the named objects).
    // Each tells the editor reactors beginWblock (the form of the same arguments) before and
    // endWblock after, in context kDcWblock. On failure out is null.
    Korv::ErrorStatus wblock(KvDbDatabase*& out, const KvDbObjectIdArray& ids,
                             const KvGePoint3d& basePoint);
    Korv::ErrorStatus wblock(KvDbDatabase*& out, KvDbObjectId blockId);
    Korv::ErrorStatus wblock(KvDbDatabase*& out);
    // Brings the live model-space entities of another drawing into this one: in context
    // kDcInsert into a new block record of that name (eDuplicateKey when the name is taken,
    // eInvalidSymbolTableName for an empty one), or in context kDcInsertCopy into model space.
    // eInvalidInput for a null source or this drawing itself. The editor reactors hear
    // beginDeepCloneXlation and endDeepClone; the source stays the caller's.
    Korv::ErrorStatus insert(KvDbObjectId& blockId, const char* blockName, KvDbDatabase* from);
    Korv::ErrorStatus insert(KvDbDatabase* from);

    // The drawing's number in the entity names of its objects.
    uint32_t serial() const { return mSerial; }

    // The stand-in's table of the drawing's objects.
    struct Objects;

private:
    friend struct KvDbAccess;
    uint32_t mSerial;
    std::unique_ptr<Objects> mObjects;
    std::unique_ptr<KvDbTransactionManager> mTrans;
};

// The current drawing (korvsim::newDrawing replaces it); null while no drawing is open
// (korvsim::setDrawingOpen).
KvDbDatabase* kvdbCurDwg();
// The current drawing's transaction manager, null without a drawing.
KvDbTransactionManager* kvdbTransactionManager();

// Entity names (two longs, the editor's names of database objects) and object ids, both ways.
// eInvalidAdsName for a name that names no object of a live drawing; eNullObjectId for the null
// id and eUnknownHandle for an id whose object is gone.
Korv::ErrorStatus kvdbGetObjectId(KvDbObjectId& id, const kds_name name);
Korv::ErrorStatus kvdbGetKdsName(kds_name& name, KvDbObjectId id);
