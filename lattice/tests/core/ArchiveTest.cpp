/*
 * Checks the state-file archive first against little-endian bytes written out by hand, then by
 * round trips, then with cut, damaged or unseekable input. Most expected bytes come from stored(),
 * which runs a callback on a storing Archive over a memory stream and returns what was written.
 * AllKinds has a single archive() routine that both stores and restores, so its call order is the
 * layout that the round-trip and truncation tests rely on. The last tests mix ordinary archive
 * calls with PackedWriter and ArchiveInputDevice on one stream, where each must leave the stream
 * position right for the next.
 */
#include "ArchiveBytesSupport.h"

#include "core/Archive.h"
#include "core/ArchiveInputDevice.h"
#include "core/PackedWriter.h"

#include "gorsk/Exception.h"
#include "gorsk/SymTensor.h"
#include "worrin/Accumulator.h"

#include <QDataStream>

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <streambuf>
#include <string>
#include <unistd.h>
#include <vector>

using archivebytes::dbl;
using archivebytes::le32;
using archivebytes::le64;
using morvellattice::Archive;

namespace {

// Compared with the whole exception text. Once a section is set the message gains a suffix, so
// tests that expect exactly this text set no section.
const std::string kDamaged = "Unable to restore model state: the state file is truncated or damaged";

std::string hex(const std::string& s) {
    static const char digits[] = "0123456789abcdef";
    std::string h;
    // The loop variable is unsigned so that bytes from 0x80 up give a digit index of 0 to 15: 0xfe
    // becomes "fe ", where a signed char would index before the table.
    for (unsigned char c : s) {
        h += digits[c >> 4];
        h += digits[c & 15];
        h += ' ';
    }
    return h;
}

// Runs f on an archive in storing mode and returns all it wrote. With writeEnabled false the calls
// are still made, and the result is expected to be empty.
std::string stored(const std::function<void(Archive&)>& f, bool writeEnabled = true) {
    std::stringstream ss(std::ios::in | std::ios::out | std::ios::binary);
    Archive ar(&ss, true, writeEnabled, false);
    f(ar);
    return ss.str();
}

// The stored value is the enumerator's number, not its position: Pumping goes out as le32(7). It
// also differs from the field's default of 0, so a restore that skipped it would be noticed.
enum class Phase : int32_t { Idle = 0, Pumping = 7 };

morvel::Accumulator accumulatorOf(double v) {
    morvel::Accumulator a;
    a.fromDouble(v);
    return a;
}

// One field of every kind, stored and restored by the same routine.
struct AllKinds {
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    Phase phase = Phase::Idle;
    double d = 0;
    bool flag = false;
    char c = 0;
    DVect2 v2;
    DVect3 v3;
    morvel::Accumulator acc, ax, ay, az;
    DCube box;
    SymTensor tensor;
    char raw[5] = {};
    std::string text;
    QString qtext;
    QDateTime when;
    QTime time;
    QVector<double> series;
    int32_t count = 0;

    // Each value differs from the member's default, so a field that is not restored fails the
    // comparison. Several are picked for their encoding: negative numbers, a 64-bit value too wide
    // for 32 bits, very small and very large doubles, a signed zero and text outside ASCII.
    static AllKinds sample() {
        AllKinds k;
        k.i32 = -123456;
        k.u32 = 0xdeadbeef;
        k.i64 = -(int64_t(1) << 40) - 5;
        k.u64 = 0x0102030405060708ull;
        k.phase = Phase::Pumping;
        k.d = -0.1;
        k.flag = true;
        k.c = 'Z';
        k.v2 = {1.25, -2.5};
        k.v3 = {3e-300, 4e300, -0.0};
        k.acc.fromDouble(7.75);
        k.ax.fromDouble(1.0 / 3.0);
        k.ay.fromDouble(-2.0);
        k.az.fromDouble(1e10);
        k.box = DCube({-1, -2, -3}, {1, 2, 3});
        k.tensor = SymTensor(1, 2, 3, 4, 5, 6);
        // The literal has four characters, and its terminator is the fifth byte: 'a', 0, 'b',
        // 0xff, 0. A block that stopped at a zero byte would lose the rest.
        std::memcpy(k.raw, "a\0b\xff", 5);
        k.text = "stage 1";
        k.qtext = QString::fromUtf8("Gr\xc3\xbc\xc3\x9f \xe2\x80\x94 \xe6\xb0\xb4");
        k.when = QDateTime(QDate(2019, 3, 7), QTime(14, 5, 9, 120));
        k.time = QTime(23, 59, 58, 999);
        k.series = {1.5, -2.0, 1e-9};
        k.count = 3;
        return k;
    }

