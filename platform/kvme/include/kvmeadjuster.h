// Block-insert adjusters: the engine objects that place the targets of resolvers through nested
// block references, and the manager that shares one adjuster between the resolvers of the same
// insert path.
#pragma once

#include "kvgematrix.h"
#include "kvmeobject.h"
#include "kvmestatus.h"

// The insert path (block references, innermost first) and the resolvers placed through it.
class KvRfInsAdjuster : public KvMeObject {
public:
    KVDB_DECLARE_MEMBERS(KvRfInsAdjuster);
    KvRfInsAdjuster();

    const KvDbObjectIdArray& inserts() const;
    // Needs the adjuster open for write.
    Korv::ErrorStatus setInserts(const KvDbObjectIdArray& inserts);
    const KvDbObjectIdArray& resolvers() const;
    // Needs it open for write; a resolver added twice is kept once.
    KvMe::Status addResolver(KvDbObjectId resolver);
    // Needs it open for write; eFailure when the resolver is not placed here.
    KvMe::Status dropResolver(KvDbObjectId resolver);

    // Valid while the path is not empty and every insert is a block reference that is there,
    // not erased, and inserts the block holding the next one (the innermost holds the target).
    bool isValid() const;
    // 0 when valid, eFailure otherwise.
    KvMe::Status validate() const;
    // The path's placement, block definition to world: the outermost insert's block transform
    // times the next one's, down to the innermost. eFailure (xform untouched) when the path is
    // empty or an insert does not open.
    KvMe::Status getXform(KvGeMatrix3d& xform) const;

    // What a resolver tells its adjuster (recorded, kvmesim::adjusterNotices): its target
    // changed or went, or a clone takes its place (added as a resolver; needs write).
    KvMe::Status targetChanged(KvDbObjectId resolver);
    KvMe::Status targetDeleted(KvDbObjectId resolver);
    KvMe::Status takeOnClone(KvDbObjectId clone);

    // The path and the resolvers, as soft pointers.
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;

private:
    KvDbObjectIdArray mInserts;
    KvDbObjectIdArray mResolvers;
};

// The adjusters of the current drawing, owned by its engine scope.
class KvRfInsAdjusterMgr {
public:
    // The manager of the current drawing; null without a drawing.
    static KvRfInsAdjusterMgr* activeManager();

    // The adjuster of the drawing whose path equals inserts (made and added to the scope when
    // there is none) takes the resolver; adjuster names it. eInvalidInput for an empty path or a
    // resolver not in the drawing, eFailure when the adjuster or the scope does not open.
    KvMe::Status addAdjuster(KvDbObjectId resolver, const KvDbObjectIdArray& inserts,
                             KvDbObjectId& adjuster);
    // Drops the resolver from the adjuster; an adjuster left without resolvers is erased.
    // eFailure when the adjuster does not open or does not place the resolver.
    KvMe::Status removeAdjuster(KvDbObjectId resolver, KvDbObjectId adjuster);
    // The drawing's adjuster of that path, or null.
    KvDbObjectId findAdjuster(const KvDbObjectIdArray& inserts) const;

private:
    KvRfInsAdjusterMgr() = default;
};
