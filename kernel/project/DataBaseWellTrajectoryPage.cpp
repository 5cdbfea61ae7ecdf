// Well trajectories of the model description: survey stations and the
// stages along the well, whose design items may add stage designs; item by
// item through the tables of project/PageSchemas.h and the stage-design
// table of project/TableSchemas.h.

#include "project/DataBase.h"
#include "project/ItemValue.h"
#include "project/PageSchemas.h"
#include "project/TableSchemas.h"

#include "model/DesignRecords.h"
#include "model/ModelData.h"
#include "model/WellGeometry.h"

namespace morvellattice {

namespace {

using item::forEachRecord;
using item::isPrototype;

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
    // Attributes count too: without a "name" item the group's name names
    // the stage design.
    for (const Data& d : group.children) {
        if (isPrototype(d)) return false;
        if (schema::trajectoryStageItems().read(stage, d)) continue;
        if (d.name == QLatin1String("clusters"))
            readStageClusters(d, design);
        else if (schema::isStageDesignItemOfAStage(d.name))
            schema::stageDesignItems().read(design, d);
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
                        schema::surveyStationItems().read(s, i);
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
                // The group's name attribute too: a trajectory without a
                // "name" item is keyed by it.
                schema::trajectoryItems().read(w, d);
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
