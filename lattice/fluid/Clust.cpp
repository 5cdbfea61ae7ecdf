/*
 * Holds the springs and fluid joints of a perforation cluster, averages pressure, temperature and
 * front velocity, writes CSV rows, and saves and restores the state. Springs enter through claim
 * and joints through addFJointIn and addFJointInOut; the first activation builds the cluster's
 * path from the inside springs. Joints are restored in two steps: archiveFluidJoints parks their
 * numbers, and relinkFluidJoints turns these into pointers once a map of the joints exists. In a
 * split run a save gathers the lists from the processes, each giving the joints it owns.
 */
#include "fluid/Clust.h"
#include "fluid/PerforationClusters.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "core/Borehole.h"
#include "core/ClusterLink.h"
#include "core/GatheredIdList.h"
#include "core/IMPIDomain.h"
#include "core/MpiReduce.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "core/StateVersion.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "fluid/SplitSpringList.h"
#include "geometry/Util.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"
#include "worrin/Accumulator.h"

#include <QTextStream>
#include <mpi.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace morvellattice {

namespace {
using units::feetPerMetre;
using units::inchesPerMetre;

// The names must stay in the order in which writeCsvRow writes its values, here and in siHeader,
// since nothing else ties a value to its column.
const char* const fieldUnitsHeader =
    "Stage Name, active, id, printable index, x(ft), y(ft), z(ft), Pressure(psi),radius(ft), num fluid joints, no "
    "springs in, no springs intersect, pipe count, no fJoints In, no fJoints InOut,avg aperture, avg aperture0, max "
    "Avg Aperture, max aperture,  avg aperture count,Prop Volume, Volume,  Plugged Volume, Stage Prop Conc Inc, Old "
    "Volume, temp Volume Change,No Fld nodes path 1 , Total Carter Leakoff, CarterIncVol, No Balls Plugged, Pressure "
    "Drop,Area, Old Area, Fines Volume, Acc. Volume Change, Drop Exceeded, Bucket Prop Conc, Volume Inc, no "
    "GlobalFluidJoints";
// The empty name after "Old Volume" keeps the place of the column called "temp Volume Change" in
// the field-unit header, so both headers fit the same row.
const char* const siHeader =
    "Stage Name, active, id, printable index, x(m), y(m), z(m), Pressure(Pa),radius(m), num f joints, no springs in, "
    "no springs intersect, pipe count, no fJoints In, no fJoints InOut,avg aperture, avg aperture0, max Avg Aperture, "
    "max aperture,  avg aperture count,Prop Volume, Volume,  Plugged Volume, Stage Prop Conc Inc, Old Volume,,No Fld "
    "nodes path 1 , Total Carter Leakoff, CarterIncVol, No Balls Plugged, Pressure Drop,Area, Old Area, Fines Volume, "
    "Acc. Volume Change, Drop Exceeded, Bucket Prop Conc, Volume Inc, no GlobalFluidJoints";

IFJoint* readerOf(FJoint& joint) { return &joint; }

// Whether this process owns the joint behind reader (always without a split run).
bool ownedHere(const IFJoint& reader, bool split) { return !split || static_cast<const FJoint&>(reader).isOwnedHere(); }

// A text as one CSV field: quoted (inner quotes doubled) when it holds a
// separator, a quote or a line break.
QString csvField(const QString& text) {
    // Text without a special character goes out unchanged. A stage named A,"B" becomes "A,""B"""
    // and stays one column.
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Saving writes a count and the spring ids; restoring reads them and links each spring found back
// to the cluster. A split save takes its own route, because the file then carries the numbers of
// the whole lattice and not those of one process.
void archiveSpringList(Archive& ar, const Lattice& lattice, Clust& cluster, QVector<ISpring*>& springs) {
    const morvelxd::IMPIDomain* domain = splitDomain();
    if (domain && ar.isStore()) {
        std::vector<const SpringML*> held;
        held.reserve(size_t(springs.size()));
        for (const ISpring* spring : springs)
            held.push_back(dynamic_cast<const SpringML*>(spring));
        storeSplitSpringList(ar, lattice.savedSpringIds(), *domain, held, "spring list of a cluster");
        return;
    }
    int32_t count = int32_t(springs.size());
    ar.archiveCount(count, sizeof(int64_t));
    if (ar.isStore()) {
        for (ISpring* spring : springs) {
            int64_t id = spring->id();
            ar.archiveInt64(id);
        }
        return;
    }
    springs.clear();
    // Space is reserved up front only when the archive can tell how many bytes are left. Otherwise
    // the list grows as ids arrive, so a wrong count cannot ask for one huge block.
    if (ar.bytesRemaining() >= 0) springs.reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        int64_t id = 0;
        ar.archiveInt64(id);
        // A split run reads the file's spring numbers: this rank's local id.
        if (domain) id = domain->localSpringId(id);
        // A negative id or one missing from the index is skipped after its bytes are read, so the
        // list may end up shorter than the stored count while the reading position stays right.
        SpringML* spring = id >= 0 ? lattice.springIndex().value(id, nullptr) : nullptr;
        if (!spring) continue;
        spring->setFluidLink(&cluster);
        springs.push_back(spring);
    }
}

// An int64 count and one int64 per value.
void archiveNumbers(Archive& ar, std::vector<int64_t>& numbers) {
    int64_t count = int64_t(numbers.size());
    ar.archiveInt64(count);
    if (ar.isStore()) {
        for (int64_t& n : numbers)
            ar.archiveInt64(n);
        return;
    }
    const int64_t remaining = ar.bytesRemaining();
    // Dividing the bytes left, rather than multiplying the count, cannot overflow. With 80 bytes
    // left a count of 10 passes and 11 throws; a negative remaining means the size is unknown and
    // only the sign of the count is tested.
    if (count < 0 || (remaining >= 0 && count > remaining / int64_t(sizeof(int64_t))))
        throw Exception("Damaged state file: a cluster lists %1 fluid joints, more than the file holds", count);
    numbers.clear();
    // The reserve is capped at 1048576 entries, so a wrong count in an archive of unknown size
    // costs at most 8 MiB before the reads run out; longer lists simply grow.
    numbers.reserve(size_t(std::min<int64_t>(count, 1 << 20)));
    for (int64_t i = 0; i < count; ++i) {
        int64_t n = 0;
        ar.archiveInt64(n);
        numbers.push_back(n);
    }
}

std::vector<int64_t> sequenceNumbers(const QVector<IFJoint*>& joints) {
    std::vector<int64_t> numbers;
    numbers.reserve(size_t(joints.size()));
    for (const IFJoint* joint : joints)
        numbers.push_back(joint->getSeq());
    return numbers;
}

} // namespace

