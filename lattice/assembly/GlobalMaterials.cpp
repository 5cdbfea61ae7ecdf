// The material table of Global: the model's rock materials read in SI
// (ModelInSI), with the anisotropy checks of the materials in use.

#include "assembly/Global.h"

#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <cmath>
#include <map>
#include <set>
#include <string>

namespace morvellattice {

namespace {

constexpr double kDegToRad = units::degreesToRadians;

// A lattice whose spring stiffnesses or strengths differ by more than these
// limits along and across the anisotropy plane cannot represent the material.
struct AnisotropyLimits {
    double lower, upper;
    explicit AnisotropyLimits(double c) : lower(2.0 * c / (1.0 - c) * 1.25), upper((1.0 - 2.0 * c) / c / 1.25) {}
    bool fails(double r) const { return r <= lower || r >= upper; }
};

// One anisotropy ratio: value / isotropic value, and how it is reported.
struct AnisotropyRatio {
    const char* message;   // %1 name, %2 and %3 the limits
    const char* kind;      // "stiffness", "strength", "toughness"
    const char* isotropic; // the isotropic property, for the zero warning
    double anisotropicValue;
    double isotropicValue;
    double* ratio;
};

// Direction of a trend and plunge in degrees (x east, y north, z up; a
// positive plunge points down), of unit length unless zero.
DVect3 principalDirection(double trendDeg, double plungeDeg) {
    const double a = trendDeg * kDegToRad, b = plungeDeg * kDegToRad;
    return DVect3(std::sin(a) * std::cos(b), std::cos(a) * std::cos(b), -std::sin(b)).unit();
}

// value / divisor; 0 when the divisor is 0 (no spread can be stated).
double variability(double stdDev, double divisor) { return divisor != 0.0 ? stdDev / divisor : 0.0; }

} // namespace

void Global::buildMaterialTable(const ModelData* model) {
    if (!model) throw Exception("No model description to build the material table from");

    std::set<std::string> inUse;
    inUse.insert(model->material);
    for (const Seam* seam : model->seams)
        if (seam) inUse.insert(seam->material());

    resetMaterialTable(static_cast<int32_t>(model->materials.size()));

    const std::map<std::string, MaterialProperty> materials = ModelInSI::materialsOf(*model);
    const AnisotropyLimits limits(springModel_.anisotropyCoefficient);
    const double p = springModel_.permeabilityCoefficient;

    auto inform = [this](const QString& text) {
        if (output_) output_->information(text);
    };
    auto warn = [this](const QString& text) {
        if (output_) output_->warning(text);
    };

    int i = 0;
    for (const auto& entry : materials) {
        const MaterialProperty& m = entry.second;
        const QString name = QString::fromStdString(entry.first);
        const bool checked = inUse.count(entry.first) > 0;
        MaterialRecord& r = material(i++);

        r.setName(entry.first.c_str());
        r.variabilityDistribution = m.spatialDistribution.toStdString();

        // Elastic moduli from E and v (v = 0 for Voronoi lattices).
        const double e = m.youngsModulus;
        double nu = 0.0;
        if (!model->useVoronoi) nu = m.poissonsRatio < 0.0 ? 0.0 : (m.poissonsRatio > 0.499 ? 0.499 : m.poissonsRatio);
        r.density = m.density;
        r.bulkModulus() = e / (3.0 * (1.0 - 2.0 * nu));
        r.shearModulus() = e / (2.0 * (1.0 + nu));

        r.tensileStrength = m.tensileStrength;
        r.ucs = m.ucs;
        r.fractureToughness = m.fractureToughness;

        // Spatial standard deviation relative to the mean value.
        const double stdDevs[4] = {m.youngsModulusSpatialStdDev, m.tensileStrengthSpatialStdDev, m.ucsSpatialStdDev,
                                   m.fractureToughnessSpatialStdDev};
        const double means[4] = {e, r.tensileStrength, r.ucs, r.fractureToughness};
        const char* meanNames[4] = {"Young's modulus", "tensile strength", "UCS", "fracture toughness"};
        double* targets[4] = {&r.youngsModulusVariability, &r.tensileStrengthVariability, &r.ucsVariability,
                              &r.toughnessVariability};
        for (int k = 0; k < 4; ++k) {
            *targets[k] = variability(stdDevs[k], means[k]);
            if (checked && means[k] == 0.0 && stdDevs[k] != 0.0)
                warn(QString("Material '%1' has a zero %2: its spatial variability is ignored")
                         .arg(name, QString::fromLatin1(meanNames[k])));
        }

        r.setupConstant = 25.0;
        r.damping = m.damping;
        r.porosity = m.porosity;
        r.biotCoefficient = m.biotCoefficient;
        r.permeability = m.permeability;
        r.specificHeat = m.specificHeat;
        r.thermalConductivity = m.thermalConductivity;
        r.thermalExpansion = m.thermalExpansion;
        r.carterLeakoffCoefficient = m.carterLeakOff;
        r.carterSpurtLossCoefficient = m.carterSpurtLoss;

        // Anisotropy: ratios along/across the plane and the plane's normal.
        r.anisotropic = m.anisotropyActive;
        const AnisotropyRatio ratios[3] = {
            {"High degree of stiffness anisotropy in material '%1' \nPlease limit the ratio between %2 and %3",
             "stiffness", "Young's modulus", m.anisotropyYoungsModulus, e, &r.stiffnessAnisotropyRatio},
            {"High degree of strength anisotropy in material '%1' \nPlease limit the ratio between %2 and %3",
             "strength", "tensile strength", m.anisotropyTensileStrength, r.tensileStrength,
             &r.strengthAnisotropyRatio},
            {"High degree of toughness anisotropy in material '%1' \nPlease limit the ratio between %2 and %3",
             "toughness", "fracture toughness", m.anisotropyFractureToughness, r.fractureToughness,
             &r.toughnessAnisotropyRatio}};
        const double dip = m.anisotropyDipAngle * kDegToRad, dipDirection = m.anisotropyDipDirection * kDegToRad;
        r.anisotropyNormal =
            DVect3(std::sin(dipDirection) * std::sin(dip), std::cos(dipDirection) * std::sin(dip), std::cos(dip));

        const bool check = checked && r.anisotropic;
        for (const AnisotropyRatio& a : ratios) {
            // A zero isotropic value leaves the ratio isotropic instead of inf or NaN.
            if (a.isotropicValue == 0.0) {
                *a.ratio = 1.0;
                if (check)
                    warn(QString("Material '%1' has a zero %2: its %3 anisotropy ratio is taken as 1.0")
                             .arg(name, QString::fromLatin1(a.isotropic), QString::fromLatin1(a.kind)));
                continue;
            }
            *a.ratio = a.anisotropicValue / a.isotropicValue;
            if (check && limits.fails(*a.ratio))
                inform(QString::fromLatin1(a.message).arg(name, QString::number(limits.lower, 'f', 1),
                                                          QString::number(limits.upper, 'f', 1)));
        }

        // Permeability tensor: principal lattice values along the principal directions.
        if (r.anisotropic) {
            const DVect3 k(m.permeabilityK1.x(), m.permeabilityK2.x(), m.permeabilityK3.x());
            DVect3 lattice;
            for (int j = 0; j < 3; ++j)
                lattice[j] = ((1.0 - p) * k[j] - p * (k[(j + 1) % 3] + k[(j + 2) % 3])) / (1.0 - 3.0 * p);
            const double smallest = lattice.minComp(), largest = lattice.maxComp();
            if (checked && largest != 0.0 && smallest / largest <= 0.1)
                inform(QString("High degree of permeability anisotropy in material '%1' \nPlease reduce the anisotropy")
                           .arg(name));
            const Axes3D axes(principalDirection(m.permeabilityK1.y(), m.permeabilityK1.z()),
                              principalDirection(m.permeabilityK2.y(), m.permeabilityK2.z()),
                              principalDirection(m.permeabilityK3.y(), m.permeabilityK3.z()));
            r.permeabilityTensor = SymTensor::fromPrincipal(lattice, axes);
        } else {
            r.permeabilityTensor = SymTensor(r.permeability, r.permeability, r.permeability, 0.0, 0.0, 0.0);
        }
    }
}

} // namespace morvellattice
