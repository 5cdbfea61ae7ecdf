// brickgen: makes the periodic node brick "pbrick.bin" that the lattice is
// tiled from. See README.md for the method and how to regenerate the copy
// built into the lattice library.

#include "SpherePacking.h"
#include "generation/Pbrick.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using morvellattice::Pbrick;
using morvellattice::PbrickNode;

namespace {

constexpr int kCount = 2424;
constexpr double kEdge = 2.5;
constexpr double kMinShape = 0.0945;
constexpr double kMaxShape = 0.1039;
constexpr double kDensity = 2630.0;
constexpr uint64_t kSeed = 20240611;
// Spring search radius in units of the cube root of the volume per node.
constexpr double kSearchFactor = 1.2874;
// Pairs whose gap is below this fraction of their contact distance touch.
constexpr double kContactGap = 1e-6;

struct BrickStats {
    int plain = 0;
    int faceByCount[4] = {0, 0, 0, 0};
    int images = 0;
    double nearestPlain = 1e300; // smallest distance of a plain node to a face
    double farthestFace = 0.0;   // largest distance of a face node to a flagged face
    double farthestImage = 0.0;  // largest distance of an image beyond its face
};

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
            if (toMin < node.radius) side[a] = -1;
            if (toMax < node.radius) side[a] = +1;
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
    for (int b = 0; b < 4; ++b) out.push_back(char((u >> (8 * b)) & 0xff));
}

void putDouble(std::string& out, double v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    for (int b = 0; b < 8; ++b) out.push_back(char((u >> (8 * b)) & 0xff));
}

std::string encode(double edge, const std::vector<PbrickNode>& records) {
    std::string out;
    putInt32(out, int32_t(records.size()));
    putInt32(out, 0);
    for (int a = 0; a < 3; ++a) putDouble(out, -0.5 * edge);
    for (int a = 0; a < 3; ++a) putDouble(out, 0.5 * edge);
    for (const PbrickNode& n : records) {
        putInt32(out, n.flags);
        putInt32(out, 0);
        for (double v : n.pos) putDouble(out, v);
        putDouble(out, n.radius);
        putDouble(out, n.density);
    }
    return out;
}

void printTrial(const SpherePacking::Progress& p) {
    std::printf("  trial %2d  fraction %.8f  %-9s %7ld iterations\n", p.trial, p.fraction,
                p.jammed ? "jammed" : "free", p.iterations);
}

int usage() {
    std::fprintf(stderr, "usage: brickgen [--seed N] [--out FILE] [--quiet]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    uint64_t seed = kSeed;
    std::string outPath = "pbrick.bin";
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed" && i + 1 < argc) {
            char* end = nullptr;
            seed = std::strtoull(argv[++i], &end, 10);
            if (!end || *end) return usage();
        } else if (arg == "--out" && i + 1 < argc) {
            outPath = argv[++i];
        } else if (arg == "--quiet") {
            quiet = true;
        } else {
            return usage();
        }
    }

    const auto start = std::chrono::steady_clock::now();
    SpherePacking packing(kCount, kEdge, kMinShape, kMaxShape, seed);
    std::printf("brickgen: %d spheres, periodic cube of edge %g, seed %llu\n", kCount, kEdge,
                static_cast<unsigned long long>(seed));
    packing.jam(quiet ? nullptr : printTrial);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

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

    std::printf("jammed in %.1f s, %ld minimisation steps\n", seconds, packing.totalIterations());
    std::printf("%-44s %14s %14s\n", "", "this brick", "reference");
    std::printf("%-44s %14.4f %14s\n", "packing fraction", packing.packingFraction(), "0.637");
    std::printf("%-44s %14.4f %14s\n", "radius min", rMin, "0.0945");
    std::printf("%-44s %14.4f %14s\n", "radius max", rMax, "0.1039");
    std::printf("%-44s %14.4f %14s\n", "radius mean", rSum / kCount, "0.0993");
    std::printf("%-44s %14.3e %14s\n", "largest overlap (1 - d/(ri+rj))", std::max(0.0, 1.0 - packing.minContactRatio()), "");
    std::printf("%-44s %14.3f %14s\n", "mean contact coordination (gap < 1e-6)", packing.meanContacts(kContactGap), "");
    for (double gap : {1e-4, 1e-2})
        std::printf("%-41s%.0e) %14.3f %14s\n", "  (with gap < ", gap, packing.meanContacts(gap), "");
    std::printf("%-44s %14.7f %14s\n", "volume per node", volumePerNode, "0.0064460");
    std::printf("%-44s %14.4f %14s\n", "spring search radius", searchRadius, "");
    std::printf("%-44s %14.3f %14s\n", "mean neighbours within search radius", packing.meanNeighbours(searchRadius), "");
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
