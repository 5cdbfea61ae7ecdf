// The history exports of the kernel: the full table, the cluster tables of
// one kind and the displacement table. Only rank 0 writes; every rank takes
// the same early returns (the model description and the record count are
// the same on all) and meets the others in the closing barrier.

#include "core/Kernel.h"

#include "exports/HistoryTable.h"
#include "exports/RankGather.h"

#include "core/IGlobal.h"
#include "core/IMPIDomain.h"
#include "cycle/LatticeInterface.h"
#include "history/IHistoryContainer.h"
#include "model/History.h"
#include "model/ModelData.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QTextStream>

#include <mpi.h>

namespace morvellattice {

namespace {

// Starts with a full stop and a space because it is appended straight to the title, whereas
// noModel begins with a space and leaves the punctuation to its caller.
const char* const noDefinitions =
    ". There are no history records available.\nDid you added history records(History Page)?";
const char* const noModel =
    " There are no history records available.\nDid you added history records(History Page)?\nDid you run a simulation?";

// The exports only read the model; the container's read cursor is the one
// thing a read moves.
IHistoryContainer* historiesOf(const IGlobal* model) {
    // A null model gives a null container, so callers test the result before they ask it for a
    // record count.
    return model ? const_cast<IGlobal*>(model)->getHistories() : nullptr;
}

void barrier(const morvelxd::IMPIDomain* domain) {
    int up = 0;
    // MPI_Initialized may be called before MPI_Init, unlike MPI_Barrier, so a run that never
    // started MPI passes through here without waiting.
    MPI_Initialized(&up);
    if (domain && domain->isInitialized() && up) MPI_Barrier(MPI_COMM_WORLD);
}

// True on every rank when any rank stops: an early return of one rank
// would leave the others waiting in the closing barrier.
bool stopsEverywhere(const morvelxd::IMPIDomain* domain, bool mine) { return RankGather(domain).anyRank(mine); }

// Flushes and commits; false (the file left as it was) when a write failed.
bool finish(QTextStream& out, QSaveFile& file) {
    // The stream buffers its text, so a full disk may show up only once the buffer reaches the
    // file. Flushing first lets the two status tests below see such an error.
    out.flush();
    if (out.status() != QTextStream::Ok || file.error() != QFileDevice::NoError) {
        // After cancelWriting, commit discards the temporary file that QSaveFile wrote to, and an
        // existing file of that name keeps its content.
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

QString writeFailure(const QSaveFile& file) {
    return QStringLiteral("Failed to write file %1. Error %2").arg(file.fileName(), file.errorString());
}

// A record holds one value more than there are histories, because value 0 belongs to none of them.
// With numPerRecord() at 6, the text therefore reports 5 recorded histories.
QString definitionsChanged(int defined, int recorded) {
    return QStringLiteral(". The history definitions changed after the run: %1 histories defined, %2 "
                          "recorded. Nothing was exported.")
        .arg(defined)
        .arg(recorded - 1);
}

} // namespace

void Kernel::exportHistory(const char* title, const char* fileName, const double& startTime, bool globalCoordinates,
                           bool* cancel) {
    exportHistoryWorker(title, fileName, startTime, globalCoordinates, cancel);
}

void Kernel::exportHistoryWorker(const char* title, const char* fileName, const double& startTime,
                                 bool globalCoordinates, bool* cancel) {
    const QString prefix = QString::fromUtf8(title ? title : "");
    QSaveFile file(QString::fromUtf8(fileName ? fileName : ""));
    // Announced before any check, so a refused export has been announced as well.
    exportBegun(file.fileName());
    QString message;
    // Nothing further down opens the file; the text stream writes to it in the state exportCheck
    // leaves it in.
    if (!exportCheck(QStringLiteral("Export history data"), &file, message)) {
        emit updateStatus(message, 0);
        return;
    }
    const IGlobal* model = getGlobal();
    IHistoryContainer* records = historiesOf(model);
    const ModelData* data = modelData_;
    const int definitions = data ? static_cast<int>(data->histories.size()) : 0;
    const bool ready = model->isModelReady();
    QString refusal; // a model that is not ready stops without a message
    // The order matters: the null tests come first because the later branches call through
    // records. The width is compared last, as it means something only once records exist. Three
    // definitions need four values per record.
    if (ready && (!records || !data || data->histories.empty()))
        refusal = QLatin1String(noDefinitions);
    else if (ready && records->numRecords() == 0)
        refusal = QStringLiteral(". There are no history records available.\nDid you run a simulation?");
    else if (ready && records->numPerRecord() != definitions + 1)
        refusal = definitionsChanged(definitions, records->numPerRecord());
    // The refusal is worked out before this call and acted on after it, so every rank takes part
    // in the exchange. A rank stopped only by another rank has an empty refusal and returns
    // without a message.
    if (stopsEverywhere(lattice_->MPIDomain(), !ready || !refusal.isEmpty())) {
        if (!refusal.isEmpty()) {
            warning(prefix + refusal);
            exportFailed(prefix + refusal);
        }
        return;
    }
    // From here on records and data are known to be non-null, as a rank with either missing has
    // stopped above.
    const int count = records->numRecords();
    emit updateStatus(QStringLiteral("Start exporting history records..."), 0);
    emit resetProgressBar(count);

    const morvelxd::IMPIDomain* domain = lattice_->MPIDomain();
    // Stays true on ranks that do not write, so they report completion too unless the cancel flag
    // is set.
    bool written = true;
    if (writesFiles()) {
        const bool field = data->useFieldUnits;
        QStringList labels;
        std::vector<int> kinds;
        // labels and kinds grow together, one entry per history in definition order, so the same
        // index in both refers to the same history.
        for (const History& h : data->histories) {
            // The conversion works on a copy, so the location stored in the history definition is
            // left alone.
            DVect3 point = h.location;
            model->toModelCoordinates(point, data, globalCoordinates);
            labels << h.label(data, point, globalCoordinates) + historyColumnSuffix(h.type, field);
            kinds.push_back(h.type);
        }
        bool stopped = false;
        auto keepGoing = [&](int i) {
            // A flag that is already set ends the export quietly. stopped stays false in this
            // case, and the reports at the end are held back by testing the flag again.
            if (cancel && *cancel) return false;
            // Runs for i = 0, 10000, 20000 and so on. Handling events is what lets a cancel
            // request from the user interface arrive during the loop, hence the second look at the
            // flag right after it.
            if (i % 10000 == 0) {
                QCoreApplication::processEvents();
                emit updateStatus(QString(), i);
                if (cancel && *cancel) {
                    emit updateStatus(QStringLiteral("THE PROCESS WAS CANCELED BY USER!"), 0);
                    stopped = true;
                    return false;
                }
            }
            // Tested for every i and not just at the 10000 steps, after any events have been
            // handled. Setting the caller's flag tells it that the export ended early.
            if (!model->isModelReady()) {
                emit updateStatus(QStringLiteral("Canceling operation. Kernel is not accessible at this time!"), 0);
                if (cancel) *cancel = true;
                stopped = true;
                return false;
            }
            return true;
        };
        QTextStream out(&file);
        writeHistoryTable(out, *records, labels, kinds, field, startTime, keepGoing);
        // Also runs after a stop, so whatever had been written by then is committed.
        written = finish(out, file);
        if (!written) warning(prefix + QStringLiteral(". ") + writeFailure(file));
        if (!written) exportFailed(writeFailure(file));
        // Cleared only after the failure messages, so that a stopped export is not reported as a
        // failed write and yet does not count as finished.
        if (stopped) written = false;
    }
    barrier(domain);
    if (written && !(cancel && *cancel)) exportWritten();
    if (written && !(cancel && *cancel))
        emit updateStatus(QStringLiteral("Finished exporting history records. %1 records exported.").arg(count), count);
}

void Kernel::exportHistoryType(const QString& fileName, const QString& kindName, int kind) {
    exportHistoryTypeWorker(fileName, kindName, kind);
}

void Kernel::exportClusterFractureAreaHistory(const QString& fileName) {
    exportHistoryTypeWorker(fileName, QStringLiteral("Cluster Fracture Area History"), History::FractureArea);
}

void Kernel::exportClusterPressureHistory(const QString& fileName) {
    exportHistoryTypeWorker(fileName, QStringLiteral("Cluster Pressure History"), History::ClusterPressure);
}

void Kernel::exportClusterPressureDropHistory(const QString& fileName) {
    exportHistoryTypeWorker(fileName, QStringLiteral("Cluster Pressure Drop History"), History::ClusterPressureDrop);
}

void Kernel::exportClusterInjectionRateHistory(const QString& fileName) {
    exportHistoryTypeWorker(fileName, QStringLiteral("Cluster Flow Rate History"), History::ClusterFlowRate);
}

void Kernel::exportHistoryTypeWorker(const QString& fileName, const QString& kindName, int kind) {
    const QString prefix = QStringLiteral("Unable to export ") + kindName;
    exportBegun(fileName);
    // Only the four cluster kinds get past this test; a displacement kind, for example, ends here
    // with a warning before the model is looked at.
    if (kind != History::ClusterPressure && kind != History::FractureArea && kind != History::ClusterFlowRate &&
        kind != History::ClusterPressureDrop) {
        warning(prefix + QStringLiteral(". History type not supported!"));
        return;
    }
    const IGlobal* model = getGlobal();
    const ModelData* data = modelData_;
    if (!model || !data) {
        warning(prefix + QLatin1String(noModel) + QLatin1Char('\n'));
        return;
    }
    QStringList labels;
    std::vector<int> columns;
    std::vector<int> kinds;
    const bool field = data->useFieldUnits;
    for (size_t j = 0; j < data->histories.size(); ++j) {
        const History& h = data->histories[j];
        // Columns are numbered from 1 because value 0 of a record precedes the histories. If the
        // first and third of three histories are of the wanted kind, columns becomes 1, 3 and
        // width is 4.
        if (h.type != kind) continue;
        labels << h.label(data, DVect3(0.0, 0.0, 0.0), false) + historyColumnSuffix(kind, field);
        columns.push_back(static_cast<int>(j) + 1);
        kinds.push_back(kind);
    }
    IHistoryContainer* records = historiesOf(model);
    const int width = static_cast<int>(data->histories.size()) + 1;
    QString refusal;
    // A missing definition is reported ahead of a width mismatch. An empty or null container is
    // left out of the comparison and stopped by the next test, with its own reason.
    if (columns.empty())
        refusal = QStringLiteral("You must add a %1 record (tab 'History)'.\n").arg(kindName);
    else if (records && records->numRecords() != 0 && records->numPerRecord() != width)
        refusal = definitionsChanged(width - 1, records->numPerRecord());
    // Every rank must reach this call, so the reasons above only fill refusal and do not return.
    if (stopsEverywhere(lattice_->MPIDomain(), !refusal.isEmpty() || !records || records->numRecords() == 0)) {
        if (!refusal.isEmpty()) warning(prefix + refusal);
        // Picks the most specific reason: no matching definition, then no records, then the
        // changed definitions. The middle text is also what a rank gives when it has no refusal of
        // its own and stops because of another.
        exportFailed(prefix + (columns.empty()     ? QStringLiteral(": the model defines no history of that kind")
                               : refusal.isEmpty() ? QStringLiteral(": the model holds no history records")
                                                   : refusal));
        return;
    }
    if (writesFiles()) {
        QSaveFile file(fileName);
        // QSaveFile writes to a temporary file and replaces the target on commit, so an earlier
        // export survives a failed attempt. The Text flag gives the platform's line endings.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            // A failed open does not return, because the other ranks are waiting in the barrier at
            // the end of the method.
            warning(prefix + QStringLiteral(". Failed to open file %1. Error %2").arg(fileName, file.errorString()));
            exportFailed(QStringLiteral("Failed to open file %1. Error %2").arg(fileName, file.errorString()));
        } else {
            QTextStream out(&file);
            writeHistoryColumns(out, *records, width, labels, columns, kinds, field);
            if (finish(out, file))
                exportWritten();
            else {
                warning(prefix + QStringLiteral(". ") + writeFailure(file));
                exportFailed(writeFailure(file));
            }
        }
    } else {
        // Ranks that do not write touch no file and report success straight away, without knowing
        // how the write on rank 0 went.
        exportWritten();
    }
    barrier(lattice_->MPIDomain());
}

void Kernel::exportDispHistory(const char* title, const char* fileName) {
    const QString name = QString::fromUtf8(fileName ? fileName : "");
    const QString prefix = QString::fromUtf8(title ? title : "");
    const ModelData* data = modelData_;
    // An empty name or absent model data ends the call silently, before any exchange between
    // ranks.
    if (name.isEmpty() || !data) return;
    const IGlobal* model = getGlobal();
    if (!model) {
        warning(prefix + QLatin1Char('.') + QLatin1String(noModel));
        return;
    }
    QStringList labels;
    std::vector<int> columns;
    std::vector<int> kinds;
    const bool field = data->useFieldUnits;
    for (size_t j = 0; j < data->histories.size(); ++j) {
        const History& h = data->histories[j];
        // All three displacement directions go into one table, in definition order. This is why
        // kinds keeps the type of each column, where the cluster export repeats a single one.
        if (h.type != History::XDisplacement && h.type != History::YDisplacement && h.type != History::ZDisplacement)
            continue;
        labels << QStringLiteral("Displacement for ") + h.label(data, h.location, false) +
                      (field ? QStringLiteral(" (in)") : QStringLiteral(" (m)"));
        columns.push_back(static_cast<int>(j) + 1);
        kinds.push_back(h.type);
    }
    IHistoryContainer* records = historiesOf(model);
    const int width = static_cast<int>(data->histories.size()) + 1;
    QString refusal;
    // Here the refusal brings its own full stop, since it follows the bare title and not an
    // "Unable to export" prefix.
    if (columns.empty())
        refusal = QStringLiteral(". Unable to export displacement history. You must add a displacement history "
                                 "record (tab 'History)'.\n");
    else if (records && records->numRecords() != 0 && records->numPerRecord() != width)
        refusal = definitionsChanged(width - 1, records->numPerRecord());
    // Missing records stop the export without a message, as refusal is filled only for missing or
    // changed definitions.
    if (stopsEverywhere(lattice_->MPIDomain(), !refusal.isEmpty() || !records || records->numRecords() == 0)) {
        if (!refusal.isEmpty()) warning(prefix + refusal);
        return;
    }
    if (writesFiles()) {
        QSaveFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            warning(QStringLiteral("Export Displacement History Error: Failed to open file %1. Error %2")
                        .arg(name, file.errorString()));
        } else {
            QTextStream out(&file);
            writeHistoryColumns(out, *records, width, labels, columns, kinds, field);
            // Only a failure is reported here; a successful displacement export ends without a
            // message.
            if (!finish(out, file)) warning(QStringLiteral("Export Displacement History Error: ") + writeFailure(file));
        }
    }
    barrier(lattice_->MPIDomain());
}

} // namespace morvellattice
