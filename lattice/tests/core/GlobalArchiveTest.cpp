/*
 * Checks that a whole model survives being saved and restored, mostly by saving the restored model
 * again and comparing the two states byte for byte. Beside models built through the support
 * helpers, LayoutWriter spells out a small state item by item for a chosen major and minor version
 * and notes the offsets of named fields. The version tests restore such states and look for the
 * constants of namespace written, while the damage tests overwrite one noted offset and expect a
 * certain message. The tests share process-wide state: the spring model lookup, the state version,
 * the accumulator limits and Global::instance(), so scopes and the order of steps matter.
 */
#include "RockCubeSupport.h"
#include "SaveStateSupport.h"
#include "events/AEContainer.h"
#include "fluid/PerforationClusters.h"

#include "assembly/InitializationReport.h"
#include "core/DataStreamSetup.h"
#include "core/StateVersion.h"
#include "cycle/ModelArchive.h"
#include "cycle/ModelBuild.h"
#include "fluid/Clust.h"
#include "fluid/SimplifiedLogic.h"
#include "history/HistContainer.h"
#include "history/ModelHistories.h"
#include "history/NodeHistories.h"
#include "zones/Grid.h"

#include "gorsk/Exception.h"
#include "worrin/Accumulator.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDataStream>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <new>
#include <vector>

using namespace savetest;

namespace {

// ---- A state written field by field as the format describes it ----
//
// Two nodes, one joint property, one spring, a velocity source, one
// borehole with a liner record, one failure record, one material; the
// version decides which items are there. `at` names the offsets of the
// counts and indices that the damage cases change.

struct Layout {
    // The complete state as it would stand in a file, ready to be handed to restore() or patched
    // in place.
    std::string bytes;
    // Byte offsets from the start of bytes. They hold for the version and options the state was
    // written with, since each optional item ahead of a field shifts it; a layout of another
    // version needs its own map.
    std::map<std::string, size_t> at;
};

// Values the writer puts where the checks look for them.
namespace written {
// The checks compare these with EXPECT_EQ, without a tolerance, because a restore must hand back
// the same double that was written. The resolution also has to agree with the model description
// and the box, or the restore refuses the state.
constexpr double timeStep = 2.5e-6, time = 12.5, resolution = 0.5, searchFactor = 1.2874, gravity = 9.5;
// The state holds these settings twice. Before major 3 the readings here are the ones in force;
// they differ from the late ones so that a test can tell which reading won.
constexpr double springProperty1 = 2.25, latticeF = 0.3, fluidVolumeFactor = 0.9; // first readings
constexpr double springProperty1Late = 2.75, latticeFLate = 0.35, springProperty2 = 1.25, springProperty3 = 1.75,
                 fluidVolumeFactorLate = 0.95; // second readings (from major 3)
constexpr double pressureDropRelaxation = 2e-4, looseNodeApertureLimit = 0.03, viscosityConcentrationLimit = 0.6,
                 fluidStepsPerConduction = 4.0, mechanicalStepFactor = 0.8, secondCarriedValue = 6.5,
                 convergenceCriterion = 3e-3;
constexpr int32_t injectionState = 2, advectionSteps = 9, minIterations = 4, maxIterations = 80;
constexpr double clock3 = 7.5, clock4 = 8.5, thermalTerm = 5.5, fluidVelocityFactor = 1.5, carter = 2e-5,
                 toughnessRatio = 0.6;
constexpr int32_t jointId = 17, eventMode = 1;
constexpr double contactX = 0.125, auxValue2 = 0.375, jointCrossing = 0.4375, relativePressure = 1500.0;
// From minor 37: the node sums, the spring's pressure ramp, the
// variability distribution, the last cycle's end.
constexpr double nodeValueSum = 2.5e5, rampStartTime = 0.625, cycleEnd = 12.5, stimulatedVolume = 0.75;
// Belongs to nodeValueSum in the node record; a state before minor 37 brings back 0 for both.
constexpr int32_t nodeSumCount = 3;
// A box of 4 x 4 x 4 m, the one the restore compares with the described cube model; moving a
// single corner coordinate is enough to have the state refused.
const DVect3 modelMin(-4.0, -2.0, -4.0), modelMax(0.0, 2.0, 0.0);
// The nodes stand 0.5 m apart along x, one lattice resolution, and that distance is also written
// as the longest spring length.
const DVect3 node0(-1.0, 0.0, -1.0), node1(-1.5, 0.0, -1.0);
// Deliberately unlike the spring's place in the list, which is 0: liner and latency records name
// the spring by this id, so a restore that took the id for an index would find no such spring.
constexpr int64_t springId = 5;
} // namespace written

// Writes one state for a given version pair. The major version gates the late items of the model
// section, the minor version those of the lattice section and of what follows it; the two are set
// independently of each other.
struct LayoutWriter {
    int32_t major = StateVersion::currentMajor;
    int32_t minor = StateVersion::current;
    // When true, the first readings are written with the late values, for example 2.75 in both
    // places of springProperty1. A restored model keeps one value and saves it twice, so a byte
    // comparison with a new save needs this. When false, the places hold 2.25 and 2.75.
    bool sameReadings = true;     // the double-read settings agree (as a save writes them)
    // Adds the model's name, state size and 12 state bytes to the spring record, and one entry to
    // the list of spring models. Such a state restores only while the test model is registered in
    // the lookup.
    bool withSpringModel = false; // the spring carries the test model

