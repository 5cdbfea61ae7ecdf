#pragma once
// A perforation cluster: the region of rock around a point or a stretch of
// a well through which injected fluid enters the lattice. Holds the region's
// geometry (a sphere around the centre, or a cylinder or cone frustum along
// an axis), the springs inside it and crossing its boundary, the fluid
// joints of those springs, the perforation data of its entry pressure drop
// and the running totals that the fluid network, the stages and the
// histories keep on it. All values SI (m, m2, m3, Pa).
//
// Kinds: 0 the cluster of a cluster specification, 1 an open-hole segment,
// 2 a perforation tunnel. The lattice's PerforationClusters creates clusters
// (Lattice::addCluster); the lattice owns them in one list in creation order;
// springs, fluid joints and the owning borehole are not owned.
//
// Construction: the three key indices -1, inactive, first activation
// pending, every total 0, lists and sets empty, both sample windows zero.
// Perforation friction coefficient K = factor / (n^2 d^4 Cd^2) with the
// pressure-drop flag (0 when the denominator is 0), else 0; the perforation
// pressure drop of a flow q is K q^2.
//
// The ThingID part carries the cluster id, so that a spring's fluid link
// (SpringData::fluidLink()) names the cluster that claimed the spring and a
// packed spring stores that id.
//
// Built and changed on the model thread; fluid joints add to areaIncrement_
// from worker threads under lock_. That sum is exact, so that the joints'
// cross-sections add to the same area in any order and over any processes.

#include "core/FixedSum.h"
#include "fluid/ClusterKey.h"
#include "fluid/ICluster.h"

#include "gorsk/CheapSpinLock.h"
#include "gorsk/Vector.h"
#include "worrin/Thing.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <cstdint>
#include <set>
#include <vector>

namespace morvelxd {
class IMPIDomain;
}

namespace morvellattice {

class Archive;
class Borehole;
class FJoint;
class FluidJoint;
class Lattice;
class ModelData;
class SpringData;
class SpringML;

class Clust final : public ICluster, public morvel::ThingID {
public:
    enum Kind : int32_t { ClusterRecord = 0, OpenHole = 1, PerforationTunnel = 2 };
    // Shape 1 is a cylinder from axisStart_ to axisEnd_; any other value a
    // sphere around position_.
    static constexpr int32_t cylinderShape = 1;

    // A fixed window of samples. Writing stores at slot next when next <
    // capacity, else at slot 0, and sets next to the slot written + 1.
    struct SampleWindow {
        static constexpr int32_t defaultCapacity = 5000;
        int32_t next = 0;
        int32_t capacity = defaultCapacity;
        std::vector<double> values = std::vector<double>(size_t(defaultCapacity), 0.0);

        void write(double sample);
        // Sum of all capacity slots (unwritten slots count 0) over
        // max(next, capacity).
        double mean() const;
        // next, capacity, then capacity doubles. A restore zeroes the window,
        // keeps capacity 5000, reads the first min(stored capacity, 5000)
        // values and skips the rest; a negative next or capacity is a
        // damaged file.
        void archive(Archive& ar);
    };

    // listIndex: the number of clusters in the lattice's list before this one.
    Clust(Borehole* owner, const DVect3& position, double radius, int32_t id, bool withPressureDrop,
          int32_t perforationCount, double perforationDiameter, double dischargeCoefficient, double perforationFactor,
          int32_t kind, int32_t shape, const DVect3& axisStart, const DVect3& axisEnd, const QString& stageName,
          int32_t listIndex);
    ~Clust() override;
    Clust(const Clust&) = delete;
    Clust& operator=(const Clust&) = delete;

    // The cluster that claimed spring; null when none did.
    static Clust* ofSpring(const SpringData& spring);
    // Every perforation (at least one) is closed by a plugging ball.
    bool isFullyPlugged() const { return perforationCount_ > 0 && ballsPlugged_ == perforationCount_; }

    // ICluster
    DVect3 getPosition(bool fieldUnits) const override;
    const double& radius() const override { return radius_; }
    const IBorehole* getOwner() const override;
    const QVector<ISpring*>& springsIn() const override { return springsIn_; }
    const QVector<ISpring*>& springsIntersect() const override { return springsIntersect_; }
    const int32_t& id() const override { return id_; }
    const QString& getPrintableIndex() const override;
    double getAverageAperture(bool fieldUnits) const override;
    double getPressure(bool fieldUnits) const override;
    const QVector<IFJoint*>& fJointsInOut() const override { return fJointsInOut_; }
    const QVector<IFJoint*>& fJointsIn() const override { return fJointsIn_; }
    bool isActive() const override { return active_; }
    // Columns: the 39 names of the header line (field-unit or SI names).
    // A row has one value per column: the stage name (quoted as a CSV field
    // when it holds a comma, quote or line break), "Active,"/"Inactive,",
    // id, printable index, position, pressure, radius, the counts, the
    // aperture statistics, the volumes, an empty field under the unnamed
    // (SI) / "temp Volume Change" (field units) column, the path-set size,
    // the Carter leak-off total and increment, plugged balls, pressure drop,
    // areas, fines volume, accumulated volume change, "DropExc=yes,"/
    // "DropExc=no,", bucket concentration, volume increment and the inside
    // count. Numbers in the stream's own notation.
    QTextStream& writeCsvHeader(bool fieldUnits, QTextStream& out) const override;
    QTextStream& writeCsvRow(bool fieldUnits, QTextStream& out) const override;

