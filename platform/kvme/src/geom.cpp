// Geometry references, the engine's resolver base and the root's operations on its resolvers.
#include "kvdbfiler.h"
#include "kvdbobj.h"
#include "kvmegeom.h"
#include "kvmegeomprotocol.h"
#include "kvmereactor.h"
#include "kvmeresobject.h"
#include "kvmeservice.h"
#include "kvmesim_internal.h"

#include <cstdint>
#include <cstdlib>
#include <new>

KVRX_DEFINE_MEMBERS(KvRfGeom, KvRxObject)
KVDB_DEFINE_MEMBERS(KvDbResObject, KvMeObject, nullptr, nullptr)

KvDbResObject::KvDbResObject() = default;

namespace {

// Parts a filed reference may hold: more is a damaged filer.
constexpr int32_t kMaxFiledParts = 16;

} // namespace

// Opens a transaction only when the manager is in none of the three states listed, so brackets can
// nest: an inner one finds the state kInTransaction and leaves the outer transaction alone.
// Nothing is opened while an undo runs. mOpened records whether this bracket has something to
// close.
KvRfGeom::Bracket::Bracket() {
    KvMeTransactionMgr* trans = KvMeService::service()->transactionMgr();
    const int state = trans->state();
    if (state != KvMeTransactionMgr::kInTransaction &&
        state != KvMeTransactionMgr::kInDRefTransaction && state != KvMeTransactionMgr::kUndoing) {
        trans->openTransaction();
        mOpened = true;
    }
}

// Only the bracket that opened the transaction closes it. Without the flag an inner bracket would
// end the transaction while its outer scope is still working in it.
KvRfGeom::Bracket::~Bracket() {
    if (mOpened)
        KvMeService::service()->transactionMgr()->closeTransaction();
}

// Copies the parts as new objects but shares the resolver: both references then name the same
// resolver id. A part whose clone fails is left out instead of being stored as null, so mParts
// never gains a null entry here, and a caller that needs a full copy has to compare numParts, as
// deepCopy does.
KvRfGeom::KvRfGeom(const KvRfGeom& other)
    : KvRxObject(other), mResolver(other.mResolver), mGroupManager(other.mGroupManager) {
    for (const auto& p : other.mParts) {
        KvRfGeom* copy = p->clone();
        if (copy)
            mParts.emplace_back(copy);
    }
}

KvRfGeom::~KvRfGeom() = default;

// Returns null when the allocation fails. The caller owns the result. Derived classes with
// settings need their own override, since this one would build a plain KvRfGeom.
KvRfGeom* KvRfGeom::clone() const {
    return new (std::nothrow) KvRfGeom(*this);
}

// A negative index or one past the last part gives null. The part stays owned by this reference.
const KvRfGeom* KvRfGeom::part(int index) const {
    return index >= 0 && index < numParts() ? mParts[static_cast<size_t>(index)].get() : nullptr;
}

// Accepts only an object whose class derives from KvDbResObject, judged from the id's class
// without opening the object. A refused call leaves the earlier resolver in place.
KvMe::Status KvRfGeom::setResolver(const DbRef& resolver) {
    if (resolver.isNull())
        return KvMe::eInvalidInput;
    KvRxClass* cls = resolver.objectId().objectClass();
    if (!cls || !cls->isDerivedFrom(KvDbResObject::desc()))
        return KvMe::eWrongKind;
    // Rebuilt from the object id alone, so nothing else the passed reference may carry is kept.
    mResolver = DbRef(resolver.objectId());
    return KvMe::eOk;
}

// The id is written in either case; for an unbound reference it comes back null along with
// eNotBuilt.
KvMe::Status KvRfGeom::getResolver(KvDbObjectId& id) const {
    id = mResolver.objectId();
    return id.isNull() ? KvMe::eNotBuilt : KvMe::eOk;
}

