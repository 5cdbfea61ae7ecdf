// The lattice section of the state file on its own: the fixed node and
// spring base records against bytes built from their field tables, the
// items the minor version gates, the range checks of a restore and a
// save, restore, save of a lattice that holds every kind of record.

#include "../core/SaveStateSupport.h"
#include "cycle/LatticeParts.h"
#include "cycle/LatticeSection.h"
#include "fluid/PerforationClusters.h"
#include "generation/Pbrick.h"

#include "core/DataStreamSetup.h"
#include "core/StateVersion.h"
#include "events/AEContainer.h"
#include "fluid/Clust.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDataStream>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace savetest;

namespace {

// Big-endian bytes, field by field, as a record's table gives them.
struct BigEndian {
    QByteArray bytes;
    BigEndian& u(uint64_t v, int width) {
        for (int i = width - 1; i >= 0; --i)
            bytes.append(char(v >> (8 * i)));
        return *this;
    }
    BigEndian& d(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return u(bits, 8);
    }
    BigEndian& v3(const DVect3& v) { return d(v.x()).d(v.y()).d(v.z()); }
    BigEndian& i32(int32_t v) { return u(uint32_t(v), 4); }
    BigEndian& i64(int64_t v) { return u(uint64_t(v), 8); }
    BigEndian& b(bool v) { return u(v ? 1 : 0, 1); }
};

template <typename T> void patchBig(std::string& bytes, size_t at, T v) {
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[at + i] = char(uint64_t(v) >> (8 * (sizeof(T) - 1 - i)));
}

// The description's first borehole has a stage 1 with three clusters; the
// test cluster carries the key (0, 1, 2).
void describeWithClusters(ModelData& model) {
    describeModel(model);
    model.boreholes.resize(1);
    model.boreholes[0].segments.resize(2);
    model.boreholes[0].segments[1].clusters.resize(3);
}

constexpr int32_t clusterId = 41;

// buildModel plus a cluster (with a node in it, a claimed spring and both
// microcrack-area histories), a tension and a slip event and a second
// failure record.
void buildFullModel(Global& global, ModelData& model) {
    buildModel(global, model);
    Lattice& l = *global.L();
    Clust* c =
        l.perforationClusters().addCluster(l.wells().boreholes[0], DVect3(-1.0, 0.0, -1.0), 0.3, clusterId, true, 6,
                                           0.01, 0.8, 1.0, 0, 0, DVect3(0, 0, 0), DVect3(1, 0, 0), QString("Stage 1"));
    c->wellIndex_ = 0;
    c->segmentIndex_ = 1;
    c->clusterIndex_ = 2;
    c->claim(*l.springs()[4], false);
    l.nodeArray()[13]->boreholeLink_ = c;
    l.statistics().clusterAreas[0].values.insert(c, {1.5, 2.5});
    l.statistics().clusterAreas[1].values.insert(c, {7.0});

    auto* tension = new AETensionEvent;
    tension->position_ = DVect3(-1.0, 0.25, -1.0);
    tension->magnitude_ = -1.5;
    tension->time_ = 0.25;
    tension->id_ = 7;
    tension->value_ = 3.0;
    tension->springs_ = {l.springs()[2], l.springs()[3]};
    l.acousticEmission().tensionEvents_.push_back(tension);
    auto* slip = new AESlipJoint(*l.springs()[6], l.nodeArray(), 0.5, 0.01, 1e9, 1e-5);
    slip->id_ = 9;
    l.acousticEmission().slipEvents_.push_back(slip);

    Lattice::FailureRecord failure;
    failure.time = 1.25;
    failure.spring = l.springs()[10];
    l.failures().failureLatencyList.records.append(failure);
}

std::string saveSection(Global& global, ModelData* model) {
    std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
    Archive ar(&s, true, true, false);
    global.L()->section().archive(*global.L(), model, ar, &global);
    return s.str();
}

// A fresh model with the resolution and box of buildModel and a new
// lattice restored from bytes.
struct SectionRestore {
    std::unique_ptr<Global> global;
    int64_t bytesLeft = -1;
    Lattice& lattice() const { return *global->L(); }
};

SectionRestore restoreSection(const std::string& bytes, ModelData* model) {
    SectionRestore r;
    r.global = std::make_unique<Global>(nullptr);
    r.global->geometry().resolution = 0.5;
    r.global->geometry().modelMin = DVect3(-4.0, -2.0, -4.0);
    r.global->geometry().modelMax = DVect3(0.0, 2.0, 0.0);
    r.global->adoptLattice(newLattice(nullptr));
    std::stringstream s(bytes, std::ios::in | std::ios::out | std::ios::binary);
    Archive ar(&s, false, true, false);
    r.global->L()->section().archive(*r.global->L(), model, ar, r.global.get());
    r.bytesLeft = ar.bytesRemaining();
    return r;
}

// The text of the Exception the restore raises; "" when it succeeds.
std::string restoreFailure(const std::string& bytes, ModelData* model) {
    try {
        restoreSection(bytes, model);
    } catch (const Exception& e) {
        return e.what();
    }
    return "";
}

// The bytes of the full model's lattice section; damage, when given,
// changes the model before it is saved.
std::string savedFullSection(ModelData& model, const std::function<void(Lattice&)>& damage = nullptr) {
    describeWithClusters(model);
    Global global(nullptr);
    buildFullModel(global, model);
    if (damage) damage(*global.L());
    return saveSection(global, &model);
}

} // namespace

