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