    // The items carry no tags, so their order, width and version gate are the whole format: one
    // item too many or too few moves everything behind it. Plain items go through the Archive in
    // little-endian order, whereas node and spring records are packed big-endian by a QDataStream
    // and appended as bytes.
    Layout write() const {
        using namespace written;
        std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
        // The first flag makes the archive a store and the second lets it write; with the second
        // one false a save leaves the stream empty.
        Archive ar(&s, true, true, false);
        Layout l;
        // Takes the current write position, so it has to be called before the item it names is
        // written.
        auto mark = [&](const char* name) { l.at[name] = size_t(s.tellp()); };
        auto i32 = [&](int32_t v) { ar.archiveInt32(v); };
        auto u32 = [&](uint32_t v) { ar.archiveUInt32(v); };
        auto i64 = [&](int64_t v) { ar.archiveInt64(v); };
        auto b = [&](bool v) { ar.archiveBool(v); };
        auto v3 = [&](DVect3 v) { ar.archiveVector3(v); };
        auto str = [&](std::string v) { ar.archiveStdString(v); };
        auto ds = [&](std::initializer_list<double> values) {
            for (double v : values)
                ar.archiveDouble(v);
        };
        auto qstr = [&](QString v) { ar.archiveString(v); };
        auto raw = [&](QByteArray bytes) { ar.archiveBytes(bytes.data(), bytes.size()); };
        // With agreeing readings the late value stands in the early place too; otherwise the early
        // place gets its own value, which wins in states before major 3.
        const double sp1 = sameReadings ? springProperty1Late : springProperty1;
        const double lf = sameReadings ? latticeFLate : latticeF;
        const double fvf = sameReadings ? fluidVolumeFactorLate : fluidVolumeFactor;

        // Model section, items 1-42.
        mark("major");
        i32(major);
        b(false);
        mark("materialCount");
        i32(1);
        ds({timeStep, time});
        b(true), b(false);
        mark("modelMin");
        v3(modelMin);
        mark("modelMax");
        v3(modelMax), v3(modelMin), v3(modelMax), v3(DVect3());
        ds({0.0});
        mark("resolution");
        // The first readings of springProperty1, latticeF and springProperty2 follow the
        // resolution. The 1.15 has no named constant, and the version test repeats it as the
        // expected value for majors 1 and 2.
        ds({resolution, sp1, lf, sameReadings ? springProperty2 : 1.15, 1.0, searchFactor, 1.2, 1.4, 1.0, 1.0, 10.0});
        b(false);
        ds({0.1, 0.25, 0.0, 0.0, 0.175, 0.215});
        b(false);
        ds({0.0, 2.0});
        i32(10), i32(0), i32(0), i32(10);
        ds({1.0, 0.0});
        b(false);
        i32(3);
        ds({0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
        b(false);
        ds({0.0, 0.0});
        b(false);
        i32(1);
        ds({1.0});
        b(false);
        ds({1.0});
        b(false);
        ds({0.0, 0.0});
        i32(5);
        ds({0.0});
        b(false), b(false), b(false);
        i32(3);
        ds({0.5});
        i32(2);
        // Holds the first reading of the fluid volume factor, between gravity and two plain
        // figures; from major 3 the later reading replaces it.
        ds({gravity, fvf, 10.0, 20.0});
        b(false);
        i32(10);
        ds({0.0, 1.0, 1500.0, 1e10, 1.0, 0.0, 1.0, 0.0, 0.39});
        b(false);
        i32(0);
        b(false);
        ds({0.0});
        i32(0), i32(0);
        ds({0.0, 0.0, 0.0, 0.0});
        u32(0), u32(0);
        // Items 43-54.
        if (major >= 2) ds({pressureDropRelaxation});
        // The second readings, in another order than the first: here the lattice constant comes
        // before springProperty1. They override the early values on restore, and springProperty3
        // has no early reading at all, so older states leave it at its default.
        if (major >= 3)
            ds({latticeFLate, springProperty1Late, springProperty2, springProperty3, fluidVolumeFactorLate});
        if (major >= 4) ds({looseNodeApertureLimit});
        // The flag comes back as allowScreenOut. It is written false because states before major 5
        // leave it true, which lets the test see whether the item was read.
        if (major >= 5) b(false), ds({viscosityConcentrationLimit});
        if (major >= 6) ds({fluidStepsPerConduction});
        if (major >= 7) i32(injectionState);
        if (major >= 8) ds({mechanicalStepFactor});
        if (major >= 9) ds({secondCarriedValue});
        if (major >= 10) i32(advectionSteps);
        // The last items gated by the major version. The gates further down use the minor version,
        // which a restore learns from the first item of the lattice section, just below.
        if (major >= 11) i32(minIterations), i32(maxIterations), ds({convergenceCriterion});

        // Lattice section.
        i32(minor);
        ds({3e-6, 0.0, 0.0});
        mark("latticeMaterialCount");
        // One lattice material, so 0 is the one valid material index in the node records; a node
        // with material 5 is refused.
        i32(1);
        v3(DVect3()), v3(DVect3());
        i32(3049);
        ds({0.0, 0.0, 0.0, 2.5, 2.5, 2.5});
        i32(3);
        b(true);
        ds({0.0, 0.0});
        b(false);
        i32(4);
        i32(2), ds({1.0, 2.0}), i32(0), i32(0), i32(0);
        if (minor >= 28) ds({clock3});
        if (minor >= 29) ds({clock4});
        // Of the six closing figures the fifth, 6, must come back as permeabilityTensor.yz(). They
        // are all different and 5 and 6 stand out of sequence, so that swapped components would be
        // noticed.
        ds({0.25, 1e9, 2e5, 330.0, 1e-15, 0.0, 0.0, 3e4, 1, 2, 3, 4, 6, 5});
        b(true);
        if (minor >= 16) ds({1.0, 2.0, thermalTerm});

        // Nodes: 222-byte big-endian records.
        mark("nodeCount");
        i32(2);
        for (const DVect3& p : {node0, node1}) {
            // The record is still being built, so tellp() gives its start. Ahead of the material
            // index stand nine doubles and one 64-bit word: 9 x 8 + 8 = 80 bytes. Just the second
            // node is marked, which is why the damage message speaks of node 1.
            if (p == node1) l.at["nodeMaterial"] = size_t(s.tellp()) + 9 * 8 + 8;
            QByteArray r;
            QDataStream q(&r, QIODevice::WriteOnly);
            // The stream settings must be in place before the first value, since they decide the
            // width and byte order on which the marked offsets and the 222-byte record size rest.
            setupDataStream(q);
            // The fields add up to 222 bytes; adding or resizing one moves every later node and
            // item. The stored region 1000002 comes back from regionNumber() as 2, and the 32-bit
            // value after the 64-bit word is the material index.
            q << 0.5 << 0.0 << 0.0 << p.x() << p.y() << p.z() << 1.0 << 2.0 << 3.0 << quint64(0x2000000000ull)
              << qint32(0) << 0.0 << 0.0 << 1e-6 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << qint32(1000002) << 0.5
              << true << qint32(1) << qint32(6) << quint64(0) << false << 2e9 << 0.0 << 0.0 << -1e-5 << qint32(5);
            // Two doubles and a 32-bit count, 20 bytes, bring the record from 222 to 242 bytes.
            // The second double is not checked by name, but the byte comparison of a new save
            // covers it.
            if (minor >= 37) q << nodeValueSum << 40.0 << qint32(nodeSumCount);
            raw(r);
        }

        // Joint properties.
        mark("jointCount");
        i32(1);
        v3(DVect3(0, 0, 1));
        ds({0.6, 1e6});
        i32(0), i32(3);
        ds({2e6, 1.0, 1e10, 5e9, 0.1, 1e-4});
        str("set A");
        // Comes back as jointIndex_, a number carried by the property itself. The spring record
        // refers to the property by its place in the list instead, which is 0.
        u32(20);
        if (minor >= 21) i32(jointId);

        // Springs: the longest length, the count, packed records.
        ds({(node1 - node0).mag()});
        mark("springCount");
        // The spring count is 64 bits wide, unlike the 32-bit node and joint counts, so a patch
        // must use the same width.
        i64(1);
        {
            QByteArray r;
            QDataStream q(&r, QIODevice::WriteOnly);
            setupDataStream(q);
            // The spring id and the first end, 8 bytes each, stand ahead of the second end: 8 + 8
            // = 16.
            l.at["springEnd2"] = size_t(s.tellp()) + 16;
            // The fields up to 0.2 take 8 + 8 + 8 + 4 + 1 + 8 = 37 bytes, then nine doubles
            // follow. The joint-property index therefore starts 37 + 72 = 109 bytes into the
            // record.
            l.at["springJointIndex"] = size_t(s.tellp()) + 37 + 9 * 8;
            q << qint64(springId) << qint64(0) << qint64(1) << qint32(0x20) << false << 0.2;
            for (int i = 0; i < 9; ++i)
                q << 0.5 * i;
            // The leading 0 is the place of the joint property in the list; the restore turns it
            // into a pointer to the one property written above.
            q << qint32(0) << false << qint64(0);
            for (int i = 0; i < 7; ++i)
                q << 1e-3 * i;
            q << true;
            for (int i = 0; i < 11; ++i)
                q << 1.0 + i;
            if (minor >= 8) q << contactX << 0.0 << 0.0;
            if (minor >= 34) q << jointCrossing;
            if (minor >= 36) q << relativePressure;
            q << qint32(1) << 0.0 << false << 0.0 << false;
            if (minor >= 15) q << auxValue2;
            // The third value is the ramp's start time and the closing flag its presence, read
            // back by rampStartTime() and pressureRamp(). Older states leave them at 0 and false.
            if (minor >= 37) q << 2e12 << 1e6 << rampStartTime << 3e6 << true;
            if (withSpringModel) {
                q << QString::fromLatin1(TestSpringModel::modelName);
                // The record has not reached the main stream yet, so the offset is the stream's
                // position plus the bytes already collected in r.
                l.at["springModelStateSize"] = size_t(s.tellp()) + size_t(r.size());
                // The announced size must match both the bytes that follow and the state size of
                // the registered model. A 13 patched in here is refused.
                q << qint32(12);
                q.writeRawData("abcdefghijkl", 12);
            } else {
                // Without a model the record ends with this name: neither a size nor state bytes
                // follow.
                q << QString();
            }
            raw(r);
        }

        // Velocity source.
        b(true);
        mark("sourceAxis");
        i32(1);
        v3(DVect3(-1, -1, -1)), v3(DVect3());
        ds({0.1, 0.2});
        // The node count, 32 bits wide, stands directly ahead of the first index. One test relies
        // on this and reaches the count at offset -4 from the sourceNode mark.
        i32(1);
        mark("sourceNode");
        // A node index of 64 bits. It names the second node and must come back as the one entry of
        // the source's node list.
        i64(1);

        // Node cell space, sized as a restore sizes it.
        {
            const double r = 0.5; // the model's 50 cm
            // With a resolution of 0.5 and r = 0.5 the edge is min(0.5, 1.5) = 0.5 m, so a cell
            // has a volume of 0.125 cubic metres. A different edge here would give bytes that a
            // new save does not reproduce.
            const double edge = std::min(resolution, 3.0 * r);
            NodeBucket cells;
            cells.setup(edge * edge * edge, modelMin, modelMax);
            // The cell space writes itself rather than being spelled out like its neighbours, so
            // its bytes follow from the setup above. No nodes are put in first.
            cells.archive(ar, 0);
        }

        // Boreholes, clusters, microcrack-area histories.
        mark("boreholeCount");
        u32(1);
        ds({10.0, 2e6, 0.01});
        u32(1), i32(-1);
        mark("groupCount");
        u32(1);
        b(true), ds({0.5}), i32(0);
        // One spring, named by its id 5, which the restore resolves to a pointer in innerSprings;
        // the closing 0 announces no further entries.
        i32(1), i64(springId), i32(0);
        mark("clusterCount");
        u32(0);
        mark("microcrackCount");
        i32(0), i32(0), i32(0);

        // Acoustic emission.
        if (minor >= 17) b(true), i32(5), i32(eventMode);
        mark("tensionCount");
        i32(0);
        // The mark lies inside the gate, so Layout::at knows slipCount from minor 20 on. A damage
        // case for it needs a layout at least that new.
        if (minor >= 20) mark("slipCount"), i32(0);

        // Stage table and simplified-regime parameters.
        mark("stageCount");
        // Must equal the number of stages in the model description, which is none here; a 1 is
        // refused before any stage record is looked for.
        i32(0);
        ds({1e50, 1.0, 0.05});
        i32(5);
        ds({0.0});
        if (minor >= 6) ds({fluidVelocityFactor});
        // The same gate as minor >= 26, which is how the version test states it.
        if (minor > 25) b(true);

        // Failure latency, spring models.
        mark("latencyCount");
        // One latency record, again naming its spring by id rather than by place.
        i32(1), i64(springId), ds({0.5});
        mark("springModelCount");
        i32(withSpringModel ? 1 : 0);
        // The name is followed by the data that the model's own archive() reads back, here one
        // 32-bit value that belongs to the model as a whole and not to a single spring.
        if (withSpringModel) qstr(QString::fromLatin1(TestSpringModel::modelName)), i32(99);
        if (minor >= 37) ds({stimulatedVolume, 0.0, 0.0});

        // Back in the model section: fluid network, histories, materials,
        // borehole flow network, sub-lattice.
        mark("fluidPresent");
        i32(0);
        i32(1);
        mark("historyCount");
        i32(0), i32(0), b(false);
        str("granite");
        ds({2650.0, 3e10, 2e10, 25.0, 0.0, 1e8, 1e7, 3.0, -1e5, 0.0, 0.1, 1e-18, 900.0, 3.0, 1e-5, 1.5e6});
        b(false);
        ds({0.7, 1.0, 1.0});
        v3(DVect3(0, 0, 1));
        ds({1e-18, 1e-18, 1e-18, 0.0, 0.0, 0.0});
        ds({0.1, 0.0, 0.0, 0.0});
        if (minor >= 7) ds({carter, 1e-4});
        if (minor >= 18) ds({toughnessRatio});
        if (minor >= 24) ds({0.0});
        if (minor >= 37) str("Gauss");
        mark("boreholeFlowPresent");
        b(false);
        ds({0.0, 1.0});
        mark("subLatticeActive");
        b(false);
        i32(0);

        // Run state: a cycle that reached its end with mechanics on, the
        // clock, stage logic, option copies, solver figures, critical step.
        if (minor >= 37) {
            // The cycle's end, 12.5, equals the clock time written near the head of the state. A
            // state with this block comes back with lastCycle().resume set; an older one stops
            // before it and leaves the end at 0 and resume false.
            b(true), b(true), ds({cycleEnd});
            b(true), b(false), b(false), b(false), b(false), b(false), b(false), b(false);
            i32(0);
            ds({0.0, 0.0, 0.0, 0.0, 1.0, 1.0});
            ds({0.0, 1.0}), i32(0);
            ds({0.0}), i32(0), b(false), ds({0.0, 0.0});
            i32(0), b(false), b(false), b(false), ds({0.0});
            i32(0), ds({0.0});
            b(true);
            ds({timeStep});
        }

        l.bytes = s.str();
        return l;
    }
};

// A state without the test model needs a description that names none, so the name is cleared after
// the common description has been filled in.
void describeLayoutModel(ModelData& model, bool withSpringModel) {
    describeModel(model);
    if (!withSpringModel) model.springModel.clear();
}

// Copies the bits instead of converting the value, so that a double can travel through the integer
// patch functions: 1.0 gives 0x3FF0000000000000, where a cast would give 1. NaN and infinity pass
// unchanged as well.
int64_t bitsOf(double v) {
    int64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Overwrites sizeof(T) bytes, lowest first, so the caller's cast chooses the width: int32_t(51)
// becomes 33 00 00 00 in hex. A negative value is sign-extended before the shifts and keeps its
// two's complement bytes. The length of the state stays the same, so the other offsets remain
// valid.
template <typename T> void patchLittle(std::string& bytes, size_t at, T v) {
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[at + i] = char(uint64_t(v) >> (8 * i));
}

// The counterpart for the packed node and spring records, highest byte first: int32_t(5) becomes
// 00 00 00 05.
template <typename T> void patchBig(std::string& bytes, size_t at, T v) {
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[at + i] = char(uint64_t(v) >> (8 * (sizeof(T) - 1 - i)));
}

// Where two states first differ; -1 when they are equal.
int64_t firstDifference(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return int64_t(i);
    // No difference within the shared length: if one state is merely longer, the result is the
    // shorter length. For "abc" and "abcd" that is 3.
    return a.size() == b.size() ? -1 : int64_t(n);
}

// The message of the Exception a restore raises; "" when it succeeds.
std::string restoreFailure(const std::string& bytes, ModelData* model, bool oneWay = false) {
    // Catches Exception alone. Any other exception type leaves the function and fails the calling
    // test, so a refusal has to arrive as an Exception with a message.
    try {
        restore(bytes, model, oneWay);
    } catch (const Exception& e) {
        return e.what();
    }
    return "";
}

} // namespace

// ---- Save, restore, save again ----

TEST(ModelSaveState, savedAndRestoredModelSavesIdentically) {
    // Has to stand before the restore: a state whose springs carry the test model is refused while
    // that model is not registered.
    SpringModelScope models;
    ModelData model;
    const std::string first = savedModel(model);
    // The test model is one object shared by the save and the restore. Clearing its value makes
    // sure that the 1234 checked below can come from the bytes alone.
    testSpringModel().modelValue = 0;

    Restored r = restore(first, &model);
    EXPECT_EQ(r.major, 11u);
    EXPECT_EQ(r.bytesLeft, 0);
    EXPECT_TRUE(r.global->isModelReady());
    // The byte comparison covers every saved item, including those without a check of their own;
    // the checks that follow show that the values also reached the right members.
    EXPECT_EQ(firstDifference(save(*r.global, &model), first), -1);

    // What the bytes carried came back into the right places.
    const Lattice& l = *r.global->L();
    ASSERT_EQ(l.nodeArray().size(), 27u);
    ASSERT_EQ(l.springs().size(), 18u);
    const Node& n = *l.nodeArray()[4];
    EXPECT_EQ(n.regionNumber(), 3);
    EXPECT_EQ(n.forceSum()[1].toDouble(), 14.0);
    EXPECT_EQ(n.momentSum()[2].toDouble(), -1.0);
    EXPECT_EQ(n.stiffnessSum_, 1e9 + 4);
    EXPECT_EQ(l.statistics().nextSpringId, 18);
    // Compares pointers, not contents: the spring must refer to the property object in the
    // restored lattice's own list.
    EXPECT_EQ(l.springs()[2]->getJointProp(), l.jointProps()[1]);
    ASSERT_NE(l.springs()[5]->getFlatJoint(), nullptr);
    EXPECT_EQ(l.springs()[5]->getFlatJoint()->contactCount_, 3);
    EXPECT_EQ(l.springs()[5]->getFlatJoint()->contacts_[1].force_, DVect3(1, 2, 3));
    EXPECT_EQ(l.springs()[5]->getSpringModel(), &testSpringModel());
    EXPECT_EQ(static_cast<const char*>(l.springs()[5]->modelState())[11], char(45));
    EXPECT_EQ(l.springs()[3]->restoredFluidLinkId(), 77u);
    EXPECT_EQ(testSpringModel().modelValue, 1234);
    ASSERT_EQ(l.wells().boreholes.size(), 2u);
    ASSERT_EQ(l.wells().boreholes[0]->linerRecords_.size(), 1);
    EXPECT_EQ(l.wells().boreholes[0]->linerRecords_[0].intersectingSprings, QList<SpringML*>{l.springs()[7]});
    ASSERT_EQ(l.failures().failureLatencyList.records.size(), 1);
    EXPECT_EQ(l.failures().failureLatencyList.records[0].spring, l.springs()[3]);
    EXPECT_EQ(std::string(r.global->material(1).name()), "shale");

    // The cell spaces and the zone grid are ready for use.
    int found[64];
    // Searches around node 13 at its own position, so that node has to be among the results. The
    // 64 places are more than the 27 nodes can fill.
    const int count = l.nodeCells()->findNodesInRange(l.nodeArray(), -1.0, l.nodeArray()[13]->pos(), 0.1, found, 64);
    EXPECT_NE(std::find(found, found + count, 13), found + count);
    EXPECT_EQ(r.global->getZoneGrid()->zoneCount(), 8);
}

// Perforation clusters travel with the lattice: the restored cluster has
// its owner borehole, key, radius and inside springs back, and new cluster
// ids continue above the restored ones.
TEST(ModelSaveState, clustersTravelWithTheLattice) {
    SpringModelScope models;
    ModelData model;
    describeModel(model);
    std::string bytes;
    {
        // The block ends this Global before the restore builds the next one, so nothing but the
        // bytes carries the cluster over.
        Global global(nullptr);
        buildModel(global, model);
        Lattice& l = *global.L();
        Clust* c =
            l.perforationClusters().addCluster(l.wells().boreholes[0], DVect3(0.5, 0.5, 0.5), 0.3, 41, true, 6, 0.01,
                                               0.8, 1.0, 0, 0, DVect3(0, 0, 0), DVect3(1, 0, 0), QString("Stage 1"));
        // The three parts of the cluster's key are set by hand after it is added; they must come
        // back together as ClusterKey{0, 1, 2}.
        c->wellIndex_ = 0;
        c->segmentIndex_ = 1;
        c->clusterIndex_ = 2;
        c->claim(*l.springs()[4], false);
        bytes = save(global, &model);
    }
    Restored r = restore(bytes, &model);
    const Lattice& l = *r.global->L();
    ASSERT_EQ(l.clusters().size(), 1u);
    const Clust& c = *l.clusters()[0];
    EXPECT_EQ(c.id_, 41);
    EXPECT_EQ(c.owner_, l.wells().boreholes[0]);
    EXPECT_EQ(c.radius_, 0.3);
    EXPECT_EQ(c.key(), (ClusterKey{0, 1, 2}));
    ASSERT_EQ(c.springsIn_.size(), 1);
    EXPECT_EQ(c.springsIn_[0], l.springs()[4]);
    // The id counter belongs to the class, not to one lattice. It must lie above the restored id
    // 41, or a cluster added later could receive an id already in use.
    EXPECT_GT(Lattice::nextClusterId(), 41);
    EXPECT_EQ(firstDifference(save(*r.global, &model), bytes), -1);
}

// The histories travel with the model: the same kinds in the same
// columns, bound to the same node, and every record bit for bit.
TEST(ModelSaveState, historiesTravelWithTheModel) {
    SpringModelScope models;
    ModelData model;
    describeModel(model);
    std::string bytes;
    std::vector<double> saved;
    {
        Global global(nullptr);
        buildModel(global, model);
        HistContainer& h = *global.histories();
        auto* time = new TimeHist(&global);
        time->setActive(true);
        h.addHistory(time);
        auto* disp = new DispHist(4, global.L());
        disp->setNode(4);
        h.addHistory(disp);
        for (uint32_t step = 1; step <= 2; ++step) {
            global.clock().time = 0.125 * step;
            // Thirds have no exact binary form, so a value that had been rounded or passed through
            // text on its way would show up in the bitwise comparison.
            global.L()->nodeArray()[4]->disp() = DVect3(1.0 / 3.0 * step, 0, 0);
            h.sample(step, true, global.runControl(), &global);
        }
        // Two columns of two records, stored one column after the other: times at 0 and 1,
        // displacements at 2 and 3.
        saved.resize(4);
        h.getRecord(0, saved.data(), 2);
        h.getRecord(1, saved.data() + 2, 2);
        bytes = save(global, &model);
    }
    Restored r = restore(bytes, &model);
    const HistContainer& h = *r.global->histories();
    ASSERT_EQ(h.numPerRecord(), 2);
    ASSERT_EQ(h.numRecords(), 2);
    EXPECT_TRUE(h.isStarted());
    ASSERT_NE(h.firstHistory(), nullptr);
    EXPECT_EQ(h.firstHistory()->code(), 0);
    const auto* disp = dynamic_cast<const DispHist*>(h.firstHistory()->next());
    ASSERT_NE(disp, nullptr);
    EXPECT_EQ(disp->code(), 4);
    EXPECT_EQ(disp->nodeIndex(), 4);
    EXPECT_TRUE(disp->isActive());
    std::vector<double> restored(4);
    HistContainer& readable = *r.global->histories();
    readable.getRecord(0, restored.data(), 2);
    readable.getRecord(1, restored.data() + 2, 2);
    // Compares the bits and not the values, which is stricter than ==: 0.0 and -0.0 would count as
    // different.
    EXPECT_EQ(0, std::memcmp(saved.data(), restored.data(), 4 * sizeof(double)));
    // The second displacement, 1/3 x 2. Doubling changes just the exponent, so the product is the
    // same double as 2.0 / 3.0 and the exact comparison holds.
    EXPECT_EQ(restored[3], 2.0 / 3.0);
    EXPECT_EQ(firstDifference(save(*r.global, &model), bytes), -1);
}

TEST(ModelSaveState, initialisedCubeSavesRestoresAndSavesIdentically) {
    // A 1 m cube of one rock at 20 cm from the built-in brick, built as far
    // as this build's initialisation goes.
    QTemporaryDir noBrick;
    ModelData model;
    rockcube::describeOneRockCube(model);
    // The initialisation sets the process-wide accumulator limits; the
    // other tests run without them.
    struct KeepAccumulatorConfig {
        // Copies the limits before the initialisation changes them; the destructor puts them back
        // on every way out of the test, including the early return of a failed ASSERT.
        morvel::AccumulatorConfig saved = morvel::Accumulator::config_;
        ~KeepAccumulatorConfig() { morvel::Accumulator::config_ = saved; }
    } keepConfig;
    std::string first;
    std::vector<LatticeMaterial> table;
    FacetScales scales;
    {
        Global global(nullptr);
        InitializationReport report;
        report.continuePastMissing = true;
        try {
            ModelBuild(global).initialize(global.runControl(), &model, false, noBrick.path(), {}, true, &report);
        } catch (const Exception&) {
            // Stages of other subsystems are still missing; the lattice stands.
        }
        ASSERT_NE(global.L(), nullptr);
        // The handler above swallows any Exception, so this check and the one before it are what
        // prove that the build got as far as a usable lattice.
        ASSERT_GT(global.L()->springs().size(), 100u);
        // Copies, because the Global they come from ends with this block and they are compared
        // with the restored model afterwards.
        table = global.L()->runSettings().materials;
        scales = global.L()->runSettings().facetScales;
        first = save(global, &model);
    }
    Restored r = restore(first, &model);
    EXPECT_EQ(firstDifference(save(*r.global, &model), first), -1);
    // The facet terms, which the file does not hold, come back from the
    // restored model's materials.
    const Lattice::RunSettings& run = r.global->L()->runSettings();
    ASSERT_EQ(run.materials.size(), table.size());
    ASSERT_FALSE(table.empty());
    // Guards the comparisons below: if the values had never been computed, zeros would equal zeros
    // and the test would prove nothing. The scales get the same guard.
    EXPECT_GT(table[0].bulkModulus, 0.0);
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(run.materials[i].bulkModulus, table[i].bulkModulus);
        EXPECT_EQ(run.materials[i].rockTensileStrength, table[i].rockTensileStrength);
        EXPECT_EQ(run.materials[i].fractureToughness, table[i].fractureToughness);
    }
    EXPECT_GT(scales.halfStiffness, 0.0);
    EXPECT_EQ(run.facetScales.halfStiffness, scales.halfStiffness);
    EXPECT_EQ(run.facetScales.strength, scales.strength);
    EXPECT_EQ(run.facetScales.toughnessDivisor, scales.toughnessDivisor);
    EXPECT_EQ(run.facetScales.resolution, scales.resolution);
}

TEST(ModelSaveState, resultsFileFlagTravelsWithTheState) {
    ModelData model;
    describeModel(model);
    // This test registers no spring model, so the description must not name one.
    model.springModel.clear();
    std::string bytes;
    {
        // An empty model of the described resolution and box.
        Global global(nullptr);
        // Even an empty model has to be saved with the described resolution and box, because the
        // restore checks both against the description.
        global.geometry().resolution = written::resolution;
        global.geometry().modelMin = written::modelMin;
        global.geometry().modelMax = written::modelMax;
        bytes = save(global, &model, true);
    }
    // Restored by hand instead of through restore(), so that the archive is still at hand to be
    // asked for the flag it met.
    std::stringstream s(bytes, std::ios::in | std::ios::out | std::ios::binary);
    Global restored(nullptr);
    Archive ar(&s, false, true, false);
    ModelArchive(restored).archive(&model, ar);
    EXPECT_TRUE(restored.run().resultsFile);
    EXPECT_TRUE(ar.resultsFile());
}

TEST(ModelSaveState, savingWithWritingDisabledWritesNothing) {
    SpringModelScope models;
    ModelData model;
    describeModel(model);
    Global global(nullptr);
    buildModel(global, model);
    std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
    Archive ar(&s, true, false, false);
    // The call still returns the current major version, so the return value does not tell whether
    // anything was written.
    EXPECT_EQ(ModelArchive(global).archive(&model, ar), 11u);
    EXPECT_TRUE(s.str().empty());
}

// ---- The layout and the version gates ----

TEST(ModelSaveState, stateFileFollowsTheDocumentedLayout) {
    for (bool withSpringModel : {false, true}) {
        SCOPED_TRACE(withSpringModel ? "with spring model" : "without spring model");
        SpringModelScope models;
        ModelData model;
        describeLayoutModel(model, withSpringModel);
        LayoutWriter w;
        w.withSpringModel = withSpringModel;
        // sameReadings keeps its default of true here. The bytes must be read to the last one and
        // then reproduced by a save, which ties both directions to the hand-written layout.
        const Layout layout = w.write();
        Restored r = restore(layout.bytes, &model);
        EXPECT_EQ(r.bytesLeft, 0);
        EXPECT_EQ(firstDifference(save(*r.global, &model), layout.bytes), -1);
    }
}

TEST(ModelSaveState, restoreReadsExactlyTheItemsOfTheFileVersion) {
    using namespace written;
    // Each gate in LayoutWriter::write() has an entry just below it and one at it; minor 14 and
    // 15, for instance, enclose auxValue2. The pair {50, 37} is the highest major version accepted
    // and reads the same items as major 11. A new gate needs its own pair here.
    const std::vector<std::pair<int32_t, int32_t>> versions = {
        {1, 5},   {2, 6},   {3, 7},   {4, 8},   {5, 14},  {6, 15},  {7, 16},  {8, 17},  {9, 18},
        {10, 19}, {11, 20}, {11, 21}, {11, 23}, {11, 24}, {11, 25}, {11, 26}, {11, 27}, {11, 28},
        {11, 29}, {11, 33}, {11, 34}, {11, 35}, {11, 36}, {11, 37}, {50, 37}};
    // Where an item is absent, the restored value must equal the default member value.
    // Default-built objects supply these, so most expectations follow a changed default by
    // themselves.
    const Global::Fluid fluidDefaults;
    const Global::SpringModel springModelDefaults;
    const Global::Proppant proppantDefaults;
    const SimplifiedLogic logicDefaults;
    const MaterialRecord materialDefaults;
    const SpringML springDefaults;
    for (const auto& [major, minor] : versions) {
        SCOPED_TRACE("major " + std::to_string(major) + ", minor " + std::to_string(minor));
        ModelData model;
        describeLayoutModel(model, false);
        LayoutWriter w;
        w.major = major;
        w.minor = minor;
        // Writes different first and second readings, so that majors 1 and 2 must give
        // springProperty1 as 2.25 and later ones as 2.75.
        w.sameReadings = false;
        Restored r = restore(w.write().bytes, &model);
        EXPECT_EQ(r.major, uint32_t(major));
        EXPECT_EQ(r.bytesLeft, 0);
        EXPECT_EQ(StateVersion::restoredMinor(), minor);

        // Gives the written value from the gate version on and the fallback before it: since(2, 3,
        // 2.75, 2.25) is 2.25, and with version 3 it is 2.75.
        auto since = [](int32_t version, int32_t gate, auto value, auto fallback) {
            return version >= gate ? value : fallback;
        };
        EXPECT_EQ(r.global->clock().timeStep, timeStep);
        EXPECT_EQ(r.global->mechanics().gravity, gravity);
        EXPECT_EQ(r.global->fluid().pressureDropRelaxation,
                  since(major, 2, pressureDropRelaxation, fluidDefaults.pressureDropRelaxation));
        EXPECT_EQ(r.global->springModel().springProperty1, since(major, 3, springProperty1Late, springProperty1));
        EXPECT_EQ(r.global->constants().latticeConstantF, since(major, 3, latticeFLate, latticeF));
        EXPECT_EQ(r.global->fluid().fluidVolumeFactor, since(major, 3, fluidVolumeFactorLate, fluidVolumeFactor));
        EXPECT_EQ(r.global->springModel().springProperty2, since(major, 3, springProperty2, 1.15));
        EXPECT_EQ(r.global->springModel().springProperty3,
                  since(major, 3, springProperty3, springModelDefaults.springProperty3));
        EXPECT_EQ(r.global->mechanics().looseNodeApertureLimit, since(major, 4, looseNodeApertureLimit, 0.02));
        EXPECT_EQ(r.global->proppant().allowScreenOut, since(major, 5, false, true));
        EXPECT_EQ(r.global->proppant().viscosityConcentrationLimit,
                  since(major, 5, viscosityConcentrationLimit, proppantDefaults.viscosityConcentrationLimit));
        EXPECT_EQ(r.global->thermal().fluidStepsPerConduction, since(major, 6, fluidStepsPerConduction, 0.0));
        EXPECT_EQ(r.global->run().injectionState, since(major, 7, injectionState, 0));
        EXPECT_EQ(r.global->clock().mechanicalStepFactor, since(major, 8, mechanicalStepFactor, 1.0));
        EXPECT_EQ(r.global->clock().secondCarriedValue, since(major, 9, secondCarriedValue, 0.0));
        EXPECT_EQ(r.global->thermal().advectionSteps, since(major, 10, advectionSteps, 0));
        EXPECT_EQ(r.global->fluid().minIterations, since(major, 11, minIterations, fluidDefaults.minIterations));
        EXPECT_EQ(r.global->fluid().maxIterations, since(major, 11, maxIterations, fluidDefaults.maxIterations));
        EXPECT_EQ(r.global->fluid().convergenceCriterion,
                  since(major, 11, convergenceCriterion, fluidDefaults.convergenceCriterion));

        const Lattice& l = *r.global->L();
        EXPECT_EQ(l.statistics().stepClocks[3], since(minor, 28, clock3, 0.0));
        EXPECT_EQ(l.statistics().stepClocks[4], since(minor, 29, clock4, 0.0));
        ASSERT_EQ(l.runSettings().materials.size(), 1u);
        EXPECT_EQ(l.runSettings().materials[0].thermalTerm, since(minor, 16, thermalTerm, 0.0));
        EXPECT_EQ(l.runSettings().materials[0].permeabilityTensor.yz(), 6.0);
        EXPECT_EQ(l.acousticEmission().active_, since(minor, 17, true, false));
        EXPECT_EQ(l.acousticEmission().mode_, since(minor, 17, eventMode, 0));
        ASSERT_EQ(l.jointProps().size(), 1);
        EXPECT_EQ(l.jointProps()[0]->jointId_, since(minor, 21, jointId, 0));
        EXPECT_EQ(l.jointProps()[0]->jointIndex_, 20);
        EXPECT_EQ(r.global->simplifiedLogic().fluidVelocityFactor,
                  since(minor, 6, fluidVelocityFactor, logicDefaults.fluidVelocityFactor));
        EXPECT_EQ(r.global->simplifiedLogic().hydraulicallyConnected, since(minor, 26, true, false));
        const MaterialRecord& m = r.global->material(0);
        EXPECT_EQ(m.carterLeakoffCoefficient, since(minor, 7, carter, 0.0));
        EXPECT_EQ(m.toughnessAnisotropyRatio,
                  since(minor, 18, toughnessRatio, materialDefaults.toughnessAnisotropyRatio));

        ASSERT_EQ(l.nodeArray().size(), 2u);
        EXPECT_EQ(l.nodeArray()[1]->pos(), node1);
        EXPECT_EQ(l.nodeArray()[1]->regionNumber(), 2);
        ASSERT_EQ(l.springs().size(), 1u);
        const SpringML& sp = *l.springs()[0];
        EXPECT_EQ(sp.id_, springId);
        EXPECT_EQ(sp.end2(), 1);
        EXPECT_EQ(sp.getJointProp(), l.jointProps()[0]);
        EXPECT_EQ(sp.contactPoint().x(), since(minor, 8, contactX, 0.0));
        EXPECT_EQ(sp.auxValue2(), since(minor, 15, auxValue2, 0.0));
        EXPECT_EQ(sp.jointCrossing(), since(minor, 34, jointCrossing, springDefaults.jointCrossing()));
        EXPECT_EQ(sp.relativeMatrixPressureValue(), since(minor, 36, relativePressure, 0.0));
        EXPECT_EQ(sp.rampStartTime(), since(minor, 37, rampStartTime, 0.0));
        EXPECT_EQ(sp.pressureRamp(), since(minor, 37, true, false));
        EXPECT_EQ(l.nodeArray()[1]->valueSum_, since(minor, 37, nodeValueSum, 0.0));
        EXPECT_EQ(l.statistics().stimulatedVolume, since(minor, 37, stimulatedVolume, 0.0));
        EXPECT_EQ(l.nodeArray()[1]->sumCount(), since(minor, 37, nodeSumCount, 0));
        EXPECT_EQ(m.variabilityDistribution, since(minor, 37, std::string("Gauss"), std::string()));
        // A state from minor 37 carries the cycle it was saved after, which
        // the next cycle may resume.
        EXPECT_EQ(r.global->lastCycle().end, since(minor, 37, cycleEnd, 0.0));
        EXPECT_EQ(r.global->lastCycle().resume, minor >= 37);
        ASSERT_EQ(l.wells().boreholes.size(), 1u);
        // The record named the spring by id 5; the restored list must point at the spring object
        // itself.
        EXPECT_EQ(l.wells().boreholes[0]->linerRecords_[0].innerSprings, QList<SpringML*>{l.springs()[0]});
        EXPECT_EQ(l.runSettings().sourceElement.get()->nodes, std::vector<int32_t>{1});
    }
    // A save after an old restore writes the current versions again.
    EXPECT_EQ(StateVersion::inForce(), StateVersion::current);
}

TEST(ModelSaveState, refusesAMajorVersionAbove50) {
    ModelData model;
    describeLayoutModel(model, false);
    Layout layout = LayoutWriter().write();
    patchLittle(layout.bytes, layout.at["major"], int32_t(51));
    EXPECT_EQ(restoreFailure(layout.bytes, &model),
              "Unable to restore model state: you trying to load an invalid version of the save (.sav) file");
    // The version that was read stays on record even though the restore was refused.
    EXPECT_EQ(StateVersion::restoredMajor(), 51);
    patchLittle(layout.bytes, layout.at["major"], int32_t(50));
    EXPECT_EQ(restoreFailure(layout.bytes, &model), "");
}

// ---- Damaged states ----

TEST(ModelSaveState, stateCutShortAtAnyByteFailsWithAnException) {
    SpringModelScope models;
    ModelData model;
    const std::string bytes = savedModel(model);
    // Every byte from a stream that knows its length; every third from one
    // that does not (the reads then meet the end instead of the checks).
    for (bool oneWay : {false, true}) {
        SCOPED_TRACE(oneWay ? "one-way stream" : "string stream");
        std::vector<size_t> accepted, otherFailure;
        // The cuts run from an empty state to one that lacks its last byte; the full length is
        // left out because it must succeed.
        for (size_t cut = 0; cut < bytes.size(); cut += oneWay ? 3 : 1) {
            try {
                restore(bytes.substr(0, cut), &model, oneWay);
                accepted.push_back(cut);
            } catch (const Exception&) {
            } catch (const std::exception&) {
                // Failures such as std::bad_alloc or std::length_error land here. They count
                // against the test, since a shortened state has to be reported as an Exception.
                otherFailure.push_back(cut);
            }
            // A failed restore must take its half-built Global down with it before the next cut is
            // tried.
            ASSERT_EQ(Global::instance(), nullptr);
        }
        // The message operands are evaluated when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(accepted.empty()) << accepted.size() << " cuts restored, the first at byte " << accepted.front();
        EXPECT_TRUE(otherFailure.empty())
            << otherFailure.size() << " cuts failed without an Exception, the first at " << otherFailure.front();
    }
}

TEST(ModelSaveState, restoresFromAStreamThatCannotTellItsLength) {
    SpringModelScope models;
    ModelData model;
    const std::string first = savedModel(model);
    Restored r = restore(first, &model, true);
    // With no known length there is no count of remaining bytes, and -1 says so; the byte
    // comparison below shows that the restore was complete.
    EXPECT_EQ(r.bytesLeft, -1);
    EXPECT_EQ(firstDifference(save(*r.global, &model), first), -1);
}

TEST(ModelSaveState, refusesDamagedCountsIndicesAndUnknownParts) {
    // Width and byte order of the field to patch: little for items the Archive wrote itself, big
    // for fields inside packed node and spring records, byte for a flag.
    enum Kind { little32, little64, big32, big64, byte };
    struct Case {
        const char* field;
        Kind kind;
        int64_t value;
        const char* message; // part of the Exception text
    };
    // Each case changes one field and leaves the rest valid, so the message must come from that
    // field's check. The source node 2^32 + 1 would become the valid node 1 if it were cut to 32
    // bits, and the modelMax case moves x from 0 to 1, making the box 5 m long.
    const std::vector<Case> cases = {
        {"materialCount", little32, 1 << 20, "truncated or damaged"},
        {"materialCount", little32, -1, "truncated or damaged"},
        {"latticeMaterialCount", little32, 1 << 20, "lattice material records cannot fit"},
        {"nodeCount", little32, 1 << 30, "node records cannot fit"},
        {"nodeCount", little32, -2, "node count -2 is negative"},
        {"nodeMaterial", big32, 5, "node 1 has material 5 of 1 lattice materials"},
        {"jointCount", little32, 1 << 24, "joint property records cannot fit"},
        {"springCount", little64, int64_t(1) << 40, "spring records cannot fit"},
        {"springEnd2", big64, 7, "spring 5 joins nodes 0 and 7 of 2 nodes"},
        {"springJointIndex", big32, 3, "joint-property index 3 is outside the 1 joint properties"},
        {"sourceAxis", little32, 4, "drives axis 4"},
        {"sourceNode", little64, 9, "names node 9 of 2 nodes"},
        {"sourceNode", little64, (int64_t(1) << 32) + 1, "names node 4294967297 of 2 nodes"},
        {"resolution", little64, bitsOf(5.0), "lattice resolution 5 m does not fit the model resolution of 0.5 m"},
        {"resolution", little64, bitsOf(0.2), "lattice resolution 0.2 m does not fit"},
        {"resolution", little64, bitsOf(std::nan("")), "lattice resolution nan m does not fit"},
        {"modelMax", little64, bitsOf(1.0), "is not the box of the 4 x 4 x 4 m cube model"},
        {"modelMin", little64, bitsOf(std::numeric_limits<double>::infinity()), "is not a box"},
        {"boreholeCount", little32, 1 << 28, "borehole records cannot fit"},
        {"groupCount", little32, 1 << 28, "liner records"},
        {"clusterCount", little32, 1 << 28, "cluster records cannot fit"},
        {"microcrackCount", little32, 1, "Failure restoring Microcrack Area History data!"},
        {"tensionCount", little32, 1, "Tension event record 1 of 1: Acoustic-emission record is cut short"},
        {"slipCount", little32, 1, "Slip event record 1 of 1: Acoustic-emission record is cut short"},
        {"stageCount", little32, 1, "the file holds 1 stage records, the model has 0 stages"},
        {"latencyCount", little32, 1 << 28, "failure latency records cannot fit"},
        {"springModelCount", little32, -1, "spring model count -1 is negative"},
        {"fluidPresent", little32, 1, "truncated or damaged"},
        {"historyCount", little32, -1, "the history section announces -1 histories"},
        {"boreholeFlowPresent", byte, 1, "truncated or damaged"},
        // The inactive section's resolution 0 does not fit an active one.
        {"subLatticeActive", byte, 1, "sub-lattice section: its sub-lattice resolution 0 m"},
    };
    ModelData model;
    describeLayoutModel(model, false);
    const Layout layout = LayoutWriter().write();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(c.value));
        // Stops at a field name without a mark, which at() in the next lines would otherwise
        // answer with an exception.
        ASSERT_EQ(layout.at.count(c.field), 1u);
        std::string bytes = layout.bytes;
        const size_t at = layout.at.at(c.field);
        switch (c.kind) {
        case little32:
            // The cast is what makes the patch 4 bytes wide; passing the 64-bit value directly
            // would overwrite the following item as well.
            patchLittle(bytes, at, int32_t(c.value));
            break;
        case little64:
            patchLittle(bytes, at, int64_t(c.value));
            break;
        case big32:
            patchBig(bytes, at, int32_t(c.value));
            break;
        case big64:
            patchBig(bytes, at, int64_t(c.value));
            break;
        case byte:
            bytes[at] = char(c.value);
            break;
        }
        // Looks for a part of the message, as the full text may carry more detail. On a failure
        // the restore runs once more to print what it really said.
        EXPECT_NE(restoreFailure(bytes, &model).find(c.message), std::string::npos) << restoreFailure(bytes, &model);
    }
}

