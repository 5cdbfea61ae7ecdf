// The history exports of the kernel: the full table, the cluster tables of
// one kind and the displacement table. Only rank 0 writes; every rank takes
// the same early returns (the model description and the record count are
// the same on all) and meets the others in the closing barrier.

#include "exports/HistoryExport.h"

#include "exports/HistoryTable.h"
#include "exports/RankGather.h"

#include "core/IGlobal.h"
#include "core/IMPIDomain.h"
#include "core/MpiReduce.h"
#include "cycle/LatticeInterface.h"
#include "history/IHistoryContainer.h"
#include "model/History.h"
#include "model/ModelData.h"

#include <QSaveFile>
#include <QTextStream>

#include <mpi.h>

namespace morvellattice {

namespace {

// Opens with its own period because it is appended straight to the title; noModel below opens with
// a blank only, and writeDisplacements puts the period in itself.
const char* const noDefinitions =
    ". There are no history records available.\nDid you added history records(History Page)?";
const char* const noModel =
    " There are no history records available.\nDid you added history records(History Page)?\nDid you run a simulation?";

// The exports only read the model; the container's read cursor is the one
// thing a read moves.
IHistoryContainer* historiesOf(const IGlobal* model) {
    return model ? const_cast<IGlobal*>(model)->getHistories() : nullptr;
}

// MPI_Barrier may not be called before MPI is initialised, hence the test first; a run without an
// initialised domain passes straight through.
void barrier(const morvelxd::IMPIDomain* domain) {
    int up = 0;
    mpiCheck(MPI_Initialized(&up), "MPI_Initialized");
    if (domain && domain->isInitialized() && up) mpiCheck(MPI_Barrier(MPI_COMM_WORLD), "MPI_Barrier");
}

// True on every rank when any rank stops: an early return of one rank
// would leave the others waiting in the closing barrier.
bool stopsEverywhere(const morvelxd::IMPIDomain* domain, bool mine) { return RankGather(domain).anyRank(mine); }

// Flushes and commits; false (the file left as it was) when a write failed.
bool finish(QTextStream& out, QSaveFile& file) {
    // The text stream buffers, so a failed write may show only once the buffer has gone to the
    // file; both error states are therefore read after the flush.
    out.flush();
    if (out.status() != QTextStream::Ok || file.error() != QFileDevice::NoError) {
        // After cancelWriting the commit discards the temporary file instead of renaming it over
        // the target.
        file.cancelWriting();
        file.commit();
        return false;
    }
    // The rename can fail as well, so its result counts as part of the write.
    return file.commit();
}

QString writeFailure(const QSaveFile& file) {
    return QStringLiteral("Failed to write file %1. Error %2").arg(file.fileName(), file.errorString());
}

// recorded is the width of a record, which has one column more than there are histories: 5
// definitions against records of width 8 read "5 histories defined, 7 recorded".
QString definitionsChanged(int defined, int recorded) {
    return QStringLiteral(". The history definitions changed after the run: %1 histories defined, %2 "
                          "recorded. Nothing was exported.")
        .arg(defined)
        .arg(recorded - 1);
}

// The columns of the histories take accepts, in definition order: their
// labels, record columns (definition index + 1) and kinds.
struct HistoryColumns {
    // The three lists run in parallel: entry n of each belongs to the same history, so they must
    // grow together.
    QStringList labels;
    std::vector<int> columns;
    std::vector<int> kinds;
};

// Walks the definitions once and keeps those take accepts. With four histories of which the second
// and fourth are accepted, the columns are 2 and 4; column 0 of a record belongs to no definition
// and is never picked.
template <typename Take, typename Label>
HistoryColumns pickColumns(const ModelData& data, const Take& take, const Label& label) {
    HistoryColumns picked;
    for (size_t j = 0; j < data.histories.size(); ++j) {
        const History& h = data.histories[j];
        if (!take(h)) continue;
        picked.labels << label(h);
        picked.columns.push_back(static_cast<int>(j) + 1);
        picked.kinds.push_back(h.type);
    }
    return picked;
}

// Why the picked columns are not written: none picked (none), or records
// of another width than width; empty when they are.
QString columnRefusal(const HistoryColumns& picked, const QString& none, const IHistoryContainer* records, int width) {
    // Having nothing picked outranks a wrong width. Null or empty records have no width to compare
    // and give an empty text, so the callers test for them separately.
    if (picked.columns.empty()) return none;
    if (records && records->numRecords() != 0 && records->numPerRecord() != width)
        return definitionsChanged(width - 1, records->numPerRecord());
    return QString();
}

} // namespace

// Runs in three stages: the ranks agree whether to go on, the writing rank fills the file while
// keepGoing watches for a stop, and then the ranks agree whether the write failed. A return added
// between the two agreements on one rank only would leave the others waiting.
void HistoryExport::writeTable(const char* title, const char* fileName, const double& startTime, bool globalCoordinates,
                               bool* cancel) const {
    const QString prefix = QString::fromUtf8(title ? title : "");
    QSaveFile file(QString::fromUtf8(fileName ? fileName : ""));
    session_.begun(file.fileName());
    QString message;
    if (!session_.checkShown(QStringLiteral("Export history data"), &file, message)) return;
    const IGlobal* model = session_.model();
    IHistoryContainer* records = historiesOf(model);
    const ModelData* data = session_.data();
    const int definitions = data ? static_cast<int>(data->histories.size()) : 0;
    const bool ready = model->isModelReady();
    QString refusal; // a model that is not ready stops without a message
    // The order of the tests matters: the later branches use records without a check, relying on
    // this one having ruled out null.
    if (ready && (!records || !data || data->histories.empty()))
        refusal = QLatin1String(noDefinitions);
    else if (ready && records->numRecords() == 0)
        refusal = QStringLiteral(". There are no history records available.\nDid you run a simulation?");
    else if (ready && records->numPerRecord() != definitions + 1)
        refusal = definitionsChanged(definitions, records->numPerRecord());
    // Called by a rank whether or not it has a refusal, since the answer needs them all. A rank
    // without one of its own returns silently when another stops. Past this block records and data
    // are not null and the record width matches the definitions.
    if (stopsEverywhere(session_.domain(), !ready || !refusal.isEmpty())) {
        if (!refusal.isEmpty()) {
            session_.warning(prefix + refusal);
            session_.failed(prefix + refusal);
        }
        return;
    }
    const int count = records->numRecords();
    session_.status(QStringLiteral("Start exporting history records..."), 0);
    session_.resetProgress(count);

    const morvelxd::IMPIDomain* domain = session_.domain();
    bool written = true;
    // Kept apart from written because a stopped table is not a failed one: a stop clears written
    // alone and leaves no failure text.
    bool writeFailed = false;
    if (session_.writesFiles()) {
        const bool field = data->useFieldUnits;
        QStringList labels;
        std::vector<int> kinds;
        for (const History& h : data->histories) {
            // Works on a copy, as the label needs the converted point while the definition in the
            // model has to keep its own.
            DVect3 point = h.location;
            model->toModelCoordinates(point, data, globalCoordinates);
            labels << h.label(data, point, globalCoordinates) + historyColumnSuffix(h.type, field);
            // No history is skipped here, so labels and kinds stay in definition order and match
            // the record columns 1 to n that the width check has confirmed.
            kinds.push_back(h.type);
        }
        bool stopped = false;
        // Asked by the table writer whether to continue; false ends the table. The cancel flag and
        // the model's readiness are tested on each call that gets that far, the progress only at i
        // = 0, 10000, 20000 and so on.
        auto keepGoing = [&](int i) {
            if (cancel && *cancel) return false;
            if (i % 10000 == 0 && !session_.progressPoint(i, cancel)) {
                stopped = true;
                return false;
            }
            if (!model->isModelReady()) {
                session_.status(QStringLiteral("Canceling operation. Kernel is not accessible at this time!"), 0);
                // Passes the stop on to the caller; with a null cancel, stopped alone keeps the
                // table from being reported as written.
                if (cancel) *cancel = true;
                stopped = true;
                return false;
            }
            return true;
        };
        // Declared after file so that it is destroyed first; the stream uses the file as its
        // device until then.
        QTextStream out(&file);
        writeHistoryTable(out, *records, labels, kinds, field, startTime, keepGoing);
        written = finish(out, file);
        writeFailed = !written;
        if (!written) session_.warning(prefix + QStringLiteral(". ") + writeFailure(file));
        if (!written) session_.failed(writeFailure(file));
        // Must follow the failure messages above, which take a false written to mean that finish
        // failed.
        if (stopped) written = false;
    }
    // The writer's failure is every rank's: the others keep "not written".
    if (stopsEverywhere(domain, writeFailed)) written = false;
    // keepGoing leaves on a set cancel flag without setting stopped, so the flag has to be tested
    // here too; this also catches a cancel that came after the last call.
    if (written && !(cancel && *cancel)) session_.written();
    if (written && !(cancel && *cancel))
        session_.status(QStringLiteral("Finished exporting history records. %1 records exported.").arg(count), count);
}

void HistoryExport::writeKind(const QString& fileName, const QString& kindName, int kind) const {
    const QString prefix = QStringLiteral("Unable to export ") + kindName;
    session_.begun(fileName);
    // This return and the one for a missing model come before the first agreement between ranks,
    // so they rely on the ranks being called with the same kind and holding the same model.
    if (kind != History::ClusterPressure && kind != History::FractureArea && kind != History::ClusterFlowRate &&
        kind != History::ClusterPressureDrop) {
        session_.warning(prefix + QStringLiteral(". History type not supported!"));
        return;
    }
    const IGlobal* model = session_.model();
    const ModelData* data = session_.data();
    if (!model || !data) {
        session_.warning(prefix + QLatin1String(noModel) + QLatin1Char('\n'));
        return;
    }
    const bool field = data->useFieldUnits;
    const HistoryColumns picked = pickColumns(
        *data, [&](const History& h) { return h.type == kind; },
        [&](const History& h) {
            return h.label(data, DVect3(0.0, 0.0, 0.0), false) + historyColumnSuffix(kind, field);
        });
    IHistoryContainer* records = historiesOf(model);
    // The width of a whole record, not of the picked columns: with 6 histories of which 2 are
    // picked it is 7.
    const int width = static_cast<int>(data->histories.size()) + 1;
    const QString refusal = columnRefusal(
        picked, QStringLiteral("You must add a %1 record (tab 'History)'.\n").arg(kindName), records, width);
    // Null or empty records stop the export without a refusal text, so no warning is shown for
    // them, but the outcome recorded below still names a reason.
    if (stopsEverywhere(session_.domain(), !refusal.isEmpty() || !records || records->numRecords() == 0)) {
        if (!refusal.isEmpty()) session_.warning(prefix + refusal);
        session_.failed(prefix + (picked.columns.empty() ? QStringLiteral(": the model defines no history of that kind")
                                  : refusal.isEmpty()    ? QStringLiteral(": the model holds no history records")
                                                         : refusal));
        return;
    }
    // Stays true on ranks that do not write, so the agreement at the end turns on the writing rank
    // alone.
    bool written = true;
    if (session_.writesFiles()) {
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            session_.warning(prefix +
                             QStringLiteral(". Failed to open file %1. Error %2").arg(fileName, file.errorString()));
            session_.failed(QStringLiteral("Failed to open file %1. Error %2").arg(fileName, file.errorString()));
            // There is no return here: the other ranks are already heading for the agreement
            // below, and this rank must take part in it.
            written = false;
        } else {
            QTextStream out(&file);
            writeHistoryColumns(out, *records, width, picked.labels, picked.columns, picked.kinds, field);
            written = finish(out, file);
            if (!written) {
                session_.warning(prefix + QStringLiteral(". ") + writeFailure(file));
                session_.failed(writeFailure(file));
            }
        }
    }
    // The writer's failure is every rank's: the others keep "not written".
    if (!stopsEverywhere(session_.domain(), !written)) session_.written();
}

