// The wide form of the node gather's compensated sums. The functions here
// are built for AVX2 (without FMA, so every operation rounds as the SSE2
// form's) and run only where the processor has it.

#include "core/NodeGather.h"
#include "core/WideLanes.h"

namespace morvellattice {
namespace gather {

#if defined(DRAVO_WIDE_LANES)
DRAVO_WIDE_LANES_BEGIN

namespace {

typedef double Quad __attribute__((vector_size(32)));
typedef uint64_t QuadBits __attribute__((vector_size(32)));

inline Quad loadQuad(const double* p) {
    Quad v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline Quad flipSigns(Quad v, QuadBits sign) {
    QuadBits b;
    std::memcpy(&b, &v, sizeof b);
    b ^= sign;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

inline void twoSum(Quad& s, Quad& c, Quad v) {
    const Quad t = s + v;
    const Quad z = t - s;
    c += (s - (t - z)) + (v - z);
    s = t;
}

} // namespace

// The sums of entries [e, last) into s0, c0 (force, mx) and s1, c1 (my, mz);
// Second: whether a spring may carry a second moment.
template <bool Second>
inline void addEntries(const GatherSlots& g, const uint32_t* e, const uint32_t* last, Quad& s0, Quad& c0, Pair& s1,
                       Pair& c1) {
    constexpr uint64_t signBit = uint64_t(1) << 63;
    // End 1 takes -F: the force lanes' signs flipped.
    static const QuadBits flips[2] = {{signBit, signBit, signBit, 0}, {0, 0, 0, 0}};
    const SpringSlot* const records = g.springSlots;
    // Two entries a turn: the chains' registers alternate instead of being copied.
#pragma GCC unroll 2
    for (; e != last; ++e) {
        const double* const r = slotRecord(records, *e);
        Quad a = loadQuad(r);
        Pair b = loadPair(r + 4);
        if (Second && isEnd2(*e) && g.second[spring(*e)]) {
            const double* const q = &g.secondMoments[spring(*e)].x();
            a[3] = q[0];
            b = loadPair(q + 1);
        }
        twoSum(s0, c0, flipSigns(a, flips[*e & 1]));
        twoSum(s1, c1, b);
    }
}

void compensatedLanesWide(const GatherSlots& g, const uint32_t* e0, const uint32_t* e1, double v[6]) {
    Quad s0 = {0.0, 0.0, 0.0, 0.0}, c0 = {0.0, 0.0, 0.0, 0.0};
    Pair s1 = {0.0, 0.0}, c1 = {0.0, 0.0};
    if (g.second)
        addEntries<true>(g, e0, e1, s0, c0, s1, c1);
    else
        addEntries<false>(g, e0, e1, s0, c0, s1, c1);
    for (int a = 0; a < 4; ++a)
        v[a] = s0[a] + c0[a];
    v[4] = s1[0] + c1[0];
    v[5] = s1[1] + c1[1];
}

DRAVO_WIDE_LANES_END
#else
void compensatedLanesWide(const GatherSlots&, const uint32_t*, const uint32_t*, double*) {}
#endif

} // namespace gather
} // namespace morvellattice
