// Host runtime-extension interface: runtime classes, protocol extensions, the system registry,
// services and the dynamic linker.
#pragma once

#include <map>
#include <string>
#include <vector>

class KvRxClass;

// Root of every host runtime object.
class KvRxObject {
public:
    virtual ~KvRxObject();
    static KvRxClass* desc();
    virtual KvRxClass* isA() const;
    bool isKindOf(const KvRxClass* cls) const;
    // The protocol extension object of the given protocol class for this object's class, or null.
    KvRxObject* queryX(const KvRxClass* protocolClass) const;
};

using KvRxPseudoConstructor = KvRxObject* (*)();

// A registered runtime class.
class KvRxClass : public KvRxObject {
public:
    KvRxClass(const char* name, KvRxClass* parent, KvRxPseudoConstructor ctor = nullptr,
              const char* dxfName = nullptr, const char* appName = nullptr);
    ~KvRxClass() override;
    static KvRxClass* desc();
    KvRxClass* isA() const override;

    const char* name() const { return mName.c_str(); }
    const char* dxfName() const { return mDxfName.empty() ? nullptr : mDxfName.c_str(); }
    const char* appName() const { return mAppName.empty() ? nullptr : mAppName.c_str(); }
    // The flag given at registration (0 unless given).
    int flags() const { return mFlags; }
    KvRxClass* myParent() const { return mParent; }
    bool isDerivedFrom(const KvRxClass* other) const;
    // A new object of the class, or null when the class has no pseudo-constructor.
    KvRxObject* create() const;

    // Protocol extensions: add gives the object that was there before (null for none); del
    // removes and gives the object, which the caller owns again; query walks the parents.
    KvRxObject* addX(const KvRxClass* protocolClass, KvRxObject* ext);
    KvRxObject* delX(const KvRxClass* protocolClass);
    KvRxObject* getX(const KvRxClass* protocolClass) const;
    KvRxObject* queryX(const KvRxClass* protocolClass) const;

private:
    friend void kvrxBuildClassHierarchy();
    friend KvRxClass* newKvRxClass(const char*, const char*, int, KvRxPseudoConstructor,
                                   const char*, const char*);
    std::string mName;
    KvRxClass* mParent;
    std::string mParentName;
    KvRxPseudoConstructor mCtor;
    std::string mDxfName;
    std::string mAppName;
    std::map<const KvRxClass*, KvRxObject*> mX;
    int mFlags = 0;
};

// A dictionary of runtime objects by name, as the system registry and its parts are. It owns
// nothing: whoever puts an object in takes it out again.
class KvRxDictionary : public KvRxObject {
public:
    static KvRxClass* desc();
    KvRxClass* isA() const override;
    KvRxObject* at(const char* key) const;
    // Gives the object that was stored under the key before, or null.
    KvRxObject* atPut(const char* key, KvRxObject* obj);
    // Takes the object out and gives it; null when there was none.
    KvRxObject* remove(const char* key);
    bool has(const char* key) const { return at(key) != nullptr; }
    std::vector<std::string> keys() const;
    size_t numEntries() const { return mItems.size(); }

private:
    std::map<std::string, KvRxObject*> mItems;
};

// A registered service.
class KvRxService : public KvRxObject {
public:
    explicit KvRxService(const char* name);
    static KvRxClass* desc();
    KvRxClass* isA() const override;
    const char* name() const { return mName.c_str(); }
    // Services this one depends on, by name.
    void addDependency(const char* name);
    const std::vector<std::string>& dependencies() const { return mDeps; }

private:
    std::string mName;
    std::vector<std::string> mDeps;
};

#define KVRX_CLASS_DICTIONARY "ClassDictionary"
#define KVRX_SERVICE_DICTIONARY "ServiceDictionary"

// The system registry: "ClassDictionary", "ServiceDictionary", "KvEditor" and whatever modules
// put there.
KvRxDictionary* kvrxSysRegistry();
KvRxDictionary* kvrxClassDictionary();
KvRxDictionary* kvrxServiceDictionary();

// Registers a runtime class by name in the class dictionary. The parent is named and found when
// the class hierarchy is (re)built; a class of the same name that is already registered is given
// back unchanged.
KvRxClass* newKvRxClass(const char* name, const char* parentName,
                        KvRxPseudoConstructor ctor = nullptr, const char* dxfName = nullptr,
                        const char* appName = nullptr);
// The same with the registration flag the modules pass (kept with the class).
KvRxClass* newKvRxClass(const char* name, const char* parentName, int flags,
                        KvRxPseudoConstructor ctor = nullptr, const char* dxfName = nullptr,
                        const char* appName = nullptr);
