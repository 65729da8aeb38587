// The solid-reference library, bound by name on first use, and the forwarders to its entries.
#pragma once

#include "grefsolid.h"
#include "kvmestatus.h"

// The address of the library's entry, loading the library first when it is not loaded: it is
// searched on the host's search path ("grefsolid.dll"; the bare name when the search finds
// nothing) and loaded with LoadLibraryA. Null when the library does not load (the next call
// tries again) or has no such entry. The library stays loaded.
void* grefkorvGetProcAddress(const char* name);

// One forwarder per entry: each keeps the entry's address once found and calls it with its
// arguments; while it has none it asks grefkorvGetProcAddress on every call and answers the
// entry's default: KvMe::eFailure (1000) for a status, 0 for int, null for a pointer, nothing else.
namespace KvGrefSolid {
#define KV_GREF_FORWARDER_STATUS(NAME, PARAMS, ARGS) KvMe::Status NAME PARAMS;
#define KV_GREF_FORWARDER_INT(NAME, PARAMS, ARGS) int NAME PARAMS;
#define KV_GREF_FORWARDER_VOID(NAME, PARAMS, ARGS) void NAME PARAMS;
#define KV_GREF_FORWARDER_POINTER(TYPE, NAME, PARAMS, ARGS) TYPE NAME PARAMS;
KV_GREFSOLID_STATUS_ENTRIES(KV_GREF_FORWARDER_STATUS)
KV_GREFSOLID_INT_ENTRIES(KV_GREF_FORWARDER_INT)
KV_GREFSOLID_VOID_ENTRIES(KV_GREF_FORWARDER_VOID)
KV_GREFSOLID_POINTER_ENTRIES(KV_GREF_FORWARDER_POINTER)
#undef KV_GREF_FORWARDER_STATUS
#undef KV_GREF_FORWARDER_INT
#undef KV_GREF_FORWARDER_VOID
#undef KV_GREF_FORWARDER_POINTER
} // namespace KvGrefSolid
