// Sample commands of attribute attachment, picks and highlighting through the interface module
// (the reference server answers for the geometry):
// ZELATTACH attaches one instance of the attribute class Finish to a face of a solid, picked
// through zelPick, and to a line; copies the line as the host's copy command does (a deep clone)
// and shows the attribute travelling with the copy; then writes both lines out to a new drawing
// and reads that back in, and lists what carries which attribute after the read, with the use
// counts.
// ZELPICK picks a face through zelPick, highlights it with zelHighlight, shows what the host
// highlighted, and takes the highlight off again.
#include "sample.h"

#include "kds.h"
#include "kds_ent.h"
#include "korvsim_db.h"
#include "kvdb.h"
#include "kvdbent.h"
#include "kvdbidmap.h"
#include "kvdbsymtb.h"
#include "kvmerfutil.h"
#include "kvmeservice.h"
#include "kvrx.h"
#include "zel_attribute_functions.h"
#include "zel_functable.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The association of an attachment: the attribute is copied with what carries it.
const auto kAssocCopy = static_cast<Zel::AttrAssocType>(1);

const char* const kClass = "Finish";

// An array the interface hands out for the caller to free with delete[].
template <typename T> struct Handed {
    T* items = nullptr;
    ~Handed() { delete[] items; }
};

struct Keys {
    int count = 0;
    ZelObjectKey** keys = nullptr;
    ~Keys() {
        for (int i = 0; i < count; ++i)
            delete keys[i];
        delete[] keys;
    }
};

// What a pick's failure means to the user.
const char* pickFailure(Zel::Status status) {
    switch (status) {
    case Zel::ePickCancelled:
        return "the pick was cancelled";
    case Zel::ePickFailed:
        return "that is not a face of a solid";
    default:
        return "nothing was picked";
    }
}

// The key of a face of a solid through zelPick, or null with the reason printed.
std::unique_ptr<ZelObjectKey> pickFace(const char* command) {
    char prompt[] = "Select a face of a solid: ";
    ZelPickObj pick;
    const Zel::Status picked = zelPick(prompt, Zel::kSurfKey, nullptr, pick, 0);
    if (picked != Zel::eOk) {
        kds_printf("%s: %s (zelPick %d).\n", command, pickFailure(picked), picked);
        return nullptr;
    }
    Zel::KeyType type = Zel::kSurfKey;
    ZelObjectKey* raw = nullptr;
    const Zel::Status made = zelGetKeyFromPick(&pick, type, raw);
    std::unique_ptr<ZelObjectKey> key(raw);
    if (made != Zel::eOk || !key) {
        kds_printf("%s: no key for that face (zelGetKeyFromPick %d).\n", command, made);
        return nullptr;
    }
    return key;
}

// The object's name in the drawing's files, "LINE", "3DSOLID".
const char* kindOf(KvDbObjectId id) {
    KvRxClass* cls = id.objectClass();
    const char* dxf = cls ? cls->dxfName() : nullptr;
    return dxf ? dxf : "OBJECT";
}

// " in block SAVED" for an entity of a block definition, empty for one of model space.
std::string blockOf(KvDbObjectId entity) {
    KvDbObjectId owner;
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, entity, KvDb::kForRead) == Korv::eOk) {
        owner = obj->ownerId();
        obj->close();
    }
    KvDbBlockTableRecord* block = nullptr;
    if (owner.isNull() || owner == kvdbCurDwg()->currentSpaceId() ||
        kvdbOpenObject(block, owner, KvDb::kForRead) != Korv::eOk)
        return "";
    const char* name = nullptr;
    std::string in;
    if (block->getName(name) == Korv::eOk && name)
        in = std::string(" in block ") + name;
    block->close();
    return in;
}

