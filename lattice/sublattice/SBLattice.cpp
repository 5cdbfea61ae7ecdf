/*
 * Sets up, switches, saves and tears down the finer lattice, and keeps its springs' joint pointers
 * valid when the main lattice's joints change. Both create and a restoring archive set resolution_
 * before the grid is filled, because zoneSize derives the zone edge from it. jointPropMap_ is an
 * index of raw pointers into the lattice's own joint list, so the two are changed together. slots_
 * caches the layout of the zones' spring lists; create, archive and rebindToLattice drop it, and
 * ensureSlots builds it again. When joints are replaced, collectLatticeJointKeys has to run while
 * the old records exist, before the map is used for remapping.
 */
#include "sublattice/SBLattice.h"

#include "sublattice/GridSB.h"
#include "sublattice/SBLatticeSlots.h"
#include "sublattice/ZoneSB.h"

#include "assembly/Global.h"
#include "assembly/ModelBuildStages.h"
#include "core/Archive.h"
#include "core/JointProp.h"
#include "core/NodeSB.h"
#include "core/ProcessDomain.h"
#include "core/ProgressReporter.h"
#include "core/SpringSB.h"
#include "core/StateVersion.h"
#include "generation/NodeBrick.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "zones/Grid.h"

#include "core/MpiReduce.h"
#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <mpi.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace morvellattice {

double SBLattice::massScale = 1.0;

SBLattice::SBLattice(morvel::IKernelOutput* output, const Global* model)
    : Lattice(output), grid_(std::make_unique<GridSB>()) {
    // ClusterIdKeeper is listed before Lattice among the bases, so keptClusterId is read before
    // Lattice's constructor resets the counter. With the bases swapped it would hold the reset
    // value. If the next id was 57, the kept one is 56.
    Lattice::keepClusterIdsAbove(keptClusterId);
    grid_->setOwner(this);
    if (const Lattice* main = model ? model->L() : nullptr) bindModelData(main->runSettings().modelData);
}

SBLattice::~SBLattice() {
    if (runSettings().output) runSettings().output->progress(90, QStringLiteral("Destructing Sub-Lattice"));
    // The slots hold raw pointers into the zones' spring lists, so they go before the grid that
    // owns those zones.
    slots_.reset();
    grid_->clear(true);
    grid_.reset();
    jointPropMap_.clear();
}

void SBLattice::create(ModelData& model, Global& global, const QString& programDirectory) {
    ProgressReporter report(QString(), 1.0, runSettings().output);
    report.report(-1, QStringLiteral("Creating Sub-Lattice"));
    // The settings are stored before the inactive return, so an inactive sub-lattice still reports
    // the model's values.
    resolution_ = ModelInSI::Grids::of(model).subgridResolution;
    active_ = model.subgridActive;
    addDxfSeamsWithNeighborInfo_ = model.subgridAddDxfSeamsWithNeighborInfo;
    if (!active_) return;
    if (const Lattice* main = global.L()) setSpin(main->runSettings().spin);
    readPBrick(nodeBrickSlot(), programDirectory, runSettings().output);
    grid_->createZones(&global, false, model, zoneSize(global), runSettings().output);
    // Slots built for earlier zones no longer match the grid; the next force or time-step pass
    // makes new ones.
    slots_.reset();
    report.report(-1, QString());
}

double SBLattice::zoneSize(const Global& model) const {
    const Lattice* main = model.L();
    if (!main) return 0.0;
    const DVect3 e = main->nodeBrick().header.edge();
    // The zone edge scales linearly with the resolution: a brick with a longest edge of 1.5 m at
    // resolution 0.1 m gives 1.5 x 0.1 / 0.2 = 0.75 m.
    return std::max({e.x(), e.y(), e.z()}) * resolution_ / 0.2;
}

// ---- Zone switches ----

bool SBLattice::activateZonesInBox(const DCube& box, bool active, Global& global) {
    const GridSB::ZoneSet zones = grid_->zonesInBox(box);
    // The set is unordered: switch in zone order, as every other pass does.
    std::vector<ZoneSB*> ordered(zones.begin(), zones.end());
    std::sort(ordered.begin(), ordered.end(), [](const ZoneSB* a, const ZoneSB* b) { return a->index() < b->index(); });
    for (ZoneSB* zone : ordered) {
        if (zone->isActive() == active) continue;
        std::vector<SpringSB*> created;
        zone->setActive(active, &created);
    }
    // The result tells whether the box met a zone, not whether one switched: if all of them
    // already had the wanted flag, the time step is still recomputed and true returned.
    if (ordered.empty()) return false;
    global.computeSubLatticeTimestep(global.geometry().useVoronoi);
    return true;
}

void SBLattice::setZonesActive(bool active) {
    std::vector<SpringSB*> created;
    for (ZoneSB* zone : grid_->zones())
        zone->setActive(active, &created);
    // Runs once, after the last zone has switched, on the springs gathered from all zones. Unlike
    // activateZonesInBox, this method leaves the time step as it is.
    grid_->collectCrossingSprings(created);
}

