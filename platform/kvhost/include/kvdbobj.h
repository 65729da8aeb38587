// Database objects: the root class with its open state, and dictionaries.
#pragma once

#include "korv.h"
#include "kvdbid.h"
#include "kvrx.h"

#include <string>
#include <utility>
#include <vector>

class KvDbDataList;
class KvDbDwgFiler;
class KvDbDxfFiler;
class KvDbIdMapping;
class KvDbObjectReactor;
struct resbuf;

// desc/isA and the two class-checked casts of a database class.
#define KVDB_DECLARE_MEMBERS(CLASS)                                                                \
    KVRX_DECLARE_MEMBERS(CLASS);                                                                   \
    static CLASS* cast(KvRxObject* obj);                                                           \
    static const CLASS* cast(const KvRxObject* obj)

// Defines them: the class is registered under its own name with its parent's name, the DXF name
// and the pseudo-constructor (null for abstract classes) the first time it is asked for, and
// looked up again only after the registered classes change.
#define KVDB_DEFINE_MEMBERS(CLASS, PARENT, DXF, MAKE)                                              \
    KvRxClass* CLASS::desc() {                                                                     \
        static KvRxClass* cls = nullptr;                                                           \
        static unsigned long seen = 0;                                                             \
        if (!cls || seen != kvrxClassGeneration()) {                                               \
            cls = kvrxFindClass(#CLASS);                                                           \
            if (!cls) {                                                                            \
                PARENT::desc();                                                                    \
                cls = newKvRxClass(#CLASS, #PARENT, MAKE, DXF);                                    \
                kvrxBuildClassHierarchy();                                                         \
            }                                                                                      \
            seen = kvrxClassGeneration();                                                          \
        }                                                                                          \
        return cls;                                                                                \
    }                                                                                              \
    KvRxClass* CLASS::isA() const {                                                                \
        return CLASS::desc();                                                                      \
    }                                                                                              \
    CLASS* CLASS::cast(KvRxObject* obj) {                                                          \
        return obj && obj->isKindOf(CLASS::desc()) ? static_cast<CLASS*>(obj) : nullptr;           \
    }                                                                                              \
    const CLASS* CLASS::cast(const KvRxObject* obj) {                                              \
        return obj && obj->isKindOf(CLASS::desc()) ? static_cast<const CLASS*>(obj) : nullptr;     \
    }

// Root of everything a drawing holds. A new object belongs to whoever made it and is open for
// write until it is added to a drawing; from then on the drawing owns it and it is reached through
// kvdbOpenObject and closed with close(). Reading a closed object or writing to one that is not
// open for write is a fault the stand-in records (korvsim::dbFaults); setters refuse with
// eNotOpenForWrite.
class KvDbObject : public KvRxObject {
public:
    KVDB_DECLARE_MEMBERS(KvDbObject);
    ~KvDbObject() override;
    KvDbObject(const KvDbObject&) = delete;
    KvDbObject& operator=(const KvDbObject&) = delete;

    KvDbObjectId objectId() const;
    KvDbObjectId ownerId() const;
    Korv::ErrorStatus setOwnerId(KvDbObjectId owner);
    // The drawing it belongs to, null before it is added.
    KvDbDatabase* database() const { return mDb; }
    bool isErased() const { return mErased; }
    bool isReadEnabled() const;
    bool isWriteEnabled() const;

    // Ends one open for read or the open for write. eWasAlreadyClosed when the object is not
    // open, eInvalidOpenState when only a transaction holds it, eNotInDatabase before it is added.
    Korv::ErrorStatus close();
    // Needs the object open for write. eWasErased when it is erased already, eWasNotErased when
    // unerasing one that is not.
    Korv::ErrorStatus erase(bool erasing = true);

    // Extended data, kept per application the drawing has registered (kds_regapp): for each
    // application (1001 . name) followed by its items, group codes 1000 to 1071. xData gives a
    // copy the caller frees with kds_relrb: the section of the named application (names compare
    // ignoring case), or every section for a null name; null when there is none.
    resbuf* xData(const char* regappName = nullptr) const;
    // Each (1001 . name) of the chain starts the new section of that application, replacing what
    // it had; a section without items removes the application's data. Needs the object open for
    // write. eInvalidInput for a chain that does not start with 1001 or holds another code,
    // eRegappIdNotFound for an application the drawing has not registered.
    Korv::ErrorStatus setXData(const resbuf* xdata);

    // The stand-in's entity data lists: each class appends its own items after its parent's.
    virtual void dataList(KvDbDataList& out) const;

    // Filing. The object's own part is its owner, as a soft pointer; a class files its parent's
    // part first and its own fields after it. Writing needs the object readable, reading needs
    // it open for write (eNotOpenForWrite). The result is the filer's status; eNullObjectPointer
    // without a filer. DXF filing of the host's part writes nothing and gives eOk.
    virtual Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const;
    virtual Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer);
    virtual Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const;
    virtual Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer);

    // The write check the modules' own objects make before a change, as the host makes it: an
    // object open for read once (or held for read by a transaction) is upgraded to write; with
    // autoUndo its state is recorded for undo (once per open, korvsim::undo); recordModified
    // sends modified to its reactors when it closes. eNotOpenForWrite (a recorded fault) when it
    // is not open, or open for read more than once.
    Korv::ErrorStatus assertWriteEnabled(bool autoUndo, bool recordModified);
    // True while undo restores the object (korvsim::undo).
    bool isUndoing() const { return mUndoing; }
    // True when the object was erased or unerased since it was opened.
    bool isEraseStatusToggled() const { return mEraseToggled; }

    // Transient reactors: told of changes until removed; not owned, not filed, not cloned.
    // Adding one twice keeps it once.
    void addReactor(KvDbObjectReactor* reactor);
    void removeReactor(KvDbObjectReactor* reactor);
    const std::vector<KvDbObjectReactor*>& reactors() const { return mReactors; }

    // Cloning (db_clone.cpp). The object is filed out with a deep-clone filer (type 6) or a
    // block-write clone filer (type 9) and read into a new object of its class, added to the
    // drawing of owner (deep clone) or the map's destination, owned by owner; the map gets the
    // pair, and every object it owns (hard ownership) is cloned along, owned by the clone; a
    // block write also brings what it points to (hard pointers). Ids in the clones are translated
    // afterwards by the database. An object already in the map gives eOk and a null clone; a
    // class without pseudo-constructor eNotApplicable. The clone is open for write.
    virtual Korv::ErrorStatus deepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& map,
                                        bool isPrimary = true) const;
    virtual Korv::ErrorStatus wblockClone(KvRxObject* owner, KvDbObject*& clone, KvDbIdMapping& map,
                                          bool isPrimary = true) const;

