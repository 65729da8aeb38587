// Bx_Util: database object access.
#include "bx_util.h"

#include "bx_assert.h"
#include "bx_message.h"
#include "bx_typed_lists.h"
#include "kds.h"
#include "kvdb.h"
#include "xmf.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

void dumpResbufChain(const resbuf* chain);

namespace {

// Names of the layers unlockAllLockedLayers unlocked; the texts go with the module.
Bx_StrBx_GdlistNonvirtual& unlockedLayers() {
    static Bx_StrBx_GdlistNonvirtual names;
    return names;
}

void databaseError() {
    Bx_Msg::error(xmf_get_message(4, 175, nullptr));
}

bool activeTransactions(KvDbTransactionManager*& tm) {
    tm = kvdbTransactionManager();
    return tm && tm->numActiveTransactions() > 0;
}

// Closes an object on every way out of a scope.
struct Closer {
    KvDbObject* obj = nullptr;
    ~Closer() {
        if (obj)
            obj->close();
    }
};

// A host text as it stands ("%%" stays).
Bx_Str hostText(const char* text) {
    Bx_Str s;
    s.setFromUserInput(text);
    return s;
}

template <class Table>
int tableSearch(Korv::ErrorStatus (KvDbDatabase::*get)(Table*&, KvDb::OpenMode), const Bx_Str& name,
                KvDbObjectId& id) {
    KvDbDatabase* db = kvdbCurDwg();
    Table* table = nullptr;
    if (!db || (db->*get)(table, KvDb::kForRead) != Korv::eOk) {
        databaseError();
        return 0;
    }
    KvDbObjectId found;
    bool ok = table->getAt(name.data(), found) == Korv::eOk;
    table->close();
    if (ok)
        id = found;
    return ok ? 1 : 0;
}

// What validLayer and visibleOnGraphicsScreen ask of the entity's layer.
enum class LayerTest { Usable, Shown };

int layerPasses(KvDbEntity* ent, LayerTest test) {
    KvDbDatabase* db = ent->database() ? ent->database() : kvdbCurDwg();
    KvDbLayerTable* table = nullptr;
    if (!db || db->getLayerTable(table, KvDb::kForRead) != Korv::eOk) {
        databaseError();
        return 1;
    }
    Closer tableCloser{table};
    KvDbLayerTableRecord* rec = nullptr;
    if (table->getAt(ent->layer().c_str(), rec, KvDb::kForRead) != Korv::eOk) {
        databaseError();
        return 1;
    }
    bool hidden = rec->isFrozen() || rec->isOff();
    bool locked = rec->isLocked();
    rec->close();
    if (hidden || (test == LayerTest::Usable && locked))
        return 0;
    return 1;
}

// The value class copyChain copies a value by.
enum class ValueClass { None, Real, Point, Short, Text, Name, Word, Binary, Unknown };

ValueClass valueClassOf(int type) {
    // Binary chunks and orientations are what the host holds them as: a chunk is no text and an
    // orientation is a double, whatever the group code's value type says.
    if (kds_valueKind(type) == kdsBinary)
        return ValueClass::Binary;
    int flag = 0;
    switch (Bx_Util::dxftype(static_cast<short>(type), 1, &flag)) {
    case KV_T_NONE:
    case KV_T_VOID:
    case KV_T_LB:
    case KV_T_LE:
        return ValueClass::None;
    case KV_T_REAL:
    case KV_T_ANGLE:
    case KV_T_ORIENT:
        return ValueClass::Real;
    case KV_T_POINT:
    case KV_T_3DPOINT:
        return ValueClass::Point;
    case KV_T_SHORT:
        return ValueClass::Short;
    case KV_T_STR:
        return ValueClass::Text;
    case KV_T_ENAME:
    case KV_T_PICKS:
    case KV_T_DOTE:
        return ValueClass::Name;
    case KV_T_LONG:
        return ValueClass::Word;
    default:
        return ValueClass::Unknown;
    }
}

// Copies the value of one buffer; false when memory ran out.
bool copyValue(const resbuf* from, resbuf* to) {
    const kds_resval& v = from->resval;
    kds_resval& out = to->resval;
    switch (valueClassOf(from->restype)) {
    case ValueClass::None:
        break;
    case ValueClass::Real:
        out.rreal = v.rreal;
        break;
    case ValueClass::Point:
        for (int i = 0; i < 3; ++i)
            out.rpoint[i] = v.rpoint[i];
        break;
    case ValueClass::Short:
        out.rint = v.rint;
        break;
    case ValueClass::Text:
        if (v.rstring) {
            size_t n = std::strlen(v.rstring) + 1;
            out.rstring = static_cast<char*>(std::malloc(n));
            if (!out.rstring)
                return false;
            std::memcpy(out.rstring, v.rstring, n);
        }
        break;
    case ValueClass::Name:
        out.rlname[0] = v.rlname[0];
        out.rlname[1] = v.rlname[1];
        break;
    case ValueClass::Word:
        out.rlong = v.rlong;
        break;
    case ValueClass::Binary:
        out.rbinary.clen = v.rbinary.clen;
        if (v.rbinary.buf && v.rbinary.clen > 0) {
            out.rbinary.buf = static_cast<char*>(std::malloc(v.rbinary.clen));
            if (!out.rbinary.buf)
                return false;
            std::memcpy(out.rbinary.buf, v.rbinary.buf, v.rbinary.clen);
        }
        break;
    case ValueClass::Unknown:
        BX_ASSERT_FAIL();
        break;
    }
    return true;
}

} // namespace

