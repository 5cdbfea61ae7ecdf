// The C-shell job scripts of a study: array jobs over the numbered run files
// or over a list of files, and MPI jobs over one file, for SGE and Slurm.
// Every line ends with a line feed; optional lines (project, parallel
// environment) are left out when their value is blank.

#include "study/ParametricStudyRun.h"

#include "scheduler/SchedulerNames.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdint>
#include <limits>

namespace morvellattice {

namespace {

QString line(const QString& text) { return text + QLatin1Char('\n'); }

// With -f csh skips the user's startup file; the Slurm variant reads it.
const char* const sgeShell = "#!/bin/csh -f";
const char* const slurmShell = "#!/bin/csh";

} // namespace

// Uses jobName as it stands, so a blank name must have gone through checkNames() first. The name
// check admits no '/', which keeps the script directly inside workingDir.
QString ParametricStudyRun::scriptPath() const { return QDir(workingDir).filePath(jobName); }

// Reports the first refused name and leaves error alone on success. Blank project and environment
// names count as not set and pass.
bool ParametricStudyRun::checkNames(QString& error) {
    // The fallback is stored in the member, not in a local, so the script path, the job directive
    // and a later startJob() all use the same name.
    if (jobName.trimmed().isEmpty()) jobName = baseFileName();
    QString e = SchedulerNames::checkName(QStringLiteral("job name"), jobName);
    if (e.isEmpty() && !projectName.trimmed().isEmpty())
        e = SchedulerNames::checkName(QStringLiteral("project name"), projectName);
    if (e.isEmpty() && !paralellEnvironment.trimmed().isEmpty())
        e = SchedulerNames::checkName(useSlurmScript ? QStringLiteral("partition name")
                                                     : QStringLiteral("parallel environment name"),
                                      paralellEnvironment);
    if (e.isEmpty()) return true;
    error = e;
    return false;
}

// Run before any script arithmetic: mpiScript() divides by the per-node count and relies on the
// limits set here. Array jobs need only the thread count, so the MPI settings are not looked at
// for them.
bool ParametricStudyRun::checkCounts(QString& error, bool mpi) const {
    auto refuse = [&](const QString& what, int64_t value) {
        error = QStringLiteral("The %1 must be at least 1 (it is %2)").arg(what).arg(value);
        return false;
    };
    if (noProcesses < 1) return refuse(QStringLiteral("number of processes(threads)"), noProcesses);
    if (!mpi) return true;
    if (noProcsPerNode < 1) return refuse(QStringLiteral("number of processes per node"), noProcsPerNode);
    for (int k = 0; k < 3; ++k)
        if (doms[k] < 1) return refuse(QStringLiteral("domain partitioning"), doms[k]);
    const int64_t domains = int64_t(doms[0]) * doms[1] * doms[2];
    if (domains * noProcesses > std::numeric_limits<int32_t>::max()) {
        error = QStringLiteral("The domain partitioning %1 x %2 x %3 with %4 threads is too large")
                    .arg(doms[0])
                    .arg(doms[1])
                    .arg(doms[2])
                    .arg(noProcesses);
        return false;
    }
    // Integer division, done after the divisor is known to be at least 1. With 4 threads and 8
    // processes per node it gives 0, which would ask for zero threads per process, so it is
    // refused.
    if (noProcesses / noProcsPerNode < 1)
        return refuse(QStringLiteral("number of threads per process (processes(threads) / processes per node)"),
                      noProcesses / noProcsPerNode);
    return true;
}

bool ParametricStudyRun::writeScript(const QString& script, QString& error) const {
    const QFileInfo dir(workingDir);
    // An empty path is refused by name because QDir would take it as the current directory.
    if (workingDir.isEmpty() || !dir.isDir()) {
        error = QStringLiteral(" working directory :") + workingDir + QStringLiteral(" cannot be set");
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves an earlier script of that name intact.
    QSaveFile file(scriptPath());
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot open(create) file :") + jobName;
        return false;
    }
    const QByteArray bytes = script.toUtf8();
    // The count is compared with the UTF-8 size, as write() counts bytes, not characters. A short
    // write skips the commit, and the temporary file is discarded.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("cannot open(create) file :") + jobName + QStringLiteral(" (") + file.errorString() +
                QLatin1Char(')');
        return false;
    }
    return true;
}

