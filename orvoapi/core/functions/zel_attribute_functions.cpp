/*
 * Answers the attribute API by forwarding each call to the attribute class registry, to an
 * attribute, or to this module's own instance class. Every API function starts with a transaction
 * bracket that lives until it returns, and then refuses unusable arguments before going further.
 * Typed field access is generated by one macro for four value types. Definitions are written
 * through a helper that builds a complete new file and swaps it in, and read back by the registry.
 * The registration twins at the end come from the function list in the header.
 */
#include "zel_attribute_functions.h"

#include "zel_att_class_record.h"
#include "zel_att_class_registry.h"
#include "zel_att_text.h"
#include "zel_inst_att_imp.h"
#include "zel_route.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

using zel_route::TransactionBracket;

// This module's instance, or null for an attribute of any other class.
ZelInstAttImp* ownInstance(ZelInstAtt* instance) {
    // The static_cast below relies on this runtime class test. Callers turn the null into
    // eBadArgument, so an attribute of a foreign class is refused before any field is touched.
    if (zel_rx::match(instance, ZelInstAttImp::desc()) != zel_rx::Match::kOf)
        return nullptr;
    return static_cast<ZelInstAttImp*>(instance);
}

// Writes the file with a first line giving count class definitions (old count + count when
// appending, the rest of the old file kept) followed by what body writes. The new text goes to
// a file beside it, renamed over it once written whole. 2000 when any step fails.
Zel::Status writeClassFile(const char* fileName, int append, long count,
                           const std::function<Zel::Status(std::ostream&)>& body) {
    // Stays 0 when not appending or when there is no file yet, so the first line then gives just
    // count.
    long old = 0;
    std::string rest;
    if (append) {
        std::ifstream in(fileName, std::ios::binary);
        // A file there that cannot be read would lose what it holds.
        if (!in && ::access(fileName, F_OK) == 0)
            return Zel::eFailure;
        // A failed stream gets this far only when access does not find the file; appending then
        // acts as writing a new one.
        if (in) {
            std::string first;
            char c = 0;
            bool ended = false;
            // Reads the first line by hand and leaves the stream just after its newline, where the
            // text to keep begins. At most 79 characters are kept for the count, but a longer line
            // is still consumed to its end. For a file of "2", "AB", "CD" on three lines, first is
            // "2" and rest holds the lines AB and CD; with count 1 the new file starts with 3.
            while (in.get(c)) {
                if (c == '\n') {
                    ended = true;
                    break;
                }
                if (first.size() < 79)
                    first.push_back(c);
            }
            // Only the count is taken from the old first line; the line itself is not copied,
            // since a new one replaces it.
            old = zelAttLeadingCount(first);
            if (ended)
                rest.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            // Running into the end of the file sets eofbit and failbit but not badbit, so an
            // ordinary end is not taken for a read error.
            if (in.bad())
                return Zel::eFailure;
        }
    }
    // Compares by subtraction because old + count could itself overflow. With old at LONG_MAX and
    // count 1, old is greater than LONG_MAX - 1 and the call fails before any file is written.
    if (old > LONG_MAX - count)
        return Zel::eFailure;
    // The name differs only in its ending, so the new file lies in the same directory and the
    // rename need not cross file systems.
    std::string temp = std::string(fileName) + ".new";
    Zel::Status st = Zel::eOk;
    {
        // The block closes the stream before the rename that follows it. A failed open can return
        // directly, as the old file has not been touched.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return Zel::eFailure;
        out << old + count << '\n' << rest;
        // An old file without a final newline would otherwise have its last line run together with
        // the first new definition.
        if (!rest.empty() && rest.back() != '\n')
            out << '\n';
        st = body(out);
        // Buffered text is pushed out before the stream is tested, so a write that fails late, as
        // on a full disk, is seen before the old file is replaced. A failure status from body is
        // kept as it is.
        out.flush();
        if (st == Zel::eOk && !out)
            st = Zel::eFailure;
    }
    // The rename replaces the old file in one step and happens only after everything has
    // succeeded; on failure the old file keeps its contents and the temporary one is removed.
    if (st == Zel::eOk && std::rename(temp.c_str(), fileName) != 0)
        st = Zel::eFailure;
    if (st != Zel::eOk)
        std::remove(temp.c_str());
    return st;
}

} // namespace

Zel::Status zelDefineAttClass(const char* name, int count, const ZelAttFieldDesc* descriptors) {
    // The bracket is a local declared before any other work, so it is destroyed only after the
    // result has been computed. Keep it first when adding a function here.
    TransactionBracket bracket;
    return attClassRegistry().defineClass(name, count, descriptors);
}

