// The reference server's implementation of the engine's circular-arc protocol on arc and circle
// resolvers.
#pragma once

#include "kvmegeomprotocols.h"

class KvRfXCircArcImp : public KvRfXCircArc {
public:
    // The resolver's arc; KvMe::eWrongKind for an object that is not an arc and circle resolver.
    KvMe::Status arc(KvRxObject* obj, KvGeCircArc3d& arc, KvRfContext* context) override;
};
