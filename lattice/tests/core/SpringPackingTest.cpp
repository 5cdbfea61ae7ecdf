// Packed spring records: block sizes per state version, round trips, two
// records back to back, and restores of cut or damaged records.

#include "../cycle/DomainScope.h"
#include "cycle/LatticeParts.h"

#include "assembly/Lattice.h"
#include "core/DataStreamSetup.h"
#include "core/FlatJoint.h"
#include "core/IMPIDomain.h"
#include "core/ISpringModel.h"
#include "core/JointProp.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "core/SpringModelLookup.h"
#include "core/SpringSB.h"
#include "core/StateVersion.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QString>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace morvellattice;

namespace {

// Sizes in bytes of the blocks that make up a full record at the current state version. A plain
// record is 37 + 270 + 67 = 374 bytes. The tests add these constants up to find byte offsets, so a
// change to the packed layout has to be carried over here.
constexpr int baseBytes = 37;
constexpr int dataBytes = 270;
// The disk radius and friction coefficient take 8 bytes each, then the contact count takes 4 at
// offset 16; the damage tests overwrite that count.
constexpr int flatJointBytes = 20;
// Three vectors of 24 bytes, one double and one state byte: 72 + 8 + 1 = 81.
constexpr int contactBytes = 81;
// Holds for a spring without a model: the last 4 of the 67 bytes are the length of the model name.
// A named model adds its name, a state size and the state after them.
constexpr int mainBytes = 67;

// A spring model whose per-spring state is 12 bytes.
class TwelveByteModel : public ISpringModel {
public:
    const char* name() const override { return "Test Model"; }
    void* createSpringState() override {
        ++created;
        // The trailing parentheses zero the array, so a new state has defined contents before
        // anything is copied in.
        return new char[12]();
    }
    int32_t springStateSize() const override { return 12; }
    void releaseSpringState(void* state) override {
        ++released;
        delete[] static_cast<char*>(state);
    }
    // Compared with the release count at the end of the cut-record test, to prove that failed
    // restores give their states back.
    int created = 0;
    int released = 0;
};

// Installs the test model as the one loaded spring model.
struct LoadedModel {
    // The table holds a pointer to this object's own member, so a LoadedModel must outlive each
    // spring that uses the model. The tests declare it first, which makes it the last to be
    // destroyed.
    LoadedModel() { SpringModelLookup::models().insert(QString::fromLatin1(model.name()), &model); }
    // Empties the whole table, not just this entry, so two of these cannot usefully be alive at
    // once.
    ~LoadedModel() { SpringModelLookup::models().clear(); }
    TwelveByteModel model;
};

class FakeDomain : public morvelxd::IMPIDomain {
public:
    bool isInitialized() const override { return true; }
    int64_t ownNodeCount() const override { return 0; }
};
// Put in force through a DomainScope to make a restore believe that the lattice is split over
// processes.
FakeDomain fakeDomain;

struct FluidObject : morvel::ThingID {};

// Every packed field with a value of its own.
void fillSpring(SpringML& s) {
    // Eight different bytes in rising order, so the layout test can see the byte order directly.
    s.id_ = 0x0102030405060708;
    // Each of the four bytes has one different bit set, so a swapped or lost byte shows up.
    s.setFlags(0x80402001u);
    s.setBrokenState(1);
    s.setArea(0.0123);
    s.normalForceRef() = {1.5, -2.5, 3.5};
    s.setShearForce({-4.25, 5.25, -6.25});
    s.setNormalDirection({0.6, 0.8, 0.0});
    s.setNormalStiffness(7e9);
    s.setShearStiffness(8e9);
    s.setJointCohesion(9e5);
    s.setJointTensileStrength(1.1e6);
    s.setJointValue(12.0);
    s.setAperture(1.3e-4);
    s.setInitialAperture(1.4e-4);
    s.jointFlag_ = 0;
    s.setInitialJointValue(15.0);
    s.matrixPressureRef() = 1.6e7;
    s.setTemperature(17.0);
    s.setThermalValue(18.0);
    s.setStrainEnergy(19.0);
    s.setAccumulatedSlip(2e-3);
    s.setBreakTime(21.0);
    s.setYoungsModulusFactor(1.22);
    s.setTensileStrengthFactor(1.23);
    s.setUcsFactor(1.24);
    s.setToughnessFactor(1.25);
    s.setContactPoint({26.0, 27.0, 28.0});
    s.setJointCrossing(0.29);
    s.setRelativeMatrixPressure(-3e5);
    s.setBreakStampValue(31);
    s.setAuxValue(32.0);
    s.lowConnectivityFlag() = 1;
    s.setHydraulicStart(33.0);
    s.setAuxFlag2(1);
    s.setAuxValue2(34.0);
    s.setCrackStiffnessPerArea(3.5e12);
    s.setPressureAtBreak(3.6e6);
    s.setRampStartTime(0.37);
    s.setRampStartPressure(3.8e6);
    s.setPressureRamp(true);
}

// Builds a joint whose contacts differ by index. Contact 2, for example, gets force (20, -1, 2)
// and contact value 2.5, and contact 1 gets state 1. With zero contacts the loop does not run and
// only the radius and friction are set.
void giveFlatJoint(SpringData& s, int contacts) {
    s.setFlatJoint(new FlatJoint);
    s.getFlatJoint()->createContacts(contacts);
    s.getFlatJoint()->diskRadius_ = 0.05;
    s.getFlatJoint()->frictionCoefficient_ = 0.6;
    for (int i = 0; i < contacts; ++i) {
        FJcontact& c = s.getFlatJoint()->contacts_[i];
        c.offsetFromEnd1_ = {double(i), 0.1, 0.2};
        c.offsetFromEnd2_ = {0.3, double(i), 0.4};
        c.force_ = {10.0 * i, -1.0, 2.0};
        c.contactValue_ = 0.5 + i;
        c.state_ = uint8_t(i % 2);
    }
}

void giveModelState(SpringML& s, TwelveByteModel& model) {
    s.setSpringModel(&model);
    // The state comes from the model itself so that its creation is counted and the matching
    // release can be checked.
    char* state = static_cast<char*>(model.createSpringState());
    // Eleven characters and the closing zero fill the 12 bytes exactly.
    std::memcpy(state, "state bytes", 12);
    s.setModelState(state);
}

// Applies the shared stream settings and hands back the same stream, so that it can be used
// directly as an argument.
QDataStream& reader(QDataStream& in) {
    setupDataStream(in);
    return in;
}

// Restores one record from bytes into a fresh spring.
std::unique_ptr<SpringML> restore(const QByteArray& bytes, Lattice* lattice = nullptr) {
    // If readState throws, this pointer destroys the half-filled spring, which is what lets the
    // cut-record test balance the model's counters.
    std::unique_ptr<SpringML> s(new SpringML);
    QDataStream in(bytes);
    Spring::PackBuffers buffers;
    s->readState(true, lattice, reader(in), buffers);
    return s;
}

// Overwrites four bytes in big-endian order and leaves the length as it was. The cast to unsigned
// gives negative values their two's complement bytes: -7 becomes FF FF FF F9.
void putInt32(QByteArray& bytes, int offset, qint32 v) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((quint32(v) >> (24 - 8 * i)) & 0xFF);
}

