// The grid-file creation: a corner-point block file over a box of the model,
// square cells of one edge in plan, layered by that edge in depth or along
// the model's seams, optionally written in global coordinates. Lengths stay
// in the units of the model description.
//
// The box and the layering are taken in the model frame; in global
// coordinates seams given globally are brought into that frame and the
// written points are taken out of it as Global::toModelCoordinates does
// (turn by minus the azimuth, then shift by the reference point).

#include "exports/GridFileWriter.h"

#include "exports/BoundarySurface.h"
#include "exports/CornerPointGrid.h"

#include "core/IMPIDomain.h"
#include "cycle/LatticeInterface.h"
#include "geometry/Util.h"
#include "model/ModelData.h"
#include "model/Seam.h"
#include "model/SeamDXF.h"
#include "model/UnitFactors.h"

#include "core/MpiReduce.h"
#include "gorsk/Orientation3.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <mpi.h>

namespace morvellattice {

namespace {

// The caller's cancel flag of the grid file being written.
bool* exportGridCancelFlag = nullptr;
// The session of the block file being written, for its progress.
const ExportSession* exportGridSession = nullptr;

// Planar seams by the z of their origin, highest first.
void sortSeamsByOriginHeight(std::vector<const Seam*>& seams) {
    std::stable_sort(seams.begin(), seams.end(),
                     [](const Seam* a, const Seam* b) { return a->origin().z() > b->origin().z(); });
}

bool splitRun(const morvelxd::IMPIDomain* domain) {
    int up = 0;
    mpiCheck(MPI_Initialized(&up), "MPI_Initialized");
    return domain && domain->isInitialized() && up;
}

// Rank 0's text on every rank of a split run, after rank 0 has written.
QString agreedText(const morvelxd::IMPIDomain* domain, const QString& text) {
    if (!splitRun(domain)) return text;
    QByteArray bytes = text.toUtf8();
    int size = bytes.size();
    mpiCheck(MPI_Bcast(&size, 1, MPI_INT, 0, MPI_COMM_WORLD), "MPI_Bcast");
    bytes.resize(size);
    mpiCheck(MPI_Bcast(bytes.data(), size, MPI_BYTE, 0, MPI_COMM_WORLD), "MPI_Bcast");
    return QString::fromUtf8(bytes);
}

} // namespace

void GridFileWriter::progress(bool* cancel, int progress) {
    QCoreApplication::processEvents();
    if (cancel && exportGridCancelFlag) *cancel = *exportGridCancelFlag;
    if (exportGridSession) exportGridSession->status(QString(), progress);
}

QString GridFileWriter::write(const QString& fileName, DCube& extent, const GridFileSettings& settings,
                              bool* cancel) const {
    const double edge = settings.edge;
    exportGridCancelFlag = cancel;
    exportGridSession = &session_;
    const morvelxd::IMPIDomain* domain = session_.kernel().latticeInterface() ? session_.domain() : nullptr;
    if (!session_.writesFiles()) return agreedText(domain, QString());

    QString result;
    auto finish = [&](const QString& text, int progress) {
        session_.status(text, progress);
        return agreedText(domain, text);
    };
    const ModelData* model = session_.data();
    if (!model) return finish(QStringLiteral("You must have a model loaded first!"), 100);
    if (!(edge > 0.0) || !std::isfinite(edge))
        return finish(QStringLiteral("Grid edge must be greater than 0. Edge %1").arg(edge), 100);
    double cells = 1.0;
    for (int a = 0; a < 3; ++a) {
        if (!(extent.upper()[a] > extent.lower()[a]))
            return finish(QStringLiteral("Grid extent must have its upper bounds above its lower bounds"), 100);
        cells *= std::ceil((extent.upper()[a] - extent.lower()[a]) / edge) + 1.0;
    }
    if (!(cells < 2e9)) return finish(QStringLiteral("Grid edge %1 is too small for the extent").arg(edge), 100);

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        result = QStringLiteral("Failed to open file %1. Error %2").arg(file.fileName(), file.errorString());
        session_.warning(QStringLiteral("Creating grid file") + QStringLiteral(". ") + result);
        return finish(result, 100);
    }

    // Levels: top no higher than 0, the lowest level whole edges below it.
    const double top = std::min(extent.upper().z(), 0.0);
    const double bottom = std::max(extent.lower().z(), -model->height);
    const double levels = std::ceil((top - bottom) / edge);
    const double low = top - levels * edge;
    qDebug() << "Extent before: width=" << extent.upper().x() - extent.lower().x()
             << " height=" << extent.upper().y() - extent.lower().y()
             << " depth=" << extent.upper().z() - extent.lower().z();
    // whole edges in plan, keeping the west and north sides
    extent.upper().x() = extent.lower().x() + std::ceil((extent.upper().x() - extent.lower().x()) / edge) * edge;
    extent.lower().y() = extent.upper().y() - std::ceil((extent.upper().y() - extent.lower().y()) / edge) * edge;
    const DVect3 lower = extent.lower(), upper = extent.upper();

