// The reference server's implementation of the engine's resolver protocol, attached to the
// resolver base class: it hands the engine's calls to the resolver given.
#pragma once

#include "kvmegeomprotocol.h"

class KvRfXGeomImp : public KvRfXGeom {
public:
    // The resolver's inserts.
    KvMe::Status getInserts(KvRxObject* obj, KvDbBlockReferenceKvMeDbRefSet& inserts) override;
    // The resolver's entity and paths, each path completed with the resolver's insert path
    // (outermost first) before the entity. A resolver without subentity (KvMe::eNoEndPoints)
    // gets one path of the entity alone; without inserts that answers 0, with inserts
    // eNoEndPoints with the paths completed. eInvalidInput for an object that is no resolver.
    KvMe::Status getEntity(KvRxObject* obj, DbRef__KvDbEntity& entity, int& count,
                           KvDbFullSubentPath*& paths, int& flag) override;
};
