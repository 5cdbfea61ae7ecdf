/*
 * Binds histories to a cluster or stage of the model and reads their values on request. relink
 * finds the objects through bindCluster and sets active_; value then reads through the stored
 * pointers and gives 0 while inactive. The pointers refer to objects of the current model, so
 * attach or relink has to run again when those change. Archives carry the key, names and totals
 * but no pointers, so loading alone binds nothing. Reading the flow rate in the simplified regime
 * also resets sums kept on the cluster.
 */
#include "history/ClusterHistories.h"
#include "fluid/PerforationClusters.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "core/LatticeStepViews.h"
#include "core/StateVersion.h"
#include "fluid/Clust.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBorehole.h"
#include "fluid/FluidJoint.h"
#include "fluid/StagePumping.h"
#include "fluid/StageRecord.h"
#include "history/HistContainer.h"
#include "model/ModelData.h"

#include "morvel/IKernelOutput.h"

#include <QStringList>

#include <algorithm>

namespace morvellattice {

// Every dash splits, so "-1-2-3" has four parts and names no cluster, while "2-1-x" gives (1, 0,
// -1). A part of 0 also ends as -1.
ClusterKey parseClusterKey(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('-'));
    ClusterKey key;
    if (parts.size() > 3) return key;
    int32_t* fields[3] = {&key.wellIndex, &key.segmentIndex, &key.clusterIndex};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const int32_t n = parts[i].trimmed().toInt(&ok, 10);
        *fields[i] = ok ? n - 1 : -1;
    }
    return key;
}

// ---- ClusterHist ----

ClusterHist::ClusterHist(int32_t code, Global* model) : Hist_base(code), global_(model) {}

// An index of -1 prints as 0, so the key parsed from "2" reads "2-0-0", and parsing that text
// gives the same key again.
QString ClusterHist::getClusterName() const {
    return QStringLiteral("%1-%2-%3")
        .arg(uint32_t(key_.wellIndex + 1))
        .arg(uint32_t(key_.segmentIndex + 1))
        .arg(uint32_t(key_.clusterIndex + 1));
}

void ClusterHist::reportMissingCluster() {
    morvel::IKernelOutput* out = global_ ? global_->output() : nullptr;
    if (!out) return;
    out->information(QStringLiteral("%1 history will not be recorded\nUnable to find cluster %2. Fluid Module must be "
                                    "active. If cluster was deleted, please delete cluster history.")
                         .arg(getTitle(), getClusterName()));
}

// Clears all four pointers first, so a failed search leaves none from an earlier binding. With a
// borehole container, boundCluster_ is set only together with its node; without one the cluster is
// bound and both node pointers stay null.
bool ClusterHist::bindCluster() {
    clusterNode_ = nullptr;
    boreholeFirstNode_ = nullptr;
    boundCluster_ = nullptr;
    clusterStage_ = nullptr;
    Lattice* lattice = global_ ? global_->L() : nullptr;
    if (!lattice) return false;

    Clust* found = lattice->perforationClusters().findCluster(lattice->runSettings(), key_);
    if (!found) return false;

    if (FluidBHContainer* boreholes = global_->boreholeNetwork()) {
        for (const auto& well : boreholes->boreholes_) {
            for (int j = 0; well && j < well->nodeCount(); ++j) {
                FluidBHNode& node = well->node(j);
                if (node.cluster_ != found) continue;
                clusterNode_ = &node;
                boreholeFirstNode_ = well->headNode();
                boundCluster_ = found;
                return true;
            }
        }
        return false;
    }
    boundCluster_ = found;
    return true;
}

void ClusterHist::relink() {
    active_ = bindCluster();
    if (boundCluster_)
        clusterStage_ = StagePumping::findStageByName(global_->stages(), boundCluster_->stageName_, boundCluster_);
    if (!active_) reportMissingCluster();
}

void ClusterHist::attach(Global* model) {
    global_ = model;
    relink();
}

// An index of -1 is stored as 4294967295 and converts back to -1 on loading.
void ClusterHist::archive(Archive& ar, morvelxd::IMPIDomain* domain) {
    archiveActive(ar, domain);
    uint32_t w = uint32_t(key_.wellIndex), s = uint32_t(key_.segmentIndex), c = uint32_t(key_.clusterIndex);
    ar.archiveUInt32(w);
    ar.archiveUInt32(s);
    ar.archiveUInt32(c);
    key_ = {int32_t(w), int32_t(s), int32_t(c)};
}

