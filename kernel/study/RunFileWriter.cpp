/*
 * Writes one varied project file per realization, after the kernel, the folder, the count and each
 * name have passed their checks. For each run the caller's model is saved to a temporary file and
 * loaded into a fresh model, which the study varies and the kernel saves under the run's name.
 * That round trip keeps one run's variation out of the next run and out of the caller's model. A
 * failure ends the loop and leaves no file under the failing run's name.
 */
#include "study/RunFileWriter.h"

#include "study/BatchSimulation.h"
#include "study/IStudyKernel.h"
#include "study/ParametricStudyData.h"

#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "gorsk/Random.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace morvellattice {

namespace {

// A reason is never empty: a bare "Error:" says nothing.
QString reason(const QString& why) { return why.trimmed().isEmpty() ? QStringLiteral("no reason was given") : why; }

} // namespace

// Two tests, since either alone lets names through: the pattern looks at base name, number and
// suffix, so "a/b" is refused even if that folder exists; the folder comparison looks at the path
// getFileName really gives. An empty result means the name is accepted.
QString RunFileWriter::nameRefusal(const ParametricStudyRun& run, int n) {
    const QString path = run.getFileName(n);
    const QString name = run.getBaseFileName() + QString::number(n) + QStringLiteral(".xml");
    static const QRegularExpression refused(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f\\x7f]"));
    if (name.contains(refused))
        return QStringLiteral(
                   "The run file name '%1' holds a character a file name cannot contain (\\ / : * ? \" < > | "
                   "or a control character)")
            .arg(name);
    if (QDir::cleanPath(QFileInfo(path).absolutePath()) != QDir::cleanPath(QDir(run.workingDir).absolutePath()))
        return QStringLiteral("The run file '%1' does not lie in the working directory '%2'").arg(path, run.workingDir);
    return QString();
}

bool RunFileWriter::write(ModelData* model, BatchSimulation* batch, ParametricStudyData* study, QStringList& messages,
                          const std::function<void(int)>& starting) {
    ParametricStudyRun& run = study->ppRun();
    IStudyKernel* kernel = IStudyKernel::instance();
    if (!kernel) {
        messages << QStringLiteral("The kernel does not run: run files cannot be written");
        return false;
    }
    if (run.workingDir.isEmpty() || !QFileInfo(run.workingDir).isDir()) {
        messages << QStringLiteral("The working directory '%1' does not exist").arg(run.workingDir);
        return false;
    }
    if (run.noRealizations < 1) {
        messages << QStringLiteral("The number of realizations must be at least 1 (it is %1)").arg(run.noRealizations);
        return false;
    }
    for (int n = 1; n <= run.noRealizations; ++n) {
        const QString refusal = nameRefusal(run, n);
        if (!refusal.isEmpty()) {
            messages << refusal;
            return false;
        }
    }
    // Seeded once before the loop, not per run: reseeding inside would restart the random sequence
    // for each realization.
    Random::Seed(model->seedValue);
    // applyChanges gets this copy, so the caller's batch keeps its values; a null batch becomes an
    // empty one.
    BatchSimulation own = batch ? *batch : BatchSimulation();
    for (int n = 1; n <= run.noRealizations; ++n) {
        const QString path = run.getFileName(n);
        if (starting) starting(n);
        const auto failWith = [&](const QString& text) {
            // what stands under the run's name now belongs to no generation
            if (QFileInfo(path).isFile()) QFile::remove(path);
            messages << text;
            return false;
        };
        const auto fail = [&](const QString& why) {
            return failWith(QStringLiteral("Failed writing file %1. Error:%2").arg(path, reason(why)));
        };
        // A new object per pass, so the temporary file is deleted when the pass ends, on failure
        // too. It is closed before the kernel opens it by name through copyFile.
        QTemporaryFile copy(QDir(run.workingDir).filePath(QStringLiteral("run-XXXXXX.xml")));
        if (!copy.open()) return fail(copy.errorString());
        copy.close();
        QString error;
        QFile copyFile(copy.fileName());
        if (!kernel->saveXmlFile(copyFile, model, &own, study, error)) return fail(error);

        ModelData fresh;
        BatchSimulation readBatch;
        ParametricStudyData readStudy(&readBatch);
        const QStringList read = kernel->loadXmlFile(copy.fileName(), &fresh, &readBatch, &readStudy);
        // Success is a list whose first entry is empty; a list without entries counts as a failure
        // as well.
        if (read.isEmpty() || !read.front().isEmpty())
            return fail(read.isEmpty() ? QStringLiteral("the project did not read back")
                                       : read.join(QLatin1Char('\n')));
        try {
            study->applyChanges(path, &fresh, &own);
        } catch (const Exception& e) {
            return failWith(
                QStringLiteral("Failed applying changes to file %1. Error: %2").arg(path, reason(e.message())));
        }
        QFile target(path);
        if (!kernel->saveXmlFile(target, &fresh, &own, study, error)) return fail(error);
        messages << QStringLiteral("Created run file '%1'").arg(path);
    }
    return true;
}

} // namespace morvellattice