// The three lists go out in the order in which archiveFluidJoints reads them back: inside,
// crossing, path set. A joint held by several processes is given only by its owner, so it does not
// appear once per copy. Without a network every joint gets the file number -1, which a restore
// skips.
void Clust::storeSplitFluidJoints(Archive& ar, const morvelxd::IMPIDomain& domain, const FluidJoint* network) {
    auto fileNumber = [network](int64_t g) { return network ? network->savedJointNumber(g) : int64_t(-1); };
    // The joints this process owns; each list in ascending global id.
    auto owned = [&domain](auto&& joints) {
        std::vector<int64_t> ids;
        for (const FJoint* joint : joints)
            if (joint && joint->isOwnedHere()) ids.push_back(domain.globalFJointId(joint->seq_));
        return ids;
    };
    // The cast relies on the lists holding nothing but FJoint objects, as addFJointIn,
    // addFJointInOut and relinkFluidJoints put into them.
    auto jointsOf = [](const QVector<IFJoint*>& list) {
        std::vector<const FJoint*> joints;
        joints.reserve(size_t(list.size()));
        for (const IFJoint* j : list)
            joints.push_back(static_cast<const FJoint*>(j));
        return joints;
    };
    storeGatheredIdList(ar, owned(jointsOf(fJointsIn_)), fileNumber, ListCount::Int64,
                        "inner fluid joints of a cluster");
    storeGatheredIdList(ar, owned(jointsOf(fJointsInOut_)), fileNumber, ListCount::Int64,
                        "crossing fluid joints of a cluster");
    storeGatheredIdList(ar, owned(fluidJointSet_), fileNumber, ListCount::Int64, "fluid-joint set of a cluster");
}

