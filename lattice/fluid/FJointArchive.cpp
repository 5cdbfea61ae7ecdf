// The fluid-joint record and the link record of the state file.

#include "core/BigEndian.h"
#include "core/DataStreamSetup.h"
#include "core/PackedReader.h"
#include "core/PackedWriter.h"
#include "core/StateVersion.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "fluid/Pipe.h"

#include "gorsk/Exception.h"

#include <QBuffer>
#include <QDataStream>

#include <array>
#include <atomic>
#include <cstring>

namespace morvellattice {

namespace {

// Fields that exist from this minor version on.
constexpr int32_t firstImplicitValueMinor = 25;
// A state of minor 30 thus carries implicitValues_[0] and heatTotal but not implicitValues_[1];
// writer and reader test the same constants, so a changed threshold moves both sides together.
constexpr int32_t secondImplicitValueMinor = 35;
constexpr int32_t runStateMinor = 37;

template <typename Reader> double readAccumulator(Reader& in) {
    double v = 0.0;
    in >> v;
    return v;
}

// An accumulator's whole state (Accumulator::State): kind, two words.
template <typename Out> void writeState(Out& s, const morvel::CompactAccumulator& a) {
    const morvel::Accumulator::State state = a.state();
    s << state.fixedPoint << quint64(state.first) << quint64(state.second);
}

template <typename Reader> void readState(Reader& in, morvel::CompactAccumulator& a) {
    morvel::Accumulator::State state;
    // The stream operators read into Qt's own integer types, so the two words go through locals
    // before they reach the state.
    quint64 first = 0, second = 0;
    in >> state.fixedPoint >> first >> second;
    state.first = first;
    state.second = second;
    a.setState(state);
}

// The sums a continued run needs as they were, in record order: the
// joint's own, then those of its cold groups.
template <typename Joint, typename Leakoff, typename Proppant, typename Thermal>
auto savedSums(Joint& j, Leakoff& leakoff, Proppant& proppant, Thermal& thermal) {
    // The pointers lead into the arguments, which must outlive the array. std::array deduces one
    // element type, so joint and groups must be all const (writing) or all mutable (reading). Both
    // directions walk this one list, so a changed order changes the record format.
    return std::array{&j.averageLength_,
                      &j.unitRate_,
                      &j.maxRate_,
                      &j.flowRate_,
                      &j.inflowRate_,
                      &j.outflowRate_,
                      &leakoff.matrixLeakoffVolume,
                      &proppant.proppantExchange,
                      &thermal.heatExchange,
                      &thermal.heatTotal,
                      &thermal.rockHeat};
}

// The group, or a fresh one (its sums' limits those of a new joint) when
// the joint has none.
template <typename Group> Group groupOrFresh(bool has, const Group& group) { return has ? group : Group::fresh(); }

// A group read from a record goes to the joint when the joint has it or it
// differs from a fresh one in any bit, so that a joint whose record holds a
// fresh group's values gets none.
template <typename Group> void keepGroup(const Group& read, bool has, Group& (FJoint::*edit)(), FJoint& joint) {
    // Comparing bytes tells -0.0 from 0.0 and takes equal NaN patterns as equal, which == on
    // doubles would not. A joint that has the group takes the read values even when they are fresh
    // ones, so nothing of its earlier state stays behind.
    const Group fresh = Group::fresh();
    if (has || std::memcmp(&read, &fresh, sizeof(Group)) != 0) (joint.*edit)() = read;
}

} // namespace

// Into a QDataStream set up by setupDataStream or a PackedWriter: the same
// bytes.
template <typename Out> void FJoint::writeRecordTo(Out& s, int64_t id, int64_t springReference) const {
    // The fields written below depend on this version, and unpackRecord reads them back in exactly
    // this order. A field added here needs its counterpart there, under the same version test.
    const int32_t minor = StateVersion::inForce();
    // A joint without a group writes the fresh values in its place, so the record has the same
    // length whichever groups a joint has.
    const FJointThermal heat = groupOrFresh(hasThermal(), thermal());
    const FJointLeakoff leak = groupOrFresh(hasLeakoff(), leakoff());
    const FJointProppant prop = groupOrFresh(hasProppant(), proppant());
    const FJointTwoFluid& two = twoFluid();
    s << qint64(id) << qint64(springReference) << position_.x() << position_.y() << position_.z() << aperture_
      << qint32(pipeCount_) << averageLength_.toDouble() << volume_;
    s << boundaryNorth_ << boundarySouth_ << boundaryEast_ << boundaryWest_ << boundaryUpper_ << boundaryDown_
      << pressureFree_;
    s << pressure_ << flowRate_.toDouble() << saturation_ << ffactor_ << injectionRate_ << proppantConcentration_
      << prop.proppantStress << temperature_ << reservedFlag1_ << inactive_;
    // The cluster is saved by its id, with 0 for none, since a pointer means nothing in another
    // run. The literal false further on holds a one-byte place that the reader takes into a local
    // and drops.
    s << qint64(cluster_ ? int64_t(cluster_->id_) : 0) << qint32(stateFlags_) << oldVolume_ << reservedFlag2_
      << leak.leakoffStartTime << leak.leakoffVolume << reservedValue1() << reservedValue2()
      << prop.proppantExchange.toDouble() << heat.heatExchange.toDouble() << false << pluggedWithFines_
      << two.fluidFraction << two.volumeChange << grouping().auxValue;
    if (minor >= firstImplicitValueMinor) s << implicitValues_[0] << heat.heatTotal.toDouble();
    if (minor >= secondImplicitValueMinor) s << implicitValues_[1];
    if (minor >= runStateMinor) {
        // Some of these sums were already written above as rounded doubles. Here they follow with
        // their whole state, so that a continued run adds to the same bits.
        for (const morvel::CompactAccumulator* a : savedSums(*this, leak, prop, heat))
            writeState(s, *a);
        s << stageBalance().balancedVolume << qint32(stepLevel_) << localTimeStep_ << implicitValues_[2]
          << implicitValues_[3] << referenceAperture_ << governsTemperature_;
    }
}

void FJoint::packRecord(QByteArray& out, int64_t id, int64_t springReference) const {
    // QBuffer overwrites the array from its start without shortening it. Left uncleared, a longer
    // old content would leave a tail that recordLength would count.
    out.clear();
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QDataStream s(&buffer);
    setupDataStream(s);
    writeRecordTo(s, id, springReference);
}

void FJoint::packRecordTo(PackedWriter& out, int64_t id, int64_t springReference) const {
    writeRecordTo(out, id, springReference);
}

// Each field has a fixed width, so the length depends on the version alone, and packing one fresh
// joint measures it for all joints.
int32_t FJoint::recordLength() {
    // Measured once per state version: (minor << 32) | length.
    static std::atomic<int64_t> measured{-1};
    const int32_t minor = StateVersion::inForce();
    // Version and length share one atomic word, so relaxed order is enough: a thread sees both or
    // neither. Two threads may measure at once, but for one version they store the same value.
    const int64_t known = measured.load(std::memory_order_relaxed);
    if (known >= 0 && int32_t(known >> 32) == minor) return int32_t(known & 0xffffffff);
    FJoint fresh(0);
    QByteArray bytes;
    fresh.packRecord(bytes, 0, 0);
    // With minor 37 and 400 bytes the word is 37 * 2^32 + 400; the shift gives back 37 and the
    // mask 400. The initial -1 is below any stored word and means not yet measured.
    measured.store((int64_t(minor) << 32) | int64_t(bytes.size()), std::memory_order_relaxed);
    return int32_t(bytes.size());
}

// Restores all but the references to other objects: the spring reference is returned for the
// caller to resolve, and the cluster stays an id. The length is checked before any field changes,
// so a record of the wrong size leaves the joint as it was.
int64_t FJoint::unpackRecord(const char* bytes, int32_t length) {
    const int32_t expected = recordLength();
    if (length != expected)
        throw Exception("Unable to restore model state: a fluid-joint record of %1 bytes, expected %2", length,
                        expected);
    // Read in place: the record's encoding is the one PackedReader reads.
    PackedReader in(bytes, size_t(length));
    const int32_t minor = StateVersion::inForce();
    qint64 id = 0, springReference = 0, clusterId = 0;
    qint32 pipeCount = 0, flags = 0;
    double x = 0.0, y = 0.0, z = 0.0;
    bool unused = false;
    double reserved1 = 0.0, reserved2 = 0.0;
    // The groups as a new joint has them, then the record's values.
    FJointThermal heat = FJointThermal::fresh();
    FJointLeakoff leak = FJointLeakoff::fresh();
    FJointProppant prop = FJointProppant::fresh();
    FJointTwoFluid two = FJointTwoFluid::fresh();
    FJointStageBalance balance = FJointStageBalance::fresh();
    FJointGrouping grouping = FJointGrouping::fresh();
    // The record has no leakoffRate. keepGroup copies the whole group, so the joint's present rate
    // is carried along or it would be replaced by the fresh one.
    leak.leakoffRate = leakoff().leakoffRate;
    in >> id >> springReference >> x >> y >> z >> aperture_ >> pipeCount;
    averageLength_.fromDouble(readAccumulator(in));
    in >> volume_;
    in >> boundaryNorth_ >> boundarySouth_ >> boundaryEast_ >> boundaryWest_ >> boundaryUpper_ >> boundaryDown_ >>
        pressureFree_ >> pressure_;
    flowRate_.fromDouble(readAccumulator(in));
    in >> saturation_ >> ffactor_ >> injectionRate_ >> proppantConcentration_ >> prop.proppantStress >> temperature_ >>
        reservedFlag1_ >> inactive_ >> clusterId >> flags >> oldVolume_ >> reservedFlag2_ >> leak.leakoffStartTime >>
        leak.leakoffVolume >> reserved1 >> reserved2;
    setReservedValues(reserved1, reserved2);
    prop.proppantExchange.fromDouble(readAccumulator(in));
    heat.heatExchange.fromDouble(readAccumulator(in));
    in >> unused >> pluggedWithFines_ >> two.fluidFraction >> two.volumeChange >> grouping.auxValue;
    if (minor >= firstImplicitValueMinor) {
        in >> implicitValues_[0];
        heat.heatTotal.fromDouble(readAccumulator(in));
    }
    if (minor >= secondImplicitValueMinor) in >> implicitValues_[1];
    if (minor >= runStateMinor) {
        // The pointers lead to the local groups here, so this must run before keepGroup copies
        // them into the joint. It overrides what fromDouble set above.
        for (morvel::CompactAccumulator* a : savedSums(*this, leak, prop, heat))
            readState(in, *a);
        qint32 level = 0;
        in >> balance.balancedVolume >> level >> localTimeStep_ >> implicitValues_[2] >> implicitValues_[3] >>
            referenceAperture_ >> governsTemperature_;
        stepLevel_ = level;
    }
    keepGroup(heat, hasThermal(), &FJoint::editThermal, *this);
    keepGroup(leak, hasLeakoff(), &FJoint::editLeakoff, *this);
    keepGroup(prop, hasProppant(), &FJoint::editProppant, *this);
    keepGroup(two, hasTwoFluid(), &FJoint::editTwoFluid, *this);
    // For a version below runStateMinor balance is still fresh: a joint without the group gets
    // none, and one that has it is reset.
    keepGroup(balance, hasStageBalance(), &FJoint::editStageBalance, *this);
    keepGroup(grouping, hasGrouping(), &FJoint::editGrouping, *this);
    seq_ = id;
    position_ = DVect3(x, y, z);
    pipeCount_ = pipeCount;
    stateFlags_ = uint32_t(flags);
    storedClusterId_ = clusterId;
    // Cleared so that no pointer from before the restore survives; storedClusterId_ keeps the id
    // until the cluster can be looked up.
    cluster_ = nullptr;
    return springReference;
}

// Layout: upstream number (8 bytes), pipe count (4), then 8 bytes per pipe, so three pipes take 12
// + 24 = 36 bytes. An upstream of -1 means none and is not translated. With a domain the numbers
// are global ones, without it the local sequence numbers.
template <typename Out> void FJoint::writeLinksTo(Out& s, const morvelxd::IMPIDomain* domain) const {
    int64_t upstream = upstream_ ? upstream_->seq_ : -1;
    if (domain && upstream != -1) upstream = domain->globalFJointId(upstream);
    s << qint64(upstream) << qint32(pipes_.size());
    for (const Pipe* pipe : pipes_) {
        if (!pipe) throw Exception("Fluid node=%1 has a bad connected pipe pointer", seq_);
        // The key of the pipe itself: after a shrink a pipe's seq_ is no
        // longer its position in the container.
        s << qint64(domain ? FluidJoint::pipeKey(*domain, *pipe) : int64_t(int32_t(pipe->seq_)));
    }
}

void FJoint::packLinks(QByteArray& out, const morvelxd::IMPIDomain* domain) const {
    out.clear();
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QDataStream s(&buffer);
    setupDataStream(s);
    writeLinksTo(s, domain);
}

void FJoint::packLinksTo(PackedWriter& out) const { writeLinksTo(out, nullptr); }

// Needs the 12 header bytes at bytes. The pipe numbers start right after them, and that is the
// address readLinkPipes expects.
void FJoint::readLinkHeader(const char* bytes, int64_t& upstream, int32_t& count) {
    upstream = readBigEndian64(bytes);
    count = readBigEndian32(bytes + 8);
}

void FJoint::readLinkPipes(const char* bytes, int32_t count, std::vector<int64_t>& numbers) {
    // A zero or negative count gives an empty vector and reads nothing. Earlier content of numbers
    // is replaced.
    numbers.resize(size_t(count > 0 ? count : 0));
    for (size_t k = 0; k < numbers.size(); ++k)
        numbers[k] = readBigEndian64(bytes + 8 * k);
}

} // namespace morvellattice
