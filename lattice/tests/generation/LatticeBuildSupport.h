#pragma once
// Fixtures for the base-lattice tests: a recording output, a model with an
// empty lattice whose boxes and brick the test sets, a cube model built up
// to its neighbour springs the way model initialisation does, and a
// snapshot that compares two lattices exactly.

#include "EventCheckScope.h"
#include "RecordingOutput.h"
#include "cycle/LatticeParts.h"
#include "generation/NodeBrick.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "cells/NodeBucket.h"
#include "generation/ExclusionRegions.h"
#include "generation/NodeGeneration.h"
#include "generation/SpringGeneration.h"
#include "model/DomainRecords.h"
#include "model/ModelData.h"

#include "morvel/IKernelOutput.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace buildtest {

using namespace morvellattice;

using gentest::EventCheckScope;
using gentest::RecordingOutput;

// One-record-per-entry brick over [lo, hi]^3 (brick units), radius 0.1,
// density 2630, in place of the lattice's brick.
inline void setBrick(Lattice& lattice, double lo, double hi, const std::vector<std::pair<int32_t, DVect3>>& records) {
    lattice.nodeBrick().header = Pbrick();
    lattice.nodeBrick().header.numb = int32_t(records.size());
    for (int a = 0; a < 3; ++a) {
        lattice.nodeBrick().header.boxMin[a] = lo;
        lattice.nodeBrick().header.boxMax[a] = hi;
    }
    lattice.nodeBrick().nodes.clear();
    for (const auto& r : records) {
        PbrickNode n;
        n.flags = r.first;
        for (int a = 0; a < 3; ++a)
            n.pos[a] = r.second[a];
        n.radius = 0.1;
        n.density = 2630.0;
        lattice.nodeBrick().nodes.push_back(n);
    }
}

// A model with an empty lattice; the test sets boxes, brick and cells.
// The resolution records' resolutions kept by the lattice, then their nodes
// made, as the model build does.
inline bool createVarResNodes(Lattice& lattice, Global& global, const ModelData& model, int32_t material,
                              const std::vector<ResolutionSpecification>& specifications) {
    lattice.setSpecificationResolutions(NodeGeneration::specificationResolutions(model, specifications));
    return NodeGeneration().createVarResNodes(NodeGeneration::Target::of(lattice), global, model, material,
                                              specifications);
}

struct BareModel {
    RecordingOutput output;
    ModelData model;
    Global global{&output};
    Lattice* lattice = nullptr;

    BareModel() {
        global.adoptLattice(newLattice(&output));
        lattice = global.L();
        lattice->bindModelData(&model);
    }
    // Model extent, enlarged box and generation box all equal to [lo, hi].
    void setBoxes(const DVect3& lo, const DVect3& hi, bool voronoi) {
        Global::Geometry& s = global.geometry();
        s.useVoronoi = voronoi;
        s.modelMin = s.outerMin = lo;
        s.modelMax = s.outerMax = hi;
        for (int a = 0; a < 3; ++a)
            s.exclusionBox[a] = {lo[a], hi[a]};
    }
    // One-record-per-entry brick over [lo, hi]^3 (brick units).
    void setBrick(double lo, double hi, const std::vector<std::pair<int32_t, DVect3>>& records) {
        buildtest::setBrick(*lattice, lo, hi, records);
    }
    // A node cell space over [lo, hi] for nodes of volume v (m3).
    void setCells(double v, const DVect3& lo, const DVect3& hi) {
        lattice->nodeCellsSlot().reset(new NodeBucket);
        lattice->nodeCells()->setup(v, lo, hi);
    }
    // Appends a node at p (state word s) and enters it in the cell space.
    int64_t addNode(const DVect3& p, uint64_t s = 0) {
        Node* n = new Node;
        n->pos() = p;
        n->state() = s;
        lattice->nodeArray().push_back(n);
        const int64_t i = int64_t(lattice->nodeArray().size()) - 1;
        lattice->nodeCells()->addNode(int(i), p);
        return i;
    }
    const Node& node(size_t i) const { return *lattice->nodeArray()[i]; }
};

// The cube description: L x W x H m at a resolution in cm.
inline void describeCube(ModelData& model, double size, double resolutionCm, bool voronoi) {
    model.modelType = 1;
    model.length = model.width = model.height = size;
    model.modelResolution = resolutionCm;
    model.useVoronoi = voronoi;
}

// A cube model built through the generation steps of model initialisation:
// exclusion regions, node cell space, base nodes and, without Voronoi,
// neighbour springs.
struct CubeModel : BareModel {
    double scale = 0.0; // m per brick unit
    std::vector<ResolutionSpecification> working;

    CubeModel(double size, double resolutionCm, bool voronoi, bool withSprings = true) {
        describeCube(model, size, resolutionCm, voronoi);
        global.geometry().useVoronoi = voronoi;
        const double volume = readPBrick(lattice->nodeBrickSlot(), QString(), lattice->runSettings().output);
        scale = resolutionCm * 0.01 / 0.2;
        global.geometry().resolution = std::cbrt(volume) * scale;
        ExclusionRegions::buildExclusionRegions(global, model, working);
        generation::setupNodeCellSpace(lattice->nodeCellsSlot(), lattice->runSettings().modelData, global, voronoi);
        NodeGeneration().createNodesFromBricks(*lattice, global, 0, scale);
        if (withSprings && !voronoi)
            SpringGeneration().addLatticeSprings(SpringGeneration::Target::of(*lattice), global);
    }
    double resolution() const { return global.geometry().resolution; }
    double searchRadius() const { return global.geometry().resolution * global.springModel().springSearchFactor; }
};

// Everything that tells two generated lattices apart.
struct LatticeSnapshot {
    std::vector<std::tuple<double, double, double, uint64_t, int32_t>> nodes;
    std::vector<std::tuple<int64_t, int64_t, int64_t>> springs;

    static LatticeSnapshot of(const Lattice& lattice) {
        LatticeSnapshot s;
        for (const Node* n : lattice.nodeArray())
            s.nodes.emplace_back(n->pos().x(), n->pos().y(), n->pos().z(), n->state(), n->material());
        for (const SpringML* sp : lattice.springs())
            s.springs.emplace_back(sp->id_, sp->end1(), sp->end2());
        return s;
    }
    bool operator==(const LatticeSnapshot& o) const { return nodes == o.nodes && springs == o.springs; }
};

} // namespace buildtest
