/*
 * Checks how a node brick is decoded from bytes, how its distinct nodes are counted, and what
 * geometry the built-in packing has. Helper functions serialise small bricks by hand, so that
 * expected sizes, offsets and values come from the test and not from the code under test. The
 * fixture reads the built-in brick once and its tests share that object without changing it. Other
 * tests put a file in a temporary directory, read it through NodeBrick or through the lattice, and
 * look at both the result and what remains after a refused read. The pressure-area tests build
 * bricks in memory and compare them with closed-form answers or with a plain sum over pairs.
 */
#include "generation/NodeBrick.h"

#include "../core/PoolScope.h"
#include "assembly/Lattice.h"
#include "cycle/LatticeParts.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <bitset>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace morvellattice;

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---- a small brick written byte by byte, independent of the reader ----

struct Record {
    // Fields stand in the order in which brickBytes writes them, though the file has a further
    // integer between flags and x.
    int32_t flags;
    double x, y, z, radius, density;
};

// Writes the low byte first whatever the byte order of the host, so the test bricks are the same
// on each platform.
void putInt32(QByteArray& out, int32_t v) {
    char b[4];
    qToLittleEndian<qint32>(v, b);
    out.append(b, 4);
}

// The value goes through an integer of the same width because the byte order is set on integers;
// memcpy keeps the exact bits, NaN included.
void putDouble(QByteArray& out, double v) {
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    char b[8];
    qToLittleEndian<quint64>(bits, b);
    out.append(b, 8);
}

// Half edge of the test bricks: two distinct nodes in a box of edge 0.26
// are 0.206 apart, near the nominal spacing of 0.2.
constexpr double kHalf = 0.13;
// 0.017576, the box volume; a brick with two distinct nodes must give half of it, 0.008788, per
// node.
const double kEdgeCubed = 0.26 * 0.26 * 0.26;

// The header takes 56 bytes: the count at 0, a second integer at 4, the lower corner at 8, 16 and
// 24, the upper one at 32, 40 and 48. Each record adds 48 bytes, so three records make 200. The
// offsets and sizes in the malformed-file test rest on this layout.
QByteArray brickBytes(const std::vector<Record>& records, double half = kHalf) {
    QByteArray out;
    putInt32(out, int32_t(records.size()));
    putInt32(out, 0);
    for (int a = 0; a < 3; ++a)
        putDouble(out, -half);
    for (int a = 0; a < 3; ++a)
        putDouble(out, half);
    for (const Record& r : records) {
        // Within a record the flags are at 0, this second integer at 4, x, y, z at 8, 16 and 24,
        // the radius at 32 and the density at 40.
        putInt32(out, r.flags);
        putInt32(out, 16);
        for (double v : {r.x, r.y, r.z, r.radius, r.density})
            putDouble(out, v);
    }
    return out;
}

// One plain node, one face node near the maximum-x face and its image.
std::vector<Record> threeNodeBrick() {
    // The second node is 0.01 from the face at 0.13 with a radius of 0.05, so its sphere crosses
    // that face. Its image lies one edge lower, 0.12 - 0.26 = -0.14, just outside the box. Three
    // records thus stand for two distinct nodes.
    return {{0, 0.0, 0.0, 0.0, 0.05, 2630.0},
            {1 | 2 | 16, 0.12, -0.06, 0.06, 0.05, 2630.0},
            {2 | 64, -0.14, -0.06, 0.06, 0.05, 2630.0}};
}

// Overwrites eight bytes in place, so offset + 8 must not exceed the size. Calling data() on the
// non-const array detaches it first, which leaves the array it was copied from unchanged.
void patchDouble(QByteArray& b, int offset, double v) {
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    qToLittleEndian<quint64>(bits, b.data() + offset);
}

// Keeps the warnings.
struct WarningOutput : morvel::IKernelOutput {
    QStringList warnings;
    void information(const QString&) override {}
    void warning(const QString& text) override { warnings << text; }
    void error(const QString&) override {}
    void progress(int, const QString&) override {}
    void waitNotice(const QString&) override {}
};

