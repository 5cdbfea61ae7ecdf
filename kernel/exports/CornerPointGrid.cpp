/*
 * Turns a box and its boundary surfaces into a layered array of points, then writes that array as
 * text in one of two formats. build() must succeed first: it fixes the zone count of each layer at
 * the box centre, then bends the levels to the surfaces column by column. Both writers walk the
 * same points through pointIndex(), and they refuse to run while the point or layer arrays are
 * empty. Failures come back as text, an empty string meaning success.
 */
#include "exports/CornerPointGrid.h"

#include <QDebug>
#include <QFileDevice>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace morvellattice {

namespace {

// Zones of a layer between depths: half an edge rounds up, at least one.
int zonesBetween(double depth, double edge) {
    // A depth of 14 with edge 4 gives floor(3.5 + 0.5) = 4 zones; a depth of 0 still gives one.
    const double n = std::floor(depth / edge + 0.5);
    // Written as a negated comparison so that NaN is caught too; casting such a value to int would
    // be undefined.
    if (!(n < 1e9)) return 1000000000; // refused as too large by the caller
    return n < 2.0 ? 1 : static_cast<int>(n);
}

bool streamFailed(const QTextStream& out, const QIODevice& device) {
    if (out.status() != QTextStream::Ok) return true;
    // The cast gives null for a device that is not a file, such as a buffer, and then the stream
    // status alone decides.
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    return file && file->error() != QFileDevice::NoError;
}

} // namespace

