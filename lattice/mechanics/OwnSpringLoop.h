#pragma once
// What the force pass's loops of their own for spring kinds share
// (IntactPlainSprings, IntactVoronoiSprings, BrokenSprings): the pass's
// spring and node arrays, the lattice's material table and facet scales
// (core/LatticeMaterial.h), the contact-law settings they read, the test of
// each material, and the checks of a spring's ends before its law, in the
// order prepareSpring makes them.

#include "core/LatticeMaterial.h"
#include "core/Node.h"
#include "core/NodeStore.h"
#include "core/SpringML.h"
#include "core/SpringStore.h"

#include <cstdint>
#include <vector>

namespace morvellattice {

class Global;
class Lattice;
struct SpringForceSettings;

// The tables of a loop that its set-up writes and its workers read, as one
// value without padding: a set-up compares it byte for byte with the one in
// place and stores it only where it changed (worrin/SharedStore.h).
struct OwnSpringLoopTables {
    const Global* model_ = nullptr;
    SpringStore::Link* link_ = nullptr;
    SpringStore::Load* load_ = nullptr;
    double* pressure_ = nullptr; // the matrix pressures
    const NodeStore::State* state_ = nullptr;
    const NodeStore::Motion* motion_ = nullptr;
    const DVect3* position_ = nullptr;
    const LatticeMaterial* materials_ = nullptr; // the lattice's material table
    FacetScales facetScales_;
    double dt_ = 0.0;
    double shearScale_ = 1.0; // f_r with reduced matrix stiffness, else 1
    int32_t materialCount_ = 0;
    int32_t looseNodeCriterion_ = 2;
    bool enabled_ = false;
    bool plainMaterials_ = false;  // every generalMaterial_ 0
    bool holdBelowLimits_ = false; // elastic mode, prevent micro-cracking, no calibration
    bool mayFail_ = false;         // not elastic mode
    bool subLatticeActive_ = false;
    bool spin_ = false;
    uint8_t unused_[2] = {0, 0}; // the bytes up to the next pointer, defined
};
// The sum of the members' sizes.
static_assert(sizeof(OwnSpringLoopTables) == 8 * sizeof(void*) + sizeof(FacetScales) + 2 * sizeof(double) +
                                                 2 * sizeof(int32_t) + 6 * sizeof(bool) + 2,
              "the tables are compared as bytes: no padding");

class OwnSpringLoop : protected OwnSpringLoopTables {
public:
    enum class Outcome { applied, skipped, general };

    // Whether the pass runs the loop at all. A loop is kept from pass to
    // pass: what else it holds means something only while it is enabled
    // (a disabled begin leaves the last pass's tables).
    bool enabled() const { return enabled_; }

protected:
    // The spring's ends, once admitted.
    struct Ends {
        size_t e1 = 0, e2 = 0;
        const NodeStore::State* st1 = nullptr;
        const NodeStore::State* st2 = nullptr;
        int32_t i1 = 0, i2 = 0; // materials
    };

    // Before a pass, on the model thread: the shared tables; false when the
    // pass does not run the loops (then nothing else is set). With like, a
    // loop begun for the same lattice, model and settings, they are copied
    // from it.
    bool beginShared(Lattice& lattice, const Global& model, const SpringForceSettings& settings,
                     const OwnSpringLoop* like = nullptr);
    // Spring k's ends: skipped with an end in the removed core, general
    // with an end of an unknown material or two anisotropic ends, else
    // applied with e filled; marks low connectivity as prepareSpring does.
    Outcome admitEnds(int64_t k, Ends& e) {
        SpringStore::Link& l = link_[size_t(k)];
        e.e1 = size_t(l.end1);
        e.e2 = size_t(l.end2);
        const NodeStore::State& st1 = state_[e.e1];
        const NodeStore::State& st2 = state_[e.e2];
        if ((st1.word | st2.word) & inRemovedCore) return Outcome::skipped;
        if (!(l.flags & Spring::SUB_LATTICE) && (st1.connectionCount <= 2 || st2.connectionCount <= 2))
            l.lowConnectivity = 1;
        const int32_t i1 = st1.material, i2 = st2.material;
        const uint32_t count = uint32_t(materialCount_);
        if (uint32_t(i1) >= count || uint32_t(i2) >= count) return Outcome::general;
        if (!plainMaterials_) {
            const uint8_t g1 = generalMaterial_[size_t(i1)], g2 = generalMaterial_[size_t(i2)];
            if ((g1 | g2) & 2 || (g1 & g2 & 1)) return Outcome::general;
        }
        e.st1 = &st1;
        e.st2 = &st2;
        e.i1 = i1;
        e.i2 = i2;
        return Outcome::applied;
    }
    // Draws the variability factors of s still at 0, as prepareSpring does.
    void drawFactors(SpringML& s, int32_t i1, int32_t i2) const;

    static constexpr uint64_t inRemovedCore = Node::bit(Node::InRemovedCore);

    std::vector<uint8_t> generalMaterial_; // 1: anisotropic, 2: no model record
};

} // namespace morvellattice
