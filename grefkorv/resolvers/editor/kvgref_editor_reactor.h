// The editor reactor of the geometry service "KvGrefServices": a drawing written by a block write
// that received cloned resolvers also receives a copy of the master object, so that its data
// reads back with the right versions.
#pragma once

#include "kvmeservice.h"

// The name of the geometry service.
constexpr const char* kKvGrefServiceName = "KvGrefServices";

class KvGrefEditorReactor : public KvMeEditorReactor {
public:
    // The runtime class: null until rxInit registers it (the module's start-up does not).
    static KvRxClass* desc();
    KvRxClass* isA() const override;
    static void rxInit();

    KvGrefEditorReactor() = default;
    ~KvGrefEditorReactor() override = default;

    // The engine's handling first; then the resolver-cloned flag is cleared.
    void beginWblock(KvDbDatabase* to, KvDbDatabase* from) override;
    void beginWblock(KvDbDatabase* to, KvDbDatabase* from, KvDbObjectId blockId) override;
    void beginWblock(KvDbDatabase* to, KvDbDatabase* from,
                     const KvGePoint3d*& insertionPoint) override;
    // The engine's handling first; then, when a resolver was cloned, a copy of the current
    // drawing's master is filed in the target drawing under KVGREF_MASTER. The flag stays.
    void endWblock(KvDbDatabase* to) override;

    // The flag of the geometry service's reactor, found through the host's "ServiceDictionary"
    // and the engine's service registry; nothing happens (0 is answered) without that service or
    // reactor.
    static void setResolverCloned(int cloned);
    static int resolverCloned();

private:
    static KvGrefEditorReactor* serviceReactor();
    int mResolverCloned = 0;
};
