#pragma once
// A sub-lattice spring restored from a state file as its base record alone
// (id, end indices, flag word with FLAG_100000, broken state, area): a
// plain Spring that the zone's refresh after the restore replaces by a full
// SpringSB. Same pool as every spring; deleted through the Spring
// destructor.

#include "core/Spring.h"

namespace morvellattice {

class SpringSBPlaceholder final : public Spring {
public:
    SpringSBPlaceholder() = default;
    SpringSBPlaceholder(const SpringSBPlaceholder&) = delete;
    SpringSBPlaceholder& operator=(const SpringSBPlaceholder&) = delete;
    ~SpringSBPlaceholder() override = default;
};

} // namespace morvellattice
