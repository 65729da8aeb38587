// Groups: ordered sets of entities with properties set on all members.
#include "db_internal.h"

#include <algorithm>

KVDB_DEFINE_CONCRETE(KvDbGroup, KvDbObject, "GROUP")

KvDbGroup::KvDbGroup() = default;

KvDbGroup::KvDbGroup(const char* description, bool selectable)
    : mDescription(description ? description : ""), mSelectable(selectable) {}

const char* KvDbGroup::description() const {
    assertReadEnabled();
    return mDescription.c_str();
}

Korv::ErrorStatus KvDbGroup::setDescription(const char* description) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    mDescription = description ? description : "";
    return Korv::eOk;
}

KVDB_GET(KvDbGroup, bool, isSelectable, mSelectable)
KVDB_SET(KvDbGroup, bool, setSelectable, mSelectable)

std::vector<KvDbObjectId> KvDbGroup::live() const {
    std::vector<KvDbObjectId> out;
    for (KvDbObjectId id : mMembers) {
        KvDbObject* o = KvDbAccess::object(id);
        if (o && !KvDbAccess::erased(o))
            out.push_back(id);
    }
    return out;
}

Korv::ErrorStatus KvDbGroup::checkNew(KvDbObjectId id) const {
    if (!database())
        return Korv::eNotInDatabase;
    if (id.isNull())
        return Korv::eNullObjectId;
    KvDbObject* o = KvDbAccess::object(id);
    if (!o)
        return Korv::eUnknownHandle;
    if (o->database() != database())
        return Korv::eWrongDatabase;
    if (!KvDbEntity::cast(o))
        return Korv::eNotAnEntity;
    if (KvDbAccess::erased(o))
        return Korv::eWasErased;
    if (has(id))
        return Korv::eAlreadyInGroup;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbGroup::append(KvDbObjectId id) {
    return insertAt(numEntities(), id);
}

Korv::ErrorStatus KvDbGroup::prepend(KvDbObjectId id) {
    return insertAt(0, id);
}

Korv::ErrorStatus KvDbGroup::insertAt(uint32_t index, KvDbObjectId id) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    if (Korv::ErrorStatus es = checkNew(id))
        return es;
    std::vector<KvDbObjectId> members = live();
    if (index > members.size())
        return Korv::eInvalidIndex;
    members.insert(members.begin() + index, id);
    mMembers = std::move(members);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbGroup::remove(KvDbObjectId id) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    std::vector<KvDbObjectId> members = live();
    auto it = std::find(members.begin(), members.end(), id);
    if (id.isNull() || it == members.end())
        return Korv::eNotInGroup;
    members.erase(it);
    mMembers = std::move(members);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbGroup::getIndex(KvDbObjectId id, uint32_t& index) const {
    assertReadEnabled();
    std::vector<KvDbObjectId> members = live();
    auto it = std::find(members.begin(), members.end(), id);
    if (id.isNull() || it == members.end())
        return Korv::eNotInGroup;
    index = static_cast<uint32_t>(it - members.begin());
    return Korv::eOk;
}

bool KvDbGroup::has(KvDbObjectId id) const {
    uint32_t index;
    return getIndex(id, index) == Korv::eOk;
}

Korv::ErrorStatus KvDbGroup::reverse() {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    mMembers = live();
    std::reverse(mMembers.begin(), mMembers.end());
    return Korv::eOk;
}

Korv::ErrorStatus KvDbGroup::clear() {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    mMembers.clear();
    return Korv::eOk;
}

uint32_t KvDbGroup::numEntities() const {
    assertReadEnabled();
    return static_cast<uint32_t>(live().size());
}

uint32_t KvDbGroup::allEntityIds(KvDbObjectIdArray& ids) const {
    assertReadEnabled();
    ids.removeAll();
    for (KvDbObjectId id : live())
        ids.append(id);
    return static_cast<uint32_t>(ids.length());
}

KvDbGroupIterator* KvDbGroup::newIterator() const {
    assertReadEnabled();
    return new KvDbGroupIterator(live());
}

Korv::ErrorStatus
KvDbGroup::forEachMember(const std::function<Korv::ErrorStatus(KvDbEntity*)>& change) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    for (KvDbObjectId id : live()) {
        KvDbEntity* ent = nullptr;
        if (Korv::ErrorStatus es = kvdbOpenObject(ent, id, KvDb::kForWrite))
            return es;
        Korv::ErrorStatus es = change(ent);
        ent->close();
        if (es != Korv::eOk)
            return es;
    }
    return Korv::eOk;
}

Korv::ErrorStatus KvDbGroup::setColor(const KvCmColor& color) {
    return setColorIndex(color.colorIndex());
}

Korv::ErrorStatus KvDbGroup::setColorIndex(uint16_t color) {
    return forEachMember([&](KvDbEntity* e) { return e->setColorIndex(color); });
}

Korv::ErrorStatus KvDbGroup::setLayer(const char* layer) {
    return forEachMember([&](KvDbEntity* e) { return e->setLayer(layer); });
}

Korv::ErrorStatus KvDbGroup::setLayer(KvDbObjectId layer) {
    return forEachMember([&](KvDbEntity* e) { return e->setLayer(layer); });
}

Korv::ErrorStatus KvDbGroup::setLinetype(const char* linetype) {
    return forEachMember([&](KvDbEntity* e) { return e->setLinetype(linetype); });
}

Korv::ErrorStatus KvDbGroup::setLinetype(KvDbObjectId linetype) {
    return forEachMember([&](KvDbEntity* e) { return e->setLinetype(linetype); });
}

Korv::ErrorStatus KvDbGroup::setLinetypeScale(double scale) {
    return forEachMember([&](KvDbEntity* e) { return e->setLinetypeScale(scale); });
}

Korv::ErrorStatus KvDbGroup::setVisibility(KvDb::Visibility visibility) {
    return forEachMember([&](KvDbEntity* e) { return e->setVisibility(visibility); });
}

Korv::ErrorStatus KvDbGroup::setHighlight(bool on) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    for (KvDbObjectId id : live()) {
        kds_name name;
        if (kvdbGetKdsName(name, id) == Korv::eOk)
            kds_redraw(name, on ? 3 : 4);
    }
    return Korv::eOk;
}

void KvDbGroup::dataList(KvDbDataList& out) const {
    KvDbObject::dataList(out);
    out.text(300, mDescription);
    out.i16(70, 0);
    out.i16(71, mSelectable ? 1 : 0);
    for (KvDbObjectId id : live())
        out.name(340, id);
}

KvDbObjectId KvDbGroupIterator::objectId() const {
    return done() ? KvDbObjectId() : mIds[mPos];
}

Korv::ErrorStatus KvDbGroupIterator::getObject(KvDbObject*& obj, KvDb::OpenMode mode) const {
    obj = nullptr;
    if (done())
        return Korv::eInvalidIndex;
    return kvdbOpenObject(obj, mIds[mPos], mode);
}

bool KvDbGroupIterator::next() {
    if (!done())
        ++mPos;
    return !done();
}
