// What the drawing database's sources share: the object table of a drawing, access to the
// objects' private state, entity data lists and the fault record.
#pragma once

#include "kvdb.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct KvDbDatabase::Objects {
    std::vector<std::unique_ptr<KvDbObject>> byHandle; // index = handle; 0 unused
    uint32_t next = 0x20;
    KvDbObjectId blockTable, layerTable, linetypeTable, nod, groupDict;
    KvDbObjectId modelSpace, paperSpace, layer0, ltByLayer, ltByBlock, ltContinuous;
    // Main entities added to model or paper space, in the order they were made.
    std::vector<KvDbObjectId> made;
    // Applications registered for extended data, upper case.
    std::vector<std::string> regapps;
};

// The friend of the database classes: everything the stand-in reaches behind the public calls.
struct KvDbAccess {
    static KvDbObjectId makeId(const KvDbDatabase* db, uint32_t handle) {
        return KvDbObjectId(db->serial(), handle);
    }
    static uint32_t dwgOf(KvDbObjectId id) { return id.mDwg; }
    // The live drawing of the id, or null.
    static KvDbDatabase* database(KvDbObjectId id);
    // The object the id names, or null (null id, drawing gone, no such handle).
    static KvDbObject* object(KvDbObjectId id);
    template <typename T> static T* objectAs(KvDbObjectId id) { return T::cast(object(id)); }
    static KvDbDatabase::Objects& objects(const KvDbDatabase* db) { return *db->mObjects; }

    // Adds an object to the drawing under the next handle (or the given one), owned by owner;
    // it is open for write afterwards. Polylines get their end marker.
    static KvDbObjectId add(KvDbDatabase* db, KvDbObject* obj, KvDbObjectId owner,
                            uint32_t handle = 0);
    // Opens or closes without the checks of kvdbOpenObject's id resolution.
    static Korv::ErrorStatus open(KvDbObject* obj, KvDb::OpenMode mode, bool openErased);
    static void setErased(KvDbObject* obj, bool erased);
    static void setOwner(KvDbObject* obj, KvDbObjectId owner) { obj->mOwner = owner; }
    static KvDbObjectId owner(const KvDbObject* obj) { return obj->mOwner; }
    static bool erased(const KvDbObject* obj) { return obj->mErased; }
    static bool isOpen(const KvDbObject* obj) {
        return obj->mReaders > 0 || obj->mWriter || obj->mTransMode >= 0;
    }
    static bool isOpenForWrite(const KvDbObject* obj) {
        return obj->mWriter || obj->mTransMode == 1;
    }
    static int readers(const KvDbObject* obj) { return obj->mReaders; }
    static bool writer(const KvDbObject* obj) { return obj->mWriter; }
    static int& transMode(KvDbObject* obj) { return obj->mTransMode; }

    // The ids a container walks: table records, block entities or polyline vertices.
    static const std::vector<KvDbObjectId>* idList(KvDbObjectId container);
    // A symbol table record's name ("" when the id names none).
    static std::string recordName(KvDbObjectId record);
    static const std::string& recordName(const KvDbSymbolTableRecord* rec) { return rec->mName; }
    static std::vector<KvDbObjectId>& entities(KvDbBlockTableRecord* rec) { return rec->mEntities; }
    static std::vector<KvDbObjectId>& records(KvDbSymbolTable* table) { return table->mRecords; }
    static std::vector<KvDbObjectId>& vertices(KvDbVertexPolyline* pl) { return pl->mVertices; }
    static KvDbObjectId seqEnd(const KvDbVertexPolyline* pl) { return pl->mSeqEnd; }
    static KvDbObjectId& layerOf(KvDbEntity* ent) { return ent->mLayer; }
    static KvDbObjectId& linetypeOf(KvDbEntity* ent) { return ent->mLinetype; }
    static uint16_t& colorOf(KvDbEntity* ent) { return ent->mColor; }
    static KvDb::Visibility& visibilityOf(KvDbEntity* ent) { return ent->mVisibility; }
    static double elevationOf(const KvDb2dPolyline* pl) { return pl->mElevation; }
    static KvGeVector3d normalOf(const KvDb2dPolyline* pl) { return pl->mNormal; }
    static bool lockedOf(const KvDbLayerTableRecord* rec) { return rec->mLocked; }
    static KvGePoint3d originOf(const KvDbBlockTableRecord* rec) { return rec->mOrigin; }
    // The block record an entity (or a vertex, through its polyline) lies in.
    static KvDbObjectId blockOf(KvDbObjectId entity);
    // Undo and reactors (db_undo.cpp): the erase state recorded before erase() toggles it;
    // erased sent to the reactors; a write open closing (modified sent when written); an open
    // ended (the per-open flags cleared once nothing holds the object).
    static void recordUndoErase(KvDbObject* obj);
    static void notifyErased(KvDbObject* obj, bool erasing);
    static void closing(KvDbObject* obj);
    static void closed(KvDbObject* obj);
    static void notifyCopied(const KvDbObject* obj, const KvDbObject* clone);
    static void setUndoing(KvDbObject* obj, bool undoing) { obj->mUndoing = undoing; }
    // The extended data an object keeps (read without the open checks).
    static const resbuf* xdataOf(const KvDbObject* obj) { return obj->mXData; }
};