// Finds the open resolver object and the protocol object of the asked class registered for it. The
// status tells the stages apart: eNotBuilt without a resolver, eFailure when the resolver gives no
// object, eNotSupported when the protocol is absent or of another kind. Both outputs are set
// together on success and stay null otherwise.
KvMe::Status KvRfGeom::resolverProtocol(KvRxClass* protocolClass, KvRxObject*& resolver,
                                        KvRxObject*& protocol) const {
    resolver = protocol = nullptr;
    if (!isBound())
        return KvMe::eNotBuilt;
    KvDbObject* res = mResolver.object();
    if (!res)
        return KvMe::eFailure;
    // A null protocolClass leaves x null, so the test below stops before isKindOf is reached.
    KvRxObject* x = protocolClass ? res->queryX(protocolClass) : nullptr;
    if (!x || !x->isKindOf(protocolClass))
        return KvMe::eNotSupported;
    resolver = res;
    protocol = x;
    return KvMe::eOk;
}

// Asks the resolver protocol to take out this reference's own resolver, then does the same for the
// parts. The first failure is what the caller sees, though later parts are still processed. The
// reference stays bound to the erased resolver, and isValid reports that state.
KvMe::Status KvRfGeom::erase() {
    KvMe::Status result = KvMe::eOk;
    if (isBound())
        result = callResolver<KvRfXGeom>(
            [](KvRfXGeom* x, KvRxObject* r) { return x->removeResolver(r, 0); });
    // Every part goes, whatever failed before.
    for (auto& p : mParts) {
        KvMe::Status st = p->erase();
        if (result == KvMe::eOk)
            result = st;
    }
    return result;
}

// Erasing has to come first because it reaches the resolver through mResolver, which is cleared
// right after. The references are cleared even when erasing failed, and the status returned is the
// one from that first erase.
KvMe::Status KvRfGeom::removeResolver() {
    KvMe::Status st = erase();
    mResolver = DbRef();
    for (auto& p : mParts)
        p->removeResolver();
    return st;
}

// Starts from a clone that shares all resolvers, then replaces them one by one with copies: first
// the own resolver, then each part by recursion. The copy is handed over only when every step
// succeeded; on failure the output is null and the resolvers already copied are erased again.
KvMe::Status KvRfGeom::deepCopy(KvRfGeom*& copy, KvRfContext* context) const {
    copy = nullptr;
    if (!isBuilt())
        return KvMe::eNotBuilt;
    // The part count is compared because the copy constructor drops parts it cannot clone. Past
    // this check, index i in the copy matches index i in the original.
    std::unique_ptr<KvRfGeom> made(clone());
    if (!made || made->numParts() != numParts())
        return KvMe::eOutOfMemory;
    bool ownCopied = false;
    KvMe::Status st = KvMe::eOk;
    if (isBound()) {
        KvDbObjectId id;
        st = callResolver<KvRfXGeom>(
            [&](KvRfXGeom* x, KvRxObject* r) { return x->copyResolver(r, id, context); });
        // A protocol that reports success without giving an id counts as a failure, otherwise the
        // copy would be bound to nothing.
        if (st == KvMe::eOk && id.isNull())
            st = KvMe::eFailure;
        if (st != KvMe::eOk)
            return st;
        made->mResolver = DbRef(id);
        ownCopied = true;
    }
    // After the loop, copied is the number of parts that own new resolvers. If the second of three
    // parts fails, it is 1, and only part 0 is erased below.
    size_t copied = 0;
    for (; copied < mParts.size(); ++copied) {
        KvRfGeom* partCopy = nullptr;
        st = mParts[copied]->deepCopy(partCopy, context);
        if (st != KvMe::eOk)
            break;
        made->mParts[copied].reset(partCopy);
    }
    if (st != KvMe::eOk) {
        // Take out what was copied; the parts not yet copied still share the originals.
        for (size_t i = 0; i < copied; ++i)
            made->mParts[i]->erase();
        // The parts are cleared before erase runs, because erase visits every part and those not
        // yet copied would take the original's resolvers with them.
        if (ownCopied) {
            made->mParts.clear();
            made->erase();
        }
        return st;
    }
    copy = made.release();
    return KvMe::eOk;
}

