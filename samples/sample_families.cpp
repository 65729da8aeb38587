// Sample command ZELFAMILIES: the module answers a few functions of the parameter and feature
// families for its own application "Sample". It creates a parameter and reads it back, makes a
// hole descriptor whose depth is that parameter, asks for its type and data and deletes it; the
// assembly family, which it registered nothing for, answers 2002; the design mode is the
// module's own answer, and in the engine's first design environment an assembly change passes
// it and is answered by nobody (2002) too.
#include "sample.h"

#include "kds.h"
#include "zel_appmgr.h"
#include "zel_functable.h"
#include "zel_value.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

const char* const kApp = "Sample";
// The one feature type createFeatDescrip accepts; zelFamilies asks for the same value.
constexpr int kHoleFeature = 3;

// The id ZelAppMgr gives for kApp, -1 until zelFamilies has asked. The implementations are
// registered under it and each key and descriptor made here is stamped with it, so it must be set
// before either happens.
long gApp = -1;
// The application name createParam last received, kept so that zelFamilies can print that its
// argument came through.
std::string gMadeFor;
// The parameter the hole descriptor's depth refers to.
const ZelParamKey* gDepth = nullptr;

// What the module keeps behind its parameter keys and descriptors.
class SampleParameter : public KvRxObject {
public:
    SampleParameter(std::string name, double value) : mName(std::move(name)), mValue(value) {}
    const std::string& name() const { return mName; }
    double value() const { return mValue; }

private:
    std::string mName;
    double mValue;
};

// Being a class apart from SampleParameter, it lets the dynamic_cast in each callback tell a
// descriptor's object from a parameter's.
class SampleFeature : public KvRxObject {
public:
    explicit SampleFeature(int type) : mType(type) {}
    int type() const { return mType; }

private:
    int mType;
};

// Returns null only when the key itself cannot be allocated. If just the SampleParameter
// allocation yields null, the key comes back with a null imp, and paramName, paramValue and
// copyKey then answer eNotHandled.
ZelParamKey* newParamKey(const std::string& name, double value) {
    auto* key = new (std::nothrow) ZelParamKey;
    if (!key)
        return nullptr;
    key->setAppId(gApp);
    key->setImp(new (std::nothrow) SampleParameter(name, value));
    return key;
}

