// Named groups of the current drawing, by name: every operation opens the group dictionary, finds
// the group, does one thing and closes everything again. Members are given as object ids, entity
// names or selection lists. Statuses are the host's (eOk for success) and are handed through.
#pragma once

#include "bx_selection.h"
#include "bx_string.h"
#include "bx_typed_lists.h"

#include "kds.h"
#include "korv.h"
#include "kvcmcolor.h"
#include "kvdbid.h"

class Bx_Grp {
public:
    Bx_Grp() = delete;

    // The dictionary.

    static Korv::ErrorStatus nbrGroups(int& n);
    // 1 when a group has the name; 0 also when the dictionary cannot be opened.
    static int exists(const Bx_Str& name);
    // Takes the entry out of the dictionary.
    static Korv::ErrorStatus remove(const Bx_Str& name);
    // Takes out every entry whose name begins with prefix, ignoring case; eInvalidInput for an
    // empty prefix.
    static Korv::ErrorStatus clearDictionary(const Bx_Str& prefix);
    // Names matching the host's wildcard pattern, in dictionary order.
    static Bx_StrBx_GdlistNonvirtual wcmatch(const Bx_Str& pattern, Korv::ErrorStatus& st);
    // Names of the groups holding the object, in dictionary order; those found before a group
    // that cannot be opened.
    static Bx_StrBx_GdlistNonvirtual groups(KvDbObjectId id, Korv::ErrorStatus& st);
    static Bx_StrBx_GdlistNonvirtual groups(const kds_name entity, Korv::ErrorStatus& st);
    // The name the group object is filed under; "" on failure.
    static Bx_Str name(KvDbObjectId id, Korv::ErrorStatus& st);
    static Bx_Str name(const kds_name entity, Korv::ErrorStatus& st);
    // 1 to 28 bytes, each a letter, a digit, "$", "_", "-" or a double-byte character; else 0.
    static int validName(const Bx_Str& name);
    // The first of prefix001, prefix002, ... (at least three digits) that no group has; "" for
    // an empty prefix. out stays as it was when the dictionary cannot be opened.
    static Korv::ErrorStatus nextName(const Bx_Str& prefix, Bx_Str& out);

    // Creating. eInvalidInput for an empty name, eDuplicateKey for a name in use (that group
    // unchanged); the forms with members add them when the group was made.

    static Korv::ErrorStatus create(const Bx_Str& name, const Bx_Str& description, int selectable);
    static Korv::ErrorStatus create(const Bx_Str& name, const Bx_Str& description, int selectable,
                                    KvDbObjectId id);
    static Korv::ErrorStatus create(const Bx_Str& name, const Bx_Str& description, int selectable,
                                    const kds_name entity);
    static Korv::ErrorStatus create(const Bx_Str& name, const Bx_Str& description, int selectable,
                                    const Bx_SelectionBx_GdlistVirtual& list);
    // Not offered: eNotImplementedYet, nothing changes.
    static Korv::ErrorStatus rename(const Bx_Str& name, const Bx_Str& newName);

    // Members. Entity names are converted to ids first; a failed conversion is returned. The
    // list forms take the elements in list order and stop at the first that cannot be converted
    // or that the group refuses, returning its status; the members put in before it stay.
    // A list prepended ends up reversed at the front; a list inserted keeps its order from index.

    static Korv::ErrorStatus append(const Bx_Str& name, KvDbObjectId id);
    static Korv::ErrorStatus append(const Bx_Str& name, const kds_name entity);
    static Korv::ErrorStatus append(const Bx_Str& name, const Bx_SelectionBx_GdlistVirtual& list);
    static Korv::ErrorStatus prepend(const Bx_Str& name, KvDbObjectId id);
    static Korv::ErrorStatus prepend(const Bx_Str& name, const kds_name entity);
    static Korv::ErrorStatus prepend(const Bx_Str& name, const Bx_SelectionBx_GdlistVirtual& list);
    static Korv::ErrorStatus insert(const Bx_Str& name, KvDbObjectId id, unsigned long index);
    static Korv::ErrorStatus insert(const Bx_Str& name, const kds_name entity, unsigned long index);
    static Korv::ErrorStatus insert(const Bx_Str& name, const Bx_SelectionBx_GdlistVirtual& list,
                                    unsigned long index);
    static Korv::ErrorStatus removeMember(const Bx_Str& name, KvDbObjectId id);
    static Korv::ErrorStatus removeMember(const Bx_Str& name, const kds_name entity);
    static Korv::ErrorStatus removeMember(const Bx_Str& name,
                                          const Bx_SelectionBx_GdlistVirtual& list);
    static Korv::ErrorStatus index(const Bx_Str& name, KvDbObjectId id, unsigned long& index);
    static Korv::ErrorStatus index(const Bx_Str& name, const kds_name entity, unsigned long& index);
    // The new member takes the old one's place. When nothing can take it, the old member is put
    // back and the refusal returned. With entity names, a failed conversion of the new name is
    // returned; an old name that converts to nothing is not found in the group.
    static Korv::ErrorStatus replace(const Bx_Str& name, KvDbObjectId oldId, KvDbObjectId newId);
    static Korv::ErrorStatus replace(const Bx_Str& name, const kds_name oldEntity,
                                     const kds_name newEntity);
    static Korv::ErrorStatus replace(const Bx_Str& name, KvDbObjectId oldId,
                                     const Bx_SelectionBx_GdlistVirtual& list);
    static Korv::ErrorStatus replace(const Bx_Str& name, const kds_name oldEntity,
                                     const Bx_SelectionBx_GdlistVirtual& list);

    // Properties set on every member by the group.

    static Korv::ErrorStatus setColor(const Bx_Str& name, const KvCmColor& color);
    static Korv::ErrorStatus setColor(const Bx_Str& name, unsigned short colorIndex);
    static Korv::ErrorStatus setLayer(const Bx_Str& name, const char* layer);
    static Korv::ErrorStatus setLayer(const Bx_Str& name, KvDbObjectId layer);
    static Korv::ErrorStatus setLinetype(const Bx_Str& name, const char* linetype);
    static Korv::ErrorStatus setLinetype(const Bx_Str& name, KvDbObjectId linetype);
    static Korv::ErrorStatus setLinetypeScale(const Bx_Str& name, double scale);
    static Korv::ErrorStatus setVisibility(const Bx_Str& name, KvDb::Visibility visibility);
    static Korv::ErrorStatus setHighlight(const Bx_Str& name, int on);
    static Korv::ErrorStatus reverse(const Bx_Str& name);
    static Korv::ErrorStatus clear(const Bx_Str& name);
    static Korv::ErrorStatus nbrEntities(const Bx_Str& name, int& n);
};