    // The archive's mode decides the direction, so the members are passed by reference and either
    // written or overwritten. Adding or moving a call changes the bytes for both directions at
    // once.
    void archive(Archive& ar) {
        ar.archiveInt32(i32);
        ar.archiveUInt32(u32);
        ar.archiveInt64(i64);
        ar.archiveUInt64(u64);
        ar.archiveEnum(phase);
        ar.archiveDouble(d);
        ar.archiveBool(flag);
        // This picks the overload for char: the character itself is written as one byte, not
        // turned into 0 or 1.
        ar.archiveBool(c);
        ar.archiveVector2(v2);
        ar.archiveVector3(v3);
        ar.archiveAccumulator(acc);
        ar.archiveAccumulator3(ax, ay, az);
        ar.archiveCube(box);
        ar.archiveSymTensor(tensor);
        ar.archiveBytes(raw, 5);
        ar.archiveStdString(text);
        ar.archiveString(qtext);
        ar.archiveDateTime(when);
        ar.archiveTime(time);
        // On restore the count is checked against the bytes left, here 3 * 8 = 24. The vector
        // stored after it takes 4 + 24 = 28 bytes, so the check passes; as the last call, with
        // nothing behind it, the count would be refused.
        ar.archiveCount(count, 8);
        ar.archiveDoubleVector(series);
    }

    // Bit-for-bit comparison of the stored fields.
    void expectSame(const AllKinds& o) const {
        EXPECT_EQ(i32, o.i32);
        EXPECT_EQ(u32, o.u32);
        EXPECT_EQ(i64, o.i64);
        EXPECT_EQ(u64, o.u64);
        EXPECT_EQ(phase, o.phase);
        // Comparing the encoded bytes tells apart values that == on doubles takes as equal.
        EXPECT_EQ(dbl(d), dbl(o.d));
        EXPECT_EQ(flag, o.flag);
        EXPECT_EQ(c, o.c);
        EXPECT_EQ(v2, o.v2);
        // The sample's z is -0.0, which equals +0.0 under ==, so the sign bit needs this
        // comparison of bytes beside the one of the whole vector.
        EXPECT_EQ(dbl(v3.z()), dbl(o.v3.z()));
        EXPECT_EQ(v3, o.v3);
        EXPECT_EQ(acc.toDouble(), o.acc.toDouble());
        EXPECT_EQ(ax.toDouble(), o.ax.toDouble());
        EXPECT_EQ(ay.toDouble(), o.ay.toDouble());
        EXPECT_EQ(az.toDouble(), o.az.toDouble());
        EXPECT_EQ(box, o.box);
        EXPECT_EQ(tensor, o.tensor);
        EXPECT_EQ(std::memcmp(raw, o.raw, 5), 0);
        EXPECT_EQ(text, o.text);
        EXPECT_EQ(qtext, o.qtext);
        EXPECT_EQ(when, o.when);
        EXPECT_EQ(time, o.time);
        EXPECT_EQ(series, o.series);
        EXPECT_EQ(count, o.count);
    }
};

std::string storedSample() {
    // A named, non-const copy is needed because archive() takes its fields by reference even when
    // it only stores them.
    AllKinds k = AllKinds::sample();
    return stored([&](Archive& ar) { k.archive(ar); });
}

} // namespace

