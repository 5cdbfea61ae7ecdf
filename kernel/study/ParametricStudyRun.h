#pragma once
// How the realisations of a parametric study are named, scripted and run on
// a cluster under SGE or Slurm: run files "<workingDir>/<base><sep><n>.xml"
// (n = 1..noRealizations, the array task numbers), C-shell job scripts and
// the scheduler commands that submit, find, cancel and list jobs.
//
// Names that reach a script or a tool are checked first: job, project and
// parallel-environment (partition) names 1 to 64 of [A-Za-z0-9_.-], not
// starting with '-' or '.'; input files [A-Za-z0-9_./+-]+ (no leading
// '-'); the run-file prefix of letters, digits and "_.+-". A script is
// written through QSaveFile to "<workingDir>/<jobName>" and submitted from
// workingDir; the process's current directory is never changed. Failures
// of a generator come back as false with an error text, those of a
// scheduler command as Exception with the tool's own message.

#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace morvellattice {

class BatchSimulation;

class ParametricStudyRun {
public:
    // batch names the run files (its saved-files base name) and outlives
    // this record; null gives an empty base name.
    explicit ParametricStudyRun(BatchSimulation* batch = nullptr);

    // The defaults: 15 realisations, Slurm, 24 processes, 1 per node, "_",
    // no names, 200 h, refresh 120 s, domains 20 x 2 x 2, accumulation 0, no
    // MPI. clusterQueue and workingDir are kept.
    void reset();

    // The batch's saved-files base name (the run files' stem).
    QString baseFileName() const;
    void setBaseFileName(const QString& name);
    // "<workingDir>/<base><sep><index>.xml".
    QString getFileName(int index) const;
    // "<base><sep>".
    QString getBaseFileName() const;

    // Console-engine options, each with a blank on both sides:
    // " -acc n|d|i " (empty letter for a mode outside 0..2),
    // " -doms X Y Z ", and the (empty) epsilon piece.
    QString getAccModeforCommandLine() const;
    QString getDomsForCommandLine() const;
    QString getEpsilonForCommandLine(bool) const { return QString(); }
    // "H:M:00" of hours (absolute value, held to 1 min .. 100000 h, not a
    // number gives the upper bound): 200 -> "200:0:00", 1.5 -> "1:30:00".
    static QString timeLimitText(double hours);

    int32_t statusRefreshInterval() const { return statusRefreshInterval_; }
    // Held to 15 .. 300 s.
    void setStatusRefreshInterval(const int32_t& seconds);
    int accMode() const { return accMode_; }
    void setAccMode(int mode) { accMode_ = mode; }

    // ---- job scripts (ParametricStudyRunScripts.cpp) ----
    // Array job over the run files 1..noRealizations.
    bool generateSGEscriptJob(QString& error, QString& script);
    bool generateSlurmscriptJob(QString& error, QString& script);
    // Array job over the given files (noRealizations becomes their count).
    bool generateSGEscriptJob(const QStringList& files, QString& error, QString& script);
    bool generateSlurmscriptJob(const QStringList& files, QString& error, QString& script);
    // MPI job over the first file; false after writing it when more files
    // were given. The flag is not used.
    bool generateSGEMPIscriptJob(QString& error, const QStringList& files, bool, QString& script);
    bool generateSlurmMPIscriptJob(QString& error, const QStringList& files, bool, QString& script);
    // Where the generators write the script: "<workingDir>/<jobName>".
    QString scriptPath() const;

    // ---- scheduler commands (ParametricStudyRunJobs.cpp) ----
    // Submits the script scriptPath() (sbatch or qsub); refused before any
    // submission when a job of the name is known to the scheduler. reply
    // (may be null) receives the tool's reply, jobId (may be null) the id
    // it names.
    void startJob(QString* reply, QString* jobId = nullptr);
    // A job named jobName is in the scheduler's list of this user's jobs.
    bool jobIsRunning() const;
    // Cancels job (an id "N", "N_M" or "N.M"): scancel or qdel -f.
    void killJob(const QString& job, QString* reply);
    // The scheduler's list of this user's jobs, lines joined by '\n'.
    QString checkStatus() const;
    // Queue (SGE) or partition (Slurm) -> slots (CPUs) available.
    void availableClasterQueue(QMap<QString, int>& queues) const;
    // Parallel environments of clusterQueue (SGE) or the partitions (Slurm).
    void availablePE(QStringList& names) const;

    int32_t noRealizations;
    bool useExistingFiles;
    bool useSlurmScript;
    int32_t noProcesses;    // threads of one console run
    int32_t noProcsPerNode; // MPI processes per node
    QString fileConnectSymbol;
    QString projectName;         // SGE project, Slurm account
    QString jobName;             // blank: the batch's base name
    QString paralellEnvironment; // SGE parallel environment, Slurm partition
    QString clusterQueue;        // SGE queue of availablePE; kept by reset
    double maxHoursRun;
    std::array<int32_t, 3> doms; // MPI domain partitioning
    bool useMpi;
    QString workingDir; // run files and scripts; kept by reset

private:
    // The job name after the blank-name fallback; "" and error set when it
    // or the project or parallel-environment name is refused.
    bool checkNames(QString& error);
    bool checkCounts(QString& error, bool mpi) const;
    bool writeScript(const QString& script, QString& error) const;
    bool arrayScript(bool sge, const QStringList* files, QString& error, QString& script);
    bool mpiScript(bool sge, const QStringList& files, QString& error, QString& script);

    BatchSimulation* batchSimulation_;
    int32_t statusRefreshInterval_;
    int accMode_;
};

} // namespace morvellattice
