// The storage stiffness (bulk modulus) of the springs whose fluid joints
// the fluid solver compresses: joints and springs with a fluid joint.

#include "mechanics/SetupPasses.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/JointProp.h"
#include "core/Node.h"
#include "core/ProgressReporter.h"
#include "core/SpringEnds.h"
#include "core/SpringML.h"

#include "gorsk/Exception.h"

namespace morvellattice {

double SetupPasses::bulkFactor(const Lattice& lattice, const Global& model, const SpringML& spring,
                               double stiffnessScale) const {
    const char* op = "Lattice::resetBulkModulus";
    const double d = model.geometry().resolution;
    const double B = model.constants().latticeConstantJ; // stiffness multiplier
    if (!(d > 0.0)) throw Exception("%1 needs a positive lattice resolution, not %2", op, d);
    const int64_t nodeCount = int64_t(lattice.nodeArray().size());
    if (spring.end1() < 0 || spring.end2() < 0 || spring.end1() >= nodeCount || spring.end2() >= nodeCount)
        throw Exception("%1: spring %2 ends at node %3 or %4, outside the %5 nodes", op, spring.id_, spring.end1(),
                        spring.end2(), nodeCount);
    const Node& a = lattice.nodeAt(spring.end1());
    const Node& b = lattice.nodeAt(spring.end2());
    const double s = 0.5 * (a.sizeFactor() + b.sizeFactor());
    if (!(s > 0.0)) throw Exception("%1: spring %2 has end nodes of size factor %3", op, spring.id_, s);
    const double k1 = SpringEnds::terms(lattice, a).normalStiffness;
    const double k2 = SpringEnds::terms(lattice, b).normalStiffness;
    // s (k1 + k2) (B / 2) / (d^2 s^2 c)
    return s * (k1 + k2) * (0.5 * B) / (d * d * s * s * stiffnessScale);
}

void SetupPasses::resetBulkModulus(Lattice& lattice, const Global& model) const {
    const char* op = "Lattice::resetBulkModulus";
    const double d = model.geometry().resolution;
    if (!(d > 0.0)) throw Exception("%1 needs a positive lattice resolution, not %2", op, d);

    // The line closes (and pending interface events run) on the way out.
    ProgressReporter line(QStringLiteral("Bulk Modulus Reset"), 1.0, lattice.runSettings().output);
    for (SpringML* sp : lattice.springs()) {
        if (!sp || (!sp->getJointProp() && !sp->getFluidElement())) continue;
        double c = 1.0;
        if (sp->getJointProp()) {
            const double scale = JointProp::valueOrNeighbourAverage(*sp->getJointProp(), *sp);
            if (scale > 0.0) c = scale;
        }
        // K = s (k1 + k2) (B / 2) / (d^2 s^2 c) + kn_joint
        sp->setHydraulicStart(bulkFactor(lattice, model, *sp, c) + sp->normalStiffness());
    }
}

} // namespace morvellattice
