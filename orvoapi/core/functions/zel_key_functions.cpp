// The object-key functions written out by hand, and the module's own answers of the object-key
// family for its solid and geometry keys.
#include "kvdbfiler.h"
#include "kvmegeom.h"
#include "kvmegeomkinds.h"
#include "zel_functable.h"
#include "zel_rxclass.h"
#include "zel_solid_key_ref.h"
#include "zel_util.h"

#include <cstdlib>
#include <memory>
#include <new>

ZEL_KEY_FUNCTIONS(ZEL_OWN_FN_TWIN)

namespace {

using zel_rx::Match;

// Each result of match other than kNone counts as a solid key, not just an exact class hit.
// solidRef relies on this and then checks the implementation object itself.
bool isSolidKey(const ZelObjectKey* key) {
    return zel_rx::match(key, ZelSolidKey::desc()) != Match::kNone;
}
bool isGeomKey(const ZelObjectKey* key) {
    return zel_rx::match(key, ZelGeomKey::desc()) != Match::kNone;
}

// The filers that file a key's class name: drawing file, copy, page, deep clone, block-write
// clone.
bool filesClassName(KvDb::FilerType type) {
    // The list decides the record's shape on both sides. For these types zelWriteKey puts the
    // class name first and zelReadKey makes a new key from it. For the rest the name is left out
    // and the reader needs a key that already exists. Writer and reader must both ask this
    // function, or they would disagree on how many strings precede the data.
    switch (type) {
    case KvDb::kFileFiler:
    case KvDb::kCopyFiler:
    case KvDb::kPageFiler:
    case KvDb::kDeepCloneFiler:
    case KvDb::kWblockCloneFiler:
        return true;
    default:
        return false;
    }
}

// Texts the filer hands out, freed with free().
struct FiledText {
    // Starts null, so a read that fails before filling it leaves the destructor a harmless
    // free(nullptr).
    char* text = nullptr;
    ~FiledText() { std::free(text); }
};

// A new key of the class, without application or implementation; null when the class is no
// concrete key class.
ZelObjectKey* newKeyOf(const KvRxClass* cls) {
    // The class is tested before create(), so a name read from a drawing cannot cause an object of
    // some unrelated class to be constructed.
    if (!cls || !cls->isDerivedFrom(ZelObjectKey::desc()))
        return nullptr;
    KvRxObject* made = cls->create();
    ZelObjectKey* key = ZelObjectKey::cast(made);
    // The order matters: when nothing was made, key is null and made->isA() is not reached. An
    // object that is no key, or has no class, is deleted here, so the caller receives either a
    // usable key or null.
    if (!key || !made->isA()) {
        delete made;
        return nullptr;
    }
    return key;
}

// Whether the module's own answer can write the key's implementation data.
bool writesOwnData(const ZelObjectKey* key) {
    // zelWriteKey asks this before writing its first string. It must accept exactly the keys
    // writeOwnData can handle, or the names would be filed with no data behind them.
    return zel_key_answers::solidRef(key) || zel_key_answers::geomRef(key);
}

// The module's own answers of zelWriteKey and zelReadKey.
Zel::Status writeOwnData(Zel::Status routed, KvDbDwgFiler* filer, ZelObjectKey* key) {
    // route calls this only after the lookup or the implementation answered eNoImplementation or
    // eNotHandled. That status goes back unchanged when the key holds neither kind of reference.
    if (ZelSolidKeyRef* ref = zel_key_answers::solidRef(key))
        return ref->dwgOut(filer);
    if (KvRfGeom* geom = zel_key_answers::geomRef(key))
        return static_cast<Zel::Status>(KvRfGeom::dwgOutFields(filer, nullptr, geom));
    return routed;
}

// key is the caller's, as an implementation of zelReadKey receives it.
Zel::Status readOwnData(Zel::Status routed, KvDbDwgFiler* filer, ZelObjectKey*& key) {
    // Only the module's own keys carry its data; any other key's data is its owner's.
    if (key->appId() != ZelUtil::OrvoApiId)
        return routed;
    // A solid key that already holds a reference is read in place, so its implementation object
    // keeps its address. Only a key without one gets a new object.
    if (isSolidKey(key)) {
        if (ZelSolidKeyRef* held = zel_key_answers::solidRef(key))
            return held->dwgIn(filer);
        // Something other than a ZelSolidKeyRef is attached here, so it is neither overwritten nor
        // read into.
        if (key->imp())
            return routed;
        // The new reference stays with the unique_ptr until dwgIn succeeds. A failed read
        // therefore frees it and leaves the key without an implementation object instead of with a
        // half-read one.
        std::unique_ptr<ZelSolidKeyRef> ref(new (std::nothrow) ZelSolidKeyRef);
        if (!ref)
            return Zel::eOutOfMemory;
        const Zel::Status status = ref->dwgIn(filer);
        if (status != Zel::eOk)
            return status;
        key->setImp(ref.release());
        return Zel::eOk;
    }
    if (isGeomKey(key)) {
        // A reference held (a key refiled for id translation) is replaced by the one read.
        KvRfGeom* held = zel_key_answers::geomRef(key);
        // An implementation object that is no KvRfGeom belongs to someone else and is kept, as in
        // the solid case.
        if (key->imp() && !held)
            return routed;
        // The replacement is read completely before the key is touched, so a failed read leaves
        // the key with the reference it held. The old one is deleted only after setImp has put the
        // new one in place.
        KvRfGeom* geom = nullptr;
        const Korv::ErrorStatus es = KvRfGeom::dwgInFields(filer, nullptr, geom);
        if (es != Korv::eOk) {
            delete geom;
            return static_cast<Zel::Status>(es);
        }
        key->setImp(geom);
        delete held;
        return Zel::eOk;
    }
    return routed;
}

} // namespace

