#pragma once
// What the run set on a lattice (Lattice::RunSettings): model link, output,
// time steps, material table and calibration source. A record of its own so
// that code handed only these settings needs no lattice.

#include "core/LatticeMaterial.h"
#include "core/OwnedPart.h"

#include "gorsk/Vector.h"

#include <cstdint>
#include <vector>

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class ModelData;
class SourceElement;

struct LatticeRunSettings {
    ModelData* modelData = nullptr;          // not owned; set by the model initialisation (assembly/ModelDataLink.h)
    morvel::IKernelOutput* output = nullptr; // not owned
    bool spin = true;
    double timeStepEstimate = 0.0; // s, mechanical time step
    double matrixTimeStep = 0.0;   // s
    std::vector<LatticeMaterial> materials;
    FacetScales facetScales; // with the table, not saved
    int32_t materialCount = 0;
    OwnedPart<SourceElement> sourceElement; // velocity source of a calibration test; null for none
    DVect3 vectorA;                         // two vectors the lattice section carries
    DVect3 vectorB;
    // Resolution (m) of each specification NodeGeneration::createVarResNodes
    // was given, by index; the region number of a specification node minus
    // Node::secondRegionFamily indexes it. Generation scratch, not saved.
    std::vector<double> specificationResolutions;
};

} // namespace morvellattice