TEST(ArchiveEncoding, eachPrimitiveWritesExactlyItsBytes) {
    struct Row {
        const char* name;
        std::function<void(Archive&)> store;
        std::string bytes;
    };
    // Built by length, since a std::string made from the literal "\0" would be empty.
    const std::string nul(1, '\0');
    const Row rows[] = {
        {"int32",
         [](Archive& a) {
             int32_t v = -2;
             a.archiveInt32(v);
         },
         le32(0xfffffffe)},
        {"uint32",
         [](Archive& a) {
             uint32_t v = 0x01020304;
             a.archiveUInt32(v);
         },
         "\x04\x03\x02\x01"},
        {"int64",
         [](Archive& a) {
             // In two's complement -3 is the complement of 2, hence the expected ~2.
             int64_t v = -3;
             a.archiveInt64(v);
         },
         le64(~uint64_t(2))},
        {"uint64",
         [](Archive& a) {
             uint64_t v = 0x0102030405060708ull;
             a.archiveUInt64(v);
         },
         "\x08\x07\x06\x05\x04\x03\x02\x01"},
        {"enum",
         [](Archive& a) {
             Phase p = Phase::Pumping;
             a.archiveEnum(p);
         },
         le32(7)},
        {"double",
         [](Archive& a) {
             // 1.0 has the bits 0x3ff0000000000000, so with the low byte first the two non-zero
             // bytes come last. The expected string is given its length of 8 to keep the zeros in
             // front of them.
             double v = 1.0;
             a.archiveDouble(v);
         },
         std::string("\0\0\0\0\0\0\xf0\x3f", 8)},
        {"bool",
         [](Archive& a) {
             bool v = true;
             a.archiveBool(v);
         },
         "\x01"},
        {"char",
         [](Archive& a) {
             char v = 'A';
             a.archiveBool(v);
         },
         "A"},
        {"vector2",
         [](Archive& a) {
             DVect2 v(1, 2);
             a.archiveVector2(v);
         },
         dbl(1) + dbl(2)},
        {"vector3",
         [](Archive& a) {
             DVect3 v(1, 2, 3);
             a.archiveVector3(v);
         },
         dbl(1) + dbl(2) + dbl(3)},
        {"accumulator",
         [](Archive& a) {
             auto s = accumulatorOf(2.5);
             a.archiveAccumulator(s);
         },
         dbl(2.5)},
        {"accumulator3",
         [](Archive& a) {
             auto x = accumulatorOf(1), y = accumulatorOf(2), z = accumulatorOf(3);
             a.archiveAccumulator3(x, y, z);
         },
         dbl(1) + dbl(2) + dbl(3)},
        {"accumulator state: kind, sum, compensation",
         [](Archive& a) {
             // A double near 1.0 cannot take up 2^-60, as its spacing there is 2^-52. The sum
             // therefore stays 1.0 and the small term must appear in the compensation, which a
             // plain archiveAccumulator of one double could not show.
             morvel::Accumulator s;
             s.accumulate(1.0);
             s.accumulate(0x1p-60);
             a.archiveAccumulatorState(s);
         },
         nul + dbl(1.0) + dbl(0x1p-60)},
        {"accumulator state: kind, units, scale",
         [](Archive& a) {
             // An accumulator constructed with 2^62 keeps an integer number of units: 3.0 is
             // stored as 3 with scale 1.0, and the leading kind byte is 1 instead of 0.
             morvel::Accumulator s(0x1p62);
             s.accumulate(3.0);
             a.archiveAccumulatorState(s);
         },
         "\x01" + le64(3) + dbl(1.0)},
        {"cube x, y, z with lower before upper",
         [](Archive& a) {
             // The bytes go axis by axis, not corner by corner: corners (1, 2, 3) and (4, 5, 6)
             // give 1, 4, 2, 5, 3, 6.
             DCube c({1, 2, 3}, {4, 5, 6});
             a.archiveCube(c);
         },
         dbl(1) + dbl(4) + dbl(2) + dbl(5) + dbl(3) + dbl(6)},
        {"tensor yz before xz",
         [](Archive& a) {
             // The last two components are stored in the opposite order to the constructor's
             // arguments: 1, 2 comes out as 2, 1.
             SymTensor t(3, 4, 5, 6, 1, 2);
             a.archiveSymTensor(t);
         },
         dbl(3) + dbl(4) + dbl(5) + dbl(6) + dbl(2) + dbl(1)},
        {"bytes",
         [](Archive& a) {
             // A raw block has no length in front of it, so the reader must know the size
             // beforehand.
             char b[3] = {'a', 0, 'c'};
             a.archiveBytes(b, 3);
         },
         std::string("a\0c", 3)},
        {"empty std string",
         [](Archive& a) {
             // The 64-bit count includes the terminator, so an empty string is stored with count
             // 1. Count 0 has a meaning of its own on restore: the target is left as it was.
             std::string s;
             a.archiveStdString(s);
         },
         le64(1) + nul},
        {"std string",
         [](Archive& a) {
             std::string s = "hi";
             a.archiveStdString(s);
         },
         le64(3) + "hi" + nul},
        {"empty QString",
         [](Archive& a) {
             QString s;
             a.archiveString(s);
         },
         le64(1) + nul},
        {"QString as UTF-8",
         [](Archive& a) {
             // The count is in UTF-8 bytes, not characters: one character of two bytes plus the
             // terminator gives 3.
             QString s = QString::fromUtf8("\xc3\xa9");
             a.archiveString(s);
         },
         le64(3) + "\xc3\xa9" + nul},
        {"date-time",
         [](Archive& a) {
             // A date-time is stored as a string, month before day and with milliseconds: 23
             // characters and the terminator make 24.
             QDateTime d(QDate(2019, 3, 7), QTime(14, 5, 9, 120));
             a.archiveDateTime(d);
         },
         le64(24) + "03-07-2019 14:05:09.120" + nul},
        {"null date-time",
         [](Archive& a) {
             QDateTime d;
             a.archiveDateTime(d);
         },
         le64(1) + nul},
        {"time",
         [](Archive& a) {
             QTime t(14, 5, 9, 120);
             a.archiveTime(t);
         },
         le32(14) + le32(5) + le32(9) + le32(120)},
        {"invalid time",
         [](Archive& a) {
             // An invalid QTime returns -1 for hour, minute, second and millisecond, which makes
             // four int32 values with every bit set.
             QTime t;
             a.archiveTime(t);
         },
         std::string(16, '\xff')},
        {"double vector",
         [](Archive& a) {
             // Vectors have a 32-bit element count, unlike the 64-bit byte count of strings.
             QVector<double> v{1.5, -2};
             a.archiveDoubleVector(v);
         },
         le32(2) + dbl(1.5) + dbl(-2)},
        {"empty double vector",
         [](Archive& a) {
             QVector<double> v;
             a.archiveDoubleVector(v);
         },
         le32(0)},
        {"count",
         [](Archive& a) {
             int32_t n = 5;
             // The record size, 8, is not written; it matters on restore, where the count is
             // checked against the bytes left.
             a.archiveCount(n, 8);
         },
         le32(5)},
    };
    for (const Row& r : rows) {
        // Compared as hex so that a failure prints readable bytes, including zeros and control
        // characters.
        EXPECT_EQ(hex(stored(r.store)), hex(r.bytes)) << r.name;
        EXPECT_EQ(stored(r.store, false), "") << r.name << " with writing disabled";
    }
}

