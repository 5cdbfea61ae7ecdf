// The column mask of a section's records: the columns equal in every record
// stand once in the header, a record carries the others, and the header
// read back expands every record to its bytes; a damaged header is refused
// naming the records.

#include "core/RecordMask.h"
#include "core/Archive.h"
#include "core/PackedWriter.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace morvellattice;

namespace {

// Takes two passes over the records: each must be noted before finish, because compactTo leaves
// out the columns that the finished mask holds as constant. The header goes through the Archive
// and the compacted records are appended behind it. records must not be empty, since its first
// entry is the reference.
std::string maskedSection(RecordMask& mask, const std::vector<std::string>& records) {
    mask.setReference(records[0].data(), records[0].size());
    for (const std::string& r : records)
        mask.note(r.data(), r.size());
    mask.finish();
    std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
    Archive ar(&s, true, true, false);
    mask.write(ar);
    PackedWriter out;
    for (const std::string& r : records)
        mask.compactTo(out, r.data(), r.size());
    return s.str() + std::string(out.data(), out.size());
}

// Reads the header alone and ignores any record bytes behind it. An empty result means the header
// was accepted.
std::string readFailure(const std::string& bytes, size_t length) {
    std::stringstream s(bytes, std::ios::in | std::ios::out | std::ios::binary);
    Archive ar(&s, false, true, false);
    try {
        RecordMask mask;
        mask.read(ar, length, "test");
    } catch (const Exception& e) {
        return e.message().toStdString();
    }
    return "";
}

} // namespace

TEST(RecordMask, keepsTheVaryingColumnsAndExpandsEveryRecordBack) {
    struct Case {
        const char* what;
        std::vector<std::string> records;
        size_t varying; // columns a record carries
    };
    const std::vector<Case> cases = {
        {"one record: every column constant", {"abcdefghij"}, 0},
        {"alike records", {"abcdefghij", "abcdefghij", "abcdefghij"}, 0},
        {"columns 1, 7 and 8 vary", {"abcdefghij", "aXcdefgYZj", "abcdefgYij"}, 3},
        {"every column varies", {"abcdefghi", "bcdefghij"}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t length = c.records[0].size();
        RecordMask written{length};
        const std::string bytes = maskedSection(written, c.records);
        // With columns 1, 7 and 8 varying in three records of 10 bytes, the section takes 4 + 2 +
        // 7 + 3 x 3 = 22 bytes.
        EXPECT_EQ(written.varyingBytes(), c.varying);
        // The length, a bit a column, the constant columns, then the records.
        EXPECT_EQ(bytes.size(), 4 + (length + 7) / 8 + (length - c.varying) + c.records.size() * c.varying);

        std::stringstream s(bytes, std::ios::in | std::ios::out | std::ios::binary);
        Archive ar(&s, false, true, false);
        // Built without a length, so that what it knows of the columns comes from read.
        RecordMask read;
        read.read(ar, length, "test");
        ASSERT_EQ(read.varyingBytes(), c.varying);
        std::string varying(c.varying, '\0'), full(length, '\0');
        for (const std::string& r : c.records) {
            // When no column varies a record has no bytes in the section, and expand works from
            // the header alone.
            if (c.varying) ar.archiveBytes(varying.data(), int32_t(c.varying));
            read.expand(varying.data(), full.data());
            EXPECT_EQ(full, r);
            // column has to give the same byte from the compact record without expanding it, for
            // constant and varying columns alike.
            for (size_t i = 0; i < length; ++i)
                EXPECT_EQ(read.column(varying.data(), i), r[i]);
        }
        // Header and records together must use up the section exactly.
        EXPECT_EQ(ar.bytesRemaining(), 0);
    }
}

TEST(RecordMask, aDamagedHeaderIsRefusedNamingTheRecords) {
    RecordMask mask{10};
    const std::string bytes = maskedSection(mask, {"abcdefghij", "aXcdefghij"});
    std::string unusedBit = bytes;
    // The 4-byte length comes first, so index 5 is the second mask byte, which starts at column 8;
    // 0x40 is bit 6, and 8 + 6 = 14.
    unusedBit[4 + 1] = char(unusedBit[4 + 1] | 0x40); // column 14 of 10
    EXPECT_EQ(readFailure(bytes, 10), "");
    EXPECT_EQ(readFailure(bytes, 11),
              "Unable to restore model state: the test records' column mask covers 10 bytes, not 11");
    EXPECT_NE(readFailure(unusedBit, 10).find("the test records' column mask marks column 14 past their 10 bytes"),
              std::string::npos);
    // One of ten columns varies, so the full header has 4 + 2 + 9 bytes; the cut leaves 3 of the 9
    // constant ones.
    EXPECT_NE(readFailure(bytes.substr(0, 4 + 2 + 3), 10).find("truncated or damaged"), std::string::npos);
}

TEST(RecordMask, aRecordOfAnotherLengthIsRefusedOnSave) {
    RecordMask mask{4};
    // The mask was made for 4 columns, so a reference of 3 bytes is refused before any record is
    // noted.
    EXPECT_THROW(mask.setReference("abc", 3), Exception);
}
