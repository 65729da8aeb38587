// Host selection sets. A set is named by two longs; every set made by the host for a caller
// (kds_ssadd, kds_ssgetfirst, kds_ssget) is live until the caller frees it with kds_ssfree, and
// the host refuses a name that is not live.
#pragma once

#include <cstdint>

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
