// Well trajectories of the model description: survey stations and the
// stages along the well, whose design items may add stage designs.

#include "project/DataBase.h"
#include "project/ItemValue.h"

#include "model/DesignRecords.h"
#include "model/ModelData.h"
#include "model/WellGeometry.h"

namespace morvellattice {

namespace {

using item::forEachRecord;
using item::isPrototype;

void readTrajectoryItem(const Data& d, WellGeometry& w) {
    const QString& n = d.name;
    if (n == QLatin1String("name"))
        w.name = item::text8(d.value);
    else if (n == QLatin1String("radius"))
        w.radius = item::number(d);
    else if (n == QLatin1String("uses global coordinate"))
        w.usesGlobalCoordinate = item::flag(d);
    else if (n == QLatin1String("built"))
        w.built = item::flag(d);
    else if (n == QLatin1String("location east"))
        w.locationEast = item::number(d);
    else if (n == QLatin1String("location north"))
        w.locationNorth = item::number(d);
    else if (n == QLatin1String("location top"))
        w.locationTop = item::number(d);
}

void readStationItem(const Data& d, SurveyStation& s) {
    const QString& n = d.name;
    if (n == QLatin1String("measured depth"))
        s.measuredDepth = item::number(d);
    else if (n == QLatin1String("true vertical depth"))
        s.trueVerticalDepth = item::number(d);
    else if (n == QLatin1String("azimuth"))
        s.azimuth = item::number(d);
    else if (n == QLatin1String("inclination"))
        s.inclination = item::number(d);
    else if (n == QLatin1String("northing"))
        s.northing = item::number(d);
    else if (n == QLatin1String("easting"))
        s.easting = item::number(d);
}

// The stage-design items a stage may carry ("resolution width" and
// "override width" belong to the design table only).
void readStageDesignItem(const Data& d, StageDesign& s) {
    const QString& n = d.name;
    if (n == QLatin1String("name"))
        s.name = item::text8(d.value);
    else if (n == QLatin1String("install variable resolution"))
        s.installVariableResolution = item::flag(d);
    else if (n == QLatin1String("resolution"))
        s.resolution() = item::number(d);
    else if (n == QLatin1String("resolution length"))
        s.resolutionLength() = item::number(d);
    else if (n == QLatin1String("resolution height"))
        s.resolutionHeight() = item::number(d);
    else if (n == QLatin1String("resolution dip direction"))
        s.resolutionDipDirection() = item::number(d);
    else if (n == QLatin1String("resolution dip direction type"))
        s.resolutionDipDirectionType = item::integer(d);
    else if (n == QLatin1String("create resolution layers"))
        s.createResolutionLayers = item::flag(d);
    else if (n == QLatin1String("number of resolution layer"))
        s.numberOfResolutionLayers = item::integer(d);
    else if (n == QLatin1String("first layer dimension"))
        s.firstLayerDimension = item::number(d);
    else if (n == QLatin1String("layer dimension factor"))
        s.layerDimensionFactor = item::number(d);
    else if (n == QLatin1String("layer resolution factor"))
        s.layerResolutionFactor = item::number(d);
}

// A "clusters" group of a stage: the working values carry over from one
// child to the next and are copied into the design after each child.
void readStageClusters(const Data& group, StageDesign& design) {
    int32_t number = 0;
    QString designName;
    double spacing = 0.0;
    forEachRecord(group, [&](const Data& c) {
        if (item::holdsPrototype(c)) return;
        for (const Data& d : c.children) {
            if (d.name == QLatin1String("number of clusters"))
                number = item::integer(d);
            else if (d.name == QLatin1String("cluster design name"))
                designName = d.value;
            else if (d.name == QLatin1String("spacing between clusters"))
                spacing = item::number(d);
        }
        design.numberOfClusters = number;
        design.clusterDesignName = item::text8(designName);
        design.spacingBetweenClusters = spacing;
    });
}

// False when the stage is a template sample.
bool readStage(const Data& group, StageMeasureDepth& stage, StageDesign& design) {
    for (const Data& d : group.children) {
        if (isPrototype(d)) return false;
        if (d.name == QLatin1String("stage name"))
            stage.stageName = d.value;
        else if (d.name == QLatin1String("top"))
            stage.measuredDepth = item::number(d);
        else if (d.name == QLatin1String("clusters"))
            readStageClusters(d, design);
        else
            readStageDesignItem(d, design);
    }
    return true;
}

} // namespace

QStringList DataBase::populateWellTrajectoryPage(ModelData* model) {
    if (!enter(QStringLiteral("well trajectory page")))
        return {QStringLiteral("Unable to find 'well trajectory page' node in XML data")};
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return {QStringLiteral("Unable to find 'well trajectory/properties' node in XML data")};
    }

    const Data* properties = currentNode();
    forEachRecord(*properties, [&](const Data& entry) {
        if (!model) return;
        WellGeometry w;
        // Designs of this entry's stages, added only when the entry is kept.
        QMap<QString, StageDesign> newDesigns;
        for (const Data& d : entry.children) {
            if (isPrototype(d)) return;
            if (d.name == QLatin1String("segments")) {
                forEachRecord(d, [&](const Data& group) {
                    SurveyStation s;
                    for (const Data& i : group.children) {
                        if (isPrototype(i)) return;
                        readStationItem(i, s);
                    }
                    w.surveyStations.push_back(s);
                });
            } else if (d.name == QLatin1String("stages")) {
                forEachRecord(d, [&](const Data& group) {
                    StageMeasureDepth stage;
                    StageDesign design;
                    if (!readStage(group, stage, design)) return;
                    const QString designName = QString::fromStdString(design.name);
                    if (!model->stageDesigns.contains(designName) && !newDesigns.contains(designName))
                        newDesigns.insert(designName, design);
                    if (stage.stageName.isEmpty()) stage.stageName = designName;
                    stage.stageDesignName = designName;
                    w.stages.push_back(stage);
                });
            } else {
                readTrajectoryItem(d, w);
            }
        }
        for (auto it = newDesigns.cbegin(); it != newDesigns.cend(); ++it)
            model->stageDesigns.insert(it.key(), it.value());
        const std::string key = w.name;
        model->wellGeometries.emplace(key, std::move(w));
    });
    leave();
    leave();
    return {};
}

} // namespace morvellattice
