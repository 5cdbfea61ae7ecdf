#pragma once
// A lattice facade whose event pump runs check for the life of the object:
// a check that returns false cancels the running generation step of the
// model handed the facade's run control (the model outlives the scope,
// which hands the model its own quiet run control back at its end).

#include "../cycle/FacadeScope.h"

#include <functional>
#include <utility>

namespace gentest {

struct EventCheckScope {
    explicit EventCheckScope(bool (*check)()) : detach([] {}) { scope.cancelWhen(check); }
    template <typename Model> EventCheckScope(bool (*check)(), Model& model) {
        scope.cancelWhen(check);
        model.attachRunControl(scope.facade.runControl());
        detach = [&model] { model.detachRunControl(); };
    }
    ~EventCheckScope() { detach(); }
    EventCheckScope(const EventCheckScope&) = delete;
    EventCheckScope& operator=(const EventCheckScope&) = delete;
    facadetest::FacadeScope scope;
    std::function<void()> detach;
};

} // namespace gentest
