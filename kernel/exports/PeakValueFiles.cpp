// The peak-value files of a batch step (the largest value each cluster
// history of one kind reached, HistoryTable.h) and the collection of the
// peak files of a post-processing folder for the parametric results. Peak
// files are made in single-process runs only: a split run's processes hold
// the histories of their own clusters.

#include "exports/PeakValueFiles.h"

#include "exports/ExportFile.h"
#include "exports/HistoryTable.h"

#include "core/IGlobal.h"
#include "core/IMPIDomain.h"
#include "cycle/LatticeInterface.h"
#include "history/IHistoryContainer.h"
#include "model/History.h"
#include "model/ModelData.h"
#include "study/PostProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace morvellattice {

void PeakValueFiles::write(int kind, const QString& label, const QString& fileName) const {
    session_.begun(fileName);
    const QString prefix = QStringLiteral("Unable to create post-process file to calculate %1. ").arg(label);
    const IGlobal* model = session_.model();
    const ModelData* data = session_.data();
    if (!data || !model) {
        session_.failed(QStringLiteral("there is no model"));
        return;
    }
    const morvelxd::IMPIDomain* domain = session_.domain();
    if (domain && domain->isInitialized()) {
        session_.failed(QStringLiteral("peak values are not available in a run spread over several processes"));
        return;
    }
    QStringList labels;
    std::vector<int> columns;
    for (size_t k = 0; k < data->histories.size(); ++k) {
        const History& h = data->histories[k];
        if (h.type != kind) continue;
        labels << h.label(data, DVect3(0.0, 0.0, 0.0), false);
        columns.push_back(static_cast<int>(k) + 1);
    }
    if (columns.empty()) {
        const QString why = prefix + QStringLiteral("You must add a history record(s) on 'History' tab.\n");
        session_.warning(why);
        session_.failed(why);
        return;
    }
    IHistoryContainer* records = const_cast<IGlobal*>(model)->getHistories();
    const int width = static_cast<int>(data->histories.size()) + 1;
    if (records && records->numRecords() > 0 && records->numPerRecord() != width) {
        const QString why = prefix + QStringLiteral("The history definitions changed after the run: %1 histories "
                                                    "defined, %2 recorded. '%3' was not written.")
                                         .arg(width - 1)
                                         .arg(records->numPerRecord() - 1)
                                         .arg(fileName);
        session_.warning(why);
        session_.failed(why);
        return;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        const QString why =
            prefix + QStringLiteral("Failed to open file %1. Error %2").arg(fileName, file.errorString());
        session_.warning(why);
        session_.failed(why);
        return;
    }
    QTextStream out(&file);
    if (records && records->numRecords() > 0)
        writePeakValues(out, *records, width, labels, columns, kind, data->useFieldUnits);
    else
        out << labels.join(QLatin1Char(',')) << '\n';
    QString error;
    if (!commitExport(out, file, error)) {
        session_.warning(prefix + error);
        session_.failed(error);
        return;
    }
    session_.written();
}

QStringList PeakValueFiles::paramResults(const QString& path, bool includePeakPressure, bool includeFractureArea) {
    QStringList result, area, pressure;
    const QFileInfoList entries =
        QFileInfo(path).absoluteDir().entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        // the file's own name says what it holds, never the folder's
        const QString name = entry.fileName();
        QStringList* kind = nullptr;
        if (includeFractureArea &&
            name.contains(QLatin1String(PostProcess::maxFratureAreaFilename()), Qt::CaseInsensitive))
            kind = &area;
        else if (includePeakPressure &&
                 name.contains(QLatin1String(PostProcess::peakPressFilename()), Qt::CaseInsensitive))
            kind = &pressure;
        if (!kind) continue;
        QFile file(entry.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            result << QStringLiteral("Unable to open test file %1. Error: %2")
                          .arg(entry.absoluteFilePath(), file.errorString());
            continue;
        }
        QTextStream in(&file);
        const QString labels = in.readLine();
        if (kind->isEmpty()) *kind << labels;
        *kind << in.readLine();
    }
    if (!area.isEmpty()) result << QStringLiteral("Fracture area for clusters:") << area;
    if (!pressure.isEmpty()) result << QStringLiteral("Peak pressure for clusters:") << pressure;
    if (area.isEmpty() && pressure.isEmpty()) result << QStringLiteral("No statistics found.");
    return result;
}

} // namespace morvellattice
