/*
 * Supplies the base behaviour for saving a history's active flag and for reducing flags and ids to
 * rank 0 across processes.
 */
#include "history/Hist_base.h"

#include "core/Archive.h"
#include "core/FixedSum.h"
#include "core/MpiReduce.h"
#include "core/ProcessDomain.h"

#include <mpi.h>

namespace morvellattice {

double Hist_base::exactValue(const FixedSum& terms) const { return terms.value(); }

void Hist_base::archive(Archive& ar, morvelxd::IMPIDomain* domain) { archiveActive(ar, domain); }

void Hist_base::archiveActive(Archive& ar, morvelxd::IMPIDomain* domain) {
    if (ar.isStore() && domain && mpiAvailable()) {
        int32_t mine = active_ ? 1 : 0;
        int32_t any = 0;
        // The maximum of 0/1 flags is their OR: 0, 1, 0 arrives as 1 on rank 0, while other ranks
        // keep any at 0.
        mpiCheck(MPI_Reduce(&mine, &any, 1, MPI_INT32_T, MPI_MAX, 0, MPI_COMM_WORLD), "MPI_Reduce");
        bool stored = any != 0;
        ar.archiveBool(stored);
        return;
    }
    ar.archiveBool(active_);
}

void Hist_base::reduceId(int64_t& id, morvelxd::IMPIDomain* domain) {
    if (domain) mpiReduceMax(id);
}

} // namespace morvellattice