// ---- Fixed records ----

TEST(LatticeRecords, nodeRecordIsTheBigEndianBytesOfItsFieldTable) {
    Node n;
    n.vel() = DVect3(1.0, -2.0, 3.5);
    n.pos() = DVect3(-0.5, 0.25, -4.0);
    n.forceSum()[0].fromDouble(10.0);
    n.forceSum()[2].fromDouble(-0.125);
    n.state() = 0x0000800040000001ull;
    n.material() = 3;
    n.disp() = DVect3(1e-6, 0.0, -2e-6);
    n.momentSum()[1].fromDouble(0.75);
    n.angularVelocity() = DVect3(0.0, 0.5, 0.0);
    n.regionNumber_ = 1000002;
    n.sizeFactor() = 0.5;
    n.regionFlag_ = 1;
    n.mark_ = 1;
    n.springCount_ = 12;
    n.restoredClusterId_ = 0x0102030405ull;
    n.loose() = 1;
    n.stiffnessSum_ = 2.5e9;
    n.totalDisp() = DVect3(0.0, 0.0, -1e-5);
    n.connectionCount() = 9;
    n.valueSum_ = 4.5e6;
    n.temperature_ = 60.0;
    n.sumCount_ = 3;

    BigEndian golden;
    golden.v3(n.vel()).v3(n.pos()).d(10.0).d(0.0).d(-0.125).i64(0x0000800040000001ll).i32(3);
    golden.v3(n.disp()).d(0.0).d(0.75).d(0.0).v3(n.angularVelocity()).i32(1000002).d(0.5).b(true).i32(1).i32(12);
    golden.i64(0x0102030405ll).b(true).d(2.5e9).v3(n.totalDisp()).i32(9);
    ASSERT_EQ(golden.bytes.size(), 222);
    {
        StateVersion::Scope older(36);
        QByteArray record;
        n.packState(record);
        EXPECT_EQ(record.toHex().toStdString(), golden.bytes.toHex().toStdString());
    }
    // From minor 37 the node sums of the last sub-step follow.
    golden.d(4.5e6).d(60.0).i32(3);
    ASSERT_EQ(golden.bytes.size(), 242);

    QByteArray record;
    n.packState(record);
    EXPECT_EQ(record.toHex().toStdString(), golden.bytes.toHex().toStdString());

    // A fresh node's record has the same length: readers size by it.
    QByteArray fresh;
    Node().packState(fresh);
    EXPECT_EQ(fresh.size(), 242);

    // Unpacking gives every field back, the cluster id waiting to be relinked.
    Node back;
    QDataStream in(golden.bytes);
    setupDataStream(in);
    back.unpackState(in);
    EXPECT_EQ(back.restoredClusterId_, 0x0102030405ull);
    EXPECT_EQ(back.boreholeLink_, nullptr);
    EXPECT_EQ(back.sumCount(), 3);
    QByteArray again;
    back.packState(again);
    EXPECT_EQ(again, golden.bytes);
}

