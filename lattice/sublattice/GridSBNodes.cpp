// Nodes of the sub-lattice grid from replicas of the node brick, their
// Voronoi contacts and their cell space.

#include "sublattice/GridSB.h"

#include "sublattice/ZoneSB.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/DebugTrace.h"
#include "core/NodeSB.h"
#include "core/ProgressReporter.h"
#include "generation/NodeBrick.h"
#include "generation/VoronoiFaces.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include "gorsk/Exception.h"

#include <voro++/voro++.hh>

#include <QDebug>

#include <climits>
#include <cmath>
#include <stdexcept>

namespace morvellattice {

namespace {

// Given to each node makeModel creates.
constexpr uint64_t inactiveNode = uint64_t(1) << 31; // in no built zone yet
constexpr int initialBlockRoom = 8;                  // particles per Voro++ block before it grows

// Turns a null model into an Exception, the type createNodesAndConnectivityGraph catches to clear
// the grid, before anything is read through the pointer.
const Global& requireModel(const Global* global, const char* operation) {
    if (!global) throw Exception("%1 needs a model", operation);
    return *global;
}

// Used for log lines only; a grid without an initialized domain reports rank 0.
int32_t rankOf(const NodeArray& nodes) {
    const morvelxd::IMPIDomain* domain = nodes.domain();
    return domain && domain->isInitialized() ? domain->getRank() : 0;
}

} // namespace

double GridSB::subLatticeResolution(const ModelData& model) { return ModelInSI::Grids::of(model).subgridResolution; }

// The order is fixed: the contact graph and the cell space both read the nodes that makeModel
// places. An Exception from any of the three steps empties the grid through clear(true) and goes
// on to the caller with a prefix, so a half-built grid is not left behind.
void GridSB::createNodesAndConnectivityGraph(const Global* global, const ModelData& model,
                                             morvel::IKernelOutput* output) {
    const int32_t rank = rankOf(nodes_);
    qDebug() << "Rank:" << rank << "Creating SB nodes space and connectivity graph";
    try {
        makeModel(global, model, output);
        createConnectivityGraph(global, output);
        buildNodeCellSpace(global, output);
    } catch (const Exception& e) {
        clear(true);
        throw Exception(
            QStringLiteral("Sub-lattice grid error creating Nodes And Connectivity Graph: %1").arg(e.message()));
    }
    qDebug() << "Rank:" << rank << "Finished creating SB nodes space and connectivity graph";
}

// Tiles the grid's box with scaled copies of the node brick, starting at the lower corner, and
// keeps the nodes that fall inside. Zones must exist beforehand, because each node's index is
// entered in the zone that holds it.
void GridSB::makeModel(const Global* globalModel, const ModelData& model, morvel::IKernelOutput* output) {
    const char* op = "GridSB::makeModel";
    const Global& global = requireModel(globalModel, op);
    if (!owner_ || !owner_->hasNodeBrick() || owner_->nodeBrick().nodes.empty())
        throw Exception("%1 needs the node brick read into the sub-lattice", op);
    if (zones_.empty()) throw Exception("%1 needs the sub-lattice zones", op);
    const Pbrick& brick = owner_->nodeBrick().header;
    const std::vector<PbrickNode>& records = owner_->nodeBrick().nodes;
    const double rSub = subLatticeResolution(model);
    const double rMain = global.resolution();
    // Written as a negated comparison so that NaN is refused too; isfinite then refuses infinity.
    if (!(rSub > 0.0) || !std::isfinite(rSub))
        throw Exception("The sub-lattice resolution must be a positive length, not %1 m", rSub);
    if (!(rMain > 0.0) || !std::isfinite(rMain))
        throw Exception("%1 needs a positive model resolution, not %2 m", op, rMain);

    // Replica edge s x (brick max - brick min), s = r_sb / 0.2.
    const double s = rSub / NodeBrick::nominalSpacing;
    // Example: at a sub-lattice resolution of 0.5 m, s = 0.5 / 0.2 = 2.5, so a brick 4 units wide
    // makes replicas 10 m wide.
    const DVect3 edge = brick.edge() * s;
    const DVect3 length = bounds_.size();
    int64_t m[3];
    double total = double(records.size());
    for (int a = 0; a < 3; ++a) {
        // One replica more than fits whole, so the far side is covered: a 25 m box with 10 m
        // replicas gets floor(2.5) + 1 = 3, and one of exactly 20 m also gets 3. The surplus nodes
        // are dropped by the bounds test below.
        const double n = std::floor(length[a] / edge[a]) + 1.0;
        // The product is kept in double, so it cannot wrap before the test: 1000 records in 200 x
        // 200 x 100 replicas give 4e9, above the int32 limit, and are refused. Passing the test
        // keeps the integer products below and the int32 node indices in range.
        total *= n;
        if (!(total <= double(INT32_MAX)))
            throw Exception("The sub-lattice box of %1 x %2 x %3 m needs more node records than a node index "
                            "reaches at a resolution of %4 m",
                            length.x(), length.y(), length.z(), rSub);
        m[a] = int64_t(n);
    }
    const uint64_t replicas = uint64_t(m[0] * m[1] * m[2]);
    const uint64_t expected = replicas * uint64_t(records.size());
    qDebug().noquote() << QStringLiteral("GridSB: Creating multiple replicas of pbrick: %1 %2 %3 = %4. Pbrick.numb=%5, "
                                         "Total nodes=%6")
                              .arg(m[0])
                              .arg(m[1])
                              .arg(m[2])
                              .arg(replicas)
                              .arg(uint64_t(records.size()))
                              .arg(expected);

    const int32_t material = global.materialRow(model.material);
    // Node size relative to the main model's resolution: 0.5 m in a 2 m model gives 0.25.
    const double sizeFactor = rSub / rMain;
    const DVect3 origin = bounds_.lower();
    const DVect3 brickMin = brick.lower();
    // An upper bound, since records skipped or outside the box add no node.
    nodes_.reserve(size_t(expected));
    connectivity_.reserve(size_t(expected));
    ProgressReporter progress(QStringLiteral("Creating Sub-Lattice nodes"), double(expected), output);
    uint64_t counter = 0;
    for (int64_t i = 0; i < m[0]; ++i)
        for (int64_t j = 0; j < m[1]; ++j)
            for (int64_t k = 0; k < m[2]; ++k)
                for (const PbrickNode& r : records) {
                    // Counts skipped records as well, because the progress total is records times
                    // replicas.
                    ++counter;
                    if (!r.placedInReplica(i, j, k, m)) continue;
                    progress.update(double(counter));
                    // The brick's lower corner maps to the box's lower corner, then whole replica
                    // edges are added. With origin 100, brick minimum -2, record 1, s 2.5, edge 10
                    // and i = 1, x is 100 + 3 x 2.5 + 10 = 117.5.
                    const DVect3 p(origin.x() + (r.pos[0] - brickMin.x()) * s + double(i) * edge.x(),
                                   origin.y() + (r.pos[1] - brickMin.y()) * s + double(j) * edge.y(),
                                   origin.z() + (r.pos[2] - brickMin.z()) * s + double(k) * edge.z());
                    if (!bounds_.contains(p)) continue;
                    // Looked up before the node is allocated, so a point that no zone takes leaves
                    // no stray node.
                    const int32_t zone = findZoneIndex(p);
                    if (zone < 0) throw std::out_of_range("invalid vector subscript");
                    NodeSB* node = nullptr;
                    try {
                        node = new NodeSB;
                    } catch (const Exception& e) {
                        qDebug().noquote() << "Exception thrown at SBGrid::makeModel: " + e.message();
                        throw;
                    }
                    node->pos() = p;
                    node->material() = material;
                    node->sizeFactor() = sizeFactor;
                    node->state() = inactiveNode;
                    // The index is taken before the push, and nodes_ and connectivity_ grow
                    // together, so entry n of one belongs to entry n of the other. Contacts, zones
                    // and the cell space all refer to nodes by this index.
                    const int32_t index = int32_t(nodes_.size());
                    nodes_.push_back(node);
                    connectivity_.emplace_back();
                    zones_[size_t(zone)]->nodeIndices().push_back(index);
                }
    nodes_.resetChunks();
}

void GridSB::appendConnectivityPoint(uint64_t index, const ConnectivityPoint& point) {
    connectivity_.at(size_t(index)).points.push_back(point);
}

// Puts the nodes into a Voro++ container the size of the grid's box, computes each cell and
// records every usable face between two nodes on both of them. With no nodes, only the cancel
// check runs.
void GridSB::createConnectivityGraph(const Global* model, morvel::IKernelOutput* output) {
    const Global& global = requireModel(model, "GridSB::createConnectivityGraph");
    ProgressReporter progress(QStringLiteral("Creating connectivity graph"), 1.0, output);
    const int64_t count = int64_t(nodes_.size());
    if (count > 0) {
        const DVect3 lo = bounds_.lower();
        const DVect3 hi = bounds_.upper();
        int n[3];
        voronoiBlockCounts(hi - lo, count, n);
        // Multiplied as doubles, since the product of three ints could overflow before being
        // compared.
        if (double(n[0]) * double(n[1]) * double(n[2]) > double(INT32_MAX))
            throw Exception("Sub-lattice Voronoi cells: %1 x %2 x %3 blocks are more than the library can index", n[0],
                            n[1], n[2]);
        DebugTrace::print(output, QString::asprintf(" n_x %i n_y %i n_z %i\n", n[0], n[1], n[2]));
        // The three false flags make the box non-periodic, so cells end at its walls instead of
        // meeting nodes on the opposite side.
        voro::container container(lo.x(), hi.x(), lo.y(), hi.y(), lo.z(), hi.z(), n[0], n[1], n[2], false, false, false,
                                  initialBlockRoom);
        for (int64_t i = 0; i < count; ++i) {
            const DVect3& p = nodes_[size_t(i)]->pos();
            // The particle id is the node index, which lets loop.pid() and the neighbour ids
            // address nodes_ and connectivity_ directly.
            container.put(int(i), p.x(), p.y(), p.z());
        }

        // Each face once from its lower id, onto both nodes; walls have
        // negative ids.
        ProgressReporter points(QStringLiteral("Adding connectivity points"), double(container.total_particles()),
                                output);
        voro::c_loop_all loop(container);
        voro::voronoicell_neighbor cell;
        std::vector<int> neighbours;
        std::vector<int> faceVertices;
        std::vector<double> vertices;
        int64_t computed = 0;
        if (loop.start()) do {
                // In a do loop, continue jumps to the loop.inc() test, so a cell that cannot be
                // computed is passed over without stalling the loop.
                if (!container.compute_cell(cell, loop)) continue;
                points.update(double(++computed));
                const int64_t own = loop.pid();
                if (own < 0) continue;
                double x, y, z;
                loop.pos(x, y, z);
                const DVect3 position(x, y, z);
                cell.neighbors(neighbours);
                // A flat list in the same face order as neighbours: a corner count, then that many
                // vertex indices. For 4,0,1,2,3,3,4,5,6 the first face has four corners and the
                // second starts five entries on.
                cell.face_vertices(faceVertices);
                cell.vertices(vertices); // relative to the particle
                const int* fv = faceVertices.data();
                for (size_t f = 0; f < neighbours.size(); ++f) {
                    const int corners = *fv;
                    const int* corner = fv + 1;
                    // Must advance before any continue below, or the next face would be read from
                    // the wrong place.
                    fv += corners + 1;
                    const int64_t other = neighbours[f];
                    // Drops walls, whose negative ids are below own, and the second sight of a
                    // face: the one between nodes 3 and 7 is taken from cell 3 and skipped in cell
                    // 7. Both records therefore carry identical area and point.
                    if (other <= own || other >= count) continue;
                    ConnectivityPoint record;
                    DVect3 centroid;
                    if (!voronoiFace(corner, corners, vertices.data(), record.area, centroid)) continue;
                    // The centroid comes from vertices relative to the particle, so its position
                    // is added to make the point absolute.
                    record.point = position + centroid;
                    record.other = uint64_t(other);
                    appendConnectivityPoint(uint64_t(own), record);
                    record.other = uint64_t(own);
                    appendConnectivityPoint(uint64_t(other), record);
                }
            } while (loop.inc());
    }
    // A cancel is raised as an Exception, so createNodesAndConnectivityGraph clears the grid as it
    // does for a failure.
    if (!global.runControl().pollEvents()) throw Exception("Cancel by user");
}

// Files each node index by position in cells whose volume is the cube of the model's finest
// resolution.
void GridSB::buildNodeCellSpace(const Global* global, morvel::IKernelOutput* output) {
    const double r = requireModel(global, "GridSB::buildNodeCellSpace").finestResolution();
    const int64_t count = int64_t(nodes_.size());
    ProgressReporter progress(QStringLiteral("Building sub-lattice node cell space"), double(count), output);
    // Cleared before the zone test, so a grid without zones ends with an empty cell space, not the
    // previous one.
    nodeCells_.clear();
    if (zones_.empty()) return;
    nodeCells_.setup(r * r * r, bounds_.lower(), bounds_.upper());
    for (int64_t i = 0; i < count; ++i) {
        progress.update(double(i + 1));
        nodeCells_.addNode(int(i), nodes_[size_t(i)]->pos());
    }
}

} // namespace morvellattice
