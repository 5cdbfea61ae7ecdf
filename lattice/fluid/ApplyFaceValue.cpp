// Fixed temperature (mode 0) or fixed matrix pressure (mode 1) on the
// springs at one face of the model's outer box.

#include "assembly/Global.h"
#include "assembly/LatticeRunSettings.h"
#include "assembly/LatticeStores.h"
#include "assembly/OwnEntities.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "fluid/FaceConditions.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include "gorsk/Exception.h"

namespace morvellattice {

void FaceConditions::applyFaceValue(const NodeArray& nodeArray, const SpringList& springList,
                                    const LatticeRunSettings& run, const double& value, const unsigned& face,
                                    int mode) const {
    if (mode != 0 && mode != 1) return;
    if (face < 1 || face > 6) return;
    const Global* model = Global::instance();
    if (!model) throw Exception("Lattice::applyFaceValue needs a current model");
    const ModelData* description = run.modelData;
    double v = value;
    if (mode == 1) {
        if (!description) throw Exception("Lattice::applyFaceValue needs the lattice's model description");
        // Pressures are held relative to the minimum-stress reference.
        v -= ModelInSI::Sink::of(*description).minStressReference;
    }
    const DVect3& lo = model->geometry().outerMin;
    const DVect3& hi = model->geometry().outerMax;
    // Faces 1, 2 north and south (y, bit 17), 3, 4 east and west (x, bit
    // 16), 5, 6 top and bottom (z, bit 18); odd faces on the upper side.
    // The boundary bit picks the axis, the half of the box the side:
    // 0.52 L = 0.5 L + 0.02 L with L the extent / 1.04.
    static constexpr int coordinates[3] = {1, 0, 2};
    static constexpr int boundaryBits[3] = {17, 16, 18};
    const int axis = int(face - 1) / 2;
    const int c = coordinates[axis];
    const uint64_t bit = Node::bit(boundaryBits[axis]);
    const bool upper = (face % 2) == 1;
    const double band = 0.52 * ((hi[c] - lo[c]) / 1.04);

    const int64_t own = ownentities::ownSpringCount(springList);
    Node* const* nodes = nodeArray.data();
    SpringML* const* springs = springList.data();
    for (int64_t i = 0; i < own; ++i) {
        SpringML& s = *springs[i];
        const Node& a = *nodes[s.end1()];
        const Node& b = *nodes[s.end2()];
        if (!((a.state() | b.state()) & bit)) continue;
        const double m = 0.5 * (a.pos()[c] + b.pos()[c]);
        if (!((upper ? hi[c] - m : m - lo[c]) < band)) continue;
        if (mode == 0) {
            s.addFlags(Spring::FIXED_TEMPERATURE);
            s.setTemperature(v);
        } else if (!s.getFluidElement()) {
            s.addFlags(Spring::FIXED_MATRIX_PRESSURE);
            s.setRelativeMatrixPressure(v);
        }
    }
}

} // namespace morvellattice