// A stream that cannot tell its length gets no check of a count against
// the bytes left: the lists grow as they are read, so an absurd count ends
// at the end of the data instead of in one allocation for all of it.
TEST(ModelSaveState, countsFromAStreamOfUnknownLengthAllocateNothingAhead) {
    ModelData model;
    describeLayoutModel(model, false);
    const Layout layout = LayoutWriter().write();
    // Marks with an offset added to each, since not every count has a mark of its own.
    const std::vector<std::pair<const char*, int64_t>> counts = {
        {"materialCount", 0},
        {"latticeMaterialCount", 0},
        {"sourceNode", -4}, // the velocity source's node count stands before its first index
    };
    for (const auto& [field, offset] : counts) {
        SCOPED_TRACE(field);
        std::string bytes = layout.bytes;
        patchLittle(bytes, size_t(int64_t(layout.at.at(field)) + offset), std::numeric_limits<int32_t>::max());
        // rfind with position 0 can match at the start alone, so this tests for the prefix without
        // searching the whole message.
        EXPECT_EQ(restoreFailure(bytes, &model, true).rfind("Unable to restore model state: ", 0), 0u);
        EXPECT_EQ(Global::instance(), nullptr);
    }
}

// A spring model whose state cannot be had: the restore's memory runs out.
struct ExhaustedSpringModel : savetest::TestSpringModel {
    // Throws on restoring only, so a save with this model still works.
    void archive(Archive& ar) override {
        if (!ar.isStore()) throw std::bad_alloc();
    }
};

