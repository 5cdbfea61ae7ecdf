// Reads arbitrary bytes as a grid file: as an export grid (block
// centroids), as a depletion grid, then as the pressure file of the zones
// that read, and sizes the cell space the depletion builds over those zones.
// A refusal is a valid answer; a crash, an exception other than a clear
// Exception, a sanitizer report, or a cell space with more cells than its
// zones allow is a finding.

#include "cells/HexhedronBucket.h"
#include "core/Kernel.h"
#include "exports/DepletionGridReader.h"
#include "geometry/Hexahedron.h"

#include "gorsk/Exception.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace morvellattice;
    static int argc = 1;
    static char name[] = "fuzz_gridfile";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Kernel* kernel = new Kernel;
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.txt"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    bool cancel = false;
    Kernel::ExportGridCells cells;
    kernel->getExportGridCentroids(DVect3(0.0), 30.0, path, false, cells, &cancel);

    QFile grid(path);
    if (!grid.open(QIODevice::ReadOnly)) std::abort();
    QVector<QPair<Hexahedron, double>> zones;
    int nx = 0, ny = 0, nz = 0;
    double dx = 1e-30, dy = 1e-30, dz = 1e-30, x0 = 0.0, y0 = 0.0, z0 = 0.0;
    DCube box(DVect3(DBL_MAX), DVect3(-DBL_MAX));
    QString text;
    const DepletionGridReader reader(*kernel);
    if (!reader.grid(text, grid, DVect3(0.0), 0.0, false, zones, &nx, &ny, &nz, &dx, &dy, &dz, box, &x0, &y0, &z0))
        return 0;
    QFile pressure(path);
    if (!pressure.open(QIODevice::ReadOnly)) std::abort();
    reader.pressures(text, pressure, 1.0, zones);

    if (zones.isEmpty() || !(dx > 0.0 && dy > 0.0 && dz > 0.0)) return 0;
    try {
        HexhedronBucket space;
        space.setup(HexhedronBucket::nodeVolumeFor(dx * dy * dz, box.lower(), box.upper(), size_t(zones.size())),
                    box.lower(), box.upper());
        if (int64_t(space.cellTotal()) > std::max<int64_t>(1, HexhedronBucket::maxCellsPerZone * zones.size()))
            std::abort();
        for (int i = 0; i < zones.size(); ++i)
            space.addZone(zones[i].first.vertices, i);
    } catch (const Exception&) {
    }
    return 0;
}
