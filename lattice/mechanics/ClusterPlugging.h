#pragma once
// Diversion balls in the clusters' exit pipes. Owned by the lattice, which
// forwards its ILattice slots of the same names here through the view
// (core/LatticeStepViews.h) and hands each call the model parts it reads
// and changes. Holds no state between calls: the
// clusters' plugged counts and the pipes' plugged flags are the model's.
//
// A ball seated in a perforation raises its cluster's ballsPlugged_; a
// cluster is fully plugged when every perforation (at least one) is. An
// exit pipe of a cluster has exactly one of its fluid joints among the
// cluster's fJointsIn (a joint listed by several clusters belongs to the
// last considered one). Plugging a pipe sets its flow rate to 0 and its
// plugged flag, so the fluid solver passes nothing through it; unplugging
// clears the flag. All run on the calling thread between fluid steps; in a
// split run every process treats its own pipes.

#include "core/LatticeStepViews.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace morvellattice {

class Clust;
class FluidJoint;
class Global;
class ModelData;
struct ClusterPipeMaps;

// What the plugging operations read and change of the model.
struct PluggingParts {
    const std::vector<Clust*>* clusters = nullptr; // the lattice's cluster list (list order); null for none
    FluidJoint* network = nullptr;                 // null when the model has no fluid flow
    Global* model = nullptr;                       // its stage volumes follow the simplified regime
    const ModelData* modelData = nullptr;          // cluster labels; null reports the printable index
    bool simplifiedRegime = false;                 // the run's fluid mode is the simplified regime

    const std::vector<Clust*>& clusterList() const {
        static const std::vector<Clust*> none;
        return clusters ? *clusters : none;
    }
};

class ClusterPlugging : public PluggingView {
public:
    // The slots' forms: the lattice's clusters and description and the
    // model's parts (null for none).
    bool applyPluggingBalls(const std::vector<Clust*>& clusters, const ModelData* description, Global* model, int balls,
                            QStringList& lines) const override;
    bool removeDiversionBalls(const std::vector<Clust*>& clusters, const ModelData* description, Global* model,
                              QStringList& lines) const override;
    // Lattice::applyPluggingBalls (ILattice slot 29): empties lines, adds the
    // regime's title, then its error or the cluster report; the regime's
    // result (an exception of the regime becomes its error line).
    bool applyPluggingBalls(const PluggingParts& parts, int balls, QStringList& lines) const;
    // Lattice::removeDiversionBalls (ILattice slot 31): unplugs the clusters'
    // pipes and, with a fluid network, sets every plugged count to 0; appends
    // the report, or "Failed to plug clusters" when neither changed anything.
    bool removeDiversionBalls(const PluggingParts& parts, QStringList& lines) const;

    // Lattice::collectClusterPipes: the maps of the clusters in list order:
    // with unpluggedOnly those not fully plugged (clusters without
    // perforations included), else all.
    void collectClusterPipes(const PluggingParts& parts, ClusterPipeMaps& maps, bool unpluggedOnly) const;
    // Lattice::plugByInjectionRate: regular regime. Candidates are the open
    // clusters with perforations, the one whose inside joints take the least
    // net inflow (the most negative flow sum: it injects most) first. A
    // cluster whose open perforations the balls left (B) cover is fully
    // plugged with all its exit pipes, and B drops by its open count;
    // otherwise all B balls seat there and floor(exits x B / N) of its exit
    // pipes close, those whose two joints take the least flow, which ends the
    // pass. error: "Fluid mode not initialized." without fluid network, "No
    // balls were injected. No pipes were found on the model." without pipes
    // (false).
    bool plugByInjectionRate(const PluggingParts& parts, int balls, QString& error) const;
    // Lattice::plugByIncrementalVolume: simplified regime. The cluster
    // volumes are summed again (FluidJoint::updateClusterVolumes),
    // candidates in decreasing volume; a cluster the balls cover is fully
    // plugged with its exit pipes and freezes its plugged volume; in the
    // first one they do not cover, P + B perforations are plugged and the
    // first floor(exits x (P + B) / N) exit pipes close, ending the pass.
    // Then the stage volumes follow. error "Fluid mode not initialized."
    // without fluid network (false).
    bool plugByIncrementalVolume(const PluggingParts& parts, int balls, QString& error) const;
    // Lattice::unplugClusterPipes: unplugs every pipe with an end among the
    // clusters' inside joints; false without fluid network or pipes.
    bool unplugClusterPipes(const PluggingParts& parts) const;
    // Lattice::reportClusterPlugging: "No clusters defined in this model",
    // or per cluster "Cluster <label>; No. perf = N; Diversion balls added =
    // P; <100 P / N, 2 decimals>% plugged" (0.00 for a cluster without
    // perforations).
    void reportClusterPlugging(const PluggingParts& parts, QStringList& lines) const;
};

} // namespace morvellattice
