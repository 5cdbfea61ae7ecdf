// The node gather's sums in each kind of accumulator against the same terms
// added one by one: fixed point and plain sums must be the same bits (the
// lanes round in registers as nearbyint does and fall back to the saturating
// units where they cannot), a compensated sum keeps what a plain one loses.
// The compensated addition in lanes and the sums the law of motion takes
// from a due gather are those of the accumulator and of the settled record;
// a record dropped for an overwrite keeps what is written over it.

#include "core/NodeGather.h"
#include "AccumulatorScope.h"
#include "core/NodeStore.h"

#include "worrin/Accumulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace morvellattice;

namespace {

using Kind = morvel::Accumulator::Kind;

// One node (node 0) at end 2 or end 1 of each of its springs; node 1 holds
// no spring.
struct OneNode {
    std::vector<SpringSlot> slots;
    std::vector<DVect3> forces;
    std::vector<uint8_t> second;
    std::vector<DVect3> secondMoments;
    std::vector<uint32_t> entries;
    uint32_t offsets[3] = {0, 0, 0};

    void add(const DVect3& f, const DVect3& m, bool end2, const DVect3* m2 = nullptr) {
        const uint32_t k = uint32_t(slots.size());
        slots.push_back(SpringSlot{f, m});
        forces.push_back(f);
        second.push_back(m2 ? 1 : 0);
        secondMoments.push_back(m2 ? *m2 : DVect3());
        entries.push_back(2 * k + (end2 ? 1 : 0));
        offsets[1] = offsets[2] = uint32_t(entries.size());
    }
    GatherSlots terms(bool spin) const {
        GatherSlots g;
        g.offsets = offsets;
        g.entries = entries.data();
        if (spin) {
            g.springSlots = slots.data();
            g.second = second.data();
            g.secondMoments = secondMoments.data();
        } else {
            g.forces = forces.data();
        }
        g.nodeCount = 2;
        return g;
    }
    // The force and moment terms of the node, in incidence order.
    void termsOneByOne(morvel::Accumulator* force, morvel::Accumulator* moment) const {
        for (const uint32_t e : entries) {
            const size_t k = e >> 1;
            const bool end2 = (e & 1) != 0;
            const DVect3 f = end2 ? slots[k].force : -slots[k].force;
            const DVect3& m = end2 && second[k] ? secondMoments[k] : slots[k].moment;
            for (int a = 0; a < 3; ++a) {
                force[a] += f[a];
                moment[a] += m[a];
            }
        }
    }
};

void setKind(morvel::Accumulator* acc, Kind kind, double limit) {
    for (int a = 0; a < 3; ++a) {
        if (kind == Kind::plain)
            acc[a].setPlain();
        else
            acc[a].setLimit(kind == Kind::fixedPoint ? limit : 0.0);
    }
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Case {
    const char* name;
    double limit; // the fixed-point sums' limit (N and N m)
    std::function<void(OneNode&)> build;
};

} // namespace

TEST(NodeGather, fixedPointAndPlainSumsAreThoseOfTheTermsOneByOne) {
    const double inf = std::numeric_limits<double>::infinity();
    const double units = 4611686018427387904.0; // 2^62 per limit
    const Case cases[] = {
        {"mixed signs and magnitudes", 1e7,
         [](OneNode& n) {
             n.add({1.25, -3e4, 7e-9}, {2.0, -1e-3, 5e5}, true);
             n.add({-0.5, 2e4, 1e-3}, {4e3, 3.0, -2.5}, false);
             n.add({1e6, 1e-12, -8e5}, {-1e5, 1e2, 7.0}, true);
         }},
        {"terms half a unit apart round to even", 1.0,
         [units](OneNode& n) {
             for (int j = 0; j < 6; ++j) {
                 const double half = (j + 0.5) / units;
                 n.add({half, -half, 3 * half}, {-half, half, 5 * half}, j % 2 == 0);
             }
         }},
        {"terms beyond the lanes' bound", 1e-6,
         [](OneNode& n) {
             n.add({3e-7, 1e-9, 0.0}, {0.0, 2e-7, 1e-8}, true);
             n.add({1e-9, -2e-7, 5e-7}, {1e-7, 0.0, -4e-7}, true);
         }},
        {"sums that saturate", 1e-9,
         [](OneNode& n) {
             n.add({1.0, -1.0, 2e-10}, {1.0, 0.5, -3.0}, true);
             n.add({2.0, -5.0, 1e-10}, {0.25, 8.0, -1.0}, true);
         }},
        {"an infinite and a NaN term", 1e7,
         [inf](OneNode& n) {
             n.add({inf, 1.0, std::nan("")}, {-inf, 2.0, 3.0}, true);
             n.add({1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}, false);
         }},
        {"second moments on end 2", 1e5,
         [](OneNode& n) {
             const DVect3 m2(9.0, -8.0, 7.5);
             n.add({1.0, 2.0, 3.0}, {0.1, 0.2, 0.3}, true, &m2);
             n.add({-4.0, 5.0, 6.0}, {0.4, -0.5, 0.6}, false, &m2);
         }},
        {"more terms than the lanes add", 1e12,
         [](OneNode& n) {
             for (int j = 0; j < 5000; ++j)
                 n.add({1.0 + j, -7.0, 3.5}, {2.0, -j * 1e-3, 0.125}, j % 3 != 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneNode node;
        c.build(node);
        for (const Kind kind : {Kind::plain, Kind::fixedPoint}) {
            SCOPED_TRACE(kind == Kind::plain ? "plain" : "fixed point");
            morvel::Accumulator expectedF[3], expectedM[3];
            setKind(expectedF, kind, c.limit);
            setKind(expectedM, kind, c.limit);
            node.termsOneByOne(expectedF, expectedM);
            for (const bool spin : {true, false}) {
                SCOPED_TRACE(spin ? "with spin" : "forces only");
                morvel::Accumulator F[3], M[3];
                setKind(F, kind, c.limit);
                setKind(M, kind, c.limit);
                const GatherSlots g = node.terms(spin);
                gather::addNode(g, 0, F, M);
                gather::addNode(g, 1, F, M); // no springs: nothing added
                for (int a = 0; a < 3; ++a) {
                    EXPECT_EQ(F[a].kind(), kind);
                    EXPECT_TRUE(sameBits(F[a].toDouble(), expectedF[a].toDouble()))
                        << "force " << a << ": " << F[a].toDouble() << " against " << expectedF[a].toDouble();
                    if (spin)
                        EXPECT_TRUE(sameBits(M[a].toDouble(), expectedM[a].toDouble()))
                            << "moment " << a << ": " << M[a].toDouble() << " against " << expectedM[a].toDouble();
                    else
                        EXPECT_EQ(M[a].toDouble(), 0.0);
                }
            }
        }
    }
}

TEST(NodeGather, compensatedSumsKeepTheTermsPlainSumsLose) {
    // 1e16 + 1 - 1e16 in every component: a plain sum loses the 1.
    OneNode node;
    node.add({1e16, 1e16, 1e16}, {1e16, 1e16, 1e16}, true);
    node.add({-1.0, -1.0, -1.0}, {1.0, 1.0, 1.0}, false);
    node.add({1e16, 1e16, 1e16}, {-1e16, -1e16, -1e16}, false);
    const struct {
        Kind kind;
        double expected;
    } kinds[] = {{Kind::plain, 0.0}, {Kind::compensated, 1.0}, {Kind::fixedPoint, 1.0}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(int(k.kind));
        morvel::Accumulator F[3], M[3];
        setKind(F, k.kind, 1e17);
        setKind(M, k.kind, 1e17);
        gather::addNode(node.terms(true), 0, F, M);
        for (int a = 0; a < 3; ++a) {
            // Fixed point with a limit of 1e17 keeps about 0.02 N.
            EXPECT_NEAR(F[a].toDouble(), k.expected, 0.05) << "force " << a;
            EXPECT_NEAR(M[a].toDouble(), k.expected, 0.05) << "moment " << a;
        }
    }
}

TEST(NodeGather, compensatedAddOnLanesIsTheAccumulatorsBitForBit) {
    // a, b, -b on one lane and b, a, -a on the other against the
    // accumulator, sum and compensation alike: signed zeros, cancelling and
    // subnormal terms, infinities and NaN.
    const double inf = std::numeric_limits<double>::infinity();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double values[] = {0.0, -0.0, 1.0,   -1.0,      1e16, -1e16, 1.0 + 0x1p-52,
                             3.0, tiny, -tiny, 0x1p-1022, -inf, inf,   std::nan("")};
    auto same = [](double got, double expected) {
        return std::isnan(expected) ? std::isnan(got) : sameBits(got, expected);
    };
    for (const double a : values) {
        for (const double b : values) {
            const double terms[2][3] = {{a, b, -b}, {b, a, -a}};
            gather::Pair s = {0.0, 0.0}, c = {0.0, 0.0};
            double z = 0.0, cz = 0.0;
            for (int t = 0; t < 3; ++t) {
                gather::compensatedAdd(s, c, gather::Pair{terms[0][t], terms[1][t]});
                gather::compensatedAdd(z, cz, terms[0][t]);
            }
            for (int lane = 0; lane < 2; ++lane) {
                morvel::Accumulator acc;
                for (const double t : terms[lane])
                    acc += t;
                const morvel::Accumulator::State st = acc.state();
                double sum, comp;
                std::memcpy(&sum, &st.first, sizeof sum);
                std::memcpy(&comp, &st.second, sizeof comp);
                EXPECT_TRUE(same(s[lane], sum) && same(c[lane], comp) && same(s[lane] + c[lane], acc.toDouble()))
                    << a << ", " << b << " lane " << lane << ": " << s[lane] << " + " << c[lane] << " against " << sum
                    << " + " << comp;
                if (lane == 0) {
                    EXPECT_TRUE(same(z, sum) && same(cz, comp)) << a << ", " << b << " scalar";
                }
            }
        }
    }
}

TEST(NodeGather, sumsTakenForTheLawAreThoseTheSettledRecordReads) {
    // Node 0 with cancelling, signed-zero and subnormal terms, node 1 with
    // none; each restarted, weighted or not, in every accumulation mode:
    // takeDueSums gives the bits that the settled sums read.
    const double tiny = std::numeric_limits<double>::denorm_min();
    OneNode node;
    const DVect3 m2(-0.0, 2.0 * tiny, 1e16);
    node.add({1e16, -0.0, 2.5}, {1e16, -0.0, tiny}, true);
    node.add({-1.0, 0.0, -tiny}, {1.0, -0.0, -1e16}, false, &m2);
    node.add({1e16, -0.0, 1e-300}, {-1e16, -0.0, 3.0}, false);
    node.add({tiny, -0.0, -2.5}, {0.0, 1.0, -1.0}, true, &m2);
    for (const int mode : {0, 1, 2}) {
        accumulatortest::AccumulatorScope scope(mode, 1e17, 1e17);
        for (const double w : {-2.0, -0.0, 0.0}) {
            for (const bool weighted : {true, false}) {
                for (int64_t i = 0; i < 2; ++i) {
                    SCOPED_TRACE("mode " + std::to_string(mode) + " node " + std::to_string(i) + " weight " +
                                 std::to_string(w) + (weighted ? " weighted" : ""));
                    NodeStore* stores[2] = {NodeStore::create(), NodeStore::create()};
                    for (NodeStore* st : stores) {
                        st->appendNew(2);
                        st->deferGather(node.terms(true));
                        st->restart[size_t(i)] =
                            uint8_t(NodeStore::restartForce | NodeStore::restartMoment | NodeStore::commonLimits |
                                    (weighted ? NodeStore::weighted : 0));
                        st->weight[size_t(i)] = w;
                    }
                    const NodeStore::DueTake take = stores[0]->dueTake();
                    ASSERT_TRUE(take.isDue(i));
                    double v[6];
                    EXPECT_EQ(stores[0]->takeDueSums(take, i, v), NodeStore::commonLimits);
                    EXPECT_FALSE(stores[0]->gatherDue(i));
                    stores[1]->settleOwned(i);
                    const NodeStore::Sums& settled = stores[1]->sums[size_t(i)];
                    for (int a = 0; a < 3; ++a) {
                        EXPECT_TRUE(sameBits(v[a], settled.force[a].toDouble()))
                            << "force " << a << ": " << v[a] << " against " << settled.force[a].toDouble();
                        EXPECT_TRUE(sameBits(v[3 + a], settled.moment[a].toDouble()))
                            << "moment " << a << ": " << v[3 + a] << " against " << settled.moment[a].toDouble();
                    }
                    for (NodeStore* st : stores)
                        st->release();
                }
            }
        }
    }
}

TEST(NodeGather, aRecordDroppedForAnOverwriteKeepsTheSumsWrittenOverIt) {
    // A ghost copy takes its owner's sums whole: its restart and its due
    // gather are dropped, so that no later read resets them or adds the
    // slots to them; the other record's gather stays due.
    OneNode node;
    node.add({3.0, -1.0, 2.5}, {1.0, 0.5, -2.0}, true);
    for (const int mode : {0, 1, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        accumulatortest::AccumulatorScope scope(mode, 1e17, 1e17);
        NodeStore* st = NodeStore::create();
        st->appendNew(2);
        st->deferGather(node.terms(true));
        for (int64_t i = 0; i < 2; ++i) {
            st->restart[size_t(i)] = uint8_t(NodeStore::restartForce | NodeStore::restartMoment | NodeStore::weighted);
            st->weight[size_t(i)] = -4.0;
        }
        st->dropPending(0);
        NodeStore::Sums& s = st->sums[0];
        double written[6];
        for (int a = 0; a < 3; ++a) {
            s.force[a].fromDouble(10.0 + a);
            s.moment[a].fromDouble(-20.0 - a);
            written[a] = s.force[a].toDouble();
            written[3 + a] = s.moment[a].toDouble();
        }
        EXPECT_FALSE(st->gatherDue(0));
        EXPECT_TRUE(st->gatherDue(1));
        st->settle(0);
        for (int a = 0; a < 3; ++a) {
            EXPECT_TRUE(sameBits(written[a], s.force[a].toDouble())) << "force " << a;
            EXPECT_TRUE(sameBits(written[3 + a], s.moment[a].toDouble())) << "moment " << a;
        }
        // Node 1 holds no spring: its restart alone, the weight on z.
        st->settle(1);
        const morvel::Accumulator& z = st->sums[1].force[2];
        EXPECT_TRUE(sameBits(NodeStore::restartValue(z, true, -4.0), z.toDouble()));
        st->release();
    }
}
