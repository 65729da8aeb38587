// Control of the engine stand-in for tests and the host program: what it recorded, and a reset.
// Not part of the engine's own interface.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kvmesim {

// Puts the engine back as it starts: its pick protocol on block references, no services (their host
// service objects taken out of the "ServiceDictionary" and deleted, their reactors off the host
// editor, not deleted), no transactions, no forced state, nothing recorded. Class initialisers stay
// with their groups, as the modules that built them do. Call it after korvsim::reset() or
// korvsim::fullReset().
void reset();

// The start callbacks run, in order: "service drawing", the drawing by its DWGNAME.
const std::vector<std::string>& serviceStarts();
// Calls of KvMeDbUtil::setLocale since the last reset.
int localeSettings();
// Backups of engine objects (KvMeObject::backup) since the last reset.
int backups();

// Block writes the engine's editor reactors were told of: "beginWblock entities",
// "beginWblock block 2A", "beginWblock drawing", "endWblock".
const std::vector<std::string>& wblockNotices();
// What resolvers told block-insert adjusters: "changed 2A", "deleted 2A", "clone 2B" (the
// resolver's or clone's handle).
const std::vector<std::string>& adjusterNotices();

// The transaction manager: transactions opened and closed since the last reset; a forced state
// (-1 lifts it) and the undo state.
int transactionsOpened();
int transactionsClosed();
void forceTransactionState(int state);
void setUndoing(bool undoing);

// The initialisers of a group, in the order they were built: class name and parent name as
// their functions answer them.
std::vector<std::pair<std::string, std::string>> classGroup(const char* group);
// Initialisers that no group has taken yet.
int ungroupedInitializers();

// The next count calls of DbUtil::addNamedObject fail with eFailure, adding nothing.
void failAddNamedObject(int count);

// The next count calls of a derived reference's setRefGeom fail with eFailure, setting nothing.
void failSetRefGeom(int count);

} // namespace kvmesim
