#pragma once
// A running model whose main lattice holds the given nodes and as many
// material records (model table and lattice terms) as asked for.

#include "MaterialTerms.h"
#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/LatticeMaterial.h"
#include "core/MaterialRecord.h"
#include "core/Node.h"
#include "cycle/LatticeParts.h"

#include <initializer_list>

namespace springtest {

struct TestModel {
    TestModel(std::initializer_list<DVect3> positions, int materials = 1) : global(nullptr) {
        lattice = morvellattice::newLattice(nullptr);
        global.adoptLattice(lattice);
        for (const DVect3& p : positions)
            addNode(p);
        global.resetMaterialTable(materials);
        materialterms::resize(*lattice, size_t(materials));
    }
    morvellattice::Node& addNode(const DVect3& p) {
        auto* n = new morvellattice::Node;
        n->pos() = p;
        lattice->nodeArray().push_back(n);
        return *n;
    }
    morvellattice::Node& node(int i) { return *lattice->nodeArray()[size_t(i)]; }
    morvellattice::MaterialRecord& material(int i) { return global.material(i); }
    const morvellattice::LatticeMaterial& terms(int i) const { return lattice->runSettings().materials[size_t(i)]; }
    // Row i of the lattice's terms after edit(row).
    template <typename Edit> void editTerms(int i, Edit&& edit) { materialterms::edit(*lattice, size_t(i), edit); }

    morvellattice::Global global;
    morvellattice::Lattice* lattice = nullptr;
};

} // namespace springtest
