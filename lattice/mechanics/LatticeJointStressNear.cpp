// Mean joint stress around a jointed spring: ILattice slot 42.

#include "mechanics/ResetServices.h"

#include "assembly/Lattice.h"
#include "cells/SpringBucket.h"
#include "core/JointProp.h"
#include "core/Node.h"
#include "core/SpringML.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <vector>

namespace morvellattice {

ResetServices::ResetServices() {
    cellScratch_.max_load_factor(1.0f);
    cellScratch_.rehash(8);
}

void ResetServices::jointStressNear(const Lattice& lattice, const ISpring* spring, double radius, double& normalStress,
                                    DVect3& shearStress) const {
    normalStress = 0.0;
    shearStress = DVect3();
    const SpringData* s = spring ? dynamic_cast<const SpringData*>(spring) : nullptr;
    if (!s || !s->getJointProp() || s->hasFlag(Spring::SUB_LATTICE) || !lattice.springCells()) return;
    const JointProp& joint = *s->getJointProp();
    const DVect3 m = (lattice.nodeAt(s->end1()).pos() + lattice.nodeAt(s->end2()).pos()) * 0.5;

    cellScratch_.clear();
    lattice.springCellsNearSegment(cellScratch_, radius, m, m);
    // The springs of the same joint within the radius, in id order so the
    // sums do not depend on the cells' hashing.
    std::vector<const SpringData*> near;
    for (int cell : cellScratch_)
        for (const Spring* candidate : lattice.springCells()->cell(cell)) {
            const SpringData* t = static_cast<const SpringData*>(candidate); // lattice springs
            if (!t || !t->getJointProp() || t->getJointProp()->jointId_ != joint.jointId_ ||
                t->getJointProp()->name_ != joint.name_)
                continue;
            const DVect3 mt = (lattice.nodeAt(t->end1()).pos() + lattice.nodeAt(t->end2()).pos()) * 0.5;
            if ((mt - m).mag() <= radius) near.push_back(t);
        }
    std::sort(near.begin(), near.end(), [](const SpringData* a, const SpringData* b) { return a->id_ < b->id_; });

    // Per spring: n the joint normal turned along its direction d,
    // Fn = F.n, sigma += Fn, tau += F - Fn n, A = pi (r / 2)^2 x area factor.
    constexpr double pi = 3.14159265358979323846;
    double area = 0.0;
    for (const SpringData* t : near) {
        DVect3 d = t->normalDirection();
        if (!(d.mag() > 0.0)) d = (lattice.nodeAt(t->end1()).pos() - lattice.nodeAt(t->end2()).pos()).unit();
        const DVect3 n =
            d.dot(t->getJointProp()->normal_) > 0.0 ? t->getJointProp()->normal_ : -t->getJointProp()->normal_;
        const DVect3& F = t->normalForceRef();
        const double Fn = F.dot(n);
        normalStress += Fn;
        shearStress += F - n * Fn;
        const double half = lattice.springRadius(t) * 0.5;
        area += pi * half * half * t->getJointProp()->areaFactor_;
    }
    // Without area the sums are forces, not stresses: zeros.
    if (area > 0.0) {
        normalStress /= area;
        shearStress /= area;
    } else {
        normalStress = 0.0;
        shearStress = DVect3();
    }
}

} // namespace morvellattice
