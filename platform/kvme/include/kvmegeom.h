// The engine's geometry references: runtime objects bound to a resolver in a drawing, which
// ties them to the drawing's geometry. A derived reference (a wrapper: the axis of an arc, the
// line through two points) holds no resolver of its own but copies of the references it is made
// from, its parts. The kinds are in kvmegeomkinds.h, the derived references in
// kvmegeomderived.h.
#pragma once

#include "korv.h"
#include "kvarray.h"
#include "kvdbid.h"
#include "kvmedbref_typed.h"
#include "kvmepick.h"
#include "kvmestatus.h"
#include "kvrx.h"

#include <initializer_list>
#include <memory>
#include <vector>

class KvDbDwgFiler;
class KvGeEntity3d;
class KvRfContext;
class KvRfReactor;

// How the normal of a surface reference is oriented: 0 not known, 1 along the surface's own
// normal, 2 either way (the resolvers of solid faces answer 2).
enum KvRfNormOrient {
    kRfNormUnknown = 0,
    kRfNormAlong = 1,
    kRfNormEither = 2,
};

// Declares the members every class of the family has: its runtime class and a copy of itself.
#define KVRF_GEOM_DECLARE_MEMBERS(CLASS)                                                           \
    KVRX_DECLARE_MEMBERS(CLASS);                                                                   \
    KvRfGeom* clone() const override

// Root of the engine's geometry references. A reference does not own its resolver: deleting a
// reference leaves the resolver in the drawing, erase() takes it out. Every operation on the
// resolver goes through the resolver protocol KvRfXGeom of the resolver's class; the reference
// opens the resolver in a transaction of its own when the engine has none open.
class KvRfGeom : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfGeom);
    KvRfGeom() = default;
    // The copy shares the resolver; the parts are copied the same way.
    KvRfGeom(const KvRfGeom& other);
    KvRfGeom& operator=(const KvRfGeom&) = delete;
    ~KvRfGeom() override;

    // The reference's kind; kRfAny for the root.
    virtual KvRfRefType refType() const { return kRfAny; }
    // A new reference of the same class sharing the resolvers (null when allocation fails); the
    // caller's.
    virtual KvRfGeom* clone() const;

    // Binds the reference to the resolver. eInvalidInput for the null reference, eWrongKind
    // when it names no resolver (an object whose class is not KvDbResObject or derived from
    // it); the binding held before stays then.
    KvMe::Status setResolver(const DbRef& resolver);
    // The resolver's id; eNotBuilt (id null) while the reference is unbound.
    KvMe::Status getResolver(KvDbObjectId& id) const;
    const DbRef& resolver() const { return mResolver; }
    bool isBound() const { return !mResolver.isNull(); }
    // Bound, or made of parts.
    bool isBuilt() const { return isBound() || !mParts.empty(); }

    // The parts of a derived reference, in the order its setRefGeom took them.
    int numParts() const { return static_cast<int>(mParts.size()); }
    const KvRfGeom* part(int index) const;

    // Takes the resolvers out of the drawing (the resolver protocol's removeResolver); the
    // reference stays bound to the erased resolver. 0 for an unbound reference; the first
    // failure otherwise (eNotSupported when the resolver's class has no protocol, eFailure when
    // the resolver does not open).
    virtual KvMe::Status erase();
    // The same, then the reference is unbound (parts too).
    KvMe::Status removeResolver();
    // A new reference of the same class on copies of the resolvers (the resolver protocol's
    // copyResolver), the caller's. eNotBuilt for a reference neither bound nor made of parts;
    // on failure copy is null and the copies made so far are erased again.
    virtual KvMe::Status deepCopy(KvRfGeom*& copy, KvRfContext* context) const;
    // 0 while the resolvers answer valid; eTargetDeleted (1025) for anything else: an unbound
    // reference, a resolver that is gone, or one that reports its target or adjuster gone.
    virtual KvMe::Status isValid(KvRfContext* context) const;
    // equal: the same class, and the same resolver or equivalent ones (the resolver protocol's
    // isEquivalentTo), part by part; second (when given) is set when only the adjusters differ.
    // Both outputs start at 0; a null other is not equivalent (0).
    virtual KvMe::Status isEquivalentTo(const KvRfGeom* other, int& equal, int* second) const;
    // The resolver's entity and subentity paths (a new array the caller deletes with delete[])
    // and its direct flag; a derived reference answers for its first part. eNotBuilt unbound.
    virtual KvMe::Status getEntity(DbRef__KvDbEntity& entity, int& count,
                                   KvDbFullSubentPath*& paths, int& direct) const;
    // Retargets each resolver onto the insert path (the resolver protocol's retarget); the first
    // failure. eNotBuilt unbound.
    virtual KvMe::Status retarget(const KvDbBlockReferenceKvMeDbRefSet& inserts, int flag);

    // The resolver protocol's answers for the bound resolver; eNotBuilt unbound (a derived
    // reference has no resolver of its own to ask).
    // The geometry, a new entity the caller deletes (geomObject).
    virtual KvMe::Status getGeomObject(KvGeEntity3d*& geometry, KvRfContext* context) const;
    virtual KvMe::Status setGeometry(const KvGeEntity3d& geometry, KvRfContext* context);
    // can: 1 when the geometry can be set through the reference (canSetGeometry).
    virtual KvMe::Status isDirectlyEditable(int& can) const;
    // changed: the target changed since the resolver last looked (objectHasChanged).
    virtual KvMe::Status objectHasChanged(int& changed, int flag, KvRfContext* context) const;
    // erased: the target is gone (objectWasDeleted).
    virtual KvMe::Status objectWasErased(int& erased, KvRfContext* context) const;
    // The reactor watches the target for the reference, which it is handed; it stays the
    // caller's. getReactor answers the one attached (null for none).
    virtual KvMe::Status attachReactor(KvRfReactor* reactor, KvRfContext* context);
    virtual KvMe::Status getReactor(KvRfReactor*& reactor) const;
    virtual KvMe::Status detachReactor();

    // How the reference's display points are drawn (the mode RfUtil::highlightPointSet is
    // given): 0 unless a kind says otherwise.
    virtual int highLightType() const { return 0; }
    // Heap points (null entries between runs) to draw the reference with, within the deviation;
    // the caller's. The stand-in draws nothing: eNotSupported, the array untouched.
    virtual KvMe::Status displayRep(double deviation, KvDbVoidPtrArray& points) const;

    // The attribute group manager of the reference (null while there is none).
    const DbRef& groupManager() const { return mGroupManager; }
    void setGroupManager(const DbRef& manager) { mGroupManager = manager; }

    // Filing of the reference's own fields: the resolver (a hard pointer), the group manager (a
    // soft pointer), then the parts, each as its class name and fields. An undo filer records
    // the references' state instead of ids.
    virtual Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer, KvRfContext* context) const;
    virtual Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer, KvRfContext* context);
    // A reference with its class name first; eNullObjectPointer for a null filer or geometry.
    static Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer, KvRfContext* context,
                                          const KvRfGeom* geom);
    // Makes the reference of the class named on the filer and reads it; geom is the caller's,
    // null on failure (eInvalidInput for a class name of no reference).
    static Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer, KvRfContext* context,
                                         KvRfGeom*& geom);
    // A new default reference of the named class of the family; null for another name.
    static KvRfGeom* create(const char* className);

