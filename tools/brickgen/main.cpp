// brickgen: makes the periodic node brick "pbrick.bin" that the lattice is
// tiled from. See README.md for the method and how to regenerate the copy
// built into the lattice library.

#include "SpherePacking.h"
#include "generation/Pbrick.h"
#include "gorsk/ParseNumber.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using morvellattice::PbrickNode;

namespace {

constexpr int kCount = 2424;
constexpr double kEdge = 2.5;
constexpr double kMinShape = 0.0945;
constexpr double kMaxShape = 0.1039;
constexpr double kDensity = 2630.0;
constexpr uint64_t kSeed = 20240611;
// Random centres are first relaxed at this packing fraction; the jamming
// fraction is then bracketed to this relative width.
constexpr double kStartFraction = 0.64;
constexpr double kPrecision = 1e-5;
// Spring search radius in units of the cube root of the volume per node.
constexpr double kSearchFactor = 1.2874;
// Target split of the face nodes: near one, two and three faces.
constexpr int kTargetFaces[4] = {0, 483, 45, 1};
// Cuts tried: translations by multiples of edge / kCutSteps along each axis.
constexpr int kCutSteps = 32;

struct BrickStats {
    int plain = 0;
    int faceByCount[4] = {0, 0, 0, 0};
    int images = 0;
    double nearestPlain = 1e300; // smallest distance of a plain node to a face
    double farthestFace = 0.0;   // largest distance of a face node to a flagged face
    double farthestImage = 0.0;  // largest distance of an image beyond its face
};

// A sphere is a face node when it reaches across a face of the box.
bool nearFace(double x, double r, double half) { return x + half < r || half - x < r; }

// The periodic packing may be cut by the box anywhere. Picks the first
// translation on a grid of edge / kCutSteps whose face-node split (near one,
// two, three faces) matches the target, else the nearest split.
SpherePacking::Point chooseCut(const SpherePacking& packing) {
    const int n = packing.count();
    const double half = 0.5 * packing.edge();
    // near[(axis * kCutSteps + step) * n + i]: sphere i reaches an axis face
    // after a shift of step * edge / kCutSteps along that axis.
    std::vector<char> near(size_t(3 * kCutSteps) * size_t(n));
    for (int a = 0; a < 3; ++a)
        for (int k = 0; k < kCutSteps; ++k)
            for (int i = 0; i < n; ++i) {
                double x = packing.centres()[size_t(i)][size_t(a)] + k * packing.edge() / kCutSteps;
                if (x >= half) x -= packing.edge();
                near[size_t(a * kCutSteps + k) * size_t(n) + size_t(i)] = nearFace(x, packing.radii()[size_t(i)], half);
            }
    int bestMiss = -1;
    SpherePacking::Point best = {0.0, 0.0, 0.0};
    for (int kx = 0; kx < kCutSteps; ++kx)
        for (int ky = 0; ky < kCutSteps; ++ky)
            for (int kz = 0; kz < kCutSteps; ++kz) {
                const char* nx = &near[size_t(kx) * size_t(n)];
                const char* ny = &near[size_t(kCutSteps + ky) * size_t(n)];
                const char* nz = &near[size_t(2 * kCutSteps + kz) * size_t(n)];
                int counts[4] = {0, 0, 0, 0};
                for (int i = 0; i < n; ++i)
                    ++counts[nx[i] + ny[i] + nz[i]];
                int miss = 0;
                for (int k = 1; k <= 3; ++k)
                    miss += std::abs(counts[k] - kTargetFaces[k]);
                if (bestMiss < 0 || miss < bestMiss) {
                    bestMiss = miss;
                    const double unit = packing.edge() / kCutSteps;
                    best = {kx * unit, ky * unit, kz * unit};
                    if (miss == 0) return best;
                }
            }
    return best;
}

// Face nodes are the spheres that reach across a face; each is followed by
// its images across every non-empty subset of those faces.
std::vector<PbrickNode> makeRecords(const SpherePacking& packing, BrickStats& stats) {
    const double half = 0.5 * packing.edge();
    std::vector<PbrickNode> records;
    auto signBits = [](const double* p) {
        int32_t bits = 0;
        for (int a = 0; a < 3; ++a)
            if (p[a] > 0.0) bits |= PbrickNode::positive(a);
        return bits;
    };
    for (int i = 0; i < packing.count(); ++i) {
        PbrickNode node;
        node.radius = packing.radii()[size_t(i)];
        node.density = kDensity;
        int side[3] = {0, 0, 0}; // -1 near the minimum face, +1 near the maximum face
        int nearCount = 0;
        double faceDistance = half;
        for (int a = 0; a < 3; ++a) {
            const double x = packing.centres()[size_t(i)][size_t(a)];
            node.pos[a] = x;
            const double toMin = x + half, toMax = half - x;
            faceDistance = std::min({faceDistance, toMin, toMax});
            if (nearFace(x, node.radius, half)) side[a] = toMin < toMax ? -1 : +1;
            if (side[a] != 0) {
                ++nearCount;
                stats.farthestFace = std::max(stats.farthestFace, std::min(toMin, toMax));
            }
        }
        if (nearCount == 0) {
            ++stats.plain;
            stats.nearestPlain = std::min(stats.nearestPlain, faceDistance);
            records.push_back(node);
            continue;
        }
        ++stats.faceByCount[nearCount];
        node.flags = PbrickNode::Face | signBits(node.pos);
        for (int a = 0; a < 3; ++a)
            if (side[a] != 0) node.flags |= PbrickNode::across(a);
        records.push_back(node);
        for (int subset = 1; subset < 8; ++subset) {
            PbrickNode image = node;
            image.flags = 0;
            bool valid = true;
            for (int a = 0; a < 3 && valid; ++a) {
                if (!(subset & (1 << a))) continue;
                if (side[a] == 0) {
                    valid = false;
                    break;
                }
                image.pos[a] = node.pos[a] - side[a] * packing.edge();
                image.flags |= PbrickNode::across(a);
                stats.farthestImage = std::max(stats.farthestImage, std::fabs(image.pos[a]) - half);
            }
            if (!valid) continue;
            image.flags |= signBits(image.pos);
            records.push_back(image);
            ++stats.images;
        }
    }
    return records;
}

void putInt32(std::string& out, int32_t v) {
    const uint32_t u = uint32_t(v);
    for (int b = 0; b < 4; ++b)
        out.push_back(char((u >> (8 * b)) & 0xff));
}

void putDouble(std::string& out, double v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    for (int b = 0; b < 8; ++b)
        out.push_back(char((u >> (8 * b)) & 0xff));
}

std::string encode(double edge, const std::vector<PbrickNode>& records) {
    std::string out;
    putInt32(out, int32_t(records.size()));
    putInt32(out, 0);
    for (int a = 0; a < 3; ++a)
        putDouble(out, -0.5 * edge);
    for (int a = 0; a < 3; ++a)
        putDouble(out, 0.5 * edge);
    for (const PbrickNode& n : records) {
        putInt32(out, n.flags);
        putInt32(out, 0);
        for (double v : n.pos)
            putDouble(out, v);
        putDouble(out, n.radius);
        putDouble(out, n.density);
    }
    return out;
}

void printTrial(const SpherePacking::Progress& p) {
    std::printf("  trial %2d  fraction %.8f  %-9s %7ld iterations\n", p.trial, p.fraction, p.jammed ? "jammed" : "free",
                p.iterations);
}

int usage() {
    std::fprintf(stderr, "usage: brickgen [--seed N] [--out FILE] [--keep-cut] [--quiet]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    uint64_t seed = kSeed;
    std::string outPath = "pbrick.bin";
    bool quiet = false;
    bool keepCut = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed" && i + 1 < argc) {
            // A whole unsigned decimal: no sign, nothing after the digits.
            const std::optional<uint64_t> value =
                ParseNumber::unsignedInteger(argv[++i], 0, std::numeric_limits<uint64_t>::max());
            if (!value) return usage();
            seed = *value;
        } else if (arg == "--out" && i + 1 < argc) {
            outPath = argv[++i];
            if (outPath.empty()) return usage();
        } else if (arg == "--keep-cut") {
            keepCut = true;
        } else if (arg == "--quiet") {
            quiet = true;
        } else {
            return usage();
        }
    }

