// The microseismicity export (one row per slip event, then one per tension
// event, in the lattice's event order) and the cluster export (the flow
// nodes of every borehole, then the lattice's cluster table). Both read the
// model through its read interfaces, write in the model's unit system
// (the interfaces convert) and go through QSaveFile: a failed write leaves
// the earlier file as it was. In a run spread over several processes each
// process sends the event rows of the events whose centre lies in its box
// and rank 0 writes them, each kind in the order one process holds its
// events; the cluster
// export is refused there by all processes together, as each holds only
// its own clusters.

#include "exports/AcousticEmissionExport.h"

#include "exports/ExportFile.h"
#include "exports/LayerLabels.h"
#include "exports/PooledLines.h"
#include "exports/RankGather.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/IMPIDomain.h"
#include "cycle/LatticeInterface.h"
#include "events/AE.h"
#include "events/AESlipJoint.h"
#include "events/AETensionEvent.h"
#include "fluid/Clust.h"
#include "fluid/IFBoreholeContainer.h"
#include "fluid/IFluidBHNode.h"
#include "fluid/IFluidBorehole.h"
#include "model/ModelData.h"

#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace morvellattice {

namespace {

// True, warned under title and kept as the outcome, in a split run, whose
// processes hold their own events and clusters; every process answers the
// same (the domain is the model's). what names the export in the outcome.
bool refusedInSplitRun(const ExportSession& session, const QString& title, const char* what) {
    const morvelxd::IMPIDomain* domain = session.domain();
    if (!domain || !domain->isInitialized()) return false;
    const QLatin1String refusal("is not available in a run spread over several processes");
    session.warning(title + QStringLiteral(". The export ") + refusal);
    session.failed(QStringLiteral("the %1 export ").arg(QLatin1String(what)) + refusal);
    return true;
}

// x, y, z in fixed notation with three decimals.
void writeFixed3(QTextStream& out, const DVect3& p) {
    out << QString::number(p.x(), 'f', 3) << ',' << QString::number(p.y(), 'f', 3) << ','
        << QString::number(p.z(), 'f', 3);
}

const char* const header = "X, Y, Z, Layer, Time, Type, Moment, Energy, Magnitude, Labels\n";

// The gathered rows of one event kind in the order one process holds its
// events (AE::HeldOrder, the first 32 bytes of each row's text, which are
// not written), where that ties by the event's id (the row's second key);
// no row is dropped: each event came from its one owner. The number of
// rows, or -1 for a block cut short.
int64_t writeInHeldOrder(QTextStream& out, const QByteArray& block) {
    constexpr int keyBytes = int(sizeof(AE::HeldOrder::v));
    struct Row {
        AE::HeldOrder order;
        int64_t id;
        QByteArray text;
    };
    std::vector<Row> rows;
    bool whole = RankGather::readRows(block, [&](int64_t, int64_t id, const QByteArray& text) {
        if (text.size() < keyBytes) return;
        Row r{AE::HeldOrder{}, id, text.mid(keyBytes)};
        std::memcpy(r.order.v, text.constData(), keyBytes);
        rows.push_back(std::move(r));
    });
    if (!whole) return -1;
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.order < b.order || (!(b.order < a.order) && a.id < b.id);
    });
    for (const Row& r : rows)
        out << QString::fromUtf8(r.text);
    return static_cast<int64_t>(rows.size());
}

} // namespace

