/*
 * Turns a pore pressure drop into an extra force on one spring. The Biot coefficients and the
 * resolution are copied out of the model into the terms first, so the load itself reads only the
 * terms, the end nodes and the spring.
 */
#include "mechanics/DepletionLoad.h"

#include "assembly/Global.h"
#include "cells/SpringCandidates.h"
#include "core/JointProp.h"
#include "core/MaterialRecord.h"
#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/SpringML.h"

#include <cassert>

namespace morvellattice {

DepletionTerms::DepletionTerms(const Global& model) : resolution(model.geometry().resolution) {
    for (int32_t i = 0; i < model.materialCount(); ++i)
        biot.push_back(model.material(i).biotCoefficient);
}

void depletionLoad(const DepletionTerms& terms, const NodeArray& nodes, SpringML& spring, double drop) {
    const auto ends = springEnds(nodes, spring);
    const Node& e1 = *ends.first;
    const Node& e2 = *ends.second;
    const int32_t m1 = e1.material(), m2 = e2.material();
    // node materials are set by the build and checked on restore
    assert(m1 >= 0 && m2 >= 0 && size_t(m1) < terms.biot.size() && size_t(m2) < terms.biot.size());

    const DVect3 d = e1.pos() - e2.pos();
    const double L = d.mag();
    DVect3 m;
    if (const JointProp* joint = spring.getJointProp())
        m = d.dot(joint->normal_) > 0.0 ? joint->normal_ : -joint->normal_;
    else if (L > 0.0)
        m = d / L;

    const double alpha = 0.5 * (terms.biot[size_t(m1)] + terms.biot[size_t(m2)]);
    const double A = spring.area_ != 0.0
                         ? 0.941 * spring.area_
                         : 0.5 * (e1.sizeFactor() + e2.sizeFactor()) * L * terms.resolution * 1.42 / 2.73;
    // The force is added to what the spring already carries, so a second call loads it again. With
    // Biot 0.6 and 1.0, a drop of 1e6 Pa and a contact area of 2, alpha is 0.8, A is 1.882 and the
    // added force is 1.5056e6 along m.
    spring.normalForceRef() += m * (alpha * drop * A);
    spring.addFlags(Spring::DEPLETED);
}

} // namespace morvellattice