// The window is a ring: once next reaches the capacity, the following sample overwrites slot 0 and
// next becomes 1. A next outside the range, as a restore may bring, also starts again at slot 0.
void Clust::SampleWindow::write(double sample) {
    const int32_t slot = (next >= 0 && next < capacity) ? next : 0;
    values[size_t(slot)] = sample;
    next = slot + 1;
}

double Clust::SampleWindow::mean() const {
    double sum = 0.0;
    for (double v : values)
        sum += v;
    // After a write next is at most the capacity, so the sum is then divided by the full capacity
    // and not by the number of samples taken so far.
    return sum / double(std::max(next, capacity));
}

void Clust::SampleWindow::archive(Archive& ar) {
    if (ar.isStore()) {
        ar.archiveInt32(next);
        ar.archiveInt32(capacity);
        ar.storeDoubles(values.data(), values.size());
        return;
    }
    // The stored window may differ in length from the one in use. All its values are read to keep
    // the position in the file, but only those that fit are kept: with a capacity of 10, a stored
    // window of 12 loses its last two, and one of 8 leaves two zeros.
    int32_t storedNext = 0;
    int32_t storedCapacity = 0;
    ar.archiveInt32(storedNext);
    ar.archiveCount(storedCapacity, sizeof(double));
    if (storedNext < 0) throw Exception("Damaged state file: a cluster's sample window starts at %1", storedNext);
    next = storedNext;
    capacity = defaultCapacity;
    std::fill(values.begin(), values.end(), 0.0);
    for (int32_t i = 0; i < storedCapacity; ++i) {
        double v = 0.0;
        ar.archiveDouble(v);
        if (i < capacity) values[size_t(i)] = v;
    }
}

Clust::Clust(Borehole* owner, const DVect3& position, double radius, int32_t id, bool withPressureDrop,
             int32_t perforationCount, double perforationDiameter, double dischargeCoefficient,
             double perforationFactor, int32_t kind, int32_t shape, const DVect3& axisStart, const DVect3& axisEnd,
             const QString& stageName, int32_t listIndex)
    : id_(id), listIndex_(listIndex), position_(position), radius_(radius), owner_(owner),
      perforationCount_(perforationCount), kind_(kind), shape_(shape), axisStart_(axisStart), axisEnd_(axisEnd),
      stageName_(stageName) {
    // Going through uint32_t keeps the upper half of the 64-bit id zero; a direct conversion of a
    // negative id would fill it with ones.
    setID(uint64_t(uint32_t(id)));
    if (withPressureDrop) {
        // K = factor / (n^2 d^4 Cd^2); n^2 in 64 bits so that no count overflows.
        const double n2 = double(int64_t(perforationCount) * int64_t(perforationCount));
        // Two perforations of 0.01 m with a discharge coefficient of 0.5 give a denominator of 4 x
        // 1e-8 x 0.25 = 1e-8, so K is the factor times 1e8. A zero count, diameter or coefficient
        // gives K = 0 instead of a division by zero.
        const double d2 = perforationDiameter * perforationDiameter;
        const double denominator = n2 * d2 * d2 * dischargeCoefficient * dischargeCoefficient;
        perfFrictionCoefficient_ = denominator != 0.0 ? perforationFactor / denominator : 0.0;
    }
}

Clust::~Clust() {
    // The lists hold plain pointers, so clearing them deletes no spring.
    springsIn_.clear();
    springsIntersect_.clear();
}

// Clust is final: a link whose dynamic type is Clust is one, without the
// hierarchy walk of a dynamic_cast in the fluid passes.
Clust* Clust::ofSpring(const SpringData& spring) {
    morvel::ThingID* link = spring.fluidLink();
    return link && typeid(*link) == typeid(Clust) ? static_cast<Clust*>(link) : nullptr;
}

DVect3 Clust::getPosition(bool fieldUnits) const { return units::shown(position_, fieldUnits, feetPerMetre); }

const IBorehole* Clust::getOwner() const { return owner_; }