// Returns void because the ASSERT macros need it; a failed one leaves this helper but not the
// calling test. The file is closed, and so flushed, when f goes out of scope, before the caller
// reads it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Turns the outcome into text for a substring search. A call that does not throw gives a text that
// matches none of the expected messages, and exceptions of other types pass through to the test
// framework.
std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.what();
    }
    return "(no exception)";
}

// ---- the built-in brick ----

class BuiltInBrick : public ::testing::Test {
protected:
    // Runs once before the first test of the fixture, which saves decoding the 3049 records again
    // for each test.
    static void SetUpTestSuite() {
        brick_ = new NodeBrick;
        volume_ = brick_->read(QString());
    }
    static void TearDownTestSuite() { delete brick_; }
    // Static because the suite-wide set-up has no fixture object to store them in. Tests must
    // treat the brick as read-only, or their results would depend on their order.
    static NodeBrick* brick_;
    static double volume_;
};
NodeBrick* BuiltInBrick::brick_ = nullptr;
double BuiltInBrick::volume_ = 0.0;

TEST_F(BuiltInBrick, readsWithItsCountsBoxAndVolumePerNode) {
    const NodeBrick& b = *brick_;
    EXPECT_EQ(b.source(), QString(":/lattice/pbrick.bin"));
    EXPECT_EQ(b.header().numb, 3049);
    // 1.25 is exact in binary, so the corners can be compared without a tolerance.
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(b.header().boxMin[a], -1.25);
        EXPECT_EQ(b.header().boxMax[a], 1.25);
    }
    // 15.625 / 2424 distinct nodes
    EXPECT_NEAR(volume_, 0.0064459571, 1e-10);
    EXPECT_NEAR(std::cbrt(volume_), 0.1861069, 1e-7);

    // facesNear is indexed by the number of faces a face node's sphere crosses, 0 to 3.
    int plain = 0, images = 0, facesNear[4] = {0, 0, 0, 0};
    for (const PbrickNode& n : b.nodes()) {
        if (n.flags == 0)
            ++plain;
        else if (n.isImage())
            ++images;
        else if (n.isFace())
            ++facesNear[std::bitset<4>(unsigned(n.flags & PbrickNode::acrossMask)).count()];
    }
    // The counts tie together: a node across k faces has 2^k - 1 images, so 483 x 1 + 45 x 3 + 1 x
    // 7 = 625. Distinct nodes are 1895 + 483 + 45 + 1 = 2424, and with the images 3049.
    EXPECT_EQ(plain, 1895);
    EXPECT_EQ(facesNear[0], 0); // no face node without a face
    EXPECT_EQ(facesNear[1], 483);
    EXPECT_EQ(facesNear[2], 45);
    EXPECT_EQ(facesNear[3], 1);
    EXPECT_EQ(images, 625);
}

