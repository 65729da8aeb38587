// The engine's pick record, passed between the API module, the engine and the reference server,
// and the engine's table of external pick functions.
#pragma once

#include "kvdbid.h"
#include "kvgematrix.h"
#include "kvgepoint.h"
#include "kvmedbref.h"

class KorvPickList;
class KvRfContext;

// The engine's reference kinds.
enum KvRfRefType {
    kRfAny = 0,
    kRfCurve = 1,
    kRfLine = 2,
    kRfArc = 3,
    kRfPoint = 4,
    kRfSurface = 5,
    kRfPlane = 6,
    kRfEllipse = 7,
    kRfPolyline = 8,
    kRfAugline = 9,
    kRfSplineCurve = 10,
    kRfSphere = 11,
    kRfCone = 12,
    kRfCylinder = 13,
    kRfTorus = 14,
    kRfSplineSurface = 15,
    kRfVector = 16,
};

// What was picked and how: the entity, its subentity path, the block references from the drawing
// down to it, the reference kind asked for, the snap kind, the pick point, the view direction, a
// transform, a further integer and a context (not owned).
class KvRfPickObj {
public:
    KvRfPickObj() = default;
    virtual ~KvRfPickObj();

    DbRef& entity() { return mEntity; }
    const DbRef& entity() const { return mEntity; }
    KvDbFullSubentPath& path() { return mPath; }
    const KvDbFullSubentPath& path() const { return mPath; }
    DbRefKvMeValArray& inserts() { return mInserts; }
    const DbRefKvMeValArray& inserts() const { return mInserts; }
    KvRfRefType refType() const { return mRefType; }
    void setRefType(KvRfRefType type) { mRefType = type; }
    int snapKind() const { return mSnapKind; }
    void setSnapKind(int kind) { mSnapKind = kind; }
    KvGePoint3d& pickPoint() { return mPickPoint; }
    const KvGePoint3d& pickPoint() const { return mPickPoint; }
    KvGeVector3d& viewDir() { return mViewDir; }
    const KvGeVector3d& viewDir() const { return mViewDir; }
    KvGeMatrix3d& transform() { return mTransform; }
    const KvGeMatrix3d& transform() const { return mTransform; }
    int flag() const { return mFlag; }
    void setFlag(int flag) { mFlag = flag; }
    KvRfContext* context() const { return mContext; }
    void setContext(KvRfContext* context) { mContext = context; }

private:
    DbRef mEntity;
    KvDbFullSubentPath mPath;
    DbRefKvMeValArray mInserts;
    KvRfRefType mRefType = kRfAny;
    int mSnapKind = 0;
    KvGePoint3d mPickPoint;
    KvGeVector3d mViewDir{0, 0, 1};
    KvGeMatrix3d mTransform;
    int mFlag = 0;
    KvRfContext* mContext = nullptr;
};

// External pick functions the engine calls to turn a module's token into a host pick list.
using KvMePickFcn = int (*)(void* token, KorvPickList& list);
// Fills the slot (a null function empties it): KV_NORM, or KV_ERROR for an index outside 0 to 9.
int qoget_setPickFcnPtr(int index, KvMePickFcn fn);
// The function in the slot; null when empty or outside 0 to 9.
KvMePickFcn qoget_pickFcnPtr(int index);