TEST(ArchiveEncoding, storedDoublesMatchOneByOneStoresAtEveryLength) {
    // Lengths around the writes of a few kilobytes; values with every byte
    // distinct, signed zeros, a NaN payload and infinities.
    std::vector<double> values;
    for (int i = 0; i < 1100; ++i) {
        // The bit pattern is copied into the double as it is, so some values may be NaN. That is
        // harmless here because only stored bytes are compared, never the doubles.
        uint64_t u = 0x0102030405060708ull * uint64_t(i + 1) ^ (uint64_t(i) << 56);
        double d;
        std::memcpy(&d, &u, sizeof d);
        values.push_back(d);
    }
    values[3] = -0.0;
    values[4] = std::numeric_limits<double>::infinity();
    values[600] = -std::numeric_limits<double>::infinity();
    uint64_t nan = 0x7ff8000000000abcull;
    std::memcpy(&values[511], &nan, sizeof nan);
    // 512 doubles are 4096 bytes. The lengths fall just below, on and just above that, on its
    // double, and at 1100 with a part left over; the special values at 511 and 600 lie on either
    // side of the first 4096 bytes.
    for (const size_t n : {size_t(0), size_t(1), size_t(511), size_t(512), size_t(513), size_t(1024), size_t(1100)}) {
        const std::string one = stored([&](Archive& a) {
            for (size_t k = 0; k < n; ++k) {
                double v = values[k];
                a.archiveDouble(v);
            }
        });
        // Confirms that the reference is complete before the block store is measured against it.
        ASSERT_EQ(one.size(), n * 8);
        EXPECT_EQ(stored([&](Archive& a) { a.storeDoubles(values.data(), n); }), one) << n << " doubles";
        EXPECT_EQ(stored([&](Archive& a) { a.storeDoubles(values.data(), n); }, false), "") << n;
    }
    // A restore reads nothing.
    std::stringstream ss(le64(7), std::ios::in | std::ios::out | std::ios::binary);
    Archive ar(&ss, false, true, false);
    // The archive is in restore mode and the stream holds only the number 7. If this call moved
    // the read position, the next read would fail or give another value.
    ar.storeDoubles(values.data(), values.size());
    uint64_t next = 0;
    ar.archiveUInt64(next);
    EXPECT_EQ(next, 7u);
}

