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
        : mContext(static_cast<int>(map.deepCloneContext())), mMap(&map) {}
    // The context of the host's clone in progress; null outside a clone. The object stays the
    // engine's and is valid until the clone ends.
    static KvMeDeepCloneContext* getCurrent();
    // The drawing cloned into (null when unknown) and the context number.
    KvDbDatabase* getToDb() const;
    int getType() const { return mContext; }
    // The drawings cloned from, one by one: resetNextFromDb starts again, getNextFromDb gives the
    // next one, null after the last.
    void resetNextFromDb() { mNextFrom = 0; }
    KvDbDatabase* getNextFromDb();
    int context() const { return mContext; }
    // One of the contexts above.
    bool isKnown() const;
    bool isBlockWrite() const { return mContext == kBlockWrite; }
    bool isObjects() const { return mContext == kObjects; }

private:
    KvMeDeepCloneContext() : mContext(kCopy) {}
    int mContext;
    const KvDbIdMapping* mMap = nullptr;
    int mNextFrom = 0;
};
