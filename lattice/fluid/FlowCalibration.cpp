/*
 * Piecewise linear lookup in a table of pairs: a scan finds the row interval holding the argument,
 * and both ends are held flat.
 */
#include "fluid/FlowCalibration.h"

#include "gorsk/Exception.h"

#include <cmath>

namespace morvellattice {

double flowCalibrationFactor(const FlowCalibrationTable& table, double argument) {
    if (table.empty()) return 0.0;
    if (table.size() == 1) return table.front().second;
    if (argument < table.front().first) return table.front().second;
    for (size_t i = 1; i < table.size(); ++i) {
        const auto& lo = table[i - 1];
        const auto& hi = table[i];
        if (!(hi.first > argument)) continue;
        const double dx = hi.first - lo.first;
        // In a rising table only an argument inside a gap narrower than 1e-7 gets here; two rows
        // with equal x are passed over by the scan.
        if (std::fabs(dx) < 1e-7) throw Exception("Values are inconsistent on table 'flow calibration factor'");
        return lo.second + (hi.second - lo.second) * (argument - lo.first) / dx;
    }
    return table.back().second;
}

} // namespace morvellattice