double ClusterHist::particleDensity() const {
    if (!global_) return 0.0;
    if (const FluidBHContainer* boreholes = global_->boreholeNetwork()) return boreholes->particleDensity_;
    return global_->proppant().particleDensity;
}

// ---- Cluster kinds ----

double ClusterPressureHist::value() {
    const Clust* c = sampled();
    return c ? c->pressure_ : 0.0;
}
// The mean is collective in a split run, so all ranks have to reach this call together and active_
// must agree between them.
double ClusterTemperatureHist::value() {
    const Clust* c = sampled();
    return c ? c->averageTemperature() : 0.0;
}
double ClusterPlacedProppantHist::value() {
    const Clust* c = sampled();
    return c ? c->placedProppant_ * particleDensity() : 0.0;
}
double ClusterPressureDropHist::value() {
    const Clust* c = sampled();
    return c ? c->pressureDrop_ : 0.0;
}
double ClustAvgFluidVelocityHist::value() {
    const Clust* c = sampled();
    return c ? c->averageVelocity_ : 0.0;
}
double ClusterVolumeHist::value() {
    const Clust* c = sampled();
    return c ? c->volume_ : 0.0;
}
double ClusterVolumeChangeHist::value() {
    const Clust* c = sampled();
    return c ? c->volumeInc_ : 0.0;
}
double TotalCarterLeakoffClusterHist::value() {
    const Clust* c = sampled();
    return c ? c->totalCarterLeakoff_ : 0.0;
}

// In the simplified regime a regular sample zeroes the sums on the cluster, so a second read
// before more volume arrives gives 0. A gain of 6 m3 over an interval of 10 steps with a fluid
// step of 0.5 s gives 6 / 10 / 0.5 = 1.2 m3/s. The sums are zeroed even when dt is 0 and the rate
// is reported as 0.
double ClusterFlowRateHist::value() {
    Clust* c = sampled();
    if (!c) return 0.0;
    Clust& cluster = *c;
    if (global_ && global_->run().simplifiedRegime != 0) {
        const uint32_t interval = HistContainer::samplingInterval(global_->runControl());
        const FluidJoint* network = global_->fluidNetwork();
        const double dt = network ? network->timeStep_ : 0.0;
        // Volume gain since the previous sample, per step and per second.
        const double rate = dt > 0.0 ? (cluster.flowVolumeSum_ - cluster.oldFlowVolumeSum_) / interval / dt : 0.0;
        // A run's closing sample leaves the sums to the next regular one.
        const HistContainer* histories = global_->histories();
        if (histories && histories->isClosingSample()) return rate;
        cluster.flowVolumeSum_ = 0.0;
        cluster.oldFlowVolumeSum_ = 0.0;
        return rate;
    }
    return clusterNode_ ? clusterNode_->clusterRate_ : 0.0;
}

// The flag of the second list comes before that of the first, here as in clusterFractureArea and
// the archive; swapped arguments would still compile.
void MicrocrackAreaHist::setSelection(int32_t entry, bool singleEntry, bool includeSecond, bool includeFirst) {
    entry_ = entry;
    singleEntry_ = singleEntry;
    includeSecond_ = includeSecond;
    includeFirst_ = includeFirst;
}

double MicrocrackAreaHist::value() {
    const Clust* c = sampled();
    const Lattice* lattice = global_ ? global_->L() : nullptr;
    if (!c || !lattice) return 0.0;
    return lattice->clusterPressuresView().clusterFractureArea(lattice->statistics(), singleEntry_, entry_, c,
                                                               includeSecond_, includeFirst_);
}

void MicrocrackAreaHist::archive(Archive& ar, morvelxd::IMPIDomain* domain) {
    ClusterHist::archive(ar, domain);
    uint32_t entry = uint32_t(entry_);
    ar.archiveUInt32(entry);
    entry_ = int32_t(entry);
    ar.archiveBool(singleEntry_);
    ar.archiveBool(includeSecond_);
    ar.archiveBool(includeFirst_);
}

// ---- StageHist ----

