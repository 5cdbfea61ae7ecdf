#pragma once
// The springs of a Voronoi lattice ("use voronoi"): coarse nodes overlapped
// by refined ones trimmed, the nodes tessellated with Voro++, one spring
// per face shared by two cells, and the nodes outside the model extent,
// which only shape the boundary cells, removed with their springs. Made by
// its caller (the model build); the whole build is handed the lattice, its
// steps the records they change, and every call the model whose boxes and
// resolution it reads. Holds no state between calls.

#include "core/OwnedPart.h"

namespace morvellattice {

class Global;
class Lattice;
class ModelData;
class NodeArray;
class NodeBucket;
class RunControl;
class SpringList;

class VoronoiSprings {
public:
    // Lattice::addVoronoiSprings: connects every node (base and refined) by
    // the faces of their Voronoi cells: trimOverlappedNodes(); then the
    // ordinary (radius-free) tessellation of the nodes inside the generation
    // box, a non-periodic Voro++ container of about six nodes per block; one
    // SpringML per face shared by two cells, made from the cell of the lower
    // node index (first end), whose contact area is the face area (m2) and
    // whose contact point is the face centroid (area-weighted over the
    // triangles fanned out from the face's first vertex). Wall faces and
    // faces of zero area make no spring. Ids follow the cells in block order
    // (x fastest) and faces in the library's order, from 0; springs touching
    // a node outside the model extent (Node::OutsideInnerBox) are dropped
    // with that node, leaving gaps in the ids; the lattice's nextSpringId
    // ends one above the last id given. Then the node cell space is rebuilt
    // over the model extent and the spring cell space filled with margin
    // resolution x springSearchFactor. Springs present before are deleted
    // first. Cells are computed on the worker pool; the result does not
    // depend on the thread count. Progress "Making lattice array: Adding
    // Voronoi cells and springs .. "; InterruptException "Cancel by user!"
    // (or "Cancel by user" from the trimming scan and the cell-space fill).
    // Exception for a generation box that is not finite and positive, more
    // nodes than 32-bit ids hold, and the failures of trimOverlappedNodes().
    void addVoronoiSprings(Lattice& lattice, const Global& global) const;
    // Lattice::facetPressureAreaScale: the pressure area of a Voronoi spring
    // per contact area (resolution^2 s^2) for which a plane takes, on
    // average, the pressure times its area: the facets' mean weighted by the
    // springs' lengths (a spring crosses a plane with a chance of its
    // length),
    //   sum A L / sum (resolution^2 s^2 L)
    // over the springs of positive facet area A; 0 without any.
    double facetPressureAreaScale(const Lattice& lattice, double resolution) const;
    // Lattice::trimOverlappedNodes: marks with Overlapped (bit 46) and
    // deletes the coarser of every two nodes of different size factor closer
    // than 0.8 x resolution x the smaller size factor, scanning from each
    // region node (isRegionNode, size factor below 0.99999999) the nodes of
    // at least its size within the cube of half-width 1.5 x resolution x its
    // size factor. The node cell space is rebuilt over the model extent
    // before the scan and is stale afterwards (addVoronoiSprings rebuilds
    // it). Order of the kept nodes is unchanged. Exception "Coincident
    // nodes!" (closer than 1e-14 m), "trimOverlappedNodes() buffer
    // overflow!" (10000 candidates), without the lattice's model
    // description, and while springs exist (their end indices would go
    // stale). InterruptException "Cancel by user" during the scan, "Cancel
    // by user!" after it.
    // The lattice's nodes and node cell space, its springs (to refuse),
    // its model description and run control.
    void trimOverlappedNodes(NodeArray& nodes, OwnedPart<NodeBucket>& nodeCells, const SpringList& springs,
                             const ModelData* description, RunControl& run, const Global& global) const;
    // Lattice::removeOutsideSprings, Lattice::removeOutsideNodes: without
    // "use voronoi" both do nothing. removeOutsideSprings deletes the
    // springs with an end node carrying Node::OutsideInnerBox;
    // removeOutsideNodes deletes those nodes and renumbers the spring ends
    // (Exception for a spring still ending at one, before anything changes).
    // Both keep the order of what remains; InterruptException "Cancel by
    // user!".
    void removeOutsideSprings(SpringList& springs, const NodeArray& nodes, RunControl& run, const Global& global) const;
    void removeOutsideNodes(NodeArray& nodes, SpringList& springs, RunControl& run, const Global& global) const;
};

} // namespace morvellattice
