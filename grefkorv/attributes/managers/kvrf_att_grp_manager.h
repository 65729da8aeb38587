// Attribute group managers: the attachments of one carrier, a geometry reference
// (KvRfGeomAttGroupMgr) or a database object (KvRfObjAttGroupMgr), and the manager kind read from
// drawings of earlier builds (KvRfAttGroupMgr). Geometry is reached only through the engine's
// KvRfAttHolderXProtocol on the manager's own copy of the reference.
#pragma once

#include "kvdbidmap.h"
#include "kvgref_rxclass.h"
#include "kvmedbref_typed.h"
#include "kvmegeom.h"
#include "kvmeobject.h"
#include "kvrf_attr_attach_array.h"

class KvRfAttrReactor;
class KvRfGeomAttGroupMgr;
class KvRfObjAttGroupMgr;
class KvRfAttGrpManager;
class KvRfAttHolderXProtocol;

using DbRef__KvRfAttGrpManager = DbRefOf<KvRfAttGrpManager>;
using DbRef__KvRfGeomAttGroupMgr = DbRefOf<KvRfGeomAttGroupMgr>;
using DbRef__KvRfObjAttGroupMgr = DbRefOf<KvRfObjAttGroupMgr>;

// The holder protocol of a geometry reference, null when it has none.
KvRfAttHolderXProtocol* kvrfAttHolderProtocol(const KvRxObject* geom);

class KvRfAttGrpManager : public KvMeObject {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvRfAttGrpManager);
    ~KvRfAttGrpManager() override;

    // A new reference to the object holding the carrier; the caller owns it.
    virtual const DbRef* holderDbRef() const = 0;
    // The carrier is being cloned: register with the general manager for finishing.
    virtual void objectCopied() = 0;
    virtual KvMe::Status finalizeClone(KvDbIdMapping& mapping, KvDb::DeepCloneType type);
    // Clones the manager (and, where no other manager holds it, its holder) for the mapping's
    // context; 1000 when a clone or the cloning of its attachments failed.
    virtual KvMe::Status makeClone(KvDbObject*& clone, KvDbIdMapping& mapping,
                                   KvDbDatabase* database, KvDbDatabase* other, int flag) const;
    virtual KvMe::Status cloneAttributes(KvRfAttGrpManager* clone, KvDbIdMapping& mapping,
                                         KvDbDatabase* database, KvDbDatabase* other, int flag,
                                         KvRfAssociativity::AssocEvents event) const;
    // The save-time sweep: 1 when the manager holds nothing valid any more (its attributes are
    // added to attributes); the caller erases it.
    virtual int purgeErased(DbRefKvMeValSet& attributes);
    virtual int holderIsValid() const;

    // A new set of the attributes attached, in order; the caller owns it.
    const DbRefKvMeValSet* getAttributes() const;
    int lookupAttribute(const DbRef& attribute) const;
    const AttrAttachKvMeValArray& getAttrAttachments() const { return mAttachments; }
    KvMe::Status addAttribute(const DbRef& attribute);
    KvMe::Status addAttribute(const DbRef& attribute, const KvRfAssociativity& assoc);
    KvMe::Status removeAttribute(const DbRef& attribute);
    KvMe::Status purgeErasedAtts();

    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    KvMe::Status postRestore() override;

    KvRfAttrReactor* attrReactor() const { return mReactor; }

protected:
    KvRfAttGrpManager();
    Korv::ErrorStatus subErase(bool erasing) override;
    // Whether the concrete managers skip erasing: undo in progress.
    bool skipsErase() const;

    DbRefKvMeValSet mLegacyBelow4;
    DbRefKvMeValSet mLegacy4;
    AttrAttachKvMeValArray mAttachments{32, 0};
    KvRfAttrReactor* mReactor = nullptr;
};

class KvRfGeomAttGroupMgr : public KvRfAttGrpManager {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvRfGeomAttGroupMgr);
    KvRfGeomAttGroupMgr();
    ~KvRfGeomAttGroupMgr() override;

    static KvMe::Status mapToAttHolder(KvRxObject* geom);
    static KvMe::Status unmapFromAttHolder(KvRxObject* geom);

    KvMe::Status setGeomRef(const KvRxObject* geom);
    KvMe::Status checkFit(const KvRxObject* geom, int& fits) const;
    void addAttrReactor();
    const KvRxObject* geometry() const { return mGeom; }
    KvRxObject* geometry() { return mGeom; }

    const DbRef* holderDbRef() const override;
    void objectCopied() override;
    KvMe::Status finalizeClone(KvDbIdMapping& mapping, KvDb::DeepCloneType type) override;
    int holderIsValid() const override;

    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;

protected:
    Korv::ErrorStatus subErase(bool erasing) override;

private:
    KvRxObject* mGeom = nullptr;
};

class KvRfObjAttGroupMgr : public KvRfAttGrpManager {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvRfObjAttGroupMgr);
    KvRfObjAttGroupMgr();
    explicit KvRfObjAttGroupMgr(const DbRef& object);

    const DbRef& objectDbRef() const { return mObject; }
    const DbRef& operator[](int i) const { return mGeomMgrs.at(i); }
    int numGeomGrpMgrs() const { return mGeomMgrs.length(); }
    void clearGeomGrpMgrs();
    void addGeomGrpMgr(const DbRef& manager);
    void removeGeomGrpMgr(const DbRef& manager);
    KvMe::Status checkFit(const DbRef& object, int& fits) const;
    void addAttrReactor();
    virtual KvMe::Status realignWithOwner();

    const DbRef* holderDbRef() const override;
    void objectCopied() override;
    KvMe::Status finalizeClone(KvDbIdMapping& mapping, KvDb::DeepCloneType type) override;
    int holderIsValid() const override;

    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;

protected:
    Korv::ErrorStatus subErase(bool erasing) override;

private:
    DbRef mObject;
    DbRefKvMeValSet mGeomMgrs;
};

// The manager kind of drawings of earlier builds; converted after reading.
class KvRfAttGroupMgr : public KvMeObject {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvRfAttGroupMgr);
    KvRfAttGroupMgr();
    ~KvRfAttGroupMgr() override;

    KvMe::Status setGeomRef(const KvRfGeom* geom);
    KvMe::Status checkFit(const KvRfGeom* geom, int& fits) const;
    KvMe::Status addAttribute(const DbRef& attribute);
    KvMe::Status removeAttribute(const DbRef& attribute);
    KvMe::Status purgeErasedAtts();
    KvMe::Status makeClone(KvDbIdMapping& mapping, KvDbDatabase* database, KvDbDatabase* other,
                           int deep) const;
    const DbRefKvMeValSet& attributes() const { return mAttributes; }
    const KvRfGeom* geometry() const { return mGeom; }

    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;

protected:
    Korv::ErrorStatus subErase(bool erasing) override;

private:
    DbRefKvMeValSet mAttributes;
    KvRfGeom* mGeom = nullptr;
};
