// Mass properties the engine asks of host solids and bodies.
#pragma once

// What a mass-property request computes; each includes the ones before it.
enum PropertyCalc {
    kVolumeAndMass = 0,
    kCentroid = 1,
    kMomentsOfInertia = 2,
    kPrincipalProperties = 3, // principal axes, moments and radii of gyration
};
