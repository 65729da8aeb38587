// Host commands run from a module, and the host's wildcard test.
#pragma once

// Runs a host command with its answers given as (type, value) pairs ending with 0, values as
// kds_buildlist takes them: the command name first (KV_T_STR), then one argument per prompt
// (KV_T_STR, KV_T_3DPOINT, KV_T_POINT, KV_T_REAL, KV_T_ANGLE, KV_T_SHORT, KV_T_LONG,
// KV_T_ENAME). Every call is recorded (korvsim::commands) and echoed as "Command: ..." while
// CMDECHO is not 0. The stand-in knows one command, UCS (the name may carry the prefixes "_" and
// "."; options in any letter case, with or without "_"):
//   World                  the world system; UCSNAME ""
//   Origin P               the origin moved to P (user coordinates); the axes stay
//   3 (3point) O PX PY     origin O, x axis towards PX, the x-y plane through PY (user
//                          coordinates); UCSNAME ""
//   Save NAME              files the current system under NAME (an existing one of that name,
//                          case ignored, is replaced); UCSNAME becomes NAME
//   Restore NAME           makes the system filed under NAME current; UCSNAME its name
// Changing the system keeps every viewport's view where it was in the world (VIEWDIR and
// VIEWCTR are expressed anew). KV_NORM when the command ran; KV_ERROR, with nothing changed, for
// another command, an unknown option, a missing, surplus or wrongly typed argument, a degenerate
// system, a name that is empty or holds one of <>/\":;?*|,=` and a name that is not filed.
int kds_command(int type, ...);

// The host's wildcard match of text against a pattern (case counts): "#" a digit, "@" a letter,
// "." a character that is neither, "*" any run of characters, "?" any one, "~" first negates the
// pattern, "[...]" one of the characters (ranges a-z; "[~...]" none of them), "`" takes the next
// character literally, "," separates alternatives. KV_NORM on a match, KV_ERROR otherwise
// (also for null texts).
int kds_wcmatch(const char* text, const char* pattern);
