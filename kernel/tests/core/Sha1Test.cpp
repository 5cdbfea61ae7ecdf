// The state file's digest against QCryptographicHash and the standard's
// examples, fed whole and in uneven chunks, with and without the SHA
// extensions.

#include "core/Sha1.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

using morvellattice::Sha1;

namespace {

QByteArray randomBytes(int n) {
    std::mt19937 random(12345u + uint32_t(n));
    QByteArray bytes(n, '\0');
    for (char& c : bytes)
        c = char(random() & 0xffu);
    return bytes;
}

QByteArray digestInChunks(const QByteArray& bytes, bool portable, int chunk) {
    Sha1 hash(portable);
    for (int at = 0; at < bytes.size(); at += chunk)
        hash.addData(bytes.constData() + at, size_t(std::min(chunk, bytes.size() - at)));
    return hash.result();
}

TEST(Sha1Test, StandardExamples) {
    const struct {
        QByteArray text;
        const char* digest;
    } cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    };
    for (bool portable : {false, true})
        for (const auto& c : cases) {
            Sha1 hash(portable);
            hash.addData(c.text);
            EXPECT_EQ(QByteArray(c.digest), hash.result().toHex()) << c.text.constData() << " portable " << portable;
        }
}

// Lengths about the 56- and 64-byte padding edges and long runs, each in
// chunks that cross block boundaries in every way.
TEST(Sha1Test, MatchesQtAtEveryLengthAndSplit) {
    const int lengths[] = {1, 55, 56, 57, 63, 64, 65, 119, 120, 128, 1000, 65536 + 13, (3 << 20) + 7};
    const int chunks[] = {1, 7, 64, 100, 4096, 1 << 30};
    for (int n : lengths) {
        const QByteArray bytes = randomBytes(n);
        const QByteArray expected = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
        for (bool portable : {false, true})
            for (int chunk : chunks) {
                if (n > 70000 && chunk < 64) continue; // long runs: block-sized chunks and more
                EXPECT_EQ(expected.toHex(), digestInChunks(bytes, portable, chunk).toHex())
                    << n << " bytes in chunks of " << chunk << ", portable " << portable;
            }
    }
}

} // namespace
