// The sub-lattice grid's section of the state file, one routine per block
// for store and restore alike. Archive primitives move little-endian
// values; node, connectivity and spring records are big-endian packed
// records without a length prefix, of lengths fixed by the version in
// force. A restore checks every count against the bytes left and every
// node or zone index against its table before it sizes or indexes
// anything, and names the block it was reading when it refuses.

#include "sublattice/ConnectivityPacking.h"
#include "sublattice/Face.h"
#include "sublattice/GridSB.h"
#include "sublattice/GridSBSplitSave.h"
#include "sublattice/SubLatticeReach.h"
#include "sublattice/ZoneSB.h"

#include "assembly/Global.h"
#include "core/Archive.h"
#include "core/ArchiveInputDevice.h"
#include "core/BigEndian.h"
#include "core/DataStreamSetup.h"
#include "core/IMPIDomain.h"
#include "core/MpiReduce.h"
#include "core/NodeSB.h"
#include "core/PackedReader.h"
#include "core/PackedWriter.h"
#include "core/ProcessDomain.h"
#include "core/RunControl.h"
#include "core/SpringSB.h"

#include "gorsk/Exception.h"

#include <QDataStream>
#include <QDebug>

#include <mpi.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace morvellattice {

namespace {

// Bytes of packed records moved to or from the archive at once.
constexpr size_t blockBytes = size_t(4) << 20;
// id, two end indices, flag word, broken byte, area.
constexpr int springBaseBytes = 8 + 8 + 8 + 4 + 1 + 8;

// The joint properties of restored springs are the main lattice's; events
// are pumped through the model's run control. Both null without a model.
struct ModelLinks {
    Global* model = nullptr;
    Lattice* mainLattice = nullptr;
    RunControl* run = nullptr;
};

ModelLinks modelLinks(Global* model) {
    if (!model) return {};
    return {model, model->L(), &model->runControl()};
}

void pumpEvents(const ModelLinks& links) {
    if (links.run) links.run->pollEvents();
}

void barrier() {
    if (defaultProcessDomain()) mpiCheck(MPI_Barrier(MPI_COMM_WORLD), "MPI_Barrier");
}

template <typename... Args> [[noreturn]] void refuse(const Archive& ar, const char* what, const Args&... args) {
    const std::string text = std::string("%1: ") + what;
    throw Exception(text.c_str(), ar.damagedText(), args...);
}

// Bytes left, or the largest count when the stream cannot tell.
uint64_t bytesLeft(const Archive& ar) {
    const int64_t left = ar.bytesRemaining();
    return left < 0 ? std::numeric_limits<uint64_t>::max() : uint64_t(left);
}

void flush(Archive& ar, PackedWriter& out) {
    if (out.size()) ar.archiveBytes(const_cast<char*>(out.data()), int32_t(out.size()));
    out.clear();
}

int32_t readInt32(Archive& ar) {
    char bytes[4];
    ar.archiveBytes(bytes, 4);
    return readBigEndian32(bytes);
}

// The class of a sub-lattice node of a split run at p (own 1, else 0 with
// the owner appended to ranks when it is a neighbour), and of a spring
// between two of them (both own 1, one of them 2, neither 0).
int32_t nodeClass(const morvelxd::IMPIDomain& domain, const DVect3& p, std::vector<int32_t>* ranks) {
    const double point[3] = {p.x(), p.y(), p.z()};
    return domain.nodeSBOwnership(point, ranks);
}

int32_t springClass(const morvelxd::IMPIDomain& domain, const DVect3& a, const DVect3& b) {
    const double p1[3] = {a.x(), a.y(), a.z()}, p2[3] = {b.x(), b.y(), b.z()};
    return domain.springSBOwnership(p1, p2);
}

// A results save keeps what a results reader needs: broken springs and
// full springs carrying a joint property.
bool keptInSave(const ISpring& s, bool resultsSave) {
    if (!resultsSave) return true;
    if (s.brokenState() != 0) return true;
    return !s.spring()->hasFlag(Spring::FLAG_100000) && s.hasJointProp();
}

// The restore's completion: the node cell space (a results file is only
// read), the zones' node lists, full springs for the placeholders with
// their links to the main lattice, the active zones' face nodes.
// A split restore keeps its nodes in another order than the file (its own
// first); each zone lists them in the file's order again, as one process
// does, so that the springs a later activation makes on the ranks that
// share them start at the same node. Until the renumbering after the
// restore a node's global id is its position in the file.
void orderZoneNodesAsInFile(GridSB& grid, const morvelxd::IMPIDomain& split) {
    std::vector<int64_t> position(grid.nodes().size());
    for (size_t n = 0; n < position.size(); ++n)
        position[n] = split.nodeSBGlobalId(int64_t(n));
    for (ZoneSB* zone : grid.zones()) {
        std::vector<int32_t>& list = zone->nodeIndices();
        for (int32_t i : list)
            if (i < 0 || size_t(i) >= position.size()) throw std::out_of_range("invalid vector subscript");
        std::sort(list.begin(), list.end(),
                  [&](int32_t a, int32_t b) { return position[size_t(a)] < position[size_t(b)]; });
    }
}

void completeRestore(GridSB& grid, const Archive& ar, const ModelLinks& links) {
    if (!ar.resultsFile()) grid.buildNodeCellSpace(links.model, links.run ? links.run->output() : nullptr);
    grid.rebuildZoneNodeLists();
    if (const morvelxd::IMPIDomain* split = splitDomain()) orderZoneNodesAsInFile(grid, *split);
    grid.refreshZoneSprings(true);
    grid.collectActiveZoneFaceNodes();
}

} // namespace

