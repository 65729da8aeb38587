// One selected entity or subentity, as a selection-set field keeps it: the full subentity path
// from the outermost block reference to the picked entity, its registered entity type, the pick
// point, the view direction, how it was selected and where it is highlighted. Client modules
// derive from it through the make functions of their entity types. Also the table of external
// pick functions that turns a LISP argument into a subentity path.
#pragma once

#include "bx_class_desc.h"
#include "bx_typed_lists.h"

#include "kds.h"
#include "kvdbid.h"
#include "kvge.h"

class Bx_Bitfield;
class Bx_SelectionSet;
class EntityType;

// An external pick function: called with the token, the method preset to 1, the view direction
// preset to VIEWDIR, a null path and the pick point at the origin. RTNORM when it stored in path
// a new path of at least one id (the toolkit owns it from then on), the world pick point and the
// view direction; any other status means it made nothing.
typedef int (*BxPickFunction)(void* token, int& selectionMethod, KvDbFullSubentPath*& path,
                              KvGePoint3d& pickPoint, KvGeVector3d& viewDirection);

// Ten entries, empty until a module fills them; never cleared.
extern BxPickFunction bxPickFunctionTable[10];

// Fills slot index (a null function empties it): RTNORM, or RTERROR for an index outside 0 to 9.
extern "C" int brix_setPickFcnPtr(long index, BxPickFunction fn);

class Bx_Selection {
    BX_DECLARE_ROOT_CLASSDESC()

    // What make is given: raw pick data (a LISP point, a point list, an entity-name list or an
    // external pick token), the host's description of one entity of a selection set, or a
    // subentity id followed by a nested-pick result.
    enum SelDataType { BX_RAW_PICK_DATA = 0, BX_SSNAME_DATA = 1, BX_NESTED_PICK_DATA = 2 };
    // The host's selection-method code: 1 a pick, 4 a fence, others as the host gives them.
    typedef int SelMethod;

    // A new empty path, no entity type, point and vector zero, method 0, not highlighted.
    Bx_Selection();
    // The path is copied.
    Bx_Selection(const Bx_Selection& other);
    Bx_Selection& operator=(const Bx_Selection& other);
    virtual ~Bx_Selection();

    // A copy of the same class.
    virtual Bx_Selection* copy() const;
    // Whether the field takes the selection (1 in the base; result untouched).
    virtual int verifyCB(Bx_SelectionSet* set, int& result);
    // Highlights or unhighlights the path (the database error when the host cannot).
    virtual void highlightCB(int on, Bx_SelectionSet* set);
    // The selection was accepted.
    virtual void selectedCB(Bx_SelectionSet* set);
    // May change the graphics marker marker() gives.
    virtual void adjustMarkerCB(short& marker);
    // After the field's value was stored; 0 stops the calls for later selections.
    virtual int postSelSetCB(Bx_SelectionSet* set);
    // May change a pick before it is stored; the base makes a polyline vertex its
    // polyline.
    virtual void adjustCB(KvDbFullSubentPath& path, KvGePoint3d& point, KvGeVector3d& vector);
    // The candidate faces of an empty pick (new[] paths the caller frees); 0 cancels.
    virtual int pickFaces(Bx_SelectionSet* set, const KvGePoint3d& point,
                          KvDbFullSubentPath*& paths, int& count);
    // May change the face candidates found; 1 in the base.
    virtual int adjustFacePick(Bx_SelectionSet* set, const KvGePoint3d& point,
                               KvDbFullSubentPath*& paths, int& count);

    // The make function of the built-in entity types: a new plain selection.
    static Bx_Selection* make();
    // Makes a selection for the field from pick data of the kind given: RTNORM with a new
    // selection in sel (the caller owns it), or the host status of the step that failed.
    static int make(Bx_SelectionSet* set, resbuf* data, SelDataType kind, Bx_Selection*& sel);

    // The path, owned; setPath deletes the old one and takes the new one.
    KvDbFullSubentPath* path() const { return mpPath; }
    void setPath(KvDbFullSubentPath* path);
    // The outermost id (a block reference for a nested pick) and the innermost one (the picked
    // entity); the null id for an empty path.
    KvDbObjectId objectId() const;
    void setObjectId(const KvDbObjectId& id);
    KvDbObjectId subObjectId() const;
    void setSubobjectId(const KvDbObjectId& id);
    // The same as host entity names.
    void entityName(long (&name)[2]) const;
    void setEntityName(const long* name);
    void subentName(long (&name)[2]) const;
    void setSubentName(const long* name);
    KvDbSubentId subentId() const { return mpPath->subentId(); }
    void setSubentId(const KvDbSubentId& id) { mpPath->subentId() = id; }
    KvDb::SubentType subentType() const { return mpPath->subentId().type(); }

    EntityType* etype() const { return mpEtype; }
    void setEtype(EntityType* type) { mpEtype = type; }
    // The entity type's mask, or BX_NO_FILTERING without a type.
    Bx_Bitfield entityType() const;

    const KvGePoint3d& pickLocation() const { return mPickPoint; }
    void setPickLocation(const KvGePoint3d& point) { mPickPoint = point; }
    const KvGeVector3d& pickVector() const { return mPickVector; }
    void setPickVector(const KvGeVector3d& vector) { mPickVector = vector; }
    SelMethod selectionMethod() const { return mMethod; }
    void setSelectionMethod(SelMethod method) { mMethod = method; }
    // The viewport it was last highlighted in, 0 while it is not highlighted.
    short viewport() const { return mViewport; }
    void setViewport(short viewport) { mViewport = viewport; }

    // The graphics marker of the pick, after adjustMarkerCB (which may change the stored one).
    short marker();

    // Highlights in the current viewport, or unhighlights in the viewport it was highlighted in
    // (nothing when it is not highlighted).
    void highlight(int on, Bx_SelectionSet* set);

    // sel->postSelSetCB(set).
    static int postCB(Bx_Selection* sel, void* set);

    // An edge pick on a solid, body or region becomes one of the faces at its marker, the user
    // choosing among several: 0 when the user cancelled, else 1.
    int resolveToFace(Bx_SelectionSet* set);

private:
    // 1 when the highlight goes on.
    int preHighlight(int on);
    void postHighlight(int on);

    // Inserts the entity names from node on at the front of ids, up to the first item that is
    // none; node ends there.
    static void extractContainers(resbuf*& node, KvDbObjectIdArray& ids);
    static int nentselpExtract(resbuf* data, int& method, KvDbFullSubentPath*& path,
                               KvGePoint3d& point, KvGeVector3d& vector);
    static int ssnamexExtract(resbuf* data, int& method, KvDbFullSubentPath*& path,
                              KvGePoint3d& point, KvGeVector3d& vector);
    static int externFuncExtract(resbuf* data, int& method, KvDbFullSubentPath*& path,
                                 KvGePoint3d& point, KvGeVector3d& vector);

    KvDbFullSubentPath* mpPath;
    EntityType* mpEtype = nullptr;
    KvGePoint3d mPickPoint;
    KvGeVector3d mPickVector;
    SelMethod mMethod = 0;
    short mViewport = 0;
};

// Lists of selections, copied through each selection's copy().
BX_GDLIST_VIRTUAL(Bx_Selection);
extern template class Bx_GdlistOwning<Bx_Selection, Bx_GdlistVirtualCopy<Bx_Selection>>;
