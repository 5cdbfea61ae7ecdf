/*
 * Checks the archive section of a borehole: the exact bytes written, the spring lists rebuilt from
 * them and the refusal of damaged input. saved() turns a borehole into a byte string, and
 * restoreInto() reads such a string into a new borehole and hands back the error text. Springs
 * travel as ids, so a section saved from one SpringLattice can be restored into another that holds
 * springs under the same ids. The damage tests patch or cut one good section, so their offsets
 * depend on the layout spelled out in linedWellBytes().
 */
#include "../core/ArchiveBytesSupport.h"
#include "cycle/LatticeParts.h"

#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "core/Borehole.h"
#include "core/SpringML.h"
#include "fluid/PerforationClusters.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <utility>

using namespace morvellattice;
using archivebytes::dbl;
using archivebytes::le32;
using archivebytes::le64;

namespace {

// A lattice of springs with ids 10, 11, ... in its spring index.
struct SpringLattice {
    Lattice lattice{nullptr};
    explicit SpringLattice(int count) {
        createLatticeParts(lattice);
        for (int i = 0; i < count; ++i) {
            auto* s = new SpringML;
            // Ids start at 10, so an id never equals the spring's position in the list and a
            // mix-up of the two would show in the bytes.
            s->id_ = 10 + i;
            lattice.springs().push_back(s);
            // List and index share the pointer; a test can take an id out of the index and still
            // reach the spring through spring(i).
            lattice.springIndex().insert(s->id_, s);
        }
    }
    SpringML* spring(int i) const { return lattice.springs()[size_t(i)]; }
};

std::string saved(Borehole& b, const Lattice& lattice) {
    std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
    // The second argument picks the direction: true writes to the stream, false in restoreInto()
    // reads from it.
    Archive ar(&s, true, true, false);
    b.archive(ar, lattice.springIndex(), lattice.savedSpringIds());
    return s.str();
}

// Restores bytes into the first borehole of a fresh list (id 1); returns
// the Exception text, empty on success.
std::string restoreInto(const std::string& bytes, Lattice& lattice) {
    std::stringstream s(bytes, std::ios::in | std::ios::out | std::ios::binary);
    Archive ar(&s, false, true, false);
    try {
        // The stored id must match the id of the borehole being filled, so the lattice passed in
        // must not hold a borehole yet.
        lattice.perforationClusters()
            .createBorehole(0.0, 0.0, 0.0)
            ->archive(ar, lattice.springIndex(), lattice.savedSpringIds());
    } catch (const Exception& e) {
        return e.what();
    }
    return std::string();
}

// Borehole 1 of well index 2 with two liner records.
Borehole& linedWell(SpringLattice& l) {
    // Uses springs 0 to 3, so the lattice must have been built with at least four.
    Borehole& b = *l.lattice.perforationClusters().createBorehole(0.1, 2.5e7, 0.02);
    b.wellIndex_ = 2;
    Borehole::LinerRecord first;
    first.installInterface = true;
    first.interfaceAperture = 0.001;
    first.innerSprings = {l.spring(0), l.spring(2)};
    first.intersectingSprings = {l.spring(1)};
    // The flag, the aperture and the inner list keep their defaults, which puts a false flag, a
    // zero and an empty list into the section.
    Borehole::LinerRecord second;
    second.intersectingSprings = {l.spring(3)};
    b.linerRecords_ = {first, second};
    return b;
}

// The section as documented: radius, pressure, rate, id, well index, the
// record count, then per record its flag, aperture, spare int32 and lists.
std::string linedWellBytes() {
    // The head takes 36 bytes, the first record 45 and the second 29, 110 in all. A count stands
    // before each list even when it is 0, and springs 0 and 2 appear as their ids 10 and 12.
    return dbl(0.1) + dbl(2.5e7) + dbl(0.02) + le32(1) + le32(2) + le32(2) + //
           std::string(1, '\1') + dbl(0.001) + le32(0) +                     //
           le32(2) + le64(10) + le64(12) + le32(1) + le64(11) +              //
           std::string(1, '\0') + dbl(0.0) + le32(0) + le32(0) + le32(1) + le64(13);
}

} // namespace

