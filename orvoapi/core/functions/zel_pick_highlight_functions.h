// Picks, highlighting and the design mode: the built-in answers of zelPick and zelHighlight, and
// zelFillPickObj and zelGetDesignMode, which the module answers alone.
#pragma once

#include "kvdbid.h"
#include "kvgepoint.h"
#include "zel.h"

#include <memory>

class ZelObjectKey;
class ZelPickObj;
struct resbuf;

namespace Zel {
// Where the current drawing is designed.
enum DesignModeType : int {
    kTileModeOn = 0,
    kTileModeOff = 1,
    kSceneMode = 2,
    kNoDrawing = 3,
};
// The engine's model state, passed through as a number.
enum DesignEnvironmentType : int {};
} // namespace Zel

namespace zel_picks {

// A new pick implementation of the type with a new engine pick record in the pick; the record's
// reference kind is the type's, a curve for a type without one. eOutOfMemory when nothing could
// be made (the pick is empty then).
Zel::Status renew(ZelPickObj& pick, Zel::KeyType type, int& refType);

Zel::Status fillPickObj(Zel::Status routed, resbuf* input, Zel::KeyType type, ZelPickObj& pick,
                        int flag);
Zel::Status pick(Zel::Status routed, char* prompt, Zel::KeyType type, resbuf* filter,
                 ZelPickObj& pick, int flag);
// The engine's pick outcome as the API gives it: 0, 2018 rejected (1007), 2019 cancelled
// (1023), 2000 for any other.
Zel::Status pickOutcome(int engineStatus);
Zel::Status highlight(Zel::Status routed, ZelObjectKey* key, int on, double value);
Zel::Status designMode(Zel::Status routed, Zel::DesignEnvironmentType& environment,
                       Zel::DesignModeType& mode, char* application);

// A geometry key's first path with the point on the entity there, in world coordinates.
Zel::Status geomKeyPath(ZelObjectKey* key, std::unique_ptr<KvDbFullSubentPath>& path,
                        KvGePoint3d& point);
// A geometry key's entity, its first path when it has one and, for a point reference, the
// reference's point.
Zel::Status geomKeyEntity(ZelObjectKey* key, KvDbObjectId& entity,
                          std::unique_ptr<KvDbFullSubentPath>& path, KvGePoint3d& point);

} // namespace zel_picks