Zel::Status zelUndefineAttClass(const char* name) {
    TransactionBracket bracket;
    return attClassRegistry().undefineClass(name);
}

Zel::Status zelGetAttClasses(int& count, const char**& names) {
    TransactionBracket bracket;
    return attClassRegistry().getClassNames(count, names);
}

Zel::Status zelGetAttClassFields(const char* name, int& count, ZelAttFieldDesc*& descriptors) {
    TransactionBracket bracket;
    return attClassRegistry().getClassFields(name, count, descriptors);
}

Zel::Status zelMakeInstAtt(const char* name, ZelInstAtt*& instance) {
    TransactionBracket bracket;
    return attClassRegistry().makeInstAtt(name, instance);
}

Zel::Status zelGetAttClassName(ZelAttribute* attribute, const char*& name) {
    TransactionBracket bracket;
    // Any attribute can be asked for its class name, not only this module's instances, so null is
    // the one thing refused and ownInstance is not used.
    if (!attribute)
        return Zel::eBadArgument;
    return attribute->getClassName(name);
}

Zel::Status zelGetAttFieldIndex(ZelInstAtt* instance, const char* field, int& index) {
    TransactionBracket bracket;
    // The lookup and the field name are tested together: a null instance pointer from ownInstance
    // and a null name give the same eBadArgument, and index is left alone.
    ZelInstAttImp* imp = ownInstance(instance);
    if (!imp || !field)
        return Zel::eBadArgument;
    return imp->getFieldIndex(field, index);
}

// Generates eight functions for one value type: get and set, for a single value or an array, each
// by field name and by index. Forms taking a name refuse a null one; forms taking an index pass it
// on unchecked, leaving the range to the instance. Array getters read into locals, because the
// instance uses an int32_t count and a non-const pointer, and copy them out only on eOk, so a
// failure leaves the caller's variables unchanged. Array setters turn a null pointer into count 0:
// count 5 with null elements is passed on as 0.
#define ZEL_ATT_TYPED(NAME, TYPE)                                                                  \
    Zel::Status zelGetAttField##NAME(ZelInstAtt* instance, const char* field, TYPE& value) {       \
        TransactionBracket bracket;                                                                \
        ZelInstAttImp* imp = ownInstance(instance);                                                \
        if (!imp || !field)                                                                        \
            return Zel::eBadArgument;                                                              \
        return imp->getField##NAME(field, value);                                                  \
    }                                                                                              \
    Zel::Status zelGetAttField##NAME##I(ZelInstAtt* instance, int index, TYPE& value) {            \
        TransactionBracket bracket;                                                                \
        ZelInstAttImp* imp = ownInstance(instance);                                                \
        if (!imp)                                                                                  \
            return Zel::eBadArgument;                                                              \
        return imp->getField##NAME##I(index, value);                                               \
    }                                                                                              \
    Zel::Status zelSetAttField##NAME(ZelInstAtt* instance, const char* field, TYPE value) {        \
        TransactionBracket bracket;                                                                \
        ZelInstAttImp* imp = ownInstance(instance);                                                \
        if (!imp || !field)                                                                        \
            return Zel::eBadArgument;                                                              \
        return imp->setField##NAME(field, value);                                                  \
    }                                                                                              \
    Zel::Status zelSetAttField##NAME##I(ZelInstAtt* instance, int index, TYPE value) {             \
        TransactionBracket bracket;                                                                \
        ZelInstAttImp* imp = ownInstance(instance);                                                \
        if (!imp)                                                                                  \
            return Zel::eBadArgument;                                                              \
        return imp->setField##NAME##I(index, value);                                               \
    }                                                                                              \
    Zel::Status zelGetAttField##NAME##Array(ZelInstAtt* instance, const char* field, int& count,   \
                                            const TYPE*& elements) {                               \
        TransactionBracket bracket;                                                                \
        ZelInstAttImp* imp = ownInstance(instance);                                                \
        if (!imp || !field)                                                                        \
            return Zel::eBadArgument;                                                              \
        int32_t n = 0;                                                                             \
        TYPE* stored = nullptr;                                                                    \
        Zel::Status st = imp->getField##NAME##Array(field, n, stored);                             \
        if (st == Zel::eOk) {                                                                      \
            count = n;                                                                             \
            elements = stored;                                                                     \
        }                                                                                          \
        return st;                                                                                 \
    }                                                                                              \
    Zel::Status zelGetAttField##NAME##ArrayI(ZelInstAtt* instance, int index, int& count,          \
                                             const TYPE*& elements) {                              \
        TransactionBracket bracket;                                                                \
        ZelInstAttImp* imp = ownInstance(instance);                                                \
        if (!imp)                                                                                  \
            return Zel::eBadArgument;                                                              \
        int32_t n = 0;                                                                             \
        TYPE* stored = nullptr;                                                                    \
        Zel::Status st = imp->getField##NAME##ArrayI(index, n, stored);                            \
        if (st == Zel::eOk) {                                                                      \
            count = n;                                                                             \
            elements = stored;                                                                     \
        }                                                                                          \
        return st;                                                                                 \
    }                                                                                              \
    Zel::Status zelSetAttField##NAME##Array(ZelInstAtt* instance, const char* field, int count,    \
                                            const TYPE* elements) {                                \
        TransactionBracket bracket;                                                                \
        ZelInstAttImp* imp = ownInstance(instance);                                                \
        if (!imp || !field)                                                                        \
            return Zel::eBadArgument;                                                              \
        return imp->setField##NAME##Array(field, elements ? count : 0, elements);                  \
    }                                                                                              \
    Zel::Status zelSetAttField##NAME##ArrayI(ZelInstAtt* instance, int index, int count,           \
                                             const TYPE* elements) {                               \
        TransactionBracket bracket;                                                                \
        ZelInstAttImp* imp = ownInstance(instance);                                                \
        if (!imp)                                                                                  \
            return Zel::eBadArgument;                                                              \
        return imp->setField##NAME##ArrayI(index, elements ? count : 0, elements);                 \
    }