void AcousticEmissionExport::writeEvents(const char* fileName, bool globalCoordinates, bool* cancel) const {
    const QString title = QStringLiteral("Export Microseismicity data");
    QSaveFile file(QString::fromUtf8(fileName ? fileName : ""));
    session_.begun(file.fileName());
    const RankGather ranks(session_.domain());
    QString message;
    if (!session_.check(title, &file, message)) return;
    const IGlobal* model = session_.model();
    const ILattice* lattice = const_cast<IGlobal*>(model)->getLattice();
    if (ranks.anyRank(!model->isModelReady())) {
        // the earlier file stays: nothing of this model can be read now
        file.cancelWriting();
        session_.failed(QStringLiteral("the model is being rebuilt: '%1' was not written").arg(file.fileName()));
        return;
    }
    const bool field = session_.fieldUnits();
    const int slips = lattice->slipEventCount();
    const int tensions = lattice->tensionEventCount();
    session_.status(QStringLiteral("Start exporting microseismicity events..."), 0);
    session_.resetProgress(slips + tensions);
    session_.status(QStringLiteral("Exporting slip joint events"), 0);

    // Before event i (counted over both lists): events processed every
    // 10000, the cancel flag read there and the model's readiness each time.
    QString stopped;
    auto goOn = [&](int i, int progress) {
        if (i % 10000 == 0 && !session_.progressPoint(progress, cancel)) {
            stopped = QStringLiteral("the export was cancelled");
            return false;
        }
        if (!model->isModelReady()) {
            session_.status(QStringLiteral("Canceling operation. Kernel is not accessible at this time!"), 0);
            stopped = QStringLiteral("the model was taken away while the export ran");
            return false;
        }
        return true;
    };
    // The layer is looked up where the event is in the model frame; the
    // row gives the event in the frame asked for.
    auto place = [&](const IAE& e, QString& layer) {
        DVect3 p = e.getPosition(field);
        layer = LayerLabels(session_.data()).of(p, true);
        model->toModelCoordinates(p, session_.data(), globalCoordinates);
        return p;
    };
    auto slipRow = [&](const IAE& e, QTextStream& row) {
        QString layer;
        writeFixed3(row, place(e, layer));
        row << ',' << layer << ',' << e.time() << ",Split Joint," << e.getMoment() << ',' << e.getValue() << ','
            << e.magnitude() << ',' << csvQuoted(e.getDescription()) << '\n';
    };
    auto tensionRow = [&](const IAE& e, QTextStream& row) {
        QString layer;
        const DVect3 p = place(e, layer);
        // A tension event has no moment, and a magnitude only from a value
        // (V > 0): the fields are left empty rather than given 0 and -10.
        row << p.x() << ',' << p.y() << ',' << p.z() << ',' << layer << ',' << e.time() << ",Broken spring,,"
            << e.getValue() << ',';
        if (e.getValue() > 0.0) row << e.magnitude();
        row << '\n';
    };

    QTextStream out(&file);
    int64_t written = slips + tensions;
    if (!ranks.split()) {
        // The events are taken here and their rows formatted on the pool,
        // written in order before each progress point (events there may
        // rebuild the model) and at the end of each kind.
        std::vector<const IAE*> taken;
        const auto flush = [&](bool slip) {
            writePooledLines(out, taken.size(), [&](QTextStream& row, size_t k) {
                if (slip)
                    slipRow(*taken[k], row);
                else
                    tensionRow(*taken[k], row);
            });
            taken.clear();
        };
        out << header;
        for (int i = 0; i < slips && stopped.isEmpty(); ++i) {
            if (i % 10000 == 0) flush(true);
            if (!goOn(i, i)) break;
            if (const IAE* e = lattice->slipEvent(i)) taken.push_back(e);
        }
        flush(true);
        if (stopped.isEmpty()) session_.status(QStringLiteral("Exporting broken spring events"), slips);
        for (int j = 0; j < tensions && stopped.isEmpty(); ++j) {
            if (j % 10000 == 0) flush(false);
            if (!goOn(j, slips + j)) break;
            if (const IAE* e = lattice->tensionEvent(j)) taken.push_back(e);
        }
        flush(false);
        if (stopped.isEmpty()) out << '\n';
    } else {
        // Every process sends the rows of the slip events whose centre it
        // owns (one on a cut is held on both sides) and of every tension
        // event it holds (each is held by one process, whose box its centre
        // may have left by merging); rank 0 writes the slip rows, then the
        // tension rows, each in the order one process holds them.
        QByteArray slipBlock, tensionBlock;
        auto send = [&](const IAE& e, QByteArray& block, bool slip) {
            if (slip && !ranks.ownsPoint(e.getPosition(false))) return;
            QString text;
            QTextStream row(&text);
            if (slip)
                slipRow(e, row);
            else
                tensionRow(e, row);
            row.flush();
            // where one process holds the event, before the text
            AE::HeldOrder order;
            if (const morvelxd::IMPIDomain* domain = session_.domain()) {
                if (const auto* tension = dynamic_cast<const AETensionEvent*>(&e))
                    order = tension->heldOrder(*domain);
                else if (const auto* slipping = dynamic_cast<const AESlipJoint*>(&e))
                    order = slipping->heldOrder(*domain);
            }
            QByteArray bytes = text.toUtf8();
            bytes.prepend(reinterpret_cast<const char*>(order.v), int(sizeof order.v));
            const auto* known = dynamic_cast<const AE*>(&e);
            RankGather::appendRow(block, 0, known ? known->id_ : -1, bytes);
        };
        for (int i = 0; i < slips && stopped.isEmpty(); ++i) {
            if (!goOn(i, i)) break;
            if (const IAE* e = lattice->slipEvent(i)) send(*e, slipBlock, true);
        }
        if (stopped.isEmpty()) session_.status(QStringLiteral("Exporting broken spring events"), slips);
        for (int j = 0; j < tensions && stopped.isEmpty(); ++j) {
            if (!goOn(j, slips + j)) break;
            if (const IAE* e = lattice->tensionEvent(j)) send(*e, tensionBlock, false);
        }
        // a stop on one process stops the export on all: the earlier file stays
        if (ranks.anyRank(!stopped.isEmpty())) {
            file.cancelWriting();
            session_.failed(stopped.isEmpty() ? QStringLiteral("the export stopped on another process") : stopped);
            return;
        }
        const QByteArray slipRows = ranks.toRankZero(slipBlock);
        const QByteArray tensionRows = ranks.toRankZero(tensionBlock);
        if (ranks.writer()) {
            out << header;
            // either block cut short fails the whole file
            const int64_t slipCount = writeInHeldOrder(out, slipRows);
            const int64_t tensionCount = slipCount < 0 ? -1 : writeInHeldOrder(out, tensionRows);
            written = tensionCount < 0 ? -1 : slipCount + tensionCount;
            if (written >= 0) out << '\n';
        }
        written = ranks.fromRankZero(written);
        if (written < 0) {
            file.cancelWriting();
            const QString why = QStringLiteral("the events gathered from the processes were cut short");
            if (ranks.writer()) session_.warning(title + QStringLiteral(". ") + why);
            session_.failed(why);
            return;
        }
    }
    // what was written before a stop is kept, as the one asking for it stopped it
    QString error;
    const bool committed = !ranks.writer() || commitExport(out, file, error);
    if (ranks.anyRank(!committed)) {
        if (ranks.writer()) session_.warning(title + QStringLiteral(". ") + error);
        session_.failed(ranks.writer() ? error : QStringLiteral("the file was not written on the first process"));
        return;
    }
    if (!stopped.isEmpty()) {
        session_.failed(stopped);
        return;
    }
    session_.written();
    session_.status(QStringLiteral("Finished exporting microseismicity events. %1 records exported.").arg(written),
                    static_cast<int>(written));
}

