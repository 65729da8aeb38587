#include "korvsim.h"
#include "kvmeservice.h"
#include "kvmesim_internal.h"

#include <algorithm>

KVRX_DEFINE_MEMBERS(KvMeEditorReactor, KvEditorReactor)

namespace {

// Tells the registry of each drawing the host opens; on the host editor while a service is
// registered.
struct DrawingWatch : KvEditorReactor {
    // The engine may be unloaded with its modules: the host editor must not keep it.
    ~DrawingWatch() override { kvedEditor()->removeReactor(this); }
    void dwgFileOpened(const char* fileName) override {
        KvMeService::service()->serviceRegistry()->drawingOpened(fileName);
    }
};

DrawingWatch& watch() {
    static DrawingWatch w;
    return w;
}

void watchDrawings(bool on) {
    KvEditor* editor = kvedEditor();
    const auto& rs = editor->reactors();
    const bool there = std::find(rs.begin(), rs.end(), &watch()) != rs.end();
    if (on && !there)
        editor->addReactor(&watch());
    else if (!on && there)
        editor->removeReactor(&watch());
}

bool hostHolds(const KvRxService* svc, const std::string& name) {
    return kvrxServiceDictionary()->at(name.c_str()) == svc;
}

} // namespace

KvMeService* KvMeService::service() {
    static KvMeService svc;
    return &svc;
}

void KvMeServiceRegistry::prune() {
    // The host took these out behind the engine's back (korvsim::fullReset): forget them.
    mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(),
                                  [](const Entry& e) { return !hostHolds(e.service, e.name); }),
                   mEntries.end());
}

const KvMeServiceRegistry::Entry* KvMeServiceRegistry::find(const char* name) const {
    if (!name)
        return nullptr;
    for (const Entry& e : mEntries)
        if (e.name == name && hostHolds(e.service, e.name))
            return &e;
    return nullptr;
}

KvRxService* KvMeServiceRegistry::registerService(const char* name, const char* parentService,
                                                  int serviceType, const char* appName,
                                                  const char* version, KvMeEditorReactor* reactor,
                                                  KvMeServiceFcn start, KvMeServiceFcn clear,
                                                  KvMeServiceFcn audit, const char* text) {
    prune();
    if (!name || !*name || find(name))
        return nullptr;
    if (parentService && *parentService && !find(parentService))
        return nullptr;
    KvRxService* svc = kvrxRegisterService(name);
    if (!svc)
        return nullptr;
    Entry e;
    e.name = name;
    e.parent = parentService ? parentService : "";
    e.type = serviceType;
    e.appName = appName ? appName : "";
    e.version = version ? version : "";
    e.reactor = reactor;
    e.start = start;
    e.clear = clear;
    e.audit = audit;
    e.text = text ? text : "";
    e.service = svc;
    if (!e.parent.empty())
        svc->addDependency(e.parent.c_str());
    mEntries.push_back(e);
    if (reactor)
        kvedEditor()->addReactor(reactor);
    watchDrawings(true);
    if (korvsim::drawingOpen())
        runStart(e.name, korvsim::sysVarStr("DWGNAME").c_str());
    return svc;
}

KvRxService* KvMeServiceRegistry::service(const char* name) const {
    const Entry* e = find(name);
    return e ? e->service : nullptr;
}

KvMeEditorReactor* KvMeServiceRegistry::editorReactor(const char* name) const {
    const Entry* e = find(name);
    return e ? e->reactor : nullptr;
}

KvMe::Status KvMeServiceRegistry::registerDependency(KvRxService* svc, KvRxService* other) {
    prune();
    if (!svc || !other || svc == other)
        return KvMe::eInvalidInput;
    const Entry* own = nullptr;
    const Entry* dep = nullptr;
    for (const Entry& e : mEntries) {
        if (e.service == svc)
            own = &e;
        if (e.service == other)
            dep = &e;
    }
    if (!own || !dep)
        return KvMe::eInvalidInput;
    const auto& deps = svc->dependencies();
    if (std::find(deps.begin(), deps.end(), dep->name) == deps.end())
        svc->addDependency(dep->name.c_str());
    return KvMe::eOk;
}

KvRxService* KvMeServiceRegistry::removeService(const char* name) {
    prune();
    if (!name)
        return nullptr;
    auto it = std::find_if(mEntries.begin(), mEntries.end(),
                           [&](const Entry& e) { return e.name == name; });
    if (it == mEntries.end())
        return nullptr;
    Entry e = *it;
    mEntries.erase(it);
    kvrxServiceDictionary()->remove(e.name.c_str());
    // A reactor another service still carries stays on the editor.
    const bool shared = std::any_of(mEntries.begin(), mEntries.end(),
                                    [&](const Entry& other) { return other.reactor == e.reactor; });
    if (e.reactor && !shared)
        kvedEditor()->removeReactor(e.reactor);
    if (mEntries.empty())
        watchDrawings(false);
    return e.service;
}

void KvMeServiceRegistry::runStart(const std::string& name, const char* drawingName) {
    const Entry* e = find(name.c_str());
    if (!e || !e->start)
        return;
    kvme_detail::state().serviceStarts.push_back(name + " " + (drawingName ? drawingName : ""));
    e->start(e->service);
}

void KvMeServiceRegistry::drawingOpened(const char* drawingName) {
    prune();
    // A callback may register or remove services: run those registered now that are still there.
    std::vector<std::string> names;
    for (const Entry& e : mEntries)
        names.push_back(e.name);
    for (const std::string& n : names)
        runStart(n, drawingName);
}

void KvMeServiceRegistry::clear() {
    for (const Entry& e : mEntries) {
        if (hostHolds(e.service, e.name))
            delete kvrxServiceDictionary()->remove(e.name.c_str());
        if (e.reactor)
            kvedEditor()->removeReactor(e.reactor);
    }
    mEntries.clear();
    watchDrawings(false);
}