void StageHist::relink() {
    // Calls bindCluster rather than ClusterHist::relink, so a failure is reported once, after the
    // stage search, and clusterStage_ stays null. A cluster can be bound while the history is
    // inactive because its stage did not match.
    stage_ = nullptr;
    const bool bound = bindCluster();
    const QStringList parts = stageName_.split(QLatin1Char('-'));
    // For "2-A" only "A" is compared; the part before the dash is not checked. A stage name that
    // contains a dash itself gives three parts and never binds.
    if (bound && parts.size() == 2 && boundCluster_->stageName_ == parts[1])
        stage_ = StagePumping::findStageByName(global_->stages(), parts[1], boundCluster_);
    active_ = stage_ != nullptr;
    if (!active_) reportMissingCluster();
}

void StageHist::archive(Archive& ar, morvelxd::IMPIDomain* domain) {
    ClusterHist::archive(ar, domain);
    ar.archiveString(stageName_);
}

double StageHist::value() { return active_ && stage_ ? stageValue(*stage_) : 0.0; }

double StageUnbalVolHist::stageValue(StageRecord& stage) { return stage.active ? stage.unbalVol : 0.0; }

// The test on totInjVol also guards the division: 2 m3 unbalanced of 8 m3 injected gives 0.25.
double StageRelUnbalVolHist::stageValue(StageRecord& stage) {
    return stage.active && stage.totInjVol > 0.0 ? stage.unbalVol / stage.totInjVol : 0.0;
}

double StageFeVolChangeHist::stageValue(StageRecord& stage) { return stage.active ? stage.chFeVol : 0.0; }

double TotalCarterLeakoffStageHist::stageValue(StageRecord& stage) {
    return stage.active ? StagePumping::stageTotalCarterLeakoff(stage) : 0.0;
}

// Does not look at stage.active, so the mass stays visible while the stage is not pumped. The
// cluster list may hold null entries, which are skipped.
double StagePlacedProppantHist::stageValue(StageRecord& stage) {
    double placed = 0.0;
    for (const Clust* c : stage.clusters)
        if (c) placed += c->placedProppant_;
    return placed * particleDensity();
}

double StageVolumeHist::stageValue(StageRecord& stage) {
    double volume = 0.0;
    for (const Clust* c : stage.clusters)
        if (c) volume += c->volume_;
    return volume;
}

void StageInjectionHist::relink() {
    StageHist::relink();
    // Cleared before the early return, so an unbound history keeps no nodes of an earlier model.
    // injectedTotal_ is left alone and survives a relink.
    feeds_.clear();
    const FluidBHContainer* boreholes = global_ ? global_->boreholeNetwork() : nullptr;
    if (!stage_ || !boreholes) return;
    for (const auto& well : boreholes->boreholes_)
        for (int j = 0; well && j < well->nodeCount(); ++j) {
            const FluidBHNode& node = well->node(j);
            // The null test comes first because the stage's list may itself hold null entries,
            // which a node without a cluster would otherwise match.
            if (node.cluster_ &&
                std::find(stage_->clusters.begin(), stage_->clusters.end(), node.cluster_) != stage_->clusters.end())
                feeds_.push_back(&node);
        }
}

bool StageInjectionHist::accumulateInjection() {
    if (!boreholeFirstNode_) return false;
    const FluidJoint* network = global_ ? global_->fluidNetwork() : nullptr;
    const double dt = network ? network->timeStep_ : 0.0;
    // One sub-step's inflow into the stage: dt sum q (x proppant fraction).
    double added = 0.0;
    for (const FluidBHNode* node : feeds_)
        added += proppant_ ? node->clusterRate_ * node->proppantConcentration_ : node->clusterRate_;
    injectedTotal_ += dt * added;
    return true;
}

void StageInjectionHist::archive(Archive& ar, morvelxd::IMPIDomain* domain) {
    StageHist::archive(ar, domain);
    // Storing and loading must apply the same version test, or the fields that follow would shift.
    // Loading an older archive leaves injectedTotal_ as it was.
    if (StateVersion::inForce() > 11) ar.archiveDouble(injectedTotal_);
}

// A recorded 0.5 m3 of proppant plus 0.06 m3 added here, at 2500 kg/m3, gives 1400 kg.
double StageInjectionHist::stageValue(StageRecord& stage) {
    if (proppant_) return (stage.totPropInjVol + injectedTotal_) * particleDensity();
    return injectedTotal_ + stage.totInjVol;
}

} // namespace morvellattice
