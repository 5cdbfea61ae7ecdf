// The matrix flow exports: one CSV row per intact spring (midpoint, end
// nodes, matrix pressure, temperature, matrix flow rate), and one row per
// export-grid cell with the matrix flow vector of the zone holding the
// cell's centroid. A split run gathers the springs each rank owns (by
// midpoint) to rank 0; the grid export sums every rank's zone flows there.

#include "exports/MatrixFlowExport.h"

#include "exports/ExportFile.h"
#include "exports/RankGather.h"
#include "exports/SpringWalk.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/IMPIDomain.h"
#include "core/ISpring.h"
#include "cycle/LatticeInterface.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"
#include "zones/IGrid.h"
#include "zones/IZone.h"

#include <QLocale>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace morvellattice {

namespace {

// Output units; end nodes as global node ids; order, the spring's place in
// the one-process order (splitSpringKey), orders the rows.
struct MatrixSpringRecord {
    int32_t index;
    int32_t unused;
    double midpoint[3];
    double pressure;
    double flowRate;
    double temperature;
    int64_t end1;
    int64_t end2;
    int64_t order;
};

void writeRow(QTextStream& out, const MatrixSpringRecord& r) {
    out << r.midpoint[0] << ", " << r.midpoint[1] << ", " << r.midpoint[2] << ", " << r.end1 << ", " << r.end2 << ", "
        << r.pressure << ", " << r.temperature << ", " << r.flowRate << '\n';
}

// Per axis: the summed matrix flow rate times the axis component of the
// unit direction (end 1 to end 2) over the zone's springs of this rank that
// cross the zone's mid-plane normal to the axis, divided by the zone's face
// area normal to the axis (output units).
DVect3 zoneMatrixFlow(const ILattice* lattice, const IZone* zone, bool field, const RankGather& ranks) {
    const DCube box = zone->extent();
    const DVect3 mid = box.centre();
    const DVect3 size = units::shown(box.size(), field, units::feetPerMetre);
    DVect3 sum(0.0, 0.0, 0.0);
    for (const ISpring* s : zone->springs()) {
        if (!s) continue;
        const DVect3 p1 = lattice->nodePosition(s->end1(), false);
        const DVect3 p2 = lattice->nodePosition(s->end2(), false);
        if (ranks.split() && !ranks.ownsPoint((p1 + p2) * 0.5)) continue;
        const DVect3 d = p2 - p1;
        const double length = d.mag();
        if (!(length > 0.0)) continue;
        const double q = s->matrixFlowRate(field);
        for (int a = 0; a < 3; ++a)
            if ((p1[a] < mid[a]) != (p2[a] < mid[a])) sum[a] += q * d[a] / length;
    }
    const double area[3] = {size.y() * size.z(), size.x() * size.z(), size.x() * size.y()};
    for (int a = 0; a < 3; ++a)
        sum[a] = area[a] > 0.0 ? sum[a] / area[a] : 0.0;
    return sum;
}

} // namespace