// Objects and visibility.

Korv::ErrorStatus Bx_Util::openObject(KvDbObject*& obj, KvDbObjectId id, KvDb::OpenMode mode,
                                      int openErased) {
    obj = nullptr;
    if (id.isNull())
        return Korv::eNullObjectId;
    KvDbTransactionManager* tm = nullptr;
    if (activeTransactions(tm)) {
        KvDbObject* got = nullptr;
        Korv::ErrorStatus es = tm->getObject(got, id, mode, openErased != 0);
        if (es == Korv::eOk)
            obj = got;
        return es;
    }
    KvDbObject* opened = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(opened, id, mode, openErased != 0);
    if (es != Korv::eOk)
        return es;
    if (!KvDbObject::cast(opened)) {
        if (opened->close() != Korv::eOk)
            kds_abort("Failed KvDbObject::close()");
        return Korv::eNotThatKindOfClass;
    }
    obj = opened;
    return Korv::eOk;
}

Korv::ErrorStatus Bx_Util::openObject(KvDbEntity*& ent, KvDbObjectId id, KvDb::OpenMode mode,
                                      int openErased) {
    ent = nullptr;
    KvDbObject* obj = nullptr;
    Korv::ErrorStatus es = openObject(obj, id, mode, openErased);
    if (es != Korv::eOk)
        return es;
    ent = KvDbEntity::cast(obj);
    if (ent)
        return Korv::eOk;
    es = closeObject(obj);
    return es != Korv::eOk ? es : Korv::eNotThatKindOfClass;
}

Korv::ErrorStatus Bx_Util::closeObject(KvDbObject* obj) {
    if (!obj)
        return Korv::eOk;
    KvDbTransactionManager* tm = nullptr;
    if (activeTransactions(tm)) {
        tm->queueForGraphicsFlush();
        tm->flushGraphics();
        return Korv::eOk;
    }
    return obj->close();
}

Korv::ErrorStatus Bx_Util::setEntVis(KvDbEntity* ent, KvDb::Visibility visibility, int force) {
    if (!ent)
        return Korv::eNullEntityPointer;
    if (force == 1 || ent->visibility() != visibility)
        return ent->setVisibility(visibility, true);
    return Korv::eOk;
}

Korv::ErrorStatus Bx_Util::setIdVis(KvDbObjectId id, KvDb::Visibility visibility, int force) {
    KvDbObject* obj = nullptr;
    Korv::ErrorStatus es = openObject(obj, id, KvDb::kForWrite, 0);
    if (es != Korv::eOk)
        return es;
    KvDbEntity* ent = KvDbEntity::cast(obj);
    es = ent ? setEntVis(ent, visibility, force) : Korv::eNotAnEntity;
    Korv::ErrorStatus closed = closeObject(obj);
    return es != Korv::eOk ? es : closed;
}

int Bx_Util::setEnameVisibility(const long* name, int visible, int force) {
    KvDbObjectId id;
    if (!name || kvdbGetObjectId(id, name) != Korv::eOk)
        return 0;
    KvDb::Visibility v = visible ? KvDb::kVisible : KvDb::kInvisible;
    return setIdVis(id, v, force) == Korv::eOk ? 1 : 0;
}

// Tables and spaces.

int Bx_Util::layerTableSearch(const Bx_Str& name, KvDbObjectId& id) {
    return tableSearch(&KvDbDatabase::getLayerTable, name, id);
}

int Bx_Util::layerTableSearch(const Bx_Str& name) {
    KvDbObjectId id;
    return layerTableSearch(name, id);
}

