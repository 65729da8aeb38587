// What the resolvers of a solid's faces and edges share: the subentity they name, the solid's
// change counter when they were made, and the filter reactor placed between the solid and the
// client's reactor, so that only changes of their own face or edge reach the client.
#pragma once

#include "grefsolid.h"
#include "kvdb_geom_res.h"
#include "kvgref_transaction.h"

#include <cstdint>

class KvRfFilterReactor;

template <class Base> class KvDbSolidRes : public Base, public KvGrefSolidRes {
public:
    // Unregisters and deletes the filter reactor when one is still attached.
    ~KvDbSolidRes() override;

    // The solid-reference library's view of the resolver.
    KvDbSubentId solidSubentId() const override { return mSubent; }
    // The target opened and the adjuster's transform (the identity without adjuster); the
    // status of KvRfResUtil::isValidEntityAndAdjuster.
    KvMe::Status solidTarget(KvDbEntity*& entity, KvGeMatrix3d& xform) const override;

    // Brings the snapshot up to date, checks the adjuster and registers a filter reactor on the
    // target in the client's place. eFailure when the adjuster does not open or the
    // registration is refused (nothing attached then); eOutOfMemory.
    KvMe::Status attachReactor(KvRfReactor* reactor, KvRfContext* context) override;
    // 0 when nothing is attached; eFailure, everything kept, when the filter is not unregistered.
    KvMe::Status detachReactor() override;
    // isValid first; then the target and one path of the target and the subentity; flag 1.
    KvMe::Status getEntity(DbRef__KvDbEntity& entity, int& count, KvDbFullSubentPath*& paths,
                           int& flag) override;

    // The base's fields, the subentity type and index (Int32 each), the change counter (UInt32).
    // The counter is read only from a drawing of build 2 or more or by any filer but the file
    // filer; otherwise it keeps its value.
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;

    const KvDbSubentId& subentId() const { return mSubent; }
    uint32_t numChanges() const { return mChanges; }
    KvRfFilterReactor* filterReactor() const { return mFilter; }

protected:
    KvDbSolidRes() = default;
    // The path's subentity id and the entity's change counter (0 when it does not open or is
    // not a solid, body or region).
    KvDbSolidRes(const DbRef__KvDbEntity& entity, const KvDbFullSubentPath& path);

    // Whether the subentity still exists on the opened entity; face or edge then names it.
    virtual KvMe::Status isSubEntValid(const KvDbEntity* entity, ENTITY*& subent) const = 0;
    // The target opened (failure of KvRfResUtil::isValidEntityAndAdjuster returned), the
    // adjuster's transform (hasTransform), then isSubEntValid.
    KvMe::Status getSubentAndAdjusterXform(ENTITY*& subent, KvGeMatrix3d& xform,
                                           bool& hasTransform) const;
    // The target opened (or the one a notification handed over), and the adjuster's transform
    // (hasTransform); the target's or adjuster's failure.
    KvMe::Status openTarget(KvDbEntity*& entity, KvGeMatrix3d& xform, bool& hasTransform) const;
    // While it lives, the object a change notification handed to updateState stands for the
    // target when it is the target: its writer still holds it open.
    class NotifiedTarget {
    public:
        NotifiedTarget(const KvDbSolidRes& res, const KvDbObject* object);
        ~NotifiedTarget() { mRes.mNotified = nullptr; }
        NotifiedTarget(const NotifiedTarget&) = delete;
        NotifiedTarget& operator=(const NotifiedTarget&) = delete;

    private:
        const KvDbSolidRes& mRes;
    };
    // Copies the counter from the entity afresh.
    void refreshNumChanges();
    // The deep clone of every level below the concrete class: the engine's clone of the
    // resolver, then the resolver base's.
    Korv::ErrorStatus cloneChain(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& map,
                                 bool isPrimary) const;

private:
    KvDbSubentId mSubent;
    KvRfFilterReactor* mFilter = nullptr;
    uint32_t mChanges = 0;
    mutable const KvDbEntity* mNotified = nullptr;
};

// Brackets the scope with an engine transaction when none is open (a notification that arrives
// outside one), so that targets open through their references.
using KvGrefTransactionScope = KvGrefTransaction;

using KvDbSolidCurveBase = KvDbSolidRes<KvDbCurveRes>;
using KvDbSolidSurfaceBase = KvDbSolidRes<KvDbSurfaceRes>;
