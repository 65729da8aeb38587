// Groups: named, ordered sets of entities, filed in the drawing's group dictionary.
#pragma once

#include "kvcmcolor.h"
#include "kvdbent.h"

#include <functional>
#include <string>
#include <vector>

class KvDbGroupIterator;

// Members are entities of the group's drawing, each at most once, in the group's order.
// Members that are erased or gone count as absent (a change drops them for good). A group takes
// members only once it is in a drawing (eNotInDatabase before) and only while open for write.
// Refusals: eNullObjectId for the null id, eUnknownHandle for an id that names nothing,
// eWrongDatabase for an object of another drawing, eNotAnEntity for an object that is not an
// entity, eWasErased for an erased entity, eAlreadyInGroup for a member, eNotInGroup for one
// that is not, eInvalidIndex for a position past the end.
class KvDbGroup : public KvDbObject {
public:
    KVDB_DECLARE_MEMBERS(KvDbGroup);
    KvDbGroup();
    explicit KvDbGroup(const char* description, bool selectable = true);

    const char* description() const;
    Korv::ErrorStatus setDescription(const char* description);
    bool isSelectable() const;
    Korv::ErrorStatus setSelectable(bool selectable);

    Korv::ErrorStatus append(KvDbObjectId id);
    Korv::ErrorStatus prepend(KvDbObjectId id);
    // Index 0 puts it first; numEntities() appends.
    Korv::ErrorStatus insertAt(uint32_t index, KvDbObjectId id);
    Korv::ErrorStatus remove(KvDbObjectId id);
    Korv::ErrorStatus getIndex(KvDbObjectId id, uint32_t& index) const;
    bool has(KvDbObjectId id) const;
    Korv::ErrorStatus reverse();
    Korv::ErrorStatus clear();
    uint32_t numEntities() const;
    // The members in order; gives their number.
    uint32_t allEntityIds(KvDbObjectIdArray& ids) const;
    // Walks the members as they are now. The caller deletes it.
    KvDbGroupIterator* newIterator() const;

    // Properties set on every member: each member is opened for write in turn, changed and
    // closed. The group must be open for write; the first member that refuses (open elsewhere,
    // an unknown layer or linetype, a colour out of range) ends the walk with its status, the
    // members before it keep the change.
    Korv::ErrorStatus setColor(const KvCmColor& color);
    Korv::ErrorStatus setColorIndex(uint16_t color);
    Korv::ErrorStatus setLayer(const char* layer);
    Korv::ErrorStatus setLayer(KvDbObjectId layer);
    Korv::ErrorStatus setLinetype(const char* linetype);
    Korv::ErrorStatus setLinetype(KvDbObjectId linetype);
    Korv::ErrorStatus setLinetypeScale(double scale);
    Korv::ErrorStatus setVisibility(KvDb::Visibility visibility);
    // Highlights the members on screen, or takes the highlight off (recorded as redraws in
    // modes 3 and 4, korvsim::displayEvents).
    Korv::ErrorStatus setHighlight(bool on);

    void dataList(KvDbDataList& out) const override;

private:
    std::vector<KvDbObjectId> live() const;
    // Refusal of a new member, or eOk.
    Korv::ErrorStatus checkNew(KvDbObjectId id) const;
    Korv::ErrorStatus forEachMember(const std::function<Korv::ErrorStatus(KvDbEntity*)>& change);
    std::string mDescription;
    bool mSelectable = true;
    std::vector<KvDbObjectId> mMembers;
};

class KvDbGroupIterator {
public:
    KvDbObjectId objectId() const;
    Korv::ErrorStatus getObject(KvDbObject*& obj, KvDb::OpenMode mode) const;
    bool done() const { return mPos >= mIds.size(); }
    // Gives false when it went past the last member.
    bool next();

private:
    friend class KvDbGroup;
    explicit KvDbGroupIterator(std::vector<KvDbObjectId> ids) : mIds(std::move(ids)) {}
    std::vector<KvDbObjectId> mIds;
    size_t mPos = 0;
};
