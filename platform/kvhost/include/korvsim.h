// Control of the stand-in host: what tests and the host program use to script answers, read
// what the host showed and reset it between cases. Not part of the host's own interface.
#pragma once

#include "kds.h"
#include "kvwin32.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace korvsim {

// One entity of a selection set as the host describes it (kds_ssnamex): how it was selected
// (method 1 a pick, 2 a window, 3 a crossing, 4 a fence, 0 none given; other codes are kept as
// given), the graphics marker under the pick (0 for none), the pick point (user coordinates, for
// picks and fences), the view direction of the pick (world; zero for the current VIEWDIR) and the
// block references the entity lies in, innermost first.
struct SetMember {
    long entity[2] = {0, 0};
    int method = 1;
    long marker = 0;
    double point[3] = {0, 0, 0};
    double view[3] = {0, 0, 0};
    std::vector<std::array<long, 2>> containers;
};

// One scripted answer to a prompt.
struct Answer {
    enum Kind {
        Text,   // typed text, read as the request reads it
        Enter,  // an empty answer
        Cancel, // the user cancelled
        Error,  // the host fails the request
        Pick,   // the user picked an entity
    };
    Kind kind = Enter;
    // The typed text; for an error the reason, if any; for a pick its script form.
    std::string text;
    // A pick: the entity picked, the pick point (user coordinates) and the block references the
    // entity lies in, innermost first. Entity pick prompts (kds_nentsel) take it whole; prompts
    // for points and texts take the pick point as if it were typed.
    long entity[2] = {0, 0};
    double point[3] = {0, 0, 0};
    std::vector<std::array<long, 2>> containers;
    // A drag: what the user does before ending the prompt. The drag prompt (kds_draggen) hands
    // each cursor position to its sampler and makes each viewport current in turn; the answer's
    // kind and text are how the user ends it. Other prompts see only that end.
    struct DragStep {
        int viewport = 0;            // above 0: the cursor moves into this viewport (CVPORT)
        double point[3] = {0, 0, 0}; // otherwise: the cursor moves to this point (user coordinates)
    };
    std::vector<DragStep> drag;
    // A selection: the entities the selection prompt (kds_ssget) gets, each with its
    // description; the kind is Pick, and every other prompt takes it as a pick of the first
    // entity.
    std::vector<SetMember> selected;

    static Answer of(Kind k, const std::string& t = {}) {
        Answer a;
        a.kind = k;
        a.text = t;
        return a;
    }
    static Answer typed(const std::string& t) { return of(Text, t); }
    static Answer enter() { return of(Enter); }
    static Answer cancel() { return of(Cancel); }
    static Answer error() { return of(Error); }
    static Answer pick(const long* entity, const double* point,
                       const std::vector<std::array<long, 2>>& containers = {});
    // The steps, then the end (a typed, Enter, cancel, error or pick answer).
    static Answer dragged(const std::vector<DragStep>& steps, const Answer& end);
    static DragStep moveTo(double x, double y, double z = 0.0);
    static DragStep intoViewport(int number);
    // A selection of the members (at least one).
    static Answer selection(const std::vector<SetMember>& members);
    // A script line: "^C" cancels, "^E" is a host error, an empty line is Enter,
    // "^P entity x,y[,z] [container ...]" is a pick, anything else is typed text. Entities of a
    // pick are handles of the current drawing in hex (as group 5 of their data lists shows them)
    // or "last" (kds_entlast); containers are the block references around the entity, innermost
    // first. A pick line that names no entity, or whose point does not read, is an error answer
    // carrying the reason. Picks are resolved when the line is read.
    // "^D [step ...] | [end]" is a drag: each step is a cursor position "x,y[,z]" or "vport=N"
    // (the cursor moves into viewport N); the end after "|" is any other script line ("" Enter,
    // "^C", "^E", a pick, a point or a keyword). A drag line without "|" or with a step that does
    // not read is an error answer carrying the reason.
    // "^S member [; member ...]" is a selection: each member is "entity [ref ...] [method=N]
    // [marker=N] [at=x,y[,z]] [view=x,y,z]" (entity and references as for a pick; method 1 unless
    // given, marker 0, the pick point at= in user coordinates, the origin unless given, the view
    // direction in world coordinates, the current one unless given; method 1 to 4 or 8, marker a
    // 32-bit number, numbers as readNumber reads them, each reference inserting the block that
    // holds what lies inside it). A member that does not read makes the line an error answer
    // carrying the reason. A line holding a NUL byte is an error answer too.
    // Dialog lines answer the host's dialogs and stay typed text here; a command-line prompt
    // given one takes it as a host error. At the file dialog (kds_getfiled): "^F NAME" chooses
    // the file NAME, "^F" or an empty line takes the default name, "^F *type*" chooses to type
    // the name on the command line, "^C" cancels and "^E" fails the dialog. At a programmable
    // dialog (kds_start_dialog): "^T KEY [reason=N]" presses the tile KEY (running its action
    // with reason N, 1 unless given), "^V KEY TEXT" types TEXT into the tile (its action runs
    // with reason 2), "^M X,Y" moves the dialog on the screen, an empty line presses the default
    // tile, "^C" is Escape (the cancel tile) and "^E" fails the dialog. Any other line at a
    // dialog fails it.
    // "^W" lines answer the dialog library's modal (window) dialogs (kvmfcsim.h). At the colour
    // dialog (kds_invoke of "korv_colordlg"): "^K N" chooses colour N (0 to 256), "^K" or an
    // empty line takes the colour it opened with, "^C" cancels and "^E" fails it.
    static Answer fromLine(const std::string& line);
};