const QString& Clust::getPrintableIndex() const {
    // The text is built on the first call and then kept, so the three indices must be set before
    // that. They count from 0 and are shown from 1: well 0, segment 2, cluster 1 reads "1-3-2".
    if (printableIndex_.isEmpty())
        printableIndex_ = QStringLiteral("%1-%2-%3").arg(wellIndex_ + 1).arg(segmentIndex_ + 1).arg(clusterIndex_ + 1);
    return printableIndex_;
}

double Clust::getAverageAperture(bool fieldUnits) const {
    return units::shown(avgAperture_, fieldUnits, inchesPerMetre);
}

double Clust::getPressure(bool fieldUnits) const { return units::shown(pressure_, fieldUnits, units::psiPerPascal); }

double Clust::getMaxAperture(bool fieldUnits) const { return units::shown(maxAperture_, fieldUnits, inchesPerMetre); }

QTextStream& Clust::writeCsvHeader(bool fieldUnits, QTextStream& out) const {
    out << (fieldUnits ? fieldUnitsHeader : siHeader) << '\n';
    return out;
}

// Position, pressure and radius follow the chosen units; the other values are written as stored.
// The row ends without a line break, which is left to the caller, while writeCsvHeader writes its
// own.
QTextStream& Clust::writeCsvRow(bool fieldUnits, QTextStream& out) const {
    const DVect3 p = getPosition(fieldUnits);
    out << csvField(stageName_) << ',' << (active_ ? "Active," : "Inactive,") << id_ << ',' << getPrintableIndex()
        << ',' << p.x() << ',' << p.y() << ',' << p.z() << ',' << getPressure(fieldUnits) << ','
        << units::shown(radius_, fieldUnits, feetPerMetre) << ',';
    out << fluidJointCount_ << ',' << springsIn_.size() << ',' << springsIntersect_.size() << ',' << pipeCount_ << ','
        << fJointsIn_.size() << ',' << fJointsInOut_.size() << ',';
    out << avgAperture_ << ',' << avgAperture0_ << ',' << maxAvgAperture_ << ',' << maxAperture_ << ','
        << avgApertureCount_ << ',';
    out << propVolume_ << ',' << volume_ << ',' << pluggedVolume_ << ',' << stagePropConcInc_ << ',' << oldVolume_
        << ',';
    // The column after "Old Volume" carries no value of its own.
    out << ',';
    out << qulonglong(fluidJointSet_.size()) << ',' << totalCarterLeakoff_ << ',' << carterIncVol_ << ','
        << ballsPlugged_ << ',' << pressureDrop_ << ',' << area_ << ',' << oldArea_ << ',' << finesVolume_ << ','
        << accVolumeChange_ << ',' << (dropExceeded_ ? "DropExc=yes," : "DropExc=no,") << bucketPropConc_ << ','
        << volumeInc_ << ',' << globalFluidJointCount_;
    return out;
}

bool Clust::claim(SpringML& spring, bool crossing) {
    // The first claim wins: a spring that already has a link is refused, even when the link is
    // this cluster, so no spring enters both lists or one list twice through here.
    if (spring.fluidLink()) return false;
    spring.setFluidLink(this);
    (crossing ? springsIntersect_ : springsIn_).push_back(&spring);
    return true;
}

bool Clust::isInside(const DVect3& point) const {
    // checkInsideCylinder answers 2 for a point on an end plane, so comparing with 0 counts such a
    // point as inside.
    if (shape_ == cylinderShape) return Util::checkInsideCylinder(point, axisStart_, axisEnd_, radius_, 0.0) != 0;
    return Util::checkInsideSphere(point, position_, radius_);
}

bool Clust::matchesKey(const ClusterKey& key, const ModelData& model) const {
    // The indices are checked against the model first, so a cluster whose well or segment is not
    // in the model matches no key, even an equal one.
    if (wellIndex_ < 0 || size_t(wellIndex_) >= model.boreholes.size()) return false;
    const auto& segments = model.boreholes[size_t(wellIndex_)].segments;
    if (segmentIndex_ < 0 || size_t(segmentIndex_) >= segments.size()) return false;
    return this->key() == key;
}

