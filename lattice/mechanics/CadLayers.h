#pragma once
// CAD layers that act on a lattice: "Joint" layers cut as facet joints and
// "Excavation" layers marking the nodes they enclose (LatticeCadLayers.cpp).
// Owned by the lattice, holding no state between calls, handed the lattice
// of every call; the sub-lattice build reaches it through its view
// (core/LatticeStepViews.h).

#include "core/LatticeStepViews.h"

namespace morvellattice {

class ModelData;

class CadLayers : public CadLayersView {
public:
    // Lattice::addCadJointLayers: cuts the triangles of every "Joint" layer
    // (kind 11) of the lattice's model description's CAD data, layers in
    // list order, into the springs as facet joints: joint number 0,
    // fracture number = the facet's 1-based position in its layer, JID = a
    // running count over all joint layers; strength, aperture, stiffnesses
    // and flags from the layer's joint properties (model units). cells and
    // nodes are handed to Lattice::applyFacetJoint. Progress ("Adding
    // joints sets", a share per layer, 101) only with progress on and an
    // initialised process domain. Nothing at all happens without CAD data.
    // Exception "Joint %1 does not have facets!" for a joint layer without
    // triangles, raised before any spring is cut; Exception for a lattice
    // without model description.
    void addCadJointLayers(Lattice& lattice, SpringBucket& cells, NodeArray& nodes, bool progress,
                           bool noSpringVector) const override;
    // Lattice::markExcavationNodes: marks (state bit 30) every own node
    // inside the closed surface of each "Excavation" layer (kind 5) still
    // to be dug (excavation state 1); a layer that marked a node goes to
    // state 2. Returns the number of marks (a node inside two layers
    // counts twice); 0 without CAD data. Exception "Excavation does not
    // have facets!" for a pending layer without triangles; the marks of
    // earlier layers stay.
    int32_t markExcavationNodes(NodeArray& nodes, ModelData& model) const;
};

} // namespace morvellattice
