// Sample command ZELATTRIBUTES: defines the attribute class Bracket, makes two instances that
// share its class-wide Width, writes the classes to a text file (in the temporary folder, named
// by process), erases both instances, undefines the class and reads the file back.
#include "sample.h"

#include "kds.h"
#include "kvdbobj.h"
#include "zel_attribute_functions.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The casts only drop const to fit the descriptor's pointers, so nothing may write through them;
// the callers here pass string literals.
ZelAttFieldDesc field(const char* name, int type, bool classWide, const char* text) {
    return {const_cast<char*>(name), const_cast<char*>(text), type, classWide ? 1 : 0};
}

// An unset or empty TMPDIR falls back to /tmp, so process 4321 would get
// /tmp/korv_sample_classes_4321.txt. The name is the same for each run within one process;
// zelAttributes removes the file once it has read it back.
std::string classFile() {
    const char* dir = std::getenv("TMPDIR");
    std::string folder = dir && *dir ? dir : "/tmp";
    return folder + "/korv_sample_classes_" + std::to_string(getpid()) + ".txt";
}

// A new instance with its own hole count; its id.
KvDbObjectId makeBracket(int32_t holes) {
    ZelInstAtt* inst = nullptr;
    Zel::Status status = zelMakeInstAtt("Bracket", inst);
    kds_printf("zelMakeInstAtt: %d\n", status);
    if (status != Zel::eOk)
        return KvDbObjectId();
    kds_printf("zelSetAttFieldLong Holes %d: %d\n", holes,
               zelSetAttFieldLong(inst, "Holes", holes));
    // The id is taken while the instance is still open; after close the other functions reach it
    // by reopening the id.
    KvDbObjectId id = inst->objectId();
    inst->close();
    return id;
}

// Reads the fields in two ways: Width by name, in a different case from its definition, and Holes
// by its position, 1 counting from 0 in the list zelAttributes defines. Reordering that list would
// break the second read.
void showBracket(const char* which, KvDbObjectId id) {
    ZelInstAtt* inst = nullptr;
    if (kvdbOpenObject(inst, id, KvDb::kForRead) != Korv::eOk)
        return;
    double width = 0;
    int32_t holes = 0;
    Zel::Status ws = zelGetAttFieldDouble(inst, "width", width);
    Zel::Status hs = zelGetAttFieldLongI(inst, 1, holes);
    kds_printf("%s: Width %g (%d), Holes %d (%d)\n", which, width, ws, holes, hs);
    inst->close();
}

// A null id from a failed makeBracket does not open, so the function returns without printing.
void eraseBracket(KvDbObjectId id) {
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForWrite) != Korv::eOk)
        return;
    kds_printf("Erased an instance: %d\n", obj->erase());
    obj->close();
}

void showClasses() {
    int count = 0;
    const char** names = nullptr;
    Zel::Status status = zelGetAttClasses(count, names);
    kds_printf("zelGetAttClasses: %d, %d classes", status, count);
    for (int i = 0; i < count; ++i)
        kds_printf(" \"%s\"", names[i]);
    kds_printf("\n");
    // Only the array is freed here, not the strings it points to. If the call fails and leaves
    // names null, the delete does nothing.
    delete[] names;
}

void zelAttributes() {
    const ZelAttFieldDesc fields[] = {field("Width", 2, true, "mm"), field("Holes", 1, false, ""),
                                      field("Label", 7, false, "")};
    kds_printf("zelDefineAttClass Bracket: %d\n", zelDefineAttClass("Bracket", 3, fields));
    KvDbObjectId first = makeBracket(2);
    KvDbObjectId second = makeBracket(4);
    ZelInstAtt* inst = nullptr;
    // Width is set through the first instance alone, so the two showBracket calls tell whether
    // Second sees 25.5 as well, while Holes should remain 2 and 4.
    if (kvdbOpenObject(inst, first, KvDb::kForRead) == Korv::eOk) {
        kds_printf("zelSetAttFieldDouble Width 25.5: %d\n",
                   zelSetAttFieldDouble(inst, "Width", 25.5));
        inst->close();
    }
    showBracket("First", first);
    showBracket("Second", second);

    const std::string file = classFile();
    kds_printf("zelWriteAttClassesToFile: %d\n", zelWriteAttClassesToFile(file.c_str(), 0));
    std::ifstream in(file);
    std::string line;
    kds_printf("The file:");
    while (std::getline(in, line))
        kds_printf(" %s|", line.c_str());
    kds_printf("\n");
    in.close();

    // The class is undefined twice on purpose: once while the second instance still exists and
    // once after both are erased, so the two printed statuses can be compared.
    eraseBracket(first);
    kds_printf("zelUndefineAttClass Bracket: %d\n", zelUndefineAttClass("Bracket"));
    eraseBracket(second);
    kds_printf("zelUndefineAttClass Bracket: %d\n", zelUndefineAttClass("Bracket"));
    showClasses();
    kds_printf("zelReadAttClassesFromFile: %d\n", zelReadAttClassesFromFile(file.c_str()));
    std::remove(file.c_str());
    showClasses();
    int count = 0;
    ZelAttFieldDesc* read = nullptr;
    Zel::Status status = zelGetAttClassFields("BRACKET", count, read);
    kds_printf("zelGetAttClassFields: %d, %d fields", status, count);
    for (int i = 0; i < count; ++i)
        kds_printf(" %s(%d%s)", read[i].name, read[i].type,
                   read[i].classWide ? ", class-wide" : "");
    kds_printf("\n");
    delete[] read;
}

// The module's list holds pointers to SampleCommand objects, so this one must keep static
// lifetime.
const SampleCommand kZelAttributes("ZELATTRIBUTES", zelAttributes);

} // namespace