void Clust::addFJointIn(FJoint& joint) {
    // A change of the inside joints makes a remembered inside rate stale, so it is dropped before
    // the list grows.
    forgetInsideRate();
    fJointsIn_.push_back(readerOf(joint));
    // This is the count that setActive and attachClusterNode test. Crossing joints do not enter
    // it, which is why addFJointInOut leaves it alone.
    globalFluidJointCount_ = int32_t(fJointsIn_.size());
}

void Clust::addFJointInOut(FJoint& joint) { fJointsInOut_.push_back(readerOf(joint)); }

void Clust::setActive(bool active, const Lattice& lattice) {
    active_ = active;
    if (!active) return;
    if (globalFluidJointCount_ == 0) throw Exception("Error: Active cluster has 0 fluid nodes");
    // The path is built once in the cluster's life; switching it off and on again does not repeat
    // it. The flag is cleared only after buildClusterPath returns, so an exception there leaves
    // the path still to be built.
    if (firstActivation_) {
        lattice.perforationClusters().buildClusterPath(lattice.nodeArray(), *this, springsIn_);
        firstActivation_ = false;
    }
}

void Clust::setActive(bool active, const Lattice* lattice) {
    // The lattice is required for switching off as well, although only a first activation uses it.
    if (!lattice) throw Exception("Activating a perforation cluster needs the model's lattice");
    setActive(active, *lattice);
}

// The mean is also kept in pressure_, which getPressure and the CSV row show, so they give the
// value of the last call and not the joints' present state.
double Clust::updatePressure() {
    // p = sum p_j / n over the inside joints, 0 for none; in the
    // deterministic modes the sum a split run makes of its ranks' parts.
    double sum = 0.0;
    if (morvel::Accumulator::config_.deterministicType != 0) {
        OrderFreeSums sums(1);
        for (const IFJoint* joint : fJointsIn_)
            sums.add(0, joint->getPressure(false));
        sum = sums.sums(false)[0];
    } else {
        for (const IFJoint* joint : fJointsIn_)
            sum += joint->getPressure(false);
    }
    pressure_ = fJointsIn_.isEmpty() ? 0.0 : sum / double(fJointsIn_.size());
    return pressure_;
}

// In a split run this is one process's part of the sum, neither divided nor reduced here; the
// caller has to combine the parts. Counting owned joints alone keeps a joint held by two processes
// from entering twice.
double Clust::sumOwnedPressure() const {
    const bool split = splitRun();
    morvel::Accumulator sum;
    for (const IFJoint* joint : fJointsIn_)
        if (ownedHere(*joint, split)) sum.accumulate(joint->getPressure(false));
    return sum.toDouble();
}

double Clust::averageTemperature() const {
    // T = sum V_j T_j / sum V_j over the owned inside joints.
    const bool split = splitRun();
    double sums[2] = {0.0, 0.0}; // V T, V
    for (const IFJoint* joint : fJointsIn_) {
        if (!ownedHere(*joint, split)) continue;
        const double v = joint->getVolume(false);
        // Weighting by volume lets large joints dominate: volumes 1 and 3 at temperatures 300 and
        // 320 give (300 + 960) / 4 = 315.
        sums[0] += v * joint->getTemperature(false);
        sums[1] += v;
    }
    if (split && mpiAvailable()) {
        double total[2] = {0.0, 0.0};
        // The call is collective over MPI_COMM_WORLD, so in a split run every process must reach
        // it, also one that owns no inside joint and adds zeros. Summing both parts before
        // dividing gives the true mean, which a mean of the processes' means would not.
        mpiCheck(MPI_Allreduce(sums, total, 2, MPI_DOUBLE, MPI_SUM, MPI_COMM_WORLD), "MPI_Allreduce");
        sums[0] = total[0];
        sums[1] = total[1];
    }
    // With a total volume of 0 the division is skipped and the weighted sum is returned, which is
    // 0 when all volumes are 0.
    return sums[1] != 0.0 ? sums[0] / sums[1] : sums[0];
}

void Clust::addVelocitySample(double dt) {
    // A zero time step takes no sample, since the velocity would divide by it. A step in which the
    // area does not grow still writes a 0 and so lowers the average.
    if (dt == 0.0) return;
    // Front velocity v = (sqrt(A) - sqrt(A_old)) / 4 / dt while the area grows.
    const double v = area_ > oldArea_ ? (std::sqrt(area_) - std::sqrt(oldArea_)) * 0.25 / dt : 0.0;
    velocitySamples_.write(v);
}

