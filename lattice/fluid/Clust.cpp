#include "fluid/Clust.h"

#include "core/Borehole.h"
#include "core/Lattice.h"
#include "core/SpringML.h"
#include "fluid/FluidElementAccess.h"
#include "geometry/Util.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"

namespace morvellattice {

namespace {
using units::inchesPerMetre;

IFJoint* readerOf(FJoint& joint) {
    const FluidElementOps& ops = FluidElementAccess::require("Registering a fluid joint with a cluster");
    if (!ops.readerOf) throw Exception("The fluid network gives no reader of its fluid joints");
    return ops.readerOf(joint);
}
} // namespace

Clust::Clust(Borehole* owner, const DVect3& position, double radius, int32_t id, bool withPressureDrop,
             int32_t perforationCount, double perforationDiameter, double dischargeCoefficient,
             double perforationFactor, int32_t kind, int32_t shape, const DVect3& axisStart, const DVect3& axisEnd,
             const QString& stageName, int32_t listIndex)
    : id_(id), listIndex_(listIndex), position_(position), radius_(radius), owner_(owner),
      perforationCount_(perforationCount), kind_(kind), shape_(shape), axisStart_(axisStart), axisEnd_(axisEnd),
      stageName_(stageName) {
    setID(uint64_t(uint32_t(id)));
    if (withPressureDrop) {
        // K = factor / (n^2 d^4 Cd^2); n^2 in 64 bits so that no count overflows.
        const double n2 = double(int64_t(perforationCount) * int64_t(perforationCount));
        const double d2 = perforationDiameter * perforationDiameter;
        const double denominator = n2 * d2 * d2 * dischargeCoefficient * dischargeCoefficient;
        perfFrictionCoefficient_ = denominator != 0.0 ? perforationFactor / denominator : 0.0;
    }
}

Clust::~Clust() = default;

Clust* Clust::ofSpring(const SpringData& spring) { return dynamic_cast<Clust*>(spring.fluidLink_); }

DVect3 Clust::getPosition(bool fieldUnits) const { return fieldUnits ? position_ * units::feetPerMetre : position_; }

const IBorehole* Clust::getOwner() const { return owner_; }

const QString& Clust::getPrintableIndex() const {
    if (printableIndex_.isEmpty())
        printableIndex_ = QStringLiteral("%1-%2-%3").arg(wellIndex_ + 1).arg(segmentIndex_ + 1).arg(clusterIndex_ + 1);
    return printableIndex_;
}

double Clust::getAverageAperture(bool fieldUnits) const {
    return fieldUnits ? avgAperture_ * inchesPerMetre : avgAperture_;
}

double Clust::getPressure(bool fieldUnits) const { return fieldUnits ? pressure_ * units::psiPerPascal : pressure_; }

bool Clust::claim(SpringML& spring, bool crossing) {
    if (spring.fluidLink_) return false;
    spring.fluidLink_ = this;
    (crossing ? springsIntersect_ : springsIn_).push_back(&spring);
    return true;
}

bool Clust::isInside(const DVect3& point) const {
    if (shape_ == cylinderShape) return Util::checkInsideCylinder(point, axisStart_, axisEnd_, radius_, 0.0) != 0;
    return Util::checkInsideSphere(point, position_, radius_);
}

void Clust::addFJointIn(FJoint& joint) {
    fJointsIn_.push_back(readerOf(joint));
    globalFluidJointCount_ = int32_t(fJointsIn_.size());
}

void Clust::addFJointInOut(FJoint& joint) { fJointsInOut_.push_back(readerOf(joint)); }

void Clust::setActive(bool active, Lattice& lattice) {
    active_ = active;
    if (!active) return;
    if (globalFluidJointCount_ == 0) throw Exception("Error: Active cluster has 0 fluid nodes");
    if (pathPending_) {
        lattice.buildClusterPath(*this, springsIn_);
        pathPending_ = false;
    }
}

} // namespace morvellattice
