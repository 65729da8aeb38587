// The reference server's implementation of the engine's spline-curve protocol on spline
// resolvers.
#pragma once

#include "kvmegeomprotocols.h"

class KvRfXSplineCrvImp : public KvRfXSplineCrv {
public:
    // The resolver's getNurbsCurve; KvMe::eWrongKind for an object that is not a spline
    // resolver.
    KvMe::Status spline(KvRxObject* obj, KvGeNurbCurve3d& curve, KvRfContext* context) override;
};
