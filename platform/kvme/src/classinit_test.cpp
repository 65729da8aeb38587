/*
 * Checks how initialisers are claimed by groups and in which order their functions run. The
 * register and remove functions append to one log, which the fixture empties before each test, and
 * the tests compare that log as text. The initialisers are locals, so they leave the engine's list
 * when their scope ends and cannot reach the next test.
 */
#include "korvsim.h"
#include "kvmeclass.h"
#include "kvmesim.h"
#include "kvrx.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string gLog;
bool gParentsThere = false;

// Looks the base classes up at the moment of registration, which shows that initKvMeClasses
// registers KvMeObject before it runs the group.
void regA() {
    KvRxClass* me = kvrxFindClass("KvMeObject");
    gParentsThere = me && me->myParent() && std::string(me->myParent()->name()) == "KvDbObject" &&
                    kvrxFindClass("KvRxObject");
    gLog += "+A";
}
void remA() {
    gLog += "-A";
}
void regB() {
    gLog += "+B";
}
void remB() {
    gLog += "-B";
}
char* nameA() {
    return const_cast<char*>("InitA");
}
char* nameB() {
    return const_cast<char*>("InitB");
}
char* parentA() {
    return const_cast<char*>("KvMeObject");
}
char* parentB() {
    return const_cast<char*>("PARENT_NAME");
}

struct ClassGroups : testing::Test {
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        gLog.clear();
        gParentsThere = false;
    }
};

TEST_F(ClassGroups, GroupRunsRegisterInOrderAndRemoveInReverse) {
    KvMeClassInitializer a(regA, remA, nameA, parentA);
    KvMeClassInitializer b(regB, remB, nameB, parentB);
    // The count takes in the whole program, so it holds only while no other initialiser is waiting
    // for a group.
    EXPECT_EQ(kvmesim::ungroupedInitializers(), 2);
    EXPECT_EQ(initKvMeClasses("TestGroup1"), 2);
    EXPECT_EQ(gLog, "+A+B");
    EXPECT_TRUE(gParentsThere);
    EXPECT_STREQ(a.group(), "TestGroup1");
    EXPECT_EQ(kvmesim::ungroupedInitializers(), 0);
    using Names = std::vector<std::pair<std::string, std::string>>;
    // Names come back as the functions answer them: "PARENT_NAME" is no registered class and is
    // not looked up.
    EXPECT_EQ(kvmesim::classGroup("TestGroup1"),
              (Names{{"InitA", "KvMeObject"}, {"InitB", "PARENT_NAME"}}));
    EXPECT_EQ(removeKvMeClasses("TestGroup1"), 2);
    EXPECT_EQ(gLog, "+A+B-B-A");
    // The group is kept: a second start-up runs the same initialisers again.
    EXPECT_EQ(initKvMeClasses("TestGroup1"), 2);
    EXPECT_EQ(gLog, "+A+B-B-A+A+B");
    removeKvMeClasses("TestGroup1");
}

TEST_F(ClassGroups, OtherGroupsAndBadNamesRunNothing) {
    KvMeClassInitializer a(regA, remA, nameA, parentA);
    EXPECT_EQ(initKvMeClasses(nullptr), 0);
    EXPECT_EQ(initKvMeClasses(""), 0);
    EXPECT_EQ(kvmesim::ungroupedInitializers(), 1);
    // Claims a for TestGroup2, so the later start-up of TestGroup3 must pass it by.
    initKvMeClasses("TestGroup2");
    {
        // Built later: only the next group's start-up takes it.
        KvMeClassInitializer b(regB, remB, nameB, parentB);
        gLog.clear();
        // b has no group yet and a has another one, so there is nothing to remove and the log
        // stays empty.
        EXPECT_EQ(removeKvMeClasses("TestGroup3"), 0);
        EXPECT_EQ(initKvMeClasses("TestGroup3"), 1);
        EXPECT_EQ(gLog, "+B");
        // Removing one group leaves the other alone: "-A" is added and b's remove function does
        // not run.
        EXPECT_EQ(removeKvMeClasses("TestGroup2"), 1);
        EXPECT_EQ(gLog, "+B-A");
    }
    // Destroyed, it left its group.
    EXPECT_TRUE(kvmesim::classGroup("TestGroup3").empty());
    gLog.clear();
    EXPECT_EQ(removeKvMeClasses("TestGroup3"), 0);
    EXPECT_EQ(gLog, "");
}

} // namespace