// Appends the items of an entity data list.
class KvDbDataList {
public:
    KvDbDataList() = default;
    ~KvDbDataList();
    KvDbDataList(const KvDbDataList&) = delete;
    KvDbDataList& operator=(const KvDbDataList&) = delete;

    void name(int code, KvDbObjectId id);
    void text(int code, const std::string& s);
    void point(int code, const KvGePoint3d& p);
    void vector(int code, const KvGeVector3d& v) { point(code, v.asPoint()); }
    void real(int code, double v);
    void i16(int code, int v);
    void i32(int code, int32_t v);
    // Hands the chain over; the list is empty afterwards.
    resbuf* release();

private:
    resbuf* append(int code);
    resbuf* mHead = nullptr;
    resbuf** mTail = &mHead;
};

namespace kvdb_detail {

// Records a fault of the caller (a read of a closed object, a write to one not open for write,
// a close too many).
void fault(const KvDbObject* obj, const std::string& what);
std::vector<std::string>& faults();
// Every live drawing by serial.
std::map<uint32_t, KvDbDatabase*>& drawings();
// "KvDbLine 2A"
std::string describe(const KvDbObject* obj);
// The objects of every live drawing that are open or held by a transaction.
std::vector<std::string> openObjects();
// Makes the current drawing a new, empty one.
void newCurrentDrawing();
// Registers every database class with the runtime.
void registerClasses();

// The value checks of the setters: each stores the value in the member, or gives eInvalidInput.
// A unit vector stores the direction of a non-zero vector; a positive value is above 0.
Korv::ErrorStatus storeUnit(const KvGeVector3d& value, KvGeVector3d& member);
Korv::ErrorStatus storePositive(double value, double& member);
// eInvalidInput for a value that is not finite (a width: or below 0).
Korv::ErrorStatus storeFinite(const KvGePoint3d& value, KvGePoint3d& member);
Korv::ErrorStatus storeFinite(double value, double& member);
Korv::ErrorStatus storeWidth(double value, double& member);
template <typename T> Korv::ErrorStatus store(const T& value, T& member) {
    member = value;
    return Korv::eOk;
}

} // namespace kvdb_detail

// A getter that reads a member, and a setter that stores its value through a check of
// kvdb_detail (store, unchecked, unless given) once the object is open for write.
#define KVDB_GET(CLASS, TYPE, NAME, MEMBER)                                                        \
    TYPE CLASS::NAME() const {                                                                     \
        assertReadEnabled();                                                                       \
        return MEMBER;                                                                             \
    }
#define KVDB_SET_BY(CLASS, TYPE, NAME, MEMBER, STORE)                                              \
    Korv::ErrorStatus CLASS::NAME(TYPE value) {                                                    \
        if (Korv::ErrorStatus es = assertWriteEnabled())                                           \
            return es;                                                                             \
        return kvdb_detail::STORE(value, MEMBER);                                                  \
    }
#define KVDB_SET(CLASS, TYPE, NAME, MEMBER) KVDB_SET_BY(CLASS, TYPE, NAME, MEMBER, store)
// The entity system of an entity that keeps its normal in MEMBER.
#define KVDB_ECS_NORMAL(CLASS, MEMBER)                                                             \
    bool CLASS::ecsNormal(KvGeVector3d& normal) const {                                            \
        normal = MEMBER;                                                                           \
        return true;                                                                               \
    }

// The desc/isA/cast of a stand-in class: no DXF name and no constructor.
#define KVDB_DEFINE_ABSTRACT(CLASS, PARENT) KVDB_DEFINE_MEMBERS(CLASS, PARENT, nullptr, nullptr)
// A concrete class with its DXF name and a pseudo-constructor.
#define KVDB_DEFINE_CONCRETE(CLASS, PARENT, DXF)                                                   \
    KVDB_DEFINE_MEMBERS(                                                                           \
        CLASS, PARENT, DXF, +[]() -> KvRxObject* { return new CLASS; })
