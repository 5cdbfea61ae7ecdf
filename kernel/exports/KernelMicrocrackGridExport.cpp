// The microcrack export on an export grid: for every cell, the fracture
// data of the zone of the model's zone grid that holds the cell's centroid
// (porosity, permeability tensor and, in the i, j, k layout, pressure,
// saturation, joint involvement and crack count).
//
// The zone data are held in SI (volumes m3, permeability sums m2 x m3), so
// porosity, saturation and permeability divide by the zone volume in m3;
// permeability is shown in mD (1.013249966e15 mD per m2) in field units.
// In a split run each cell is computed by the rank whose box holds its
// centroid and rank 0 writes the rows of all ranks by cell position.

#include "core/Kernel.h"

#include "exports/ExportFile.h"
#include "exports/RankGather.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "cycle/LatticeInterface.h"
#include "model/ModelData.h"
#include "zones/IGrid.h"
#include "zones/IZoneData.h"
#include "zones/IZoneExport.h"

#include "gorsk/Exception.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QTextStream>

#include <map>

namespace morvellattice {

namespace {

constexpr double footToMetre = 0.3048;
constexpr double darcyFactor = 1.013249966e15; // mD per m2
const char* const canceledText = "THE PROCESS WAS CANCELED BY USER!";

// The names must stay in the order in which the rows are written further down. The centroid layout
// puts porosity after the permeabilities, the i, j, k layout puts it before them.
QString header(bool ijk, bool field) {
    const char* const centroidField[] = {"X", "Y", "Z", "k XX(mD)", "k YY(mD)", "k ZZ(mD)", "Porosity"};
    const char* const centroidSI[] = {"X", "Y", "Z", "k XX(m2)", "k YY(m2)", "k ZZ(m2)", "Porosity"};
    const char* const ijkField[] = {"i",
                                    "j",
                                    "k",
                                    "Porosity",
                                    "k XX(mD)",
                                    "k XY(mD)",
                                    "k XZ(mD)",
                                    "k YX(mD)",
                                    "k YY(mD)",
                                    "k YZ(mD)",
                                    "k ZX(mD)",
                                    "k ZY(mD)",
                                    "k ZZ(mD)",
                                    "Pressure(psi)",
                                    "Saturation",
                                    "Fault",
                                    "Fracture Type",
                                    "Micro Crack Counter"};
    const char* const ijkSI[] = {
        "i",          "j",        "k",          "Porosity",           "k XX(m2)", "k XY(m2)", "k XZ(m2)",
        "k YX(m2)",   "k YY(m2)", "k YZ(m2)",   "k ZX(m2)",           "k ZY(m2)", "k ZZ(m2)", "Pressure(Pa)",
        "Saturation", "Fault",    "Joint List", "Micro Crack Counter"};
    const char* const* names = ijk ? (field ? ijkField : ijkSI) : (field ? centroidField : centroidSI);
    // The pointer chosen above no longer knows the length of its array, so these counts must be
    // changed together with the name lists: 18 for i, j, k and 7 for centroids.
    const int count = ijk ? 18 : 7;
    QString line;
    for (int i = 0; i < count; ++i) {
        if (i > 0) line += QLatin1Char(',');
        line += csvQuoted(QLatin1String(names[i]));
    }
    return line;
}

} // namespace

void Kernel::exportMicrocracksCSVGrid(const QString& fileName, const ExportGridCells& cells, bool includeNatural,
                                      const double& apertureCap, bool subLattice, const double& threshold,
                                      bool includeOpen, bool reserved, bool ijkLayout, bool* cancel,
                                      bool connectedOnly) {
    QSaveFile file(fileName);
    QString message;
    if (!exportCheck(QString(), &file, message)) {
        emit updateStatus(message, 0);
        return;
    }
    const RankGather ranks(lattice_->MPIDomain());

    // Reasons to stop, agreed by every rank before any of them returns.
    enum Stop { Go = 0, Silent, NoSubLattice, NoFluid };
    IGlobal* model = const_cast<IGlobal*>(getGlobal());
    const ILattice* lattice = model ? model->getLattice() : nullptr;
    Stop stop = Go;
    // The tests run in order and the first that fails sets the reason. The third also replaces
    // lattice with the sub-lattice, so the fracture data below are asked for with the lattice that
    // was chosen.
    if (!model || !lattice)
        stop = Silent;
    else if (subLattice && !getSubLatticeGrid())
        stop = Silent;
    else if (subLattice && !(lattice = model->getSubLattice()))
        stop = NoSubLattice;
    else if (!model->getFluidJoints())
        stop = NoFluid;
    // All ranks ask about the reasons in the same order and leave the loop at the same one, which
    // keeps their exchanges matched. If one rank has NoFluid and another Silent, both end up with
    // Silent.
    for (Stop s : {Silent, NoSubLattice, NoFluid})
        if (ranks.anyRank(stop == s)) {
            stop = s;
            break;
        }
    if (stop == NoSubLattice)
        emit updateStatus(QStringLiteral("Unable to find 'Sub-Lattice'.\nMake sure that you have activated "
                                         "Sub-Lattice checkbox on Solution/Mechanical Tab."),
                          0);
    if (stop == NoFluid)
        emit updateStatus(
            QStringLiteral("Unable to find 'Fluid Joint Container'.\nMake sure that you have Fluid Option ON."), 0);
    if (stop != Go) return;

    const bool field = modelData_ && modelData_->useFieldUnits;
    const bool writer = ranks.writer();
    const int total = static_cast<int>(cells.size());
    emit updateStatus(QStringLiteral("Start exporting microcracks..."), 0);
    emit resetProgressBar(total);
    QTextStream out(&file);
    out.setRealNumberNotation(QTextStream::ScientificNotation);
    // The other ranks set up the same stream but put nothing into it.
    if (writer) out << header(ijkLayout, field) << '\n';

    // One row per located cell: written at once in a single process, else
    // collected as (cell position, text) records for rank 0.
    QByteArray block;
    // Each row is built in this string through its own stream, so the scientific notation has to
    // be set on that stream as well as on the file's.
    QString text;
    QTextStream row(&text);
    row.setRealNumberNotation(QTextStream::ScientificNotation);
    int64_t mapped = 0, missed = 0;
    bool stopped = false;
    // An exception must not leave the method from inside the loop: the exchanges after it have to
    // be reached by every rank, or the others would wait for ever.
    try {
        IGrid* grid = subLattice ? model->getSubLatticeZoneGrid() : model->getZoneGrid();
        if (!grid) throw Exception("The model has no zone grid");
        grid->resetZoneData();
        const DCube box(model->extentMin(), model->extentMax());
        const double permeabilityUnit = field ? darcyFactor : 1.0;
        for (int i = 0; i < total; ++i) {
            if (i % 10000 == 0) {
                QCoreApplication::processEvents();
                emit updateStatus(QString(), i);
                // Breaks out and does not return, for the same reason: the exchanges below still
                // have to take place.
                if (cancel && *cancel) {
                    emit updateStatus(QLatin1String(canceledText), 0);
                    stopped = true;
                    break;
                }
            }
            // Cell centroids arrive in feet in field units, while the zone grid is searched in
            // metres: 100 ft becomes 30.48 m.
            const DVect3 point = field ? cells[size_t(i)].first * footToMetre : cells[size_t(i)].first;
            // Cells of other ranks are skipped before either counter moves, so they do not count
            // as missed here.
            if (!ranks.ownsPoint(point)) continue;
            const int32_t index = grid->locateZone(point);
            // A negative index means that no zone holds the centroid; such a cell gets no row at
            // all, unlike a cell whose zone falls below the threshold.
            if (index < 0) {
                ++missed;
                continue;
            }
            // Counts every cell that has a zone, including those written with zeros further down.
            ++mapped;
            // The cast gives null for a zone that does not implement IZoneExport, and the
            // exception then ends the whole export, not just this cell.
            auto* zone = dynamic_cast<IZoneExport*>(grid->zone(index));
            if (!zone) throw Exception("Zone %1 of the zone grid carries no fracture data", int64_t(index));
            const IZoneData* data =
                zone->fractureData(lattice, field, includeNatural, &apertureCap, includeOpen, reserved, connectedOnly);
            const double volume = zone->volume(false);
            const double connectivity = data->fluidFraction() * double(data->crackNumber());
            // The comparison is strict: a fluid fraction of 0.5 with 4 cracks gives 2, which a
            // threshold of 2 hides and one of 1.9 shows. The volume test keeps the divisions below
            // away from zero.
            const bool shown = threshold < connectivity && box.contains(point) && volume > 0.0;
            const IVect3& ijk = cells[size_t(i)].second;

            // The row stream appends to the string, so the previous row has to be dropped first.
            text.clear();
            if (ijkLayout)
                row << ijk.x() << ',' << ijk.y() << ',' << ijk.z();
            else
                row << point.x() << ',' << point.y() << ',' << point.z();
            // A hidden cell keeps its row with the full number of columns. In the i, j, k layout
            // that is three indices, twelve zeros and three quoted texts, matching the 18 names of
            // the header.
            if (!shown) {
                if (ijkLayout)
                    row << ",0,0,0,0,0,0,0,0,0,0,0,0," << csvQuoted(QStringLiteral("NO")) << ','
                        << csvQuoted(QStringLiteral("N/A")) << ',' << csvQuoted(QStringLiteral("N/A"));
                else
                    row << ",0,0,0,0";
            } else {
                const SymTensor& k = data->permeabilitySum();
                // Turns the volume-weighted sum into a mean in the unit shown. A sum of 2e-15 over
                // 4 m3 is 5e-16 m2, or about 0.507 mD in field units.
                const double f = permeabilityUnit / volume;
                const double porosity = data->fractureVolume() / volume;
                // The tensor is symmetric, so nine components are written from six values, with
                // xy, xz and yz each appearing twice.
                if (ijkLayout)
                    row << ',' << porosity << ',' << k.xx() * f << ',' << k.xy() * f << ',' << k.xz() * f << ','
                        << k.xy() * f << ',' << k.yy() * f << ',' << k.yz() * f << ',' << k.xz() * f << ','
                        << k.yz() * f << ',' << k.zz() * f << ',' << data->meanMatrixPressure(field) << ','
                        << data->fluidVolume() / volume << ',' << csvQuoted(data->hasJointSprings()) << ','
                        << csvQuoted(data->jointSetNames()) << ',' << data->modelStateCountSum();
                else
                    row << ',' << k.xx() * f << ',' << k.yy() * f << ',' << k.zz() * f << ',' << porosity;
            }
            row.flush();
            // A single process writes cells in loop order. A split run stores the position i with
            // the text, because rank 0 needs it to restore that order.
            if (!ranks.split())
                out << text << '\n';
            else
                RankGather::appendRow(block, i, 0, text.toUtf8());
        }
    } catch (const Exception&) {
        stopped = true;
    }

    // Once agreed, an exception or cancel on one rank makes all of them report the export as
    // stopped.
    stopped = ranks.anyRank(stopped);
    if (ranks.split()) {
        // Called by every rank, even one whose block is empty, as the gathering needs them all.
        const QByteArray all = ranks.toRankZero(block);
        if (writer) {
            // The map sorts by cell position, so the file lists cells in the same order as a
            // single process would.
            std::map<int64_t, QByteArray> rows; // one row per cell, whichever rank sent it
            RankGather::readRows(all, [&](int64_t cell, int64_t, const QByteArray& bytes) { rows[cell] = bytes; });
            for (const auto& r : rows)
                out << QString::fromUtf8(r.second) << '\n';
            // The local counters of rank 0 cover only its own cells and are replaced by totals for
            // the run: 97 rows for 100 cells means 3 missed.
            mapped = static_cast<int64_t>(rows.size());
            missed = stopped ? 0 : total - mapped;
        }
    }

    bool written = true;
    // Filled in beforehand because ranks that never call commitExport report this text too when
    // the write fails.
    QString failure = QStringLiteral("Failed to write file %1").arg(fileName);
    if (writer) written = commitExport(out, file, failure);
    // Rank 0 passes on its result as 1 or 0, so all ranks take the same branch below.
    written = ranks.fromRankZero(written ? 1 : 0) != 0;
    ranks.barrier();
    // A failed write is reported ahead of a stop, so only one of the two messages appears.
    if (!written) {
        emit updateStatus(failure, 0);
        return;
    }
    if (stopped) {
        emit updateStatus(QStringLiteral("Error processing sub-lattice microcrack export"), 0);
        return;
    }
    if (ranks.split() && !writer) return; // rank 0 alone knows the counts
    emit updateStatus(
        QStringLiteral("\tTotal points on grid: %1.\n\tPoints mapped         %2.\n\tPoints Missed:        "
                       "%3.\nFinished exporting microcracks\n")
            .arg(total)
            .arg(static_cast<qlonglong>(mapped))
            .arg(static_cast<qlonglong>(missed)),
        total);
}

} // namespace morvellattice
