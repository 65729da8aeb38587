// The interface's enumerations: results of every API function and the kinds of key. Both are
// ints underneath: host and engine numbers pass through as results.
#pragma once

namespace Zel {

enum Status : int {
    eOk = 0,
    eFailure = 2000,
    eBadArgument = 2001,
    eNoImplementation = 2002,
    eNotHandled = 2003,
    eOutOfMemory = 2004,
    eNullImp = 2005,
    eNotAllowed = 2006,
    eNoKeyProtocol = 2007,
    eNoRefPick = 2008,
    eNoKeyFromPick = 2009,
    eNoRefProtocol = 2010,
    eNoTypeMapping = 2011,
    ePickFailed = 2018,
    ePickCancelled = 2019,
    eNotFound = 2020,
    eAlreadyDefined = 2021,
    eInUse = 2022,
    eIndexOutOfRange = 2023,
    eFieldNotFound = 2024,
    eFieldTypeMismatch = 2025,
    eBadFormat = 2026,
    eRefocusFailed = 2037,
};

enum KeyType : int {
    kObjectKey = 0,
    kGeomKey = 1,
    kPointKey = 2,
    kCurveKey = 3,
    kLineKey = 4,
    kArcKey = 5,
    kEllipseKey = 6,
    kSplineCrvKey = 7,
    kPolylineKey = 8,
    kAuglineKey = 9,
    kSurfKey = 10,
    kPlaneKey = 11,
    kConeKey = 12,
    kCylinderKey = 13,
    kSphereKey = 14,
    kTorusKey = 15,
    kSplineSrfKey = 16,
    kConstrKey = 17,
    kCompConstrKey = 18,
    kSketchConstrKey = 19,
    kParamKey = 20,
    kSketchKey = 21,
    kFeatKey = 22,
    kBodyKey = 23,
    kSolidKey = 24,
    kPartKey = 25,
    kCompKey = 26,
    kCompDefKey = 27,
    kVectorKey = 28,
    kDwVwKey = 29,
    kDwAnnotKey = 30,
};

// How many key types there are (0 to 30).
constexpr int kKeyTypeCount = 31;

// Enumerations of the function families, their enumerators given with their families.
enum FeatType : int;
enum AttrAssocType : int;
enum DesignEnvironmentType : int;
enum DesignModeType : int;
enum ConstraintType : int;
enum ModelStateType : int;
enum NotifType : int;
enum CombinerType : int;
enum ChamferType : int;
enum SweepMethod : int;
enum PolarAngleType : int;
enum WorkPlaneAxisType : int;
enum CoordinateSystem : int;
enum AtomLocatorType : int;
enum AbsoluteLocType : int;
enum TerminatorType : int;
enum ViewDispType : int;
enum SectionType : int;
enum ViewScaleType : int;

} // namespace Zel
