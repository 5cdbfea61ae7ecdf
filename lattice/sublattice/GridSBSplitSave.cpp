/*
 * Gathers the sub-lattice pieces held by the processes onto rank 0 and writes them there as one
 * archive section. The constructor packs local nodes, open contacts and springs into byte records
 * keyed by global id, gathers them into ordered maps and checks them; write then walks those maps.
 * Node references travel as global ids and become file positions only while writing, through
 * position and the grid's idMap, which the constructor fills on rank 0. That map and the grid's
 * zones must therefore stay unchanged between construction and write. Errors are held until the
 * processes agree on them, so none enters a gather that another has abandoned.
 */
#include "sublattice/GridSBSplitSave.h"

#include "sublattice/ConnectivityPacking.h"
#include "sublattice/Face.h"
#include "sublattice/GridSB.h"
#include "sublattice/ZoneSB.h"

#include "core/Archive.h"
#include "core/BigEndian.h"
#include "core/IMPIDomain.h"
#include "core/MpiReduce.h"
#include "core/NodeSB.h"
#include "core/PackedWriter.h"
#include "core/SpringSB.h"

#include "gorsk/Exception.h"

#include <QByteArray>

#include <cstring>
#include <exception>
#include <limits>

namespace morvellattice {

namespace {

// A spring record opens with its id and its two end nodes (big-endian
// qint64 each); the base record is 37 bytes.
constexpr int32_t springHeadBytes = 24;
// The shortest record the constructor accepts; springs that also pack their state are longer.
constexpr int32_t springBaseBytes = 8 + 8 + 8 + 4 + 1 + 8;
// A contact list: its count (big-endian int32), then records that open
// with the other node (big-endian qint64).
constexpr int32_t contactCountBytes = 4;

// Must be reached by every process, including those without a failure, which pass a null pointer.
void agree(const std::exception_ptr& failure) {
    mpiAgree(failure, "Unable to save model state: saving the sub-lattice failed on another process");
}

// Decided from the node's position, not its index; the constructor packs a node only when the
// answer is 1.
int32_t ownership(const morvelxd::IMPIDomain& domain, const Node& node) {
    const DVect3& p = node.pos();
    const double point[3] = {p.x(), p.y(), p.z()};
    return domain.nodeSBOwnership(point, nullptr);
}

} // namespace

// Runs in four stages: pack locally, agree, gather, then check on rank 0 and agree again. Each
// process must construct this object, with the same number of zones, because there is one gather
// per zone.
GridSBSplitSave::GridSBSplitSave(GridSB& grid, const morvelxd::IMPIDomain& domain) : grid_(grid) {
    const NodeArray& nodes = grid.nodes();
    const ZoneVector& zones = grid.zones();
    MPIElementBuffer::Outgoing nodeRecords("sub-lattice"), contactRecords("sub-lattice");
    std::vector<MPIElementBuffer::Outgoing> springRecords(zones.size(), MPIElementBuffer::Outgoing("sub-lattice"));
    std::exception_ptr failure;
    try {
        // The loop below indexes the contact lists by node index, so both arrays must have the
        // same length.
        if (grid.connectivity().size() != nodes.size())
            throw Exception("Unable to save model state: the sub-lattice holds %1 connectivity lists for %2 nodes",
                            uint64_t(grid.connectivity().size()), uint64_t(nodes.size()));
        PackedWriter out;
        NodeConnectivity copy;
        for (size_t n = 0; n < nodes.size(); ++n) {
            const Node* node = nodes[n];
            if (!node) throw Exception("Unable to save model state: the sub-lattice holds an empty node entry");
            if (ownership(domain, *node) != 1) continue;
            const int64_t g = domain.nodeSBGlobalId(int64_t(n));
            if (g < 0) throw Exception("Invalid map local to global when saving sub-lattice mechanical nodes!");
            out.clear();
            // The cast relies on the array holding NodeSB objects, which is what GridSB::makeModel
            // puts there.
            static_cast<const NodeSB*>(node)->packRecordTo(out);
            nodeRecords.add(g, out.data(), out.size());

            // The contacts not made springs, by the other nodes' global ids.
            copy.points.clear();
            int32_t open = 0;
            for (const ConnectivityPoint& p : grid.connectivity()[n].points) {
                if (p.used) continue;
                // The index is tested before the domain is asked, and one out of range becomes -1,
                // so it ends in the same Exception as a node without a global id.
                const int64_t other = p.other < uint64_t(nodes.size()) ? domain.nodeSBGlobalId(int64_t(p.other)) : -1;
                if (other < 0) throw Exception("Invalid map local to global when saving connectivity nodes id!");
                copy.points.push_back(p);
                // Changed in the copy only; the grid's own contacts keep their local indices.
                copy.points.back().other = uint64_t(other);
                ++open;
            }
            out.clear();
            appendConnectivityList(copy, out, open);
            // Added even when no contact is open, as a list with count 0, because rank 0 expects
            // exactly one list per node.
            contactRecords.add(g, out.data(), out.size());
        }
        for (size_t z = 0; z < zones.size(); ++z) {
            const std::vector<const ISpring*>& list = zones[z]->springs();
            for (size_t j = 0; j < list.size(); ++j) {
                const Spring& spring = *list[j]->spring();
                const int64_t e1 = spring.end1(), e2 = spring.end2();
                // Tested before the ends are used to index nodes for their positions.
                if (e1 < 0 || e2 < 0 || e1 >= int64_t(nodes.size()) || e2 >= int64_t(nodes.size()))
                    throw Exception("Unable to save model state: sub-lattice spring %1 of zone %2 joins nodes %3 and "
                                    "%4 of %5 nodes",
                                    spring.id_, int64_t(z), e1, e2, int64_t(nodes.size()));
                const DVect3 &a = nodes[size_t(e1)]->pos(), &b = nodes[size_t(e2)]->pos();
                const double p1[3] = {a.x(), a.y(), a.z()}, p2[3] = {b.x(), b.y(), b.z()};
                // Any answer but 0 packs the spring, so two processes may send the same one;
                // sameSpring below settles that.
                if (domain.springSBOwnership(p1, p2) == 0) continue;
                const int64_t g = domain.springSBGlobalId(int32_t(z), int32_t(j));
                if (g < 0) throw Exception("Invalid map local to global when saving sub-lattice springs!");
                const int64_t g1 = domain.nodeSBGlobalId(e1), g2 = domain.nodeSBGlobalId(e2);
                if (g1 < 0 || g2 < 0) throw Exception("Invalid map local to global when saving sub-lattice springs!");
                out.clear();
                // The global ids stand in for the spring's local end indices, which mean nothing
                // on another process.
                spring.packBaseStateTo(out, g1, g2);
                // Springs with this flag send the base record alone, so record lengths differ
                // within a zone.
                if (!spring.hasFlag(Spring::FLAG_100000))
                    spring.dataPart("Saving a sub-lattice spring").packStateTo(out, false, g1, g2);
                springRecords[z].add(g, out.data(), out.size());
            }
        }
    } catch (...) {
        // Kept rather than thrown: a process leaving here would not take part in the gathers the
        // others are about to start.
        failure = std::current_exception();
    }
    agree(failure);

    // A spring joining two boxes comes from both: copies join the same two
    // nodes.
    const MPIElementBuffer::SameElement sameSpring = [](const MPIElementBuffer::Record& x,
                                                        const MPIElementBuffer::Record& y) {
        // Compares bytes 8 to 23, the two end nodes, and leaves out the spring's own id in bytes 0
        // to 7. The order of the ends counts: 3,7 and 7,3 are different springs here.
        return x.length >= springHeadBytes && y.length >= springHeadBytes &&
               std::memcmp(x.bytes + 8, y.bytes + 8, 16) == 0;
    };
    // These gathers are collective, so their order, nodes, contacts, then zones by index, has to
    // be the same on every process.
    nodeBuffer_.gatherToMap(nodeRecords.bytes, nodeRecords.index, nodes_);
    contactBuffer_.gatherToMap(contactRecords.bytes, contactRecords.index, contacts_);
    springs_.resize(zones.size());
    for (size_t z = 0; z < zones.size(); ++z) {
        // Held by pointer, so a buffer keeps its address when the vector grows.
        springBuffers_.push_back(std::make_unique<MPIElementBuffer>());
        springBuffers_.back()->gatherToMap(springRecords[z].bytes, springRecords[z].index, springs_[z], sameSpring);
    }

    // Rank 0 numbers the nodes by their place in the file and checks every
    // reference before anything is written.
    try {
        if (rankZero()) {
            if (nodes_.size() > size_t(std::numeric_limits<int32_t>::max()))
                throw Exception("Unable to save model state: %1 sub-lattice nodes exceed the format's count",
                                uint64_t(nodes_.size()));
            if (contacts_.size() != nodes_.size())
                throw Exception("Unable to save model state: %1 sub-lattice contact lists gathered for %2 nodes",
                                uint64_t(contacts_.size()), uint64_t(nodes_.size()));
            // This is the grid's own map, emptied and refilled here, and write depends on it.
            std::map<uint64_t, uint64_t>& positions = grid.idMap();
            positions.clear();
            const int32_t length = NodeSB::recordBytes();
            uint64_t k = 0;
            for (const auto& entry : nodes_) {
                if (entry.second.length != length)
                    throw Exception("Unable to save model state: sub-lattice node %1 came with a record of %2 "
                                    "bytes, not %3",
                                    entry.first, int64_t(entry.second.length), int64_t(length));
                // nodes_ iterates in ascending global id, the order write uses, so k is the place
                // in the file: global ids 4, 9 and 12 get positions 0, 1 and 2.
                positions.emplace(uint64_t(entry.first), k++);
            }
            const int32_t recordSize = connectivityRecordSize();
            for (const auto& entry : contacts_) {
                const MPIElementBuffer::Record& r = entry.second;
                // A record too short to hold its count gives -1 and is refused by the next test.
                const int32_t n = r.length >= contactCountBytes ? readBigEndian32(r.bytes) : -1;
                // The count must account for the whole length: 3 contacts of R bytes need 4 + 3R.
                // The product is taken in 64 bits so that a corrupt count cannot wrap into a
                // match.
                if (n < 0 || int64_t(r.length) != contactCountBytes + int64_t(n) * recordSize)
                    throw Exception("Unable to save model state: the contact list of sub-lattice node %1 came with "
                                    "%2 bytes",
                                    entry.first, int64_t(r.length));
                // Together with the equal sizes tested above, this proves that both maps have the
                // same keys, so write puts the contact lists in node order.
                if (!positions.count(uint64_t(entry.first)))
                    throw Exception("Unable to save model state: no process saved sub-lattice node %1 of a contact "
                                    "list",
                                    entry.first);
                // Called for its Exception alone, the result being dropped; a bad reference shows
                // up here instead of halfway through the output.
                for (int32_t i = 0; i < n; ++i)
                    position(readBigEndian64(r.bytes + contactCountBytes + int64_t(i) * recordSize), "node",
                             entry.first);
            }
            for (const RecordMap& zone : springs_)
                for (const auto& entry : zone) {
                    const MPIElementBuffer::Record& r = entry.second;
                    // Guarantees that the end nodes at offsets 8 and 16, and the tail that write
                    // copies from offset 24, lie inside the record.
                    if (r.length < springBaseBytes)
                        throw Exception("Unable to save model state: sub-lattice spring %1 came with a record of %2 "
                                        "bytes",
                                        entry.first, int64_t(r.length));
                    position(readBigEndian64(r.bytes + 8), "spring", entry.first);
                    position(readBigEndian64(r.bytes + 16), "spring", entry.first);
                    ++springCount_;
                }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Carries a failed check on rank 0 to the other processes, which skipped the checks.
    agree(failure);
}

// Usable once the constructor has filled idMap, hence on rank 0. The sign is tested because a
// negative id turns into a huge key in the unsigned cast: -1 becomes 18446744073709551615.
int64_t GridSBSplitSave::position(int64_t node, const char* referrer, int64_t id) const {
    const auto found = grid_.idMap().find(uint64_t(node));
    if (node < 0 || found == grid_.idMap().end())
        throw Exception("Unable to save model state: sub-lattice %1 %2 names node %3, which no process saved", referrer,
                        id, node);
    return int64_t(found->second);
}

void GridSBSplitSave::write(Archive& ar, const std::function<void()>& pumpEvents) const {
    if (!rankZero()) return;
    Archive::Section section(ar, "sub-lattice grid");
    // Counts over all zones, whereas spring ids restart in each: zones of 3 and 2 springs write
    // ids 0 to 2 and 0 to 1, with a counter of 6.
    uint64_t counter = 1 + springCount_;
    ar.archiveUInt64(counter);
    {
        Archive::Section nodesSection(ar, "sub-lattice nodes");
        // Fits, because the constructor refused more nodes than an int32 can count.
        int32_t count = int32_t(nodes_.size());
        ar.archiveInt32(count);
        for (const auto& entry : nodes_)
            ar.archiveBytes(const_cast<char*>(entry.second.bytes), entry.second.length);
    }
    {
        Archive::Section contactsSection(ar, "sub-lattice connectivity");
        int64_t count = int64_t(contacts_.size());
        ar.archiveInt64(count);
        const int32_t recordSize = connectivityRecordSize();
        std::vector<char> list;
        for (const auto& entry : contacts_) {
            const MPIElementBuffer::Record& r = entry.second;
            // Works on a copy, so the gathered record keeps its global ids.
            list.assign(r.bytes, r.bytes + r.length);
            // Starts behind the 4-byte count and replaces only the first 8 bytes of each contact,
            // its other node; the rest of the record is written as gathered.
            for (int64_t at = contactCountBytes; at < r.length; at += recordSize)
                writeBigEndian64(list.data() + at, position(readBigEndian64(list.data() + at), "node", entry.first));
            ar.archiveBytes(list.data(), int32_t(list.size()));
        }
    }
    {
        Archive::Section zonesSection(ar, "sub-lattice zones");
        // Extents and active flags are read from rank 0's own grid; only the springs of a zone
        // come from the gather.
        const ZoneVector& zones = grid_.zones();
        char head[springHeadBytes];
        for (size_t z = 0; z < zones.size(); ++z) {
            pumpEvents();
            DCube box = zones[z]->extent();
            ar.archiveCube(box);
            bool active = zones[z]->isActive();
            ar.archiveBool(active);
            Archive::Section springsSection(ar, "sub-lattice springs");
            uint64_t count = uint64_t(springs_[z].size());
            ar.archiveUInt64(count);
            int64_t k = 0;
            for (const auto& entry : springs_[z]) {
                const MPIElementBuffer::Record& r = entry.second;
                // Builds a new 24-byte head with the spring's place in the zone and its end nodes'
                // file positions. The rest of the record follows unchanged, 13 bytes for a base
                // record of 37.
                writeBigEndian64(head, k++);
                writeBigEndian64(head + 8, position(readBigEndian64(r.bytes + 8), "spring", entry.first));
                writeBigEndian64(head + 16, position(readBigEndian64(r.bytes + 16), "spring", entry.first));
                ar.archiveBytes(head, springHeadBytes);
                ar.archiveBytes(const_cast<char*>(r.bytes + springHeadBytes), r.length - springHeadBytes);
            }
        }
    }
    // Faces are not gathered either: rank 0 archives those of its own grid, after all zones.
    Archive::Section facesSection(ar, "sub-lattice faces");
    for (Face* face : grid_.faces())
        face->archive(ar, grid_.zoneCount());
}

} // namespace morvellattice