TEST_F(BuiltInBrick, imagesAreExactShiftsOfTheirFaceNodesWithConsistentFlags) {
    const double edge = 2.5, half = 1.25;
    // A coordinate of exactly zero sets no bit, the same as a negative one.
    auto signBits = [](const PbrickNode& n) {
        int32_t bits = 0;
        for (int a = 0; a < 3; ++a)
            if (n.pos[a] > 0.0) bits |= PbrickNode::positive(a);
        return bits;
    };
    using Key = std::tuple<double, double, double>;
    // Keyed on exact coordinates, with no tolerance: an image is found below only if its stored
    // position equals the shifted one to the last bit.
    std::map<Key, const PbrickNode*> images;
    for (const PbrickNode& n : brick_->nodes())
        if (n.isImage()) {
            // Two images at one position would fail here rather than silently hide one another.
            ASSERT_TRUE(images.emplace(Key{n.pos[0], n.pos[1], n.pos[2]}, &n).second);
        }

    size_t matched = 0;
    for (const PbrickNode& n : brick_->nodes()) {
        if (n.isImage()) continue;
        // The box is half open: a node on the upper face would be the same point as one on the
        // lower face and would count twice.
        for (int a = 0; a < 3; ++a) {
            ASSERT_GE(n.pos[a], -half);
            ASSERT_LT(n.pos[a], half);
        }
        if (!n.isFace()) {
            ASSERT_EQ(n.flags, 0);
            // a sphere that reaches a face must have been made a face node
            for (int a = 0; a < 3; ++a)
                ASSERT_GE(half - std::fabs(n.pos[a]), n.radius);
            continue;
        }
        // Once the face and across bits are masked off, just the sign bits may remain, so a stray
        // bit fails too.
        ASSERT_EQ(n.flags & ~(PbrickNode::Face | PbrickNode::acrossMask), signBits(n));
        for (int a = 0; a < 3; ++a) {
            // Strictly less: a sphere that merely touches the face does not cross it, which agrees
            // with the >= asked of plain nodes above.
            const bool across = n.flags & PbrickNode::across(a);
            ASSERT_EQ(across, half - std::fabs(n.pos[a]) < n.radius) << "axis " << a;
        }
        // one image per non-empty subset of the face node's faces
        for (int subset = 1; subset < 8; ++subset) {
            // The bits of subset pick the axes to shift along. For a node across the x and y
            // faces, subsets 1, 2 and 3 are looked up, while 4 to 7 include z and are skipped as
            // invalid.
            int32_t acrossBits = 0;
            double p[3] = {n.pos[0], n.pos[1], n.pos[2]};
            bool valid = true;
            for (int a = 0; a < 3; ++a) {
                if (!(subset & (1 << a))) continue;
                if (!(n.flags & PbrickNode::across(a))) valid = false;
                acrossBits |= PbrickNode::across(a);
                // The image appears beyond the opposite face: from x = 1.2 it goes to 1.2 - 2.5 =
                // -1.3.
                p[a] = n.pos[a] < 0.0 ? n.pos[a] + edge : n.pos[a] - edge;
            }
            if (!valid) continue;
            const auto it = images.find(Key{p[0], p[1], p[2]});
            ASSERT_NE(it, images.end()) << "missing image " << subset << " of the face node at " << n.pos[0] << ", "
                                        << n.pos[1] << ", " << n.pos[2];
            const PbrickNode& image = *it->second;
            // An image carries the across bits of the axes it was shifted along, not those of its
            // face node; a node across x and y has one image with x alone.
            EXPECT_EQ(image.flags & PbrickNode::acrossMask, acrossBits);
            // The sign bits follow the image's own position, so they flip on shifted axes. This
            // also rules out the Face bit on an image.
            EXPECT_EQ(image.flags & ~PbrickNode::acrossMask, signBits(image));
            EXPECT_EQ(image.radius, n.radius);
            EXPECT_EQ(image.density, n.density);
            for (int a = 0; a < 3; ++a) {
                if (!(acrossBits & PbrickNode::across(a))) continue;
                // How far the centre lies outside, for example 1.3 - 1.25 = 0.05; the sphere still
                // reaches back into the box while this is below its radius.
                const double beyond = std::fabs(image.pos[a]) - half;
                EXPECT_GT(beyond, 0.0);
                EXPECT_LT(beyond, image.radius);
            }
            ++matched;
        }
    }
    // Each lookup above shows that an expected image exists. A larger images.size() would mean an
    // image that no face node accounts for.
    EXPECT_EQ(matched, images.size());
}

