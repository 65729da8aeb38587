// Selection sets with a ledger of live sets.
#include "host_state.h"
#include "kvdb.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

using Name = std::pair<long, long>;

struct Sets {
    long next = 1;
    std::map<long, std::vector<Name>> live;
    std::vector<Name> pickfirst;
    std::vector<Name> grips;
};

Sets& sets() {
    static Sets* s = new Sets;
    return *s;
}

std::vector<Name>* find(const long* ss) {
    if (!ss || ss[1] != 0)
        return nullptr;
    auto it = sets().live.find(ss[0]);
    return it == sets().live.end() ? nullptr : &it->second;
}

long newSet(const std::vector<Name>& members) {
    long id = sets().next++;
    sets().live[id] = members;
    return id;
}

resbuf* setItem(const std::vector<Name>& members) {
    if (members.empty())
        return kds_newrb(KV_T_NIL);
    resbuf* rb = kds_newrb(KV_T_PICKS);
    rb->resval.rlname[0] = newSet(members);
    rb->resval.rlname[1] = 0;
    return rb;
}

bool membersOf(const resbuf* rb, std::vector<Name>* out) {
    out->clear();
    if (!rb || rb->restype == KV_T_NIL)
        return true;
    if (rb->restype != KV_T_PICKS)
        return false;
    std::vector<Name>* s = find(rb->resval.rlname);
    if (!s)
        return false;
    *out = *s;
    return true;
}

} // namespace

namespace {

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
        std::vector<Name> members;
        if (ename)
            members.emplace_back(ename[0], ename[1]);
        result[0] = newSet(members);
        result[1] = 0;
        return KV_NORM;
    }
    std::vector<Name>* s = find(ss);
    if (!s || !ename)
        return KV_ERROR;
    Name n(ename[0], ename[1]);
    if (std::find(s->begin(), s->end(), n) == s->end())
        s->push_back(n);
    result[0] = ss[0];
    result[1] = ss[1];
    return KV_NORM;
}

int kds_ssdel(const long* ename, const long* ss) {
    std::vector<Name>* s = find(ss);
    if (!s || !ename)
        return KV_ERROR;
    auto it = std::find(s->begin(), s->end(), Name(ename[0], ename[1]));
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
    std::vector<Name>* s = find(ss);
    if (!s || !length)
        return KV_ERROR;
    *length = static_cast<int32_t>(s->size());
    return KV_NORM;
}

int kds_ssname(const long* ss, int32_t index, long* ename) {
    std::vector<Name>* s = find(ss);
    if (!s || !ename || index < 0 || static_cast<size_t>(index) >= s->size())
        return KV_ERROR;
    ename[0] = (*s)[static_cast<size_t>(index)].first;
    ename[1] = (*s)[static_cast<size_t>(index)].second;
    return KV_NORM;
}

int kds_ssmemb(const long* ename, const long* ss) {
    std::vector<Name>* s = find(ss);
    if (!s || !ename)
        return KV_ERROR;
    return std::find(s->begin(), s->end(), Name(ename[0], ename[1])) == s->end() ? KV_ERROR
                                                                                 : KV_NORM;
}

int kds_ssgetfirst(resbuf** gripset, resbuf** pickset) {
    if (gripset)
        *gripset = setItem(sets().grips);
    if (pickset)
        *pickset = setItem(sets().pickfirst);
    return KV_NORM;
}

int kds_sssetfirst(const resbuf* gripset, const resbuf* pickset) {
    std::vector<Name> grips, picks;
    if (!membersOf(gripset, &grips) || !membersOf(pickset, &picks))
        return KV_ERROR;
    sets().grips = grips;
    sets().pickfirst = picks;
    return KV_NORM;
}

namespace korvsim {

size_t liveSelectionSets() { return sets().live.size(); }

void setPickfirst(const std::vector<std::pair<long, long>>& names) { sets().pickfirst = names; }

std::vector<std::pair<long, long>> pickfirst() { return sets().pickfirst; }

namespace detail {
void resetSelectionSets() {
    Sets& s = sets();
    s.live.clear();
    s.pickfirst.clear();
    s.grips.clear();
}
} // namespace detail

} // namespace korvsim