protected:
    KvDbObject();
    // Record a fault when the object may not be read, or written; the second gives
    // eNotOpenForWrite then.
    void assertReadEnabled() const;
    Korv::ErrorStatus assertWriteEnabled() const;
    // Called with the new state before erase() changes it: a status other than eOk refuses the
    // erase (or unerase) and is what erase() gives. Erasing a container erases what it owns.
    virtual Korv::ErrorStatus subErase(bool erasing);

private:
    friend struct KvDbAccess;
    KvDbDatabase* mDb = nullptr;
    uint32_t mHandle = 0;
    KvDbObjectId mOwner;
    bool mErased = false;
    int mReaders = 0;
    bool mWriter = false;
    int mTransMode = -1; // open mode under a transaction, -1 when no transaction holds it
    // For the current open: erased or unerased, state recorded for undo, written.
    bool mEraseToggled = false;
    bool mUndoRecorded = false;
    mutable bool mModified = false;
    bool mUndoing = false;
    std::vector<KvDbObjectReactor*> mReactors;
    // The extended-data sections of every application, in the order they were set.
    resbuf* mXData = nullptr;
};

// A transient reactor of database objects (KvDbObject::addReactor).
class KvDbObjectReactor : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvDbObjectReactor);
    // The object, open for write and written, is being closed (also while undo restores it).
    virtual void modified(const KvDbObject* obj);
    // The object was erased (erasing) or unerased.
    virtual void erased(const KvDbObject* obj, bool erasing);
    // Nothing holds the object open any more.
    virtual void objectClosed(KvDbObjectId id);
    // The object was cloned into newObj (deep clone or block-write clone).
    virtual void copied(const KvDbObject* obj, const KvDbObject* newObj);
    // The object leaves memory (its drawing is deleted); the reactor may delete itself.
    virtual void goodbye(const KvDbObject* obj);
};

