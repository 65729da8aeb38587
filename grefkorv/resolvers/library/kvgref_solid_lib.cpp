#include "kvgref_solid_lib.h"

#include "kds.h"
#include "kvwin32.h"

namespace {

const char* const kLibraryName = "grefsolid.dll";
HMODULE gLibrary = nullptr;

} // namespace

void* grefkorvGetProcAddress(const char* name) {
    if (!gLibrary) {
        char buffer[512];
        const char* file = kds_findfile(kLibraryName, buffer) == KV_NORM ? buffer : kLibraryName;
        gLibrary = LoadLibraryA(file);
        if (!gLibrary)
            return nullptr;
    }
    return reinterpret_cast<void*>(GetProcAddress(gLibrary, name));
}

namespace KvGrefSolid {

namespace {

// The entry's address, looked up while there is none.
template <typename F> F entry(F& cached, const char* name) {
    if (!cached)
        cached = reinterpret_cast<F>(grefkorvGetProcAddress(name));
    return cached;
}

} // namespace

#define KV_GREF_FORWARD_STATUS(NAME, PARAMS, ARGS)                                                 \
    KvMe::Status NAME PARAMS {                                                                     \
        static int(*fn) PARAMS = nullptr;                                                          \
        return entry(fn, #NAME) ? static_cast<KvMe::Status>(fn ARGS) : KvMe::eFailure;             \
    }
#define KV_GREF_FORWARD_INT(NAME, PARAMS, ARGS)                                                    \
    int NAME PARAMS {                                                                              \
        static int(*fn) PARAMS = nullptr;                                                          \
        return entry(fn, #NAME) ? fn ARGS : 0;                                                     \
    }
#define KV_GREF_FORWARD_VOID(NAME, PARAMS, ARGS)                                                   \
    void NAME PARAMS {                                                                             \
        static void(*fn) PARAMS = nullptr;                                                         \
        if (entry(fn, #NAME))                                                                      \
            fn ARGS;                                                                               \
    }
#define KV_GREF_FORWARD_POINTER(TYPE, NAME, PARAMS, ARGS)                                          \
    TYPE NAME PARAMS {                                                                             \
        static TYPE(*fn) PARAMS = nullptr;                                                         \
        return entry(fn, #NAME) ? fn ARGS : nullptr;                                               \
    }
KV_GREFSOLID_STATUS_ENTRIES(KV_GREF_FORWARD_STATUS)
KV_GREFSOLID_INT_ENTRIES(KV_GREF_FORWARD_INT)
KV_GREFSOLID_VOID_ENTRIES(KV_GREF_FORWARD_VOID)
KV_GREFSOLID_POINTER_ENTRIES(KV_GREF_FORWARD_POINTER)

} // namespace KvGrefSolid