protected:
    // Whether a derived reference's own settings (point type, line type, ...) equal the other's,
    // of the same class; true in the root.
    virtual bool sameSettings(const KvRfGeom& other) const;
    // Replaces the parts by copies of the given references (clone()); eOutOfMemory when a copy
    // cannot be made (the parts stay then).
    KvMe::Status setParts(std::initializer_list<const KvRfGeom*> parts);
    // Whether a reference can be a part: built, and of that class (or derived from it).
    static KvMe::Status usablePart(const KvRfGeom* geom, KvRxClass* cls);
    // The test hook of setRefGeom: eFailure once for each failure asked for (kvmesim).
    static bool refGeomFailureDue();
    // Opens an engine transaction for its life when the engine has none open (its states 0, 1
    // and 2 count as open).
    class Bracket {
    public:
        Bracket();
        ~Bracket();
        Bracket(const Bracket&) = delete;
        Bracket& operator=(const Bracket&) = delete;

    private:
        bool mOpened = false;
    };
    // The protocol of the given class attached to the bound resolver's class, with the resolver
    // opened (keep a Bracket while using it); eNotBuilt unbound, eFailure when it does not open,
    // eNotSupported without the protocol.
    KvMe::Status resolverProtocol(KvRxClass* protocolClass, KvRxObject*& resolver,
                                  KvRxObject*& protocol) const;
    // Calls op(protocol, resolver) with the protocol X of the bound resolver, in a bracket.
    template <class X, class Op> KvMe::Status callResolver(Op op) const {
        Bracket bracket;
        KvRxObject* resolver = nullptr;
        KvRxObject* protocol = nullptr;
        if (KvMe::Status st = resolverProtocol(X::desc(), resolver, protocol))
            return st;
        return op(static_cast<X*>(protocol), resolver);
    }

private:
    DbRef mResolver;
    DbRef mGroupManager;
    std::vector<std::unique_ptr<KvRfGeom>> mParts;
};
