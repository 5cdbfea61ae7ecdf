// Springs of a Voronoi lattice: coarse nodes overlapped by refined ones are
// trimmed, the remaining nodes are tessellated with Voro++, and every face
// shared by two cells becomes one spring carrying the face's area and
// centroid. Nodes outside the model extent only shape the boundary cells and
// are removed afterwards with their springs.

#include "generation/VoronoiSprings.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "cells/NodeBucket.h"
#include "cells/SpringBucket.h"
#include "core/DebugTrace.h"
#include "core/ISpringModel.h"
#include "core/SpringModelLookup.h"
#include "generation/SpaceFillingOrder.h"
#include "generation/VoronoiFaces.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"
#include "worrin/ThreadPool.h"

#include <voro++/voro++.hh>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace morvellattice {

namespace {

constexpr double overlapFactor = 0.8;        // of resolution x the smaller size factor
constexpr double trimSearchFactor = 1.5;     // of resolution x the scanning node's size factor
constexpr double baseSizeBound = 0.99999999; // size factors at or above it are base nodes
constexpr double tolerance = 1e-14;          // size-factor equality and coincidence (m)
constexpr int trimCapacity = 10000;
constexpr int64_t eventInterval = 10000; // candidates between event checks
constexpr int initialBlockRoom = 8;      // particles per Voro++ block before it grows

const char* const cancelled = "Cancel by user!";

using Compute = voro::voro_compute<voro::container>;

// A face-spring found by a cell computation. sequence numbers the faces of
// a chunk that take an id, so that ids are the same whatever the chunking.
struct FaceSpring {
    int64_t sequence;
    int32_t end1;
    int32_t end2;
    double area;    // m2
    DVect3 contact; // m
};

// The faces of a run of consecutive Voro++ blocks, in block order.
struct Chunk {
    int32_t firstBlock = 0;
    int32_t endBlock = 0;
    int64_t faces = 0;            // faces that take a spring id
    std::vector<FaceSpring> kept; // those whose two nodes stay
};

// The cells of a filled container, chunk by chunk, on any number of
// participants (0 is the calling thread). Everything a participant writes
// is its own (compute scratch, cell, vectors) or its chunk's; only the
// calling thread reports progress and asks whether to go on.
class Tessellation {
public:
    Tessellation(voro::container& container, const NodeArray& nodes, uint32_t participants,
                 morvel::IKernelOutput* output, RunControl& run)
        : container_(container), nodes_(nodes.data()), nodeCount_(int64_t(nodes.size())), output_(output), run_(run) {
        const int32_t blocks = container.nxyz;
        // Enough chunks for an even spread and a progress step well below
        // one percent on a single thread.
        const int32_t target = int32_t(std::max<uint32_t>(256, 64 * participants));
        const int32_t length = std::max<int32_t>(1, blocks / target);
        for (int32_t b = 0; b < blocks; b += length) {
            Chunk c;
            c.firstBlock = b;
            c.endBlock = std::min(blocks, b + length);
            chunks_.push_back(std::move(c));
        }
        for (uint32_t t = 0; t < participants; ++t)
            workers_.emplace_back(new Worker(container, container.nx, container.ny, container.nz));
    }

    // Claims chunks until none is left or the run is stopped.
    void claim(uint32_t participant) {
        Worker& w = *workers_[participant];
        for (;;) {
            if (stop_.load(std::memory_order_relaxed)) return;
            const size_t k = size_t(nextChunk_.fetch_add(1));
            if (k >= chunks_.size()) return;
            computeChunk(w, chunks_[k]);
            if (participant == 0) reportProgress();
        }
    }

    void stop() { stop_.store(true); }
    bool cancelled() const { return cancelled_; }
    std::vector<Chunk>& chunks() { return chunks_; }

private:
    struct Worker {
        Worker(voro::container& c, int hx, int hy, int hz) : compute(c, hx, hy, hz) {}
        Compute compute;
        voro::voronoicell_neighbor cell;
        std::vector<int> neighbours;
        std::vector<int> faceVertices;
        std::vector<double> vertices;
    };