// Dense random packing of nearly equal spheres: no overlaps, about 0.637 of
// the volume filled, close to six contacts per sphere (isostatic jamming,
// less a few rattlers).
TEST_F(BuiltInBrick, isADenseRandomPackingOfNearlyEqualSpheres) {
    // Points into the shared brick's node list, so it holds as long as that brick is not read
    // again.
    std::vector<const PbrickNode*> distinct;
    for (const PbrickNode& n : brick_->nodes())
        if (!n.isImage()) distinct.push_back(&n);
    ASSERT_EQ(distinct.size(), 2424u);

    // rMin starts well above the radii of this packing and rMax below them, so the first node
    // replaces both.
    double volume = 0.0, rMin = 1.0, rMax = 0.0, rSum = 0.0;
    for (const PbrickNode* n : distinct) {
        EXPECT_EQ(n->density, 2630.0);
        volume += 4.0 / 3.0 * kPi * n->radius * n->radius * n->radius;
        rMin = std::min(rMin, n->radius);
        rMax = std::max(rMax, n->radius);
        rSum += n->radius;
    }
    EXPECT_NEAR(rMin, 0.0945, 0.0002);
    EXPECT_NEAR(rMax, 0.1039, 0.0002);
    EXPECT_NEAR(rSum / distinct.size(), 0.0993, 0.0002);
    EXPECT_NEAR(volume / 15.625, 0.637, 0.002);

    const double edge = 2.5;
    double worstOverlap = 0.0;
    long contacts = 0;
    for (size_t i = 0; i < distinct.size(); ++i)
        for (size_t j = i + 1; j < distinct.size(); ++j) {
            double d2 = 0.0;
            for (int a = 0; a < 3; ++a) {
                double d = distinct[i]->pos[a] - distinct[j]->pos[a];
                // Takes the nearest periodic copy: a difference of 2.4 becomes 2.4 - 2.5 = -0.1.
                // This is why the stored images can be left out of the pairs.
                d -= edge * std::round(d / edge);
                d2 += d * d;
            }
            // 1 for spheres that just touch, below 1 for overlapping ones.
            const double ratio = std::sqrt(d2) / (distinct[i]->radius + distinct[j]->radius);
            worstOverlap = std::max(worstOverlap, 1.0 - ratio);
            // The small margin counts spheres that touch up to the remaining gap of the packing.
            if (ratio < 1.0 + 1e-4) ++contacts;
        }
    EXPECT_LT(worstOverlap, 1e-12);
    // Each pair is counted once but gives a contact to both of its spheres, hence the factor 2.
    const double coordination = 2.0 * double(contacts) / double(distinct.size());
    EXPECT_GT(coordination, 5.6);
    EXPECT_LT(coordination, 6.2);
}

