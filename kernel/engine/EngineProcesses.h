#pragma once
// The MPI processes of one engine run. MPI is started when a launcher
// (mpirun, mpiexec, a scheduler's srun) started this process, or when the
// command line asks for more than one process box; otherwise the run is one
// process without MPI. Only the driving thread calls MPI, and MPI errors
// are returned to the caller, not fatal.

namespace morvellattice {

class EngineProcesses {
public:
    // True when the environment of this process names an MPI launcher's
    // world (Open MPI, PMIx, PMI, Slurm's step).
    static bool underLauncher();

    EngineProcesses(int& argc, char**& argv, bool wanted);
    ~EngineProcesses(); // MPI_Finalize when MPI was started
    EngineProcesses(const EngineProcesses&) = delete;
    EngineProcesses& operator=(const EngineProcesses&) = delete;

    bool started() const { return started_; }
    int rank() const { return rank_; }
    int size() const { return size_; }
    // All processes meet (true without MPI or with one process); false when
    // the barrier failed.
    bool barrier() const;
    // Ends the run of every process with code: MPI_Abort when MPI was
    // started and there is more than one process, else nothing (the caller
    // returns code).
    void abortAll(int code) const;
    // Collective in a split run: the largest of the processes' values (mine
    // without MPI or with one process, or when the reduction failed).
    int maxOf(int mine) const;
    // Collective in a split run: values[i] becomes the sum of every
    // process's values[i] (left as they are without MPI or with one process;
    // false when the reduction failed, the values then left as they were).
    bool sumInPlace(double* values, int count) const;

private:
    bool started_ = false;
    int rank_ = 0;
    int size_ = 1;
};

} // namespace morvellattice
