/*
 * Holds the plain records from which pumping and well stages are set up. A stage design refers to
 * its cluster design by name, while the cluster design carries the prototype cluster and joint by
 * value. Constructors set only what the embedded records need beyond their own defaults. Accessors
 * give embedded or differently named fields a second name without storing anything twice.
 */
#pragma once
// Library records of pumping schedules, stage designs, cluster designs and
// cluster colours. Value types; copies are deep.

#include "model/DomainRecords.h"
#include "model/JointSetStat.h"
#include "model/WellRecords.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace morvellattice {

// Rows keep their file order, so code that sorts them would lose the sequence as read.
struct PumpingSchedule {
    QString name;
    QString fluidType;
    double fluidTimeStepFactor = 1.0;
    std::vector<InjectionRate> rows; // in file order
};

// The refined box is a full ResolutionSpecification; the design adds the cluster layout and the
// layering around it.
struct StageDesign {
    enum DipDirectionType : int32_t { FromSigma3 = 0, Input = 1, Calculated = 2 };

    // The embedded record serves other seam types too, so the closed volume has to be chosen here.
    StageDesign() { resolutionDomain.seamType = ResolutionSpecification::ClosedVolume; }

    std::string name;
    int32_t numberOfClusters = 1;
    // Only the name is held, so renaming a cluster design means changing this key as well.
    std::string clusterDesignName; // key into the cluster-design table
    double spacingBetweenClusters = 0.0;
    bool installVariableResolution = true;
    ResolutionSpecification resolutionDomain; // the refined box around the clusters
    // Holds a DipDirectionType value as a plain 32-bit integer; the type itself does not keep
    // other numbers out.
    int32_t resolutionDipDirectionType = Calculated;
    bool createResolutionLayers = true;
    double layerResolutionFactor = 1.33;
    int32_t numberOfResolutionLayers = 1;
    double firstLayerDimension = 1.0;
    double layerDimensionFactor = 1.0;
    bool overrideWidth = false;

    // The fields of resolutionDomain the stage design sets, by their design names.
    double& resolution() { return resolutionDomain.localResolution; }
    double& resolutionLength() { return resolutionDomain.length; }
    // Height is stored as the box's thickness. The accessors return references into this object's
    // own resolutionDomain, so writing through them changes the box, and a copied design refers to
    // its own box.
    double& resolutionHeight() { return resolutionDomain.thickness; }
    double& resolutionWidth() { return resolutionDomain.width; }
    double& resolutionDipDirection() { return resolutionDomain.dipDirection; }
    const double& resolution() const { return resolutionDomain.localResolution; }
    const double& resolutionLength() const { return resolutionDomain.length; }
    const double& resolutionHeight() const { return resolutionDomain.thickness; }
    const double& resolutionWidth() const { return resolutionDomain.width; }
    const double& resolutionDipDirection() const { return resolutionDomain.dipDirection; }
};

// The history flags are independent of each other and all start switched off, whereas the joint is
// installed by default.
struct ClusterDesign {
    static constexpr const char* defaultJointDescription = "Weak= (0.10)";

    // Replaces the description that JointSetStat sets for itself, so a new design starts from this
    // named joint.
    ClusterDesign() { installedJoint.description = defaultJointDescription; }

    std::string name;
    ClusterSpecification cluster; // prototype of every cluster placed with the design
    bool installJoint = true;
    double jointRadiusFactor = 1.0;
    JointSetStat installedJoint;
    bool clusterPressureHistory = false;
    bool clusterPressureDropHistory = false;
    bool clusterFlowRateHistory = false;
    bool clusterFractureAreaHistory = false;
    bool clusterVolumeHistory = false;

    // Names the lattice library uses.
    JointSetStat& joint() { return installedJoint; }
    const JointSetStat& joint() const { return installedJoint; }
    bool installPressureHistory() const { return clusterPressureHistory; }
    bool installPressureDropHistory() const { return clusterPressureDropHistory; }
    bool installFlowRateHistory() const { return clusterFlowRateHistory; }
    bool installFractureAreaHistory() const { return clusterFractureAreaHistory; }
    bool installVolumeHistory() const { return clusterVolumeHistory; }
};

// Components are plain integers without a range check; the default has all four at zero.
struct ClusterColor {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    int32_t transparency = 0;
};

} // namespace morvellattice