// Two tests are made: the class test rules out other kinds of key, and the dynamic_cast rules out
// a solid key whose implementation object is missing or of another type. The pointer returned
// still belongs to the key, and deleteKey is the function here that frees it.
ZelSolidKeyRef* zel_key_answers::solidRef(const ZelObjectKey* key) {
    if (!isSolidKey(key))
        return nullptr;
    return dynamic_cast<ZelSolidKeyRef*>(key->imp());
}

KvRfGeom* zel_key_answers::geomRef(const ZelObjectKey* key) {
    if (!isGeomKey(key))
        return nullptr;
    return dynamic_cast<KvRfGeom*>(key->imp());
}

Zel::Status zel_key_answers::isKeyNull(Zel::Status, ZelObjectKey* key, int& isNull) {
    // The routed status is not looked at, so this answer succeeds for every key. A key fresh from
    // its constructor gives 1, and one with an implementation object gives 0.
    isNull = key->imp() ? 0 : 1;
    return Zel::eOk;
}

Zel::Status zel_key_answers::keyType(Zel::Status, ZelObjectKey* key, Zel::KeyType& type) {
    // The classes in the order they are tested; the first the key's class derives from gives
    // the type.
    static const Zel::KeyType kOrder[] = {
        Zel::kPointKey,      Zel::kVectorKey,       Zel::kLineKey,     Zel::kArcKey,
        Zel::kEllipseKey,    Zel::kSplineCrvKey,    Zel::kPolylineKey, Zel::kAuglineKey,
        Zel::kPlaneKey,      Zel::kConeKey,         Zel::kCylinderKey, Zel::kSphereKey,
        Zel::kTorusKey,      Zel::kSplineSrfKey,    Zel::kCompKey,     Zel::kCompDefKey,
        Zel::kCompConstrKey, Zel::kSketchConstrKey, Zel::kPartKey,     Zel::kSolidKey,
        Zel::kFeatKey,       Zel::kParamKey,        Zel::kDwVwKey,     Zel::kDwAnnotKey,
    };
    // The general kinds for curves, surfaces, bodies and geometry are not in the table, so a
    // ZelLineKey is reported as kLineKey. A key that matches no entry, such as a ZelSketchKey,
    // ends as kObjectKey, still with eOk.
    for (Zel::KeyType t : kOrder) {
        if (zel_rx::match(key, ZelUtil::keyClass(t)) != Match::kNone) {
            type = t;
            return Zel::eOk;
        }
    }
    type = Zel::kObjectKey;
    return Zel::eOk;
}

Zel::Status zel_key_answers::eraseKey(Zel::Status routed, ZelObjectKey* key) {
    // Only the reference is taken out here and the solid stays in the drawing. eraseObject is the
    // one that erases the object behind the key.
    if (ZelSolidKeyRef* ref = solidRef(key))
        return ref->eraseKey(key);
    if (KvRfGeom* geom = geomRef(key))
        return static_cast<Zel::Status>(geom->erase());
    return routed;
}

