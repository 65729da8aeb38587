// Control of the stand-in host's drawing: new drawings, entities made directly, the ledger of
// open objects, the viewport list and what the screen was asked to show. Not part of the host's
// own interface.
#pragma once

#include "kvdb.h"

#include <array>
#include <string>
#include <vector>

namespace korvsim {

// Replaces the current drawing with a new, empty one (korvsim::reset does this too) and gives
// it. Objects of the old drawing are gone; their ids and names open nothing.
KvDbDatabase* newDrawing();

// The id map of the clone in progress (innermost), from the start of its cloning to its
// endDeepClone; null outside a clone. Its origDb is the drawing cloned from.
const KvDbIdMapping* currentDeepClone();
// Binds another drawing into the current one as an external reference would (context
// kDcXrefBind): its live model-space entities go into a block record of that name marked as from
// an external reference (an existing one of the name is used). eInvalidInput for a null source or
// the current drawing, eInvalidSymbolTableName for an empty name.
Korv::ErrorStatus bindExternal(KvDbObjectId& blockId, const char* blockName, KvDbDatabase* from);

// Entities made directly. Each is added to the named block record of the current drawing
// ("*MODEL_SPACE" unless given; another name makes the block when it is missing) and closed;
// the null id comes back when the drawing refuses it. addEntity takes over ent (it is deleted
// when refused).
KvDbObjectId addEntity(KvDbEntity* ent, const char* block = "*MODEL_SPACE");
KvDbObjectId makeLine(const KvGePoint3d& start, const KvGePoint3d& end,
                      const char* block = "*MODEL_SPACE");
KvDbObjectId makePoint(const KvGePoint3d& position, const char* block = "*MODEL_SPACE");
KvDbObjectId makeCircle(const KvGePoint3d& center, double radius,
                        const KvGeVector3d& normal = KvGeVector3d::kZAxis,
                        const char* block = "*MODEL_SPACE");
// Angles in radians.
KvDbObjectId makeArc(const KvGePoint3d& center, double radius, double startAngle, double endAngle,
                     const KvGeVector3d& normal = KvGeVector3d::kZAxis,
                     const char* block = "*MODEL_SPACE");
KvDbObjectId makeEllipse(const KvGePoint3d& center, const KvGeVector3d& normal,
                         const KvGeVector3d& majorAxis, double radiusRatio,
                         const char* block = "*MODEL_SPACE");
KvDbObjectId makeSpline(int degree, const std::vector<KvGePoint3d>& controlPoints,
                        bool closed = false, const char* block = "*MODEL_SPACE");
KvDbObjectId makeRay(const KvGePoint3d& base, const KvGeVector3d& direction,
                     const char* block = "*MODEL_SPACE");
KvDbObjectId makeXline(const KvGePoint3d& base, const KvGeVector3d& direction,
                       const char* block = "*MODEL_SPACE");
// Vertices in the entity system of the normal (z is ignored: the elevation counts); bulges by
// vertex, missing ones 0.
KvDbObjectId make2dPolyline(const std::vector<KvGePoint3d>& vertices,
                            const std::vector<double>& bulges = {}, bool closed = false,
                            KvDb::Poly2dType type = KvDb::k2dSimplePoly, double elevation = 0.0,
                            const KvGeVector3d& normal = KvGeVector3d::kZAxis,
                            const char* block = "*MODEL_SPACE");
KvDbObjectId make3dPolyline(const std::vector<KvGePoint3d>& vertices, bool closed = false,
                            KvDb::Poly3dType type = KvDb::k3dSimplePoly,
                            const char* block = "*MODEL_SPACE");
KvDbObjectId makeLwPolyline(const std::vector<KvGePoint2d>& vertices,
                            const std::vector<double>& bulges = {}, bool closed = false,
                            double elevation = 0.0,
                            const KvGeVector3d& normal = KvGeVector3d::kZAxis,
                            const char* block = "*MODEL_SPACE");
// A block record (made when missing; an existing one is given back unchanged).
KvDbObjectId makeBlock(const char* name, const KvGePoint3d& origin = KvGePoint3d::kOrigin,
                       bool fromExternalReference = false);
KvDbObjectId makeBlockReference(const char* blockName, const KvGePoint3d& position,
                                const KvGeScale3d& scale = KvGeScale3d(), double rotation = 0.0,
                                const KvGeVector3d& normal = KvGeVector3d::kZAxis,
                                const char* block = "*MODEL_SPACE");
KvDbObjectId make3dSolid(const char* block = "*MODEL_SPACE");
KvDbObjectId makeBody(const char* block = "*MODEL_SPACE");
KvDbObjectId makeRegion(const char* block = "*MODEL_SPACE");
// A layer (made when missing) with its states set as given.
KvDbObjectId makeLayer(const char* name, bool locked = false, bool frozen = false,
                       bool off = false);

// The entity name of an id ({0, 0} for one that names nothing), the id of a name (null when it
// names nothing), and an object's handle as the drawing writes it ("20").
std::array<long, 2> entityName(KvDbObjectId id);
KvDbObjectId objectIdOf(const long* name);
std::string handleText(KvDbObjectId id);
// An entity of the current drawing by its handle in hex or "last"; null when there is none.
KvDbObjectId findEntity(const std::string& ref);

// Undo of the current drawing, as the host undoes a command. Erasing and unerasing an object
// and the first write check with undo of each open (KvDbObject::assertWriteEnabled(true, ...),
// KvMeObject::backup) record a step; undo replays the steps since the last mark, last first,
// with the object open for write and isUndoing: a recorded state through an undo filer (type 2)
// into dwgInFields, an erase by toggling it back. undo gives the steps replayed (objects gone
// since are skipped), -1 with nothing to undo. Steps made while undoing are not recorded.
void undoMark();
int undo();
// Steps recorded since the last mark.
int undoSteps();

// The ledger. Objects open for read or write or held by a transaction, as "KvDbLine 20 open
// for write"; faults of the callers (reads of closed objects, writes to objects not open for
// write, closes too many), as "KvDbLine 20: read while not open". Balanced means neither.
std::vector<std::string> openObjects();
const std::vector<std::string>& dbFaults();
void clearDbFaults();
bool dbLedgerBalanced(std::string* why = nullptr);

// The viewports kds_vports lists. Setting the list keeps CVPORT when it names one of them and
// makes the first current otherwise. Corners are fractions of the drawing view (y up). The view
// variables show the current viewport and change with CVPORT: VIEWDIR its view direction and
// VIEWCTR its view centre (both user coordinates), VIEWSIZE its view height, VIEWTWIST its twist
// (radians: the display axes are the arbitrary-axis ones of the view direction turned by minus
// the twist about it, so the drawing shows turned by the twist) and UCSICON its icon setting.
// After reset: one viewport, number 2, (0,0)-(1,1), looking along (0, 0, 1) at the origin,
// height 10.
struct Viewport {
    int16_t number = 2;
    double lowerLeft[2] = {0, 0};
    double upperRight[2] = {1, 1};
    double viewDir[3] = {0, 0, 1};
    double viewCtr[3] = {0, 0, 0};
    double viewSize = 10.0;
    double viewTwist = 0.0;
    int16_t ucsIcon = 1;
};
void setViewports(const std::vector<Viewport>& viewports);
std::vector<Viewport> viewports();

// What the screen was asked to do, in order: "textpage", "textscr", "graphscr",
// "redraw" (the viewport), "redraw 20 3" (entity handle and mode), "highlight PATH" and
// "unhighlight PATH" (below); each followed by
// " vport N" with the CVPORT of the moment.
const std::vector<std::string>& displayEvents();
void clearDisplayEvents();
// The paths highlighted now (KvDbEntity::highlight adds one, unhighlight takes it away), in the
// order they were highlighted: the handles from the outermost container to the entity joined by
// ">", then the subentity when it has one ("21>20 edge 3"; "face", "edge", "vertex", or
// "subent N" for a null type with index N). Each call is also a display event, "highlight
// 21>20 edge 3 vport 2" or "unhighlight ...".
std::vector<std::string> highlightedPaths();

} // namespace korvsim