void SBLattice::refreshZones(bool rebuildNeighbours) { grid_->refreshZoneSprings(rebuildNeighbours); }

// Only leaves a mark: the zones are activated by the next updateLattice, which tests for a count
// above 0 and then zeroes it, so several cracks in one zone act as one request. The atomic add
// lets workers hit the same zone together.
void SBLattice::requestZones(const DVect3& centre, double halfEdge) {
    const DVect3 h(halfEdge, halfEdge, halfEdge);
    for (ZoneSB* zone : grid_->zonesInBox(DCube(centre - h, centre + h)))
        zone->strainedSprings_.fetch_add(1);
}

// ---- State file ----

void SBLattice::archive(ModelData* model, Archive& ar, Global& global) {
    // The same calls save and restore. Reading goes into locals, so the members stay untouched
    // until the values have passed the check below.
    double resolution = resolution_;
    double scale = massScale;
    bool active = active_;
    ar.archiveDouble(resolution);
    ar.archiveDouble(scale);
    ar.archiveBool(active);
    // The negated comparisons also catch NaN, for which scale > 0.0 is false; isfinite catches
    // infinity. The resolution is tested only for an active section, since an inactive one builds
    // no zones.
    if (!ar.isStore()) {
        // Nothing of the model changes from a damaged section: the inertia
        // factor divides, the resolution sizes the zones.
        if (!(scale > 0.0) || !std::isfinite(scale) || (active && (!(resolution > 0.0) || !std::isfinite(resolution))))
            throw Exception("%1: its sub-lattice resolution %2 m or mass scale %3 is not a positive number",
                            ar.damagedText(), resolution, scale);
        resolution_ = resolution;
        massScale = scale;
        active_ = active;
    }
    latticesection::archiveJointProps(jointProps(), ar);
    if (!ar.isStore()) {
        jointPropMap_.clear();
        for (JointProp* joint : jointProps())
            jointPropMap_[JointKey(uint32_t(joint->jointNumber_), joint->jointIndex_)] = joint;
    }
    // On restore active_ already holds the file's value, so reading stops at the same place where
    // saving did.
    if (!active_) return;
    grid_->archive(&global, model, zoneSize(global), ar);
    if (!ar.isStore()) markDrivenNodes();
    ar.archiveBool(addDxfSeamsWithNeighborInfo_);
    archiveIterationsSinceActivation(ar);
    grid_->idMap().clear();
    slots_.reset();
    // A barrier waits for every rank of MPI_COMM_WORLD, so no rank may skip this call while others
    // make it.
    if (defaultProcessDomain()) mpiCheck(MPI_Barrier(MPI_COMM_WORLD), "MPI_Barrier");
}

// A run continued within the grace iterations of an activation keeps the
// springs of its new zones from failing as the uninterrupted run does.
// Files below minor 38 hold no count: their zones count as settled, their
// springs may fail from the first iteration on.
void SBLattice::archiveIterationsSinceActivation(Archive& ar) {
    constexpr int32_t firstMinor = 38;
    // The version in force: the written one while saving, the file's while restoring.
    const bool held = StateVersion::inForce() >= firstMinor;
    // For a file of minor 37 this gives 50 + 1 = 51, which passes the test "greater than 50" in
    // springPass, so springs may fail at once.
    int32_t iterations = held ? stepsSinceActivation_.load() : failureGraceIterations + 1;
    if (held) ar.archiveInt32(iterations);
    if (ar.isStore()) return;
    if (iterations < 0)
        throw Exception("%1: %2 iterations since the last zone activation", ar.damagedText(), iterations);
    stepsSinceActivation_.store(iterations);
}

void SBLattice::buildZoneExport(Grid& grid, Global& global, const ModelData& model) {
    const double cell = ModelInSI::Grids::of(model).gridEdge;
    // The grid has to be built before springs can be mapped into it. The loop below takes inactive
    // zones too.
    grid.build(global, model, cell, false, false);
    for (ZoneSB* zone : grid_->zones())
        for (const ISpring* spring : zone->springs())
            grid.mapSpring(*this, *spring);
}

// ---- Joint properties ----

JointProp* SBLattice::findOrCreateJointProp(uint32_t number, int32_t id, int32_t& index) {
    const JointKey key(number, id);
    const auto found = jointPropMap_.find(key);
    if (found != jointPropMap_.end()) {
        index = found->second->listIndex_;
        return found->second;
    }
    JointProp* joint = new JointProp;
    joint->areaFactor_ = 1.0;
    // The record carries its key, so the map can be rebuilt from the list.
    joint->jointNumber_ = int32_t(number);
    joint->jointIndex_ = id;
    // Taken before the append, so it equals the record's place: with three records in the list the
    // new one gets 3.
    joint->listIndex_ = int32_t(jointProps().size());
    jointProps().push_back(joint);
    jointPropMap_[key] = joint;
    index = joint->listIndex_;
    return joint;
}

