#pragma once
// How the lattice core reaches the fluid network's elements (FJoint) and
// the network itself (FluidJoint) before those classes are part of the
// build. The fluid network installs its operations once; until then none
// is installed, and every spring operation that meets a fluid element or a
// fluid network then raises Exception instead of guessing.
//
// Values are SI unless the imperial flag is set (the element converts).

#include <cstdint>

namespace morvellattice {

class Clust;
class FJoint;
class FluidJoint;
class IFJoint;
class Lattice;
class ModelData;
class SpringData;

struct FluidElementOps {
    // FluidJoint::createFJoint: creates the spring's fluid element unless it
    // has one and links spring and element.
    void (*createElement)(FluidJoint& network, SpringData& spring, ModelData* model, Lattice& lattice, bool fromSpring,
                          bool flag, double value) = nullptr;
    // Flow coefficient of the network's active fluid.
    double (*flowCoefficient)(const FluidJoint& network) = nullptr;
    // The element's reader interface.
    IFJoint* (*readerOf)(FJoint& element) = nullptr;
    double (*pressure)(const FJoint& element, bool imperial) = nullptr;
    double (*saturation)(const FJoint& element) = nullptr;
    double (*proppantConcentration)(const FJoint& element) = nullptr;
    double (*aperture)(const FJoint& element, bool imperial) = nullptr;
    // Conductivity for the given aperture.
    double (*conductivity)(const FJoint& element, bool imperial, const double& aperture) = nullptr;
    double (*proppantStress)(const FJoint& element) = nullptr;
    // Aperture limited by the aperture cap.
    double (*effectiveAperture)(const FJoint& element) = nullptr;
    // The element's activity flag.
    bool (*isActive)(const FJoint& element) = nullptr;
    // FJoint::setCluster: attaches the element to cluster (null detaches)
    // and, when this process owns it, adds its cross-section to the
    // cluster's pending area increment under the cluster's lock.
    void (*setCluster)(FJoint& element, Clust* cluster) = nullptr;
    // Whether this process owns the element (the process domain classifies
    // its location as inside this rank's box).
    bool (*isOwnedHere)(const FJoint& element) = nullptr;
};

class FluidElementAccess {
public:
    // Installs the operations (not owned; must outlive their use); null
    // removes them.
    static void install(const FluidElementOps* ops);
    // The installed operations, or null.
    static const FluidElementOps* installed();
    // The installed operations; Exception naming operation when none are.
    static const FluidElementOps& require(const char* operation);

    // The element's value of kind 0..6 (0 aperture, 1 conductivity for
    // apertureArgument, 2 proppant concentration, 3 effective aperture,
    // 4 pressure, 5 proppant stress, 6 saturation); 0 for any other kind.
    // Kind 7 belongs to the caller.
    static double value(const FJoint& element, bool imperial, const double& apertureArgument, int kind);
};

} // namespace morvellattice
