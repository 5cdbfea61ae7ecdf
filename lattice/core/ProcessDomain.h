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

// Sends the node sums of the matrix and thermal sub-steps from their owners
// to the ghost copies (kind 1 temperature sum and count, 2 pressure sum and
// count) through the facade's exchange; nothing in a single process. A split
// run without a communicator throws Exception: its ghosts' sums would stay
// partial.
void exchangeNodeSums(int kind);

} // namespace morvellattice
