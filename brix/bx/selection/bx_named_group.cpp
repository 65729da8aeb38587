#include "bx_named_group.h"

#include "kds_cmd.h"
#include "kvdb.h"
#include "kvmbctype.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Korv::ErrorStatus;

constexpr int kMaxNameBytes = 28;

// Closes the object it holds when it goes out of scope.
template <class T> class Opened {
public:
    Opened() = default;
    explicit Opened(T* obj) : mObj(obj) {}
    ~Opened() {
        if (mObj)
            mObj->close();
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;

    T*& ref() { return mObj; }
    T* operator->() const { return mObj; }
    T& operator*() const { return *mObj; }
    explicit operator bool() const { return mObj != nullptr; }

private:
    T* mObj = nullptr;
};

ErrorStatus openDictionary(Opened<KvDbDictionary>& dict, KvDb::OpenMode mode) {
    KvDbDatabase* db = kvdbCurDwg();
    if (!db)
        return Korv::eNoDatabase;
    return db->getGroupDictionary(dict.ref(), mode);
}

Bx_Str hostText(const char* text) {
    Bx_Str s;
    s.setFromUserInput(text);
    return s;
}

// Opens the dictionary for read and the named group in the mode given, runs fn on the group and
// closes both again.
template <class Fn> ErrorStatus withGroup(const Bx_Str& name, KvDb::OpenMode mode, Fn fn) {
    Opened<KvDbDictionary> dict;
    if (ErrorStatus es = openDictionary(dict, KvDb::kForRead))
        return es;
    KvDbObject* obj = nullptr;
    if (ErrorStatus es = dict->getAt(name.data(), obj, mode))
        return es;
    Opened<KvDbObject> held(obj);
    KvDbGroup* group = KvDbGroup::cast(obj);
    if (!group)
        return Korv::eNotThatKindOfClass;
    return fn(*group);
}

// Hands the object of each list element to put(group, id, k), k counting the members put in
// so far; stops at the first element that cannot be converted or that put refuses.
template <class Put>
ErrorStatus putEach(KvDbGroup& group, const Bx_SelectionBx_GdlistVirtual& list, Put put,
                    uint32_t* placed = nullptr) {
    uint32_t k = 0;
    ErrorStatus es = Korv::eOk;
    Bx_SelectionBx_GdlistVirtualIterator it(list);
    while (Bx_Selection* sel = ++it) {
        long entity[2];
        sel->entityName(entity);
        KvDbObjectId id;
        es = kvdbGetObjectId(id, entity);
        if (es == Korv::eOk)
            es = put(group, id, k);
        if (es != Korv::eOk)
            break;
        ++k;
    }
    if (placed)
        *placed = k;
    return es;
}

ErrorStatus positionOf(unsigned long index, uint32_t& pos) {
    if (index > std::numeric_limits<uint32_t>::max())
        return Korv::eInvalidIndex;
    pos = static_cast<uint32_t>(index);
    return Korv::eOk;
}

} // namespace

// The dictionary.

Korv::ErrorStatus Bx_Grp::nbrGroups(int& n) {
    Opened<KvDbDictionary> dict;
    if (ErrorStatus es = openDictionary(dict, KvDb::kForRead))
        return es;
    n = static_cast<int>(dict->numEntries());
    return Korv::eOk;
}

int Bx_Grp::exists(const Bx_Str& name) {
    Opened<KvDbDictionary> dict;
    if (openDictionary(dict, KvDb::kForRead) != Korv::eOk)
        return 0;
    return dict->has(name.data()) ? 1 : 0;
}

Korv::ErrorStatus Bx_Grp::remove(const Bx_Str& name) {
    Opened<KvDbDictionary> dict;
    if (ErrorStatus es = openDictionary(dict, KvDb::kForWrite))
        return es;
    return dict->remove(name.data());
}