void MatrixFlowExport::writeSprings(const QString& fileName, bool* cancel) const {
    const QString title = QStringLiteral("Exporting matrix flow");
    QSaveFile file(fileName);
    session_.begun(fileName);
    QString message;
    if (!session_.checkShown(title, &file, message)) return;
    const IGlobal* model = session_.model();
    const ILattice* lattice = model ? const_cast<IGlobal*>(model)->getLattice() : nullptr;
    if (!lattice) return;
    const bool field = session_.fieldUnits();
    const bool flow =
        const_cast<IGlobal*>(model)->getFluidJoints() && session_.data() && session_.data()->matrixFlowOption;
    if (!flow)
        session_.status(
            QStringLiteral("Fluid flow and/or Matrix Flow are not active. Flow rate data will not be exported.\n"), 0);
    const morvelxd::IMPIDomain* domain = session_.domain();
    const RankGather ranks(domain);
    const int64_t springs = lattice->springCount();
    QTextStream out(&file);
    if (ranks.writer()) {
        session_.status(QStringLiteral("Start exporting matrix...\n"), 0);
        session_.resetProgress(static_cast<int>(springs));
        out << (field ? "x(ft), y(ft), z(ft), End1, End2, Pressure(psi), Temperature(F), Flow Rate(bbl/min)"
                      : "x(m), y(m), z(m), End1, End2, Pressure(Pa), Temperature(C), Flow Rate(m3/s)")
            << '\n';
    }
    auto fill = [&](int64_t i, const ISpring* s, MatrixSpringRecord& r) {
        const DVect3 mid = (lattice->nodePosition(s->end1(), field) + lattice->nodePosition(s->end2(), field)) * 0.5;
        std::memset(&r, 0, sizeof r);
        r.index = static_cast<int32_t>(i);
        r.midpoint[0] = mid.x();
        r.midpoint[1] = mid.y();
        r.midpoint[2] = mid.z();
        r.pressure = s->matrixPressure(field);
        r.temperature = s->temperature(field);
        r.flowRate = flow ? s->matrixFlowRate(field) : 0.0;
        r.end1 = s->end1();
        r.end2 = s->end2();
    };

    MatrixSpringRecord r;
    if (!ranks.split()) {
        int64_t written = 0;
        for (int64_t i = 0; i < springs; ++i) {
            if ((i + 1) % 10000 == 0 && !session_.progressPoint(static_cast<int>(i + 1), cancel)) {
                commitExport(out, file, message); // the rows written so far stay
                return;
            }
            const ISpring* s = lattice->spring(i);
            if (!s || s->brokenState() != 0) continue;
            fill(i, s, r);
            writeRow(out, r);
            ++written;
        }
        if (!commitExport(out, file, message)) {
            session_.warning(title + QStringLiteral(". ") + message);
            session_.status(message, 0);
            session_.failed(message);
            return;
        }
        session_.written();
        session_.status(QStringLiteral("Finished exporting matrix. %1 intact springs exported\n").arg(written),
                        static_cast<int>(springs));
        return;
    }

    std::vector<MatrixSpringRecord> mine;
    for (int64_t i = 0; i < springs; ++i) {
        const ISpring* s = lattice->spring(i);
        if (!s || s->brokenState() != 0) continue;
        const DVect3 mid = (lattice->nodePosition(s->end1(), false) + lattice->nodePosition(s->end2(), false)) * 0.5;
        if (!ranks.ownsPoint(mid)) continue;
        fill(i, s, r);
        r.end1 = domain->globalNodeId(s->end1());
        r.end2 = domain->globalNodeId(s->end2());
        r.order = splitSpringKey(*domain, i);
        mine.push_back(r);
    }
    const QByteArray all = ranks.toRankZero(QByteArray::fromRawData(
        reinterpret_cast<const char*>(mine.data()), static_cast<int>(mine.size() * sizeof(MatrixSpringRecord))));
    bool committed = false;
    if (ranks.writer()) {
        std::vector<MatrixSpringRecord> rows(static_cast<size_t>(all.size()) / sizeof(MatrixSpringRecord));
        if (!rows.empty()) std::memcpy(rows.data(), all.constData(), rows.size() * sizeof(MatrixSpringRecord));
        std::stable_sort(rows.begin(), rows.end(),
                         [](const MatrixSpringRecord& a, const MatrixSpringRecord& b) { return a.order < b.order; });
        for (size_t k = 0; k < rows.size(); ++k) {
            // a spring gathered twice is written once, the later copy; one without
            // a global id (negative) keeps its row
            if (k + 1 < rows.size() && rows[k].order >= 0 && rows[k + 1].order == rows[k].order) continue;
            writeRow(out, rows[k]);
        }
        committed = commitExport(out, file, message);
        if (!committed) {
            session_.warning(title + QStringLiteral(". ") + message);
            session_.status(message, 0);
        }
    }
    session_.writtenOnRankZero(ranks, committed, message);
    ranks.barrier();
}

