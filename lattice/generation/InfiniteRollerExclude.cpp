/*
 * Decides per point whether the roller's half-space or the model's exclusion box removes it, and
 * otherwise which fixity bits it receives. The band test runs only for points that were kept.
 */
#include "generation/InfiniteRollerExclude.h"

#include "assembly/Global.h"

namespace morvellattice {

InfiniteRollerExclude::InfiniteRollerExclude(const Global& model) : model_(model) { kind = Roller; }

bool InfiniteRollerExclude::testPoint(const DVect3& point, uint64_t& bits, double scale, bool useModelBox) {
    bits = 0;
    const bool onAxis = axis >= 0 && axis <= 2;
    const double c = onAxis ? point[axis] : 0.0;

    if (useModelBox) {
        const Global::Range* box = model_.geometry().exclusionBox;
        for (int i = 0; i < 3; ++i)
            if (point[i] < box[i].min || point[i] > box[i].max) return true;
    } else if (onAxis && (upperSide ? c > position : c < position)) {
        return true;
    }

    if (bandWidth == 0.0 || !onAxis) return false;

    // Fixity band of width t inside the plane.
    const double t = scale * bandWidth;
    // With position 0, lower side, scale 0.5 and bandWidth 2, t is 1, so c = 0.4 gets the band.
    const uint64_t band = (calibrationMode || rollerFarField) ? (fixedX << axis) : fixedAll;
    if (upperSide ? c > position - t : c < position + t) bits = band;
    return false;
}

} // namespace morvellattice