Zel::Status zel_key_answers::eraseObject(Zel::Status routed, ZelObjectKey* key) {
    // For geometry, the entity behind the reference is looked up first and erased only if the
    // engine reports it as direct.
    if (KvRfGeom* geom = geomRef(key)) {
        DbRef__KvDbEntity entity;
        int count = 0;
        KvDbFullSubentPath* paths = nullptr;
        int direct = 0;
        const KvMe::Status status = geom->getEntity(entity, count, paths, direct);
        // The paths are not needed here, but the array has to be freed by the caller of getEntity.
        // Freeing it before the status is tested covers each return below.
        delete[] paths;
        if (status != KvMe::eOk)
            return static_cast<Zel::Status>(status);
        // A zero means the entity is not the one to edit directly, so the erase is refused and the
        // entity stays as it is.
        if (!direct)
            return Zel::eNotAllowed;
        KvDbEntity* target = entity.object();
        if (!target)
            return Zel::eFailure;
        // Write access is obtained first; if that fails, its status is returned and erase is not
        // attempted.
        Korv::ErrorStatus es = target->assertWriteEnabled(true, true);
        if (es == Korv::eOk)
            es = target->erase(true);
        return static_cast<Zel::Status>(es);
    }
    if (ZelSolidKeyRef* ref = solidRef(key))
        return ref->eraseObject(key);
    return routed;
}

Zel::Status zel_key_answers::deleteKey(Zel::Status routed, ZelObjectKey* key) {
    if (ZelSolidKeyRef* ref = solidRef(key)) {
        (void)ref->release();
        // The key's pointer is cleared before the object is deleted, so the key does not point at
        // freed memory. The key itself stays with the caller, and a second call finds no reference
        // and returns the routed status.
        key->setImp(nullptr);
        delete ref;
        return Zel::eOk;
    }
    if (KvRfGeom* geom = geomRef(key)) {
        key->setImp(nullptr);
        delete geom;
        return Zel::eOk;
    }
    return routed;
}

Zel::Status zel_key_answers::copyKey(Zel::Status routed, ZelObjectKey* key, ZelObjectKey*& copy) {
    if (ZelSolidKeyRef* ref = solidRef(key)) {
        // The new key is held by a unique_ptr while the reference is copied, and copy is assigned
        // only at the end. A failure on the way frees the key and leaves the caller's output
        // alone.
        std::unique_ptr<ZelSolidKey> made(new (std::nothrow) ZelSolidKey);
        if (!made)
            return Zel::eOutOfMemory;
        ZelSolidKeyRef* refCopy = nullptr;
        const Zel::Status status = ref->copy(refCopy);
        if (status != Zel::eOk)
            return status;
        made->setAppId(key->appId());
        made->setImp(refCopy);
        copy = made.release();
        return Zel::eOk;
    }
    if (KvRfGeom* geom = geomRef(key)) {
        // The copy gets the class of the original, so a ZelLineKey yields a ZelLineKey. A solid
        // key needs no such lookup because its copy is made as a ZelSolidKey directly.
        std::unique_ptr<ZelObjectKey> made(newKeyOf(key->objectClass()));
        if (!made)
            return Zel::eFailure;
        KvRfGeom* geomCopy = nullptr;
        const KvMe::Status status = geom->deepCopy(geomCopy, nullptr);
        // A copy that reports eOk but hands back nothing is treated as eFailure. Whatever was made
        // before an error is deleted here, because no key owns it yet.
        if (status != KvMe::eOk || !geomCopy) {
            delete geomCopy;
            return status != KvMe::eOk ? static_cast<Zel::Status>(status) : Zel::eFailure;
        }
        made->setAppId(key->appId());
        made->setImp(geomCopy);
        copy = made.release();
        return Zel::eOk;
    }
    return routed;
}

