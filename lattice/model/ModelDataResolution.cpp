#include "model/ModelData.h"

#include "geometry/Util.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"
#include "gorsk/Orientation3.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

namespace {

constexpr double degToRad = units::degreesToRadians;
constexpr double radToDeg = units::radiansToDegrees;
constexpr double minTurn = 1e-14;

// The box of one stage over the stretch of well a..b (model frame), by the
// design's dip-direction type. Local box frame as the region builder reads
// it: length along strike centred on the origin, width down-dip from the
// origin, thickness along the normal centred on the origin.
ResolutionSpecification stageDomain(const StageDesign& design, const DVect3& a, const DVect3& b, const DVect3& sigma2,
                                    const DVect3& sigma3, double modelAzimuth) {
    ResolutionSpecification domain;
    domain.shape = ResolutionSpecification::Rectangular;
    domain.seamType = ResolutionSpecification::ClosedVolume;
    domain.localResolution = design.resolution();
    domain.thickness = design.resolutionHeight();

    const DVect3 d = b - a;
    const double stretch = d.mag();
    const DVect3 u = stretch > 0.0 ? d / stretch : d;
    const DVect2 normalToWell = Orientation3::getDipDDFromNorm(u); // radians

    switch (design.resolutionDipDirectionType) {
    case StageDesign::Input:
        domain.dip = normalToWell.x() * radToDeg;
        domain.dipDirection = design.resolutionDipDirection();
        domain.length = design.resolutionLength();
        domain.width = design.overrideWidth ? design.resolutionWidth() : stretch;
        domain.origin = a;
        break;
    case StageDesign::Calculated: {
        domain.dip = normalToWell.x() * radToDeg;
        double dd = normalToWell.y() * radToDeg;
        if (modelAzimuth > 0.0) dd -= modelAzimuth;
        if (dd < 0.0) dd += 360.0;
        domain.dipDirection = dd;
        domain.length = design.resolutionLength();
        domain.width = design.overrideWidth ? design.resolutionWidth() : stretch;
        domain.origin = a;
        break;
    }
    default: { // FromSigma3, and any value without a shape of its own
        // Horizontal box facing the weaker of sigma2 and sigma3 (sigma3 on a
        // tie): its width runs along n, the horizontal direction at azimuth
        // phi + 90 for the stress azimuth phi, so its length follows a well
        // drilled along that stress.
        const DVect3& weak = sigma2.x() < sigma3.x() ? sigma2 : sigma3;
        const double phi = weak.y() * degToRad;
        const DVect3 n(std::cos(phi), -std::sin(phi), 0.0);
        double dd = Orientation3(n).getDipDirection() * radToDeg;
        if (dd > 90.0) dd -= 180.0;
        domain.dip = 0.0;
        domain.dipDirection = dd;
        domain.length = design.overrideWidth ? design.resolutionWidth() : stretch;
        domain.width = design.resolutionLength();
        // Centre the box on the stretch: the origin lies on the face at the
        // start of the width, half a width before the midpoint.
        const double bRad = dd * degToRad;
        const DVect3 downDip(std::sin(bRad), std::cos(bRad), 0.0);
        domain.origin = (a + b) * 0.5 - downDip * (0.5 * domain.width);
        break;
    }
    }
    return domain;
}

} // namespace

void ModelData::createResolutionDomain(const QString& wellName, ResolutionSegmentMap& resolutionSegments,
                                       bool usesGlobalCoordinate) {
    for (auto it = resolutionSegments.cbegin(); it != resolutionSegments.cend(); ++it)
        if (!stageDesigns.contains(it.value().first))
            throw Exception("Stage Design '%1' of stage '%2' cannot be found on Stage Design table.", it.value().first,
                            it.key());

    const double turn = azimuth * degToRad;
    const double s = std::sin(turn), c = std::cos(turn);

    // In ascending order of the stage names.
    for (auto it = resolutionSegments.cbegin(); it != resolutionSegments.cend(); ++it) {
        const QString& stageName = it.key();
        const QString& designName = it.value().first;
        const QList<Segment>& pieces = it.value().second;
        const StageDesign& design = *stageDesigns.constFind(designName);
        if (!design.installVariableResolution || pieces.isEmpty()) continue;

        // From one cluster spacing before the first cluster to one after the last.
        DVect3 a = pieces.first().start;
        DVect3 b = pieces.last().end;
        if (std::fabs(turn) > minTurn) {
            Util::rotateZ(s, c, a, false);
            Util::rotateZ(s, c, b, false);
        }

        ResolutionSpecification domain = stageDomain(design, a, b, sigma2, sigma3, azimuth);
        domain.usesGlobalCoordinate = usesGlobalCoordinate;
        domain.fromWellTrajectoryBuild = true;
        domain.resolutionName = QStringLiteral("%1-%2").arg(wellName, stageName.isEmpty() ? designName : stageName);
        resolutionSpecifications.push_back(domain);

        if (design.createResolutionLayers) {
            std::vector<ResolutionSpecification> layers;
            addNestDomains(layers, domain, design.layerResolutionFactor, design.layerDimensionFactor,
                           design.numberOfResolutionLayers, design.firstLayerDimension);
            for (const ResolutionSpecification& layer : layers) {
                resolutionSpecifications.push_back(layer);
                appendToSimSequences(layer);
            }
        }
    }
}

void ModelData::addNestDomains(std::vector<ResolutionSpecification>& out, const ResolutionSpecification& base,
                               const double& resolutionFactor, const double& dimensionFactor, const int& layers,
                               const double& firstDimension) const {
    if (layers < 1) return;

    // Up-dip direction of the base plane: minus the down-dip vector.
    const double dip = base.dip * degToRad, dd = base.dipDirection * degToRad;
    const DVect3 upDip(-std::cos(dip) * std::sin(dd), -std::cos(dip) * std::cos(dd), std::sin(dip));

    double r = base.localResolution * resolutionFactor;
    DVect3 origin = base.origin;
    for (int i = 0; i < layers && r <= modelResolution; ++i, r *= resolutionFactor) {
        // Layer i stands c_i beyond the base on every side.
        const double grow = firstDimension * (1.0 + i * dimensionFactor);
        origin += upDip * (i == 0 ? firstDimension : dimensionFactor * firstDimension);

        ResolutionSpecification layer = base;
        layer.localResolution = r;
        layer.origin = origin;
        layer.length += 2.0 * grow;
        layer.width += 2.0 * grow;
        layer.thickness += 2.0 * grow;
        out.push_back(layer);
    }
}

void ModelData::appendToSimSequences(const ResolutionSpecification& domain) {
    for (SimSequence& sequence : simSequences)
        sequence.batchResolutionSpecifications.push_back(domain);
}

void ModelData::deleteVARFromSimSequences(int index) {
    if (index < 0) throw Exception("Cannot delete resolution domain %1 of the simulation sequences.", index);
    for (SimSequence& sequence : simSequences) {
        std::vector<ResolutionSpecification>& domains = sequence.batchResolutionSpecifications;
        if (domains.size() > size_t(index)) domains.erase(domains.begin() + index);
    }
}

void ModelData::deleteWellGeometryStageRecords(const QString& stageDesignName) {
    for (auto& well : wellGeometries) {
        QVector<StageMeasureDepth>& stages = well.second.stages;
        stages.erase(std::remove_if(stages.begin(), stages.end(),
                                    [&](const StageMeasureDepth& s) { return s.stageDesignName == stageDesignName; }),
                     stages.end());
    }
}

} // namespace morvellattice
