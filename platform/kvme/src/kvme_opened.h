// Inside the engine: an object opened for the length of a scope.
#pragma once

#include "kvdbobj.h"
#include "kvdbtrans.h"
#include "kvmedbref.h"

namespace kvme_detail {

// Opened directly when it can be (and closed at the end of the scope); else, when a transaction
// of its drawing holds it already, taken from the transaction (which closes it), upgraded for a
// write. Null when neither opens it or it is not a T.
template <class T> class Opened {
public:
    Opened(KvDbObjectId id, KvDb::OpenMode mode) {
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, id, mode) == Korv::eOk) {
            mObj = T::cast(obj);
            if (mObj)
                mDirect = obj;
            else
                obj->close();
            return;
        }
        obj = DbRef(id).object();
        if (obj && mode == KvDb::kForWrite && obj->assertWriteEnabled(true, true) != Korv::eOk)
            obj = nullptr;
        mObj = T::cast(obj);
    }
    ~Opened() {
        if (mDirect)
            mDirect->close();
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    T* get() const { return mObj; }
    T* operator->() const { return mObj; }
    explicit operator bool() const { return mObj != nullptr; }

private:
    T* mObj = nullptr;
    KvDbObject* mDirect = nullptr; // opened here, closed here
};

} // namespace kvme_detail
