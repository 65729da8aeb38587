// The geometry library's file form: its version, the filer it writes through and the filing of
// its objects.
#pragma once

#include "kvgecurve.h"
#include "kvgenurbs.h"
#include "kvgeplane.h"
#include "kvgepoint.h"
#include "kvgepoly.h"

#include <cstdint>

class KvGeExternalBoundedSurface;

// The version of the library's file form: major, minor, corrective, schema and maintenance
// numbers, compared in that order.
class KvGeLibVersion {
public:
    KvGeLibVersion() = default;
    KvGeLibVersion(uint8_t major, uint8_t minor, uint8_t corrective, uint8_t schema,
                   uint8_t maintenance)
        : mMajor(major), mMinor(minor), mCorrective(corrective), mSchema(schema),
          mMaintenance(maintenance) {}
    uint8_t majorVersion() const { return mMajor; }
    uint8_t minorVersion() const { return mMinor; }
    uint8_t correctiveVersion() const { return mCorrective; }
    uint8_t schemaVersion() const { return mSchema; }
    uint8_t maintenanceVersion() const { return mMaintenance; }
    bool operator==(const KvGeLibVersion& v) const { return compare(v) == 0; }
    bool operator!=(const KvGeLibVersion& v) const { return compare(v) != 0; }
    bool operator<(const KvGeLibVersion& v) const { return compare(v) < 0; }
    bool operator>(const KvGeLibVersion& v) const { return compare(v) > 0; }
    bool operator<=(const KvGeLibVersion& v) const { return compare(v) <= 0; }
    bool operator>=(const KvGeLibVersion& v) const { return compare(v) >= 0; }

    // The first release's form; its NURBS curves file no periodic flag.
    static const KvGeLibVersion kRelease0_95;
    static const KvGeLibVersion kRelease1_0;
    // The form this library writes.
    static const KvGeLibVersion kReleaseCurrent;

private:
    int compare(const KvGeLibVersion& v) const;
    uint8_t mMajor = 0, mMinor = 0, mCorrective = 0, mSchema = 0, mMaintenance = 0;
};

namespace KvGe {
// The library's current version (kReleaseCurrent).
extern const KvGeLibVersion gLibVersion;
} // namespace KvGe

// What the library files through. Each call gives 0 or the status of the filer underneath,
// which passes through unchanged (a host filer gives host statuses).
class KvGeFiler {
public:
    virtual int readBoolean(bool* value) = 0;
    virtual int writeBoolean(bool value) = 0;
    virtual int readChar(char* value) = 0;
    virtual int writeChar(char value) = 0;
    virtual int readShort(short* value) = 0;
    virtual int writeShort(short value) = 0;
    virtual int readLong(int32_t* value) = 0;
    virtual int writeLong(int32_t value) = 0;
    virtual int readUChar(unsigned char* value) = 0;
    virtual int writeUChar(unsigned char value) = 0;
    virtual int readUShort(unsigned short* value) = 0;
    virtual int writeUShort(unsigned short value) = 0;
    virtual int readULong(uint32_t* value) = 0;
    virtual int writeULong(uint32_t value) = 0;
    virtual int readDouble(double* value) = 0;
    virtual int writeDouble(double value) = 0;
    virtual int readPoint2d(KvGePoint2d* value) = 0;
    virtual int writePoint2d(const KvGePoint2d& value) = 0;
    virtual int readPoint3d(KvGePoint3d* value) = 0;
    virtual int writePoint3d(const KvGePoint3d& value) = 0;
    virtual int readVector2d(KvGeVector2d* value) = 0;
    virtual int writeVector2d(const KvGeVector2d& value) = 0;
    virtual int readVector3d(KvGeVector3d* value) = 0;
    virtual int writeVector3d(const KvGeVector3d& value) = 0;

protected:
    KvGeFiler() = default;
    ~KvGeFiler() = default;
};

// Files the library's objects. Writers write the current form; readers read the form of the
// version given (the version recorded for the drawing). The result is 0 or the first filer status
// that was not; a null filer gives 3 (invalid input). A read that fails leaves the object as it
// was; a read whose data does not make a valid object gives 3 and leaves it too.
struct KvGeFileIO {
    static int outFields(KvGeFiler* filer, const KvGeLibVersion& version);
    static int inFields(KvGeFiler* filer, KvGeLibVersion& version);
    static int outFields(KvGeFiler* filer, const KvGeLineSeg3d& seg,
                         const KvGeLibVersion& version = KvGe::gLibVersion);
    static int inFields(KvGeFiler* filer, KvGeLineSeg3d& seg,
                        const KvGeLibVersion& version = KvGe::gLibVersion);
    static int outFields(KvGeFiler* filer, const KvGeCircArc3d& arc,
                         const KvGeLibVersion& version = KvGe::gLibVersion);
    static int inFields(KvGeFiler* filer, KvGeCircArc3d& arc,
                        const KvGeLibVersion& version = KvGe::gLibVersion);
    static int outFields(KvGeFiler* filer, const KvGeEllipArc3d& arc,
                         const KvGeLibVersion& version = KvGe::gLibVersion);
    static int inFields(KvGeFiler* filer, KvGeEllipArc3d& arc,
                        const KvGeLibVersion& version = KvGe::gLibVersion);
    static int outFields(KvGeFiler* filer, const KvGeNurbCurve3d& curve,
                         const KvGeLibVersion& version = KvGe::gLibVersion);
    static int inFields(KvGeFiler* filer, KvGeNurbCurve3d& curve,
                        const KvGeLibVersion& version = KvGe::gLibVersion);
    static int outFields(KvGeFiler* filer, const KvGePolyline3d& polyline,
                         const KvGeLibVersion& version = KvGe::gLibVersion);
    static int inFields(KvGeFiler* filer, KvGePolyline3d& polyline,
                        const KvGeLibVersion& version = KvGe::gLibVersion);
    static int outFields(KvGeFiler* filer, const KvGeAugPolyline3d& polyline,
                         const KvGeLibVersion& version = KvGe::gLibVersion);
    static int inFields(KvGeFiler* filer, KvGeAugPolyline3d& polyline,
                        const KvGeLibVersion& version = KvGe::gLibVersion);
    // Each curve as its kind (a long, KvGe::EntityId) and its own form: line segments, circular
    // and elliptical arcs, NURBS curves, polylines and augmented polylines; a composite curve
    // holding any other kind (another composite curve too) gives 3 and writes or reads nothing
    // of that curve.
    static int outFields(KvGeFiler* filer, const KvGeCompositeCurve3d& curve,
                         const KvGeLibVersion& version = KvGe::gLibVersion);
    static int inFields(KvGeFiler* filer, KvGeCompositeCurve3d& curve,
                        const KvGeLibVersion& version = KvGe::gLibVersion);
    static int outFields(KvGeFiler* filer, const KvGePlane& plane,
                         const KvGeLibVersion& version = KvGe::gLibVersion);
    static int inFields(KvGeFiler* filer, KvGePlane& plane,
                        const KvGeLibVersion& version = KvGe::gLibVersion);
    // The surface's bytes, as many as it holds (none for a default one).
    static int outFields(KvGeFiler* filer, const KvGeExternalBoundedSurface& surface,
                         const KvGeLibVersion& version = KvGe::gLibVersion);
    static int inFields(KvGeFiler* filer, KvGeExternalBoundedSurface& surface,
                        const KvGeLibVersion& version = KvGe::gLibVersion);
};