// Turns the outcome of a restore into text for comparison. Only Exception is caught; another type
// would escape and fail the test.
std::string restoreError(const QByteArray& bytes, Lattice* lattice = nullptr) {
    try {
        restore(bytes, lattice);
    } catch (const Exception& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(SpringPackingSizes, blocksFollowTheStateVersion) {
    struct Case {
        int32_t version;
        int data;
        int main;
    };
    // The versions sit on both sides of each layout change. The data block grows by 24 bytes at 8
    // (contact point), 8 at 34 (joint crossing) and 8 at 36 (relative matrix pressure). The main
    // block grows by 8 at 15 and by 33 at 37, which is four doubles and the ramp flag.
    const Case cases[] = {{7, 230, 26},  {8, 254, 26},  {14, 254, 26}, {15, 254, 34}, {33, 254, 34},
                          {34, 262, 34}, {35, 262, 34}, {36, 270, 34}, {37, 270, 67}, {40, 270, 67}};
    std::unique_ptr<SpringML> s(new SpringML);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        StateVersion::Scope version(c.version);
        EXPECT_EQ(baseBytes, s->packBaseState(1, 2).size());
        // The qualified call bypasses virtual dispatch, so only the data block is packed. The
        // unqualified call with false gives the main block alone.
        EXPECT_EQ(c.data, s->SpringData::packState(false, 0, 0).size());
        EXPECT_EQ(c.main, s->packState(false, 0, 0).size());
        EXPECT_EQ(baseBytes + c.data + c.main, s->packState(true, 0, 0).size());
        EXPECT_EQ(baseBytes + c.data + c.main, SpringML::packedSize(true, nullptr));
    }
    // Each scope has ended by now, so the current version must be back in force.
    EXPECT_EQ(StateVersion::current, StateVersion::inForce());
    EXPECT_EQ(40, StateVersion::current);
}

TEST(SpringPackingSizes, flatJointAddsItsBlockAndContactsToTheRecord) {
    ModelData model;
    model.flatJointContactPoints = 5;
    const int64_t plain = baseBytes + dataBytes + mainBytes;
    EXPECT_EQ(plain, SpringML::packedSize(true, &model)); // the model is off
    model.flatJointModelActive = true;
    EXPECT_EQ(plain + flatJointBytes + 5 * contactBytes, SpringML::packedSize(true, &model));
    // False leaves out the flat joint here, but the base, data and main blocks are still counted.
    // This differs from packState, where false leaves just the main block.
    EXPECT_EQ(plain, SpringML::packedSize(false, &model));
    EXPECT_EQ(plain, SpringML::packedSize(true, nullptr)); // no model description

    std::unique_ptr<SpringML> s(new SpringML);
    giveFlatJoint(*s, 3);
    EXPECT_EQ(flatJointBytes, s->getFlatJoint()->pack(false).size());
    EXPECT_EQ(contactBytes, s->getFlatJoint()->contacts_[0].pack().size());
    // The record follows the joint's real 3 contacts, 374 + 20 + 243 = 637 bytes, while packedSize
    // above used the 5 contacts of the model description.
    EXPECT_EQ(plain + flatJointBytes + 3 * contactBytes, s->packState(true, 0, 0).size());
    // The data block alone never carries the flat joint.
    EXPECT_EQ(dataBytes, s->SpringData::packState(false, 0, 0).size());
}

TEST(SpringPackingLayout, baseBlockIsBigEndianAndNullModelNameEndsTheRecord) {
    std::unique_ptr<SpringML> s(new SpringML);
    fillSpring(*s);
    const QByteArray base = s->packBaseState(-1, 0x0A0B);
    // The length is given explicitly because the text contains zero bytes, which would otherwise
    // end it early.
    const QByteArray expectedHead("\x01\x02\x03\x04\x05\x06\x07\x08"
                                  "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"
                                  "\x00\x00\x00\x00\x00\x00\x0A\x0B"
                                  "\x80\x40\x20\x01"
                                  "\x01",
                                  29);
    EXPECT_EQ(expectedHead, base.left(29));

    const QByteArray record = s->packState(true, 0, 0);
    // A null model name is written as a length of -1. These are the last bytes, so neither a state
    // size nor a state follows.
    EXPECT_EQ(QByteArray("\xFF\xFF\xFF\xFF", 4), record.right(4));
    // Joint index -1 and the flat-joint flag follow the three vectors.
    EXPECT_EQ(QByteArray("\xFF\xFF\xFF\xFF\x00", 5), record.mid(baseBytes + 72, 5));
}

TEST(SpringPackingRoundTrip, everyPackedFieldSurvivesAtEachVersion) {
    std::unique_ptr<SpringML> original(new SpringML);
    fillSpring(*original);
    for (int32_t version : {7, 8, 15, 33, 34, 35, 36, 37}) {
        SCOPED_TRACE(version);
        // Covers packing and restoring alike, since both must use the same layout.
        StateVersion::Scope scope(version);
        const QByteArray bytes = original->packState(true, original->end1(), original->end2());
        std::unique_ptr<SpringML> r = restore(bytes);
        // Repacking compares the whole layout of this version, including fields that are not
        // checked by name below.
        EXPECT_EQ(bytes, r->packState(true, r->end1(), r->end2()));
        EXPECT_EQ(original->id_, r->id_);
        EXPECT_EQ(original->flagWord(), r->flagWord());
        EXPECT_EQ(original->normalDirection(), r->normalDirection());
        EXPECT_EQ(original->toughnessFactor(), r->toughnessFactor());
        EXPECT_EQ(original->getHydraulicStart(), r->getHydraulicStart());
        EXPECT_EQ(original->breakStamp(), r->breakStamp());
        // Fields an older layout lacks keep their constructed values.
        EXPECT_EQ(version >= 8 ? original->contactPoint() : DVect3(), r->contactPoint());
        // An unread joint crossing is 1e-30 rather than zero, because that is its constructed
        // value.
        EXPECT_EQ(version >= 34 ? 0.29 : 1e-30, r->jointCrossing());
        EXPECT_EQ(version >= 36 ? -3e5 : 0.0, r->relativeMatrixPressureValue());
        EXPECT_EQ(version >= 15 ? 34.0 : 0.0, r->auxValue2());
        // From 37 the crack record: its coupling and the pressure ramp.
        EXPECT_EQ(version >= 37 ? 3.5e12 : 0.0, r->crackStiffnessPerArea());
        EXPECT_EQ(version >= 37 ? 3.6e6 : 0.0, r->pressureAtBreak());
        EXPECT_EQ(version >= 37 ? 0.37 : 0.0, r->rampStartTime());
        EXPECT_EQ(version >= 37 ? 3.8e6 : 0.0, r->rampStartPressure());
        EXPECT_EQ(version >= 37, r->pressureRamp());
        EXPECT_EQ(nullptr, r->getJointProp());
        EXPECT_EQ(nullptr, r->getFlatJoint());
        EXPECT_EQ(nullptr, r->getSpringModel());
    }
}

TEST(SpringPackingRoundTrip, jointIndexSelectsTheLatticeJointProperty) {
    Lattice lattice(nullptr);
    createLatticeParts(lattice);
    for (int i = 0; i < 2; ++i) {
        lattice.jointProps().push_back(new JointProp);
        // The record stores the joint as an index, so the index must match the position in the
        // lattice's table for the restore to find the same object.
        lattice.jointProps().back()->listIndex_ = i;
    }
    std::unique_ptr<SpringML> s(new SpringML);
    for (int i = 0; i < 2; ++i) {
        s->setJointProp(lattice.jointProps()[i]);
        EXPECT_EQ(lattice.jointProps()[i], restore(s->packState(true, 0, 0), &lattice)->getJointProp());
    }
    s->setJointProp(nullptr);
    EXPECT_EQ(nullptr, restore(s->packState(true, 0, 0), &lattice)->getJointProp());
}

TEST(SpringPackingRoundTrip, fluidLinkIdIsKeptForTheFluidNetworkInOneProcess) {
    FluidObject object;
    object.setID(77);
    std::unique_ptr<SpringML> s(new SpringML);
    s->setFluidLink(&object);
    const QByteArray bytes = s->packState(true, 0, 0);
    std::unique_ptr<SpringML> r = restore(bytes);
    // A pointer cannot be restored from a record, so the link stays null and just the id 77 is
    // kept for relinking.
    EXPECT_EQ(nullptr, r->fluidLink());
    EXPECT_EQ(77u, r->restoredFluidLinkId());
    // Saved again before the network relinks it, the record is unchanged.
    EXPECT_EQ(bytes, r->packState(true, 0, 0));

    std::unique_ptr<SpringML> decomposed;
    {
        facadetest::DomainScope split(&fakeDomain);
        // Restored while the fake domain is in force; in that case the id is dropped and reads as
        // 0.
        decomposed = restore(bytes);
    }
    EXPECT_EQ(0u, decomposed->restoredFluidLinkId());
}

TEST(SpringPackingRoundTrip, flatJointWithoutContactsRestoresAnEmptyElementList) {
    std::unique_ptr<SpringML> s(new SpringML);
    giveFlatJoint(*s, 0);
    const QByteArray bytes = s->packState(true, 0, 0);
    EXPECT_EQ(baseBytes + dataBytes + flatJointBytes + mainBytes, bytes.size());
    std::unique_ptr<SpringML> r = restore(bytes);
    ASSERT_NE(nullptr, r->getFlatJoint());
    EXPECT_EQ(0, r->flatJoint()->elementCount());
    // Zero contacts means no array at all, so code must go by the element count before touching
    // contacts_.
    EXPECT_EQ(nullptr, r->getFlatJoint()->contacts_);
    EXPECT_EQ(0.05, r->getFlatJoint()->diskRadius_);

    // A joint whose elements were never placed packs as one without contacts.
    std::unique_ptr<SpringML> unplaced(new SpringML);
    unplaced->setFlatJoint(new FlatJoint);
    EXPECT_EQ(0, restore(unplaced->packState(true, 0, 0))->flatJoint()->elementCount());
}

TEST(SpringPackingStream, modelStateAndFlatJointDoNotMisalignTheNextRecord) {
    LoadedModel loaded;
    std::unique_ptr<SpringML> first(new SpringML);
    fillSpring(*first);
    giveFlatJoint(*first, 3);
    giveModelState(*first, loaded.model);
    std::unique_ptr<SpringML> second(new SpringML);
    fillSpring(*second);
    second->id_ = 2;
    second->setArea(0.5);

    const QByteArray a = first->packState(true, 4, 5);
    const QByteArray b = second->packState(true, 6, 7);
    // The model adds 20 + 4 + 12 bytes: ten name characters of two bytes each, the state size and
    // the state. The total is 673.
    EXPECT_EQ(baseBytes + dataBytes + flatJointBytes + 3 * contactBytes + mainBytes + 20 + 4 + 12, a.size());
    // The tail shows whether the second record was read to its exact end, neither short nor too
    // far.
    QByteArray stream = a + b + QByteArray("tail", 4);

    QDataStream in(stream);
    reader(in);
    // The larger record comes first, so leftovers in the buffers would show up as a model or flat
    // joint on the second spring.
    Spring::PackBuffers buffers; // shared by both records, as in one load
    std::unique_ptr<SpringML> r1(new SpringML);
    std::unique_ptr<SpringML> r2(new SpringML);
    r1->readState(true, nullptr, in, buffers);
    r2->readState(true, nullptr, in, buffers);
    char tail[4];
    EXPECT_EQ(4, in.readRawData(tail, 4));
    EXPECT_EQ(0, std::memcmp(tail, "tail", 4));

    EXPECT_EQ(a, r1->packState(true, 4, 5));
    EXPECT_EQ(b, r2->packState(true, 6, 7));
    EXPECT_EQ(&loaded.model, r1->getSpringModel());
    ASSERT_NE(nullptr, r1->modelState());
    EXPECT_NE(first->modelState(), r1->modelState()); // a state of its own, from the model
    EXPECT_EQ(0, std::memcmp(r1->modelState(), "state bytes", 12));
    ASSERT_NE(nullptr, r1->getFlatJoint());
    EXPECT_EQ(3, r1->flatJoint()->elementCount());
    EXPECT_EQ(DVect3(20.0, -1.0, 2.0), r1->flatJoint()->element(2)->force(false));
    EXPECT_EQ(1, r1->flatJoint()->element(1)->state());
    EXPECT_EQ(nullptr, r2->getSpringModel());
    EXPECT_EQ(nullptr, r2->getFlatJoint());
    EXPECT_EQ(0.5, r2->area_);
    // The ends come from the arguments of packState, not from the spring's own values.
    EXPECT_EQ(6, r2->end1());
}

TEST(SpringPackingStream, dataBlockWithoutBaseLeavesTheFlatJointOut) {
    std::unique_ptr<SpringSB> s(new SpringSB);
    s->normalForceRef() = {1.0, 2.0, 3.0};
    giveFlatJoint(*s, 2);
    const QByteArray data = s->SpringData::packState(false, 0, 0);
    ASSERT_EQ(dataBytes, data.size());
    // Two copies in a row: a byte too many or too few in the first read would spoil the second.
    QByteArray stream = data + data;
    QDataStream in(stream);
    reader(in);
    Spring::PackBuffers buffers;
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<SpringSB> r(new SpringSB);
        r->unpackState(false, nullptr, in, buffers);
        EXPECT_EQ(DVect3(1.0, 2.0, 3.0), r->normalForceRef());
        EXPECT_EQ(nullptr, r->getFlatJoint());
    }
    EXPECT_TRUE(in.atEnd());
}

