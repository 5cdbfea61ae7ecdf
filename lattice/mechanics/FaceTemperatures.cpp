// The fixed face temperatures of the model description.

#include "fluid/FaceConditions.h"
#include "mechanics/HeatTransfer.h"

#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include "gorsk/Exception.h"

namespace morvellattice {

// Hands each face whose temperature is fixed in the model description to the face conditions, one
// call per face in the order 1 to 6; faces without the flag are left untouched here. The mechanics
// function below is the build stage that gathers the arguments from the lattice.
void HeatTransfer::applyFaceTemperatures(const FaceConditions& faces, const NodeArray& nodeArray,
                                         const SpringList& springList, const LatticeRunSettings& run,
                                         const ModelData* model) const {
    if (!model) throw Exception("Lattice::applyFaceTemperatures needs the lattice's model description");
    const ModelData& m = *model;
    // Without this switch the six fix flags have no effect, even when set.
    if (!m.rollerFarFieldBoundary) return;
    // North, South, East, West, Top, Bottom: faces 1 to 6.
    const bool fixed[6] = {m.fixNorthTemperature, m.fixSouthTemperature, m.fixEastTemperature,
                           m.fixWestTemperature,  m.fixTopTemperature,   m.fixBottomTemperature};
    const ModelInSI::Temperatures t = ModelInSI::Temperatures::of(m);
    // Faces count from 1, both arrays from 0, and they must share one order: with only Top fixed,
    // fixed[4] passes t.faces[4] as face 5.
    for (unsigned face = 1; face <= 6; ++face)
        if (fixed[face - 1]) faces.applyFaceValue(nodeArray, springList, run, t.faces[face - 1], face, 0);
}

// Its stage in the model build (assembly/ModelBuildStages.h).
void mechanics::applyFaceTemperatures(Lattice& lattice, Global& global) {
    // The description comes from the lattice's run settings; a null one there ends in the
    // Exception above.
    global.heatTransfer().applyFaceTemperatures(lattice.faceConditions(), lattice.nodeArray(), lattice.springs(),
                                                lattice.runSettings(), lattice.runSettings().modelData);
}

} // namespace morvellattice
