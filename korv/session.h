// A host session: script lines run as the host's command line would run them.
#pragma once

#include <istream>
#include <string>

class Session {
public:
    // Runs every line of the script. Gives the number of errors seen (bad lines, unknown
    // commands, modules that failed to load).
    int run(std::istream& script);
    // Loads a module as the session's "load" line does; false after printing the reason.
    bool load(const std::string& name);
    int errors() const { return mErrors; }

private:
    bool nextLine(std::string& line);
    // Counts an error and prints it with the line number (the current line unless given).
    void error(const std::string& text, int lineNo = -1);
    void runLine(const std::string& line);

    std::istream* mIn = nullptr;
    int mLineNo = 0;
    int mErrors = 0;
    // The line of the command running now, and the prompt the script ended at, if any.
    int mCommandLineNo = 0;
    bool mEndedAtPrompt = false;
    std::string mEndedAt;
};
