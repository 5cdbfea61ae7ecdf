#pragma once
// One realisation of the discrete fracture network in a parametric study: a
// FracMan fracture file with the joint properties, placement and overrides
// of the joint set built from it. Every entry of a study's list may be drawn
// (the active flag is shown, not used). Lengths in the model's unit
// system, rotation in degrees about the vertical.

#include <QString>
#include <array>

namespace morvellattice {

class ParamDfn {
public:
    ParamDfn() = default;
    explicit ParamDfn(const QString& file) : filename(file) {}
    ParamDfn(const ParamDfn&) = default;
    ParamDfn& operator=(const ParamDfn&) = default;
    virtual ~ParamDfn() = default;

    bool active = false;
    QString filename;      // the FracMan file
    QString label;         // shown in the realisation's report
    QString description;   // name of the joint set built from the file
    double aperture = 0.0; // every fracture's when overrideApert
    double tensileStrength = 0.0;
    double cohesion = 0.0;
    double friction = 0.0;
    double normalStiffness = 0.0; // every fracture's when overrideKn
    double shearStiffness = 0.0;  // every fracture's when overrideKs
    double dilationAngle = 0.0;
    double zeroDilationSlip = 0.0;
    bool impermeable = false;
    bool excludeFromSubLatticeCreation = false;
    std::array<double, 3> translation{{0.0, 0.0, 0.0}}; // subtracted from every vertex
    double rotation = 0.0;                              // degrees, clockwise seen from above
    bool overrideKn = false;
    bool overrideKs = false;
    bool overrideApert = false;
};

} // namespace morvellattice
