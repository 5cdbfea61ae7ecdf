/*
 * Turns the entries of a model, held in field units or in the SI description's own input units,
 * into plain SI values for use elsewhere. The flag useFieldUnits picks the factor for each value,
 * and the functions take the model by const reference and return fresh values, so the stored
 * entries are not converted in place as convertTables does. Some SI entries are not in base units
 * (MPa, cm, mm, GPa/m), so a factor may be needed in SI mode too. ModelInSI::of gathers one group
 * of results; the other functions are called singly for the wells, fluids, seams, joints and run
 * settings they cover.
 */
#include "model/ModelInSI.h"

#include "model/DomainRecords.h"
#include "model/ImportedJointSets.h"
#include "model/JointSet.h"
#include "model/ModelData.h"
#include "model/Seam.h"
#include "model/UnitFactors.h"

namespace morvellattice {

namespace {

using units::factorFor;

// One rock in SI: field items by their field factor, SI items as entered
// (ucs x 1e6: entered in MPa).
MaterialProperty materialInSI(const MaterialProperty& m, bool field) {
    // Stress and ucs need separate factors only because of SI mode. In field mode both are psi:
    // 10000 psi becomes about 6.895e7 Pa through either one.
    const double stress = factorFor(field, units::pascalPerPsi);
    const double ucs = factorFor(field, units::pascalPerPsi, units::pascalPerMegapascal);
    const double toughness = factorFor(field, units::pascalRootMetrePerPsiRootInch);
    const double permeability = factorFor(field, units::squareMetresPerMillidarcy);
    const double length = factorFor(field, units::metresPerFoot);
    // Starting from a copy carries over the fields that have no unit to change. It also means that
    // a new field with a unit must get its own line below, or its field value would pass through
    // as if it were SI.
    MaterialProperty si = m;
    si.density = m.density * factorFor(field, units::kgPerCubicMetrePerPoundPerCubicFoot);
    for (double MaterialProperty::*v :
         {&MaterialProperty::youngsModulus, &MaterialProperty::youngsModulusStdDev,
          &MaterialProperty::youngsModulusSpatialStdDev, &MaterialProperty::tensileStrength,
          &MaterialProperty::tensileStrengthStdDev, &MaterialProperty::tensileStrengthSpatialStdDev,
          &MaterialProperty::anisotropyYoungsModulus, &MaterialProperty::anisotropyTensileStrength})
        si.*v = m.*v * stress;
    // Uses the ucs factor, not the stress factor. Moving these three into the list above would
    // leave SI entries a million times too small.
    for (double MaterialProperty::*v :
         {&MaterialProperty::ucs, &MaterialProperty::ucsStdDev, &MaterialProperty::ucsSpatialStdDev})
        si.*v = m.*v * ucs;
    for (double MaterialProperty::*v :
         {&MaterialProperty::fractureToughness, &MaterialProperty::fractureToughnessStdDev,
          &MaterialProperty::fractureToughnessSpatialStdDev, &MaterialProperty::anisotropyFractureToughness})
        si.*v = m.*v * toughness;
    // The magnitudes of the principal permeabilities; their angles stay.
    si.permeability = m.permeability * permeability;
    // Only x() is scaled, as it holds the magnitude. Scaling the whole vector would also shrink
    // the angles kept in the other components.
    for (DVect3 MaterialProperty::*k :
         {&MaterialProperty::permeabilityK1, &MaterialProperty::permeabilityK2, &MaterialProperty::permeabilityK3})
        (si.*k).x() = (m.*k).x() * permeability;
    si.specificHeat = m.specificHeat * factorFor(field, units::joulePerKgKelvinPerBtuPerPoundFahrenheit);
    si.thermalConductivity =
        m.thermalConductivity * factorFor(field, units::wattPerMetreKelvinPerBtuPerHourFootFahrenheit);
    // A value per degree goes the opposite way to a temperature difference: one Celsius degree
    // spans 1.8 Fahrenheit degrees, so 1e-5 per F becomes 1.8e-5 per C.
    si.thermalExpansion = m.thermalExpansion * factorFor(field, units::fahrenheitPerCelsiusDegree); // 1/F -> 1/C
    si.carterLeakOff = m.carterLeakOff * length;
    si.carterSpurtLoss = m.carterSpurtLoss * length;
    return si;
}

// Converts one well segment and the clusters it holds, working on a copy. Field entries mix feet
// and inches: tunnel sizes, depths and the liner interface aperture are in feet, while open-hole
// radii and liner thicknesses are in inches. A new field must join the list that matches its entry
// unit.
Segment segmentInSI(const Segment& s, bool field) {
    const double length = factorFor(field, units::metresPerFoot);
    const double inch = factorFor(field, units::metresPerInch);
    Segment si = s;
    si.start = s.start * length;
    si.end = s.end * length;
    for (double Segment::*v :
         {&Segment::tunnelLength, &Segment::tunnelRadius, &Segment::tunnelRadiusAtTip, &Segment::zedEredDistance,
          &Segment::zedEredInclinedRadius, &Segment::measuredDepth, &Segment::linerInterfaceAperture})
        si.*v = s.*v * length;
    // A count per length takes the inverse factor: 2 tunnels per foot are about 6.56 per metre.
    si.tunnelsPerLength = s.tunnelsPerLength * factorFor(field, units::feetPerMetre);
    for (double Segment::*v : {&Segment::openHoleTopRadius, &Segment::openHoleBottomRadius, &Segment::linerThickness,
                               &Segment::linerCementThickness})
        si.*v = s.*v * inch;
    // A resolution, entered in cm in SI
    si.linerResolution = s.linerResolution * factorFor(field, units::metresPerFoot, units::metresPerCentimetre);
    // Temperature scales differ by an offset as well as a factor, so a plain product from
    // factorFor would not do here.
    si.temperature = units::temperatureToSI(s.temperature, field);
    // These clusters are the copies inside si, still as entered, and are scaled in place. Each
    // field may therefore be listed only once, since a second pass would apply the factor twice.
    for (ClusterSpecification& c : si.clusters) {
        for (double ClusterSpecification::*v :
             {&ClusterSpecification::originEast, &ClusterSpecification::originNorth, &ClusterSpecification::originUp,
              &ClusterSpecification::radius, &ClusterSpecification::cylinderLength,
              &ClusterSpecification::distanceFromSegmentStart})
            c.*v *= length;
        c.perforationDiameter *= inch;
    }
    return si;
}

} // namespace

// The outer box of the model and its reference point share one factor, feet to metres, so they
// stay in the same coordinate scale. SI entries are already in metres.
ModelInSI::Frame ModelInSI::Frame::of(const ModelData& model) {
    const double f = factorFor(model.useFieldUnits, units::metresPerFoot);
    Frame frame;
    frame.length = model.length * f;
    frame.width = model.width * f;
    frame.height = model.height * f;
    frame.referencePoint = model.referencePoint * f;
    return frame;
}

ModelInSI::Grids ModelInSI::Grids::of(const ModelData& model) {
    const bool fu = model.useFieldUnits;
    Grids grids;
    grids.gridEdge = model.gridEdge * factorFor(fu, units::metresPerFoot);
    // A resolution is entered in feet or in centimetres, while the grid edge is in feet or metres.
    // An SI entry of 25 therefore gives 0.25 m here, where a grid edge of 25 stays 25 m.
    grids.subgridResolution = model.subgridResolution * factorFor(fu, units::metresPerFoot, units::metresPerCentimetre);
    const DCube& box = model.subgridExtent;
    // Both corners are scaled about the coordinate origin, so the box moves along with the model
    // frame as well as changing size. In SI mode it is passed on unchanged.
    grids.subgridExtent = fu ? DCube(box.lower() * units::metresPerFoot, box.upper() * units::metresPerFoot) : box;
    return grids;
}

// Collects values from two places: the minimum stress reference sits on the model itself, the
// others in its fluid settings. The two pressures are entered in psi or MPa, unlike the pressures
// in FluidPressures, which are in Pa in SI mode.
ModelInSI::Sink ModelInSI::Sink::of(const ModelData& model) {
    const bool fu = model.useFieldUnits;
    const double pressure = factorFor(fu, units::pascalPerPsi, units::pascalPerMegapascal);
    const double length = factorFor(fu, units::metresPerFoot);
    const FluidSettings& f = model.fluid;
    Sink sink;
    sink.minStressReference = model.overrideMinStressReference * pressure;
    sink.constantPressure = f.sinkConstantPressure * pressure;
    sink.pressureGradientZ = f.sinkPressureGradientZ * length;
    sink.length = f.sinkLength * length;
    sink.radius = f.sinkRadius * length;
    sink.coordinate = f.sinkCoordinate * length;
    return sink;
}

// Pressures here are entered in psi or plain Pa, so SI entries keep their value. The gradient goes
// from psi/ft to Pa/m and its reference elevation from feet to metres; the three must agree for a
// pressure at a depth to come out right.
ModelInSI::FluidPressures ModelInSI::FluidPressures::of(const ModelData& model) {
    const bool fu = model.useFieldUnits;
    const FluidSettings& f = model.fluid;
    FluidPressures si;
    si.uniformPressure = f.uniformPressure * factorFor(fu, units::pascalPerPsi);
    si.pressureGradient = f.pressureGradient * factorFor(fu, units::pascalPerMetrePerPsiPerFoot);
    si.pressureGradientElevation = f.pressureGradientElevation * factorFor(fu, units::metresPerFoot);
    // Fixes the index order of boundaryPressures: north, south, east, west, top, bottom.
    // Temperatures::of fills its faces in the same order, so a reader can use one face index for
    // both.
    const double faces[6] = {f.boundaryPressureNorth, f.boundaryPressureSouth, f.boundaryPressureEast,
                             f.boundaryPressureWest,  f.boundaryPressureTop,   f.boundaryPressureBottom};
    for (int face = 0; face < 6; ++face)
        si.boundaryPressures[face] = faces[face] * factorFor(fu, units::pascalPerPsi);
    return si;
}

// The seam does its own conversion and only needs to be told which units its entries are in. The
// braces fill the result by position, so this order must follow the declaration of SeamPressure.
ModelInSI::SeamPressure ModelInSI::SeamPressure::of(const ModelData& model, const Seam& seam) {
    const bool fu = model.useFieldUnits;
    return {seam.constantPressurePa(fu), seam.pressureGradientPa(fu), seam.pressureGradElevationSI(fu)};
}

// Proppant entries in SI mode use handy units: the confined modulus is in MPa and the particle
// diameter in mm. A diameter of 0.8 gives 0.0008 m in SI mode, and 0.03 in gives 0.000762 m in
// field mode.
ModelInSI::Proppant ModelInSI::Proppant::of(const ModelData& model) {
    const bool fu = model.useFieldUnits;
    const ProppantSettings& p = model.proppant;
    Proppant si;
    si.particleDensity = p.particleDensity * factorFor(fu, units::kgPerCubicMetrePerPoundPerCubicFoot);
    si.packConfinedModulus = p.packConfinedModulus * factorFor(fu, units::pascalPerPsi, units::pascalPerMegapascal);
    si.particleDiameter = p.particleDiameter * factorFor(fu, units::metresPerInch, units::metresPerMillimetre);
    si.conductivityVsStress.reserve(p.conductivityVsStress.size());
    // The first column goes from millidarcy to square metres. The second is a stress that ends in
    // MPa, not Pa, in both modes: 1000 psi becomes about 6.895. The third component of the source
    // row is not carried over and is set to zero.
    for (const DVect3& row : p.conductivityVsStress)
        si.conductivityVsStress.emplace_back(row.x() * factorFor(fu, units::squareMetresPerMillidarcy),
                                             row.y() * factorFor(fu, units::megapascalPerPsi), 0.0);
    return si;
}

// Both results are in metres, though they take different routes. The model resolution is scaled
// here, while smallestResolution applies its own foot or centimetre factor, so scaling its result
// again would be wrong. With 50 cm for the model and 20 cm for the finest domain, the results are
// 0.5 and 0.2.
ModelInSI::Resolutions ModelInSI::Resolutions::of(const ModelData& model) {
    const bool fu = model.useFieldUnits;
    Resolutions si;
    si.modelResolution = model.modelResolution * factorFor(fu, units::metresPerFoot, units::metresPerCentimetre);
    si.smallestResolution = model.smallestResolution(fu);
    return si;
}

// Describes a seam in the same form as a resolution specification, so that code refining the grid
// can treat both alike. The lengths come from the seam's own SI getters.
ModelInSI::RefinedRegion ModelInSI::RefinedRegion::of(const ModelData& model, const Seam& seam) {
    const bool fu = model.useFieldUnits;
    RefinedRegion si;
    si.resolution = seam.seamResolutionSI(fu);
    si.origin = seam.originSI(fu);
    // A cylindrical seam reports its diameter as the thickness of the region; other shapes report
    // their thickness. SeamGeometry::of and SeamShape::of make no such switch, so their thickness
    // can differ from this one for a cylinder.
    si.thickness = seam.shape() == Seam::Cylinder ? seam.diameterSI(fu) : seam.thicknessSI(fu);
    si.length = seam.lengthSI(fu);
    si.width = seam.widthSI(fu);
    return si;
}

// The counterpart of the seam overload for a user-defined region. The resolution is in feet or
// centimetres, but the origin and the three sizes are in feet or metres, hence the two factors.
ModelInSI::RefinedRegion ModelInSI::RefinedRegion::of(const ModelData& model,
                                                      const ResolutionSpecification& specification) {
    const bool fu = model.useFieldUnits;
    const double f = factorFor(fu, units::metresPerFoot);
    RefinedRegion si;
    si.resolution = specification.localResolution * factorFor(fu, units::metresPerFoot, units::metresPerCentimetre);
    si.origin = specification.origin * f;
    si.thickness = specification.thickness * f;
    si.length = specification.length * f;
    si.width = specification.width * f;
    return si;
}

// Looks up the curves of one proppant table by name and returns them converted. An unknown name
// gives an empty vector, the same result as a table without curves, so a caller cannot tell the
// two apart from the result.
QVector<ConductivityCurve> ModelInSI::conductivityCurves(const ModelData& model, const QString& name) {
    const auto table = model.conductivityCurves.constFind(name);
    if (table == model.conductivityCurves.constEnd()) return {};
    const bool fu = model.useFieldUnits;
    // The assignment makes a separate value, and Qt detaches its shared data when the loop below
    // takes non-const access. The scaling thus leaves the model's own curves as entered.
    QVector<ConductivityCurve> si = *table;
    for (ConductivityCurve& curve : si) {
        curve.concentration *= factorFor(fu, units::kgPerSquareMetrePerPoundPerSquareFoot);
        for (QPair<double, double>& point : curve.stressConductivity) {
            // Stress stays in MPa, the unit of an SI entry, so SI mode needs no factor and callers
            // must not read it as Pa.
            point.first *= factorFor(fu, units::megapascalPerPsi);
            // mD ft -> m2 m, one factor after the other
            point.second = units::toSIChained(point.second, fu, units::squareMetresPerMillidarcy, units::metresPerFoot);
        }
    }
    return si;
}

std::map<std::string, MaterialProperty> ModelInSI::materialsOf(const ModelData& model) {
    std::map<std::string, MaterialProperty> si;
    // The hint at the end makes each insertion cheap when the entries arrive in ascending key
    // order. Another order would cost time but still give a correct map.
    for (const auto& entry : model.materials)
        si.emplace_hint(si.end(), entry.first, materialInSI(entry.second, model.useFieldUnits));
    return si;
}

// Builds each well field by field from an empty HfBorehole rather than from a copy, so a field not
// named here keeps its default. The rows in injectionRates are among those left out; pumpingRowsOf
// delivers them, one entry per well in the same order as this result.
std::vector<HfBorehole> ModelInSI::wellsOf(const ModelData& model) {
    const bool fu = model.useFieldUnits;
    std::vector<HfBorehole> si;
    si.reserve(model.boreholes.size());
    for (const HfBorehole& well : model.boreholes) {
        HfBorehole w;
        // The well radius is in inches in field mode, unlike the tunnel radii of its segments,
        // which are in feet: 6 in gives 0.1524 m.
        w.radius = well.radius * factorFor(fu, units::metresPerInch);
        w.pipingRate = well.pipingRate * factorFor(fu, units::pascalPerPsi);
        w.injectionRate = well.injectionRate * factorFor(fu, units::cubicMetresPerSecondPerBblPerMin);
        w.latticeLink = well.latticeLink;
        w.usesGlobalCoordinate = well.usesGlobalCoordinate;
        w.applyProppantIntoClusters = well.applyProppantIntoClusters;
        w.name = well.name;
        w.segments.reserve(well.segments.size());
        for (const Segment& segment : well.segments)
            w.segments.push_back(segmentInSI(segment, fu));
        si.push_back(std::move(w));
    }
    return si;
}

// For a length entered in feet or metres. Values entered in inches, centimetres or millimetres
// need a factor of their own and would come out wrong through this one.
double ModelInSI::length(const ModelData& model, double value) {
    return value * factorFor(model.useFieldUnits, units::metresPerFoot);
}

DVect3 ModelInSI::length(const ModelData& model, const DVect3& value) {
    return value * factorFor(model.useFieldUnits, units::metresPerFoot);
}

ModelInSI::SeamShape ModelInSI::SeamShape::of(const ModelData& model, const Seam& seam) {
    const bool fu = model.useFieldUnits;
    return {seam.originSI(fu), seam.thicknessSI(fu)};
}

// The spread has the same unit as the value, so both take the factor and their ratio is kept. The
// copy carries over whatever else the distribution holds.
Distribution ModelInSI::length(const ModelData& model, const Distribution& value) {
    const double f = factorFor(model.useFieldUnits, units::metresPerFoot);
    Distribution si = value;
    si.setValue(value.val() * f);
    si.setStdDev(value.stdDev() * f);
    return si;
}

// The way back from the length functions: takes metres and gives feet in field mode, or metres
// unchanged in SI mode. Passing a value that is still as entered would scale it wrongly.
DVect3 ModelInSI::lengthAsEntered(const ModelData& model, const DVect3& metres) {
    return units::shown(metres, model.useFieldUnits, units::feetPerMetre);
}

JointSet ModelInSI::jointSetInSI(const ModelData& model, const JointSet& set) {
    JointSet si = set; // the aperture from set.distribution()
    const bool fu = model.useFieldUnits;
    // A field value goes to the SI description's unit first (MPa, GPa/m,
    // mm), then to SI, as the SI description's does: the two readings of
    // one set keep their bits.
    const double stress = fu ? units::pascalPerPsi / units::pascalPerMegapascal : 1.0;
    // Bridges psi/ft to GPa/m, the unit of an SI entry, by way of Pa/m. Dividing here and
    // multiplying by the same constant in inSI cancels in exact arithmetic, but the separate steps
    // fix the rounding.
    const double stiffness = fu ? units::pascalPerMetrePerPsiPerFoot / units::pascalPerMetrePerGigapascalPerMetre : 1.0;
    const double slip = fu ? units::metresPerInch / units::metresPerMillimetre : 1.0;
    // The product runs from left to right, first to the entry unit and then to SI. A slip of 0.1
    // in gives 2.54 mm and then 0.00254 m; in SI mode an entry of 2.54 takes only the second step.
    // Merging the two factors could change the last bits.
    const auto inSI = [fu](double value, double toEntered, double toSI) {
        return fu ? value * toEntered * toSI : value * toSI;
    };
    si.tensileStrength = inSI(set.tensileStrength, stress, units::pascalPerMegapascal);
    si.cohesion = inSI(set.cohesion, stress, units::pascalPerMegapascal);
    si.normalStiffness = inSI(set.normalStiffness, stiffness, units::pascalPerMetrePerGigapascalPerMetre);
    si.shearStiffness = inSI(set.shearStiffness, stiffness, units::pascalPerMetrePerGigapascalPerMetre);
    si.zeroDilationSlip = inSI(set.zeroDilationSlip, slip, units::metresPerMillimetre);
    // Aperture, gap and reference point are entered in metres in SI mode, so the copy already
    // holds them. The strengths, stiffnesses and slip above had to come before this return, since
    // they need a factor in both modes.
    if (!fu) return si;
    const Distribution& aperture = set.distribution();
    si.aperture.setValue(aperture.val() * units::metresPerInch);
    si.aperture.setStdDev(aperture.stdDev() * units::metresPerInch);
    si.gap = set.gap * units::metresPerInch;
    si.referencePoint = set.referencePoint * units::metresPerFoot;
    return si;
}

// Follows the same two-step order as jointSetInSI, so an equal stiffness entered on a set or on a
// single fracture gives the same result. The aperture is scaled from inches in field mode only.
JointFracture ModelInSI::fractureInSI(const ModelData& model, const JointFracture& fracture) {
    JointFracture si = fracture;
    const bool fu = model.useFieldUnits;
    const double stiffness = units::pascalPerMetrePerPsiPerFoot / units::pascalPerMetrePerGigapascalPerMetre;
    const double toSI = units::pascalPerMetrePerGigapascalPerMetre;
    si.normalStiffness = fu ? fracture.normalStiffness * stiffness * toSI : fracture.normalStiffness * toSI;
    si.shearStiffness = fu ? fracture.shearStiffness * stiffness * toSI : fracture.shearStiffness * toSI;
    if (fu) si.aperture = fracture.aperture * units::metresPerInch;
    return si;
}

// Converts each fluid under its own name, starting from a copy so that fields without a line here
// go on as entered. SI entries are already in base units, Pa s for viscosity among them, so the
// factors matter in field mode only.
std::map<std::string, FluidProperty> ModelInSI::fluidsOf(const ModelData& model) {
    const bool fu = model.useFieldUnits;
    std::map<std::string, FluidProperty> si;
    for (const auto& entry : model.fluids) {
        const FluidProperty& p = entry.second;
        FluidProperty f = p;
        f.density = p.density * factorFor(fu, units::kgPerCubicMetrePerPoundPerGallon);
        f.bulkModulus = p.bulkModulus * factorFor(fu, units::pascalPerPsi);
        f.thermalConductivity =
            p.thermalConductivity * factorFor(fu, units::wattPerMetreKelvinPerBtuPerHourFootFahrenheit);
        f.specificHeat = p.specificHeat * factorFor(fu, units::joulePerKgKelvinPerBtuPerPoundFahrenheit);
        f.convectionCoefficient =
            p.convectionCoefficient * factorFor(fu, units::wattPerSquareMetreKelvinPerBtuPerHourSquareFootFahrenheit);
        f.thermalExpansion = p.thermalExpansion * factorFor(fu, units::fahrenheitPerCelsiusDegree); // 1/F -> 1/C
        f.flowConsistencyIndex = p.flowConsistencyIndex * factorFor(fu, units::pascalPerPoundForcePerSquareFoot);
        for (double FluidProperty::*v :
             {&FluidProperty::lowerBoundViscosity, &FluidProperty::upperBoundViscosity, &FluidProperty::viscosity})
            f.*v = p.*v * factorFor(fu, units::pascalSecondPerCentipoise);
        for (double FluidProperty::*v :
             {&FluidProperty::inertialFactor, &FluidProperty::carterLeakOff, &FluidProperty::carterSpurtLoss})
            f.*v = p.*v * factorFor(fu, units::metresPerFoot);
        si.emplace_hint(si.end(), entry.first, f);
    }
    return si;
}

// Takes the unit flag instead of the model, so a single row can be converted on its own. Both
// values are scaled as rates whatever the row's kind: 60 bbl/min gives about 0.159 m3/s. Times go
// from minutes to seconds and concentrations from lb/gal to kg/m3.
InjectionRate ModelInSI::pumpingRowInSI(const InjectionRate& row, bool fieldUnits) {
    InjectionRate si = row;
    const double minute = factorFor(fieldUnits, units::secondsPerMinute);
    const double rate = factorFor(fieldUnits, units::cubicMetresPerSecondPerBblPerMin);
    const double concentration = factorFor(fieldUnits, units::kgPerCubicMetrePerPoundPerGallon);
    si.startTime = row.startTime * minute;
    si.finishTime = row.finishTime * minute;
    si.initialValue = row.initialValue * rate;
    si.finalValue = row.finalValue * rate;
    si.initialProppantConcentration = row.initialProppantConcentration * concentration;
    si.finalProppantConcentration = row.finalProppantConcentration * concentration;
    return si;
}

// The outer index follows model.boreholes. A well without rows still adds an empty entry, as
// skipping it would shift the schedules of the wells after it.
std::vector<std::vector<InjectionRate>> ModelInSI::pumpingRowsOf(const ModelData& model) {
    std::vector<std::vector<InjectionRate>> wells;
    wells.reserve(model.boreholes.size());
    for (const HfBorehole& well : model.boreholes) {
        std::vector<InjectionRate> rows;
        rows.reserve(well.injectionRates.size());
        for (const InjectionRate& row : well.injectionRates)
            rows.push_back(pumpingRowInSI(row, model.useFieldUnits));
        wells.push_back(std::move(rows));
    }
    return wells;
}

// Temperatures and gradients take different paths. A temperature needs the scale's offset, but a
// gradient is a difference per length and takes a factor alone: 0.01 F/ft gives 0.01 / 0.3048 /
// 1.8, about 0.0182 C/m.
ModelInSI::Temperatures ModelInSI::Temperatures::of(const ModelData& m) {
    const bool fu = m.useFieldUnits;
    const double length = factorFor(fu, units::metresPerFoot);
    // F per ft to C per m
    const double gradient = factorFor(fu, 1.0 / units::metresPerFoot / units::fahrenheitPerCelsiusDegree);
    Temperatures t;
    t.rock = units::temperatureToSI(m.initialRockTemperature, fu);
    t.rockElevation = m.rockTemperatureGradientElevation * length;
    // A gradient that is switched off becomes zero, so code using this result gets a uniform
    // temperature without testing the flag. The reference elevation is still converted but then
    // has no effect.
    t.rockGradient = m.applyRockTemperatureGradient ? m.rockTemperatureGradient * gradient : 0.0;
    t.fluid = units::temperatureToSI(m.initialFluidTemperature, fu);
    t.fluidElevation = m.fluidTemperatureGradientElevation * length;
    t.fluidGradient = m.applyFluidTemperatureGradient ? m.fluidTemperatureGradient * gradient : 0.0;
    const double faces[6] = {m.temperatureBcNorth, m.temperatureBcSouth, m.temperatureBcEast,
                             m.temperatureBcWest,  m.temperatureBcTop,   m.temperatureBcBottom};
    for (int face = 0; face < 6; ++face)
        t.faces[face] = units::temperatureToSI(faces[face], fu);
    return t;
}

// Copies the whole list and scales it in place, keeping its order. The pressure drop is in psi or
// MPa and passes through MPa in both modes: 1000 psi gives about 6.895 MPa and then 6.895e6 Pa.
std::vector<DepletionSpecification> ModelInSI::depletionsOf(const ModelData& model) {
    const bool fu = model.useFieldUnits;
    const double length = factorFor(fu, units::metresPerFoot);
    std::vector<DepletionSpecification> si = model.depletionSpecifications;
    for (DepletionSpecification& d : si) {
        d.origin = d.origin * length;
        d.height *= length;
        d.radius1 *= length;
        d.radius2 *= length;
        // psi -> MPa by the description's factor, then MPa -> Pa
        d.pressureDrop = units::toSI(d.pressureDrop, fu, units::megapascalPerPsi) * units::pascalPerMegapascal;
    }
    return si;
}

// Gives the seam's origin, two further points and sizes, all through its SI getters, so they share
// one length unit. Thickness is the seam's own thickness even for a cylinder, unlike in
// RefinedRegion.
ModelInSI::SeamGeometry ModelInSI::SeamGeometry::of(const ModelData& model, const Seam& seam) {
    const bool fu = model.useFieldUnits;
    SeamGeometry g;
    g.origin = seam.originSI(fu);
    g.point1 = seam.point1SI(fu);
    g.point2 = seam.point2SI(fu);
    g.thickness = seam.thicknessSI(fu);
    g.length = seam.lengthSI(fu);
    g.width = seam.widthSI(fu);
    return g;
}

// Returns factors, not converted values: first for a stress, then for a stress gradient. In SI
// mode both are 1e6, for MPa and MPa/m. In field mode they are about 6894.76 Pa per psi and 22621
// Pa/m per psi/ft.
ModelInSI::StressUnits ModelInSI::StressUnits::of(const ModelData& model) {
    const bool fu = model.useFieldUnits;
    // psi/ft -> MPa/ft (the description's psi -> MPa factor) -> MPa/m -> Pa/m
    constexpr double psiPerFootGradient = units::megapascalPerPsi * units::feetPerMetre * units::pascalPerMegapascal;
    return {factorFor(fu, units::pascalPerPsi, units::pascalPerMegapascal),
            factorFor(fu, psiPerFootGradient, units::pascalPerMegapascal)};
}

// Gives the same product as Resolutions::of for callers that need just this value; the two must
// change together.
double ModelInSI::modelResolution(const ModelData& model) {
    return model.modelResolution * factorFor(model.useFieldUnits, units::metresPerFoot, units::metresPerCentimetre);
}

// Already in metres, as ModelData applies the unit factor itself. It takes the least of the model
// resolution and those of the resolution specifications; seam resolutions play no part.
double ModelInSI::smallestResolution(const ModelData& model) { return model.smallestResolution(model.useFieldUnits); }

// Gathers run settings entered in several scales: lengths in feet or metres, apertures in inches
// or metres, and the time step in minutes or seconds. Gravity and the calibration velocity take
// the length factor alone, because their time unit is the second in both modes.
ModelInSI::RunParameters ModelInSI::RunParameters::of(const ModelData& m) {
    const bool fu = m.useFieldUnits;
    const double length = factorFor(fu, units::metresPerFoot);
    const double inch = factorFor(fu, units::metresPerInch);
    RunParameters si;
    si.calibrationVelocity = m.calibrationVelocity * length;
    // The confinement pressure is entered in MPa in SI mode, while the cavitation pressure below
    // is in Pa, so the two need different factors: an SI entry of 10 gives 1e7 Pa here but stays
    // 10 Pa there.
    si.calibrationConfinement =
        m.calibrationConfinementPressure * factorFor(fu, units::pascalPerPsi, units::pascalPerMegapascal);
    si.fixedApertureCap = m.fixedApertureCap * inch;
    si.shearVolumeThreshold = m.shearVolumeThreshold * inch;
    si.looseNodeApertureLimit = m.looseNodeApertureLimit * inch;
    si.rockTemperature = units::temperatureToSI(m.initialRockTemperature, fu);
    si.injectedFluidTemperature = units::temperatureToSI(m.initialInjectedFluidTemperature, fu);
    si.simplifiedMaxTimeStep = m.simplifiedMaxTimeStep * factorFor(fu, units::secondsPerMinute);
    // mD ft -> m2 m
    constexpr double cubicMetresPerMillidarcyFoot = units::squareMetresPerMillidarcy * units::metresPerFoot;
    si.stimulatedAreaThreshold = m.stimulatedAreaConductivityThreshold * factorFor(fu, cubicMetresPerMillidarcyFoot);
    si.gravity = m.gravity * length;
    si.cavitationPressure = m.fluid.cavitationPressure * factorFor(fu, units::pascalPerPsi);
    return si;
}

// For display, not for computing: the stored radius is in inches in field mode and the diameter
// comes out in feet, so a radius of 6 in gives 1 ft. In SI mode it is twice the radius in metres.
double ModelInSI::wellDiameterAsEntered(const ModelData& model, const HfBorehole& well) {
    return 2.0 * units::convert(well.radius, model.useFieldUnits, units::per(units::inchesPerFoot));
}

bool ModelInSI::reportsInFieldUnits(const ModelData& model) { return model.useFieldUnits; }

// Takes a snapshot of six groups, so it must be built again after the model or its unit flag
// changes. Wells, fluids, pumping rows, temperatures and run settings are not included and have to
// be asked for through their own functions.
ModelInSI ModelInSI::of(const ModelData& model) {
    ModelInSI si;
    si.frame = Frame::of(model);
    si.grids = Grids::of(model);
    si.sink = Sink::of(model);
    si.fluidPressures = FluidPressures::of(model);
    si.proppant = Proppant::of(model);
    si.materials = materialsOf(model);
    return si;
}

} // namespace morvellattice
