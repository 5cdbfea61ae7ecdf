// The spring list keeps each spring's hot record at the spring's index,
// through every way the lattice edits its spring sequence, and the kind mask
// of a record follows every field it summarises.

#include "core/SpringList.h"
#include "core/FlatJoint.h"
#include "core/ISpringModel.h"
#include "core/JointProp.h"
#include "core/SpringML.h"
#include "mechanics/IntactPlainSprings.h"

#include "gorsk/Exception.h"

#include "PoolScope.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using morvellattice::FlatJoint;
using morvellattice::IntactPlainSprings;
using morvellattice::JointProp;
using morvellattice::Spring;
using morvellattice::SpringList;
using morvellattice::SpringML;
using morvellattice::SpringStore;

namespace {

// The variability factors of tag k: none drawn (k % 3 == 0), all the drawn
// default 1, or varied with one still undrawn.
std::array<double, 4> tagFactors(int k) {
    if (k % 3 == 0) return {0.0, 0.0, 0.0, 0.0};
    if (k % 3 == 1) return {1.0, 1.0, 1.0, 1.0};
    return {1.0 + 0.01 * k, 1.0, 0.0, 0.9};
}

std::array<double, 4> factorsOf(const SpringML& s) {
    return {s.youngsModulusFactor(), s.tensileStrengthFactor(), s.ucsFactor(), s.toughnessFactor()};
}

// A spring whose hot fields all carry its tag k.
SpringML* taggedSpring(int k) {
    SpringML* s = new SpringML;
    s->setEnd1(k);
    s->setEnd2(100 + k);
    s->setFlags(uint32_t(k) << 12);
    s->setBrokenState(uint8_t(k % 2));
    s->normalForceRef() = DVect3(k, -k, 2 * k);
    s->matrixPressureRef() = 1e6 * k;
    s->lowConnectivityFlag() = uint8_t(k % 2);
    if (k % 2) { // fluid and thermal values on every other spring only
        s->setAperture(1e-4 * k);
        s->setTemperature(20.0 + k);
    }
    const std::array<double, 4> f = tagFactors(k);
    if (k % 3) s->setVariabilityFactors(f[0], f[1], f[2], f[3]);
    return s;
}

void expectTagsAtIndices(SpringList& a, const std::vector<int>& tags) {
    ASSERT_EQ(a.size(), tags.size());
    a.bind();
    const SpringStore& st = a.store();
    ASSERT_EQ(st.size(), int64_t(tags.size()));
    for (size_t i = 0; i < tags.size(); ++i) {
        SCOPED_TRACE("index " + std::to_string(i));
        const SpringML& s = *a[i];
        const int k = tags[i];
        EXPECT_TRUE(a.holdsRecord(int64_t(i)));
        EXPECT_EQ(s.end1(), k);
        EXPECT_EQ(s.end2(), 100 + k);
        EXPECT_EQ(s.flagWord(), uint32_t(k) << 12);
        EXPECT_EQ(s.brokenState(), uint8_t(k % 2));
        EXPECT_EQ(s.normalForceRef(), DVect3(k, -k, 2 * k));
        EXPECT_EQ(s.matrixPressureRef(), 1e6 * k);
        EXPECT_EQ(s.lowConnectivityFlag(), uint8_t(k % 2));
        EXPECT_EQ(s.apertureValue(), k % 2 ? 1e-4 * k : 0.0);
        EXPECT_EQ(s.temperatureValue(), k % 2 ? 20.0 + k : 0.0);
        EXPECT_EQ(factorsOf(s), tagFactors(k));
        EXPECT_EQ(st.link[i].end2, 100 + k);
        EXPECT_EQ(st.link[i].kind, s.kindMask());
        EXPECT_EQ(st.load[i].force, s.normalForceRef());
        EXPECT_EQ(st.pressure[i], s.matrixPressureRef());
    }
}

struct Owned {
    SpringList list;
    std::vector<std::unique_ptr<SpringML>> springs;
    SpringML* add(int k) {
        springs.emplace_back(taggedSpring(k));
        return springs.back().get();
    }
    // Appends count plain springs to the list and binds it.
    void bindPlain(int count) {
        for (int k = 0; k < count; ++k) {
            springs.emplace_back(new SpringML);
            list.push_back(springs.back().get());
        }
        list.bind();
    }
};

} // namespace

