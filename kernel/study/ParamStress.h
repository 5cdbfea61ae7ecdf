#pragma once
// The varied in-situ stress of one layer (the main rock, or one seam) in a
// parametric study: the three principal magnitudes, the orientation (dip and
// dip direction) of one principal stress and the roll of the frame about it,
// each drawn from its distribution; the gradients are copied as they are.
// Magnitudes in the model's stress unit, angles in degrees.

#include "gorsk/Vector.h"
#include "model/Distribution.h"

#include <QString>
#include <array>
#include <cstdint>

namespace morvellattice {

class ParamStress {
public:
    // Which principal stress an orientation or a roll belongs to. Stored as
    // read; a value outside 0..2 orients nothing (every axis then gets dip 0
    // and dip direction 0 before the -90 degree offset).
    enum ComponentType : int32_t { sigma1Type = 0, sigma2Type = 1, sigma3Type = 2 };

    ParamStress() { reset(); }
    // Inactive layer entry named layerName: the sigma means are the
    // magnitudes (first members) of the three components, spreads 0 with no
    // name, the record's distribution "Gauss"; gradient copied; orientation
    // on sigma1, roll on sigma2, angles zero.
    ParamStress(const QString& layerName, const DVect3& sigma1, const DVect3& sigma2, const DVect3& sigma3,
                const std::array<double, 3>& gradient);

    // Inactive, no names, every value and spread 0, gradient 0, orientation
    // on sigma1 and roll on sigma2.
    void reset();

    bool active;
    QString layerName;    // "Main Rock" or "Layer <n> - <material>"
    QString distribution; // name given to all six distributions on reading
    Distribution sigma1;
    Distribution sigma2;
    Distribution sigma3;
    std::array<double, 3> gradient; // of sigma1, sigma2, sigma3 (not x, y, z)
    ComponentType orientationType;
    Distribution orientationDip;
    Distribution orientationDipDir;
    ComponentType rollType;
    Distribution roll;

    void setOrientationType(int32_t t) { orientationType = ComponentType(t); }
    void setRollType(int32_t t) { rollType = ComponentType(t); }
};

} // namespace morvellattice
