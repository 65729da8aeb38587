// State of the stand-in host shared between its source files.
#pragma once

#include "korvsim.h"

#include <cstdarg>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace korvsim::detail {

struct SysVar {
    int type = KV_T_SHORT;
    bool readOnly = false;
    int16_t i = 0;
    double r = 0.0;
    double p[3] = {0, 0, 0};
    std::string s;
};

struct LispCall {
    resbuf* args = nullptr; // owned copy
    resbuf* result = nullptr;
    bool resultSet = false;
};

struct HostState {
    std::deque<Answer> answers;
    std::function<bool(Answer&)> feeder;
    int taken = 0;
    int refused = 0;
    std::string transcript;
    std::function<void(const std::string&)> sink;
    std::vector<std::string> alerts;
    std::vector<PromptRecord> prompts;
    int breaks = 0;
    std::vector<std::string> searchPath;
    std::map<std::string, SysVar> sysvars;
    // kds_initget's flags and keywords, in force for the next request only.
    int initFlags = 0;
    std::string initKeywords;
    bool haveInit = false;
    // The keyword or arbitrary text of the last KV_KWORD answer.
    std::string lastInput;
    std::vector<LispCall> lispStack;
    resbuf* lastResult = nullptr;
    bool lastResultSet = false;
    bool drawingOpen = true;
    std::vector<std::string> menuCommands;
    std::vector<DragRecord> drags;
};

HostState& host();
// The module whose entry point the linker is calling (null when none): a command group belongs
// to the module that made it, and another module may neither add to it nor remove it. The
// group a module was refused so is kept until cleared; removeGroupsOf takes out every group the
// module still owns.
void setModuleInEntry(const void* module);
const void* moduleInEntry();
std::string refusedGroup();
void clearRefusedGroup();
void removeGroupsOf(const void* module);
void resetSysVars();
void resetSelectionSets();
// Selection sets: a new live set of the members (described in world coordinates), the members of
// a live set (null when it is not live), the pick-first selection; the selection requests' own
// state (records, spots, the previous set, the last pick), reset with the sets.
long newSelectionSet(const std::vector<SetMember>& members);
std::vector<SetMember>* selectionSet(const long* ss);
const std::vector<SetMember>& pickfirstMembers();
void resetSelectionRequests();
void resetLispSymbols();
// The member with its pick point taken from user to world coordinates and a zero view
// direction replaced by the current one (world).
SetMember describedInWorld(const SetMember& member);
// A script line "^S member [; member ...]" as a selection answer; an Error answer with the
// reason when a member does not read.
Answer parseSelection(const std::string& line);
// Records a display event ("... vport N").
void recordDisplayEvent(const std::string& what);
// Highlights or unhighlights a path (as korvsim::highlightedPaths shows it) and records it.
void highlightPath(const std::string& path, bool on);
void resetVectors();
void clearViewportVectors(int viewport);
// Typed text as the host's window gets it: each character goes through the message watchers
// as WM_CHAR, which may replace it (a replacement above 0xff is a double-byte character).
std::string typeThroughWatchers(const std::string& text);
// The next answer of the script, or a cancel when there is none. A dialog line ("^F", "^T") is
// a host error at a command-line prompt; dialogs ask with forDialog set.
Answer nextAnswer(bool forDialog = false);
bool isDialogLine(const Answer& a);
// The dialogs, dialog files and resource modules as a new session has them.
void resetDialogs();
void resetAppName();
std::string upper(std::string s);
resbuf* copyChain(const resbuf* rb);
// kds_buildlist on an argument list.
resbuf* buildList(int type, va_list ap);

// A prompt in progress: what it reads and the kds_initget flags and keywords in force.
struct Request {
    char kind;
    const char* prompt;
    int flags;
    std::string keywords;
};
// Starts a prompt: takes the kds_initget flags and keywords (in force for this prompt only),
// records the prompt and shows it.
Request beginRequest(char kind, const char* prompt, const double* base = nullptr);
// Echoes an answer as the command line shows it; typed text goes through the message watchers.
void echoAnswer(Answer& a);
// A typed point "x,y[,z]" or "@dx,dy[,dz]"; sets LASTPOINT when it reads.
bool typedPoint(const std::string& text, double* out);
// A typed keyword of the request (or arbitrary text under KV_INP_ARB): kds_getinput gives it.
bool keywordInput(const Request& r, const std::string& text);

// Keyword matching of the host's prompts: the typed text against a keyword list of local
// keywords, " _", and the global ones. Gives the global keyword, or false.
bool matchKeyword(const std::string& list, const std::string& input, std::string* global);

// A script line "^P entity point [container ...]" as a pick answer; an Error answer with the
// reason when it names no entity or the point does not read.
Answer parsePick(const std::string& line);
// A script line "^D [step ...] | [end]" as a drag answer; an Error answer with the reason when
// a step does not read or the "|" is missing.
Answer parseDrag(const std::string& line);
// Prompts that read typed text take a pick as its point, typed "x,y,z".
void pickAsTyped(Answer& a);
// The drawing, the viewports and the display record as a new session has them.
void resetDrawing();
// A layer of the current drawing by name, any case: 0 a live layer, 1 a frozen one, -1 none.
int layerState(const std::string& name);
// CVPORT names a viewport of the viewport list; VIEWDIR follows the current viewport.
bool viewportExists(int number);
void viewportChanged();
// Changes the records of every viewport, or of one (false when there is none of that number);
// the current viewport's view variables follow.
void updateViewports(const std::function<void(Viewport&)>& change);
bool updateViewport(int number, const std::function<void(Viewport&)>& change);
// A viewport's record as it is now; false when there is none of that number.
bool viewportRecord(int number, Viewport& out);
// User or display coordinates to world, from the system variables; false for a degenerate
// coordinate system. displayAxes gives the display axes of a world view direction and twist.
bool userToWorld(KvGeMatrix3d& m);
bool displayToWorld(KvGeMatrix3d& m);
bool displayAxes(const KvGeVector3d& worldDir, double twist, KvGeVector3d& x, KvGeVector3d& y,
                 KvGeVector3d& z);
// What a reset puts back besides the above: recorded commands and named coordinate systems,
// recorded views, the drawing view with the crosshair and the mouse.
void resetCommands();
void resetViews();
void resetDrawingView();

} // namespace korvsim::detail
