// The root of the boundary-representation library's entities, registered as the runtime class
// "KvBrEntity" when the library is loaded, and the library's statuses.
#pragma once

#include "kvdbid.h"
#include "kvrx.h"

#include <functional>

class ENTITY;
class KvDbMarkedEntity;

namespace KvBr {
enum ErrorStatus {
    eOk = 0,
    eInvalidInput = 3001,       // a path without object ids
    eNullObject = 3002,         // an entity not set to a path
    eDegenerateTopology = 3003, // no element of the kind asked for there: a loop without edges,
                                // a path naming a subentity of another kind
    eWrongObjectType = 3004,    // the path's entity is no solid, body or region
    eObjectNotFound = 3005,     // the path's entity does not open or has no such subentity
};
} // namespace KvBr

// An entity of the library names a whole body or a face, edge or vertex of one by its full
// subentity path: the path's last id is a solid, body or region of the drawing, read again on
// each query (a query of an entity whose subentity has gone gives eObjectNotFound). Points are in
// the entity's own coordinates.
class KvBrEntity : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvBrEntity);
    ~KvBrEntity() override;

    // Sets the entity to the path when it names a subentity of the entity's kind (a body: the
    // null subentity id); the entity stays as it was otherwise.
    KvBr::ErrorStatus setSubentPath(const KvDbFullSubentPath& path);
    // eNullObject before the entity was set.
    KvBr::ErrorStatus getSubentPath(KvDbFullSubentPath& path) const;
    bool isNull() const { return !mSet; }

protected:
    KvBrEntity();
    // The kind of subentity the class names; kNullSubentType for a whole body.
    virtual KvDb::SubentType subentType() const = 0;
    // What a query runs on: the path's entity, open for read, and the modeller's entity of the
    // path's subentity (the body for a whole body).
    using Query = std::function<KvBr::ErrorStatus(const KvDbMarkedEntity&, const ENTITY&)>;
    // Runs the query on the entity's path, closing the entity after; eNullObject before the
    // entity was set, eObjectNotFound or eWrongObjectType when the path names nothing.
    KvBr::ErrorStatus query(const Query& q) const;
    // The same on a path with a subentity of the type.
    static KvBr::ErrorStatus queryPath(const KvDbFullSubentPath& path, KvDb::SubentType type,
                                       const Query& q);
    // Sets the entity without the checks (for entities reached from another).
    void setPath(const KvDbFullSubentPath& path);
    const KvDbFullSubentPath& path() const { return mPath; }

private:
    KvDbFullSubentPath mPath;
    bool mSet = false;
};
