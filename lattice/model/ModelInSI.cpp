#include "model/ModelInSI.h"

#include "model/DomainRecords.h"
#include "model/ModelData.h"
#include "model/Seam.h"
#include "model/UnitFactors.h"

namespace morvellattice {

namespace {

using units::factorFor;

// One rock in SI: field items by their field factor, SI items as entered
// (ucs x 1e6: entered in MPa).
MaterialProperty materialInSI(const MaterialProperty& m, bool field) {
    const double stress = factorFor(field, units::pascalPerPsi);
    const double ucs = factorFor(field, units::pascalPerPsi, units::pascalPerMegapascal);
    const double toughness = factorFor(field, units::pascalRootMetrePerPsiRootInch);
    const double permeability = factorFor(field, units::squareMetresPerMillidarcy);
    const double length = factorFor(field, units::metresPerFoot);
    MaterialProperty si = m;
    si.density = m.density * factorFor(field, units::kgPerCubicMetrePerPoundPerCubicFoot);
    for (double MaterialProperty::*v :
         {&MaterialProperty::youngsModulus, &MaterialProperty::youngsModulusStdDev,
          &MaterialProperty::youngsModulusSpatialStdDev, &MaterialProperty::tensileStrength,
          &MaterialProperty::tensileStrengthStdDev, &MaterialProperty::tensileStrengthSpatialStdDev,
          &MaterialProperty::anisotropyYoungsModulus, &MaterialProperty::anisotropyTensileStrength})
        si.*v = m.*v * stress;
    for (double MaterialProperty::*v :
         {&MaterialProperty::ucs, &MaterialProperty::ucsStdDev, &MaterialProperty::ucsSpatialStdDev})
        si.*v = m.*v * ucs;
    for (double MaterialProperty::*v :
         {&MaterialProperty::fractureToughness, &MaterialProperty::fractureToughnessStdDev,
          &MaterialProperty::fractureToughnessSpatialStdDev, &MaterialProperty::anisotropyFractureToughness})
        si.*v = m.*v * toughness;
    // The magnitudes of the principal permeabilities; their angles stay.
    si.permeability = m.permeability * permeability;
    for (DVect3 MaterialProperty::*k :
         {&MaterialProperty::permeabilityK1, &MaterialProperty::permeabilityK2, &MaterialProperty::permeabilityK3})
        (si.*k).x() = (m.*k).x() * permeability;
    si.specificHeat = m.specificHeat * factorFor(field, units::joulePerKgKelvinPerBtuPerPoundFahrenheit);
    si.thermalConductivity =
        m.thermalConductivity * factorFor(field, units::wattPerMetreKelvinPerBtuPerHourFootFahrenheit);
    si.thermalExpansion = m.thermalExpansion * factorFor(field, units::fahrenheitPerCelsiusDegree); // 1/F -> 1/C
    si.carterLeakOff = m.carterLeakOff * length;
    si.carterSpurtLoss = m.carterSpurtLoss * length;
    return si;
}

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
    si.tunnelsPerLength = s.tunnelsPerLength * factorFor(field, units::feetPerMetre);
    for (double Segment::*v : {&Segment::openHoleTopRadius, &Segment::openHoleBottomRadius, &Segment::linerThickness,
                               &Segment::linerCementThickness})
        si.*v = s.*v * inch;
    // A resolution, entered in cm in SI
    si.linerResolution = s.linerResolution * factorFor(field, units::metresPerFoot, units::metresPerCentimetre);
    si.temperature = units::temperatureToSI(s.temperature, field);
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
    grids.subgridResolution = model.subgridResolution * factorFor(fu, units::metresPerFoot, units::metresPerCentimetre);
    const DCube& box = model.subgridExtent;
    grids.subgridExtent = fu ? DCube(box.lower() * units::metresPerFoot, box.upper() * units::metresPerFoot) : box;
    return grids;
}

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

ModelInSI::FluidPressures ModelInSI::FluidPressures::of(const ModelData& model) {
    const bool fu = model.useFieldUnits;
    const FluidSettings& f = model.fluid;
    FluidPressures si;
    si.uniformPressure = f.uniformPressure * factorFor(fu, units::pascalPerPsi);
    si.pressureGradient = f.pressureGradient * factorFor(fu, units::pascalPerMetrePerPsiPerFoot);
    si.pressureGradientElevation = f.pressureGradientElevation * factorFor(fu, units::metresPerFoot);
    const double faces[6] = {f.boundaryPressureNorth, f.boundaryPressureSouth, f.boundaryPressureEast,
                             f.boundaryPressureWest,  f.boundaryPressureTop,   f.boundaryPressureBottom};
    for (int face = 0; face < 6; ++face)
        si.boundaryPressures[face] = faces[face] * factorFor(fu, units::pascalPerPsi);
    return si;
}

ModelInSI::SeamPressure ModelInSI::SeamPressure::of(const ModelData& model, const Seam& seam) {
    const bool fu = model.useFieldUnits;
    return {seam.constantPressurePa(fu), seam.pressureGradientPa(fu), seam.pressureGradElevationSI(fu)};
}

ModelInSI::Proppant ModelInSI::Proppant::of(const ModelData& model) {
    const bool fu = model.useFieldUnits;
    const ProppantSettings& p = model.proppant;
    Proppant si;
    si.particleDensity = p.particleDensity * factorFor(fu, units::kgPerCubicMetrePerPoundPerCubicFoot);
    si.packConfinedModulus = p.packConfinedModulus * factorFor(fu, units::pascalPerPsi, units::pascalPerMegapascal);
    si.particleDiameter = p.particleDiameter * factorFor(fu, units::metresPerInch, units::metresPerMillimetre);
    si.conductivityVsStress.reserve(p.conductivityVsStress.size());
    for (const DVect3& row : p.conductivityVsStress)
        si.conductivityVsStress.emplace_back(row.x() * factorFor(fu, units::squareMetresPerMillidarcy),
                                             row.y() * factorFor(fu, units::megapascalPerPsi), 0.0);
    return si;
}

ModelInSI::Resolutions ModelInSI::Resolutions::of(const ModelData& model) {
    const bool fu = model.useFieldUnits;
    Resolutions si;
    si.modelResolution = model.modelResolution * factorFor(fu, units::metresPerFoot, units::metresPerCentimetre);
    si.smallestResolution = model.smallestResolution(fu);
    return si;
}

ModelInSI::RefinedRegion ModelInSI::RefinedRegion::of(const ModelData& model, const Seam& seam) {
    const bool fu = model.useFieldUnits;
    RefinedRegion si;
    si.resolution = seam.seamResolutionSI(fu);
    si.origin = seam.originSI(fu);
    si.thickness = seam.shape() == Seam::Cylinder ? seam.diameterSI(fu) : seam.thicknessSI(fu);
    si.length = seam.lengthSI(fu);
    si.width = seam.widthSI(fu);
    return si;
}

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

QVector<ConductivityCurve> ModelInSI::conductivityCurves(const ModelData& model, const QString& name) {
    const auto table = model.conductivityCurves.constFind(name);
    if (table == model.conductivityCurves.constEnd()) return {};
    const bool fu = model.useFieldUnits;
    QVector<ConductivityCurve> si = *table;
    for (ConductivityCurve& curve : si) {
        curve.concentration *= factorFor(fu, units::kgPerSquareMetrePerPoundPerSquareFoot);
        for (QPair<double, double>& point : curve.stressConductivity) {
            point.first *= factorFor(fu, units::megapascalPerPsi);
            // mD ft -> m2 m, one factor after the other
            point.second = units::toSIChained(point.second, fu, units::squareMetresPerMillidarcy, units::metresPerFoot);
        }
    }
    return si;
}

std::map<std::string, MaterialProperty> ModelInSI::materialsOf(const ModelData& model) {
    std::map<std::string, MaterialProperty> si;
    for (const auto& entry : model.materials)
        si.emplace_hint(si.end(), entry.first, materialInSI(entry.second, model.useFieldUnits));
    return si;
}

std::vector<HfBorehole> ModelInSI::wellsOf(const ModelData& model) {
    const bool fu = model.useFieldUnits;
    std::vector<HfBorehole> si;
    si.reserve(model.boreholes.size());
    for (const HfBorehole& well : model.boreholes) {
        HfBorehole w;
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

double ModelInSI::lengthFactor(const ModelData& model) { return factorFor(model.useFieldUnits, units::metresPerFoot); }

double ModelInSI::calibrationResolution(const ModelData& model) {
    return model.modelResolution * factorFor(model.useFieldUnits, units::metresPerFoot, units::metresPerCentimetre);
}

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
