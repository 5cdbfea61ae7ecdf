// FracMan ASCII fracture files: the microcracks of the main lattice or of
// the sub-lattice, each a square across its spring, and the statistical,
// FracMan and rectangular joint sets of the model description. Lengths
// are written in metres (the header's unit) in both unit systems; the
// aperture is in inches in field units. A split run gathers the fractures
// each rank owns (by spring midpoint) to rank 0, which numbers them in
// global spring order.

#include "exports/FracmanExport.h"

#include "exports/ExportFile.h"
#include "exports/JointExportSource.h"
#include "exports/LayerLabels.h"
#include "exports/RankGather.h"
#include "exports/SpringWalk.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/IMPIDomain.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "cycle/LatticeInterface.h"
#include "geometry/Util.h"
#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"
#include "zones/IGrid.h"
#include "zones/IZone.h"

#include "gorsk/Orientation3.h"

#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <vector>

namespace morvellattice {

namespace {

// Builds FracMan text along two routes that share the header, fracture and trailer writers. For
// microcracks, fractures() walks the springs and stores each body under two sort keys without a
// number, because numbering and header count are settled only after the ranks' rows are gathered
// and ordered. For joint sets, writeJointSets() counts in a first pass and writes in a second.
// Both use a QSaveFile, so an export that ends before its commit leaves the target alone. The rank
// calls of the microcrack route are collective and must keep the same order on all ranks.
constexpr double degree = units::degreesToRadians;

// The count stands ahead of the records, so a caller has to know it before the first fracture is
// written; nothing goes back to correct it.
void writeFabHeader(QTextStream& out, int64_t fractures) {
    out << "BEGIN FORMAT\n"
        << "\tFormat = Ascii\n"
        << "\tLength_Unit = M\n"
        << "\tXAxis = East\n"
        << "\tScale = 1.\n"
        << "\tNo_Fractures = " << fractures << '\n'
        << "\tNo_TessFractures = 0\n"
        << "\tNo_Nodes = 0\n"
        << "\tNo_RockBlocks = 0\n"
        << "\tNo_NodesRockBlock = 0\n"
        << "\tNo_properties = " << 1 << '\n'
        << "END FORMAT\n"
        << '\n'
        << "BEGIN PROPERTIES\n"
        << "\tProp1"
        << "\t=\t(Real*4)\t\"Aperture\"\n"
        << "\tProp2"
        << "\t=\t(Real*4)\t\"Layer\"\n"
        << "END PROPERTIES\n"
        << '\n'
        << "BEGIN SETS\n"
        << "\tSet1    =    \"Discrete fractures\"\n"
        << "END SETS\n"
        << '\n'
        << "BEGIN FRACTURE\n";
}

// Everything of one fracture after its number: vertex count, set, aperture,
// layer, the vertex lines and the normal line.
QString fabFractureBody(const QVector<DVect3>& polygon, const DVect3& normal, double aperture, const QString& layer) {
    // Points must already be in the file's length unit, as nothing is converted here. Vertices are
    // numbered from 1 and index 0 marks the normal, so a square gives six lines: the head line,
    // vertices 1 to 4 and the normal.
    QString text;
    QTextStream out(&text);
    out << '\t' << polygon.size() << "\t1\t" << aperture << '\t' << layer << '\n';
    for (int k = 0; k < polygon.size(); ++k)
        out << '\t' << k + 1 << '\t' << polygon[k].x() << '\t' << polygon[k].y() << '\t' << polygon[k].z() << '\n';
    out << "\t0\t" << normal.x() << '\t' << normal.y() << '\t' << normal.z() << '\n';
    out.flush();
    return text;
}

// No separator is needed between number and body because the body begins with a tab.
void writeFabFracture(QTextStream& out, int64_t number, const QString& body) { out << '\t' << number << body; }

void writeFabTrailer(QTextStream& out) {
    out << "END FRACTURE\n"
        << '\n'
        << "BEGIN TESSFRACTURE\n"
        << "END TESSFRACTURE\n"
        << '\n'
        << "BEGIN ROCKBLOCK\n"
        << "END ROCKBLOCK\n";
}

// Model point (m) to global coordinates (m): turned by the azimuth about
// the vertical when its size exceeds 1e-14, then shifted by the reference
// point.
struct GlobalFrame {
    double sine = 0.0, cosine = 1.0;
    bool turn = false;
    DVect3 reference;

