// The drag prompt: scripted cursor positions handed to the caller's sampler.
#include "host_state.h"
#include "script_text.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace {

using korvsim::Answer;
using korvsim::detail::readPoint;
using korvsim::detail::refusedLine;
using korvsim::detail::trim;

// "vport=N" with N a viewport number (1 to 32767).
bool readViewport(const std::string& word, int* out) {
    const std::string key = "vport=";
    if (word.compare(0, key.size(), key) != 0 || word.size() == key.size())
        return false;
    const char* digits = word.c_str() + key.size();
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(digits, &end, 10);
    if (*end != '\0' || errno == ERANGE || n < 1 || n > 32767)
        return false;
    *out = static_cast<int>(n);
    return true;
}

} // namespace

namespace korvsim {

Answer Answer::dragged(const std::vector<DragStep>& steps, const Answer& end) {
    Answer a = end;
    a.drag = steps;
    return a;
}

Answer::DragStep Answer::moveTo(double x, double y, double z) {
    DragStep s;
    s.point[0] = x;
    s.point[1] = y;
    s.point[2] = z;
    return s;
}

Answer::DragStep Answer::intoViewport(int number) {
    DragStep s;
    s.viewport = number;
    return s;
}

const std::vector<DragRecord>& drags() {
    return detail::host().drags;
}

namespace detail {

Answer parseDrag(const std::string& line) {
    const char* form = "a drag reads ^D [x,y[,z] | vport=N ...] | [end]";
    size_t bar = line.find('|', 2);
    if (bar == std::string::npos)
        return refusedLine(form);
    std::vector<Answer::DragStep> steps;
    std::istringstream words(line.substr(2, bar - 2));
    for (std::string w; words >> w;) {
        Answer::DragStep step;
        if (w.compare(0, 6, "vport=") == 0) {
            if (!readViewport(w, &step.viewport))
                return refusedLine("bad drag viewport " + w);
        } else if (!readPoint(w, step.point)) {
            return refusedLine("bad drag position " + w);
        }
        steps.push_back(step);
    }
    std::string endText = trim(line.substr(bar + 1));
    if (endText.compare(0, 2, "^D") == 0)
        return refusedLine("a drag cannot end in another drag");
    Answer end = Answer::fromLine(endText);
    // A pick that does not resolve carries its reason: the line is refused as a whole.
    if (end.kind == Answer::Error && !end.text.empty())
        return end;
    return Answer::dragged(steps, end);
}

} // namespace detail

} // namespace korvsim

using korvsim::detail::host;

namespace {

// Moves the cursor through the answer's steps: the sampler sees every position. False when a
// step names a viewport the drawing does not have.
bool runSteps(const Answer& a, kds_dragsampler sampler, size_t record) {
    for (const Answer::DragStep& step : a.drag) {
        if (step.viewport > 0) {
            if (!korvsim::detail::viewportExists(step.viewport)) {
                korvsim::echo("*Error* no viewport " + std::to_string(step.viewport) + "\n");
                return false;
            }
            korvsim::setSysVarInt("CVPORT", step.viewport);
            continue;
        }
        korvsim::DragSample sample{};
        for (int i = 0; i < 3; ++i)
            sample.point[i] = step.point[i];
        sample.viewport = korvsim::sysVarInt("CVPORT");
        double position[3] = {step.point[0], step.point[1], step.point[2]};
        kds_matrix m = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        sample.status = sampler(position, m);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                sample.matrix[r][c] = m[r][c];
        host().drags[record].samples.push_back(sample);
    }
    return true;
}

int runDrag(const korvsim::detail::Request& r, kds_dragsampler sampler, double* out,
            size_t record) {
    for (bool again = false;; again = true) {
        if (again)
            korvsim::echo(r.prompt ? r.prompt : "");
        Answer a = korvsim::detail::nextAnswer();
        if (!runSteps(a, sampler, record))
            return KV_ERROR;
        korvsim::detail::pickAsTyped(a);
        korvsim::detail::echoAnswer(a);
        switch (a.kind) {
        case Answer::Cancel:
            return KV_CANCEL;
        case Answer::Error:
            return KV_ERROR;
        case Answer::Enter:
            if (r.flags & KV_INP_NONULL)
                continue;
            return KV_NONE;
        case Answer::Text:
        case Answer::Pick:
            break;
        }
        double p[3];
        if (korvsim::detail::typedPoint(a.text, p)) {
            for (int i = 0; i < 3; ++i)
                out[i] = p[i];
            return KV_NORM;
        }
        if (korvsim::detail::keywordInput(r, a.text))
            return KV_KWORD;
        korvsim::echo("Invalid point.\n");
    }
}

} // namespace

int kds_draggen(const long* ss, const char* prompt, int cursor, kds_dragsampler sampler,
                double* out) {
    int32_t length = 0;
    if (!ss || !sampler || !out || kds_sslength(ss, &length) != KV_NORM) {
        // Refused before anything is shown; the kds_initget settings are used up all the same.
        korvsim::detail::HostState& h = host();
        h.haveInit = false;
        h.initFlags = 0;
        h.initKeywords.clear();
        return KV_ERROR;
    }
    korvsim::detail::Request r = korvsim::detail::beginRequest('G', prompt);
    korvsim::DragRecord rec{};
    rec.set[0] = ss[0];
    rec.set[1] = ss[1];
    rec.prompt = prompt ? prompt : "";
    rec.cursor = cursor;
    rec.status = KV_NONE;
    host().drags.push_back(rec);
    // The sampler may prompt again; the record is found by its place.
    size_t record = host().drags.size() - 1;
    int status = runDrag(r, sampler, out, record);
    host().drags[record].status = status;
    return status;
}
