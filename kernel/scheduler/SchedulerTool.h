#pragma once
// One run of a scheduler's command-line tool (sbatch, squeue, qsub, ...):
// the program is found once on the search path and started by its absolute
// path with an argument list (no shell, nothing split or expanded), in the
// given working directory, with this process's environment; the caller's
// current directory is never changed.
//
// The run fails with Exception, carrying the tool's own words, when the
// tool is not on the search path or does not start, does not end within its
// time limit (it is killed), crashes, exits with a code other than 0, writes
// to its error stream, or prints more than maxReplyBytes. Otherwise its
// standard output is the reply (UTF-8).

#include <QString>
#include <QStringList>

namespace morvellattice {

class SchedulerTool {
public:
    static constexpr int defaultTimeoutMs = 30000;
    static constexpr qint64 maxReplyBytes = qint64(4) << 20;

    static QString run(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                       int timeoutMs = defaultTimeoutMs);
    // "prog arg1 arg2" for messages.
    static QString commandText(const QString& program, const QStringList& arguments);
};

} // namespace morvellattice
