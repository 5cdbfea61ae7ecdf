#include "generation/NodeCountEstimate.h"

#include "core/Node.h"
#include "core/NodeStore.h"
#include "core/SpringML.h"
#include "core/SpringStore.h"

#include "gorsk/Exception.h"

#include <QFile>
#include <QString>

#include <cmath>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace morvellattice {

double NodeCountEstimate::nodes(const DVect3& min, const DVect3& max, double resolution) {
    if (!(resolution > 0.0) || !std::isfinite(resolution))
        throw Exception("Unable to build the model: the lattice resolution %1 m is not positive", resolution);
    double n = 1.0;
    for (int a = 0; a < 3; ++a) {
        if (!std::isfinite(min[a]) || !std::isfinite(max[a]))
            throw Exception("Unable to build the model: the model box is not finite");
        const double e = max[a] - min[a];
        if (!(e > 0.0)) return 0.0;
        // Axis by axis: a product of lengths could overflow before the
        // division by r^3 brings it back.
        n *= e / resolution;
    }
    return n;
}

double NodeCountEstimate::bytesPerNode() {
    const size_t store = sizeof(DVect3) + sizeof(NodeStore::Motion) + sizeof(NodeStore::Travel) +
                         sizeof(NodeStore::State) + sizeof(uint8_t) + sizeof(NodeStore::Sums);
    // The spring incidence of the gather passes: a 64-bit offset per node;
    // per spring its two 32-bit ends and its two 32-bit entries.
    const size_t incidenceNode = 8, incidenceSpring = 16;
    const size_t springStore = sizeof(SpringStore::Link) + sizeof(SpringStore::Load) + sizeof(double);
    return double(sizeof(Node) + sizeof(Node*) + store + incidenceNode) +
           springsPerNode * double(sizeof(SpringML) + sizeof(SpringML*) + springStore + incidenceSpring);
}

double NodeCountEstimate::availableBytes() {
    QFile info(QStringLiteral("/proc/meminfo"));
    // A file under /proc reports no size, so atEnd() holds before the first
    // read: the whole text is read at once.
    if (info.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : info.readAll().split('\n')) {
            if (!line.startsWith("MemAvailable:")) continue;
            bool ok = false;
            const double kB = line.mid(13).trimmed().split(' ').value(0).toDouble(&ok);
            if (ok && kB >= 0.0) return kB * 1024.0;
        }
    }
#if defined(_SC_AVPHYS_PAGES) && defined(_SC_PAGESIZE)
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) return double(pages) * double(pageSize);
#endif
    return -1.0;
}

void NodeCountEstimate::refuseBeyondMemory(const DVect3& min, const DVect3& max, double resolution, double available) {
    const double n = nodes(min, max, resolution);
    if (available < 0.0) return;
    const double needed = n * bytesPerNode();
    if (!(needed <= available)) {
        constexpr double gigabyte = 1024.0 * 1024.0 * 1024.0;
        throw Exception("Unable to build the model: about %1 nodes at a resolution of %2 m need %3 GB with their "
                        "springs, more than the %4 GB of memory available; use a coarser resolution or a smaller "
                        "model",
                        QString::number(n, 'g', 3), resolution, QString::number(needed / gigabyte, 'g', 3),
                        QString::number(available / gigabyte, 'g', 3));
    }
}

} // namespace morvellattice
