// Results of the engine's operations.
#pragma once

namespace KvMe {

enum Status {
    eOk = 0,
    eInvalidInput = 3,
    eOutOfMemory = 6,
    eFailure = 1000,
    eNotSupported = 1001,
    eWrongKind = 1007,
    eNoPickProtocol = 1017,
    eNotBuilt = 1018,
    eCancelled = 1023,
    eNoAttProtocol = 1024,
    eTargetDeleted = 1025,
};

} // namespace KvMe