// "face 3 of 3DSOLID 27", "LINE 2E": what the key names, from its subentity path.
std::string describe(ZelObjectKey* key) {
    KvDbFullSubentPath* path = nullptr;
    int flag = 1;
    const Zel::Status status = zelGetSubentPath(key, path, flag);
    Handed<KvDbFullSubentPath> owned{path};
    if (status != Zel::eOk || !path || path->objectIds().length() == 0)
        return "a key without a path (" + std::to_string(status) + ")";
    const KvDbObjectId entity = path->objectIds().last();
    char text[96];
    const char* kind = kindOf(entity);
    const KvDbSubentId& sub = path->subentId();
    if (sub.type() == KvDb::kFaceSubentType)
        std::snprintf(text, sizeof text, "face %ld of %s %X", sub.index(), kind, entity.handle());
    else if (sub.type() == KvDb::kEdgeSubentType)
        std::snprintf(text, sizeof text, "edge %ld of %s %X", sub.index(), kind, entity.handle());
    else
        std::snprintf(text, sizeof text, "%s %X", kind, entity.handle());
    return text + blockOf(entity);
}

// "Finish 3F (Coats 2, Thickness 0.12), used 2 times".
void showAttribute(const char* indent, ZelAttribute* att) {
    const char* name = "?";
    zelGetAttClassName(att, name);
    int32_t coats = 0;
    double thickness = 0;
    auto* inst = ZelInstAtt::cast(att);
    if (inst) {
        zelGetAttFieldLong(inst, "Coats", coats);
        zelGetAttFieldDouble(inst, "Thickness", thickness);
    }
    kds_printf("%s%s %X (Coats %d, Thickness %g), used %d time%s\n", indent, name,
               att->objectId().handle(), static_cast<int>(coats), thickness,
               static_cast<int>(att->refCount()), att->refCount() == 1 ? "" : "s");
}

// An engine transaction for the life of the scope: the attributes zelGetAttributes hands out
// stay open in it.
class EngineTransaction {
public:
    EngineTransaction() : mOpened(tm()->openTransaction() == KvMe::eOk) {}
    ~EngineTransaction() {
        if (mOpened)
            tm()->closeTransaction();
    }
    EngineTransaction(const EngineTransaction&) = delete;
    EngineTransaction& operator=(const EngineTransaction&) = delete;

private:
    static KvMeTransactionMgr* tm() { return KvMeService::service()->transactionMgr(); }
    bool mOpened;
};

// What the key carries, through zelGetAttributes.
void showCarried(ZelObjectKey* key) {
    const std::string what = describe(key);
    EngineTransaction transaction;
    int count = 0;
    ZelAttribute** atts = nullptr;
    const Zel::Status status = zelGetAttributes(key, count, atts);
    Handed<ZelAttribute*> owned{atts};
    if (status != Zel::eOk) {
        kds_printf("  %s: zelGetAttributes %d\n", what.c_str(), status);
        return;
    }
    kds_printf("  %s carries %d attribute%s\n", what.c_str(), count, count == 1 ? "" : "s");
    for (int i = 0; i < count; ++i)
        showAttribute("    ", atts[i]);
}

// Who carries the attribute, through zelGetAttributeHolders.
void showHolders(KvDbObjectId attId) {
    ZelAttribute* att = nullptr;
    if (kvdbOpenObject(att, attId, KvDb::kForRead) != Korv::eOk) {
        kds_printf("  The attribute %X is gone.\n", attId.handle());
        return;
    }
    Keys holders;
    const Zel::Status status = zelGetAttributeHolders(att, holders.count, holders.keys);
    showAttribute("  ", att);
    att->close();
    if (status != Zel::eOk) {
        kds_printf("    zelGetAttributeHolders %d\n", status);
        return;
    }
    for (int i = 0; i < holders.count; ++i)
        kds_printf("    carried by %s\n", describe(holders.keys[i]).c_str());
}