// The pressure area per spring, 3 V / (d^2 sum L), of tilings with known
// answers: a simple cubic one (six springs of d per node: 1, whether one
// node reaches its own images or eight nodes reach each other's), a face-
// centred cubic one (twelve of a / sqrt 2 = 1.1225 d, d = a / cbrt 4:
// 6 / (12 x 1.1225) = 0.4454) and the built-in packing (10.40 springs per
// node of mean length 1.10 d).
TEST(NodeBrickPressureArea, isThePlaneShareOfACrossingSpring) {
    // Sets the upper corner and the positions and leaves the rest at its defaults.
    auto lattice = [](double edge, const std::vector<DVect3>& points) {
        Pbrick h;
        for (int a = 0; a < 3; ++a)
            h.boxMax[a] = edge;
        std::vector<PbrickNode> nodes(points.size());
        for (size_t i = 0; i < points.size(); ++i)
            for (int a = 0; a < 3; ++a)
                nodes[i].pos[a] = points[i][a];
        return std::make_pair(h, nodes);
    };
    std::vector<DVect3> cubic8;
    // The three low bits of i choose the coordinates: i = 5 gives (0.15, 0.05, 0.15). The spacing
    // of 0.1 is half the box edge, so a neighbour is reached both directly and through the face,
    // and both springs must count. That makes 24 springs of 0.1, and 3 x 0.008 / (0.01 x 2.4) = 1.
    for (int i = 0; i < 8; ++i)
        cubic8.push_back(DVect3(0.05 + 0.1 * (i & 1), 0.05 + 0.1 * ((i >> 1) & 1), 0.05 + 0.1 * ((i >> 2) & 1)));
    // 4 x 4 x 4 cells of edge 0.25 with four nodes each give 256 nodes in a unit box, so d =
    // 0.1575. The nearest neighbours are 0.1768 apart and the next ones 0.25.
    std::vector<DVect3> fcc;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                for (const DVect3& b : {DVect3(0, 0, 0), DVect3(0.5, 0.5, 0), DVect3(0.5, 0, 0.5), DVect3(0, 0.5, 0.5)})
                    fcc.push_back((DVect3(i, j, k) + b) * 0.25);
    NodeBrick builtIn;
    builtIn.read(QString());
    struct Case {
        const char* name;
        std::pair<Pbrick, std::vector<PbrickNode>> brick;
        double expected, tolerance;
    };
    // With N nodes, V = N d^3, and z springs per node of mean length L make sum L = N z L / 2, so
    // the scale is 6 d / (z L). For the built-in packing that is about 6 / (10.40 x 1.10) = 0.524.
    const Case cases[] = {
        {"one node, its own images", lattice(0.2, {DVect3(0.1, 0.1, 0.1)}), 1.0, 1e-12},
        {"eight nodes of a simple cubic tiling", lattice(0.2, cubic8), 1.0, 1e-12},
        {"face-centred cubic", lattice(1.0, fcc), 6.0 / (12.0 * std::sqrt(0.5) * std::cbrt(4.0)), 1e-12},
        {"the built-in packing", {builtIn.header(), builtIn.nodes()}, 0.5235, 5e-5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument times d is the reach of a spring. At 1.2874 d the cubic tiling gets
        // its neighbours at d but not the diagonals at 1.414 d, and the face-centred one stops at
        // 0.203, short of its second neighbours at 0.25.
        EXPECT_NEAR(c.expected, NodeBrick::pressureAreaScale(c.brick.first, c.brick.second, 1.2874), c.tolerance);
    }
}

// The sum over neighbouring cells is the sum over all pairs, bit for bit,
// on the calling thread alone and with 1, 2 and 8 pool threads: the
// built-in packing, a random one whose reach gives exactly three cells
// along an axis, and one with nodes on the box's faces and its cells' walls.
TEST(NodeBrickPressureArea, cellsGiveTheBitsOfAllPairs) {
    // The plain reference sum over pairs of distinct nodes. It gives each pair a single length,
    // that of the nearest copy, so it needs a reach below half the box edge; a single node joined
    // to its own images would have no pair here at all.
    auto allPairs = [](const Pbrick& h, const std::vector<PbrickNode>& nodes, double searchFactor) {
        const DVect3 edge = h.edge();
        std::vector<DVect3> p;
        for (const PbrickNode& n : nodes)
            if (!n.isImage()) p.push_back(n.position());
        const double volume = edge.x() * edge.y() * edge.z();
        const double d = std::cbrt(volume / double(p.size()));
        const double reach = searchFactor * d;
        double lengths = 0.0;
        for (size_t i = 0; i < p.size(); ++i)
            for (size_t j = i + 1; j < p.size(); ++j) {
                DVect3 r = p[j] - p[i];
                for (int a = 0; a < 3; ++a)
                    r[a] -= edge[a] * std::round(r[a] / edge[a]);
                // Lengths are added by rising i, then rising j. A sum of doubles depends on its
                // order, so the tested function must arrive at the same rounding as this loop,
                // however its cells and threads divide the work.
                if (r.mag() < reach) lengths += r.mag();
            }
        return 3.0 * volume / (d * d * lengths);
    };
    // Takes points measured from the lower corner and centres the box on the origin, so a point at
    // x = 0 lands exactly on the lower face.
    auto brick = [](const DVect3& edge, const std::vector<DVect3>& points) {
        Pbrick h;
        for (int a = 0; a < 3; ++a) {
            h.boxMin[a] = -0.5 * edge[a];
            h.boxMax[a] = 0.5 * edge[a];
        }
        std::vector<PbrickNode> nodes(points.size());
        for (size_t i = 0; i < points.size(); ++i)
            for (int a = 0; a < 3; ++a)
                nodes[i].pos[a] = points[i][a] - 0.5 * edge[a];
        return std::make_pair(h, nodes);
    };
    uint64_t seed = 7;
    // Steps the captured seed, whose unsigned overflow wraps by definition. The top 53 bits scaled
    // by 2^-53 give a double in [0, 1) that is exact and never 1.
    auto uniform = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return double(seed >> 11) * 0x1.0p-53;
    };
    // 216 nodes in a 1 x 1 x 1.6 box: d = 0.1947, reach 1.5 d = 0.292, three cells along x and y.
    std::vector<DVect3> random, onWalls;
    for (int i = 0; i < 216; ++i)
        random.push_back(DVect3(uniform(), uniform(), 1.6 * uniform()));
    // A grid of 0.25 on a box of 1: nodes on x = 0 (the same as x = 1) and on the walls of four cells.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                onWalls.push_back(DVect3(0.25 * i, 0.25 * j + 0.01 * uniform(), 0.25 * k + 0.125 * (i & 1)));
    NodeBrick builtIn;
    builtIn.read(QString());
    struct Case {
        const char* name;
        std::pair<Pbrick, std::vector<PbrickNode>> brick;
        double searchFactor;
    };
    // The short reach is 0.6 x 0.1947 = 0.117 for the same random points.
    const Case cases[] = {
        {"the built-in packing", {builtIn.header(), builtIn.nodes()}, 1.2874},
        {"a random packing, three cells across", brick(DVect3(1.0, 1.0, 1.6), random), 1.5},
        {"nodes on the walls", brick(DVect3(1.0, 1.0, 1.0), onWalls), 1.2874},
        {"a short reach: fewer, larger cells than it asks for", brick(DVect3(1.0, 1.0, 1.6), random), 0.6},
    };
    // Declared outside the loop, so it outlives each change of the thread count.
    pooltest::PoolScope restore;
    for (const uint32_t threads : {0u, 1u, 2u, 8u}) {
        SCOPED_TRACE(threads);
        pooltest::PoolScope::use(threads);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Exact equality on purpose: a tolerance would hide a result that varies with the
            // number of threads.
            EXPECT_EQ(allPairs(c.brick.first, c.brick.second, c.searchFactor),
                      NodeBrick::pressureAreaScale(c.brick.first, c.brick.second, c.searchFactor));
        }
    }
}

