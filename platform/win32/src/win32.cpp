/*
 * Serves string resources from in-memory modules and answers the character and locale calls. A
 * module handle is the address of its record, and it is looked up in the module list before use,
 * so an unknown handle is refused rather than dereferenced. Character calls go through the C
 * library and follow its current locale.
 */
#include "kvwin32.h"

#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct KvWinModule_ {
    std::string name;
    std::map<unsigned, std::string> strings;
};

namespace {

// Never freed, so handles stay valid until the process ends; the unique_ptr keeps each record's
// address fixed while the vector grows.
std::vector<std::unique_ptr<KvWinModule_>>& modules() {
    static auto* m = new std::vector<std::unique_ptr<KvWinModule_>>;
    return *m;
}

bool known(HINSTANCE h) {
    for (const auto& m : modules())
        if (m.get() == h)
            return true;
    return false;
}

LCID gLcid = 0x0409;

// By Windows convention, a pointer value below 0x10000 carries a character instead of an address.
// Null counts as character 0.
bool isSingleChar(LPSTR p) {
    return (reinterpret_cast<uintptr_t>(p) >> 16) == 0;
}

} // namespace

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    if (type != RT_STRING)
        return kvwin32detail::findLibraryResource(module, name, type);
    if (!module || !known(module))
        return nullptr;
    // Strings are grouped in blocks of 16 numbered from 1, so id 17 is in block 17 / 16 + 1 = 2. A
    // block exists here only if it holds a non-empty string.
    auto block = static_cast<unsigned>(reinterpret_cast<uintptr_t>(name));
    for (const auto& kv : module->strings)
        if (kv.first / 16 + 1 == block && !kv.second.empty())
            return reinterpret_cast<HRSRC>(module);
    return nullptr;
}

int LoadStringA(HINSTANCE module, UINT id, LPSTR buf, int bufMax) {
    if (!module || !known(module) || !buf || bufMax <= 0)
        return 0;
    auto it = module->strings.find(id);
    // An unknown id empties the buffer, whereas the refused arguments above leave it untouched.
    if (it == module->strings.end()) {
        buf[0] = '\0';
        return 0;
    }
    // One byte is kept for the terminator: a buffer of 6 takes 5 characters, and 5 is returned.
    size_t n = std::min(it->second.size(), static_cast<size_t>(bufMax - 1));
    std::memcpy(buf, it->second.data(), n);
    buf[n] = '\0';
    return static_cast<int>(n);
}

BOOL IsCharUpperA(char ch) {
    // The cast matters where char is signed: a negative value other than EOF is undefined for
    // isupper.
    return std::isupper(static_cast<unsigned char>(ch)) ? TRUE : FALSE;
}
BOOL IsCharLowerA(char ch) {
    return std::islower(static_cast<unsigned char>(ch)) ? TRUE : FALSE;
}
BOOL IsCharAlphaA(char ch) {
    return std::isalpha(static_cast<unsigned char>(ch)) ? TRUE : FALSE;
}
BOOL IsCharAlphaNumericA(char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) ? TRUE : FALSE;
}

// Converts a string in place and returns the same pointer, so the text must be writable; a single
// character comes back inside the pointer value.
LPSTR CharUpperA(LPSTR text) {
    if (isSingleChar(text)) {
        auto c = static_cast<unsigned char>(reinterpret_cast<uintptr_t>(text));
        return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(std::toupper(c) & 0xff));
    }
    for (char* p = text; *p; ++p)
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return text;
}

LPSTR CharLowerA(LPSTR text) {
    if (isSingleChar(text)) {
        auto c = static_cast<unsigned char>(reinterpret_cast<uintptr_t>(text));
        return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(std::tolower(c) & 0xff));
    }
    for (char* p = text; *p; ++p)
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return text;
}

LCID GetUserDefaultLCID() {
    return gLcid;
}

namespace kvwin32sim {

HINSTANCE makeModule(const char* name) {
    modules().push_back(std::make_unique<KvWinModule_>());
    modules().back()->name = name ? name : "";
    return modules().back().get();
}

void setString(HINSTANCE module, unsigned id, const char* text) {
    if (module && known(module))
        module->strings[id] = text ? text : "";
}

void clearStrings(HINSTANCE module) {
    if (module && known(module))
        module->strings.clear();
}

void setUserDefaultLCID(LCID lcid) {
    gLcid = lcid;
}

} // namespace kvwin32sim
