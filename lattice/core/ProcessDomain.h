#pragma once
// Where new entity containers find the process domain of the running model.
// The lattice facade installs the source once it exists; until then, and in
// a single process, there is no domain.

namespace morvelxd {
class IMPIDomain;
class IDomainInterComm;
} // namespace morvelxd

namespace morvellattice {

using ProcessDomainSource = morvelxd::IMPIDomain* (*)();

// The domain the installed source answers, or null without a source.
morvelxd::IMPIDomain* defaultProcessDomain();
// Installs the source; null removes it.
void setProcessDomainSource(ProcessDomainSource source);

// The installed domain when the run is split over processes (the domain is
// set up), else null.
morvelxd::IMPIDomain* splitDomain();
// True when the run is split over processes.
bool splitRun();
// MPI can be called: initialised and not yet finalised.
bool mpiAvailable();

// The ghost communicator of the running model, installed like the domain;
// null in a single process.
using ProcessCommunicatorSource = morvelxd::IDomainInterComm* (*)();
morvelxd::IDomainInterComm* defaultProcessCommunicator();
void setProcessCommunicatorSource(ProcessCommunicatorSource source);

} // namespace morvellattice
