// Packed spring records: base, data, flat-joint, contact and main-lattice
// blocks, each a big-endian QDataStream image (written by PackedWriter, each
// fixed block parsed by PackedReader). A reader sizes each fixed
// block once per load by packing a fresh entity at the state version in
// force, reads exactly that many bytes and parses them; everything of
// variable length (contacts, spring-model name and state) is read field by
// field after its count has been checked against the bytes that remain.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/DataStreamSetup.h"
#include "core/FlatJoint.h"
#include "core/IMPIDomain.h"
#include "core/ISpringModel.h"
#include "core/JointProp.h"
#include "core/PackedReader.h"
#include "core/PackedWriter.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "core/SpringModelLookup.h"
#include "core/SpringRecordScan.h"
#include "core/SpringSB.h"
#include "core/StateVersion.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>

#include <algorithm>
#include <limits>

namespace morvellattice {

namespace {

// Writes springs to a byte image and restores them from it, block by block. Each packing method
// has an unpacking one that takes the same fields in the same order, so the two must change
// together, and the state version in force decides on both sides which later fields exist.
// SpringML puts its block after that of SpringData, which starts with the base block and ends with
// the flat joint and its contacts. Reading fills buffers handed in by the caller, which keep their
// size from one record to the next. A damaged count, index or length throws and can leave the
// spring partly restored.
constexpr quint32 nullStringLength = 0xFFFFFFFFu;
constexpr quint32 maxModelNameBytes = maxSpringModelNameBytes;
constexpr qint32 maxUncheckedContacts = maxSpringContacts;

QByteArray bytesOf(const PackedWriter& w) { return QByteArray(w.data(), int(w.size())); }

void writeVector(PackedWriter& out, const DVect3& v) { out << v.x() << v.y() << v.z(); }

DVect3 readVector(PackedReader& in) {
    double x = 0.0, y = 0.0, z = 0.0;
    in >> x >> y >> z;
    return {x, y, z};
}

bool readBool(PackedReader& in) {
    bool b = false;
    in >> b;
    return b;
}

// Bytes the input can still deliver; -1 when its device cannot tell.
int64_t bytesLeft(const QDataStream& in) {
    // A sequential device reports only what has arrived so far, so its bytesAvailable is no bound
    // on the input and -1 is returned instead.
    const QIODevice* device = in.device();
    if (!device || device->isSequential()) return -1;
    return device->bytesAvailable();
}

// Reads exactly n bytes into data; Exception naming the block otherwise.
void readExactly(QDataStream& in, char* data, int64_t n, const char* block) {
    const int64_t left = bytesLeft(in);
    // With a known length the shortage is found before any byte is consumed. With -1 this test is
    // passed over and the count returned by the read decides.
    if (left >= 0 && left < n)
        throw Exception("Unable to restore a spring: its %1 needs %2 bytes but only %3 remain", block, n, left);
    // A length of 0 reads nothing and succeeds. readRawData gives -1 on an error, which differs
    // from n and is shown as 0 bytes in the message.
    const int got = n > 0 ? in.readRawData(data, int(n)) : 0;
    if (got != n)
        throw Exception("Unable to restore a spring: its %1 ends after %2 of %3 bytes", block, std::max(got, 0), n);
}

// Reads one fixed block; the buffer is sized by fresh() on first use.
template <typename Fresh> void readBlock(QDataStream& in, QByteArray& buffer, const char* block, Fresh fresh) {
    // Only a null buffer is sized, so a set of buffers belongs to one state version. Used again
    // after the version changed, it would read blocks of the old length.
    if (buffer.isNull()) buffer = QByteArray(fresh().size(), Qt::Uninitialized);
    readExactly(in, buffer.data(), buffer.size(), block);
}

// A read-only stream over the bytes of a block (no copy).
class BlockReader {
public:
    // The reader points into the byte array, which must outlive it and must not be resized or
    // refilled while fields are still being read. This is why nested blocks, such as a flat joint
    // and its contacts, have separate buffers.
    explicit BlockReader(const QByteArray& bytes) : in_(bytes.constData(), size_t(bytes.size())) {}
    PackedReader& in() { return in_; }

private:
    PackedReader in_;
};

// Reads a big-endian 32-bit number straight from the stream, for a field outside the fixed blocks.
// The cast to uchar keeps a byte of 0x80 or more from being sign-extended over the higher ones.
// The bytes 00 00 01 02 give 256 + 2 = 258.
qint32 readInt32(QDataStream& in, const char* block) {
    char bytes[4];
    readExactly(in, bytes, 4, block);
    const auto b = [&](int i) { return quint32(uchar(bytes[i])); };
    return qint32((b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3));
}

// A domain that exists but is not initialized counts as none.
bool processDomainActive() {
    const morvelxd::IMPIDomain* domain = defaultProcessDomain();
    return domain && domain->isInitialized();
}

} // namespace

// ---- Base block ----

QByteArray Spring::packBaseState(int64_t end1, int64_t end2) const {
    PackedWriter w;
    packBaseStateTo(w, end1, end2);
    return bytesOf(w);
}

// The broken state is reduced to a bool: a state of 3 is written as true and comes back as 1. The
// end indices are passed in by the caller and not taken from the spring.
void Spring::packBaseStateTo(PackedWriter& out, int64_t end1, int64_t end2) const {
    out << qint64(id_) << qint64(end1) << qint64(end2) << qint32(flagWord()) << bool(brokenState() != 0) << area_;
}

// Restores identity, ends, flags, area and broken state. The values are taken in the order of
// packBaseStateTo, whatever the order in which they are then set.
void Spring::unpackBaseState(QDataStream& in, QByteArray& buffer) {
    readBlock(in, buffer, "base block", [] { return SpringSB().packBaseState(0, 0); });
    BlockReader r(buffer);
    qint64 id = 0, end1 = 0, end2 = 0;
    qint32 flags = 0;
    r.in() >> id >> end1 >> end2 >> flags;
    setBrokenState(readBool(r.in()) ? 1 : 0);
    double area = 0.0;
    r.in() >> area;
    setArea(area);
    // The id is set before the check of the ends so that the exception names the spring being
    // restored.
    id_ = id;
    // The ends are stored as 64 bits but must fit in 32. An index of 4294967297 would be cut to 1
    // and silently name another node; the comparison with the uncut value catches it.
    if (end1 != qint64(int32_t(end1)) || end2 != qint64(int32_t(end2)))
        throw Exception("Unable to restore spring %1: end node index beyond 32 bits", id_);
    setEnd1(end1);
    setEnd2(end2);
    setFlags(quint32(flags));
}

// ---- Flat-joint and contact blocks ----

QByteArray FJcontact::pack() const {
    PackedWriter w;
    packTo(w);
    return bytesOf(w);
}

// As with the broken state of a spring, only whether state_ is zero survives the round trip.
void FJcontact::packTo(PackedWriter& out) const {
    writeVector(out, offsetFromEnd1_);
    writeVector(out, offsetFromEnd2_);
    writeVector(out, force_);
    out << contactValue_ << bool(state_ != 0);
}

void FJcontact::unpack(QDataStream& in, QByteArray& buffer) {
    readBlock(in, buffer, "flat-joint contact block", [] { return FJcontact().pack(); });
    BlockReader r(buffer);
    offsetFromEnd1_ = readVector(r.in());
    offsetFromEnd2_ = readVector(r.in());
    force_ = readVector(r.in());
    r.in() >> contactValue_;
    state_ = readBool(r.in()) ? 1 : 0;
}

QByteArray FlatJoint::pack(bool withContacts) const {
    PackedWriter w;
    packTo(w, withContacts);
    return bytesOf(w);
}

// The contact count is the last field of the fixed part, and plainSpringRecordLength relies on
// that. With contacts, a missing array or a negative count is written as 0; without them
// contactCount_ goes out as it stands, because no contact blocks follow.
void FlatJoint::packTo(PackedWriter& out, bool withContacts) const {
    // With contacts the count must match the contact blocks that follow.
    const int32_t count = !withContacts ? contactCount_ : contacts_ ? std::max(contactCount_, 0) : 0;
    out << diskRadius_ << frictionCoefficient_ << qint32(count);
    if (withContacts)
        for (int32_t i = 0; i < count; ++i)
            contacts_[i].packTo(out);
}

// Reads the fixed part, checks the contact count and only then creates the contacts, so that a
// damaged count cannot ask for a huge array.
void FlatJoint::unpack(QDataStream& in, QByteArray& jointBuffer, QByteArray& contactBuffer) {
    readBlock(in, jointBuffer, "flat-joint block", [] { return FlatJoint().pack(false); });
    BlockReader r(jointBuffer);
    qint32 count = 0;
    r.in() >> diskRadius_ >> frictionCoefficient_ >> count;
    if (count < 0) throw Exception("Unable to restore a spring: its flat joint has %1 contacts", count);
    // The size of one contact comes from packing a fresh one, so it follows any change of
    // FJcontact::packTo. The product with the count is taken in 64 bits, where it cannot overflow.
    const int64_t contactBytes = FJcontact().pack().size();
    const int64_t left = bytesLeft(in);
    // An input that cannot tell its length still bounds the array.
    if ((left >= 0 && int64_t(count) * contactBytes > left) || (left < 0 && count > maxUncheckedContacts))
        throw Exception("Unable to restore a spring: its flat joint has %1 contacts but only %2 bytes remain", count,
                        left < 0 ? QStringLiteral("unknown") : QString::number(left));
    createContacts(count);
    // The contacts share one buffer, which is sized at the first of them and refilled for each one
    // after it.
    for (int32_t i = 0; i < count; ++i)
        contacts_[i].unpack(in, contactBuffer);
}

// ---- Data block ----

QByteArray SpringData::packState(bool withBase, int64_t end1, int64_t end2) const {
    PackedWriter w;
    packStateTo(w, withBase, end1, end2);
    return bytesOf(w);
}

// The fields without the base and the flat joint form the fixed data block, whose length depends
// only on the state version. New fields need a version test here and the same one in unpackState,
// or the records of older versions are read out of step.
void SpringData::packStateTo(PackedWriter& out, bool withBase, int64_t end1, int64_t end2) const {
    const int32_t version = StateVersion::inForce();
    if (withBase) packBaseStateTo(out, end1, end2);
    writeVector(out, normalForceRef());
    writeVector(out, shearForceRef());
    writeVector(out, normalDirection());
    // The joint property is stored as its place in the lattice's table, with -1 for none.
    out << qint32(getJointProp() ? getJointProp()->listIndex_ : -1);
    // This flag is written even without a base block, when no flat-joint block follows. The reader
    // therefore tests withBase as well as the flag.
    out << bool(getFlatJoint() != nullptr);
    // A spring whose fluid link has not been set since it was restored writes the id it was
    // restored with, so saving it again does not lose the link.
    out << qint64(fluidLink() ? fluidLink()->getID() : restoredFluidLinkId());
    out << normalStiffness() << shearStiffness() << jointCohesion() << jointTensileStrength() << jointValue()
        << apertureValue() << initialAperture();
    out << bool(jointFlag_ != 0);
    out << initialJointValue() << matrixPressureRef() << temperatureValue() << thermalValue() << strainEnergy()
        << accumulatedSlip() << breakTime() << youngsModulusFactor() << tensileStrengthFactor() << ucsFactor()
        << toughnessFactor();
    if (version >= 8) writeVector(out, contactPoint());
    if (version >= 34) out << jointCrossing();
    if (version >= 36) out << relativeMatrixPressureValue();
    if (withBase && getFlatJoint()) getFlatJoint()->packTo(out, true);
}

void SpringData::unpackState(bool withBase, Lattice* lattice, QDataStream& in, PackBuffers& buffers) {
    if (withBase) unpackBaseState(in, buffers.base);
    // The size is taken with withBase false, which leaves out the base block and the flat joint of
    // variable length. The qualified call picks SpringData's own packState, whatever SpringSB
    // declares.
    readBlock(in, buffers.data, "data block", [] { return SpringSB().SpringData::packState(false, 0, 0); });

    const int32_t version = StateVersion::inForce();
    BlockReader r(buffers.data);
    PackedReader& f = r.in();
    normalForceRef() = readVector(f);
    setShearForce(readVector(f));
    setNormalDirection(readVector(f));
    qint32 jointIndex = -1;
    f >> jointIndex;
    const bool hasFlatJoint = readBool(f);
    qint64 fluidLinkId = 0;
    f >> fluidLinkId;
    // The values are collected in local records in stream order and handed to the setters
    // afterwards, so the order of the setters can differ from that of the stream.
    SpringJointRecord joint;
    SpringStore::Values values;
    f >> joint.normalStiffness >> joint.shearStiffness >> joint.cohesion >> joint.tensileStrength >> joint.value >>
        values.aperture >> joint.initialAperture;
    jointFlag_ = readBool(f) ? 1 : 0;
    SpringBreakRecord broke;
    double factors[4] = {0.0, 0.0, 0.0, 0.0};
    f >> joint.initialValue >> matrixPressureRef() >> values.temperature >> values.thermalValue >> broke.strainEnergy >>
        joint.accumulatedSlip >> broke.breakTime >> factors[0] >> factors[1] >> factors[2] >> factors[3];
    setVariabilityFactors(factors[0], factors[1], factors[2], factors[3]);
    setStrainEnergy(broke.strainEnergy);
    setBreakTime(broke.breakTime);
    if (version >= 8) setContactPoint(readVector(f));
    // Starts from the spring's present value, so that setting it further down changes nothing for
    // a version below 34, which does not store the crossing.
    joint.crossing = jointCrossing();
    if (version >= 34) f >> joint.crossing;
    setNormalStiffness(joint.normalStiffness);
    setShearStiffness(joint.shearStiffness);
    setJointCohesion(joint.cohesion);
    setJointTensileStrength(joint.tensileStrength);
    setJointValue(joint.value);
    setInitialAperture(joint.initialAperture);
    setInitialJointValue(joint.initialValue);
    setAccumulatedSlip(joint.accumulatedSlip);
    setJointCrossing(joint.crossing);
    // Below version 36 nothing is read, and the spring gets the default that SpringStore::Values
    // starts with.
    if (version >= 36) f >> values.relativeMatrixPressure;
    setAperture(values.aperture);
    setTemperature(values.temperature);
    setThermalValue(values.thermalValue);
    setRelativeMatrixPressure(values.relativeMatrixPressure);

    const bool decomposed = processDomainActive();

    // Cleared before the index is checked, so a rejected index does not leave the joint property
    // from before the restore in place.
    setJointProp(nullptr);
    if (jointIndex < -1)
        throw Exception("Unable to restore spring %1: damaged joint-property index %2", id_, jointIndex);
    if (jointIndex >= 0) {
        // Without a lattice the table counts as empty, so an index of 0 or more throws and the
        // lattice pointer is not used below.
        const int tableSize = lattice ? int(lattice->jointProps().size()) : 0;
        if (jointIndex >= tableSize)
            throw Exception("Unable to restore spring %1: joint-property index %2 is outside the %3 joint properties",
                            id_, jointIndex, tableSize);
        setJointProp(lattice->jointProps()[jointIndex]);
    }

    // The spring owns its flat joint. The old one goes even when the record has none, and the
    // pointer is cleared so that it never refers to a deleted object.
    delete getFlatJoint();
    setFlatJoint(nullptr);
    // The writer adds the flat-joint block only to records with a base block.
    if (hasFlatJoint && withBase) {
        // Attached before it is unpacked, so that the spring already holds it if unpack throws on
        // a damaged count.
        setFlatJoint(new FlatJoint);
        getFlatJoint()->unpack(in, buffers.flatJoint, buffers.contact);
    }

    // Outside a decomposed run the link is dropped and only its id is kept, as the record holds no
    // pointer. With an active process domain both the link and the id stay as they were.
    if (!decomposed) {
        setFluidLink(nullptr);
        setRestoredFluidLinkId(uint64_t(fluidLinkId));
    }
}

// ---- Main-lattice block ----

QByteArray SpringML::packState(bool withData, int64_t end1, int64_t end2) const {
    PackedWriter w;
    packStateTo(w, withData, end1, end2);
    return bytesOf(w);
}

// Writes fixed fields, then the model's name, and for a spring with a model its state size and
// state. The name's length word comes directly after the fixed fields, so readState can take it as
// the end of the fixed block.
void SpringML::packStateTo(PackedWriter& out, bool withData, int64_t end1, int64_t end2) const {
    if (withData) SpringData::packStateTo(out, true, end1, end2);
    const SpringAuxRecord& aux = sideRecords().aux.get();
    out << qint32(breakStamp()) << aux.auxValue << bool(lowConnectivityFlag() != 0) << aux.hydraulicStart
        << bool(aux.auxFlag2 != 0);
    if (StateVersion::inForce() >= 15) out << aux.auxValue2;
    if (StateVersion::inForce() >= 37) {
        const SpringCrackRecord& crack = sideRecords().crack.get();
        out << crack.crackStiffnessPerArea << crack.pressureAtBreak << crack.rampStartTime << crack.rampStartPressure
            << crack.pressureRamp;
    }
    if (!getSpringModel()) {
        // A null QString is written as the length word 0xFFFFFFFF with no characters, which is
        // what marks a spring without a model. An empty but non-null string would give the length
        // 0 and be read as a name.
        out << QString();
    } else {
        // The size is written ahead of the state so that the reader can compare it with the size
        // its own model expects.
        const int32_t size = getSpringModel()->springStateSize();
        if (!modelState() || size < 0)
            throw Exception("Spring %1 uses the spring model '%2' but has no model state", id_,
                            getSpringModel()->name());
        out << QString::fromLatin1(getSpringModel()->name()) << qint32(size);
        out.writeRawData(static_cast<const char*>(modelState()), size_t(size));
    }
}

// Restores the spring in stream order: data block, fixed fields, then the model. The spring's
// earlier model state is released on the way by the model it belongs to.
void SpringML::readState(bool withData, Lattice* lattice, QDataStream& in, PackBuffers& buffers) {
    if (withData) SpringData::unpackState(true, lattice, in, buffers);
    // The fixed fields and the length word of the model name.
    readBlock(in, buffers.mainLattice, "main-lattice block", [] { return SpringML().packState(false, 0, 0); });
    BlockReader r(buffers.mainLattice);
    PackedReader& f = r.in();
    qint32 stamp = 0;
    // Copies the present record, so auxValue2 keeps its value when the version is below 15 and the
    // field is not in the block.
    SpringAuxRecord aux = sideRecords().aux.get();
    f >> stamp >> aux.auxValue;
    lowConnectivityFlag() = readBool(f) ? 1 : 0;
    f >> aux.hydraulicStart;
    aux.auxFlag2 = readBool(f) ? 1 : 0;
    if (StateVersion::inForce() >= 15) f >> aux.auxValue2;
    if (StateVersion::inForce() >= 37) {
        // Below version 37 the crack values are neither read nor set and the spring keeps those it
        // has.
        SpringCrackRecord crack;
        f >> crack.crackStiffnessPerArea >> crack.pressureAtBreak >> crack.rampStartTime >> crack.rampStartPressure >>
            crack.pressureRamp;
        setCrackStiffnessPerArea(crack.crackStiffnessPerArea);
        setPressureAtBreak(crack.pressureAtBreak);
        setRampStartTime(crack.rampStartTime);
        setRampStartPressure(crack.rampStartPressure);
        setPressureRamp(crack.pressureRamp);
    }
    setAuxValue(aux.auxValue);
    setHydraulicStart(aux.hydraulicStart);
    setAuxFlag2(aux.auxFlag2);
    setAuxValue2(aux.auxValue2);
    quint32 nameBytes = 0;
    f >> nameBytes;
    setBreakStampValue(quint32(stamp));

    if (nameBytes == nullStringLength) {
        // The state is released through the old model, so this has to come before the model
        // pointer is cleared.
        if (getSpringModel() && modelState()) getSpringModel()->releaseSpringState(modelState());
        setSpringModel(nullptr);
        setModelState(nullptr);
        return;
    }

    // A model's name (UTF-16), then its state size and state.
    const int64_t left = bytesLeft(in);
    // The name is UTF-16, two bytes a character, so an odd length is damage; the loop below also
    // relies on it being even when it reads byte i + 1. The upper limit holds even when the input
    // cannot tell its length, and the check comes before the buffer is allocated.
    if (nameBytes % 2 != 0 || nameBytes > maxModelNameBytes || (left >= 0 && int64_t(nameBytes) > left))
        throw Exception("Unable to restore spring %1: damaged spring-model name of %2 bytes", id_, nameBytes);
    QByteArray raw(int(nameBytes), Qt::Uninitialized);
    readExactly(in, raw.data(), raw.size(), "spring-model name");
    QString name;
    // Each character is put together from a big-endian pair: the bytes 00 41 give 0x0041, the
    // letter A.
    name.reserve(int(nameBytes / 2));
    for (int i = 0; i < raw.size(); i += 2)
        name.append(QChar(ushort((uchar(raw[i]) << 8) | uchar(raw[i + 1]))));

    // Looked up before anything is released, so a missing model throws while the spring still has
    // its former model and state.
    ISpringModel* model = SpringModelLookup::find(name);
    if (!model) throw Exception("Unable to load file. Missing spring model '%1'", name);
    if (getSpringModel() && modelState()) getSpringModel()->releaseSpringState(modelState());
    // Cleared at once, because the checks that follow can throw and would otherwise leave a
    // pointer to the released state.
    setModelState(nullptr);
    setSpringModel(model);

    const qint32 size = readInt32(in, "spring-model state size");
    // The state is read into memory that the model allocates for its own size. A larger stored
    // size would write past it and a smaller one would leave part of it unset, so only an equal
    // size is accepted.
    if (size != model->springStateSize())
        throw Exception("Spring model data size buffer is greated than allocated buffer'%1'", name);
    const int64_t stateLeft = bytesLeft(in);
    if (size < 0 || (stateLeft >= 0 && size > stateLeft))
        throw Exception("Unable to restore spring %1: spring-model state of %2 bytes with %3 bytes left", id_, size,
                        stateLeft);
    setModelState(model->createSpringState());
    // A null state is accepted only for a size of 0, where readExactly does not touch the pointer.
    if (!modelState() && size > 0) throw Exception("The spring model '%1' gave no state for a restored spring", name);
    readExactly(in, static_cast<char*>(modelState()), size, "spring-model state");
}

// Measures the blocks by packing fresh objects. The lengths hold only for the state version in
// force at the call, and the one for the main-lattice block includes the four bytes of the name's
// length word.
SpringRecordLayout SpringRecordLayout::inForce() {
    SpringRecordLayout layout;
    layout.base = SpringSB().packBaseState(0, 0).size();
    layout.data = SpringSB().SpringData::packState(false, 0, 0).size();
    layout.flatJoint = FlatJoint().pack(false).size();
    layout.contact = FJcontact().pack().size();
    layout.mainLattice = SpringML().packState(false, 0, 0).size();
    return layout;
}

// Finds the length of a full record at data without unpacking it. The result is 0 when the bytes
// end before the record does, and -1 when the contact count is out of range or the record carries
// a spring-model name, so that its length is not given by the fixed blocks alone.
int64_t plainSpringRecordLength(const char* data, size_t size, const SpringRecordLayout& layout) {
    const auto word = [data](int64_t at) {
        const auto b = [&](int64_t i) { return uint32_t(uchar(data[at + i])); };
        return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
    };
    // The data block's flat-joint flag follows its three vectors and the
    // joint-property index; a flat joint's contact count ends its block,
    // the model name's length word ends the main-lattice block.
    constexpr int64_t flatJointFlagAt = 3 * 24 + 4;
    const int64_t n = int64_t(size);
    // The base and data blocks are in every full record. Once they are known to fit, the flag at
    // base + 76 can be read: three vectors of 24 bytes make 72, and the index adds 4.
    int64_t at = layout.base + layout.data;
    if (at > n) return 0;
    if (data[layout.base + flatJointFlagAt] != 0) {
        if (at + layout.flatJoint > n) return 0;
        // The count is the last four bytes of the flat-joint block, and the check above has made
        // sure that they are there.
        const int32_t contacts = int32_t(word(at + layout.flatJoint - 4));
        // The limit is the one FlatJoint::unpack uses for an input of unknown length.
        if (contacts < 0 || contacts > maxUncheckedContacts) return -1;
        at += layout.flatJoint + int64_t(contacts) * layout.contact;
    }
    // The contact blocks were added without a check of their own; the test after this line covers
    // them together with the main-lattice block.
    at += layout.mainLattice;
    if (at > n) return 0;
    // The last word of the block is the length of the model name. Only the mark for a null name
    // means that the record ends here.
    return word(at - 4) == nullStringLength ? at : -1;
}

// Gives the length of a full record for a spring without a spring model, so a model's name and
// state are not counted. The flat joint is included only when it is asked for, a model is given
// and its flat-joint model is active; a null model leaves it out.
int64_t SpringML::packedSize(bool withFlatJoint, const ModelData* model) {
    SpringML fresh;
    if (withFlatJoint && model && model->flatJointModelActive) {
        fresh.setFlatJoint(new FlatJoint);
        // The contacts must exist before packing, since packTo writes a count of 0 for a joint
        // without a contact array.
        fresh.getFlatJoint()->createContacts(model->flatJointContactPoints);
    }
    return fresh.packState(true, 0, 0).size();
}

} // namespace morvellattice
