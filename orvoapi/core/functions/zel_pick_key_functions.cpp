// Keys from picks, subentity paths and object ids, and the key-pick protocol of host 3D solids.
#include "kvdbent.h"
#include "kvmegeom.h"
#include "kvmegeomkinds.h"
#include "kvmegeomprotocol.h"
#include "kvmepick.h"
#include "kvmerfutil.h"
#include "zel_functable.h"
#include "zel_protocols.h"
#include "zel_solid_key_ref.h"
#include "zel_util.h"

#include <memory>
#include <new>

ZEL_PICK_KEY_FUNCTIONS(ZEL_OWN_FN_TWIN)

namespace {

// The result starts at 0, so a type that can't be looked up counts as not derived. A type counts
// as derived from itself: a line made for a line request passes.
bool derivesFrom(int type, int base) {
    int result = 0;
    ZelUtil::isKeyTypeDerived(type, base, result);
    return result != 0;
}

// Key type 0, or one of the geometry key types.
bool geometryType(int type) {
    return type == Zel::kObjectKey || derivesFrom(type, Zel::kGeomKey);
}

// Gives null for a missing pick as well as for one without an implementation, so callers need a
// single check.
const KvRfPickObj* recordOf(const ZelPickObj* pick) {
    return pick && pick->imp() ? pick->imp()->getRfPickObj() : nullptr;
}

// Takes a reference made for a key that is then refused out of the drawing again, and deletes
// it.
void discard(KvRfGeom* reference) {
    // Null is accepted, so a maker's result can be passed without looking at it. Erasing comes
    // before the delete, as deleting alone leaves the reference in the drawing.
    if (!reference)
        return;
    (void)reference->erase();
    delete reference;
}

// A solid key on the solid the path names, for ZelSolidXPick.
Zel::Status solidKeyFor(const KvDbObjectId& id, int pathIds, Zel::KeyType& type,
                        ZelObjectKey*& key) {
    KvRxClass* cls = id.objectClass();
    if (!cls || !cls->isDerivedFrom(KvDb3dSolid::desc()))
        return Zel::eBadArgument;
    // Key type 0 asks for whatever key fits. A face or a part of the solid is not answered here.
    if (type != Zel::kObjectKey && type != Zel::kBodyKey && type != Zel::kSolidKey)
        return Zel::eBadArgument;
    // Two or more ids mean that the solid lies inside a block reference, as in {insert, box}; a
    // key on the bare solid would lose that placement.
    if (pathIds >= 2)
        return Zel::eBadArgument;
    // Both objects are held until both exist, so if one allocation fails the other is freed.
    std::unique_ptr<ZelSolidKeyRef> ref(new (std::nothrow) ZelSolidKeyRef(id));
    std::unique_ptr<ZelSolidKey> made(new (std::nothrow) ZelSolidKey);
    if (!ref || !made)
        return Zel::eOutOfMemory;
    made->setAppId(ZelUtil::OrvoApiId);
    // The key owns the reference from here on. The outputs are written after this, so a refusal
    // leaves them as they were.
    made->setImp(ref.release());
    key = made.release();
    type = Zel::kSolidKey;
    return Zel::eOk;
}

// The module's answer of zelGetKeyFromPick.
Zel::Status keyFromPick(Zel::Status, ZelPickObj* pick, Zel::KeyType& type, ZelObjectKey*& key) {
    // Answers are tried in turn: the component application, the entity's key-pick protocol, the
    // sketch application and, for geometry types, the reference-pick protocol.
    const KvRfPickObj* record = recordOf(pick);
    if (!record)
        return Zel::eBadArgument;
    const Zel::KeyType asked = pick->imp()->getKeyType();
    if (asked == Zel::kCompKey)
        return zelGetCompKeyFromPick(pick, type, key);
    // A protocol that is missing or refuses doesn't end the search; the later routes still get
    // their turn.
    ZelXPick* keyPick = nullptr;
    if (ZelUtil::getZelXPick(*pick, keyPick) == Zel::eOk &&
        keyPick->getKeyFromPick(*pick, type, key) == Zel::eOk)
        return Zel::eOk;
    if (asked == Zel::kSketchKey)
        return zelGetSketchKeyFromPick(pick, type, key);
    KvRfXPick* refPick = nullptr;
    if (!geometryType(asked) || ZelUtil::getRefXPick(*record, refPick) != Zel::eOk)
        return Zel::eNoKeyProtocol;
    KvRfRefType made = kRfAny;
    KvRfGeom* reference = nullptr;
    // A protocol may fail and still have set a reference, so it is discarded on this way out too.
    if (refPick->setRef(*record, made, reference) != KvMe::eOk || !reference) {
        discard(reference);
        return Zel::eNoKeyFromPick;
    }
    // Both reference kinds are compared as key types: the made one must be the asked one or
    // derived from it. An arc passes when a curve was asked for; when a line was asked for it is
    // refused, erased and deleted.
    int madeKeyType = -1;
    int askedKeyType = -1;
    ZelGeomKey* geomKey = nullptr;
    Zel::KeyType gotType = Zel::kObjectKey;
    if (ZelUtil::mapTypesRefToKey(made, madeKeyType) == Zel::eOk &&
        ZelUtil::mapTypesRefToKey(record->refType(), askedKeyType) == Zel::eOk &&
        derivesFrom(madeKeyType, askedKeyType) &&
        ZelUtil::geomKeyFromRef(reference, geomKey, gotType) == Zel::eOk) {
        key = geomKey;
        type = gotType;
        return Zel::eOk;
    }
    discard(reference);
    return Zel::eNoKeyFromPick;
}

// A key of class K holding the reference made, or the making call's failure as eNoKeyFromPick.
template <class K, class R>
Zel::Status keyOfMade(KvMe::Status made, R* reference, ZelGeomKey*& key) {
    // Takes the reference over in every case: it ends up in the key or is discarded.
    if (made != KvMe::eOk || !reference) {
        discard(reference);
        return Zel::eNoKeyFromPick;
    }
    K* madeKey = new (std::nothrow) K;
    if (!madeKey) {
        discard(reference);
        return Zel::eOutOfMemory;
    }
    madeKey->setAppId(ZelUtil::OrvoApiId);
    madeKey->setImp(reference);
    key = madeKey;
    return Zel::eOk;
}

} // namespace

