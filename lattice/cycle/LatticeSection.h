#pragma once
// The lattice section of the state file: the writer and reader of the
// lattice's records (settings, material terms, nodes, springs, the velocity
// source, boreholes, clusters, microcrack-area histories, failure latency,
// spring-model states, the run sums), each item one member. Owned by the
// lattice; every call is handed the lattice it writes or fills (or only the
// records it needs) and the model it belongs to. The joint-property table is the lattice's own
// (Lattice::archiveJointProps), which the sub-lattice's section shares; the
// events, the clusters' and boreholes' records and the stage table write
// themselves when this section reaches them. During a split save it holds
// the state-file number of each spring the save wrote (released when the
// save ends).

#include "core/ILatticeParts.h"

#include <QHash>
#include <QMap>
#include <QVector>

#include <cstdint>

namespace morvellattice {

class Archive;
class Clust;
class Global;
class Lattice;
struct LatticeFailures;
struct LatticeRunSettings;
class LatticeSplitRestore;
struct LatticeWells;
class ModelData;
class SpringIdIndex;
class SpringML;

class LatticeSection final : public ISavedSpringIds {
public:
    // Lattice::archive: one routine for both directions: the minor version
    // (its restore puts the file's version in force, StateVersion), the
    // lattice settings and material terms, the nodes, joint properties and
    // springs, the velocity source, the node cell-space geometry, boreholes,
    // clusters, microcrack-area histories, acoustic emission, stage table
    // and simplified-regime parameters, failure latency list, spring-model
    // states and, from minor 37, the stimulated volume and the matrix
    // boundary fluxes. A restore fills a freshly constructed lattice and
    // checks every count against the bytes that remain and every node
    // material, spring end, joint-property index and source node against
    // its table (Exception otherwise); it then sets the next spring id to
    // the spring count, rebuilds the node cell space over the model extent
    // with every node, refills the spring cell space and writes every
    // restored cluster's id into the description's record of it. global is
    // the lattice's model (Exception when null). A split run's save renews
    // savedSpringIds on rank 0.
    void archive(Lattice& lattice, ModelData* model, Archive& ar, Global* global);
    // Lattice::archiveNodes: the node records; the count written or read.
    int archiveNodes(Lattice& lattice, Archive& ar) const;
    // Lattice::archiveSprings: the spring records; the count written or read.
    int archiveSprings(Lattice& lattice, const int& nodeCount, Archive& ar) const;
    // The same restores reading only a split run's share (the count read is
    // the file's; the lattice holds the share, the springs' ends its nodes).
    int archiveNodes(Lattice& lattice, Archive& ar, LatticeSplitRestore* share) const;
    int archiveSprings(Lattice& lattice, const int& nodeCount, Archive& ar, LatticeSplitRestore* share) const;

    // Whether a split restore reads the whole lattice on every rank before
    // the shrink (as it does anyway from a stream that cannot seek) instead
    // of each rank's share; the two give each rank the same model.
    static void setSplitRestoreReadsWhole(bool whole) { splitRestoreReadsWhole_ = whole; }
    // Lattice::archiveMicrocrackAreaHistory: one map of per-cluster
    // microcrack-area histories, the clusters named by their keys.
    void archiveMicrocrackAreaHistory(const LatticeWells& wells, const LatticeRunSettings& run, Archive& ar,
                                      QMap<const Clust*, QVector<double>>& map) const;
    // Lattice::archiveFailureLatency: the failure-latency list (a restore
    // keeps the entries whose spring springIndex, the lattice's springs by
    // id, holds).
    void archiveFailureLatency(LatticeFailures& failures, const SpringIdIndex& springIndex, Archive& ar) const;
    // Lattice::archiveSpringModels: the state blocks of the loaded spring
    // models the description names.
    void archiveSpringModels(const ModelData* description, Archive& ar) const;

    // Global spring id -> the spring's number in the state file, filled on
    // rank 0 when a split run is stored, for the springs the sections
    // written after the springs name (the clusters' and liners' lists, the
    // events, the latency list, the fluid joints); an id without entry was
    // not written or is not named. Empty in a single process and between
    // saves.
    const SavedSpringIds& savedSpringIds() const override { return savedSpringIds_; }
    // One spring's number set by hand or dropped (a lattice set up in code).
    void setSavedSpringId(int64_t id, int64_t number) { savedSpringIds_.insert(id, number); }
    void dropSavedSpringId(int64_t id) { savedSpringIds_.remove(id); }
    // Every number dropped and the table freed (a save's numbers serve
    // only that save's sections).
    void releaseSavedSpringIds() { savedSpringIds_.clear(); }

private:
    SavedSpringIds savedSpringIds_;
    static inline bool splitRestoreReadsWhole_ = false;
};

} // namespace morvellattice