void GridSB::archive(Global* global, const ModelData* model, double zoneSize, Archive& ar) {
    const bool store = ar.isStore();
    // A split run: every process saves what it owns through rank 0, or reads
    // the whole section and keeps its own and its neighbours' boxes.
    morvelxd::IMPIDomain* const split = splitDomain();
    const ModelLinks links = modelLinks(global);
    if (store && split) {
        const GridSBSplitSave save(*this, *split);
        std::exception_ptr failure;
        try {
            save.write(ar, [&] { pumpEvents(links); });
        } catch (...) {
            failure = std::current_exception();
        }
        mpiAgree(failure, "Unable to save model state: writing the sub-lattice failed on process 0");
        barrier();
        return;
    }
    Archive::Section section(ar, "sub-lattice grid");
    if (!store) {
        if (!model) throw Exception("Restoring the sub-lattice grid needs the model description");
        // The zones and faces come from the description, in the order they
        // were written.
        clear(true);
        createZones(global, true, *model, zoneSize, links.run ? links.run->output() : nullptr);
        if (split) split->clearSubLatticeIds();
    }
    // A split restore reads on every process; a failure is agreed on all of
    // them before the collective shrink, not met at a barrier.
    std::exception_ptr failure;
    const auto between = [&] {
        if (!split) barrier();
    };
    try {
        ar.archiveUInt64(springCounter_);
        archiveNodes(ar);
        between();
        archiveConnectivity(ar);
        between();
        uint64_t springs = 0;
        {
            Archive::Section zonesSection(ar, "sub-lattice zones");
            for (ZoneSB* zone : zones_) {
                pumpEvents(links);
                DCube box = zone->extent();
                ar.archiveCube(box);
                bool active = zone->isActive();
                ar.archiveBool(active);
                if (!store) {
                    // The zones were built from the description: a file of
                    // another grid (another box or zone size) is not read
                    // into them.
                    const DCube& built = zone->extent();
                    const double tolerance = 1e-9 * std::max({1.0, cell_.x(), cell_.y(), cell_.z()});
                    for (int a = 0; a < 3; ++a)
                        if (!(std::fabs(box.lower()[a] - built.lower()[a]) <= tolerance &&
                              std::fabs(box.upper()[a] - built.upper()[a]) <= tolerance))
                            refuse(ar, "zone %2 of the file is not the zone the model's sub-lattice box gives there",
                                   zone->index());
                    zone->setBox(box);
                    zone->setActiveFlag(active);
                }
                zone->archiveSprings(ar, *this, global);
                springs += zone->springs().size();
            }
        }
        between();
        if (!store) springCounter_ = 1 + springs;
        {
            Archive::Section facesSection(ar, "sub-lattice faces");
            for (Face* face : faces_)
                face->archive(ar, zoneCount());
        }
        if (!store && !split) completeRestore(*this, ar, links);
    } catch (...) {
        if (!split) {
            if (!store) clear(true);
            throw;
        }
        failure = std::current_exception();
    }
    if (split) {
        try {
            mpiAgree(failure, "Unable to restore model state: restoring the sub-lattice failed on another process");
            // The main lattice was cut down before this section for springs
            // up to reach long: a longer one would miss main nodes it follows
            // (collective; every process has read the whole section).
            const double reach = global ? restoredSubLatticeSpringReach(*global) : 0.0;
            double longest = -longestContact();
            mpiMinInPlace(&longest, 1);
            if (global && -longest > reach * (1.0 + 1e-12))
                throw Exception("Unable to restore model state: sub-lattice springs of up to %1 m are longer than the "
                                "%2 m the split restore kept the main lattice for",
                                -longest, reach);
            // This process's box, with the nodes within the longer of a main
            // and a sub-lattice spring of it.
            split->shrinkSubLattice(*this, std::max(global ? global->longestSpringLength() : 0.0, -longest));
        } catch (...) {
            clear(true);
            throw;
        }
        failure = nullptr;
        try {
            completeRestore(*this, ar, links);
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            mpiAgree(failure, "Unable to restore model state: restoring the sub-lattice failed on another process");
        } catch (...) {
            clear(true);
            throw;
        }
    }
    barrier();
}