QString CornerPointGrid::build(const BoundarySurfaces& surfaces, const DVect3& lower, const DVect3& upper,
                               double edge) {
    // The negated test refuses NaN as well as zero and negative edges.
    if (!(edge > 0.0) || !std::isfinite(edge)) return QStringLiteral("Grid edge must be greater than 0");
    const double cxReal = std::floor((upper.x() - lower.x()) / edge);
    const double cyReal = std::floor((upper.y() - lower.y()) / edge);
    if (!(cxReal >= 0.0) || !(cyReal >= 0.0))
        return QStringLiteral("Grid extent must have its upper bounds above its lower bounds");

    // From here on the previous grid is gone, so a refusal for size leaves empty arrays that the
    // writers reject. The refusals above leave the previous grid as it was.
    zonesPerLayer.clear();
    points.clear();
    nx = ny = nz = 0;
    const DVect3 centre = (lower + upper) * 0.5;

    // The surfaces that answer at the box centre, highest first.
    std::vector<const BoundarySurface*> kept;
    {
        std::vector<std::pair<double, const BoundarySurface*>> answered;
        for (const auto& surface : surfaces) {
            DVect3 p = centre;
            if (surface->elevationAt(p)) answered.emplace_back(p.z(), surface.get());
        }
        // Surfaces at equal elevation keep the order in which the caller listed them.
        std::stable_sort(answered.begin(), answered.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& a : answered)
            kept.push_back(a.second);
    }

    // Zones per layer from the depths at the centre (depth = |z|); the first
    // kept surface stands for the top of the box.
    std::vector<int> layers;
    // With the box from -1000 to -1100, surfaces at -1000, -1030 and -1070 and edge 10, the layers
    // get 3, 4 and 3 zones, which makes 11 levels. The elevation of the first kept surface is not
    // used, as upper.z() takes its place.
    double previous = std::fabs(upper.z());
    for (size_t m = 1; m < kept.size(); ++m) {
        DVect3 p = centre;
        kept[m]->elevationAt(p);
        const double depth = std::fabs(p.z());
        layers.push_back(zonesBetween(std::max(0.0, depth - previous), edge));
        previous = depth;
    }
    // The last layer exists only where the box reaches deeper than the lowest kept surface. With
    // no kept surface it is the whole box.
    if (std::fabs(lower.z()) - previous > 0.0) layers.push_back(zonesBetween(std::fabs(lower.z()) - previous, edge));
    int64_t levels = 1;
    for (int n : layers)
        levels += n;

    // Clamped before the cast, and one below INT_MAX so that cx + 1 cannot overflow.
    const int cx = static_cast<int>(std::min(cxReal, double(INT_MAX - 1)));
    const int cy = static_cast<int>(std::min(cyReal, double(INT_MAX - 1)));
    // The product is taken in double because it may exceed int; the limit is INT_MAX since
    // pointCount() and pointIndex() work in int.
    if (double(cx + 1) * double(cy + 1) * double(levels) > double(INT_MAX))
        return QStringLiteral("Grid of %1 x %2 x %3 points is too large")
            .arg(cx + 1)
            .arg(cy + 1)
            .arg(static_cast<qlonglong>(levels));
    // The cells are stretched to fill the box: a width of 10.5 with edge 4 gives 2 cells of 5.25.
    // A count of 0 is replaced to avoid dividing by zero.
    const double dx = (upper.x() - lower.x()) / (cx == 0 ? 1 : cx);
    const double dy = (upper.y() - lower.y()) / (cy == 0 ? 1 : cy);

    zonesPerLayer = layers;
    nx = cx + 1;
    ny = cy + 1;
    nz = static_cast<int>(levels);
    points.assign(size_t(pointCount()), DVect3(0.0, 0.0, 0.0));
    for (int i = 0; i <= cx; ++i) {
        for (int j = 0; j <= cy; ++j) {
            const double x = lower.x() + i * dx;
            const double y = upper.y() - j * dy;
            double found = 0.0; // last elevation found in this column
            double top = upper.z();
            int level = 0;
            for (size_t m = 0; m < zonesPerLayer.size(); ++m) {
                double bottom = lower.z();
                if (m + 1 < kept.size()) {
                    DVect3 p(x, y, 0.0);
                    // Where a surface does not answer in this column, found keeps the elevation of
                    // the surface above, so from the second layer on the layer shrinks to zero
                    // thickness here. The level count stays the same in each column, as the
                    // indexing requires.
                    if (kept[m + 1]->elevationAt(p)) found = p.z();
                    bottom = found;
                }
                const int n = zonesPerLayer[m];
                // Stops short of the bottom level, which the next layer writes as its own top.
                // From -1000 to -1030 with n = 3 this places -1000, -1010 and -1020.
                for (int s = 0; s < n; ++s)
                    points[size_t(pointIndex(i, j, level + s))] = DVect3(x, y, top + (double(s) / n) * (bottom - top));
                level += n;
                top = bottom;
            }
            // The lowest level has no layer below to write it.
            points[size_t(pointIndex(i, j, level))] = DVect3(x, y, top);
        }
    }
    return QString();
}

int CornerPointGrid::pointIndex(int i, int j, int l) const {
    const int index = i + nx * (j + ny * l);
    if (index >= pointCount() || index < 0) {
        qDebug() << "idx=" << index << "->" << i << "," << j << "," << l;
        return 0;
    }
    return index;
}

void CornerPointGrid::writeBlock(QTextStream& out, const int corners[8], int i, int j, int k) const {
    out << QStringLiteral("C GRID BLOCK: I = %1 , J = %2 , K = %3").arg(i).arg(j).arg(k) << Qt::endl;
    const QString gap = QStringLiteral("   ");
    for (int line = 0; line < 4; ++line) {
        const DVect3& a = points[size_t(corners[2 * line])];
        const DVect3& b = points[size_t(corners[2 * line + 1])];
        out << QString::number(a.x(), 'f', 3) << gap << QString::number(a.y(), 'f', 3) << gap
            << QString::number(a.z(), 'f', 3) << gap << QString::number(b.x(), 'f', 3) << gap
            << QString::number(b.y(), 'f', 3) << gap << QString::number(b.z(), 'f', 3) << Qt::endl;
    }
}

