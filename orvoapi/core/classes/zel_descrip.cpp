#include "zel_descrip.h"

namespace {
ZelDescripReleaseFcn gDescripRelease = nullptr;
ZelInformerReleaseFcn gInformerRelease = nullptr;
} // namespace

ZelDescripReleaseFcn zelSetDescripRelease(ZelDescripReleaseFcn fcn) {
    ZelDescripReleaseFcn old = gDescripRelease;
    gDescripRelease = fcn;
    return old;
}

ZelInformerReleaseFcn zelSetInformerRelease(ZelInformerReleaseFcn fcn) {
    ZelInformerReleaseFcn old = gInformerRelease;
    gInformerRelease = fcn;
    return old;
}

ZelFeatDescrip::~ZelFeatDescrip() {
    if (gDescripRelease)
        (void)gDescripRelease(this);
}

ZelInformer::~ZelInformer() {
    if (gInformerRelease)
        (void)gInformerRelease(this);
}

void ZelInformer::copyFrom(const KvRxObject* other) {
    const ZelInformer* informer = nullptr;
    switch (zel_rx::match(other, ZelInformer::desc())) {
    case zel_rx::Match::kOf:
        informer = static_cast<const ZelInformer*>(other);
        break;
    case zel_rx::Match::kUnclassed:
        informer = dynamic_cast<const ZelInformer*>(other);
        break;
    default:
        break;
    }
    if (!informer || informer == this)
        return;
    mAppId = informer->mAppId;
    mpImp = informer->mpImp;
}