int Bx_Util::linetypeTableSearch(const Bx_Str& name, KvDbObjectId& id) {
    return tableSearch(&KvDbDatabase::getLinetypeTable, name, id);
}

int Bx_Util::linetypeTableSearch(const Bx_Str& name) {
    KvDbObjectId id;
    return linetypeTableSearch(name, id);
}

int Bx_Util::blockTableSearch(const Bx_Str& name, KvDbObjectId& id) {
    return tableSearch(&KvDbDatabase::getBlockTable, name, id);
}

int Bx_Util::blockTableSearch(const Bx_Str& name) {
    KvDbObjectId id;
    return blockTableSearch(name, id);
}

int Bx_Util::validSpace(KvDbEntity* ent) {
    if (!ent) {
        BX_ASSERT(ent);
        return 0;
    }
    resbuf cvport{};
    bool paper = kds_getvar("CVPORT", &cvport) == KV_NORM && cvport.restype == KV_T_SHORT &&
                 cvport.resval.rint == 1;
    const char* space = paper ? "*PAPER_SPACE" : "*MODEL_SPACE";
    int result = 1;
    KvDbObjectId owner = ent->ownerId();
    for (;;) {
        KvDbObject* obj = nullptr;
        if (openObject(obj, owner, KvDb::kForRead, 0) != Korv::eOk)
            break;
        if (auto* rec = KvDbBlockTableRecord::cast(obj)) {
            const char* name = nullptr;
            result = rec->getName(name) == Korv::eOk && name && std::strcmp(name, space) == 0;
        }
        owner = obj->ownerId();
        closeObject(obj);
    }
    return result;
}

int Bx_Util::validLayer(KvDbEntity* ent) {
    if (!ent) {
        BX_ASSERT(ent);
        return 0;
    }
    return layerPasses(ent, LayerTest::Usable);
}

int Bx_Util::validLayerAndSpace(KvDbEntity* ent) {
    if (!ent) {
        BX_ASSERT(ent);
        return 0;
    }
    return validSpace(ent) == 1 && validLayer(ent) == 1 ? 1 : 0;
}

int Bx_Util::visibleOnGraphicsScreen(KvDbEntity* ent) {
    if (!ent) {
        BX_ASSERT(ent);
        return 0;
    }
    if (ent->visibility() == KvDb::kInvisible)
        return 0;
    return layerPasses(ent, LayerTest::Shown);
}

// Result buffers.

short Bx_Util::dxftype(short code, short kind, int* xdata) {
    if (code > 2000)
        return code;
    if (code == 1071) {
        if (xdata)
            *xdata = 1;
        return KV_T_LONG;
    }
    if (code >= 1000) {
        if (xdata)
            *xdata = 1;
        int ignored = 0;
        return dxftype(static_cast<short>(code % 1000), kind, &ignored);
    }
    if (xdata)
        *xdata = 0;
    if (code >= 20 && code <= 49)
        return KV_T_REAL;
    if (code >= 10 && code <= 19)
        return kind == 7 || (kind == 3 && code <= 15) ? KV_T_POINT : KV_T_3DPOINT;
    if (code >= 0 && code <= 9)
        return KV_T_STR;
    if (code == -1 || code == -2)
        return KV_T_ENAME;
    if (code == -3)
        return KV_T_SHORT;
    if (code == -4)
        return KV_T_STR;
    if (code >= 50 && code <= 59)
        return KV_T_ANGLE;
    if (code >= 60 && code <= 79)
        return KV_T_SHORT;
    if (code >= 210 && code <= 239)
        return KV_T_3DPOINT;
    if (code == 999)
        return KV_T_STR;
    return KV_T_NONE;
}

resbuf* Bx_Util::copyChain(const resbuf* chain) {
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (; chain; chain = chain->rbnext) {
        resbuf* rb = kds_newrb(chain->restype);
        if (!rb || !copyValue(chain, rb)) {
            kds_relrb(rb);
            kds_relrb(head);
            return nullptr;
        }
        *tail = rb;
        tail = &rb->rbnext;
    }
    return head;
}

