#include "../core/PoolScope.h"
#include "ContactTestSupport.h"

#include "core/FixedSum.h"
#include "core/JointProp.h"
#include "fluid/FluidBHContainer.h"
#include "mechanics/SpringForceWorkers.h"
#include "mechanics/StimulatedArea.h"
#include "model/ModelData.h"
#include "model/Seam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace morvellattice;
using contacttest::HandModel;

namespace {

constexpr double pi = 3.14159265358979323846;

// Resolution 0.2 m, size factors 1: D = 0.2 m, A_s = pi 0.01 m2. Three
// seams, so four layers. Both histories tracked, conductive from an
// aperture of 1e-4 m: the borehole network's proppant permeability is 1
// at every stress, so a joint's conductivity is its (capped) aperture.
struct AreaModel : HandModel {
    ModelData description;
    StimulatedAreaSettings settings;
    Clust* cluster = nullptr;

    AreaModel() {
        lattice->bindModelData(&description);
        global.geometry().resolution = 0.2;
        global.mechanics().trackStimulatedArea = true;
        global.mechanics().trackClusterMicrocrackArea = true;
        global.mechanics().stimulatedAreaThreshold = 1e-4;
        for (int i = 0; i < 3; ++i)
            description.seams.push_back(new Seam);
        global.fluid().allowApertureChange = true;
        auto* boreholes = new FluidBHContainer(1000.0);
        boreholes->conductivityStressTable_ = {{1.0, 0.0, 0.0}, {1.0, 1.0, 0.0}};
        global.adoptBoreholeNetwork(boreholes);
        cluster = &HandModel::cluster(true);
        settings = StimulatedArea::currentSettings(global);
    }
    // A spring between two new nodes; the first end at layer state/region.
    SpringML& spring(uint64_t state1 = 0, int32_t region1 = -1) {
        const int64_t a = int64_t(lattice->nodeArray().size());
        const double y = double(a);
        Node& n1 = node({0.2, y, 0});
        n1.state() = state1;
        n1.regionNumber_ = region1;
        node({0, y, 0});
        return join(a, a + 1);
    }
    // A broken spring whose fluid joint has aperture a and is attached to the cluster.
    SpringML& crack(double a, bool inCluster = true) {
        SpringML& s = spring();
        s.setBrokenState(1);
        FJoint& j = jointOn(s);
        j.aperture_ = a;
        j.cluster_ = inCluster ? cluster : nullptr;
        return s;
    }
    void accumulate(SpringML& s) {
        StimulatedArea::accumulateStimulatedAreaForces(StimulatedAreaRecords::of(*lattice), settings, s);
        StimulatedArea::accumulateMicrocrackArea(StimulatedAreaRecords::of(*lattice), settings, s);
    }
    double sum(int k, int layer = 0) const {
        const QVector<double>& v = lattice->statistics().layerSums[k].values;
        return layer < v.size() ? v[layer] : 0.0;
    }
    double clusterSum(int map, int layer = 0) const {
        const auto& values = lattice->statistics().clusterAreas[map].values;
        const auto it = values.find(cluster);
        return it != values.end() && layer < it->size() ? (*it)[layer] : 0.0;
    }
};

constexpr double As = pi * 0.01;                      // m2
constexpr double nodeVolume = 4.0 / 3.0 * pi * 0.001; // m3, sphere of diameter 0.2 m

// The sums as one call over the springs makes them: each spring's terms
// read alone (add on zeroed sums, which holds one term exactly), added
// exactly, and each sum rounded once onto what it held.
void addExactly(Lattice& lattice, const std::vector<SpringML*>& springs, const std::function<void(SpringML&)>& add) {
    Lattice::Statistics& stats = lattice.statistics();
    std::vector<QVector<double>> layers;
    for (const Lattice::LayerValues& v : stats.layerSums)
        layers.push_back(v.values);
    const QMap<const Clust*, QVector<double>> clusters[2] = {stats.clusterAreas[0].values,
                                                             stats.clusterAreas[1].values};
    const double volume = stats.stimulatedVolume;
    std::vector<std::vector<FixedSum>> layerTerms(4);
    std::map<std::pair<int, const Clust*>, std::vector<FixedSum>> clusterTerms;
    FixedSum volumeTerms;
    auto addTerms = [](std::vector<FixedSum>& sums, const QVector<double>& terms) {
        if (sums.size() < size_t(terms.size())) sums.resize(size_t(terms.size()));
        for (int j = 0; j < terms.size(); ++j)
            sums[size_t(j)].add(terms[j]);
    };
    for (SpringML* s : springs) {
        for (Lattice::LayerValues& v : stats.layerSums)
            v.values.clear();
        for (Lattice::ClusterValues& map : stats.clusterAreas)
            map.values.clear();
        stats.stimulatedVolume = 0.0;
        add(*s);
        for (int k = 0; k < 4; ++k)
            addTerms(layerTerms[size_t(k)], stats.layerSums[k].values);
        for (int m = 0; m < 2; ++m)
            for (auto it = stats.clusterAreas[m].values.cbegin(); it != stats.clusterAreas[m].values.cend(); ++it)
                addTerms(clusterTerms[{m, it.key()}], it.value());
        volumeTerms.add(stats.stimulatedVolume);
    }
    auto onto = [](QVector<double>& values, const std::vector<FixedSum>& sums) {
        if (values.size() < int(sums.size())) values.resize(int(sums.size()));
        for (size_t j = 0; j < sums.size(); ++j)
            values[int(j)] += sums[j].value();
    };
    for (int k = 0; k < 4; ++k) {
        stats.layerSums[k].values = layers[size_t(k)];
        onto(stats.layerSums[k].values, layerTerms[size_t(k)]);
    }
    for (int m = 0; m < 2; ++m)
        stats.clusterAreas[m].values = clusters[m];
    for (const auto& [key, sums] : clusterTerms)
        onto(stats.clusterAreas[key.first].values[key.second], sums);
    stats.stimulatedVolume = volume + volumeTerms.value();
}

} // namespace

