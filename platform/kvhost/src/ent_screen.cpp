// Viewports, the screen switches and redraws, and the fresh drawing of a reset.
#include "db_internal.h"
#include "host_state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// While a viewport is shown, the system variables hold the working copy of its view and the record
// here may be behind. Code that reads or replaces a record therefore calls syncShown first.
struct ScreenState {
    std::vector<korvsim::Viewport> viewports{korvsim::Viewport()};
    // The viewport whose view direction VIEWDIR shows.
    int16_t shown = 2;
    std::vector<std::string> events;
    // The paths highlighted now, in the order they were highlighted.
    std::vector<std::string> highlighted;
};

ScreenState& screen() {
    static auto* s = new ScreenState;
    return *s;
}

// The pointer goes into the viewport list, so it holds until that list is replaced.
korvsim::Viewport* findViewport(int number) {
    for (auto& v : screen().viewports)
        if (v.number == number)
            return &v;
    return nullptr;
}

// The system variables that show the current viewport's view.
void storeView(korvsim::Viewport& v) {
    korvsim::sysVarPoint("VIEWDIR", v.viewDir);
    korvsim::sysVarPoint("VIEWCTR", v.viewCtr);
    v.viewSize = korvsim::sysVarReal("VIEWSIZE");
    v.viewTwist = korvsim::sysVarReal("VIEWTWIST");
    v.ucsIcon = static_cast<int16_t>(korvsim::sysVarInt("UCSICON"));
}

void loadView(const korvsim::Viewport& v) {
    korvsim::setSysVarPoint("VIEWDIR", v.viewDir);
    korvsim::setSysVarPoint("VIEWCTR", v.viewCtr);
    korvsim::setSysVarReal("VIEWSIZE", v.viewSize);
    korvsim::setSysVarReal("VIEWTWIST", v.viewTwist);
    korvsim::setSysVarInt("UCSICON", v.ucsIcon);
}

// The variables may have been set directly: the shown viewport keeps what they hold.
void syncShown() {
    // Nothing is stored when the shown number has no record.
    if (korvsim::Viewport* v = findViewport(screen().shown))
        storeView(*v);
}

// Tags the event with the viewport current at that moment: with CVPORT at 2, "redraw" is kept as
// "redraw vport 2".
void record(const std::string& what) {
    screen().events.push_back(what + " vport " + std::to_string(korvsim::sysVarInt("CVPORT")));
}

} // namespace

namespace korvsim {

namespace detail {

void recordDisplayEvent(const std::string& what) {
    record(what);
}

// The list holds a path at most once, but the event is recorded even when the call changes
// nothing, so repeated calls can be seen in the log.
void highlightPath(const std::string& path, bool on) {
    std::vector<std::string>& h = screen().highlighted;
    auto it = std::find(h.begin(), h.end(), path);
    if (on && it == h.end())
        h.push_back(path);
    else if (!on && it != h.end())
        h.erase(it);
    record((on ? "highlight " : "unhighlight ") + path);
}

void resetDrawing() {
    ScreenState& s = screen();
    s.viewports = {Viewport()};
    // Set before CVPORT is written, so that viewportChanged would find both numbers equal and not
    // store the old view into the fresh record.
    s.shown = s.viewports.front().number;
    s.events.clear();
    s.highlighted.clear();
    setSysVarInt("CVPORT", s.shown);
    loadView(s.viewports.front());
    kvdb_detail::faults().clear();
    newDrawing();
}

bool viewportExists(int number) {
    return findViewport(number) != nullptr;
}

// With viewport 2 shown and CVPORT now 3, the variables are first stored into 2 and then loaded
// from 3. In the other order the view of 2 would be lost.
void viewportChanged() {
    ScreenState& s = screen();
    int now = sysVarInt("CVPORT");
    if (now == s.shown)
        return;
    syncShown();
    // For a number without a record, shown and the view variables stay as they were.
    if (Viewport* v = findViewport(now)) {
        loadView(*v);
        s.shown = static_cast<int16_t>(now);
    }
}

void updateViewports(const std::function<void(Viewport&)>& change) {
    // Without this the loadView at the end would overwrite a view variable that had been set
    // directly with the older value in the record.
    syncShown();
    for (auto& v : screen().viewports)
        change(v);
    if (Viewport* v = findViewport(screen().shown))
        loadView(*v);
}

bool updateViewport(int number, const std::function<void(Viewport&)>& change) {
    syncShown();
    Viewport* v = findViewport(number);
    if (!v)
        return false;
    change(*v);
    // A change to another viewport stays in its record and reaches the variables when that
    // viewport becomes current.
    if (v->number == screen().shown)
        loadView(*v);
    return true;
}

bool viewportRecord(int number, Viewport& out) {
    syncShown();
    Viewport* v = findViewport(number);
    if (!v)
        return false;
    out = *v;
    return true;
}

} // namespace detail

// An empty list is ignored, so at least one viewport remains. The old records are replaced without
// a sync, and the view variables take the values of the new current viewport.
void setViewports(const std::vector<Viewport>& viewports) {
    if (viewports.empty())
        return;
    ScreenState& s = screen();
    s.viewports = viewports;
    // The current number is kept if the new list has it; with CVPORT at 2 and a list holding just
    // viewport 1, it becomes 1. The lookup at the end therefore finds a record.
    int cur = sysVarInt("CVPORT");
    if (!findViewport(cur))
        cur = viewports.front().number;
    s.shown = static_cast<int16_t>(cur);
    setSysVarInt("CVPORT", cur);
    loadView(*findViewport(cur));
}

// Returns a copy, so changing it has no effect until it is passed to setViewports.
std::vector<Viewport> viewports() {
    syncShown();
    return screen().viewports;
}

const std::vector<std::string>& displayEvents() {
    return screen().events;
}
void clearDisplayEvents() {
    screen().events.clear();
}
std::vector<std::string> highlightedPaths() {
    return screen().highlighted;
}

} // namespace korvsim