// ---- reading from a directory ----

TEST(NodeBrickRead, fileInTheDirectoryTakesPrecedenceAndEveryReadReplaces) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath("pbrick.bin"), brickBytes(threeNodeBrick()));

    NodeBrick brick;
    // two distinct nodes
    EXPECT_DOUBLE_EQ(brick.read(dir.path()), kEdgeCubed / 2.0);
    EXPECT_EQ(brick.source(), dir.path() + "/pbrick.bin");
    ASSERT_EQ(brick.header().numb, 3);
    ASSERT_EQ(brick.nodes().size(), 3u);
    EXPECT_EQ(brick.nodes()[1].flags, 1 | 2 | 16);
    EXPECT_EQ(brick.nodes()[2].pos[0], -0.14);
    EXPECT_EQ(brick.nodes()[2].radius, 0.05);

    // a directory without the file falls back to the built-in copy
    QTemporaryDir empty;
    // The same object is read again, so records left over from the small brick would show in the
    // counts.
    EXPECT_NEAR(brick.read(empty.path()), 15.625 / 2424, 1e-15);
    EXPECT_EQ(brick.header().numb, 3049);
    EXPECT_EQ(brick.nodes().size(), 3049u);
}

TEST(NodeBrickRead, unopenableFileIsNamedInAWarningBeforeTheBuiltInCopyIsRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("pbrick.bin")); // a directory does not open as a file
    NodeBrick brick;
    WarningOutput out;
    brick.read(dir.path(), &out);
    EXPECT_EQ(brick.source(), QString(":/lattice/pbrick.bin"));
    EXPECT_EQ(brick.header().numb, 3049);
    // One warning for one failed open, and it names both the path and the fallback.
    ASSERT_EQ(out.warnings.size(), 1);
    EXPECT_TRUE(out.warnings[0].contains(dir.filePath("pbrick.bin"))) << out.warnings[0].toStdString();
    EXPECT_TRUE(out.warnings[0].contains("the built-in brick is used")) << out.warnings[0].toStdString();

    // An absent file is no news.
    QTemporaryDir empty;
    brick.read(empty.path(), &out);
    // Still 1: the same output object is used, so a warning about the absent file would have
    // raised the count.
    EXPECT_EQ(out.warnings.size(), 1);

    // Through the lattice, to its output.
    Lattice lattice(&out);
    createLatticeParts(lattice);
    readPBrick(lattice.nodeBrickSlot(), dir.path(), lattice.runSettings().output);
    EXPECT_EQ(out.warnings.size(), 2);
}

