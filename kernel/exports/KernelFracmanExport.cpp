// FracMan ASCII fracture files: the microcracks of the main lattice or of
// the sub-lattice, each a square across its spring, and the statistical,
// FracMan and rectangular joint sets of the model description. Lengths
// are written in metres (the header's unit) in both unit systems; the
// aperture is in inches in field units. A split run gathers the fractures
// each rank owns (by spring midpoint) to rank 0, which numbers them in
// global spring order.

#include "core/Kernel.h"

#include "exports/ExportFile.h"
#include "exports/JointExportSource.h"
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
#include "model/Seam.h"
#include "model/UnitFactors.h"
#include "zones/IGrid.h"
#include "zones/IZone.h"

#include "gorsk/Orientation3.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace morvellattice {

namespace {

constexpr double degree = units::degreesToRadians;

// The fracture count stands ahead of the fractures, so a caller has to know it before writing the
// first one: writeRows takes it from its finished map, the joint set export from a counting pass.
// The text ends inside the fracture section, which writeFabTrailer closes.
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
    // The number is left out because in a split run a rank cannot know it; the body travels to
    // rank 0 as text and gets its number there.
    QString text;
    QTextStream out(&text);
    out << '\t' << polygon.size() << "\t1\t" << aperture << '\t' << layer << '\n';
    for (int k = 0; k < polygon.size(); ++k)
        out << '\t' << k + 1 << '\t' << polygon[k].x() << '\t' << polygon[k].y() << '\t' << polygon[k].z() << '\n';
    out << "\t0\t" << normal.x() << '\t' << normal.y() << '\t' << normal.z() << '\n';
    out.flush();
    return text;
}

// The body begins with a tab and ends with a line end, so number 7 with a square starts as tab, 7,
// tab, 4.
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

    // The azimuth is held in degrees and the reference point in the model's own length unit, so a
    // reference of 1000 ft is kept here as 304.8 m. Without a model description turn stays false
    // and no point is rotated.
    explicit GlobalFrame(const ModelData* data) {
        if (!data) return;
        const double angle = data->azimuth * degree;
        turn = std::fabs(angle) > 1e-14;
        sine = std::sin(angle);
        cosine = std::cos(angle);
        reference = units::toSI(data->referencePoint, data->useFieldUnits, units::metresPerFoot);
    }
    // The point is taken by value because rotateZ changes it in place. The turn comes before the
    // shift; the other way round the reference point itself would be turned about the origin.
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
    // For p1 = (0, 0, 0) and p2 = (2, 0, 0) the centre is (1, 0, 0), the length 2 and the normal
    // (1, 0, 0), so the normal points from the first end to the second. Both points must already
    // be in global metres, since nothing is converted here.
    const DVect3 centre = (p1 + p2) * 0.5;
    const DVect3 d = p2 - p1;
    const double length = d.mag();
    QVector<DVect3> polygon;
    DVect3 normal(0.0, 0.0, 0.0);
    if (length > 0.0) {
        normal = d / length;
        Util::createPoligon(polygon, centre, normal, length, 4);
    } else {
        // Filling to four entries keeps the declared vertex count equal to that of an ordinary
        // crack, and the branch avoids dividing by a zero length.
        polygon.fill(centre, 4);
    }
    return fabFractureBody(polygon, normal, aperture, layer);
}

// Decides for both the counting walk and the writing walk of an export. The two must use the same
// settings, or the announced total and the progress range would not match the rows written.
bool selected(const ILattice* lattice, const ISpring* s, bool subLattice, bool field,
              const FracmanMicrocrackSettings& settings, bool useThreshold) {
    // A broken spring always qualifies at this step; an unbroken one does so only when natural
    // fractures are wanted and it carries a fluid element. The settings below can then only narrow
    // the choice.
    const bool candidate =
        s->brokenState() != 0 ||
        (settings.includeNaturalFractures && (subLattice ? s->hasFluidElement() : s->fluidElement() != nullptr));
    if (!candidate) return false;
    const bool propped = !settings.proppedOnly || std::fabs(s->fluidValue(field, settings.apertureCap, 1)) > 1e-6;
    if (!propped) return false;
    if (settings.connectedOnly && !lattice->hasActiveFluidJoint(s)) return false;
    // Written as a negated less-than, so a value equal to the threshold passes: with a threshold
    // of 0.5, 0.5 is taken and 0.49 is not. The value is asked for with field units off whatever
    // the model uses.
    return !useThreshold || !(s->fluidValue(false, 0.0, 7) < settings.connectivityThreshold);
}