TEST(LatticeRecords, springBaseRecordIsThe37BigEndianBytesOfItsFieldTable) {
    SpringML s;
    s.id_ = 0x0102030405060708;
    s.setEnd1(3); // the record takes the ends it is given
    s.setEnd2(4);
    s.setFlags(0x80004101u);
    s.setBrokenState(1);
    s.setArea(0.2);
    BigEndian golden;
    golden.i64(0x0102030405060708).i64(-1).i64(0x0A0B).i32(int32_t(0x80004101u)).b(true).d(0.2);
    ASSERT_EQ(golden.bytes.size(), 37);

    EXPECT_EQ(s.packBaseState(-1, 0x0A0B).toHex().toStdString(), golden.bytes.toHex().toStdString());
    // A lattice spring's record starts with the base record.
    EXPECT_EQ(s.packState(true, -1, 0x0A0B).left(37), golden.bytes);

    SpringML back;
    QDataStream in(golden.bytes);
    setupDataStream(in);
    QByteArray buffer;
    back.unpackBaseState(in, buffer);
    EXPECT_EQ(buffer.size(), 37);
    EXPECT_EQ(back.id_, 0x0102030405060708);
    EXPECT_EQ(back.end1(), -1);
    EXPECT_EQ(back.end2(), 0x0A0B);
    EXPECT_EQ(back.flagWord(), 0x80004101u);
    EXPECT_EQ(back.brokenState(), 1);
    EXPECT_EQ(back.area_, 0.2);
}

// ---- Minor-version gates ----

// The section of a lattice with one material, one node and one joint
// property, written item by item in the layout of minor version `minor`;
// the acoustic-emission and stage items are written by their own routines
// under that version.
std::string sectionOfVersion(int32_t minor, Global& global, ModelData& model) {
    std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
    Archive ar(&s, true, true, false);
    auto i32 = [&](int32_t v) { ar.archiveInt32(v); };
    auto ds = [&](std::initializer_list<double> values) {
        for (double v : values)
            ar.archiveDouble(v);
    };
    auto b = [&](bool v) { ar.archiveBool(v); };

    i32(minor);
    ds({3e-6, 1e-4, 0.0});
    i32(1);                       // materials
    ds({0, 0, 0, 1, 2, 3});       // two 3-vectors
    i32(3049);                    // brick value
    ds({0, 0, 0, 2.5, 2.5, 2.5}); // six settings
    i32(4);                       // lattice kind value
    b(true);                      // rotation
    ds({2e-3, 0.5});              // conduction step, setting
    b(false);                     // reserved
    i32(7);                       // change counter
    i32(1), ds({9.5}), i32(0), i32(0), i32(0);
    if (minor >= 28) ds({28.5});
    if (minor >= 29) ds({29.5});
    ds({0.25, 1e9, 2e5, 330.0, 1e-15, 5.0, 6.0, 3e4, 1, 2, 3, 4, 6, 5});
    b(true);
    if (minor >= 16) ds({14.5, 15.5, 16.5});

    i32(1);
    QByteArray node;
    {
        StateVersion::Scope version(minor);
        Node().packState(node);
    }
    ar.archiveBytes(node.data(), node.size());

    i32(1);
    ds({0, 0, 1, 0.6, 1e6});
    i32(0), i32(3);
    ds({2e6, 1.0, 1e10, 5e9, 0.1, 1e-4});
    std::string name = "set A";
    ar.archiveStdString(name);
    uint32_t jointNumber = 20;
    ar.archiveUInt32(jointNumber);
    if (minor >= 21) i32(17);

    ds({0.0});
    int64_t springs = 0;
    ar.archiveInt64(springs);
    b(false);         // no source
    ds({0, 0, 0, 0}); // node cell geometry
    i32(0), i32(0), i32(0);
    uint32_t none = 0;
    ar.archiveUInt32(none); // cell total
    ar.archiveUInt32(none); // boreholes
    ar.archiveUInt32(none); // clusters
    i32(0), i32(0), i32(0); // microcrack-area histories
    {
        StateVersion::Scope version(minor);
        Lattice events(nullptr);
        createLatticeParts(events);
        events.acousticEmission().archive(ar, &events);
        global.simplifiedLogic().archive(ar, global, &model);
    }
    i32(0);                                  // failure latency
    i32(0);                                  // spring models
    if (minor >= 37) ds({0.5, -1e-6, 2e-6}); // run sums
    return s.str();
}

