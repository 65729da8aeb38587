// Input layer: every prompt of the toolkit goes through these requests. Each mirrors the host's
// request of the same name and result codes; while a command runs from LISP with arguments, the
// answer is taken from the next argument of the call instead, tested against the same input
// flags and keyword list the host would apply.
#pragma once

#include "kds.h"

#include <cstddef>
#include <string>

// Longest texts the layer keeps or hands out, NUL excluded.
#define QO_MAX_KEYWORDS 500 // the remembered keyword list
#define QO_MAX_KWORD 502    // the last keyword text, handed out by qo_getinput
#define QO_MAX_ANSWER 132   // what qo_getstring and qo_getkword write, as the host's requests
#define QO_TABLE_BYTES 120  // the table of qo_clear_table

// Answers come from the LISP argument list.
extern int qo_lisp_input;
// The next unread argument of the current LISP call (the host's, not owned).
extern resbuf* qo_current_rb;
// An argument was refused: every argument request gives -5001 until the mode is set again.
extern int qo_arg_error;
// The last request ended with -5002.
extern int qo_last_cancelled;

// 0: the current LISP call's arguments, LISP input when there are any; 1: the arguments, LISP
// input even without any; other: interactive. Clears the argument error and the cancel flag.
int qo_set_input_mode(int mode);
resbuf* qo_get_current_rb();

// Hands the flags and keywords to the host and remembers them for the next request; clears the
// last keyword text.
int qo_initget(int flags, const char* keywords);
// The last keyword text, handed out once (out needs QO_MAX_KWORD + 1 bytes); -5001 when empty.
int qo_getinput(char* out);
// The same, cut to fit size bytes.
int qo_getinput(char* out, size_t size);

// Value requests; base points (or null) and points in user coordinates.
int qo_getpoint(const double* base, const char* prompt, double* out);
int qo_getdist(const double* base, const char* prompt, double* out);
int qo_getreal(const char* prompt, double* out);
// out is written whatever the result: the number answered, 0 without one.
int qo_getint(const char* prompt, int* out);
// out needs QO_MAX_ANSWER + 1 bytes.
int qo_getstring(int allowBlanks, const char* prompt, char* out);
int qo_getkword(const char* prompt, char* out);

// The selection request, with the host's arguments and results (kds_ssget), plus 5016 for a point
// or list argument handed out in listArg (it points into the LISP arguments: not the caller's).
// builtByHost is 1 when the host made the set in set (its receiver frees it), 0 for the implied
// selection or a set passed as an argument. The implied selection answers a plain request (no
// mode, points or filter, or a mode holding ":" or "+") once, and a mode that upper-cased lies in
// "_IMPLIED" at its first or second character ("_I", "IMP") whenever it is not yet handed out;
// once handed out it is released by the next request. Under LISP input without mode, points or
// filter, the next argument answers: a set, a point or list (consumed whole), or a keyword; text
// that is no keyword goes, under input flag 128, to the unknown-input callback of the selection
// field that prepared the request.
int qo_ssget(const char* mode, const void* p1, const void* p2, const resbuf* filter, long* set,
             int* builtByHost, resbuf** listArg);

// The implied (pick-first) selection of the running command.
// Who takes text that is no keyword at a selection request made from LISP arguments: the
// selection layer installs it. It answers the end of what it took, or null when it took nothing.
using QoUnknownInputHandler = resbuf* (*)(const char* text);
void qo_set_unknown_input_handler(QoUnknownInputHandler handler);

void qo_capture_implied();
void qo_release_implied();
// The remembered set's name, 0 and 0 when none.
void qo_get_implied(long* set);

// A CPU stopwatch for timing work by hand.
void qo_stopwatch_start(const char* label);
void qo_stopwatch_stop(const char* label);
void qo_stopwatch_report(const char* label);
void qo_clear_table(unsigned char (&table)[QO_TABLE_BYTES]);

// What the selection request shares with the other requests.
namespace qo_shared {
int inputFlags();
const char* keywordList();
// The global keyword that a typed text selects in a keyword list.
bool matchKeyword(const char* list, const char* typed, std::string* keyword);
// Sets the last keyword text, cut to QO_MAX_KWORD bytes.
void setLastKeyword(const char* text);
// A missing (null), nil or empty-string argument.
bool isMissing(const resbuf* rb);
// The result for a missing argument: 5000, or -5001 with its text under input flag 1.
int missingArgument(const resbuf* rb);
// The argument after rb: a list is passed over whole, nested lists counted.
resbuf* nextArgument(resbuf* rb);
// Copies text into out of size bytes, cut at a whole character.
void copyCut(char* out, size_t size, const char* text);
bool impliedHandedOut();
void setImpliedHandedOut(bool handedOut);
} // namespace qo_shared