TEST(NodeBrickVolume, countsPlainAndFaceNodesOnceAndImagesNever) {
    struct Case {
        const char* what;
        std::vector<int32_t> flags;
        // The expected number of distinct nodes, by which the box volume is divided.
        double distinct;
    };
    // Flags are written as raw bits: 1 marks a face node, 2 and 4 a crossing of the first and
    // second axis. In the third case one face node across two faces brings three images, so four
    // records stand for one node.
    const std::vector<Case> cases = {
        {"plain nodes", {0, 0, 0}, 3},
        {"face node near one face with its image", {0, 1 | 2, 2}, 2},
        {"face node near two faces with three images", {1 | 2 | 4, 2, 4, 2 | 4}, 1},
        {"face node without face bits counts twice", {0, 1}, 3},
    };
    for (const Case& c : cases) {
        std::vector<Record> records;
        for (int32_t f : c.flags)
            records.push_back({f, 0.0, 0.0, 0.0, 0.1, 2630.0});
        // The nodes all sit at the centre, so the count has to come from the flags. The half edge
        // of 0.15 keeps the spacing acceptable: cbrt(0.027 / 3) = 0.208 and cbrt(0.027 / 1) = 0.3,
        // both within a factor of 2 of 0.2.
        const NodeBrick b = NodeBrick::decode(brickBytes(records, 0.15), "test");
        EXPECT_DOUBLE_EQ(b.volumePerNode(), 0.3 * 0.3 * 0.3 / c.distinct) << c.what;
    }
}

