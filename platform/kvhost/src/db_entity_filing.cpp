// DWG filing of the entities, records and block records the stand-in clones and undoes.
#include "db_internal.h"
#include "kvdbfiler.h"

#include <cstdlib>

namespace {

// The filer's status, after the check every reader makes.
Korv::ErrorStatus done(KvDbDwgFiler* filer) {
    // For the tape filer, the status stays at the first failure, so it covers the whole run of
    // calls before it.
    return filer->filerStatus();
}

} // namespace

// The order of writes here is the file format: dwgInFields below has to read the same kinds in the
// same order, or the tape filer fails on the first kind that differs.
Korv::ErrorStatus KvDbEntity::dwgOutFields(KvDbDwgFiler* filer) const {
    // The base class's fields go first at each level, so a derived class's items always follow its
    // parent's. A nonzero status ends the filing before this level adds anything.
    if (Korv::ErrorStatus es = KvDbObject::dwgOutFields(filer))
        return es;
    // Layer and linetype are both filed as hard pointers. Swapping them on one side only would
    // pass the tape's kind check and silently exchange the two ids.
    filer->writeHardPointerId(mLayer);
    filer->writeHardPointerId(mLinetype);
    filer->writeUInt16(mColor);
    filer->writeDouble(mLinetypeScale);
    filer->writeInt16(static_cast<int16_t>(mVisibility));
    return done(filer);
}

Korv::ErrorStatus KvDbEntity::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbObject::dwgInFields(filer))
        return es;
    // The values are read into locals and copied to the members only once all of them have been
    // read and checked, so a failure here leaves this level's fields as they were. The base
    // class's fields have already been replaced by then.
    KvDbObjectId layer, linetype;
    uint16_t color = 256;
    double scale = 1.0;
    int16_t visibility = 0;
    filer->readHardPointerId(&layer);
    filer->readHardPointerId(&linetype);
    filer->readUInt16(&color);
    filer->readDouble(&scale);
    filer->readInt16(&visibility);
    // One check serves all five reads: after a failure the tape filer refuses each later read and
    // leaves its target alone.
    if (filer->filerStatus() != Korv::eOk)
        return done(filer);
    // Colours 0 to 256 pass and 257 is refused. The visibility is compared with both known values
    // before the cast below, so no other number becomes a Visibility.
    if (color > 256 || (visibility != KvDb::kVisible && visibility != KvDb::kInvisible)) {
        // Putting the error on the filer, not just returning it, makes done() report it and stops
        // later tape reads.
        filer->setFilerStatus(Korv::eFilerError);
        return done(filer);
    }
    mLayer = layer;
    mLinetype = linetype;
    mColor = color;
    mLinetypeScale = scale;
    mVisibility = static_cast<KvDb::Visibility>(visibility);
    return done(filer);
}

Korv::ErrorStatus KvDbLine::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbCurve::dwgOutFields(filer))
        return es;
    // Start and end are both Point3d items, so the tape cannot tell them apart; only their order
    // does.
    filer->writePoint3d(mStart);
    filer->writePoint3d(mEnd);
    filer->writeVector3d(mNormal);
    return done(filer);
}

Korv::ErrorStatus KvDbLine::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbCurve::dwgInFields(filer))
        return es;
    KvGePoint3d start, end;
    KvGeVector3d normal;
    filer->readPoint3d(&start);
    filer->readPoint3d(&end);
    // Testing the last read is enough on the tape filer, since it also returns the status of an
    // earlier failure. The three members therefore change together or not at all.
    if (filer->readVector3d(&normal) == Korv::eOk) {
        mStart = start;
        mEnd = end;
        mNormal = normal;
    }
    return done(filer);
}

Korv::ErrorStatus KvDbPoint::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbEntity::dwgOutFields(filer))
        return es;
    filer->writePoint3d(mPosition);
    filer->writeVector3d(mNormal);
    return done(filer);
}

Korv::ErrorStatus KvDbPoint::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbEntity::dwgInFields(filer))
        return es;
    KvGePoint3d position;
    KvGeVector3d normal;
    filer->readPoint3d(&position);
    // The position is taken only if the normal was read too, so the point never mixes old and new
    // values.
    if (filer->readVector3d(&normal) == Korv::eOk) {
        mPosition = position;
        mNormal = normal;
    }
    return done(filer);
}

Korv::ErrorStatus KvDbCircle::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbCurve::dwgOutFields(filer))
        return es;
    // The radius comes last, and the reader relies on that by testing only the radius read.
    filer->writePoint3d(mCenter);
    filer->writeVector3d(mNormal);
    filer->writeDouble(mRadius);
    return done(filer);
}

