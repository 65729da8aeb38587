// The geometry library's file form read from arbitrary bytes: every reader must refuse or read
// without fault, and what it accepts must evaluate.
// fuzz-libs: kvge
#include "kvge.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Each read takes the value's bytes from the input; past its end the filer fails.
class ByteFiler : public KvGeFiler {
public:
    // Keeps a pointer to the input, not a copy, so the bytes must outlive the filer.
    ByteFiler(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

    int readBoolean(bool* v) override {
        // Only the lowest bit counts: a byte of 2 reads as false, 3 as true. Because b starts at
        // 0, a failed read still sets *v, to false.
        uint8_t b = 0;
        int es = take(&b, 1);
        *v = b & 1;
        return es;
    }
    int readChar(char* v) override { return take(v, sizeof *v); }
    int readShort(short* v) override { return take(v, sizeof *v); }
    int readLong(int32_t* v) override { return take(v, sizeof *v); }
    int readUChar(unsigned char* v) override { return take(v, sizeof *v); }
    int readUShort(unsigned short* v) override { return take(v, sizeof *v); }
    int readULong(uint32_t* v) override { return take(v, sizeof *v); }
    int readDouble(double* v) override { return take(v, sizeof *v); }
    int readPoint2d(KvGePoint2d* v) override { return takeN(&v->x, 2); }
    int readPoint3d(KvGePoint3d* v) override { return takeN(&v->x, 3, &v->y, &v->z); }
    int readVector2d(KvGeVector2d* v) override { return takeN(&v->x, 2); }
    int readVector3d(KvGeVector3d* v) override { return takeN(&v->x, 3, &v->y, &v->z); }
    // The write overrides drop their value and return 0, the code take() gives for success.
    int writeBoolean(bool) override { return 0; }
    int writeChar(char) override { return 0; }
    int writeShort(short) override { return 0; }
    int writeLong(int32_t) override { return 0; }
    int writeUChar(unsigned char) override { return 0; }
    int writeUShort(unsigned short) override { return 0; }
    int writeULong(uint32_t) override { return 0; }
    int writeDouble(double) override { return 0; }
    int writePoint2d(const KvGePoint2d&) override { return 0; }
    int writePoint3d(const KvGePoint3d&) override { return 0; }
    int writeVector2d(const KvGeVector2d&) override { return 0; }
    int writeVector3d(const KvGeVector3d&) override { return 0; }

private:
    int take(void* out, size_t n) {
        // mPos never passes mSize, so the subtraction cannot wrap, as mPos + n might. A read that
        // does not fit consumes nothing: with 3 bytes left a 4-byte read fails, yet a 2-byte read
        // after it still succeeds.
        if (mSize - mPos < n)
            return 124;
        std::memcpy(out, mData + mPos, n);
        mPos += n;
        return 0;
    }
    // Two or three doubles: x and y (next to each other in a 2-D value), then y and z.
    int takeN(double* x, int n, double* y = nullptr, double* z = nullptr) {
        // One copy of 16 bytes fills x and the y that directly follows it, so a 2-D value is read
        // whole or not at all.
        if (n == 2)
            return take(x, 2 * sizeof(double));
        // Three separate reads: a value cut short after x has already stored x and used up its 8
        // bytes.
        if (int es = take(x, sizeof(double)))
            return es;
        if (int es = take(y, sizeof(double)))
            return es;
        return take(z, sizeof(double));
    }
    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
};

// Writes to a volatile must be carried out, so the compiler cannot drop the evaluations whose
// results end here.
volatile double gSink;

void use(const KvGePoint3d& p) {
    gSink = p.x + p.y + p.z;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // All the readers below share this one cursor, and each starts where the last one stopped,
    // even after a refusal. Reordering them changes what a saved input exercises.
    ByteFiler f(data, size);
    KvGeLibVersion v;
    KvGeLineSeg3d seg;
    KvGeCircArc3d arc;
    KvGeEllipArc3d ell;
    KvGePlane plane;
    if (KvGeFileIO::inFields(&f, v) != 0)
        return 0;
    if (KvGeFileIO::inFields(&f, seg) == 0)
        use(seg.midPoint());
    if (KvGeFileIO::inFields(&f, arc) == 0)
        use(arc.endPoint());
    if (KvGeFileIO::inFields(&f, ell) == 0)
        use(ell.endPoint());
    // The two forms are read one after the other from successive bytes, not from the same ones.
    for (const KvGeLibVersion& form : {KvGe::gLibVersion, KvGeLibVersion::kRelease0_95}) {
        KvGeNurbCurve3d curve;
        if (KvGeFileIO::inFields(&f, curve, form) == 0) {
            use(curve.startPoint());
            use(curve.endPoint());
            const KvGeKnotVector& k = curve.knots();
            // The middle of the knot range, so a curve over 0 to 4 is evaluated at 2.
            use(curve.evalPoint(0.5 * (k.startParam() + k.endParam())));
        }
    }
    if (KvGeFileIO::inFields(&f, plane) == 0)
        use(plane.closestPointTo(seg.startPoint()));
    KvGeAugPolyline3d aug;
    // The count is tested first because the last index, numFitPoints() - 1, would be -1 for an
    // empty polyline.
    if (KvGeFileIO::inFields(&f, aug) == 0 && aug.numFitPoints() > 0)
        use(aug.fitPointAt(aug.numFitPoints() - 1) + aug.vectorAt(0));
    KvGeCompositeCurve3d composite;
    if (KvGeFileIO::inFields(&f, composite) == 0) {
        KvGeCompositeCurve3d copied(composite);
        // The comparison only has to run: its result is stored, not checked.
        gSink = copied.isEqualTo(composite) + copied.numCurves();
    }
    KvGeExternalBoundedSurface surface;
    if (KvGeFileIO::inFields(&f, surface) == 0)
        gSink = static_cast<double>(surface.externalData().size());
    return 0;
}
