#include "korvsim.h"
#include "kved.h"
#include "kvrx.h"

#include <gtest/gtest.h>

#include <string>

namespace {

KvRxObject* makeObject() {
    return new KvRxObject;
}

TEST(RuntimeClasses, FlagFormKeepsTheFlagAndTheRest) {
    korvsim::fullReset();
    KvRxClass* c = newKvRxClass("RtFlagged", "KvRxObject", 1, makeObject, "RTFLAGGED", "App");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->flags(), 1);
    EXPECT_EQ(c->myParent(), KvRxObject::desc());
    EXPECT_STREQ(c->dxfName(), "RTFLAGGED");
    EXPECT_STREQ(c->appName(), "App");
    KvRxObject* made = c->create();
    delete made;
    EXPECT_EQ(newKvRxClass("RtPlain", "KvRxObject")->flags(), 0);
    EXPECT_EQ(newKvRxClass("RtFlagged", "KvRxObject", 0), c); // registered once
    EXPECT_EQ(c->flags(), 1);
    korvsim::fullReset();
}

TEST(RuntimeClasses, DeleteByClassObject) {
    korvsim::fullReset();
    KvRxClass* parent = newKvRxClass("RtDelParent", "KvRxObject", 0);
    KvRxClass* child = newKvRxClass("RtDelChild", "RtDelParent", 0);
    EXPECT_FALSE(deleteKvRxClass(static_cast<KvRxClass*>(nullptr)));
    KvRxClass loose("RtDelChild", nullptr); // same name, not the registered one
    EXPECT_FALSE(deleteKvRxClass(&loose));
    EXPECT_EQ(kvrxFindClass("RtDelChild"), child);
    EXPECT_TRUE(deleteKvRxClass(parent));
    EXPECT_EQ(kvrxFindClass("RtDelParent"), nullptr);
    EXPECT_EQ(child->myParent(), nullptr);
    EXPECT_TRUE(deleteKvRxClass(child));
    EXPECT_EQ(kvrxFindClass("RtDelChild"), nullptr);
}

TEST(RuntimeClasses, FullResetLeavesOnlyTheRuntimesOwn) {
    korvsim::fullReset();
    // What a new host has: its own classes and those its new drawing registered.
    const size_t atStart = kvrxClassDictionary()->numEntries();
    newKvRxClass("RtLeftOver", "KvRxObject", 1);
    ASSERT_NE(kvrxRegisterService("RtLeftService"), nullptr);
    KvRxClass* editorClass = KvEditorReactor::desc();
    ASSERT_NE(editorClass, nullptr);
    korvsim::fullReset();
    EXPECT_EQ(kvrxFindClass("RtLeftOver"), nullptr);
    EXPECT_FALSE(kvrxServiceIsRegistered("RtLeftService"));
    for (const char* own : {"KvRxObject", "KvRxClass", "KvRxDictionary", "KvRxService"})
        EXPECT_NE(kvrxFindClass(own), nullptr) << own;
    EXPECT_EQ(kvrxClassDictionary()->numEntries(), atStart);
    // Host classes come back when next asked for.
    KvRxClass* again = KvEditorReactor::desc();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(kvrxFindClass("KvEditorReactor"), again);
    EXPECT_TRUE(again->isDerivedFrom(KvRxObject::desc()));
}

struct OpenWatch : KvEditorReactor {
    std::string log;
    void dwgFileOpened(const char* name) override { log += std::string(name) + ";"; }
};

TEST(RuntimeClasses, ReactorsHearOfDrawingsOpened) {
    korvsim::reset();
    OpenWatch w;
    kvedEditor()->addReactor(&w);
    korvsim::setDrawingOpen(true); // open already
    korvsim::setDrawingOpen(false);
    korvsim::setDrawingOpen(true);
    EXPECT_EQ(w.log, "Drawing1.dwg;");
    kvedEditor()->removeReactor(&w);
}

} // namespace