Korv::ErrorStatus Bx_Grp::clearDictionary(const Bx_Str& prefix) {
    if (prefix.isNull())
        return Korv::eInvalidInput;
    Bx_Str lowered = prefix;
    lowered.toLower();
    const size_t length = static_cast<size_t>(lowered.byteLength());

    Opened<KvDbDictionary> dict;
    if (ErrorStatus es = openDictionary(dict, KvDb::kForWrite))
        return es;
    // The names are gathered first: the dictionary does not change under its iterator.
    std::vector<std::string> doomed;
    {
        std::unique_ptr<KvDbDictionaryIterator> it(dict->newIterator());
        for (; !it->done(); it->next()) {
            Bx_Str entry = hostText(it->name());
            entry.toLower();
            if (std::strncmp(entry.data(), lowered.data(), length) == 0)
                doomed.emplace_back(it->name());
        }
    }
    ErrorStatus result = Korv::eOk;
    for (const std::string& name : doomed) {
        ErrorStatus es = dict->remove(name.c_str());
        if (es != Korv::eOk && result == Korv::eOk)
            result = es;
    }
    return result;
}

Bx_StrBx_GdlistNonvirtual Bx_Grp::wcmatch(const Bx_Str& pattern, Korv::ErrorStatus& st) {
    Bx_StrBx_GdlistNonvirtual names;
    Opened<KvDbDictionary> dict;
    st = openDictionary(dict, KvDb::kForRead);
    if (st != Korv::eOk)
        return names;
    std::unique_ptr<KvDbDictionaryIterator> it(dict->newIterator());
    for (; !it->done(); it->next())
        if (kds_wcmatch(it->name(), pattern.data()) == KV_NORM)
            names.append(hostText(it->name()));
    return names;
}

Bx_StrBx_GdlistNonvirtual Bx_Grp::groups(KvDbObjectId id, Korv::ErrorStatus& st) {
    Bx_StrBx_GdlistNonvirtual names;
    Opened<KvDbDictionary> dict;
    st = openDictionary(dict, KvDb::kForRead);
    if (st != Korv::eOk)
        return names;
    std::unique_ptr<KvDbDictionaryIterator> it(dict->newIterator());
    for (; !it->done(); it->next()) {
        KvDbObject* obj = nullptr;
        st = it->getObject(obj, KvDb::kForRead);
        if (st != Korv::eOk)
            break;
        Opened<KvDbObject> held(obj);
        const KvDbGroup* group = KvDbGroup::cast(obj);
        if (!group) {
            st = Korv::eNotThatKindOfClass;
            break;
        }
        std::unique_ptr<KvDbGroupIterator> member(group->newIterator());
        for (; !member->done(); member->next())
            if (member->objectId() == id) {
                names.append(hostText(it->name()));
                break;
            }
    }
    return names;
}

Bx_StrBx_GdlistNonvirtual Bx_Grp::groups(const kds_name entity, Korv::ErrorStatus& st) {
    KvDbObjectId id;
    st = kvdbGetObjectId(id, entity);
    if (st != Korv::eOk)
        return Bx_StrBx_GdlistNonvirtual();
    return groups(id, st);
}

Bx_Str Bx_Grp::name(KvDbObjectId id, Korv::ErrorStatus& st) {
    Opened<KvDbDictionary> dict;
    st = openDictionary(dict, KvDb::kForRead);
    if (st != Korv::eOk)
        return Bx_Str();
    char* text = nullptr;
    st = dict->nameAt(id, text);
    Bx_Str result;
    if (st == Korv::eOk)
        result.setFromUserInput(text);
    std::free(text);
    return result;
}

Bx_Str Bx_Grp::name(const kds_name entity, Korv::ErrorStatus& st) {
    KvDbObjectId id;
    st = kvdbGetObjectId(id, entity);
    if (st != Korv::eOk)
        return Bx_Str();
    return name(id, st);
}

int Bx_Grp::validName(const Bx_Str& name) {
    const int length = name.byteLength();
    if (length < 1 || length > kMaxNameBytes)
        return 0;
    const char* text = name.data();
    for (int i = 0; i < length; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (_ismbblead(byte)) {
            // A lead byte needs its trail byte.
            if (i + 1 >= length)
                return 0;
            ++i;
            continue;
        }
        if (_ismbcalpha(byte) || std::isalnum(byte) || byte == '$' || byte == '_' || byte == '-')
            continue;
        return 0;
    }
    return 1;
}

