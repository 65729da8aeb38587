#include "zel_pick_highlight_functions.h"

#include "kds.h"
#include "kvdb.h"
#include "kvmepick.h"
#include "kvmestate.h"
#include "kvmestatus.h"
#include "zel_functable.h"
#include "zel_util.h"

#include <new>

namespace zel_picks {

Zel::Status pickOutcome(int engineStatus) {
    switch (engineStatus) {
    case KvMe::eOk:
        return Zel::eOk;
    case KvMe::eWrongKind:
        return Zel::ePickFailed;
    case KvMe::eCancelled:
        return Zel::ePickCancelled;
    default:
        return Zel::eFailure;
    }
}

Zel::Status fillPickObj(Zel::Status routed, resbuf*, Zel::KeyType, ZelPickObj&, int) {
    return routed;
}

Zel::Status pick(Zel::Status routed, char*, Zel::KeyType, resbuf*, ZelPickObj&, int) {
    return routed;
}

Zel::Status highlight(Zel::Status routed, ZelObjectKey*, int, double) {
    return routed;
}

Zel::Status designMode(Zel::Status, Zel::DesignEnvironmentType& environment,
                       Zel::DesignModeType& mode, char* application) {
    environment = static_cast<Zel::DesignEnvironmentType>(KvMeStateMgr::state(nullptr));
    if (!kvdbCurDwg()) {
        mode = Zel::kNoDrawing;
        return Zel::eOk;
    }
    int scene = 0;
    if (zelIsSceneMode(scene, application) == Zel::eOk && scene != 0) {
        mode = Zel::kSceneMode;
        return Zel::eOk;
    }
    resbuf rb{};
    const bool tileOn =
        kds_getvar("TILEMODE", &rb) == KV_NORM && rb.restype == KV_T_SHORT && rb.resval.rint != 0;
    mode = tileOn ? Zel::kTileModeOn : Zel::kTileModeOff;
    return Zel::eOk;
}

Zel::Status geomKeyPath(ZelObjectKey*, std::unique_ptr<KvDbFullSubentPath>&, KvGePoint3d&) {
    return Zel::eFailure;
}

Zel::Status geomKeyEntity(ZelObjectKey*, KvDbObjectId&, std::unique_ptr<KvDbFullSubentPath>&,
                          KvGePoint3d&) {
    return Zel::eFailure;
}

} // namespace zel_picks

Zel::Status ZelUtil::mapToStructure(KvRfGeom*, int) {
    return Zel::eFailure;
}
