// Tolerances of the geometry library.
#pragma once

namespace KvGe {
enum ErrorCondition {
    kOk = 0,
    k0This = 1,   // the object itself is degenerate (zero length, singular)
    k0Arg1 = 2,   // the first argument is degenerate
    kSingular = 3 // a matrix cannot be inverted
};
} // namespace KvGe

// Two distances: points closer than equalPoint are equal, vectors whose difference is shorter
// than equalVector are equal. Both are inclusive bounds.
class KvGeTol {
public:
    KvGeTol() = default;
    double equalPoint() const { return mEqualPoint; }
    double equalVector() const { return mEqualVector; }
    void setEqualPoint(double t) { mEqualPoint = t; }
    void setEqualVector(double t) { mEqualVector = t; }

private:
    double mEqualPoint = 1e-10;
    double mEqualVector = 1e-10;
};

struct KvGeContext {
    // The library-wide default tolerance used wherever a call takes none.
    static KvGeTol gTol;
};
