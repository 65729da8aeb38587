// The reference server's implementations of the engine's curve protocols on the edge resolvers
// of solids: each forwards to the edge resolver of its kind and answers KvMe::eInvalidInput for
// another object.
#pragma once

#include "kvmegeomprotocols.h"

class KvRfXSolLinEdgImp : public KvRfXLine {
public:
    KvMe::Status lineAr(KvRxObject* obj, KvGeLine3d& line, KvRfContext* context) override;
};

class KvRfXSolCircArcImp : public KvRfXCircArc {
public:
    KvMe::Status arc(KvRxObject* obj, KvGeCircArc3d& arc, KvRfContext* context) override;
};

class KvRfXSolEllipEdgeImp : public KvRfXEllipse {
public:
    KvMe::Status ellipse(KvRxObject* obj, KvGeEllipArc3d& ellipse, KvRfContext* context) override;
};

class KvRfXSolSplineEdgeImp : public KvRfXSplineCrv {
public:
    KvMe::Status spline(KvRxObject* obj, KvGeNurbCurve3d& curve, KvRfContext* context) override;
};
