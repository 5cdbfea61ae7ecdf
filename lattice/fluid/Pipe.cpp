#include "fluid/Pipe.h"

#include "core/OutputUnits.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"

namespace morvellattice {

namespace {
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
    if (type == interfaceTypeCode) return static_cast<const IPipe*>(this);
    return ThingID::convertToType(type);
}

const IFJoint* Pipe::getFJoint1() const { return fjoint1_; }

const IFJoint* Pipe::getFJoint2() const { return fjoint2_; }

double Pipe::getFlowRate(bool units) const {
    return units ? flowRate_ * outunits::bblPerMinPerCubicMetrePerSecond : flowRate_;
}

double Pipe::getLength(bool units) const { return units ? length_ * outunits::inchesPerMetre : length_; }

double Pipe::getAperture(bool units) const { return units ? aperture_ * outunits::inchesPerMetre : aperture_; }

const ICluster* Pipe::getCluster() const { return cluster_; }

const ICluster* Pipe::getBoundaryCluster() const { return boundaryCluster_; }

bool Pipe::isImpermeable() const {
    if (plugged_) return true;
    return fjoint1_ && fjoint2_ && fjoint1_->isSpringFlagged() && fjoint2_->isSpringFlagged();
}

bool Pipe::isOpen() const { return fjoint1_ && fjoint2_ && fjoint1_->isOpen() && fjoint2_->isOpen(); }

} // namespace morvellattice