    // After the interface's operations: maximum aperture, in with fieldUnits.
    virtual double getMaxAperture(bool fieldUnits) const;

    int32_t kind() const { return kind_; }
    ClusterKey key() const { return {wellIndex_, segmentIndex_, clusterIndex_}; }

    // Links spring to this cluster and appends it to springsIntersect_
    // (crossing) or springsIn_, when no cluster has claimed it yet; true when
    // this call claimed it.
    bool claim(SpringML& spring, bool crossing);
    // Shape 1: Util::checkInsideCylinder with margin 0 is not 0 (inside or
    // on an end plane); otherwise within radius_ of position_ (surface
    // included).
    bool isInside(const DVect3& point) const;
    // True when the well index is below model's well count, the segment
    // index below that well's segment count, and the cluster's key is key.
    bool matchesKey(const ClusterKey& key, const ModelData& model) const;
    // Appends the joint's reader interface to fJointsIn_ (the inside count
    // becomes its size) or fJointsInOut_; no duplicate test.
    void addFJointIn(FJoint& joint);
    void addFJointInOut(FJoint& joint);
    // Sets the active flag. Activating: Exception "Error: Active cluster has
    // 0 fluid nodes" (the flag stays set) while the inside count is 0; then,
    // at the first activation, lattice.buildClusterPath attaches the fluid
    // joints of the inner springs and fills the path set, and the first
    // activation is over. Deactivating never throws. The pointer form
    // throws Exception for a null lattice, before anything.
    void setActive(bool active, const Lattice& lattice);
    void setActive(bool active, const Lattice* lattice);

    // Cluster pressure := arithmetic mean of the pressures of fJointsIn_
    // (this process's copies), 0 for an empty list; returns it.
    double updatePressure();
    // Sum of the pressures of fJointsIn_ (extended precision); in a split
    // run only the joints this process owns (the fluid network's ownership
    // test; Exception without it).
    double sumOwnedPressure() const;
    // Volume-weighted mean temperature of fJointsIn_ (owned joints, both
    // sums reduced over all processes in a split run): Sum(V T) / Sum(V), or
    // Sum(V T) when Sum(V) = 0. Collective in a split run.
    double averageTemperature() const;

    // Front velocity sample (sqrt(area) - sqrt(oldArea)) / 4 / dt when the
    // area grew, else 0; nothing for dt = 0.
    void addVelocitySample(double dt);
    // averageVelocity_ := mean of the velocity window.
    void updateAverageVelocity();

    // The cluster record of the state file (store or restore by ar's flag).
    // A restore fills a blank cluster: owner = the lattice borehole of the
    // stored number (null for none), springs by id from the lattice's spring
    // index (unknown ids skipped; each spring found is linked to this
    // cluster). The fields after the inside count follow the minor version
    // in force. Exception for a damaged record. A split run saves the
    // spring lists through rank 0 (fluid/SplitSpringList.h, collective);
    // restoring them there is not available yet.
    void archive(Archive& ar, const Lattice& lattice);
    // The fluid-joint section: fJointsIn_, fJointsInOut_ and the path set,
    // each as an int64 count and one int64 sequence number per joint (the
    // path set in ascending sequence number). A restore keeps the numbers
    // until relinkFluidJoints. A split run saves the joints each process
    // owns, gathered to rank 0 in ascending global id as their numbers in
    // the state file (collective, after the fluid network's section):
    // network's saved joint numbers (-1 for each without the network).
    void archiveFluidJoints(Archive& ar, const FluidJoint* network);
    // Replaces the restored numbers by the joints of idMap (sequence number
    // -> joint); numbers not found, and negative ones, are dropped.
    void relinkFluidJoints(const QHash<int64_t, FJoint*>& idMap);

