/*
 * Computes SHA-1 by one of two routes, fixed when the object is built: Qt's hash if portable_ is
 * set, otherwise the processor's SHA instructions. On the second route addData gathers the bytes
 * into 64-byte blocks and passes whole blocks through compress to compressExtensions, which
 * updates state_. result feeds the closing padding through addData as well and then reads state_,
 * so an object yields one digest and cannot be used again.
 */
#include "core/Sha1.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define DRAVO_SHA1_EXTENSIONS 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace morvellattice {

namespace {

#ifdef DRAVO_SHA1_EXTENSIONS

// Four rounds of group i (0..19) with the schedule's words in m[0..3]: the
// round pair's E value is taken from the word of this group, the next
// groups' words are prepared as far as they are needed.
#define DRAVO_SHA1_GROUP(i, ecur, enext)                                                                               \
    ecur = _mm_sha1nexte_epu32(ecur, m[(i) % 4]);                                                                      \
    enext = abcd;                                                                                                      \
    if ((i) <= 18) m[((i) + 1) % 4] = _mm_sha1msg2_epu32(m[((i) + 1) % 4], m[(i) % 4]);                                \
    abcd = _mm_sha1rnds4_epu32(abcd, ecur, (i) / 5);                                                                   \
    if ((i) <= 16) m[((i) + 3) % 4] = _mm_sha1msg1_epu32(m[((i) + 3) % 4], m[(i) % 4]);                                \
    if ((i) <= 17) m[((i) + 2) % 4] = _mm_xor_si128(m[((i) + 2) % 4], m[(i) % 4]);

// The target attribute enables these instructions for this function alone, so the rest of the
// program still runs on processors without them; call it only where extensionsAvailable() is true.
// The data needs no alignment.
__attribute__((target("sha,sse4.1,ssse3"))) void compressExtensions(uint32_t* state, const unsigned char* data,
                                                                    size_t count) {
    // Reverses all 16 bytes, which turns the big-endian words into native ones and puts the first
    // word in the top lane, where the SHA instructions expect it.
    const __m128i byteOrder = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    __m128i e0 = _mm_set_epi32(int(state[4]), 0, 0, 0);
    for (; count > 0; --count, data += 64) {
        const __m128i abcdSaved = abcd;
        const __m128i eSaved = e0;
        __m128i m[4];
        for (int k = 0; k < 4; ++k)
            m[k] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * k)), byteOrder);
        __m128i e1;
        // Rounds 0-3: the first E is added, not derived.
        e0 = _mm_add_epi32(e0, m[0]);
        e1 = abcd;
        abcd = _mm_sha1rnds4_epu32(abcd, e0, 0);
        // Rounds 4-11: the schedule words not yet all loaded.
        e1 = _mm_sha1nexte_epu32(e1, m[1]);
        e0 = abcd;
        abcd = _mm_sha1rnds4_epu32(abcd, e1, 0);
        // A schedule word is rol1(W[t-3] ^ W[t-8] ^ W[t-14] ^ W[t-16]). msg1 joins the t-16 and
        // t-14 terms, the later xor adds t-8, and msg2 adds t-3 and rotates, so the three steps
        // must keep this order for each m[].
        m[0] = _mm_sha1msg1_epu32(m[0], m[1]);
        e0 = _mm_sha1nexte_epu32(e0, m[2]);
        e1 = abcd;
        abcd = _mm_sha1rnds4_epu32(abcd, e0, 0);
        m[1] = _mm_sha1msg1_epu32(m[1], m[2]);
        m[0] = _mm_xor_si128(m[0], m[2]);
        // Group i does rounds 4i to 4i+3, and i / 5 selects the round function: group 7 does
        // rounds 28-31 with function 1. e0 and e1 must swap roles from one group to the next.
        DRAVO_SHA1_GROUP(3, e1, e0)
        DRAVO_SHA1_GROUP(4, e0, e1)
        DRAVO_SHA1_GROUP(5, e1, e0)
        DRAVO_SHA1_GROUP(6, e0, e1)
        DRAVO_SHA1_GROUP(7, e1, e0)
        DRAVO_SHA1_GROUP(8, e0, e1)
        DRAVO_SHA1_GROUP(9, e1, e0)
        DRAVO_SHA1_GROUP(10, e0, e1)
        DRAVO_SHA1_GROUP(11, e1, e0)
        DRAVO_SHA1_GROUP(12, e0, e1)
        DRAVO_SHA1_GROUP(13, e1, e0)
        DRAVO_SHA1_GROUP(14, e0, e1)
        DRAVO_SHA1_GROUP(15, e1, e0)
        DRAVO_SHA1_GROUP(16, e0, e1)
        DRAVO_SHA1_GROUP(17, e1, e0)
        DRAVO_SHA1_GROUP(18, e0, e1)
        DRAVO_SHA1_GROUP(19, e1, e0)
        e0 = _mm_sha1nexte_epu32(e0, eSaved);
        abcd = _mm_add_epi32(abcd, abcdSaved);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = uint32_t(_mm_extract_epi32(e0, 3));
}