TEST(SpringPackingDamage, aRecordCutAtAnyByteRaisesException) {
    LoadedModel loaded;
    std::unique_ptr<SpringML> s(new SpringML);
    fillSpring(*s);
    giveFlatJoint(*s, 2);
    giveModelState(*s, loaded.model);
    const QByteArray full = s->packState(true, 0, 0);
    // Starts at the empty record and stops one byte short of the full one, so each cut falls
    // inside a name, count, state or contact at some point.
    for (int n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_THROW(restore(full.left(n)), Exception);
    }
    EXPECT_NO_THROW(restore(full));
    // Every state the model handed out went back to it.
    s.reset();
    EXPECT_EQ(loaded.model.created, loaded.model.released);
}

TEST(SpringPackingDamage, damagedCountsIndicesAndNamesAreRefused) {
    LoadedModel loaded;
    Lattice lattice(nullptr);
    createLatticeParts(lattice);
    lattice.jointProps().push_back(new JointProp);
    std::unique_ptr<SpringML> s(new SpringML);
    giveFlatJoint(*s, 1);
    giveModelState(*s, loaded.model);
    const QByteArray good = s->packState(true, 0, 0);
    // Three vectors of 24 bytes come before the joint index in the data block.
    const int jointIndexAt = baseBytes + 72;
    const int contactCountAt = baseBytes + dataBytes + 16;
    const int mainAt = baseBytes + dataBytes + flatJointBytes + contactBytes;
    const int nameLengthAt = mainAt + 63; // after the crack record of minor 37
    // Skips the 4-byte name length and the 20 bytes of the name, which places the state size at
    // 471 + 24 = 495.
    const int stateSizeAt = nameLengthAt + 4 + 20;

    struct Case {
        const char* name;
        int offset;
        qint32 value;
        const char* message; // a part of the expected text
    };
    // Each case damages one number in an otherwise good record. The lattice has one joint
    // property, so 0 and -1 are the valid indices and 1 is the first one too high. A name length
    // of 19 is odd although characters take two bytes, while 0x7FFFFFF0 is even and fails only for
    // its size. State size 13 differs from the model's 12.
    const Case cases[] = {
        {"joint index beyond the table", jointIndexAt, 1, "joint-property index 1 is outside the 1 joint properties"},
        {"joint index below -1", jointIndexAt, -7, "damaged joint-property index -7"},
        {"negative contact count", contactCountAt, -1, "flat joint has -1 contacts"},
        {"more contacts than bytes", contactCountAt, 1000000, "flat joint has 1000000 contacts but only"},
        {"odd name length", nameLengthAt, 19, "damaged spring-model name of 19 bytes"},
        {"name longer than the record", nameLengthAt, 0x7FFFFFF0, "damaged spring-model name"},
        {"state size of another model", stateSizeAt, 13,
         "Spring model data size buffer is greated than allocated buffer'Test Model'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bad = good;
        putInt32(bad, c.offset, c.value);
        EXPECT_NE(std::string::npos, restoreError(bad, &lattice).find(c.message)) << restoreError(bad, &lattice);
    }
    // The undamaged record restores, so the refusals above come from the changed numbers alone.
    EXPECT_EQ("no error", restoreError(good, &lattice));

    // With the table empty the stored name finds no model, and the restore is refused by name.
    SpringModelLookup::models().clear();
    EXPECT_EQ("Unable to load file. Missing spring model 'Test Model'", restoreError(good, &lattice));
}

TEST(SpringPackingDamage, inputOfUnknownLengthStillBoundsTheContactArray) {
    // A device that cannot tell its remaining bytes.
    class SequentialBuffer : public QBuffer {
    public:
        using QBuffer::QBuffer;
        // For a sequential device Qt cannot give a total size, so the contact count cannot simply
        // be checked against the bytes left.
        bool isSequential() const override { return true; }
    };
    std::unique_ptr<SpringML> s(new SpringML);
    giveFlatJoint(*s, 1);
    QByteArray bytes = s->packState(true, 0, 0);
    // At 81 bytes each, this many contacts would need about 174 GB. The restore has to end in
    // Exception, not in a failed allocation of another type.
    putInt32(bytes, baseBytes + dataBytes + 16, 0x7FFFFFFF);
    SequentialBuffer device(&bytes);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    QDataStream in(&device);
    reader(in);
    Spring::PackBuffers buffers;
    std::unique_ptr<SpringML> r(new SpringML);
    EXPECT_THROW(r->readState(true, nullptr, in, buffers), Exception);
}
