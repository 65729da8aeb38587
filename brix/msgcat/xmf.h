// Reader of the compiled message catalog, its positional formatter and the multibyte character
// functions.
#pragma once

#include <cstdarg>
#include <cstddef>

// Receives the text of every catalog error.
typedef void (*XmfErrorHandler)(const char* text);

// Opens and checks the catalog; null handler means xmf_default_error_handler. Gives the
// checksum, or -1 after reporting an error.
int xmf_open(const char* path, XmfErrorHandler handler);
// The text of message module:number: null for number 0, "" for number -1 and after an error.
// With length, its length (bytes, or 2-byte units for kind 9). Valid until its block is dropped
// or the catalog is closed.
char* xmf_get_message(int module, int number, int* length);
void xmf_close();
// Prints the text and two line feeds on standard output, closes the catalog and ends the
// process with exit status 1.
void xmf_default_error_handler(const char* text);

// printf with the numbered directives of POSIX printf ("%2$s", "%1$*2$d"). Gives the number of
// characters written or -1 for an invalid format. xmf_sprintf does not know the buffer's size;
// the toolkit itself uses xmf_snprintf, which writes at most size bytes (NUL included), cuts the
// text to fit, and gives the length written.
int xmf_sprintf(char* out, const char* format, va_list args);
int xmf_snprintf(char* out, size_t size, const char* format, va_list args);

// Multibyte-aware character classes of the current code page.
int xmf_isupper(int ch);
int xmf_isdigit(int ch);
int xmf_isspace(int ch);
int xmf_ispunct(int ch);
int xmf_isalnum(int ch);
int xmf_toupper(int ch);
int xmf_tolower(int ch);
int xmf_isleadbyte(int byte);
