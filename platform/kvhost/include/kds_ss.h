// Host selection sets. A set is named by two longs; every set made by the host for a caller
// (kds_ssadd, kds_ssgetfirst, kds_ssget) is live until the caller frees it with kds_ssfree, and
// the host refuses a name that is not live.
#pragma once

#include <cstdint>

struct resbuf;

int kds_ssadd(const long* ename, const long* ss, long* result);
int kds_ssdel(const long* ename, const long* ss);
int kds_ssfree(const long* ss);
int kds_sslength(const long* ss, int32_t* length);
int kds_ssname(const long* ss, int32_t index, long* ename);
int kds_ssmemb(const long* ename, const long* ss);
// The pick-first selection: each list is a KV_T_PICKS item naming a new live set, or KV_T_NIL
// when there is none; the caller releases both lists and frees the sets.
int kds_ssgetfirst(resbuf** gripset, resbuf** pickset);
// Replaces the pick-first selection by the members of the given set; null or KV_T_NIL clears
// it.
int kds_sssetfirst(const resbuf* gripset, const resbuf* pickset);

// Callbacks of the selection prompt, one of each kind for the whole process (a new registration
// replaces the old one, null removes it; KV_NORM). The keyword callback gets the global keyword
// of a typed keyword, the other-input callback typed text that is neither a keyword nor a point.
// Null lets the prompt go on; a result buffer (the host frees it) ends it with KV_KWORD, and
// kds_getinput gives the keyword or the text.
typedef resbuf* (*kds_sskwordcb)(char* keyword);
typedef resbuf* (*kds_ssothercb)(const char* text);
int kdsi_kcabtes(kds_sskwordcb fn);
int kds_ssSetOtherCallbackPtr(kds_ssothercb fn);
// The fence-selection mode of the selection prompt: 0 off (the host's start), 1 on; KV_NORM, or
// KV_ERROR for any other value (nothing changes). Like the callbacks it is the process's.
int kdsi_fencemode(int mode);

// The selection request. mode is null or empty, a method or options, after an optional "_":
//   "I"      the pick-first selection (KV_ERROR when there is none)
//   "P"      the entities of the set the last selection prompt made (KV_ERROR when none)
//   options  pieces joined without separators: ":$" pt1 holds the two prompts (adding and
//            removing, const char* const*); ":k" pt2 is the keyword text (else kds_initget's is
//            in force); ":?" typed text that is no keyword goes to the other-input callback;
//            ":S" a single selection; ":N" or ":n" nested: an entity in block references keeps
//            them in its description (otherwise the outermost reference stands for it); ":d" an
//            entity may come twice; ":E"; "+." picks only (and fences with "+F"; other methods
//            only with "+L", "+G" or "+P")
// Without ":$", a point in pt1 (user coordinates) selects the entity placed at that point
// (korvsim::addPickSpot) without asking: KV_ERROR with ERRNO 7 when there is none. Otherwise the
// host shows the first prompt ("Select objects: " without ":$") and takes the next answers:
//   a pick (^P: method 1) or a selection (^S): a new set of the entities that pass the filter,
//     KV_NORM; when none passes: ERRNO 7 and KV_ERROR at a single selection, else asked again
//   a keyword: under ":k" the keyword callback decides (as above); otherwise KV_KWORD
//   a typed point: picks nothing: ERRNO 7 and KV_ERROR at a single selection, else asked again
//   other typed text: the other-input callback under ":?" decides; else asked again
//   Enter: KV_ERROR with ERRNO 52 at a single selection, 4 at others
//   ^C KV_CANCEL, ^E KV_ERROR
// The filter is a selection-filter list (items tested on the entity's data list, group 0 or
// KV_T_DXF0 the type name, texts matched as kds_wcmatch reads them ignoring case, -4 relational
// operators and "<AND" "AND>", "<OR" "OR>", "<XOR" "XOR>", "<NOT" "NOT>" groups). It applies to
// every method. KV_ERROR without asking for a null ss, an unknown mode piece or a filter that
// does not read. Every request is recorded (korvsim::ssgets).
int kds_ssget(const char* mode, const void* pt1, const void* pt2, const resbuf* filter, long* ss);

// The description of entity index of the set, a new chain the caller frees:
//   (KV_T_LB) (KV_T_SHORT method) (KV_T_ENAME entity) (KV_T_LONG graphics marker)
//   methods 1 and 4 only: (KV_T_LB) (KV_T_SHORT 0) (KV_T_3DPOINT pick point, world)
//                         (KV_T_3DPOINT view direction, world)
//                         method 1 only: (KV_T_ENAME reference) ..., innermost first
//                         (KV_T_LE)
//   (KV_T_LE)
// With a null set and index -1, the last pick of the last selection prompt: the first entity
// of the set it made, or for a pick that hit nothing method 1 with a null entity name and the
// point picked; KV_ERROR when that prompt ended without a pick. KV_ERROR for a set that is not
// live or an index outside it.
int kds_ssnamex(const long* ss, int32_t index, resbuf** description);
