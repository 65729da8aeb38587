// The solid modeller's call results, its API bracket and its queries on bodies.
#pragma once

#include "kvbr.h"

#include <string>
#include <vector>

// The result of a modeller call: 0 for success, otherwise the modeller's error number.
class outcome {
public:
    outcome(int error = 0) : mError(error) {}
    bool ok() const { return mError == 0; }
    int error_number() const { return mError; }

private:
    int mError;
};

namespace kvbr {

// The modeller's error numbers.
enum ApiError {
    kApiNoBody = 1001,    // a call on no body
    kApiNoVertex = 1002,  // no vertex of the body at the point
    kApiException = 1099, // an exception inside an API bracket
};

// What check_outcome throws inside an API bracket; API_END catches it.
struct ApiFailure {
    int error;
};

// One level of the modeller's API bracket, opened by API_BEGIN and closed by API_END. Brackets
// nest. While it is open the innermost bracket's error mark (its source unit and line) is the
// modeller's; closing records the outcome with the name of the exception check that ran
// ("file:line check error", kvbr::apiRecord).
class ApiBracket {
public:
    ApiBracket(const char* file, int line);
    ~ApiBracket();
    ApiBracket(const ApiBracket&) = delete;
    ApiBracket& operator=(const ApiBracket&) = delete;
    void close(const outcome& result, const char* check);

private:
    bool mClosed = false;
};

// The number of brackets open, and the innermost one's error mark ("file:line"; empty outside).
int apiDepth();
std::string apiErrorMark();
// What closing brackets recorded, oldest first; tests clear it.
const std::vector<std::string>& apiRecord();
void clearApiRecord();

// Inside an API bracket: ends the bracket with the outcome's error when it is one.
inline void check_outcome(const outcome& result) {
    if (!result.ok())
        throw ApiFailure{result.error_number()};
}

} // namespace kvbr

// The bracket around modeller calls: a modeller error raised by check_outcome, or any exception,
// inside it ends it, with result holding the error; code after API_END goes on.
#define API_BEGIN                                                                                  \
    {                                                                                              \
        kvbr::ApiBracket kvbrApiBracket_(__FILE__, __LINE__);                                      \
        outcome result;                                                                            \
        try {
#define API_END                                                                                    \
    }                                                                                              \
    catch (const kvbr::ApiFailure& failure) {                                                      \
        result = outcome(failure.error);                                                           \
    }                                                                                              \
    catch (...) {                                                                                  \
        result = outcome(kvbr::kApiException);                                                     \
    }                                                                                              \
    kvbrApiBracket_.close(result, "API");                                                          \
    }

// The vertex of the body at the point (within 1e-6; the nearest of several), null first.
// kApiNoBody for no body, kApiNoVertex when there is none there.
outcome api_find_vertex(const BODY* body, const KvGePoint3d& point, VERTEX*& vertex);