int32_t GridSB::archiveNodes(Archive& ar) {
    Archive::Section section(ar, "sub-lattice nodes");
    const int length = NodeSB::recordBytes();
    const int32_t perBlock = std::max<int32_t>(1, int32_t(blockBytes / size_t(length)));
    if (ar.isStore()) {
        if (nodes_.size() > size_t(std::numeric_limits<int32_t>::max()))
            throw Exception("Unable to save model state: %1 sub-lattice nodes exceed the format's count",
                            uint64_t(nodes_.size()));
        int32_t count = int32_t(nodes_.size());
        ar.archiveInt32(count);
        PackedWriter out;
        out.reserve(size_t(perBlock) * size_t(length));
        for (const Node* node : nodes_) {
            if (!node) throw Exception("Unable to save model state: the sub-lattice holds an empty node entry");
            static_cast<const NodeSB*>(node)->packRecordTo(out);
            if (out.size() >= blockBytes) flush(ar, out);
        }
        flush(ar, out);
        return count;
    }

    int32_t count = 0;
    ar.archiveInt32(count);
    if (count < 0 || uint64_t(count) > bytesLeft(ar) / uint64_t(length))
        refuse(ar, "%2 node records of %3 bytes cannot be in the %4 bytes left", count, length, ar.bytesRemaining());
    for (Node* node : nodes_)
        delete static_cast<NodeSB*>(node);
    nodes_.clear();
    // A split run keeps the nodes of its own and its neighbours' boxes, its
    // file positions as their global ids.
    morvelxd::IMPIDomain* const split = splitDomain();
    if (split) split->setRealNodeSBCount(count);
    std::vector<int32_t> ranks;
    // Grown as read when the stream cannot tell its length.
    if (ar.bytesRemaining() >= 0 && !split) nodes_.reserve(size_t(count));
    std::vector<char> buffer(size_t(std::min(count, perBlock)) * size_t(length));
    for (int32_t first = 0; first < count; first += perBlock) {
        const int32_t n = std::min(perBlock, count - first);
        ar.archiveBytes(buffer.data(), n * length);
        for (int32_t i = 0; i < n; ++i) {
            NodeSB* node = new NodeSB;
            try {
                PackedReader r(buffer.data() + size_t(i) * size_t(length), size_t(length));
                node->unpackRecordFrom(r);
            } catch (...) {
                delete node;
                throw;
            }
            if (split) {
                if (nodeClass(*split, node->pos(), &ranks) == 0 && ranks.empty()) {
                    delete node;
                    continue;
                }
                split->addNodeSBId(int64_t(nodes_.size()), int64_t(first) + i);
            }
            nodes_.push_back(node);
        }
    }
    nodes_.resetChunks();
    if (split && split->getRank() == 0)
        qDebug() << "Before shrink: SB Nodes on process 0=" << qulonglong(nodes_.size())
                 << " << Total number of Nodes = " << qlonglong(split->realNodeSBCount());
    return count;
}

