#pragma once
// One block's partial sums over the fluid joints of one perforation cluster
// (FluidJoint::updateClusterVolumes). Volumes in m3.

namespace morvellattice {

class Clust;

struct ClusterSum {
    Clust* cluster = nullptr;
    double aboveThresholdVolume = 0.0; // joints wider than the threshold
    double proppantVolume = 0.0;       // sum of concentration x volume of those joints
    double volume = 0.0;               // every counted joint
    double volumeChange = 0.0;         // sum of volume - oldVolume
};

} // namespace morvellattice
