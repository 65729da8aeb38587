// The host's wild-card test of names against a pattern.
#pragma once

// KV_NORM when the text matches the pattern, KV_ERROR when it does not or either is null. Case
// matters; every byte is one character. The pattern is one or more alternatives separated by
// ",", and the text matches when any of them does. Within an alternative:
//   *        any run of characters, also none
//   ?        any one character
//   #        one digit
//   @        one letter
//   .        one character that is neither a letter nor a digit
//   [abc]    one of the characters listed; "a-z" lists a range; "[~abc]" one not listed; a "]"
//            right after "[" or "[~" is listed itself
//   `c       the character c itself (also one of * ? # @ . [ ~ , `)
//   ~        as the first character of the alternative: the text matches when the rest of the
//            alternative does not match it
// Any other character stands for itself. An unclosed "[" or a "`" at the end match nothing.
int kds_wcmatch(const char* text, const char* pattern);