// Unlike the other two exports this one records no outcome in the session: trouble shows only as a
// warning, and an empty file name or a missing model description returns without one.
void HistoryExport::writeDisplacements(const char* title, const char* fileName) const {
    const QString name = QString::fromUtf8(fileName ? fileName : "");
    const QString prefix = QString::fromUtf8(title ? title : "");
    const ModelData* data = session_.data();
    if (name.isEmpty() || !data) return;
    const IGlobal* model = session_.model();
    if (!model) {
        session_.warning(prefix + QLatin1Char('.') + QLatin1String(noModel));
        return;
    }
    const bool field = data->useFieldUnits;
    const HistoryColumns picked = pickColumns(
        *data,
        [](const History& h) {
            // The three directions share one table, their columns in definition order rather than
            // grouped by axis.
            return h.type == History::XDisplacement || h.type == History::YDisplacement ||
                   h.type == History::ZDisplacement;
        },
        [&](const History& h) {
            // The unit is spelled out here instead of coming from historyColumnSuffix, so a change
            // of displacement units has to be made in this place as well.
            return QStringLiteral("Displacement for ") + h.label(data, h.location, false) +
                   (field ? QStringLiteral(" (in)") : QStringLiteral(" (m)"));
        });
    IHistoryContainer* records = historiesOf(model);
    const int width = static_cast<int>(data->histories.size()) + 1;
    const QString refusal = columnRefusal(picked,
                                          QStringLiteral(". Unable to export displacement history. You must add a "
                                                         "displacement history record (tab 'History)'.\n"),
                                          records, width);
    // When records are null or empty the refusal is empty, and the export ends without a message.
    if (stopsEverywhere(session_.domain(), !refusal.isEmpty() || !records || records->numRecords() == 0)) {
        if (!refusal.isEmpty()) session_.warning(prefix + refusal);
        return;
    }
    if (session_.writesFiles()) {
        QSaveFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            // Falls through to the barrier after a failed open; returning here would leave the
            // other ranks waiting in it.
            session_.warning(QStringLiteral("Export Displacement History Error: Failed to open file %1. Error %2")
                                 .arg(name, file.errorString()));
        } else {
            QTextStream out(&file);
            writeHistoryColumns(out, *records, width, picked.labels, picked.columns, picked.kinds, field);
            if (!finish(out, file))
                session_.warning(QStringLiteral("Export Displacement History Error: ") + writeFailure(file));
        }
    }
    // Holds the ranks that do not write until the file is finished or has failed; a failure itself
    // is not passed on to them.
    barrier(session_.domain());
}

} // namespace morvellattice
