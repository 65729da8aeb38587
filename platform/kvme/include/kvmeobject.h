// Engine objects: the database objects the engine and its modules keep in drawings.
#pragma once

#include "kvdbobj.h"
#include "kvmestatus.h"

class KvMeObject : public KvDbObject {
public:
    KVDB_DECLARE_MEMBERS(KvMeObject);

    // Records the object's state for undo before it changes (korvsim::undo replays it); needs it
    // open for write (eNotOpenForWrite). The stand-in counts the backups (kvmesim::backups).
    Korv::ErrorStatus backup();

    // Adds the object to the drawing (the current one for null) without owner: with flag 1 it
    // stays open for write for the caller to close, with any other flag it is closed. Answers
    // the object, or null when there is no drawing or the object is in one already.
    KvMeObject* addToDatabase(int flag, KvDbDatabase* db = nullptr);

    // Called by the engine before the drawing is saved and after it was read or restored;
    // 0 in the base.
    virtual KvMe::Status preSave();
    virtual KvMe::Status postRestore();

protected:
    KvMeObject();
};