TEST(ModelSaveState, memoryRunningOutInARestoreIsADamagedFile) {
    ModelData model;
    describeLayoutModel(model, true);
    LayoutWriter w;
    w.withSpringModel = true;
    const Layout layout = w.write();
    // Static, because the lookup keeps a pointer to the object rather than a copy. It is entered
    // under the test model's name so that the state finds it in place of the usual one.
    static ExhaustedSpringModel exhausted;
    SpringModelLookup::models().insert(QString::fromLatin1(TestSpringModel::modelName), &exhausted);
    EXPECT_EQ(restoreFailure(layout.bytes, &model), std::string(Archive::damagedFile) + " in the lattice section");
    // The lookup is process-wide; left in place, this entry would be found by later tests that
    // expect no model or the working one.
    SpringModelLookup::models().clear();
    EXPECT_EQ(Global::instance(), nullptr);
}

TEST(ModelSaveState, refusesSpringModelsThatAreMissingOrOfAnotherStateSize) {
    ModelData model;
    describeLayoutModel(model, true);
    LayoutWriter w;
    w.withSpringModel = true;
    const Layout layout = w.write();
    // Must run before the scope below registers the model, because this is the case in which the
    // lookup finds nothing.
    EXPECT_EQ(restoreFailure(layout.bytes, &model), "Unable to load file. Missing spring model 'test model'");

    SpringModelScope models;
    std::string bytes = layout.bytes;
    // One more than the 12 bytes written, so the size no longer matches the model's state.
    patchBig(bytes, layout.at.at("springModelStateSize"), int32_t(13));
    EXPECT_EQ(restoreFailure(bytes, &model),
              "Spring model data size buffer is greated than allocated buffer'test model'");
}

