/*
 * Maps a point to one integer by cutting the model box into cells along each axis and combining
 * the three indices.
 */
#include "events/PositionId.h"

#include "model/ModelData.h"
#include "model/ModelInSI.h"

namespace morvellattice {

namespace {
// Cell index of v in [lo, lo + extent]; -1 outside (or NaN).
int64_t cellIndex(double v, double lo, double extent) {
    // Written as a negated test so that NaN, which fails both comparisons, also gives -1.
    if (!(v >= lo && v <= lo + extent)) return -1;
    return int64_t((v - lo) / (extent / double(PositionId::cellsPerAxis)));
}
} // namespace

int64_t PositionId::of(const ModelData* model, const DVect3& position) {
    if (!model) return -1;
    const ModelInSI::Frame box = ModelInSI::Frame::of(*model);
    const double W = box.width;
    const double L = box.length;
    const double H = box.height;
    if (!(W > 0.0 && L > 0.0 && H > 0.0)) return -1;
    const int64_t ix = cellIndex(position.x(), -W, W);
    const int64_t iy = cellIndex(position.y(), -0.5 * L, L);
    const int64_t iz = cellIndex(position.z(), -H, H);
    if (ix < 0 || iy < 0 || iz < 0) return -1;
    // The largest key, 2e6 + 4e12 + 8e18, still fits int64; a finer division must keep it so.
    return ix + cellsPerAxis * iy + cellsPerAxis * cellsPerAxis * iz;
}

} // namespace morvellattice
