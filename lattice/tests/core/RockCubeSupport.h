#pragma once
// The 1 m cube (SI) of one rock "rock" at 20 cm resolution without Voronoi
// springs that the model initialisation tests build, and the brick they
// build it from.

#include "generation/Pbrick.h"
#include "model/ModelData.h"

#include <QByteArray>

namespace rockcube {

inline void describeOneRockCube(morvellattice::ModelData& model) {
    model.modelType = 1;
    model.length = model.width = model.height = 1.0;
    model.modelResolution = 20.0;
    model.useVoronoi = false;
    model.material = "rock";
    morvellattice::MaterialProperty rock;
    rock.name = "rock";
    rock.density = 2650;
    rock.youngsModulus = 2e10;
    rock.poissonsRatio = 0.25;
    model.materials["rock"] = rock;
}

// Well "W1" (radius 0.1 m) down the cube's middle from the top face at
// x = -0.5 m, with one cluster of stage "Stage 1" (radius 0.35 m) at z = -0.5 m;
// no schedule.
inline morvellattice::HfBorehole wellWithOneCluster() {
    using namespace morvellattice;
    HfBorehole well;
    well.name = "W1";
    well.radius = 0.1;
    Segment segment;
    segment.type = Segment::ClusterSegment;
    segment.start = DVect3(-0.5, 0.0, 0.0);
    segment.end = DVect3(-0.5, 0.0, -1.0);
    ClusterSpecification cluster;
    cluster.originEast = -0.5;
    cluster.originUp = -0.5;
    cluster.radius = 0.35;
    cluster.stageName = "Stage 1";
    segment.clusters.push_back(cluster);
    well.segments.push_back(segment);
    return well;
}

// A brick of one plain node in the box [0, 0.2]^3: volume per node 0.008,
// so the lattice resolution is 0.2 x the length scale.
inline QByteArray oneNodeBrick() {
    morvellattice::Pbrick header;
    header.numb = 1;
    for (int a = 0; a < 3; ++a)
        header.boxMax[a] = 0.2;
    morvellattice::PbrickNode node;
    for (int a = 0; a < 3; ++a)
        node.pos[a] = 0.1;
    node.radius = 0.05;
    node.density = 2650.0;
    QByteArray bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(&node), sizeof node);
    return bytes;
}

} // namespace rockcube
