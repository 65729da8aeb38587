// The road every routed API function takes: the transaction bracket, the argument checks, the
// choice of the application, the lookup of its implementation, the call and the built-in answer.
// A function table row gives each function's route and built-in answer; ZEL_FN_DECLARE and
// ZEL_FN_DEFINE make the function and its registration twin from the row:
//     FN(name, route, builtin, (parameters), (arguments))
// route is one of the ZEL_KEYED... / ZEL_NAMED... / ZEL_FIXED... / ZEL_BY_KEY_TYPE forms below,
// written with the function's parameter names, and may add a gate (.gatedBy) and outputs set to
// null (.nullsOnChoice, .nullsOnFailure); arguments are what the implementation (and the built-in
// answer) receives, as a rule the parameters themselves; builtin is ZEL_NO_BUILTIN or
// ZEL_BUILTIN(f), f taking the routed status first and then the arguments.
#pragma once

#include "zel.h"
#include "zel_appmgr.h"

namespace zel_route {

// How a call chooses its application.
struct Route {
    enum Kind { kKeyed, kNamed, kNamedAdding, kByKeyType };
    Kind kind = kKeyed;
    // The handle (or required argument) is present; checked before the transaction when early.
    bool present = true;
    bool early = false;
    // The built-in answer needs the handle's implementation object: eNullImp without it.
    bool needsImp = false;
    bool hasImp = true;
    long appId = -1;
    const char* name = nullptr;
    const char* fallback = nullptr;
    int keyType = 0;

    // The application is chosen before the transaction is opened.
    bool chooseFirst = false;
    // Answered by the module alone: no lookup, the built-in answer runs (with eNoImplementation
    // as the routed status); what the twin registers is stored and never looked up.
    bool alone = false;
    // Asked before anything else once the early check passed: false refuses with eNotAllowed.
    bool (*gate)() = nullptr;
    // An output set to null once the application is chosen, before the lookup; and one set to
    // null when the call ends with any other status than eOk after the lookup.
    void (*clearChosen)(void*) = nullptr;
    void* chosenOut = nullptr;
    void (*clearFailed)(void*) = nullptr;
    void* failedOut = nullptr;

    // The application id, or why none is chosen (eBadArgument, eNullImp, eFailure).
    Zel::Status choose(long& id) const;

    Route& gatedBy(bool (*allowed)()) {
        gate = allowed;
        return *this;
    }
    template <typename T> Route& nullsOnChoice(T*& out) {
        clearChosen = &clear<T>;
        chosenOut = &out;
        return *this;
    }
    // A handle whose implementation is deleted once the application is chosen.
    template <typename T> Route& emptiesOnChoice(T& handle) {
        clearChosen = &empty<T>;
        chosenOut = &handle;
        return *this;
    }
    template <typename T> Route& nullsOnFailure(T*& out) {
        clearFailed = &clear<T>;
        failedOut = &out;
        return *this;
    }

private:
    template <typename T> static void clear(void* out) { *static_cast<T**>(out) = nullptr; }
    template <typename T> static void empty(void* handle) {
        static_cast<T*>(handle)->setImp(nullptr);
    }
};

enum Flags { kEarly = 1, kNeedsImp = 2 };

// The application held by the handle given as first handle argument.
template <typename Handle> Route keyed(const Handle* handle, int flags = 0) {
    Route r;
    r.kind = Route::kKeyed;
    r.present = handle != nullptr;
    r.early = (flags & kEarly) != 0;
    r.needsImp = (flags & kNeedsImp) != 0;
    r.hasImp = handle && handle->imp();
    r.appId = handle ? handle->appId() : -1;
    return r;
}
// A registered application by name, the function's default for a null name; an unknown name is
// eBadArgument. present false (an early check) for a missing required argument.
Route named(const char* name, const char* fallback, bool present = true);
// A fixed application, looked up by name before the transaction is opened; present false (an
// early check) for a missing required argument.
Route fixedFirst(const char* name, bool present = true);
// The named application when a name is given, else the application of the key when one is
// given, else the fallback.
template <typename Handle>
Route namedOrKeyed(const char* name, const Handle* handle, const char* fallback) {
    if (name || !handle)
        return named(name, fallback);
    return keyed(handle);
}
// The same through ZelAppMgr::getAppId, which adds an unknown name.
Route namedAdding(const char* name, const char* fallback = nullptr);
// The owner application of a key type; present false for a missing required argument, which is
// checked before the transaction.
Route byKeyType(int type, bool present = true);

// No application: the module answers alone. present false (an early check) for a missing
// required argument.
Route alone(bool present = true);

// Opens an engine transaction unless the transaction manager is in state 0, 1 or 2, and closes it
// once when it goes.
class TransactionBracket {
public:
    TransactionBracket();
    ~TransactionBracket();
    TransactionBracket(const TransactionBracket&) = delete;
    TransactionBracket& operator=(const TransactionBracket&) = delete;

private:
    bool mOpened = false;
};

// The registration twin: the function's id is taken on the first call, even when the
// registration is refused.
Zel::Status registerImp(long& funcId, ZelAppMgr::ImpFunc impl, long appId);

template <typename Signature> struct Road;

template <typename... P> struct Road<Zel::Status(P...)> {
    using Impl = Zel::Status (*)(P...);
    using Builtin = Zel::Status (*)(Zel::Status, P...);

    static Zel::Status run(long funcId, const Route& route, Builtin builtin, P... args) {
        if (route.early && !route.present)
            return Zel::eBadArgument;
        if (route.gate && !route.gate())
            return Zel::eNotAllowed;
        long appId = -1;
        if (route.chooseFirst) {
            const Zel::Status chosen = route.choose(appId);
            if (chosen != Zel::eOk)
                return chosen;
        }
        TransactionBracket bracket;
        if (!route.chooseFirst) {
            const Zel::Status chosen = route.choose(appId);
            if (chosen != Zel::eOk)
                return chosen;
        }
        if (route.clearChosen)
            route.clearChosen(route.chosenOut);
        Zel::Status status = Zel::eNoImplementation;
        if (!route.alone) {
            ZelAppMgr::ImpFunc found = nullptr;
            status = ZelAppMgr::getImpFunc(funcId, appId, found);
            if (status == Zel::eOk)
                status = reinterpret_cast<Impl>(found)(args...);
        }
        if (builtin && (status == Zel::eNoImplementation || status == Zel::eNotHandled))
            status = builtin(status, args...);
        if (status != Zel::eOk && route.clearFailed)
            route.clearFailed(route.failedOut);
        return status;
    }
};

} // namespace zel_route