// Opens an object of the current or any other live drawing. eNullObjectId for the null id,
// eUnknownHandle for an id whose object is gone, eWasErased for an erased object unless
// openErased, eWasOpenForWrite / eWasOpenForRead when the open states clash, eInvalidInput for a
// mode other than read or write.
Korv::ErrorStatus kvdbOpenObject(KvDbObject*& obj, KvDbObjectId id, KvDb::OpenMode mode,
                                 bool openErased = false);

// The same for a class: an object of another class is closed again, eNotThatKindOfClass.
template <typename T>
Korv::ErrorStatus kvdbOpenObject(T*& obj, KvDbObjectId id, KvDb::OpenMode mode,
                                 bool openErased = false) {
    obj = nullptr;
    KvDbObject* o = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(o, id, mode, openErased);
    if (es != Korv::eOk)
        return es;
    T* t = T::cast(o);
    if (!t) {
        o->close();
        return Korv::eNotThatKindOfClass;
    }
    obj = t;
    return Korv::eOk;
}

class KvDbDictionaryIterator;

// Named entries, each an object the dictionary owns. Names compare ignoring case and keep the
// case they were given; entries come in the order they were made. Erased objects count as absent.
class KvDbDictionary : public KvDbObject {
public:
    KVDB_DECLARE_MEMBERS(KvDbDictionary);
    KvDbDictionary();

    // eKeyNotFound when there is no such entry.
    Korv::ErrorStatus getAt(const char* key, KvDbObjectId& id) const;
    Korv::ErrorStatus getAt(const char* key, KvDbObject*& obj, KvDb::OpenMode mode) const;
    bool has(const char* key) const;
    bool has(KvDbObjectId id) const;
    // The entry's name as a malloc'd text the caller frees; eKeyNotFound when the id is not here.
    Korv::ErrorStatus nameAt(KvDbObjectId id, char*& name) const;
    // Files obj under key (the dictionary must be in a drawing and open for write; obj is added
    // to the drawing when it is not yet). An entry already under the key is replaced and its
    // object erased. eInvalidKey for an empty key, eAlreadyInDb when obj is owned elsewhere.
    Korv::ErrorStatus setAt(const char* key, KvDbObject* obj, KvDbObjectId& newId);
    // Takes the entry out (the object stays, without owner). eKeyNotFound when absent.
    Korv::ErrorStatus remove(const char* key);
    Korv::ErrorStatus remove(const char* key, KvDbObjectId& removedId);
    Korv::ErrorStatus remove(KvDbObjectId id);
    uint32_t numEntries() const;
    // Walks the entries as they are now. Adding or removing an entry while an iterator is in use
    // is a fault of the caller (as on the host, where it would walk freed entries): the iterator
    // goes on over the entries it started with and records the fault. The caller deletes it.
    KvDbDictionaryIterator* newIterator() const;

    void dataList(KvDbDataList& out) const override;

protected:
    Korv::ErrorStatus subErase(bool erasing) override;

private:
    friend class KvDbDictionaryIterator;
    std::vector<std::pair<std::string, KvDbObjectId>> live() const;
    std::vector<std::pair<std::string, KvDbObjectId>> mEntries;
    uint64_t mChanges = 0;
};

class KvDbDictionaryIterator {
public:
    const char* name() const;
    KvDbObjectId objectId() const;
    Korv::ErrorStatus getObject(KvDbObject*& obj, KvDb::OpenMode mode) const;
    bool done() const { return mPos >= mEntries.size(); }
    // Gives false when it went past the last entry.
    bool next();

private:
    friend class KvDbDictionary;
    KvDbDictionaryIterator(std::vector<std::pair<std::string, KvDbObjectId>> entries,
                           KvDbObjectId dictionary, uint64_t changes)
        : mEntries(std::move(entries)), mDictionary(dictionary), mChanges(changes) {}
    void checkUnchanged() const;
    std::vector<std::pair<std::string, KvDbObjectId>> mEntries;
    size_t mPos = 0;
    KvDbObjectId mDictionary;
    uint64_t mChanges;
};
