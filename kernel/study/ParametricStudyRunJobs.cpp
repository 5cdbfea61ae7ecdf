// The scheduler commands of a study: submit the job script, find a job of
// the study's name, cancel a job, list the user's jobs, and offer queues
// and parallel environments (SGE) or partitions (Slurm). Tools run through
// SchedulerTool in workingDir; every failure is an Exception with the
// tool's message.

#include "study/ParametricStudyRun.h"

#include "scheduler/SchedulerNames.h"
#include "scheduler/SchedulerReplies.h"
#include "scheduler/SchedulerTool.h"

#include "gorsk/Exception.h"

#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace morvellattice {

namespace {

// Turns the text of a name or id check into an exception; an empty text means the value was
// accepted. Called before the tool runs, so a refused value never becomes an argument.
void refuseUnless(const QString& problem) {
    if (!problem.isEmpty()) throw Exception(problem);
}

// The name of the user this process runs as.
QString processUser() {
    // The record belongs to the C library and a later lookup may overwrite it, so the name is
    // copied into a QString at once.
    const passwd* pw = getpwuid(geteuid());
    if (!pw || !pw->pw_name) throw Exception(QStringLiteral("The user of this process has no name"));
    return QString::fromLocal8Bit(pw->pw_name);
}

} // namespace

void ParametricStudyRun::startJob(QString* reply, QString* jobId) {
    // Checked first because both the script path and the search for a running job are built on
    // this name. A blank name is not replaced here; the script generators do that.
    refuseUnless(SchedulerNames::checkName(QStringLiteral("job name"), jobName));
    const QString script = scriptPath();
    if (!QFileInfo(script).isFile())
        throw Exception(QStringLiteral("The job script '%1' does not exist: generate it first").arg(script));
    if (jobIsRunning()) throw Exception(QStringLiteral("job with name %1 already running").arg(jobName));
    // The tool runs in workingDir, so a path relative to the current directory would be looked up
    // from the wrong place.
    const QString absolute = QFileInfo(script).absoluteFilePath();
    const QString out = useSlurmScript ? SchedulerTool::run(QStringLiteral("sbatch"), {absolute}, workingDir)
                                       : SchedulerTool::run(QStringLiteral("qsub"), {absolute}, workingDir);
    // The reply is parsed before either output is written; by then the job is already submitted.
    const QString id = useSlurmScript ? SchedulerReplies::sbatchJobId(out) : SchedulerReplies::qsubJobId(out);
    if (reply) *reply = out.trimmed();
    if (jobId) *jobId = id;
}

bool ParametricStudyRun::jobIsRunning() const {
    // Both tools are asked for a form that carries job names: "%j" prints just the name, and the
    // XML listing avoids the shortened names of qstat's plain table.
    const QStringList names =
        useSlurmScript ? SchedulerReplies::squeueJobNames(SchedulerTool::run(
                             QStringLiteral("squeue"),
                             {QStringLiteral("--me"), QStringLiteral("-o"), QStringLiteral("%j")}, workingDir))
                       : SchedulerReplies::qstatJobNames(
                             SchedulerTool::run(QStringLiteral("qstat"), {QStringLiteral("-xml")}, workingDir));
    // Compares whole names with case, so "run_1" does not match "run_10".
    return names.contains(jobName);
}

void ParametricStudyRun::killJob(const QString& job, QString* reply) {
    refuseUnless(SchedulerNames::checkJobId(job));
    // The -f option lets qdel remove a job even when its execution host does not answer.
    const QString out = useSlurmScript
                            ? SchedulerTool::run(QStringLiteral("scancel"), {job}, workingDir)
                            : SchedulerTool::run(QStringLiteral("qdel"), {QStringLiteral("-f"), job}, workingDir);
    if (reply) *reply = out.trimmed();
}

QString ParametricStudyRun::checkStatus() const {
    const QString out = useSlurmScript
                            ? SchedulerTool::run(QStringLiteral("squeue"), {QStringLiteral("--me")}, workingDir)
                            : SchedulerTool::run(QStringLiteral("qstat"), {}, workingDir);
    QStringList lines = out.split(QLatin1Char('\n'));
    // Output ending in a line feed splits into one empty last entry; only that one is dropped, so
    // "a\nb\n" becomes "a\nb".
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

void ParametricStudyRun::availableClasterQueue(QMap<QString, int>& queues) const {
    // Emptied first, so a tool failure leaves no stale queues with the caller.
    queues.clear();
    if (useSlurmScript) {
        // "%R" is the plain partition name and "%C" its CPU counts as allocated/idle/other/total;
        // -h drops the heading.
        queues = SchedulerReplies::sinfoPartitionCpus(
            SchedulerTool::run(QStringLiteral("sinfo"),
                               {QStringLiteral("-h"), QStringLiteral("-o"), QStringLiteral("%R %C")}, workingDir));
        return;
    }
    // "-g c" gives one summary row per cluster queue, and -U limits the rows to queues this user
    // may use.
    queues = SchedulerReplies::qstatQueueSlots(SchedulerTool::run(
        QStringLiteral("qstat"), {QStringLiteral("-g"), QStringLiteral("c"), QStringLiteral("-U"), processUser()},
        workingDir));
}

void ParametricStudyRun::availablePE(QStringList& names) const {
    names.clear();
    if (useSlurmScript) {
        // Unlike "%R", "%P" marks the default partition with a trailing '*'.
        names = SchedulerReplies::sinfoPartitions(SchedulerTool::run(
            QStringLiteral("sinfo"), {QStringLiteral("-h"), QStringLiteral("-o"), QStringLiteral("%P")}, workingDir));
        return;
    }
    // Without a queue there is nothing to ask SGE about, so the list stays empty and no tool runs.
    if (clusterQueue.trimmed().isEmpty()) return;
    refuseUnless(SchedulerNames::checkName(QStringLiteral("queue name"), clusterQueue));
    // "-sq" prints the queue's configuration, which names its parallel environments.
    names = SchedulerReplies::qconfParallelEnvironments(
        SchedulerTool::run(QStringLiteral("qconf"), {QStringLiteral("-sq"), clusterQueue}, workingDir));
}

} // namespace morvellattice
