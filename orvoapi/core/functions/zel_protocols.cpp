/*
 * Keeps one shared count of live protocol extension objects, raised by both constructors and
 * lowered by the destructor.
 */
#include "zel_protocols.h"

namespace zel_protocols {
namespace {
int gLive = 0;
} // namespace
int live() {
    return gLive;
}
Counted::Counted() {
    ++gLive;
}
Counted::Counted(const Counted&) {
    ++gLive;
}
Counted::~Counted() {
    --gLive;
}
} // namespace zel_protocols

ZEL_RX_DEFINE_CLASS(ZelAttXProtocol, KvRfORVOAPIAttXProtocol, 0, ZEL_RX_ABSTRACT, ZEL_RX_NO_DXF)