    // The output must be writable before seconds of packing are spent. Opened
    // for appending, so an existing brick stays as it is until the new one
    // is complete.
    if (!std::ofstream(outPath, std::ios::binary | std::ios::app)) {
        std::fprintf(stderr, "brickgen: unable to open %s for writing\n", outPath.c_str());
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    SpherePacking packing(kCount, kEdge, kMinShape, kMaxShape, seed);
    std::printf("brickgen: %d spheres, periodic cube of edge %g, seed %llu\n", kCount, kEdge,
                static_cast<unsigned long long>(seed));
    packing.jam(kStartFraction, kPrecision, quiet ? nullptr : printTrial);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const SpherePacking::Point cut = keepCut ? SpherePacking::Point{0.0, 0.0, 0.0} : chooseCut(packing);
    packing.translate(cut);

    BrickStats stats;
    const std::vector<PbrickNode> records = makeRecords(packing, stats);
    const std::string bytes = encode(kEdge, records);
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "brickgen: unable to write %s\n", outPath.c_str());
        return 1;
    }

    double rMin = 1e300, rMax = 0.0, rSum = 0.0;
    for (double r : packing.radii()) {
        rMin = std::min(rMin, r);
        rMax = std::max(rMax, r);
        rSum += r;
    }
    const double volumePerNode = kEdge * kEdge * kEdge / kCount;
    const double searchRadius = kSearchFactor * std::cbrt(volumePerNode);
    const int faces = stats.faceByCount[1] + stats.faceByCount[2] + stats.faceByCount[3];

    std::printf("jammed in %.1f s, %ld minimisation steps; box cut at offset (%g, %g, %g)\n", seconds,
                packing.totalIterations(), cut[0], cut[1], cut[2]);
    std::printf("%-44s %14s %14s\n", "", "this brick", "target");
    std::printf("%-44s %14.4f %14s\n", "packing fraction", packing.packingFraction(), "0.637");
    std::printf("%-44s %14.4f %14s\n", "radius min", rMin, "0.0945");
    std::printf("%-44s %14.4f %14s\n", "radius max", rMax, "0.1039");
    std::printf("%-44s %14.4f %14s\n", "radius mean", rSum / kCount, "0.0993");
    std::printf("%-44s %14.3e %14s\n", "largest overlap (1 - d/(ri+rj))",
                std::max(0.0, 1.0 - packing.minContactRatio()), "");
    std::printf("%-44s %14.3f %14s\n", "mean contact coordination", packing.jammedCoordination(), "");
    std::printf("%-44s %14d %14s\n", "rattlers (no contact)", packing.rattlers(), "");
    std::printf("%-44s %14.7f %14s\n", "volume per node", volumePerNode, "0.0064460");
    std::printf("%-44s %14.4f %14s\n", "spring search radius", searchRadius, "");
    std::printf("%-44s %14.3f %14s\n", "mean neighbours within search radius", packing.meanNeighbours(searchRadius),
                "");
    std::printf("%-44s %14d %14s\n", "plain nodes", stats.plain, "1895");
    std::printf("%-44s %14d %14s\n", "face nodes", faces, "529");
    std::printf("%-44s %14d %14s\n", "  near one face", stats.faceByCount[1], "483");
    std::printf("%-44s %14d %14s\n", "  near two faces", stats.faceByCount[2], "45");
    std::printf("%-44s %14d %14s\n", "  near three faces", stats.faceByCount[3], "1");
    std::printf("%-44s %14d %14s\n", "images", stats.images, "625");
    std::printf("%-44s %14zu %14s\n", "records", records.size(), "3049");
    std::printf("%-44s %14.4f %14s\n", "nearest plain node to a face", stats.nearestPlain, ">= 0.095");
    std::printf("%-44s %14.4f %14s\n", "farthest face node from its face", stats.farthestFace, "<= 0.103");
    std::printf("%-44s %14.4f %14s\n", "farthest image beyond its face", stats.farthestImage, "<= 0.103");
    std::printf("wrote %s (%zu bytes)\n", outPath.c_str(), bytes.size());
    return 0;
}
