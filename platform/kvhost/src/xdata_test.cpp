#include "korvsim.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// A chain as "(code value)..." (names and points left out).
std::string show(const resbuf* rb) {
    std::ostringstream out;
    for (; rb; rb = rb->rbnext) {
        out << "(" << rb->restype;
        switch (kds_valueKind(rb->restype)) {
        case kdsString:
            out << " " << rb->resval.rstring;
            break;
        case kdsReal:
            out << " " << rb->resval.rreal;
            break;
        case kdsShort:
            out << " " << rb->resval.rint;
            break;
        case kdsLong:
            out << " " << rb->resval.rlong;
            break;
        default:
            break;
        }
        out << ")";
    }
    return out.str();
}

// From the -3 item on.
std::string xdataPart(const resbuf* rb) {
    while (rb && rb->restype != -3)
        rb = rb->rbnext;
    return show(rb);
}

class XData : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
        name = korvsim::entityName(line);
    }
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }

    Korv::ErrorStatus set(resbuf* xdata) {
        KvDbObject* obj = nullptr;
        EXPECT_EQ(kvdbOpenObject(obj, line, KvDb::kForWrite), Korv::eOk);
        Korv::ErrorStatus es = obj ? obj->setXData(xdata) : Korv::eNullObjectPointer;
        if (obj)
            obj->close();
        kds_relrb(xdata);
        return es;
    }
    std::string get(const char* app) {
        KvDbObject* obj = nullptr;
        EXPECT_EQ(kvdbOpenObject(obj, line, KvDb::kForRead), Korv::eOk);
        resbuf* rb = obj ? obj->xData(app) : nullptr;
        if (obj)
            obj->close();
        std::string text = show(rb);
        kds_relrb(rb);
        return text;
    }

    KvDbObjectId line;
    std::array<long, 2> name{};
};

TEST_F(XData, RegisteredApplicationsOnly) {
    EXPECT_EQ(set(kds_buildlist(1001, "APP", 1000, "x", 0)), Korv::eRegappIdNotFound);
    EXPECT_EQ(kds_regapp("App"), KV_NORM);
    EXPECT_EQ(kds_regapp("APP"), KV_ERROR);
    EXPECT_EQ(kds_regapp(""), KV_ERROR);
    EXPECT_EQ(kds_regapp(nullptr), KV_ERROR);
    EXPECT_EQ(set(kds_buildlist(1001, "app", 1000, "x", 0)), Korv::eOk);
    EXPECT_EQ(set(kds_buildlist(1000, "x", 0)), Korv::eInvalidInput);
    EXPECT_EQ(set(kds_buildlist(1001, "APP", 8, "LAYER", 0)), Korv::eInvalidInput);
    EXPECT_EQ(get("APP"), "(1001 app)(1000 x)");

    // Not open for write.
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, line, KvDb::kForRead), Korv::eOk);
    resbuf* rb = kds_buildlist(1001, "APP", 0);
    EXPECT_EQ(obj->setXData(rb), Korv::eNotOpenForWrite);
    kds_relrb(rb);
    obj->close();
    korvsim::clearDbFaults();
}

TEST_F(XData, SectionsPerApplication) {
    ASSERT_EQ(kds_regapp("ONE"), KV_NORM);
    ASSERT_EQ(kds_regapp("TWO"), KV_NORM);
    EXPECT_EQ(set(kds_buildlist(1001, "ONE", 1070, 5, 1001, "TWO", 1040, 2.5, 1071, 70000, 0)),
              Korv::eOk);
    EXPECT_EQ(get(nullptr), "(1001 ONE)(1070 5)(1001 TWO)(1040 2.5)(1071 70000)");
    EXPECT_EQ(get("two"), "(1001 TWO)(1040 2.5)(1071 70000)");
    EXPECT_EQ(get("THREE"), "");

    // A new section replaces the application's old one and leaves the others alone; one without
    // items removes it.
    EXPECT_EQ(set(kds_buildlist(1001, "ONE", 1000, "new", 0)), Korv::eOk);
    EXPECT_EQ(get(nullptr), "(1001 TWO)(1040 2.5)(1071 70000)(1001 ONE)(1000 new)");
    EXPECT_EQ(set(kds_buildlist(1001, "TWO", 0)), Korv::eOk);
    EXPECT_EQ(get(nullptr), "(1001 ONE)(1000 new)");
}

TEST_F(XData, EntgetWithApplications) {
    ASSERT_EQ(kds_regapp("ONE"), KV_NORM);
    ASSERT_EQ(kds_regapp("TWO"), KV_NORM);
    ASSERT_EQ(set(kds_buildlist(1001, "ONE", 1070, 1, 1001, "TWO", 1070, 2, 0)), Korv::eOk);

    resbuf* plain = kds_entget(name.data());
    EXPECT_EQ(xdataPart(plain), "");
    kds_relrb(plain);

    struct Case {
        resbuf* apps;
        const char* xdata;
    } cases[] = {
        {kds_buildlist(KV_T_STR, "TWO", 0), "(-3)(1001 TWO)(1070 2)"},
        {kds_buildlist(KV_T_STR, "one", 0), "(-3)(1001 ONE)(1070 1)"},
        {kds_buildlist(KV_T_STR, "*", 0), "(-3)(1001 ONE)(1070 1)(1001 TWO)(1070 2)"},
        {kds_buildlist(KV_T_STR, "TWO", KV_T_STR, "ONE", 0),
         "(-3)(1001 ONE)(1070 1)(1001 TWO)(1070 2)"},
        {kds_buildlist(KV_T_STR, "T?O", 0), "(-3)(1001 TWO)(1070 2)"},
        {kds_buildlist(KV_T_STR, "NONE", 0), ""},
        {nullptr, ""},
    };
    for (Case& c : cases) {
        resbuf* data = kds_entgetx(name.data(), c.apps);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->restype, -1);
        EXPECT_EQ(xdataPart(data), c.xdata);
        kds_relrb(data);
        kds_relrb(c.apps);
    }
    resbuf* bad = kds_buildlist(KV_T_SHORT, 1, 0);
    EXPECT_EQ(kds_entgetx(name.data(), bad), nullptr);
    kds_relrb(bad);
    long nobody[2] = {0, 0};
    resbuf* any = kds_buildlist(KV_T_STR, "*", 0);
    EXPECT_EQ(kds_entgetx(nobody, any), nullptr);
    kds_relrb(any);
}

// The items selection filters are built from.
TEST(BuildList, FilterItems) {
    double p[3] = {1, 2, 3};
    // Group 0 is written as KV_T_DXF0, since a literal 0 ends the argument list.
    resbuf* rb = kds_buildlist(-4, "<or", KV_T_DXF0, "LINE", 62, 1, 8, "L1", -4, "<", 40, 1.5, 70,
                               8, 10, p, -4, "or>", -3, 1001, "APP", 1000, "x", 1070, 7, 1040, 0.5,
                               1071, int32_t{70000}, 0);
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(show(rb), "(-4 <or)(5020 LINE)(62 1)(8 L1)(-4 <)(40 1.5)(70 8)(10)(-4 or>)(-3)"
                        "(1001 APP)(1000 x)(1070 7)(1040 0.5)(1071 70000)");
    kds_relrb(rb);
}

} // namespace
