#pragma once
// The names that reach a job script or a scheduler's command line, checked
// before a script is written or a tool runs. Each check returns "" for an
// acceptable name, else the reason, naming what was refused.

#include <QString>
#include <QStringList>

namespace morvellattice {

class SchedulerNames {
public:
    // Job, project and parallel-environment (partition) names: 1 to 64 of
    // [A-Za-z0-9_.-], not starting with '-' or '.'. what names the field
    // in the message ("job name").
    static QString checkName(const QString& what, const QString& name);
    // Input files of a list job: [A-Za-z0-9_./+-]+, not starting with '-'.
    static QString checkFiles(const QStringList& files);
    // The stem of numbered run files (base name and separator):
    // [A-Za-z0-9_.+-]+, not starting with '-'.
    static QString checkRunFilePrefix(const QString& prefix);
    // A job id as the schedulers give it: N, N_M (Slurm array task) or N.M
    // (SGE array task).
    static QString checkJobId(const QString& job);
};

} // namespace morvellattice
