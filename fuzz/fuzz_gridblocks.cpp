// Reads arbitrary bytes as the grid blocks of a grid file, as the grid plot
// item reads its external grid (kernel/exports/GridBlockFile). A refusal
// names the file; an accepted file holds at least one block, no more than
// its lines can make (five a block) nor the bound, every corner finite.
// Anything else, a crash, an exception or a sanitizer report, is a finding.

#include "exports/GridBlockFile.h"

#include <QBuffer>
#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using morvellattice::GridBlockFile;
    QBuffer buffer;
    buffer.setData(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    if (!buffer.open(QIODevice::ReadOnly)) std::abort();
    std::vector<GridBlockFile::Block> blocks;
    const QString refusal = GridBlockFile::read(buffer, QStringLiteral("fuzz.grd"), blocks);
    if (!refusal.isEmpty()) {
        if (!refusal.contains(QLatin1String("fuzz.grd")) || !blocks.empty()) std::abort();
        return 0;
    }
    const int64_t lines = int64_t(buffer.data().count('\n')) + 1;
    if (blocks.empty() || int64_t(blocks.size()) * 5 > lines || int64_t(blocks.size()) > GridBlockFile::maxBlocks)
        std::abort();
    for (const GridBlockFile::Block& b : blocks)
        for (const DVect3& c : b.corners)
            if (!std::isfinite(c.x()) || !std::isfinite(c.y()) || !std::isfinite(c.z())) std::abort();
    return 0;
}