// A broken spring of diameter 0.2 m adds 0.25 pi 0.01 = 0.00785 m2 to the
// active and the conductive sums of its layer, and to its cluster's
// microcrack area, once: later samples add nothing.
TEST(StimulatedArea, brokenSpringCountsItsQuarterAreaOnce) {
    AreaModel m;
    SpringML& s = m.crack(2e-4);
    for (int sample = 0; sample < 3; ++sample)
        m.accumulate(s);
    EXPECT_NEAR(0.0078539816339744835, m.sum(0), 1e-15);
    EXPECT_NEAR(0.0078539816339744835, m.sum(1), 1e-15);
    EXPECT_EQ(0.0, m.sum(2));
    EXPECT_EQ(0.0, m.sum(3));
    EXPECT_NEAR(0.25 * As, m.clusterSum(0), 1e-15);
    EXPECT_EQ(0.0, m.clusterSum(1));
    EXPECT_EQ(0x8u | 0x10u | 0x200u, s.flagWord());
    EXPECT_EQ(0.0, m.lattice->statistics().stimulatedVolume); // broken springs add no volume
    EXPECT_NEAR(0.25 * As, m.lattice->springStimulatedArea(&s), 1e-15);
}

// A crack below the threshold is active but not yet conductive; it is
// counted as conductive at the first sample after it opened enough, with
// the aperture cap in use never above the cap.
TEST(StimulatedArea, conductiveOnceTheCappedApertureReachesTheThreshold) {
    {
        AreaModel m;
        SpringML& s = m.crack(5e-5);
        m.accumulate(s);
        EXPECT_NEAR(0.25 * As, m.sum(0), 1e-15);
        EXPECT_EQ(0.0, m.sum(1));
        s.getFluidElement()->aperture_ = 1e-4; // threshold <= conductivity
        m.accumulate(s);
        EXPECT_NEAR(0.25 * As, m.sum(0), 1e-15);
        EXPECT_NEAR(0.25 * As, m.sum(1), 1e-15);
    }
    AreaModel capped;
    capped.settings.useApertureCap = true;
    capped.settings.apertureCap = 5e-5;
    SpringML& wide = capped.crack(1e-3);
    capped.accumulate(wide);
    EXPECT_NEAR(0.25 * As, capped.sum(0), 1e-15);
    EXPECT_EQ(0.0, capped.sum(1));
}