// Rows keyed (k1, k2), numbered 1.. in key order; a row gathered twice (same
// key) is written once, a row without a global id (k1 negative) always.
int64_t writeRows(QTextStream& out, const QByteArray& all) {
    // The map does the sorting and the merging together: its order gives the numbering, and
    // assigning to a key already present replaces the earlier text with the later one.
    std::map<std::pair<int64_t, int64_t>, QByteArray> rows;
    int64_t unnamed = 0;
    RankGather::readRows(all, [&](int64_t k1, int64_t k2, const QByteArray& text) {
        // For a row without a global id the second key is replaced by a running counter, so two
        // rows (-1, 5) are stored as (-1, 1) and (-1, 2) and both survive. Negative keys sort
        // first, so these rows get the lowest numbers. The text is copied into bytes of its own,
        // so the map does not lean on the array handed to the callback.
        rows[{k1, k1 < 0 ? ++unnamed : k2}] = QByteArray(text.constData(), text.size());
    });
    // The header has to wait until the map is complete, as repeated rows are merged only there and
    // the count must be that of the rows left.
    writeFabHeader(out, static_cast<int64_t>(rows.size()));
    int64_t number = 0;
    for (const auto& r : rows)
        writeFabFracture(out, ++number, QString::fromUtf8(r.second));
    writeFabTrailer(out);
    return number;
}

} // namespace

// Names the rock at a point given in model coordinates. Seams in global coordinates are brought to
// the model's frame for the test, not the point to theirs.
QString Kernel::getLayer(const Vector3<double>& point, bool quoted) const {
    const ModelData* data = modelData_;
    if (data) {
        // Runs from the last seam to the first and returns at the first hit, so where seams
        // overlap the one later in the list gives the name. With three seams i takes 2, 1, 0
        // inside the body, and with none the loop does not start. The label counts from 1, so
        // seams[0] is Layer 1.
        for (size_t i = data->seams.size(); i-- > 0;) {
            const Seam* seam = data->seams[i];
            if (!seam) continue;
            // a seam in global coordinates: shifted by the reference point,
            // its origin turned and its dip direction taken by the azimuth
            const bool global = seam->usesGlobalCoordinate();
            const double angle = global ? data->azimuth * degree : 0.0;
            const double dip = seam->dip() * degree;
            const double dd = seam->dipDirection() * degree - angle;
            DVect3 origin = seam->origin(), corner1 = seam->point1(), corner2 = seam->point2();
            if (global) {
                origin -= data->referencePoint;
                corner1 -= data->referencePoint;
                corner2 -= data->referencePoint;
                if (angle > 1e-14) Util::rotateZ(std::sin(angle), std::cos(angle), origin, false);
            }
            // The shape matters only for a closed volume. A seam of another type than the two
            // tested, or a closed volume of a shape not listed, contains no point and the search
            // goes on. The plane and cylinder tests are handed half the thickness, the rectangular
            // one the full thickness.
            bool inside = false;
            if (seam->seamType() == Seam::InfinitePlane)
                inside = Util::checkInsideInfinitePlaneSeam(point, dip, dd, origin, 0.5 * seam->thickness());
            else if (seam->seamType() != Seam::ClosedVolume)
                inside = false;
            else if (seam->shape() == Seam::Rectangular)
                inside = Util::checkInsideRectangularVolume(point, dip, dd, origin, seam->length(), seam->width(),
                                                            seam->thickness());
            else if (seam->shape() == Seam::Cylinder)
                inside = Util::checkInsideCylinder(point, dip, dd, origin, seam->length(), seam->arcAngle() * degree,
                                                   0.5 * seam->thickness());
            else if (seam->shape() == Seam::Triangular) // a prism as deep as the seam is long, as built
                inside = Util::checkInsideTriangularVolume(point, dip, dd, origin, corner1, corner2, seam->length());
            // with quotes off a label holding a separator still stays one field
            if (inside)
                return layerText(QStringLiteral("Layer %1-%2").arg(i + 1).arg(QString::fromStdString(seam->material())),
                                 quoted);
        }
    }
    // Reached without a model description, without seams, or when no seam holds the point.
    return layerText(QStringLiteral("Main Rock"), quoted);
}