TEST(LatticeSection, restoreReadsExactlyTheItemsOfItsMinorVersion) {
    struct Case {
        int32_t minor;
        bool thermalTerms, jointId, item16, item17;
    };
    const Case cases[] = {
        {15, false, false, false, false}, {16, true, false, false, false}, {20, true, false, false, false},
        {21, true, true, false, false},   {27, true, true, false, false},  {28, true, true, true, false},
        {29, true, true, true, true},     {36, true, true, true, true},    {37, true, true, true, true},
    };
    StateVersion::Scope keep(StateVersion::current);
    for (const Case& c : cases) {
        SCOPED_TRACE("minor " + std::to_string(c.minor));
        ModelData model;
        describeModel(model);
        model.springModel.clear();
        std::string bytes;
        {
            Global writer(nullptr);
            bytes = sectionOfVersion(c.minor, writer, model);
        }
        SectionRestore r = restoreSection(bytes, &model);
        EXPECT_EQ(r.bytesLeft, 0);
        EXPECT_EQ(StateVersion::restoredMinor(), c.minor);
        const Lattice& l = r.lattice();
        EXPECT_EQ(l.matrixTimeStep(), 1e-4);
        EXPECT_EQ(l.changeCounter(), 7);
        EXPECT_EQ(l.statistics().stepClocks[1], 2e-3);
        EXPECT_EQ(l.statistics().stepClocks[3], c.item16 ? 28.5 : 0.0);
        EXPECT_EQ(l.statistics().stepClocks[4], c.item17 ? 29.5 : 0.0);
        ASSERT_EQ(l.runSettings().materials.size(), 1u);
        const LatticeMaterial& m = l.runSettings().materials[0];
        EXPECT_EQ(m.mass, 330.0);
        EXPECT_EQ(m.extraTerms[1], 5.0);
        EXPECT_EQ(m.extraTerms[0], 6.0);
        EXPECT_EQ(m.permeabilityTensor, SymTensor(1, 2, 3, 4, 5, 6));
        EXPECT_TRUE(m.anisotropic);
        EXPECT_EQ(m.conductivityTerm, c.thermalTerms ? 14.5 : 0.0);
        EXPECT_EQ(m.thermalTerm, c.thermalTerms ? 16.5 : 0.0);
        ASSERT_EQ(l.nodeArray().size(), 1u);
        ASSERT_EQ(l.jointProps().size(), 1);
        EXPECT_EQ(l.jointProps()[0]->jointId_, c.jointId ? 17 : 0);
        EXPECT_EQ(l.jointProps()[0]->jointIndex_, 20);
        EXPECT_EQ(l.jointProps()[0]->name_, "set A");
        EXPECT_EQ(l.statistics().stimulatedVolume, c.minor >= 37 ? 0.5 : 0.0);
        EXPECT_EQ(l.statistics().matrixBoundaryFlows[1], c.minor >= 37 ? 2e-6 : 0.0);
    }
}