// Allocated with new[] because the receiver frees it with delete[], as showParameter does. The
// extra byte holds the terminator: "Depth" takes 6.
char* newText(const std::string& text) {
    char* out = new (std::nothrow) char[text.size() + 1];
    if (out)
        std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

// The expression is read by strtod, not evaluated: "12.5" gives 12.5, and text that does not start
// with a number gives 0. The description and the part key are ignored.
Zel::Status createParam(ZelParamKey*& param, const char* name, const char* expression, const char*,
                        const ZelPartKey*, char* application) {
    if (!name || !expression)
        return Zel::eBadArgument;
    gMadeFor = application ? application : "";
    param = newParamKey(name, std::strtod(expression, nullptr));
    return param ? Zel::eOk : Zel::eOutOfMemory;
}

Zel::Status paramName(ZelParamKey* key, char*& name) {
    auto* param = dynamic_cast<SampleParameter*>(key->imp());
    if (!param)
        return Zel::eNotHandled;
    name = newText(param->name());
    return name ? Zel::eOk : Zel::eOutOfMemory;
}

Zel::Status paramValue(ZelParamKey* key, double& value) {
    auto* param = dynamic_cast<SampleParameter*>(key->imp());
    if (!param)
        return Zel::eNotHandled;
    value = param->value();
    return Zel::eOk;
}

// The copy gets a SampleParameter of its own instead of sharing the source's, so deleteKey on one
// key leaves the other intact. Keys that hold no SampleParameter are declined.
Zel::Status copyKey(ZelObjectKey* key, ZelObjectKey*& copy) {
    auto* param = dynamic_cast<SampleParameter*>(key->imp());
    if (!param)
        return Zel::eNotHandled;
    copy = newParamKey(param->name(), param->value());
    return copy ? Zel::eOk : Zel::eOutOfMemory;
}

Zel::Status eraseKey(ZelObjectKey*) {
    return Zel::eOk; // a copy's erase leaves the parameter in the model
}

// Frees only the module's object behind the key; the key itself belongs to its holder. Clearing
// imp keeps a later call from finding the freed object, and a repeated call then deletes null,
// which does nothing.
Zel::Status deleteKey(ZelObjectKey* key) {
    delete key->imp();
    key->setImp(nullptr);
    return Zel::eOk;
}

// Any type but kHoleFeature is declined with descrip left untouched. The hole is handed back
// through the base type, and showHole casts it to ZelHoleDescrip to ask for its data.
Zel::Status createFeatDescrip(Zel::FeatType type, ZelFeatDescrip*& descrip, char*) {
    if (type != kHoleFeature)
        return Zel::eNotHandled;
    auto* hole = new (std::nothrow) ZelDrilledHoleDescrip;
    if (!hole)
        return Zel::eOutOfMemory;
    hole->setAppId(gApp);
    hole->setImp(new (std::nothrow) SampleFeature(type));
    descrip = hole;
    return Zel::eOk;
}

Zel::Status descripType(ZelFeatDescrip* descrip, Zel::FeatType& type) {
    auto* feature = dynamic_cast<SampleFeature*>(descrip->imp());
    if (!feature)
        return Zel::eNotHandled;
    type = static_cast<Zel::FeatType>(feature->type());
    return Zel::eOk;
}

// The descriptor is not consulted: each hole gets diameter 8, direction 0,0,-1 and the parameter
// in gDepth as its depth. The depth is given as a key, not a number, so gDepth must point to a
// live parameter whenever this can be called.
Zel::Status holeData(ZelHoleDescrip*, ZelValue& diameter, ZelValue& depth,
                     KvGeVector3d& direction) {
    diameter = 8.0;
    depth = gDepth;
    direction = KvGeVector3d(0.0, 0.0, -1.0);
    return Zel::eOk;
}

// Mirrors deleteKey for descriptors; the printed line shows in the output when the release takes
// place.
Zel::Status deleteFeatDescrip(ZelFeatDescrip* descrip) {
    delete descrip->imp();
    descrip->setImp(nullptr);
    kds_printf("Descriptor released.\n");
    return Zel::eOk;
}

// Tries every registration even if one fails and returns how many succeeded, 10 when all do.
// Nothing of the assembly family is in the list.
int registerAll(long app) {
    const Zel::Status results[] = {
        registerImp_zelCreateParam(&createParam, app),
        registerImp_zelGetParamName(&paramName, app),
        registerImp_zelGetParamValue(&paramValue, app),
        registerImp_zelCopyKey(&copyKey, app),
        registerImp_zelEraseKey(&eraseKey, app),
        registerImp_zelDeleteKey(&deleteKey, app),
        registerImp_zelCreateFeatDescrip(&createFeatDescrip, app),
        registerImp_zelGetDescripType(&descripType, app),
        registerImp_zelGetHoleData(&holeData, app),
        registerImp_zelDeleteFeatDescrip(&deleteFeatDescrip, app),
    };
    int registered = 0;
    for (Zel::Status status : results)
        registered += status == Zel::eOk;
    return registered;
}

void showParameter(ZelParamKey* param) {
    char* name = nullptr;
    Zel::Status status = zelGetParamName(param, name);
    kds_printf("zelGetParamName: %d \"%s\"\n", status, name ? name : "");
    delete[] name;
    double value = 0.0;
    status = zelGetParamValue(param, value);
    kds_printf("zelGetParamValue: %d, %g\n", status, value);
}

void showHole(ZelFeatDescrip* descrip) {
    Zel::FeatType type{};
    Zel::Status status = zelGetDescripType(descrip, type);
    kds_printf("zelGetDescripType: %d, type %d\n", status, static_cast<int>(type));
    ZelValue diameter;
    ZelValue depth;
    KvGeVector3d direction;
    status = zelGetHoleData(ZelHoleDescrip::cast(descrip), diameter, depth, direction);
    // Null when the depth does not come from a parameter. Otherwise the key is this function's to
    // delete, which it does at the end, after the name has been read through it.
    ZelParamKey* depthParam = depth.getParam();
    char* depthName = nullptr;
    if (depthParam)
        (void)zelGetParamName(depthParam, depthName);
    kds_printf("zelGetHoleData: %d, diameter %g, depth %g from \"%s\", direction %g,%g,%g\n",
               status, diameter.getValue(), depth.getValue(), depthName ? depthName : "",
               direction.x, direction.y, direction.z);
    delete[] depthName;
    delete depthParam;
}

void zelFamilies() {
    // Without an application id there is nothing to register under, so the command stops here.
    if (ZelAppMgr::getAppId(kApp, gApp) != Zel::eOk) {
        kds_printf("ZELFAMILIES needs the interface module.\n");
        return;
    }
    // The registration happens inside this print's arguments, and the calls below depend on it;
    // dropping the print would drop the registration too.
    kds_printf("Application %s: %d implementations registered\n", kApp, registerAll(gApp));
    // A writable array, since the calls below take the application name as a plain char pointer,
    // which kApp cannot give.
    char app[] = "Sample";

    ZelParamKey* param = nullptr;
    Zel::Status status = zelCreateParam(param, "Depth", "12.5", "Hole depth", nullptr, app);
    kds_printf("zelCreateParam: %d, made for \"%s\"\n", status, gMadeFor.c_str());
    if (status == Zel::eOk)
        showParameter(param);
    // Set before the descriptor is made, because holeData reads it when showHole asks for the
    // depth.
    gDepth = param;

    ZelFeatDescrip* descrip = nullptr;
    status = zelCreateFeatDescrip(static_cast<Zel::FeatType>(kHoleFeature), descrip, app);
    kds_printf("zelCreateFeatDescrip: %d, %s\n", status,
               descrip && descrip->isA() ? descrip->isA()->name() : "none");
    if (status == Zel::eOk)
        showHole(descrip);
    // The order matters: the descriptor goes first, then gDepth is cleared, and only then is the
    // parameter deleted, so gDepth never points to a deleted key. Deleting a null pointer after a
    // failed creation is harmless.
    delete descrip;
    gDepth = nullptr;
    delete param;

    ZelCompDefKey* def = nullptr;
    status = zelGetMasterCompDef(def, app);
    kds_printf("zelGetMasterCompDef: %d, %s\n", status, def ? "a definition" : "none");
    // Starting both at -1 lets the print show whether the call wrote them.
    auto environment = static_cast<Zel::DesignEnvironmentType>(-1);
    auto mode = static_cast<Zel::DesignModeType>(-1);
    status = zelGetDesignMode(environment, mode, app);
    kds_printf("zelGetDesignMode: %d, environment %d, mode %d\n", status,
               static_cast<int>(environment), static_cast<int>(mode));
    status = zelCreateCompDef(def, nullptr, nullptr, app);
    kds_printf("zelCreateCompDef: %d\n", status);
}

const SampleCommand kZelFamilies("ZELFAMILIES", zelFamilies);

} // namespace
