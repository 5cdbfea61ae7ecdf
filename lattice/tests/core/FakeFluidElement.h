#pragma once
// A stand-in for a fluid element of the fluid network: springs hold it as
// an FJoint pointer, and the installed element operations read it back.

#include "fluid/FluidElementAccess.h"

namespace springtest {

struct FakeElement {
    double pressure = 0.0; // Pa
    double saturation = 0.0;
    double concentration = 0.0;
    double aperture = 0.0;           // m
    double conductivityFactor = 0.0; // conductivity = factor x the given aperture
    double proppantStress = 0.0;
    double effectiveAperture = 0.0;
    bool active = false;

    morvellattice::FJoint* asElement() { return reinterpret_cast<morvellattice::FJoint*>(this); }
};

inline const FakeElement& fake(const morvellattice::FJoint& e) { return reinterpret_cast<const FakeElement&>(e); }

// Imperial values are the SI ones x 1000, so that the flag is seen to pass.
inline const morvellattice::FluidElementOps& fakeOps() {
    static const morvellattice::FluidElementOps ops = [] {
        morvellattice::FluidElementOps o;
        o.pressure = [](const morvellattice::FJoint& e, bool imp) { return fake(e).pressure * (imp ? 1000.0 : 1.0); };
        o.saturation = [](const morvellattice::FJoint& e) { return fake(e).saturation; };
        o.proppantConcentration = [](const morvellattice::FJoint& e) { return fake(e).concentration; };
        o.aperture = [](const morvellattice::FJoint& e, bool imp) { return fake(e).aperture * (imp ? 1000.0 : 1.0); };
        o.conductivity = [](const morvellattice::FJoint& e, bool imp, const double& a) {
            return fake(e).conductivityFactor * a * (imp ? 1000.0 : 1.0);
        };
        o.proppantStress = [](const morvellattice::FJoint& e) { return fake(e).proppantStress; };
        o.effectiveAperture = [](const morvellattice::FJoint& e) { return fake(e).effectiveAperture; };
        o.isActive = [](const morvellattice::FJoint& e) { return fake(e).active; };
        // The reader interface stands at the element's own address here.
        o.readerOf = [](morvellattice::FJoint& e) { return reinterpret_cast<morvellattice::IFJoint*>(&e); };
        return o;
    }();
    return ops;
}

// Installs the fake operations for the scope of a test.
struct FakeFluidScope {
    FakeFluidScope() { morvellattice::FluidElementAccess::install(&fakeOps()); }
    ~FakeFluidScope() { morvellattice::FluidElementAccess::install(nullptr); }
};

} // namespace springtest
