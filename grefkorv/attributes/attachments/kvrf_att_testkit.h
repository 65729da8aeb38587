// Test doubles of the attribute subsystem's tests (not part of the module): an attribute object
// keeping a use count and a held flag, the attribute protocol on it, and a fixture with the
// module's classes registered, the protocol attached and a transaction open on the drawing.
#pragma once

#include "kvdb.h"
#include "kvmeprotocol.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kvrf_att_testkit {

// Cloned and filed by the host (it has a pseudo-constructor): files a name only, as the API's
// attributes file no counts.
class TestAttribute : public KvDbObject {
public:
    KVDB_DECLARE_MEMBERS(TestAttribute);
    TestAttribute() = default;
    std::string name;
    int32_t count = 0;
    int held = 0;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
};

// The attribute protocol on TestAttribute, recording each call ("inc 20", "held 21", ...).
class TestAttXProtocol : public KvRfORVOAPIAttXProtocol {
public:
    std::vector<std::string> calls;
    KvMe::Status incRef(const DbRef& attribute) override;
    KvMe::Status decRef(const DbRef& attribute) override;
    KvMe::Status setRefCount(const DbRef& attribute, int32_t count) override;
    int32_t refCount(const DbRef& attribute) override;
    int isHeld(const DbRef& attribute) override;
    KvMe::Status setHeld(const DbRef& attribute) override;
};

class AttFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A new attribute in the current drawing (or db), closed.
    static KvDbObjectId addAttribute(int held, const char* name = "a", KvDbDatabase* db = nullptr);
    // The attribute, opened through the transaction.
    static TestAttribute* attribute(KvDbObjectId id);
    TestAttXProtocol mProtocol;
};

} // namespace kvrf_att_testkit
