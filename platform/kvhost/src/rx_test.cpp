/*
 * Exercises the runtime side of the host: the class registry and its protocol extensions, the
 * service and system dictionaries, the command stack, and the editor and object reactors. The
 * registry, the command stack and the editor are shared by the tests, so each test takes out again
 * the classes, services, groups and editor reactors it added. Commands are plain functions without
 * arguments, so their effects reach a test through the globals gRuns and gRec, which the test sets
 * before it runs a command.
 */
#include "korvsim.h"
#include "korvsim_db.h"
#include "kvdb.h"
#include "kved.h"
#include "kvrx.h"

#include <gtest/gtest.h>

class RtCached : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(RtCached);
};
KVRX_DEFINE_MEMBERS(RtCached, KvRxObject)

namespace {

// desc() keeps the class it found only while the registered classes stay as they were: every
// way of replacing or removing the class is seen.
TEST(Runtime, DescFollowsTheRegisteredClass) {
    // The class is registered without a call in this test, so the first desc() must already give
    // the pointer that the lookup by name gives.
    KvRxClass* first = RtCached::desc();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(kvrxFindClass("RtCached"), first);
    EXPECT_EQ(RtCached::desc(), first);
    RtCached object;
    EXPECT_TRUE(object.isKindOf(KvRxObject::desc()));

    // The new class may land at the address of the deleted one, so desc() is compared with second
    // and not checked to differ from first.
    ASSERT_TRUE(deleteKvRxClass("RtCached"));
    KvRxClass* second = newKvRxClass("RtCached", "KvRxObject", nullptr, "SECOND");
    EXPECT_EQ(RtCached::desc(), second);
    // An object made before the exchange reports the new class too.
    EXPECT_EQ(object.isA(), second);

    // This class is built directly and put in the dictionary by hand. atPut returns the displaced
    // entry without deleting it, so the test deletes second itself, once desc() has moved on to
    // third.
    auto* third = new KvRxClass("RtCached", KvRxObject::desc(), nullptr, "THIRD");
    EXPECT_EQ(kvrxClassDictionary()->atPut("RtCached", third), second);
    EXPECT_EQ(RtCached::desc(), third);
    delete second;

    // Removing the entry does not delete the class. third is kept alive until after the comparison
    // below, so that fourth cannot be given its address.
    EXPECT_EQ(kvrxClassDictionary()->remove("RtCached"), third);
    KvRxClass* fourth = RtCached::desc(); // registered again
    ASSERT_NE(fourth, nullptr);
    EXPECT_NE(fourth, third);
    EXPECT_EQ(kvrxFindClass("RtCached"), fourth);
    // Neither "SECOND" nor "THIRD" carries over: the class registered again has no DXF name.
    EXPECT_EQ(fourth->dxfName(), nullptr);
    delete third;
    EXPECT_TRUE(deleteKvRxClass("RtCached"));
}

TEST(Runtime, ClassesAndParents) {
    KvRxClass* a = newKvRxClass("RtTestA", "KvRxObject", nullptr, "RTTESTA", "TestApp");
    // The parent is given by name and is already registered, so myParent() is set at once.
    KvRxClass* b = newKvRxClass("RtTestB", "RtTestA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(newKvRxClass("RtTestA", "KvRxObject"), a); // registered once
    EXPECT_EQ(b->myParent(), a);
    EXPECT_TRUE(b->isDerivedFrom(a));
    EXPECT_TRUE(b->isDerivedFrom(KvRxObject::desc()));
    EXPECT_FALSE(a->isDerivedFrom(b));
    EXPECT_STREQ(a->dxfName(), "RTTESTA");
    EXPECT_STREQ(a->appName(), "TestApp");
    // The DXF name is not inherited: RtTestA has "RTTESTA", its child has none.
    EXPECT_EQ(b->dxfName(), nullptr);
    EXPECT_EQ(kvrxFindClass("RtTestB"), b);
    // The child goes before its parent, and a second deletion of the same name reports false.
    EXPECT_TRUE(deleteKvRxClass("RtTestB"));
    EXPECT_FALSE(deleteKvRxClass("RtTestB"));
    EXPECT_TRUE(deleteKvRxClass("RtTestA"));
}

TEST(Runtime, ParentNamedBeforeItIsRegistered) {
    KvRxClass* child = newKvRxClass("RtLateChild", "RtLateParent");
    EXPECT_EQ(child->myParent(), nullptr);
    KvRxClass* parent = newKvRxClass("RtLateParent", "KvRxObject");
    // Registering the parent is not relied on to link a child that came earlier; the link is
    // checked after the hierarchy is built.
    kvrxBuildClassHierarchy();
    EXPECT_EQ(child->myParent(), parent);
    deleteKvRxClass("RtLateChild");
    deleteKvRxClass("RtLateParent");
}

TEST(Runtime, ProtocolExtensionsWalkTheParents) {
    KvRxClass* proto = newKvRxClass("RtProto", "KvRxObject");
    KvRxClass* base = newKvRxClass("RtBase", "KvRxObject");
    KvRxClass* derived = newKvRxClass("RtDerived", "RtBase");
    // The extensions live on the stack, so both are taken off the classes with delX before the
    // test ends.
    KvRxObject ext1, ext2;
    EXPECT_EQ(base->addX(proto, &ext1), nullptr);
    // queryX goes up to RtBase and finds ext1, while getX looks at RtDerived alone and finds
    // nothing.
    EXPECT_EQ(derived->queryX(proto), &ext1);
    EXPECT_EQ(derived->getX(proto), nullptr);
    derived->addX(proto, &ext2);
    // An extension on the class itself hides the parent's one until it is removed.
    EXPECT_EQ(derived->queryX(proto), &ext2);
    EXPECT_EQ(derived->delX(proto), &ext2);
    EXPECT_EQ(derived->delX(proto), nullptr);
    EXPECT_EQ(base->delX(proto), &ext1);
    EXPECT_EQ(derived->queryX(proto), nullptr);
    for (const char* n : {"RtDerived", "RtBase", "RtProto"})
        deleteKvRxClass(n);
}

TEST(Runtime, RegistryAndServices) {
    EXPECT_NE(kvrxSysRegistry()->at("ClassDictionary"), nullptr);
    EXPECT_NE(kvrxSysRegistry()->at("ServiceDictionary"), nullptr);
    EXPECT_EQ(kvedEditor(), kvrxSysRegistry()->at("KvEditor"));
    // A second registration of the name gives null. Removal from the dictionary hands the service
    // back, and the test deletes it.
    KvRxService* s = kvrxRegisterService("RtTestService");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(kvrxRegisterService("RtTestService"), nullptr);
    EXPECT_TRUE(kvrxServiceIsRegistered("RtTestService"));
    EXPECT_EQ(kvrxServiceDictionary()->remove("RtTestService"), s);
    delete s;
    EXPECT_FALSE(kvrxServiceIsRegistered("RtTestService"));
}

int gRuns = 0;
void countRun() {
    ++gRuns;
}

TEST(Runtime, CommandStack) {
    KvEdCommandStack* cs = kvedRegCmds();
    EXPECT_EQ(cs->addCommand("G1", "DOIT", "FAIS", 0, countRun), Korv::eOk);
    // Command names are compared without regard to case, so "doit" collides with "DOIT" in the
    // same group.
    EXPECT_EQ(cs->addCommand("G1", "doit", "x", 0, countRun), Korv::eDuplicateKey);
    EXPECT_NE(cs->lookupCmd("doit"), nullptr);
    EXPECT_NE(cs->lookupCmd("fais"), nullptr);
    // A leading underscore asks for the global name only: "_DOIT" is found, the local "_FAIS" is
    // not, though plain "fais" is.
    EXPECT_NE(cs->lookupCmd("_DOIT"), nullptr);
    EXPECT_EQ(cs->lookupCmd("_FAIS"), nullptr);
    EXPECT_NE(cs->lookupCmd("._doit"), nullptr);
    // The reset leaves registered commands in place, as DOIT still runs after it.
    korvsim::reset();
    gRuns = 0;
    EXPECT_TRUE(korvsim::runCommand("DOIT"));
    EXPECT_EQ(gRuns, 1);
    EXPECT_EQ(cs->removeGroup("G1"), Korv::eOk);
    EXPECT_EQ(cs->removeGroup("G1"), Korv::eKeyNotFound);
    EXPECT_FALSE(korvsim::runCommand("DOIT"));
}

struct Recorder : KvEditorReactor {
    std::string log;
    // -1 shows that no command body has run yet.
    int cmdActive = -1;
    void commandWillStart(const char* n) override { log += std::string("start ") + n + ";"; }
    void commandEnded(const char* n) override { log += std::string("end ") + n + ";"; }
    void lispWillStart(const char* l) override { log += std::string("lisp ") + l + ";"; }
    void lispEnded() override { log += "lispend;"; }
};

Recorder* gRec = nullptr;
void nested() {
    gRec->cmdActive = korvsim::sysVarInt("CMDACTIVE");
    gRec->log += "body;";
}

TEST(Runtime, EditorReactorsSeeCommandsAndLisp) {
    korvsim::reset();
    Recorder rec;
    gRec = &rec;
    kvedEditor()->addReactor(&rec);
    kvedRegCmds()->addCommand("G2", "BODY", "BODY", 0, nested);
    korvsim::runCommand("BODY");
    // Checked before callLisp, whose run of the same body stores cmdActive again.
    EXPECT_EQ(rec.cmdActive, 1);
    korvsim::callLisp("BODY", nullptr, "(body)");
    // Run as a command, the body is framed by start and end; called from Lisp, only by the Lisp
    // pair.
    EXPECT_EQ(rec.log, "start BODY;body;end BODY;lisp (body);body;lispend;");
    // rec is a local, so the editor must let go of it before the test returns.
    kvedEditor()->removeReactor(&rec);
    kvedRegCmds()->removeGroup("G2");
    EXPECT_EQ(korvsim::sysVarInt("CMDACTIVE"), 0);
}

TEST(Runtime, HostCommandsAreHeardByTheNameGiven) {
    korvsim::reset();
    Recorder rec;
    gRec = &rec;
    kvedEditor()->addReactor(&rec);
    // The lambda captures nothing and gets the recorder through its void pointer.
    auto body = [](void* r) { static_cast<Recorder*>(r)->log += "body;"; };
    EXPECT_TRUE(korvsim::runHostCommand("_Open", body, &rec));
    // A null name is refused before the body or a reactor runs, so the log below holds one run
    // only.
    EXPECT_FALSE(korvsim::runHostCommand(nullptr, body, &rec));
    EXPECT_EQ(rec.log, "start _Open;body;end _Open;");
    kvedEditor()->removeReactor(&rec);
}

struct Farewell : KvDbObjectReactor {
    explicit Farewell(int* told) : told(told) {}
    // Counts the call, detaches, then deletes itself. No member may be touched after the delete,
    // and the counter must outlive the drawing.
    void goodbye(const KvDbObject* obj) override {
        ++*told;
        const_cast<KvDbObject*>(obj)->removeReactor(this);
        delete this;
    }
    int* told;
};

TEST(Runtime, ObjectReactorsHearGoodbyeWhenTheirDrawingGoes) {
    korvsim::reset();
    int told = 0;
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, line, KvDb::kForWrite), Korv::eOk);
    obj->addReactor(new Farewell(&told)); // deletes itself, so nothing leaks
    obj->addReactor(new Farewell(&told));
    // The line is closed before the drawing is replaced; the reactors stay attached to it.
    obj->close();
    korvsim::newDrawing();
    EXPECT_EQ(told, 2);
}

} // namespace
