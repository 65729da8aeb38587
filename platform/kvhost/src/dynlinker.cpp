#include "host_state.h"
#include "kvrx.h"

#include <dlfcn.h>
#include <elf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

bool isFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The libraries a shared library file names as needed (its dynamic section); empty when the
// file does not read as one.
std::vector<std::string> neededLibraries(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    auto fits = [&](uint64_t off, uint64_t len) {
        return off <= f.size() && len <= f.size() - off;
    };
    Elf64_Ehdr eh;
    if (!fits(0, sizeof eh))
        return out;
    std::memcpy(&eh, f.data(), sizeof eh);
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
        eh.e_shentsize != sizeof(Elf64_Shdr))
        return out;
    auto section = [&](uint64_t i, Elf64_Shdr* sh) {
        uint64_t off = eh.e_shoff + i * sizeof(Elf64_Shdr);
        if (i >= eh.e_shnum || !fits(off, sizeof *sh))
            return false;
        std::memcpy(sh, f.data() + off, sizeof *sh);
        return true;
    };
    Elf64_Shdr dyn, str;
    for (uint64_t i = 0; section(i, &dyn); ++i) {
        if (dyn.sh_type != SHT_DYNAMIC || !fits(dyn.sh_offset, dyn.sh_size) ||
            !section(dyn.sh_link, &str) || !fits(str.sh_offset, str.sh_size))
            continue;
        for (uint64_t o = 0; o + sizeof(Elf64_Dyn) <= dyn.sh_size; o += sizeof(Elf64_Dyn)) {
            Elf64_Dyn d;
            std::memcpy(&d, f.data() + dyn.sh_offset + o, sizeof d);
            if (d.d_tag == DT_NULL)
                break;
            if (d.d_tag != DT_NEEDED || d.d_un.d_val >= str.sh_size)
                continue;
            const char* name = f.data() + str.sh_offset + d.d_un.d_val;
            out.emplace_back(name, strnlen(name, str.sh_size - d.d_un.d_val));
        }
        break;
    }
    return out;
}

// While it lives, the module's entry point is running (see setModuleInEntry); the module before
// it is back afterwards.
class InEntry {
public:
    explicit InEntry(const void* module) : mSaved(korvsim::detail::moduleInEntry()) {
        korvsim::detail::setModuleInEntry(module);
    }
    ~InEntry() { korvsim::detail::setModuleInEntry(mSaved); }
    InEntry(const InEntry&) = delete;
    InEntry& operator=(const InEntry&) = delete;

private:
    const void* mSaved;
};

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
    if (dlsym(handle, "kvrxEntryPoint")) {
        // A module after all: loaded, checked and told as any other.
        dlclose(handle);
        return loadModule(path);
    }
    Module m{baseName(path), path, handle, nullptr, {}};
    for (const auto& lib : neededLibraries(path))
        m.needs.push_back(baseName(lib));
    mModules.push_back(m);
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
    Module m{baseName(path), path, handle, entry, {}};
    for (const auto& lib : neededLibraries(path))
        m.needs.push_back(baseName(lib));
    int answer = 0;
    std::string group;
    {
        // The module's command groups are its own while its entry point runs.
        InEntry in(handle);
        korvsim::detail::clearRefusedGroup();
        answer = entry(kvrxInitAppMsg, handle);
        group = korvsim::detail::refusedGroup();
        if (answer != 0 || !group.empty()) {
            // Undo what it did register, then let it go.
            entry(kvrxUnloadAppMsg, handle);
            korvsim::detail::removeGroupsOf(handle);
        }
    }
    if (answer != 0 || !group.empty()) {
        dlclose(handle);
        if (!group.empty())
            return fail("module '" + m.name + "': command group " + group + " already exists");
        return fail("module '" + m.name + "' failed to initialise (answer " +
                    std::to_string(answer) + ")");
    }
    mModules.push_back(m);
    if (korvsim::drawingOpen()) {
        InEntry in(handle);
        entry(kvrxLoadDwgMsg, handle);
    }
    return true;
}

bool KvRxDynamicLinker::unloadModule(const std::string& nameOrPath, std::string* why) {
    std::string b = baseName(nameOrPath);
    auto it = std::find_if(mModules.begin(), mModules.end(),
                           [&](const Module& m) { return m.name == b; });
    if (it == mModules.end()) {
        if (why)
            *why = "module '" + b + "' is not loaded";
        return false;
    }
    for (const auto& other : mModules) {
        if (std::find(other.needs.begin(), other.needs.end(), b) != other.needs.end()) {
            if (why)
                *why = "module '" + b + "' is needed by the loaded module '" + other.name + "'";
            return false;
        }
    }
    Module m = *it;
    mModules.erase(it);
    release(m);
    return true;
}

void KvRxDynamicLinker::release(const Module& m) {
    {
        InEntry in(m.handle);
        if (m.entry)
            m.entry(kvrxUnloadAppMsg, m.handle);
        // Commands it left behind would call into unmapped code.
        korvsim::detail::removeGroupsOf(m.handle);
    }
    dlclose(m.handle);
}

void KvRxDynamicLinker::sendLoadDwg() {
    for (const auto& m : mModules) {
        if (!m.entry)
            continue;
        InEntry in(m.handle);
        m.entry(kvrxLoadDwgMsg, m.handle);
    }
}

void KvRxDynamicLinker::unloadAll() {
    // The last loaded first: no module is left needing one already gone.
    while (!mModules.empty()) {
        Module& last = mModules.back();
        if (!unloadModule(last.name)) {
            // Only a module loaded before the one it needs gets here: let it go all the same.
            Module m = last;
            mModules.pop_back();
            release(m);
        }
    }
}
