// Selection sets with a ledger of live sets; each entity of a set keeps its description.
#include "host_state.h"
#include "kvdb.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using korvsim::SetMember;
using Members = std::vector<SetMember>;

// The standard library has no hash for pairs. The second half is multiplied before the xor, so
// that swapped or equal halves do not cancel out.
struct NameHash {
    size_t operator()(const std::pair<long, long>& n) const {
        return std::hash<long>()(n.first) ^ (std::hash<long>()(n.second) * 0x9E3779B97F4A7C15u);
    }
};

// A live set: its members in order, and how many of them each entity name has.
struct LiveSet {
    // The order is what kds_ssname indexes, and one entity may stand here more than once.
    Members members;
    // Kept in step with members: a name is present exactly while its count is above 0. This makes
    // the membership test a lookup instead of a scan.
    std::unordered_map<std::pair<long, long>, int, NameHash> counts;

    explicit LiveSet(const Members& m) : members(m) {
        counts.reserve(members.size());
        for (const SetMember& member : members)
            ++counts[{member.entity[0], member.entity[1]}];
    }
    bool holds(const long* ename) const { return counts.count({ename[0], ename[1]}) != 0; }
    void add(const SetMember& member) {
        members.push_back(member);
        ++counts[{member.entity[0], member.entity[1]}];
    }
    // Takes out the first member of that name; false when there is none.
    bool removeFirst(const long* ename) {
        auto count = counts.find({ename[0], ename[1]});
        if (count == counts.end())
            return false;
        // A name with a count has a member, so the search finds one and the erase below gets a
        // valid position.
        auto it = std::find_if(members.begin(), members.end(), [&](const SetMember& m) {
            return m.entity[0] == ename[0] && m.entity[1] == ename[1];
        });
        members.erase(it);
        // A count of 0 must not stay in the map, because holds() asks only whether the key exists.
        if (--count->second == 0)
            counts.erase(count);
        return true;
    }
};

struct Sets {
    // Only ever goes up, also across a reset, so the name of a freed set does not come to mean a
    // newer one.
    long next = 1;
    std::map<long, LiveSet> live;
    Members pickfirst;
    Members grips;
};

Sets& sets() {
    // Allocated once and not destroyed, so it stays usable while other static objects are torn
    // down at exit.
    static Sets* s = new Sets;
    return *s;
}

// Gives null for a null name, a freed set, or a name whose second half is not 0; set names are
// made with 0 there.
LiveSet* find(const long* ss) {
    if (!ss || ss[1] != 0)
        return nullptr;
    auto it = sets().live.find(ss[0]);
    return it == sets().live.end() ? nullptr : &it->second;
}

// An entity added without being selected.
SetMember plainMember(long a, long b) {
    SetMember m;
    m.entity[0] = a;
    m.entity[1] = b;
    m.method = 0;
    return m;
}

// A non-empty list becomes a new live set on every call, a copy of the members. The receiver has
// to end it with kds_ssfree.
resbuf* setItem(const Members& members) {
    if (members.empty())
        return kds_newrb(KV_T_NIL);
    resbuf* rb = kds_newrb(KV_T_PICKS);
    rb->resval.rlname[0] = korvsim::detail::newSelectionSet(members);
    rb->resval.rlname[1] = 0;
    return rb;
}

// Null and nil both mean an empty list and succeed. Another item type, or a set no longer live,
// fails.
bool membersOf(const resbuf* rb, Members* out) {
    out->clear();
    if (!rb || rb->restype == KV_T_NIL)
        return true;
    if (rb->restype != KV_T_PICKS)
        return false;
    LiveSet* s = find(rb->resval.rlname);
    if (!s)
        return false;
    *out = s->members;
    return true;
}

// Only names of entities of the drawing go into a set.
bool isEntity(const long* ename) {
    KvDbObjectId id;
    return kvdbGetObjectId(id, ename) == Korv::eOk && !id.isNull();
}

} // namespace