// A slipped joint (area factor 0.4) adds 0.4 A_s to the slipped sums and
// the volume of both its end nodes; a second joint sharing one of them
// adds one more node volume. The jointed microcrack area needs no slip.
TEST(StimulatedArea, slippedJointAddsItsJointAreaAndNodeVolumes) {
    AreaModel m;
    JointProp joint;
    joint.areaFactor_ = 0.4;
    SpringML& a = m.spring();
    a.setJointProp(&joint);
    a.setFlags(StimulatedArea::jointSlipped);
    FJoint& ja = m.jointOn(a);
    ja.aperture_ = 1e-3;
    ja.cluster_ = m.cluster;
    SpringML& b = m.join(a.end2(), m.lattice->nodeArray().size());
    m.node({-0.2, 0, 0});
    b.setJointProp(&joint);
    b.setFlags(StimulatedArea::jointSlipped);
    m.jointOn(b); // no cluster, aperture 0: neither active nor conductive

    for (int sample = 0; sample < 2; ++sample) {
        m.accumulate(a);
        m.accumulate(b);
    }
    EXPECT_NEAR(0.4 * As, m.sum(2), 1e-15);
    EXPECT_NEAR(0.4 * As, m.sum(3), 1e-15);
    EXPECT_EQ(0.0, m.sum(0));
    EXPECT_NEAR(3.0 * nodeVolume, m.lattice->statistics().stimulatedVolume, 1e-15);
    EXPECT_NEAR(0.4 * As, m.clusterSum(1), 1e-15);
    EXPECT_NEAR(0.4 * As, m.lattice->springStimulatedArea(&a), 1e-15);
    EXPECT_EQ(0.0, m.lattice->springStimulatedArea(&m.spring()));
    a.setJointProp(nullptr);
    b.setJointProp(nullptr);
}

// Layer of the first end node: 0 without state bit 29; with it 1 up to
// region 1000000, else region - 999999 (vectors grow on demand).
TEST(StimulatedArea, layerComesFromTheFirstEndNode) {
    struct Case {
        uint64_t state;
        int32_t region;
        int layer;
    } cases[] = {{0, 1000002, 0},
                 {Node::bit(29), -1, 1},
                 {Node::bit(29), 2, 1},
                 {Node::bit(29), 1000000, 1},
                 {Node::bit(29), 1000002, 3},
                 {Node::bit(29), 1000007, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "region " << c.region);
        AreaModel m;
        StimulatedArea::initStimulatedArea(StimulatedAreaRecords::of(*m.lattice), m.lattice->springs(), m.global,
                                           m.description);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(4, m.lattice->statistics().layerSums[k].values.size());
        SpringML& s = m.spring(c.state, c.region);
        s.setBrokenState(1);
        m.jointOn(s).cluster_ = m.cluster;
        m.accumulate(s);
        for (int layer = 0; layer < 9; ++layer) {
            EXPECT_EQ(layer == c.layer ? 0.25 * As : 0.0, m.sum(0, layer)) << layer;
            EXPECT_EQ(layer == c.layer ? 0.25 * As : 0.0, m.clusterSum(0, layer)) << layer;
        }
    }
}