Zel::Status ZelSolidXPick::getKeyFromPick(const ZelPickObj& pick, Zel::KeyType& type,
                                          ZelObjectKey*& key) const {
    const KvRfPickObj* record = recordOf(&pick);
    if (!record)
        return Zel::eBadArgument;
    // The pick's own key type decides, not the value in the caller's type. The copy keeps the
    // caller's type unchanged on a refusal.
    Zel::KeyType asked = pick.imp()->getKeyType();
    const Zel::Status status =
        solidKeyFor(record->entity().objectId(), record->path().objectIds().length(), asked, key);
    if (status == Zel::eOk)
        type = asked;
    return status;
}

Zel::Status ZelSolidXPick::getKeyFromPath(const KvDbFullSubentPath& path, Zel::KeyType& type,
                                          ZelObjectKey*& key, int, const KvGePoint3d*) const {
    const KvDbObjectIdArray& ids = path.objectIds();
    if (ids.length() == 0)
        return Zel::eBadArgument;
    // The last id is the innermost entity, the one the key is for. The make flag and the point
    // play no part, as a solid key needs just the id.
    return solidKeyFor(ids.last(), ids.length(), type, key);
}

Zel::Status zelGetKeyFromPick(ZelPickObj* pick, Zel::KeyType& type, ZelObjectKey*& key) {
    // Cleared before the checks, so an early refusal leaves the caller with null and not with an
    // old pointer.
    key = nullptr;
    zel_route::TransactionBracket bracket;
    if (!pick || !pick->imp())
        return Zel::eBadArgument;
    long appId = -1;
    const Zel::Status owner = ZelAppMgr::getAppIdFromKey(pick->imp()->getKeyType(), appId);
    if (owner != Zel::eOk)
        return owner;
    // The application that owns the key type is asked first; keyFromPick is passed along as the
    // module's own answer should the owner decline.
    return zel_key_answers::route(gZelFuncId_zelGetKeyFromPick, appId, &keyFromPick, pick, type,
                                  key);
}

