#include "kvgref_opened.h"

#include "korvsim.h"
#include "kvdbent.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// How the line is held when the helper opens it.
enum class Held {
    kClosed,         // no transaction active
    kClosedInTrans,  // a transaction active, nothing holds the line
    kTransRead,      // the transaction got it for read
    kTransWrite,     // the transaction got it for write
    kDirectRead,     // open for read elsewhere, a transaction active
    kDirectWrite,    // open for write elsewhere, a transaction active
    kErased,         // erased, closed, a transaction active
    kErasedTransRead // erased, the transaction got it for read
};

struct Case {
    const char* name;
    Held held;
    KvDb::OpenMode mode;
    bool openErased;
    Korv::ErrorStatus status;
    bool direct; // opened directly (closed by the scope), else taken from the transaction
    // The host's own direct open for write after the scope, the transaction still active: the
    // scope leaves the line as it found it.
    Korv::ErrorStatus writeAfter;
};

const Case kCases[] = {
    {"closed read", Held::kClosed, KvDb::kForRead, true, Korv::eOk, true, Korv::eOk},
    {"closed write", Held::kClosed, KvDb::kForWrite, true, Korv::eOk, true, Korv::eOk},
    // A transaction's own hold would outlast the scope and refuse the host's open after.
    {"free in a transaction, read", Held::kClosedInTrans, KvDb::kForRead, true, Korv::eOk, true,
     Korv::eOk},
    {"free in a transaction, write", Held::kClosedInTrans, KvDb::kForWrite, true, Korv::eOk, true,
     Korv::eOk},
    {"held for read, read", Held::kTransRead, KvDb::kForRead, true, Korv::eOk, true,
     Korv::eWasOpenForRead},
    {"held for read, write", Held::kTransRead, KvDb::kForWrite, true, Korv::eOk, false,
     Korv::eWasOpenForWrite},
    {"held for write, read", Held::kTransWrite, KvDb::kForRead, true, Korv::eOk, false,
     Korv::eWasOpenForWrite},
    {"held for write, write", Held::kTransWrite, KvDb::kForWrite, true, Korv::eOk, false,
     Korv::eWasOpenForWrite},
    {"open for read elsewhere, read", Held::kDirectRead, KvDb::kForRead, true, Korv::eOk, true,
     Korv::eOk},
    {"open for read elsewhere, write", Held::kDirectRead, KvDb::kForWrite, true,
     Korv::eWasOpenForRead, false, Korv::eOk},
    {"open for write elsewhere, read", Held::kDirectWrite, KvDb::kForRead, true,
     Korv::eWasOpenForWrite, false, Korv::eOk},
    {"open for write elsewhere, write", Held::kDirectWrite, KvDb::kForWrite, true,
     Korv::eWasOpenForWrite, false, Korv::eOk},
    {"erased", Held::kErased, KvDb::kForRead, true, Korv::eOk, true, Korv::eOk},
    {"erased refused", Held::kErased, KvDb::kForWrite, false, Korv::eWasErased, false, Korv::eOk},
    {"erased and held, refused", Held::kErasedTransRead, KvDb::kForRead, false, Korv::eWasErased,
     false, Korv::eWasOpenForRead},
    {"for notify", Held::kClosedInTrans, KvDb::kForNotify, true, Korv::eInvalidInput, false,
     Korv::eOk},
};

class Opened : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { finish(); }
    // A new drawing with one closed line.
    void start() {
        korvsim::reset();
        mLine = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
        mTrans = kvdbCurDwg()->transactionManager();
    }
    void finish() {
        while (mTrans->numActiveTransactions() > 0)
            mTrans->endTransaction();
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }
    // Puts the line in the state; the open made elsewhere, which the caller closes.
    KvDbObject* hold(Held held) {
        KvDbObject* obj = nullptr;
        if (held == Held::kErased || held == Held::kErasedTransRead) {
            EXPECT_EQ(kvdbOpenObject(obj, mLine, KvDb::kForWrite), Korv::eOk);
            EXPECT_EQ(obj->erase(), Korv::eOk);
            obj->close();
        }
        if (held != Held::kClosed)
            mTrans->startTransaction();
        switch (held) {
        case Held::kTransRead:
        case Held::kErasedTransRead:
            EXPECT_EQ(mTrans->getObject(obj, mLine, KvDb::kForRead, true), Korv::eOk);
            return nullptr;
        case Held::kTransWrite:
            EXPECT_EQ(mTrans->getObject(obj, mLine, KvDb::kForWrite), Korv::eOk);
            return nullptr;
        case Held::kDirectRead:
            EXPECT_EQ(kvdbOpenObject(obj, mLine, KvDb::kForRead), Korv::eOk);
            return obj;
        case Held::kDirectWrite:
            EXPECT_EQ(kvdbOpenObject(obj, mLine, KvDb::kForWrite), Korv::eOk);
            return obj;
        default:
            return nullptr;
        }
    }
    KvDbObjectId mLine;
    KvDbTransactionManager* mTrans = nullptr;
};

TEST_F(Opened, OpensWhereTheHostLetsAndLeavesTheObjectAsItFoundIt) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        start();
        KvDbObject* elsewhere = hold(c.held);
        {
            KvGrefOpened<KvDbLine> line(mLine, c.mode, c.openErased);
            EXPECT_EQ(line.status(), c.status);
            EXPECT_EQ(static_cast<bool>(line), c.status == Korv::eOk);
            EXPECT_EQ(line.direct(), c.direct);
            if (line) {
                EXPECT_EQ(line->objectId(), mLine);
                EXPECT_TRUE(c.mode == KvDb::kForRead || line->isWriteEnabled());
            }
        }
        if (elsewhere)
            elsewhere->close();
        KvDbObject* obj = nullptr;
        EXPECT_EQ(kvdbOpenObject(obj, mLine, KvDb::kForWrite, true), c.writeAfter);
        if (obj)
            obj->close();
        finish();
    }
}

TEST_F(Opened, ANullIdOrAnotherClassGivesNullAndLeavesNothingOpen) {
    {
        KvGrefOpened<KvDbLine> none(KvDbObjectId{});
        EXPECT_FALSE(none);
        EXPECT_EQ(none.status(), Korv::eNullObjectId);
    }
    for (bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction);
        if (inTransaction)
            mTrans->startTransaction();
        KvGrefOpened<KvDbCircle> circle(mLine);
        EXPECT_FALSE(circle);
        EXPECT_EQ(circle.status(), Korv::eNotThatKindOfClass);
        EXPECT_TRUE(korvsim::openObjects().empty());
    }
}

// An object the transaction holds for read: a second, direct read is what an upgrade refuses,
// so a writer opens for write and gets the transaction's hold raised.
TEST_F(Opened, AWriterOfAnObjectTheTransactionHoldsOpensForWrite) {
    mTrans->startTransaction();
    KvDbObject* held = nullptr;
    ASSERT_EQ(mTrans->getObject(held, mLine, KvDb::kForRead), Korv::eOk);
    {
        KvGrefOpened<KvDbLine> line(mLine, KvDb::kForWrite);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->setStartPoint({0, 1, 0}), Korv::eOk);
    }
    mTrans->endTransaction();
    KvGrefOpened<KvDbLine> line(mLine);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->startPoint() == KvGePoint3d(0, 1, 0));
}

} // namespace
