#include "core/SpringModelLookup.h"

#include <QString>

#include <atomic>

namespace morvellattice {

namespace {
std::atomic<SpringModelLookup::Function> installed{nullptr};
}

void SpringModelLookup::install(Function lookup) { installed.store(lookup); }

ISpringModel* SpringModelLookup::find(const QString& name) {
    const Function lookup = installed.load();
    return lookup ? lookup(name) : nullptr;
}

} // namespace morvellattice