// A new Finish instance, its id (null on failure).
KvDbObjectId makeFinish(int32_t coats, double thickness) {
    const ZelAttFieldDesc fields[] = {
        {const_cast<char*>("Coats"), const_cast<char*>(""), 1, 0},
        {const_cast<char*>("Thickness"), const_cast<char*>("mm"), 2, 0}};
    const Zel::Status defined = zelDefineAttClass(kClass, 2, fields);
    if (defined != Zel::eOk && defined != Zel::eAlreadyDefined) {
        kds_printf("The class %s cannot be defined (%d).\n", kClass, defined);
        return KvDbObjectId();
    }
    ZelInstAtt* inst = nullptr;
    const Zel::Status made = zelMakeInstAtt(kClass, inst);
    if (made != Zel::eOk || !inst) {
        kds_printf("No instance of %s (%d).\n", kClass, made);
        return KvDbObjectId();
    }
    const Zel::Status set = zelSetAttFieldLong(inst, "Coats", coats);
    const Zel::Status setToo = zelSetAttFieldDouble(inst, "Thickness", thickness);
    if (set != Zel::eOk || setToo != Zel::eOk)
        kds_printf("The class %s has other fields: Coats %d, Thickness %d.\n", kClass, set, setToo);
    const KvDbObjectId id = inst->objectId();
    inst->close();
    return id;
}

Zel::Status attach(ZelObjectKey* key, KvDbObjectId attId) {
    ZelAttribute* att = nullptr;
    if (kvdbOpenObject(att, attId, KvDb::kForRead) != Korv::eOk)
        return Zel::eFailure;
    const Zel::Status status = zelAddAttribute(key, att, kAssocCopy);
    att->close();
    return status;
}

// The line at the prompt; false with the reason printed.
bool pickLine(KvDbObjectId& id) {
    kds_name name;
    kds_point at;
    kds_point xform[4];
    resbuf* containers = nullptr;
    const int rc = kds_nentsel("Select a line: ", name, at, xform, &containers);
    kds_relrb(containers);
    if (rc != KV_NORM || kvdbGetObjectId(id, name) != Korv::eOk) {
        kds_printf("ZELATTACH: no line was picked.\n");
        return false;
    }
    if (id.objectClass() != KvDbLine::desc()) {
        kds_printf("ZELATTACH: that is no line.\n");
        return false;
    }
    return true;
}

// What the object itself carries, through the reference utility.
void showObjectCarries(KvDbObjectId id) {
    DbRefKvMeValSet found;
    const KvMe::Status status = RfUtil::getObjAttributes(DbRef(id), found);
    if (status != KvMe::eOk) {
        kds_printf("  %s %X: getObjAttributes %d\n", kindOf(id), id.handle(),
                   static_cast<int>(status));
        return;
    }
    kds_printf("  %s %X carries %d attribute%s\n", kindOf(id), id.handle(), found.length(),
               found.length() == 1 ? "" : "s");
    for (int i = 0; i < found.length(); ++i) {
        ZelAttribute* att = nullptr;
        if (kvdbOpenObject(att, found.at(i).objectId(), KvDb::kForRead) != Korv::eOk)
            continue;
        showAttribute("    ", att);
        att->close();
    }
}

// The host's copy command: a deep clone of the line into the space it lies in, the editor
// reactors told; the copy's id and the copy of the attribute that went with it.
KvDbObjectId copyLine(KvDbObjectId line, KvDbObjectId att, KvDbObjectId& attCopy) {
    KvDbDatabase* db = kvdbCurDwg();
    KvDbObjectIdArray ids;
    ids.append(line);
    KvDbIdMapping map;
    map.setDeepCloneContext(KvDb::kDcCopy);
    const Korv::ErrorStatus es = db->deepCloneObjects(ids, db->currentSpaceId(), map);
    KvDbIdPair pair(line, KvDbObjectId(), false);
    if (es != Korv::eOk || !map.compute(pair) || pair.value().isNull()) {
        kds_printf("The line could not be copied (%d).\n", static_cast<int>(es));
        return KvDbObjectId();
    }
    KvDbIdPair attPair(att, KvDbObjectId(), false);
    if (map.compute(attPair))
        attCopy = attPair.value();
    return pair.value();
}

// Every attribute of the current drawing with what carries it.
void showAllAttributes() {
    const KvDbObjectIdArray ids = kvdbCurDwg()->objectIds();
    for (int i = 0; i < ids.length(); ++i) {
        KvRxClass* cls = ids[i].objectClass();
        if (cls && cls->isDerivedFrom(ZelAttribute::desc()) && !ids[i].isErased())
            showHolders(ids[i]);
    }
}