    void computeChunk(Worker& w, Chunk& chunk) {
        const voro::container& con = container_;
        const int nx = con.nx;
        const int nxy = con.nxy;
        const uint64_t outside = Node::bit(Node::OutsideInnerBox);
        int64_t cells = 0;
        for (int32_t ijk = chunk.firstBlock; ijk < chunk.endBlock; ++ijk) {
            const int k = ijk / nxy;
            const int j = (ijk - k * nxy) / nx;
            const int i = ijk - k * nxy - j * nx;
            for (int q = 0; q < con.co[ijk]; ++q) {
                if (!w.compute.compute_cell(w.cell, ijk, q, i, j, k)) continue;
                ++cells;
                const int own = con.id[ijk][q];
                const double* pp = con.p[ijk] + 3 * q;
                const DVect3 position(pp[0], pp[1], pp[2]);
                const bool ownOutside = (nodes_[own]->state() & outside) != 0;

                w.cell.neighbors(w.neighbours);
                w.cell.face_vertices(w.faceVertices);
                w.cell.vertices(w.vertices); // relative to the particle
                const int* fv = w.faceVertices.data();
                const double* v = w.vertices.data();
                const size_t faceCount = w.neighbours.size();
                for (size_t f = 0; f < faceCount; ++f) {
                    const int m = *fv;
                    const int* corner = fv + 1;
                    fv += m + 1;
                    const int other = w.neighbours[f];
                    // Walls are negative; a pair is made once, from its lower index.
                    if (other <= own || other >= nodeCount_) continue;

                    double area;
                    DVect3 centroid;
                    if (!voronoiFace(corner, m, v, area, centroid)) continue;

                    const int64_t sequence = chunk.faces++;
                    if (ownOutside || (nodes_[other]->state() & outside)) continue;
                    chunk.kept.push_back({sequence, own, other, area, position + centroid});
                }
            }
        }
        computed_.fetch_add(cells, std::memory_order_relaxed);
    }

    // Percentage of computed cells; a grown one asks the interface first.
    void reportProgress() {
        if (nodeCount_ <= 0) return;
        const int32_t percent = int32_t((100 * computed_.load(std::memory_order_relaxed)) / nodeCount_);
        if (percent <= lastPercent_) return;
        if (!run_.pollEvents()) {
            cancelled_ = true;
            stop();
            return;
        }
        if (output_) output_->progress(percent, QString());
        lastPercent_ = percent;
    }

    voro::container& container_;
    Node* const* nodes_;
    int64_t nodeCount_;
    std::vector<Chunk> chunks_;
    std::vector<std::unique_ptr<Worker>> workers_;
    std::atomic<int64_t> nextChunk_{0};
    std::atomic<int64_t> computed_{0};
    std::atomic<bool> stop_{false};
    morvel::IKernelOutput* output_;
    RunControl& run_;
    int32_t lastPercent_ = 0; // calling thread only
    bool cancelled_ = false;  // calling thread only
};

class TessellationThread : public morvel::ThreadObject {
public:
    explicit TessellationThread(Tessellation* t) : tessellation_(t) {}
    void run(uint32_t threadNumber, uint32_t) override { tessellation_->claim(threadNumber); }

private:
    Tessellation* tessellation_;
};

void detach(morvel::ThreadPool* pool, uint32_t threads) {
    for (uint32_t i = 0; i < threads; ++i)
        pool->getThread(i)->setObject(nullptr);
}

// The calling thread and the pool's threads claim the chunks together; a
// failure on either side stops the others and is raised here once all
// have returned (the caller's own failure first).
void runTessellation(Tessellation& tessellation, morvel::ThreadPool* pool, uint32_t poolThreads) {
    std::vector<TessellationThread> threads(poolThreads, TessellationThread(&tessellation));
    for (uint32_t i = 0; i < poolThreads; ++i)
        pool->getThread(i)->setObject(&threads[i]);
    if (poolThreads > 0) pool->startAll();
    try {
        tessellation.claim(0);
    } catch (...) {
        tessellation.stop();
        if (poolThreads > 0) {
            pool->waitTillAllDone(morvel::ThreadPool::kNoTimeout);
            detach(pool, poolThreads);
            try {
                pool->checkForErrors();
            } catch (...) {
            }
        }
        throw;
    }
    if (poolThreads > 0) {
        pool->waitTillAllDone(morvel::ThreadPool::kNoTimeout);
        detach(pool, poolThreads);
        pool->checkForErrors();
    }
}

} // namespace

