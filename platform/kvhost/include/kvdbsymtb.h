// Symbol tables and their records: blocks, layers and linetypes.
#pragma once

#include "kvdbobj.h"
#include "kvge.h"

class KvDbEntity;
class KvDbBlockTableRecordIterator;
class KvDbSymbolTableIterator;
class KvDbBlockTableIterator;
class KvDbLayerTableIterator;
class KvDbLinetypeTableIterator;

class KvDbSymbolTableRecord : public KvDbObject {
public:
    KVDB_DECLARE_MEMBERS(KvDbSymbolTableRecord);
    // A pointer to the record's own name, valid while the record is open.
    Korv::ErrorStatus getName(const char*& name) const;
    // eInvalidSymbolTableName for an empty name, eDuplicateKey when the table has that name.
    Korv::ErrorStatus setName(const char* name);

    void dataList(KvDbDataList& out) const override;

    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;

protected:
    KvDbSymbolTableRecord() = default;

private:
    friend struct KvDbAccess;
    std::string mName;
};

class KvDbBlockTableRecord : public KvDbSymbolTableRecord {
public:
    KVDB_DECLARE_MEMBERS(KvDbBlockTableRecord);
    KvDbBlockTableRecord();

    // Adds the entity to the record's drawing and to the record (which must be open for write);
    // the entity stays open for write and the caller closes it. eAlreadyInDb for an entity that
    // is in a drawing, eNotInDatabase when the record is not.
    Korv::ErrorStatus appendKvDbEntity(KvDbObjectId& id, KvDbEntity* ent);
    Korv::ErrorStatus appendKvDbEntity(KvDbEntity* ent);
    // Walks the record's entities; it keeps working after the record is closed. The caller
    // deletes it.
    Korv::ErrorStatus newIterator(KvDbBlockTableRecordIterator*& it, bool atBeginning = true,
                                  bool skipDeleted = true) const;
    bool isFromExternalReference() const;
    Korv::ErrorStatus setIsFromExternalReference(bool xref);
    // Model space or paper space.
    bool isLayout() const;
    KvGePoint3d origin() const;
    Korv::ErrorStatus setOrigin(const KvGePoint3d& origin);

    void dataList(KvDbDataList& out) const override;

    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;

protected:
    Korv::ErrorStatus subErase(bool erasing) override;

private:
    friend struct KvDbAccess;
    std::vector<KvDbObjectId> mEntities;
    bool mXref = false;
    KvGePoint3d mOrigin;
};

class KvDbLayerTableRecord : public KvDbSymbolTableRecord {
public:
    KVDB_DECLARE_MEMBERS(KvDbLayerTableRecord);
    KvDbLayerTableRecord();
    bool isLocked() const;
    Korv::ErrorStatus setIsLocked(bool locked);
    bool isFrozen() const;
    Korv::ErrorStatus setIsFrozen(bool frozen);
    bool isOff() const;
    Korv::ErrorStatus setIsOff(bool off);
    uint16_t colorIndex() const;
    Korv::ErrorStatus setColorIndex(uint16_t color);

    void dataList(KvDbDataList& out) const override;

    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;

private:
    friend struct KvDbAccess;
    bool mLocked = false;
    bool mFrozen = false;
    bool mOff = false;
    uint16_t mColor = 7;
};

class KvDbLinetypeTableRecord : public KvDbSymbolTableRecord {
public:
    KVDB_DECLARE_MEMBERS(KvDbLinetypeTableRecord);
    KvDbLinetypeTableRecord();
};

// A table of named records. Names compare ignoring case; erased records are found only when
// asked for.
class KvDbSymbolTable : public KvDbObject {
public:
    KVDB_DECLARE_MEMBERS(KvDbSymbolTable);
    // eKeyNotFound when there is no such record.
    Korv::ErrorStatus getAt(const char* name, KvDbObjectId& id, bool getErased = false) const;
    Korv::ErrorStatus getAt(const char* name, KvDbSymbolTableRecord*& rec, KvDb::OpenMode mode,
                            bool openErased = false) const;
    bool has(const char* name) const;
    bool has(KvDbObjectId id) const;
    // The table must be in a drawing and open for write; the record must have a name no record
    // of the table has (eDuplicateKey), be of the table's record class (eWrongObjectType) and not
    // be in a drawing yet (eAlreadyInDb). The record stays open for write.
    Korv::ErrorStatus add(KvDbObjectId& id, KvDbSymbolTableRecord* rec);
    Korv::ErrorStatus add(KvDbSymbolTableRecord* rec);
    // Walks the records in the order they were added. The caller deletes it.
    Korv::ErrorStatus newIterator(KvDbSymbolTableIterator*& it, bool atBeginning = true,
                                  bool skipDeleted = true) const;

