#pragma once
// The position key that every process agrees on: the model box (x in [-W, 0],
// y in [-L/2, L/2], z in [-H, 0], m; the description's width, length and
// height, x 0.3048 in field units) is cut into 2,000,000 cells per axis and
// a point gets ix + 2e6 iy + 4e12 iz with i = trunc((p - min) / (extent /
// 2e6)). Bounds are inside; a point on an upper face gets index 2,000,000.
// -1 outside the box, for a non-finite point, without a model description
// or for a box with an extent that is not positive.

#include "gorsk/Vector.h"

#include <cstdint>

namespace morvellattice {

class ModelData;

class PositionId {
public:
    static constexpr int64_t cellsPerAxis = 2000000;

    static int64_t of(const ModelData* model, const DVect3& position);
};

} // namespace morvellattice