// ---- Node records ----

TEST(NodeSaveState, archiveFormMovesTheFieldsOfThePackedRecord) {
    Node n;
    n.vel() = DVect3(1, 2, 3);
    n.forceSum()[2].fromDouble(-4.5);
    n.state() = 0x8000000001ull;
    n.material() = 3;
    n.regionNumber_ = 1000001;
    n.regionFlag_ = 1;
    n.mark_ = 1;
    n.restoredClusterId_ = 42;
    n.loose() = 1;
    n.connectionCount() = 5;
    n.totalDisp() = DVect3(0, 0, -1);
    n.valueSum_ = 3e6;
    n.sumCount_ = 2;
    for (int32_t minor : {36, 37}) {
        SCOPED_TRACE(minor);
        // Puts the given minor version in force for this pass; packState and archiveState both
        // choose their fields by it.
        StateVersion::Scope version(minor);
        QByteArray record;
        n.packState(record);
        // From minor 37 the node sums add 20 bytes: two doubles of 8 and a count of 4.
        EXPECT_EQ(record.size(), minor >= 37 ? 242 : 222);

        std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
        Archive out(&s, true, true, false);
        n.archiveState(out);
        EXPECT_EQ(s.str().size(), size_t(record.size()));

        Node back;
        // A value left over from before. Minor 36 has no such field, and the last check shows that
        // reading an old record resets the count to 0 instead of leaving the 3.
        back.sumCount_ = 3;
        // Reads from the same stream that was just written; a string stream keeps separate read
        // and write positions, so reading starts at the first byte.
        Archive in(&s, false, true, false);
        back.archiveState(in);
        QByteArray again;
        back.packState(again);
        // Packing the node read from the archive form must give the original record, which shows
        // that both forms carry the same fields.
        EXPECT_EQ(again, record);
        EXPECT_EQ(back.sumCount_, minor >= 37 ? 2 : 0);
    }
}
