// Libraries loaded by name over the platform's loader.
#include "kvwin32_library.h"
#include "kvwin32_resource.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>

// The address of this object is the HMODULE given to callers, while handle is what the platform
// loader returned for the library.
struct KvWinLibrary_ {
    void* handle;
};

namespace {

struct Loader {
    // Keyed by the loader's handle, so two names that open the same library share one module
    // object.
    std::map<void*, std::unique_ptr<KvWinLibrary_>> byHandle;
    // Lower-case file names without a directory.
    std::set<std::string> hidden;
    std::vector<std::string> loads;
};

Loader& loader() {
    // Allocated once and not deleted, so the state can still be used while other statics are being
    // destroyed.
    static auto* l = new Loader;
    return *l;
}

std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void* open(const std::string& path) {
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

} // namespace

// Tries the name as given, then the platform's spellings of a .dll name, then a resource library.
// The request is recorded before any check, so refused loads and null names (as "") are listed
// too.
HMODULE LoadLibraryA(LPCSTR fileName) {
    Loader& l = loader();
    l.loads.push_back(fileName ? fileName : "");
    if (!fileName || !*fileName || l.hidden.count(lower(baseName(fileName))))
        return nullptr;
    std::string name = fileName;
    void* h = open(name);
    std::string low = lower(name);
    // For example "bin/Foo.dll" splits into "bin/" and "Foo", then tries bin/libFoo.so and
    // bin/Foo.so. The case of the stem is kept, since only the suffix test uses the lowered copy.
    if (!h && low.size() > 4 && low.compare(low.size() - 4, 4, ".dll") == 0) {
        std::string base = baseName(name);
        std::string dir = name.substr(0, name.size() - base.size());
        std::string stem = base.substr(0, base.size() - 4);
        h = open(dir + "lib" + stem + ".so");
        if (!h)
            h = open(dir + stem + ".so");
    }
    if (!h) {
        // Not a shared library: a resource library, or nothing loadable.
        return kvwin32detail::loadResourceLibrary(fileName);
    }
    auto& slot = l.byHandle[h];
    if (slot)
        dlclose(h); // one reference is enough: libraries stay loaded
    else
        slot = std::make_unique<KvWinLibrary_>(KvWinLibrary_{h});
    return reinterpret_cast<HMODULE>(slot.get());
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    if (!module || !procName)
        return nullptr;
    // The module is searched for rather than dereferenced, so an unknown handle or a resource
    // library's module gives null.
    for (const auto& kv : loader().byHandle)
        if (reinterpret_cast<HMODULE>(kv.second.get()) == module)
            return reinterpret_cast<FARPROC>(dlsym(kv.first, procName));
    return nullptr;
}

// A native library reports success and stays loaded; other modules go to the resource libraries,
// which count references.
BOOL FreeLibrary(HMODULE module) {
    for (const auto& kv : loader().byHandle)
        if (reinterpret_cast<HMODULE>(kv.second.get()) == module)
            return TRUE;
    return kvwin32detail::freeResourceLibrary(module);
}

namespace kvwin32sim {

void hideLibrary(const char* fileName, bool hidden) {
    if (!fileName)
        return;
    std::string key = lower(baseName(fileName));
    if (hidden)
        loader().hidden.insert(key);
    else
        loader().hidden.erase(key);
}

const std::vector<std::string>& libraryLoads() {
    return loader().loads;
}

void clearLibraryLoads() {
    loader().loads.clear();
}

} // namespace kvwin32sim