// Prints a chain on the command line, one buffer a line. For diagnosis only.
void dumpResbufChain(const resbuf* chain) {
    int position = 1;
    for (const resbuf* rb = chain; rb; rb = rb->rbnext, ++position) {
        kds_printf("resbuf %d : %lx %d ", position,
                   static_cast<unsigned long>(reinterpret_cast<uintptr_t>(rb)), rb->restype);
        const kds_resval& v = rb->resval;
        switch (valueClassOf(rb->restype)) {
        case ValueClass::Real:
            kds_printf("%f\n", v.rreal);
            break;
        case ValueClass::Point:
            kds_printf("(%f,%f,%f)\n", v.rpoint[0], v.rpoint[1], v.rpoint[2]);
            break;
        case ValueClass::Short:
            kds_printf("%d\n", v.rint);
            break;
        case ValueClass::Word:
            kds_printf("%d\n", static_cast<int>(v.rlong));
            break;
        case ValueClass::Text:
            kds_printf("%s\n", v.rstring ? v.rstring : "");
            break;
        case ValueClass::Name:
            kds_printf("(%ld,%ld)", v.rlname[0], v.rlname[1]);
            break;
        default:
            break;
        }
    }
}

// Layers and groups.

int Bx_Util::unlockAllLockedLayers() {
    KvDbDatabase* db = kvdbCurDwg();
    KvDbLayerTable* table = nullptr;
    if (!db || db->getLayerTable(table, KvDb::kForRead) != Korv::eOk) {
        databaseError();
        return KV_ERROR;
    }
    Closer tableCloser{table};
    KvDbLayerTableIterator* raw = nullptr;
    if (table->newIterator(raw) != Korv::eOk || !raw) {
        databaseError();
        return KV_ERROR;
    }
    std::unique_ptr<KvDbLayerTableIterator> it(raw);
    int result = KV_NORM;
    for (; !it->done() && result != KV_ERROR; it->step()) {
        KvDbLayerTableRecord* rec = nullptr;
        if (it->getRecord(rec, KvDb::kForWrite) != Korv::eOk) {
            databaseError();
            result = KV_ERROR;
            continue;
        }
        if (rec->isLocked()) {
            const char* name = nullptr;
            if (rec->getName(name) != Korv::eOk || !name) {
                databaseError();
                result = KV_ERROR;
            } else {
                unlockedLayers().append(hostText(name));
                rec->setIsLocked(false);
            }
        }
        rec->close();
    }
    return result;
}

int Bx_Util::lockAllUnlockedLayers() {
    KvDbDatabase* db = kvdbCurDwg();
    KvDbLayerTable* table = nullptr;
    if (!db || db->getLayerTable(table, KvDb::kForRead) != Korv::eOk) {
        // Nothing was locked again: the names stay for the next call.
        databaseError();
        return KV_ERROR;
    }
    Closer tableCloser{table};
    int result = KV_NORM;
    Bx_StrBx_GdlistNonvirtualIterator it(unlockedLayers());
    while (Bx_Str* name = ++it) {
        KvDbLayerTableRecord* rec = nullptr;
        Korv::ErrorStatus es = table->getAt(name->data(), rec, KvDb::kForWrite);
        if (es == Korv::eOk) {
            es = rec->setIsLocked(true);
            rec->close();
        }
        if (es != Korv::eOk) {
            databaseError();
            result = KV_ERROR;
        }
        // A layer that could not be locked again stays remembered, unless it is gone.
        if (es == Korv::eOk || es == Korv::eKeyNotFound)
            it.remove();
    }
    return result;
}

int Bx_Util::DisplayExistingGroups() {
    KvDbDatabase* db = kvdbCurDwg();
    KvDbDictionary* dict = nullptr;
    if (!db || db->getGroupDictionary(dict, KvDb::kForRead) != Korv::eOk)
        return 0;
    Closer dictCloser{dict};
    if (dict->numEntries() == 0) {
        Bx_Msg::message(xmf_get_message(4, 47, nullptr));
        return 0;
    }
    if (kds_textpage() != KV_NORM)
        return 0;

    int longest = 0;
    {
        std::unique_ptr<KvDbDictionaryIterator> it(dict->newIterator());
        for (; !it->done(); it->next())
            longest = std::max(longest, hostText(it->name()).charLength());
    }
    const int width = longest + 5;
    const int columns = std::max(1, 80 / width);
    Bx_Msg::message(xmf_get_message(4, 48, nullptr));
    Bx_Msg::message("---------------");

    Bx_Str line;
    int inLine = 0;
    std::unique_ptr<KvDbDictionaryIterator> it(dict->newIterator());
    for (; !it->done(); it->next()) {
        Bx_Str name = hostText(it->name());
        line += name;
        for (int pad = name.charLength(); pad < width; ++pad)
            line += " ";
        if (++inLine == columns) {
            Bx_Msg::message(line);
            line.setToNull();
            inLine = 0;
        }
    }
    Bx_Msg::message(line);
    return 1;
}
