#include "core/ProcessDomain.h"

#include <atomic>

namespace morvellattice {

namespace {
std::atomic<ProcessDomainSource> source{nullptr};
}

morvelxd::IMPIDomain* defaultProcessDomain() {
    const ProcessDomainSource s = source.load();
    return s ? s() : nullptr;
}

void setProcessDomainSource(ProcessDomainSource s) { source.store(s); }

} // namespace morvellattice
