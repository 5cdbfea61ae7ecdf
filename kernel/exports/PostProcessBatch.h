#pragma once
// The post-processing files of one batch: where a step's files go and how
// they are named, which names the steps before took, and what each step
// wrote or failed to write (Kernel::postProcessExecute fills it).
//
// Names: the folder D is the absolute batch folder followed by
// "/post_process/"; the base B is D followed by the step's name without a
// final ".xml" (any case; the folder keeps its own); a timed file is
// B "_" T suffix with T the simulation time in seconds, six significant
// digits in the shorter of fixed and exponent notation (2.5, 3600,
// 1.23457e+06); a peak file is B suffix. A name from the project (the
// step's name, a fluid-element or generated grid file) must be a plain file
// name: no "/", "\", "..", control characters, nor empty.
//
// A name that an earlier step of the batch took gets the step's stamp,
// "_step<n>" (n the 1-based step) before its suffix, so that no step
// replaces another's file; a name this step took already, or a stamped name
// taken too, is a clash: the file is not written and the clash is reported.
//
// With a stager the files are written to temporaries the stager names and
// replaced later by its owner, together with the rest of a run's results:
// claim answers the temporary, writtenFiles the targets written, writtenAs
// the temporary (to be read before the replacement).

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace morvellattice {

struct PostProcess;

class PostProcessBatch {
public:
    explicit PostProcessBatch(int step = 0) : step_(step) {}

    // The names the step took become earlier names; step (0-based) begins
    // with nothing written and nothing failed.
    void beginStep(int step);
    int step() const { return step_; }

    // The file to write for target (suffix its ending): target, its stamped
    // form, or empty when it clashes (failure recorded).
    QString claim(const QString& target, const QString& suffix);
    // The temporary to write target to, or empty with why when target
    // cannot be replaced.
    using Stager = std::function<QString(const QString& target, QString& why)>;
    void setStager(Stager stager) { stager_ = std::move(stager); }
    // The step's staged files, (temporary, target), in the order claimed.
    const QList<QPair<QString, QString>>& stagedFiles() const { return staged_; }
    // The target of a claimed file (itself without a stager).
    QString targetOf(const QString& file) const;
    // A name an earlier step took (the steps a continued run does not run).
    void reserve(const QString& target) { earlier_.insert(target); }
    // The names a step with these settings takes whatever its time: the
    // three peak files, its fluid-element file and its generated grid.
    static QStringList fixedTargets(const PostProcess& post, const QString& folder, const QString& name);

    void written(const QString& file) { written_ << targetOf(file); }
    // file written as the step's table ending in suffix (writtenAs answers it
    // until the next step begins).
    void written(const QString& file, const QString& suffix) {
        written_ << targetOf(file);
        bySuffix_.insert(suffix, file);
    }
    QString writtenAs(const QString& suffix) const { return bySuffix_.value(suffix); }
    void failed(const QString& why) { failures_ << why; }
    const QStringList& writtenFiles() const { return written_; }
    const QStringList& failures() const { return failures_; }

    static bool isPlainName(const QString& name);
    static QString folderPath(const QString& folder);
    static QString basePath(const QString& folder, const QString& name);
    static QString timeStamp(double seconds);
    static QString timedName(const QString& base, double seconds, const char* suffix);

private:
    int step_ = 0;
    QSet<QString> earlier_;
    QSet<QString> current_;
    QStringList written_;
    QHash<QString, QString> bySuffix_;
    QStringList failures_;
    Stager stager_;
    QList<QPair<QString, QString>> staged_;
};

} // namespace morvellattice
