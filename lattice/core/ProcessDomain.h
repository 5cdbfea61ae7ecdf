#pragma once
// Where new entity containers find the process domain of the running model:
// the one its driver (the lattice facade) set for this process; none in a
// single process. A decomposition belongs to the MPI process, not to a run.

namespace morvelxd {
class IMPIDomain;
class IDomainInterComm;
} // namespace morvelxd

namespace morvellattice {

// Set by the driver whenever its domain or communicator changes (null:
// none); neither is owned.
void setProcessDomain(morvelxd::IMPIDomain* domain, morvelxd::IDomainInterComm* communicator);
// The driver's process domain, or null.
morvelxd::IMPIDomain* defaultProcessDomain();

// The domain when the run is split over processes (the domain is set up),
// else null.
morvelxd::IMPIDomain* splitDomain();
// True when the run is split over processes.
bool splitRun();
// MPI can be called: initialised and not yet finalised.
bool mpiAvailable();

// The driver's ghost communicator; null in a single process.
morvelxd::IDomainInterComm* defaultProcessCommunicator();

} // namespace morvellattice
