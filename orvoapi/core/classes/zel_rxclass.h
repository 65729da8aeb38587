// The runtime-class block every registered interface class carries, generated from a table.
//
// A class declares the block in its public section with ZEL_RX_DECLARE_MEMBERS(Class), and its
// three free functions (className<Class>, parentName<Class>, removeClass<Class>) with
// ZEL_RX_DECLARE_FUNCTIONS(Class). A table lists one row per class,
//     ROW(Class, Parent, flag, constructor, dxfName)
// with constructor ZEL_RX_NEW (a pseudo-constructor) or ZEL_RX_ABSTRACT (none) and dxfName a
// text or ZEL_RX_NO_DXF, parents before their children. ZEL_RX_DEFINE_TABLE(TABLE) in one
// source file defines every block and builds the class initialisers in the table's order; the
// module entry runs them with initKvMeClasses and removeKvMeClasses.
#pragma once

#include "kvmeclass.h"
#include "kvrx.h"

#include <new>

#define ZEL_RX_APP_NAME "ZelServices"

#define ZEL_RX_DECLARE_MEMBERS(CLASS)                                                              \
    static KvRxClass* gpDesc;                                                                      \
    static KvRxClass* desc();                                                                      \
    KvRxClass* isA() const override;                                                               \
    static void rxInit();                                                                          \
    static CLASS* cast(const KvRxObject* obj)

#define ZEL_RX_DECLARE_FUNCTIONS(CLASS)                                                            \
    char* className##CLASS();                                                                      \
    char* parentName##CLASS();                                                                     \
    void removeClass##CLASS()

// The three free functions of a table row; TABLE(ZEL_RX_DECLARE_ROW) declares them all.
#define ZEL_RX_DECLARE_ROW(CLASS, PARENT, FLAG, CTOR, DXF) ZEL_RX_DECLARE_FUNCTIONS(CLASS);

namespace zel_rx {

// The class of that name in the host's "ClassDictionary", or null.
KvRxClass* lookup(const char* name);
// How an object stands to a class: none (null, or of another class), of the class (or one
// derived from it), or without a class of its own to go by, taken as it is.
enum class Match { kNone, kOf, kUnclassed };
Match match(const KvRxObject* obj, const KvRxClass* cls);

template <typename T> T* cast(const KvRxObject* obj, const KvRxClass* cls) {
    auto* o = const_cast<KvRxObject*>(obj);
    switch (match(obj, cls)) {
    case Match::kOf:
        return static_cast<T*>(o);
    case Match::kUnclassed:
        // Nothing says what it is: handed back unchanged, not converted.
        return reinterpret_cast<T*>(o);
    default:
        return nullptr;
    }
}

constexpr const char* appName(const char* dxfName) {
    return dxfName ? ZEL_RX_APP_NAME : nullptr;
}
constexpr const char* parentName(const char* dxfName, const char* parent) {
    return dxfName ? "PARENT_NAME" : parent;
}

template <typename T> KvRxObject* make() {
    return new (std::nothrow) T;
}

} // namespace zel_rx

#define ZEL_RX_NEW(CLASS) (&zel_rx::make<CLASS>)
#define ZEL_RX_ABSTRACT(CLASS) (static_cast<KvRxPseudoConstructor>(nullptr))
#define ZEL_RX_NO_DXF nullptr

#define ZEL_RX_DEFINE_CLASS(CLASS, PARENT, FLAG, CTOR, DXF)                                        \
    KvRxClass* CLASS::gpDesc = nullptr;                                                            \
    KvRxClass* CLASS::desc() {                                                                     \
        if (!gpDesc)                                                                               \
            gpDesc = zel_rx::lookup(#CLASS);                                                       \
        return gpDesc;                                                                             \
    }                                                                                              \
    KvRxClass* CLASS::isA() const {                                                                \
        return CLASS::desc();                                                                      \
    }                                                                                              \
    void CLASS::rxInit() {                                                                         \
        if (!gpDesc)                                                                               \
            gpDesc = newKvRxClass(#CLASS, #PARENT, FLAG, CTOR(CLASS), DXF, zel_rx::appName(DXF));  \
    }                                                                                              \
    CLASS* CLASS::cast(const KvRxObject* obj) {                                                    \
        return zel_rx::cast<CLASS>(obj, CLASS::desc());                                            \
    }                                                                                              \
    char* className##CLASS() {                                                                     \
        return const_cast<char*>(#CLASS);                                                          \
    }                                                                                              \
    char* parentName##CLASS() {                                                                    \
        return const_cast<char*>(zel_rx::parentName(DXF, #PARENT));                                \
    }                                                                                              \
    /* Cleared, so the module can be started again in the same process. */                         \
    void removeClass##CLASS() {                                                                    \
        deleteKvRxClass(CLASS::desc());                                                            \
        CLASS::gpDesc = nullptr;                                                                   \
    }

#define ZEL_RX_DEFINE_INITIALIZER(CLASS, PARENT, FLAG, CTOR, DXF)                                  \
    static KvMeClassInitializer gZelRxInit##CLASS(&CLASS::rxInit, &removeClass##CLASS,             \
                                                  &className##CLASS, &parentName##CLASS);

#define ZEL_RX_DEFINE_TABLE(TABLE)                                                                 \
    TABLE(ZEL_RX_DEFINE_CLASS)                                                                     \
    TABLE(ZEL_RX_DEFINE_INITIALIZER)
