// Undo of drawings and the transient reactors of objects.
#include "db_internal.h"
#include "kvdbfiler.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>

KVRX_DEFINE_MEMBERS(KvDbObjectReactor, KvRxObject)

void KvDbObjectReactor::modified(const KvDbObject*) {}
void KvDbObjectReactor::erased(const KvDbObject*, bool) {}
void KvDbObjectReactor::objectClosed(KvDbObjectId) {}
void KvDbObjectReactor::copied(const KvDbObject*, const KvDbObject*) {}
void KvDbObjectReactor::goodbye(const KvDbObject*) {}

namespace {

struct Step {
    KvDbObjectId id;
    bool erase = false;     // toggle the erase state back, else restore the state
    bool wasErased = false; // the erase state before the step
    std::unique_ptr<KvDbTapeFiler> state;
};

struct UndoLog {
    std::vector<Step> steps;
    size_t mark = 0;
};

// The logs of the live drawings by serial.
std::map<uint32_t, UndoLog>& logs() {
    static auto* l = new std::map<uint32_t, UndoLog>;
    return *l;
}

UndoLog* logOf(KvDbDatabase* db) {
    auto& all = logs();
    for (auto it = all.begin(); it != all.end();)
        it = kvdb_detail::drawings().count(it->first) ? std::next(it) : all.erase(it);
    return db ? &all[db->serial()] : nullptr;
}

} // namespace

Korv::ErrorStatus KvDbObject::assertWriteEnabled(bool autoUndo, bool recordModified) {
    if (mDb && !isWriteEnabled()) {
        if (mReaders == 1 && !mWriter && mTransMode < 0) {
            mReaders = 0;
            mWriter = true;
        } else if (mReaders == 0 && mTransMode == 0) {
            mTransMode = 1;
        } else {
            kvdb_detail::fault(this, mReaders > 1 ? "upgraded while open for read more than once"
                                                  : "written while not open");
            return Korv::eNotOpenForWrite;
        }
    }
    if (recordModified)
        mModified = true;
    if (autoUndo && mDb && !mUndoing && !mUndoRecorded) {
        auto tape = std::make_unique<KvDbTapeFiler>(KvDb::kUndoFiler, mDb);
        if (dwgOutFields(tape.get()) == Korv::eOk) {
            Step step;
            step.id = objectId();
            step.wasErased = mErased;
            step.state = std::move(tape);
            logOf(mDb)->steps.push_back(std::move(step));
            mUndoRecorded = true;
        }
    }
    return Korv::eOk;
}

void KvDbObject::addReactor(KvDbObjectReactor* reactor) {
    if (reactor && std::find(mReactors.begin(), mReactors.end(), reactor) == mReactors.end())
        mReactors.push_back(reactor);
}

void KvDbObject::removeReactor(KvDbObjectReactor* reactor) {
    mReactors.erase(std::remove(mReactors.begin(), mReactors.end(), reactor), mReactors.end());
}

void KvDbAccess::recordUndoErase(KvDbObject* obj) {
    if (!obj->mDb || obj->mUndoing)
        return;
    Step step;
    step.id = obj->objectId();
    step.erase = true;
    step.wasErased = obj->mErased;
    logOf(obj->mDb)->steps.push_back(std::move(step));
}

void KvDbAccess::notifyErased(KvDbObject* obj, bool erasing) {
    // A copy: a reactor may take itself off.
    std::vector<KvDbObjectReactor*> reactors = obj->mReactors;
    for (KvDbObjectReactor* r : reactors)
        r->erased(obj, erasing);
}

void KvDbAccess::closing(KvDbObject* obj) {
    if (!obj->mModified)
        return;
    obj->mModified = false;
    std::vector<KvDbObjectReactor*> reactors = obj->mReactors;
    for (KvDbObjectReactor* r : reactors)
        r->modified(obj);
}

void KvDbAccess::closed(KvDbObject* obj) {
    if (isOpen(obj))
        return;
    obj->mEraseToggled = false;
    obj->mUndoRecorded = false;
    obj->mModified = false;
    std::vector<KvDbObjectReactor*> reactors = obj->mReactors;
    for (KvDbObjectReactor* r : reactors)
        r->objectClosed(obj->objectId());
}

void KvDbAccess::notifyCopied(const KvDbObject* obj, const KvDbObject* clone) {
    std::vector<KvDbObjectReactor*> reactors = obj->mReactors;
    for (KvDbObjectReactor* r : reactors)
        r->copied(obj, clone);
}

namespace korvsim {

void undoMark() {
    if (UndoLog* log = logOf(kvdbCurDwg()))
        log->mark = log->steps.size();
}

int undoSteps() {
    UndoLog* log = logOf(kvdbCurDwg());
    return log ? static_cast<int>(log->steps.size() - log->mark) : 0;
}

int undo() {
    UndoLog* log = logOf(kvdbCurDwg());
    if (!log || log->steps.size() == log->mark)
        return -1;
    std::vector<Step> steps(std::make_move_iterator(log->steps.begin() + log->mark),
                            std::make_move_iterator(log->steps.end()));
    log->steps.resize(log->mark);
    int replayed = 0;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        KvDbObject* obj = KvDbAccess::object(it->id);
        if (!obj)
            continue;
        if (KvDbAccess::open(obj, KvDb::kForWrite, true) != Korv::eOk) {
            kvdb_detail::fault(obj, "undone while open");
            continue;
        }
        KvDbAccess::setUndoing(obj, true);
        if (it->erase) {
            if (obj->isErased() != it->wasErased)
                obj->erase(it->wasErased);
        } else {
            it->state->rewind();
            it->state->resetFilerStatus();
            if (obj->dwgInFields(it->state.get()) != Korv::eOk)
                kvdb_detail::fault(obj, "undo state did not read back");
        }
        obj->close();
        KvDbAccess::setUndoing(obj, false);
        ++replayed;
    }
    return replayed;
}

} // namespace korvsim
