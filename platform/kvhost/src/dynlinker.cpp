#include "korvsim.h"
#include "kvrx.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>

namespace {

bool isFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

KvRxDynamicLinker* kvrxDynamicLinker() {
    static KvRxDynamicLinker* linker = nullptr;
    if (!linker) {
        linker = new KvRxDynamicLinker;
        kvrxSysRegistry()->atPut("DynamicLinker", linker);
    }
    return linker;
}

void KvRxDynamicLinker::addModuleFolder(const std::string& dir) {
    if (std::find(mFolders.begin(), mFolders.end(), dir) == mFolders.end())
        mFolders.push_back(dir);
}

std::string KvRxDynamicLinker::baseName(const std::string& path) {
    std::string b = path.substr(path.find_last_of('/') + 1);
    if (b.size() > 3 && b.compare(b.size() - 3, 3, ".so") == 0)
        b.resize(b.size() - 3);
    if (b.compare(0, 3, "lib") == 0 && b.size() > 3)
        b = b.substr(3);
    return b;
}

std::string KvRxDynamicLinker::resolve(const std::string& nameOrPath) const {
    if (nameOrPath.find('/') != std::string::npos)
        return isFile(nameOrPath) ? nameOrPath : std::string();
    for (const auto& dir : mFolders) {
        for (const std::string& file :
             {nameOrPath, nameOrPath + ".so", "lib" + nameOrPath + ".so"}) {
            std::string p = dir + "/" + file;
            if (isFile(p))
                return p;
        }
    }
    return {};
}

bool KvRxDynamicLinker::isLoaded(const std::string& nameOrPath) const {
    std::string b = baseName(nameOrPath);
    return std::any_of(mModules.begin(), mModules.end(),
                       [&](const Module& m) { return m.name == b; });
}

std::vector<std::string> KvRxDynamicLinker::loadedModules() const {
    std::vector<std::string> out;
    for (const auto& m : mModules)
        out.push_back(m.name);
    return out;
}

bool KvRxDynamicLinker::loadModule(const char* name, int flag) {
    if (!name || !*name)
        return false;
    std::string n = name;
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".dll") == 0)
        n.resize(n.size() - 4);
    if (!(flag & 1))
        return loadModule(n);
    if (isLoaded(n))
        return false;
    std::string path = resolve(n);
    void* handle = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle)
        return false;
    auto entry = reinterpret_cast<KvRxEntryPoint>(dlsym(handle, "kvrxEntryPoint"));
    mModules.push_back(Module{baseName(path), path, handle, entry});
    if (entry)
        entry(kvrxInitAppMsg, handle);
    return true;
}

bool KvRxDynamicLinker::loadModule(const std::string& nameOrPath, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (isLoaded(nameOrPath))
        return fail("module '" + baseName(nameOrPath) + "' is already loaded");
    std::string path = resolve(nameOrPath);
    if (path.empty())
        return fail("module '" + nameOrPath + "' not found");
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        const char* err = dlerror();
        return fail("cannot load '" + path + "': " + (err ? err : "unknown error"));
    }
    auto entry = reinterpret_cast<KvRxEntryPoint>(dlsym(handle, "kvrxEntryPoint"));
    if (!entry) {
        dlclose(handle);
        return fail("'" + path + "' has no kvrxEntryPoint");
    }
    mModules.push_back(Module{baseName(path), path, handle, entry});
    entry(kvrxInitAppMsg, handle);
    if (korvsim::drawingOpen())
        entry(kvrxLoadDwgMsg, handle);
    return true;
}

bool KvRxDynamicLinker::unloadModule(const std::string& nameOrPath) {
    std::string b = baseName(nameOrPath);
    auto it = std::find_if(mModules.begin(), mModules.end(),
                           [&](const Module& m) { return m.name == b; });
    if (it == mModules.end())
        return false;
    Module m = *it;
    mModules.erase(it);
    if (m.entry)
        m.entry(kvrxUnloadAppMsg, m.handle);
    dlclose(m.handle);
    return true;
}

void KvRxDynamicLinker::sendLoadDwg() {
    for (const auto& m : mModules)
        if (m.entry)
            m.entry(kvrxLoadDwgMsg, m.handle);
}

void KvRxDynamicLinker::unloadAll() {
    while (!mModules.empty())
        unloadModule(mModules.back().name);
}