// Builds, checks and writes an array job; a null files means the numbered run files, otherwise
// task n takes the n-th file. The script text is filled step by step, so after a refusal it holds
// just the shell line and after a failed write the whole text: go by the return value, not by the
// text.
bool ParametricStudyRun::arrayScript(bool sge, const QStringList* files, QString& error, QString& script) {
    script = line(QLatin1String(sge ? sgeShell : slurmShell));
    if (files && files->isEmpty()) {
        error = QStringLiteral(" no input files provided");
        return false;
    }
    // The count sets the task range below and stays changed even when a later check refuses the
    // job. An empty list has already been turned away, which is why the lower limit is tested only
    // without a list.
    if (files) noRealizations = files->size();
    if (!checkNames(error) || !checkCounts(error, false)) return false;
    if (!files && noRealizations < 1) {
        error = QStringLiteral("The number of realizations must be at least 1 (it is %1)").arg(noRealizations);
        return false;
    }
    // These texts are put unquoted into a csh command, where a blank or special character would
    // split or alter it.
    const QString e =
        files ? SchedulerNames::checkFiles(*files) : SchedulerNames::checkRunFilePrefix(getBaseFileName());
    if (!e.isEmpty()) {
        error = e;
        return false;
    }
    const QString limit = timeLimitText(maxHoursRun);
    const QString acc = getAccModeforCommandLine();
    const QString tasks = QString::number(noRealizations);
    if (sge) {
        script += line(QStringLiteral("#$ -N ") + jobName);
        if (!projectName.trimmed().isEmpty()) script += line(QStringLiteral("#$ -P ") + projectName);
        // For 15 realisations this is "1-15:1", tasks 1 to 15 in steps of 1.
        script += line(QStringLiteral("#$ -t 1-") + tasks + QStringLiteral(":1"));
        script += line(QStringLiteral("#$ -l h_rt=") + limit);
        // Runs the job in the directory it was submitted from, so relative run-file names resolve;
        // startJob() submits from workingDir. Slurm does this by default, so its branch has no
        // such line.
        script += line(QStringLiteral("#$ -cwd"));
        script += line(QStringLiteral("#$ -j y"));
        if (!paralellEnvironment.trimmed().isEmpty())
            script += line(QStringLiteral("#$ -pe %1 %2").arg(paralellEnvironment).arg(noProcesses));
    } else {
        // The directives must stay above the first command, because sbatch stops reading them
        // there.
        script += line(QStringLiteral("#SBATCH -J ") + jobName);
        if (!projectName.trimmed().isEmpty()) script += line(QStringLiteral("#SBATCH -A ") + projectName);
        script += line(QStringLiteral("#SBATCH -a 1-") + tasks);
        script += line(QStringLiteral("#SBATCH -t ") + limit);
        if (!paralellEnvironment.trimmed().isEmpty())
            script += line(QStringLiteral("#SBATCH -p ") + paralellEnvironment);
    }
    const QString task = QLatin1String(sge ? "SGE_TASK_ID" : "SLURM_ARRAY_TASK_ID");
    if (files) {
        // A csh list counts from 1, like the task numbers, so no offset is needed: with ( a.xml
        // b.xml ) task 2 runs b.xml. Blanks separate the entries, so a file name must not contain
        // one.
        QString list = QStringLiteral("set inputfiles = ( ");
        for (const QString& f : *files)
            list += f + QLatin1Char(' ');
        script += line(list + QLatin1Char(')'));
        // The accumulation piece brings its own blanks, hence none between the last two markers:
        // 24 and " -acc n " give "-procs 24 -acc n ".
        script += line(QStringLiteral("dravo_cons_4.0 -in $inputfiles[%1] -procs %2%3")
                           .arg(sge ? QStringLiteral("$SGE_TASK_ID") : QStringLiteral("${SLURM_ARRAY_TASK_ID}"))
                           .arg(noProcesses)
                           .arg(acc));
    } else {
        // Gives "run_${SGE_TASK_ID}.xml" for the stem "run_", so task 3 opens run_3.xml. This must
        // match getFileName(), without its directory.
        script += line(QStringLiteral("dravo_cons_4.0 -in %1${%2}.xml -procs %3%4")
                           .arg(getBaseFileName(), task)
                           .arg(noProcesses)
                           .arg(acc));
    }
    if (sge) script += line(QStringLiteral("exit 0"));
    return writeScript(script, error);
}

