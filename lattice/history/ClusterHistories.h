#pragma once
// Histories of one perforation cluster (ClusterHist) and of one stage
// (StageHist, a group of clusters pumped together).
//
// Binding (relink): the cluster whose key (well, segment, cluster; 0-based)
// matches; with a borehole container also the first borehole node, in well
// and node order, that feeds that cluster (no such node: unbound). Stage
// kinds then take the stage "W-name" of their stage name when exactly two
// "-"-separated parts are given and the cluster's stage name equals the
// second. An unbound history is inactive, records 0 and sends the
// missing-cluster message once per relink or attach.
//
// Values are SI (Pa, degC, m/s, m3, m3/s, m2); proppant masses use the
// particle density (kg/m3) of the borehole container, else the model's.

#include "fluid/ClusterKey.h"
#include "history/Hist_base.h"

#include <QString>
#include <vector>

namespace morvellattice {

class Clust;
class FluidBHNode;
struct StageRecord;

// The key of a text "w-s-c" (1-based): each part read as a decimal number
// minus 1; a missing, empty or non-numeric part gives -1. Text of more
// than three parts names no cluster: every index -1.
ClusterKey parseClusterKey(const QString& text);

// The virtuals below follow IHistBase's slots in declaration order (the
// interface calls them by slot): setClusterKey, both cluster accessors,
// getClusterName, reportMissingCluster, getTitle; then StageHist's
// setStageName.
class ClusterHist : public Hist_base {
public:
    ClusterHist(int32_t code, Global* model);

    virtual void setClusterKey(const ClusterKey& key) { key_ = key; }
    virtual Clust* cluster() { return boundCluster_; }
    virtual const Clust* cluster() const { return boundCluster_; }
    // "w-s-c" of the key, each index plus 1.
    virtual QString getClusterName() const;
    // Information "<title> history will not be recorded\nUnable to find
    // cluster <name>. ..." through the model's kernel output.
    virtual void reportMissingCluster();
    virtual QString getTitle() const = 0;

    void relink() override;
    void attach(Global* model) override;
    // active (1 byte), the key (3 x uint32).
    void archive(Archive& ar, morvelxd::IMPIDomain* domain) override;

    const ClusterKey& key() const { return key_; }
    const FluidBHNode* clusterNode() const { return clusterNode_; }
    const StageRecord* clusterStage() const { return clusterStage_; }

protected:
    // The bound cluster while active, else null (the value is then 0).
    Clust* sampled() const { return active_ ? boundCluster_ : nullptr; }
    // The cluster, borehole node and first node of the key; true when bound.
    bool bindCluster();
    // Proppant particle density, kg/m3.
    double particleDensity() const;

    Global* global_;
    FluidBHNode* clusterNode_ = nullptr;
    FluidBHNode* boreholeFirstNode_ = nullptr;
    Clust* boundCluster_ = nullptr;
    ClusterKey key_;
    StageRecord* clusterStage_ = nullptr;
};

class ClusterPressureHist final : public ClusterHist {
public:
    explicit ClusterPressureHist(Global* model) : ClusterHist(19, model) {}
    QString getTitle() const override { return QStringLiteral("Cluster Pressure"); }

    double value() override;
};

// Volume-weighted mean temperature of the inside fluid joints (collective
// in a split run).
class ClusterTemperatureHist final : public ClusterHist {
public:
    explicit ClusterTemperatureHist(Global* model) : ClusterHist(63, model) {}
    QString getTitle() const override { return QStringLiteral("Cluster Temperature"); }

    double value() override;
};

// Placed proppant volume x particle density, kg.
class ClusterPlacedProppantHist final : public ClusterHist {
public:
    explicit ClusterPlacedProppantHist(Global* model) : ClusterHist(49, model) {}
    QString getTitle() const override { return QStringLiteral("Cluster Placed Proppant"); }
    bool needsClusterVolumes() const override { return true; }