void GridSB::archiveConnectivity(Archive& ar) {
    Archive::Section section(ar, "sub-lattice connectivity");
    const int recordSize = connectivityRecordSize();
    if (ar.isStore()) {
        // A restore files list k under node k.
        if (connectivity_.size() != nodes_.size())
            throw Exception("Unable to save model state: the sub-lattice holds %1 connectivity lists for %2 nodes",
                            uint64_t(connectivity_.size()), uint64_t(nodes_.size()));
        int64_t count = int64_t(connectivity_.size());
        ar.archiveInt64(count);
        PackedWriter out;
        for (const NodeConnectivity& list : connectivity_) {
            const int32_t open = int32_t(std::count_if(list.points.begin(), list.points.end(),
                                                       [](const ConnectivityPoint& p) { return p.used == 0; }));
            appendConnectivityList(list, out, open);
            if (out.size() >= blockBytes) flush(ar, out);
        }
        flush(ar, out);
        return;
    }

    int64_t count = 0;
    ar.archiveInt64(count);
    // A split run holds some of the file's nodes: lists and contacts of
    // the others are dropped, the rest follow their nodes' local indices.
    morvelxd::IMPIDomain* const split = splitDomain();
    const int64_t nodeCount = split ? split->realNodeSBCount() : int64_t(nodes_.size());
    if (count != nodeCount) refuse(ar, "%2 connectivity lists for %3 nodes", count, nodeCount);
    connectivity_.clear();
    connectivity_.reserve(split ? nodes_.size() : size_t(count));
    // Records are decoded a block at a time, so a count that a stream of
    // unknown length announces allocates no more than it delivers.
    const int32_t perBlock = int32_t(blockBytes / size_t(recordSize));
    std::vector<char> buffer;
    for (int64_t i = 0; i < count; ++i) {
        const int32_t n = readInt32(ar);
        if (n < 0 || uint64_t(n) > bytesLeft(ar) / uint64_t(recordSize))
            refuse(ar, "the list of node %2 announces %3 records of %4 bytes, more than the %5 bytes left hold", i, n,
                   recordSize, ar.bytesRemaining());
        NodeConnectivity list;
        for (int32_t first = 0; first < n; first += perBlock) {
            const int32_t m = std::min(perBlock, n - first);
            buffer.resize(std::max(buffer.size(), size_t(m) * size_t(recordSize)));
            ar.archiveBytes(buffer.data(), m * recordSize);
            unpackConnectivityList(list, buffer.data(), m, recordSize);
        }
        for (const ConnectivityPoint& p : list.points)
            if (p.other >= uint64_t(nodeCount))
                refuse(ar, "node %2 has a contact with node %3 of %4 nodes", i, int64_t(p.other), nodeCount);
        if (split) {
            if (split->nodeSBLocalIndex(i) < 0) continue;
            size_t kept = 0;
            for (const ConnectivityPoint& p : list.points) {
                const int64_t local = split->nodeSBLocalIndex(int64_t(p.other));
                if (local < 0) continue;
                list.points[kept] = p;
                list.points[kept++].other = uint64_t(local);
            }
            list.points.resize(kept);
        }
        connectivity_.push_back(std::move(list));
    }
    // Nodes and lists are kept for the same file positions, in file order.
    if (connectivity_.size() != nodes_.size())
        refuse(ar, "%2 connectivity lists kept for %3 nodes", uint64_t(connectivity_.size()), uint64_t(nodes_.size()));
}

void GridSB::rebuildZoneNodeLists() {
    for (ZoneSB* zone : zones_)
        zone->nodeIndices().clear();
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const DVect3& p = nodes_[i]->pos();
        const int32_t zone = findZoneIndex(p);
        if (zone < 0)
            throw Exception("%1 in the sub-lattice grid section: node %2 at (%3, %4, %5) lies in no zone",
                            Archive::damagedFile, uint64_t(i), p.x(), p.y(), p.z());
        zones_[size_t(zone)]->nodeIndices().push_back(int32_t(i));
    }
}