// Runs in two walks over the same springs: the first counts the selected ones for the progress bar
// and the empty case, the second builds the rows. Ranks other than the writer take part in every
// collective step and leave after the barrier.
void Kernel::exportMicrocrackFracmanFile(const QString& fileName, const FracmanMicrocrackSettings& settings,
                                         bool* cancel) {
    const bool subLattice = settings.subLattice;
    QSaveFile file(fileName);
    QString message;
    // The file is open on the writing process from here on, but a QSaveFile replaces its target
    // only on commit, so each early return below leaves an existing file as it was.
    if (!exportCheck(QString(), &file, message)) {
        emit updateStatus(message, 0);
        return;
    }
    const RankGather ranks(lattice_->MPIDomain());
    IGlobal* model = const_cast<IGlobal*>(getGlobal());
    const ILattice* lattice = model ? model->getLattice() : nullptr;
    const IGrid* grid = lattice && subLattice ? getSubLatticeGrid() : nullptr;
    const ILattice* sub = nullptr;
    QString refusal;
    // The short circuit matters: jointExportSource uses model without testing it, and a non-null
    // lattice implies a model.
    const bool refused = !lattice || !jointExportSource(model, subLattice, grid, sub, refusal);
    // every rank stops together, none waits in the count below
    if (ranks.anyRank(refused)) {
        if (!refusal.isEmpty()) emit updateStatus(refusal, 0);
        return;
    }
    const bool field = modelData_ && modelData_->useFieldUnits;
    const ILattice* walked = subLattice ? sub : lattice;
    const IGrid* zones = subLattice ? grid : nullptr;
    int64_t mineCount = 0;
    // The pause callback always answers true, so counting cannot be cancelled. The last argument
    // of selected is subLattice, which applies the connectivity threshold to the sub-lattice only.
    walkSprings(
        walked, zones, ranks, lattice_->MPIDomain(), [](int64_t) { return true; },
        [&](const ISpring* s) {
            return selected(walked, s, subLattice, field, settings, subLattice) ? SpringPick::Take : SpringPick::Skip;
        },
        [&](const ISpring*, const INode*, const INode*, int64_t, int64_t) { ++mineCount; });
    // The sum is taken before any branch on it, so all ranks see the same total and either all
    // return or all go on to the gather.
    const int64_t total = ranks.sum(mineCount);
    if (total == 0) {
        emit updateStatus(QStringLiteral("There are no microcracks (broken springs) in the model."), 0);
        return;
    }
    emit updateStatus(QStringLiteral("Start exporting microcracks..."), 0);
    emit resetProgressBar(static_cast<int>(total));
    QByteArray mine;
    const bool done = exportMicrocrackFractures(mine, walked, zones, settings, subLattice, cancel);
    // a cancel on any rank ends the export on all; the previous file stays
    if (ranks.anyRank(!done)) return;
    const QByteArray all = ranks.toRankZero(mine);
    // Replaced on the writer by the number of rows after merging, which can be lower: 10 counted
    // springs with one gathered twice are reported as 9.
    int64_t count = total;
    bool ok = true;
    if (ranks.writer()) {
        QTextStream out(&file);
        count = writeRows(out, all);
        ok = commitExport(out, file, message);
    }
    // Holds the other ranks until the writer has committed or failed. Only the writer knows ok, so
    // only it reports the outcome.
    ranks.barrier();
    if (!ranks.writer()) return;
    if (!ok) {
        emit updateStatus(message, 0);
        return;
    }
    emit updateStatus(QStringLiteral("Finished exporting microcracks. %1 microcracks exported. %2")
                          .arg(count)
                          .arg(field ? QStringLiteral("Aperture in inches.") : QStringLiteral("Aperture in meters")),
                      static_cast<int>(count));
}

// Passes a null grid, which is what selects the main lattice in exportMicrocrackFractures. The
// settings are filled by position, so their order here must follow the fields of
// FracmanMicrocrackSettings.
bool Kernel::exportMicrocracksToFracmanFromMain(QByteArray& rows, const ILattice* lattice, bool connectedOnly,
                                                bool proppedOnly, const double& apertureCap, bool useThreshold,
                                                const double& threshold, bool includeNaturalFractures, bool* cancel) {
    return exportMicrocrackFractures(
        rows, lattice, nullptr, {connectedOnly, proppedOnly, apertureCap, false, threshold, includeNaturalFractures},
        useThreshold, cancel);
}

