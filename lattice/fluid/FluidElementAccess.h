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
class Node;
class SpringData;

// What the contact law of a crack reads from its fluid element (SI).
struct FluidCrackState {
    double aperture = 0.0;          // m
    double volume = 0.0;            // m3
    double previousVolume = 0.0;    // m3
    double averagePipeLength = 0.0; // m
    double pressure = 0.0;          // Pa
    bool pressureFree = true;       // false: the pressure is held fixed
    bool inGroup = false;           // belongs to a fluid-joint group
    bool hasLinkedEntity = false;
    double injectionRate = 0.0;        // m3/s
    double proppantConcentration = 0.0; // volume fraction
};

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

    // ---- Crack mechanics (mechanics/ContactLaw, mechanics/CrackConnectivity) ----
    // The cluster the element is attached to; null when none.
    Clust* (*clusterOf)(const FJoint& element) = nullptr;
    // The element's values that a crack's contact law reads (FluidCrackState).
    void (*crackState)(const FJoint& element, FluidCrackState& state) = nullptr;
    // Stores the element's aperture (m), volume and previous volume (m3).
    void (*storeCrackGeometry)(FJoint& element, double aperture, double volume, double previousVolume) = nullptr;
    // Stores the element's pressure (Pa) under the element's spin lock.
    void (*storePressure)(FJoint& element, double pressure) = nullptr;
    // FJoint::updateProppantConcentration (normal force N, matrix pressure
    // Pa, pressure area m2); the limit and pack modulus are the network's.
    void (*updateProppant)(FJoint& element, double normalForce, double matrixPressure, double area) = nullptr;
    // The network's proppant concentration limit and proppant pack modulus (Pa).
    double (*proppantLimit)(const FJoint& element) = nullptr;
    double (*proppantPackModulus)(const FJoint& element) = nullptr;
    // SimplifiedLogic::connectFluidJoint: connection update of the simplified
    // toughness-dominated regime for a crack between two nodes.
    void (*connectSimplified)(FJoint& element, Node& end1, Node& end2) = nullptr;

    // ---- Lattice services (mechanics/ClusterPressures.cpp, mechanics/LatticeServices.cpp,
    //      mechanics/CrackTransfer.cpp) ----
    // The element behind a reader interface (the inverse of readerOf).
    FJoint* (*elementOf)(IFJoint& reader) = nullptr;
    // Sets the element's aperture (m); nothing else changes.
    void (*setAperture)(FJoint& element, double aperture) = nullptr;
    // target takes over source's state (aperture, pressure, proppant
    // concentration and the accumulated values); then target's volume and
    // previous volume both become pi d^2 x aperture x volumeFactor, d the
    // target's diameter value. source may belong to another lattice.
    void (*takeOverState)(FJoint& target, const FJoint& source, double volumeFactor) = nullptr;

    // ---- Matrix flow and heat conduction (mechanics/MatrixFlow.cpp,
    //      mechanics/ThermalStep.cpp) ----
    // The network's active fluid: density (kg/m3).
    double (*fluidDensity)(const FluidJoint& network) = nullptr;
    // Stores the matrix boundary flows of the last matrix sub-step (m3/s):
    // the sums of the negative and of the positive fluxes through the
    // fixed-pressure springs.
    void (*storeMatrixBoundaryFlows)(FluidJoint& network, double negative, double positive) = nullptr;
    // Returns the fluid volume (m3) that left the element into the matrix
    // since the last call and sets it to 0.
    double (*takeMatrixLeakoff)(FJoint& element) = nullptr;
    // Returns the heat (J) exchanged with the fluid since the last call and
    // sets it to 0.
    double (*takeHeatExchange)(FJoint& element) = nullptr;
    // The element's thermal flag: it governs its spring's temperature.
    bool (*governsTemperature)(const FJoint& element) = nullptr;
    // The element's elevation (z of its position, m) and its temperature (C).
    double (*elevation)(const FJoint& element) = nullptr;
    void (*storeTemperature)(FJoint& element, double temperature) = nullptr;
    // Bound (s) that the network puts on the rock conduction time step: its
    // thermal value times the model's thermal factor; 0 or less for none.
    double (*conductionStepBound)(const FluidJoint& network) = nullptr;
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
