// Selection-filter lists tested on one entity at a time. A filter is a chain of plain tests
// (group code and value: the entity's first item of that code must equal it) and -4 operator
// items: relational operators that qualify the test after them, and "<AND" "AND>", "<OR" "OR>",
// "<XOR" "XOR>", "<NOT" "NOT>" groups (in any letter case). Texts and reals compare exactly; a
// list of type items only is a list of alternatives; any other list must reduce to one result,
// so tests side by side at the top level need an AND group around them. Group 0 may be written
// as KV_T_DXF0. Malformed lists are reported to the consistency hook and do not match.
#pragma once

#include "kds.h"

class KvDbObject;

// Every entry gives 1 when the entity passes the filter and 0 when it does not; a null filter
// passes every entity. A null or empty application name tests the entity's own data, any other
// the object's extended data of that application.

// An object the caller has open.
int matchFilterOnObject(KvDbObject* object, const resbuf* filter, const char* appName);
// An entity by name; a type-only filter opens it to test its class.
int matchFilterOnEntity(const kds_name entityName, const resbuf* filter, const char* appName);
// Fetches the entity's data list (errors "The entity data cannot be read." and "The entity
// data has no type item after the entity name.") or its extended data, and evaluates the filter on
// it.
int matchFilterOnEntityData(const kds_name entityName, const resbuf* filter, const char* appName);
// The filter on a data list; the list is only read.
int evaluateEntityFilter(const resbuf* dataList, const resbuf* filter);

// 1 for a non-empty filter whose every item is a type item (group 0 or KV_T_DXF0).
int filterIsTypeOnly(const resbuf* filter);
// 1 when the DXF name of the object's class equals the text of any item (case matters).
int matchTypeOnlyFilter(const KvDbObject* object, const resbuf* filter);

// "*" 1, "=" 2, "!=" "/=" "<>" 3, "<" 4, "<=" 5, ">" 6, ">=" 7; 0 for any other text.
int relationalOperatorCode(const char* text);
// Openers "<AND" 1, "<OR" 2, "<XOR" 3, "<NOT" 4 and their closers -1 to -4, in any letter case;
// 0 for any other text.
int groupingOperatorCode(const char* text);
// The entity item's value against the filter item's by relational code 2 to 7. Both group codes
// must carry the same value type: reals and angles, 16-bit and 32-bit integers and texts compare;
// points, names and the rest give 0 with a consistency report.
int compareFilterValue(const resbuf* entityItem, int code, const resbuf* filterItem);
// Closer -1 AND, -2 OR, -3 XOR of two operands; any other code gives 0 with a report.
int combineFilterOperands(int a, int closerCode, int b);
