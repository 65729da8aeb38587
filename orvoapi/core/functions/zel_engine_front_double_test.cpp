// The engine-front doubles the geometry-key and pick tests share (zel_engine_front_double.h).
#include "zel_engine_front_double.h"

#include "kvdb.h"

namespace zel_front_double {

// The unary plus turns the captureless lambda into a plain function pointer, so the class
// description can make a resolver without knowing the C++ type.
KVDB_DEFINE_MEMBERS(
    ZelFrontDoubleRes, KvDbResObject, "ZELFRONTDOUBLERES",
    +[]() -> KvRxObject* { return new ZelFrontDoubleRes; })
KVRX_DEFINE_MEMBERS(ZelFrontDoubleUtils, KvRxObject)

KvMe::Status ZelFrontDoubleXGeom::getEntity(KvRxObject* obj, DbRef__KvDbEntity& entity, int& count,
                                            KvDbFullSubentPath*& paths, int& direct) {
    calls.push_back("entity");
    auto* res = static_cast<ZelFrontDoubleRes*>(obj);
    // A failing status returns before an output is written, so the caller's entity, count and
    // paths keep the values they came in with. The call is recorded even then.
    if (res->status != KvMe::eOk)
        return res->status;
    entity = DbRef__KvDbEntity(res->entity);
    count = static_cast<int>(res->paths.size());
    paths = nullptr;
    if (count > 0) {
        // The array is allocated with new[] and passes to the caller, who has to release it with
        // delete[]. With no paths set, count is 0 and the pointer is null.
        paths = new KvDbFullSubentPath[res->paths.size()];
        for (size_t i = 0; i < res->paths.size(); ++i)
            paths[i] = res->paths[i];
    }
    direct = res->direct;
    // The outputs are filled whatever answer says, so a test can pair a non-ok status with good
    // data: one path and eNoEndPoints give count 1 and that status together.
    return res->answer;
}

KvMe::Status ZelFrontDoubleXGeom::retarget(KvRxObject*, KvDbBlockReferenceKvMeDbRefSet inserts,
                                           int replace) {
    calls.push_back("retarget");
    // Keeps its own copy of the set, so a test can look at it after the caller's set is gone. A
    // retargetFlag still at -1 means no call came.
    retargeted = inserts;
    retargetFlag = replace;
    return KvMe::eOk;
}

KvMe::Status ZelFrontDoubleXGeom::removeResolver(KvRxObject*, int) {
    calls.push_back("remove");
    return KvMe::eOk;
}

KvMe::Status ZelFrontDoubleXGeom::copyResolver(KvRxObject*, KvDbObjectId&, KvRfContext*) {
    calls.push_back("copy");
    // Fails without writing the id, so code that copies a resolver meets its error path here.
    return KvMe::eFailure;
}

KvMe::Status ZelFrontDoubleXPoint::pointAr(KvRxObject* obj, KvGePoint3d& point, KvRfContext*) {
    // The point comes from the resolver itself, and this call leaves no record and ignores the
    // resolver's status.
    point = static_cast<ZelFrontDoubleRes*>(obj)->point;
    return KvMe::eOk;
}

KvMe::Status ZelFrontRecordingXUtil::pickEntity(KvRxObject*, KvRfPickObj& pick, const char* prompt_,
                                                KvRfRefType type, resbuf*, int flag_,
                                                KvRfContext*) {
    calls.push_back("pickEntity");
    // The address is kept, not a copy: a test may compare it with its own pick object, but may
    // read through it only while that object lives.
    record = &pick;
    // A std::string must not be assigned from a null pointer, so a null prompt is stored as empty
    // text and looks the same as an empty one.
    prompt = prompt_ ? prompt_ : "";
    refType = type;
    flag = flag_;
    return status;
}

KvMe::Status ZelFrontRecordingXUtil::fillPickObj(KvRxObject*, KvRfPickObj& pick, resbuf* list_,
                                                 KvRfRefType type, int flag_, KvRfContext*,
                                                 int faceFlag_) {
    calls.push_back("fillPickObj");
    record = &pick;
    list = list_;
    refType = type;
    flag = flag_;
    faceFlag = faceFlag_;
    return status;
}

KvMe::Status ZelFrontRecordingXUtil::highlight(KvRxObject*, const KvRfGeom& geom_, int on_,
                                               double deviation_) {
    calls.push_back("highlight");
    highlighted = &geom_;
    on = on_;
    deviation = deviation_;
    return status;
}

KvMe::Status ZelFrontRecordingXUtil::attachPtrAttribute(KvRxObject*, KvRxObject* geom_,
                                                        DbRef attribute_,
                                                        RfUtil::AttrAssocType kind_) {
    calls.push_back("attachPtr");
    geom = geom_;
    attribute = attribute_;
    // Stored as an int so that -1 can mean no attach call came. The detach calls leave it alone,
    // so it may still hold the kind of an earlier attach.
    kind = kind_;
    return status;
}

KvMe::Status ZelFrontRecordingXUtil::detachPtrAttribute(KvRxObject*, KvRxObject* geom_,
                                                        DbRef attribute_) {
    calls.push_back("detachPtr");
    geom = geom_;
    attribute = attribute_;
    return status;
}

KvMe::Status ZelFrontRecordingXUtil::getPtrAttributes(KvRxObject*, KvRxObject* geom_,
                                                      DbRefKvMeValSet& found) {
    calls.push_back("getPtr");
    geom = geom_;
    // Appends to what the caller's set already holds, and does so before a failing status is
    // returned, so failure and filled output can occur together.
    for (KvDbObjectId id : attributes)
        found.append(DbRef(id));
    return status;
}

KvMe::Status ZelFrontRecordingXUtil::attachObjAttribute(KvRxObject*, const DbRef& object_,
                                                        DbRef attribute_,
                                                        RfUtil::AttrAssocType kind_) {
    calls.push_back("attachObj");
    object = object_;
    attribute = attribute_;
    kind = kind_;
    return status;
}

KvMe::Status ZelFrontRecordingXUtil::detachObjAttribute(KvRxObject*, const DbRef& object_,
                                                        DbRef attribute_) {
    calls.push_back("detachObj");
    object = object_;
    attribute = attribute_;
    return status;
}

KvMe::Status ZelFrontRecordingXUtil::getObjAttributes(KvRxObject*, const DbRef& object_,
                                                      DbRefKvMeValSet& found) {
    calls.push_back("getObj");
    object = object_;
    for (KvDbObjectId id : attributes)
        found.append(DbRef(id));
    return status;
}

KvMe::Status ZelFrontRecordingXUtil::getAttributeHolders(KvRxObject*, const DbRef& attribute_,
                                                         KvRxObjectKvMePtrArray& geoms,
                                                         DbRefKvMeValSet& objects) {
    calls.push_back("holders");
    attribute = attribute_;
    // The array receives the raw pointers from holderGeoms; no object is created here, unlike in
    // retargetRef.
    for (KvRxObject* g : holderGeoms)
        geoms.append(g);
    for (KvDbObjectId id : holderObjects)
        objects.append(DbRef(id));
    return status;
}

KvMe::Status ZelFrontRecordingXUtil::retargetRef(KvRxObject*, KvRfGeom* geom_,
                                                 KvDbFullSubentPath* path, int flag_,
                                                 KvRfGeom*& result) {
    calls.push_back("retargetRef");
    geom = geom_;
    retargetPath = path;
    flag = flag_;
    // On failure result is left as the caller set it. On success it is a fresh clone, separate
    // from geom_, which passes to the caller.
    if (status != KvMe::eOk)
        return status;
    result = geom_->clone();
    return KvMe::eOk;
}

void EngineFront::SetUp() {
    korvsim::reset();
    kvmesim::reset();
    initKvMeClasses("ZelServices");
    kvrxBuildClassHierarchy();
    ZelAppMgr::initialize();
    // The simulators are reset and the classes registered first, because the protocols are
    // attached to class descriptions. Whatever addX hands back is deleted, and a null there does
    // no harm. The doubles themselves are fixture members.
    delete ZelFrontDoubleRes::desc()->addX(KvRfXGeom::desc(), &mXGeom);
    delete ZelFrontDoubleRes::desc()->addX(KvRfXPoint::desc(), &mXPoint);
    delete ZelFrontDoubleUtils::desc()->addX(KvRfXUtil::desc(), &mUtil);
    RfUtil::setUtils(&mUtils);
}

void EngineFront::TearDown() {
    // Undoes SetUp in reverse: the utility object goes first, then the protocols. What delX
    // returns is not deleted, since those objects are members of the fixture and die with it.
    RfUtil::setUtils(nullptr);
    ZelFrontDoubleUtils::desc()->delX(KvRfXUtil::desc());
    ZelFrontDoubleRes::desc()->delX(KvRfXPoint::desc());
    ZelFrontDoubleRes::desc()->delX(KvRfXGeom::desc());
    std::string why;
    // EXPECT rather than ASSERT, so an unbalanced ledger is reported and the remaining teardown
    // still runs.
    EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    ZelAppMgr::destroy();
    removeKvMeClasses("ZelServices");
    kvmesim::reset();
}

KvDbObjectId EngineFront::resolver(KvDbObjectId entity, std::vector<KvDbFullSubentPath> paths,
                                   const KvGePoint3d& point) {
    auto* res = new ZelFrontDoubleRes;
    res->entity = entity;
    res->paths = std::move(paths);
    res->point = point;
    // ASSERT cannot be used in a function that returns a value, hence EXPECT. The fields are
    // filled before the object enters the drawing; direct, status and answer keep their defaults
    // of 0 and eOk.
    EXPECT_EQ(res->addToDatabase(0), res);
    return res->objectId();
}

} // namespace zel_front_double
