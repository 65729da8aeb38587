// The engine's services: the service registry and the transaction manager, reached through
// KvMeService::service().
#pragma once

#include "kved.h"
#include "kvmestatus.h"
#include "kvrx.h"

#include <memory>
#include <string>
#include <vector>

class KvDbTransactionManager;

// The editor reactor a service may carry: the engine adds it to the host editor while the
// service is registered.
class KvMeEditorReactor : public KvEditorReactor {
public:
    KVRX_DECLARE_MEMBERS(KvMeEditorReactor);
    // The engine's handling of a block write (recorded, kvmesim::wblockNotices); overrides pass
    // the notification here first.
    void beginWblock(KvDbDatabase* to, KvDbDatabase* from,
                     const KvGePoint3d*& insertionPoint) override;
    void beginWblock(KvDbDatabase* to, KvDbDatabase* from, KvDbObjectId blockId) override;
    void beginWblock(KvDbDatabase* to, KvDbDatabase* from) override;
    void endWblock(KvDbDatabase* to) override;
};

using KvMeServiceFcn = void (*)(KvRxService* service);

class KvMeServiceRegistry {
public:
    // Registers a service: a host service object under the name in the host's
    // "ServiceDictionary", which the registry gives; the start callback runs for the drawing open
    // now and for each drawing opened later. Null for a null or empty name, a name the host
    // already has a service of, or a parent service that is not registered here.
    KvRxService* registerService(const char* name, const char* parentService, int serviceType,
                                 const char* appName, const char* version,
                                 KvMeEditorReactor* reactor, KvMeServiceFcn start,
                                 KvMeServiceFcn clear, KvMeServiceFcn audit, const char* text);
    // The host service object of a service registered here, or null.
    KvRxService* service(const char* name) const;
    // The editor reactor the service was registered with, or null.
    KvMeEditorReactor* editorReactor(const char* name) const;
    // Records that service depends on other (both registered here): eInvalidInput otherwise or
    // for a service depending on itself; a dependency recorded before is kept once.
    KvMe::Status registerDependency(KvRxService* service, KvRxService* other);
    // Takes the service out of the registry, the host's dictionary and (its reactor) the host
    // editor. Gives the host service object, which the caller deletes; null for an unknown name.
    // The reactor stays the caller's.
    KvRxService* removeService(const char* name);

    struct Entry {
        std::string name;
        std::string parent;
        int type = 0;
        std::string appName;
        std::string version;
        KvMeEditorReactor* reactor = nullptr;
        KvMeServiceFcn start = nullptr;
        KvMeServiceFcn clear = nullptr;
        KvMeServiceFcn audit = nullptr;
        std::string text;
        KvRxService* service = nullptr;
    };
    const std::vector<Entry>& entries() const { return mEntries; }

    // Runs every start callback for a drawing just opened.
    void drawingOpened(const char* drawingName);
    // Forgets every service (kvmesim::reset).
    void clear();

private:
    void prune();
    const Entry* find(const char* name) const;
    void runStart(const std::string& name, const char* drawingName);
    std::vector<Entry> mEntries;
};

// The engine's transactions. States: 0 inside a transaction, 1 inside a reference transaction,
// 2 undoing, 3 none of these. Transactions nest; each open starts a host transaction on the
// current drawing when one is open, and its close ends it.
class KvMeTransactionMgr {
public:
    enum State { kInTransaction = 0, kInDRefTransaction = 1, kUndoing = 2, kIdle = 3 };
    int state() const;
    KvMe::Status openTransaction();
    // eFailure when the innermost open transaction is not a plain one.
    KvMe::Status closeTransaction();
    KvMe::Status openDRefTransaction();
    // eFailure when the innermost open transaction is not a reference transaction.
    KvMe::Status closeDRefTransaction();
    int numActiveTransactions() const { return static_cast<int>(mStack.size()); }

    // Test control (kvmesim).
    void setUndoing(bool undoing) { mUndoing = undoing; }
    void forceState(int state) { mForced = state; }
    int opened() const { return mOpened; }
    int closed() const { return mClosed; }
    void clear();

private:
    struct Level {
        bool dref;
        KvDbTransactionManager* host;
    };
    KvMe::Status open(bool dref);
    KvMe::Status close(bool dref);
    std::vector<Level> mStack;
    bool mUndoing = false;
    int mForced = -1;
    int mOpened = 0;
    int mClosed = 0;
};

class KvMeService {
public:
    static KvMeService* service();
    KvMeServiceRegistry* serviceRegistry() { return &mRegistry; }
    KvMeTransactionMgr* transactionMgr() { return &mTransactions; }

private:
    KvMeService() = default;
    KvMeServiceRegistry mRegistry;
    KvMeTransactionMgr mTransactions;
};
