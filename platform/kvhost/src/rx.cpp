#include "kvrx.h"

namespace {

// The registry objects live for the whole process: modules may still hold classes at exit.
KvRxDictionary& registry() {
    static KvRxDictionary* reg = [] {
        auto* r = new KvRxDictionary;
        auto* classes = new KvRxDictionary;
        r->atPut(KVRX_CLASS_DICTIONARY, classes);
        r->atPut(KVRX_SERVICE_DICTIONARY, new KvRxDictionary);
        // The runtime's own classes are there from the start.
        auto* object = new KvRxClass("KvRxObject", nullptr);
        classes->atPut("KvRxObject", object);
        for (const char* name : {"KvRxClass", "KvRxDictionary", "KvRxService"})
            classes->atPut(name, new KvRxClass(name, object));
        return r;
    }();
    return *reg;
}

// Changed by every change of a dictionary, the class dictionary's included: class pointers
// looked up by name stay good while it holds.
unsigned long gClassGeneration = 1;
// Changed by every addX and delX.
unsigned long gProtocolGeneration = 1;

struct ClassCache {
    KvRxClass* cls = nullptr;
    unsigned long seen = 0;
};

// The built-in classes of the runtime itself, made on first use.
KvRxClass* builtin(ClassCache& cache, const char* name, KvRxClass* (*parent)()) {
    if (cache.cls && cache.seen == gClassGeneration)
        return cache.cls;
    KvRxDictionary* classes = kvrxClassDictionary();
    auto* c = static_cast<KvRxClass*>(classes->at(name));
    if (!c) {
        c = new KvRxClass(name, parent ? parent() : nullptr);
        classes->atPut(name, c);
    }
    cache.cls = c;
    cache.seen = gClassGeneration;
    return c;
}

} // namespace

unsigned long kvrxClassGeneration() { return gClassGeneration; }
unsigned long kvrxProtocolGeneration() { return gProtocolGeneration; }

KvRxObject::~KvRxObject() = default;

KvRxClass* KvRxObject::desc() {
    static ClassCache cache;
    return builtin(cache, "KvRxObject", nullptr);
}
KvRxClass* KvRxObject::isA() const { return KvRxObject::desc(); }

bool KvRxObject::isKindOf(const KvRxClass* cls) const {
    KvRxClass* mine = isA();
    return mine && cls && mine->isDerivedFrom(cls);
}

KvRxObject* KvRxObject::queryX(const KvRxClass* protocolClass) const {
    KvRxClass* mine = isA();
    return mine ? mine->queryX(protocolClass) : nullptr;
}

KvRxClass::KvRxClass(const char* name, KvRxClass* parent, KvRxPseudoConstructor ctor,
                     const char* dxfName, const char* appName)
    : mName(name ? name : ""), mParent(parent), mParentName(parent ? parent->name() : ""),
      mCtor(ctor), mDxfName(dxfName ? dxfName : ""), mAppName(appName ? appName : "") {}

KvRxClass::~KvRxClass() = default;

KvRxClass* KvRxClass::desc() {
    static ClassCache cache;
    return builtin(cache, "KvRxClass", KvRxObject::desc);
}
KvRxClass* KvRxClass::isA() const { return KvRxClass::desc(); }

bool KvRxClass::isDerivedFrom(const KvRxClass* other) const {
    for (const KvRxClass* c = this; c; c = c->mParent)
        if (c == other)
            return true;
    return false;
}

KvRxObject* KvRxClass::create() const { return mCtor ? mCtor() : nullptr; }

KvRxObject* KvRxClass::addX(const KvRxClass* protocolClass, KvRxObject* ext) {
    ++gProtocolGeneration;
    KvRxObject* old = nullptr;
    auto it = mX.find(protocolClass);
    if (it != mX.end())
        old = it->second;
    if (ext)
        mX[protocolClass] = ext;
    else if (it != mX.end())
        mX.erase(it);
    return old;
}

KvRxObject* KvRxClass::delX(const KvRxClass* protocolClass) {
    auto it = mX.find(protocolClass);
    if (it == mX.end())
        return nullptr;
    KvRxObject* old = it->second;
    mX.erase(it);
    ++gProtocolGeneration;
    return old;
}

KvRxObject* KvRxClass::getX(const KvRxClass* protocolClass) const {
    auto it = mX.find(protocolClass);
    return it == mX.end() ? nullptr : it->second;
}

KvRxObject* KvRxClass::queryX(const KvRxClass* protocolClass) const {
    for (const KvRxClass* c = this; c; c = c->mParent)
        if (KvRxObject* x = c->getX(protocolClass))
            return x;
    return nullptr;
}

