#include "bx_system_variable.h"

#include "kds.h"
#include "korvsim.h"
#include "kvge.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// A binding to a host system variable through the editor's getvar and setvar, counting calls.
class HostVariable : public Bx_SystemVariable {
public:
    HostVariable(const char* name, int readOnly) : Bx_SystemVariable(Bx_Str(name), readOnly) {}

    int getLong(long&) override { return 0; }
    int getPoint(KvGePoint3d& out) override {
        resbuf rb{};
        if (!read(rb, KV_T_3DPOINT))
            return 0;
        out.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        return 1;
    }
    int getText(Bx_Str& out) override {
        resbuf rb{};
        if (!read(rb, KV_T_STR))
            return 0;
        out.setFromUserInput(rb.resval.rstring);
        std::free(rb.resval.rstring);
        return 1;
    }
    int getReal(double& out) override {
        resbuf rb{};
        if (!read(rb, KV_T_REAL))
            return 0;
        out = rb.resval.rreal;
        return 1;
    }
    int getShort(short& out) override {
        resbuf rb{};
        if (!read(rb, KV_T_SHORT))
            return 0;
        out = rb.resval.rint;
        return 1;
    }
    int setLong(long) override { return 0; }
    int setPoint(const KvGePoint3d& value) override {
        resbuf rb{};
        rb.restype = KV_T_3DPOINT;
        for (int i = 0; i < 3; ++i)
            rb.resval.rpoint[i] = value[i];
        return write(rb);
    }
    int setText(const Bx_Str& value) override {
        resbuf rb{};
        rb.restype = KV_T_STR;
        rb.resval.rstring = value.data();
        return write(rb);
    }
    int setReal(double value) override {
        resbuf rb{};
        rb.restype = KV_T_REAL;
        rb.resval.rreal = value;
        return write(rb);
    }
    int setShort(int value) override {
        resbuf rb{};
        rb.restype = KV_T_SHORT;
        rb.resval.rint = static_cast<int16_t>(value);
        return write(rb);
    }
    int getMinReal(double& out) override { return bound(out, -10.0); }
    int getMinShort(short& out) override { return bound(out, static_cast<short>(-3)); }
    int getMaxReal(double& out) override { return bound(out, 10.0); }
    int getMaxShort(short& out) override { return bound(out, static_cast<short>(300)); }

    int reads = 0;
    int writes = 0;
    int boundReads = 0;

private:
    bool read(resbuf& rb, int type) {
        ++reads;
        return kds_getvar(name().data(), &rb) == KV_NORM && rb.restype == type;
    }
    int write(const resbuf& rb) {
        ++writes;
        return kds_setvar(name().data(), &rb) == KV_NORM ? 1 : 0;
    }
    template <class T> int bound(T& out, T value) {
        ++boundReads;
        out = value;
        return 1;
    }
};

// A field bound as the integer and yes/no fields bind: the value comes from the binding while it
// is not set, the bounds are read once at construction, and the command writes a set value back.
class BoundShortField {
public:
    explicit BoundShortField(Bx_SystemVariable& variable) : mpVariable(&variable) {
        variable.getMinShort(mMin);
        variable.getMaxShort(mMax);
        mDefault = value();
    }
    int value() {
        if (mpVariable && !mSet) {
            short s = 0;
            if (mpVariable->getShort(s))
                mValue = s;
        }
        return mValue;
    }
    void setValue(int v) {
        mValue = v;
        mSet = true;
    }
    bool valueIsSet() const { return mSet; }
    Bx_SystemVariable* variable() const { return mpVariable; }
    void setSystemVariable() { mpVariable->setShort(value()); }
    short mMin = 0, mMax = 0;
    int mDefault = 0;

private:
    Bx_SystemVariable* mpVariable;
    int mValue = 0;
    bool mSet = false;
};

// The command's write-back after it ends: only on success, only set values, never through a
// read-only binding.
void endCommand(std::vector<BoundShortField*> fields, bool done) {
    if (!done)
        return;
    for (auto* f : fields)
        if (f->variable() && !f->variable()->readOnly() && f->valueIsSet())
            f->setSystemVariable();
}

class SystemVariableBinding : public ::testing::Test {
protected:
    void SetUp() override { korvsim::reset(); }
};

