// Growth of the fluid network: the joints of the whole lattice at model
// initialisation and the joint of a spring that opens during the run.

#include "fluid/FluidJoint.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/BlockPass.h"
#include "core/IMPIDomain.h"
#include "core/JointProp.h"
#include "core/Node.h"
#include "core/ProcessDomain.h"
#include "core/SpringList.h"
#include "core/SpringML.h"
#include "fluid/FluidPassSupport.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace morvellattice {

namespace {

constexpr uint32_t listedInsteadBit = 0x1;     // flag bit 0
constexpr uint32_t noFluidJointBit = 1u << 19; // sub-lattice and calibration springs

DVect3 midpoint(const Lattice& lattice, const SpringML& spring) {
    return (lattice.nodeAt(spring.end1()).pos() + lattice.nodeAt(spring.end2()).pos()) * 0.5;
}

} // namespace

void FluidJoint::createFJoints(const Lattice& lattice, std::vector<SpringML*>& skipped) {
    fjoints_.clear();
    fjoints_.resetChunks();
    // The springs listed instead or with a joint property, found on the
    // worker pool; their joints made in spring order.
    const std::vector<SpringML*> taken = keptInOrder(lattice.springs(), [](const SpringML* spring) {
        return spring && ((spring->getFlags() & listedInsteadBit) || spring->hasJointProp());
    });
    for (SpringML* spring : taken) {
        if (spring->getFlags() & listedInsteadBit) {
            skipped.push_back(spring);
            continue;
        }
        if (!spring->hasJointProp()) continue;
        const DVect3 position = midpoint(lattice, *spring);
        FJoint* joint = new FJoint(nextFJointSeq());
        fjoints_.push_back(joint);
        joint->setSpring(spring);
        spring->setFluidElement(joint);
        joint->position_ = position;
        joint->aperture_ = spring->initialFluidAperture();
        if (model_) setFaceArea(*joint, *model_, lattice);
    }
    fjoints_.refreshChunks(true, morvel::ThreadPool::global_);
}

void FluidJoint::setFaceArea(FJoint& joint, const Global& model, const Lattice& lattice) {
    joint.faceArea_ = 0.0;
    const SpringML* s = joint.spring_;
    if (!s || s->end1() < 0 || s->end2() < 0 || s->end1() >= lattice.nodeCount() || s->end2() >= lattice.nodeCount())
        return;
    const Node& end1 = lattice.nodeAt(s->end1());
    const Node& end2 = lattice.nodeAt(s->end2());
    const double sf = 0.5 * (end1.sizeFactor() + end2.sizeFactor());
    // A joint's spring carries the pressure along the joint's normal, on its
    // share of the joint's plane.
    double cosine = 1.0;
    if (const JointProp* prop = s->getJointProp()) {
        const DVect3 axis = end2.pos() - end1.pos();
        const double length = axis.mag();
        if (length > 0.0) cosine = axis.dot(prop->normal_) / length;
    }
    joint.faceArea_ = fluidpass::crackFaceArea(model, *s, sf, cosine);
}

FJoint* FluidJoint::createFJoint(SpringML& spring, const Global& model, const Lattice& lattice, bool connect,
                                 double aperture) {
    if (spring.getFlags() & noFluidJointBit) return nullptr;
    std::lock_guard<CheapSpinLock> guard(lock_);
    // A spring has one fluid joint at most.
    if (FJoint* existing = spring.getFluidElement()) return existing;

    // Every lookup that can fail comes before the joint exists.
    const Node& end1 = lattice.nodeAt(spring.end1());
    const Node& end2 = lattice.nodeAt(spring.end2());
    const DVect3 position = (end1.pos() + end2.pos()) * 0.5;
    double l = model.geometry().resolution * 0.5 * (end1.sizeFactor() + end2.sizeFactor());
    if (model.isSubLatticeActive()) l = model.finestResolution();

    // The new joint numbers above the last one.
    int64_t seq = nextFJointSeq();
    if (!fjoints_.empty() && fjoints_.back() && fjoints_.back()->seq_ >= seq) {
        seq = fjoints_.back()->seq_ + 1;
        fjointSeqCounter_.store(int32_t(seq + 1));
    }
    FJoint* joint = new FJoint(seq);
    fjoints_.add(joint);
    jointsAdded_ = true;
    populateDue_ = true;
    joint->setSpring(&spring);
    {
        std::lock_guard<CheapSpinLock> springGuard(spring.lock_);
        spring.setFluidElement(joint);
    }
    joint->position_ = position;
    setFaceArea(*joint, model, lattice);

    morvelxd::IMPIDomain* domain = defaultProcessDomain();
    if (domain && domain->isInitialized()) {
        const double p[3] = {position.x(), position.y(), position.z()};
        domain->registerFJoint(seq, domain->cellKeyOfPoint(p));
        // a split save writes it where one process would have made it
        domain->noteFJointTime(seq, model.clock().time);
        if (morvelxd::IDomainInterComm* comm = defaultProcessCommunicator()) comm->addFJointToMaps(joint);
    }

    // A new joint holds no fluid until fluid flows into it (or its creator
    // gives it some, booked where that fluid comes from).
    joint->saturation_ = 0.0;
    joint->pressure_ = 0.0;
    joint->pressureFree_ = connect;
    // With heat, a crack opens at the temperature of its rock (0 C would be
    // a source colder than anything that flows into it).
    if (model.thermal().thermalActive) joint->setTemperature(spring.temperatureValue());
    // w = max(l, 1e-6), l the given aperture or 1e-4 x the spring's size.
    l = aperture > 0.0 ? aperture : l * 1e-4;
    joint->aperture_ = std::max(l, 1e-6);
    cellSpace_->connectNew(*joint, model, connect);
    return joint;
}

void FluidJoint::populateGrowth(morvel::ThreadPool* pool) {
    if (!populateDue_) return;
    populateDue_ = false;
    FJoint::pool().populateAhead(pool);
    FJointThermal::coldPool().populateAhead(pool);
    Pipe::pool().populateAhead(pool);
}

// ---- Model-build entry points ----
namespace fluidnetwork {

void createFluidNetwork(Global& global) { global.adoptFluidNetwork(new FluidJoint()); }

void createFJoints(FluidJoint& network, ModelData&, std::vector<SpringML*>& creationList) {
    const Lattice& lattice = *fluidpass::modelOf(network.model(), "FluidJoint::createFJoints").L();
    network.createFJoints(lattice, creationList);
}

} // namespace fluidnetwork

} // namespace morvellattice