// Short with int16_t gives zelGetAttFieldShort, zelGetAttFieldShortI and six more; the four lines
// make 32 functions. The names and types must match the ZEL_ATT_TYPED_ROWS uses in the header:
// with another type here, a definition would become a separate overload and the declared function
// would have no body. A new value type therefore needs a line in both places.
ZEL_ATT_TYPED(Short, int16_t)
ZEL_ATT_TYPED(Long, int32_t)
ZEL_ATT_TYPED(Double, double)
ZEL_ATT_TYPED(Char, char)
#undef ZEL_ATT_TYPED

Zel::Status zelWriteAttClassToFile(const char* name, const char* fileName, int append) {
    TransactionBracket bracket;
    if (!name || !fileName)
        return Zel::eBadArgument;
    ZelInstAttClassRecord* templ = nullptr;
    // The test takes any non-zero status as a failure, which counts on eOk being zero. Finding the
    // class before the file is opened means an unknown name leaves the file as it was.
    if (Zel::Status st = attClassRegistry().findTemplate(name, templ))
        return st;
    // One definition is added, so appending to a file whose first line says 2 makes it 3, while
    // writing afresh makes it 1. The lambda holds just the template pointer, and it runs before
    // this call returns.
    return writeClassFile(fileName, append, 1,
                          [templ](std::ostream& out) { return templ->writeDefinition(out); });
}

Zel::Status zelWriteAttClassesToFile(const char* fileName, int append) {
    TransactionBracket bracket;
    if (!fileName)
        return Zel::eBadArgument;
    int count = 0;
    // The count is needed ahead of the definitions because it goes on the first line, so it has to
    // agree with the number writeClasses then puts out.
    attClassRegistry().numClasses(count);
    return writeClassFile(fileName, append, count,
                          [](std::ostream& out) { return attClassRegistry().writeClasses(out); });
}

Zel::Status zelReadAttClassesFromFile(const char* fileName) {
    TransactionBracket bracket;
    if (!fileName)
        return Zel::eBadArgument;
    // Opened in binary, as the writer does, so line ends come back exactly as they were written.
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return Zel::eFailure;
    // The stream is handed over at its very start, so the registry also reads the first line with
    // the count.
    return attClassRegistry().readClasses(in);
}

// The twins: the function's id on first use and the registration stored, as for every routed
// function; nothing here ever looks it up.
#define ZEL_ATT_TWIN(NAME, PARAMS)                                                                 \
    static long gZelFuncId_##NAME = -1;                                                            \
    Zel::Status registerImp_##NAME(Zel::Status(*impl) PARAMS, long appId) {                        \
        return zel_route::registerImp(gZelFuncId_##NAME,                                           \
                                      reinterpret_cast<ZelAppMgr::ImpFunc>(impl), appId);          \
    }

// Expands once for each function in the header's list, so a function added there gets its twin
// without a change here. Each has its own static id, starting at -1 and passed to registerImp as
// the variable itself. The cast stores functions of many signatures as one pointer type; such a
// pointer may be called only after being cast back to its own signature.
ZEL_ATT_FUNCTIONS(ZEL_ATT_TWIN)
#undef ZEL_ATT_TWIN
