// The reference server's implementation of the engine's ellipse protocol on ellipse resolvers.
#pragma once

#include "kvmegeomprotocols.h"

class KvRfXEllipseImp : public KvRfXEllipse {
public:
    // The resolver's ellipse; KvMe::eWrongKind for an object that is not an ellipse resolver.
    KvMe::Status ellipse(KvRxObject* obj, KvGeEllipArc3d& ellipse, KvRfContext* context) override;
};