void VoronoiSprings::trimOverlappedNodes(NodeArray& nodeArray, OwnedPart<NodeBucket>& nodeCells,
                                         const SpringList& springs, const ModelData* description, RunControl& run,
                                         const Global& global) const {
    if (!description) throw Exception("Lattice::trimOverlappedNodes needs the lattice's model description");
    if (!springs.empty())
        throw Exception("Lattice::trimOverlappedNodes needs a lattice without springs; %1 springs would lose their "
                        "end nodes",
                        int64_t(springs.size()));
    const int64_t count = int64_t(nodeArray.size());
    if (count > int64_t(INT32_MAX)) throw Exception("Too many nodes (%1) for the node cell space", count);

    nodeCells.reset(new NodeBucket);
    generation::setupNodeCellSpace(nodeCells, description, global, false);
    NodeBucket& cells = *nodeCells.get();
    Node* const* nodes = nodeArray.data();
    for (int64_t i = 0; i < count; ++i)
        cells.addNode(int(i), nodes[i]->pos());

    const double c = global.geometry().resolution;
    const uint64_t overlapped = Node::bit(Node::Overlapped);
    std::vector<int> candidates(static_cast<size_t>(trimCapacity));
    int64_t scanned = 0;
    for (int64_t hi = 0; hi < count; ++hi) {
        Node& h = *nodes[hi];
        if (!(h.sizeFactor() < baseSizeBound) || !h.regionFlag_) continue;
        const double sh = h.sizeFactor();
        const int found =
            cells.findNodesInRange(nodeArray, sh, h.pos(), sh * c * trimSearchFactor, candidates.data(), trimCapacity);
        if (found > trimCapacity - 1) throw Exception("trimOverlappedNodes() buffer overflow!");

        for (int n = 0; n < found; ++n) {
            if (++scanned % eventInterval == 0 && !run.pollEvents()) throw InterruptException("Cancel by user");
            const int64_t oi = candidates[size_t(n)];
            if (oi < 0 || oi >= count) throw Exception("A model corruption has occurred!");
            Node& o = *nodes[oi];
            const double so = o.sizeFactor();
            if (std::fabs(so - sh) < tolerance) continue; // h itself and nodes of its size
            const double w = (o.pos() - h.pos()).mag();
            if (w < tolerance) throw Exception("Coincident nodes!");
            // The coarser of two nodes closer than 0.8 c min(s_o, s_h) goes.
            if (w < overlapFactor * c * std::min(so, sh)) (so > sh ? o : h).state() |= overlapped;
        }
    }
    if (!run.pollEvents()) throw InterruptException(cancelled);

    NodeArray old = nodeArray;
    nodeArray.clear();
    for (Node* node : old) {
        if (node->state() & overlapped)
            delete node;
        else
            nodeArray.push_back(node);
    }
    nodeArray.resetChunks();
    if (!run.pollEvents()) throw InterruptException(cancelled);
}

