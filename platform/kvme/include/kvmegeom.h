// The engine's geometry references: runtime objects bound to a resolver in a drawing, which
// ties them to the drawing's geometry.
#pragma once

#include "kvmedbref.h"
#include "kvmestatus.h"
#include "kvrx.h"

// How the normal of a surface reference is oriented: 0 not known, 1 along the surface's own
// normal, 2 either way (the resolvers of solid faces answer 2).
enum KvRfNormOrient {
    kRfNormUnknown = 0,
    kRfNormAlong = 1,
    kRfNormEither = 2,
};

// Root of the engine's geometry references. A reference does not own its resolver.
class KvRfGeom : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfGeom);
    KvRfGeom() = default;
    ~KvRfGeom() override = default;

    // Binds the reference to the resolver. eInvalidInput for the null reference, eWrongKind
    // when it names no resolver (an object whose class is not KvDbResObject or derived from
    // it); the binding held before stays then.
    KvMe::Status setResolver(const DbRef& resolver);
    // The resolver's id; eNotBuilt (id null) while the reference is unbound.
    KvMe::Status getResolver(KvDbObjectId& id) const;
    const DbRef& resolver() const { return mResolver; }
    bool isBound() const { return !mResolver.isNull(); }

private:
    DbRef mResolver;
};
