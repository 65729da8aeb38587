// The reference server's implementation of the engine's curve protocol, attached to the curve
// resolver base: the resolver's end points.
#pragma once

#include "kvmegeomprotocols.h"

class KvRfXCurveImp : public KvRfXCurve {
public:
    // The curve resolver's endPoints, without target object; KvMe::eInvalidInput for an object
    // that is not a curve resolver.
    KvMe::Status endPoints(KvRxObject* obj, KvGePoint3d& start, KvGePoint3d& end,
                           KvRfContext* context) override;
};