TEST(StimulatedArea, slippedOrBrokenSpringWithoutFluidJointIsAnError) {
    AreaModel m;
    SpringML& slipped = m.spring();
    slipped.setFlags(StimulatedArea::jointSlipped);
    SpringML& broken = m.spring();
    broken.setBrokenState(1);
    auto message = [&](SpringML& s) {
        try {
            StimulatedArea::accumulateStimulatedAreaForces(StimulatedAreaRecords::of(*m.lattice), m.settings, s);
        } catch (const Exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ("Lattice::accumulateStimulatedAreaForces - Fluid Joint is null! (1)", message(slipped));
    EXPECT_EQ("Lattice::accumulateStimulatedAreaForces - Fluid Joint is null! (2)", message(broken));
    // The microcrack area passes over them.
    StimulatedArea::accumulateMicrocrackArea(StimulatedAreaRecords::of(*m.lattice), m.settings, broken);
    EXPECT_EQ(0.0, m.clusterSum(0));
}

// Without a defined history nothing is summed; a fluid joint outside every
// cluster adds to no cluster map and is neither active.
TEST(StimulatedArea, nothingWithoutHistoriesOrCluster) {
    {
        AreaModel m;
        m.settings.trackStimulatedArea = false;
        m.settings.trackMicrocrackArea = false;
        SpringML& s = m.crack(1e-3);
        m.accumulate(s);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(0.0, m.sum(k));
        EXPECT_EQ(0u, s.flagWord());
    }

    AreaModel loose;
    SpringML& outside = loose.crack(1e-3, false);
    loose.accumulate(outside);
    EXPECT_EQ(0.0, loose.sum(0));
    EXPECT_NEAR(0.25 * As, loose.sum(1), 1e-15);
    EXPECT_TRUE(loose.lattice->statistics().clusterAreas[0].values.isEmpty());
}

// A spring is listed while a sample may still add something for it: a
// broken one no more once every tracked sum has counted it, a jointed or
// slipped intact one always (it may break). Not listed, a sample would
// add nothing: sums, marks and volume stay as they were.
TEST(StimulatedArea, springsAreListedUntilTheirSumsHaveCountedThem) {
    enum Kind { plain, broken, jointed, slipped, slippedBroken };
    struct Case {
        const char* name;
        Kind kind;
        double aperture; // m; conductive from 1e-4
        bool stimulated, microcrack;
        bool listedBefore, listedAfter;
    };
    const Case cases[] = {
        {"intact plain spring", plain, 2e-4, true, true, false, false},
        {"conductive crack, both sums", broken, 2e-4, true, true, true, false},
        {"crack not yet conductive", broken, 5e-5, true, true, true, true},
        {"crack, microcrack area only", broken, 5e-5, false, true, true, false},
        {"conductive crack, stimulated area only", broken, 2e-4, true, false, true, false},
        {"crack, no sums", broken, 2e-4, false, false, false, false},
        {"jointed intact spring", jointed, 2e-4, true, true, true, true},
        {"slipped joint", slipped, 2e-4, true, true, true, true},
        {"broken slipped joint", slippedBroken, 2e-4, true, true, true, true},
    };
    JointProp joint;
    joint.areaFactor_ = 0.4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AreaModel m;
        m.settings.trackStimulatedArea = c.stimulated;
        m.settings.trackMicrocrackArea = c.microcrack;
        SpringML& s = c.kind == plain ? m.spring() : m.crack(c.aperture);
        if (c.kind != broken && c.kind != plain && c.kind != slippedBroken) s.setBrokenState(0);
        if (c.kind == jointed || c.kind == slipped || c.kind == slippedBroken) s.setJointProp(&joint);
        if (c.kind == slipped || c.kind == slippedBroken) s.addFlags(StimulatedArea::jointSlipped);
        EXPECT_EQ(StimulatedArea::mayAdd(m.settings, s), c.listedBefore);
        m.accumulate(s);
        EXPECT_EQ(StimulatedArea::mayAdd(m.settings, s), c.listedAfter);
        if (c.listedAfter) continue;
        std::vector<double> sums;
        for (int k = 0; k < 4; ++k)
            sums.push_back(m.sum(k));
        sums.push_back(m.clusterSum(0));
        sums.push_back(m.clusterSum(1));
        const uint32_t flags = s.flagWord();
        const double volume = m.lattice->statistics().stimulatedVolume;
        m.accumulate(s);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(m.sum(k), sums[size_t(k)]) << "layer sum " << k;
        EXPECT_EQ(m.clusterSum(0), sums[4]);
        EXPECT_EQ(m.clusterSum(1), sums[5]);
        EXPECT_EQ(s.flagWord(), flags);
        EXPECT_EQ(m.lattice->statistics().stimulatedVolume, volume);
    }
}

// Initialisation: zeroed layer vectors for every cluster in both maps and
// the cracks already present counted once; the layer sums keep what they hold.
TEST(StimulatedArea, initialisationSizesTheSumsAndCountsPresentCracks) {
    AreaModel m;
    m.lattice->statistics().layerSums[2].values = {1.5};
    SpringML& s = m.crack(1e-3);
    StimulatedArea::initStimulatedArea(StimulatedAreaRecords::of(*m.lattice), m.lattice->springs(), m.global,
                                       m.description);
    EXPECT_EQ((QVector<double>{1.5, 0.0, 0.0, 0.0}), m.lattice->statistics().layerSums[2].values);
    EXPECT_EQ((QVector<double>{0.25 * As, 0.0, 0.0, 0.0}),
              m.lattice->statistics().clusterAreas[0].values.value(m.cluster));
    EXPECT_EQ((QVector<double>(4, 0.0)), m.lattice->statistics().clusterAreas[1].values.value(m.cluster));
    EXPECT_TRUE(s.hasFlag(StimulatedArea::brokenCounted));
    m.accumulate(s);
    EXPECT_NEAR(0.25 * As, m.clusterSum(0), 1e-15);
}

// Initialisation over a lattice of many blocks of springs, cracks scattered
// among intact springs and joints without a crack, every crack of its own
// diameter: alone and with pool threads the exact sums of the cracks'
// areas rounded once, to the bit, and every crack counted once.
TEST(StimulatedArea, initialisationCountsPresentCracksInSpringOrderOnThePool) {
    // threads < 0: the sums sized first, then each crack added as it is made.
    const auto run = [](int threads) {
        pooltest::PoolScope scope;
        pooltest::PoolScope::use(uint32_t(std::max(threads, 0)));
        AreaModel m;
        if (threads < 0)
            StimulatedArea::initStimulatedArea(StimulatedAreaRecords::of(*m.lattice), m.lattice->springs(), m.global,
                                               m.description);
        std::vector<SpringML*> cracks;
        const auto addCrack = [&m](SpringML& s) {
            StimulatedArea::accumulateMicrocrackArea(StimulatedAreaRecords::of(*m.lattice), m.settings, s);
        };
        for (int i = 0; i < 20000; ++i) {
            const int k = (i * 7919) % 20000;
            if (k % 13 == 0 || k % 17 == 0) {
                SpringML& s = m.crack(1e-3);
                m.nodeAt(s.end1()).sizeFactor() = 0.5 + 1e-4 * (k % 997);
                cracks.push_back(&s);
            } else if (k % 5 == 0) {
                m.jointOn(m.spring()).aperture_ = 1e-3; // a joint that is no crack
            } else {
                m.spring();
            }
        }
        if (threads >= 0)
            StimulatedArea::initStimulatedArea(StimulatedAreaRecords::of(*m.lattice), m.lattice->springs(), m.global,
                                               m.description);
        else
            addExactly(*m.lattice, cracks, addCrack);
        for (SpringML* s : cracks)
            EXPECT_TRUE(s->hasFlag(StimulatedArea::brokenCounted));
        const std::vector<double> sums = {m.clusterSum(0), m.clusterSum(1), m.sum(0), m.sum(1)};
        // Counted once: accumulating again adds nothing.
        for (SpringML* s : cracks)
            StimulatedArea::accumulateMicrocrackArea(StimulatedAreaRecords::of(*m.lattice), m.settings, *s);
        EXPECT_EQ(sums[0], m.clusterSum(0));
        return sums;
    };
    const std::vector<double> inOrder = run(-1);
    EXPECT_GT(inOrder[0], 0.0);
    for (int threads : {0, 1, 7}) {
        SCOPED_TRACE(testing::Message() << threads << " pool threads");
        EXPECT_EQ(inOrder, run(threads));
    }
}

// The force workers add the sums on the first step and on every multiple
// of the history sampling interval, and hand the error on.
TEST(StimulatedArea, forceWorkersSumOnSampledStepsOnly) {
    struct Case {
        uint32_t step;
        bool sampled;
    } cases[] = {{0, true}, {1, true}, {2, false}, {499, false}, {500, true}, {1000, true}, {1001, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step);
        AreaModel m;
        SpringForceSettings fs;
        fs.spin = false;
        fs.stimulatedArea = m.settings;
        fs.stepCount = c.step;
        fs.historySamplingInterval = 500;
        fs.clusters = &m.lattice->wells().clusters;
        SpringWorkRecord r;
        r.spring = &m.crack(1e-3);
        r.normal = DVect3(1, 0, 0);
        SpringForceWorkers::applySpringForce(m.lattice->nodeArray(), m.lattice->statistics(), fs, r);
        EXPECT_EQ(c.sampled ? 0.25 * As : 0.0, m.sum(0));
        EXPECT_EQ(c.sampled ? 0.25 * As : 0.0, m.clusterSum(0));
    }
    AreaModel m;
    SpringForceSettings fs;
    fs.stimulatedArea = m.settings;
    SpringWorkRecord r;
    r.spring = &m.spring();
    r.spring->setBrokenState(1);
    EXPECT_THROW(SpringForceWorkers::applySpringForce(m.lattice->nodeArray(), m.lattice->statistics(), fs, r),
                 Exception);
}

// A pass's workers list the springs they meet in whatever order the chunks
// fell; the sums take them in spring-id order. A chain of slipped joints and
// cracks whose nodes have different sizes: the sums come out bit for bit the
// same however the springs are dealt out, and a node shared by two springs
// gets the volume of the first by id.
TEST(StimulatedArea, listedSpringsAddUpInSpringOrderWhateverWorkerMetThem) {
    struct Result {
        std::vector<double> sums;
        double volume = 0.0;
    };
    const auto run = [](uint32_t workers, uint32_t rotate) {
        AreaModel m;
        JointProp joint;
        joint.areaFactor_ = 0.37;
        std::vector<SpringML*> chain;
        for (int i = 0; i <= 40; ++i)
            m.node({0.2 * i, 0, 0}).sizeFactor() = 0.61 + 0.013 * ((i * i) % 7);
        for (int i = 0; i < 40; ++i) {
            SpringML& s = m.join(i, i + 1);
            FJoint& j = m.jointOn(s);
            j.aperture_ = 0.5e-4 * (1 + i % 4);
            j.cluster_ = m.cluster;
            if (i % 3 == 0) {
                s.setBrokenState(1);
            } else {
                s.setJointProp(&joint);
                s.setFlags(StimulatedArea::jointSlipped);
            }
            chain.push_back(&s);
        }
        StimulatedAreaLists lists(workers);
        for (size_t k = 0; k < chain.size(); ++k)
            lists[(k / 3 + rotate) % workers].push_back(chain[(k * 7 + rotate) % chain.size()]);
        lists[0].push_back(chain[5]); // met twice, counted once
        StimulatedArea::addInSpringOrder(StimulatedAreaRecords::of(*m.lattice), m.settings, lists);
        for (const auto& list : lists)
            EXPECT_TRUE(list.empty());
        Result r;
        for (int k = 0; k < 4; ++k)
            r.sums.push_back(m.sum(k));
        r.sums.push_back(m.clusterSum(0));
        r.sums.push_back(m.clusterSum(1));
        r.volume = m.lattice->statistics().stimulatedVolume;
        // A node's volume from the first slipped joint by id that has it.
        double expected = 0.0;
        std::vector<bool> counted(41, false);
        for (int i = 0; i < 40; ++i) {
            if (i % 3 == 0) continue;
            const double D = 0.2 * 0.5 * (m.nodeAt(i).sizeFactor() + m.nodeAt(i + 1).sizeFactor());
            for (int n : {i, i + 1})
                if (!counted[size_t(n)]) {
                    counted[size_t(n)] = true;
                    expected += 4.0 / 3.0 * pi * 0.125 * D * D * D;
                }
        }
        EXPECT_NEAR(expected, r.volume, 1e-15);
        for (SpringML* s : chain)
            s->setJointProp(nullptr);
        return r;
    };
    const Result one = run(1, 0);
    for (uint32_t workers : {2u, 3u, 8u})
        for (uint32_t rotate : {0u, 1u, 5u}) {
            SCOPED_TRACE(testing::Message() << workers << " workers, rotation " << rotate);
            const Result other = run(workers, rotate);
            EXPECT_EQ(one.sums, other.sums);
            EXPECT_EQ(one.volume, other.volume);
        }
}

// The listed springs of a sampled step, most of them joints and cracks an
// earlier sample counted, a few new cracks and slipped joints among them,
// dealt over the workers and some met twice: the sums, the marks and the
// volume come out as the plain walk of every listed spring in id order
// gives them (its terms added exactly), for each set of tracked sums.
TEST(StimulatedArea, springsCountedBeforeAddNothingToASampledStep) {
    enum Kind { countedJoint, newJoint, countedCrack, newCrack, looseCrack, slippedJoint };
    struct Case {
        const char* name;
        std::vector<Kind> springs;
        bool stimulated, microcrack;
    };
    const std::vector<Kind> mixed = {countedJoint, newCrack, countedJoint, countedCrack, slippedJoint, countedJoint,
                                     newJoint,     newCrack, looseCrack,   countedJoint, countedCrack, countedJoint};
    const Case cases[] = {
        {"nothing listed", {}, true, true},
        {"only counted springs", {countedJoint, countedCrack, countedJoint, countedCrack}, true, true},
        {"one new crack among counted joints", {countedJoint, countedJoint, newCrack, countedJoint}, true, true},
        {"several breaks and slips, both sums", mixed, true, true},
        {"several breaks and slips, microcrack area", mixed, false, true},
        {"several breaks and slips, stimulated area", mixed, true, false},
        {"several breaks and slips, no sums", mixed, false, false},
    };
    struct Result {
        std::vector<double> sums;
        std::vector<uint32_t> flags;
        double volume = 0.0;
        bool operator==(const Result& o) const { return sums == o.sums && flags == o.flags && volume == o.volume; }
    };
    JointProp joint;
    joint.areaFactor_ = 0.29;
    const auto run = [&joint](const Case& c, uint32_t workers, bool plainWalk) {
        AreaModel m;
        m.settings.trackStimulatedArea = c.stimulated;
        m.settings.trackMicrocrackArea = c.microcrack;
        std::vector<SpringML*> made;
        for (size_t i = 0; i < c.springs.size(); ++i) {
            const Kind kind = c.springs[i];
            SpringML& s = m.crack(0.5e-4 * double(1 + i % 3), kind != looseCrack);
            m.nodeAt(s.end1()).sizeFactor() = 0.7 + 0.03 * double(i);
            if (kind == countedJoint || kind == newJoint || kind == slippedJoint) {
                s.setBrokenState(0);
                s.setJointProp(&joint);
            }
            if (kind == slippedJoint) s.addFlags(StimulatedArea::jointSlipped);
            // An earlier sample's count.
            if (kind == countedJoint || kind == countedCrack) {
                s.getFluidElement()->aperture_ = 1e-3;
                m.accumulate(s);
            }
            made.push_back(&s);
        }
        StimulatedAreaLists lists(workers);
        for (size_t k = 0; k < made.size(); ++k)
            lists[(k * 5) % workers].push_back(made[(k * 7) % made.size()]);
        if (!made.empty()) lists[workers - 1].push_back(made[made.size() / 2]);
        if (plainWalk) {
            std::vector<SpringML*> all;
            for (const auto& list : lists)
                all.insert(all.end(), list.begin(), list.end());
            std::sort(all.begin(), all.end(), [](const SpringML* a, const SpringML* b) { return a->id_ < b->id_; });
            all.erase(std::unique(all.begin(), all.end()), all.end());
            addExactly(*m.lattice, all, [&m](SpringML& s) { m.accumulate(s); });
        } else {
            StimulatedArea::addInSpringOrder(StimulatedAreaRecords::of(*m.lattice), m.settings, lists);
            for (const auto& list : lists)
                EXPECT_TRUE(list.empty());
        }
        Result r;
        for (int layer = 0; layer < 2; ++layer) {
            for (int k = 0; k < 4; ++k)
                r.sums.push_back(m.sum(k, layer));
            r.sums.push_back(m.clusterSum(0, layer));
            r.sums.push_back(m.clusterSum(1, layer));
        }
        for (const SpringML* s : made)
            r.flags.push_back(s->flagWord());
        r.volume = m.lattice->statistics().stimulatedVolume;
        for (SpringML* s : made)
            s->setJointProp(nullptr);
        return r;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result plain = run(c, 1, true);
        for (uint32_t workers : {1u, 3u, 8u}) {
            SCOPED_TRACE(testing::Message() << workers << " workers");
            EXPECT_TRUE(plain == run(c, workers, false));
        }
    }
}
