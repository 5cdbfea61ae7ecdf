// The microcrack export over springs: one CSV line per broken spring of the
// main lattice (walked by index) or of the sub-lattice (walked zone by zone
// through its grid), with location, layer, orientation and fluid state.
// A split run: every rank formats the lines of the springs it owns (by
// midpoint) and rank 0 writes them all, in the one-process order of the
// springs (main lattice) or by zone, rank and place in the zone's list
// (sub-lattice).

#include "exports/MicrocrackTableExport.h"

#include "exports/ExportFile.h"
#include "exports/JointExportSource.h"
#include "exports/LayerLabels.h"
#include "exports/MicrocrackGeometry.h"
#include "exports/PooledLines.h"
#include "exports/RankGather.h"
#include "exports/SpringWalk.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/IMPIDomain.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "cycle/LatticeInterface.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"
#include "zones/IGrid.h"
#include "zones/IZone.h"

#include <QSaveFile>
#include <QTextStream>

#include <cmath>
#include <vector>

namespace morvellattice {

namespace {

using microcrack::orientation;
using microcrack::placed;

const char* const headerSI =
    "x(m), y(m), z(m), Layer, Dip, DipDirection, Radius(m), Counter, Pressure(Pa), Temperature(C), "
    "ProppantConcentration(kg/m2), Aperture(m), Capped Aperture(m), Conductivity(m3), Time(s), Connected, Cluster";
const char* const headerField =
    "x(ft), y(ft), z(ft), Layer, Dip, DipDirection, Radius(ft), Counter, Pressure(psi), Temperature(F), "
    "ProppantConcentration(lbm/ft^2), Aperture(in), Capped Aperture(in), Conductivity(mD.ft), Time(sec), Connected, "
    "Cluster";

// Fluid-connection and conductivity filter, then the connectivity threshold.
bool accepted(const ILattice* lattice, const ISpring* spring, bool field, bool connectedOnly, bool proppedOnly,
              const double& apertureCap, bool useThreshold, const double& threshold) {
    const bool connected = lattice->hasActiveFluidJoint(spring);
    const bool propped = !proppedOnly || std::fabs(spring->fluidValue(field, apertureCap, 1)) > 1e-6;
    if (!(connectedOnly ? connected && propped : propped)) return false;
    return !useThreshold || !(threshold > spring->fluidValue(false, apertureCap, 7));
}

} // namespace

void MicrocrackTableExport::write(const QString& fileName, bool* cancel) const {
    const MicrocrackTableSettings& settings = settings_;
    const bool subLattice = settings.subLattice;
    QSaveFile file(fileName);
    session_.begun(fileName);
    QString message;
    if (!session_.checkShown(QString(), &file, message)) return;
    const RankGather ranks(session_.domain());
    IGlobal* model = const_cast<IGlobal*>(session_.model());
    const ILattice* lattice = model && model->isModelReady() ? model->getLattice() : nullptr;
    // every rank of a split run stops together, none waits in the gather
    if (ranks.anyRank(!lattice)) return;
    const IGrid* grid = subLattice ? session_.kernel().getSubLatticeGrid() : nullptr;
    const ILattice* sub = nullptr;
    QString refusal;
    const bool refused = !jointExportSource(model, subLattice, grid, sub, refusal);
    if (ranks.anyRank(refused)) {
        if (!refusal.isEmpty()) session_.status(refusal, 0);
        if (!refusal.isEmpty()) session_.failed(refusal);
        return;
    }
    const int springs = static_cast<int>(lattice->springCount());
    session_.status(QStringLiteral("Start exporting microcracks..."), 0);
    session_.resetProgress(springs);

    const bool field = session_.fieldUnits();
    const bool writer = session_.writesFiles();
    QTextStream out(&file);
    if (writer) out << (field ? headerField : headerSI) << '\n';
    // a split run's walk appends each line with its key to block
    QByteArray block;
    // -1: cancelled, or a spring without a fluid element; the lines so far stay
    int count = rows(out, ranks.split() ? &block : nullptr, subLattice ? sub : lattice, grid, subLattice, cancel);
    const bool failedHere = count < 0;
    const bool stopped = ranks.anyRank(failedHere);
    bool whole = true;
    if (ranks.split()) {
        const QByteArray all = ranks.toRankZero(block);
        if (writer) {
            // a spring gathered twice is written once; one without a global id
            // (negative) keeps its row
            const std::vector<QByteArray> texts = RankGather::orderedRows(all, &whole);
            if (whole)
                for (const QByteArray& text : texts)
                    out << QString::fromUtf8(text) << '\n';
            count = static_cast<int>(texts.size());
        }
        whole = ranks.fromRankZero(whole ? 1 : 0) != 0;
        count = static_cast<int>(ranks.fromRankZero(count));
    }
    // a gathered block cut short leaves the previous file in place
    if (!whole) {
        ranks.barrier();
        const QString cut = QStringLiteral("Error: the microcrack rows of the processes arrived incomplete");
        session_.status(cut, 0);
        session_.failed(cut);
        return;
    }
    const bool written = !writer || commitExport(out, file, message);
    ranks.barrier();
    if (!written) {
        session_.status(message, 0);
        session_.failed(message);
        return;
    }
    // a stopped walk has reported why; it never ends as finished
    if (stopped) {
        if (!failedHere)
            session_.status(QStringLiteral("Error: the export stopped on another process: a broken spring without "
                                           "a fluid joint"),
                            0);
        session_.failed(QStringLiteral("the export of '%1' stopped part-way").arg(fileName));
        return;
    }
    session_.written();
    session_.status(QStringLiteral("Finished exporting microcracks. %1 microcracks exported").arg(count), springs);
}

int MicrocrackTableExport::rows(QTextStream& out, QByteArray* keyed, const ILattice* lattice, const IGrid* grid,
                                bool useThreshold, bool* cancel) const {
    const MicrocrackTableSettings& settings = settings_;
    const double apertureCap = settings.apertureCap;
    const IGlobal* model = session_.model();
    const bool field = session_.fieldUnits();
    const double density = model->fluidDensity(field);
    const RankGather ranks(session_.domain());
    // One spring's line; key names its cluster (ISpring::boreholeName).
    const auto format = [&](QTextStream& to, const ISpring* spring, const INode* a, const INode* b,
                            const QString& key) {
        DVect3 p1, p2, location;
        if (grid) {
            p1 = a->position(field);
            p2 = b->position(field);
            location = (p1 + p2) * 0.5;
        } else {
            a = lattice->node(spring->end1());
            p1 = lattice->nodePosition(spring->end1(), field);
            p2 = lattice->nodePosition(spring->end2(), field);
            location = spring->location(field);
            if (location.x() == 0.0 && location.y() == 0.0 && location.z() == 0.0) location = (p1 + p2) * 0.5;
        }
        const QString layer = LayerLabels(session_.data()).of(a, settings.quoteTexts);
        double dip = 0.0, dipDirection = 0.0;
        orientation(p1, p2, dip, dipDirection);
        const DVect3 point = placed(location, settings.reference, settings.rotation);
        line(to, lattice, spring, density, apertureCap, layer, point, dip, dipDirection, key);
    };
    // A walk that is not split takes its springs first; their lines are
    // formatted on the worker pool, a text per block, and written in walk
    // order before each progress point (events there may rebuild the model)
    // and at the end. The cluster keys are read on this thread: a cluster
    // names itself once, on first asking.
    struct Taken {
        const ISpring* spring;
        const INode* a;
        const INode* b;
        QString key;
    };
    std::vector<Taken> taken;
    const auto flush = [&] {
        writePooledLines(out, taken.size(), [&](QTextStream& to, size_t k) {
            format(to, taken[k].spring, taken[k].a, taken[k].b, taken[k].key);
        });
        taken.clear();
    };
    // progress every 10000 springs (main lattice) or 100 zones (sub-lattice);
    // events may have begun a rebuild
    const auto pause = [&](int64_t i) {
        const bool due = grid ? i % 100 == 0 : (i + 1) % 10000 == 0;
        if (!due) return WalkPause::Go;
        flush();
        if (!session_.progressPoint(static_cast<int>(i), cancel)) return WalkPause::Stop;
        model = session_.model();
        if (!model || !model->isModelReady()) {
            session_.status(QStringLiteral("Canceling operation. Kernel is not accessible at this time!"), 0);
            return WalkPause::Stop;
        }
        return WalkPause::Resumed;
    };
    const auto pick = [&](const ISpring* spring) {
        if (spring->brokenState() == 0) return SpringPick::Skip;
        if (!grid && !spring->fluidElement()) {
            session_.status(QStringLiteral("Error: Unable to find fluid joint for spring ID = %1")
                                .arg(static_cast<qlonglong>(spring->id())),
                            0);
            return SpringPick::Stop;
        }
        return accepted(lattice, spring, field, settings.connectedOnly, settings.proppedOnly, apertureCap, useThreshold,
                        settings.connectivityThreshold)
                   ? SpringPick::Take
                   : SpringPick::Skip;
    };
    int count = 0;
    // a keyed line is formatted here, then appended without its line break
    QString text;
    QTextStream lineOut(&text);
    const auto row = [&](const ISpring* spring, const INode* a, const INode* b, int64_t key1, int64_t key2) {
        QString key = QString::fromStdString(spring->boreholeName(lattice));
        if (keyed) {
            text.clear();
            format(lineOut, spring, a, b, key);
            lineOut.flush();
            text.chop(1);
            RankGather::appendRow(*keyed, key1, key2, text.toUtf8());
        } else {
            taken.push_back({spring, a, b, std::move(key)});
        }
        ++count;
    };
    // pick skips every spring that is not broken
    const bool whole = walkSprings(lattice, grid, ranks, session_.domain(), pause, pick, row, true);
    // the lines taken before a stop stay
    flush();
    return whole ? count : -1;
}

void MicrocrackTableExport::line(QTextStream& out, const ILattice* lattice, const ISpring* spring,
                                 const double& density, const double& apertureCap, const QString& layer,
                                 const Vector3<double>& location, const double& dip, const double& dipDirection,
                                 const QString& key) const {
    const bool field = session_.fieldUnits();
    const double radius = units::shown(0.5 * lattice->springRadius(spring), field, units::feetPerMetre);
    const double aperture = spring->fluidValue(field, apertureCap, 0);
    const double proppant = spring->fluidValue(false, apertureCap, 2) *
                            units::convert(aperture, field, units::per(units::inchesPerFoot)) * density;
    const double capped = units::shown(spring->fluidValue(false, apertureCap, 3), field, units::inchesPerMetre);
    const double conductivity = spring->fluidValue(field, apertureCap, 1);
    // a label holding a separator or a quote is written as a CSV text
    const QString cluster = csvField(session_.data() ? session_.data()->clusterLabel(key, false) : key);
    out << location.x() << ", " << location.y() << ", " << location.z() << ", " << layer << ',' << dip << ','
        << dipDirection << ',' << radius << ',' << spring->breakStamp() << ", " << spring->matrixPressure(field) << ", "
        << spring->temperature(field) << ", " << proppant << ", " << aperture << ", " << capped << ", " << conductivity
        << ", " << spring->breakTime() << ", " << (lattice->hasActiveFluidJoint(spring) ? "Yes" : "No") << ", "
        << cluster << '\n';
}

} // namespace morvellattice