void Clust::updateAverageVelocity() { averageVelocity_ = velocitySamples_.mean(); }

// The same calls write and read, so their order is the file layout: a field moved, added or
// removed without a version test shifts everything after it. Spare values hold the places of
// fields that are not kept. Fields behind a version test keep their present values when an older
// file is restored.
void Clust::archive(Archive& ar, const Lattice& lattice) {
    const bool store = ar.isStore();
    // The version in force: the written one while saving, the file's while
    // restoring.
    const int32_t version = StateVersion::inForce();

    ar.archiveVector3(position_);
    ar.archiveDouble(radius_);
    double spareDouble = 0.0;
    ar.archiveDouble(spareDouble);
    int32_t spareInt = 0;
    ar.archiveInt32(spareInt);
    // The owner is stored as its borehole id, with 0 for none. On a restore it is looked up in the
    // lattice's wells, which must be in place by then; an id not found there leaves the cluster
    // without an owner.
    uint32_t ownerId = owner_ ? uint32_t(owner_->id_) : 0u;
    ar.archiveUInt32(ownerId);
    if (!store) {
        owner_ = nullptr;
        if (ownerId != 0)
            for (Borehole* borehole : lattice.wells().boreholes)
                if (borehole && uint32_t(borehole->id_) == ownerId) {
                    owner_ = borehole;
                    break;
                }
    }
    ar.archiveInt32(id_);
    if (!store) setID(uint64_t(uint32_t(id_)));
    ar.archiveInt32(clusterIndex_);
    ar.archiveInt32(segmentIndex_);
    ar.archiveInt32(wellIndex_);
    ar.archiveInt32(fluidJointCount_);
    ar.archiveDouble(perfFrictionCoefficient_);
    ar.archiveInt32(pipeCount_);
    ar.archiveInt32(kind_);
    ar.archiveDouble(avgAperture_);
    ar.archiveDouble(maxAvgAperture_);
    ar.archiveDouble(avgAperture0_);
    ar.archiveInt32(perforationCount_);
    ar.archiveInt32(shape_);
    ar.archiveVector3(axisStart_);
    ar.archiveVector3(axisEnd_);
    if (!store) stageName_.clear();
    ar.archiveString(stageName_);
    ar.archiveDouble(pluggedVolume_);
    ar.archiveDouble(averageVelocity_);
    ar.archiveDouble(totalCarterLeakoff_);
    ar.archiveDouble(oldVolume_);
    ar.archiveInt32(ballsPlugged_);
    ar.archiveBool(active_);
    ar.archiveDouble(area_);
    ar.archiveDouble(oldArea_);
    ar.archiveDouble(finesVolume_);
    bool spareBool = false;
    ar.archiveBool(spareBool);
    ar.archiveDouble(accVolumeChange_);
    ar.archiveDouble(bucketPropConc_);
    ar.archiveDouble(volumeInc_);
    velocitySamples_.archive(ar);
    spareSamples_.archive(ar);
    archiveSpringList(ar, lattice, *this, springsIn_);
    archiveSpringList(ar, lattice, *this, springsIntersect_);
    ar.archiveInt32(globalFluidJointCount_);
    if (version >= 2) {
        // The flag is already in the record above; it is read again here to keep the layout, and
        // the second value is the one that stays.
        ar.archiveBool(active_);
        ar.archiveDouble(pressure_);
        ar.archiveDouble(pressureDrop_);
    }
    if (version >= 3) {
        ar.archiveDouble(propVolume_);
        ar.archiveDouble(volume_);
    }
    if (version >= 9) {
        // A list no longer used: written empty, entries read are dropped.
        const int32_t width = version >= 21 ? 3 : 2;
        int32_t count = 0;
        ar.archiveCount(count, size_t(width) * sizeof(double));
        for (int64_t i = 0; i < int64_t(count) * width; ++i) {
            double dropped = 0.0;
            ar.archiveDouble(dropped);
        }
    }
    if (version >= 14) ar.archiveDouble(placedFines_);
    if (version >= 37) {
        // What the record above leaves out and a continued run goes on
        // from: the first activation done (a restored cluster must not
        // attach the joints of its inner springs a second time), the area
        // not yet folded in, the aperture statistics, proppant, Carter
        // increment and flow-volume sums, and the set-up counts.
        ar.archiveBool(firstActivation_);
        // The increment is an accumulator and not a plain double, so its value passes through a
        // local. On a restore the accumulator is cleared first, or the value read would add to
        // what it already held.
        double areaIncrement = areaIncrement_.value();
        for (double* v : {&areaIncrement, &maxAperture_, &placedProppant_, &stagePropConcInc_, &carterIncVol_,
                          &flowVolumeSum_, &oldFlowVolumeSum_})
            ar.archiveDouble(*v);
        if (!ar.isStore()) {
            areaIncrement_.clear();
            areaIncrement_.add(areaIncrement);
        }
        ar.archiveInt32(avgApertureCount_);
        ar.archiveBool(dropExceeded_);
        ar.archiveInt32(springsInCount_);
        ar.archiveInt32(stateValue_);
    }
}

