#pragma once
// Fixed values on the springs at the faces of the model's outer box: the
// fixed temperature of the thermal set-up and the fixed matrix pressure of
// the fluid initialisation. Owned by the lattice; every call is handed the
// lattice's stores it marks and its run settings (the model description).
// Holds no state between calls. Only the own springs of a split run are
// marked (assembly/OwnEntities.h).

#include <cstdint>

namespace morvellattice {

struct LatticeRunSettings;
class NodeArray;
class SpringList;

class FaceConditions {
public:
    // Lattice::applyFaceValue: marks the own springs at one face of the
    // current model's outer box, its extents divided by 1.04 to L: face 1
    // North (an end with bit 17, hi.y - M.y < 0.52 Ly), 2 South
    // (M.y - lo.y), 3 East (bit 16, x), 4 West, 5 Top (bit 18, z), 6 Bottom;
    // M the midpoint. Mode 0: FIXED_TEMPERATURE with T = value (C). Mode 1,
    // springs without fluid joint: FIXED_MATRIX_PRESSURE with p = value
    // minus the description's override minimum stress reference (psi or
    // MPa, to Pa). Other faces and modes mark nothing. Exception without a
    // current model (or, in mode 1, without model description).
    void applyFaceValue(const NodeArray& nodeArray, const SpringList& springList, const LatticeRunSettings& run,
                        const double& value, const unsigned& face, int mode) const;
    // Lattice::setFacePressure: fixed matrix pressure (Pa) on the springs
    // without fluid joint at face 1..6 (as applyFaceValue); with relative the
    // minimum-stress reference is subtracted, otherwise the pressure is
    // taken as it stands.
    void setFacePressure(const NodeArray& nodeArray, const SpringList& springList, const LatticeRunSettings& run,
                         double pressure, int32_t face, bool relative) const;
};

} // namespace morvellattice