void MatrixFlowExport::writeGrid(const QString& fileName, const ExportGridCells& cells, bool* cancel) const {
    QSaveFile file(fileName);
    QString message;
    if (!session_.checkShown(QString(), &file, message)) return;
    IGlobal* model = const_cast<IGlobal*>(session_.model());
    const ILattice* lattice = model ? model->getLattice() : nullptr;
    if (!lattice) return;
    const RankGather ranks(session_.domain());
    const bool dry = !model->getFluidJoints();
    // every rank of a split run stops together, none waits in the gather
    if (ranks.anyRank(dry)) {
        // the empty file the check opened is kept
        if (session_.writesFiles()) file.commit();
        if (dry)
            session_.status(
                QStringLiteral("Unable to find 'Fluid Joint Container'.\nMake sure that you have Fluid Option ON."), 0);
        return;
    }
    const bool field = session_.fieldUnits();
    const IGrid* grid = model->getZoneGrid();
    const int total = static_cast<int>(cells.size());
    session_.status(QStringLiteral("Start expoting matrix data..."), 0);
    session_.resetProgress(total);

    // per cell: zone found (1) or not (0), then the flow vector of this rank
    std::vector<double> mine(static_cast<size_t>(total) * 4, 0.0);
    // a cancel (one process only) keeps the rows of the cells examined before
    int examined = total;
    for (int n = 0; n < total; ++n) {
        if (n % 10000 == 0 && !ranks.split() && !session_.progressPoint(n, cancel)) {
            examined = n;
            break;
        }
        const DVect3 centroid = units::toSI(cells[static_cast<size_t>(n)].first, field, units::metresPerFoot);
        const int32_t z = grid ? grid->locateZone(centroid) : -1;
        const IZone* zone = z >= 0 ? grid->zone(z) : nullptr;
        if (!zone) continue;
        const DVect3 q = zoneMatrixFlow(lattice, zone, field, ranks);
        double* at = &mine[static_cast<size_t>(n) * 4];
        at[0] = 1.0;
        at[1] = q.x();
        at[2] = q.y();
        at[3] = q.z();
    }
    const QByteArray all = ranks.toRankZero(QByteArray::fromRawData(reinterpret_cast<const char*>(mine.data()),
                                                                    static_cast<int>(mine.size() * sizeof(double))));
    bool committed = false;
    if (ranks.writer()) {
        // every rank's partial sums added in rank order
        std::vector<double> sum(mine.size(), 0.0);
        const size_t blocks = mine.empty() ? 0 : static_cast<size_t>(all.size()) / (mine.size() * sizeof(double));
        for (size_t b = 0; b < blocks; ++b) {
            const double* part = reinterpret_cast<const double*>(all.constData()) + b * mine.size();
            for (size_t k = 0; k < sum.size(); ++k)
                sum[k] = k % 4 == 0 ? std::max(sum[k], part[k]) : sum[k] + part[k];
        }
        QTextStream out(&file);
        const char* unit = field ? "(bbl/min)" : "(m3/s)";
        out << "\"i\",\"j\",\"k\",\"Flow Rate Magnitude" << unit << "\",\"Flow Rate X" << unit << "\",\"Flow Rate Y"
            << unit << "\",\"Flow Rate Z" << unit << "\"" << '\n';
        int mapped = 0;
        for (int n = 0; n < examined; ++n) {
            const double* at = &sum[static_cast<size_t>(n) * 4];
            if (at[0] == 0.0) continue;
            const IVect3& ijk = cells[static_cast<size_t>(n)].second;
            const double magnitude = std::sqrt(at[1] * at[1] + at[2] * at[2] + at[3] * at[3]);
            out << ijk.x() << ',' << ijk.y() << ',' << ijk.z() << ',' << magnitude << ',' << at[1] << ',' << at[2]
                << ',' << at[3] << '\n';
            ++mapped;
        }
        committed = commitExport(out, file, message);
        if (!committed) {
            session_.status(message, 0);
        } else if (examined == total) { // a cancel was shown by the progress point
            const QLocale locale;
            session_.status(QStringLiteral("\tTotal points on grid: %1.\n\tPoints mapped         %2.\n\tPoints "
                                           "Missed:        %3.\nFinished exporting matrix\n")
                                .arg(locale.toString(total), locale.toString(mapped), locale.toString(total - mapped)),
                            total);
        }
    }
    session_.writtenOnRankZero(ranks, committed && examined == total,
                               committed ? QStringLiteral("the export was cancelled") : message);
    ranks.barrier();
}

} // namespace morvellattice
