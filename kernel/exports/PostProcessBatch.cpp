/*
 * Chooses the path each post-processing file of a step is written to and keeps the step's lists of
 * staged, written and failed files. The static helpers build target names from the batch folder
 * and the step's name, and claim turns a target into the path to write, checking it against the
 * names of this step and of earlier ones. beginStep has to run between steps, since it moves the
 * current names to the earlier ones and empties the lists.
 */
#include "exports/PostProcessBatch.h"

#include "study/PostProcess.h"

#include <QDir>

namespace morvellattice {

void PostProcessBatch::beginStep(int step) {
    // Uniting comes before clearing; in the other order the finished step's names would be lost
    // and a later step could take them again.
    earlier_.unite(current_);
    current_.clear();
    written_.clear();
    bySuffix_.clear();
    failures_.clear();
    staged_.clear();
    step_ = step;
}

QString PostProcessBatch::targetOf(const QString& file) const {
    // Matches the temporary path, so a path that was never staged comes back unchanged.
    for (const auto& s : staged_)
        if (s.first == file) return s.second;
    return file;
}

QString PostProcessBatch::claim(const QString& target, const QString& suffix) {
    QString file = target;
    // With step_ 1, target "D/run_mc.csv" and suffix "_mc.csv" give "D/run_step2_mc.csv". An empty
    // suffix matches too and puts the stamp at the very end.
    if (earlier_.contains(file) && file.endsWith(suffix))
        file = file.left(file.size() - suffix.size()) + QStringLiteral("_step%1").arg(step_ + 1) + suffix;
    if (current_.contains(file) || earlier_.contains(file)) {
        failed(QStringLiteral("'%1' was not written: another post-processing file of this batch has that name")
                   .arg(target));
        return QString();
    }
    // The name is taken before the stager is asked, so a target it refuses stays claimed for the
    // rest of the step.
    current_.insert(file);
    if (!stager_) return file;
    QString why;
    const QString temporary = stager_(file, why);
    if (temporary.isEmpty()) {
        failed(QStringLiteral("'%1' was not written: %2").arg(file, why));
        return QString();
    }
    staged_ << qMakePair(temporary, file);
    return temporary;
}

QStringList PostProcessBatch::fixedTargets(const PostProcess& post, const QString& folder, const QString& name) {
    QStringList targets;
    if (!isPlainName(name)) return targets;
    const QString base = basePath(folder, name);
    for (const char* suffix : {PostProcess::peakPressFilename(), PostProcess::maxFratureAreaFilename(),
                               PostProcess::maxInjectionRateFilename()})
        targets << base + QLatin1String(suffix);
    if (post.outputFluidElements && isPlainName(post.outputFluidElemFileName))
        targets << folderPath(folder) + post.outputFluidElemFileName;
    // A grid that is read rather than generated is no output of the step and takes no name.
    if (post.outputMcUsingGrid && post.outputMcGridGenerate) {
        if (post.gridFileName.isEmpty())
            targets << base + QStringLiteral("_temp-grid.cor");
        else if (isPlainName(post.gridFileName))
            targets << folderPath(folder) + post.gridFileName;
    }
    return targets;
}

bool PostProcessBatch::isPlainName(const QString& name) {
    // ".." is refused anywhere in the name, so "a..b" is not plain either.
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String(".."))) return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) return false;
    return true;
}

QString PostProcessBatch::folderPath(const QString& folder) {
    return QDir(folder).absolutePath() + QLatin1String(PostProcess::postProcDirNamedir());
}

QString PostProcessBatch::basePath(const QString& folder, const QString& name) {
    QString stem = name;
    // "run.XML" becomes "run"; a name of just ".xml" leaves an empty stem, and the result is then
    // the folder path itself.
    if (stem.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) stem.chop(4);
    return folderPath(folder) + stem;
}

QString PostProcessBatch::timeStamp(double seconds) { return QString::number(seconds, 'g', 6); }

QString PostProcessBatch::timedName(const QString& base, double seconds, const char* suffix) {
    return base + QLatin1Char('_') + timeStamp(seconds) + QLatin1String(suffix);
}

} // namespace morvellattice