bool Kernel::exportMicrocracksToFracmanFromSB(QByteArray& rows, const ILattice* lattice, const IGrid* grid,
                                              bool connectedOnly, bool proppedOnly, const double& apertureCap,
                                              bool useThreshold, const double& threshold, bool includeNaturalFractures,
                                              bool* cancel) {
    return exportMicrocrackFractures(
        rows, lattice, grid, {connectedOnly, proppedOnly, apertureCap, true, threshold, includeNaturalFractures},
        useThreshold, cancel);
}

// Appends one keyed row per selected spring to rows, without header or number, which writeRows
// adds after the gather. Main lattice or sub-lattice is decided by grid being null or not;
// settings.subLattice is not consulted here.
bool Kernel::exportMicrocrackFractures(QByteArray& rows, const ILattice* lattice, const IGrid* grid,
                                       const FracmanMicrocrackSettings& settings, bool useThreshold, bool* cancel) {
    const bool field = modelData_ && modelData_->useFieldUnits;
    const RankGather ranks(lattice_->MPIDomain());
    const GlobalFrame frame(modelData_);
    // progress every 10000 springs (main lattice) or 100 zones (sub-lattice)
    const auto pause = [&](int64_t i) {
        // The remainder test comes first, so the progress point is reached only at multiples of
        // the step: 0, 10000, 20000 for the main lattice and 0, 100, 200 with a grid.
        return i % (grid ? 100 : 10000) != 0 || exportProgressPoint(this, static_cast<int>(i), cancel);
    };
    const auto pick = [&](const ISpring* s) {
        return selected(lattice, s, grid != nullptr, field, settings, useThreshold) ? SpringPick::Take
                                                                                    : SpringPick::Skip;
    };
    const auto row = [&](const ISpring* s, const INode* a, const INode* b, int64_t key1, int64_t key2) {
        // Positions are asked for with field units off because the file is in metres; only the
        // aperture below follows the model's unit system.
        const DVect3 p1 = grid ? a->position(false) : lattice->nodePosition(s->end1(), false);
        const DVect3 p2 = grid ? b->position(false) : lattice->nodePosition(s->end2(), false);
        // The layer is that of the spring's first end, not of its midpoint, and is looked up
        // before the point is moved to the global frame.
        const QString layer = getLayer(grid ? a : lattice->node(s->end1()), true);
        const QString body = microcrackBody(frame(p1), frame(p2), s->fluidValue(field, 0.0, 0), layer);
        RankGather::appendRow(rows, key1, key2, body.toUtf8());
    };
    return walkSprings(lattice, grid, ranks, lattice_->MPIDomain(), pause, pick, row);
}