Zel::Status zel_key_answers::areEquivalent(Zel::Status routed, ZelObjectKey* key1,
                                           ZelObjectKey* key2, int& equivalent, int strict,
                                           int* second) {
    if (ZelSolidKeyRef* ref = solidRef(key1)) {
        // A key is equivalent to itself without asking the solid. second is not written on this
        // path and keeps the 0 that zelAreKeysEquivalent gave it.
        if (key1 == key2) {
            equivalent = 1;
            return Zel::eOk;
        }
        return ref->isEquivalent(key2, equivalent, strict, second);
    }
    if (KvRfGeom* geom = geomRef(key1)) {
        int equal = 0;
        int flag = 0;
        const KvMe::Status status = geom->isEquivalentTo(geomRef(key2), equal, &flag);
        if (status != KvMe::eOk)
            return static_cast<Zel::Status>(status);
        // The conditional binds last, so it applies to the whole condition. With equal 0 and flag
        // 1, a strict comparison gives 0 and a loose one gives 1; with equal 1 the result is 1
        // either way.
        equivalent = equal || (!strict && flag) ? 1 : 0;
        if (second)
            *second = flag;
        return Zel::eOk;
    }
    return routed;
}

Zel::Status zel_key_answers::dbIds(Zel::Status routed, ZelObjectKey* key, int& count,
                                   KvDbObjectId*& ids) {
    if (ZelSolidKeyRef* ref = solidRef(key))
        return ref->getIds(count, ids);
    if (KvRfGeom* geom = geomRef(key)) {
        DbRef__KvDbEntity entity;
        int paths = 0;
        KvDbFullSubentPath* array = nullptr;
        int direct = 0;
        const KvMe::Status status = geom->getEntity(entity, paths, array, direct);
        delete[] array;
        if (status != KvMe::eOk)
            return static_cast<Zel::Status>(status);
        // A geometry key yields the id of one entity, in an array the caller frees with delete[].
        // count and ids are set only once the array exists, so an error leaves both as they were.
        auto* made = new (std::nothrow) KvDbObjectId[1];
        if (!made)
            return Zel::eOutOfMemory;
        made[0] = entity.objectId();
        count = 1;
        ids = made;
        return Zel::eOk;
    }
    return routed;
}

Zel::Status zel_key_answers::subentPath(Zel::Status routed, ZelObjectKey* key,
                                        KvDbFullSubentPath*& path, int& flag) {
    if (KvRfGeom* geom = geomRef(key)) {
        DbRef__KvDbEntity entity;
        int count = 0;
        KvDbFullSubentPath* paths = nullptr;
        int direct = 0;
        const KvMe::Status status = geom->getEntity(entity, count, paths, direct);
        if (status != KvMe::eOk) {
            delete[] paths;
            return static_cast<Zel::Status>(status);
        }
        // The engine's array, handed over; flag is left as it was.
        path = paths;
        return Zel::eOk;
    }
    // The solid has no path of its own to hand over, so one is built from its ids. However many
    // ids there are, they all go into the single path made[0]; for one box that path has length 1.
    if (ZelSolidKeyRef* ref = solidRef(key)) {
        int count = 0;
        KvDbObjectId* ids = nullptr;
        const Zel::Status status = ref->getIds(count, ids);
        if (status != Zel::eOk)
            return status;
        auto* made = new (std::nothrow) KvDbFullSubentPath[1];
        if (!made) {
            delete[] ids;
            return Zel::eOutOfMemory;
        }
        for (int i = 0; i < count; ++i)
            made[0].objectIds().append(ids[i]);
        // The ids were copied into the path and are no longer needed. The path array is the
        // caller's, to be freed with delete[] just like the one from a geometry key.
        delete[] ids;
        path = made;
        flag = 1;
        return Zel::eOk;
    }
    return routed;
}

Zel::Status zel_key_answers::ferruleOwned(Zel::Status, KvDbObjectId, int& owned, char*) {
    // Without an implementation that answers, nothing is claimed as owned, and this counts as
    // success.
    owned = 0;
    return Zel::eOk;
}

Zel::Status zelIsKeyKindOf(ZelObjectKey* key, Zel::KeyType type, int& result) {
    // The test uses the key's class alone. No implementation is looked up, so it also works on a
    // key without application or implementation object.
    zel_route::TransactionBracket bracket;
    if (!key)
        return Zel::eBadArgument;
    // Each key is an object key, so this is answered without a class lookup.
    if (type == Zel::kObjectKey) {
        result = 1;
        return Zel::eOk;
    }
    // Constraints and sketches have no kind test of their own.
    if (type == Zel::kConstrKey || type == Zel::kSketchKey || type < 0 ||
        type >= Zel::kKeyTypeCount) {
        // Values outside the enumeration end here too and do not reach keyClass. A type of -1
        // gives result 0 with eOk, not an error.
        result = 0;
        return Zel::eOk;
    }
    result = zel_rx::match(key, ZelUtil::keyClass(type)) != Match::kNone ? 1 : 0;
    return Zel::eOk;
}

