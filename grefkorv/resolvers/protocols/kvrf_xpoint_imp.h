// The reference server's implementation of the engine's point protocol on point resolvers.
#pragma once

#include "kvmegeomprotocols.h"

class KvRfXPointImp : public KvRfXPoint {
public:
    // The resolver's pointAr; KvMe::eWrongKind for an object that is not a point resolver.
    KvMe::Status pointAr(KvRxObject* obj, KvGePoint3d& point, KvRfContext* context) override;
};
