#pragma once
// The lattice's nodes: the base lattice tiled with replicas of the node
// brick, and the refined nodes of seams and resolution specifications tiled
// with the same brick scaled to their resolution. Made by its caller (the
// model build); the base tiling is handed the lattice it rebuilds, the
// refined fillers only the node records they fill (Target); every call
// gets the model whose boxes, exclusion regions and resolution it reads.
// Holds no state between calls.
//
// A refined node carries its region in regionNumber_: the seam's index in
// the model's seam list (0 .. secondRegionFamily - 1), or
// Node::secondRegionFamily plus the index of its resolution specification;
// regionFlag_ is set for the second kind only. sizeFactor_ = region
// resolution / model resolution. Refined nodes are appended to the node
// array and entered in the node cell space at once. All run on the calling
// thread but the base tiling, which uses the worker pool and gives the same
// nodes at any thread count.

#include "gorsk/Vector.h"

#include <cstdint>
#include <vector>

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

struct BrickRecords;
class Global;
class Lattice;
class ModelData;
class Node;
class NodeArray;
class NodeBucket;
class RunControl;
struct ResolutionSpecification;

class NodeGeneration {
public:
    // What the refined fillers fill and read: the lattice's node array and
    // node cell space (null: not set up, Exception), its node brick, and
    // where progress (output, may be null) and the cancel checks go.
    struct Target {
        NodeArray& nodes;
        NodeBucket* cells;
        const BrickRecords& brick;
        morvel::IKernelOutput* output;
        RunControl& run;

        // The lattice's records by these names.
        static Target of(Lattice& lattice);
    };

    // Lattice::createNodesFromBricks: deletes the nodes (and the springs
    // joining them), then tiles a box with replicas of the brick scaled by
    // scale (m per brick unit): the generation box with "use voronoi", else
    // the enlarged box; per axis n = floor(box length / scaled brick edge) +
    // 1, i outermost, k innermost, records in file order. A skin record
    // (bits 1-3 without bit 0) is placed only in the first or last replica
    // along each axis it crosses (bits 4-6 pick the last). A candidate
    // excluded by Global::isExcluded (size factor 1, no owner, model box)
    // gets no node; the others take the regions' state bits and material.
    // Without Voronoi a candidate outside the closed model extent gets no
    // node; with it such a node carries Node::OutsideInnerBox (bit 45).
    // Then the nodes enter the node cell space (emptied first) in array
    // order. Progress "Making lattice array: Creating model from pbricks ..
    // " up to 50 percent; a cancel at a percent step throws
    // InterruptException "Cancel by user" (the nodes made so far stay,
    // outside the cell space). Exception, before anything changes, without
    // a node cell space or for a scale or box that is not finite and
    // positive.
    void createNodesFromBricks(Lattice& lattice, const Global& global, int32_t material, double scale) const;

    // Lattice::createSeamNodes: seams with a resolution R (m) of their own,
    // in list order: material 0, no owner. Exception "Unreasonable seam
    // resolution" unless resolution / 20 <= R <= 5 x resolution (seams
    // before it keep their nodes). A bounded box or cylinder seam or an
    // infinite-plane seam is filled; any other kind or shape is passed over.
    // True when a seam was filled (even when its filler placed no node).
    bool createSeamNodes(const Target& target, const Global& global, const ModelData& model) const;
    // Lattice::createVarResNodes: resolution specifications strictly finer
    // than the model (compared as stored), from the last to the first, with
    // material and the resolution domain as owner; after each such one its
    // exclusion region is removed from global's list. True when one was
    // filled. Exception for a specification resolution that is not
    // positive, before anything changes.
    bool createVarResNodes(const Target& target, Global& global, const ModelData& model, int32_t material,
                           const std::vector<ResolutionSpecification>& specifications) const;
    // Every specification's resolution (m), by index, as the caller records
    // them in the lattice's runSettings().specificationResolutions before
    // createVarResNodes; the same Exception as createVarResNodes for a
    // resolution that is not positive.
    static std::vector<double> specificationResolutions(const ModelData& model,
                                                        const std::vector<ResolutionSpecification>& specifications);

    // How a filler tiles its region: brick replicas scaled by scale (m per
    // brick unit); new nodes take regionNumber, sizeFactor and material;
    // owner is handed to Global::isExcluded (null for seams); label is the
    // number the progress title shows. A candidate excluded by
    // Global::isExcluded is dropped (with "use voronoi" only when the bits
    // collected are exactly Exclude::ownLattice); a node outside the model
    // extent (closed) carries Node::OutsideInnerBox. Progress up to 50
    // percent; InterruptException "Cancel by user" at a percent step (the
    // nodes made so far stay). Each returns the number of nodes made.
    struct RegionFill {
        double scale = 0.0;
        int32_t regionNumber = -1;
        double sizeFactor = 1.0;
        int32_t material = 0;
        const void* owner = nullptr;
        int32_t label = 0;
    };
    // Lattice::createBoxRegionNodes: box of the 8 corners of
    // Util::calculateCubeVertices, faces inside; replicas over the
    // generation box widened to corner 7.
    int64_t createBoxRegionNodes(const Target& target, const Global& global, const std::vector<DVect3>& corners,
                                 const RegionFill& fill) const;
    // Lattice::createCylinderRegionNodes: sector of the cylinder of axis
    // a..b and radius r (ends and mantle inside): angles in [0, sectorAngle]
    // (radians, inclusive) measured about the axis from unit(axis x n)
    // towards n; replicas over the cylinder's bounding box. With an owner
    // the outside test is against the generation box. A zero-length axis or
    // a radius or n of zero holds nothing.
    int64_t createCylinderRegionNodes(const Target& target, const Global& global, const DVect3& a, const DVect3& b,
                                      double r, const DVect3& n, double sectorAngle, const RegionFill& fill) const;
    // Lattice::createPlaneRegionNodes: slab |(centre - P) . normal| <
    // halfThickness (faces outside), unit normal; replicas over the
    // enlarged box.
    int64_t createPlaneRegionNodes(const Target& target, const Global& global, const DVect3& centre,
                                   const DVect3& normal, double halfThickness, const RegionFill& fill) const;
    // Lattice::addRegionNode: appends node (taking ownership), with
    // Node::OutsideInnerBox when it lies outside box (closed), and enters it
    // in the node cell space. Exception, leaving node to the caller, when the
    // node array would outgrow the cell space's 32-bit indices.
    void addRegionNode(const Target& target, Node* node, const DCube& box) const;
};

} // namespace morvellattice
