// Breaking strengths, joint assignment and elastic energy of a spring.

#include "assembly/Global.h"
#include "core/ILattice.h"
#include "core/JointProp.h"
#include "core/LatticeMaterial.h"
#include "core/MaterialRecord.h"
#include "core/Node.h"
#include "core/SpringData.h"
#include "core/SpringEnds.h"
#include "geometry/Util.h"

#include "gorsk/Exception.h"

#include <cmath>

namespace morvellattice {

namespace {
double mean(double a, double b) { return (a + b) * 0.5; }

// Strength factor of an anisotropic material at angle theta to its
// anisotropy normal (c the anisotropy coefficient); F(1) = 1.
double anisotropyFactor(double r, double cos2, double c) {
    // The factor is linear in cos2. With c = 0.2 and r = 0.5 it is 0 along the anisotropy normal
    // (cos2 = 1) and 1.25 across it (cos2 = 0); with c = 0 the two ends are r and 1. c must differ
    // from 1/3, where the divisor vanishes.
    return (((1.0 - c) * r - 2.0 * c) * cos2 + (1.0 - c * (r + 2.0)) * (1.0 - cos2)) / (1.0 - 3.0 * c);
}
} // namespace

void SpringData::computeStrength(double& tensileStrength, double& toughnessStrength) const {
    const char* op = "ISpring::computeStrength";
    const Global& model = SpringEnds::modelOf(op);
    const SpringEnds e(*this, op);
    const MaterialRecord& m1 = model.material(e.a.material());
    const MaterialRecord& m2 = model.material(e.b.material());

    // A jointed or broken spring takes the size-scaled branch even if it has a facet area.
    if (area_ != 0.0 && !getJointProp() && brokenState() == 0) {
        // Voronoi facet: strengths of the facet area.
        tensileStrength = area_ * mean(m1.tensileStrength, m2.tensileStrength) * model.springModel().springProperty2;
        toughnessStrength = area_ * mean(m1.fractureToughness, m2.fractureToughness) *
                            model.springModel().springProperty2 /
                            (model.springModel().springProperty3 * std::sqrt(e.s * model.geometry().resolution));
    } else {
        // Size-scaled per-material terms of the lattice.
        const LatticeMaterial& t1 = e.terms(e.a);
        const LatticeMaterial& t2 = e.terms(e.b);
        // Strength grows with s^2 and toughness with s^1.5, so s = 4 multiplies them by 16 and 8.
        tensileStrength = mean(t1.tensileStrength, t2.tensileStrength) * e.s * e.s;
        toughnessStrength = mean(t1.toughness, t2.toughness) * e.s * std::sqrt(e.s);
    }

    // Runs last because it scales in place whatever either branch stored; if only one end is
    // anisotropic, both strengths stay as they are.
    if (m1.anisotropic && m2.anisotropic) {
        const DVect3 n = normalDirection().mag() > 0.0 ? normalDirection() : e.u;
        const double cosTheta = (m1.anisotropyNormal + m2.anisotropyNormal).unit().dot(n);
        // Squaring makes the sign of n irrelevant, so swapping the spring's ends changes nothing
        // here.
        const double cos2 = cosTheta * cosTheta;
        const double c = model.springModel().anisotropyCoefficient;
        tensileStrength *= anisotropyFactor(mean(m1.strengthAnisotropyRatio, m2.strengthAnisotropyRatio), cos2, c);
        toughnessStrength *= anisotropyFactor(mean(m1.toughnessAnisotropyRatio, m2.toughnessAnisotropyRatio), cos2, c);
    }
}

// The joint pointer and both end nodes are checked before the first setter, so those throws leave
// no partly assigned joint. The return value concerns only the plane crossing: the joint stays
// assigned whatever it is.
bool Spring::assignJoint(JointProp* joint, const DVect3& planePoint, double jointValue, double normalStiffness,
                         double shearStiffness, bool initialCrack, double aperture, int jointFlag,
                         bool excludeFromSubLattice, const ILattice& lattice) {
    const char* op = "Spring::assignJoint";
    if (!joint) throw Exception("%1 needs a joint", op);
    SpringData& d = dataPart(op);
    const INode* n1 = lattice.node(end1());
    const INode* n2 = lattice.node(end2());
    if (!n1 || !n2) throw Exception("%1: spring %2 has a missing end node", op, id_);

    d.setJointProp(joint);
    d.setJointValue(jointValue);
    d.setInitialJointValue(jointValue);
    d.setNormalStiffness(normalStiffness);
    d.setShearStiffness(shearStiffness);
    d.setJointCohesion(joint->cohesion_);
    d.setJointTensileStrength(joint->tensileStrength_);
    if (initialCrack) addFlags(INITIAL_CRACK_PROPAGATION);
    d.jointFlag_ = uint8_t(jointFlag);
    // Cleared first so that a reassignment with bit 0 unset drops the flag left by an earlier
    // joint: jointFlag 3 sets it, a later 2 removes it.
    clearFlags(uint32_t(IMPERMEABLE_JOINT));
    if (jointFlag & 1) addFlags(IMPERMEABLE_JOINT);
    if (excludeFromSubLattice) addFlags(EXCLUDE_FROM_SUB_LATTICE);
    d.setAperture(aperture);
    d.setInitialAperture(aperture);

    // Crossing of the spring line p1 + t unit(p1 - p2) with the joint plane.
    const DVect3 p1 = n1->position(false);
    // Points from end 2 to end 1, so a crossing between the nodes has t from -|p1 - p2| to 0.
    const DVect3 direction = (p1 - n2->position(false)).unit();
    return Util::linePlaneIntersect(planePoint, joint->normal_, p1, direction,
                                    d.editSideRecords().joint.edit().crossing);
}

double Spring::updateStrainEnergy(const Lattice& lattice, double stiffnessFactor) {
    SpringData& d = dataPart("Spring::updateStrainEnergy");
    const SpringEnds e(lattice, *this, "Spring::updateStrainEnergy");

    // Normal force split along n (the joint normal turned towards u, else u).
    DVect3 n = e.u;
    if (const JointProp* joint = d.getJointProp()) n = joint->normal_.dot(e.u) > 0.0 ? joint->normal_ : -joint->normal_;
    const double fn = d.normalForceRef().dot(n);
    // What remains after removing the part along n is the shear force; this needs n to have unit
    // length.
    const double fs2 = (d.normalForceRef() - n * fn).mag2();

    // E = (Fn^2 / kn + Fs^2 / ks) / 2
    const double kn = stiffnessFactor * (e.terms(e.a).normalStiffness + e.terms(e.b).normalStiffness);
    // Without a facet area shear is ten times softer. For fn = 3, fs2 = 16 and kn = 10 the energy
    // is 1.25 with an area and 8.45 without.
    const double ks = area_ != 0.0 ? kn : kn * 0.1;
    const double energy = kn > 0.0 ? 0.5 * (fn * fn / kn + fs2 / ks) : 0.0;

    // Read before the setter overwrites it. A stored zero counts as no earlier value, so energies
    // 0, 5, 7 return 0 for the first step and 2 for the second.
    const double previous = d.strainEnergy();
    d.setStrainEnergy(energy);
    return previous != 0.0 ? energy - previous : 0.0;
}

} // namespace morvellattice
