/*
 * Gives read access to one flow channel's ends, clusters and measures; flow rate, length and
 * aperture pass through units::shown with their conversion factor. Openness is cached: setJoints
 * fills open_ and isOpen returns that copy, so refreshOpen has to run after an end changes state.
 */
#include "fluid/Pipe.h"

#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "model/UnitFactors.h"

namespace morvellattice {

namespace {
// Calls pool() during static initialisation, so the block memory is built then and not at the
// first pipe.
[[maybe_unused]] morvel::BlockMemory& poolAtLoad = Pipe::pool();
}

morvel::BlockMemory& Pipe::pool() {
    static morvel::BlockMemory memory(256000, "pipeMemory");
    return memory;
}

Pipe::Pipe(int64_t seq) : seq_(seq) {}

Pipe::~Pipe() = default;

const void* Pipe::convertToType(uint32_t type) const {
    if (type == typeCode) return this;
    // The cast shifts the pointer to the IPipe base; a plain this, passed on as void*, would
    // address the wrong subobject.
    if (type == interfaceTypeCode) return static_cast<const IPipe*>(this);
    return ThingID::convertToType(type);
}

const IFJoint* Pipe::getFJoint1() const { return fjoint1_; }

const IFJoint* Pipe::getFJoint2() const { return fjoint2_; }

double Pipe::getFlowRate(bool units) const {
    return units::shown(flowRate_, units, units::bblPerMinPerCubicMetrePerSecond);
}

double Pipe::getLength(bool units) const { return units::shown(length_, units, units::inchesPerMetre); }

double Pipe::getAperture(bool units) const { return units::shown(aperture_, units, units::inchesPerMetre); }

const ICluster* Pipe::getCluster() const { return cluster_; }

const ICluster* Pipe::getBoundaryCluster() const { return boundaryCluster_; }

bool Pipe::isImpermeable() const {
    if (plugged_) return true;
    // A pipe lacking an end is impermeable only when plugged.
    return fjoint1_ && fjoint2_ && fjoint1_->isSpringFlagged() && fjoint2_->isSpringFlagged();
}

bool Pipe::endsOpen() const { return fjoint1_ && fjoint2_ && fjoint1_->isOpen() && fjoint2_->isOpen(); }

void Pipe::setJoints(FJoint* first, FJoint* second) {
    fjoint1_ = first;
    fjoint2_ = second;
    refreshOpen();
}

} // namespace morvellattice