QString CornerPointGrid::writeBlockFile(QIODevice& device, GridProgressCallback callback) {
    if (points.empty()) return QStringLiteral("Grid point array not initialized");
    if (zonesPerLayer.empty())
        return QStringLiteral("Array of number of zones, vertically, in each layer was not initialized");
    QTextStream out(&device);
    int written = 0;
    bool cancel = false;
    for (int k = 1; k < nz; ++k) {
        for (int j = 1; j < ny; ++j) {
            // Asked before the row is written, so the count it receives covers finished rows only.
            if (callback) callback(&cancel, written);
            if (cancel) return QStringLiteral("Canceled by user");
            for (int i = 1; i < nx; ++i) {
                // north-west, north-east, south-east, south-west; upper level, then lower
                const int corners[8] = {pointIndex(i - 1, j - 1, k - 1),
                                        pointIndex(i, j - 1, k - 1),
                                        pointIndex(i, j, k - 1),
                                        pointIndex(i - 1, j, k - 1),
                                        pointIndex(i - 1, j - 1, k),
                                        pointIndex(i, j - 1, k),
                                        pointIndex(i, j, k),
                                        pointIndex(i - 1, j, k)};
                writeBlock(out, corners, i, j, k);
            }
            if (streamFailed(out, device)) return QStringLiteral("Failed to write the grid file");
            written += nx - 1;
        }
    }
    out.flush();
    if (streamFailed(out, device)) return QStringLiteral("Failed to write the grid file");
    return QString();
}

QString CornerPointGrid::writeZoneFile(const QString& path) const {
    if (points.empty()) return QStringLiteral("Grid point array not initialized");
    if (zonesPerLayer.empty())
        return QStringLiteral("Array of number of zones, vertically, in each layer was not initialized");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return QStringLiteral("bad file");
    QTextStream out(&file);
    out << "* GRIDPOINTS" << Qt::endl;
    for (size_t p = 0; p < points.size(); ++p)
        out << "G " << p + 1 << ' ' << 2 << ' ' << points[p].x() << ' ' << points[p].y() << ' ' << points[p].z()
            << Qt::endl;
    out << "* ZONES" << Qt::endl;
    int zone = 0;
    for (int k = 1; k < nz; ++k)
        for (int j = 1; j < ny; ++j)
            for (int i = 1; i < nx; ++i) {
                // The corner order differs from the block file: first corner, its east, south and
                // lower neighbours, then the remaining four, ending at the opposite corner. Point
                // numbers in the file start at 1, hence c + 1.
                const int corners[8] = {pointIndex(i - 1, j - 1, k - 1), pointIndex(i, j - 1, k - 1),
                                        pointIndex(i - 1, j, k - 1),     pointIndex(i - 1, j - 1, k),
                                        pointIndex(i, j, k - 1),         pointIndex(i - 1, j, k),
                                        pointIndex(i, j - 1, k),         pointIndex(i, j, k)};
                out << "Z B8 " << ++zone;
                for (int c : corners)
                    out << ' ' << c + 1;
                out << Qt::endl;
            }
    out << "* GROUPS" << Qt::endl;
    // Zones were numbered with k outermost, so each layer is one unbroken range. With 100 zones
    // per level and layers of 3 and 4, the groups hold 1 to 300 and 301 to 700.
    const int perLevel = (nx - 1) * (ny - 1);
    int first = 1;
    for (size_t layer = 0; layer < zonesPerLayer.size(); ++layer) {
        out << "ZGROUP \" L" << layer + 100 << "\" SLOT \"1\"" << Qt::endl;
        const int count = perLevel * zonesPerLayer[layer];
        for (int z = 0; z < count; ++z) {
            out << ' ' << first + z;
            // Ten numbers to a line; the second condition ends a short last line without adding an
            // empty one after a full one.
            if (z % 10 == 9 || z + 1 == count) out << Qt::endl;
        }
        first += count;
    }
    out.flush();
    if (streamFailed(out, file)) {
        // After cancelWriting() the commit discards the temporary file, and whatever stood at path
        // stays.
        file.cancelWriting();
        file.commit();
        return QStringLiteral("Failed to write the zone file");
    }
    return file.commit() ? QString() : QStringLiteral("Failed to write the zone file");
}

} // namespace morvellattice
