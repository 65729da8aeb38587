// Extended data of database objects and the registered application names.
#include "db_internal.h"
#include "host_state.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// One application's section: its (1001 . name) item and the items after it.
struct Section {
    std::string name;
    const resbuf* head = nullptr; // the 1001 item
    const resbuf* end = nullptr;  // the item after the section, or null
};

std::vector<Section> sectionsOf(const resbuf* chain) {
    std::vector<Section> out;
    for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
        if (rb->restype == 1001) {
            if (!out.empty())
                out.back().end = rb;
            Section s;
            s.name = rb->resval.rstring ? rb->resval.rstring : "";
            s.head = rb;
            out.push_back(s);
        }
    }
    return out;
}

// Copies the items from head up to end (not included) onto the tail.
void appendCopy(resbuf**& tail, const resbuf* head, const resbuf* end) {
    for (const resbuf* rb = head; rb && rb != end; rb = rb->rbnext) {
        resbuf single = *rb;
        single.rbnext = nullptr;
        resbuf* copied = korvsim::detail::copyChain(&single);
        *tail = copied;
        tail = &copied->rbnext;
    }
}

bool sameName(const std::string& a, const std::string& b) {
    return korvsim::detail::upper(a) == korvsim::detail::upper(b);
}

bool isXDataCode(int code) {
    return code >= 1000 && code <= 1071 && code != 1001 && kds_valueKind(code) != kdsNoValue;
}

KvDbDatabase* databaseFor(const KvDbObject* obj) {
    return obj->database() ? obj->database() : kvdbCurDwg();
}

bool registered(const KvDbDatabase* db, const std::string& name) {
    if (!db)
        return false;
    const auto& apps = KvDbAccess::objects(db).regapps;
    for (const auto& a : apps)
        if (a == korvsim::detail::upper(name))
            return true;
    return false;
}

// The sections of the chain whose names pass the test, copied.
template <class Test> resbuf* copySections(const resbuf* chain, Test test) {
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (const Section& s : sectionsOf(chain))
        if (test(s.name))
            appendCopy(tail, s.head, s.end);
    return head;
}

} // namespace

resbuf* KvDbObject::xData(const char* regappName) const {
    assertReadEnabled();
    if (!regappName)
        return copySections(mXData, [](const std::string&) { return true; });
    const std::string wanted(regappName);
    return copySections(mXData, [&](const std::string& n) { return sameName(n, wanted); });
}

Korv::ErrorStatus KvDbObject::setXData(const resbuf* xdata) {
    if (Korv::ErrorStatus es = assertWriteEnabled(); es != Korv::eOk)
        return es;
    if (!xdata)
        return Korv::eOk;
    if (xdata->restype != 1001 || !xdata->resval.rstring || !*xdata->resval.rstring)
        return Korv::eInvalidInput;
    for (const resbuf* rb = xdata; rb; rb = rb->rbnext) {
        if (rb->restype == 1001) {
            if (!rb->resval.rstring || !*rb->resval.rstring)
                return Korv::eInvalidInput;
            if (!registered(databaseFor(this), rb->resval.rstring))
                return Korv::eRegappIdNotFound;
        } else if (!isXDataCode(rb->restype)) {
            return Korv::eInvalidInput;
        }
    }
    // The new sections replace the old ones of the same applications; the rest keep their place.
    const std::vector<Section> incoming = sectionsOf(xdata);
    auto replaced = [&](const std::string& name) {
        for (const Section& s : incoming)
            if (sameName(s.name, name))
                return true;
        return false;
    };
    resbuf* head = copySections(mXData, [&](const std::string& n) { return !replaced(n); });
    resbuf** tail = &head;
    while (*tail)
        tail = &(*tail)->rbnext;
    for (size_t i = 0; i < incoming.size(); ++i) {
        // A later section of the same application wins.
        bool later = false;
        for (size_t j = i + 1; j < incoming.size(); ++j)
            later = later || sameName(incoming[i].name, incoming[j].name);
        const bool empty = incoming[i].head->rbnext == incoming[i].end;
        if (!later && !empty)
            appendCopy(tail, incoming[i].head, incoming[i].end);
    }
    kds_relrb(mXData);
    mXData = head;
    return Korv::eOk;
}

resbuf* kds_entgetx(const kds_name name, const resbuf* apps) {
    for (const resbuf* rb = apps; rb; rb = rb->rbnext)
        if (rb->restype != KV_T_STR || !rb->resval.rstring)
            return nullptr;
    resbuf* data = kds_entget(name);
    if (!data)
        return nullptr;
    KvDbObjectId id;
    kvdbGetObjectId(id, name);
    const KvDbObject* obj = KvDbAccess::object(id);
    resbuf* sections = copySections(KvDbAccess::xdataOf(obj), [&](const std::string& n) {
        const std::string app = korvsim::detail::upper(n);
        for (const resbuf* rb = apps; rb; rb = rb->rbnext)
            if (kds_wcmatch(app.c_str(), korvsim::detail::upper(rb->resval.rstring).c_str()) ==
                KV_NORM)
                return true;
        return false;
    });
    if (sections) {
        resbuf* tail = data;
        while (tail->rbnext)
            tail = tail->rbnext;
        tail->rbnext = kds_newrb(-3);
        tail->rbnext->rbnext = sections;
    }
    return data;
}

int kds_regapp(const char* appname) {
    KvDbDatabase* db = kvdbCurDwg();
    if (!db || !appname || !*appname)
        return KV_ERROR;
    if (registered(db, appname))
        return KV_ERROR;
    KvDbAccess::objects(db).regapps.push_back(korvsim::detail::upper(appname));
    return KV_NORM;
}
