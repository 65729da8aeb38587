// How the reference server's protocol implementations take the object the engine hands them.
#pragma once

#include "kvrx.h"

// The object as the class T a protocol implementation serves: accepted when its runtime class
// is T's or derives from it; an object without runtime class (its class no longer registered)
// is accepted when it is a T. Null for anything else.
template <class T> T* kvgrefServed(KvRxObject* obj) {
    if (!obj)
        return nullptr;
    if (!obj->isA())
        return dynamic_cast<T*>(obj);
    return T::desc() && obj->isKindOf(T::desc()) ? static_cast<T*>(obj) : nullptr;
}
