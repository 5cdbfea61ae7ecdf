#pragma once
// History kinds of one spring and its fluid element.
//
// Fluid kinds (FluidPressureHist 8 pressure Pa, FluidTemperatureHist 54
// temperature C, ApertureHist 44 aperture m) follow the fluid element on
// the bound spring; while there is none they search, at every sample, the
// fluid element nearest the requested location within the search radius
// (2 x the lattice resolution; the temperature kind passes sink elements
// over; under a process domain only elements this process owns). A found
// element binds its spring, becomes the history's location and is written
// back into the model description's history definition, in the
// definition's own length unit and frame (local or global).
//
// Spring kinds (latMatrixPorePressureHist 16 relative matrix pore pressure
// Pa, latTemperatureHist 17 rock temperature C) read the bound spring and
// never relocate. Across processes every kind takes the owner's value.

#include "history/Hist_base.h"

#include "gorsk/Vector.h"

#include <cstdint>

namespace morvellattice {

class FJoint;
class Lattice;
class SpringML;

class SpringHist : public Hist_base {
public:
    // A history for definition index definitionIndex of the model
    // description; fluidKind: the history reads a fluid element.
    SpringHist(int32_t code, Global* model, int32_t definitionIndex, bool fluidKind);

    // Slot 11: the requested point (m, model frame).
    virtual DVect3& setLocation() { return location_; }
    // Slot 12: the fluid element nearest the location (see above), or null
    // (the history is then inactive). Exception "History record has invalid
    // index." when the definition index is not one of the model's history
    // definitions.
    virtual FJoint* locateFluidElement(bool skipSinks);

    // Binds spring (null: none); active when not null.
    void bindSpring(SpringML* spring);
    SpringML* spring() const { return spring_; }
    void setSearchRadius(double radius) { searchRadius_ = radius; }
    double searchRadius() const { return searchRadius_; }
    int32_t definitionIndex() const { return definitionIndex_; }

    void attach(Global* model) override;
    void archive(Archive& ar, morvelxd::IMPIDomain* domain) override;

protected:
    // field of the bound spring's fluid element, relocating first when the
    // spring has none.
    double fluidValue(double FJoint::*field, bool skipSinks);

    SpringML* spring_ = nullptr;
    Global* global_;
    Lattice* lattice_;
    DVect3 location_;
    double searchRadius_ = 0.0;
    int32_t definitionIndex_;
    bool fluidKind_;

private:
    void writeLocationToDefinition();
};

class FluidPressureHist : public SpringHist {
public:
    FluidPressureHist(Global* model, int32_t definitionIndex) : SpringHist(8, model, definitionIndex, true) {}
    double value() override;
};

class FluidTemperatureHist : public SpringHist {
public:
    FluidTemperatureHist(Global* model, int32_t definitionIndex) : SpringHist(54, model, definitionIndex, true) {}
    double value() override;
};

class ApertureHist : public SpringHist {
public:
    ApertureHist(Global* model, int32_t definitionIndex) : SpringHist(44, model, definitionIndex, true) {}
    double value() override;
};

class latMatrixPorePressureHist : public SpringHist {
public:
    latMatrixPorePressureHist(Global* model, int32_t definitionIndex) : SpringHist(16, model, definitionIndex, false) {}
    double value() override;
};

class latTemperatureHist : public SpringHist {
public:
    latTemperatureHist(Global* model, int32_t definitionIndex) : SpringHist(17, model, definitionIndex, false) {}
    double value() override;
};

} // namespace morvellattice