// Reduces every cause to one answer: an unbuilt reference, an erased resolver, a missing protocol
// or a part that is not valid all give eTargetDeleted.
KvMe::Status KvRfGeom::isValid(KvRfContext* context) const {
    if (!isBuilt())
        return KvMe::eTargetDeleted;
    if (isBound()) {
        // The erased test comes before the protocol is asked, so an erased resolver never reaches
        // the protocol's isValid. The cast holds because resolverProtocol hands out a KvDbObject
        // as the resolver.
        KvMe::Status st = callResolver<KvRfXGeom>([&](KvRfXGeom* x, KvRxObject* r) {
            if (static_cast<KvDbObject*>(r)->isErased())
                return KvMe::eTargetDeleted;
            return x->isValid(r, context);
        });
        if (st != KvMe::eOk)
            return KvMe::eTargetDeleted;
    }
    for (const auto& p : mParts)
        if (p->isValid(context) != KvMe::eOk)
            return KvMe::eTargetDeleted;
    return KvMe::eOk;
}

KvMe::Status KvRfGeom::displayRep(double, KvDbVoidPtrArray&) const {
    return KvMe::eNotSupported;
}

// The base class has no settings to compare. Overrides may cast the argument to their own class,
// since isEquivalentTo compares isA first.
bool KvRfGeom::sameSettings(const KvRfGeom&) const {
    return true;
}

// The status tells whether the comparison could be made and equal carries its result, so two
// different references still return eOk. The value in second is taken from the first resolver or
// part found to differ, and stays 0 when the class, part count or settings already differ.
KvMe::Status KvRfGeom::isEquivalentTo(const KvRfGeom* other, int& equal, int* second) const {
    equal = 0;
    if (second)
        *second = 0;
    if (!other || other->isA() != isA() || other->isBound() != isBound() ||
        other->numParts() != numParts() || !sameSettings(*other))
        return KvMe::eOk;
    int adjustersDiffer = 0;
    // Two references to the same resolver need no protocol call, so they compare equal here even
    // if the protocol is not registered.
    if (isBound() && mResolver != other->mResolver) {
        int same = 0;
        // Keeps one transaction open while otherRes is in use, from opening the other resolver to
        // the end of the protocol call.
        Bracket bracket;
        KvDbObject* otherRes = other->mResolver.object();
        if (!otherRes)
            return KvMe::eFailure;
        KvMe::Status st = callResolver<KvRfXGeom>([&](KvRfXGeom* x, KvRxObject* r) {
            return x->isEquivalentTo(r, otherRes, same, &adjustersDiffer);
        });
        if (st != KvMe::eOk)
            return st;
        if (!same) {
            if (second)
                *second = adjustersDiffer;
            return KvMe::eOk;
        }
    }
    for (int i = 0; i < numParts(); ++i) {
        int same = 0;
        int partDiffer = 0;
        // The condition relies on eOk being zero: the branch is taken only for a failure.
        if (KvMe::Status st = part(i)->isEquivalentTo(other->part(i), same, &partDiffer))
            return st;
        if (!same) {
            if (second)
                *second = partDiffer;
            return KvMe::eOk;
        }
    }
    equal = 1;
    return KvMe::eOk;
}

// A bound reference answers through its resolver. An unbound one passes the question to its first
// part alone, so a plane on two lines reports the entity of the first line.
KvMe::Status KvRfGeom::getEntity(DbRef__KvDbEntity& entity, int& count, KvDbFullSubentPath*& paths,
                                 int& direct) const {
    if (isBound())
        return callResolver<KvRfXGeom>([&](KvRfXGeom* x, KvRxObject* r) {
            return x->getEntity(r, entity, count, paths, direct);
        });
    if (!mParts.empty())
        return mParts.front()->getEntity(entity, count, paths, direct);
    return KvMe::eNotBuilt;
}

// Goes on through all the parts after a failure and returns the first failure, the same way erase
// does.
KvMe::Status KvRfGeom::retarget(const KvDbBlockReferenceKvMeDbRefSet& inserts, int flag) {
    if (!isBuilt())
        return KvMe::eNotBuilt;
    KvMe::Status result = KvMe::eOk;
    if (isBound())
        result = callResolver<KvRfXGeom>(
            [&](KvRfXGeom* x, KvRxObject* r) { return x->retarget(r, inserts, flag); });
    for (auto& p : mParts) {
        KvMe::Status st = p->retarget(inserts, flag);
        if (result == KvMe::eOk)
            result = st;
    }
    return result;
}

