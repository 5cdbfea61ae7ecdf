/*
 * Checks how points are matched to regions and how a region list is saved and restored. Lookups go
 * through the container, which asks its regions for the point and picks a winner by priority. The
 * archive tests build the expected bytes by hand and compare them with what the container writes,
 * so they pin the file layout as well as the round trip. List order matters throughout: add puts a
 * region at the head, so a restore reverses the saved order. The format version is static and
 * shared by all containers, so a restore in one test could change what the next one saves.
 */
#include "ArchiveBytesSupport.h"

#include "assembly/Global.h"
#include "core/Archive.h"
#include "core/MpiReduce.h"
#include "core/Region.h"
#include "core/RegionContainer.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace morvellattice;

namespace {

const std::string kDamaged = "Unable to restore model state: the state file is truncated or damaged";

// Signed values as their two's-complement bytes.
std::string le32(int32_t v) { return archivebytes::le32(uint32_t(v)); }
using archivebytes::dbl;
std::string vec(const DVect3& v) { return dbl(v.x()) + dbl(v.y()) + dbl(v.z()); }

std::string save(RegionContainer& regions) {
    std::stringstream out;
    Archive ar(&out, true, true, false);
    regions.archive(ar);
    return out.str();
}

void restore(RegionContainer& regions, const std::string& bytes) {
    std::stringstream in(bytes);
    Archive ar(&in, false, true, false);
    regions.archive(ar);
}

// The fallback text differs from the expected messages, so a restore that wrongly succeeds fails
// the comparison. Regions read before the failure stay in the container for the caller to count.
std::string messageOf(RegionContainer& regions, const std::string& bytes) {
    try {
        restore(regions, bytes);
    } catch (const Exception& e) {
        return e.what();
    }
    return "no exception";
}

// Axis-aligned box [x0, x0 + lx] x [y0, y0 + ly] x [z0, z0 + lz].
rectRegion* box(int32_t id, int32_t priority, const DVect3& corner, double lx, double ly, double lz) {
    // Returns a raw pointer: one test below holds it in a unique_ptr, the others hand it to a
    // container.
    return new rectRegion(id, priority, corner, DVect3(1, 0, 0), DVect3(0, 1, 0), DVect3(0, 0, 1), lx, ly, lz);
}

jointRegion* joint(int32_t priority) {
    auto* r = new jointRegion;
    r->priority = priority;
    return r;
}

// The saved form of one region as the file carries it.
std::string rectBytes(const rectRegion& r) {
    // Type 0 comes first, then priority before id. With 4-byte integers and 8-byte doubles this
    // makes 12 + 4 x 24 + 3 x 8 = 132 bytes, against 8 for a joint region.
    return le32(0) + le32(r.priority) + le32(r.id) + vec(r.corner) + vec(r.axisU) + vec(r.axisV) + vec(r.axisW) +
           dbl(r.lengthU) + dbl(r.lengthV) + dbl(r.lengthW);
}
std::string jointBytes(int32_t priority) { return le32(1) + le32(priority); }

struct Lookup {
    bool found;
    int id;
};
// Starts from -99, a number no region here uses, so a test can see whether regionAt wrote to id.
Lookup lookup(const RegionContainer& regions, const DVect3& p) {
    int id = -99;
    const bool found = regions.regionAt(p, id);
    return {found, id};
}

} // namespace

