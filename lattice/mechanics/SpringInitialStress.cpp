// Initial spring forces from the in-situ stress field.

#include "assembly/Global.h"
#include "core/FlatJoint.h"
#include "core/JointProp.h"
#include "core/MaterialRecord.h"
#include "core/Node.h"
#include "core/SpringData.h"

#include <mutex>

namespace morvellattice {

namespace {
constexpr double forceScale = -25.0 / 24.0; // -1.0416666666666667

double mean(double a, double b) { return (a + b) * 0.5; }

void countSpring(Node& node) {
    std::lock_guard<CheapSpinLock> guard(node.lock_);
    ++node.springCount_;
}

// A spring whose joint is open keeps its state.
bool isOpenJoint(const SpringData& d) { return d.getJointProp() && d.apertureValue() > 0.0; }

// Normal force of the stress field at the end nodes' mean elevation above
// zRef, with the pore-pressure term of a sub-lattice spring.
void setInitialNormalForce(SpringData& d, const Global& model, const Node& a, const Node& b, double zRef,
                           const Spring::StressField& field) {
    const MaterialRecord& m1 = model.material(a.material());
    const MaterialRecord& m2 = model.material(b.material());
    const double s = mean(a.sizeFactor(), b.sizeFactor());
    const DVect3 diff = a.pos() - b.pos();
    const double length = diff.mag();
    const DVect3 u = length > 0.0 ? diff / length : diff;

    DVect3 n = u;
    if (const JointProp* joint = d.getJointProp()) n = joint->normal_.dot(u) > 0.0 ? joint->normal_ : -joint->normal_;

    // nu = (3K - 2G) / (2 (3K + G)); f = p1 / (3 (1 - 2 nu)), 0 for nu >= 0.5
    const double bulk = mean(m1.bulkModulus(), m2.bulkModulus());
    const double shear = mean(m1.shearModulus(), m2.shearModulus());
    const double nu = (3.0 * bulk - 2.0 * shear) / (2.0 * (3.0 * bulk + shear));
    const double f = nu < 0.5 ? model.springModel().springProperty1 / (3.0 * (1.0 - 2.0 * nu)) : 0.0;

    // S = stress - gradient zm, components xx, yy, zz, xy, yz, xz
    const double zm = mean(a.pos().z(), b.pos().z()) - zRef;
    double S[6];
    for (int i = 0; i < 6; ++i)
        S[i] = field.stress[i] - field.gradient[i] * zm;
    const double sxx = S[0], syy = S[1], szz = S[2], sxy = S[3], syz = S[4], sxz = S[5];
    const double nx = n.x(), ny = n.y(), nz = n.z();

    const DVect3 traction(sxx * nx + sxy * ny + sxz * nz, sxy * nx + syy * ny + syz * nz,
                          sxz * nx + syz * ny + szz * nz);
    if (d.area_ == 0.0 && d.getJointProp()) {
        // A closed joint: e = sum n_i^2 (S_ii - nu (S_jj + S_kk)) + 2 (1 + nu) (Sxy nx ny + Syz ny nz + Sxz nx nz)
        const double strain = nx * nx * (sxx - nu * (syy + szz)) + ny * ny * (syy - nu * (sxx + szz)) +
                              nz * nz * (szz - nu * (sxx + syy)) +
                              2.0 * (1.0 + nu) * (sxy * nx * ny + syz * ny * nz + sxz * nx * nz);
        const double t = strain * f * model.geometry().resolution * s * forceScale * length;
        d.normalForceRef() = n * t;
    } else if (d.area_ == 0.0) {
        // The traction on the contact's share of the packing.
        d.normalForceRef() = traction * (forceScale * Spring::latticeContactArea(model, s, length));
    } else if (!d.getJointProp()) {
        // -25/24 area (S n)
        d.normalForceRef() = traction * (forceScale * d.area_);
    }

    if (d.hasFlag(Spring::SUB_LATTICE)) {
        // alpha p A n, A the contact area share
        const double alpha = mean(m1.biotCoefficient, m2.biotCoefficient);
        const double p = mean(a.porePressure(), b.porePressure());
        const double area = d.area_ != 0.0 ? d.area_ * 0.941 : length * model.geometry().resolution * s * 1.42 / 2.73;
        d.normalForceRef() += n * (alpha * p * area);
        d.matrixPressureRef() -= p;
    }
}

// Flat-joint contacts carry equal shares of the normal force.
void shareWithContacts(SpringData& d) {
    FlatJoint* joint = d.getFlatJoint();
    if (!joint || joint->contactCount_ <= 0 || !joint->contacts_) return;
    const DVect3 share = d.normalForceRef() / double(joint->contactCount_);
    for (int32_t i = 0; i < joint->contactCount_; ++i)
        joint->contacts_[i].force_ = share;
}
} // namespace

double Spring::latticeContactArea(const Global& model, double sizeFactor, double length) {
    return model.springModel().springProperty1 * model.geometry().resolution * sizeFactor * length / 3.0;
}

void Spring::applyInitialStress(const Global& model, Node& end1, Node& end2, const StressField& field) {
    SpringData& d = dataPart("Spring::applyInitialStress");
    countSpring(end1);
    countSpring(end2);
    if (hasFlag(REGION_STRESS) || isOpenJoint(d)) return;
    setInitialNormalForce(d, model, end1, end2, 0.0, field);
    shareWithContacts(d);
}

void Spring::reapplyInitialStress(const Global& model, const Node& end1, const Node& end2, const StressField& field) {
    SpringData& d = dataPart("Spring::reapplyInitialStress");
    if (isOpenJoint(d)) return;
    setInitialNormalForce(d, model, end1, end2, 0.0, field);
    shareWithContacts(d);
}

void Spring::applyRegionInitialStress(const Global& model, Node& end1, Node& end2, double referenceElevation,
                                      int32_t regionNumber, const StressField& field) {
    SpringData& d = dataPart("Spring::applyRegionInitialStress");
    if (isOpenJoint(d)) return;
    if (end1.regionNumber_ != regionNumber && end2.regionNumber_ != regionNumber) return;
    setInitialNormalForce(d, model, end1, end2, referenceElevation, field);
    addFlags(REGION_STRESS);
    shareWithContacts(d);
}

} // namespace morvellattice
