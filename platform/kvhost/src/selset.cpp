// Selection sets with a ledger of live sets; each entity of a set keeps its description.
#include "host_state.h"
#include "kvdb.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

using korvsim::SetMember;
using Members = std::vector<SetMember>;

struct Sets {
    long next = 1;
    std::map<long, Members> live;
    Members pickfirst;
    Members grips;
};

Sets& sets() {
    static Sets* s = new Sets;
    return *s;
}

Members* find(const long* ss) {
    if (!ss || ss[1] != 0)
        return nullptr;
    auto it = sets().live.find(ss[0]);
    return it == sets().live.end() ? nullptr : &it->second;
}

bool sameEntity(const SetMember& m, const long* ename) {
    return m.entity[0] == ename[0] && m.entity[1] == ename[1];
}

Members::iterator findMember(Members& s, const long* ename) {
    return std::find_if(s.begin(), s.end(),
                        [&](const SetMember& m) { return sameEntity(m, ename); });
}

// An entity added without being selected.
SetMember plainMember(long a, long b) {
    SetMember m;
    m.entity[0] = a;
    m.entity[1] = b;
    m.method = 0;
    return m;
}

resbuf* setItem(const Members& members) {
    if (members.empty())
        return kds_newrb(KV_T_NIL);
    resbuf* rb = kds_newrb(KV_T_PICKS);
    rb->resval.rlname[0] = korvsim::detail::newSelectionSet(members);
    rb->resval.rlname[1] = 0;
    return rb;
}

bool membersOf(const resbuf* rb, Members* out) {
    out->clear();
    if (!rb || rb->restype == KV_T_NIL)
        return true;
    if (rb->restype != KV_T_PICKS)
        return false;
    Members* s = find(rb->resval.rlname);
    if (!s)
        return false;
    *out = *s;
    return true;
}

// Only names of entities of the drawing go into a set.
bool isEntity(const long* ename) {
    KvDbObjectId id;
    return kvdbGetObjectId(id, ename) == Korv::eOk && !id.isNull();
}

} // namespace

int kds_ssadd(const long* ename, const long* ss, long* result) {
    if (!result || (ename && !isEntity(ename)))
        return KV_ERROR;
    if (!ss) {
        Members members;
        if (ename)
            members.push_back(plainMember(ename[0], ename[1]));
        result[0] = korvsim::detail::newSelectionSet(members);
        result[1] = 0;
        return KV_NORM;
    }
    Members* s = find(ss);
    if (!s || !ename)
        return KV_ERROR;
    if (findMember(*s, ename) == s->end())
        s->push_back(plainMember(ename[0], ename[1]));
    result[0] = ss[0];
    result[1] = ss[1];
    return KV_NORM;
}

int kds_ssdel(const long* ename, const long* ss) {
    Members* s = find(ss);
    if (!s || !ename)
        return KV_ERROR;
    auto it = findMember(*s, ename);
    if (it == s->end())
        return KV_ERROR;
    s->erase(it);
    return KV_NORM;
}

int kds_ssfree(const long* ss) {
    if (!find(ss))
        return KV_ERROR;
    sets().live.erase(ss[0]);
    return KV_NORM;
}

int kds_sslength(const long* ss, int32_t* length) {
    Members* s = find(ss);
    if (!s || !length)
        return KV_ERROR;
    *length = static_cast<int32_t>(s->size());
    return KV_NORM;
}

int kds_ssname(const long* ss, int32_t index, long* ename) {
    Members* s = find(ss);
    if (!s || !ename || index < 0 || static_cast<size_t>(index) >= s->size())
        return KV_ERROR;
    ename[0] = (*s)[static_cast<size_t>(index)].entity[0];
    ename[1] = (*s)[static_cast<size_t>(index)].entity[1];
    return KV_NORM;
}

int kds_ssmemb(const long* ename, const long* ss) {
    Members* s = find(ss);
    if (!s || !ename)
        return KV_ERROR;
    return findMember(*s, ename) == s->end() ? KV_ERROR : KV_NORM;
}

int kds_ssgetfirst(resbuf** gripset, resbuf** pickset) {
    if (gripset)
        *gripset = setItem(sets().grips);
    if (pickset)
        *pickset = setItem(sets().pickfirst);
    return KV_NORM;
}

int kds_sssetfirst(const resbuf* gripset, const resbuf* pickset) {
    Members grips, picks;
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

void setPickfirst(const std::vector<std::pair<long, long>>& names) {
    Members members;
    for (const auto& n : names)
        members.push_back(plainMember(n.first, n.second));
    sets().pickfirst = members;
}

void setPickfirstMembers(const std::vector<SetMember>& members) {
    Members described;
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

long newSelectionSet(const std::vector<SetMember>& members) {
    long id = sets().next++;
    sets().live[id] = members;
    return id;
}

std::vector<SetMember>* selectionSet(const long* ss) {
    return find(ss);
}

const std::vector<SetMember>& pickfirstMembers() {
    return sets().pickfirst;
}

void resetSelectionSets() {
    Sets& s = sets();
    s.live.clear();
    s.pickfirst.clear();
    s.grips.clear();
    resetSelectionRequests();
}

} // namespace detail

} // namespace korvsim
