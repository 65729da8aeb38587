/*
 * Implements the doubles that let tests run attachment code against a simulated host. The protocol
 * double opens the attribute behind a reference, changes its plain fields and logs the changing
 * calls as text, so a test can check the end state and the calls that led to it. The fixture
 * attaches that protocol to the attribute class and starts the transaction through which
 * references open.
 */
#include "kvrf_att_testkit.h"

#include "kvgref_main.h"
#include "kvgref_rxclass.h"
#include "kvrf_att_holder.h"
#include "kvrf_att_protocol.h"

#include "korvsim.h"
#include "kvmesim.h"

#include <cstdlib>

namespace kvrf_att_testkit {

KVDB_DEFINE_MEMBERS(
    TestAttribute, KvDbObject, nullptr, +[]() -> KvRxObject* { return new TestAttribute; })

Korv::ErrorStatus TestAttribute::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbObject::dwgOutFields(filer))
        return es;
    // count and held are not filed, so a copy made through filing starts with both at 0 and shows
    // a use count or held mark only if the protocol was called on it.
    return filer->writeString(name.c_str());
}

Korv::ErrorStatus TestAttribute::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbObject::dwgInFields(filer))
        return es;
    char* text = nullptr;
    // The name changes only on a good read; the string is freed in either case, and free accepts
    // the null left when nothing was read.
    if (filer->readString(&text) == Korv::eOk)
        name = text;
    std::free(text);
    return filer->filerStatus();
}

namespace {

TestAttribute* of(const DbRef& ref) {
    return TestAttribute::cast(ref.object());
}

std::string call(const char* what, const DbRef& ref) {
    return std::string(what) + " " + korvsim::handleText(ref.objectId());
}

} // namespace

// Like the other changing calls, logs before it opens the attribute, so a call that ends in
// eFailure is in calls too.
KvMe::Status TestAttXProtocol::incRef(const DbRef& attribute) {
    calls.push_back(call("inc", attribute));
    TestAttribute* att = of(attribute);
    if (!att)
        return KvMe::eFailure;
    ++att->count;
    return KvMe::eOk;
}

KvMe::Status TestAttXProtocol::decRef(const DbRef& attribute) {
    calls.push_back(call("dec", attribute));
    TestAttribute* att = of(attribute);
    if (!att)
        return KvMe::eFailure;
    --att->count;
    return KvMe::eOk;
}

KvMe::Status TestAttXProtocol::setRefCount(const DbRef& attribute, int32_t count) {
    // Setting the count of handle 21 to 1 logs "count 21=1".
    calls.push_back(call("count", attribute) + "=" + std::to_string(count));
    TestAttribute* att = of(attribute);
    if (!att)
        return KvMe::eFailure;
    att->count = count;
    return KvMe::eOk;
}

// Leaves no entry in calls, as isHeld does: a test's expected list holds changes only. An
// attribute that does not open counts 0.
int32_t TestAttXProtocol::refCount(const DbRef& attribute) {
    const TestAttribute* att = of(attribute);
    return att ? att->count : 0;
}

int TestAttXProtocol::isHeld(const DbRef& attribute) {
    const TestAttribute* att = of(attribute);
    return att ? att->held : 0;
}

KvMe::Status TestAttXProtocol::setHeld(const DbRef& attribute) {
    calls.push_back(call("held", attribute));
    TestAttribute* att = of(attribute);
    if (!att)
        return KvMe::eFailure;
    att->held = 1;
    return KvMe::eOk;
}

void AttFixture::SetUp() {
    korvsim::reset();
    kvmesim::reset();
    kvgref::registerClasses();
    initKvMeClasses(kKvGrefClassGroup);
    // Comes after both registrations, so the hierarchy is built with their classes in it.
    kvrxBuildClassHierarchy();
    KvRfORVOAPIAttHolder::clearHolderCaches();
    // The kept protocol and the holder caches are static and outlive a test; cleared here, they
    // cannot answer with objects of an earlier one.
    KvRfAttProtocolCache::drop();
    delete TestAttribute::desc()->addX(KvRfORVOAPIAttXProtocol::desc(), &mProtocol);
    kvdbTransactionManager()->startTransaction();
}

void AttFixture::TearDown() {
    KvDbTransactionManager* tm = kvdbTransactionManager();
    while (tm && tm->numActiveTransactions() > 0)
        tm->endTransaction();
    // The protocol is a member of the fixture, so it must be off the class before the fixture
    // goes, and what delX answers must not be deleted.
    TestAttribute::desc()->delX(KvRfORVOAPIAttXProtocol::desc());
    KvRfAttProtocolCache::drop();
    KvRfORVOAPIAttHolder::clearHolderCaches();
    std::string why;
    // Checked once the transactions have ended and the caches are empty, so that neither still has
    // a part in the balance.
    EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    removeKvMeClasses(kKvGrefClassGroup);
    kvmesim::reset();
}

KvDbObjectId AttFixture::addAttribute(int held, const char* name, KvDbDatabase* db) {
    auto* att = new TestAttribute;
    att->held = held;
    att->name = name;
    KvDbObjectId id;
    EXPECT_EQ((db ? db : kvdbCurDwg())->addKvDbObject(id, att), Korv::eOk);
    // Closed so that the test and the code under test can open it again through the transaction.
    att->close();
    return id;
}

TestAttribute* AttFixture::attribute(KvDbObjectId id) {
    return of(DbRef(id));
}

} // namespace kvrf_att_testkit