    // The azimuth is held in degrees; its sine and cosine are computed once because the frame is
    // applied to two points of each fracture. A reference point of 100 ft becomes 30.48 m, to
    // match points given in metres. Without model data turn stays false.
    explicit GlobalFrame(const ModelData* data) {
        if (!data) return;
        const double angle = data->azimuth * degree;
        turn = std::fabs(angle) > 1e-14;
        sine = std::sin(angle);
        cosine = std::cos(angle);
        reference = units::toSI(data->referencePoint, data->useFieldUnits, units::metresPerFoot);
    }
    // The point is taken by value because rotateZ changes it in place. The turn comes before the
    // shift; the other way round, the reference point itself would be turned about the origin as
    // well.
    DVect3 operator()(DVect3 p) const {
        if (turn) Util::rotateZ(sine, cosine, p, false);
        return p + reference;
    }
};

// The square fracture across a spring between p1 and p2 (global, m): four
// corners at the spring's length from its midpoint in the plane normal to
// it; a spring of zero length gives its midpoint four times and a zero
// normal.
QString microcrackBody(const DVect3& p1, const DVect3& p2, double aperture, const QString& layer) {
    // Ends (0,0,0) and (2,0,0) give the centre (1,0,0), the normal (1,0,0) and corners 2 m from
    // the centre in the plane x = 1, so the sides are about 2.83 m long.
    const DVect3 centre = (p1 + p2) * 0.5;
    const DVect3 d = p2 - p1;
    const double length = d.mag();
    QVector<DVect3> polygon;
    DVect3 normal(0.0, 0.0, 0.0);
    // The test keeps a division by zero out of the normal when both ends coincide. The fill below
    // still yields four vertices, so the record keeps its shape.
    if (length > 0.0) {
        normal = d / length;
        Util::createPoligon(polygon, centre, normal, length, 4);
    } else {
        polygon.fill(centre, 4);
    }
    return fabFractureBody(polygon, normal, aperture, layer);
}

// A spring has to pass each filter that is switched on. Broken springs are candidates at once,
// unbroken ones only with includeNaturalFractures and a fluid element, which the two lattices
// report through different calls.
bool selected(const ILattice* lattice, const ISpring* s, bool subLattice, bool field,
              const FracmanMicrocrackSettings& settings, bool useThreshold) {
    const bool candidate =
        s->brokenState() != 0 ||
        (settings.includeNaturalFractures && (subLattice ? s->hasFluidElement() : s->fluidElement() != nullptr));
    if (!candidate) return false;
    // The size of the value is compared with 1e-6, so a tiny remainder on either side of zero
    // counts as unpropped. The value is asked for only when proppedOnly is set.
    const bool propped = !settings.proppedOnly || std::fabs(s->fluidValue(field, settings.apertureCap, 1)) > 1e-6;
    if (!propped) return false;
    if (settings.connectedOnly && !lattice->hasActiveFluidJoint(s)) return false;
    // Written as "not less than": with a threshold of 3 a value of 3 stays and 2.9 goes, and a
    // NaN, for which the comparison is false, stays too.
    return !useThreshold || !(s->fluidValue(false, 0.0, 7) < settings.connectivityThreshold);
}

// The fracture bodies in key order (RankGather::orderedRows), numbered 1..
int64_t writeRows(QTextStream& out, const std::vector<QByteArray>& bodies) {
    // The header count and the last number agree because both come from the same list. An empty
    // list would give a count of 0 and a bare trailer, but the caller returns earlier when the
    // total is 0.
    writeFabHeader(out, static_cast<int64_t>(bodies.size()));
    int64_t number = 0;
    for (const QByteArray& body : bodies)
        writeFabFracture(out, ++number, QString::fromUtf8(body));
    writeFabTrailer(out);
    return number;
}

} // namespace

void FracmanExport::writeMicrocracks(const QString& fileName, const FracmanMicrocrackSettings& settings,
                                     bool* cancel) const {
    const bool subLattice = settings.subLattice;
    QSaveFile file(fileName);
    QString message;
    if (!session_.checkShown(QString(), &file, message)) return;
    const RankGather ranks(session_.domain());
    IGlobal* model = const_cast<IGlobal*>(session_.model());
    const ILattice* lattice = model ? model->getLattice() : nullptr;
    const IGrid* grid = lattice && subLattice ? session_.kernel().getSubLatticeGrid() : nullptr;
    const ILattice* sub = nullptr;
    QString refusal;
    // The lattice is tested first, so jointExportSource() is not called without one. The result is
    // only noted here, because a return on this rank alone would leave the others waiting in
    // anyRank().
    const bool refused = !lattice || !jointExportSource(model, subLattice, grid, sub, refusal);
    // every rank stops together, none waits in the sums below
    if (ranks.anyRank(refused)) {
        if (!refusal.isEmpty()) session_.status(refusal, 0);
        return;
    }
    const bool field = session_.fieldUnits();
    // The sub pointer is set by jointExportSource(), so this choice has to follow the refusal
    // check. zones is non-null only for the sub-lattice, and fractures() takes that as the sign of
    // which lattice it walks.
    const ILattice* walked = subLattice ? sub : lattice;
    const IGrid* zones = subLattice ? grid : nullptr;
    // the walk's progress runs over the spring indices or the zones
    const int steps = static_cast<int>(zones ? zones->zoneCount() : walked->springCount());
    session_.status(QStringLiteral("Start exporting microcracks..."), 0);
    session_.resetProgress(steps);
    QByteArray mine;
    int64_t mineCount = 0;
    // subLattice is passed on as useThreshold, so the connectivity threshold applies to the
    // sub-lattice alone.
    const bool done = fractures(mine, mineCount, walked, zones, settings, subLattice, cancel);
    // a cancel on any rank ends the export on all; the previous file stays
    if (ranks.anyRank(!done)) return;
    // The sum makes all ranks take the same branch: with counts 0, 5 and 0 the total is 5 and the
    // empty ranks still join the gather. A test of mineCount would let them leave while the others
    // wait.
    const int64_t total = ranks.sum(mineCount);
    if (total == 0) {
        session_.status(QStringLiteral("There are no microcracks (broken springs) in the model."), 0);
        return;
    }
    const QByteArray all = ranks.toRankZero(mine);
    int64_t count = total;
    bool ok = true;
    bool whole = true;
    if (ranks.writer()) {
        const std::vector<QByteArray> bodies = RankGather::orderedRows(all, &whole);
        if (whole) {
            QTextStream out(&file);
            // From here count is the number of records put in the file, no longer the sum over the
            // ranks, and the closing message shows it.
            count = writeRows(out, bodies);
            ok = commitExport(out, file, message);
        }
    }
    // The barrier stands before the writer looks at whole and ok; a return on failure ahead of it
    // would leave the other ranks waiting.
    ranks.barrier();
    if (!ranks.writer()) return;
    // a gathered block cut short leaves the previous file in place
    if (!whole) {
        const QString cut = QStringLiteral("Error: the fractures of the processes arrived incomplete");
        session_.status(cut, 0);
        session_.failed(cut);
        return;
    }
    if (!ok) {
        session_.status(message, 0);
        return;
    }
    session_.status(QStringLiteral("Finished exporting microcracks. %1 microcracks exported. %2")
                        .arg(count)
                        .arg(field ? QStringLiteral("Aperture in inches.") : QStringLiteral("Aperture in meters")),
                    steps);
}

// The walk is steered by three callbacks: pause handles progress and cancel, pick applies the
// filter and row formats a picked spring. Rows and count are added to and not cleared, so the
// caller hands in an empty block and zero.
bool FracmanExport::fractures(QByteArray& rows, int64_t& count, const ILattice* lattice, const IGrid* grid,
                              const FracmanMicrocrackSettings& settings, bool useThreshold, bool* cancel) const {
    const bool field = session_.fieldUnits();
    const RankGather ranks(session_.domain());
    const GlobalFrame frame(session_.data());
    // progress every 10000 springs (main lattice) or 100 zones (sub-lattice)
    const auto pause = [&](int64_t i) {
        // Index 0 is a multiple too, so a cancel can end the walk at its first step. Resumed is
        // returned after a progress point, Go where none was due.
        if (i % (grid ? 100 : 10000) != 0) return WalkPause::Go;
        return session_.progressPoint(static_cast<int>(i), cancel) ? WalkPause::Resumed : WalkPause::Stop;
    };
    const auto pick = [&](const ISpring* s) {
        return selected(lattice, s, grid != nullptr, field, settings, useThreshold) ? SpringPick::Take
                                                                                    : SpringPick::Skip;
    };
    const auto row = [&](const ISpring* s, const INode* a, const INode* b, int64_t key1, int64_t key2) {
        // Main-lattice positions are looked up through the spring's ends, sub-lattice ones come
        // from the nodes the walk hands over. Both are asked for in metres whatever the unit
        // system, since the frame adds a reference point in metres; only the aperture follows
        // field.
        const DVect3 p1 = grid ? a->position(false) : lattice->nodePosition(s->end1(), false);
        const DVect3 p2 = grid ? b->position(false) : lattice->nodePosition(s->end2(), false);
        const QString layer = LayerLabels(session_.data()).of(grid ? a : lattice->node(s->end1()), true);
        const QString body = microcrackBody(frame(p1), frame(p2), s->fluidValue(field, 0.0, 0), layer);
        RankGather::appendRow(rows, key1, key2, body.toUtf8());
        ++count;
    };
    return walkSprings(lattice, grid, ranks, session_.domain(), pause, pick, row);
}

// The first pass over the sets fixes the total for the header, the second writes. What one pass
// skips the other has to skip too, or the header count no longer fits the records. Without model
// data both loops run zero times and the writer still produces a header with 0 and a trailer.
void FracmanExport::writeJointSets(const QString& fileName, bool useGlobalCoordinates, bool* cancel) const {
    QSaveFile file(fileName);
    QString message;
    if (!session_.checkShown(QString(), &file, message)) return;
    const ModelData* data = session_.data();
    const bool field = data && data->useFieldUnits;
    const double toMetres = units::factorFor(field, units::metresPerFoot);
    int64_t total = 0;
    const int sets = data ? static_cast<int>(data->jointSets.size()) : 0;
    for (int j = 0; j < sets; ++j) {
        const JointSet* set = data->jointSets[static_cast<size_t>(j)];
        // A statistical set counts as one fracture, a FracMan or rectangular set as the number of
        // its records that have vertices. One statistical set and one set of 5 records, 2 of them
        // empty, give 4; other kinds add nothing.
        if (dynamic_cast<const JointSetStat*>(set)) ++total;
        const QVector<JointFracture>* records = nullptr;
        if (const auto* f = dynamic_cast<const JointSetFracman*>(set)) records = &f->fractures;
        if (const auto* r = dynamic_cast<const JointSetRect*>(set)) records = &r->fractures;
        if (records)
            for (const JointFracture& fr : *records)
                if (!fr.vertexes.isEmpty()) ++total;
    }
    session_.status(QStringLiteral("Start exporting pre-existing joints..."), 0);
    session_.resetProgress(static_cast<int>(total));
    const bool writer = session_.writesFiles();
    QTextStream out(&file);
    if (writer) writeFabHeader(out, total);
    const double azimuth = data ? data->azimuth * degree : 0.0;
    int64_t number = 0;
    for (int j = 0; j < sets; ++j) {
        if (j % 10000 == 0 && !session_.progressPoint(j, cancel)) return; // a file without trailer is not kept
        const JointSet* set = data->jointSets[static_cast<size_t>(j)];
        ++number;
        // set centre and the model's reference point, m
        DVect3 centre = set->referencePoint * toMetres;
        if (useGlobalCoordinates) centre += data->referencePoint * toMetres;
        if (const auto* stat = dynamic_cast<const JointSetStat*>(set)) {
            double dipDirection = stat->dipDirection.val() * degree;
            // Both angles are in radians by now and add directly: a dip direction of 30 degrees
            // and an azimuth of 20 give 50.
            if (useGlobalCoordinates) dipDirection += azimuth;
            const DVect3 normal = Orientation3::getNormFromDipDD(stat->dipAngle.val() * degree, dipDirection);
            double radius = stat->radius.ranValue();
            // A radius of 0 is replaced by 1.5 times the largest model dimension: 100 by 200 by 50
            // gives 300. This comes before the conversion because the dimensions are in the
            // model's unit; 300 ft then becomes 91.44 m.
            if (radius == 0.0) radius = 1.5 * std::max({data->length, data->height, data->width});
            QVector<DVect3> polygon;
            Util::createPoligon(polygon, centre, normal, radius * toMetres, 16);
            // The centre is in metres here and is turned back into the model's unit for the layer
            // lookup: 30.48 m becomes 100 ft again.
            const QString layer = LayerLabels(session_.data()).of(centre * (1.0 / toMetres), true);
            if (writer)
                writeFabFracture(out, number, fabFractureBody(polygon, normal, set->distribution().ranValue(), layer));
            continue;
        }
        const QVector<JointFracture>* records = nullptr;
        if (const auto* f = dynamic_cast<const JointSetFracman*>(set)) records = &f->fractures;
        if (const auto* r = dynamic_cast<const JointSetRect*>(set)) records = &r->fractures;
        if (records) {
            // One lookup at the set's centre serves the whole set, so its fractures carry the same
            // layer.
            const QString layer = LayerLabels(session_.data()).of(centre * (1.0 / toMetres), true);
            for (const JointFracture& fr : *records) {
                if (fr.vertexes.isEmpty()) continue;
                // The first three vertices decide the normal and its length is not brought to 1:
                // A(0,0,0), B(2,0,0), C(2,3,0) give (0,0,-6). Three vertices in one line give
                // zero.
                const QVector<DVect3>& v = fr.vertexes;
                // (B - A) x (B - C); zero for fewer than three vertices
                const DVect3 normal = v.size() >= 3 ? (v[1] - v[0]).cross(v[1] - v[2]) : DVect3(0.0, 0.0, 0.0);
                if (writer)
                    writeFabFracture(
                        out, number,
                        fabFractureBody(v, normal, units::shown(fr.aperture, field, units::inchesPerMetre), layer));
                ++number;
            }
            continue;
        }
        // These kinds only raise a message; they write no fracture, in step with the counting
        // pass, and the loop goes on to the next set.
        if (dynamic_cast<const JointSetDFN*>(set))
            session_.status(QStringLiteral("DFN joint is not supported!"), j);
        else if (dynamic_cast<const JointSetDXF*>(set))
            session_.status(QStringLiteral("DXF joint is not implemeted in HF!"), j);
    }
    if (writer) {
        writeFabTrailer(out);
        if (!commitExport(out, file, message)) {
            session_.status(message, 0);
            return;
        }
    }
    session_.status(QStringLiteral("Finished exporting microcracks. %1 fluid nodes exported. %2")
                        .arg(total)
                        .arg(field ? QStringLiteral("Aperture in inches.") : QStringLiteral("Aperture in meters")),
                    static_cast<int>(total));
}

} // namespace morvellattice
