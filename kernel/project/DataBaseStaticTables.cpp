// The library tables at the head of a project file: distributions, rocks,
// fluids, flow calibration factors, the history table's presence, joint
// conditions and proppant conductivity curves. Values are SI as stored; a
// field-unit model converts its tables once after all pages are read.

#include "project/DataBase.h"

#include "project/ItemValue.h"

#include "model/ModelData.h"

#include <exception>

namespace morvellattice {

namespace {

QString missingTable(const char* table) {
    return QStringLiteral("Unable to obtain '%1' static data from XML data").arg(QLatin1String(table));
}

template <typename Record> struct NumberItem {
    const char* name;
    double Record::*member;
};

// Rock items read as numbers; both spellings of Young's modulus and
// Poisson's ratio fill one member, the later item winning.
const NumberItem<MaterialProperty> kRockNumbers[] = {
    {"density", &MaterialProperty::density},
    {"youngs modulus", &MaterialProperty::youngsModulus},
    {"young modulus", &MaterialProperty::youngsModulus},
    {"youngs modulus standard deviation", &MaterialProperty::youngsModulusStdDev},
    {"poissons ratio", &MaterialProperty::poissonsRatio},
    {"poisson ratio", &MaterialProperty::poissonsRatio},
    {"UCS", &MaterialProperty::ucs},
    {"UCS standard deviation", &MaterialProperty::ucsStdDev},
    {"tensile strength", &MaterialProperty::tensileStrength},
    {"tensile strength standard deviation", &MaterialProperty::tensileStrengthStdDev},
    {"damping", &MaterialProperty::damping},
    {"friction angle", &MaterialProperty::frictionAngle},
    {"permeability", &MaterialProperty::permeability},
    {"porosity", &MaterialProperty::porosity},
    {"thermal conductivity", &MaterialProperty::thermalConductivity},
    {"specific heat", &MaterialProperty::specificHeat},
    {"coefficient of thermal expansion", &MaterialProperty::thermalExpansion},
    {"fracture toughness", &MaterialProperty::fractureToughness},
    {"fracture toughness standard deviation", &MaterialProperty::fractureToughnessStdDev},
    {"flat joint model friction angle", &MaterialProperty::flatJointFrictionAngle},
    {"biot's coefficient", &MaterialProperty::biotCoefficient},
    {"youngs modulus spacial variability standard deviation", &MaterialProperty::youngsModulusSpatialStdDev},
    {"fracture toughness spacial variability standard deviation", &MaterialProperty::fractureToughnessSpatialStdDev},
    {"UCS spacial variability standard deviation", &MaterialProperty::ucsSpatialStdDev},
    {"tensile strength spacial variability standard deviation", &MaterialProperty::tensileStrengthSpatialStdDev},
    {"carter leak-off coefficient", &MaterialProperty::carterLeakOff},
    {"carter spurr-loss coefficient", &MaterialProperty::carterSpurtLoss},
};

// Items of the "anisotropy" group of a rock.
const NumberItem<MaterialProperty> kAnisotropyNumbers[] = {
    {"dip angle", &MaterialProperty::anisotropyDipAngle},
    {"dip direction", &MaterialProperty::anisotropyDipDirection},
    {"youngs modulus", &MaterialProperty::anisotropyYoungsModulus},
    {"tensile strength", &MaterialProperty::anisotropyTensileStrength},
    {"fracture toughness", &MaterialProperty::anisotropyFractureToughness},
};

const NumberItem<FluidProperty> kFluidNumbers[] = {
    {"density", &FluidProperty::density},
    {"bulk modulus", &FluidProperty::bulkModulus},
    {"thermal conductivity", &FluidProperty::thermalConductivity},
    {"convection heat transfer coeffcient", &FluidProperty::convectionCoefficient},
    {"thermal calibration factor (Beta)", &FluidProperty::thermalCalibrationFactor},
    {"specific heat", &FluidProperty::specificHeat},
    {"coefficient of thermal expansion", &FluidProperty::thermalExpansion},
    {"flow consistency index", &FluidProperty::flowConsistencyIndex},
    {"flow behavior index", &FluidProperty::flowBehaviorIndex},
    {"flow consistency index standard deviation", &FluidProperty::flowConsistencyIndexStdDev},
    {"flow behavior index standard deviation", &FluidProperty::flowBehaviorIndexStdDev},
    {"lower bound viscosity", &FluidProperty::lowerBoundViscosity},
    {"upper bound viscosity", &FluidProperty::upperBoundViscosity},
    {"viscosity", &FluidProperty::viscosity},
    {"viscosity standard deviation", &FluidProperty::viscosityStdDev},
    {"inertial factor", &FluidProperty::inertialFactor},
    {"carter leak-off coefficient", &FluidProperty::carterLeakOff},
    {"carter spurr-loss coefficient", &FluidProperty::carterSpurtLoss},
};

// Stores the item's number in the member the table names for it; false
// when the table has no such item.
template <typename Record, size_t N> bool readNumber(const NumberItem<Record> (&table)[N], const Data& d, Record& r) {
    for (const NumberItem<Record>& i : table)
        if (d.name == QLatin1String(i.name)) {
            r.*i.member = item::number(d);
            return true;
        }
    return false;
}

MaterialProperty readRock(const Data& group) {
    MaterialProperty m;
    m.name = item::text8(group.name);
    for (const Data& d : group.children) {
        if (item::isAttribute(d) || readNumber(kRockNumbers, d, m)) continue;
        if (d.name == QLatin1String("active anisotropy")) {
            m.anisotropyActive = item::flag(d);
        } else if (d.name == QLatin1String("spacial variability distribution")) {
            m.spatialDistribution = d.value;
        } else if (d.name == QLatin1String("anisotropy")) {
            for (const Data& a : d.children) {
                if (item::isAttribute(a) || readNumber(kAnisotropyNumbers, a, m)) continue;
                double unusedGradient = 0.0, unusedDeviation = 0.0;
                DVect3* k = a.name == QLatin1String("k1")   ? &m.permeabilityK1
                            : a.name == QLatin1String("k2") ? &m.permeabilityK2
                            : a.name == QLatin1String("k3") ? &m.permeabilityK3
                                                            : nullptr;
                if (k) *k = DataBase::readPrincipalStress(&a, unusedGradient, unusedDeviation);
            }
        }
    }
    return m;
}

FluidProperty readFluid(const Data& group, double viscosityFloor) {
    FluidProperty f;
    f.name = item::text8(group.name);
    for (const Data& d : group.children) {
        if (item::isAttribute(d) || readNumber(kFluidNumbers, d, f)) continue;
        if (d.name == QLatin1String("newtonian")) f.newtonian = item::flag(d);
    }
    // Viscosities are kept above a floor: flow through a joint goes as
    // 1/viscosity. A negative one is kept as read, for the model check to
    // refuse, not made a valid viscosity.
    for (double* v : {&f.viscosity, &f.lowerBoundViscosity, &f.upperBoundViscosity})
        if (*v >= 0.0 && *v < viscosityFloor) *v = viscosityFloor;
    return f;
}

} // namespace

QString DataBase::populateStaticModelData(ModelData* model) {
    if (!model) return QStringLiteral("No model description to read the static tables into");
    QString result;
    try {
        result = [&]() -> QString {
            // The records of a table are its children other than attributes.
            auto enterTable = [this](const char* name) {
                reset();
                return enter(QLatin1String(name));
            };

            if (!enterTable("distribution")) return missingTable("distribution");
            model->distributions.clear();
            int position = 0;
            for (const Data& d : currentNode()->children)
                if (!item::isAttribute(d)) model->distributions[++position] = item::text8(d.name);

            if (!enterTable("rock")) return missingTable("material");
            model->materials.clear();
            for (const Data& d : currentNode()->children)
                if (!item::isAttribute(d)) model->materials.emplace(item::text8(d.name), readRock(d));

            const double viscosityFloor = model->useFieldUnits ? 1e-10 : 1e-13;
            if (!enterTable("fluid")) return missingTable("fluid");
            model->fluids.clear();
            for (const Data& d : currentNode()->children)
                if (!item::isAttribute(d)) model->fluids.emplace(item::text8(d.name), readFluid(d, viscosityFloor));

            if (!enterTable("flow calibration factor")) return missingTable("flow calibration factor");
            model->flowCalibrationFactors.clear();
            for (const Data& d : currentNode()->children)
                if (!item::isAttribute(d))
                    model->flowCalibrationFactors.emplace_back(item::number(d, d.name), item::number(d));

            if (!enterTable("history")) return missingTable("history");

            if (!enterTable("joint condition")) return missingTable("joint condition");
            model->jointConditions.clear();
            for (const Data& d : currentNode()->children)
                if (!item::isAttribute(d)) model->jointConditions.push_back(item::text8(d.name));

            readConductivityCurves(model);
            readDesignTables(model);
            return QString();
        }();
    } catch (const item::ValueError& e) {
        result = refusalText(e);
    } catch (const std::exception& e) {
        result = QString::fromLocal8Bit(e.what());
    } catch (...) {
        result = QStringLiteral("Kernel::run - Unknown fatal error.");
    }
    reset();
    return result;
}

QString DataBase::readConductivityCurves(ModelData* model) {
    reset();
    if (!model || !enter(QStringLiteral("conductivity curves"))) return QString();
    model->conductivityCurves.clear();
    for (const Data& proppant : currentNode()->children) {
        if (item::isAttribute(proppant)) continue;
        QVector<ConductivityCurve> curves;
        for (const Data& c : proppant.children) {
            if (item::isAttribute(c) || !c.name.contains(QLatin1String("conductivity curve"))) continue;
            ConductivityCurve curve;
            for (const Data& i : c.children) {
                if (item::isAttribute(i)) continue;
                if (i.name == QLatin1String("concentration")) {
                    curve.concentration = item::number(i);
                } else if (i.name.contains(QLatin1String("stress vs conductivity"))) {
                    QPair<double, double> point(0.0, 0.0);
                    for (const Data& p : i.children) {
                        if (p.name == QLatin1String("stress"))
                            point.first = item::number(p);
                        else if (p.name == QLatin1String("conductivity"))
                            point.second = item::number(p);
                    }
                    curve.stressConductivity.append(point);
                }
            }
            curves.append(curve);
        }
        model->conductivityCurves.insert(proppant.name, curves);
    }
    reset();
    return QString();
}

Vector3<double> DataBase::readPrincipalStress(const Data* group, double& gradient, double& deviation) {
    Vector3<double> v; // magnitude, dip direction, dip angle
    if (!group) return v;
    for (const Data& d : group->children) {
        if (d.name == QLatin1String("magnitude"))
            v[0] = item::number(d);
        else if (d.name == QLatin1String("dip direction"))
            v[1] = item::number(d);
        else if (d.name == QLatin1String("dip angle"))
            v[2] = item::number(d);
        else if (d.name == QLatin1String("gradient"))
            gradient = item::number(d);
        else if (d.name == QLatin1String("std deviation"))
            deviation = item::number(d);
    }
    return v;
}

} // namespace morvellattice