    CheapSpinLock lock_; // guards areaIncrement_
    int32_t id_;
    int32_t listIndex_;
    mutable QString printableIndex_; // cache, empty until first asked
    DVect3 position_;                // centre, m
    double radius_;                  // m
    int32_t fluidJointCount_ = 0;    // size of fluidJointSet_ summed over all processes (path count)
    Borehole* owner_;                // not owned
    QVector<ISpring*> springsIn_;    // not owned
    QVector<ISpring*> springsIntersect_;
    int32_t clusterIndex_ = -1; // within the segment, 0-based
    int32_t segmentIndex_ = -1; // within the well
    int32_t wellIndex_ = -1;    // in the model description
    double perfFrictionCoefficient_ = 0.0;
    int32_t perforationCount_;
    int32_t pipeCount_ = 0; // pipes crossing the boundary
    int32_t kind_;
    int32_t shape_;
    DVect3 axisStart_; // m
    DVect3 axisEnd_;
    double pressure_ = 0.0;       // Pa
    double avgAperture_ = 0.0;    // m
    double avgAperture0_ = 0.0;   // m
    double maxAvgAperture_ = 0.0; // m
    double maxAperture_ = 0.0;    // m
    int32_t avgApertureCount_ = 0;
    QVector<IFJoint*> fJointsIn_; // not owned
    QVector<IFJoint*> fJointsInOut_;
    // The rate FluidBorehole::applyClusterInjection last gave every inside
    // joint (a kind-0 cluster without ghost joints) and the size fJointsIn_
    // had then; count -1 when not known. The other writers of the inside
    // joints' rates clear it (the cluster hold, the simplified regime's
    // start, addFJointIn, the relink after a restore), and a list that
    // shrank no longer has its count. writes counts the injections.
    struct InsideRate {
        double rate = 0.0;
        int32_t count = -1;
        uint32_t writes = 0;
    };
    InsideRate insideRate_;
    // Whether every joint of fJointsIn_ holds insideRate_.rate.
    bool insideRateKnown() const { return insideRate_.count >= 0 && insideRate_.count == fJointsIn_.size(); }
    void forgetInsideRate() { insideRate_.count = -1; }
    QString stageName_; // stage name, or comma-separated names
    bool active_ = false;
    bool firstActivation_ = true;     // set until the first activation attached the inner joints
    double propVolume_ = 0.0;         // m3, joints wide enough for proppant
    double placedProppant_ = 0.0;     // m3
    double volume_ = 0.0;             // m3, fluid volume of the cluster's joints
    double pluggedVolume_ = 0.0;      // m3, frozen when every perforation is plugged
    double stagePropConcInc_ = 0.0;   // proppant concentration increment of the stage
    double oldVolume_ = 0.0;          // m3, volume_ at the previous keep
    SampleWindow spareSamples_;       // archived only
    SampleWindow velocitySamples_;    // front velocity, m/s
    std::set<FJoint*> fluidJointSet_; // path set: joints of the inner springs owned here
    double averageVelocity_ = 0.0;    // m/s
    double totalCarterLeakoff_ = 0.0; // m3
    double carterIncVol_ = 0.0;       // m3, not yet taken by the stage balance
    int32_t ballsPlugged_ = 0;
    double pressureDrop_ = 0.0;         // Pa, perforation pressure drop (the whole model's on every process)
    double area_ = 0.0;                 // m2
    FixedSum areaIncrement_;            // m2, added since the last area update
    double oldArea_ = 0.0;              // m2
    double finesVolume_ = 0.0;          // m3, fines budget
    double placedFines_ = 0.0;          // m3
    double accVolumeChange_ = 0.0;      // m3
    bool dropExceeded_ = false;         // the pressure drop reached its limit
    double bucketPropConc_ = 0.0;       // proppant concentration of the bucket
    double volumeInc_ = 0.0;            // m3
    int32_t globalFluidJointCount_ = 0; // inside count: entries of fJointsIn_
    double flowVolumeSum_ = 0.0;        // m3, volume_ summed once per mechanical step
    double oldFlowVolumeSum_ = 0.0;     // m3, volume_ summed at every keep
    // Spring-model set-up (mechanics/SpringSetup.cpp).
    int32_t stateValue_ = 0;     // 1 and 2: the cluster's springs are left out of the lattice's clusterSprings
    int32_t springsInCount_ = 0; // springsIn_ owned by this process, summed over all processes

    // Sequence numbers read by archiveFluidJoints, until relinkFluidJoints.
    struct RestoredJoints {
        std::vector<int64_t> in, inOut, pathSet;
        bool pending = false; // a section was read and awaits the relink
    };
    RestoredJoints restoredJoints_;

private:
    void storeSplitFluidJoints(Archive& ar, const morvelxd::IMPIDomain& domain, const FluidJoint* network);
    // A cluster is archived with its lattice only; the entity's own
    // one-argument archive stays out of reach.
    using morvel::ThingID::archive;
};

} // namespace morvellattice
