// Block references.
#include "db_internal.h"

KVDB_DEFINE_CONCRETE(KvDbBlockReference, KvDbEntity, "INSERT")

KvDbBlockReference::KvDbBlockReference(const KvGePoint3d& position, KvDbObjectId blockTableRecord)
    : mBlock(blockTableRecord), mPosition(position) {}

KVDB_GET(KvDbBlockReference, KvDbObjectId, blockTableRecord, mBlock)

Korv::ErrorStatus KvDbBlockReference::setBlockTableRecord(KvDbObjectId record) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    // Looked up before anything is stored, so a refused id leaves the old block in place.
    if (!KvDbAccess::objectAs<KvDbBlockTableRecord>(record))
        return record.isNull() ? Korv::eNullObjectId : Korv::eWrongObjectType;
    mBlock = record;
    return Korv::eOk;
}

KVDB_GET(KvDbBlockReference, KvGePoint3d, position, mPosition)
KVDB_SET(KvDbBlockReference, const KvGePoint3d&, setPosition, mPosition)
KVDB_GET(KvDbBlockReference, KvGeScale3d, scaleFactors, mScale)

Korv::ErrorStatus KvDbBlockReference::setScaleFactors(const KvGeScale3d& scale) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    // A zero factor would make blockTransform() impossible to invert. Negative factors pass and
    // mirror the block.
    if (scale.sx == 0.0 || scale.sy == 0.0 || scale.sz == 0.0)
        return Korv::eInvalidInput;
    mScale = scale;
    return Korv::eOk;
}

KVDB_GET(KvDbBlockReference, double, rotation, mRotation)
KVDB_SET(KvDbBlockReference, double, setRotation, mRotation)
KVDB_GET(KvDbBlockReference, KvGeVector3d, normal, mNormal)
KVDB_SET_BY(KvDbBlockReference, const KvGeVector3d&, setNormal, mNormal, storeUnit)

KvGeMatrix3d KvDbBlockReference::blockTransform() const {
    assertReadEnabled();
    KvGePoint3d base;
    // Without a record to read, the base stays as constructed and the transform is still built.
    if (auto* rec = KvDbAccess::objectAs<KvDbBlockTableRecord>(mBlock))
        base = KvDbAccess::originOf(rec);
    // Read from the right: base point to the origin, scale, turn about z, tilt to the normal, move
    // to the position. With base (1,0,0), scale 2, no turn, normal z and position (10,0,0), the
    // block point (3,0,0) goes to 2, then 4, then 14 on x.
    return KvGeMatrix3d::translation(mPosition.asVector()) * KvGeMatrix3d::planeToWorld(mNormal) *
           KvGeMatrix3d::rotation(mRotation, KvGeVector3d::kZAxis) * KvGeMatrix3d::scaling(mScale) *
           KvGeMatrix3d::translation(-base.asVector());
}

KVDB_ECS_NORMAL(KvDbBlockReference, mNormal)

void KvDbBlockReference::dataList(KvDbDataList& out) const {
    KvDbEntity::dataList(out);
    out.text(2, KvDbAccess::recordName(mBlock));
    // The position is kept in world coordinates but listed in those of the normal's plane.
    out.point(10, KvGeMatrix3d::worldToPlane(mNormal) * mPosition);
    out.real(41, mScale.sx);
    out.real(42, mScale.sy);
    out.real(43, mScale.sz);
    out.real(50, mRotation);
    out.vector(210, mNormal);
}