TEST_F(SystemVariableBinding, NameAndReadOnlyFlag) {
    HostVariable plain("PDMODE", 0);
    // The default constructor gives a writable binding without a name.
    struct Defaulted : Bx_SystemVariable {
        int getLong(long&) override { return 0; }
        int getPoint(KvGePoint3d&) override { return 0; }
        int getText(Bx_Str&) override { return 0; }
        int getReal(double&) override { return 0; }
        int getShort(short&) override { return 0; }
        int setLong(long) override { return 0; }
        int setPoint(const KvGePoint3d&) override { return 0; }
        int setText(const Bx_Str&) override { return 0; }
        int setReal(double) override { return 0; }
        int setShort(int) override { return 0; }
        int getMinReal(double&) override { return 0; }
        int getMinShort(short&) override { return 0; }
        int getMaxReal(double&) override { return 0; }
        int getMaxShort(short&) override { return 0; }
    } defaulted;
    EXPECT_EQ(defaulted.readOnly(), 0);
    EXPECT_TRUE(defaulted.name().isNull());

    HostVariable ro("DWGNAME", 1);
    EXPECT_EQ(ro.readOnly(), 1);
    EXPECT_EQ(ro.name(), Bx_Str("DWGNAME"));
    HostVariable copy(ro);
    EXPECT_EQ(copy.name(), Bx_Str("DWGNAME"));
    EXPECT_EQ(copy.readOnly(), 1);
    plain = ro;
    EXPECT_EQ(plain.name(), Bx_Str("DWGNAME"));
    EXPECT_EQ(plain.readOnly(), 1);
    plain.setReadOnly(0);
    EXPECT_EQ(plain.readOnly(), 0);
    EXPECT_EQ(ro.readOnly(), 1);
}

TEST_F(SystemVariableBinding, ReadUntilSet) {
    korvsim::setSysVarInt("PDMODE", 3);
    HostVariable var("PDMODE", 0);
    BoundShortField field(var);
    EXPECT_EQ(field.mDefault, 3) << "read at construction";
    korvsim::setSysVarInt("PDMODE", 34);
    EXPECT_EQ(field.value(), 34) << "read again while unset";
    int readsBefore = var.reads;
    field.setValue(2);
    korvsim::setSysVarInt("PDMODE", 35);
    EXPECT_EQ(field.value(), 2);
    EXPECT_EQ(var.reads, readsBefore) << "a set value stops the reads";
    EXPECT_EQ(korvsim::sysVarInt("PDMODE"), 35) << "setting the field writes nothing yet";
}

TEST_F(SystemVariableBinding, WriteBackRules) {
    struct Case {
        const char* what;
        int readOnly;
        bool answered;
        bool done;
        int hostAfter;
    } cases[] = {
        {"set and done: written back", 0, true, true, 7},
        {"never answered: not written", 0, false, true, 3},
        {"read-only binding: read, never written", 1, true, true, 3},
        {"cancelled command: not written", 0, true, false, 3},
    };
    for (const auto& c : cases) {
        korvsim::reset();
        korvsim::setSysVarInt("PDMODE", 3);
        HostVariable var("PDMODE", c.readOnly);
        BoundShortField field(var);
        EXPECT_EQ(field.value(), 3) << c.what;
        if (c.answered)
            field.setValue(7);
        endCommand({&field}, c.done);
        EXPECT_EQ(korvsim::sysVarInt("PDMODE"), c.hostAfter) << c.what;
        EXPECT_EQ(var.writes, c.hostAfter == 7 ? 1 : 0) << c.what;
    }
}

TEST_F(SystemVariableBinding, BoundsAreReadOnceAtConstruction) {
    HostVariable var("PDMODE", 0);
    BoundShortField field(var);
    EXPECT_EQ(field.mMin, -3);
    EXPECT_EQ(field.mMax, 300);
    field.value();
    field.setValue(1);
    endCommand({&field}, true);
    EXPECT_EQ(var.boundReads, 2);
}

TEST_F(SystemVariableBinding, TypedAccessThroughTheHost) {
    korvsim::makeLayer("Walls");
    HostVariable layer("CLAYER", 0);
    Bx_Str text;
    ASSERT_EQ(layer.getText(text), 1);
    EXPECT_EQ(text, Bx_Str("0"));
    EXPECT_EQ(layer.setText(Bx_Str("WALLS")), 1);
    EXPECT_EQ(korvsim::sysVarStr("CLAYER"), "WALLS");
    EXPECT_EQ(layer.setText(Bx_Str()), 0) << "the host refuses a layer that does not exist";
    EXPECT_EQ(korvsim::sysVarStr("CLAYER"), "WALLS");

    HostVariable size("PDSIZE", 0);
    EXPECT_EQ(size.setReal(2.5), 1);
    double d = 0;
    ASSERT_EQ(size.getReal(d), 1);
    EXPECT_DOUBLE_EQ(d, 2.5);
    short s = 99;
    EXPECT_EQ(size.getShort(s), 0) << "a real variable is no integer";
    EXPECT_EQ(s, 99);

    HostVariable last("LASTPOINT", 0);
    EXPECT_EQ(last.setPoint(KvGePoint3d(1, 2, 3)), 1);
    KvGePoint3d p;
    ASSERT_EQ(last.getPoint(p), 1);
    EXPECT_EQ(p, KvGePoint3d(1, 2, 3));

    // The host refuses to write its own read-only variables, whatever the binding's flag.
    HostVariable name("DWGNAME", 0);
    EXPECT_EQ(name.setText(Bx_Str("other.dwg")), 0);
    EXPECT_EQ(korvsim::sysVarStr("DWGNAME"), "Drawing1.dwg");
    HostVariable unknown("NOSUCHVAR", 0);
    EXPECT_EQ(unknown.getShort(s), 0);
}

} // namespace
