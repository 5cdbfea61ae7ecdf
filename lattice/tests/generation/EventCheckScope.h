#pragma once
// A lattice facade whose event pump runs check for the life of the object:
// a check that returns false cancels the running generation step.

#include "../cycle/FacadeScope.h"

#include <utility>

namespace gentest {

struct EventCheckScope {
    explicit EventCheckScope(bool (*check)()) { scope.cancelWhen(check); }
    facadetest::FacadeScope scope;
};

} // namespace gentest