// Goes through the joint sets twice, since the header needs the total before the first fracture is
// written. Every process runs both passes, but only the writer puts out text.
void Kernel::exportFluidElementsToFracman(const QString& fileName, bool useGlobalCoordinates, bool* cancel) {
    QSaveFile file(fileName);
    QString message;
    if (!exportCheck(QString(), &file, message)) {
        emit updateStatus(message, 0);
        return;
    }
    const ModelData* data = modelData_;
    const bool field = data && data->useFieldUnits;
    // Equals 0.3048 in field units and 1 otherwise; dividing by it leads back to model units.
    const double toMetres = units::factorFor(field, units::metresPerFoot);
    // This pass has to count exactly what the second one writes: one for a statistical set, one
    // per record with vertices for a FracMan or rectangular set, nothing for the other sets.
    int64_t total = 0;
    const int sets = data ? static_cast<int>(data->jointSets.size()) : 0;
    for (int j = 0; j < sets; ++j) {
        const JointSet* set = data->jointSets[static_cast<size_t>(j)];
        if (dynamic_cast<const JointSetStat*>(set)) ++total;
        const QVector<JointFracture>* records = nullptr;
        if (const auto* f = dynamic_cast<const JointSetFracman*>(set)) records = &f->fractures;
        if (const auto* r = dynamic_cast<const JointSetRect*>(set)) records = &r->fractures;
        if (records)
            for (const JointFracture& fr : *records)
                if (!fr.vertexes.isEmpty()) ++total;
    }
    emit updateStatus(QStringLiteral("Start exporting pre-existing joints..."), 0);
    emit resetProgressBar(static_cast<int>(total));
    const bool writer = writesFiles();
    // The stream is made on every process, also where the file was not opened, so each write to it
    // must stay behind the test of writer.
    QTextStream out(&file);
    if (writer) writeFabHeader(out, total);
    const double azimuth = data ? data->azimuth * degree : 0.0;
    int64_t number = 0;
    for (int j = 0; j < sets; ++j) {
        // The test holds for j = 0 too, so a cancel can take effect before the first set is
        // written.
        if (j % 10000 == 0 && !exportProgressPoint(this, j, cancel)) return; // a file without trailer is not kept
        const JointSet* set = data->jointSets[static_cast<size_t>(j)];
        ++number;
        // set centre and the model's reference point, m
        DVect3 centre = set->referencePoint * toMetres;
        if (useGlobalCoordinates) centre += data->referencePoint * toMetres;
        if (const auto* stat = dynamic_cast<const JointSetStat*>(set)) {
            double dipDirection = stat->dipDirection.val() * degree;
            if (useGlobalCoordinates) dipDirection += azimuth;
            const DVect3 normal = Orientation3::getNormFromDipDD(stat->dipAngle.val() * degree, dipDirection);
            double radius = stat->radius.ranValue();
            // A radius of zero stands for a joint through the whole model: a model of 10 by 20 by
            // 15 gets 1.5 * 20 = 30. The result is still in model units and is turned to metres
            // with the others below.
            if (radius == 0.0) radius = 1.5 * std::max({data->length, data->height, data->width});
            QVector<DVect3> polygon;
            // Sixteen corners approximate a disc around the set centre.
            Util::createPoligon(polygon, centre, normal, radius * toMetres, 16);
            // getLayer compares with seams held in model units, so the centre is converted back:
            // 3.048 m becomes 10 ft in field units.
            const QString layer = getLayer(centre * (1.0 / toMetres), true);
            if (writer)
                writeFabFracture(out, number, fabFractureBody(polygon, normal, set->distribution().ranValue(), layer));
            continue;
        }
        const QVector<JointFracture>* records = nullptr;
        if (const auto* f = dynamic_cast<const JointSetFracman*>(set)) records = &f->fractures;
        if (const auto* r = dynamic_cast<const JointSetRect*>(set)) records = &r->fractures;
        if (records) {
            // One label, taken at the set centre, serves all fractures of the set.
            const QString layer = getLayer(centre * (1.0 / toMetres), true);
            for (const JointFracture& fr : *records) {
                if (fr.vertexes.isEmpty()) continue;
                // The cross product is written without scaling to unit length. For A (0, 0, 0), B
                // (2, 0, 0), C (2, 1, 0) it is (2, 0, 0) x (0, -1, 0) = (0, 0, -2), so corners
                // running counterclockwise seen from above give a downward normal.
                const QVector<DVect3>& v = fr.vertexes;
                // (B - A) x (B - C); zero for fewer than three vertices
                const DVect3 normal = v.size() >= 3 ? (v[1] - v[0]).cross(v[1] - v[2]) : DVect3(0.0, 0.0, 0.0);
                // The stored aperture is in metres, so 0.001 is written as about 0.0394 in field
                // units.
                if (writer)
                    writeFabFracture(
                        out, number,
                        fabFractureBody(v, normal, units::shown(fr.aperture, field, units::inchesPerMetre), layer));
                ++number;
            }
            continue;
        }
        // These sets only raise a status message and the export goes on with the next set; the
        // counting pass left them out as well.
        if (dynamic_cast<const JointSetDFN*>(set))
            emit updateStatus(QStringLiteral("DFN joint is not supported!"), j);
        else if (dynamic_cast<const JointSetDXF*>(set))
            emit updateStatus(QStringLiteral("DXF joint is not implemeted in HF!"), j);
    }
    if (writer) {
        writeFabTrailer(out);
        // The trailer must be in the stream before this commit, which is what makes the new file
        // take the place of the old one.
        if (!commitExport(out, file, message)) {
            emit updateStatus(message, 0);
            return;
        }
    }
    emit updateStatus(QStringLiteral("Finished exporting microcracks. %1 fluid nodes exported. %2")
                          .arg(total)
                          .arg(field ? QStringLiteral("Aperture in inches.") : QStringLiteral("Aperture in meters")),
                      static_cast<int>(total));
}

} // namespace morvellattice
