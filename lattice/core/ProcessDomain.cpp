#include "core/ProcessDomain.h"

#include <atomic>

namespace morvellattice {

namespace {
std::atomic<ProcessDomainSource> source{nullptr};
std::atomic<ProcessCommunicatorSource> communicatorSource{nullptr};
}

morvelxd::IMPIDomain* defaultProcessDomain() {
    const ProcessDomainSource s = source.load();
    return s ? s() : nullptr;
}

void setProcessDomainSource(ProcessDomainSource s) { source.store(s); }

morvelxd::IDomainInterComm* defaultProcessCommunicator() {
    const ProcessCommunicatorSource s = communicatorSource.load();
    return s ? s() : nullptr;
}

void setProcessCommunicatorSource(ProcessCommunicatorSource s) { communicatorSource.store(s); }

} // namespace morvellattice