// A save writes the facade's minor version and the layout it gates; such a
// section restores to its end and saves the same bytes again.
TEST(LatticeSection, sectionSavedAtAnOlderMinorVersionRestoresAndSavesIdentically) {
    SpringModelScope models;
    StateVersion::Scope keep(StateVersion::current);
    struct WrittenBack {
        ~WrittenBack() { StateVersion::writtenMinor() = StateVersion::current; }
    } writtenBack;
    for (int32_t minor : {5, 6, 8, 15, 16, 17, 20, 21, 25, 26, 27, 28, 29, 34, 35, 36, 37}) {
        SCOPED_TRACE("minor " + std::to_string(minor));
        StateVersion::writtenMinor() = minor;
        ModelData model;
        describeModel(model);
        std::string bytes;
        {
            Global global(nullptr);
            buildModel(global, model);
            bytes = saveSection(global, &model);
        }
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(bytes.substr(0, 4), std::string({char(minor), 0, 0, 0})); // little-endian int32
        SectionRestore r = restoreSection(bytes, &model);
        EXPECT_EQ(r.bytesLeft, 0);
        EXPECT_EQ(StateVersion::restoredMinor(), minor);
        EXPECT_EQ(saveSection(*r.global, &model), bytes);
    }
}

// ---- Layout of an empty lattice and of the spring-model item ----

TEST(LatticeSection, emptyLatticeStoresNodeAndSpringCountsZero) {
    StateVersion::Scope keep(StateVersion::current);
    ModelData model;
    describeModel(model);
    model.springModel.clear();
    std::string bytes;
    {
        Global global(nullptr);
        global.adoptLattice(newLattice(nullptr));
        bytes = saveSection(global, &model);
    }
    // Items 1-17 of a lattice without materials take 190 bytes; then the
    // node count, the joint-property count, the largest length, the
    // spring count.
    const std::string zeros(4 + 4 + 8 + 8, '\0');
    ASSERT_GT(bytes.size(), 190u + zeros.size());
    EXPECT_EQ(bytes.substr(190, zeros.size()), zeros);
    SectionRestore r = restoreSection(bytes, &model);
    EXPECT_EQ(r.bytesLeft, 0);
    EXPECT_TRUE(r.lattice().nodeArray().empty());
    EXPECT_TRUE(r.lattice().springs().empty());
}

TEST(LatticeSection, springModelItemHoldsTheLoadedModelsTheDescriptionUses) {
    SpringModelScope models;
    StateVersion::Scope keep(StateVersion::current);
    struct Case {
        const char* springModel;
        int32_t count;
    } cases[] = {{"", 0}, {"not loaded", 0}, {TestSpringModel::modelName, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.springModel);
        ModelData model;
        describeModel(model);
        model.springModel = c.springModel;
        std::string bytes;
        {
            Global global(nullptr);
            global.adoptLattice(newLattice(nullptr));
            testSpringModel().modelValue = 77;
            bytes = saveSection(global, &model);
        }
        // The item comes before the section's last, the run sums (three
        // doubles): the count, then per model its name and the plug-in's own
        // state (here one int32).
        const size_t itemBytes = c.count == 0 ? 4 : 4 + 8 + std::strlen(c.springModel) + 1 + 4;
        ASSERT_GE(bytes.size(), itemBytes + 24);
        const std::string item = bytes.substr(bytes.size() - 24 - itemBytes, itemBytes);
        EXPECT_EQ(item.substr(0, 4), std::string(1, char(c.count)) + std::string(3, '\0'));
        if (c.count == 1) {
            EXPECT_EQ(item.substr(12, std::strlen(c.springModel)), c.springModel);
        }

        testSpringModel().modelValue = 0;
        SectionRestore r = restoreSection(bytes, &model);
        EXPECT_EQ(r.bytesLeft, 0);
        EXPECT_EQ(testSpringModel().modelValue, c.count == 1 ? 77 : 0);
    }
}