Zel::Status zelCopyKey(ZelObjectKey* key, ZelObjectKey*& copy) {
    // Cleared before the routing, so a refused call, such as one with a null key, also leaves null
    // behind instead of the caller's old pointer.
    copy = nullptr;
    return ZEL_OWN_ROUTE(zelCopyKey, ZEL_KEYED_IMP(key).nullsOnFailure(copy),
                         ZEL_BUILTIN(zel_key_answers::copyKey), key, copy);
}

Zel::Status zelAreKeysEquivalent(ZelObjectKey* key1, ZelObjectKey* key2, int& equivalent,
                                 int strict, int* second) {
    // Set before the arguments are checked, so second holds 0 after a refusal or a class mismatch
    // as well.
    if (second)
        *second = 0;
    zel_route::TransactionBracket bracket;
    if (!key1 || !key2)
        return Zel::eBadArgument;
    // Keys of different classes or applications are unequal by definition here, and no
    // implementation is asked. What follows can therefore count on both keys having the same class
    // and application.
    if (key1->objectClass() != key2->objectClass() || key1->appId() != key2->appId()) {
        equivalent = 0;
        return Zel::eOk;
    }
    return ZEL_OWN_ROUTE(zelAreKeysEquivalent, ZEL_KEYED_IMP(key1),
                         ZEL_BUILTIN(zel_key_answers::areEquivalent), key1, key2, equivalent,
                         strict, second);
}

Zel::Status zelWriteKey(KvDbDwgFiler* filer, ZelObjectKey* key) {
    zel_route::TransactionBracket bracket;
    if (!filer)
        return Zel::eBadArgument;
    const KvDb::FilerType type = filer->filerType();
    // Undo files the pointer itself, 8 bytes on a 64-bit platform, and not the key's contents. The
    // record is usable only within this process and while the key object lives.
    if (type == KvDb::kUndoFiler) {
        filer->writeBytes(&key, static_cast<uint32_t>(sizeof key));
        return static_cast<Zel::Status>(filer->filerStatus());
    }
    const bool named = filesClassName(type);
    if (!key) {
        if (!named)
            return Zel::eBadArgument;
        filer->writeString("");
        return Zel::eOk;
    }
    // Everything that would stop the record halfway is settled before anything is written: a
    // key that cannot be written leaves a null key's record where the class name goes (the
    // reader takes it as a null key), and nothing on the other filers.
    char* appName = nullptr;
    Zel::Status status = ZelAppMgr::getAppName(key->appId(), appName);
    // Takes over the name before the status is tested, so each return below frees it with
    // delete[].
    std::unique_ptr<char[]> appNameOwner(appName);
    ZelAppMgr::ImpFunc impl = nullptr;
    if (status == Zel::eOk && !key->imp())
        status = Zel::eNullImp;
    if (status == Zel::eOk) {
        // This lookup only settles whether someone can write the data; route looks the function up
        // again for the actual call. A failed lookup is forgiven when the key holds one of the
        // module's own references, because writeOwnData will then do the work.
        status = ZelAppMgr::getImpFunc(gZelFuncId_zelWriteKey, key->appId(), impl);
        if (status != Zel::eOk && writesOwnData(key))
            status = Zel::eOk;
    }
    KvRxClass* cls = key->objectClass();
    // The class is needed only for its name, so a key without one is refused just on the filers
    // that file it.
    if (status == Zel::eOk && named && !cls)
        status = Zel::eFailure;
    if (status != Zel::eOk) {
        if (named)
            filer->writeString("");
        return status;
    }
    if (named)
        filer->writeString(cls->name());
    filer->writeString(appName);
    // The filer is checked before the data is written, so an implementation is not called on a
    // filer that has already failed.
    if (filer->filerStatus() != Korv::eOk)
        return static_cast<Zel::Status>(filer->filerStatus());
    return zel_key_answers::route(gZelFuncId_zelWriteKey, key->appId(), &writeOwnData, filer, key);
}

