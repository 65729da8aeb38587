#include "bx_editor_reactor.h"

#include "bx_assert.h"
#include "bx_command.h"
#include "bx_input.h"
#include "bx_string.h"

void Bx_EditorReactor::enter() {
    BX_ASSERT(mImpliedCount >= 0);
    if (mImpliedCount == 0)
        qo_capture_implied();
    ++mImpliedCount;
}

void Bx_EditorReactor::leave() {
    if (mImpliedCount > 0)
        --mImpliedCount;
    if (mImpliedCount == 0)
        qo_release_implied();
    BX_ASSERT(mImpliedCount >= 0);
}

void Bx_EditorReactor::commandWillStart(const char*) {
    enter();
}

void Bx_EditorReactor::commandEnded(const char*) {
    leave();
}

void Bx_EditorReactor::commandCancelled(const char*) {
    leave();
}

void Bx_EditorReactor::commandFailed(const char*) {
    leave();
}

void Bx_EditorReactor::lispWillStart(const char* firstLine) {
    enter();
    Bx_Str line;
    line.setFromUserInput(firstLine);
    line.toLower();
    Bx_Command::setRxLispInput(line.contains("command") ? 1 : 0);
}

void Bx_EditorReactor::lispEnded() {
    leave();
    Bx_Command::setRxLispInput(0);
}

void Bx_EditorReactor::lispCancelled() {
    leave();
    Bx_Command::setRxLispInput(0);
}
