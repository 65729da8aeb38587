// An object of the drawing opened for the length of a scope.
#pragma once

#include "kvdbobj.h"
#include "kvmedbref_typed.h"

// Opened directly for read (erased objects too) and closed when the scope ends, so that the
// engine's managers can open it again after; an object held already (by a transaction, or open
// elsewhere) is taken through the reference's transaction open instead, which the transaction
// closes. Null when neither opens it or it is of another class. Writers upgrade it with
// assertWriteEnabled.
template <class T> class KvGrefOpened {
public:
    explicit KvGrefOpened(KvDbObjectId id) {
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, id, KvDb::kForRead, true) == Korv::eOk) {
            mObj = T::cast(obj);
            if (mObj)
                mClose = true;
            else
                obj->close();
        } else if (!id.isNull()) {
            mObj = DbRefOf<T>(id).object();
        }
    }
    ~KvGrefOpened() {
        if (mClose && mObj->isReadEnabled())
            mObj->close();
    }
    KvGrefOpened(const KvGrefOpened&) = delete;
    KvGrefOpened& operator=(const KvGrefOpened&) = delete;

    T* get() const { return mObj; }
    T* operator->() const { return mObj; }
    explicit operator bool() const { return mObj != nullptr; }

private:
    T* mObj = nullptr;
    bool mClose = false;
};
