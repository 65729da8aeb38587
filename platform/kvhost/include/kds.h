// Host editor interface: command-line prompts, result buffers, system variables, LISP calls,
// messages and file search.
#pragma once

#include <cstdint>

// Result codes of the editor functions.
#define KV_NONE 5000    // no input (Enter)
#define KV_NORM 5100    // normal
#define KV_ERROR (-5001)
#define KV_CANCEL (-5002)
#define KV_REJECT (-5003)
#define KV_FAIL (-5004)
#define KV_KWORD (-5005)

// Result-buffer value types.
#define KV_T_NONE 5000
#define KV_T_REAL 5001
#define KV_T_POINT 5002   // 2-D point (three doubles, z unused)
#define KV_T_SHORT 5003   // 16-bit integer
#define KV_T_ANGLE 5004
#define KV_T_STR 5005
#define KV_T_ENAME 5006
#define KV_T_PICKS 5007   // selection-set name
#define KV_T_ORIENT 5008
#define KV_T_3DPOINT 5009
#define KV_T_LONG 5010    // 32-bit integer
#define KV_T_VOID 5014
#define KV_T_LB 5016      // list begin
#define KV_T_LE 5017      // list end
#define KV_T_DOTE 5018    // dotted pair
#define KV_T_NIL 5019
#define KV_T_DXF0 5020
#define KV_T_T 5021

// Input flags of kds_initget.
#define KV_INP_NONULL 1
#define KV_INP_NOZERO 2
#define KV_INP_NONEG 4
#define KV_INP_NOLIM 8
#define KV_INP_3D 16
#define KV_INP_DASH 32
#define KV_INP_2D 64
#define KV_INP_ARB 128

// Entity and selection-set names.
typedef long kds_name[2];
typedef double kds_point[3];

struct kds_binary {
    int32_t clen;
    char* buf;
};

union kds_resval {
    double rreal;
    double rpoint[3];
    int16_t rint;
    char* rstring;
    long rlname[2];
    int32_t rlong;
    kds_binary rbinary;
};

struct resbuf {
    resbuf* rbnext;
    int16_t restype;
    kds_resval resval;
};

// Result buffers. Strings in a buffer are owned by it and allocated with malloc.
resbuf* kds_newrb(int type);
// Frees a whole chain; null is fine.
int kds_relrb(resbuf* rb);
// Builds a chain from (type, value) pairs ending with 0. Values: KV_T_REAL, KV_T_ANGLE,
// KV_T_ORIENT a double; KV_T_POINT, KV_T_3DPOINT a const double*; KV_T_SHORT an int; KV_T_LONG
// an int32_t; KV_T_STR a const char* (copied); KV_T_ENAME, KV_T_PICKS a const long*; KV_T_LB,
// KV_T_LE, KV_T_DOTE, KV_T_NIL, KV_T_T, KV_T_VOID nothing. Group codes of entity data lists as
// the host reads them: 0-9, 100-109, 300-309, 410-419, 1000-1009 a string; 10-37, 210, 1010-1013
// a point; 38-59, 140-149, 1040-1042 a double; 60-79, 170-179, 270-289, 370-389, 1070 an int;
// 90-99, 1071 an int32_t; -1 to -3, 330-369 an entity name; -4 a string. Null for an unknown code.
resbuf* kds_buildlist(int type, ...);
// The kind of value a type or group code carries.
enum KdsValueKind { kdsNoValue, kdsReal, kdsPoint, kdsShort, kdsLong, kdsString, kdsName, kdsBinary };
KdsValueKind kds_valueKind(int type);

// Prompts. Each gives KV_NORM, KV_NONE, KV_ERROR, KV_CANCEL or KV_KWORD.
int kds_initget(int flags, const char* keywords);
int kds_getpoint(const double* base, const char* prompt, double* out);
int kds_getcorner(const double* base, const char* prompt, double* out);
int kds_getdist(const double* base, const char* prompt, double* out);
int kds_getangle(const double* base, const char* prompt, double* out);
int kds_getreal(const char* prompt, double* out);
int kds_getint(const char* prompt, int* out);
// Writes at most 132 characters and a NUL (the host's answer size).
int kds_getstring(int allowBlanks, const char* prompt, char* out);
int kds_getkword(const char* prompt, char* out);
// The keyword or arbitrary text of the last KV_KWORD answer (at most 132 characters and a NUL).
int kds_getinput(char* out);
// Longest text the host hands back from a prompt, NUL excluded.
#define KDS_MAX_ANSWER 132

// Messages. The format is a printf format that callers write; text from elsewhere goes through
// "%s".
int kds_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int kds_prompt(const char* text);
// An error message of an extension module, shown as "; error: TEXT".
int kds_fail(const char* text);
int kds_alert(const char* text);
// A host menu command such as "S=PAGE" (switch the screen menu to a page); recorded.
int kds_menucmd(const char* command);
// A user break since the last call (answered from the script); 1 or 0.
int kds_usrbrk();

// System variables. Strings come back as malloc'd copies, freed with kds_relrb or free.
int kds_getvar(const char* name, resbuf* out);
int kds_setvar(const char* name, const resbuf* value);

// LISP calls. The current call's arguments belong to the host (do not free); null when there
// are none.
resbuf* kds_getargs();
int kds_retnil();
int kds_retvoid();
int kds_rett();
int kds_retint(int value);
int kds_retreal(double value);
int kds_retpoint(const double* pt);
int kds_retstr(const char* text);
int kds_retname(const long* name, int type);
int kds_retval(const resbuf* value);
int kds_retlist(const resbuf* list);
// A copy of the value of a LISP symbol (korvsim::setLispSymbol), which the caller frees;
// KV_ERROR for a null name or a symbol without a value.
int kds_getsym(const char* name, resbuf** value);

// Evaluates a LISP call given as a list: the function's name (KV_T_STR), then its arguments.
// *result receives the value as a list the caller frees with kds_relrb (null on failure).
// KV_NORM when the function ran; KV_ERROR for a missing or malformed list, an unknown function
// or a function that failed. The host's own functions: "korv_colordlg" (kved_colors.h).
int kds_invoke(const resbuf* args, resbuf** result);

// Searches the host's search path; out receives the full path (at most 511 characters).
int kds_findfile(const char* name, char* out);
#define KDS_MAX_PATH 512
// The full path of the calling application module (korvsim::setAppName); "" when none is set.
const char* kds_getappname();

// Names of a result-buffer type or result code, for messages.
const char* kds_typeName(int type);

// Host commands and the wildcard test; the view setter.
#include "kds_cmd.h"
#include "kds_view.h"
// The drag prompt; entity names, data lists, coordinate systems, viewports and the screen.
#include "kds_drag.h"
#include "kds_ent.h"
#include "kds_graph.h"
#include "kds_ss.h"
#include "kds_units.h"