TEST(ArchiveRoundTrip, restoresEveryKindBitForBitAndConsumesExactlyTheSavedBytes) {
    const std::string bytes = storedSample();
    std::stringstream ss(bytes, std::ios::in | std::ios::out | std::ios::binary);
    // A stringstream opened for reading and writing starts writing at its beginning, so without
    // this seek "tail" would overwrite the first four saved bytes.
    ss.seekp(0, std::ios::end);
    ss << "tail"; // whatever follows belongs to the next routine
    Archive ar(&ss, false, true, false);
    EXPECT_EQ(ar.bytesRemaining(), int64_t(bytes.size() + 4));
    AllKinds restored;
    restored.archive(ar);
    restored.expectSame(AllKinds::sample());
    // The restore must stop exactly behind the sample, leaving the four bytes of "tail" unread.
    EXPECT_EQ(int64_t(ss.tellg()), int64_t(bytes.size()));
    EXPECT_EQ(ar.bytesRemaining(), 4);
}

TEST(ArchiveRoundTrip, worksOverFileStreamsAndSeparateSides) {
    const std::string bytes = storedSample();
    // The process id keeps test processes that run at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("archive-" + std::to_string(::getpid()) + ".sav");
    {
        // The block closes this stream, and so flushes it, before the file is opened for reading.
        std::fstream out(path, std::ios::out | std::ios::trunc | std::ios::binary);
        // The archive starts at the stream's current position, so six foreign bytes may precede
        // it. After they are read back, bytesRemaining() counts the archive's bytes alone.
        out.write("digest", 6);
        Archive ar(&out, true, true, true);
        EXPECT_TRUE(ar.resultsFile());
        AllKinds k = AllKinds::sample();
        k.archive(ar);
    }
    std::fstream in(path, std::ios::in | std::ios::binary);
    char digest[6];
    in.read(digest, 6);
    Archive ar(&in, false, true, false);
    EXPECT_EQ(ar.bytesRemaining(), int64_t(bytes.size()));
    AllKinds fromFile;
    fromFile.archive(ar);
    fromFile.expectSame(AllKinds::sample());
    std::filesystem::remove(path);

    std::istringstream side(bytes);
    // This constructor takes the input and output streams separately. With an input only,
    // restoring works and there is no combined stream to return.
    Archive sides(&side, nullptr, false, true, false);
    EXPECT_EQ(sides.stream(), nullptr);
    AllKinds fromSide;
    fromSide.archive(sides);
    fromSide.expectSame(AllKinds::sample());
}

TEST(ArchiveRestore, replacesVectorContentsAndKeepsStringOnZeroCount) {
    // A vector of two, three strings with count 0, then six bytes with a zero in the middle. The
    // last one restores as "ab", yet all six bytes are consumed, which the final check of the
    // remaining bytes confirms.
    const std::string bytes =
        le32(2) + dbl(4) + dbl(5) + le64(0) + le64(0) + le64(0) + le64(6) + std::string("ab\0cd\0", 6);
    std::stringstream ss(bytes);
    Archive ar(&ss, false, true, false);
    QVector<double> v{1, 2, 3, 9};
    ar.archiveDoubleVector(v);
    EXPECT_EQ(v, (QVector<double>{4, 5}));
    std::string s = "kept";
    QString q = "kept too";
    QDateTime d = QDateTime(QDate(2000, 1, 2), QTime(3, 4));
    ar.archiveStdString(s);
    ar.archiveString(q);
    ar.archiveDateTime(d);
    EXPECT_EQ(s, "kept");
    EXPECT_EQ(q, "kept too");
    EXPECT_EQ(d, QDateTime(QDate(2000, 1, 2), QTime(3, 4)));
    ar.archiveStdString(s);
    EXPECT_EQ(s, "ab");
    EXPECT_EQ(ar.bytesRemaining(), 0);
}

TEST(ArchiveRestore, nullDateTimeAndInvalidTimeComeBackNull) {
    QDateTime d;
    QTime t;
    const std::string bytes = stored([&](Archive& a) {
        a.archiveDateTime(d);
        a.archiveTime(t);
    });
    std::stringstream ss(bytes);
    Archive ar(&ss, false, true, false);
    // Both targets start with real values, so the nulls must come from the restore. A null
    // date-time is stored with count 1, which replaces the target, unlike count 0, which keeps it.
    QDateTime rd = QDateTime::currentDateTime();
    QTime rt(1, 2, 3);
    ar.archiveDateTime(rd);
    ar.archiveTime(rt);
    EXPECT_TRUE(rd.isNull());
    EXPECT_TRUE(rt.isNull());
}

TEST(ArchiveRestore, streamCutAtAnyLengthEndsWithClearError) {
    const std::string bytes = storedSample();
    // Each proper prefix is tried, from no bytes to all but one, so the cut falls inside and
    // between the fields of every kind.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        std::stringstream ss(bytes.substr(0, cut));
        Archive ar(&ss, false, true, false);
        AllKinds k;
        try {
            k.archive(ar);
            FAIL() << "restore of " << cut << " of " << bytes.size() << " bytes succeeded";
        } catch (const Exception& e) {
            ASSERT_EQ(e.what(), kDamaged) << cut;
        }
    }
}

