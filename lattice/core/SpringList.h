#pragma once
// The main lattice's springs. Holds pointers only; the lattice frees the
// springs through their pool.

#include "core/MultiContainer.h"
#include "core/SpringML.h"

namespace morvellattice {

class SpringList : public morvel::MultiContainer<SpringML> {
public:
    // False without a process domain. The ghost rule for springs belongs to
    // the domain decomposition, which this build does not contain: with a
    // domain the query raises Exception.
    virtual bool isGhost(const const_iterator& it) const;
};

} // namespace morvellattice