Korv::ErrorStatus KvDbCircle::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbCurve::dwgInFields(filer))
        return es;
    KvGePoint3d center;
    KvGeVector3d normal;
    double radius = 0;
    filer->readPoint3d(&center);
    filer->readVector3d(&normal);
    if (filer->readDouble(&radius) != Korv::eOk)
        return done(filer);
    // Written as a negated comparison so that a NaN radius is refused along with zero and negative
    // ones: NaN > 0 is false. A normal of zero length gives the circle no plane and is refused
    // too.
    if (!(radius > 0) || normal.isZeroLength()) {
        filer->setFilerStatus(Korv::eFilerError);
        return done(filer);
    }
    mCenter = center;
    mNormal = normal;
    mRadius = radius;
    return done(filer);
}

Korv::ErrorStatus KvDbBlockReference::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbEntity::dwgOutFields(filer))
        return es;
    // The reference points at its block and does not own it, unlike the block record, which files
    // its entities as owned.
    filer->writeHardPointerId(mBlock);
    filer->writePoint3d(mPosition);
    filer->writeScale3d(mScale);
    filer->writeDouble(mRotation);
    filer->writeVector3d(mNormal);
    return done(filer);
}

Korv::ErrorStatus KvDbBlockReference::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbEntity::dwgInFields(filer))
        return es;
    KvDbObjectId block;
    KvGePoint3d position;
    KvGeScale3d scale;
    double rotation = 0;
    KvGeVector3d normal;
    filer->readHardPointerId(&block);
    filer->readPoint3d(&position);
    filer->readScale3d(&scale);
    filer->readDouble(&rotation);
    if (filer->readVector3d(&normal) != Korv::eOk)
        return done(filer);
    // A zero on any axis is refused, so 1,1,0 fails, while a negative factor such as -1,1,1 is
    // accepted.
    if (scale.sx == 0 || scale.sy == 0 || scale.sz == 0) {
        filer->setFilerStatus(Korv::eFilerError);
        return done(filer);
    }
    mBlock = block;
    mPosition = position;
    mScale = scale;
    mRotation = rotation;
    mNormal = normal;
    return done(filer);
}

Korv::ErrorStatus KvDbSymbolTableRecord::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbObject::dwgOutFields(filer))
        return es;
    filer->writeString(mName.c_str());
    return done(filer);
}

Korv::ErrorStatus KvDbSymbolTableRecord::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbObject::dwgInFields(filer))
        return es;
    // The filer allocates the text and the caller must free it. It starts null because a failed
    // read leaves it untouched, and freeing null does nothing.
    char* name = nullptr;
    if (filer->readString(&name) == Korv::eOk)
        mName = name;
    std::free(name);
    return done(filer);
}

// The entities are owned: a clone of the record clones them.
Korv::ErrorStatus KvDbBlockTableRecord::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbSymbolTableRecord::dwgOutFields(filer))
        return es;
    filer->writePoint3d(mOrigin);
    filer->writeBoolean(mXref);
    // The count goes ahead of the ids so the reader knows how many to take: three entities give a
    // UInt32 of 3 and then three HardOwnershipId items.
    filer->writeUInt32(static_cast<uint32_t>(mEntities.size()));
    for (KvDbObjectId id : mEntities)
        filer->writeHardOwnershipId(id);
    return done(filer);
}

Korv::ErrorStatus KvDbBlockTableRecord::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbSymbolTableRecord::dwgInFields(filer))
        return es;
    KvGePoint3d origin;
    bool xref = false;
    uint32_t count = 0;
    filer->readPoint3d(&origin);
    filer->readBoolean(&xref);
    if (filer->readUInt32(&count) != Korv::eOk)
        return done(filer);
    // Ids gather here first, so a read that fails partway leaves the record's own list whole.
    std::vector<KvDbObjectId> entities;
    // Each id is one item of the tape: a count past what follows ends at the tape's end.
    for (uint32_t i = 0; i < count; ++i) {
        KvDbObjectId id;
        if (filer->readHardOwnershipId(&id) != Korv::eOk)
            return done(filer);
        // Null ids are dropped, so the list can be shorter than the count: a count of 3 with one
        // null id gives two entities.
        if (!id.isNull())
            entities.push_back(id);
    }
    mOrigin = origin;
    mXref = xref;
    mEntities = std::move(entities);
    return done(filer);
}

Korv::ErrorStatus KvDbLayerTableRecord::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbSymbolTableRecord::dwgOutFields(filer))
        return es;
    // Three Booleans in a row look alike to the tape, so locked, frozen, off must keep this order
    // in both methods.
    filer->writeBoolean(mLocked);
    filer->writeBoolean(mFrozen);
    filer->writeBoolean(mOff);
    filer->writeUInt16(mColor);
    return done(filer);
}

Korv::ErrorStatus KvDbLayerTableRecord::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbSymbolTableRecord::dwgInFields(filer))
        return es;
    bool locked = false, frozen = false, off = false;
    uint16_t color = 7;
    filer->readBoolean(&locked);
    filer->readBoolean(&frozen);
    filer->readBoolean(&off);
    // The flags and the colour are stored only if this final read succeeds, which on the tape
    // filer means the earlier ones did too.
    if (filer->readUInt16(&color) == Korv::eOk) {
        mLocked = locked;
        mFrozen = frozen;
        mOff = off;
        mColor = color;
    }
    return done(filer);
}
