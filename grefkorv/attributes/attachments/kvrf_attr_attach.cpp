/*
 * Files and clones one attachment, an attribute reference with an association type for each event.
 * Filing and cloning both ask the associativity which type applies to the filer or event, and act
 * on the answer. writesTo and dwgOutFields decide through the same two helpers, so a count made
 * with the first agrees with what the second writes. Cloning goes through the host, and the
 * clone's held mark and use count are then set through the attribute protocol, inside a
 * transaction on the clone's drawing.
 */
#include "kvrf_attr_attach.h"

#include "kvdb.h"
#include "kvgref_opened.h"
#include "kvrf_att_holder.h"
#include "kvrf_att_protocol.h"

namespace {

bool isWrittenType(int type) {
    return type == KvRfAssociativity::kAssoc0 || type == KvRfAssociativity::kAssocTravel ||
           type == KvRfAssociativity::kAssocDefault || type == KvRfAssociativity::kAssocDrop;
}

} // namespace

AttrAttach::AttrAttach() : mAssoc(KvRfAssociativity::kAssocTravel) {}

// deferAssoc can be called before mAssoc is built because it is not virtual here and reads no
// member.
AttrAttach::AttrAttach(const DbRef& attribute)
    : mAttribute(attribute), mAssoc(deferAssoc(nullptr)) {}

AttrAttach& AttrAttach::operator=(const DbRef& attribute) {
    mAttribute = attribute;
    return *this;
}

KvMe::Status AttrAttach::setAssoc(KvRfAssociativity::AssocEvents event,
                                  KvRfAssociativity::AssocTypes type) {
    mAssoc.setAssocType(event, type);
    return KvMe::eOk;
}

KvMe::Status AttrAttach::getAssoc(KvRfAssociativity::AssocEvents event,
                                  KvRfAssociativity::AssocTypes& type) const {
    type = mAssoc.getAssocType(event);
    return KvMe::eOk;
}

KvMe::Status AttrAttach::setAssoc(const KvRfAssociativity& assoc) {
    mAssoc = &assoc;
    return KvMe::eOk;
}

KvMe::Status AttrAttach::getAssoc(KvRfAssociativity& assoc) const {
    assoc = &mAssoc;
    return KvMe::eOk;
}

KvRfAssociativity::AssocTypes AttrAttach::deferAssoc(KvDbDwgFiler*) const {
    return KvRfAssociativity::kAssocDefault;
}

bool AttrAttach::operator==(const AttrAttach& other) const {
    return mAttribute.isEqualTo(other.mAttribute) && mAssoc == other.mAssoc;
}

namespace {

// Turns kAssocFileDefault into kAssocDefault, which isWrittenType accepts. The result only decides
// whether to write: the associativity itself is filed with its own types.
KvRfAssociativity::AssocTypes filedType(const KvRfAssociativity& assoc, KvDbDwgFiler* filer) {
    KvRfAssociativity::AssocTypes type = assoc.getAssocType(filer);
    return type == KvRfAssociativity::kAssocFileDefault ? KvRfAssociativity::kAssocDefault : type;
}

} // namespace

bool AttrAttach::writesTo(KvDbDwgFiler* filer) const {
    return filer && !mAttribute.isInvalid() && isWrittenType(filedType(mAssoc, filer));
}

Korv::ErrorStatus AttrAttach::dwgOutFields(KvDbDwgFiler* filer) const {
    // An invalid reference answers eOk, whereas a valid one of an unwritten type gets
    // eNotApplicable from controlDwgOut; a caller can tell the two apart.
    if (mAttribute.isInvalid())
        return Korv::eOk;
    return controlDwgOut(filedType(mAssoc, filer), &mAssoc, mAttribute, filer);
}

Korv::ErrorStatus AttrAttach::dwgInFields(KvDbDwgFiler* filer) {
    if (!filer)
        return Korv::eNullObjectPointer;
    // A reference that does not read does not end the reading, since the types filed behind it
    // would otherwise be left for the next reader.
    if (mAttribute.dwgInFields(filer, 0) != Korv::eOk)
        mAttribute = DbRef();
    return mAssoc.dwgInFields(filer);
}

KvMe::Status AttrAttach::makeClone(KvDbObject*&, KvDbIdMapping&, KvDbDatabase*, KvDbDatabase*,
                                   int) {
    return KvMe::eOk;
}

Korv::ErrorStatus AttrAttach::readAttrAttachDxf(AttrAttach&, KvDbDxfFiler*) {
    return Korv::eOk;
}

Korv::ErrorStatus AttrAttach::writeAttrAttachDxf(const AttrAttach&, KvDbDxfFiler*) const {
    return Korv::eOk;
}

