#pragma once
// One rock material of the model, in SI units, indexed by a node's material
// number. Filled from the model description by the material set-up; the
// defaults below are those of a record that no set-up has touched.

#include "gorsk/SymTensor.h"
#include "gorsk/Vector.h"

#include <memory>
#include <string>

namespace morvellattice {

class MaterialRecord {
public:
    MaterialRecord() = default;
    MaterialRecord(MaterialRecord&&) = default;
    MaterialRecord& operator=(MaterialRecord&&) = default;

    // Zero-terminated name, null until one is set. Setting stores a fresh
    // copy; null clears it.
    const char* name() const { return name_.get(); }
    void setName(const char* name);

    // Bulk and shear modulus side by side (Pa): readers take both through
    // one pointer.
    double& bulkModulus() { return moduli[0]; }
    double& shearModulus() { return moduli[1]; }
    const double& bulkModulus() const { return moduli[0]; }
    const double& shearModulus() const { return moduli[1]; }

    bool anisotropic = false;
    double density = 0.0;          // kg/m3
    double moduli[2] = {0.0, 0.0}; // bulk E/(3(1-2v)), shear E/(2(1+v)), Pa
    double setupConstant = 0.0;    // 25.0 once the material set-up ran
    double extraValue = 0.0;       // kept in the state file only
    double ucs = 0.0;              // Pa
    double tensileStrength = 0.0;  // Pa
    double damping = 0.0;
    double storedValueA = 3.0;    // kept in the state file only
    double storedValueB = -1e5;   // kept in the state file only
    double permeability = 0.0;    // m2
    SymTensor permeabilityTensor; // m2; k I unless anisotropic
    double porosity = 0.0;
    double specificHeat = 0.0;        // J/(kg K)
    double thermalConductivity = 0.0; // W/(m K)
    double thermalExpansion = 0.0;    // 1/K
    double fractureToughness = 0.0;   // Pa m^0.5
    // Anisotropic value / isotropic value.
    double stiffnessAnisotropyRatio = 1.0;
    double strengthAnisotropyRatio = 1.0;
    double toughnessAnisotropyRatio = 1.0;
    DVect3 anisotropyNormal; // unit normal of the anisotropy plane
    // Spatial standard deviation / mean value.
    double youngsModulusVariability = 0.0;
    double tensileStrengthVariability = 0.0;
    double ucsVariability = 0.0;
    double toughnessVariability = 0.0;
    std::string variabilityDistribution; // name of the distribution; saved from state minor 37
    double biotCoefficient = 0.0;
    double carterLeakoffCoefficient = 0.0;
    double carterSpurtLossCoefficient = 0.0;

private:
    std::unique_ptr<char[]> name_;
};

} // namespace morvellattice