Korv::ErrorStatus Bx_Grp::nextName(const Bx_Str& prefix, Bx_Str& out) {
    if (prefix.isNull()) {
        out.setToNull();
        return Korv::eOk;
    }
    Opened<KvDbDictionary> dict;
    if (ErrorStatus es = openDictionary(dict, KvDb::kForRead))
        return es;
    std::string candidate;
    for (long n = 1;; ++n) {
        char number[24];
        std::snprintf(number, sizeof number, "%03ld", n);
        candidate = prefix.data();
        candidate += number;
        if (!dict->has(candidate.c_str()))
            break;
    }
    out.setFromUserInput(candidate.c_str());
    return Korv::eOk;
}

// Creating.

Korv::ErrorStatus Bx_Grp::create(const Bx_Str& name, const Bx_Str& description, int selectable) {
    if (name.isNull())
        return Korv::eInvalidInput;
    Opened<KvDbDictionary> dict;
    if (ErrorStatus es = openDictionary(dict, KvDb::kForWrite))
        return es;
    if (dict->has(name.data())) {
        KvDbObject* existing = nullptr;
        if (dict->getAt(name.data(), existing, KvDb::kForRead) == Korv::eOk)
            existing->close();
        return Korv::eDuplicateKey;
    }
    auto* group = new KvDbGroup(description.data(), selectable != 0);
    KvDbObjectId id;
    ErrorStatus es = dict->setAt(name.data(), group, id);
    if (group->database())
        group->close();
    else
        delete group;
    return es;
}

Korv::ErrorStatus Bx_Grp::create(const Bx_Str& name, const Bx_Str& description, int selectable,
                                 KvDbObjectId id) {
    if (ErrorStatus es = create(name, description, selectable))
        return es;
    return append(name, id);
}

Korv::ErrorStatus Bx_Grp::create(const Bx_Str& name, const Bx_Str& description, int selectable,
                                 const kds_name entity) {
    if (ErrorStatus es = create(name, description, selectable))
        return es;
    return append(name, entity);
}

Korv::ErrorStatus Bx_Grp::create(const Bx_Str& name, const Bx_Str& description, int selectable,
                                 const Bx_SelectionBx_GdlistVirtual& list) {
    if (ErrorStatus es = create(name, description, selectable))
        return es;
    return append(name, list);
}

Korv::ErrorStatus Bx_Grp::rename(const Bx_Str&, const Bx_Str&) {
    return Korv::eNotImplementedYet;
}

// Members.

Korv::ErrorStatus Bx_Grp::append(const Bx_Str& name, KvDbObjectId id) {
    return withGroup(name, KvDb::kForWrite, [&](KvDbGroup& g) { return g.append(id); });
}

Korv::ErrorStatus Bx_Grp::append(const Bx_Str& name, const kds_name entity) {
    KvDbObjectId id;
    if (ErrorStatus es = kvdbGetObjectId(id, entity))
        return es;
    return append(name, id);
}

Korv::ErrorStatus Bx_Grp::append(const Bx_Str& name, const Bx_SelectionBx_GdlistVirtual& list) {
    return withGroup(name, KvDb::kForWrite, [&](KvDbGroup& g) {
        return putEach(g, list,
                       [](KvDbGroup& grp, KvDbObjectId id, uint32_t) { return grp.append(id); });
    });
}

Korv::ErrorStatus Bx_Grp::prepend(const Bx_Str& name, KvDbObjectId id) {
    return withGroup(name, KvDb::kForWrite, [&](KvDbGroup& g) { return g.prepend(id); });
}

Korv::ErrorStatus Bx_Grp::prepend(const Bx_Str& name, const kds_name entity) {
    KvDbObjectId id;
    if (ErrorStatus es = kvdbGetObjectId(id, entity))
        return es;
    return prepend(name, id);
}