// ---- Save, restore, save ----

TEST(LatticeSection, savedRestoredAndSavedAgainGivesTheSameBytes) {
    SpringModelScope models;
    StateVersion::Scope keep(StateVersion::current);
    ModelData model;
    const std::string first = savedFullSection(model);
    // A second model built the same way saves the same bytes: nothing of
    // the section comes from uninitialised memory.
    ModelData other;
    EXPECT_EQ(savedFullSection(other), first);

    model.boreholes[0].segments[1].clusters[2].clusterId = 0;
    SectionRestore r = restoreSection(first, &model);
    EXPECT_EQ(r.bytesLeft, 0);
    Lattice& l = r.lattice();
    l.perforationClusters().relinkNodeClusters(l.nodeArray());
    EXPECT_EQ(saveSection(*r.global, &model), first);

    // Order, ids and ends of nodes and springs.
    ASSERT_EQ(l.nodeArray().size(), 27u);
    ASSERT_EQ(l.springs().size(), 18u);
    for (size_t i = 0; i < l.springs().size(); ++i) {
        EXPECT_EQ(l.springs()[i]->id_, int64_t(i) + 100);
        EXPECT_EQ(l.springs()[i]->end1(), 9 * int64_t(i / 9) + int64_t(i % 9));
        EXPECT_EQ(l.springs()[i]->end2(), l.springs()[i]->end1() + 9);
    }
    EXPECT_EQ(l.nodeArray()[20]->pos(), DVect3(-1.5, -0.5, -1.5)); // node (2, 0, 2)
    EXPECT_EQ(l.statistics().nextSpringId, 18);

    // Settings and material terms.
    EXPECT_EQ(l.runSettings().timeStepEstimate, 3e-6);
    EXPECT_EQ(l.statistics().stepClocks[4], 8.5);
    EXPECT_EQ(l.runSettings().vectorB, DVect3(1, 2, 3));
    EXPECT_EQ(l.nodeBrick().header.numb, 3049);
    EXPECT_EQ(l.brokenSpringCount(), 2);
    EXPECT_FALSE(l.runSettings().spin);
    EXPECT_EQ(l.changeCounter(), 9);
    EXPECT_EQ(l.statistics().layerSums[1].values, (QVector<double>{1.0, 2.0, 3.0}));
    ASSERT_EQ(l.runSettings().materials.size(), 2u);
    EXPECT_EQ(l.runSettings().materials[1].mass, 330.0);
    EXPECT_EQ(l.runSettings().materials[1].permeabilityTensor, SymTensor(0, 0, 0, 0, 1.5, -2.5));

    // Joints and flat joints.
    ASSERT_EQ(l.jointProps().size(), 2);
    EXPECT_EQ(l.jointProps()[1]->jointId_, 12);
    EXPECT_EQ(l.jointProps()[1]->listIndex_, 1);
    EXPECT_EQ(l.springs()[2]->getJointProp(), l.jointProps()[1]);
    ASSERT_NE(l.springs()[5]->getFlatJoint(), nullptr);
    EXPECT_EQ(l.springs()[5]->getFlatJoint()->contacts_[1].force_, DVect3(1, 2, 3));

    // Boreholes are numbered by their place; the source keeps its nodes.
    ASSERT_EQ(l.wells().boreholes.size(), 2u);
    EXPECT_EQ(l.wells().boreholes[1]->id_, 2);
    EXPECT_EQ(l.runSettings().sourceElement.get()->nodes, (std::vector<int32_t>{0, 5}));

    // The cluster, its node, its histories and its description record.
    ASSERT_EQ(l.clusters().size(), 1u);
    const Clust* c = l.clusters()[0];
    EXPECT_EQ(c->id_, clusterId);
    EXPECT_EQ(l.nodeArray()[13]->boreholeLink_, c);
    EXPECT_EQ(l.statistics().clusterAreas[0].values.value(c), (QVector<double>{1.5, 2.5}));
    EXPECT_EQ(l.statistics().clusterAreas[1].values.value(c), (QVector<double>{7.0}));
    EXPECT_EQ(model.boreholes[0].segments[1].clusters[2].clusterId, clusterId);

    // Events keep their springs; failure entries find theirs by id.
    ASSERT_EQ(l.acousticEmission().tensionEvents_.size(), 1u);
    EXPECT_EQ(l.acousticEmission().tensionEvents_[0]->springs_, (QList<SpringML*>{l.springs()[2], l.springs()[3]}));
    ASSERT_EQ(l.acousticEmission().slipEvents_.size(), 1u);
    EXPECT_EQ(l.acousticEmission().slipEvents_[0]->springs_, QList<SpringML*>{l.springs()[6]});
    ASSERT_EQ(l.failures().failureLatencyList.records.size(), 2);
    EXPECT_EQ(l.failures().failureLatencyList.records[0].spring, l.springs()[3]);
    EXPECT_EQ(l.failures().failureLatencyList.records[1].spring, l.springs()[10]);
    EXPECT_EQ(l.failures().failureLatencyList.records[1].time, 1.25);

    // The restored cell spaces hold the nodes.
    int found[64];
    const int count = l.nodeCells()->findNodesInRange(l.nodeArray(), -1.0, l.nodeArray()[13]->pos(), 0.1, found, 64);
    EXPECT_NE(std::find(found, found + count, 13), found + count);
}