#define ZEL_KEYED(HANDLE) zel_route::keyed(HANDLE)
#define ZEL_KEYED_IMP(HANDLE) zel_route::keyed(HANDLE, zel_route::kNeedsImp)
#define ZEL_KEYED_EARLY(HANDLE) zel_route::keyed(HANDLE, zel_route::kEarly)
#define ZEL_KEYED_EARLY_IMP(HANDLE)                                                                \
    zel_route::keyed(HANDLE, zel_route::kEarly | zel_route::kNeedsImp)
#define ZEL_NAMED(NAME, DEFAULT) zel_route::named(NAME, DEFAULT)
#define ZEL_NAMED_REQUIRING(ARG, NAME, DEFAULT) zel_route::named(NAME, DEFAULT, (ARG) != nullptr)
#define ZEL_NAMED_ADDING(NAME) zel_route::namedAdding(NAME)
#define ZEL_FIXED(APP) zel_route::named(nullptr, APP)
#define ZEL_FIXED_REQUIRING(ARG, APP) zel_route::named(nullptr, APP, (ARG) != nullptr)
#define ZEL_FIXED_FIRST(APP) zel_route::fixedFirst(APP)
#define ZEL_FIXED_FIRST_REQUIRING(ARG, APP) zel_route::fixedFirst(APP, (ARG) != nullptr)
#define ZEL_NAMED_OR_KEYED(NAME, HANDLE, DEFAULT) zel_route::namedOrKeyed(NAME, HANDLE, DEFAULT)
#define ZEL_BY_KEY_TYPE(TYPE) zel_route::byKeyType(TYPE)
#define ZEL_BY_KEY_TYPE_REQUIRING(ARG, TYPE) zel_route::byKeyType(TYPE, (ARG) != nullptr)

#define ZEL_ALONE zel_route::alone()
#define ZEL_ALONE_REQUIRING(ARG) zel_route::alone((ARG) != nullptr)

#define ZEL_NO_BUILTIN nullptr
#define ZEL_BUILTIN(FCN) (&FCN)

#define ZEL_FN_ARGS(...) __VA_ARGS__

#define ZEL_FN_DECLARE(NAME, ROUTE, BUILTIN, PARAMS, ARGS)                                         \
    Zel::Status NAME PARAMS;                                                                       \
    Zel::Status registerImp_##NAME(Zel::Status(*impl) PARAMS, long appId);

#define ZEL_FN_DEFINE(NAME, ROUTE, BUILTIN, PARAMS, ARGS)                                          \
    static long gZelFuncId_##NAME = -1;                                                            \
    Zel::Status NAME PARAMS {                                                                      \
        return zel_route::Road<Zel::Status PARAMS>::run(gZelFuncId_##NAME, ROUTE, BUILTIN,         \
                                                        ZEL_FN_ARGS ARGS);                         \
    }                                                                                              \
    Zel::Status registerImp_##NAME(Zel::Status(*impl) PARAMS, long appId) {                        \
        return zel_route::registerImp(gZelFuncId_##NAME,                                           \
                                      reinterpret_cast<ZelAppMgr::ImpFunc>(impl), appId);          \
    }