Korv::ErrorStatus Bx_Grp::prepend(const Bx_Str& name, const Bx_SelectionBx_GdlistVirtual& list) {
    return withGroup(name, KvDb::kForWrite, [&](KvDbGroup& g) {
        return putEach(g, list,
                       [](KvDbGroup& grp, KvDbObjectId id, uint32_t) { return grp.prepend(id); });
    });
}

Korv::ErrorStatus Bx_Grp::insert(const Bx_Str& name, KvDbObjectId id, unsigned long index) {
    uint32_t pos = 0;
    if (ErrorStatus es = positionOf(index, pos))
        return es;
    return withGroup(name, KvDb::kForWrite, [&](KvDbGroup& g) { return g.insertAt(pos, id); });
}

Korv::ErrorStatus Bx_Grp::insert(const Bx_Str& name, const kds_name entity, unsigned long index) {
    KvDbObjectId id;
    if (ErrorStatus es = kvdbGetObjectId(id, entity))
        return es;
    return insert(name, id, index);
}

Korv::ErrorStatus Bx_Grp::insert(const Bx_Str& name, const Bx_SelectionBx_GdlistVirtual& list,
                                 unsigned long index) {
    uint32_t pos = 0;
    if (ErrorStatus es = positionOf(index, pos))
        return es;
    return withGroup(name, KvDb::kForWrite, [&](KvDbGroup& g) {
        return putEach(g, list, [pos](KvDbGroup& grp, KvDbObjectId id, uint32_t k) {
            return grp.insertAt(pos + k, id);
        });
    });
}

Korv::ErrorStatus Bx_Grp::removeMember(const Bx_Str& name, KvDbObjectId id) {
    return withGroup(name, KvDb::kForWrite, [&](KvDbGroup& g) { return g.remove(id); });
}

Korv::ErrorStatus Bx_Grp::removeMember(const Bx_Str& name, const kds_name entity) {
    KvDbObjectId id;
    if (ErrorStatus es = kvdbGetObjectId(id, entity))
        return es;
    return removeMember(name, id);
}

Korv::ErrorStatus Bx_Grp::removeMember(const Bx_Str& name,
                                       const Bx_SelectionBx_GdlistVirtual& list) {
    return withGroup(name, KvDb::kForWrite, [&](KvDbGroup& g) {
        return putEach(g, list,
                       [](KvDbGroup& grp, KvDbObjectId id, uint32_t) { return grp.remove(id); });
    });
}

Korv::ErrorStatus Bx_Grp::index(const Bx_Str& name, KvDbObjectId id, unsigned long& index) {
    return withGroup(name, KvDb::kForRead, [&](KvDbGroup& g) {
        uint32_t pos = 0;
        ErrorStatus es = g.getIndex(id, pos);
        if (es == Korv::eOk)
            index = pos;
        return es;
    });
}

Korv::ErrorStatus Bx_Grp::index(const Bx_Str& name, const kds_name entity, unsigned long& index) {
    KvDbObjectId id;
    if (ErrorStatus es = kvdbGetObjectId(id, entity))
        return es;
    return Bx_Grp::index(name, id, index);
}

Korv::ErrorStatus Bx_Grp::replace(const Bx_Str& name, KvDbObjectId oldId, KvDbObjectId newId) {
    return withGroup(name, KvDb::kForWrite, [&](KvDbGroup& g) {
        uint32_t pos = 0;
        if (ErrorStatus es = g.getIndex(oldId, pos))
            return es;
        if (ErrorStatus es = g.remove(oldId))
            return es;
        ErrorStatus es = g.insertAt(pos, newId);
        if (es != Korv::eOk)
            g.insertAt(pos, oldId);
        return es;
    });
}

Korv::ErrorStatus Bx_Grp::replace(const Bx_Str& name, const kds_name oldEntity,
                                  const kds_name newEntity) {
    // An old name that names nothing leaves the null id, which no group holds.
    KvDbObjectId oldId;
    kvdbGetObjectId(oldId, oldEntity);
    KvDbObjectId newId;
    if (ErrorStatus es = kvdbGetObjectId(newId, newEntity))
        return es;
    return replace(name, oldId, newId);
}

