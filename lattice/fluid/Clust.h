#pragma once
// A perforation cluster: the region of rock around a point or a stretch of
// a well through which injected fluid enters the lattice. Holds the region's
// geometry (a sphere around the centre, or a cylinder or cone frustum along
// an axis), the springs inside it and crossing its boundary, the fluid
// joints of those springs, the perforation data of its entry pressure drop
// and the running totals that the fluid network, the stages and the
// histories keep on it.
//
// Kinds: 0 the cluster of a cluster specification, 1 an open-hole segment,
// 2 a perforation tunnel. The lattice creates clusters (Lattice::addCluster)
// and owns them in one list in creation order; springs, fluid joints and the
// owning borehole are not owned.
//
// Construction: the three key indices -1, inactive, path pending, every
// total 0, lists and sets empty. Perforation friction coefficient K =
// factor / (n^2 d^4 Cd^2) with the pressure-drop flag (0 when the
// denominator is 0), else 0.
//
// The ThingID part carries the cluster id, so that a spring's fluid link
// (SpringData::fluidLink_) names the cluster that claimed the spring and a
// packed spring stores that id.
//
// Built and changed on the model thread; fluid joints add to areaIncrement_
// from worker threads under lock_.

#include "fluid/ICluster.h"

#include "gorsk/CheapSpinLock.h"
#include "gorsk/Vector.h"
#include "worrin/Thing.h"

#include <QString>
#include <QVector>
#include <cstdint>
#include <set>

namespace morvellattice {

class Borehole;
class FJoint;
class Lattice;
class SpringData;
class SpringML;

class Clust final : public ICluster, public morvel::ThingID {
public:
    enum Kind : int32_t { ClusterRecord = 0, OpenHole = 1, PerforationTunnel = 2 };
    // Shape 1 is a cylinder from axisStart_ to axisEnd_; any other value a
    // sphere around position_.
    static constexpr int32_t cylinderShape = 1;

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

    int32_t kind() const { return kind_; }

    // Links spring to this cluster and appends it to springsIntersect_
    // (crossing) or springsIn_, when no cluster has claimed it yet; true when
    // this call claimed it.
    bool claim(SpringML& spring, bool crossing);
    // Shape 1: Util::checkInsideCylinder with margin 0 is not 0 (inside or
    // on an end plane); otherwise within radius_ of position_ (surface
    // included).
    bool isInside(const DVect3& point) const;
    // Appends the joint's reader interface to fJointsIn_ (the inside count
    // becomes its size) or fJointsInOut_; no duplicate test. Exception
    // without the fluid network's element operations.
    void addFJointIn(FJoint& joint);
    void addFJointInOut(FJoint& joint);
    // Sets the active flag. Activating: Exception "Error: Active cluster has
    // 0 fluid nodes" (the flag stays set) while the inside count is 0; then,
    // while the path is pending, lattice.buildClusterPath seeds it and the
    // pending flag is cleared.
    void setActive(bool active, Lattice& lattice);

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
    int32_t pipeCount_ = 0;
    int32_t kind_;
    int32_t shape_;
    DVect3 axisStart_; // m
    DVect3 axisEnd_;
    double pressure_ = 0.0;       // Pa
    double avgAperture_ = 0.0;    // m
    QVector<IFJoint*> fJointsIn_; // not owned
    QVector<IFJoint*> fJointsInOut_;
    QString stageName_;
    bool active_ = false;
    bool pathPending_ = true;         // set until the first activation built the path
    double propVolume_ = 0.0;         // m3, joints wide enough for proppant
    double placedProppant_ = 0.0;     // m3
    double volume_ = 0.0;             // m3, fluid volume of the cluster's joints
    double oldVolume_ = 0.0;          // m3, volume_ at the previous keep
    std::set<FJoint*> fluidJointSet_; // path seeds owned by this process
    int32_t ballsPlugged_ = 0;
    double area_ = 0.0;                 // m2
    double areaIncrement_ = 0.0;        // m2, added since the last area update
    double oldArea_ = 0.0;              // m2
    double volumeInc_ = 0.0;            // m3
    int32_t globalFluidJointCount_ = 0; // inside count: entries of fJointsIn_
    double flowVolumeSum_ = 0.0;        // m3, volume_ summed once per mechanical step
    double oldFlowVolumeSum_ = 0.0;     // m3, volume_ summed at every keep
};

} // namespace morvellattice
