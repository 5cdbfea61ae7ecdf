#pragma once
// Where new entity containers find the process domain of the running model:
// the lattice facade's; there is none without a facade and in a single
// process.

namespace morvelxd {
class IMPIDomain;
class IDomainInterComm;
} // namespace morvelxd

namespace morvellattice {

// The facade's process domain, or null.
morvelxd::IMPIDomain* defaultProcessDomain();

// The domain when the run is split over processes (the domain is set up),
// else null.
morvelxd::IMPIDomain* splitDomain();
// True when the run is split over processes.
bool splitRun();
// MPI can be called: initialised and not yet finalised.
bool mpiAvailable();

// The facade's ghost communicator; null in a single process.
morvelxd::IDomainInterComm* defaultProcessCommunicator();

} // namespace morvellattice
