// Parameter intervals of the geometry library's curves.
#pragma once

// A closed range of parameters, each side bounded or not, and the tolerance within which a
// parameter on a bound is inside. A new interval is unbounded on both sides.
class KvGeInterval {
public:
    explicit KvGeInterval(double tol = 1e-12) : mTol(tol) {}
    KvGeInterval(double lower, double upper, double tol = 1e-12);

    // The bounds in order: the smaller becomes the lower bound.
    KvGeInterval& set(double lower, double upper);
    // Bounded below only (upper is ignored when boundedAbove is false, and so on).
    KvGeInterval& set(bool boundedBelow, bool boundedAbove, double lower, double upper);
    // Unbounded on both sides.
    KvGeInterval& set();

    double lowerBound() const { return mLower; }
    double upperBound() const { return mUpper; }
    bool isBoundedBelow() const { return mBelow; }
    bool isBoundedAbove() const { return mAbove; }
    bool isBounded() const { return mBelow && mAbove; }
    bool isUnBounded() const { return !mBelow && !mAbove; }
    // upper - lower; -1 when not bounded on both sides.
    double length() const;
    double tolerance() const { return mTol; }
    void setTolerance(double tol) { mTol = tol; }
    bool contains(double param) const;
    // Both sides bounded alike and bounds within the larger tolerance.
    bool isEqualTo(const KvGeInterval& other) const;

private:
    double mLower = 0.0;
    double mUpper = 0.0;
    bool mBelow = false;
    bool mAbove = false;
    double mTol;
};
