/*
 * Loads a project file into the caller's model through the kernel's XML loader and turns each
 * refusal into a message box and a false result. The batch and the study are there for the
 * loader's other arguments and go when the function returns.
 */
#include "DatasetFile.h"

#include "core/Kernel.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudyData.h"

#include <QFile>
#include <QMessageBox>
#include <QStringList>

bool readDatasetFile(const QString& fileName, morvellattice::ModelData& other) {
    namespace ml = morvellattice;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QMessageBox::critical(nullptr, QStringLiteral("Failure"),
                              QStringLiteral("Failed opening file '%1'. Error: %2").arg(fileName, file.errorString()));
        return false;
    }
    // The loader refuses a file too large for a project, one that does not
    // parse whole and one with a value not of its item's kind.
    ml::BatchSimulation batch;
    // study is given the address of batch, so it is declared after it and destroyed before it.
    ml::ParametricStudyData study(&batch);
    const QStringList messages = ml::Kernel::loadXmlFile(file, &other, &batch, &study);
    // The first message is the verdict: the version text, an empty string for success, or else an
    // error.
    if (messages.first() == QLatin1String(ml::Kernel::incorrectVersionText)) {
        QMessageBox::warning(nullptr, QStringLiteral("Incorrect version"),
                             QStringLiteral("Configuration file %1 has an incorrect version.").arg(fileName));
        return false;
    }
    if (!messages.first().isEmpty()) {
        QMessageBox::warning(nullptr, QStringLiteral("Error"),
                             QStringLiteral("Error reading config file: %1").arg(messages.join(QLatin1Char('\n'))));
        return false;
    }
    return true;
}
