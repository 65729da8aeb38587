// Class initialisers: a module builds one static initialiser per runtime class it registers;
// the engine runs their register or remove functions by group.
#pragma once

#include <string>

class KvMeClassInitializer {
public:
    using RegisterFcn = void (*)();
    using RemoveFcn = void (*)();
    using NameFcn = char* (*)();

    // Joins the initialisers that belong to no group yet; the next initKvMeClasses takes it
    // into its group.
    KvMeClassInitializer(RegisterFcn rxInit, RemoveFcn remove, NameFcn className,
                         NameFcn parentName);
    // Leaves its group.
    ~KvMeClassInitializer();
    KvMeClassInitializer(const KvMeClassInitializer&) = delete;
    KvMeClassInitializer& operator=(const KvMeClassInitializer&) = delete;

    RegisterFcn registerFcn() const { return mRegister; }
    RemoveFcn removeFcn() const { return mRemove; }
    NameFcn classNameFcn() const { return mClassName; }
    NameFcn parentNameFcn() const { return mParentName; }
    // Empty until a group took it.
    const char* group() const { return mGroup.c_str(); }

private:
    friend int initKvMeClasses(const char*);
    RegisterFcn mRegister;
    RemoveFcn mRemove;
    NameFcn mClassName;
    NameFcn mParentName;
    std::string mGroup;
};

// Takes every initialiser of no group into the group, then runs the register function of each
// initialiser of the group in the order they were built. The runtime's "KvRxObject" and the
// database's "KvDbObject" and "KvMeObject" are registered first. Gives the number run; 0 for a
// null or empty group name.
int initKvMeClasses(const char* group);
// Runs the remove function of each initialiser of the group, the last built first. Gives the
// number run.
int removeKvMeClasses(const char* group);