TEST(SpringListStore, recordsFollowEveryEditOfTheSequence) {
    struct Edit {
        const char* name;
        std::function<void(Owned&)> apply;
        std::vector<int> tags; // expected spring tags by index afterwards
    };
    const std::vector<Edit> edits = {
        {"appended one by one", [](Owned&) {}, {0, 1, 2, 3}},
        {"assigned",
         [](Owned& o) {
             o.list.assign({o.springs[3].get(), o.springs[1].get()});
         },
         {3, 1}},
        {"erased from the middle", [](Owned& o) { o.list.erase(o.list.begin() + 1); }, {0, 2, 3}},
        {"reversed in place, then reported",
         [](Owned& o) {
             std::reverse(o.list.begin(), o.list.end());
             o.list.orderChanged();
         },
         {3, 2, 1, 0}},
        {"bound, chunks reset with every spring in place",
         [](Owned& o) {
             o.list.bind();
             o.list.resetChunks();
         },
         {0, 1, 2, 3}},
        {"swapped in place, chunks reset",
         [](Owned& o) {
             std::swap(o.list[0], o.list[2]);
             o.list.resetChunks();
         },
         {2, 1, 0, 3}},
        {"copied, cleared and refilled with survivors",
         [](Owned& o) {
             SpringList old = o.list;
             o.list.clear();
             for (SpringML* s : old)
                 if (s->end1() != 1) o.list.push_back(s);
         },
         {0, 2, 3}},
        {"kept in order, with two springs leaving and a null entry dropped, then springs appended",
         [](Owned& o) {
             o.list.bind();
             o.list.insert(o.list.begin(), nullptr);
             o.list.keepInOrder({1, 1, 0, 1, 0});
             // A spring that left keeps its fields in a store of its own.
             const SpringML& left = *o.springs[1];
             EXPECT_EQ(left.end2(), 101);
             EXPECT_EQ(left.normalForceRef(), DVect3(1, -1, 2));
             EXPECT_EQ(left.apertureValue(), 1e-4);
             EXPECT_EQ(left.temperatureValue(), 21.0);
             // Appended springs start without the values of the records
             // that stood at their indices before (spring 1's at index 2).
             o.list.push_back(o.add(4));
             o.list.push_back(o.add(6));
         },
         {0, 2, 4, 6}},
        {"kept in order, each leaving spring ended while it still holds its record",
         [](Owned& o) {
             o.list.bind();
             std::vector<int> ended;
             o.list.keepInOrder({0, 1, 0, 1}, [&o, &ended](SpringML* s) {
                 const int k = s->end1();
                 EXPECT_EQ(s->end2(), 100 + k);
                 EXPECT_EQ(s->normalForceRef(), DVect3(k, -k, 2 * k));
                 EXPECT_EQ(s->temperatureValue(), k % 2 ? 20.0 + k : 0.0);
                 ended.push_back(k);
                 for (auto& owned : o.springs)
                     if (owned.get() == s) owned.reset();
             });
             EXPECT_EQ(ended, (std::vector<int>{0, 2}));
         },
         {1, 3}},
        {"keep flags not one per spring refused, nothing changed",
         [](Owned& o) {
             o.list.bind();
             EXPECT_THROW(o.list.keepInOrder({1, 0, 1}), Exception);
             EXPECT_THROW(o.list.keepInOrder({1, 0, 1, 1, 0}, [](SpringML*) { ADD_FAILURE(); }), Exception);
         },
         {0, 1, 2, 3}},
        {"bound, then a spring appended",
         [](Owned& o) {
             o.list.bind();
             o.list.push_back(o.add(4));
         },
         {0, 1, 2, 3, 4}},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        Owned o;
        for (int k = 0; k < 4; ++k)
            o.list.push_back(o.add(k));
        e.apply(o);
        expectTagsAtIndices(o.list, e.tags);
    }
}

