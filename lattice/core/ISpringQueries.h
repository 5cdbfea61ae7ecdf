#pragma once
// What the lattice's readers (zone grid, stress histories, crack exports)
// ask of one spring through the lattice's slots: its stress share, whether
// its fluid joint is active and its stimulated area. The lattice reaches
// the object that answers (mechanics/SpringQueries.h) through this view,
// one virtual call per slot call.

namespace morvellattice {

class Global;
class ILattice;
class ISpring;

class ISpringQueries {
public:
    virtual ~ISpringQueries() = default;
    // ILattice::accumulateSpringStress of lattice in model (may be null:
    // Exception).
    virtual bool accumulateSpringStress(const ILattice& lattice, const Global* model, const ISpring* spring,
                                        int endSelection, double* tensorSums, double* volumeSum,
                                        bool normalOnly) const = 0;
    // ILattice::hasActiveFluidJoint of the main lattice.
    virtual bool hasActiveFluidJoint(const ISpring* spring) const = 0;
    // ILattice::springStimulatedArea of lattice.
    virtual double springStimulatedArea(const ILattice& lattice, const ISpring* spring) const = 0;
};

} // namespace morvellattice
