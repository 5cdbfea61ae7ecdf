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
#include <QTemporaryFile>

namespace morvellattice {

bool RunFileWriter::write(ModelData* model, BatchSimulation* batch, ParametricStudyData* study, QStringList& messages) {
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
    Random::Seed(model->seedValue);
    BatchSimulation own = batch ? *batch : BatchSimulation();
    for (int n = 1; n <= run.noRealizations; ++n) {
        const QString path = run.getFileName(n);
        auto fail = [&](const QString& why) {
            messages << QStringLiteral("Run file '%1' was not written: %2").arg(path, why);
            return false;
        };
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
        if (read.isEmpty() || !read.front().isEmpty())
            return fail(read.isEmpty() ? QStringLiteral("the project did not read back") : read.front());
        try {
            study->applyChanges(path, &fresh, &own);
        } catch (const Exception& e) {
            return fail(e.message());
        }
        QFile target(path);
        if (!kernel->saveXmlFile(target, &fresh, &own, study, error)) return fail(error);
        messages << QStringLiteral("Created run file '%1'").arg(path);
    }
    return true;
}

} // namespace morvellattice