Korv::ErrorStatus Bx_Grp::replace(const Bx_Str& name, KvDbObjectId oldId,
                                  const Bx_SelectionBx_GdlistVirtual& list) {
    return withGroup(name, KvDb::kForWrite, [&](KvDbGroup& g) {
        uint32_t pos = 0;
        if (ErrorStatus es = g.getIndex(oldId, pos))
            return es;
        if (ErrorStatus es = g.remove(oldId))
            return es;
        uint32_t placed = 0;
        ErrorStatus es = putEach(
            g, list,
            [pos](KvDbGroup& grp, KvDbObjectId id, uint32_t k) {
                return grp.insertAt(pos + k, id);
            },
            &placed);
        if (es != Korv::eOk && placed == 0)
            g.insertAt(pos, oldId);
        return es;
    });
}

Korv::ErrorStatus Bx_Grp::replace(const Bx_Str& name, const kds_name oldEntity,
                                  const Bx_SelectionBx_GdlistVirtual& list) {
    KvDbObjectId oldId;
    if (ErrorStatus es = kvdbGetObjectId(oldId, oldEntity))
        return es;
    return replace(name, oldId, list);
}

// Properties.

Korv::ErrorStatus Bx_Grp::setColor(const Bx_Str& name, const KvCmColor& color) {
    return withGroup(name, KvDb::kForWrite, [&](KvDbGroup& g) { return g.setColor(color); });
}

Korv::ErrorStatus Bx_Grp::setColor(const Bx_Str& name, unsigned short colorIndex) {
    return withGroup(name, KvDb::kForWrite,
                     [&](KvDbGroup& g) { return g.setColorIndex(colorIndex); });
}

Korv::ErrorStatus Bx_Grp::setLayer(const Bx_Str& name, const char* layer) {
    return withGroup(name, KvDb::kForWrite, [&](KvDbGroup& g) { return g.setLayer(layer); });
}

Korv::ErrorStatus Bx_Grp::setLayer(const Bx_Str& name, KvDbObjectId layer) {
    return withGroup(name, KvDb::kForWrite, [&](KvDbGroup& g) { return g.setLayer(layer); });
}

Korv::ErrorStatus Bx_Grp::setLinetype(const Bx_Str& name, const char* linetype) {
    return withGroup(name, KvDb::kForWrite, [&](KvDbGroup& g) { return g.setLinetype(linetype); });
}

Korv::ErrorStatus Bx_Grp::setLinetype(const Bx_Str& name, KvDbObjectId linetype) {
    return withGroup(name, KvDb::kForWrite, [&](KvDbGroup& g) { return g.setLinetype(linetype); });
}

Korv::ErrorStatus Bx_Grp::setLinetypeScale(const Bx_Str& name, double scale) {
    return withGroup(name, KvDb::kForWrite,
                     [&](KvDbGroup& g) { return g.setLinetypeScale(scale); });
}

Korv::ErrorStatus Bx_Grp::setVisibility(const Bx_Str& name, KvDb::Visibility visibility) {
    return withGroup(name, KvDb::kForWrite,
                     [&](KvDbGroup& g) { return g.setVisibility(visibility); });
}

Korv::ErrorStatus Bx_Grp::setHighlight(const Bx_Str& name, int on) {
    return withGroup(name, KvDb::kForWrite, [&](KvDbGroup& g) { return g.setHighlight(on != 0); });
}

Korv::ErrorStatus Bx_Grp::reverse(const Bx_Str& name) {
    return withGroup(name, KvDb::kForWrite, [](KvDbGroup& g) { return g.reverse(); });
}

Korv::ErrorStatus Bx_Grp::clear(const Bx_Str& name) {
    return withGroup(name, KvDb::kForWrite, [](KvDbGroup& g) { return g.clear(); });
}

Korv::ErrorStatus Bx_Grp::nbrEntities(const Bx_Str& name, int& n) {
    return withGroup(name, KvDb::kForRead, [&](KvDbGroup& g) {
        n = static_cast<int>(g.numEntities());
        return Korv::eOk;
    });
}
