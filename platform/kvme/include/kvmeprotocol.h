// The engine's geometry reference root and the protocol classes through which the engine and the
// reference server reach attribute objects and references of the API module.
#pragma once

#include "korv.h"
#include "kvdbid.h"
#include "kvdbidmap.h"
#include "kvmedbref_typed.h"
#include "kvmegeom.h"
#include "kvmestatus.h"
#include "kvrx.h"

#include <cstdint>

class KvDbDwgFiler;
class KvRfContext;

// Attribute objects as the engine sees them: their use count and held flag, kept by the module
// that owns the attributes. Every operation takes the attribute first; the caller has it open in
// a transaction. The base keeps nothing: its counts answer 0, its changes eNotSupported.
class KvRfORVOAPIAttXProtocol : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfORVOAPIAttXProtocol);
    ~KvRfORVOAPIAttXProtocol() override = default;

    // The engine's association kinds (those of RfUtil::AttrAssocType): what an attachment does
    // when its carrier is copied, written out or brought in.
    enum AttrAssocType {
        kAssocNone = 0,  // the attribute stays behind
        kAssocCopy = 1,  // the attribute travels with the carrier
        kAssocShare = 2, // the copies share the attribute
    };
    // The association type (KvRfAssociativity's numbers) of a kind for the copy, external pull,
    // external push and internal push events: kAssocNone 4 (dropped), kAssocCopy 1 (travels),
    // kAssocShare 2 (the default, shared); 2 for any other kind.
    static int getCopyAssoc(int kind);
    static int getExtPullAssoc(int kind);
    static int getExtPushAssoc(int kind);
    static int getIntPushAssoc(int kind);

    virtual KvMe::Status incRef(const DbRef& attribute);
    virtual KvMe::Status decRef(const DbRef& attribute);
    virtual KvMe::Status setRefCount(const DbRef& attribute, int32_t count);
    virtual int32_t refCount(const DbRef& attribute);
    virtual int isHeld(const DbRef& attribute);
    virtual KvMe::Status setHeld(const DbRef& attribute);
};

// Geometry references carrying attributes as the engine sees them: which object holds them,
// their attribute group manager, comparison, copies, filing and re-targeting. Every operation
// takes the reference (a runtime object) first. Each one of the base answers eNotSupported with
// its outputs cleared.
class KvRfAttHolderXProtocol : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfAttHolderXProtocol);
    ~KvRfAttHolderXProtocol() override = default;

    // The reference's entity, its subentity paths (a new array the caller deletes with delete[],
    // or null) and its direct flag.
    virtual KvMe::Status getEntity(const KvRxObject* geom, DbRef__KvDbEntity& entity, int& count,
                                   KvDbFullSubentPath*& paths, int& direct);
    // The object holding the reference, and whether the reference names a subentity of it.
    virtual KvMe::Status getHolder(const KvRxObject* geom, int& isSubentity, DbRef& holder);
    // Clones the object holding the reference along with a clone.
    virtual KvMe::Status cloneContainingObj(const KvRxObject* geom, KvDbIdMapping& map);
    virtual KvMe::Status setGroupManager(KvRxObject* geom, DbRef manager);
    virtual KvMe::Status getGroupManager(const KvRxObject* geom, DbRef& manager);
    // equal (and second, when given) as KvRfGeom::isEquivalentTo answers them.
    virtual KvMe::Status isEquivalentTo(const KvRxObject* geom, const KvRxObject* other, int& equal,
                                        int* second);
    virtual KvMe::Status checkFit(const KvRxObject* geom, const KvRxObject* other, int& fits);
    // A new copy (the caller's) or null.
    virtual KvMe::Status copyGeom(const KvRxObject* geom, KvRxObject*& copy);
    virtual KvMe::Status releaseGeom(KvRxObject* geom);
    virtual KvMe::Status eraseGeom(KvRxObject* geom);
    // 0 valid, eTargetDeleted (1025) when its target is gone.
    virtual KvMe::Status isValid(const KvRxObject* geom, KvRfContext* context);
    virtual KvMe::Status usesResolver(const KvRxObject* geom, KvDbObjectId resolver, int& uses);
    // The reference given in geom reads its fields.
    virtual KvMe::Status dwgInGeom(KvDbDwgFiler* filer, KvRfContext* context, KvRxObject*& geom);
    // The reference writes its class name (dwgOut) and its fields.
    virtual KvMe::Status dwgOutGeom(KvDbDwgFiler* filer, KvRfContext* context,
                                    const KvRxObject* geom);
    virtual KvMe::Status refocusToClone(KvRxObject* geom, KvDbIdMapping& map,
                                        KvDb::DeepCloneType type);
    virtual KvMe::Status mapToAttHolder(KvRxObject* geom);
    virtual KvMe::Status unmapFromAttHolder(KvRxObject* geom);

    // The engine's filing of a reference carrying attributes. dwgOut writes the reference's
    // class name (a string); eInvalidInput for a null filer or reference.
    static KvMe::Status dwgOut(KvDbDwgFiler* filer, KvRfContext* context, const KvRxObject* geom);
    // Reads the class name, makes a default reference of that class and lets the protocol of
    // that class read the rest (dwgInGeom). geom becomes the new reference (the caller's), null
    // on failure: eInvalidInput for a null filer or a name of no geometry reference, eFailure
    // when the name does not read, eNotSupported when the class has no protocol, or the
    // protocol's failure.
    static KvMe::Status dwgIn(KvDbDwgFiler* filer, KvRfContext* context, KvRxObject*& geom);
};