TEST(BoreholeArchive, writesTheDocumentedLayoutAndSavesAgainIdentically) {
    SpringLattice source(4);
    const std::string first = saved(linedWell(source), source.lattice);
    EXPECT_EQ(first, linedWellBytes());

    SpringLattice target(4);
    ASSERT_EQ(restoreInto(first, target.lattice), "");
    const Borehole& r = *target.lattice.wells().boreholes[0];
    EXPECT_EQ(r.radius_, 0.1);
    EXPECT_EQ(r.pressure_, 2.5e7);
    EXPECT_EQ(r.rate_, 0.02);
    EXPECT_EQ(r.wellIndex_, 2);
    ASSERT_EQ(r.linerRecords_.size(), 2);
    EXPECT_TRUE(r.linerRecords_[0].installInterface);
    EXPECT_EQ(r.linerRecords_[0].interfaceAperture, 0.001);
    // The expected pointers are the target's own springs, so the ids must have been looked up in
    // the target's index.
    EXPECT_EQ(r.linerRecords_[0].innerSprings, (QList<SpringML*>{target.spring(0), target.spring(2)}));
    EXPECT_EQ(r.linerRecords_[0].intersectingSprings, QList<SpringML*>{target.spring(1)});
    EXPECT_FALSE(r.linerRecords_[1].installInterface);
    EXPECT_TRUE(r.linerRecords_[1].innerSprings.isEmpty());
    EXPECT_EQ(r.linerRecords_[1].intersectingSprings, QList<SpringML*>{target.spring(3)});
    // Saving the restored borehole also covers what the checks above leave out, such as its id.
    EXPECT_EQ(saved(*target.lattice.wells().boreholes[0], target.lattice), first);
}

// Springs gone from the lattice drop out of the lists in stored order.
TEST(BoreholeArchive, restoreDropsSpringsTheLatticeNoLongerHolds) {
    SpringLattice source(4);
    const std::string bytes = saved(linedWell(source), source.lattice);
    SpringLattice target(4);
    // Id 10 is one of two inner springs of the first record; id 13 is the only spring of the
    // second.
    target.lattice.springIndex().remove(10);
    target.lattice.springIndex().remove(13);
    ASSERT_EQ(restoreInto(bytes, target.lattice), "");
    const Borehole& r = *target.lattice.wells().boreholes[0];
    // The second record stays although both of its lists end up empty.
    ASSERT_EQ(r.linerRecords_.size(), 2);
    EXPECT_EQ(r.linerRecords_[0].innerSprings, QList<SpringML*>{target.spring(2)});
    EXPECT_EQ(r.linerRecords_[0].intersectingSprings, QList<SpringML*>{target.spring(1)});
    EXPECT_TRUE(r.linerRecords_[1].intersectingSprings.isEmpty());
}

TEST(BoreholeArchive, restoreRefusesDamagedCountsAndIds) {
    // Three doubles, the id and the well index precede the record count, which puts it at byte 32.
    // The first inner count follows at 32 + 4 + 1 + 8 + 4 = 49, and the second record's at 49 + 20
    // + 12 + 13 = 94. A change of the layout must be carried over here.
    const size_t recordCount = 3 * 8 + 4 + 4;
    const size_t firstInnerCount = recordCount + 4 + 1 + 8 + 4;
    const size_t secondInnerCount = firstInnerCount + (4 + 2 * 8) + (4 + 8) + 1 + 8 + 4;
    // The messages show how a field is read: the id and the record count as unsigned, so
    // 0x80000001 gives 2147483649, but the well index and the spring counts as signed, so all bits
    // set gives -1.
    const struct {
        const char* what;
        size_t at;
        std::string patch;
        const char* message;
    } cases[] = {
        {"id of another borehole", 3 * 8, le32(4), "borehole record 1 carries the id 4"},
        {"id above int32", 3 * 8, le32(0x80000001u), "borehole record 1 carries the id 2147483649"},
        {"well index below -1", 3 * 8 + 4, le32(uint32_t(-5)), "borehole 1 belongs to well index -5"},
        {"record count", recordCount, le32(1u << 28), "borehole 1 holds 268435456 liner records, more than the"},
        {"record count above int32", recordCount, le32(0xffffffffu), "holds 4294967295 liner records"},
        {"spring count", firstInnerCount, le32(1u << 20),
         "liner record 1 of borehole 1 lists 1048576 springs, more than the"},
        {"second record's spring count", secondInnerCount, le32(1u << 20),
         "liner record 2 of borehole 1 lists 1048576 springs"},
        {"negative spring count", firstInnerCount, le32(uint32_t(-1)), "liner record 1 of borehole 1 lists -1 springs"},
    };
    SpringLattice source(4);
    const std::string bytes = saved(linedWell(source), source.lattice);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = bytes;
        // The patch replaces as many bytes as it brings, so the fields behind it stay at their
        // offsets.
        damaged.replace(c.at, c.patch.size(), c.patch);
        SpringLattice target(4);
        const std::string message = restoreInto(damaged, target.lattice);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

// Every cut of the section ends its restore with an Exception, never a read
// past the end.
TEST(BoreholeArchive, restoreOfATruncatedSectionThrows) {
    SpringLattice source(4);
    const std::string bytes = saved(linedWell(source), source.lattice);
    // Runs from the empty string to one byte short of the full section; the full length is left
    // out because it restores without an error.
    for (size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        SpringLattice target(4);
        EXPECT_NE(restoreInto(bytes.substr(0, n), target.lattice), "");
    }
}
