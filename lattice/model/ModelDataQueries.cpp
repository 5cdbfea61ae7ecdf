/*
 * Finds the model's smallest resolution and Young's modulus by scanning the stored values,
 * converting units, where needed, only on the result.
 */
#include "model/ModelData.h"

#include "model/UnitFactors.h"

#include <algorithm>

namespace morvellattice {

double ModelData::smallestResolution(bool fieldUnits) const {
    const double toMetres = fieldUnits ? units::metresPerFoot : units::metresPerCentimetre;
    // Starting from the model resolution covers a model without domains; 50 cm with a 20 cm domain
    // gives 0.2 m.
    double smallest = modelResolution;
    for (const ResolutionSpecification& domain : resolutionSpecifications)
        smallest = std::min(smallest, domain.localResolution);
    return toMetres * smallest;
}

double ModelData::smallestYoungsModulusFromRockProps() const {
    if (materials.empty()) return 0.0;
    double smallest = materials.begin()->second.youngsModulus;
    for (const auto& entry : materials)
        smallest = std::min(smallest, entry.second.youngsModulus);
    return smallest;
}

double ModelData::smallestYoungsModulusFromModel() const {
    double modulus = simplifiedReferenceYoungsModulus;
    if (simplifiedUsesSmallestYoungsModulus) {
        const auto mainRock = materials.find(material);
        // The main rock replaces the reference value, while seams can only lower the result:
        // reference 10, main rock 30 and a seam of 20 give 20.
        if (mainRock != materials.end()) modulus = mainRock->second.youngsModulus;
        for (const Seam* seam : seams) {
            if (!seam) continue;
            const auto rock = materials.find(seam->material());
            if (rock != materials.end()) modulus = std::min(modulus, rock->second.youngsModulus);
        }
    }
    return useFieldUnits ? modulus * units::pascalPerPsi : modulus;
}

} // namespace morvellattice
