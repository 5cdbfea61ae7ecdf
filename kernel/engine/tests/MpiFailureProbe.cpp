// Started by mpirun from MpiFailureTest: the engine's MPI set-up (errors
// returned, not fatal), then one collective that fails on the ranks named
// by the argument ("one": rank 1 only, "all": every rank) while the others
// wait in it. A failure ends the run as the console engine does: the
// message on stderr and an abort of every rank.

#include "../EngineProcesses.h"

#include "core/MpiReduce.h"
#include "gorsk/Exception.h"

#include <mpi.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    morvellattice::EngineProcesses processes(argc, argv, true);
    const bool all = argc > 1 && std::strcmp(argv[1], "all") == 0;
    try {
        if (all || processes.rank() == 1) {
            int mine = 1, out = 0;
            morvellattice::mpiCheck(MPI_Allreduce(&mine, &out, 1, MPI_DATATYPE_NULL, MPI_MAX, MPI_COMM_WORLD),
                                    "MPI_Allreduce");
        } else {
            morvellattice::mpiAllTrue(true);
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "rank %d: %s\n", processes.rank(), e.what());
        std::fflush(stderr);
        processes.abortAll(3);
        return 3;
    }
    return 0;
}
