// The engine's reference reactors and the notification manager that ties them to the objects
// they watch.
#pragma once

#include "kvdbobj.h"
#include "kvmestatus.h"
#include "kvrx.h"

#include <memory>
#include <vector>

class KvRfGeom;

// The engine's base of transient object reactors: a host object reactor that the engine also
// tells when the object it sits on is about to be cloned.
class KvMeReactor : public KvDbObjectReactor {
public:
    KVRX_DECLARE_MEMBERS(KvMeReactor);
    // Nothing in the base.
    virtual void objectCopied();
};

// A reactor of a geometry reference: told when the object it watches changes or goes. The
// reactor does not own its reference. Active notification starts disabled: until it is
// enabled, modified and erased pass nothing on.
class KvRfReactor : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfReactor);
    KvRfReactor() = default;
    ~KvRfReactor() override = default;

    // The watched object was closed after a change: passes referencedObjectChanged(reference,
    // obj) on while active notification is enabled.
    virtual void modified(const KvDbObject* obj);
    // The watched object was erased (passes referencedObjectDeleted(reference, obj) on while
    // enabled) or unerased (nothing).
    virtual void erased(const KvDbObject* obj, bool erasing);
    // Nothing holds the watched object open any more; nothing in the base.
    virtual void objectClosed(KvDbObjectId id);
    // The watched object was cloned into newObj; nothing in the base.
    virtual void copied(const KvDbObject* obj, const KvDbObject* newObj);
    // What the client hears; nothing in the base.
    virtual void referencedObjectChanged(KvRfGeom* reference, const KvDbObject* obj);
    virtual void referencedObjectDeleted(KvRfGeom* reference, const KvDbObject* obj);

    void enableActiveNotification() { mActive = true; }
    void disableActiveNotification() { mActive = false; }
    bool isActiveNotificationEnabled() const { return mActive; }
    KvRfGeom* getReference() const { return mReference; }
    void setReference(KvRfGeom* reference) { mReference = reference; }

private:
    bool mActive = false;
    KvRfGeom* mReference = nullptr;
};

// Hands the changes of database objects to the reactors registered on them (through a
// transient reactor of the host on each watched object). Reactors are not owned.
class KvMeNotificationMgr {
public:
    static KvMeNotificationMgr* manager();
    ~KvMeNotificationMgr();

    // eFailure for a null reactor or a target that does not open (null, gone or erased). A
    // reactor registered twice on a target is kept once.
    KvMe::Status registerReactor(KvDbObjectId target, KvRfReactor* reactor);
    // eFailure when the reactor is not registered on the target.
    KvMe::Status unregisterReactor(KvDbObjectId target, KvRfReactor* reactor);
    // The reactors registered on the target, in the order they were registered.
    std::vector<KvRfReactor*> reactors(KvDbObjectId target) const;
    // Forgets every registration, taking the host reactors off the objects still there
    // (kvmesim::reset).
    void clear();

    class Relay;

private:
    std::vector<std::unique_ptr<Relay>> mRelays;
};