    double value() override;
};

class ClusterPressureDropHist final : public ClusterHist {
public:
    explicit ClusterPressureDropHist(Global* model) : ClusterHist(43, model) {}
    QString getTitle() const override { return QStringLiteral("Cluster Pressure Drop"); }

    double value() override;
};

class ClustAvgFluidVelocityHist final : public ClusterHist {
public:
    explicit ClustAvgFluidVelocityHist(Global* model) : ClusterHist(36, model) {}
    QString getTitle() const override { return QStringLiteral("Cluster Average Fluid Velocity"); }

    double value() override;
};

class ClusterVolumeHist final : public ClusterHist {
public:
    explicit ClusterVolumeHist(Global* model) : ClusterHist(33, model) {}
    QString getTitle() const override { return QStringLiteral("Cluster Volume"); }
    bool needsClusterVolumes() const override { return true; }

    double value() override;
};

class ClusterVolumeChangeHist final : public ClusterHist {
public:
    explicit ClusterVolumeChangeHist(Global* model) : ClusterHist(45, model) {}
    QString getTitle() const override { return QStringLiteral("Cluster Volume Change"); }

    double value() override;
};

// Simplified regime (with a sampling interval): the volume gain since the
// previous sample per step and per second of fluid time,
//   (flowVolumeSum - oldFlowVolumeSum) / interval / fluid dt,
// 0 for a zero fluid step; both sums are then set to 0. Otherwise the rate
// from the well into the cluster at its borehole node (0 without one).
class ClusterFlowRateHist final : public ClusterHist {
public:
    explicit ClusterFlowRateHist(Global* model) : ClusterHist(28, model) {}
    QString getTitle() const override { return QStringLiteral("Cluster Flow Rate"); }

    double value() override;
};

// Every process holds the whole model's total (FluidJoint::addLeakoffShares).
class TotalCarterLeakoffClusterHist final : public ClusterHist {
public:
    explicit TotalCarterLeakoffClusterHist(Global* model) : ClusterHist(37, model) {}
    QString getTitle() const override { return QStringLiteral("Cluster Carter Leak-off"); }

    double value() override;
};

// Fracture area of the cluster (m2) from the lattice's two per-cluster
// lists: the first (microcracks) with includeFirst, the second (jointed
// springs) with includeSecond; element entry of each with singleEntry,
// else the sum over all elements. Every process holds the whole model's
// lists (StimulatedArea).
class MicrocrackAreaHist final : public ClusterHist {
public:
    explicit MicrocrackAreaHist(Global* model) : ClusterHist(25, model) {}
    QString getTitle() const override { return QStringLiteral("Cluster Fracture Area"); }
    // As ClusterHist, then entry (uint32) and the three flags (1 byte each).
    void archive(Archive& ar, morvelxd::IMPIDomain* domain) override;

    void setSelection(int32_t entry, bool singleEntry, bool includeSecond, bool includeFirst);

    double value() override;

private:
    int32_t entry_ = 0;
    bool singleEntry_ = false;
    bool includeSecond_ = false;
    bool includeFirst_ = false;
};

class StageHist : public ClusterHist {
public:
    StageHist(int32_t code, Global* model) : ClusterHist(code, model) {}

    virtual void setStageName(const QString& name) { stageName_ = name; }
    // The cluster binding, then the stage: active when both are found.
    void relink() override;
    // As ClusterHist, then the stage name (string).
    void archive(Archive& ar, morvelxd::IMPIDomain* domain) override;

    const StageRecord* stage() const { return stage_; }
    const QString& stageName() const { return stageName_; }

    // 0 unless active and bound to a stage.
    double value() override;

protected:
    // The quantity of the bound stage (never called unbound).
    virtual double stageValue(StageRecord& stage) = 0;

