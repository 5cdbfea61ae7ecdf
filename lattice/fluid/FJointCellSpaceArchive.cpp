// The cell-space item of the fluid network's state.

#include "core/Archive.h"
#include "fluid/FJointCellSpace.h"

#include "gorsk/Exception.h"

#include <cmath>

namespace morvellattice {

void FJointCellSpace::archive(Archive& ar) {
    int32_t count = cellCount_, nx = nx_, ny = ny_, nz = nz_;
    double size = cellSize_;
    DVect3 origin = origin_;
    ar.archiveInt32(count);
    ar.archiveDouble(size);
    ar.archiveVector3(origin);
    ar.archiveInt32(nx);
    ar.archiveInt32(ny);
    ar.archiveInt32(nz);
    if (ar.isStore()) return;
    if (count == 0) {
        clear();
        cellSize_ = size;
        origin_ = origin;
        nx_ = nx;
        ny_ = ny;
        nz_ = nz;
        return;
    }
    // Each size is checked before the product, which is taken with an overflow check.
    const bool sized = nx >= 1 && ny >= 1 && nz >= 1 && nx <= maxRestoredCells && ny <= maxRestoredCells &&
                       nz <= maxRestoredCells && count <= maxRestoredCells;
    if (!sized || cellProduct(nx, ny, nz) != int64_t(count) || !(size > 0.0) || !std::isfinite(size))
        throw Exception("Unable to restore model state: fluid cell space of %1 cells on a %2 x %3 x %4 grid of size %5",
                        count, nx, ny, nz, size);
    init(size, origin, nx, ny, nz);
}

} // namespace morvellattice
