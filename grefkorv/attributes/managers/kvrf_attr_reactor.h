// The attribute reactors: KvRfAttrReactor on each carrier tells its group manager that the
// carrier is being cloned; KvGrefAttrEditorReactor, the editor reactor of the service
// "KvGrefAttrServices", resets the per-drawing caches and drives the managers through deep
// clones and block writes.
#pragma once

#include "kvmereactor.h"
#include "kvmeservice.h"
#include "kvrf_att_grp_manager.h"

constexpr const char* kKvGrefAttrServiceName = "KvGrefAttrServices";
constexpr const char* kKvFathomAssembliesService = "FathomAssemblies";

class KvRfAttrReactor : public KvMeReactor {
public:
    static KvRxClass* desc();
    KvRxClass* isA() const override;
    // Registers "KvRfAttrReactor" (parent "KvMeReactor") once; rxUninit takes it out.
    static void rxInit();
    static void rxUninit();
    static KvRfAttrReactor* cast(KvRxObject* obj);

    KvRfAttrReactor() = default;
    void setOwningGrpMgr(const DbRef__KvRfAttGrpManager& manager) { mManager = manager; }
    KvRfAttGrpManager* getOwningGrpMgr() const;

    // Takes itself off the object and deletes itself.
    void goodbye(const KvDbObject* obj) override;
    void objectCopied() override;

private:
    DbRef__KvRfAttGrpManager mManager;
};

class KvGrefAttrEditorReactor : public KvMeEditorReactor {
public:
    static KvRxClass* desc();
    KvRxClass* isA() const override;
    static void rxInit();
    static void rxUninit();

    KvGrefAttrEditorReactor() = default;

    // Registers the service with this reactor: 0.
    static KvMe::Status installMe(KvGrefAttrEditorReactor* reactor);
    // Removes the service and deletes its object and the registered reactor (this object when it
    // is the registered one: the caller must not use it afterwards). 0.
    KvMe::Status removeMe();
    KvMe::Status initDependencies();
    int dependencyRegistered() const { return mDependency; }

    // 1 for every database object (any object with no class, a KvDbObject or a KvDbEntity).
    static int supportsAttributes(KvDbObject* obj);

    void commandWillStart(const char* command) override;
    void commandEnded(const char* command) override;
    void endWblock(KvDbDatabase* to) override;
    void beginDeepCloneXlation(KvDbIdMapping& mapping, Korv::ErrorStatus* status) override;
    void endDeepClone(KvDbIdMapping& mapping) override;

private:
    int mDependency = 0;
};

void korvGrefAttrSeriviceInitialize(KvRxService* service);
void korvGrefAttrSeriviceClear(KvRxService* service);
