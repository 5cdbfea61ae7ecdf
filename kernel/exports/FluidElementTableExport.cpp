// The fluid element export: one CSV row per open fluid element, with its
// spring's identity, layer and crack kind and the element's hydraulic state.
// In a split run every rank formats the rows of the elements it owns and
// rank 0 writes them in ascending global id.

#include "exports/FluidElementTableExport.h"

#include "exports/ExportFile.h"
#include "exports/LayerLabels.h"
#include "exports/RankGather.h"

#include "core/IGlobal.h"
#include "core/IJointProp.h"
#include "core/ILattice.h"
#include "core/IMPIDomain.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "core/JointProp.h"
#include "core/Spring.h"
#include "cycle/LatticeInterface.h"
#include "fluid/FJoint.h"
#include "fluid/ICluster.h"
#include "fluid/IFJoint.h"
#include "fluid/IFJointContainer.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

#include "core/MpiReduce.h"
#include "gorsk/Exception.h"

#include <QSaveFile>
#include <QTextStream>

#include <cstring>
#include <map>
#include <mpi.h>
#include <vector>

namespace morvellattice {

namespace {

// Filters the model's fluid elements, turns each accepted one into a line of 27 comma-separated
// fields and puts the lines in a file that replaces its target only on commit. write() keeps the
// filter and the row formatter as two lambdas used by both of its branches. One process streams
// rows straight to the file in container order; a split run collects them in a byte block, agrees
// on failure across the ranks, then gathers and sorts them on the writer. Both branches meet again
// in one flush, commit, barrier and report.
constexpr double pi = 3.14159265358979323846;

// The names run parallel to the stream order in the row lambda of write(), so a column that is
// added, dropped or moved has to change in both arrays, in the row and in the loop bound of 27.
QString header(bool field) {
    const char* const si[] = {"ID",
                              "Label",
                              "FractNo",
                              "Cluster",
                              "x(m)",
                              "y(m)",
                              "z(m)",
                              "Normal_X",
                              "Normal_Y",
                              "Normal_Z",
                              "Layer",
                              "PEJ-MC",
                              "\"Shear Displacement(m)\"",
                              "Pressure(Pa)",
                              "Temperature(C)",
                              "\"Proppant Concentration(kg/m2)\"",
                              "Aperture(m)",
                              "Capped Aperture(m)",
                              "Area (m2)",
                              "AveLen",
                              "UniRate",
                              "Conductivity(m3)",
                              "Volume(m3)",
                              "Bulk Factor",
                              "Injection Rate(m3/s)",
                              "Flow Rate(m3/s)",
                              "Connections"};
    const char* const fu[] = {"ID",
                              "Label",
                              "FractNo",
                              "Cluster",
                              "x(ft)",
                              "y(ft)",
                              "z(ft)",
                              "Normal_X",
                              "Normal_Y",
                              "Normal_Z",
                              "Layer",
                              "PEJ-MC",
                              "\"Shear Displacement(ft)\"",
                              "Pressure(psi)",
                              "Temperature(F)",
                              "\"Proppant Concentration(lbm/ft^2)\"",
                              "Aperture(in)",
                              "Capped Aperture(in)",
                              "Area (ft2)",
                              "AveLen",
                              "UniRate",
                              "Conductivity(mD.ft)",
                              "Volume(ft3)",
                              "Bulk Factor",
                              "Injection Rate(bbl/min)",
                              "Flow Rate(bbl/min)",
                              "Connections"};
    const char* const* names = field ? fu : si;
    QString line;
    for (int i = 0; i < 27; ++i) {
        // Index 19 is AveLen, which follows the area name after a bare comma; the other names get
        // a comma and a space. A column inserted before it shifts this index.
        if (i > 0) line += i == 19 ? QStringLiteral(",") : QStringLiteral(", ");
        line += QLatin1String(names[i]);
    }
    return line;
}

// The share of the crack's plane the element stands for
// (FJoint::crackPlaneShare); without a face area pi (r/2)^2 times the
// joint's area factor, a quarter of it for a broken spring without a joint;
// 0 for an intact spring without a joint.
double fractureArea(const ILattice* lattice, const ISpring* spring, const IFJoint* element) {
    const bool jointed = spring->jointProp() != nullptr;
    if (!jointed && spring->brokenState() == 0) return 0.0;
    // static_cast makes no check at run time, so the elements passed in have to be FJoint objects.
    const double faceArea = static_cast<const FJoint*>(element)->faceArea_;
    // The face-area route also needs both end nodes. With a sub-lattice spring, a face area of 0
    // or a missing node, control falls through to the disc below.
    if (faceArea > 0.0 && !(spring->flagWord() & Spring::SUB_LATTICE)) {
        const INode* a = lattice->node(spring->end1());
        const INode* b = lattice->node(spring->end2());
        if (a && b)
            return FJoint::crackPlaneShare(faceArea, jointed, b->position(false) - a->position(false),
                                           b->totalDisplacement(false) - a->totalDisplacement(false));
    }
    const double r = lattice->springRadius(spring);
    // This is the circle of diameter r: r = 2 m gives 3.14 m2, which a joint with area factor 0.5
    // turns into 1.57 m2 and a broken spring without a joint into 0.785 m2.
    const double disc = pi * 0.25 * r * r;
    if (const IJointProp* joint = spring->jointProp()) return disc * static_cast<const JointProp*>(joint)->areaFactor_;
    return 0.25 * disc;
}

// MPI_Initialized may be called at any time, MPI_Barrier only while MPI is up, so the query comes
// first. The barrier is collective: if one rank leaves it out, the others wait in it.
void barrier(const morvelxd::IMPIDomain* domain) {
    int up = 0;
    mpiCheck(MPI_Initialized(&up), "MPI_Initialized");
    if (domain && domain->isInitialized() && up) mpiCheck(MPI_Barrier(MPI_COMM_WORLD), "MPI_Barrier");
}

} // namespace

void FluidElementTableExport::write(const QString& fileName, bool* cancel) const {
    const FluidElementTableSettings& settings = settings_;
    const double apertureCap = settings.apertureCap;
    const double initialTime = settings.initialTime;
    const double finalTime = settings.finalTime;
    const bool connectedOnly = settings.connectedOnly;
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so the early
    // returns before the export starts leave an earlier file of that name as it was.
    QSaveFile file(fileName);
    session_.begun(fileName);
    QString message;
    if (!session_.checkShown(QStringLiteral("Export fluid nodes"), &file, message)) return;
    const IGlobal* model = session_.model();
    if (!model) return;
    const ILattice* lattice = const_cast<IGlobal*>(model)->getLattice();
    if (!lattice) return;
    const IFJointContainer* joints = const_cast<IGlobal*>(model)->getFluidJoints();
    if (!joints) {
        session_.status(
            QStringLiteral("Unable to find 'Fluid Joint Container'.\n\tMake sure that you have Fluid Option ON."), 0);
        session_.failed(QStringLiteral("the model has no fluid network"));
        return;
    }
    const bool field = session_.fieldUnits();
    const double density = model->fluidDensity(field);
    // The window is compared with break times in seconds: in field units 2 to 10 minutes becomes
    // 120 to 600, in SI the values pass unchanged.
    const double from = units::toSI(initialTime, field, units::secondsPerMinute);
    const double to = units::toSI(finalTime, field, units::secondsPerMinute);
    const int springs = static_cast<int>(lattice->springCount());
    session_.status(QStringLiteral("Start exporting fluid nodes..."), 0);
    session_.resetProgress(springs);

    const morvelxd::IMPIDomain* domain = session_.domain();
    int mpiUp = 0;
    mpiCheck(MPI_Initialized(&mpiUp), "MPI_Initialized");
    const bool split = domain && domain->isInitialized() && mpiUp;
    const bool writer = session_.writesFiles();
    QTextStream out(&file);
    if (writer) out << header(field) << '\n';

    // The order of the tests decides which elements can raise the exception: a null or closed one
    // is passed over before its spring is looked at, an open one without a spring is an error.
    // Both ends of the window are included, so with 120 to 600 a break at 600 counts.
    auto selected = [&](const IFJoint* e) {
        if (!e || !e->isOpen()) return false;
        const ISpring* s = e->getSpring();
        if (!s) throw Exception("Fluid joint must be have a valid spring.");
        const double t = s->breakTime();
        if (t < from || t > to) return false;
        return !connectedOnly || e->getCluster() != nullptr;
    };
    // Call this only for elements that passed selected(), because the spring is dereferenced here
    // without a test. The 27 values have to keep the order of header().
    auto row = [&](const IFJoint* e) {
        const ISpring* s = e->getSpring();
        QString text;
        QTextStream r(&text);
        const ICluster* cluster = e->getCluster();
        const QString label =
            csvQuoted(cluster ? (session_.data() ? session_.data()->clusterLabel(cluster->getPrintableIndex(), false)
                                                 : cluster->getPrintableIndex())
                              : QStringLiteral("Not connected"));
        const DVect3 p = e->getPosition(field);
        // A jointed spring reports the normal of its joint, any other spring its own direction.
        const DVect3 n = s->jointProp() ? s->jointNormal() : s->direction();
        const double aperture = e->getAperture(field);
        const QStringList neighbours = e->getNeighbourNames();
        // QTextStream prints reals with six significant digits by default, so a coordinate of
        // 12345.678 appears as 12345.7. The aperture is in inches in field units and is brought to
        // feet for the proppant column, 0.12 in being 0.01 ft. Neighbours are joined with hyphens
        // so that several of them stay in the one last column.
        r << e->getSeq() << ", " << csvQuoted(QString::fromUtf8(s->jointSetName())) << ", " << s->jointId() << ", "
          << label << ", " << p.x() << ", " << p.y() << ", " << p.z() << ", " << n.x() << ", " << n.y() << ", " << n.z()
          << ", " << LayerLabels(session_.data()).of(lattice->node(s->end1()), true) << ", "
          << csvQuoted(e->getStateText()) << ", "
          << s->shearDisplacement(field, lattice->node(s->end1()), lattice->node(s->end2())) << ", "
          << e->getPressure(field) << ", " << e->getTemperature(field) << ", "
          << const_cast<IFJoint*>(e)->proppantConcentration() * density *
                 units::convert(aperture, field, units::per(units::inchesPerFoot))
          << ", " << aperture << ", " << units::shown(e->getEffectiveAperture(), field, units::inchesPerMetre) << ", "
          << units::shown(fractureArea(lattice, s, e), field, units::squareFeetPerSquareMetre) << ", "
          << e->getAverageLength() << ", " << e->getUnitRate() << ", " << e->getConductivity(field, apertureCap) << ", "
          << e->getVolume(field) << ", " << e->springValue() << ", " << e->getInjectionRate(field) << ", "
          << e->getFlowRate(field) << ", " << neighbours.join(QLatin1Char('-'));
        r.flush();
        return text;
    };

    // what was written stays in the file when an element fails
    auto keepWritten = [&]() {
        // Without the commit the rows would vanish with the temporary file as the exception
        // unwinds. The result of commit() is not used, since both callers throw right afterwards.
        out.flush();
        file.commit();
    };
    const uint64_t count = joints->getNumberFJoints();
    int64_t written = 0;
    bool stopped = false;
    if (!split) {
        try {
            for (uint64_t i = 0; i < count; ++i) {
                // A model that is no longer ready ends the loop through stopped, not through an
                // error: the rows so far are still committed below, but neither written() nor the
                // closing message follows.
                if (!model->isModelReady()) {
                    stopped = true;
                    break;
                }
                const IFJoint* e = joints->getFJoint(i);
                if (!selected(e)) continue;
                // The test counts accepted elements and runs before written is raised, so progress
                // points fall before rows 1, 10001, 20001 and so on.
                if (written % 10000 == 0) {
                    if (!session_.progressPoint(static_cast<int>(written + 1), cancel)) {
                        stopped = true;
                        break;
                    }
                    // The pointer is fetched again after a progress point and tested for null,
                    // because the head of the loop dereferences it on the next pass.
                    model = session_.model();
                    if (!model || !model->isModelReady()) {
                        stopped = true;
                        break;
                    }
                }
                out << row(e) << '\n';
                ++written;
            }
        } catch (const Exception&) {
            keepWritten();
            throw;
        }
    } else {
        // Each rank's rows keyed by global id, as UTF-8 text.
        const RankGather ranks(domain);
        QByteArray mine;
        // a failure on one rank ends the export on all before any gather
        bool failed = false;
        QString failure;
        try {
            for (uint64_t i = 0; i < count; ++i) {
                const IFJoint* e = joints->getFJoint(i);
                if (!e) continue;
                const DVect3 at = e->getPosition(false);
                const double point[3] = {at.x(), at.y(), at.z()};
                // Ownership is tested ahead of selected(), which can throw, so a rank neither
                // writes nor fails on an element that it does not own.
                if (domain->fjointOwnership(point, nullptr, nullptr) != 1 || !selected(e)) continue;
                // The local index is turned into a global id because the same index can mean
                // different elements on different ranks. The second key is a constant 0, which the
                // reader below ignores.
                RankGather::appendRow(mine, domain->globalFJointId(static_cast<int64_t>(i)), 0, row(e).toUtf8());
            }
        } catch (const Exception& e) {
            // The exception is held back and not rethrown here, so this rank still reaches
            // anyRank() together with the others.
            failed = true;
            failure = QString::fromUtf8(e.what());
        }
        // A rank that failed throws its own text and the others a general one, so none goes on to
        // the gather. No rows have been collected yet, so the file kept by the writer holds just
        // the header line.
        if (ranks.anyRank(failed)) {
            if (writer) keepWritten();
            throw Exception(failed ? failure : QStringLiteral("Fluid joint must be have a valid spring."));
        }
        const QByteArray all = ranks.toRankZero(mine);
        if (writer) {
            // a later record replaces an earlier one of the same global id; an
            // element without one (negative) keeps its row
            std::map<std::pair<int64_t, int64_t>, QByteArray> rows;
            int64_t unnamed = 0;
            RankGather::readRows(all, [&](int64_t id, int64_t, const QByteArray& text) {
                // Ids 7, 7, -1, -1 give the keys (7,0), (7,0), (-1,1), (-1,2): the second 7
                // overwrites the first and both negatives stay. The map sorts by id, so rows
                // without one come first, in the order they were read.
                rows[{id, id < 0 ? ++unnamed : 0}] = QByteArray(text.constData(), text.size());
            });
            for (const auto& r : rows)
                out << QString::fromUtf8(r.second) << '\n';
            written = static_cast<int64_t>(rows.size());
        }
    }

    bool ok = true;
    if (writer) {
        out.flush();
        // The flush has to come before this test, or an error while emptying the stream's buffer
        // would go unseen. After cancelWriting(), commit() returns false and leaves the target
        // untouched; it stands left of && so that it is called in either case.
        ok = out.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
        if (!ok) file.cancelWriting();
        ok = file.commit() && ok;
    }
    // The writer comes here after a failed write as well, so the other ranks are released before
    // it reports. On ranks that do not write, ok is still true and the failure branch is not
    // taken.
    if (split) barrier(domain);
    if (!ok) {
        const QString failure =
            QStringLiteral("Failed to write file %1. Error %2").arg(file.fileName(), file.errorString());
        session_.status(failure, 0);
        session_.failed(failure);
        return;
    }
    if (!stopped) session_.written();
    if (stopped || (split && !writer)) return;
    session_.status(QStringLiteral("Finished exporting pre-existing joints. %1 fluid joints exported").arg(written),
                    springs);
}

} // namespace morvellattice
