/*
 * Turns sampled histories into CSV text. One lookup from history kind to unit serves both the
 * column suffixes and the shown values, so headings and numbers follow the same table. The two row
 * writers first read the records one by one in the calling thread into a flat array, then give
 * writePooledLines a formatter that finds each row by its index in that array. The peak writer
 * needs no array, as it keeps a running maximum per column. Each writer compares the container's
 * record width with the one it expects before any output, because columns are addressed by
 * position alone.
 */
#include "exports/HistoryTable.h"

#include "exports/PooledLines.h"

#include "history/IHistoryContainer.h"
#include "model/History.h"
#include "model/UnitFactors.h"

#include <QTextStream>

#include <algorithm>
#include <limits>

namespace morvellattice {

namespace {

struct KindUnit {
    const char* si;
    const char* field;
    units::Scale scale;       // SI -> field
    // A single factor cannot add the offset of 32, so this flag makes historyValueShown take the
    // temperature path and leave scale unread.
    bool temperature = false; // C -> F instead of the scale
};

// Looks for a case of its own first, then for the range of stress kinds, and treats what is left
// as having no unit. Suffixes with a leading blank are meant to be appended to a label as they
// stand.
KindUnit kindUnit(int kind) {
    using H = History;
    switch (kind) {
    case H::XVelocity:
    case H::YVelocity:
    case H::ZVelocity:
    case H::MagVelocity:
        return {" (m/s)", " (ft/s)", units::times(units::feetPerMetreVelocity)};
    case H::ClusterAverageFluidVelocity:
        return {"", "", units::times(units::feetPerMetreVelocity)};
    case H::XDisplacement:
    case H::YDisplacement:
    case H::ZDisplacement:
    case H::TotalXDisplacement:
    case H::TotalYDisplacement:
    case H::TotalZDisplacement:
    case H::Aperture:
    case H::MagDisplacement:
        return {" (m)", " (in)", units::times(units::inchesPerMetre)};
    case H::FluidPressure:
    case H::ClusterPressure:
    case H::MatrixPorePressure:
    case H::ClusterPressureDrop:
        return {" (Pa)", " (psi)", units::times(units::psiPerPascal)};
    case H::FlowRate:
    case H::TotalFractureOutflow:
    case H::TotalFractureInflow:
    case H::ClusterFlowRate:
    case H::SinkFlowRate:
        return {" (m3/s)", " (Bbl/min)", units::times(units::bblPerMinPerCubicMetrePerSecond)};
    case H::CalibrationForce:
        return {" (N)", " (lbf)", units::times(units::poundForcePerNewton)};
    case H::Temperature:
    case H::FluidTemperature:
    case H::ClusterTemperature:
    case H::SinkTemperature:
        return {" (C)", " (F)", units::times(1.0), true};
    case H::ShearedVolume:
    case H::TotalVolume:
    case H::ClusterVolume:
    case H::StageUnbalancedVolume:
    case H::ClusterTotalCarterLeakOff:
    case H::StageTotalCarterLeakOff:
    case H::ClusterVolumeChange:
    case H::StageVolumeChange:
    case H::StageInjectedVolume:
    case H::StageVolume:
        return {" (m3)", " (ft3)", units::times(units::cubicFeetPerCubicMetre)};
    case H::StimulatedAreaTension:
    case H::StimulatedAreaShear:
    case H::StimulatedAreaReturn:
    case H::FractureArea:
        return {" (m2)", " (ft2)", units::times(units::squareFeetPerSquareMetre)};
    case H::FluidTimeStep:
    case H::ThermalConductionTimeStep:
    case H::ThermalAdvectionTimeStep:
    case H::ThermalTime:
        return {" (sec)", " (min)", units::per(units::secondsPerMinute)};
    case H::FluidCycleTime:
    case H::MechanicalCycleTime:
        return {" (ms)", " (ms)", units::times(1.0)};
    case H::AverageViscosity:
        return {"( Pa*s)", " (cP)", units::times(units::centipoisePerPascalSecond)};
    case H::ClusterPlacedProppant:
    case H::StageInjectedProppant:
    case H::StagePlacedProppant:
        return {" (kg)", " (lb)", units::times(units::poundPerKilogram)};
    case H::SinkTotalEnergy:
        return {" (J)", " (J)", units::times(1.0)};
    case H::SinkProducedPower:
        return {" (W)", " (W)", units::times(1.0)};
    case H::ImplicitIterations:
        return {"(#Interarions-Implicit)", "(#Interarions-Implicit)", units::times(1.0)};
    default:
        break;
    }
    // Goes by the numeric order of the enumerators: a kind added to the enum between these two
    // ends gets pressure units too, unless it has a case above.
    if (kind >= H::PrincipalMagnitudeStress && kind <= H::ZZStress)
        return {" (Pa)", " (psi)", units::times(units::psiPerPascal)};
    return {"", "", units::times(1.0)};
}

// A CSV field in double quotes, inner quotes doubled.
QString quoted(const QString& text) {
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // as well: a"b becomes "a""b".
    QString q = text;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace

QString historyColumnSuffix(int kind, bool fieldUnits) {
    const KindUnit u = kindUnit(kind);
    return QString::fromLatin1(fieldUnits ? u.field : u.si);
}

// In field units 20 C comes out as 68 and a time step of 90 s as 1.5 minutes.
double historyValueShown(int kind, double si, bool fieldUnits) {
    const KindUnit u = kindUnit(kind);
    if (u.temperature) return units::shownTemperature(si, fieldUnits);
    return units::shown(si, fieldUnits, u.scale);
}

int writeHistoryTable(QTextStream& out, IHistoryContainer& records, const QStringList& labels,
                      const std::vector<int>& kinds, bool fieldUnits, double startTime,
                      const std::function<bool(int)>& keepGoing) {
    // The extra column is the time, which has no entry in kinds; the width is therefore at least 1
    // and can divide below.
    const int width = static_cast<int>(kinds.size()) + 1;
    if (records.numPerRecord() != width) return -1;
    out << "Time (sec),";
    for (int j = 0; j < labels.size(); ++j) {
        if (j > 0) out << ',';
        out << quoted(labels[j]);
    }
    out << '\n';
    // This format is set on the caller's stream and is not put back, so numbers written through
    // out afterwards keep it.
    out.setRealNumberNotation(QTextStream::ScientificNotation);
    out.setRealNumberPrecision(10);
    // the records read here, their lines formatted on the pool
    const size_t w = static_cast<size_t>(width);
    std::vector<double> record(w, 0.0), kept;
    const int count = records.numRecords();
    int i = 0;
    for (; i < count; ++i) {
        // An empty keepGoing never stops the table. A stop at i = 3 leaves records 0 to 2 read and
        // returns 3.
        if (keepGoing && !keepGoing(i)) break;
        records.getRecord(i, record.data(), static_cast<uint32_t>(width));
        // Skipped records still count in the result: with startTime 2 and times 1, 2, 3, two lines
        // are written and 3 is returned.
        if (startTime > record[0]) continue;
        kept.insert(kept.end(), record.begin(), record.end());
    }
    // Row r begins at r * w, so with w = 3 row 2 starts at element 6. The formatter refers to kept
    // by reference, so kept must stay unchanged until the lines are written.
    writePooledLines(out, kept.size() / w, [&](QTextStream& line, size_t r) {
        const double* record = kept.data() + r * w;
        line << record[0];
        for (size_t j = 1; j < w; ++j)
            line << ',' << historyValueShown(kinds[j - 1], record[j], fieldUnits);
        line << '\n';
    });
    return i;
}

bool writeHistoryColumns(QTextStream& out, IHistoryContainer& records, int recordWidth, const QStringList& labels,
                         const std::vector<int>& columns, const std::vector<int>& kinds, bool fieldUnits) {
    if (records.numPerRecord() != recordWidth) return false;
    out << "\"Time (sec.)\"";
    for (const QString& label : labels)
        out << ',' << quoted(label);
    out << '\n';
    // the records read here, their lines formatted on the pool
    const size_t w = static_cast<size_t>(recordWidth);
    const int count = records.numRecords();
    std::vector<double> record(w, 0.0), all;
    // A negative count would turn into a huge size_t, hence the clamp to 0 here and for the number
    // of lines.
    all.reserve(size_t(std::max(count, 0)) * w);
    for (int i = 0; i < count; ++i) {
        records.getRecord(i, record.data(), static_cast<uint32_t>(recordWidth));
        all.insert(all.end(), record.begin(), record.end());
    }
    writePooledLines(out, size_t(std::max(count, 0)), [&](QTextStream& line, size_t r) {
        const double* record = all.data() + r * w;
        line << record[0];
        // Entries of columns index the record directly and must lie in 0 to recordWidth - 1; kinds
        // needs at least as many entries as columns.
        for (size_t j = 0; j < columns.size(); ++j)
            line << ',' << historyValueShown(kinds[j], record[static_cast<size_t>(columns[j])], fieldUnits);
        line << '\n';
    });
    return true;
}

bool writePeakValues(QTextStream& out, IHistoryContainer& records, int recordWidth, const QStringList& labels,
                     const std::vector<int>& columns, int kind, bool fieldUnits) {
    if (records.numPerRecord() != recordWidth) return false;
    std::vector<double> record(static_cast<size_t>(recordWidth), 0.0);
    std::vector<double> peak(columns.size(), -std::numeric_limits<double>::infinity());
    const int count = records.numRecords();
    for (int i = 0; i < count; ++i) {
        records.getRecord(i, record.data(), static_cast<uint32_t>(recordWidth));
        for (size_t j = 0; j < columns.size(); ++j) {
            const double v = historyValueShown(kind, record[static_cast<size_t>(columns[j])], fieldUnits);
            if (v > peak[j]) peak[j] = v;
        }
    }
    out << labels.join(QLatin1Char(',')) << '\n';
    // The test on count keeps the starting minus infinities out of the table when there was
    // nothing to sample.
    for (size_t j = 0; j < peak.size() && count > 0; ++j) {
        if (j > 0) out << ',';
        out << peak[j];
    }
    return true;
}

} // namespace morvellattice