// The lines written out to a new drawing by a block write (as WBLOCK writes a drawing file,
// without the use counts, which are not filed), then that drawing read back in as the block
// SAVED, as an insert of a drawing file reads one: the use counts are rebuilt from the
// attachments read.
void saveAndRead(KvDbObjectId line, KvDbObjectId copy) {
    KvDbObjectIdArray ids;
    ids.append(line);
    ids.append(copy);
    KvDbDatabase* written = nullptr;
    const Korv::ErrorStatus saved = kvdbCurDwg()->wblock(written, ids, KvGePoint3d::kOrigin);
    std::unique_ptr<KvDbDatabase> file(written);
    if (saved != Korv::eOk || !file) {
        kds_printf("The lines could not be written out (%d).\n", static_cast<int>(saved));
        return;
    }
    kds_printf("Wrote LINE %X and LINE %X to a new drawing (block write).\n", line.handle(),
               copy.handle());
    KvDbObjectId block;
    const Korv::ErrorStatus read = kvdbCurDwg()->insert(block, "SAVED", file.get());
    if (read != Korv::eOk) {
        kds_printf("That drawing could not be read back in (%d).\n", static_cast<int>(read));
        return;
    }
    kds_printf("Read that drawing back in as block SAVED.\n");
    kds_printf("After the read:\n");
    showAllAttributes();
}

void zelAttach() {
    std::unique_ptr<ZelObjectKey> face = pickFace("ZELATTACH");
    if (!face)
        return;
    KvDbObjectId line;
    if (!pickLine(line))
        return;
    const KvDbObjectId finish = makeFinish(2, 0.12);
    if (finish.isNull())
        return;

    const Zel::Status onFace = attach(face.get(), finish);
    kds_printf("zelAddAttribute to %s: %d%s\n", describe(face.get()).c_str(), onFace,
               onFace == Zel::eOk ? "" : " (not attached)");
    // On the line itself, through the reference utility: an attachment to the line's geometry
    // reference (zelAddAttribute on its line key) follows block references only, not a copy.
    const KvMe::Status onLine =
        RfUtil::attachObjAttribute(DbRef(line), DbRef(finish), RfUtil::kAssocCopy);
    kds_printf("attachObjAttribute to LINE %X: %d%s\n", line.handle(), static_cast<int>(onLine),
               onLine == KvMe::eOk ? "" : " (not attached)");
    showCarried(face.get());
    showObjectCarries(line);

    KvDbObjectId finishCopy;
    const KvDbObjectId copy = copyLine(line, finish, finishCopy);
    if (copy.isNull())
        return;
    kds_printf("Copied LINE %X to LINE %X.\n", line.handle(), copy.handle());
    if (!finishCopy.isNull())
        kds_printf("%s %X, a copy of %s %X, went with it.\n", kClass, finishCopy.handle(), kClass,
                   finish.handle());
    showObjectCarries(line);
    showObjectCarries(copy);
    saveAndRead(line, copy);
}

const SampleCommand kZelAttach("ZELATTACH", zelAttach);

// What the host shows highlighted now.
void showHighlighted(const char* when) {
    const std::vector<std::string> paths = korvsim::highlightedPaths();
    kds_printf("%s: %zu highlighted", when, paths.size());
    for (const std::string& p : paths)
        kds_printf(" [%s]", p.c_str());
    kds_printf("\n");
}

void zelPickCommand() {
    std::unique_ptr<ZelObjectKey> face = pickFace("ZELPICK");
    if (!face)
        return;
    kds_printf("Picked %s.\n", describe(face.get()).c_str());
    kds_printf("zelHighlight on: %d\n", zelHighlight(face.get(), 1, 0.0));
    showHighlighted("Highlighted");
    const Zel::Status again = zelHighlight(face.get(), 1, 0.0);
    kds_printf("zelHighlight on again: %d%s\n", again,
               again == Zel::eOk ? "" : " (it is highlighted already)");
    kds_printf("zelHighlight off: %d\n", zelHighlight(face.get(), 0, 0.0));
    showHighlighted("Unhighlighted");
}

const SampleCommand kZelPick("ZELPICK", zelPickCommand);

} // namespace
