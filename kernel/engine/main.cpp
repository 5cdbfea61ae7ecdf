// Console engine. Until the kernel runs project files, it builds a model
// object with a lattice of nodes, moves every node in a threaded pass over
// the node container, saves the node state to a state stream and restores
// it into a second array, printing what it did.
//
//   dravo_engine [node count] [threads]
//
// Both numbers are whole decimal integers: node count 1 to 2147483647 (the
// state stream counts nodes in 32 bits), threads 0 to 1024. Anything else,
// or a node count whose estimated memory exceeds the machine's, is refused
// with the usage and exit code 2 before anything is built. A failure while
// running (a worker thread that cannot be started, among others) is printed
// and ends with exit code 1.

#include "core/Archive.h"
#include "core/Global.h"
#include "core/Lattice.h"
#include "core/Node.h"
#include "gorsk/Exception.h"
#include "gorsk/ParseNumber.h"
#include "morvel/IKernelOutput.h"
#include "worrin/Accumulator.h"
#include "worrin/ThreadPool.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

using namespace morvellattice;

namespace {

constexpr double kTimeStep = 1e-3; // s
constexpr int64_t kDefaultNodes = 1000000;
constexpr int64_t kMaxNodes = std::numeric_limits<int32_t>::max();
constexpr int64_t kMaxThreads = 1024;

int usage() {
    std::fprintf(stderr, "usage: dravo_engine [node count 1-%lld] [threads 0-%lld]\n",
                 static_cast<long long>(kMaxNodes), static_cast<long long>(kMaxThreads));
    return 2;
}

// Bytes held per node at the peak: the node and its pointer, the saved and
// restored position and velocity copies, and the state stream (48 bytes a
// node, up to twice that while it grows).
double bytesPerNode() { return double(sizeof(Node) + sizeof(Node*) + 4 * sizeof(DVect3) + 2 * 48); }

// Physical memory of the machine (bytes); 0 when the system does not tell.
double physicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? double(pages) * double(pageSize) : 0.0;
}

// x += v dt for every node of the chunk.
void moveNodes(NodeArray::Iterator& first, NodeArray::Iterator& last, uint32_t, uint32_t) {
    for (auto it = first; it != last; ++it) {
        Node* n = *it;
        const DVect3 step = n->vel() * kTimeStep;
        n->pos() += step;
        n->disp() += step;
        n->totalDisp() += step;
    }
}

void archiveNodes(Archive& ar, std::vector<DVect3>& positions, std::vector<DVect3>& velocities) {
    int32_t count = int32_t(positions.size());
    ar.archiveCount(count, 48);
    if (!ar.isStore()) {
        positions.assign(size_t(count), DVect3());
        velocities.assign(size_t(count), DVect3());
    }
    for (int32_t i = 0; i < count; ++i) {
        ar.archiveVector3(positions[size_t(i)]);
        ar.archiveVector3(velocities[size_t(i)]);
    }
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 3) return usage();
    const std::optional<int64_t> nodesArg = argc > 1 ? ParseNumber::integer(argv[1], 1, kMaxNodes) : kDefaultNodes;
    const std::optional<int64_t> threadsArg =
        argc > 2 ? ParseNumber::integer(argv[2], 0, kMaxThreads) : int64_t(morvel::ThreadPool::kDefaultThreads);
    if (!nodesArg || !threadsArg) return usage();
    const long nodeCount = long(*nodesArg);
    const long threads = long(*threadsArg);
    const double needed = double(nodeCount) * bytesPerNode();
    const double available = physicalMemory();
    if (available > 0.0 && needed > available) {
        std::fprintf(stderr, "dravo_engine: %ld nodes need about %.3g GB, more than the %.3g GB of memory\n", nodeCount,
                     needed * 1e-9, available * 1e-9);
        return usage();
    }
    morvel::ConsoleKernelOutput output;
    try {
        morvel::ThreadPool::createGlobal(uint32_t(threads));
        Global model(&output);
        auto* lattice = new Lattice(&output);
        model.adoptLattice(lattice);

        // Nodes on a cubic grid of 0.1 m spacing, moving outward from the origin.
        const long side = std::lround(std::cbrt(double(nodeCount))) + 1;
        NodeArray& nodes = lattice->nodeArray();
        nodes.reserve(size_t(nodeCount));
        for (long i = 0; i < nodeCount; ++i) {
            Node* n = new Node;
            n->pos() = DVect3(double(i % side), double((i / side) % side), double(i / (side * side))) * 0.1;
            n->vel() = n->pos() * 0.01;
            n->setID(uint64_t(i + 1));
            nodes.push_back(n);
        }
        nodes.setChunkSize(200);
        std::printf("model built: %ld nodes in the lattice\n", long(lattice->nodeCount()));

        const auto passStart = std::chrono::steady_clock::now();
        const int steps = 10;
        for (int s = 0; s < steps; ++s)
            nodes.run(&moveNodes, true, morvel::ThreadPool::global_);
        const double passTime = seconds(passStart);
        morvel::Accumulator moved;
        for (const Node* n : nodes)
            moved.accumulate(n->totalDisp().mag());
        std::printf("threaded pass: %d steps over %ld nodes with %ld pool threads + caller in %.3f s, "
                    "total displacement %.6g m\n",
                    steps, nodeCount, threads, passTime, moved.toDouble());

        std::vector<DVect3> positions, velocities;
        positions.reserve(nodes.size());
        for (const Node* n : nodes) {
            positions.push_back(n->pos());
            velocities.push_back(n->vel());
        }
        std::stringstream state(std::ios::in | std::ios::out | std::ios::binary);
        Archive save(&state, true, true, false);
        archiveNodes(save, positions, velocities);
        const auto bytes = state.tellp();

        std::vector<DVect3> restoredPositions, restoredVelocities;
        state.seekg(0);
        Archive restore(&state, false, true, false);
        archiveNodes(restore, restoredPositions, restoredVelocities);
        const bool same = restoredPositions == positions && restoredVelocities == velocities;
        std::printf("state stream: saved %lld bytes, restored %zu nodes, %s\n", static_cast<long long>(bytes),
                    restoredPositions.size(), same ? "identical" : "DIFFERENT");
        std::fflush(stdout);
        if (!same) return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dravo_engine: %s\n", e.what());
        morvel::ThreadPool::destroyGlobal();
        return 1;
    }
    morvel::ThreadPool::destroyGlobal();
    return 0;
}
