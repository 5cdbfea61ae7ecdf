#pragma once
// A stage placement, and the two stage designs of the stage tables' tests:
// "Beta" and "alpha" (keys sorted case-sensitively: Beta first), the first
// with its library values set, both using cluster design "CD".

#include "model/ModelData.h"
#include "model/WellGeometry.h"

inline morvellattice::StageMeasureDepth stage(const char* name, const char* design, double depth) {
    morvellattice::StageMeasureDepth s;
    s.stageName = QString::fromUtf8(name);
    s.stageDesignName = QString::fromUtf8(design);
    s.measuredDepth = depth;
    return s;
}

inline void addBetaAndAlpha(morvellattice::ModelData& model) {
    morvellattice::ClusterDesign cd;
    cd.name = "CD";
    cd.cluster.radius = 2.0;
    cd.cluster.numberOfPerforations = 8;
    cd.installJoint = false;
    model.clusterDesigns["CD"] = cd;
    morvellattice::StageDesign beta;
    beta.name = "Beta";
    beta.numberOfClusters = 3;
    beta.clusterDesignName = "CD";
    beta.spacingBetweenClusters = 12.5;
    beta.installVariableResolution = true;
    beta.resolution() = 4;
    beta.resolutionLength() = 60;
    beta.resolutionHeight() = 30;
    beta.createResolutionLayers = false;
    model.stageDesigns[QStringLiteral("Beta")] = beta;
    morvellattice::StageDesign alpha = beta;
    alpha.name = "alpha";
    alpha.installVariableResolution = false;
    model.stageDesigns[QStringLiteral("alpha")] = alpha;
}