// Item 27 (a legacy history map, saved empty) joins the first map on
// restore, after item 26: for the same cluster the legacy samples stand.
TEST(LatticeSection, legacyMicrocrackHistoryReplacesTheFirstMapsEntry) {
    SpringModelScope models;
    StateVersion::Scope keep(StateVersion::current);
    ModelData model;
    std::string bytes = savedFullSection(model);

    std::stringstream entry(std::ios::in | std::ios::out | std::ios::binary);
    Archive w(&entry, true, true, false);
    auto i32 = [&](int32_t v) { w.archiveInt32(v); };
    i32(1), i32(0), i32(1), i32(2); // one entry, the cluster's key
    QVector<double> first = {1.5, 2.5};
    w.archiveDoubleVector(first);
    const std::string item26 = entry.str();
    const size_t at = bytes.find(item26);
    ASSERT_NE(at, std::string::npos);
    const size_t item27 = at + item26.size();
    ASSERT_EQ(bytes.substr(item27, 4), std::string(4, '\0'));

    std::stringstream legacy(std::ios::in | std::ios::out | std::ios::binary);
    Archive l(&legacy, true, true, false);
    for (int32_t v : {1, 0, 1, 2})
        l.archiveInt32(v);
    QVector<double> later = {9.5};
    l.archiveDoubleVector(later);
    bytes.replace(item27, 4, legacy.str());

    SectionRestore r = restoreSection(bytes, &model);
    EXPECT_EQ(r.bytesLeft, 0);
    const Lattice& lattice = r.lattice();
    ASSERT_EQ(lattice.statistics().clusterAreas[0].values.size(), 1);
    EXPECT_EQ(lattice.statistics().clusterAreas[0].values.value(lattice.clusters()[0]), later);
}

// ---- Damaged records ----

