// The protocol extensions the module attaches at start-up: the key-pick protocol of host 3D
// solids, the attribute protocol of ZelAttribute and the attribute-holder protocol of the
// engine's geometry references.
#pragma once

#include "kvmeprotocol.h"
#include "zel_pick.h"
#include "zel_rxclass.h"

namespace zel_protocols {
// How many of the module's protocol extension objects exist.
int live();
// Counts the object it is part of.
struct Counted {
    Counted();
    Counted(const Counted&);
    ~Counted();
};
} // namespace zel_protocols

// Solid keys of host 3D solids that lie in no block reference (zel_pick_key_functions.cpp): a
// new ZelSolidKey with this module's application, type 24. eBadArgument for another entity, a
// key type other than 0, 23 and 24 or a path through a block reference; eOutOfMemory.
class ZelSolidXPick : public ZelXPick, private zel_protocols::Counted {
public:
    // make and point are not looked at.
    Zel::Status getKeyFromPath(const KvDbFullSubentPath& path, Zel::KeyType& type,
                               ZelObjectKey*& key, int make,
                               const KvGePoint3d* point) const override;
    Zel::Status getKeyFromPick(const ZelPickObj& pick, Zel::KeyType& type,
                               ZelObjectKey*& key) const override;
};

// The use count and held flag of attribute objects (ZelAttribute), for the reference server's
// attribute holder. Each operation works on the attribute the reference yields in its drawing's
// transaction; a reference that yields no ZelAttribute changes nothing (counts answer 0, changes
// eFailure). Nothing is filed or recorded for undo. Has a runtime-class block but is never
// registered, so isA answers null.
class ZelAttXProtocol : public KvRfORVOAPIAttXProtocol, private zel_protocols::Counted {
public:
    ZEL_RX_DECLARE_MEMBERS(ZelAttXProtocol);

    KvMe::Status incRef(const DbRef& attribute) override;
    // No lower bound: the count may go below 0.
    KvMe::Status decRef(const DbRef& attribute) override;
    KvMe::Status setRefCount(const DbRef& attribute, int32_t count) override;
    int32_t refCount(const DbRef& attribute) override;
    int isHeld(const DbRef& attribute) override;
    // Sets the flag; nothing clears it.
    KvMe::Status setHeld(const DbRef& attribute) override;
};
ZEL_RX_DECLARE_FUNCTIONS(ZelAttXProtocol);

// Geometry references (KvRfGeom) carrying attributes, for the reference server's attribute
// managers. An object that is no KvRfGeom counts as none (null). The engine's 1013 (no
// subentity) counts as 0 in getEntity, getHolder and refocusToClone.
class ZelGeomAttHolderXProtocol : public KvRfAttHolderXProtocol, private zel_protocols::Counted {
public:
    KvMe::Status getEntity(const KvRxObject* geom, DbRef__KvDbEntity& entity, int& count,
                           KvDbFullSubentPath*& paths, int& direct) override;
    // isSubentity: the reference names a subentity. holder: the first object of its path mapped
    // to the display structure of "Fathom_Assemblies"; while no such application is registered
    // (2001) or answers the mapping (2002), the path as it is.
    KvMe::Status getHolder(const KvRxObject* geom, int& isSubentity, DbRef& holder) override;
    KvMe::Status setGroupManager(KvRxObject* geom, DbRef manager) override;
    KvMe::Status getGroupManager(const KvRxObject* geom, DbRef& manager) override;
    KvMe::Status isEquivalentTo(const KvRxObject* geom, const KvRxObject* other, int& equal,
                                int* second) override;
    KvMe::Status checkFit(const KvRxObject* geom, const KvRxObject* other, int& fits) override;
    // A copy on copies of the resolvers (deepCopy), the caller's.
    KvMe::Status copyGeom(const KvRxObject* geom, KvRxObject*& copy) override;
    KvMe::Status releaseGeom(KvRxObject* geom) override;
    KvMe::Status eraseGeom(KvRxObject* geom) override;
    KvMe::Status isValid(const KvRxObject* geom, KvRfContext* context) override;
    KvMe::Status usesResolver(const KvRxObject* geom, KvDbObjectId resolver, int& uses) override;
    KvMe::Status dwgInGeom(KvDbDwgFiler* filer, KvRfContext* context, KvRxObject*& geom) override;
    KvMe::Status dwgOutGeom(KvDbDwgFiler* filer, KvRfContext* context,
                            const KvRxObject* geom) override;
    // Retargets the reference onto the clones of its block references when the map holds any;
    // eWrongKind (1007) for no geometry reference, eFailure when it gives no path.
    KvMe::Status refocusToClone(KvRxObject* geom, KvDbIdMapping& map,
                                KvDb::DeepCloneType type) override;
    // ZelUtil::mapToStructure to the stable (map) or display (unmap) structure; any failure
    // answers eFailure.
    KvMe::Status mapToAttHolder(KvRxObject* geom) override;
    KvMe::Status unmapFromAttHolder(KvRxObject* geom) override;
};