// Lists the current viewport first and the rest in stored order, with three nodes apiece: number,
// lower left corner, upper right corner. Two viewports give six nodes, which the caller releases.
int kds_vports(resbuf** list) {
    if (!list)
        return KV_ERROR;
    syncShown();
    int cur = korvsim::sysVarInt("CVPORT");
    std::vector<const korvsim::Viewport*> order;
    if (const korvsim::Viewport* v = findViewport(cur))
        order.push_back(v);
    for (const auto& v : screen().viewports)
        if (v.number != cur)
            order.push_back(&v);
    resbuf* head = nullptr;
    resbuf** tail = &head;
    // Appends at the tail, which always points at the link to fill next, so the first node needs
    // no special case.
    auto add = [&](int type) {
        resbuf* rb = kds_newrb(type);
        *tail = rb;
        tail = &rb->rbnext;
        return rb;
    };
    for (const korvsim::Viewport* v : order) {
        add(KV_T_SHORT)->resval.rint = v->number;
        resbuf* ll = add(KV_T_POINT);
        ll->resval.rpoint[0] = v->lowerLeft[0];
        ll->resval.rpoint[1] = v->lowerLeft[1];
        resbuf* ur = add(KV_T_POINT);
        ur->resval.rpoint[0] = v->upperRight[0];
        ur->resval.rpoint[1] = v->upperRight[1];
    }
    *list = head;
    return KV_NORM;
}

int kds_textpage() {
    record("textpage");
    return KV_NORM;
}

int kds_textscr() {
    record("textscr");
    return KV_NORM;
}

int kds_graphscr() {
    record("graphscr");
    return KV_NORM;
}

int kds_redraw(const kds_name name, int mode) {
    // The mode is checked before the name, so even a redraw of the whole viewport needs a mode
    // from 1 to 4.
    if (mode < 1 || mode > 4)
        return KV_ERROR;
    if (!name || (name[0] == 0 && name[1] == 0)) {
        // A redraw of the viewport takes the temporary vectors off it.
        record("redraw");
        korvsim::detail::clearViewportVectors(korvsim::sysVarInt("CVPORT"));
        return KV_NORM;
    }
    KvDbObjectId id;
    // A name that resolves to something other than an entity, such as a table, is refused and
    // leaves no event.
    if (kvdbGetObjectId(id, name) != Korv::eOk || !KvDbEntity::cast(KvDbAccess::object(id)))
        return KV_ERROR;
    record("redraw " + korvsim::handleText(id) + " " + std::to_string(mode));
    return KV_NORM;
}

void kds_abort(const char* message) {
    std::string text = message ? message : "";
    korvsim::echo("\n" + text + "\n");
    std::fprintf(stderr, "%s\n", text.c_str());
    // std::abort need not flush open streams, so pending output is written out here. The function
    // does not return.
    std::fflush(nullptr);
    std::abort();
}
