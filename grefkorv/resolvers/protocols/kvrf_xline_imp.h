// The reference server's implementation of the engine's line protocol on line resolvers: the
// unbounded line through the line's end points.
#pragma once

#include "kvmegeomprotocols.h"

class KvRfXLineImp : public KvRfXLine {
public:
    // The line resolver's lineAr; KvMe::eInvalidInput for an object that is not a line resolver.
    KvMe::Status lineAr(KvRxObject* obj, KvGeLine3d& line, KvRfContext* context) override;
};