// Puts the host back as it starts: empty answer queue and transcript, default system
// variables, no LISP call, no search path, a new empty drawing, one viewport and an empty
// display record, no recorded commands or views and no named coordinate systems, the drawing
// view at its place with the crosshair on, the arrow cursor and the mouse at (0, 0), no dialog
// files or dialogs and the host's own resource module. Loaded modules and registered classes
// stay.
void reset();
// Puts the runtime back as the host starts it as well: every module unloaded (the last loaded
// first), every service left in the "ServiceDictionary" taken out and deleted and every runtime
// class but the runtime's own deleted (host classes are registered again when next asked for;
// protocol extensions left on them are dropped, not deleted); then reset(). A module can then be
// loaded again as into a new process.
void fullReset();

void pushAnswer(const Answer& a);
// Each text as a script line (see Answer::fromLine).
void pushAnswers(std::initializer_list<const char*> lines);
size_t pendingAnswers();
void clearAnswers();
// Asked for an answer when the queue is empty; gives false when it has none. With no feeder and
// an empty queue every prompt is cancelled.
void setAnswerFeeder(std::function<bool(Answer&)> feeder);
// How many answers the editor took since the last reset.
int answersTaken();
// How many of those the host refused since the last reset: script lines that do not read (an
// error answer carrying the reason) and dialog lines at a command-line prompt.
int refusedAnswers();

// What the command line showed: prompts, echoed answers and printed texts, in order.
const std::string& transcript();
void clearTranscript();
// Also hands every piece of transcript text to the sink as it is written.
void setTranscriptSink(std::function<void(const std::string&)> sink);
// Texts shown with kds_alert.
const std::vector<std::string>& alerts();
// The prompts asked since the last reset, with the input flags and keyword list in force.
struct PromptRecord {
    char kind; // 'P' point, 'C' corner, 'D' distance, 'A' angle, 'R' real, 'I' integer,
               // 'S' string, 'K' keyword, 'N' nested entity pick, 'G' drag, 'E' selection
    std::string prompt;
    int flags;
    std::string keywords;
    // The base point of a point, corner, distance or angle prompt, when it had one.
    bool hasBase = false;
    double base[3] = {0, 0, 0};
};
const std::vector<PromptRecord>& prompts();

// The drags since the last reset: the set, prompt and cursor kind given, what the sampler
// answered for each cursor position (the position it was given, the viewport current then, its
// status and the matrix it left), and the status the prompt ended with.
struct DragSample {
    double point[3];
    int viewport;
    int status;
    double matrix[4][4];
};
struct DragRecord {
    long set[2];
    std::string prompt;
    int cursor;
    std::vector<DragSample> samples;
    int status;
};
const std::vector<DragRecord>& drags();

// Menu commands sent with kds_menucmd, in order.
const std::vector<std::string>& menuCommands();
// Hands a window message to the registered watchers, as the host does for each message its
// window gets; gives the message as the watchers left it.
tagMSG sendWinMsg(const tagMSG& msg);
size_t winMsgWatchers();

// Scripted user breaks: the next n calls of kds_usrbrk answer 1.
void pushUserBreak(int n = 1);

// The host search path: kds_findfile looks in these folders in order.
void setSearchPath(const std::vector<std::string>& folders);
void addSearchFolder(const std::string& folder);
const std::vector<std::string>& searchPath();

// System variables as the host has them. Kinds: KV_T_SHORT, KV_T_REAL, KV_T_3DPOINT, KV_T_STR.
// defineSysVar adds or replaces a variable; setSysVar ignores the read-only mark.
void defineSysVar(const char* name, int type, bool readOnly);
bool setSysVarInt(const char* name, int value);
bool setSysVarReal(const char* name, double value);
bool setSysVarPoint(const char* name, const double* pt);
bool setSysVarStr(const char* name, const char* value);
int sysVarInt(const char* name);
double sysVarReal(const char* name);
std::string sysVarStr(const char* name);
void sysVarPoint(const char* name, double* out);
// Sets a variable from text as the host's SETVAR does; false with a reason when refused.
bool setSysVarFromText(const char* name, const char* text, std::string* why);
std::string sysVarText(const char* name, bool* ok = nullptr);