    void dataList(KvDbDataList& out) const override;

protected:
    KvDbSymbolTable() = default;
    virtual KvRxClass* recordClass() const = 0;

private:
    friend struct KvDbAccess;
    friend class KvDbSymbolTableRecord;
    KvDbObjectId find(const char* name, bool getErased) const;
    std::vector<KvDbObjectId> mRecords;
};

class KvDbBlockTable : public KvDbSymbolTable {
public:
    KVDB_DECLARE_MEMBERS(KvDbBlockTable);
    KvDbBlockTable();
    using KvDbSymbolTable::getAt;
    using KvDbSymbolTable::newIterator;
    Korv::ErrorStatus getAt(const char* name, KvDbBlockTableRecord*& rec, KvDb::OpenMode mode,
                            bool openErased = false) const;
    Korv::ErrorStatus newIterator(KvDbBlockTableIterator*& it, bool atBeginning = true,
                                  bool skipDeleted = true) const;

protected:
    KvRxClass* recordClass() const override;
};

class KvDbLayerTable : public KvDbSymbolTable {
public:
    KVDB_DECLARE_MEMBERS(KvDbLayerTable);
    KvDbLayerTable();
    using KvDbSymbolTable::getAt;
    using KvDbSymbolTable::newIterator;
    Korv::ErrorStatus getAt(const char* name, KvDbLayerTableRecord*& rec, KvDb::OpenMode mode,
                            bool openErased = false) const;
    Korv::ErrorStatus newIterator(KvDbLayerTableIterator*& it, bool atBeginning = true,
                                  bool skipDeleted = true) const;

protected:
    KvRxClass* recordClass() const override;
};

class KvDbLinetypeTable : public KvDbSymbolTable {
public:
    KVDB_DECLARE_MEMBERS(KvDbLinetypeTable);
    KvDbLinetypeTable();
    using KvDbSymbolTable::getAt;
    using KvDbSymbolTable::newIterator;
    Korv::ErrorStatus getAt(const char* name, KvDbLinetypeTableRecord*& rec, KvDb::OpenMode mode,
                            bool openErased = false) const;
    Korv::ErrorStatus newIterator(KvDbLinetypeTableIterator*& it, bool atBeginning = true,
                                  bool skipDeleted = true) const;

protected:
    KvRxClass* recordClass() const override;
};

// Walks the ids of a table or a block record; works on the list as it is at each step.
class KvDbIdWalker {
public:
    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);

protected:
    KvDbIdWalker(KvDbObjectId container, bool atBeginning, bool skipDeleted);
    KvDbObjectId current() const;

private:
    const std::vector<KvDbObjectId>* list() const;
    void skip(bool forward, bool skipDeleted);
    KvDbObjectId mContainer;
    long mPos = 0;
};

class KvDbSymbolTableIterator : public KvDbIdWalker {
public:
    virtual ~KvDbSymbolTableIterator() = default;
    // eInvalidIndex when the walk is done.
    Korv::ErrorStatus getRecordId(KvDbObjectId& id) const;
    Korv::ErrorStatus getRecord(KvDbSymbolTableRecord*& rec, KvDb::OpenMode mode,
                                bool openErased = false) const;

protected:
    friend class KvDbSymbolTable;
    using KvDbIdWalker::KvDbIdWalker;
};

class KvDbBlockTableIterator : public KvDbSymbolTableIterator {
public:
    using KvDbSymbolTableIterator::getRecord;
    Korv::ErrorStatus getRecord(KvDbBlockTableRecord*& rec, KvDb::OpenMode mode,
                                bool openErased = false) const;

private:
    friend class KvDbBlockTable;
    using KvDbSymbolTableIterator::KvDbSymbolTableIterator;
};

class KvDbLayerTableIterator : public KvDbSymbolTableIterator {
public:
    using KvDbSymbolTableIterator::getRecord;
    Korv::ErrorStatus getRecord(KvDbLayerTableRecord*& rec, KvDb::OpenMode mode,
                                bool openErased = false) const;

private:
    friend class KvDbLayerTable;
    using KvDbSymbolTableIterator::KvDbSymbolTableIterator;
};

class KvDbLinetypeTableIterator : public KvDbSymbolTableIterator {
public:
    using KvDbSymbolTableIterator::getRecord;
    Korv::ErrorStatus getRecord(KvDbLinetypeTableRecord*& rec, KvDb::OpenMode mode,
                                bool openErased = false) const;

private:
    friend class KvDbLinetypeTable;
    using KvDbSymbolTableIterator::KvDbSymbolTableIterator;
};

class KvDbBlockTableRecordIterator : public KvDbIdWalker {
public:
    // eInvalidIndex when the walk is done.
    Korv::ErrorStatus getEntityId(KvDbObjectId& id) const;
    Korv::ErrorStatus getEntity(KvDbEntity*& ent, KvDb::OpenMode mode,
                                bool openErased = false) const;

private:
    friend class KvDbBlockTableRecord;
    using KvDbIdWalker::KvDbIdWalker;
};
