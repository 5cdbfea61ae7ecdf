#pragma once
// Fixtures for the refined-region tests: a model whose brick is one node
// per cube of edge 0.2 brick units, so a region tiled at resolution r (m)
// gets nodes on a cubic grid of spacing r from the corner of its replica
// range, and builders for seams and resolution specifications.

#include "LatticeBuildSupport.h"

#include "model/Seam.h"

#include <set>
#include <utility>
#include <vector>

namespace refinedtest {

using namespace buildtest;

// Boxes [lo, hi] (model extent, enlarged and generation box), a grid brick
// and a node cell space over the boxes; lattice resolution and model
// resolution both 1 m unless a test changes them.
struct GridModel : BareModel {
    GridModel(const DVect3& lo, const DVect3& hi, bool voronoi = false) {
        setBoxes(lo, hi, voronoi);
        setBrick(0.0, 0.2, {{0, DVect3(0.0, 0.0, 0.0)}});
        setCells(0.05, lo, hi);
        global.geometry().resolution = 1.0;
        model.modelResolution = 100.0; // cm
    }
    // Brick scale of a region tiled at spacing (m).
    static double scaleFor(double spacing) { return spacing / 0.2; }

    Seam& addSeam(int32_t type, int32_t shape, double resolutionCm) {
        Seam* s = new Seam;
        s->setSeamType(type);
        s->setShape(shape);
        s->setUsesDefaultResolution(false);
        s->setSeamResolution(resolutionCm);
        model.seams.push_back(s);
        return *s;
    }
    // A node of region (-1 base) entered in the cell space; size factor 1.
    int64_t addRegionNode(const DVect3& p, int32_t region) {
        const int64_t i = addNode(p);
        Node& n = *lattice->nodeArray()[size_t(i)];
        n.regionNumber_ = region;
        n.regionFlag_ = region >= Node::secondRegionFamily ? 1 : 0;
        return i;
    }
    std::set<std::pair<int64_t, int64_t>> pairs() const {
        std::set<std::pair<int64_t, int64_t>> out;
        for (const SpringML* s : lattice->springs())
            out.emplace(s->end1(), s->end2());
        return out;
    }
    std::vector<const Node*> nodesOf(int32_t region) const {
        std::vector<const Node*> out;
        for (const Node* n : lattice->nodeArray())
            if (n->regionNumber_ == region) out.push_back(n);
        return out;
    }
};

// A box specification (dip 0, dip direction 0): x in [cx - L/2, cx + L/2],
// y in [cy, cy + W], z in [cz - H/2, cz + H/2]; lengths in m, resolution cm.
inline ResolutionSpecification boxSpecification(const DVect3& centre, double L, double W, double H,
                                                double resolutionCm) {
    ResolutionSpecification s;
    s.seamType = ResolutionSpecification::ClosedVolume;
    s.shape = ResolutionSpecification::Rectangular;
    s.origin = centre;
    s.length = L;
    s.width = W;
    s.thickness = H;
    s.localResolution = resolutionCm;
    return s;
}

} // namespace refinedtest