// Reads each record, so it must run while they are alive; afterwards the pointers serve merely as
// lookup keys. A pointer already in the map keeps its first key.
void SBLattice::collectLatticeJointKeys(const QVector<JointProp*>& mainJoints, JointKeyMap& map) {
    for (const JointProp* joint : mainJoints)
        if (!map.contains(joint)) map.insert(joint, qMakePair(uint32_t(joint->jointNumber_), joint->jointIndex_));
}

void SBLattice::rebuildJointProps(const QVector<JointProp*>& mainJoints) {
    const QVector<JointProp*> previous = jointProps();
    // Empties the list without freeing the records, which previous still holds for the deletion at
    // the end.
    jointProps().clear();
    jointPropMap_.clear();
    for (const JointProp* joint : mainJoints) {
        JointProp* copy = new JointProp(*joint);
        copy->listIndex_ = int32_t(jointProps().size());
        jointProps().push_back(copy);
        // Should main list the same key twice, both copies stay in the list and the map points at
        // the later one.
        jointPropMap_[JointKey(uint32_t(copy->jointNumber_), copy->jointIndex_)] = copy;
    }
    // The springs still point at the old records until they are remapped
    // against the new list; only then do they go.
    grid_->refreshZoneSprings(true);
    grid_->remapJointProperties(jointPropMap_);
    for (JointProp* joint : previous)
        delete joint;
}

// Goes from old pointer to key to current record. A spring whose joint is not in map, or whose key
// has no current record, keeps its pointer, whereas rebindToLattice sets such a missing joint to
// null.
void SBLattice::remapSpringJointProps(const QVector<JointProp*>& mainJoints, const JointKeyMap& map) {
    QHash<QPair<uint32_t, int32_t>, JointProp*> current;
    for (JointProp* joint : mainJoints)
        current.insert(qMakePair(uint32_t(joint->jointNumber_), joint->jointIndex_), joint);
    for (ZoneSB* zone : grid_->zones())
        for (const ISpring* s : zone->springs()) {
            auto* spring = const_cast<SpringSB*>(static_cast<const SpringSB*>(s));
            JointProp* joint = spring->getJointProp();
            if (!joint) continue;
            const auto key = map.constFind(joint);
            if (key == map.constEnd()) continue;
            const auto replacement = current.constFind(key.value());
            if (replacement != current.constEnd()) spring->setJointProp(replacement.value());
        }
}

void SBLattice::rebindToLattice(const Lattice& main, const JointKeyMap& oldKeys) {
    // One decision per spring: an old pointer is only compared, never read,
    // and a record of main that took a freed record's address is not taken
    // for it.
    QHash<QPair<uint32_t, int32_t>, JointProp*> current;
    for (JointProp* joint : main.jointProps())
        current.insert(qMakePair(uint32_t(joint->jointNumber_), joint->jointIndex_), joint);
    for (ZoneSB* zone : grid_->zones())
        for (const ISpring* s : zone->springs()) {
            auto* spring = const_cast<SpringSB*>(static_cast<const SpringSB*>(s));
            const auto key = oldKeys.constFind(spring->getJointProp());
            // A pointer that is not an old main record is left for the remapping in
            // rebuildJointProps.
            if (key == oldKeys.constEnd()) continue;
            // This link to main's own record is an interim one: rebuildJointProps below moves the
            // springs on to this lattice's copies.
            spring->setJointProp(current.value(key.value(), nullptr));
        }
    bindModelData(main.runSettings().modelData);
    bindOutput(main.runSettings().output);
    rebuildJointProps(main.jointProps());
    slots_.reset();
}

// ---- ILattice ----

int64_t SBLattice::nodeCount() const { return int64_t(grid_->nodes().size()); }

const INode* SBLattice::node(int64_t i) const { return grid_->nodes()[size_t(i)]; }

DVect3 SBLattice::nodePosition(int64_t i, bool fieldUnits) const {
    const int64_t n = nodeCount();
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index. With 5
    // nodes, 0 to 4 pass and 5 throws.
    if (i < 0 || i >= n)
        throw std::out_of_range("Sub-lattice node index " + std::to_string(i) + " is not below the count " +
                                std::to_string(n));
    const INode* node = grid_->nodes()[size_t(i)];
    if (!node) throw std::out_of_range("Sub-lattice node " + std::to_string(i) + " is null");
    return node->position(fieldUnits);
}

bool SBLattice::hasActiveFluidJoint(const ISpring* spring) const {
    // The flag test must come before the cast below, which is valid only for a sub-lattice spring.
    // Null and main-lattice springs give false.
    if (!spring || !(spring->flagWord() & Spring::SUB_LATTICE)) return false;
    return static_cast<const SpringSB*>(spring->spring())->hasActiveLinkedNode();
}

const NodeArray& SBLattice::nodeArray() const { return grid_->nodes(); }

NodeArray& SBLattice::nodeArray() { return grid_->nodes(); }

} // namespace morvellattice
