// The microseismicity export (one row per slip event, then one per tension
// event, in the lattice's event order) and the cluster export (the flow
// nodes of every borehole, then the lattice's cluster table). Both read the
// model through its read interfaces, write in the model's unit system
// (the interfaces convert) and go through QSaveFile: a failed write leaves
// the earlier file as it was. A run spread over several processes holds
// each process's events and clusters apart, and neither export gathers
// them yet: all processes refuse it together.

#include "exports/AcousticEmissionExport.h"

#include "exports/ExportFile.h"
#include "exports/LayerLabels.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/IMPIDomain.h"
#include "cycle/LatticeInterface.h"
#include "events/AESlipJoint.h"
#include "events/AETensionEvent.h"
#include "fluid/Clust.h"
#include "fluid/IFBoreholeContainer.h"
#include "fluid/IFluidBHNode.h"
#include "fluid/IFluidBorehole.h"
#include "model/ModelData.h"

#include <QSaveFile>
#include <QTextStream>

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

} // namespace

void AcousticEmissionExport::writeEvents(const char* fileName, bool globalCoordinates, bool* cancel) const {
    const QString title = QStringLiteral("Export Microseismicity data");
    QSaveFile file(QString::fromUtf8(fileName ? fileName : ""));
    session_.begun(file.fileName());
    if (refusedInSplitRun(session_, title, "microseismicity")) return;
    QString message;
    if (!session_.check(title, &file, message)) return;
    const IGlobal* model = session_.model();
    const ILattice* lattice = const_cast<IGlobal*>(model)->getLattice();
    if (!model->isModelReady()) {
        // the earlier file stays: nothing of this model can be read now
        file.cancelWriting();
        session_.failed(QStringLiteral("the model is being rebuilt: '%1' was not written").arg(file.fileName()));
        return;
    }
    const bool field = session_.fieldUnits();
    QTextStream out(&file);
    out << "X, Y, Z, Layer, Time, Type, Moment, Energy, Magnitude, Labels\n";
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
    QString layer;
    for (int i = 0; i < slips && stopped.isEmpty(); ++i) {
        if (!goOn(i, i)) break;
        const IAE* e = lattice->slipEvent(i);
        if (!e) continue;
        writeFixed3(out, place(*e, layer));
        out << ',' << layer << ',' << e->time() << ",Split Joint," << e->getMoment() << ',' << e->getValue() << ','
            << e->magnitude() << ',' << csvQuoted(e->getDescription()) << '\n';
    }
    if (stopped.isEmpty()) session_.status(QStringLiteral("Exporting broken spring events"), slips);
    for (int j = 0; j < tensions && stopped.isEmpty(); ++j) {
        if (!goOn(j, slips + j)) break;
        const IAE* e = lattice->tensionEvent(j);
        if (!e) continue;
        const DVect3 p = place(*e, layer);
        out << p.x() << ',' << p.y() << ',' << p.z() << ',' << layer << ',' << e->time() << ",Broken spring,"
            << e->getMoment() << ',' << e->getValue() << ',' << e->magnitude() << '\n';
    }
    if (stopped.isEmpty()) out << '\n';
    // what was written before a stop is kept, as the one asking for it stopped it
    QString error;
    if (!commitExport(out, file, error)) {
        session_.warning(title + QStringLiteral(". ") + error);
        session_.failed(error);
        return;
    }
    if (!stopped.isEmpty()) {
        session_.failed(stopped);
        return;
    }
    session_.written();
    session_.status(
        QStringLiteral("Finished exporting microseismicity events. %1 records exported.").arg(slips + tensions),
        slips + tensions);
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