void VoronoiSprings::addVoronoiSprings(Lattice& lattice, const Global& global) const {
    const Lattice::RunSettings& run = lattice.runSettings();
    Lattice::Statistics& stats = lattice.statistics();
    const Global::Range* box = global.geometry().exclusionBox;
    const DVect3 lo(box[0].min, box[1].min, box[2].min);
    const DVect3 hi(box[0].max, box[1].max, box[2].max);
    for (int a = 0; a < 3; ++a)
        if (!(std::isfinite(lo[a]) && std::isfinite(hi[a]) && hi[a] > lo[a]))
            throw Exception("Voronoi springs need a finite generation box of positive size, not %1 to %2 m along "
                            "axis %3",
                            lo[a], hi[a], a);
    if (int64_t(lattice.nodeArray().size()) > int64_t(INT32_MAX))
        throw Exception("Too many nodes (%1) for the Voronoi cells", int64_t(lattice.nodeArray().size()));

    // Springs join nodes by index; none may outlive the renumbering.
    if (lattice.springCells()) lattice.springCells()->clear();
    if (!lattice.springs().empty()) lattice.destroySprings();

    trimOverlappedNodes(lattice.nodeArray(), lattice.nodeCellsSlot(), lattice.springs(), run.modelData,
                        lattice.runControl(), global);
    lattice.progress(run.output, -1, QStringLiteral("Making lattice array: Adding Voronoi cells and springs .. "));

    const int64_t count = int64_t(lattice.nodeArray().size());
    int n[3];
    voronoiBlockCounts(hi - lo, count, n);
    if (double(n[0]) * double(n[1]) * double(n[2]) > double(INT32_MAX))
        throw Exception("Voronoi cells: %1 x %2 x %3 blocks are more than the library can index", n[0], n[1], n[2]);
    DebugTrace::print(run.output, QString::asprintf(" n_x %i n_y %i n_z %i\n", n[0], n[1], n[2]));

    stats.nextSpringId = 0;
    ISpringModel* model = run.modelData ? SpringModelLookup::find(run.modelData->springModel) : nullptr;

    // Radius-free, non-periodic; the library keeps no particle outside the box.
    voro::container container(lo.x(), hi.x(), lo.y(), hi.y(), lo.z(), hi.z(), n[0], n[1], n[2], false, false, false,
                              initialBlockRoom);
    Node* const* nodes = lattice.nodeArray().data();
    for (int64_t i = 0; i < count; ++i) {
        const DVect3& p = nodes[i]->pos();
        container.put(int(i), p.x(), p.y(), p.z());
    }

    morvel::ThreadPool* pool = morvel::ThreadPool::global_;
    const uint32_t poolThreads = pool ? pool->getNumberOfThreads() : 0;
    Tessellation tessellation(container, lattice.nodeArray(), poolThreads + 1, run.output, lattice.runControl());

    runTessellation(tessellation, pool, poolThreads);
    if (tessellation.cancelled()) throw InterruptException(cancelled);

    // Springs in block order; a face that touches an outside node takes its
    // id but makes no spring, as if made and removed with that node.
    size_t kept = 0;
    int64_t faces = 0;
    for (const Chunk& chunk : tessellation.chunks()) {
        kept += chunk.kept.size();
        faces += chunk.faces;
    }
    if (faces > int64_t(INT32_MAX)) throw Exception("Too many Voronoi springs (%1) for 32-bit ids", faces);
    lattice.springs().reserve(kept);
    int64_t firstId = 0;
    for (Chunk& chunk : tessellation.chunks()) {
        for (const FaceSpring& f : chunk.kept) {
            SpringML* spring = new SpringML;
            spring->id_ = firstId + f.sequence;
            spring->setEnd1(f.end1);
            spring->setEnd2(f.end2);
            spring->setArea(f.area);
            spring->setContactPoint(f.contact);
            if (model) {
                spring->setSpringModel(model);
                spring->setModelState(model->createSpringState());
            }
            lattice.springs().push_back(spring);
        }
        firstId += chunk.faces;
        std::vector<FaceSpring>().swap(chunk.kept);
    }
    stats.nextSpringId = int32_t(faces);
    lattice.springs().resetChunks();

    removeOutsideSprings(lattice.springs(), lattice.nodeArray(), lattice.runControl(), global);
    removeOutsideNodes(lattice.nodeArray(), lattice.springs(), lattice.runControl(), global);

    lattice.nodeCellsSlot().reset(new NodeBucket);
    generation::setupNodeCellSpace(lattice.nodeCellsSlot(), lattice.runSettings().modelData, global, false);
    NodeBucket& cells = *lattice.nodeCells();
    const int64_t remaining = int64_t(lattice.nodeArray().size());
    for (int64_t i = 0; i < remaining; ++i)
        cells.addNode(int(i), lattice.nodeArray()[size_t(i)]->pos());
    if (!lattice.springCells()) lattice.springCellsSlot().reset(new SpringBucket);
    lattice.springCells()->fill(lattice.springs(), cells, lattice.nodeArray(),
                                global.geometry().resolution * global.springModel().springSearchFactor, true,
                                lattice.runControl());
    DebugTrace::print(run.output, QString::asprintf(" Number of Voronoi springs = %i\n", stats.nextSpringId));
    lattice.progress(run.output, 101, QString());
}

