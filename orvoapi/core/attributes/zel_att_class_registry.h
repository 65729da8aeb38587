// The module's one list of user-defined attribute classes: a template per class, kept in memory,
// and a reference to the current drawing's record of the class once the drawing holds one.
// Class names are matched without regard to case.
#pragma once

#include "kvmedbref.h"
#include "zel.h"
#include "zel_att_field_desc.h"
#include "zel_att_registry_link.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

class ZelInstAtt;
class ZelInstAttClassRecord;

class ZelAttClassRegistry : public ZelAttRegistryLink {
public:
    struct Entry {
        ZelInstAttClassRecord* templ = nullptr; // owned, never in a database
        DbRef record;                           // the current drawing's record, or null
    };

    // Installs itself as the class records' registry.
    ZelAttClassRegistry();
    // Clears every reference and deletes every template; hooks arriving meanwhile do nothing.
    ~ZelAttClassRegistry() override;
    ZelAttClassRegistry(const ZelAttClassRegistry&) = delete;
    ZelAttClassRegistry& operator=(const ZelAttClassRegistry&) = delete;

    // Entry maintenance.
    Zel::Status findEntry(const char* name, Entry*& entry);
    Zel::Status findTemplate(const char* name, ZelInstAttClassRecord*& templ);
    // Takes the template on success only.
    Zel::Status addEntry(ZelInstAttClassRecord* templ, const ZelInstAttClassRecord* record);
    Zel::Status removeEntry(Entry* entry);
    Zel::Status clearDbRecord(const char* name);
    Zel::Status registerDbRecord(ZelInstAttClassRecord* record);

    // Hooks of the class records. A reference is forgotten only when the record detached is the
    // one it names.
    Zel::Status detachRecord(ZelInstAttClassRecord* record) override;
    Zel::Status attachRecord(ZelInstAttClassRecord* record) override;
    Zel::Status getDbRecord(ZelInstAttClassRecord* record,
                            ZelInstAttClassRecord*& dbRecord) override;

    // Behind the attribute functions.
    Zel::Status numClasses(int& count) const;
    // A new array (delete[]) of pointers to the templates' names; null for no classes.
    Zel::Status getClassNames(int& count, const char**& names) const;
    // 2001 also for a field type outside 0 to 7 and for a name or text holding a control
    // character (a line feed would make the class unreadable from a text file).
    Zel::Status defineClass(const char* name, int count, const ZelAttFieldDesc* descriptors);
    Zel::Status undefineClass(const char* name);
    // A new array (delete[]) of member-wise copies, pointing at the template's texts.
    Zel::Status getClassFields(const char* name, int& count, ZelAttFieldDesc*& descriptors);
    // A new instance in the current drawing, open for read (the caller closes it).
    Zel::Status makeInstAtt(const char* name, ZelInstAtt*& instance);

    // The class bodies of the attribute-class text file, in list order.
    Zel::Status writeClasses(std::ostream& out) const;
    Zel::Status readClasses(std::istream& in);

    // Empties the list as destruction does (tests).
    void clear();

private:
    Entry* entryOf(const char* name);
    // The record the entry names when it opens (erased ones only when asked); null otherwise.
    ZelInstAttClassRecord* yield(const Entry& entry, bool erasedToo) const;
    // A new drawing record of the template's definition, remembered in the entry.
    Zel::Status newDbRecord(Entry& entry, ZelInstAttClassRecord*& made);

    std::vector<std::unique_ptr<Entry>> mEntries;
    bool mDestroying = false;
};

// The module's registry.
ZelAttClassRegistry& attClassRegistry();