// Only the first file enters the command, yet the whole list is checked and counted into
// noRealizations.
bool ParametricStudyRun::mpiScript(bool sge, const QStringList& files, QString& error, QString& script) {
    script = line(QLatin1String(sge ? sgeShell : slurmShell));
    if (files.isEmpty()) {
        error = QStringLiteral(" no input files provided");
        return false;
    }
    noRealizations = files.size();
    if (!checkNames(error) || !checkCounts(error, true)) return false;
    const QString e = SchedulerNames::checkFiles(files);
    if (!e.isEmpty()) {
        error = e;
        return false;
    }
    const int64_t domains = int64_t(doms[0]) * doms[1] * doms[2];
    const int64_t perNode = noProcsPerNode;
    // Threads of one MPI process: 24 with 2 per node gives 12. A remainder is dropped, so 24 with
    // 5 per node gives 4.
    const int64_t threads = noProcesses / perNode;
    const QString limit = timeLimitText(maxHoursRun);
    const QString engine =
        QStringLiteral("dravo_cons_4.0 -in %1 -procs %2%3%4%5")
            .arg(files.front())
            .arg(threads)
            .arg(getDomsForCommandLine(), getAccModeforCommandLine(), getEpsilonForCommandLine(false));
    if (sge) {
        script += line(QStringLiteral("#$ -N ") + jobName);
        if (!projectName.trimmed().isEmpty()) script += line(QStringLiteral("#$ -P ") + projectName);
        script += line(QStringLiteral("#$ -l h_rt=") + limit);
        script += line(QStringLiteral("#$ -cwd"));
        script += line(QStringLiteral("#$ -j y"));
        // The slots cover the threads of all processes: 80 domains with 24 threads and 2 per node
        // ask for 80 * 24 / 2 = 960, that is 80 processes of 12 threads.
        if (!paralellEnvironment.trimmed().isEmpty())
            script +=
                line(QStringLiteral("#$ -pe %1 %2").arg(paralellEnvironment).arg(domains * noProcesses / perNode));
        script += line(QStringLiteral("set MACH = $TMPDIR/machines "));
        // Open MPI: the machines file as host file, D processes, P per node.
        script += line(
            QStringLiteral("mpirun --hostfile $MACH -np %1 --map-by ppr:%2:node ").arg(domains).arg(perNode) + engine);
        script += line(QStringLiteral("exit 0"));
    } else {
        script += line(QStringLiteral("#SBATCH -J ") + jobName);
        if (!projectName.trimmed().isEmpty()) script += line(QStringLiteral("#SBATCH -A ") + projectName);
        script += line(QStringLiteral("#SBATCH -t ") + limit);
        if (!paralellEnvironment.trimmed().isEmpty())
            script += line(QStringLiteral("#SBATCH -p ") + paralellEnvironment);
        // Rounded up so that the last, partly filled node is counted: 80 domains at 3 per node
        // need 27 nodes, since 26 would hold only 78.
        script += line(QStringLiteral("#SBATCH --nodes %1").arg((domains + perNode - 1) / perNode));
        script += line(QStringLiteral("#SBATCH --ntasks %1").arg(domains));
        // The same number as the engine's -procs, so each task is given as many CPUs as it is told
        // to use.
        script += line(QStringLiteral("#SBATCH --cpus-per-task %1").arg(threads));
        script += line(QStringLiteral("srun ") + engine);
    }
    // The script is written before the file count is judged, so a false result with several files
    // still leaves a usable script for the first one.
    if (!writeScript(script, error)) return false;
    if (files.size() == 1) return true;
    error = QStringLiteral("MPI script cannot submit more that one file. Script was created for file: '%1.'")
                .arg(files.front());
    return false;
}

// Choosing a generator does not set useSlurmScript, but startJob() picks qsub or sbatch by that
// flag, so the two must agree.
bool ParametricStudyRun::generateSGEscriptJob(QString& error, QString& script) {
    return arrayScript(true, nullptr, error, script);
}

bool ParametricStudyRun::generateSlurmscriptJob(QString& error, QString& script) {
    return arrayScript(false, nullptr, error, script);
}

// The address is non-null even for an empty list, so an empty list is refused and does not fall
// back to the numbered run files.
bool ParametricStudyRun::generateSGEscriptJob(const QStringList& files, QString& error, QString& script) {
    return arrayScript(true, &files, error, script);
}

bool ParametricStudyRun::generateSlurmscriptJob(const QStringList& files, QString& error, QString& script) {
    return arrayScript(false, &files, error, script);
}

bool ParametricStudyRun::generateSGEMPIscriptJob(QString& error, const QStringList& files, bool, QString& script) {
    return mpiScript(true, files, error, script);
}

bool ParametricStudyRun::generateSlurmMPIscriptJob(QString& error, const QStringList& files, bool, QString& script) {
    return mpiScript(false, files, error, script);
}

} // namespace morvellattice