// A date text that is not of the stored form is damage, not a silent null.
TEST(ArchiveRestore, refusesADateTimeTextOfAnotherForm) {
    for (const char* text : {"2019-03-07 14:05", "13-40-2019 14:05:09.120", "03-07-2019"}) {
        std::string s = text;
        // A date-time has the layout of a string, so storing plain text gives a well-formed record
        // whose text alone is wrong: another order and no seconds, a month 13 with day 40, or a
        // date without a time.
        std::stringstream ss(stored([&](Archive& a) { a.archiveStdString(s); }));
        Archive ar(&ss, false, true, false);
        QDateTime d;
        try {
            ar.archiveDateTime(d);
            ADD_FAILURE() << text << ": accepted as " << d.toString().toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.what(), kDamaged) << text;
        }
    }
}

// The error names the innermost section set, and the outer one again once
// the inner scope has ended.
TEST(ArchiveRestore, damagedFileErrorNamesTheSectionBeingRead) {
    std::stringstream ss(le32(1));
    Archive ar(&ss, false, true, false);
    ar.setSection("model settings");
    int32_t v = 0;
    // Returns the message of a failed read, or an empty string if it succeeded. The stream holds a
    // single int32, so the first call succeeds and the later ones fail.
    auto failure = [&] {
        try {
            ar.archiveInt32(v);
        } catch (const Exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    {
        Archive::Section inner(ar, "lattice");
        EXPECT_EQ(failure(), "");
        EXPECT_EQ(failure(), kDamaged + " in the lattice section");
    }
    EXPECT_EQ(failure(), kDamaged + " in the model settings section");
    EXPECT_EQ(ar.damagedText(), kDamaged + " in the model settings section");
}

TEST(ArchiveRestore, rejectsCountsTheRemainingBytesCannotHold) {
    struct Case {
        const char* name;
        std::string bytes;
        std::function<void(Archive&)> restore;
    };
    const Case cases[] = {
        {"string count beyond the data", le64(~uint64_t(0)) + "abc",
         [](Archive& a) {
             // The claimed count is 2^64 - 1, which turns into -1 if it is converted to a signed
             // 64-bit number.
             std::string s;
             a.archiveStdString(s);
         }},
        {"QString count one past the data", le64(4) + "abc",
         [](Archive& a) {
             QString s;
             a.archiveString(s);
         }},
        {"vector count beyond the data", le32(0x7fffffff) + dbl(1),
         [](Archive& a) {
             // 0x7fffffff elements of 8 bytes are about 17 GB, a product that does not fit in 32
             // bits, while only 8 bytes follow.
             QVector<double> v;
             a.archiveDoubleVector(v);
         }},
        {"negative vector count", le32(0xffffffff),
         [](Archive& a) {
             QVector<double> v;
             a.archiveDoubleVector(v);
         }},
        {"negative count", le32(0x80000000),
         [](Archive& a) {
             // With a record size of 0 any count needs 0 bytes, so only the sign can lead to the
             // refusal.
             int32_t n;
             a.archiveCount(n, 0);
         }},
        {"count of 16-byte records beyond the data", le32(2) + std::string(31, 'x'),
         [](Archive& a) {
             // Two records need 32 bytes and 31 follow. The exact fit of 32 is accepted at the end
             // of this test, which pins the limit from both sides.
             int32_t n;
             a.archiveCount(n, 16);
         }},
        {"block beyond the data", "abc",
         [](Archive& a) {
             char b[4];
             a.archiveBytes(b, 4);
         }},
        {"negative block length", "abc",
         [](Archive& a) {
             char b[4];
             a.archiveBytes(b, -1);
         }},
    };
    for (const Case& c : cases) {
        std::stringstream ss(c.bytes);
        Archive ar(&ss, false, true, false);
        try {
            c.restore(ar);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.what(), kDamaged) << c.name;
        }
    }
    std::stringstream exact(le32(2) + std::string(32, 'x'));
    Archive ar(&exact, false, true, false);
    int32_t n = 0;
    ar.archiveCount(n, 16);
    EXPECT_EQ(n, 2);
}

namespace {
// A stream that can neither tell its position nor seek, like a pipe.
class PipeBuffer : public std::streambuf {
public:
    explicit PipeBuffer(std::string data) : data_(std::move(data)) {
        // The read area points into data_, which must stay in place while the buffer is in use.
        // Seeking is not overridden, and the base class answers it with failure, so the stream's
        // position is unknown.
        setg(&data_[0], &data_[0], &data_[0] + data_.size());
    }

private:
    std::string data_;
};
} // namespace

TEST(ArchiveRestore, endsAtTheDataOnStreamsOfUnknownSize) {
    // The count claims 2^40 bytes and about three million follow. As bytesRemaining() is -1 the
    // count cannot be checked beforehand, so the error has to come from running out of data, not
    // from an attempt to allocate a terabyte.
    PipeBuffer buffer(le64(uint64_t(1) << 40) + std::string(3000000, 'x'));
    std::istream pipe(&buffer);
    Archive ar(&pipe, nullptr, false, true, false);
    EXPECT_EQ(ar.bytesRemaining(), -1);
    std::string s;
    try {
        ar.archiveStdString(s);
        FAIL() << "accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.what(), kDamaged);
    }

    // An unknown size must not make valid data fail: counts that cannot be checked are still
    // accepted when their bytes arrive.
    PipeBuffer whole(storedSample());
    std::istream wholePipe(&whole);
    Archive again(&wholePipe, nullptr, false, true, false);
    AllKinds k;
    k.archive(again);
    k.expectSame(AllKinds::sample());
}

TEST(ArchiveStore, writesNothingAndKeepsValuesWhenWritingDisabled) {
    AllKinds k = AllKinds::sample();
    std::stringstream ss;
    Archive ar(&ss, true, false, false);
    k.archive(ar);
    EXPECT_EQ(ss.str(), "");
    // A store must not alter the fields, even when it writes nothing.
    k.expectSame(AllKinds::sample());

    // Writing can be switched on later in the same archive, and the first byte then lands at the
    // start because nothing was written before.
    ar.setWriteEnabled(true);
    int32_t v = 1;
    ar.archiveInt32(v);
    EXPECT_EQ(ss.str(), le32(1));
}

TEST(ArchiveStore, failedWriteIsReported) {
    // A stream without a buffer is in the bad state from construction, so every write to it fails.
    std::iostream broken(nullptr);
    Archive ar(&broken, true, true, false);
    double d = 1;
    EXPECT_THROW(ar.archiveDouble(d), Exception);
    // Storing with no output stream at all must throw as well, rather than lose the value
    // silently.
    Archive sides(nullptr, nullptr, true, true, false);
    EXPECT_THROW(sides.archiveDouble(d), Exception);
}

namespace {

// A stream buffer that takes packed bytes over: everything it is given, in
// order, and the buffers it gave back; it fails from the failAt-th take on.
class TakingBuffer : public std::streambuf, public morvellattice::PackedSink {
public:
    std::string bytes;
    int takes = 0;
    int failAt = -1;
    bool take(std::vector<char>& b, size_t size) override {
        // The counter is compared before it is raised, so failAt = 0 refuses the first take, and
        // -1 matches none. Refused takes are counted too.
        if (takes++ == failAt) return false;
        // Only the first size bytes are packed data; the vector itself may be longer.
        bytes.append(b.data(), size);
        // The spare comes back full of 'x'. If the writer took these for packed bytes, its size
        // would not be 0 or the 'x' would turn up in the output.
        b.assign(64, 'x'); // a spare the writer reuses
        return true;
    }

protected:
    // Ordinary writes are appended to the same string as the taken buffers, so the order between
    // the two is visible.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        bytes.append(s, size_t(n));
        return n;
    }
    int_type overflow(int_type c) override {
        // An eof argument carries no character to store, and the return value must differ from eof
        // to report success.
        if (!traits_type::eq_int_type(c, traits_type::eof())) bytes.push_back(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
};

} // namespace

// Packed bytes land where archiveBytes would put them: taken over by a sink,
// copied by any other stream, nothing with writing disabled; the writer is
// left empty, and a sink's failure fails the stream for the writes after it.
TEST(ArchiveStore, packedBytesGoInOrderWhetherTakenOrCopied) {
    // The second block is longer than the 64-byte spare, so a writer that reuses the spare has to
    // grow it.
    const std::string first(100, 'a'), second(3000, 'b');
    const std::string expected = le32(7) + first + le32(8) + second + le32(9);
    auto writeAll = [&](Archive& ar, morvellattice::PackedWriter& out) {
        int32_t v = 7;
        ar.archiveInt32(v);
        out.writeRawData(first.data(), first.size());
        ar.archivePacked(out);
        EXPECT_EQ(0u, out.size());
        v = 8;
        ar.archiveInt32(v);
        out.writeRawData(second.data(), second.size());
        ar.archivePacked(out);
        EXPECT_EQ(0u, out.size());
        ar.archivePacked(out); // nothing packed: nothing written
        v = 9;
        ar.archiveInt32(v);
    };
    {
        TakingBuffer sink;
        std::iostream stream(&sink);
        Archive ar(&stream, true, true, false);
        morvellattice::PackedWriter out;
        writeAll(ar, out);
        EXPECT_EQ(expected, sink.bytes);
        // Three archivePacked calls make two takes, since the empty one never reaches the sink.
        EXPECT_EQ(2, sink.takes);
    }
    {
        std::stringstream ss;
        Archive ar(&ss, true, true, false);
        morvellattice::PackedWriter out;
        writeAll(ar, out);
        EXPECT_EQ(expected, ss.str());
    }
    {
        TakingBuffer sink;
        std::iostream stream(&sink);
        Archive ar(&stream, true, false, false);
        morvellattice::PackedWriter out;
        writeAll(ar, out);
        EXPECT_EQ("", sink.bytes);
        // With writing disabled the sink is not even asked, though the writer is still emptied.
        EXPECT_EQ(0, sink.takes);
    }
    {
        TakingBuffer sink;
        sink.failAt = 0;
        std::iostream stream(&sink);
        Archive ar(&stream, true, true, false);
        morvellattice::PackedWriter out;
        out.writeRawData(first.data(), first.size());
        EXPECT_THROW(ar.archivePacked(out), Exception);
        // The refusal is kept in the stream's state, which is why the int32 after it throws
        // although the buffer would accept it.
        EXPECT_FALSE(stream.good());
        int32_t v = 1;
        EXPECT_THROW(ar.archiveInt32(v), Exception);
        EXPECT_EQ("", sink.bytes);
    }
}

TEST(ArchiveInputDevice, readsAheadAndLeavesTheArchiveBehindTheBytesConsumed) {
    // A prefix the archive reads, records of 9 MB (more than one read-ahead
    // block) read through the device in uneven pieces, then a trailer the
    // archive reads once the device has gone.
    const size_t recordBytes = size_t(9) << 20;
    std::string records(recordBytes, '\0');
    for (size_t i = 0; i < recordBytes; ++i)
        records[i] = char(uint8_t(i * 2654435761u >> 13));
    const std::string file = le32(11) + records + le32(22) + le32(33);
    // The device is dropped after nothing, after a few bytes, after 4 MiB and after all the
    // records, so that it holds differing amounts of unread data when it goes.
    for (const size_t consumed : {size_t(0), size_t(5), size_t(4) << 20, recordBytes}) {
        SCOPED_TRACE("consumed " + std::to_string(consumed));
        std::stringstream ss(file);
        Archive ar(&ss, false, true, false);
        int32_t prefix = 0;
        ar.archiveInt32(prefix);
        EXPECT_EQ(prefix, 11);
        std::string got;
        {
            // The device reads ahead on the archive's stream, so the archive is used again only
            // after this block, when the device's end has put the position behind the bytes
            // consumed.
            morvellattice::ArchiveInputDevice device(ar);
            QDataStream in(&device);
            EXPECT_EQ(device.bytesAvailable(), qint64(file.size() - 4));
            // Pieces grow as 1, 4, 13, 40 and so on, so their ends fall at uneven offsets; the
            // last is shortened to what is left. For 5 bytes the reads are 1 and 4.
            for (size_t piece = 1; got.size() < consumed; piece = piece * 3 + 1) {
                const size_t n = std::min(piece, consumed - got.size());
                std::string part(n, '\0');
                ASSERT_EQ(in.readRawData(&part[0], int(n)), int(n));
                got += part;
            }
            // Counts what the reader has consumed, not what the device has already fetched.
            EXPECT_EQ(device.bytesAvailable(), qint64(file.size() - 4 - consumed));
        }
        EXPECT_TRUE(got == records.substr(0, consumed));
        if (consumed == recordBytes) {
            int32_t trailer[2] = {0, 0};
            ar.archiveInt32(trailer[0]);
            ar.archiveInt32(trailer[1]);
            EXPECT_EQ(trailer[0], 22);
            EXPECT_EQ(trailer[1], 33);
        } else {
            // With 5 bytes consumed of a 9437196-byte file, 9437196 - 4 - 5 = 9437187 remain, as
            // if nothing had been read ahead.
            EXPECT_EQ(ar.bytesRemaining(), int64_t(file.size() - 4 - consumed));
        }
    }
}