KvMe::Status KvRfGeom::getGeomObject(KvGeEntity3d*& geometry, KvRfContext* context) const {
    geometry = nullptr;
    return callResolver<KvRfXGeom>(
        [&](KvRfXGeom* x, KvRxObject* r) { return x->geomObject(r, geometry, context); });
}

KvMe::Status KvRfGeom::setGeometry(const KvGeEntity3d& geometry, KvRfContext* context) {
    return callResolver<KvRfXGeom>(
        [&](KvRfXGeom* x, KvRxObject* r) { return x->setGeometry(r, geometry, context); });
}

KvMe::Status KvRfGeom::isDirectlyEditable(int& can) const {
    can = 0;
    return callResolver<KvRfXGeom>(
        [&](KvRfXGeom* x, KvRxObject* r) { return x->canSetGeometry(r, can); });
}

KvMe::Status KvRfGeom::objectHasChanged(int& changed, int flag, KvRfContext* context) const {
    changed = 0;
    return callResolver<KvRfXGeom>([&](KvRfXGeom* x, KvRxObject* r) {
        return x->objectHasChanged(r, changed, flag, context);
    });
}

KvMe::Status KvRfGeom::objectWasErased(int& erased, KvRfContext* context) const {
    erased = 0;
    return callResolver<KvRfXGeom>(
        [&](KvRfXGeom* x, KvRxObject* r) { return x->objectWasDeleted(r, erased, context); });
}

// The reactor learns which reference it belongs to only after the protocol has attached it, so a
// failed attach leaves the reactor unchanged by this method.
KvMe::Status KvRfGeom::attachReactor(KvRfReactor* reactor, KvRfContext* context) {
    if (!reactor)
        return KvMe::eInvalidInput;
    KvMe::Status st = callResolver<KvRfXGeom>(
        [&](KvRfXGeom* x, KvRxObject* r) { return x->attachReactor(r, reactor, context); });
    if (st == KvMe::eOk)
        reactor->setReference(this);
    return st;
}

KvMe::Status KvRfGeom::getReactor(KvRfReactor*& reactor) const {
    reactor = nullptr;
    return callResolver<KvRfXGeom>(
        [&](KvRfXGeom* x, KvRxObject* r) { return x->getReactor(r, reactor); });
}

KvMe::Status KvRfGeom::detachReactor() {
    return callResolver<KvRfXGeom>([](KvRfXGeom* x, KvRxObject* r) { return x->detachReactor(r); });
}

// Clones every given reference before touching mParts, so a failed clone leaves the old parts in
// place, and a caller may even pass one of the current parts. The originals stay with the caller.
KvMe::Status KvRfGeom::setParts(std::initializer_list<const KvRfGeom*> parts) {
    std::vector<std::unique_ptr<KvRfGeom>> copies;
    for (const KvRfGeom* p : parts) {
        KvRfGeom* copy = p ? p->clone() : nullptr;
        if (!copy)
            return KvMe::eOutOfMemory;
        copies.emplace_back(copy);
    }
    mParts = std::move(copies);
    return KvMe::eOk;
}

// The shared entry check of the setRefGeom methods. Null is tested first, then the kind, then
// whether the reference is built, so an unbound arc given where a line is wanted answers
// eWrongKind, not eNotBuilt.
KvMe::Status KvRfGeom::usablePart(const KvRfGeom* geom, KvRxClass* cls) {
    if (!geom)
        return KvMe::eInvalidInput;
    if (!geom->isKindOf(cls))
        return KvMe::eWrongKind;
    return geom->isBuilt() ? KvMe::eOk : KvMe::eNotBuilt;
}

// Each call uses up one pending failure. With the counter at 1, the first call returns true and
// the next one false.
bool KvRfGeom::refGeomFailureDue() {
    int& due = kvme_detail::state().refGeomFailures;
    if (due <= 0)
        return false;
    --due;
    return true;
}