// Runs a registered command as typed at the command line, with the editor notifications around
// it. Gives false when there is no such command.
bool runCommand(const char* name);
// One of the host's own commands ("OPEN", "_NEW", "WBLOCK", ...) as the host runs it: the editor
// reactors hear commandWillStart with the name as given, body does the command's work, then
// they hear commandEnded. A null name is refused (false).
bool runHostCommand(const char* name, void (*body)(void* context), void* context);
// Numbers in script text, one reader for every line that holds them: a finite decimal number
// ("-1.5", "2e3"), no blanks, no hex, no "inf" or "nan". A point is "x,y" or "x,y,z" of such
// numbers (z 0 when left out). out is unchanged when the text does not read.
bool readNumber(const std::string& text, double* out);
bool readPoint(const std::string& text, double* out);
// The length of the decimal number at the start of text (0 when none starts there); signs only
// when allowSign.
size_t numberLength(const char* text, bool allowSign = true);

// Calls a registered command as a LISP function with the given arguments (not taken over), with
// the LISP notifications around it; expression is the text shown as the expression's first line.
// Gives false when there is no such command.
bool callLisp(const char* name, const resbuf* args, const std::string& expression);
// Parses a LISP call "(name arg ...)": numbers (integers in 16-bit range are KV_T_SHORT, others
// KV_T_LONG; with a "." or exponent KV_T_REAL), strings in double quotes with \" and \\, nil, T,
// and quoted lists '(...) (two or three numbers make a point). Gives false with a reason.
bool parseLispCall(const std::string& text, std::string* name, resbuf** args, std::string* why);
// The result the last LISP call set (null when it set none), and its printed form.
const resbuf* lispResult();
std::string lispResultText();
// The printed LISP form of a value chain.
std::string printLisp(const resbuf* rb);

// True while a drawing is open; modules get message 3 on load only then, and kvdbCurDwg() gives
// null while none is (the drawing itself stays and comes back when one is open again).
bool drawingOpen();
void setDrawingOpen(bool open);

// Selection sets: how many the host has handed out and not had freed, and the pick-first
// selection (entity names; set by names its entities have no description, method 0).
size_t liveSelectionSets();
void setPickfirst(const std::vector<std::pair<long, long>>& names);
void setPickfirstMembers(const std::vector<SetMember>& members);
std::vector<std::pair<long, long>> pickfirst();

// The selection requests (kds_ssget) since the last reset: the mode text, the point of a
// selection at a point, the two prompts (":$"), the keyword text in force, a copy of the filter
// (null for none) with its printed form, the status the request ended with and the count of the
// set it made.
struct SsgetRecord {
    std::string mode;
    bool hasPoint = false;
    double point[3] = {0, 0, 0};
    bool hasPrompts = false;
    std::string prompts[2];
    std::string keywords;
    std::shared_ptr<const resbuf> filter;
    std::string filterText;
    int status = 0;
    int count = 0;
};
const std::vector<SsgetRecord>& ssgets();
// Entities at a point: a selection at a point without a prompt (kds_ssget given a point) finds
// the first spot placed at that point (user coordinates, compared exactly); the member's point
// is the spot. Spots go with a reset.
void addPickSpot(const SetMember& member);
// The callbacks the modules registered for the selection prompt (kdsi_kcabtes,
// kds_ssSetOtherCallbackPtr); they stay over a reset, as the modules do.
kds_sskwordcb selectionKeywordCallback();
kds_ssothercb selectionOtherCallback();
// The fence-selection mode the modules set (kdsi_fencemode; it stays over a reset), and the
// modes set since the last reset, in order.
int fenceSelectionMode();
const std::vector<int>& fenceModeSettings();

// LISP symbols that kds_getsym reads: the value is copied, null removes the symbol; names
// compare ignoring case. A reset removes every symbol.
void setLispSymbol(const char* name, const resbuf* value);

// Temporary vectors still on screen (drawn with kds_grdraw or kds_grvecs), per viewport or in
// all; the count of kds_grdraw calls that drew or erased and of kds_grvecs calls that drew a
// list; the next n draws of either kind fail with KV_ERROR. clearVectors is what a redraw does.
struct Vector {
    double from[3];
    double to[3];
    int colour;
    int highlight;
};
std::vector<Vector> vectorsOnScreen(int viewport);
size_t vectorsOnScreen();
int vectorDraws();
int vectorListDraws();
void failNextDraws(int n);
void clearVectors();

// Writes text to the transcript as the host's command line would.
void echo(const std::string& text);

} // namespace korvsim

// The drawing, its objects' open ledger, viewports and the display record.
#include "korvsim_db.h"
// Real solids: primitives, regions and booleans.
#include "korvsim_solid.h"
// Commands, coordinate systems, views, the drawing view window and the crosshair.
#include "korvsim_view.h"
// The file dialog, programmable dialogs and resource modules.
#include "korvsim_dialog.h"
