// One attachment: an API attribute object and its associativity.
#pragma once

#include "korv.h"
#include "kvmedbref.h"
#include "kvmestatus.h"
#include "kvrf_associativity.h"

class KvDbDatabase;
class KvDbDwgFiler;
class KvDbDxfFiler;
class KvDbIdMapping;
class KvDbObject;

class AttrAttach {
public:
    // A null reference, type 1 for every event.
    AttrAttach();
    // The reference, the default type (deferAssoc, 2) for every event.
    explicit AttrAttach(const DbRef& attribute);
    virtual ~AttrAttach() = default;
    AttrAttach(const AttrAttach&) = default;
    AttrAttach& operator=(const AttrAttach&) = default;
    // Replaces the reference only.
    AttrAttach& operator=(const DbRef& attribute);

    const DbRef& getAttribute() const { return mAttribute; }
    void setAttribute(const DbRef& attribute) { mAttribute = attribute; }

    KvMe::Status setAssoc(KvRfAssociativity::AssocEvents event, KvRfAssociativity::AssocTypes type);
    // Through getAssocType(event): event 1 answers a stored 2 as 1.
    KvMe::Status getAssoc(KvRfAssociativity::AssocEvents event,
                          KvRfAssociativity::AssocTypes& type) const;
    KvMe::Status setAssoc(const KvRfAssociativity& assoc);
    KvMe::Status getAssoc(KvRfAssociativity& assoc) const;
    const KvRfAssociativity& associativity() const { return mAssoc; }
    // The default type of a new attachment: 2 whatever the filer.
    KvRfAssociativity::AssocTypes deferAssoc(KvDbDwgFiler* filer = nullptr) const;

    // References equal and all four types equal.
    bool operator==(const AttrAttach& other) const;
    bool operator!=(const AttrAttach& other) const { return !(*this == other); }
    // References equal.
    bool operator==(const DbRef& attribute) const { return mAttribute.isEqualTo(attribute); }

    // Whether dwgOutFields writes anything with this filer: a valid reference whose type for the
    // filer's event (6 counting as 2) is 0, 1, 2 or 4. Array writers count only these.
    bool writesTo(KvDbDwgFiler* filer) const;
    // A valid reference of such a type writes the reference (soft pointer) and the
    // associativity: the filer's status. An invalid reference writes nothing and answers 0;
    // types 3, 5 and any other write nothing and answer eNotApplicable (2).
    virtual Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const;
    // The reference (left null when it does not read), then the associativity, whose status is
    // the answer.
    virtual Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer);
    // Does nothing: 0.
    virtual KvMe::Status makeClone(KvDbObject*& clone, KvDbIdMapping& mapping, KvDbDatabase* db,
                                   KvDbDatabase* otherDb, int flag);

    // Attachments have no DXF form: nothing is done, 0.
    Korv::ErrorStatus readAttrAttachDxf(AttrAttach& attach, KvDbDxfFiler* filer);
    Korv::ErrorStatus writeAttrAttachDxf(const AttrAttach& attach, KvDbDxfFiler* filer) const;

    // Clones the attached attribute for a clone of its carrier, by the type for the event:
    // remove = 1 exactly for type 4; a held attribute of type 1 is deep-cloned into the current
    // drawing's holder for events 0 and 3, block-write cloned for event 1. The clone (closed)
    // is marked held and takes the source's use count. eFailure (1000) when the attribute does
    // not open or the host's clone fails.
    KvMe::Status cloneAttribute(KvDbObject*& clone, KvDbIdMapping& mapping, KvDbDatabase* db,
                                KvDbDatabase* otherDb, int flag, int& remove,
                                KvRfAssociativity::AssocEvents event, int unused) const;

private:
    DbRef mAttribute;
    KvRfAssociativity mAssoc;
};

// What AttrAttach::dwgOutFields writes for a valid reference: types 0, 1, 2 and 4 write the
// reference and the associativity (dwgOutAttrAttach) and answer the filer's status; any other
// writes nothing and answers eNotApplicable (2).
Korv::ErrorStatus controlDwgOut(KvRfAssociativity::AssocTypes type, const KvRfAssociativity* assoc,
                                DbRef attribute, KvDbDwgFiler* filer);
Korv::ErrorStatus dwgOutAttrAttach(const KvRfAssociativity* assoc, DbRef attribute,
                                   KvDbDwgFiler* filer);