    const double azimuth = model->azimuth * units::degreesToRadians;
    const double sa = std::sin(azimuth), ca = std::cos(azimuth);
    const bool turn = std::fabs(azimuth) > 1e-14;
    const DVect3 reference = model->referencePoint;
    // a point given globally, in the model frame
    auto toModel = [&](DVect3 p) {
        p -= reference;
        if (turn) Util::rotateZ(sa, ca, p, false);
        return p;
    };

    BoundarySurfaces surfaces;
    const DVect3 down(0.0, 0.0, -1.0);
    if (settings.divideBySeam) {
        std::vector<const Seam*> planar, facetted;
        for (const Seam* seam : model->seams) {
            if (!seam) continue;
            if (seam->seamType() == Seam::InfinitePlane) planar.push_back(seam);
            if (seam->seamType() == Seam::DxfSeam) facetted.push_back(seam);
        }
        sortSeamsByOriginHeight(planar);
        session_.status(QStringLiteral("Creating grid file, please wait..."), 0);

        surfaces.push_back(BoundarySurface::plane(down, upper));
        for (const Seam* seam : planar) {
            const double half = seam->thickness() * 0.5;
            const double dip = seam->dip() * units::degreesToRadians;
            double dipDirection = seam->dipDirection() * units::degreesToRadians;
            DVect3 origin = seam->origin();
            if (seam->usesGlobalCoordinate()) {
                origin = toModel(origin);
                dipDirection -= azimuth;
            }
            const DVect3 n = Orientation3::getNormFromDipDD(dip, dipDirection);
            // a face is used only within 0.75 edge of the top or of the lowest level
            const double upperFace = origin.z() + n.z() * half;
            if (upperFace < top && top - upperFace < 0.75 * edge)
                surfaces.push_back(BoundarySurface::plane(n, origin + n * half));
            const double lowerFace = origin.z() - n.z() * half;
            if (lowerFace > low && lowerFace - low < 0.75 * edge)
                surfaces.push_back(BoundarySurface::plane(n, origin - n * half));
        }
        for (const Seam* seam : facetted) {
            const auto* dxf = dynamic_cast<const SeamDXF*>(seam);
            if (!dxf || dxf->surface.faces.isEmpty()) continue;
            auto surface = BoundarySurface::triangulated();
            for (const StlFacet& facet : dxf->surface.faces) {
                DVect3 v[3] = {facet.t1, facet.t2, facet.t3};
                if (seam->usesGlobalCoordinate())
                    for (DVect3& p : v)
                        p = toModel(p);
                surface->addTriangle(v[0], v[1], v[2]);
            }
            surfaces.push_back(std::move(surface));
        }
        const double last = surfaces.back()->isPlane ? surfaces.back()->point.z() : 0.0;
        if (last > low && last - low < 0.75 * edge) surfaces.push_back(BoundarySurface::plane(down, lower));
    } else {
        const int most = static_cast<int>(std::floor((upper.z() - lower.z()) / edge));
        const DVect3 up = Orientation3::getNormFromDipDD(0.0, 0.0);
        const DVect3 centre = (lower + upper) * 0.5;
        int added = 0;
        for (double z = low;; z = low + added * edge) {
            if (added > 0 && (z > top || added >= most)) break;
            surfaces.push_back(BoundarySurface::plane(up, DVect3(centre.x(), centre.y(), z)));
            ++added;
        }
    }

    QCoreApplication::processEvents();
    if (cancel && *cancel) return finish(QStringLiteral("THE PROCESS WAS CANCELED!"), 100);

    CornerPointGrid grid;
    const QString refused = grid.build(surfaces, lower, upper, edge);
    if (!refused.isEmpty()) return finish(refused, 100);
    surfaces.clear();
    session_.resetProgress(grid.pointCount());
    result = QStringLiteral("Creating grid with %L1 grid points. Started creating grid file").arg(grid.pointCount());
    session_.status(result, 0);

    if (settings.globalCoordinates) {
        session_.resetProgress(grid.pointCount());
        for (DVect3& p : grid.points) {
            if (turn) Util::rotateZ(sa, ca, p, true);
            p += reference;
        }
    }

    result = grid.writeBlockFile(file, &GridFileWriter::progress);
    if (result == QLatin1String("Canceled by user")) {
        // a partial grid is not a grid: the previous file stays as it was
        file.cancelWriting();
        file.commit();
        return finish(result, 100);
    }
    if (result.isEmpty() && !file.commit())
        result = QStringLiteral("Failed to write file %1. Error %2").arg(file.fileName(), file.errorString());
    if (!result.isEmpty()) {
        file.cancelWriting();
        file.commit();
        return finish(result, 100);
    }
    return finish(QStringLiteral("\nFinished creating grid file"), 100);
}

} // namespace morvellattice
