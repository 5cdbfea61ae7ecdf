// The design libraries at the head of a project file, read after the
// conductivity curves: pumping schedules, stage designs, cluster designs,
// the simulation-sequence library and cluster colours. Values are SI as
// stored. Each group is read from itself, so two groups of one name never
// give the first group's items twice.

#include "project/DataBase.h"

#include "project/ItemValue.h"
#include "project/TableSchemas.h"

#include "model/ModelData.h"

namespace morvellattice {

namespace {

// ---- Pumping schedules ----

PumpingSchedule readPumpingSchedule(const Data& group) {
    PumpingSchedule s;
    s.name = group.name;
    for (const Data& d : group.children) {
        if (item::isAttribute(d) || schema::pumpingScheduleItems().read(s, d)) continue;
        if (d.name.contains(QLatin1String("Schedule"))) {
            InjectionRate row;
            schema::scheduleRowItems().readAll(row, d);
            s.rows.push_back(row);
        }
    }
    return s;
}

// ---- Cluster designs ----

ClusterDesign readClusterDesign(const Data& group) {
    ClusterDesign c;
    c.name = item::text8(group.name);
    schema::clusterDesignItems().readAll(c, group);
    return c;
}

// ---- Simulation-sequence library ----

// One injection phase of a library sequence; its well stages belong to the
// model's own sequences and are not read here.
InjectionSequence readLibraryInjectionPhase(const Data& group) {
    InjectionSequence phase;
    schema::injectionPhaseItems().readAll(phase, group);
    return phase;
}

SimSequence readLibrarySequence(const Data& group) {
    SimSequence s;
    s.name = group.name;
    for (const Data& d : group.children) {
        if (item::isAttribute(d) || schema::sequenceItems().read(s, d)) continue;
        if (d.name.contains(QLatin1String("injection phase group")))
            s.injectionSequences.append(readLibraryInjectionPhase(d));
    }
    return s;
}

} // namespace

bool DataBase::readStageDesignItem(const Data& d, StageDesign& design) {
    return !item::isAttribute(d) && schema::stageDesignItems().read(design, d);
}

void DataBase::readDesignTables(ModelData* model) {
    if (!model) return;

    reset();
    if (enter(QStringLiteral("pumping schedule"))) {
        model->pumpingSchedules.clear();
        for (const Data& group : currentNode()->children)
            if (!item::isAttribute(group))
                model->pumpingSchedules.emplace(item::text8(group.name), readPumpingSchedule(group));
    }

    reset();
    if (enter(QStringLiteral("stage design"))) {
        model->stageDesigns.clear();
        for (const Data& group : currentNode()->children) {
            if (item::isAttribute(group)) continue;
            StageDesign design;
            design.name = item::text8(group.name);
            for (const Data& d : group.children)
                readStageDesignItem(d, design);
            model->stageDesigns.insert(QString::fromStdString(design.name), design);
        }
    }

    reset();
    if (enter(QStringLiteral("cluster design"))) {
        model->clusterDesigns.clear();
        for (const Data& group : currentNode()->children)
            if (!item::isAttribute(group))
                model->clusterDesigns.emplace(item::text8(group.name), readClusterDesign(group));
    }

    reset();
    if (enter(QStringLiteral("simulation sequence table"))) {
        model->simSequenceTable.clear();
        for (const Data& group : currentNode()->children)
            if (!item::isAttribute(group)) model->simSequenceTable.insert(group.name, readLibrarySequence(group));
    }

    model->clusterColors.clear();
    reset();
    if (enter(QStringLiteral("cluster color"))) {
        for (const Data& group : currentNode()->children) {
            if (item::isAttribute(group)) continue;
            ClusterColorEntry entry;
            schema::clusterColorItems().readAll(entry, group);
            model->clusterColors.insert(entry.cluster, entry.color);
        }
    }
    reset();
}

} // namespace morvellattice
