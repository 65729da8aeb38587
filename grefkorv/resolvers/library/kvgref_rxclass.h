// The runtime-class block of the reference server's classes, registered through the engine's
// class initialisers of the group "KvGrefServices".
//
// A class declares KVGREF_RX_DECLARE_MEMBERS(Class) in its public section; one source file
// defines it with KVGREF_RX_DEFINE_CLASS(Class, Parent, flag, constructor, dxfName), constructor
// KVGREF_RX_NEW or KVGREF_RX_ABSTRACT, dxfName a text or KVGREF_RX_NO_DXF. rxInit registers the
// class once (its parent must be registered) and rxUninit takes it out again.
// KVGREF_RX_DEFINE_INITIALIZER(Class) also builds the class's engine initialiser: the module
// entry runs those with initKvMeClasses(kKvGrefClassGroup); the other classes it registers one
// by one. KVGREF_RX_DEFINE_EXPORTED_CLASS(Class, Parent, flag, constructor, dxfName) defines a
// class whose initialiser's callbacks are exported under their names (removeClassClass,
// classNameClass, parentNameClass, declared with KVGREF_RX_DECLARE_CALLBACKS(Class)).
#pragma once

#include "kvmeclass.h"
#include "kvrx.h"

#include <new>

// The application name of the persistent classes and the group of their initialisers.
#define KVGREF_RX_APP_NAME "KvGrefServices"
constexpr const char* kKvGrefClassGroup = "KvGrefServices";

#define KVGREF_RX_DECLARE_MEMBERS(CLASS)                                                           \
    static KvRxClass* gpDesc;                                                                      \
    static KvRxClass* desc();                                                                      \
    KvRxClass* isA() const override;                                                               \
    static void rxInit();                                                                          \
    static void rxUninit();                                                                        \
    static CLASS* cast(KvRxObject* obj);                                                           \
    static const CLASS* cast(const KvRxObject* obj)

namespace kvgref_rx {

// The class of that name in the class dictionary, kept in held (a reset of the host runtime may
// have deleted the one held before).
inline KvRxClass* current(KvRxClass*& held, const char* name) {
    held = kvrxFindClass(name);
    return held;
}

constexpr const char* appName(const char* dxfName) {
    return dxfName ? KVGREF_RX_APP_NAME : nullptr;
}
// What the class hands to the engine's initialiser as its parent's name.
constexpr const char* parentName(const char* dxfName, const char* parent) {
    return dxfName ? "PARENT_NAME" : parent;
}

template <typename T> KvRxObject* make() {
    return new (std::nothrow) T;
}

} // namespace kvgref_rx

#define KVGREF_RX_NEW(CLASS) (&kvgref_rx::make<CLASS>)
#define KVGREF_RX_ABSTRACT(CLASS) (static_cast<KvRxPseudoConstructor>(nullptr))
#define KVGREF_RX_NO_DXF nullptr

#define KVGREF_RX_DEFINE_CLASS(CLASS, PARENT, FLAG, CTOR, DXF)                                     \
    KvRxClass* CLASS::gpDesc = nullptr;                                                            \
    KvRxClass* CLASS::desc() {                                                                     \
        return kvgref_rx::current(gpDesc, #CLASS);                                                 \
    }                                                                                              \
    KvRxClass* CLASS::isA() const {                                                                \
        return CLASS::desc();                                                                      \
    }                                                                                              \
    void CLASS::rxInit() {                                                                         \
        if (CLASS::desc())                                                                         \
            return;                                                                                \
        PARENT::desc();                                                                            \
        gpDesc = newKvRxClass(#CLASS, #PARENT, FLAG, CTOR(CLASS), DXF, kvgref_rx::appName(DXF));   \
        kvrxBuildClassHierarchy();                                                                 \
    }                                                                                              \
    CLASS* CLASS::cast(KvRxObject* obj) {                                                          \
        return obj && CLASS::desc() && obj->isKindOf(CLASS::desc()) ? static_cast<CLASS*>(obj)     \
                                                                    : nullptr;                     \
    }                                                                                              \
    const CLASS* CLASS::cast(const KvRxObject* obj) {                                              \
        return obj && CLASS::desc() && obj->isKindOf(CLASS::desc())                                \
                   ? static_cast<const CLASS*>(obj)                                                \
                   : nullptr;                                                                      \
    }                                                                                              \
    /* Cleared, so the module can be started again in the same process. */                         \
    void CLASS::rxUninit() {                                                                       \
        deleteKvRxClass(CLASS::desc());                                                            \
        CLASS::gpDesc = nullptr;                                                                   \
    }

#define KVGREF_RX_DEFINE_INITIALIZER(CLASS, PARENT, DXF)                                           \
    namespace {                                                                                    \
    char* className##CLASS() {                                                                     \
        return const_cast<char*>(#CLASS);                                                          \
    }                                                                                              \
    char* parentName##CLASS() {                                                                    \
        return const_cast<char*>(kvgref_rx::parentName(DXF, #PARENT));                             \
    }                                                                                              \
    KvMeClassInitializer gKvGrefRxInit##CLASS(&CLASS::rxInit, &CLASS::rxUninit, &className##CLASS, \
                                              &parentName##CLASS);                                 \
    }

#define KVGREF_RX_DECLARE_CALLBACKS(CLASS)                                                         \
    void removeClass##CLASS();                                                                     \
    char* className##CLASS();                                                                      \
    char* parentName##CLASS()

#define KVGREF_RX_DEFINE_EXPORTED_CLASS(CLASS, PARENT, FLAG, CTOR, DXF)                            \
    KVGREF_RX_DEFINE_CLASS(CLASS, PARENT, FLAG, CTOR, DXF)                                         \
    char* className##CLASS() {                                                                     \
        return const_cast<char*>(#CLASS);                                                          \
    }                                                                                              \
    char* parentName##CLASS() {                                                                    \
        return const_cast<char*>(kvgref_rx::parentName(DXF, #PARENT));                             \
    }                                                                                              \
    void removeClass##CLASS() {                                                                    \
        CLASS::rxUninit();                                                                         \
    }                                                                                              \
    namespace {                                                                                    \
    KvMeClassInitializer gKvGrefRxInit##CLASS(&CLASS::rxInit, &removeClass##CLASS,                 \
                                              &className##CLASS, &parentName##CLASS);              \
    }