KvRxClass* KvRxDictionary::desc() {
    static ClassCache cache;
    return builtin(cache, "KvRxDictionary", KvRxObject::desc);
}
KvRxClass* KvRxDictionary::isA() const { return KvRxDictionary::desc(); }

KvRxObject* KvRxDictionary::at(const char* key) const {
    if (!key)
        return nullptr;
    auto it = mItems.find(key);
    return it == mItems.end() ? nullptr : it->second;
}

KvRxObject* KvRxDictionary::atPut(const char* key, KvRxObject* obj) {
    if (!key)
        return nullptr;
    KvRxObject* old = at(key);
    ++gClassGeneration;
    if (obj)
        mItems[key] = obj;
    else
        mItems.erase(key);
    return old;
}

KvRxObject* KvRxDictionary::remove(const char* key) {
    if (!key)
        return nullptr;
    auto it = mItems.find(key);
    if (it == mItems.end())
        return nullptr;
    KvRxObject* old = it->second;
    mItems.erase(it);
    ++gClassGeneration;
    return old;
}

std::vector<std::string> KvRxDictionary::keys() const {
    std::vector<std::string> out;
    for (const auto& kv : mItems)
        out.push_back(kv.first);
    return out;
}

KvRxService::KvRxService(const char* name) : mName(name ? name : "") {}
KvRxClass* KvRxService::desc() {
    static ClassCache cache;
    return builtin(cache, "KvRxService", KvRxObject::desc);
}
KvRxClass* KvRxService::isA() const { return KvRxService::desc(); }
void KvRxService::addDependency(const char* name) {
    if (name)
        mDeps.emplace_back(name);
}

// Declared by the editor side; they put the editor and the command stack in the registry.
class KvEditor;
class KvEdCommandStack;
KvEditor* kvedEditor();
KvEdCommandStack* kvedRegCmds();

KvRxDictionary* kvrxSysRegistry() {
    static bool populating = false;
    if (!populating) {
        populating = true;
        kvedEditor();
        kvedRegCmds();
        kvrxDynamicLinker();
    }
    return &registry();
}
KvRxDictionary* kvrxClassDictionary() {
    return static_cast<KvRxDictionary*>(registry().at(KVRX_CLASS_DICTIONARY));
}
KvRxDictionary* kvrxServiceDictionary() {
    return static_cast<KvRxDictionary*>(registry().at(KVRX_SERVICE_DICTIONARY));
}

KvRxClass* kvrxFindClass(const char* name) {
    return static_cast<KvRxClass*>(kvrxClassDictionary()->at(name));
}

KvRxClass* newKvRxClass(const char* name, const char* parentName, KvRxPseudoConstructor ctor,
                        const char* dxfName, const char* appName) {
    return newKvRxClass(name, parentName, 0, ctor, dxfName, appName);
}

KvRxClass* newKvRxClass(const char* name, const char* parentName, int flags,
                        KvRxPseudoConstructor ctor, const char* dxfName, const char* appName) {
    if (!name || !*name)
        return nullptr;
    if (KvRxClass* existing = kvrxFindClass(name))
        return existing;
    KvRxClass* parent = parentName ? kvrxFindClass(parentName) : nullptr;
    auto* cls = new KvRxClass(name, parent, ctor, dxfName, appName);
    if (parentName)
        cls->mParentName = parentName;
    cls->mFlags = flags;
    kvrxClassDictionary()->atPut(name, cls);
    return cls;
}

bool deleteKvRxClass(const char* name) {
    KvRxObject* obj = kvrxClassDictionary()->remove(name);
    if (!obj)
        return false;
    auto* cls = static_cast<KvRxClass*>(obj);
    // Children lose their parent link until a class of that name is registered again.
    kvrxBuildClassHierarchy();
    delete cls;
    return true;
}

bool deleteKvRxClass(KvRxClass* cls) {
    if (!cls || kvrxFindClass(cls->name()) != cls)
        return false;
    const std::string name = cls->name();
    return deleteKvRxClass(name.c_str());
}

void kvrxBuildClassHierarchy() {
    ++gClassGeneration;
    KvRxDictionary* classes = kvrxClassDictionary();
    for (const auto& key : classes->keys()) {
        auto* c = static_cast<KvRxClass*>(classes->at(key.c_str()));
        if (!c->mParentName.empty())
            c->mParent = kvrxFindClass(c->mParentName.c_str());
    }
}

KvRxService* kvrxRegisterService(const char* name) {
    if (!name || !*name || kvrxServiceDictionary()->has(name))
        return nullptr;
    auto* svc = new KvRxService(name);
    kvrxServiceDictionary()->atPut(name, svc);
    return svc;
}

bool kvrxServiceIsRegistered(const char* name) { return kvrxServiceDictionary()->has(name); }