int kds_ssadd(const long* ename, const long* ss, long* result) {
    // The entity is checked before the set is looked at, so a name outside the drawing changes
    // nothing.
    if (!result || (ename && !isEntity(ename)))
        return KV_ERROR;
    // Without a set a new one is made, empty when no entity is given either.
    if (!ss) {
        Members members;
        if (ename)
            members.push_back(plainMember(ename[0], ename[1]));
        result[0] = korvsim::detail::newSelectionSet(members);
        result[1] = 0;
        return KV_NORM;
    }
    LiveSet* s = find(ss);
    if (!s || !ename)
        return KV_ERROR;
    // An entity already present is left where it is and the call still succeeds.
    if (!s->holds(ename))
        s->add(plainMember(ename[0], ename[1]));
    result[0] = ss[0];
    result[1] = ss[1];
    return KV_NORM;
}

int kds_ssdel(const long* ename, const long* ss) {
    LiveSet* s = find(ss);
    if (!s || !ename)
        return KV_ERROR;
    return s->removeFirst(ename) ? KV_NORM : KV_ERROR;
}

int kds_ssfree(const long* ss) {
    if (!find(ss))
        return KV_ERROR;
    // The set's name is refused from here on, also by a second kds_ssfree.
    sets().live.erase(ss[0]);
    return KV_NORM;
}

int kds_sslength(const long* ss, int32_t* length) {
    LiveSet* s = find(ss);
    if (!s || !length)
        return KV_ERROR;
    *length = static_cast<int32_t>(s->members.size());
    return KV_NORM;
}

int kds_ssname(const long* ss, int32_t index, long* ename) {
    LiveSet* s = find(ss);
    if (!s || !ename || index < 0 || static_cast<size_t>(index) >= s->members.size())
        return KV_ERROR;
    ename[0] = s->members[static_cast<size_t>(index)].entity[0];
    ename[1] = s->members[static_cast<size_t>(index)].entity[1];
    return KV_NORM;
}

int kds_ssmemb(const long* ename, const long* ss) {
    LiveSet* s = find(ss);
    if (!s || !ename)
        return KV_ERROR;
    return s->holds(ename) ? KV_NORM : KV_ERROR;
}

// Each list asked for comes back as its own set or nil; a null argument skips it, and then no set
// is made.
int kds_ssgetfirst(resbuf** gripset, resbuf** pickset) {
    if (gripset)
        *gripset = setItem(sets().grips);
    if (pickset)
        *pickset = setItem(sets().pickfirst);
    return KV_NORM;
}

int kds_sssetfirst(const resbuf* gripset, const resbuf* pickset) {
    Members grips, picks;
    // Both lists are read before either is stored, so a bad one leaves the old grips and picks in
    // place. The members are copied, so freeing the sets later does not affect them.
    if (!membersOf(gripset, &grips) || !membersOf(pickset, &picks))
        return KV_ERROR;
    sets().grips = grips;
    sets().pickfirst = picks;
    return KV_NORM;
}

namespace korvsim {

size_t liveSelectionSets() {
    return sets().live.size();
}

// The names are taken as given, without a check that they are entities of the drawing.
void setPickfirst(const std::vector<std::pair<long, long>>& names) {
    Members members;
    for (const auto& n : names)
        members.push_back(plainMember(n.first, n.second));
    sets().pickfirst = members;
}

void setPickfirstMembers(const std::vector<SetMember>& members) {
    Members described;
    // Converted with the user coordinate system of this moment; a later change of it does not move
    // the stored points.
    for (const SetMember& m : members)
        described.push_back(detail::describedInWorld(m));
    sets().pickfirst = described;
}

std::vector<std::pair<long, long>> pickfirst() {
    std::vector<std::pair<long, long>> names;
    for (const SetMember& m : sets().pickfirst)
        names.emplace_back(m.entity[0], m.entity[1]);
    return names;
}

namespace detail {

// The set stays live until kds_ssfree or a reset; whoever receives the id has to end it.
long newSelectionSet(const std::vector<SetMember>& members) {
    long id = sets().next++;
    sets().live.emplace(id, LiveSet(members));
    return id;
}

// The pointer holds until the set is freed. Members must not be added, removed or renamed through
// it, as the counts would not follow.
std::vector<SetMember>* selectionSet(const long* ss) {
    LiveSet* s = find(ss);
    return s ? &s->members : nullptr;
}

const std::vector<SetMember>& pickfirstMembers() {
    return sets().pickfirst;
}

void resetSelectionSets() {
    // The sets go, but next keeps its value, so names from before the reset stay refused.
    Sets& s = sets();
    s.live.clear();
    s.pickfirst.clear();
    s.grips.clear();
    resetSelectionRequests();
}

} // namespace detail

} // namespace korvsim
