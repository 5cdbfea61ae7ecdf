// Fixed matrix pressure on one face of the model.

#include "assembly/Lattice.h"

#include "gorsk/Exception.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

namespace morvellattice {

void Lattice::setFacePressure(double pressure, int32_t face, bool relative) {
    if (face < 1 || face > 6) return;
    // applyFaceValue subtracts the reference R = "override min. stress
    // reference value" (psi or MPa) itself: an absolute pressure gets it back.
    double value = pressure;
    if (!relative) {
        if (!run_.modelData) throw Exception("Lattice::setFacePressure needs the lattice's model description");
        value += units::toSI(run_.modelData->overrideMinStressReference, run_.modelData->useFieldUnits,
                             units::pascalPerPsi, units::pascalPerMegapascal);
    }
    applyFaceValue(value, unsigned(face), 1);
}

} // namespace morvellattice