KvMe::Status AttrAttach::cloneAttribute(KvDbObject*& clone, KvDbIdMapping& mapping, KvDbDatabase*,
                                        KvDbDatabase*, int, int& remove,
                                        KvRfAssociativity::AssocEvents event, int) const {
    clone = nullptr;
    // The attribute and the protocol's calls on it go through its drawing's transaction.
    KvRfDbBracket sourceBracket(mAttribute.objectId().database());
    const KvDbObject* attribute = mAttribute.object();
    if (!attribute)
        return KvMe::eFailure;
    KvRfORVOAPIAttXProtocol* protocol = KvRfAttProtocolCache::get(*attribute);
    const KvRfAssociativity::AssocTypes type = mAssoc.getAssocType(event);
    // remove is set here and never reset, so the caller must pass it in as 0 to learn anything
    // from it.
    if (type == KvRfAssociativity::kAssocDrop)
        remove = 1;

    Korv::ErrorStatus es = Korv::eOk;
    DbRef holder;
    // Within one drawing the clone is used by the cloned attachments alone: this one, and each
    // later one whose attribute was cloned already.
    bool inDrawing = false;
    DbRef cloned;
    // When one of these conditions fails, or the event is none of those below, nothing is cloned
    // and the answer is still eOk with a null clone.
    if (!mAttribute.isInvalid() && protocol && type == KvRfAssociativity::kAssocTravel &&
        protocol->isHeld(mAttribute)) {
        if (event == KvRfAssociativity::kCopy || event == KvRfAssociativity::kInternalPush) {
            inDrawing = true;
            // Looks up an earlier clone of this attribute before deepClone adds to the mapping. It
            // is used further down only when deepClone gives no new clone.
            KvDbIdPair pair(mAttribute.objectId(), KvDbObjectId(), false);
            if (mapping.compute(pair) && pair.isCloned() && !pair.value().isNull())
                cloned = DbRef(pair.value());
            KvRfORVOAPIAttHolder* owner = nullptr;
            if (KvRfORVOAPIAttHolder::getActiveHolder(holder) == KvMe::eOk) {
                KvGrefOpened<KvRfORVOAPIAttHolder> opened(holder.objectId(), KvDb::kForWrite,
                                                          false);
                owner = opened.get();
                es = owner ? attribute->deepClone(owner, clone, mapping, false)
                           : Korv::eNullObjectPointer;
                // The holder takes the new clone into its held attributes while it is still open
                // for write. A null clone with eOk means the attribute was not cloned this time,
                // and nothing is added.
                if (es == Korv::eOk && clone)
                    owner->addHeld(DbRef(clone->objectId()));
            } else {
                es = Korv::eNullObjectPointer;
            }
        } else if (event == KvRfAssociativity::kExternalPull) {
            KvGrefOpened<KvDbObject> owner(attribute->ownerId(), KvDb::kForRead, false);
            es = attribute->wblockClone(owner.get(), clone, mapping, false);
        }
    }
    if (es != Korv::eOk) {
        // A failed clone call may still have handed out an open object; it is closed, and the
        // caller gets null together with eFailure.
        if (clone)
            clone->close();
        clone = nullptr;
        return KvMe::eFailure;
    }
    if (clone) {
        // The id and the drawing are taken now because the clone is not touched again once closed.
        const DbRef cloneRef(clone->objectId());
        KvDbDatabase* cloneDb = clone->database();
        // Closed first: the protocol reaches the clone through its drawing's transaction.
        clone->close();
        // An external pull can put the clone in another drawing, which needs its own transaction.
        // Within the source's drawing the bracket finds one active and starts none.
        KvRfDbBracket cloneBracket(cloneDb);
        protocol->setHeld(cloneRef);
        // In one drawing the count starts at 1 for this attachment, and each later attachment to
        // the same source adds one below: with a source count of 5 and two cloned attachments, the
        // clone gets 1, then 2. A pull into another drawing takes the 5 as it is. The source is
        // read here, so sourceBracket must still be alive.
        protocol->setRefCount(cloneRef, inDrawing ? 1 : protocol->refCount(mAttribute));
    } else if (!cloned.isNull()) {
        KvRfDbBracket cloneBracket(cloned.objectId().database());
        protocol->incRef(cloned);
    }
    return KvMe::eOk;
}

Korv::ErrorStatus controlDwgOut(KvRfAssociativity::AssocTypes type, const KvRfAssociativity* assoc,
                                DbRef attribute, KvDbDwgFiler* filer) {
    if (!isWrittenType(type))
        return Korv::eNotApplicable;
    return dwgOutAttrAttach(assoc, attribute, filer);
}

Korv::ErrorStatus dwgOutAttrAttach(const KvRfAssociativity* assoc, DbRef attribute,
                                   KvDbDwgFiler* filer) {
    if (!filer || !assoc)
        return Korv::eNullObjectPointer;
    // Reference first, then associativity: AttrAttach::dwgInFields reads them in this order. A
    // change to what is written also touches kItemsPerAttachment in the array's reader.
    attribute.dwgOutFields(filer, 0);
    return assoc->dwgOutFields(filer);
}
