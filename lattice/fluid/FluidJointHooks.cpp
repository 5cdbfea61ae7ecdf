// The operations through which the lattice core (contact law, spring
// queries, crack connectivity, cluster set-up) reaches the fluid network's
// joints.

#include "fluid/FluidJoint.h"

#include "core/Global.h"
#include "core/Lattice.h"
#include "core/ModelBuildStages.h"
#include "core/SpringML.h"
#include "fluid/FluidElementAccess.h"

#include "gorsk/Exception.h"

#include <cmath>
#include <mutex>

namespace morvellattice {

namespace {

// Turns a missing model into an exception, so callers can use the reference without a null test.
// The op text goes into the message as %1, which is how a failure is traced to its operation.
const Global& modelOf(const char* op) {
    const Global* model = Global::instance();
    if (!model) throw Exception("%1: Global::instance() returns null!", op);
    return *model;
}

void createElement(FluidJoint& network, SpringData& spring, ModelData*, Lattice& lattice, bool, bool connect,
                   double aperture) {
    const char* op = "FluidJoint::createFJoint";
    // Sub-lattice springs leave here, before the cast, so they get no joint and raise no error.
    // Any other spring that is not a SpringML throws.
    if (spring.getFlags() & Spring::SUB_LATTICE) return;
    SpringML* s = dynamic_cast<SpringML*>(&spring);
    if (!s) throw Exception("%1: spring %2 is not a spring of the main lattice", op, spring.idRef());
    network.createFJoint(*s, modelOf(op), lattice, connect, aperture);
}

// Throws on each call and returns no value; the double return type is there to fit the
// flowCoefficient entry.
double flowCoefficientMissing(const FluidJoint&) {
    throw StageUnavailable("FluidJoint flow coefficient", "fluid property tables");
}

// Fills st with a copy, so later changes to the joint do not show in it. The group and upstream
// pointers are reduced to yes/no flags, and the average length is read out as a double.
void crackState(const FJoint& j, FluidCrackState& st) {
    st.aperture = j.aperture_;
    st.volume = j.volume_;
    st.previousVolume = j.oldVolume_;
    st.averagePipeLength = j.averageLength_.toDouble();
    st.pressure = j.pressure_;
    st.pressureFree = j.pressureFree_;
    st.inGroup = j.group_ != nullptr;
    st.hasLinkedEntity = j.upstream_ != nullptr;
    st.injectionRate = j.injectionRate_;
    st.proppantConcentration = j.proppantConcentration_;
}

// Stores the three values as given and derives none from another, so the caller must pass a volume
// that matches the aperture.
void storeCrackGeometry(FJoint& j, double aperture, double volume, double previousVolume) {
    j.aperture_ = aperture;
    j.volume_ = volume;
    j.oldVolume_ = previousVolume;
}

// The guard holds the joint's lock for this one store and releases it on return.
void storePressure(FJoint& j, double pressure) {
    std::lock_guard<CheapSpinLock> guard(j.lock_);
    j.pressure_ = pressure;
}

void updateProppant(FJoint& j, double normalForce, double matrixPressure, double area) {
    // The packing limit is read from the model at each call, so a changed setting applies from the
    // next call on.
    const double threshold = modelOf("FJoint::updateProppantConcentration").maxPackingFraction();
    j.updateProppantConcentration(threshold, normalForce, matrixPressure, area);
}

// target takes over source's fluid state; V = V0 = pi l^2 w f.
void takeOverState(FJoint& target, const FJoint& source, double volumeFactor) {
    target.aperture_ = source.aperture_;
    target.pressure_ = source.pressure_;
    target.proppantConcentration_ = source.proppantConcentration_;
    target.saturation_ = source.saturation_;
    target.temperature_ = source.temperature_;
    target.fluidFraction_ = source.fluidFraction_;
    target.leakoffStartTime_ = source.leakoffStartTime_;
    target.leakoffVolume_ = source.leakoffVolume_;
    target.heatTotal_.fromDouble(source.heatTotal_.toDouble());
    // The length is the target's own, not the source's, so joints of different length end with
    // different volumes at the same aperture. With l = 2, aperture 0.001 and factor 1 the volume
    // is about 0.01257. The aperture must already have been copied.
    const double l = target.averageLength_.toDouble();
    target.volume_ = M_PI * l * l * target.aperture_ * volumeFactor;
    // Equal old and new volumes mean the takeover itself does not appear as a volume change.
    target.oldVolume_ = target.volume_;
}

FluidElementOps makeOps() {
    FluidElementOps o;
    o.createElement = &createElement;
    o.flowCoefficient = &flowCoefficientMissing;
    o.readerOf = [](FJoint& j) -> IFJoint* { return &j; };
    o.pressure = [](const FJoint& j, bool imperial) { return j.getPressure(imperial); };
    o.saturation = [](const FJoint& j) { return j.saturation_; };
    o.proppantConcentration = [](const FJoint& j) { return j.proppantConcentration_; };
    o.aperture = [](const FJoint& j, bool imperial) { return j.getAperture(imperial); };
    o.conductivity = [](const FJoint& j, bool imperial, const double& a) { return j.getConductivity(imperial, a); };
    o.proppantStress = [](const FJoint& j) { return j.proppantStress_; };
    o.effectiveAperture = [](const FJoint& j) { return j.getEffectiveAperture(); };
    o.isActive = [](const FJoint& j) { return !j.inactive_; };
    o.setCluster = [](FJoint& j, Clust* c) { j.setCluster(c); };
    o.isOwnedHere = [](const FJoint& j) { return j.isOwnedHere(); };
    o.clusterOf = [](const FJoint& j) { return j.cluster_; };
    o.crackState = &crackState;
    o.storeCrackGeometry = &storeCrackGeometry;
    o.storePressure = &storePressure;
    o.updateProppant = &updateProppant;
    // The joint argument is ignored: the limit belongs to the model and is the same for each
    // joint.
    o.proppantLimit = [](const FJoint&) { return modelOf("FJoint proppant limit").maxPackingFraction(); };
    o.proppantPackModulus = [](const FJoint&) { return modelOf("FJoint proppant modulus").packedProppantModulus(); };
    // The cast is unchecked, so the reader must really be an FJoint, such as one obtained through
    // readerOf.
    o.elementOf = [](IFJoint& reader) { return static_cast<FJoint*>(&reader); };
    // Changes the aperture alone; volume_ and oldVolume_ keep their values, unlike in
    // storeCrackGeometry.
    o.setAperture = [](FJoint& j, double aperture) { j.aperture_ = aperture; };
    o.takeOverState = &takeOverState;
    return o;
}

} // namespace

FluidElementOps& FluidJoint::elementOps() {
    // Built once, at the first call, even if several threads arrive together. The returned
    // reference is writable, so replacing an entry changes it for each later caller.
    static FluidElementOps ops = makeOps();
    return ops;
}

} // namespace morvellattice
