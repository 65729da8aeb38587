// The drawing's attribute holder: owns the attributes more than one attachment may share (held
// attributes) and keeps their use counts through the attribute protocol.
#pragma once

#include "kvdb.h"
#include "kvgref_rxclass.h"
#include "kvmedbref_typed.h"
#include "kvmeobject.h"
#include "kvmescope.h"
#include "kvmestatus.h"

#include <set>

class KvRfORVOAPIAttHolder : public KvMeObject {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvRfORVOAPIAttHolder);

    KvRfORVOAPIAttHolder();
    ~KvRfORVOAPIAttHolder() override;
    KvRfORVOAPIAttHolder(const KvRfORVOAPIAttHolder&) = delete;
    KvRfORVOAPIAttHolder& operator=(const KvRfORVOAPIAttHolder&) = delete;

    // The current drawing's holder: the cached one (unerased when erased), else the first found
    // in the drawing's scope, else a new one added to the drawing. 0; eFailure (1000) when the
    // scope does not open or the new holder cannot be added; eOutOfMemory (6).
    static KvMe::Status getActiveHolder(DbRef& holder);
    // The first object of the scope's drawing whose class is exactly the holder's (unerased when
    // erased); null when there is none. 0.
    static KvMe::Status getHolderFromScope(const KvMeScope* scope, DbRef& holder);

    // The module's caches (not filed): the active holder, and the holder clone the last block
    // write made. Both are forgotten when a drawing is opened or started.
    static const DbRef& activeHolderCache();
    static const DbRef& holderCloneCache();
    static void clearHolderCaches();

    // One more use of the attribute; a held one joins the set. Nothing without a protocol.
    void addReference(const DbRef& attribute);
    // One use less; a held attribute whose count reaches 0 leaves the set and is erased.
    void removeReference(const DbRef& attribute);

    // The held attributes.
    const DbRefKvMeValSet& heldAttributes() const;
    bool holds(const DbRef& attribute) const;
    // Adds the attribute to the set, or takes it out; nothing else happens to it. Each makes
    // the holder write-enabled first.
    void addHeld(const DbRef& attribute);
    void removeHeld(const DbRef& attribute);

    // Block-write clone of a holder with held attributes; the clone's id becomes the
    // holder-clone cache. 0 (also when nothing is cloned); eFailure when the clone fails or the
    // mapping lacks the holder.
    KvMe::Status makeClone(KvDbIdMapping& mapping, KvDbDatabase* db, KvDbDatabase* otherDb) const;
    // Takes over the held attributes of another drawing's holder that the mapping does not hold
    // yet: block-write cloned in context 3, deep cloned in 6 and 10, under the destination's
    // named-object dictionary. 0; eFailure at the first clone that fails.
    KvMe::Status xrefBind(const KvRfORVOAPIAttHolder& source, KvDbDatabase* destination,
                          KvDbDatabase* sourceDb, KvDbIdMapping& mapping);

    // An empty holder erases itself.
    KvMe::Status preSave() override;
    // A holder of the current drawing becomes the active one.
    KvMe::Status postRestore() override;

    // Drawing files and block-write clones: the count (signed 32-bit), then each reference as a
    // hard pointer; every other filer the set's own filing. An error of the object's own part
    // ends the call with it; 0 after the holder's fields.
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;

private:
    void reindex();
    DbRefKvMeValSet mHeld;
    // The ids of the set, for look-ups.
    std::set<KvDbObjectId> mIndex;
};