// Takes a class out of the class dictionary and deletes it. Gives false for an unknown name.
bool deleteKvRxClass(const char* name);
// The same for the class object: false for null or a class the dictionary does not hold.
bool deleteKvRxClass(KvRxClass* cls);
// Finds a class by name in the class dictionary.
KvRxClass* kvrxFindClass(const char* name);
// Links every registered class to its parent by the parent's name.
void kvrxBuildClassHierarchy();
// Changes whenever a class is registered or removed (any change of a runtime dictionary): a
// class found by name may be kept while it stays the same.
unsigned long kvrxClassGeneration();
// Changes whenever a protocol extension is added to or removed from any class (addX, delX): a
// protocol object found by queryX may be kept while it stays the same.
unsigned long kvrxProtocolGeneration();

// Registers a service under its name. Gives the new service, or null when one of that name is
// already registered.
KvRxService* kvrxRegisterService(const char* name);
bool kvrxServiceIsRegistered(const char* name);

// Application messages sent to a module's kvrxEntryPoint.
enum KvRxAppMsg {
    kvrxInitAppMsg = 1,
    kvrxUnloadAppMsg = 2,
    kvrxLoadDwgMsg = 3,
};

// Every module answers the host's messages through this exported, unmangled function.
using KvRxEntryPoint = int (*)(int message, void* appId);

// The dynamic linker: modules are real shared libraries. It sits in the system registry under
// "DynamicLinker".
class KvRxDynamicLinker : public KvRxObject {
public:
    // Loads the module (a path, or a name looked up in the module folders), sends message 1 and,
    // when a drawing is open, message 3. Gives false with a reason when it cannot be loaded, and
    // when its entry point answers message 1 with anything but 0 or it adds commands to a group
    // another module made: then it gets message 2 and is unloaded again.
    bool loadModule(const std::string& nameOrPath, std::string* why = nullptr);
    // Sends message 2 and unloads the module; its command groups go with it. Gives false with a
    // reason when it is not loaded or a loaded module links against it.
    bool unloadModule(const std::string& nameOrPath, std::string* why = nullptr);
    // The same by a host library name ("libkvbr.dll" finds "libkvbr.so"); with flag 1 a library
    // without kvrxEntryPoint loads too (one that has it gets the messages of a module).
    bool loadModule(const char* name, int flag);
    // Sends message 3 to every loaded module.
    void sendLoadDwg();
    // Unloads every module, the last loaded first.
    void unloadAll();
    bool isLoaded(const std::string& nameOrPath) const;
    std::vector<std::string> loadedModules() const;
    // Folders searched for modules given by name ("brix" finds "brix.so" or "libbrix.so").
    void addModuleFolder(const std::string& dir);

private:
    struct Module {
        std::string name;
        std::string path;
        void* handle;
        KvRxEntryPoint entry;
        std::vector<std::string> needs; // module names of the libraries it links against
    };
    std::string resolve(const std::string& nameOrPath) const;
    // Sends message 2, takes out the command groups the module left and unloads it.
    static void release(const Module& m);
    static std::string baseName(const std::string& path);
    std::vector<Module> mModules;
    std::vector<std::string> mFolders;
};

KvRxDynamicLinker* kvrxDynamicLinker();

// Macros for the desc/isA pair of a runtime class declared in a header.
#define KVRX_DECLARE_MEMBERS(CLASS)                                                                \
    static KvRxClass* desc();                                                                      \
    KvRxClass* isA() const override

// Defines desc() and isA(): the class is looked up by name (registering it when missing) once
// for every change of the registered classes.
#define KVRX_DEFINE_MEMBERS(CLASS, PARENT)                                                         \
    KvRxClass* CLASS::desc() {                                                                     \
        static KvRxClass* cls = nullptr;                                                           \
        static unsigned long seen = 0;                                                             \
        if (!cls || seen != kvrxClassGeneration()) {                                               \
            cls = kvrxFindClass(#CLASS);                                                           \
            if (!cls) {                                                                            \
                PARENT::desc();                                                                    \
                cls = newKvRxClass(#CLASS, #PARENT);                                               \
                kvrxBuildClassHierarchy();                                                         \
            }                                                                                      \
            seen = kvrxClassGeneration();                                                          \
        }                                                                                          \
        return cls;                                                                                \
    }                                                                                              \
    KvRxClass* CLASS::isA() const {                                                                \
        return CLASS::desc();                                                                      \
    }