void ZoneSB::archiveSprings(Archive& ar, GridSB& grid, Global* global) {
    Archive::Section section(ar, "sub-lattice springs");
    const ModelLinks links = modelLinks(global);
    if (ar.isStore()) {
        const bool resultsSave = ar.resultsFile();
        uint64_t count = uint64_t(std::count_if(springs_.begin(), springs_.end(),
                                                [&](const ISpring* s) { return keptInSave(*s, resultsSave); }));
        ar.archiveUInt64(count);
        PackedWriter out;
        int sinceEvents = 0;
        for (const ISpring* s : springs_) {
            if (!keptInSave(*s, resultsSave)) continue;
            const Spring& spring = *s->spring();
            spring.packBaseStateTo(out, spring.end1(), spring.end2());
            if (!spring.hasFlag(Spring::FLAG_100000))
                spring.dataPart("Saving a sub-lattice spring").packStateTo(out, false, spring.end1(), spring.end2());
            if (out.size() >= blockBytes) flush(ar, out);
            if (++sinceEvents == 10000) {
                pumpEvents(links);
                sinceEvents = 0;
            }
        }
        flush(ar, out);
        return;
    }

    uint64_t count = 0;
    ar.archiveUInt64(count);
    if (count > bytesLeft(ar) / uint64_t(springBaseBytes))
        refuse(ar, "zone %2 announces %3 springs, more than the %4 bytes left hold", index_, count,
               ar.bytesRemaining());
    deleteSprings();
    if (count == 0) return;
    // A split run reads ends as file positions, keeps the springs it has
    // both end nodes of and that end in its box, and registers their
    // locations under the file's ids.
    morvelxd::IMPIDomain* const split = splitDomain();
    const NodeArray& nodes = grid.nodes();
    const int64_t nodeCount = split ? split->realNodeSBCount() : int64_t(nodes.size());
    if (ar.bytesRemaining() >= 0 && !split) springs_.reserve(size_t(count));
    ArchiveInputDevice device(ar);
    QDataStream in(&device);
    setupDataStream(in);
    Spring::PackBuffers buffers;
    char base[springBaseBytes];
    for (uint64_t i = 0; i < count; ++i) {
        if (in.readRawData(base, springBaseBytes) != springBaseBytes)
            refuse(ar, "spring %2 of zone %3 is cut short", i, index_);
        PackedReader r(base, sizeof base);
        qint64 id = 0, end1 = 0, end2 = 0;
        quint32 flags = 0;
        bool broken = false;
        double area = 0.0;
        r >> id >> end1 >> end2 >> flags >> broken >> area;
        if (end1 < 0 || end1 >= nodeCount || end2 < 0 || end2 >= nodeCount)
            refuse(ar, "spring %2 of zone %3 joins nodes %4 and %5 of %6 nodes", id, index_, end1, end2, nodeCount);
        if (split) {
            end1 = split->nodeSBLocalIndex(end1);
            end2 = split->nodeSBLocalIndex(end2);
        }
        const bool placeholder = (flags & Spring::FLAG_100000) != 0;
        SpringSB* spring = new SpringSB;
        try {
            spring->id_ = id;
            spring->setEnd1(end1);
            spring->setEnd2(end2);
            spring->setFlags(flags);
            spring->setBrokenState(broken ? 1 : 0);
            spring->setArea(area);
            if (!placeholder) spring->unpackState(false, links.mainLattice, in, buffers);
        } catch (const Exception& e) {
            delete spring;
            refuse(ar, "spring %2 of zone %3: %4", id, index_, e.what());
        } catch (...) {
            delete spring;
            throw;
        }
        if (split) {
            if (end1 < 0 || end2 < 0 ||
                springClass(*split, nodes[size_t(end1)]->pos(), nodes[size_t(end2)]->pos()) == 0) {
                delete spring;
                continue;
            }
            split->addSpringSBId(index_, int32_t(springs_.size()), id);
        }
        springs_.push_back(spring);
    }
}

void Face::archive(Archive& ar, int32_t zoneCount) {
    ar.archiveInt32(activeSides_);
    for (DVect3& corner : corners_)
        ar.archiveVector3(corner);
    ar.archiveCube(nodeBox_);
    for (FaceSide* side : {&a_, &b_}) {
        ar.archiveInt32(side->zone);
        bool active = side->active != 0;
        ar.archiveBool(active);
        side->active = active ? 1 : 0;
    }
    if (ar.isStore()) return;
    if (activeSides_ < 0 || activeSides_ > 2) refuse(ar, "a face counts %2 active sides", activeSides_);
    for (const FaceSide* side : {&a_, &b_})
        if (side->zone < -1 || side->zone >= zoneCount)
            refuse(ar, "a face names zone %2 of %3 zones", side->zone, zoneCount);
}

} // namespace morvellattice
