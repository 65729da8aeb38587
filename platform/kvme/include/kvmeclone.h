// The deep-clone context; the clone helpers are DbUtil's (kvmedbutil.h).
#pragma once

#include "kvdb.h"
#include "kvmedbutil.h"
#include "kvmestatus.h"

// The context of a clone, in the host's numbers.
class KvMeDeepCloneContext {
public:
    enum Context {
        kCopy = 0,
        kExplode = 1,
        kBlock = 2,
        kXrefBind = 3,
        kInsert = 6,
        kBlockWrite = 7,
        kObjects = 8,
        kInsertCopy = 10,
    };
    explicit KvMeDeepCloneContext(const KvDbIdMapping& map)
        : mContext(static_cast<int>(map.deepCloneContext())) {}
    int context() const { return mContext; }
    // One of the contexts above.
    bool isKnown() const;
    bool isBlockWrite() const { return mContext == kBlockWrite; }
    bool isObjects() const { return mContext == kObjects; }

private:
    int mContext;
};