TEST(NodeBrickRead, malformedFilesAreRefusedWithAClearMessageAndChangeNothing) {
    const QByteArray good = brickBytes(threeNodeBrick());
    // Each case damages its own copy of the good brick in one place, so the message can be traced
    // to that change.
    auto withInt32 = [&](int offset, int32_t v) {
        QByteArray b = good;
        qToLittleEndian<qint32>(v, b.data() + offset);
        return b;
    };
    auto withDouble = [&](int offset, double v) {
        QByteArray b = good;
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        qToLittleEndian<quint64>(bits, b.data() + offset);
        return b;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Byte 104. Adding 16, 24, 32 or 40 reaches y, z, the radius or the density of the second
    // node.
    const int record1 = 56 + 48; // second record
    // Both corners are finite, but their difference of 3.4e308 overflows a double to infinity, so
    // a check of the corners alone would let this box pass.
    QByteArray infiniteEdge = good;
    patchDouble(infiniteEdge, 8, -1.7e308);
    patchDouble(infiniteEdge, 32, 1.7e308);
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message;
    };
    // Some cases also fix the order of the checks. The dense brick has nodes outside its box of
    // half edge 0.06, yet the spacing cbrt(0.12^3 / 2) = 0.095 must be reported; the images-only
    // brick lies far outside too, yet the lack of distinct nodes comes first. The sparse one has a
    // spacing of 0.413, just above 2 x 0.2. The huge count needs about 1e11 bytes, more than 32
    // bits can hold.
    const std::vector<Case> cases = {
        {"empty file", QByteArray(), "is 0 bytes long, too short for its 56-byte header"},
        {"short header", good.left(30), "is 30 bytes long, too short for its 56-byte header"},
        {"zero count", withInt32(0, 0), "has an invalid node count 0"},
        {"negative count", withInt32(0, -5), "has an invalid node count -5"},
        {"absurd count", withInt32(0, 2147483647), "ends after 200 bytes, but its 2147483647 node records need"},
        {"truncated record", good.left(good.size() - 1), "ends after 199 bytes, but its 3 node records need 200"},
        {"trailing bytes", good + QByteArray(5, '\0'), "holds more than the 200 bytes of its 3 node records"},
        {"inverted box", withDouble(8, 2.0), "has an invalid box from (2, -0.13, -0.13) to (0.13, 0.13, 0.13)"},
        {"infinite edge between finite corners", infiniteEdge, "has an invalid box from (-1.7e+308"},
        {"NaN box", withDouble(40, nan), "has an invalid box"},
        {"NaN position", withDouble(record1 + 16, nan), "node record 2 of 3 has a non-finite position"},
        {"NaN radius", withDouble(record1 + 32, nan), "node record 2 of 3 has an invalid radius nan"},
        {"zero radius", withDouble(record1 + 32, 0.0), "node record 2 of 3 has an invalid radius 0"},
        {"infinite density", withDouble(record1 + 40, inf), "node record 2 of 3 has an invalid density inf"},
        {"images only", brickBytes({{2, 1.1, 0, 0, 0.1, 2630.0}, {4, 0, 1.1, 0, 0.1, 2630.0}}),
         "has no distinct nodes (2 records, 0 face nodes, 2 with image flags)"},
        {"sparse brick", brickBytes(threeNodeBrick(), 0.26),
         "brick units (2 distinct nodes in a box of 0.52 x 0.52 x 0.52), not within a factor of 2 of the nominal 0.2"},
        {"dense brick", brickBytes(threeNodeBrick(), 0.06), "has a node spacing of 0.095"},
        {"plain node outside the box", withDouble(56 + 8, 0.2),
         "node record 1 of 3 at (0.2, 0, 0) lies outside the brick box"},
        {"face node outside the box", withDouble(record1 + 24, 0.2),
         "node record 2 of 3 at (0.12, -0.06, 0.2) lies outside the brick box"},
        {"image too far beyond its face", withDouble(56 + 2 * 48 + 8, -0.5),
         "node record 3 of 3 at (-0.5, -0.06, 0.06) lies outside the brick box by more than one node spacing"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("pbrick.bin");
        writeFile(path, c.bytes);
        NodeBrick brick;
        // Loads a known brick first, so that the checks after the refused read can tell an
        // untouched object from an emptied or half-filled one.
        brick.read(QString());
        const std::string message = messageOf([&] { brick.read(dir.path()); });
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        // The message must also name the file, which a user needs to find the bad copy.
        EXPECT_NE(message.find(path.toStdString()), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(brick.header().numb, 3049) << c.what;
        EXPECT_EQ(brick.nodes().size(), 3049u) << c.what;
        EXPECT_EQ(brick.source(), QString(":/lattice/pbrick.bin")) << c.what;
    }
}

// ---- the lattice's copy ----

TEST(LatticeReadPBrick, fillsHeaderAndRecordsAndKeepsThemOnFailure) {
    Lattice lattice(nullptr);
    createLatticeParts(lattice);
    EXPECT_NEAR(readPBrick(lattice.nodeBrickSlot(), QString(), lattice.runSettings().output), 0.0064459571, 1e-10);
    EXPECT_EQ(lattice.nodeBrick().header.numb, 3049);
    EXPECT_EQ(lattice.nodeBrick().header.edge(), DVect3(2.5, 2.5, 2.5));
    ASSERT_EQ(lattice.nodeBrick().nodes.size(), 3049u);

    QTemporaryDir dir;
    writeFile(dir.filePath("pbrick.bin"), brickBytes(threeNodeBrick()));
    // The second read must replace both header and records in the slot, not add to them.
    EXPECT_DOUBLE_EQ(readPBrick(lattice.nodeBrickSlot(), dir.path(), lattice.runSettings().output), kEdgeCubed / 2.0);
    EXPECT_EQ(lattice.nodeBrick().header.numb, 3);
    ASSERT_EQ(lattice.nodeBrick().nodes.size(), 3u);

    // Opening for writing truncates the earlier 200 bytes, which leaves 10, too few for the
    // header.
    writeFile(dir.filePath("pbrick.bin"), QByteArray(10, '\0'));
    EXPECT_THROW(readPBrick(lattice.nodeBrickSlot(), dir.path(), lattice.runSettings().output), Exception);
    // A file that opens but is malformed raises an error and does not fall back to the built-in
    // brick: the count stays at 3 and does not return to 3049.
    EXPECT_EQ(lattice.nodeBrick().header.numb, 3);
    EXPECT_EQ(lattice.nodeBrick().nodes.size(), 3u);
}

} // namespace
