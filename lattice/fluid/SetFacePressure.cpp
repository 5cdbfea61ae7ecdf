// Fixed matrix pressure on one face of the model.

#include "assembly/LatticeRunSettings.h"
#include "fluid/FaceConditions.h"

#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include "gorsk/Exception.h"

namespace morvellattice {

void FaceConditions::setFacePressure(const NodeArray& nodeArray, const SpringList& springList,
                                     const LatticeRunSettings& run, double pressure, int32_t face,
                                     bool relative) const {
    if (face < 1 || face > 6) return;
    // applyFaceValue subtracts the reference R = "override min. stress
    // reference value" itself: an absolute pressure gets it back.
    const ModelData* description = run.modelData;
    double value = pressure;
    if (!relative) {
        if (!description) throw Exception("Lattice::setFacePressure needs the lattice's model description");
        value += ModelInSI::Sink::of(*description).minStressReference;
    }
    applyFaceValue(nodeArray, springList, run, value, unsigned(face), 1);
}

} // namespace morvellattice
