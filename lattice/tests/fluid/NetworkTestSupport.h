#pragma once
// A model whose lattice holds hand-placed springs and whose fluid network
// has a cell space of 1 m cells over [-8, 8]^3. Resolution 1 m, fluid
// resolution 1 m, so the reach of two joints on unit-size springs is 1 m.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/JointProp.h"
#include "core/LatticeMaterial.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "cycle/LatticeParts.h"
#include "fluid/FluidJoint.h"

namespace networktest {

using namespace morvellattice;

struct NetworkModel {
    NetworkModel() : global(nullptr) {
        lattice = newLattice(nullptr);
        global.adoptLattice(lattice);
        global.geometry().resolution = 1.0;
        global.fluid().fluidResolution = 1.0;
        global.fluid().fluidVolumeFactor = 1.18;
        global.resetMaterialTable(1);
        lattice->runSettings().materials.resize(1);
        jointProp = new JointProp;
        lattice->jointProps().push_back(jointProp);
        network = new FluidJoint;
        global.adoptFluidNetwork(network);
        network->cellSpace_->init(1.0, DVect3(-8, -8, -8), 16, 16, 16);
    }

    int64_t addNode(const DVect3& p, double sizeFactor = 1.0) {
        auto* n = new Node;
        n->pos() = p;
        n->sizeFactor() = sizeFactor;
        lattice->nodeArray().push_back(n);
        return int64_t(lattice->nodeArray().size()) - 1;
    }
    // A spring across centre (end nodes centre -/+ 0.05 m in z); when
    // jointAperture >= 0 cut by a joint whose set gave it that aperture (its
    // joint value) and the gap (its aperture).
    SpringML& spring(const DVect3& centre, double jointAperture = -1.0, double sizeFactor = 1.0, double gap = 0.0) {
        auto* s = new SpringML;
        s->id_ = int64_t(lattice->springs().size()) + 1;
        s->setEnd1(addNode(centre - DVect3(0, 0, 0.05), sizeFactor));
        s->setEnd2(addNode(centre + DVect3(0, 0, 0.05), sizeFactor));
        if (jointAperture >= 0.0) {
            s->setJointProp(jointProp);
            s->setJointValue(jointAperture);
            s->setInitialJointValue(jointAperture);
            s->setAperture(gap);
            s->setInitialAperture(gap);
        }
        lattice->springs().push_back(s);
        return *s;
    }
    // A joint on a new spring at centre, made by the run's growth without
    // connecting it.
    FJoint& joint(const DVect3& centre, double aperture = 1e-3) {
        FJoint* j = network->createFJoint(spring(centre), global, *lattice, false, aperture);
        return *j;
    }

    Global global;
    Lattice* lattice = nullptr;
    FluidJoint* network = nullptr;
    JointProp* jointProp = nullptr;
};

} // namespace networktest