// Writes the resolver, the group manager, the part count and then each part with its class name in
// front. A derived class appends its settings after these. With the undo filer the two references
// use recordState instead, and dwgInFields has to make the same choice to read the data back.
Korv::ErrorStatus KvRfGeom::dwgOutFields(KvDbDwgFiler* filer, KvRfContext* context) const {
    if (!filer)
        return Korv::eNullObjectPointer;
    const bool undo = filer->filerType() == KvDb::kUndoFiler;
    Korv::ErrorStatus es = undo ? mResolver.recordState(filer) : mResolver.dwgOutFields(filer, 1);
    if (es != Korv::eOk)
        return es;
    es = undo ? mGroupManager.recordState(filer) : mGroupManager.dwgOutFields(filer, 0);
    if (es != Korv::eOk)
        return es;
    es = filer->writeInt32(static_cast<int32_t>(mParts.size()));
    for (size_t i = 0; es == Korv::eOk && i < mParts.size(); ++i)
        es = dwgOutFields(filer, context, mParts[i].get());
    return es;
}

// Reads into locals and assigns the members only after everything was read, so a failure here
// leaves the reference as it was. The order must match dwgOutFields exactly.
Korv::ErrorStatus KvRfGeom::dwgInFields(KvDbDwgFiler* filer, KvRfContext* context) {
    if (!filer)
        return Korv::eNullObjectPointer;
    const bool undo = filer->filerType() == KvDb::kUndoFiler;
    DbRef resolver;
    DbRef manager;
    Korv::ErrorStatus es = undo ? resolver.restoreState(filer) : resolver.dwgInFields(filer, 1);
    if (es != Korv::eOk)
        return es;
    es = undo ? manager.restoreState(filer) : manager.dwgInFields(filer, 0);
    if (es != Korv::eOk)
        return es;
    int32_t count = 0;
    if ((es = filer->readInt32(&count)) != Korv::eOk)
        return es;
    // Checked before the loop, so a damaged count cannot drive a long run of reads: 16 is
    // accepted, while 17 or -1 is refused.
    if (count < 0 || count > kMaxFiledParts)
        return Korv::eInvalidInput;
    std::vector<std::unique_ptr<KvRfGeom>> parts;
    for (int32_t i = 0; i < count; ++i) {
        KvRfGeom* p = nullptr;
        if ((es = dwgInFields(filer, context, p)) != Korv::eOk)
            return es;
        parts.emplace_back(p);
    }
    mResolver = resolver;
    mGroupManager = manager;
    mParts = std::move(parts);
    return Korv::eOk;
}

// Puts the class name in front of the fields, which is what lets the reading side build the right
// class before it reads them.
Korv::ErrorStatus KvRfGeom::dwgOutFields(KvDbDwgFiler* filer, KvRfContext* context,
                                         const KvRfGeom* geom) {
    if (!filer || !geom)
        return Korv::eNullObjectPointer;
    KvRxClass* cls = geom->isA();
    Korv::ErrorStatus es = filer->writeString(cls ? cls->name() : "");
    return es == Korv::eOk ? geom->dwgOutFields(filer, context) : es;
}

// Reads a class name, builds that class through create and lets it read its own fields. An unknown
// name gives eInvalidInput. The caller owns geom, which is null after any failure.
Korv::ErrorStatus KvRfGeom::dwgInFields(KvDbDwgFiler* filer, KvRfContext* context,
                                        KvRfGeom*& geom) {
    geom = nullptr;
    if (!filer)
        return Korv::eNullObjectPointer;
    char* name = nullptr;
    Korv::ErrorStatus es = filer->readString(&name);
    if (es != Korv::eOk)
        return es;
    std::unique_ptr<KvRfGeom> made(create(name));
    // The name is released as soon as the object exists, before any return that follows.
    std::free(name);
    if (!made)
        return Korv::eInvalidInput;
    if ((es = made->dwgInFields(filer, context)) != Korv::eOk)
        return es;
    geom = made.release();
    return Korv::eOk;
}
