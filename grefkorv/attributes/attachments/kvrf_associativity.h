// What happens to an attached attribute when its carrier takes part in an association event:
// one association type for each of the four events.
#pragma once

#include "korv.h"

class KvDbDwgFiler;

class KvRfAssociativity {
public:
    // The association events: what the carrier takes part in.
    enum AssocEvents {
        kCopy = 0,         // filer types 1 and 6; deep-clone contexts 0 and 8
        kExternalPull = 1, // filer type 9; deep-clone context 7
        kExternalPush = 2, // deep-clone context 3
        kInternalPush = 3, // deep-clone contexts 1, 2, 6 and 10
        kNoEvent = 4,      // every other filer type and context
    };
    // The association types (values 0 to 6 occur; their meaning beyond these is the engine's).
    enum AssocTypes {
        kAssoc0 = 0,
        kAssocTravel = 1,  // the attribute travels with the copy (a held one is cloned)
        kAssocDefault = 2, // a new attachment's type; event 1 reports it as 1
        kAssoc3 = 3,
        kAssocDrop = 4, // the attachment is dropped from the clone
        kAssoc5 = 5,
        kAssocFileDefault = 6, // filed as the default type
    };

    // Every event gets the type.
    explicit KvRfAssociativity(AssocTypes type = kAssocTravel);
    virtual ~KvRfAssociativity() = default;
    KvRfAssociativity(const KvRfAssociativity&) = default;
    KvRfAssociativity& operator=(const KvRfAssociativity&) = default;

    // The stored type of events 0, 2 and 3; of event 1 too, except that a stored 2 answers 1;
    // 0 for any other event.
    AssocTypes getAssocType(AssocEvents event) const;
    // Events 0 to 3; any other is ignored.
    void setAssocType(AssocEvents event, AssocTypes type);
    // The same for the event of the filer (getRelatedAssocEvent).
    AssocTypes getAssocType(KvDbDwgFiler* filer) const;
    void setAssocType(KvDbDwgFiler* filer, AssocTypes type);

    // Copies the four types from the value pointed to (nothing for null).
    KvRfAssociativity& operator=(const KvRfAssociativity* other);
    // All four types equal.
    bool operator==(const KvRfAssociativity& other) const;
    bool operator!=(const KvRfAssociativity& other) const { return !(*this == other); }

    // The four types as unsigned 8-bit values, events 0 to 3 in order; each is read into the low
    // byte of its type. The filer's status.
    virtual Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const;
    virtual Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer);

private:
    int mTypes[4];
};

// The event of a filer: types 1 and 6 give 0, type 9 gives 1, every other (and none) 4.
KvRfAssociativity::AssocEvents getRelatedAssocEvent(KvDbDwgFiler* filer);
// The event of a deep-clone context (host numbers): 0 and 8 give 0; 1, 2, 6 and 10 give 3; 3
// gives 2; 7 gives 1; any other 4.
KvRfAssociativity::AssocEvents getCloneAssocEvent(int deepCloneContext);
