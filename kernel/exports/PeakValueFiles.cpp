// The peak-value files of a batch step (the largest value each cluster
// history of one kind reached, HistoryTable.h) and the collection of the
// peak files of a post-processing folder for the parametric results. In a
// split run rank 0, which holds the histories reduced over all processes,
// writes the peak files.

#include "exports/PeakValueFiles.h"

#include "exports/ExportFile.h"
#include "exports/HistoryTable.h"
#include "exports/RankGather.h"

#include "core/IGlobal.h"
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

// Every process has to pass the two anyRank calls in the same order, so a problem found on one
// process is carried in a string to the second call instead of returning early.
void PeakValueFiles::write(int kind, const QString& label, const QString& fileName) const {
    session_.begun(fileName);
    const QString prefix = QStringLiteral("Unable to create post-process file to calculate %1. ").arg(label);
    const IGlobal* model = session_.model();
    const ModelData* data = session_.data();
    // In a split run rank 0 holds the records reduced over all processes
    // and alone writes; every process gets the same answer.
    const RankGather ranks(session_.domain());
    // The pointers are tested here before any use. A model missing on one process ends the call on
    // all of them, so none is left waiting at the later anyRank.
    if (ranks.anyRank(!data || !model)) {
        session_.failed(QStringLiteral("there is no model"));
        return;
    }
    QStringList labels;
    std::vector<int> columns;
    // A record holds one more value than there are histories, so history k sits in column k + 1.
    // With three histories of which the first and third match kind, columns becomes 1, 3 and width
    // is 4.
    for (size_t k = 0; k < data->histories.size(); ++k) {
        const History& h = data->histories[k];
        if (h.type != kind) continue;
        labels << h.label(data, DVect3(0.0, 0.0, 0.0), false);
        columns.push_back(static_cast<int>(k) + 1);
    }
    // May be null, so each use below tests it first.
    IHistoryContainer* records = const_cast<IGlobal*>(model)->getHistories();
    const int width = static_cast<int>(data->histories.size()) + 1;
    QString refusal;
    // The width check runs on the writer alone, and only once something is recorded. Columns are
    // found by position, so a history added after the run would shift them. The message takes 1
    // off both widths to give counts of histories.
    if (columns.empty())
        refusal = prefix + QStringLiteral("You must add a history record(s) on 'History' tab.\n");
    else if (ranks.writer() && records && records->numRecords() > 0 && records->numPerRecord() != width)
        refusal = prefix + QStringLiteral("The history definitions changed after the run: %1 histories "
                                          "defined, %2 recorded. '%3' was not written.")
                               .arg(width - 1)
                               .arg(records->numPerRecord() - 1)
                               .arg(fileName);
    // Stays empty as long as nothing has failed on this process.
    QString why;
    if (refusal.isEmpty() && ranks.writer()) {
        // QSaveFile replaces the target only on commit, so a failure before that leaves an earlier
        // file as it was.
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            why = prefix + QStringLiteral("Failed to open file %1. Error %2").arg(fileName, file.errorString());
        } else {
            QTextStream out(&file);
            if (records && records->numRecords() > 0)
                writePeakValues(out, *records, width, labels, columns, kind, data->useFieldUnits);
            else
                out << labels.join(QLatin1Char(',')) << '\n';
            QString error;
            if (!commitExport(out, file, error)) why = prefix + error;
        }
    } else {
        why = refusal;
    }
    // The writer's failure reaches the other processes here. One with no reason of its own reports
    // the general text, and only the writer warns, so the user sees one warning.
    if (ranks.anyRank(!why.isEmpty())) {
        if (why.isEmpty())
            why = prefix + QStringLiteral("'%1' was not written on the first process").arg(fileName);
        else if (ranks.writer())
            session_.warning(why);
        session_.failed(why);
        return;
    }
    session_.written();
}

// Searches the folder that contains path: both 'run/peak.csv' and 'run/' list 'run', while 'run'
// without the slash lists its parent.
QStringList PeakValueFiles::paramResults(const QString& path, bool includePeakPressure, bool includeFractureArea) {
    QStringList result, area, pressure;
    const QFileInfoList entries =
        QFileInfo(path).absoluteDir().entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        // the file's own name says what it holds, never the folder's
        const QString name = entry.fileName();
        QStringList* kind = nullptr;
        // Area is tested first, so a name matching both kinds counts as area when both are asked
        // for.
        if (includeFractureArea &&
            name.contains(QLatin1String(PostProcess::maxFratureAreaFilename()), Qt::CaseInsensitive))
            kind = &area;
        else if (includePeakPressure &&
                 name.contains(QLatin1String(PostProcess::peakPressFilename()), Qt::CaseInsensitive))
            kind = &pressure;
        if (!kind) continue;
        QFile file(entry.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // The message goes straight into result, ahead of both sections, and the remaining
            // files are still read.
            result << QStringLiteral("Unable to open test file %1. Error: %2")
                          .arg(entry.absoluteFilePath(), file.errorString());
            continue;
        }
        QTextStream in(&file);
        const QString labels = in.readLine();
        // The label line is kept from the first file of a kind only. Two area files give labels,
        // values, values, in name order. A file with labels alone adds an empty entry.
        if (kind->isEmpty()) *kind << labels;
        *kind << in.readLine();
    }
    if (!area.isEmpty()) result << QStringLiteral("Fracture area for clusters:") << area;
    if (!pressure.isEmpty()) result << QStringLiteral("Peak pressure for clusters:") << pressure;
    // Also added when every matching file failed to open, after their messages.
    if (area.isEmpty() && pressure.isEmpty()) result << QStringLiteral("No statistics found.");
    return result;
}

} // namespace morvellattice
