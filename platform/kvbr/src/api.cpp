// The modeller's API bracket and body queries.
#include "kvbrapi.h"

#include <limits>

namespace {

struct Mark {
    std::string file;
    int line;
};

std::vector<Mark>& marks() {
    static std::vector<Mark> open;
    return open;
}

std::vector<std::string>& record() {
    static std::vector<std::string> closed;
    return closed;
}

const double kResAbs = 1e-6;

} // namespace

namespace kvbr {

ApiBracket::ApiBracket(const char* file, int line) {
    marks().push_back({file ? file : "", line});
}

ApiBracket::~ApiBracket() {
    if (!mClosed)
        close(outcome(), "");
}

void ApiBracket::close(const outcome& result, const char* check) {
    if (mClosed || marks().empty())
        return;
    mClosed = true;
    const Mark& m = marks().back();
    record().push_back(m.file + ":" + std::to_string(m.line) + " " + (check ? check : "") + " " +
                       std::to_string(result.error_number()));
    marks().pop_back();
}

int apiDepth() {
    return static_cast<int>(marks().size());
}

std::string apiErrorMark() {
    if (marks().empty())
        return "";
    return marks().back().file + ":" + std::to_string(marks().back().line);
}

const std::vector<std::string>& apiRecord() {
    return record();
}

void clearApiRecord() {
    record().clear();
}

} // namespace kvbr

outcome api_find_vertex(const BODY* body, const KvGePoint3d& point, VERTEX*& vertex) {
    vertex = nullptr;
    if (!body)
        return outcome(kvbr::kApiNoBody);
    double best = std::numeric_limits<double>::max();
    for (int i = 1; i <= body->numVertices(); ++i) {
        VERTEX* v = body->vertex(i);
        const double d = v->position().distanceTo(point);
        if (d <= kResAbs && d < best) {
            best = d;
            vertex = v;
        }
    }
    return vertex ? outcome() : outcome(kvbr::kApiNoVertex);
}
