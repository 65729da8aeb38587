// The attribute functions: user-defined attribute classes, their instances, typed field access
// and the attribute-class text file. The module answers them all itself; what is registered
// through their registerImp_ twins is stored and never looked up.
#pragma once

#include "zel.h"
#include "zel_att_field_desc.h"
#include "zel_attribute.h"

#include <cstdint>

// Each row: FN(name, (parameters)).
#define ZEL_ATT_TYPED_ROWS(FN, NAME, TYPE)                                                         \
    FN(zelGetAttField##NAME, (ZelInstAtt * instance, const char* field, TYPE& value))              \
    FN(zelGetAttField##NAME##I, (ZelInstAtt * instance, int index, TYPE& value))                   \
    FN(zelSetAttField##NAME, (ZelInstAtt * instance, const char* field, TYPE value))               \
    FN(zelSetAttField##NAME##I, (ZelInstAtt * instance, int index, TYPE value))                    \
    FN(zelGetAttField##NAME##Array,                                                                \
       (ZelInstAtt * instance, const char* field, int& count, const TYPE*& elements))              \
    FN(zelGetAttField##NAME##ArrayI,                                                               \
       (ZelInstAtt * instance, int index, int& count, const TYPE*& elements))                      \
    FN(zelSetAttField##NAME##Array,                                                                \
       (ZelInstAtt * instance, const char* field, int count, const TYPE* elements))                \
    FN(zelSetAttField##NAME##ArrayI,                                                               \
       (ZelInstAtt * instance, int index, int count, const TYPE* elements))

#define ZEL_ATT_FUNCTIONS(FN)                                                                      \
    FN(zelDefineAttClass, (const char* name, int count, const ZelAttFieldDesc* descriptors))       \
    FN(zelUndefineAttClass, (const char* name))                                                    \
    FN(zelGetAttClasses, (int& count, const char**& names))                                        \
    FN(zelGetAttClassFields, (const char* name, int& count, ZelAttFieldDesc*& descriptors))        \
    FN(zelMakeInstAtt, (const char* name, ZelInstAtt*& instance))                                  \
    FN(zelGetAttClassName, (ZelAttribute * attribute, const char*& name))                          \
    FN(zelGetAttFieldIndex, (ZelInstAtt * instance, const char* field, int& index))                \
    ZEL_ATT_TYPED_ROWS(FN, Short, int16_t)                                                         \
    ZEL_ATT_TYPED_ROWS(FN, Long, int32_t)                                                          \
    ZEL_ATT_TYPED_ROWS(FN, Double, double)                                                         \
    ZEL_ATT_TYPED_ROWS(FN, Char, char)                                                             \
    FN(zelWriteAttClassToFile, (const char* name, const char* fileName, int append))               \
    FN(zelWriteAttClassesToFile, (const char* fileName, int append))                               \
    FN(zelReadAttClassesFromFile, (const char* fileName))

#define ZEL_ATT_FN_DECLARE(NAME, PARAMS)                                                           \
    Zel::Status NAME PARAMS;                                                                       \
    Zel::Status registerImp_##NAME(Zel::Status(*impl) PARAMS, long appId);

// zelMakeInstAtt hands out the new instance open for read: the caller closes it. Array getters
// hand out the stored elements, valid until the field changes; array setters copy them.
// zelGetAttClasses and zelGetAttClassFields hand out arrays the caller frees with delete[],
// never the texts they point to.
ZEL_ATT_FUNCTIONS(ZEL_ATT_FN_DECLARE)
