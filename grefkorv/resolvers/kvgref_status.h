// The engine's status numbers the reference server answers with.
#pragma once

namespace KvMe {
enum Status {
    eOk = 0,
    eInvalidInput = 3,
    eOutOfMemory = 6,
    eFail = 1000,
    eNotSupported = 1001,
    eWrongGeomKind = 1007,
    eNoEndPoints = 1013,
};
} // namespace KvMe
