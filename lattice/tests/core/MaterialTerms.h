#pragma once
// The material terms of a lattice set up in code, edited as such a lattice
// is given them: the table whole (Lattice::setMaterialTable).

#include "assembly/Lattice.h"
#include "core/LatticeMaterial.h"

#include <cstddef>
#include <vector>

namespace materialterms {

// Row i of the lattice's table after edit(row); the table grows to i + 1
// rows (default terms) first.
template <typename Edit> void edit(morvellattice::Lattice& lattice, size_t i, Edit&& edit) {
    std::vector<morvellattice::LatticeMaterial> table = lattice.runSettings().materials;
    if (table.size() <= i) table.resize(i + 1);
    edit(table[i]);
    lattice.setMaterialTable(table);
}

// The table resized to count rows, new rows copies of fill.
inline void resize(morvellattice::Lattice& lattice, size_t count,
                   const morvellattice::LatticeMaterial& fill = morvellattice::LatticeMaterial()) {
    std::vector<morvellattice::LatticeMaterial> table = lattice.runSettings().materials;
    table.resize(count, fill);
    lattice.setMaterialTable(table);
}

} // namespace materialterms