    StageRecord* stage_ = nullptr;
    QString stageName_;
};

// Unbalanced volume, m3; 0 while the stage is not pumped.
class StageUnbalVolHist final : public StageHist {
public:
    explicit StageUnbalVolHist(Global* model) : StageHist(34, model) {}
    QString getTitle() const override { return QStringLiteral("Stage Unbalanced Volume"); }

protected:
    double stageValue(StageRecord& stage) override;
};

// Unbalanced volume / total injected volume; 0 while not pumped or while
// nothing was injected.
class StageRelUnbalVolHist final : public StageHist {
public:
    explicit StageRelUnbalVolHist(Global* model) : StageHist(35, model) {}
    QString getTitle() const override { return QStringLiteral("Stage Relative Unbalanced Volume"); }

protected:
    double stageValue(StageRecord& stage) override;
};

// Volume change of the unplugged clusters, m3; 0 while not pumped.
class StageFeVolChangeHist final : public StageHist {
public:
    explicit StageFeVolChangeHist(Global* model) : StageHist(46, model) {}
    QString getTitle() const override { return QStringLiteral("Stage Volume Change"); }

protected:
    double stageValue(StageRecord& stage) override;
};

// Injection totals: once per fluid sub-step the history adds fluid dt x
// the rates from the wells into the clusters of its stage (x the proppant
// volume fraction at each feeding node for proppant), over every borehole
// node that feeds one of them. The value is that total plus the stage's
// own recorded total (proppant as mass, x particle density).
class StageInjectionHist : public StageHist {
public:
    StageInjectionHist(int32_t code, Global* model, bool proppant) : StageHist(code, model), proppant_(proppant) {}

    // As StageHist, then the borehole nodes that feed the stage's clusters
    // (wells and nodes in order).
    void relink() override;
    // True while the history has a borehole to accumulate for.
    bool accumulateInjection() override;
    // As StageHist; then injectedTotal (double) in archives above version 11.
    void archive(Archive& ar, morvelxd::IMPIDomain* domain) override;

    double injectedTotal() const { return injectedTotal_; }

protected:
    double stageValue(StageRecord& stage) override;

private:
    bool proppant_;
    double injectedTotal_ = 0.0;            // m3
    std::vector<const FluidBHNode*> feeds_; // not owned
};

class StageInjectedVolumeHist final : public StageInjectionHist {
public:
    explicit StageInjectedVolumeHist(Global* model) : StageInjectionHist(50, model, false) {}
    QString getTitle() const override { return QStringLiteral("Stage Injected Volume"); }
};

class StageInjectedProppantHist final : public StageInjectionHist {
public:
    explicit StageInjectedProppantHist(Global* model) : StageInjectionHist(51, model, true) {}
    QString getTitle() const override { return QStringLiteral("Stage Injected Proppant"); }
};

// Summed placed proppant of the stage's clusters x particle density, kg.
class StagePlacedProppantHist final : public StageHist {
public:
    explicit StagePlacedProppantHist(Global* model) : StageHist(52, model) {}
    QString getTitle() const override { return QStringLiteral("Stage Placed Proppant"); }
    bool needsClusterVolumes() const override { return true; }

protected:
    double stageValue(StageRecord& stage) override;
};

// Summed fluid volume of the stage's clusters, m3.
class StageVolumeHist final : public StageHist {
public:
    explicit StageVolumeHist(Global* model) : StageHist(53, model) {}
    QString getTitle() const override { return QStringLiteral("Stage Volume"); }
    bool needsClusterVolumes() const override { return true; }

protected:
    double stageValue(StageRecord& stage) override;
};

// Total Carter leak-off of the stage's clusters, m3; 0 while not pumped.
class TotalCarterLeakoffStageHist final : public StageHist {
public:
    explicit TotalCarterLeakoffStageHist(Global* model) : StageHist(38, model) {}
    QString getTitle() const override { return QStringLiteral("Stage Carter Leak-off"); }

protected:
    double stageValue(StageRecord& stage) override;
};

} // namespace morvellattice