TEST(RectRegion, isAClosedBoxAlongItsOwnAxes) {
    // A box turned 30 degrees about z: edges 2 (u), 1 (v), 3 (w) from corner.
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    // u, v and w are unit vectors at right angles, so a point's offset along each axis can be
    // compared directly with the edge lengths.
    const DVect3 corner(1, 2, 3), u(c, s, 0), v(-s, c, 0), w(0, 0, 1);
    const rectRegion turned(7, 1, corner, u, v, w, 2.0, 1.0, 3.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        DVect3 p;
        int32_t expected;
    };
    // The points near a face keep 0.001 away from it, since rounding in the turned axes could put
    // a point exactly on a face on either side.
    const std::vector<Case> cases = {
        {"centre", corner + u * 1.0 + v * 0.5 + w * 1.5, 7},
        {"near the far corner", corner + u * 1.999 + v * 0.999 + w * 2.999, 7},
        {"before u", corner - u * 0.001 + v * 0.5 + w * 1.5, -1},
        {"beyond u", corner + u * 2.001 + v * 0.5 + w * 1.5, -1},
        {"before v", corner + u * 1.0 - v * 0.001 + w * 1.5, -1},
        {"beyond v", corner + u * 1.0 + v * 1.001 + w * 1.5, -1},
        {"before w", corner + u * 1.0 + v * 0.5 - w * 0.001, -1},
        {"beyond w", corner + u * 1.0 + v * 0.5 + w * 3.001, -1},
        // Inside the axis-aligned bounding box of the turned box, outside it.
        {"in the bounding box only", corner + DVect3(2.0 * c, 0.0, 1.0) + DVect3(0.0, -0.05, 0.0), -1},
        {"NaN coordinate", DVect3(nan, 2.5, 4.0), -1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.expected, turned.regionAt(k.p)) << k.name;

    // Exact faces, edges and corners of an axis-aligned box belong to it.
    std::unique_ptr<rectRegion> aligned(box(3, 1, DVect3(0, 0, 0), 1, 2, 4));
    // These coordinates and edges are exact in binary, so the closed bounds can be tested without
    // a tolerance.
    for (const DVect3& p : {DVect3(0, 1, 2), DVect3(1, 1, 2), DVect3(0.5, 0, 2), DVect3(0.5, 2, 2), DVect3(0.5, 1, 0),
                            DVect3(0.5, 1, 4), DVect3(0, 0, 0), DVect3(1, 2, 4)})
        EXPECT_EQ(3, aligned->regionAt(p)) << p.x() << " " << p.y() << " " << p.z();

    // Id -1 reports no point, and a joint region never does.
    aligned->id = -1;
    // -1 is also the answer for a miss, so a hit in a region with that id cannot be told apart
    // from one.
    EXPECT_EQ(-1, aligned->regionAt(DVect3(0.5, 1, 2)));
    EXPECT_EQ(-1, jointRegion().regionAt(DVect3(0.5, 1, 2)));
}

TEST(RegionContainer, highestPositivePriorityWinsWhereRegionsOverlap) {
    // Box 20 spans x from 0 to 2 and box 50 from 1 to 3, so x = 1.5 lies in both and x = 0.5 in
    // box 20 alone.
    const DVect3 both(1.5, 0.5, 0.5), lowOnly(0.5, 0.5, 0.5), outside(5, 5, 5);
    for (bool highFirst : {false, true}) {
        SCOPED_TRACE(highFirst ? "priority 5 first in list" : "priority 2 first in list");
        RegionContainer regions;
        // The region added last stands first in the list, so the high priority is added second
        // here. Both orders must give the same winner.
        if (highFirst) {
            regions.add(box(20, 2, DVect3(0, 0, 0), 2, 1, 1));
            regions.add(box(50, 5, DVect3(1, 0, 0), 2, 1, 1));
        } else {
            regions.add(box(50, 5, DVect3(1, 0, 0), 2, 1, 1));
            regions.add(box(20, 2, DVect3(0, 0, 0), 2, 1, 1));
        }
        // Has the highest priority of the three but contains no point, so it must not hide the
        // boxes.
        regions.add(joint(9));
        EXPECT_EQ(3, regions.count());
        const Lookup b = lookup(regions, both), l = lookup(regions, lowOnly), o = lookup(regions, outside);
        EXPECT_TRUE(b.found);
        EXPECT_EQ(50, b.id);
        EXPECT_TRUE(l.found);
        EXPECT_EQ(20, l.id);
        EXPECT_FALSE(o.found);
        EXPECT_EQ(-99, o.id) << "id untouched when nothing wins";
    }

    // Equal priorities: the first in list order (the last added) wins.
    RegionContainer equal;
    equal.add(box(1, 3, DVect3(0, 0, 0), 1, 1, 1));
    equal.add(box(2, 3, DVect3(0, 0, 0), 1, 1, 1));
    EXPECT_EQ(2, lookup(equal, DVect3(0.5, 0.5, 0.5)).id);

    // Priorities of 0 or below never win, even when alone; id 0 is a number.
    RegionContainer low;
    low.add(box(4, 0, DVect3(0, 0, 0), 1, 1, 1));
    low.add(box(5, -2, DVect3(0, 0, 0), 1, 1, 1));
    EXPECT_FALSE(lookup(low, DVect3(0.5, 0.5, 0.5)).found);
    // Id 0 must count as a hit, which is why found is reported apart from the id.
    low.add(box(0, 1, DVect3(0, 0, 0), 1, 1, 1));
    const Lookup zero = lookup(low, DVect3(0.5, 0.5, 0.5));
    EXPECT_TRUE(zero.found);
    EXPECT_EQ(0, zero.id);

    RegionContainer empty;
    EXPECT_FALSE(lookup(empty, DVect3(0, 0, 0)).found);
    low.clear();
    EXPECT_EQ(nullptr, low.head());
    EXPECT_FALSE(lookup(low, DVect3(0.5, 0.5, 0.5)).found);
}

// Holds a mixed list whose regions differ in type, priority and, for the two boxes, axes, so that
// a swapped field or order shows in the bytes.
class RegionArchive : public ::testing::Test {
protected:
    void SetUp() override {
        // List order after the adds: A (rect), J (joint), B (rect).
        b = new rectRegion(12, 4, DVect3(-1.5, 2.25, 1e-3), DVect3(0, 1, 0), DVect3(0, 0, 1), DVect3(1, 0, 0), 3.5,
                           0.125, 7.0);
        a = box(11, 2, DVect3(0.1, -0.2, 0.3), 1, 2, 3);
        regions.add(b);
        regions.add(joint(6));
        regions.add(a);
    }
    // A restore leaves the version it read in the static field; without this reset, later tests
    // that expect version 1 in their saved bytes would fail.
    void TearDown() override { RegionContainer::formatVersion = 1; }

    RegionContainer regions;
    // a and b point at regions already in the container, so tests can compare their fields or
    // change them in place.
    rectRegion* a = nullptr;
    rectRegion* b = nullptr;
};

TEST_F(RegionArchive, writesVersionCountAndBodiesAndRestoresInReverseOrder) {
    const std::string saved = save(regions);
    EXPECT_EQ(le32(1) + le32(3) + rectBytes(*a) + jointBytes(6) + rectBytes(*b), saved);

    RegionContainer restored;
    restore(restored, saved);
    ASSERT_EQ(3, restored.count());
    // The casts check that each region came back as its own class, not just with the right type
    // number.
    const auto* first = dynamic_cast<const rectRegion*>(restored.head());
    const auto* second = dynamic_cast<const jointRegion*>(restored.head()->next);
    const auto* third = dynamic_cast<const rectRegion*>(restored.head()->next->next);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(rectBytes(*b), rectBytes(*first));
    EXPECT_EQ(Region_base::Joint, second->type);
    EXPECT_EQ(6, second->priority);
    EXPECT_EQ(rectBytes(*a), rectBytes(*third));
    EXPECT_EQ(le32(1) + le32(3) + rectBytes(*b) + jointBytes(6) + rectBytes(*a), save(restored));

    // Two round trips give back the original order, byte for byte.
    RegionContainer twice;
    restore(twice, save(restored));
    EXPECT_EQ(saved, save(twice));
    // The point lies in box 11 and outside box 12, whose y starts at 2.25.
    EXPECT_EQ(11, lookup(twice, DVect3(0.5, 0.5, 0.5)).id);

    RegionContainer none;
    // An empty container still writes its version and a count of 0.
    EXPECT_EQ(le32(1) + le32(0), save(none));
}

TEST_F(RegionArchive, restoreReplacesTheContentsAndKeepsTheReadVersion) {
    RegionContainer target;
    target.add(box(99, 8, DVect3(0, 0, 0), 10, 10, 10));
    // Version 3 is accepted and kept, and the next save writes it again.
    restore(target, le32(3) + le32(1) + jointBytes(2));
    EXPECT_EQ(1, target.count());
    // The old box 99 covered this point, so a miss shows that it is gone.
    EXPECT_FALSE(lookup(target, DVect3(1, 1, 1)).found);
    EXPECT_EQ(3, RegionContainer::formatVersion);
    EXPECT_EQ(le32(3) + le32(1) + jointBytes(2), save(target));
}

TEST_F(RegionArchive, aRestoreCutAtAnyByteFailsClearly) {
    const std::string saved = save(regions);
    const size_t rect = rectBytes(*a).size(), jnt = jointBytes(0).size();
    // Offsets where each region ends, after 8 bytes of version and count: 140, 148 and 280. A cut
    // at 145 falls inside the joint region, so one whole region is kept.
    const size_t regionEnds[] = {8 + rect, 8 + rect + jnt, 8 + rect + jnt + rect};
    ASSERT_EQ(regionEnds[2], saved.size());
    for (size_t cut = 0; cut < saved.size(); ++cut) {
        RegionContainer restored;
        EXPECT_EQ(kDamaged, messageOf(restored, saved.substr(0, cut))) << "cut at " << cut;
        // Only whole regions are kept.
        int32_t whole = 0;
        for (size_t end : regionEnds)
            whole += cut >= end ? 1 : 0;
        EXPECT_EQ(whole, restored.count()) << "cut at " << cut;
    }
}

TEST_F(RegionArchive, restoreRefusesCountsTheBytesCannotHoldAndUnknownTypes) {
    RegionContainer restored;
    // Three regions need at least 24 bytes; 23 remain.
    EXPECT_EQ(kDamaged, messageOf(restored, le32(1) + le32(3) + std::string(23, '\0')));
    EXPECT_EQ(kDamaged, messageOf(restored, le32(1) + le32(-1)));
    // At 8 bytes a region this count needs more than 32 bits can express, so the size check must
    // not wrap around and accept it.
    EXPECT_EQ(kDamaged, messageOf(restored, le32(1) + le32(std::numeric_limits<int32_t>::max()) + jointBytes(1)));
    EXPECT_EQ(0, restored.count());

    // The regions read before a bad type stay.
    EXPECT_EQ("Invalid Region type",
              messageOf(restored, le32(1) + le32(3) + jointBytes(1) + le32(2) + le32(0) + jointBytes(1)));
    // 24 bytes follow the count, enough for three regions, so the count passes and the type 2 of
    // the second region causes the failure.
    EXPECT_EQ(1, restored.count());
    EXPECT_EQ("Invalid Region type", messageOf(restored, le32(1) + le32(1) + le32(-1) + le32(0)));
}

namespace {
// Neither a rectRegion nor a jointRegion, whatever type number it is given, so kinds 0 and 1 carry
// a valid number on the wrong class.
class OtherRegion final : public Region_base {
public:
    explicit OtherRegion(int32_t kind) : Region_base(kind) {}
    void archive(Archive& ar) override { ar.archiveInt32(priority); }
};
} // namespace

TEST_F(RegionArchive, storeRefusesARegionWhoseTypeDoesNotMatchItsKind) {
    for (int kind : {0, 1, 2, -1}) {
        SCOPED_TRACE(kind);
        RegionContainer bad;
        bad.add(joint(1));
        bad.add(new OtherRegion(kind));
        // Added last, this valid box is first in the list. The output must still be empty, so the
        // whole list has to be checked before the version is written.
        bad.add(box(1, 1, DVect3(0, 0, 0), 1, 1, 1));
        std::stringstream out;
        Archive ar(&out, true, true, false);
        try {
            bad.archive(ar);
            FAIL() << "stored";
        } catch (const Exception& e) {
            EXPECT_STREQ("Invalid Region type", e.what());
        }
        EXPECT_TRUE(out.str().empty()) << "nothing written";
    }
    // The reverse case: a genuine box with the joint type number. It is put back before the joint
    // region is altered, so each mismatch is tested alone.
    a->type = Region_base::Joint;
    EXPECT_THROW(save(regions), Exception);
    a->type = Region_base::Rectangular;
    a->next->type = Region_base::Rectangular; // the joint region
    EXPECT_THROW(save(regions), Exception);
}

TEST(RegionContainer, theModelOwnsOneEmptyContainer) {
    // The container exists as soon as the model is built, before any lattice is given to it.
    Global model(nullptr);
    ASSERT_NE(nullptr, model.regions());
    EXPECT_EQ(0, model.regions()->count());
    int id = 4;
    EXPECT_FALSE(model.regions()->regionAt(DVect3(0, 0, 0), id));
}

TEST(MpiReduceMax, leavesTheValueAloneWithoutMpi) {
    // The value needs more than 32 bits, so a pass through a narrower type would change it.
    int64_t v = 1234567890123;
    mpiReduceMax(v);
    EXPECT_EQ(1234567890123, v);
}