Zel::Status zelGetKeyFromPath(const KvDbFullSubentPath& path, Zel::KeyType type, ZelObjectKey*& key,
                              int make, KvGePoint3d* point) {
    key = nullptr;
    zel_route::TransactionBracket bracket;
    ZelXPick* keyPick = nullptr;
    if (ZelUtil::getZelXPick(path, keyPick) == Zel::eOk) {
        // The protocol may change the type it is given. A copy keeps the requested type for the
        // geometry route below.
        Zel::KeyType got = type;
        if (keyPick->getKeyFromPath(path, got, key, make, point) == Zel::eOk)
            return Zel::eOk;
        key = nullptr;
    }
    if (!geometryType(type))
        return Zel::eNoKeyProtocol;
    KvGePoint3d at;
    // A given point saves the question to the entity's protocol; without one, a missing protocol
    // ends the call here.
    if (point) {
        at = *point;
    } else {
        KvRfXPick* refPick = nullptr;
        if (ZelUtil::getRefXPick(path, refPick) != Zel::eOk ||
            refPick->getPointOnEntity(path, at) != KvMe::eOk)
            return Zel::eNoKeyFromPick;
    }
    ZelPickObj local;
    if (ZelUtil::buildPickObject(path, type, at, local) != Zel::eOk)
        return Zel::eNoKeyFromPick;
    ZelGeomKey* geomKey = nullptr;
    // The reason for a failure is dropped: whatever zelGetGeomKey reports, the caller sees
    // eNoKeyFromPick.
    if (zelGetGeomKey(type, make, geomKey, &local, nullptr) != Zel::eOk)
        return Zel::eNoKeyFromPick;
    key = geomKey;
    return Zel::eOk;
}

Zel::Status zelGetKeyFromId(KvDbObjectId id, Zel::KeyType type, ZelObjectKey*& key, int make,
                            KvDbSubentId* subentity, KvGePoint3d* point) {
    // The path has this one id, so an entity inside a block reference can't be named this way. A
    // null subentity stands for the whole entity.
    const KvDbFullSubentPath path(id, subentity ? *subentity : KvDbSubentId());
    return zelGetKeyFromPath(path, type, key, make, point);
}

Zel::Status zelGetGeomKey(Zel::KeyType type, int make, ZelGeomKey*& key, ZelPickObj* pick,
                          ZelPickObj* secondPick) {
    key = nullptr;
    zel_route::TransactionBracket bracket;
    KvRfPickObj* record = pick && pick->imp() ? pick->imp()->getRfPickObj() : nullptr;
    if (!geometryType(type) || !record)
        return Zel::eBadArgument;
    KvRfXPick* refPick = nullptr;
    if (ZelUtil::getRefXPick(*record, refPick) != Zel::eOk)
        return Zel::eNoRefPick;
    // With make set, points, lines, vectors and planes come from RfUtil. Other geometry types drop
    // out of the switch and take the pick route below, as they do without make.
    if (make) {
        switch (type) {
        case Zel::kPointKey: {
            KvRfPoint* made = nullptr;
            const KvMe::Status st = RfUtil::makePointRef(*record, RfUtil::kNoPoint, made);
            return keyOfMade<ZelPointKey>(st, made, key);
        }
        case Zel::kLineKey: {
            KvRfLine* made = nullptr;
            const KvMe::Status st = RfUtil::makeLineRef(*record, made);
            return keyOfMade<ZelLineKey>(st, made, key);
        }
        case Zel::kVectorKey: {
            KvRfVector* made = nullptr;
            const KvMe::Status st = RfUtil::makeVectorRef(*record, made);
            return keyOfMade<ZelVectorKey>(st, made, key);
        }
        case Zel::kPlaneKey: {
            KvRfPickObj* second = nullptr;
            if (secondPick) {
                second = secondPick->imp() ? secondPick->imp()->getRfPickObj() : nullptr;
                // A second pick without a record is an error and isn't treated as if none had been
                // given.
                if (!second)
                    return Zel::eBadArgument;
            }
            KvRfPlane* made = nullptr;
            // Starts as a failure, so that without a second pick the plane is made from the first
            // alone.
            KvMe::Status st = KvMe::eFailure;
            if (second)
                st = RfUtil::makePlaneRef(*record, *second, made);
            if (st != KvMe::eOk) {
                // The failed attempt may have left a reference. It has to go before the pointer is
                // used for the next attempt.
                discard(made);
                made = nullptr;
                st = RfUtil::makePlaneRef(*record, made);
            }
            return keyOfMade<ZelPlaneKey>(st, made, key);
        }
        default:
            break;
        }
    }
    Zel::KeyType got = Zel::kObjectKey;
    ZelObjectKey* made = nullptr;
    const Zel::Status status = zelGetKeyFromPick(pick, got, made);
    // The key got may be of a wider kind than asked for, such as an arc key from a pick for any
    // geometry when a line is wanted; geomKey is then null and the key is refused below.
    ZelGeomKey* geomKey =
        status == Zel::eOk && derivesFrom(got, type) ? ZelGeomKey::cast(made) : nullptr;
    if (geomKey) {
        key = geomKey;
        return Zel::eOk;
    }
    if (made) {
        // A refused key takes its reference out of the drawing before it goes.
        (void)zelEraseKey(made);
        delete made;
    }
    return Zel::eNoKeyFromPick;
}
