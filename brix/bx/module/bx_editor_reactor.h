// The toolkit's editor reactor: tracks nested commands and LISP evaluations, so that the
// implied (pick-first) selection is captured when the outermost one starts and released when it
// ends, and so that input counts as non-interactive while a LISP expression containing the word
// "command" runs.
#pragma once

#include "kved.h"

class Bx_EditorReactor : public KvEditorReactor {
public:
    Bx_EditorReactor() = default;

    void commandWillStart(const char* cmdName) override;
    void commandEnded(const char* cmdName) override;
    void commandCancelled(const char* cmdName) override;
    void commandFailed(const char* cmdName) override;
    void lispWillStart(const char* firstLine) override;
    void lispEnded() override;
    void lispCancelled() override;

    // The depth of nested commands and LISP evaluations.
    int impliedCount() const { return mImpliedCount; }

private:
    void enter();
    void leave();

    int mImpliedCount = 0;
};