Zel::Status zelReadKey(KvDbDwgFiler* filer, ZelObjectKey*& key) {
    zel_route::TransactionBracket bracket;
    if (!filer)
        return Zel::eBadArgument;
    const KvDb::FilerType type = filer->filerType();
    if (type == KvDb::kUndoFiler) {
        ZelObjectKey* read = nullptr;
        // The bytes go into a local first, so key changes only if the whole pointer was read.
        if (filer->readBytes(&read, static_cast<uint32_t>(sizeof read)) == Korv::eOk)
            key = read;
        return static_cast<Zel::Status>(filer->filerStatus());
    }
    std::unique_ptr<ZelObjectKey> made;
    if (filesClassName(type)) {
        FiledText className;
        if (filer->readString(&className.text) != Korv::eOk)
            return static_cast<Zel::Status>(filer->filerStatus());
        // An empty name is the complete record of a null key, with no application name behind it.
        // The caller's pointer is cleared but not deleted, so a key it pointed to must have
        // another owner.
        if (!className.text || !*className.text) {
            key = nullptr;
            return Zel::eOk;
        }
        // Only key classes are made from the data: any other class name is refused.
        made.reset(newKeyOf(zel_rx::lookup(className.text)));
        if (!made)
            return Zel::eFailure;
    } else if (!key) {
        // The id-translation, id and purge filers work on a key that exists; so does the bag
        // filer.
        return type == KvDb::kBagFiler ? Zel::eBadArgument : Zel::eNullImp;
    }
    // A new key is filled while made still owns it. If the application name fails below, the new
    // key is freed and the caller's pointer is unchanged.
    ZelObjectKey* target = made ? made.get() : key;
    FiledText appName;
    if (filer->readString(&appName.text) != Korv::eOk)
        return static_cast<Zel::Status>(filer->filerStatus());
    long appId = -1;
    const Zel::Status named = ZelAppMgr::getAppId(appName.text ? appName.text : "", appId);
    if (named != Zel::eOk)
        return named;
    target->setAppId(appId);
    // The key passes to the caller before its data is read, because an implementation expects it
    // in key. If that read fails, the caller still receives and must free a key that has its class
    // and application but possibly no implementation object.
    if (made)
        key = made.release();
    return zel_key_answers::route(gZelFuncId_zelReadKey, appId, &readOwnData, filer, key);
}

Zel::Status zelGetCompKeyFromPick(ZelPickObj* pick, Zel::KeyType& type, ZelObjectKey*& key) {
    // Cleared ahead of the argument check, so a refused pick leaves null. There is no key to take
    // the application from, so a fixed one is asked, and the module has no answer of its own to
    // fall back on.
    key = nullptr;
    if (!pick || !pick->imp() || !pick->imp()->getRfPickObj())
        return Zel::eBadArgument;
    return ZEL_OWN_ROUTE(zelGetCompKeyFromPick, ZEL_FIXED("Fathom_Assemblies"), ZEL_NO_BUILTIN,
                         pick, type, key);
}

Zel::Status zelGetSketchKeyFromPick(ZelPickObj* pick, Zel::KeyType& type, ZelObjectKey*& key) {
    key = nullptr;
    // The chain is tested from left to right, so each pointer is known to be set before it is
    // followed.
    if (!pick || !pick->imp() || !pick->imp()->getRfPickObj())
        return Zel::eBadArgument;
    return ZEL_OWN_ROUTE(zelGetSketchKeyFromPick, ZEL_FIXED("Fathom"), ZEL_NO_BUILTIN, pick, type,
                         key);
}

Zel::Status zelIsFerruleOwned(KvDbObjectId id, int& owned, char* application) {
    // Set before the id is checked, so each refusal reads as not owned. When application is null
    // the default name is used; a name that has no application id yet ends in eBadArgument before
    // ferruleOwned is asked.
    owned = 0;
    if (id.isNull())
        return Zel::eBadArgument;
    return ZEL_OWN_ROUTE(zelIsFerruleOwned, ZEL_NAMED(application, "Fathom_Assemblies"),
                         ZEL_BUILTIN(zel_key_answers::ferruleOwned), id, owned, application);
}