TEST(LatticeSection, restoreRefusesRecordsThatNameWhatDoesNotExist) {
    SpringModelScope models;
    StateVersion::Scope keep(StateVersion::current);
    // The spring between nodes 3 and 12, found by its packed bytes.
    const auto springRecordAt = [](const std::string& bytes, const SpringML& s) {
        const QByteArray record = s.packState(true, s.end1(), s.end2());
        const size_t at = bytes.find(std::string(record.constData(), size_t(record.size())));
        EXPECT_NE(at, std::string::npos);
        return at;
    };
    struct Case {
        const char* what;
        std::function<void(Lattice&)> damage;
        std::function<void(std::string&)> patch; // of the saved bytes, with the saving lattice's spring 3
        const char* message;
    };
    const SpringML* spring3 = nullptr;
    std::string bytesOfSpring3;
    const std::vector<Case> cases = {
        {"node material beyond the table", [](Lattice& l) { l.nodeArray()[1]->material() = 2; }, nullptr,
         "node 1 has material 2 of 2 lattice materials"},
        {"negative node material", [](Lattice& l) { l.nodeArray()[2]->material() = -1; }, nullptr,
         "node 2 has material -1 of 2 lattice materials"},
        {"source node beyond the nodes",
         [](Lattice& l) {
             l.runSettings().sourceElement.get()->nodes = {0, 27};
         },
         nullptr, "the velocity source names node 27 of 27 nodes"},
        {"joint property not in the list",
         [](Lattice& l) {
             static JointProp stray;
             stray.listIndex_ = 5;
             l.springs()[7]->setJointProp(&stray);
         },
         nullptr, "joint-property index 5 is outside the 2 joint properties"},
        {"spring end beyond the nodes", nullptr,
         [&](std::string& bytes) { patchBig(bytes, springRecordAt(bytes, *spring3) + 16, int64_t(27)); },
         "spring 103 joins nodes 3 and 27 of 27 nodes"},
        {"negative spring end", nullptr,
         [&](std::string& bytes) { patchBig(bytes, springRecordAt(bytes, *spring3) + 8, int64_t(-1)); },
         "spring 103 joins nodes -1 and 12 of 27 nodes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelData model;
        std::string bytes;
        {
            describeWithClusters(model);
            Global global(nullptr);
            buildFullModel(global, model);
            if (c.damage) c.damage(*global.L());
            bytes = saveSection(global, &model);
            spring3 = global.L()->springs()[3];
            if (c.patch) c.patch(bytes);
        }
        const std::string failure = restoreFailure(bytes, &model);
        EXPECT_NE(failure.find(c.message), std::string::npos) << failure;
        EXPECT_EQ(Global::instance(), nullptr);
    }
}

TEST(LatticeSection, restoreRefusesHistoriesOfVanishedClustersAndMissingSpringModels) {
    StateVersion::Scope keep(StateVersion::current);
    std::string bytes;
    ModelData model;
    {
        SpringModelScope models;
        bytes = savedFullSection(model);
    }
    // No loaded model of the name the springs carry.
    EXPECT_EQ(restoreFailure(bytes, &model), "Unable to load file. Missing spring model 'test model'");

    SpringModelScope models;
    // The description no longer has the cluster's stage.
    model.boreholes[0].segments.resize(1);
    EXPECT_EQ(restoreFailure(bytes, &model), "Failure restoring Microcrack Area History data!");
}

// A damaged byte: the restore ends with the section restored or with an
// Exception, never with another failure. Every byte of the settings and
// material terms, then every 17th (a stride that walks through the fields
// of the fixed records).
TEST(LatticeSection, aDamagedByteAnywhereGivesARestoreOrAnException) {
    SpringModelScope models;
    StateVersion::Scope keep(StateVersion::current);
    ModelData model;
    const std::string bytes = savedFullSection(model);
    std::vector<size_t> otherFailures;
    for (size_t at = 0; at < bytes.size(); at += at < 400 ? 1 : 17) {
        std::string damaged = bytes;
        damaged[at] = char(~damaged[at]);
        try {
            restoreSection(damaged, &model);
        } catch (const Exception&) {
        } catch (...) {
            otherFailures.push_back(at);
        }
        ASSERT_EQ(Global::instance(), nullptr);
    }
    EXPECT_TRUE(otherFailures.empty()) << otherFailures.size() << " bytes, the first at " << otherFailures.front();
}
