// Command-line messages, warnings and errors of the toolkit, behind one on/off switch. Every
// text is cut to 130 characters, a double-byte character counting as one.
#pragma once

#include "bx_string.h"

class Bx_Msg {
public:
    static void turnOnMessageOutput() { mMessageOutput = 1; }
    static void turnOffMessageOutput() { mMessageOutput = 0; }
    static int messageOutputOn() { return mMessageOutput; }

    // The format forms format their arguments with the positional formatter; given no arguments
    // they read none, and "%%" becomes "%". What the arguments bring into the text is printed as
    // it stands.
    template <typename... Args> static void message(const char* format, Args... args) {
        outputMessage(compose(format, args...), 0);
    }
    static void message(const Bx_Str& text) { outputMessage(text, 0); }
    // Ends with a carriage return: the next output overwrites the line.
    template <typename... Args> static void messageNoScroll(const char* format, Args... args) {
        outputMessage(compose(format, args...), 1);
    }
    static void messageNoScroll(const Bx_Str& text) { outputMessage(text, 1); }
    // Prefixed with "Warning: " (in the user's language, from the toolkit's catalog).
    template <typename... Args> static void warning(const char* format, Args... args) {
        warning(compose(format, args...));
    }
    static void warning(const Bx_Str& text);
    // Prefixed with "Error: " (in the user's language, from the toolkit's catalog).
    template <typename... Args> static void error(const char* format, Args... args) {
        error(compose(format, args...));
    }
    static void error(const Bx_Str& text);

    Bx_Msg& operator=(const Bx_Msg&) { return *this; }

    static constexpr int kMaxChars = 130;

private:
    template <typename... Args> static Bx_Str compose(const char* format, Args... args) {
        if constexpr (sizeof...(Args) == 0) {
            return Bx_Str(format);
        } else {
            static_assert((std::is_scalar_v<Args> && ...),
                          "format arguments must be numbers or pointers");
            return formatted(format, args...);
        }
    }
    static Bx_Str formatted(const char* format, ...);
    static void outputMessage(Bx_Str text, int noScroll);

    static int mMessageOutput;
};
