#pragma once
// Installs a facade event check for the life of the object (a check that
// returns false cancels the running generation step).

#include "core/ModelBuildStages.h"

namespace gentest {

struct EventCheckScope {
    explicit EventCheckScope(morvellattice::facade::EventCheck check) {
        morvellattice::facade::installEventCheck(check);
    }
    ~EventCheckScope() { morvellattice::facade::installEventCheck(nullptr); }
};

} // namespace gentest
