// The engine's reference-utility front.
#pragma once

#include "kvdbid.h"
#include "kvmedbref_typed.h"
#include "kvmestatus.h"

struct RfUtil {
    // Splits a full subentity path (object ids from the outermost block reference to the entity)
    // into the entity, its last id, and the insert path, the block references before it,
    // innermost first. eInvalidInput, the outputs untouched, for a path without ids or one whose
    // ids before the last do not all name block references.
    static KvMe::Status convertToInsertArray(const KvDbFullSubentPath& path,
                                             KvDbBlockReferenceKvMeDbRefSet& inserts,
                                             DbRef& entity);
    // The same into a pick record's insert array.
    static KvMe::Status convertToInsertArray(const KvDbFullSubentPath& path,
                                             DbRefKvMeValArray& inserts, DbRef& entity);
};
