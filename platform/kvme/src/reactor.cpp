// Reference reactors and the notification manager.
#include "kvmereactor.h"

#include "kvdb.h"

#include <algorithm>

KVRX_DEFINE_MEMBERS(KvRfReactor, KvRxObject)
KVRX_DEFINE_MEMBERS(KvMeReactor, KvDbObjectReactor)

void KvMeReactor::objectCopied() {}

void KvRfReactor::modified(const KvDbObject* obj) {
    if (mActive)
        referencedObjectChanged(mReference, obj);
}

void KvRfReactor::erased(const KvDbObject* obj, bool erasing) {
    if (mActive && erasing)
        referencedObjectDeleted(mReference, obj);
}

void KvRfReactor::objectClosed(KvDbObjectId) {}
void KvRfReactor::copied(const KvDbObject*, const KvDbObject*) {}
void KvRfReactor::referencedObjectChanged(KvRfGeom*, const KvDbObject*) {}
void KvRfReactor::referencedObjectDeleted(KvRfGeom*, const KvDbObject*) {}

// The host reactor on one watched object, passing its changes to the registered reactors.
class KvMeNotificationMgr::Relay : public KvDbObjectReactor {
public:
    explicit Relay(KvDbObjectId target) : mTarget(target) {}
    KvDbObjectId target() const { return mTarget; }
    std::vector<KvRfReactor*> reactors;

    void modified(const KvDbObject* obj) override {
        std::vector<KvRfReactor*> now = reactors;
        for (KvRfReactor* r : now)
            r->modified(obj);
    }
    void erased(const KvDbObject* obj, bool erasing) override {
        std::vector<KvRfReactor*> now = reactors;
        for (KvRfReactor* r : now)
            r->erased(obj, erasing);
    }
    void objectClosed(KvDbObjectId id) override {
        std::vector<KvRfReactor*> now = reactors;
        for (KvRfReactor* r : now)
            r->objectClosed(id);
    }
    void copied(const KvDbObject* obj, const KvDbObject* newObj) override {
        std::vector<KvRfReactor*> now = reactors;
        for (KvRfReactor* r : now)
            r->copied(obj, newObj);
    }

private:
    KvDbObjectId mTarget;
};

KvMeNotificationMgr* KvMeNotificationMgr::manager() {
    static auto* mgr = new KvMeNotificationMgr;
    return mgr;
}

KvMeNotificationMgr::~KvMeNotificationMgr() {
    clear();
}

namespace {

// Adds or removes the host reactor on the object when it is there.
void hook(KvDbObjectId target, KvDbObjectReactor* relay, bool add) {
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, target, KvDb::kForRead, true) != Korv::eOk)
        return;
    if (add)
        obj->addReactor(relay);
    else
        obj->removeReactor(relay);
    obj->close();
}

} // namespace

KvMe::Status KvMeNotificationMgr::registerReactor(KvDbObjectId target, KvRfReactor* reactor) {
    if (!reactor || target.isNull() || !target.isValid() || target.isErased())
        return KvMe::eFailure;
    auto it = std::find_if(mRelays.begin(), mRelays.end(),
                           [&](const std::unique_ptr<Relay>& r) { return r->target() == target; });
    if (it == mRelays.end()) {
        mRelays.push_back(std::make_unique<Relay>(target));
        it = mRelays.end() - 1;
        hook(target, it->get(), true);
    }
    auto& list = (*it)->reactors;
    if (std::find(list.begin(), list.end(), reactor) == list.end())
        list.push_back(reactor);
    return KvMe::eOk;
}

KvMe::Status KvMeNotificationMgr::unregisterReactor(KvDbObjectId target, KvRfReactor* reactor) {
    auto it = std::find_if(mRelays.begin(), mRelays.end(),
                           [&](const std::unique_ptr<Relay>& r) { return r->target() == target; });
    if (it == mRelays.end())
        return KvMe::eFailure;
    auto& list = (*it)->reactors;
    auto pos = std::find(list.begin(), list.end(), reactor);
    if (pos == list.end())
        return KvMe::eFailure;
    list.erase(pos);
    if (list.empty()) {
        hook(target, it->get(), false);
        mRelays.erase(it);
    }
    return KvMe::eOk;
}

std::vector<KvRfReactor*> KvMeNotificationMgr::reactors(KvDbObjectId target) const {
    for (const auto& r : mRelays)
        if (r->target() == target)
            return r->reactors;
    return {};
}

void KvMeNotificationMgr::clear() {
    for (const auto& r : mRelays)
        hook(r->target(), r.get(), false);
    mRelays.clear();
}
