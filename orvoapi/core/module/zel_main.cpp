// Entry point of the mechanical programming interface module.
#include "zel_main.h"

#include "bx_selection.h"
#include "kvdb.h"
#include "kvdbent.h"
#include "kved.h"
#include "kvmeclass.h"
#include "kvmedbutil.h"
#include "kvmepick.h"
#include "kvmeprotocol.h"
#include "kvmeservice.h"
#include "kvrx.h"
#include "zel_appmgr.h"
#include "zel_attribute.h"
#include "zel_master.h"
#include "zel_protocols.h"
#include "zel_util.h"

namespace {

const char* const kGroup = "ZelServices";

// The protocol extensions, each on its host class under its protocol class.
struct Extension {
    // Functions and not class pointers, so the descriptors are asked for only when the table is
    // walked, after initKvMeClasses has run.
    KvRxClass* (*host)();
    KvRxClass* (*protocol)();
    KvRxObject* (*make)();
};
// Gives new T the plain function type the table needs. Each object made here is deleted in
// zelUnloadModule, when delX hands it back.
template <typename T> KvRxObject* makeExtension() {
    return new T;
}
const Extension kExtensions[] = {
    {&KvDb3dSolid::desc, &ZelXPick::desc, &makeExtension<ZelSolidXPick>},
    {&ZelAttribute::desc, &KvRfORVOAPIAttXProtocol::desc, &makeExtension<ZelAttXProtocol>},
    {&KvRfGeom::desc, &KvRfAttHolderXProtocol::desc, &makeExtension<ZelGeomAttHolderXProtocol>},
};

// A registered KvBrEntity is the sign that the library is present. If the dictionary itself cannot
// be found, the load is tried as well.
void loadBrepLibrary() {
    KvRxObject* classes = kvrxSysRegistry()->at(KVRX_CLASS_DICTIONARY);
    auto* dict = dynamic_cast<KvRxDictionary*>(classes);
    if (dict && dict->has("KvBrEntity"))
        return;
    if (auto* linker = dynamic_cast<KvRxDynamicLinker*>(kvrxSysRegistry()->at("DynamicLinker")))
        linker->loadModule("libkvbr.dll", 1);
}

void installPickFunctions(bool on) {
    qoget_setPickFcnPtr(0, on ? &ZelUtil::keyToPickList : nullptr);
    qoget_setPickFcnPtr(1, on ? &ZelUtil::resbufKeyToPickList : nullptr);
    brix_setPickFcnPtr(0, on ? &ZelUtil::keyToSubentPath : nullptr);
    brix_setPickFcnPtr(1, on ? &ZelUtil::resbufKeyToSubentPath : nullptr);
}

} // namespace

// Looking for a stamp first makes repeated calls harmless, and without a current drawing nothing
// happens.
void zelServiceInitialize(KvRxService*) {
    KvDbDatabase* db = kvdbCurDwg();
    if (db && ZelMaster::master(db).isNull())
        ZelMaster::make(db);
}

void zelServiceClear(KvRxService*) {}

void zelInitModule() {
    loadBrepLibrary();
    ZelAppMgr::initialize();
    initKvMeClasses(kGroup);
    kvrxBuildClassHierarchy();
    // Comes after the classes and their hierarchy, because registering can run
    // zelServiceInitialize at once, and that creates a ZelMaster in the open drawing.
    KvMeService::service()->serviceRegistry()->registerService(
        kGroup, nullptr, 1, "ORVOAPI", "I.2.064", nullptr, &zelServiceInitialize, &zelServiceClear,
        nullptr, nullptr);
    for (const Extension& x : kExtensions)
        x.host()->addX(x.protocol(), x.make());
    installPickFunctions(true);
}

void zelUnloadModule() {
    // The extensions come off while their host and protocol classes are still registered;
    // removeKvMeClasses takes the module's classes away further down.
    for (const Extension& x : kExtensions)
        delete x.host()->delX(x.protocol());
    // Nothing the toolkit or the engine offers takes them back: null functions in their slots.
    installPickFunctions(false);
    removeKvMeClasses(kGroup);
    ZelAppMgr::destroy();
    // removeService hands the service object back, and it is deleted here.
    delete KvMeService::service()->serviceRegistry()->removeService(kGroup);
    // If there is no command stack under this name, or it is of another type, the cast gives null
    // and the step is skipped.
    KvRxObject* found = kvrxSysRegistry()->at("KORV_REGISTERED_COMMANDS");
    if (auto* stack = dynamic_cast<KvEdCommandStack*>(found))
        stack->removeGroup(kGroup);
}

extern "C" int kvrxEntryPoint(int message, void* appId) {
    (void)appId;
    if (message == kvrxInitAppMsg) {
        KvMeDbUtil::setLocale();
        zelInitModule();
    } else if (message == kvrxUnloadAppMsg) {
        zelUnloadModule();
    }
    return 0;
}