// A restore only parks the numbers in restoredJoints_; the joint lists stay as they are until
// relinkFluidJoints runs.
void Clust::archiveFluidJoints(Archive& ar, const FluidJoint* network) {
    const morvelxd::IMPIDomain* domain = splitDomain();
    if (domain && ar.isStore()) {
        storeSplitFluidJoints(ar, *domain, network);
        return;
    }
    if (ar.isStore()) {
        std::vector<int64_t> in = sequenceNumbers(fJointsIn_);
        std::vector<int64_t> inOut = sequenceNumbers(fJointsInOut_);
        // The path set in ascending sequence number, whatever its own order.
        std::vector<int64_t> pathSet;
        pathSet.reserve(fluidJointSet_.size());
        for (FJoint* joint : fluidJointSet_)
            pathSet.push_back(joint->seq_);
        std::sort(pathSet.begin(), pathSet.end());
        archiveNumbers(ar, in);
        archiveNumbers(ar, inOut);
        archiveNumbers(ar, pathSet);
        return;
    }
    archiveNumbers(ar, restoredJoints_.in);
    archiveNumbers(ar, restoredJoints_.inOut);
    archiveNumbers(ar, restoredJoints_.pathSet);
    if (domain) {
        // The file's joint numbers, read after the network's restore and
        // shrink: this rank's sequence numbers, -1 for joints it dropped.
        for (std::vector<int64_t>* numbers : {&restoredJoints_.in, &restoredJoints_.inOut, &restoredJoints_.pathSet})
            for (int64_t& n : *numbers)
                n = n >= 0 ? domain->localFJointIndex(n) : -1;
    }
    // Set last, so relinkFluidJoints never takes up lists of which only a part was read.
    restoredJoints_.pending = true;
}

void Clust::relinkFluidJoints(const QHash<int64_t, FJoint*>& idMap) {
    // The remembered rate is dropped even when nothing is pending, since the joints behind it may
    // have changed anyway.
    forgetInsideRate();
    if (!restoredJoints_.pending) return;
    // Numbers that are negative or not in the map are left out, and the others keep their order:
    // 4, -1, 7 with 7 missing from the map leaves just joint 4.
    auto resolve = [&idMap](const std::vector<int64_t>& numbers, QVector<IFJoint*>& joints) {
        joints.clear();
        for (int64_t n : numbers)
            if (FJoint* joint = n >= 0 ? idMap.value(n, nullptr) : nullptr) joints.push_back(readerOf(*joint));
    };
    resolve(restoredJoints_.in, fJointsIn_);
    resolve(restoredJoints_.inOut, fJointsInOut_);
    fluidJointSet_.clear();
    for (int64_t n : restoredJoints_.pathSet)
        if (FJoint* joint = n >= 0 ? idMap.value(n, nullptr) : nullptr) fluidJointSet_.insert(joint);
    // Resetting the parked lists also clears pending, so a second call does not undo joints added
    // in the meantime.
    restoredJoints_ = RestoredJoints();
}

// As a free function this can be called where Clust is only declared and its members are not
// visible.
int32_t linkedClusterId(const Clust& cluster) { return cluster.id_; }

} // namespace morvellattice
