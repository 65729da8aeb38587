/*
 * Stores one association type per event in a four-element array and lets callers reach it by event
 * or by filer. The filer overloads first turn the filer into an event with getRelatedAssocEvent
 * and then use the event overloads, so the range rules live in one place. getCloneAssocEvent does
 * the same mapping for deep-clone contexts. Filing writes one byte per type, in event order.
 */
#include "kvrf_associativity.h"

#include "kvdbfiler.h"

#include <cstdint>

KvRfAssociativity::KvRfAssociativity(AssocTypes type) : mTypes{type, type, type, type} {}

KvRfAssociativity::AssocTypes KvRfAssociativity::getAssocType(AssocEvents event) const {
    switch (event) {
    case kCopy:
    case kExternalPush:
    case kInternalPush:
        return static_cast<AssocTypes>(mTypes[event]);
    case kExternalPull:
        // The default type is translated only in the answer: the array keeps 2, so comparison and
        // filing still see 2.
        return mTypes[event] == kAssocDefault ? kAssocTravel
                                              : static_cast<AssocTypes>(mTypes[event]);
    default:
        return kAssoc0;
    }
}

void KvRfAssociativity::setAssocType(AssocEvents event, AssocTypes type) {
    // The range test also keeps kNoEvent, which is 4, from writing past the four-element array.
    if (event >= kCopy && event <= kInternalPush)
        mTypes[event] = type;
}

KvRfAssociativity::AssocTypes KvRfAssociativity::getAssocType(KvDbDwgFiler* filer) const {
    return getAssocType(getRelatedAssocEvent(filer));
}

void KvRfAssociativity::setAssocType(KvDbDwgFiler* filer, AssocTypes type) {
    setAssocType(getRelatedAssocEvent(filer), type);
}

KvRfAssociativity& KvRfAssociativity::operator=(const KvRfAssociativity* other) {
    if (other)
        for (int i = 0; i < 4; ++i)
            mTypes[i] = other->mTypes[i];
    return *this;
}

bool KvRfAssociativity::operator==(const KvRfAssociativity& other) const {
    for (int i = 0; i < 4; ++i)
        if (mTypes[i] != other.mTypes[i])
            return false;
    return true;
}

Korv::ErrorStatus KvRfAssociativity::dwgOutFields(KvDbDwgFiler* filer) const {
    if (!filer)
        return Korv::eNullObjectPointer;
    for (int type : mTypes)
        filer->writeUInt8(static_cast<uint8_t>(type));
    return filer->filerStatus();
}

Korv::ErrorStatus KvRfAssociativity::dwgInFields(KvDbDwgFiler* filer) {
    if (!filer)
        return Korv::eNullObjectPointer;
    for (int& type : mTypes) {
        uint8_t low = 0;
        // A failed read leaves the type as it was, and the loop goes on to the filer's status.
        // Bits above the low byte survive: a type of 0x102 that reads 4 becomes 0x104.
        if (filer->readUInt8(&low) == Korv::eOk)
            type = static_cast<int>((static_cast<unsigned>(type) & ~0xFFu) | low);
    }
    return filer->filerStatus();
}

KvRfAssociativity::AssocEvents getRelatedAssocEvent(KvDbDwgFiler* filer) {
    if (!filer)
        return KvRfAssociativity::kNoEvent;
    // Only copying filers have an event. For a file filer the result is kNoEvent, so getAssocType
    // answers kAssoc0 and setAssocType changes nothing.
    switch (filer->filerType()) {
    case KvDb::kCopyFiler:
    case KvDb::kDeepCloneFiler:
        return KvRfAssociativity::kCopy;
    case KvDb::kWblockCloneFiler:
        return KvRfAssociativity::kExternalPull;
    default:
        return KvRfAssociativity::kNoEvent;
    }
}

// The two push events come only from here; getRelatedAssocEvent never gives them.
KvRfAssociativity::AssocEvents getCloneAssocEvent(int deepCloneContext) {
    switch (deepCloneContext) {
    case 0:
    case 8:
        return KvRfAssociativity::kCopy;
    case 1:
    case 2:
    case 6:
    case 10:
        return KvRfAssociativity::kInternalPush;
    case 3:
        return KvRfAssociativity::kExternalPush;
    case 7:
        return KvRfAssociativity::kExternalPull;
    default:
        return KvRfAssociativity::kNoEvent;
    }
}
