// The reference server's implementations of the engine's polyline protocol: on the resolvers
// of 2-D and 3-D polylines and on those of lightweight polylines.
#pragma once

#include "kvmegeomprotocols.h"

class KvRfXPolylineImp : public KvRfXPolyline {
public:
    // Vertex polylines give no composite curve: KvMe::eNotSupported.
    KvMe::Status compositeCurveGe(KvRxObject* obj, KvGeCompositeCurve3d& curve,
                                  KvRfContext* context) override;
    // The resolver's polylineGe.
    KvMe::Status polylineGe(KvRxObject* obj, KvGePolyline3d& polyline,
                            KvRfContext* context) override;
    // 1 when the resolver's target opens as a 3-D polyline, else 0.
    KvMe::Status is3dPolyline(KvRxObject* obj, int& answer) override;
    // Each operation gives KvMe::eWrongKind for an object that is not a polyline resolver.
};

class KvRfXOpPolylineImp : public KvRfXPolyline {
public:
    // The resolver's compositeCurveGe.
    KvMe::Status compositeCurveGe(KvRxObject* obj, KvGeCompositeCurve3d& curve,
                                  KvRfContext* context) override;
    // The resolver's polylineGe.
    KvMe::Status polylineGe(KvRxObject* obj, KvGePolyline3d& polyline,
                            KvRfContext* context) override;
    // 1 when the resolver's target opens as a lightweight polyline, else 0.
    KvMe::Status is3dPolyline(KvRxObject* obj, int& answer) override;
    // Each operation gives KvMe::eWrongKind for an object that is not a lightweight-polyline
    // resolver.
};