void VoronoiSprings::removeOutsideSprings(SpringList& springs, const NodeArray& nodeArray, RunControl& run,
                                          const Global& global) const {
    if (!global.geometry().useVoronoi) return;
    const uint64_t outside = Node::bit(Node::OutsideInnerBox);
    Node* const* nodes = nodeArray.data();
    const int64_t nodeCount = int64_t(nodeArray.size());
    auto outsideEnd = [&](int64_t i) {
        if (i < 0 || i >= nodeCount) throw Exception("Spring end node %1 is outside the %2 nodes", i, nodeCount);
        return (nodes[i]->state() & outside) != 0;
    };
    for (const SpringML* s : springs) {
        outsideEnd(s->end1());
        outsideEnd(s->end2());
    }

    SpringList old = springs;
    springs.clear();
    for (SpringML* s : old) {
        if (outsideEnd(s->end1()) || outsideEnd(s->end2()))
            delete s;
        else
            springs.push_back(s);
    }
    if (!run.pollEvents()) throw InterruptException(cancelled);
    springs.resetChunks();
}

void VoronoiSprings::removeOutsideNodes(NodeArray& nodeArray, SpringList& springs, RunControl& run,
                                        const Global& global) const {
    if (!global.geometry().useVoronoi) return;
    const uint64_t outside = Node::bit(Node::OutsideInnerBox);
    const int64_t count = int64_t(nodeArray.size());

    // New index of every kept node, -1 for a removed one.
    std::vector<int64_t> renumber(size_t(count), -1);
    int64_t next = 0;
    for (int64_t i = 0; i < count; ++i)
        if (!(nodeArray[size_t(i)]->state() & outside)) renumber[size_t(i)] = next++;
    for (const SpringML* s : springs) {
        const int64_t e[2] = {s->end1(), s->end2()};
        for (int64_t end : e)
            if (end < 0 || end >= count || renumber[size_t(end)] < 0)
                throw Exception("Spring %1 ends at node %2, which is outside the model or the lattice", s->id_, end);
    }

    NodeArray old = nodeArray;
    nodeArray.clear();
    for (Node* node : old) {
        if (node->state() & outside)
            delete node;
        else
            nodeArray.push_back(node);
    }
    if (!run.pollEvents()) throw InterruptException(cancelled);
    nodeArray.resetChunks();
    for (SpringML* s : springs) {
        s->setEnd1(renumber[size_t(s->end1())]);
        s->setEnd2(renumber[size_t(s->end2())]);
    }
    if (!run.pollEvents()) throw InterruptException(cancelled);
}

double VoronoiSprings::facetPressureAreaScale(const Lattice& lattice, double resolution) const {
    double facets = 0.0, contacts = 0.0;
    for (const SpringML* s : lattice.springs()) {
        if (!(s->area_ > 0.0)) continue;
        const Node& a = lattice.nodeAt(s->end1());
        const Node& b = lattice.nodeAt(s->end2());
        const double L = (a.pos() - b.pos()).mag();
        const double sf = 0.5 * (a.sizeFactor() + b.sizeFactor());
        facets += s->area_ * L;
        contacts += resolution * resolution * sf * sf * L;
    }
    return contacts > 0.0 ? facets / contacts : 0.0;
}

namespace generation {

void addVoronoiSprings(Lattice& lattice, const Global& global) {
    VoronoiSprings().addVoronoiSprings(lattice, global);
    SpaceFillingOrder::orderLattice(lattice.nodeArray(), lattice.springs(), lattice.nodeCells(), global);
}

} // namespace generation

} // namespace morvellattice