TEST(SpringListStore, valueTableIsMadeByTheFirstValueOtherThanZero) {
    Owned o;
    o.bindPlain(4000);
    for (SpringML* s : o.list)
        s->setRelativeMatrixPressure(0.0);
    EXPECT_FALSE(o.list.store().hasValueTable());
    // Workers write their own springs at once; the first write makes the table.
    std::vector<std::thread> workers;
    for (int w = 0; w < 8; ++w)
        workers.emplace_back([&o, w] {
            for (size_t i = size_t(w); i < o.list.size(); i += 8)
                o.list[i]->setRelativeMatrixPressure(double(i + 1));
        });
    for (std::thread& t : workers)
        t.join();
    EXPECT_TRUE(o.list.store().hasValueTable());
    for (size_t i = 0; i < o.list.size(); ++i)
        ASSERT_EQ(o.list[i]->relativeMatrixPressureValue(), double(i + 1)) << "spring " << i;
    // Appends beyond the table's reach start at zero.
    for (int k = 0; k < 5000; ++k)
        o.list.push_back(o.add(0));
    o.list.bind();
    EXPECT_EQ(o.list.back()->relativeMatrixPressureValue(), 0.0);
    EXPECT_EQ(o.list[3999]->relativeMatrixPressureValue(), 4000.0);
    // Each value has its own column: the pressures made none for the others.
    EXPECT_FALSE(o.list.store().hasValueColumn(SpringStore::Aperture));
    EXPECT_FALSE(o.list.store().hasValueColumn(SpringStore::Temperature));
    // A column made later, at the grown capacity, grows with the others.
    o.list.back()->setAperture(1e-4);
    EXPECT_TRUE(o.list.store().hasValueColumn(SpringStore::Aperture));
    EXPECT_FALSE(o.list.store().hasValueColumn(SpringStore::ThermalValue));
    for (int k = 0; k < 20000; ++k)
        o.list.push_back(o.add(0));
    o.list.bind();
    EXPECT_EQ(o.list[8999]->apertureValue(), 1e-4);
    EXPECT_EQ(o.list[8999]->relativeMatrixPressureValue(), 0.0);
    EXPECT_EQ(o.list[3999]->relativeMatrixPressureValue(), 4000.0);
    EXPECT_EQ(o.list[3999]->apertureValue(), 0.0);
    EXPECT_EQ(o.list.back()->apertureValue(), 0.0);
    EXPECT_EQ(o.list.back()->relativeMatrixPressureValue(), 0.0);
}