#undef DRAVO_SHA1_GROUP

#endif

} // namespace

bool Sha1::extensionsAvailable() {
#ifdef DRAVO_SHA1_EXTENSIONS
    // CPUID leaf 7 EBX bit 29: SHA; leaf 1 ECX bit 19: SSE4.1 (read directly:
    // not every compiler's __builtin_cpu_supports knows "sha").
    static const bool available = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        // A leaf the processor does not have makes the call return 0, which leads to the portable
        // route.
        if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & (1u << 19))) return false;
        if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
        return (b & (1u << 29)) != 0;
    }();
    return available;
#else
    return false;
#endif
}

Sha1::Sha1(bool portable)
    : state_{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u},
      fast_(!portable && extensionsAvailable()) {
    // portable_ exists exactly when fast_ is false; addData and result choose their route by it.
    if (!fast_) portable_ = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha1);
}

Sha1::~Sha1() = default;

void Sha1::compress(const unsigned char* blocks, size_t count) {
#ifdef DRAVO_SHA1_EXTENSIONS
    compressExtensions(state_, blocks, count);
#else
    (void)blocks;
    (void)count;
#endif
}

void Sha1::addData(const char* data, size_t n) {
    if (portable_) {
        for (size_t done = 0; done < n;) {
            // Qt's length here is an int, so large input goes in pieces of at most 1 GiB.
            const size_t chunk = std::min<size_t>(n - done, size_t(1) << 30);
            portable_->addData(data + done, int(chunk));
            done += chunk;
        }
        return;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    length_ += n;
    if (held_ > 0) {
        // With 60 bytes held and 10 added, 4 complete the block and the other 6 become the new
        // pending_ content.
        const size_t take = std::min(n, sizeof pending_ - held_);
        std::memcpy(pending_ + held_, p, take);
        held_ += take;
        p += take;
        n -= take;
        if (held_ < sizeof pending_) return;
        compress(pending_, 1);
        held_ = 0;
    }
    if (n >= 64) {
        compress(p, n / 64);
        p += n - n % 64;
        n %= 64;
    }
    std::memcpy(pending_, p, n);
    held_ = n;
}

QByteArray Sha1::result() {
    if (portable_) return portable_->result();
    // 0x80, zeros up to 56 mod 64, the length in bits big-endian.
    const uint64_t bits = length_ * 8;
    unsigned char tail[72] = {0x80};
    // pad includes the 0x80 byte. With 3 bytes held it is 53 (3 + 53 + 8 = 64); with 56 held the
    // length needs a second block and pad is 64, which with the length fills all 72 bytes of tail.
    const size_t pad = (held_ < 56 ? 56 : 120) - held_;
    for (int k = 0; k < 8; ++k)
        tail[pad + size_t(k)] = static_cast<unsigned char>(bits >> (56 - 8 * k));
    addData(reinterpret_cast<const char*>(tail), pad + 8);
    QByteArray digest(20, '\0');
    for (int k = 0; k < 5; ++k)
        for (int b = 0; b < 4; ++b)
            digest[4 * k + b] = char(state_[k] >> (24 - 8 * b));
    return digest;
}

} // namespace morvellattice
