// A save's pooled records: written in record order over many rounds,
// whatever their lengths against the size given and whatever the pool; the
// first failure stops the section before its round.

#include "core/PooledRecords.h"
#include "core/Archive.h"
#include "core/PackedWriter.h"

#include "PoolScope.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

using namespace morvellattice;

namespace {

// Record k: mostly a few bytes, every 97th a long one, each naming k.
void packRecord(PackedWriter& out, size_t k) {
    const size_t length = k % 97 == 5 ? 20000 : 3 + k % 5;
    out << uint32_t(k);
    for (size_t i = 0; i < length; ++i)
        out << uint8_t(k + i);
}

std::string serialRecords(size_t count) {
    PackedWriter out;
    for (size_t k = 0; k < count; ++k)
        packRecord(out, k);
    return std::string(out.data(), out.size());
}

} // namespace

TEST(PooledRecords, aSaveWritesEveryRecordInOrderOverItsRounds) {
    struct Case {
        const char* what;
        uint32_t threads;
        size_t count;
        size_t recordBytes; // the size the caller gives
    };
    const Case cases[] = {
        {"one record", 3, 1, 8},
        {"the records far longer than given, on the pool", 3, 60000, 1},
        {"the records shorter than given, on the pool", 3, 60000, 1000},
        {"the calling thread alone", 0, 60000, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pooltest::PoolScope scope;
        pooltest::PoolScope::use(c.threads);
        std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
        Archive ar(&s, true, true, false);
        writePooledRecords(ar, c.count, c.recordBytes, packRecord);
        EXPECT_TRUE(s.str() == serialRecords(c.count));
    }
}

TEST(PooledRecords, aFailingRecordStopsTheSectionBeforeItsRound) {
    pooltest::PoolScope scope;
    pooltest::PoolScope::use(3);
    std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
    Archive ar(&s, true, true, false);
    const size_t failing = 50000;
    EXPECT_THROW(writePooledRecords(ar, 60000, 8,
                                    [&](PackedWriter& out, size_t k) {
                                        if (k == failing) throw std::runtime_error("record");
                                        packRecord(out, k);
                                    }),
                 std::runtime_error);
    // Whole rounds before it, none of the records from its round on.
    const std::string written = s.str();
    const std::string all = serialRecords(failing);
    ASSERT_LE(written.size(), all.size());
    EXPECT_TRUE(all.compare(0, written.size(), written) == 0);
    EXPECT_GT(written.size(), 0u);
}