// A factor column is made by the first factor that differs from its
// record's default (0 while one of the four is 0, else 1), for that factor
// alone; every factor reads back bit for bit, and the others read their
// default whether or not a column stands.
TEST(SpringListStore, factorColumnsAreMadeForFactorsBesideTheirDefault) {
    struct Case {
        const char* name;
        std::array<double, 4> factors;
        std::array<bool, 4> columns;
    };
    const std::vector<Case> cases = {
        {"not drawn", {0.0, 0.0, 0.0, 0.0}, {false, false, false, false}},
        {"drawn, all 1", {1.0, 1.0, 1.0, 1.0}, {false, false, false, false}},
        {"one varied", {1.0, 1.2, 1.0, 1.0}, {false, true, false, false}},
        {"one still 0", {1.0, 1.0, 0.0, 1.0}, {true, true, false, true}},
        {"negative zero", {-0.0, 1.0, 1.0, 1.0}, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owned o;
        for (int k = 0; k < 1000; ++k) {
            o.springs.emplace_back(new SpringML);
            o.springs.back()->setVariabilityFactors(1.0, 1.0, 1.0, 1.0);
            o.list.push_back(o.springs.back().get());
        }
        o.list.bind();
        SpringML& s = *o.list[500];
        s.setVariabilityFactors(c.factors[0], c.factors[1], c.factors[2], c.factors[3]);
        for (int f = 0; f < 4; ++f)
            EXPECT_EQ(o.list.store().hasFactorColumn(SpringStore::Factor(f)), c.columns[size_t(f)]) << f;
        const bool undrawn = std::count(c.factors.begin(), c.factors.end(), 0.0) > 0;
        EXPECT_EQ((s.kindMask() & SpringStore::FactorsUndrawn) != 0, undrawn);
        const std::array<double, 4> read = factorsOf(s);
        EXPECT_EQ(std::memcmp(read.data(), c.factors.data(), sizeof read), 0);
        EXPECT_EQ(factorsOf(*o.list[499]), (std::array<double, 4>{1.0, 1.0, 1.0, 1.0}));
        // One factor set alone keeps the other three.
        s.setToughnessFactor(0.75);
        EXPECT_EQ(s.toughnessFactor(), 0.75);
        EXPECT_EQ(s.youngsModulusFactor(), c.factors[0]);
        EXPECT_EQ(s.ucsFactor(), c.factors[2]);
        // Springs appended start undrawn, beside a column or not.
        o.list.push_back(o.add(0));
        o.list.bind();
        EXPECT_EQ(factorsOf(*o.list.back()), (std::array<double, 4>{0.0, 0.0, 0.0, 0.0}));
        EXPECT_EQ(factorsOf(*o.list[499]), (std::array<double, 4>{1.0, 1.0, 1.0, 1.0}));
    }
}

// Workers draw the factors of their own springs at once, the first varied
// factor making its column; none is lost, and the columns grow with the
// list.
TEST(SpringListStore, workersDrawingFactorsAtOnceLoseNone) {
    Owned o;
    o.bindPlain(4000);
    const auto drawn = [](size_t i) {
        const double d = i % 2 ? 1.0 + 1e-6 * double(i) : 1.0;
        return std::array<double, 4>{d, 1.0, i % 3 ? 1.0 : 0.5, 1.0};
    };
    std::vector<std::thread> workers;
    for (int w = 0; w < 8; ++w)
        workers.emplace_back([&o, &drawn, w] {
            for (size_t i = size_t(w); i < o.list.size(); i += 8) {
                const std::array<double, 4> f = drawn(i);
                o.list[i]->setVariabilityFactors(f[0], f[1], f[2], f[3]);
            }
        });
    for (std::thread& t : workers)
        t.join();
    EXPECT_TRUE(o.list.store().hasFactorColumn(SpringStore::YoungsModulusFactor));
    EXPECT_FALSE(o.list.store().hasFactorColumn(SpringStore::TensileStrengthFactor));
    EXPECT_TRUE(o.list.store().hasFactorColumn(SpringStore::UcsFactor));
    for (int k = 0; k < 20000; ++k)
        o.list.push_back(o.add(0));
    o.list.bind();
    for (size_t i = 0; i < 4000; ++i)
        ASSERT_EQ(factorsOf(*o.list[i]), drawn(i)) << "spring " << i;
    EXPECT_EQ(factorsOf(*o.list.back()), (std::array<double, 4>{0.0, 0.0, 0.0, 0.0}));
}

TEST(SpringListStore, springsAndListsGoInEitherOrder) {
    std::vector<std::unique_ptr<SpringML>> springs;
    {
        SpringList a;
        for (int k = 0; k < 3; ++k) {
            springs.emplace_back(taggedSpring(k));
            a.push_back(springs.back().get());
        }
        a.bind();
        a.store().load[2].force = DVect3(9, 9, 9);
    }
    EXPECT_EQ(springs[2]->normalForceRef(), DVect3(9, 9, 9));
    EXPECT_EQ(springs[1]->end2(), 101);
    SpringList b;
    for (int k = 0; k < 3; ++k)
        b.push_back(taggedSpring(k));
    for (SpringML* s : b)
        delete s;
    b.clear();
    b.push_back(springs[0].get());
    expectTagsAtIndices(b, {0});
}

TEST(SpringListStore, kindMaskFollowsTheFieldsItSummarises) {
    JointProp joint;
    FlatJoint* flat = new FlatJoint;
    int model = 0;
    struct Case {
        const char* name;
        uint8_t bit;
        std::function<void(SpringML&)> set, reset;
    };
    const std::vector<Case> cases = {
        {"skipped", SpringStore::OtherFlags, [](SpringML& s) { s.addFlags(Spring::SKIP_MECH); },
         [](SpringML& s) { s.clearFlags(Spring::SKIP_MECH); }},
        {"inactive", SpringStore::OtherFlags, [](SpringML& s) { s.setFlags(Spring::INACTIVE | Spring::CORE); },
         [](SpringML& s) { s.setFlags(Spring::CORE); }},
        {"pressure-only", SpringStore::OtherFlags, [](SpringML& s) { s.addFlags(Spring::CORE_EDGE); },
         [](SpringML& s) { s.clearFlags(Spring::CORE_EDGE); }},
        {"broken", SpringStore::Broken, [](SpringML& s) { s.setBrokenState(2); },
         [](SpringML& s) { s.setBrokenState(0); }},
        {"facet", SpringStore::Facet, [](SpringML& s) { s.setArea(0.25); }, [](SpringML& s) { s.setArea(0.0); }},
        {"plug-in model", SpringStore::Model,
         [&model](SpringML& s) { s.setSpringModel(reinterpret_cast<morvellattice::ISpringModel*>(&model)); },
         [](SpringML& s) { s.setSpringModel(nullptr); }},
        {"jointed", SpringStore::Joint, [&joint](SpringML& s) { s.setJointProp(&joint); },
         [](SpringML& s) { s.setJointProp(nullptr); }},
        {"flat joint", SpringStore::FlatJoint, [flat](SpringML& s) { s.setFlatJoint(flat); },
         [](SpringML& s) { s.setFlatJoint(nullptr); }},
        {"stored normal", SpringStore::StoredNormal, [](SpringML& s) { s.setNormalDirection(DVect3(0, 0, 1)); },
         [](SpringML& s) { s.setNormalDirection(DVect3()); }},
        {"a factor back at 0", SpringStore::FactorsUndrawn, [](SpringML& s) { s.setUcsFactor(0.0); },
         [](SpringML& s) { s.setUcsFactor(0.9); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpringList list;
        SpringML* s = new SpringML;
        EXPECT_EQ(s->kindMask(), SpringStore::newKind);
        EXPECT_TRUE(IntactPlainSprings::kindAgrees(*s));
        s->setVariabilityFactors(1.1, 0.9, 1.0, 1.2);
        list.push_back(s);
        EXPECT_EQ(s->kindMask(), 0);
        c.set(*s);
        EXPECT_EQ(s->kindMask(), c.bit);
        EXPECT_FALSE(IntactPlainSprings::isIntactPlain(*s) && c.bit != SpringStore::FactorsUndrawn);
        EXPECT_TRUE(IntactPlainSprings::kindAgrees(*s));
        list.erase(list.begin());
        list.bind(); // the record moves with the spring
        c.reset(*s);
        EXPECT_EQ(s->kindMask(), 0);
        EXPECT_TRUE(IntactPlainSprings::isIntactPlain(*s));
        EXPECT_TRUE(IntactPlainSprings::kindAgrees(*s));
        s->setFlatJoint(nullptr);
        delete s;
    }
    delete flat;
}

// A plan made from a list's ends and kinds stays valid while its store's
// serial and edits stay: every writer of an end, of a kind bit that changes
// the law or of the sequence changes one of them; a break, drawn factors,
// forces and flags outside the kind mask do not. The kind edits rise with
// the edits and with a break too, and the store's log names a break's record.
TEST(SpringListStore, storeEditsFollowEveryWriterOfEndsKindsAndSequence) {
    struct Case {
        const char* name;
        bool edits;
        bool kindEdits;
        std::function<void(SpringList&)> edit;
    };
    const std::vector<Case> cases = {
        {"end 1", true, true, [](SpringList& l) { l[1]->setEnd1(7); }},
        {"end 2", true, true, [](SpringList& l) { l[1]->setEnd2(7); }},
        {"skipped", true, true, [](SpringList& l) { l[2]->addFlags(Spring::SKIP_MECH); }},
        {"facet", true, true, [](SpringList& l) { l[2]->setArea(0.25); }},
        {"healed", true, true, [](SpringList& l) { l[3]->setBrokenState(0); }},
        {"appended", true, true, [](SpringList& l) { l.push_back(taggedSpring(9)); }},
        {"kept in order", true, true,
         [](SpringList& l) {
             l.keepInOrder({1, 0, 1, 1});
         }},
        {"reordered", true, true,
         [](SpringList& l) {
             std::swap(l[0], l[1]);
             l.orderChanged();
         }},
        {"nulled", true, true,
         [](SpringList& l) {
             l[2] = nullptr;
             l.orderChanged();
         }},
        {"cleared", true, true, [](SpringList& l) { l.clear(); }},
        {"broken", false, true, [](SpringList& l) { l[0]->setBrokenState(2); }},
        {"factors drawn", false, false, [](SpringList& l) { l[0]->setVariabilityFactors(1.1, 0.9, 1.0, 1.2); }},
        {"force", false, false, [](SpringList& l) { l[0]->normalForceRef() = DVect3(1, 2, 3); }},
        {"unbreakable", false, false, [](SpringList& l) { l[0]->addFlags(Spring::UNBREAKABLE); }},
        {"order reported unchanged", false, false, [](SpringList& l) { l.orderChanged(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpringList list;
        std::vector<SpringML*> springs;
        for (int k = 0; k < 4; ++k) {
            springs.push_back(taggedSpring(k));
            list.push_back(springs.back());
        }
        list.bind();
        const uint64_t serial = list.store().serial(), edits = list.store().edits();
        const uint64_t kindEdits = list.store().kindEdits();
        const uint64_t breaks = list.store().breaks();
        EXPECT_EQ(list.store().edits(), edits);
        EXPECT_EQ(list.store().kindEdits(), kindEdits);
        c.edit(list);
        list.bind();
        const bool sameStore = list.store().serial() == serial;
        EXPECT_EQ(!sameStore || list.store().edits() != edits, c.edits);
        EXPECT_EQ(!sameStore || list.store().kindEdits() != kindEdits, c.kindEdits);
        if (sameStore) {
            // Of these, only the break is one (a kind edit without an edit).
            std::vector<int64_t> broken;
            EXPECT_TRUE(list.store().brokenSince(breaks, broken));
            EXPECT_EQ(broken, c.kindEdits && !c.edits ? std::vector<int64_t>{0} : std::vector<int64_t>{});
        }
        for (SpringML* s : list)
            if (std::find(springs.begin(), springs.end(), s) == springs.end()) springs.push_back(s);
        list.clear();
        for (SpringML* s : springs)
            delete s;
    }
}

// The breaks' log names the broken records in the order they broke, each
// once, while it holds them all; a list that counted breaks further back
// than the log reaches is told to look again.
TEST(SpringListStore, theBreaksLogNamesBrokenRecordsWhileItHoldsThem) {
    constexpr int count = int(SpringStore::breakLogSize) + 8;
    SpringList list;
    for (int k = 0; k < count; ++k) {
        SpringML* s = new SpringML;
        s->setEnd1(k);
        s->setEnd2(k + 1);
        list.push_back(s);
    }
    list.bind();
    SpringStore& store = list.store();
    const uint64_t start = store.breaks();
    list[5]->setBrokenState(1);
    list[2]->setBrokenState(2);
    list[5]->setBrokenState(3); // broken already: no new break
    std::vector<int64_t> broken;
    EXPECT_TRUE(store.brokenSince(start, broken));
    EXPECT_EQ(broken, (std::vector<int64_t>{5, 2}));
    broken.clear();
    EXPECT_TRUE(store.brokenSince(store.breaks(), broken));
    EXPECT_TRUE(broken.empty());
    EXPECT_FALSE(store.brokenSince(store.breaks() + 1, broken));
    for (int k = 0; k < count; ++k)
        if (k != 5 && k != 2) list[k]->setBrokenState(1);
    EXPECT_EQ(store.breaks(), start + uint64_t(count));
    EXPECT_FALSE(store.brokenSince(start, broken));
    EXPECT_TRUE(broken.empty());
    EXPECT_TRUE(store.brokenSince(store.breaks() - SpringStore::breakLogSize, broken));
    ASSERT_EQ(broken.size(), SpringStore::breakLogSize);
    EXPECT_EQ(broken.back(), count - 1);
    const std::vector<SpringML*> springs(list.begin(), list.end());
    list.clear();
    for (SpringML* s : springs)
        delete s;
}

TEST(SpringListStore, aRestoredEndBeyond32BitsIsRefused) {
    SpringML source;
    const QByteArray block = source.packBaseState(int64_t(1) << 33, 5);
    QDataStream in(block);
    SpringML target;
    QByteArray buffer;
    EXPECT_THROW(target.unpackBaseState(in, buffer), Exception);
}

// The force pass takes a block whose kind masks are all 0 as one of springs
// without reading its entries: no edit may leave a null entry on a record
// of mask 0 (a spring's, factors drawn), however the entry came to be null.
TEST(SpringListStore, aNullEntryNeverHoldsTheRecordOfAPlainSpring) {
    struct Edit {
        const char* name;
        std::function<void(SpringList&)> apply;
    };
    const std::vector<Edit> edits = {
        {"null appended to a bound list", [](SpringList& l) { l.push_back(nullptr); }},
        {"null inserted in the middle", [](SpringList& l) { l.insert(l.begin() + 1, nullptr); }},
        {"nulled in place, order reported",
         [](SpringList& l) {
             l[1] = nullptr;
             l.orderChanged();
         }},
        {"nulled in place, elements reported",
         [](SpringList& l) {
             l[2] = nullptr;
             l.elementsChanged();
         }},
        {"nulled in place, chunks reset",
         [](SpringList& l) {
             l[0] = nullptr;
             l.resetChunks();
         }},
        {"swapped with a null appended",
         [](SpringList& l) {
             l.push_back(nullptr);
             std::swap(l[1], l[4]);
             l.orderChanged();
         }},
        {"entries made for springs, some left null",
         [](SpringList& l) {
             const size_t first = l.appendForMade(3);
             l.endMade(first, 3);
         }},
        {"copied with a null entry",
         [](SpringList& l) {
             l[3] = nullptr;
             l.orderChanged();
             SpringList copy = l;
             l = std::move(copy);
         }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        SpringList list;
        std::vector<std::unique_ptr<SpringML>> springs;
        for (int k = 0; k < 4; ++k) {
            springs.emplace_back(new SpringML);
            springs.back()->setEnd1(k);
            springs.back()->setEnd2(k + 1);
            springs.back()->setVariabilityFactors(1.0, 1.0, 1.0, 1.0);
            list.push_back(springs.back().get());
        }
        list.bind();
        for (int64_t k = 0; k < 4; ++k)
            ASSERT_EQ(list.store().link[size_t(k)].kind, 0) << "spring " << k << " is not plain";
        e.apply(list);
        list.bind();
        size_t nulls = 0;
        for (size_t k = 0; k < list.size(); ++k) {
            if (list[k]) continue;
            ++nulls;
            EXPECT_NE(list.store().link[k].kind, 0) << "null entry " << k;
        }
        EXPECT_GT(nulls, 0u);
        list.clear();
    }
}

namespace {

// A spring model that counts the states it is handed back.
class CountingModel : public morvellattice::ISpringModel {
public:
    const char* name() const override { return "counting"; }
    void* createSpringState() override { return new char[8]; }
    int32_t springStateSize() const override { return 8; }
    void releaseSpringState(void* state) override {
        delete[] static_cast<char*>(state);
        ++released;
    }
    int released = 0;
};

// A main-lattice spring of a kind of its own, larger than SpringML.
struct MarkedSpring : SpringML {
    explicit MarkedSpring(int* ended) : ended(ended) {}
    ~MarkedSpring() override { ++*ended; }
    int* ended;
    double more[4] = {};
};

} // namespace

// The bulk delete on the pool, in two ranges and blocks of thousands of
// springs, leaves the springs' pool as deleting them in index order does:
// the springs made next take the memory of the deleted ones, the last
// deleted first. Null entries stay null; a spring holding its record in
// another store (written through the index) and springs with side records
// go alike, and the emptied list gives its store up.
TEST(SpringListDelete, leavesTheSpringsPoolAsDeletesInIndexOrder) {
    pooltest::PoolScope scope;
    pooltest::PoolScope::use(3);
    constexpr size_t n = 12000;
    auto reuse = [&](bool bulk) {
        SpringList list;
        for (size_t k = 0; k < n; ++k) {
            SpringML* s = k % 1000 == 7 ? nullptr : taggedSpring(int(k % 50));
            if (s && k % 3 == 0) s->setHydraulicStart(1.0 + double(k));
            list.push_back(s);
        }
        delete list[100];
        list[100] = taggedSpring(3);
        std::vector<void*> springs;
        for (SpringML* s : list)
            if (s) springs.push_back(s);
        const size_t live = Spring::pool().liveCount();
        if (bulk) {
            list.deleteSprings(0, 5000);
            list.deleteSprings(5000, n);
        } else {
            for (SpringML*& s : list) {
                delete s;
                s = nullptr;
            }
        }
        EXPECT_EQ(list.size(), n);
        EXPECT_EQ(std::count(list.begin(), list.end(), nullptr), std::ptrdiff_t(n));
        EXPECT_EQ(Spring::pool().liveCount(), live - springs.size());
        std::vector<void*> again(springs.size());
        Spring::pool().allocMany(sizeof(SpringML), again.size(), again.data());
        std::vector<std::ptrdiff_t> taken;
        for (void* p : again) {
            const auto at = std::find(springs.begin(), springs.end(), p);
            taken.push_back(at == springs.end() ? -1 : at - springs.begin());
        }
        for (void* p : again)
            Spring::pool().free(p, sizeof(SpringML));
        list.clearDropping();
        EXPECT_TRUE(list.empty());
        list.push_back(taggedSpring(4));
        expectTagsAtIndices(list, {4});
        delete list[0];
        return taken;
    };
    const std::vector<std::ptrdiff_t> serial = reuse(false);
    std::vector<std::ptrdiff_t> lastFirst(serial.size());
    for (size_t i = 0; i < lastFirst.size(); ++i)
        lastFirst[i] = std::ptrdiff_t(lastFirst.size() - 1 - i);
    EXPECT_EQ(lastFirst, serial);
    EXPECT_EQ(serial, reuse(true));
}

// A spring of a derived kind or of a spring model among them makes the
// springs go one by one: the derived destructor runs, the model gets every
// state back.
TEST(SpringListDelete, derivedSpringsAndModelStatesGoOneByOne) {
    pooltest::PoolScope scope;
    pooltest::PoolScope::use(3);
    CountingModel model;
    const struct {
        const char* name;
        bool derived, modelled;
    } cases[] = {{"plain", false, false}, {"derived", true, false}, {"modelled", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int ended = 0;
        model.released = 0;
        SpringList list;
        for (int k = 0; k < 9000; ++k) {
            SpringML* s = c.derived && k == 8000 ? new MarkedSpring(&ended) : new SpringML;
            if (c.modelled && k % 2 == 0) {
                s->setSpringModel(&model);
                s->setModelState(model.createSpringState());
            }
            list.push_back(s);
        }
        const size_t live = Spring::pool().liveCount();
        list.deleteSprings(0, list.size());
        EXPECT_EQ(ended, c.derived ? 1 : 0);
        EXPECT_EQ(model.released, c.modelled ? 4500 : 0);
        EXPECT_EQ(Spring::pool().liveCount(), live - 9000);
        EXPECT_EQ(std::count(list.begin(), list.end(), nullptr), 9000);
        list.clearDropping();
    }
}

// The pages of a store go back only while the caller holds its one
// reference: a store another holder keeps reads as it was.
TEST(SpringListDelete, aSharedStoreKeepsItsPages) {
    SpringStore* store = SpringStore::create();
    const int64_t first = store->appendNew(100000);
    for (int64_t i = first; i < store->size(); ++i)
        store->link[size_t(i)].end2 = int32_t(i);
    store->retain();
    store->releasePagesBeforeDrop();
    for (int64_t i = first; i < store->size(); i += 997)
        ASSERT_EQ(store->link[size_t(i)].end2, int32_t(i));
    store->release();
    store->releasePagesBeforeDrop();
    EXPECT_EQ(store->link[50000].end2, 0) << "the pages were given back";
    store->release();
}
