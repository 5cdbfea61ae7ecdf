// A spring's coupling to the fluid network: the hydraulic start value and
// creation of its fluid element, matrix flow, fluid values and fracture
// permeability.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/ILattice.h"
#include "core/LatticeMaterial.h"
#include "core/MaterialRecord.h"
#include "core/Node.h"
#include "core/SpringEnds.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"
#include "gorsk/SymTensor.h"

namespace morvellattice {

namespace {
double mean(double a, double b) { return (a + b) * 0.5; }

// Mean pressure of the contributions summed on a node; 0 without any.
double meanNodePressure(const Node& n) { return n.sumCount_ != 0 ? n.valueSum_ / n.sumCount_ : 0.0; }
} // namespace

// Turns the spring's normal stiffness kn into the start value by dividing it by latticeConstantG,
// the squared resolution and the squared e.s.
double Spring::hydraulicStartValue(const Global& model, const Lattice& lattice, const Node& end1,
                                   const Node& end2) const {
    const SpringEnds e(lattice, end1, end2);
    double kn = 0.0;
    // The bulk modulus form divides by the length and scales with the area. A spring lacking
    // either takes the mean normalStiffness of its two end nodes instead.
    if (area_ != 0.0 && e.length > 0.0) {
        const double bulk =
            mean(model.material(end1.material()).bulkModulus(), model.material(end2.material()).bulkModulus());
        kn = model.springModel().springProperty1 * bulk * area_ / e.length;
    } else {
        kn = e.s * 0.5 * model.constants().latticeConstantJ *
             (e.terms(end1).normalStiffness + e.terms(end2).normalStiffness);
    }
    return kn /
           (model.constants().latticeConstantG * model.geometry().resolution * model.geometry().resolution * e.s * e.s);
}

// A spring that already has a joint record, or a model without a fluid network, leaves everything
// untouched, the start value included.
void Spring::createFluidJoint(Node& end1, Node& end2, bool flag, double value) {
    const char* op = "Spring::createFluidJoint";
    SpringData& d = dataPart(op);
    if (d.getJointProp()) return;
    const Global& model = SpringEnds::modelOf(op);
    FluidJoint* network = model.fluidNetwork();
    if (!network) return;
    Lattice* lattice = model.L();
    if (!lattice) throw Exception("%1: Global::instance()->L() returns null!", op);
    // Stored before the sub-lattice exit below, so a sub-lattice spring also gets its start value
    // and a zeroed normal force although no fluid element is made for it.
    d.setHydraulicStart(hydraulicStartValue(model, *lattice, end1, end2));
    d.normalForceRef() = DVect3();
    // Springs of the sub-lattice get no fluid joint.
    if (d.getFlags() & Spring::SUB_LATTICE) return;
    // Springs flagged SUB_LATTICE have already left, so a failed cast here means that flag and
    // type disagree.
    SpringML* s = dynamic_cast<SpringML*>(&d);
    if (!s) throw Exception("FluidJoint::createFJoint: spring %1 is not a spring of the main lattice", d.idRef());
    network->createFJoint(*s, model, *lattice, flag, value);
}

bool SpringML::endNodeHasStateBit32(const Lattice& lattice) const {
    return lattice.nodeAt(end1()).hasState(Node::FluidValueReset) ||
           lattice.nodeAt(end2()).hasState(Node::FluidValueReset);
}

// Takes the flow coefficient from the network's current fluid table entry. Without a network there
// is no flow.
double SpringML::matrixFlowRate(bool imperial) const {
    const char* op = "ISpring::matrixFlowRate";
    const FluidJoint* network = SpringEnds::modelOf(op).fluidNetwork();
    if (!network) return 0.0;
    return matrixFlowRate(imperial, network->fluidTable_.current().flowCoefficient);
}

// The result is positive when the mean pressure at e.a is higher than at e.b, and its sign flips
// with the pressure difference.
double SpringML::matrixFlowRate(bool imperial, double flowCoefficient) const {
    const SpringEnds e(*this, "ISpring::matrixFlowRate");
    if (e.length <= 0.0) return 0.0;
    const LatticeMaterial& t1 = e.terms(e.a);
    const LatticeMaterial& t2 = e.terms(e.b);
    // The half turns the sum of both ends' terms into their mean: permeabilities 2 and 4 with e.s
    // = 1 give k = 3.
    const double scale = e.s * e.s * 0.5;

    // K along the spring: isotropic terms, or u^T (T1 + T2) u.
    double k = 0.0;
    // One anisotropic end is enough for the tensor form. The isotropic end then contributes its
    // permeabilityTensor, not its scalar permeability.
    if (!t1.anisotropic && !t2.anisotropic) {
        k = (t1.permeability + t2.permeability) * scale;
    } else {
        const SymTensor t = (t1.permeabilityTensor + t2.permeabilityTensor).mul(scale);
        const DVect3& u = e.u;
        // The tensor is symmetric, so each off-diagonal term stands for two entries and is
        // doubled.
        k = t.xx() * u.x() * u.x() + t.yy() * u.y() * u.y() + t.zz() * u.z() * u.z() +
            2.0 * (t.xy() * u.x() * u.y() + t.yz() * u.y() * u.z() + t.xz() * u.x() * u.z());
    }
    // q = (p1 - p2) 12 f K / L
    const double q = (meanNodePressure(e.a) - meanNodePressure(e.b)) * 12.0 * flowCoefficient * k / e.length;
    return units::shown(q, imperial, units::bblPerMinPerCubicMetrePerSecond);
}

// Kind 7 only tells whether the spring has a fluid element: 1 with one, 0 without. Kinds 0 to 6
// are read from the element.
double SpringML::fluidValue(bool imperial, const double& apertureArgument, int kind) const {
    if (!getFluidElement() || kind < 0 || kind > 7) return 0.0;
    if (kind == 7) return 1.0;
    return elementValue(*getFluidElement(), imperial, apertureArgument, kind);
}

// Needs only the element, so SpringSB::fluidValueAt can apply it to neighbouring springs. Both
// callers handle kind 7 themselves; here it would fall to the default and give 0.
double SpringML::elementValue(const FJoint& element, bool imperial, const double& apertureArgument, int kind) {
    switch (kind) {
    case 0:
        return element.getAperture(imperial);
    case 1:
        return element.getConductivity(imperial, apertureArgument);
    case 2:
        return element.proppantConcentration_;
    case 3:
        return element.getEffectiveAperture();
    case 4:
        return element.getPressure(imperial);
    case 5:
        return element.proppant().proppantStress;
    case 6:
        return element.saturation_;
    default:
        return 0.0;
    }
}

// Returns whether the spring has a fluid element. With a null sum it answers that question and
// adds nothing.
bool SpringData::addPermeability(const ILattice* lattice, SymTensor* sum, const double& apertureArgument,
                                 bool cubicLaw) const {
    if (!hasFluidElement()) return false;
    if (!lattice) throw Exception("ISpring::addPermeability needs the lattice");
    const double r = lattice->springRadius(this);
    const double w = fluidValue(false, apertureArgument, 3);
    const double proppantStress = fluidValue(false, apertureArgument, 5);
    // The spring's axis is the normal of the fracture plane. For n = (1, 0, 0) the tensor added
    // below has k on yy and zz and nothing on xx, so the spring adds no permeability along its own
    // axis.
    const DVect3 n = (lattice->nodePosition(end2(), false) - lattice->nodePosition(end1(), false)).unit();
    if (!sum) return true;

    // Nonzero proppant stress selects the conductivity (kind 1) times r squared, whatever cubicLaw
    // says. Otherwise the cubic law applies if asked for: w = 2 and r = 3 give 8 * 9 / 12 = 6.
    // With neither, k stays 0 and the call still returns true.
    double k = 0.0;
    if (proppantStress != 0.0)
        k = fluidValue(false, apertureArgument, 1) * r * r;
    else if (cubicLaw)
        k = w * w * w * r * r / 12.0;
    // k (I - n n)
    *sum += SymTensor(1.0 - n.x() * n.x(), 1.0 - n.y() * n.y(), 1.0 - n.z() * n.z(), -n.x() * n.y(), -n.x() * n.z(),
                      -n.y() * n.z())
                .mul(k);
    return true;
}

void Spring::tellFluidElement() {
    if (FJoint* joint = sideRecords().fluidElement) joint->refreshSpringState();
}

// The const_cast selects the non-const overload; without it this function would call itself
// without end.
const IFJoint* SpringML::fluidElement() const { return const_cast<SpringML*>(this)->fluidElement(); }

IFJoint* SpringML::fluidElement() { return getFluidElement(); }

// The link of the end1 node wins and end2 is asked only when that has none. A missing node counts
// as one without a link.
std::string SpringML::boreholeName(const ILattice* lattice) const {
    if (!lattice) throw Exception("ISpring::boreholeName needs the lattice");
    const INode* a = lattice->node(end1());
    const INode* b = lattice->node(end2());
    const Clust* cluster = a ? a->boreholeLink() : nullptr;
    if (!cluster && b) cluster = b->boreholeLink();
    // The cluster's printable key stands for its name.
    return cluster ? cluster->getPrintableIndex().toStdString() : std::string("None");
}

} // namespace morvellattice
