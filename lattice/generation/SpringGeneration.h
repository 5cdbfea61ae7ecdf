#pragma once
// The springs of a lattice without Voronoi cells: the neighbour springs of
// the base lattice and the springs of the refined nodes of seams and
// resolution specifications. Made by its caller (the model build); every
// call is handed the records it joins (Target) and the model whose
// resolution and spring search factor it reads. Holds no state between
// calls.

#include "core/OwnedPart.h"

#include <cstdint>
#include <vector>

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class Global;
class Lattice;
class ModelData;
class NodeArray;
class NodeBucket;
class RunControl;
class SpringBucket;
class SpringList;
struct ResolutionSpecification;

class SpringGeneration {
public:
    // What the passes read and write of the lattice: its nodes and node
    // cell space (null: not set up, Exception), the springs they append to,
    // the spring cell space (addLatticeSprings makes it when empty), the
    // next spring id, the model description whose "spring model" the base
    // springs take (may be null), and where progress (output, may be null)
    // and the cancel checks go.
    struct Target {
        const NodeArray& nodes;
        const NodeBucket* nodeCells;
        SpringList& springs;
        OwnedPart<SpringBucket>& springCells;
        int32_t& nextSpringId;
        const ModelData* description;
        morvel::IKernelOutput* output;
        RunControl& run;

        // The lattice's records by these names.
        static Target of(Lattice& lattice);
    };

    // Lattice::addLatticeSprings: joins every pair of nodes closer than R =
    // resolution x springSearchFactor by one SpringML (first end the lower
    // index, ids from 1 in creation order), except where an end node is
    // excavated (bit 30); pairs exactly R apart stay unjoined. Springs take
    // the loaded spring model of the lattice's model description's "spring
    // model" name with a state block of their own (none for the default
    // model). Then the spring cell space (made on first use) is filled with
    // margin R. The neighbour search runs on the worker pool; the springs
    // are the same at any thread count. Progress "Making lattice array:
    // Adding springs between lattice nodes .. "; InterruptException "Cancel
    // by user!" at a percent step, "Cancel by user" while filling the cells.
    // Exception "Coincident nodes!" for two nodes less than 1e-10 m apart
    // (excavated or not), "A model corruption has occurred!" for 1000
    // candidates of one node; Exception without a node cell space.
    void addLatticeSprings(const Target& target, const Global& global) const;

    // Lattice::addSeamSprings, Lattice::addVarResSprings: the springs of the
    // refined nodes, for lattices without Voronoi springs, run after both
    // node passes. Every node a, in array order, is joined to every node o >
    // a of the cube of half-width w(a) around it when at least one of them is
    // refined and |o - a| < K w(a) for two nodes of the same region, else < K
    // (w(a) + w(o)) / 1.9; K = resolution / model resolution (m). w is the
    // region's resolution (m) x springSearchFactor, the resolution x
    // springSearchFactor for a base node. Ids continue from the lattice's
    // nextSpringId, which ends one above the last; the springs enter the
    // spring cell space. True when a spring was made.
    //
    // Nodes are classified by regionNumber_ alone: seam nodes are looked up
    // in the model's seam list, specification nodes in the resolution
    // specifications (the seam pass is handed their resolutions, m: the
    // lattice's runSettings().specificationResolutions, recorded from
    // NodeGeneration::specificationResolutions). A region number outside its list,
    // any other negative number, or a region without a positive resolution
    // raises Exception before any spring is made.
    //
    // Spring model: the region pass gives every spring the model's "spring
    // model". The seam pass takes the model of a's seam, else o's seam, when
    // loaded; a spring with an end in a resolution specification and no seam
    // model takes the model's; other springs none. Each spring with a model
    // gets its own state block.
    //
    // Progress "Making lattice array: Adding springs in variable-resolution
    // seams .. " or "Making lattice array: Adding springs in
    // variable-resolution regions.. ". Exception "addSeamSprings() buffer
    // overflow!" / "addVarResSprings() buffer overflow!" for 10000 candidates
    // of one node (the cell space's own message beyond), "Coincident nodes!"
    // for two examined nodes less than 1e-10 m apart; InterruptException
    // "Cancel by user" (springs made so far stay). Exception without a node
    // cell space.
    bool addSeamSprings(const Target& target, const Global& global, const ModelData& model,
                        const std::vector<double>& specificationResolutions) const;
    bool addVarResSprings(const Target& target, const Global& global, const ModelData& model,
                          const std::vector<ResolutionSpecification>& specifications) const;
};

} // namespace morvellattice
