// The timing report at the end of a cycle: the named timers of the phases,
// taken (read and reset) and printed by rank 0.

#include "cycle/ModelCycle.h"

#include "assembly/Global.h"

#include "assembly/Lattice.h"
#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"
#include "cycle/FluidStepRun.h"
#include "mechanics/ForceDisplacement.h"
#include "mechanics/LawOfMotion.h"

#include "core/MpiReduce.h"
#include "worrin/Timer.h"

#include <mpi.h>

#include <iostream>
#include <string>
#include <utility>

namespace morvellattice {

namespace {

// Collective when MPI is running: the ranks have to reach their barriers in the same order, or one
// waits for good. Without MPI it returns at once, so a serial run takes the same path through the
// report.
void barrier() {
    if (mpiAvailable()) mpiCheck(MPI_Barrier(MPI_COMM_WORLD), "MPI_Barrier");
}

// Because a take also resets, each name is taken once per report and kept in a local; a second
// take would give only what was booked since the first.
double take(const char* name) { return morvel::Timer::take(name); }

} // namespace

// Each rank takes its own timers first. In a split run the ranks then reduce them one by one to a
// maximum and the rank that holds it, after which rank 0 alone prints its own values. As the
// reductions and barriers are collective, every rank has to make this call.
void ModelCycle::reportTimings(morvelxd::IMPIDomain* domain) {
    barrier();
    // These timers are taken in a serial run too, even those printed only for a split run, such as
    // the node force exchange, so their time does not carry over into the next report.
    const double motion = take(LawOfMotion::motionTimer);
    const double forces = take(ForcePass::fdTimer);
    const double nodeComm = take(ForcePass::nodeForcesCommTimer);
    const double breakage = take(ForcePass::breakageTimer);
    const double sbUpdate = take("SB update Lattice time");
    const double sbInterpolate = take("SB InterpolateVel time");
    const double sbForces = take("SB FD time");
    const double sbMotion = take("SB MOT time");
    const double fjComm = take("FJoint comm time");
    const double fjTemperatureComm = take("FJoint comm temperature time");
    const double thermal = take("Thermal cycle");
    const double fjImplicitComm = take("FJoint comm implict time");
    const double fluid = take(FluidStepRun::fluidTimer);
    const double fluidReduce = take("Fluid time-step-all-reduce");
    const double boreholeReduce = take("Borehole logic-all-reduce");
    const double clusterVolumeComm = take("Cluster volume comm time");
    const double clusterMechComm = take("Cluster mech cycle comm time");
    const double clusterComm = take("Cluster comm time");

    std::ostream& out = std::cout;
    // Both are needed: a domain without MPI gets the serial form of the report.
    const bool split = domain && mpiAvailable();
    const int rank = domain ? domain->getRank() : 0;
    // Taken only in a split run; otherwise they stay 0 and are not printed.
    double mpiComm = 0.0, brokenComm = 0.0, sbComm = 0.0, sbMpiComm = 0.0, fjMpiComm = 0.0;
    if (split) {
        mpiComm = take("MPI comm time");
        brokenComm = take("MPI comm Breaking springs");
        sbComm = take("SB comm time");
        sbMpiComm = take("SB MPI comm time");
        fjMpiComm = take("FJoint MPI comm time");
        // Each entry stands for one reduction, so the entries and their order must be the same on
        // all ranks. An entry added on some ranks only would pair different timers, or hang.
        const std::pair<const char*, double> lines[] = {
            {" Maximum FD  time = ", forces},
            {" Maximum MOT time = ", motion},
            {" Maximum MPI comm time = ", mpiComm},
            {" Maximum comm. time for broken springs = ", brokenComm},
            {" Maximun total thermal cycle time = ", thermal},
            {" Maximum advection Time = ", fjTemperatureComm},
            {" Maximum implicit comm time = ", fjImplicitComm},
            {" Maximum FJoint MPI communicaton time = ", fjMpiComm},
            {" Maximum all-reduce fluid time step =", fluidReduce},
            {" Maximum total (including pack/unpack and all-reduce fluid T-step) FJoint comm time = ", fjComm},
            {" Maximum all-reduce borehole logic = ", boreholeReduce},
            {" Cluster volume comm time (simplified logic and history) = ", clusterVolumeComm},
            {"Cluster mech cycle comm time", clusterMechComm},
            {" Cluster area comm time (simplified logic and history) = ", clusterComm},
            {" Maximum total fluid time(including comm. time) = ", fluid},
            {" Maximum SB update sublattice time = ", sbUpdate},
            {" Maximum SB interpolate velocity time = ", sbInterpolate},
            {" Maximum SB FD time = ", sbForces},
            {" Maximum SB MOT time = ", sbMotion},
            {" Maximum SB MPI comm time  = ", sbMpiComm},
            {" Maximum SB comm time  = ", sbComm},
        };
        for (const auto& line : lines) {
            // The layout MPI_DOUBLE_INT expects: a double followed by an int.
            struct {
                double value;
                int rank;
            } local{line.second, rank}, maximum{0.0, 0};
            // MPI_MAXLOC keeps the largest value with its rank, and the lowest rank on a tie: 1.5,
            // 4.0 and 4.0 s on ranks 0, 1 and 2 give 4.0 on rank 1. Only rank 0 receives the
            // result, hence the rank test before printing.
            mpiCheck(MPI_Reduce(&local, &maximum, 1, MPI_DOUBLE_INT, MPI_MAXLOC, 0, MPI_COMM_WORLD), "MPI_Reduce");
            if (rank == 0) out << "\n" << line.first << maximum.value << " on rank = " << maximum.rank;
        }
        // The other ranks are done, but must still enter the barrier that rank 0 reaches after
        // printing; returning without it would leave rank 0 waiting there.
        if (rank != 0) {
            barrier();
            return;
        }
        out << "On master:"
            << "\n";
    }

    // From here on the values are this process's own times, not maxima over the ranks.
    out << " FD  time                :" << forces << " seconds,"
        << "\n";
    out << " MOT time                :" << motion << " seconds,"
        << "\n";
    // The line is left open: a split run adds the exchange time for broken springs, a serial run
    // just the unit.
    out << " Spring breakage total t= " << breakage;
    if (split) {
        out << " seconds, including comm. time for broken springs " << brokenComm << " seconds,"
            << "\n";
        out << " Inter domain comm. time :" << nodeComm << " seconds,"
            << "\n";
        out << " MPI only comm. time     :" << mpiComm << " seconds."
            << "\n";
        out << "FJoint MPI only comm time = " << fjMpiComm << "\n";
        out << "FJoint MPI comm time(including pack/unpack) =" << fjComm << " seconds."
            << "\n";
        out << " All-reduce fluid T-step = " << fluidReduce << " seconds."
            << "\n";
        out << " All-reduce borehole logic = " << boreholeReduce << " seconds."
            << "\n";
        out << " Cluster volume comm time =" << clusterVolumeComm << " seconds."
            << "\n";
        out << "Cluster mech cycle comm time" << clusterMechComm << " seconds."
            << "\n";
        out << " Cluster area comm time =" << clusterComm << " seconds."
            << "\n";
    } else {
        out << " seconds,"
            << "\n";
    }
    out << "SB update sublattice time =" << sbUpdate << " seconds."
        << "\n";
    out << "SB interpolate velocity time =" << sbInterpolate << " seconds."
        << "\n";
    out << "SB FD time =" << sbForces << " seconds."
        << "\n";
    out << "SB MOT time =" << sbMotion << " seconds."
        << "\n";
    if (split) {
        out << "SB MPI only comm time =" << sbMpiComm << " seconds."
            << "\n";
        out << "SB comm time(including pack/unpack) =" << sbComm << " seconds."
            << "\n";
    }
    out << " total fluid time (including pack/unpack and all-reduce fluid T-step) =" << fluid << " seconds."
        << "\n";
    const Lattice* lattice = model_.L();
    // Without a lattice both numbers print as 0.
    out << " Aux.info: max number of spring candidates = " << (lattice ? lattice->forcePass().maxSpringCandidates() : 0)
        << ",  max size of latency list =" << (lattice ? lattice->forcePass().maxLatencyListSize() : 0) << "\n";
    // Flushed before the barrier, so the report is handed on before the other ranks continue.
    out.flush();
    barrier();
}

} // namespace morvellattice