void AcousticEmissionExport::writeClusters(const char* fileName) const {
    const QString title = QStringLiteral("Export clusters");
    QSaveFile file(QString::fromUtf8(fileName ? fileName : ""));
    session_.begun(file.fileName());
    if (refusedInSplitRun(session_, title, "cluster")) return;
    QString message;
    if (!session_.check(title, &file, message)) return;
    IGlobal* model = const_cast<IGlobal*>(session_.model());
    const ILattice* lattice = model->getLattice();
    const bool field = session_.fieldUnits();
    QTextStream out(&file);
    if (const IFBoreholeContainer* wells = model->getBoreholes()) {
        out << "Borehole logic:\n";
        out << (field
                    ? "Borehole, x(ft), y(ft), z(ft), Pressure(psi), Injection Rate(bbl/min), Proppant Concentration\n"
                    : "Borehole, x(m), y(m), z(m), Pressure(Pa), Injection Rate(m3/s), Proppant Concentration\n");
        const int count = wells->getNumberBoreholes();
        for (int b = 0; b < count; ++b) {
            // the head node feeds no cluster: the rows start with the node after it
            out << b + 1;
            const IFluidBHNode* head = wells->getBorehole(b)->getFirstNode();
            for (const IFluidBHNode* n = head ? head->getNext() : nullptr; n; n = n->getNext()) {
                const DVect3 p = n->getPosition(field);
                out << ", " << p.x() << ", " << p.y() << ", " << p.z() << ", " << n->getPressure(field) << ", "
                    << n->getFlowRate(field) << ", " << n->getProppantConcentration() << '\n';
            }
            out << '\n';
        }
    }
    out << "Lattice clusters:\n";
    const std::vector<Clust*>& clusters = lattice->clusters();
    bool header = false;
    for (const Clust* c : clusters) {
        if (!c) continue;
        if (!header) c->writeCsvHeader(field, out);
        header = true;
        c->writeCsvRow(field, out);
        out << '\n';
    }
    QString error;
    if (!commitExport(out, file, error)) {
        session_.warning(title + QStringLiteral(". ") + error);
        session_.failed(error);
        return;
    }
    session_.written();
}

} // namespace morvellattice
