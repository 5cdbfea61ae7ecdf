// The fluid network's section of the state file and the relinks that follow
// its restore.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "core/BigEndian.h"
#include "core/DataStreamSetup.h"
#include "core/DebugTrace.h"
#include "core/IMPIDomain.h"
#include "core/MPIElementBuffer.h"
#include "core/MpiReduce.h"
#include "core/PackedWriter.h"
#include "core/PooledRecords.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "core/StateVersion.h"
#include "fluid/Clust.h"
#include "fluid/FluidJoint.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <mpi.h>

#include <QBuffer>
#include <QDataStream>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <exception>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace morvellattice {

namespace {

// Fields that exist from this minor version on.
constexpr int32_t advectionStepMinor = 29;
constexpr int32_t maxFlowRateMinor = 30;
// Below this minor the file has no link section: archive() skips archiveLinks, the list of pipe
// numbers stays empty, and remapPipeLinks leaves the restored joints with empty pipe sets.
constexpr int32_t linkRecordMinor = 4;
constexpr int32_t convectionMinor = 24;
constexpr int32_t thermalCalibrationMinor = 27;
// Gates both the balance and the run values in archive(), and also the call that files the step
// levels after a restore.
constexpr int32_t runStateMinor = 37; // the balance and the run values

// 8 bytes of upstream number and 4 bytes of pipe count; the pipe numbers follow at 8 bytes each,
// so a joint with 3 pipes takes 12 + 24 = 36 bytes.
constexpr int32_t linkHeaderBytes = 12;
// Shortest fluid record: 3 doubles, an empty string's count, 9 doubles, a
// flag, 2 doubles.
constexpr size_t minFluidRecordBytes = 3 * 8 + 8 + 9 * 8 + 1 + 2 * 8;
// Three values and a member count.
constexpr size_t minGroupBytes = 3 * 8 + 4;

// Serves both directions, the archive deciding whether a field is read or written, so the order of
// the calls is the file layout. A field can be added only at the end and behind its own minor, or
// older files would be read out of step.
void archiveFluidRecord(Archive& ar, FluidRecord& r, int32_t minor) {
    ar.archiveDouble(r.bulkModulus);
    ar.archiveDouble(r.flowCoefficient);
    ar.archiveDouble(r.density);
    ar.archiveStdString(r.name);
    for (double* v : {&r.thermalConductivity, &r.specificHeat, &r.thermalExpansion, &r.consistencyIndex,
                      &r.behaviorIndex, &r.lowerViscosity, &r.upperViscosity, &r.viscosity, &r.inertialFactor})
        ar.archiveDouble(*v);
    ar.archiveBool(r.newtonian);
    ar.archiveDouble(r.carterCoefficient);
    ar.archiveDouble(r.spurtCoefficient);
    // When a file is older than the field, nothing is read and the record keeps the value it was
    // constructed with. These two doubles are left out of minFluidRecordBytes for the same reason:
    // the shortest record has neither.
    if (minor >= convectionMinor) ar.archiveDouble(r.convectionCoefficient);
    if (minor >= thermalCalibrationMinor) ar.archiveDouble(r.thermalCalibrationFactor);
}

// Does nothing for a model without an output, so callers need not test for one.
void progress(const Global& model, int code) {
    if (morvel::IKernelOutput* out = model.output()) out->progress(code, QString());
}

// The archive call takes a mutable pointer because the same call also reads. The cast relies on
// this helper being used on store paths, where the bytes are a source and not a target.
void writeBytes(Archive& ar, const QByteArray& bytes) {
    ar.archiveBytes(const_cast<char*>(bytes.constData()), int32_t(bytes.size()));
}

void pointOf(const FJoint& joint, double* p) {
    p[0] = joint.position_.x();
    p[1] = joint.position_.y();
    p[2] = joint.position_.z();
}

// A link record of file positions: upstream, count, the pipes.
void packLinkNumbers(QByteArray& out, int64_t upstream, const std::vector<int64_t>& pipes) {
    // Produces the layout that FJoint::readLinkHeader and readLinkPipes take apart on restore. The
    // buffer is emptied first, so the caller can reuse one array for many joints.
    out.clear();
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QDataStream s(&buffer);
    setupDataStream(s);
    s << qint64(upstream) << qint32(pipes.size());
    for (int64_t v : pipes)
        s << qint64(v);
}

// Bytes of link records read for one pool region.
constexpr size_t linkReadBytes = size_t(16) << 20;

// A joint's pipes are distinct restored pipes.
void checkLinkCount(const FJoint& joint, int32_t count, size_t pipes) {
    // The sign is tested before the conversion, since a negative count turned into size_t would be
    // a huge number. The bound is also what keeps the later count * 8 buffer sizes tied to pipes
    // that were really restored.
    if (count < 0 || size_t(count) > pipes)
        throw Exception("Unable to restore model state: fluid joint seq=%1 lists %2 pipes of %3", joint.seq_, count,
                        int64_t(pipes));
}

// -1 stands for no upstream joint and leaves the pointer null. Another number has to be in idMap,
// so the map must be filled from the restored joints before any link record is decoded.
void linkUpstream(FJoint& joint, int64_t upstream, const QHash<int64_t, FJoint*>& idMap) {
    joint.upstream_ = nullptr;
    if (upstream == -1) return;
    joint.upstream_ = idMap.value(upstream, nullptr);
    if (!joint.upstream_)
        throw Exception("Unable to restore model state: fluid joint seq=%1 names upstream joint %2, not in the network",
                        joint.seq_, upstream);
}

// The leading link records of a restore that are whole in the state and
// list a plausible number of pipes, read a block at a time and decoded on
// the pool (the stream left behind the last of them); how many.
size_t restoreLinkBlocks(Archive& ar, FJointArray& joints, size_t pipes, const QHash<int64_t, FJoint*>& idMap,
                         FluidJoint::RestoredPipeNumbers& numbers) {
    std::istream& input = *ar.input();
    // Holds the undecoded tail of the previous block in its first held bytes, with the new bytes
    // read in behind it. A record split across two reads is therefore decoded in one piece in the
    // next round.
    std::vector<char> bytes;
    std::vector<size_t> starts; // of the records held, and the end of the last
    size_t restored = 0, held = 0;
    for (;;) {
        // Asking for no more than what remains keeps the read from running past the end, and the
        // 16 MiB cap keeps the size within the int32_t that archiveBytes takes. At the end of the
        // state more is 0 and only the tail is looked at.
        const size_t more = size_t(std::clamp<int64_t>(ar.bytesRemaining(), 0, int64_t(linkReadBytes)));
        bytes.resize(held + more);
        if (more) ar.archiveBytes(bytes.data() + held, int32_t(more));
        held += more;
        // starts begins with one entry, the offset 0, and gains the end of each whole record. It
        // therefore has one entry more than there are records, and record k lies between starts[k]
        // and starts[k + 1].
        starts.assign(1, 0);
        size_t at = 0;
        bool other = false; // a record read alone, or one cut short
        // The scan stops at the last joint's record even when more bytes are held, because what
        // follows belongs to the next section. A header has to be complete before its count at
        // offset 8 is read.
        while (restored + starts.size() - 1 < joints.size() && held - at >= size_t(linkHeaderBytes)) {
            const int32_t count = readBigEndian32(bytes.data() + at + 8);
            // An implausible count gives no usable record length, so the scan cannot step over it.
            // The record goes back to the stream, where archiveLinks reads it alone and
            // checkLinkCount raises the error with the joint's number.
            if (count < 0 || size_t(count) > pipes) {
                other = true;
                break;
            }
            const size_t length = size_t(linkHeaderBytes) + 8 * size_t(count);
            // A record whose end is not held yet is no error here: its bytes stay as the tail and
            // the next read completes them. If it is longer than one block, the buffer simply
            // grows by another read.
            if (held - at < length) break;
            at += length;
            starts.push_back(at);
        }
        const size_t n = starts.size() - 1;
        // No whole record and nothing left to read means that another round would change nothing;
        // without this the loop would not end on a state that is cut short.
        if (n == 0 && more == 0) other = true;

        // One exception slot per block, rounded up: 10 records in chunks of 4 need (10 + 3) / 4 =
        // 3 slots. Each block writes its own slot, so the slots need no lock. The chunk divides
        // here, so it must not be 0 even when n is.
        const size_t chunk = pooledRecordChunk(n);
        std::vector<std::exception_ptr> failures((n + chunk - 1) / chunk);
        // A block returns the index of the record it failed on, or n when it got through. Blocks
        // touch different joints and different entries of numbers, and idMap is only read, so they
        // can run side by side.
        const size_t bad = runBlocks(n, chunk, [&](size_t from, size_t to) {
            for (size_t k = from; k < to; ++k) {
                FJoint& joint = *joints[restored + k];
                const char* record = bytes.data() + starts[k];
                try {
                    int64_t upstream = -1;
                    int32_t count = 0;
                    FJoint::readLinkHeader(record, upstream, count);
                    FJoint::readLinkPipes(record + linkHeaderBytes, count, numbers[restored + k]);
                    linkUpstream(joint, upstream, idMap);
                } catch (...) {
                    // Blocks start at multiples of chunk, so from / chunk is the block's own slot.
                    // The exception is stored rather than thrown, to be raised later on the
                    // calling thread.
                    failures[from / chunk] = std::current_exception();
                    return k;
                }
            }
            return n;
        });
        // bad is a record index, so dividing it by chunk finds the slot of the block that failed.
        // Must come before restored is advanced and the bytes are moved on.
        if (bad < n) std::rethrow_exception(failures[bad / chunk]);
        restored += n;

        // The bytes after the last whole record lead the next block; after
        // a record read alone they go back to the stream.
        held -= at;
        // Source and target can overlap when the tail is longer than the records before it, hence
        // memmove and not memcpy.
        if (held) std::memmove(bytes.data(), bytes.data() + at, held);
        if (restored == joints.size() || other) {
            // The bytes read too far are given back, so the stream stands exactly behind the last
            // decoded record. With no joints at all, one block is read, no record is taken from it
            // and the whole block is returned.
            if (held) input.seekg(-std::streamoff(held), std::ios::cur);
            if (!input) throw Exception(ar.damagedText());
            return restored;
        }
    }
}

// Each spring takes the joint that names it, the last such joint in record
// order when there are more (as a one-by-one restore leaves it). On the pool
// when every joint's spring id lies below springCount: the last joint of
// each id is found first, so that every spring is written by one
// participant; else in record order on this thread.
void giveSpringsTheirJoints(const FJointArray& joints, size_t springCount) {
    // Springs can be named by several joints, so letting the pool write them directly would make
    // the winner depend on timing. Two passes avoid that: the first settles the winner per spring
    // id, the second lets the winner write.
    const size_t n = joints.size();
    if (n == 0) return;
    // 1 + the index of the last joint of each spring id, 0 for none.
    std::unique_ptr<std::atomic<uint32_t>[]> last(new std::atomic<uint32_t>[springCount]());
    // Slots hold index + 1 in 32 bits, with 0 meaning empty, so a joint count that does not fit
    // sends the work to the serial path from the start. The first pass is then run over 0 joints.
    std::atomic<bool> outside{n >= size_t(UINT32_MAX)};
    const size_t chunk = pooledRecordChunk(n);
    runBlocks(outside.load() ? 0 : n, chunk, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const FJoint& joint = *joints[i];
            if (!joint.spring_) continue;
            const int64_t id = joint.spring_->id_;
            // An id outside the table has no slot. The flag turns the whole job over to the serial
            // loop below, which needs no table, and the other joints of this pass are merely
            // wasted work.
            if (id < 0 || size_t(id) >= springCount) {
                outside.store(true, std::memory_order_relaxed);
                continue;
            }
            // Raises the slot to the largest index + 1 offered to it, whatever the order of
            // arrival. If joints 4 and 9 name spring 2, the slot goes from 0 to 5 to 10, or
            // straight to 10, after which 5 fails the comparison; either way it ends at 10.
            std::atomic<uint32_t>& slot = last[size_t(id)];
            uint32_t seen = slot.load(std::memory_order_relaxed);
            // A failed exchange reloads seen, so the loop compares again with what another thread
            // has just stored and gives up as soon as that is the larger index.
            while (seen < uint32_t(i + 1) &&
                   !slot.compare_exchange_weak(seen, uint32_t(i + 1), std::memory_order_relaxed)) {
            }
        }
        return n;
    });
    // Here the last joint wins because it overwrites the earlier ones in record order, which gives
    // the same result as the two passes.
    if (outside.load()) {
        for (FJoint* joint : joints)
            if (joint->spring_) joint->spring_->setFluidElement(joint);
        return;
    }
    // Exactly one joint matches the slot of a spring, so no two threads write the same spring. The
    // index into last needs no range check, since a bad id would have set outside and returned
    // above.
    runBlocks(n, chunk, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            FJoint* joint = joints[i];
            if (joint->spring_ && last[size_t(joint->spring_->id_)].load(std::memory_order_relaxed) == uint32_t(i + 1))
                joint->spring_->setFluidElement(joint);
        }
        return n;
    });
}

} // namespace

// ---- Split run ----

namespace {

// A group as one process holds it, for the gather to rank 0: its three
// values, then the global ids of all its members (copies of other
// processes' joints included), raw bytes of this machine.
struct GroupPiece {
    double values[3] = {0.0, 0.0, 0.0};
    // Global fluid joint ids. A member without one is dropped by packGroupPiece, so the list can
    // be shorter than the group it came from.
    std::vector<int64_t> members;
};

void packGroupPiece(QByteArray& out, const FJgroup& g, const morvelxd::IMPIDomain& domain) {
    std::vector<int64_t> ids;
    ids.reserve(g.members().size());
    for (const FJoint* joint : g.members()) {
        // A null member and a joint without a global id both give -1 and are left out. The count
        // is therefore taken from ids and not from the group, and the record length agrees with
        // it.
        const int64_t id = joint ? domain.globalFJointId(joint->seq_) : -1;
        if (id >= 0) ids.push_back(id);
    }
    const int32_t count = int32_t(ids.size());
    out.clear();
    // Three doubles, the count and the ids without padding: 3 members make 24 + 4 + 24 = 52 bytes.
    // unpackGroupPiece checks for exactly this sum.
    out.reserve(int(3 * sizeof(double) + sizeof count + ids.size() * sizeof(int64_t)));
    out.append(reinterpret_cast<const char*>(g.groupValues_), int(3 * sizeof(double)));
    out.append(reinterpret_cast<const char*>(&count), int(sizeof count));
    if (count > 0) out.append(reinterpret_cast<const char*>(ids.data()), int(ids.size() * sizeof(int64_t)));
}

GroupPiece unpackGroupPiece(const MPIElementBuffer::Record& r) {
    GroupPiece piece;
    const size_t head = 3 * sizeof(double) + sizeof(int32_t);
    // The count stays at -1 when the record is too short to hold one, so a single test below
    // rejects a short record, a negative count and a length that does not match the count.
    int32_t count = -1;
    if (r.length >= 0 && size_t(r.length) >= head) std::memcpy(&count, r.bytes + 3 * sizeof(double), sizeof count);
    if (count < 0 || size_t(r.length) != head + size_t(count) * sizeof(int64_t))
        throw Exception("Unable to save model state: a gathered fluid joint group record of %1 bytes is damaged",
                        int64_t(r.length));
    // Copied with memcpy because a record may start at any byte of the receive buffer. The piece
    // holds its own copy and does not depend on that buffer afterwards.
    std::memcpy(piece.values, r.bytes, 3 * sizeof(double));
    piece.members.resize(size_t(count));
    if (count > 0) std::memcpy(piece.members.data(), r.bytes + head, size_t(count) * sizeof(int64_t));
    return piece;
}

// Rank 0: the pieces (in key order) of groups that share a member, joined
// into one group; each group keeps the values of its first piece and its
// members in piece order, each once. Groups in the order of their first
// pieces.
std::vector<GroupPiece> joinedGroups(const std::vector<GroupPiece>& pieces) {
    // A union-find over piece numbers: parent[i] == i marks a root. Links go from the larger
    // number to the smaller, so a root is the earliest piece of its group and following parents
    // ends.
    std::vector<size_t> parent(pieces.size());
    for (size_t i = 0; i < parent.size(); ++i)
        parent[i] = i;
    const std::function<size_t(size_t)> root = [&](size_t i) {
        // Each step hangs the piece on its grandparent while walking up, which shortens the path
        // for later lookups without changing the root.
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    // The first piece seen with each member. A later piece with that member is joined to it. For
    // the pieces {1, 2}, {5} and {2, 5}, the third joins piece 0 through member 2, then piece 1 is
    // hung on piece 0 through member 5: one group 1, 2, 5 with the values of piece 0.
    std::map<int64_t, size_t> pieceOfMember;
    for (size_t i = 0; i < pieces.size(); ++i)
        for (int64_t id : pieces[i].members) {
            const auto [it, fresh] = pieceOfMember.emplace(id, i);
            if (fresh) continue;
            const size_t a = root(it->second), b = root(i);
            // the earlier piece leads
            if (a != b) parent[std::max(a, b)] = std::min(a, b);
        }
    std::vector<GroupPiece> groups;
    std::map<size_t, size_t> groupOfRoot;
    std::vector<std::set<int64_t>> seen;
    // Runs in ascending order after all joins are done. Since the root has the smallest number of
    // its group, it is met first and opens the group, which gives the promised order of groups.
    for (size_t i = 0; i < pieces.size(); ++i) {
        const size_t r = root(i);
        auto [it, fresh] = groupOfRoot.emplace(r, groups.size());
        if (fresh) {
            groups.emplace_back();
            std::memcpy(groups.back().values, pieces[r].values, sizeof groups.back().values);
            seen.emplace_back();
        }
        GroupPiece& g = groups[it->second];
        // Shared members come up once per piece; the set lets the first one through and keeps the
        // vector in piece order, which iterating over the set itself would not.
        for (int64_t id : pieces[i].members)
            if (seen[it->second].insert(id).second) g.members.push_back(id);
    }
    return groups;
}

} // namespace

// Carries the gathered network from prepareSplitStore through the store steps of archive(). The
// records are plain pointers and lengths, so the buffers have to live as long as the maps and
// ordered lists made from them. On a restore it serves just to hand on the domain.
struct FluidJoint::SplitStore {
    explicit SplitStore(morvelxd::IMPIDomain& d) : domain(d) {}
    morvelxd::IMPIDomain& domain;
    // Rank 0 after a store's gathers: joint global id -> fluid-joint record
    // followed by its link record; pipe (smaller, larger) joint id -> record.
    MPIElementBuffer jointBuffer;
    // Separate from jointBuffer because the joint records are still needed when the pipes are
    // gathered and for as long as the section is being written.
    MPIElementBuffer pipeBuffer;
    std::map<int64_t, MPIElementBuffer::Record> gathered;
    std::map<MPIElementBuffer::PipeKey, MPIElementBuffer::Record> pipes;
    // Rank 0: the joints (global id, record without its order) and the
    // pipes (record without its order) in the order one process holds them.
    std::vector<std::pair<int64_t, MPIElementBuffer::Record>> jointsInOrder;
    // Filled by orderGathered. The position in this list becomes the pipe's number in the file.
    std::vector<MPIElementBuffer::Record> pipesInOrder;
    // Rank 0: every process's fluid joint groups, pieces joined.
    std::vector<GroupPiece> groups;
    // The smallest advection step and the largest pipe flow rate of the
    // last pass over every process's pipes (every rank).
    double advectionTimeStep = 0.0;
    double maxFlowRate = 0.0;
    bool rankZero() const { return jointBuffer.rank() == 0; }
};

// Derived from the positions of the two ends and not from local numbers, which differ from process
// to process. -1 means that an end is missing and there is no key.
int64_t FluidJoint::pipeKey(const morvelxd::IMPIDomain& domain, const Pipe& pipe) {
    if (!pipe.fjoint1_ || !pipe.fjoint2_) return -1;
    double a[3], b[3];
    pointOf(*pipe.fjoint1_, a);
    pointOf(*pipe.fjoint2_, b);
    return domain.pairId(domain.cellKeyOfPoint(a), domain.cellKeyOfPoint(b));
}

namespace {

// One answer on every process: the local failure is raised where it
// happened, the others learn that some process failed.
void agree(const std::exception_ptr& failure, bool store) {
    // Has to be reached by every process at the same point, with a null failure meaning success. A
    // return without an exception tells the caller that it may enter the next collective call.
    mpiAgree(failure, store ? "Saving the fluid network failed on another process"
                            : "Restoring the fluid network failed on another process");
}

// Records of the joints this process owns and of the pipes with an end it
// owns, keyed for the gathers.
struct OwnedRecords {
    // Records lie end to end, and an index entry gives a key and a length but no offset. Bytes and
    // entries must therefore be added in the same order, one entry for each record.
    QByteArray joints;
    std::vector<MPIElementBuffer::IndexEntry> jointIndex;
    QByteArray pipes;
    std::vector<MPIElementBuffer::IndexEntry> pipeIndex;
};

// Grows by half again when full, so 1000 bytes needed reserve 1500 and a long run of small appends
// does not copy the buffer each time. The callers compare the new total with INT32_MAX first,
// which keeps the int sum from overflowing.
void append(QByteArray& buffer, const QByteArray& bytes) {
    const int needed = buffer.size() + bytes.size();
    if (needed > buffer.capacity()) buffer.reserve(int(std::min<int64_t>(int64_t(needed) * 3 / 2, INT_MAX)));
    buffer.append(bytes);
}

} // namespace

// Gives three numbers that compare lexicographically. A restored joint at file place 7 gives {0,
// 7, 0}; a joint made since starts with at least 1 and so sorts behind the restored ones, by time,
// then by place in the break order, then by its spring's number in the file.
std::array<int64_t, 3> FluidJoint::splitJointOrder(const morvelxd::IMPIDomain& domain, const FJoint& joint) {
    const int64_t file = domain.fjointFileId(joint.seq_);
    if (file >= 0) return {0, file, 0};
    int64_t spring = joint.spring_ ? domain.springFileNumber(joint.spring_->id_) : -1;
    // A spring without a file number, or no spring, sorts behind the numbered ones when time and
    // place are equal.
    if (spring < 0) spring = INT64_MAX;
    // a non-negative double's bits order as the double does
    const auto bitsOf = [](double x) {
        // Written as a negated comparison so that NaN is caught as well as negative values; both
        // would otherwise give bits that do not order like the number.
        if (!(x >= 0.0)) x = 0.0;
        int64_t bits = 0;
        std::memcpy(&bits, &x, sizeof x);
        return bits;
    };
    const double place = joint.spring_ ? domain.springBreakOrder(joint.spring_->id_) : 0.0;
    // The + 1 matters for a joint made at time 0: the bits of 0.0 are 0, which without it would
    // mix the joint with the restored ones.
    return {bitsOf(domain.fjointTime(joint.seq_)) + 1, bitsOf(place), spring};
}

namespace {

// Where one process holds a fluid joint (FluidJoint::splitJointOrder).
struct JointOrder {
    // A plain array, so that it can be sent as raw bytes and copied back with memcpy in
    // orderGathered.
    int64_t v[3] = {0, 0, 0};
    bool operator<(const JointOrder& o) const { return std::lexicographical_compare(v, v + 3, o.v, o.v + 3); }
    bool operator==(const JointOrder& o) const { return std::equal(v, v + 3, o.v); }
};

JointOrder jointOrder(const morvelxd::IMPIDomain& domain, const FJoint& joint) {
    JointOrder order;
    const std::array<int64_t, 3> v = FluidJoint::splitJointOrder(domain, joint);
    std::copy(v.begin(), v.end(), order.v);
    return order;
}

// A pipe's order: a restored pipe at its place in the file; one made since
// after those, as one process makes it: with its first joint (the new one),
// then in the order that joint's neighbour search meets its second joint
// (cells x outermost; in a cell its first joint, then the newest to the
// oldest). Rank 0 takes the joints' orders and cells from their owners'
// records; the sender appends whether the pipe is restored and its place.
constexpr int32_t pipeOrderFields = 8;
// Two int64_t behind the pipe record: 0 for a restored pipe or 1 for one made since, then its
// place in the file. orderGathered cuts them off again before the record is written.
constexpr int32_t pipeSentBytes = 2 * 8;
// A joint's record opens with its order and its cell (-1 without cells).
constexpr int32_t jointHeadBytes = int32_t(sizeof(JointOrder::v)) + 8;

// Field 0 separates restored pipes (0) from newer ones (1). A restored pipe uses field 1 for its
// place; a newer one has its first joint's order in 1 to 3, the cell of its second joint in 4 and
// that joint's rank within the cell in 5 to 7.
struct PipeFileOrder {
    int64_t v[pipeOrderFields] = {};
    bool operator<(const PipeFileOrder& o) const {
        return std::lexicographical_compare(v, v + pipeOrderFields, o.v, o.v + pipeOrderFields);
    }
};

} // namespace

// Works on rank 0 and returns at once elsewhere. Joints have to be read first, since the order of
// a new pipe is put together from the orders and cells of its two joints.
void FluidJoint::orderGathered(SplitStore& split) {
    if (!split.rankZero()) return;
    const int32_t length = FJoint::recordLength();
    struct Placed {
        JointOrder order;
        int64_t cell = -1;
    };
    QHash<int64_t, Placed> placeOf; // global id -> order and cell
    // The smallest order among the joints of each cell, that is, the cell's first joint, which the
    // neighbour search meets before the others.
    QHash<int64_t, JointOrder> firstOfCell;
    std::vector<std::pair<std::pair<JointOrder, int64_t>, std::pair<int64_t, MPIElementBuffer::Record>>> joints;
    joints.reserve(split.gathered.size());
    placeOf.reserve(int(split.gathered.size()));
    for (const auto& entry : split.gathered) {
        const MPIElementBuffer::Record& r = entry.second;
        // Checked before the raw copies below, which read the head without looking at the length.
        // This is the least a record can have, a joint without pipes; storeGatheredLinks checks
        // the exact length later.
        if (r.length < jointHeadBytes + length + linkHeaderBytes)
            throw Exception("Gathered fluid joint %1 has %2 bytes, fewer than its records", entry.first,
                            int64_t(r.length));
        Placed placed;
        std::memcpy(placed.order.v, r.bytes, sizeof placed.order.v);
        std::memcpy(&placed.cell, r.bytes + sizeof placed.order.v, sizeof placed.cell);
        placeOf.insert(entry.first, placed);
        if (placed.cell >= 0) {
            const auto it = firstOfCell.find(placed.cell);
            if (it == firstOfCell.end())
                firstOfCell.insert(placed.cell, placed.order);
            else if (placed.order < it.value())
                it.value() = placed.order;
        }
        // The new record starts behind the head, so that the code that writes joints and links
        // finds the fluid joint record at offset 0 and its link record right after it.
        joints.push_back(
            {{placed.order, entry.first},
             {entry.first, MPIElementBuffer::Record{r.bytes + jointHeadBytes, r.length - jointHeadBytes}}});
    }
    // The global id breaks ties between equal orders, so the result does not depend on how the
    // sort treats equal elements.
    std::sort(joints.begin(), joints.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    split.jointsInOrder.clear();
    split.jointsInOrder.reserve(joints.size());
    for (const auto& j : joints)
        split.jointsInOrder.push_back(j.second);

    // The same test as in prepareSplitStore, which made the cell numbers; both sides must agree on
    // whether there are cells. Without them the dimensions are 1, which keeps the divisions below
    // defined.
    const FJointCellSpace* cells = cellSpace_ && cellSpace_->cellSize() > 0.0 ? cellSpace_.get() : nullptr;
    const int64_t nx = cells ? cells->nx() : 1, ny = cells ? cells->ny() : 1, nz = cells ? cells->nz() : 1;
    // Stands in for a joint whose record did not arrive. Its largest possible order puts a pipe
    // that starts at it behind the other pipes made since.
    const Placed unknown{JointOrder{{INT64_MAX, INT64_MAX, INT64_MAX}}, -1};
    const int32_t pipeLength = Pipe::recordLength();
    std::vector<std::pair<std::pair<PipeFileOrder, MPIElementBuffer::PipeKey>, MPIElementBuffer::Record>> pipes;
    pipes.reserve(split.pipes.size());
    for (const auto& entry : split.pipes) {
        const MPIElementBuffer::Record& r = entry.second;
        if (r.length != pipeLength + pipeSentBytes)
            throw Exception("A gathered pipe record has %1 bytes, not %2", int64_t(r.length),
                            int64_t(pipeLength + pipeSentBytes));
        int64_t sent[2] = {0, 0}; // made since, place in the file
        std::memcpy(sent, r.bytes + pipeLength, sizeof sent);
        PipeFileOrder order;
        if (sent[0] == 0) {
            order.v[1] = sent[1];
        } else {
            // The pipe record begins with its key, then the global ids of its two joints at
            // offsets 8 and 16, as packRecord was given them.
            const Placed first = placeOf.value(readBigEndian64(r.bytes + 8), unknown);
            const Placed second = placeOf.value(readBigEndian64(r.bytes + 16), unknown);
            const auto head = second.cell >= 0 ? firstOfCell.find(second.cell) : firstOfCell.end();
            // Two joints with equal orders in one cell would both count as leading; the pipe key
            // then settles the order of their pipes.
            const bool leads = head != firstOfCell.end() && head.value() == second.order;
            order.v[0] = 1;
            std::copy(first.order.v, first.order.v + 3, order.v + 1);
            if (second.cell >= 0) {
                // Takes the cell number apart, with x running fastest, and builds it again with x
                // slowest. With nx = 4, ny = 3, nz = 2, cell 17 gives i = 1, j = 1, k = 1 and the
                // value (1 * 3 + 1) * 2 + 1 = 9.
                const int64_t n = second.cell, i = n % nx, j = (n / nx) % ny, k = n / (nx * ny);
                order.v[4] = (i * ny + j) * nz + k;
            }
            // Negating the order turns newest to oldest into ascending. The leading joint takes
            // INT64_MIN, which lies below any negated order, even below -INT64_MAX.
            order.v[5] = leads ? INT64_MIN : -second.order.v[0];
            order.v[6] = leads ? 0 : -second.order.v[1];
            order.v[7] = leads ? 0 : -second.order.v[2];
        }
        // The shorter length hides the two values the sender appended; the bytes themselves are
        // not touched.
        pipes.push_back({{order, entry.first}, MPIElementBuffer::Record{r.bytes, pipeLength}});
    }
    std::sort(pipes.begin(), pipes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    split.pipesInOrder.clear();
    split.pipesInOrder.reserve(pipes.size());
    for (const auto& p : pipes)
        split.pipesInOrder.push_back(p.second);
}

// Collective: each process has to call it, and the gathers and agreements come in a fixed order.
// Local work is done inside try blocks and its failure is held until the next agreement, so that
// no process leaves while the others are waiting for it.
void FluidJoint::prepareSplitStore(SplitStore& split) {
    morvelxd::IMPIDomain& domain = split.domain;
    OwnedRecords own;
    const FJointCellSpace* cells = cellSpace_ && cellSpace_->cellSize() > 0.0 ? cellSpace_.get() : nullptr;
    std::exception_ptr failure;
    try {
        own.joints.reserve(int(std::min<int64_t>(localRecordBytes(), INT_MAX)));
        QByteArray record, links;
        for (const FJoint* joint : fjoints_) {
            if (!joint) continue;
            double p[3];
            pointOf(*joint, p);
            // Copies of other processes' joints are skipped, so each joint is sent by the process
            // that owns it and its global id comes up once in the gather.
            if (domain.fjointOwnership(p, nullptr, nullptr) != 1) continue;
            const int64_t g = domain.globalFJointId(joint->seq_);
            if (g == -1) throw Exception("Fluid node map conversion from local to global is invalid!");
            const int64_t s = joint->spring_ ? domain.globalSpringId(joint->spring_->id_) : -1;
            joint->packRecord(record, g, s);
            joint->packLinks(links, &domain);
            // The room left is computed by subtracting what is already in the buffer, in 64 bits,
            // because the sum of the int sizes could overflow before it was compared.
            if (int64_t(record.size()) + links.size() + jointHeadBytes > INT32_MAX - int64_t(own.joints.size()))
                throw Exception("The fluid joints of rank %1 exceed one send buffer", int64_t(domain.getRank()));
            const JointOrder order = jointOrder(domain, *joint);
            const int64_t cell = cells ? int64_t(cells->cellOf(joint->position_)) : -1;
            // The record on the wire is 24 bytes of order, 8 bytes of cell, the joint record and
            // the links. orderGathered relies on exactly this sequence, and the index length below
            // must count all four parts.
            append(own.joints, QByteArray(reinterpret_cast<const char*>(order.v), int(sizeof order.v)));
            append(own.joints, QByteArray(reinterpret_cast<const char*>(&cell), int(sizeof cell)));
            append(own.joints, record);
            append(own.joints, links);
            own.jointIndex.push_back({g, int32_t(jointHeadBytes + record.size() + links.size())});
        }
        for (const Pipe* pipe : pipes_) {
            if (!pipe) continue;
            if (!pipe->fjoint1_ || !pipe->fjoint2_)
                throw Exception("Fluid pipe seq=%1 lacks a fluid joint at one end", pipe->seq_);
            double a[3], b[3];
            pointOf(*pipe->fjoint1_, a);
            pointOf(*pipe->fjoint2_, b);
            // A pipe with one end here is sent as well, so a pipe across a cut can come from two
            // processes. Both copies carry the key made from the end positions, which identifies
            // them as one pipe.
            if (domain.pipeOwnership(a, b, nullptr, nullptr) == 0) continue;
            const int64_t g1 = domain.globalFJointId(pipe->fjoint1_->seq_);
            const int64_t g2 = domain.globalFJointId(pipe->fjoint2_->seq_);
            if (g1 == -1 || g2 == -1) throw Exception("Fluid node map conversion from local to global is invalid!");
            const int64_t key = pipeKey(domain, *pipe);
            pipe->packRecord(record, key, g1, g2);
            if (int64_t(record.size()) + pipeSentBytes > INT32_MAX - int64_t(own.pipes.size()))
                throw Exception("The pipes of rank %1 exceed one send buffer", int64_t(domain.getRank()));
            const int64_t file = domain.pipeFileId(pipe->seq_);
            // A negative file number means that the pipe was made after the restore. The number is
            // sent all the same, but orderGathered does not use it for such a pipe.
            const int64_t sent[2] = {file >= 0 ? 0 : 1, file};
            append(own.pipes, record);
            append(own.pipes, QByteArray(reinterpret_cast<const char*>(sent), pipeSentBytes));
            own.pipeIndex.push_back({key, int32_t(record.size() + pipeSentBytes)});
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Past this point all processes have their records ready, so they enter the gathers together
    // or not at all.
    agree(failure, true);

    // Joints first, then pipes, on every process.
    try {
        split.jointBuffer.gatherToMap(own.joints, own.jointIndex, split.gathered);
    } catch (...) {
        failure = std::current_exception();
    }
    // Entered even if the joint gather failed here, because the other processes may already be in
    // this one. The first failure is the one kept.
    try {
        split.pipeBuffer.gatherPipesToMap(own.pipes, own.pipeIndex, split.pipes);
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    agree(failure, true);
    // Rank 0 alone has work to do here; the agreement after it tells the others when that work
    // failed.
    try {
        orderGathered(split);
    } catch (...) {
        failure = std::current_exception();
    }
    agree(failure, true);

    // The groups with a member this process owns, keyed by the smallest
    // such member (no two processes send one key); a group across a cut
    // comes in pieces, which rank 0 joins by their shared members.
    QByteArray groupRecords, record;
    std::vector<MPIElementBuffer::IndexEntry> groupIndex;
    try {
        for (const FJgroup* g = groups_; g; g = g->next_) {
            // Stays -1 when no member is owned here. Such a group is skipped, and the processes
            // that own its members send it.
            int64_t key = -1;
            for (const FJoint* joint : g->members())
                if (joint && joint->isOwnedHere()) {
                    const int64_t id = domain.globalFJointId(joint->seq_);
                    if (id >= 0 && (key < 0 || id < key)) key = id;
                }
            if (key < 0) continue;
            packGroupPiece(record, *g, domain);
            if (int64_t(record.size()) > INT32_MAX - int64_t(groupRecords.size()))
                throw Exception("The fluid joint groups of rank %1 exceed one send buffer", int64_t(domain.getRank()));
            append(groupRecords, record);
            groupIndex.push_back({key, int32_t(record.size())});
        }
    } catch (...) {
        failure = std::current_exception();
    }
    agree(failure, true);
    // Lives just to the end of this function. That is enough, since unpackGroupPiece copies the
    // values and members out of the records.
    MPIElementBuffer groupBuffer;
    std::map<int64_t, MPIElementBuffer::Record> gathered;
    groupBuffer.gatherToMap(groupRecords, groupIndex, gathered);
    try {
        std::vector<GroupPiece> pieces;
        pieces.reserve(gathered.size());
        // The map is walked in ascending key order, which is the piece order joinedGroups expects:
        // the piece with the smallest key gives the joined group its values.
        for (const auto& entry : gathered)
            pieces.push_back(unpackGroupPiece(entry.second));
        split.groups = joinedGroups(pieces);
    } catch (...) {
        failure = std::current_exception();
    }
    agree(failure, true);

    // One reduction gives a minimum and a maximum, the latter by negating it: flow rates 2 and 5
    // become -2 and -5, the minimum is -5, and the sign is turned back to 5. The members
    // themselves stay as this process has them.
    double smallest[2] = {advectionTimeStep_, -maxFlowRate_};
    mpiMinInPlace(smallest, 2);
    split.advectionTimeStep = smallest[0];
    split.maxFlowRate = -smallest[1];
}

// ---- The section ----

void FluidJoint::archive(Archive& ar, Global& model, const ModelData& description, QHash<int64_t, FJoint*>& idMap) {
    // Runs the section in file order. The same sequence of calls stores and restores, so a step
    // moved in one direction moves in the other too, and files already written could no longer be
    // read.
    const bool store = ar.isStore();
    morvelxd::IMPIDomain* present = defaultProcessDomain();
    std::unique_ptr<SplitStore> split;
    // Without an initialised domain split stays null, and the whole section takes the
    // single-process branches.
    if (present && present->isInitialized()) split = std::make_unique<SplitStore>(*present);
    // Collective calls come first, so that a process that fails later
    // cannot leave the others waiting in a gather.
    if (split && store) prepareSplitStore(*split);

    // In a split run a failure is kept until every process has reached the
    // next agreement; in one process it leaves at once.
    std::exception_ptr failure;
    auto step = [&](const std::function<void()>& f) {
        if (!split) {
            f();
            return;
        }
        // After a failure the remaining steps up to the next agreement do nothing on this process,
        // since the data they need may not be there.
        if (failure) return;
        try {
            f();
        } catch (...) {
            failure = std::current_exception();
        }
    };

    step([&] {
        if (!(split && store)) {
            archiveHeader(ar);
            return;
        }
        // the whole network's pass values, as one process holds them
        const double advection = advectionTimeStep_, flow = maxFlowRate_;
        // The members are lent to archiveHeader for the time of the write and put back on both
        // ways out. Otherwise a save would change the values this process goes on calculating
        // with.
        advectionTimeStep_ = split->advectionTimeStep;
        maxFlowRate_ = split->maxFlowRate;
        try {
            archiveHeader(ar);
        } catch (...) {
            advectionTimeStep_ = advection;
            maxFlowRate_ = flow;
            throw;
        }
        advectionTimeStep_ = advection;
        maxFlowRate_ = flow;
    });
    progress(model, 77);
    step([&] {
        // The order within this step is a chain of needs: the joints fill idMap, the links look up
        // upstream joints in it and are checked against the number of pipes, and the remap turns
        // pipe numbers into pointers to pipes already read.
        if (!store) idMap.clear();
        archiveFJoints(ar, model, split.get());
        if (!store) fillIdMap(idMap);
        progress(model, 74);
        archivePipes(ar, model, split.get());
        RestoredPipeNumbers numbers;
        if (StateVersion::inForce() >= linkRecordMinor) archiveLinks(ar, idMap, split.get(), numbers);
        if (!store) remapPipeLinks(numbers);
    });
    // The domain's shrink may talk to the other processes.
    if (split && !store) agree(failure, false);
    step([&] {
        if (store) return;
        if (split) {
            // The shrink works on the joint and pipe lists, so the map made before it is filled
            // anew from the joints as they now stand.
            shrinkRestoredNetwork(model);
            fillIdMap(idMap);
        }
        // Done after the shrink, so that the joints entered are those the process holds from here
        // on.
        for (FJoint* joint : fjoints_)
            cellSpace_->add(joint);
        // Looks the ends up by number once more, so the pipes' pointers come from the final map. A
        // number without a joint gives null and is refused just below.
        for (Pipe* pipe : pipes_) {
            pipe->setJoints(idMap.value(pipe->seq1_, nullptr), idMap.value(pipe->seq2_, nullptr));
            // A pipe needs both ends in every pass.
            if (!pipe->fjoint1_ || !pipe->fjoint2_)
                throw Exception("Unable to restore model state: pipe seq=%1 joins fluid joints %2 and %3, not both "
                                "in the network",
                                pipe->seq_, pipe->seq1_, pipe->seq2_);
        }
    });

    // 15: sink.
    step([&] { archiveSinkState(ar, description); });
    progress(model, 88);
    if (split)
        agree(failure, store);
    else if (present)
        mpiCheck(MPI_Barrier(MPI_COMM_WORLD), "MPI_Barrier");

    // 16: groups.
    archiveGroups(ar, idMap, split ? &split->domain : nullptr, split.get());

    // 17, from minor 37: the fluid balance, then the run values. Every
    // process of a split run holds the whole balance (bookBalance) and the
    // whole wells' delivery (the engine's meter).
    if (StateVersion::inForce() >= runStateMinor) {
        balance_.archive(ar);
        archiveRunState(ar);
    }
    if (!store) refreshSpringStates();
    // Thermal multistepping goes on with the levels the joints came back with.
    if (!store && StateVersion::inForce() >= runStateMinor && description.thermalMultisteppingActive) fileStepLevels();

    if (!store && springlessRestored_ > 0 && model.output())
        model.output()->information(
            QString("%1 fluid joints name springs that are not in the restored lattice; they stay without a spring "
                    "and inactive")
                .arg(springlessRestored_));
}

// The sequence of the four values is the file layout; reading and writing share it.
void FluidBalance::archive(Archive& ar) {
    for (double* v : {&injected, &carterLeakoff, &matrixLeakoff, &drawnFromMatrix})
        ar.archiveDouble(*v);
}

// Pointers into this object, in the sequence the file stores them. Since archiveRunState matches
// values by position alone, a new one belongs at the end; inserted elsewhere it would shift those
// behind it in files already written.
std::vector<double*> FluidJoint::runValues() {
    return {&timeStep1_,           &pressureDropWeight_, &totalInflow_,
            &totalOutflow_,        &totalVolume_,        &matrixInflow_,
            &matrixOutflow_,       &meter_.delivered,    &meter_.deliveredUntil,
            &meter_.initialStored, &meter_.initialDrawn, &meter_.initialLeakedOff,
            &meter_.lastRate,      &meter_.initialTaken, &meter_.initialUnbalanced,
            &meter_.initialPumped, &explicitTimeStep_};
}

void FluidJoint::archiveRunState(Archive& ar) {
    const bool store = ar.isStore();
    ar.archiveInt32(fluidStepCount_);
    // A split run's joints were added if any process added some.
    bool added = jointsAdded_;
    // mpiAllTrue answers whether no process added joints, and the outer negation makes that "some
    // process did". It is a collective call, so on a store in a split run each process has to get
    // here.
    if (store && splitRun() && mpiAvailable()) added = !mpiAllTrue(!added);
    ar.archiveBool(added);
    if (!store) jointsAdded_ = added;
    ar.archiveBool(meter_.metered);
    const std::vector<double*> values = runValues();
    // On a restore this is overwritten with the file's count. With the 17 values here, a file of
    // 15 sets the first 15 and leaves two as they are; a file of 20 is read to its end and the
    // last three are dropped.
    int32_t count = int32_t(values.size());
    ar.archiveCount(count, sizeof(double));
    // A file of another build may hold fewer values (the rest stay as they
    // are) or more (skipped).
    for (int32_t i = 0; i < count; ++i) {
        double v = size_t(i) < values.size() ? *values[size_t(i)] : 0.0;
        ar.archiveDouble(v);
        if (!store && size_t(i) < values.size()) *values[size_t(i)] = v;
    }
}

void FluidJoint::archiveHeader(Archive& ar) {
    const bool store = ar.isStore();
    const int32_t minor = StateVersion::inForce();

    // 1-7: container values.
    for (double* v :
         {&timeStep_, &timeStepReserve_, &timeStepDivisor_, &compressibilityDiagnostic_, &flowCalibrationFactor_})
        ar.archiveDouble(*v);
    ar.archiveInt32(singleFluidIndex_);
    ar.archiveBool(singleFluid_);
    ar.archiveInt32(fluidIndexA_);
    ar.archiveInt32(fluidIndexB_);
    if (minor >= advectionStepMinor) ar.archiveDouble(advectionTimeStep_);
    if (minor >= maxFlowRateMinor) ar.archiveDouble(maxFlowRate_);

    // 8: reserved distribution.
    double mean = reservedDistributionMean_, deviation = reservedDistributionDeviation_;
    QString name = reservedDistributionName_;
    ar.archiveDouble(mean);
    ar.archiveDouble(deviation);
    ar.archiveString(name);
    reservedDistributionMean_ = mean;
    reservedDistributionDeviation_ = deviation;
    reservedDistributionName_ = name;

    // 9, 10: fluid table; an empty stored table leaves the one in place.
    int32_t fluidCount = fluidTable_.fluidCount();
    // The shortest possible record lets the archive check the count against the bytes that are
    // left, before any record is read.
    ar.archiveCount(fluidCount, minFluidRecordBytes);
    if (store) {
        // Taken by copy because archiveFluidRecord needs a record it may write to, also when
        // storing.
        for (FluidRecord r : fluidTable_.records())
            archiveFluidRecord(ar, r, minor);
    } else if (fluidCount > 0) {
        // The records are collected aside and handed over together, so a read that fails halfway
        // leaves the previous table in place. The indices passed along were read earlier in this
        // header.
        std::vector<FluidRecord> records;
        for (int32_t i = 0; i < fluidCount; ++i) {
            FluidRecord r;
            archiveFluidRecord(ar, r, minor);
            records.push_back(std::move(r));
        }
        fluidTable_.restore(std::move(records), singleFluid_, singleFluidIndex_, fluidIndexA_, fluidIndexB_);
    }

    // 11: cell space.
    cellSpace_->archive(ar);
}

// Built from nothing each time, as the joint numbers can change between calls. A number stored
// twice is refused, since links, pipes and groups find their joints by number.
void FluidJoint::fillIdMap(QHash<int64_t, FJoint*>& idMap) const {
    idMap.clear();
    idMap.reserve(int(std::min<size_t>(fjoints_.size(), INT_MAX)));
    for (FJoint* joint : fjoints_) {
        if (idMap.contains(joint->seq_))
            throw Exception("Unable to restore model state: fluid joint seq=%1 is stored twice", joint->seq_);
        idMap.insert(joint->seq_, joint);
    }
}

int32_t FluidJoint::archiveFJoints(Archive& ar, Global& model, SplitStore* split) {
    const int32_t length = FJoint::recordLength();
    if (split) return ar.isStore() ? storeGatheredFJoints(ar, model, *split) : restoreSplitFJoints(ar, model, *split);
    int32_t count = int32_t(fjoints_.size());
    ar.archiveCount(count, size_t(length));
    if (ar.isStore()) {
        writePooledRecords(ar, fjoints_.size(), size_t(length), [&](PackedWriter& out, size_t i) {
            const FJoint& joint = *fjoints_[i];
            // A joint without a spring writes the id it was restored with, so that the reference
            // survives a restore and a new save.
            joint.packRecordTo(out, joint.seq_, joint.spring_ ? joint.spring_->id_ : joint.storedSpringId());
        });
        return count;
    }

    Lattice* lattice = model.L();
    if (!lattice && count > 0) throw Exception("Unable to restore model state: fluid joints without a lattice");
    // Decoded on the pool, the joints in the pool memory's order of a
    // one-by-one read.
    springlessRestored_ = 0;
    // Space is reserved ahead only if the archive knows how much is left; otherwise the list grows
    // with the joints actually read.
    if (ar.bytesRemaining() >= 0) fjoints_.reserve(fjoints_.size() + size_t(count));
    // Takes a whole range of numbers at once, so the pool can give joint i the number firstSeq + i
    // without touching the counter. unpackRecord then replaces it with the stored one.
    const int64_t firstSeq = int64_t(fjointSeqCounter_.fetch_add(count));
    // An empty index to refer to when there is no lattice. That happens with a count of 0 only, as
    // the test above throws otherwise.
    static const SpringIdIndex noSprings;
    const SpringIdIndex& springIndex = lattice ? lattice->springIndex() : noSprings;
    // Counted by several threads at once during the decoding, and copied to the plain member when
    // they are done.
    std::atomic<int64_t> springless{0};
    readPooledRecords<FJoint>(
        ar, size_t(count), size_t(length),
        [&](void* memory, size_t i) { return ::new (memory) FJoint(firstSeq + int64_t(i)); },
        [&](FJoint& joint, size_t, const char* record) {
            const int64_t springReference = joint.unpackRecord(record, length);
            joint.setSpring(springIndex.value(springReference, nullptr));
            if (joint.spring_) {
                setFaceArea(joint, model, *lattice);
            } else {
                // kept for the next save
                if (springReference != 0) joint.setStoredSpringId(springReference);
                // Without a spring there is no face area to set, so the joint is switched off
                // rather than refused; archive() reports the number of such joints at the end.
                joint.inactive_ = true;
                springless.fetch_add(1, std::memory_order_relaxed);
            }
        },
        [&](FJoint* joint) { fjoints_.push_back(joint); });
    springlessRestored_ = springless.load();
    fjoints_.resetChunks();
    // Waits until all joints are listed, because the last joint in record order must win and the
    // decoding does not run in that order.
    if (lattice) giveSpringsTheirJoints(fjoints_, lattice->springs().size());
    // New joints are numbered above every restored one.
    int64_t next = int64_t(fjointSeqCounter_.load());
    for (const FJoint* joint : fjoints_)
        next = std::max(next, joint->seq_ + 1);
    fjointSeqCounter_.store(int32_t(std::min<int64_t>(next, INT32_MAX)));
    return int32_t(fjoints_.size());
}

// Rank 0 writes for the whole network; the others return their local count and write nothing. Must
// run before the pipes, links and groups are stored, as they translate global joint ids through
// savedJointIndex_.
int32_t FluidJoint::storeGatheredFJoints(Archive& ar, Global& model, SplitStore& split) {
    if (!split.rankZero()) return int32_t(fjoints_.size());
    const int32_t length = FJoint::recordLength();
    if (split.gathered.size() > size_t(INT32_MAX)) throw Exception("Too many fluid joints for one state file");
    int32_t count = int32_t(split.gathered.size());
    ar.archiveInt32(count);
    const Lattice* lattice = model.L();
    savedJointIndex_.clear();
    int64_t k = 0;
    QByteArray record;
    for (const auto& entry : split.jointsInOrder) {
        const MPIElementBuffer::Record& r = entry.second;
        // A copy, because the two numbers at its start are replaced below while the gathered
        // record keeps its global ids.
        record = QByteArray(r.bytes, length);
        const int64_t s = readBigEndian64(record.constData() + 8);
        // The spring's global id is exchanged for its place in the file, from the lattice's record
        // of saved springs, so the springs have to be stored first. -1 is written when there is no
        // lattice, no spring or no such entry.
        const int64_t stored = lattice && s != -1 ? lattice->savedSpringIds().value(s, -1) : -1;
        writeBigEndian64(record.data(), k);
        writeBigEndian64(record.data() + 8, stored);
        // For joints with global ids 12 and 3, in this order, the map gets 12 -> 0 and 3 -> 1, the
        // same numbers as those written into the records.
        savedJointIndex_[entry.first] = k++;
        writeBytes(ar, record);
    }
    return count;
}

// Each process reads all records and keeps those it owns or holds as copies. Kept joints are
// renumbered 0, 1, 2 and so on, and the domain remembers which file position each came from.
int32_t FluidJoint::restoreSplitFJoints(Archive& ar, Global& model, SplitStore& split) {
    morvelxd::IMPIDomain& domain = split.domain;
    const int32_t length = FJoint::recordLength();
    int32_t count = 0;
    ar.archiveCount(count, size_t(length));
    fjoints_.clear();
    storedFJointCount_ = count;
    domain.setStoredFJointCount(count);
    std::vector<char> buffer(static_cast<size_t>(length));
    std::vector<int32_t> ranks;
    // A rejected joint is reused for the next record.
    std::unique_ptr<FJoint> spare;
    int64_t k = 0, local = 0;
    for (int32_t i = 0; i < count; ++i) {
        ar.archiveBytes(buffer.data(), length);
        if (!spare) spare = std::make_unique<FJoint>(0);
        const int64_t springReference = spare->unpackRecord(buffer.data(), length);
        // The other sections refer to joints by number, and a split run takes that number as a
        // file position. Records numbered in another way would connect the wrong joints without
        // notice.
        if (spare->seq_ != i)
            throw Exception("Unable to restore model state: fluid joint record %1 is numbered %2; a split run "
                            "restores records numbered by their position",
                            int64_t(i), spare->seq_);
        double p[3];
        pointOf(*spare, p);
        ranks.clear();
        const int32_t owned = domain.fjointOwnership(p, &ranks, nullptr);
        // A joint stays if this process owns it or the ownership test lists ranks for it, and if
        // its spring is held here too; shrinkRestoredNetwork later refuses a joint whose spring it
        // cannot find.
        if ((owned != 1 && ranks.empty()) || domain.localSpringId(springReference) < 0) continue;
        // the global id, until the shrink gives the joint its spring
        if (springReference != 0) spare->setStoredSpringId(springReference);
        // Called with the local number first and the file position second, before k moves on.
        // Pipes, links and groups are brought to local joints through this registration.
        domain.registerFJoint(k, i);
        spare->seq_ = k++;
        if (owned == 1) ++local;
        // The list takes over the joint and spare becomes empty, so the next round makes a new
        // one. A rejected record leaves spare filled, and it is unpacked over.
        fjoints_.push_back(spare.release());
    }
    fjointSeqCounter_.store(int32_t(k));
    const QString text = QString("Rank =%1. There are %2 Local Fluid Joints= %3 and Extra Fluid Joints= %4\n")
                             .arg(domain.getRank())
                             .arg(qlonglong(fjoints_.size()))
                             .arg(local)
                             .arg(qlonglong(fjoints_.size()) - local);
    if (model.output()) model.output()->information(text);
    if (domain.getRank() == 0) DebugTrace::print(model.output(), "before shrink: " + text);
    fjoints_.resetChunks();
    return int32_t(fjoints_.size());
}

void FluidJoint::archivePipes(Archive& ar, Global& model, SplitStore* split) {
    const int32_t length = Pipe::recordLength();
    if (split) {
        if (ar.isStore())
            storeGatheredPipes(ar, *split);
        else
            restoreSplitPipes(ar, model, *split);
        return;
    }
    int32_t count = int32_t(pipes_.size());
    ar.archiveCount(count, size_t(length));
    if (ar.isStore()) {
        writePooledRecords(ar, pipes_.size(), size_t(length), [&](PackedWriter& out, size_t i) {
            Pipe& pipe = *pipes_[i];
            // The end numbers are refreshed from the joints themselves just before packing, as the
            // joints may have other numbers by now. An end without a joint keeps its stored
            // number. Each call changes its own pipe alone, so the pool may run them together.
            if (pipe.fjoint1_) pipe.seq1_ = pipe.fjoint1_->seq_;
            if (pipe.fjoint2_) pipe.seq2_ = pipe.fjoint2_->seq_;
            pipe.packRecordTo(out, pipe.seq_, pipe.seq1_, pipe.seq2_);
        });
        return;
    }
    if (ar.bytesRemaining() >= 0) pipes_.reserve(pipes_.size() + size_t(count));
    // As with the joints, a range of numbers is taken in one go for the pool; the stored numbers
    // replace them as the records are unpacked.
    const int64_t firstSeq = int64_t(pipeSeqCounter_.fetch_add(count));
    readPooledRecords<Pipe>(
        ar, size_t(count), size_t(length),
        [&](void* memory, size_t i) { return ::new (memory) Pipe(firstSeq + int64_t(i)); },
        [&](Pipe& pipe, size_t, const char* record) { pipe.unpackRecord(record, length); },
        [&](Pipe* pipe) { pipes_.push_back(pipe); });
    pipes_.resetChunks();
    // New pipes are numbered above every restored one.
    int64_t next = int64_t(pipeSeqCounter_.load());
    for (const Pipe* pipe : pipes_)
        next = std::max(next, pipe->seq_ + 1);
    // The counter is an int32_t, so the number above the largest restored one is capped before the
    // conversion.
    pipeSeqCounter_.store(int32_t(std::min<int64_t>(next, INT32_MAX)));
}

// Needs savedJointIndex_ from storeGatheredFJoints and in turn fills savedPipeIndex_, which
// storeGatheredLinks uses.
void FluidJoint::storeGatheredPipes(Archive& ar, SplitStore& split) {
    if (!split.rankZero()) return;
    const int32_t length = Pipe::recordLength();
    if (split.pipes.size() > size_t(INT32_MAX)) throw Exception("Too many pipes for one state file");
    int32_t count = int32_t(split.pipes.size());
    ar.archiveInt32(count);
    savedPipeIndex_.clear();
    // -1 for a joint the file does not hold; restoreSplitPipes reads it as an end without a joint
    // and drops the pipe.
    auto position = [this](int64_t g) {
        const auto it = savedJointIndex_.find(g);
        return it == savedJointIndex_.end() ? int64_t(-1) : it->second;
    };
    int64_t k = 0;
    QByteArray record;
    for (const MPIElementBuffer::Record& r : split.pipesInOrder) {
        record = QByteArray(r.bytes, length);
        // Read before the next line overwrites the same 8 bytes with the file position. The link
        // records name pipes by this key.
        const int64_t key = readBigEndian64(record.constData());
        writeBigEndian64(record.data(), k);
        writeBigEndian64(record.data() + 8, position(readBigEndian64(record.constData() + 8)));
        writeBigEndian64(record.data() + 16, position(readBigEndian64(record.constData() + 16)));
        savedPipeIndex_[key] = k++;
        writeBytes(ar, record);
    }
}

void FluidJoint::restoreSplitPipes(Archive& ar, Global& model, SplitStore& split) {
    morvelxd::IMPIDomain& domain = split.domain;
    const int32_t length = Pipe::recordLength();
    int32_t count = 0;
    ar.archiveCount(count, size_t(length));
    pipes_.clear();
    storedPipeCount_ = count;
    domain.setStoredPipeCount(count);
    const double width = model.ghostLayerWidth();
    // A width of 0 is passed on as a null pointer, that is, as no tolerance given.
    const double* tolerance = width != 0.0 ? &width : nullptr;
    std::vector<char> buffer(static_cast<size_t>(length));
    std::unique_ptr<Pipe> spare;
    int64_t k = 0;
    // Turns a file position into a joint held here. Null means that the pipe has no such end or
    // that another process holds it, while a position outside the file is an error.
    auto localJoint = [&](int64_t position) -> FJoint* {
        if (position == -1) return nullptr; // written without its joint
        if (position < 0 || position >= storedFJointCount_)
            throw Exception("Unable to restore model state: a pipe names fluid joint %1 of %2", position,
                            storedFJointCount_);
        const int64_t l = domain.localFJointIndex(position);
        if (l < 0) return nullptr;
        if (l >= int64_t(fjoints_.size()))
            throw Exception("Unable to restore model state: fluid joint %1 maps to local joint %2 of %3", position, l,
                            int64_t(fjoints_.size()));
        return fjoints_[size_t(l)];
    };
    for (int32_t i = 0; i < count; ++i) {
        ar.archiveBytes(buffer.data(), length);
        if (!spare) spare = std::make_unique<Pipe>(0);
        spare->unpackRecord(buffer.data(), length);
        if (spare->seq_ != i)
            throw Exception("Unable to restore model state: pipe record %1 is numbered %2; a split run restores "
                            "records numbered by their position",
                            int64_t(i), spare->seq_);
        FJoint* first = localJoint(spare->seq1_);
        FJoint* second = localJoint(spare->seq2_);
        // A pipe is kept just where both its joints are held, since its ends are needed as
        // pointers in every later pass.
        if (!first || !second) continue;
        double a[3], b[3];
        pointOf(*first, a);
        pointOf(*second, b);
        if (domain.pipeOwnership(a, b, nullptr, tolerance) == 0) continue;
        spare->setJoints(first, second);
        // The file positions give way to local joint numbers, because archive() looks the ends up
        // in idMap, which is keyed by those.
        spare->seq1_ = first->seq_;
        spare->seq2_ = second->seq_;
        domain.registerPipe(k, i);
        spare->seq_ = k++;
        pipes_.push_back(spare.release());
    }
    pipeSeqCounter_.store(int32_t(k));
    pipes_.resetChunks();
}

void FluidJoint::archiveLinks(Archive& ar, const QHash<int64_t, FJoint*>& idMap, SplitStore* split,
                              RestoredPipeNumbers& numbers) {
    // One empty list for each joint, in the order of fjoints_; remapPipeLinks relies on the same
    // index in both.
    if (!ar.isStore()) numbers.assign(fjoints_.size(), {});
    if (split) {
        if (ar.isStore())
            storeGatheredLinks(ar, *split);
        else
            restoreSplitLinks(ar, *split, numbers);
        return;
    }
    if (ar.isStore()) {
        writePooledRecords(ar, fjoints_.size(), size_t(linkHeaderBytes) + 16,
                           [&](PackedWriter& out, size_t i) { fjoints_[i]->packLinksTo(out); });
        return;
    }
    // Whole records of plausible length from memory on the pool; from the
    // first other one on, one after another from the stream.
    size_t done = ar.bytesRemaining() >= 0 ? restoreLinkBlocks(ar, fjoints_, pipes_.size(), idMap, numbers) : 0;
    char header[linkHeaderBytes];
    std::vector<char> bytes(20 * 8);
    // Continues with the joint after those done in blocks, and does all of them if the remaining
    // size is unknown. restoreLinkBlocks has left the stream at exactly this joint's record.
    for (; done < fjoints_.size(); ++done) {
        FJoint* joint = fjoints_[done];
        int64_t upstream = -1;
        int32_t count = 0;
        ar.archiveBytes(header, linkHeaderBytes);
        FJoint::readLinkHeader(header, upstream, count);
        // Comes before the buffer is sized and before count * 8 is computed, both of which rely on
        // a count that is not negative and not above the number of pipes.
        checkLinkCount(*joint, count, pipes_.size());
        if (bytes.size() < size_t(count) * 8) bytes.resize(size_t(count) * 8);
        ar.archiveBytes(bytes.data(), count * 8);
        FJoint::readLinkPipes(bytes.data(), count, numbers[done]);
        linkUpstream(*joint, upstream, idMap);
    }
}

void FluidJoint::storeGatheredLinks(Archive& ar, SplitStore& split) {
    if (!split.rankZero()) return;
    const int32_t length = FJoint::recordLength();
    std::vector<int64_t> positions;
    QByteArray record;
    // The same list as for the joint records, so link record i belongs to joint record i; the link
    // records themselves do not name their joint.
    for (const auto& entry : split.jointsInOrder) {
        const MPIElementBuffer::Record& r = entry.second;
        const char* links = r.bytes + length;
        const int64_t upstream = readBigEndian64(links);
        const int32_t n = readBigEndian32(links + 8);
        // Verifies that the record holds all n pipe numbers before the loop below reads them. For
        // n = 2 the length must be the joint record plus 12 + 16 bytes.
        if (n < 0 || int64_t(r.length) != int64_t(length) + linkHeaderBytes + 8 * int64_t(n))
            throw Exception("Gathered fluid joint %1 has %2 bytes for %3 pipes", entry.first, int64_t(r.length),
                            int64_t(n));
        // Pipes without a file position are dropped; the rest in ascending
        // position, the order of a restored joint's pipe set.
        positions.clear();
        for (int32_t m = 0; m < n; ++m) {
            const auto it = savedPipeIndex_.find(readBigEndian64(links + linkHeaderBytes + 8 * m));
            if (it != savedPipeIndex_.end()) positions.push_back(it->second);
        }
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
        // An upstream joint that is not in the file becomes -1, so the restore does not meet a
        // position it would have to refuse.
        int64_t u = -1;
        if (upstream != -1) {
            const auto it = savedJointIndex_.find(upstream);
            if (it != savedJointIndex_.end()) u = it->second;
        }
        packLinkNumbers(record, u, positions);
        writeBytes(ar, record);
    }
}

void FluidJoint::restoreSplitLinks(Archive& ar, SplitStore& split, RestoredPipeNumbers& numbers) {
    morvelxd::IMPIDomain& domain = split.domain;
    char header[linkHeaderBytes];
    std::vector<char> bytes(20 * 8);
    std::vector<int64_t> stored;
    // Goes through the links of all joints in the file and not just the local ones: the records
    // differ in length, so each has to be read to find the next.
    for (int64_t i = 0; i < storedFJointCount_; ++i) {
        int64_t u = -1;
        int32_t count = 0;
        ar.archiveBytes(header, linkHeaderBytes);
        FJoint::readLinkHeader(header, u, count);
        // A joint's pipes are distinct stored pipes.
        if (count < 0 || int64_t(count) > storedPipeCount_)
            throw Exception("Unable to restore model state: fluid joint %1 lists %2 pipes of %3", i, int64_t(count),
                            storedPipeCount_);
        if (bytes.size() < size_t(count) * 8) bytes.resize(size_t(count) * 8);
        ar.archiveBytes(bytes.data(), count * 8);
        FJoint::readLinkPipes(bytes.data(), count, stored);
        // The numbers are checked even for joints held elsewhere, so each process that reads a
        // damaged record finds the damage.
        if (u < -1 || u >= storedFJointCount_)
            throw Exception("Unable to restore model state: fluid joint %1 names upstream joint %2 of %3", i, u,
                            storedFJointCount_);
        for (int64_t v : stored)
            if (v < 0 || v >= storedPipeCount_)
                throw Exception("Unable to restore model state: fluid joint %1 names pipe %2 of %3", i, v,
                                storedPipeCount_);
        const int64_t l = domain.localFJointIndex(i);
        if (l < 0) continue;
        if (l >= int64_t(fjoints_.size()))
            throw Exception("Unable to restore model state: fluid joint %1 maps to local joint %2 of %3", i, l,
                            int64_t(fjoints_.size()));
        FJoint* joint = fjoints_[size_t(l)];
        // Pipes held here, by their local number (= their seq_).
        joint->pipes_.clear();
        // Gets local pipe numbers instead of file positions. remapPipeLinks then finds the pipes
        // by these numbers, as restoreSplitPipes gave each pipe its local number as seq_.
        std::vector<int64_t>& held = numbers[size_t(l)];
        held.clear();
        for (int64_t v : stored) {
            const int64_t local = domain.localPipeIndex(v);
            if (local >= 0) held.push_back(local);
        }
        joint->upstream_ = nullptr;
        if (u != -1) {
            // An upstream joint that this process does not hold leaves the pointer null, unlike in
            // a single-process restore, where a missing one is an error.
            const int64_t lu = domain.localFJointIndex(u);
            if (lu >= int64_t(fjoints_.size()))
                throw Exception("Unable to restore model state: fluid joint %1 maps to local joint %2 of %3", u, lu,
                                int64_t(fjoints_.size()));
            if (lu >= 0) joint->upstream_ = fjoints_[size_t(lu)];
        }
    }
}

// Gives the kept joints their springs and face areas, which restoreSplitFJoints left open. Returns
// at once when there is no split domain.
void FluidJoint::shrinkRestoredNetwork(Global& model) {
    morvelxd::IMPIDomain* domain = splitDomain();
    if (!domain) return;
    const double e = model.ghostLayerWidth();
    const int32_t rank = domain->getRank();
    auto trace = [&](const char* when) {
        if (rank == 0 || rank == 1)
            DebugTrace::print(model.output(), QString(" %1 shrink : number of nodes on rank %2: %3  Epsilon =%4")
                                                  .arg(when)
                                                  .arg(rank)
                                                  .arg(qlonglong(fjoints_.size()))
                                                  .arg(e));
    };
    trace("before");
    domain->reportFluidShrink(fjoints_, pipes_);
    trace("after");

    Lattice* lattice = model.L();
    int64_t local = 0, boundary = 0;
    for (FJoint* joint : fjoints_) {
        // The stored id is the global spring id put there by restoreSplitFJoints. It is cleared
        // once the joint has its spring, and it must not be cleared before this lookup.
        const int64_t l = domain->localSpringId(joint->storedSpringId());
        SpringML* spring = l != -1 && lattice ? lattice->springIndex().value(l, nullptr) : nullptr;
        // Also covers a missing lattice, for which spring stays null, so the lattice can be
        // dereferenced below.
        if (!spring) throw Exception("Spring map conversion from global to local is invalid when restoring FJ!");
        joint->setSpring(spring);
        joint->clearStoredSpringId();
        spring->setFluidElement(joint);
        setFaceArea(*joint, model, *lattice);
        double p[3];
        pointOf(*joint, p);
        if (domain->fjointOwnership(p, nullptr, nullptr) == 1) ++local;
    }
    for (const Pipe* pipe : pipes_) {
        if (!pipe->fjoint1_ || !pipe->fjoint2_) continue;
        double a[3], b[3];
        pointOf(*pipe->fjoint1_, a);
        pointOf(*pipe->fjoint2_, b);
        if (domain->pipeOwnership(a, b, nullptr, nullptr) == 2) ++boundary;
    }
    // The lists may have changed in the shrink, so their chunks are laid out again before later
    // passes use them.
    fjoints_.resetChunks();
    pipes_.resetChunks();
    if (model.output())
        model.output()->information(QString("Rank=%1, there are %2 Fluid joints:  Local = %3,  Ghost = %4.\n"
                                            "Pipe count = %5, boundary pipe count= %6.\n")
                                        .arg(rank)
                                        .arg(qlonglong(fjoints_.size()))
                                        .arg(local)
                                        .arg(qlonglong(fjoints_.size()) - local)
                                        .arg(qlonglong(pipes_.size()))
                                        .arg(boundary));
}

void FluidJoint::remapPipeLinks(const RestoredPipeNumbers& numbers) {
    QHash<int32_t, Pipe*> bySeq;
    bySeq.reserve(int(pipes_.size()));
    for (Pipe* pipe : pipes_) {
        const int32_t key = int32_t(pipe->seq_);
        // The map is keyed by 32-bit numbers. Comparing the number with its narrowed form finds
        // one that does not fit, which would otherwise pass for another pipe.
        if (pipe->seq_ != int64_t(key) || bySeq.contains(key))
            throw Exception("Unable to restore model state: pipe seq=%1 is stored twice or out of range", pipe->seq_);
        bySeq.insert(key, pipe);
    }
    for (size_t i = 0; i < fjoints_.size(); ++i) {
        FJoint* joint = fjoints_[i];
        joint->pipes_.clear();
        // With no link section, numbers is empty and each joint ends up with an empty pipe set.
        if (i >= numbers.size()) continue;
        for (int64_t v : numbers[i]) {
            // The range is tested before the cast: 4294967301 would wrap to 5 and connect the
            // wrong pipe.
            Pipe* pipe = (v >= INT32_MIN && v <= INT32_MAX) ? bySeq.value(int32_t(v), nullptr) : nullptr;
            if (!pipe) throw Exception("Cannot remap connected Pipe seq=%1 for Fuid Joint seq=%2", v, joint->seq_);
            joint->pipes_.insert(pipe);
        }
    }
}

void FluidJoint::archiveSinkState(Archive& ar, const ModelData& description) {
    sink_.archive(ar, StateVersion::inForce(), description);
    if (ar.isStore()) return;
    // The set is rebuilt from the flags that came back with the joints. A joint without a spring,
    // or whose spring belongs to a cluster, stays out; fjoints_ and the springs must be in place
    // by now.
    sink_.joints.clear();
    for (FJoint* joint : fjoints_)
        if ((joint->stateFlags_ & (SinkRecord::sinkJointBit | SinkRecord::sinkNeighbourBit)) && joint->spring_ &&
            !Clust::ofSpring(*joint->spring_))
            sink_.joints.insert(joint);
}

void FluidJoint::archiveGroups(Archive& ar, const QHash<int64_t, FJoint*>& idMap, morvelxd::IMPIDomain* domain,
                               const SplitStore* split) {
    if (ar.isStore() && split) {
        // Members by file position; members the file does not hold are
        // left out.
        int32_t count = int32_t(split->groups.size());
        ar.archiveInt32(count);
        // The joined groups of the whole network, written in the layout that FJgroup::archive
        // reads: three values, a member count and the members.
        for (const GroupPiece& g : split->groups) {
            double values[3] = {g.values[0], g.values[1], g.values[2]};
            for (double& v : values)
                ar.archiveDouble(v);
            std::vector<int64_t> positions;
            for (int64_t id : g.members) {
                const auto it = savedJointIndex_.find(id);
                if (it != savedJointIndex_.end()) positions.push_back(it->second);
            }
            // Counted after the translation to positions, so the number written matches the
            // members that follow even if some were left out.
            int32_t members = int32_t(positions.size());
            ar.archiveInt32(members);
            for (int64_t& v : positions)
                ar.archiveInt64(v);
        }
        return;
    }
    if (ar.isStore()) {
        // The list is walked once to count, because the number of groups has to stand before the
        // first of them.
        int32_t count = 0;
        for (const FJgroup* g = groups_; g; g = g->next_)
            ++count;
        ar.archiveInt32(count);
        for (FJgroup* g = groups_; g; g = g->next_)
            g->archive(ar);
        return;
    }
    int32_t count = 0;
    ar.archiveCount(count, minGroupBytes);
    deleteGroups();
    // Appended at the tail: the list keeps its stored order, and with it
    // the group numbers of the next averaging pass.
    FJgroup* tail = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        // Linked into the list before it is read, so that a group whose read throws is still
        // reachable from groups_ and goes with the others in deleteGroups.
        FJgroup* group = new FJgroup;
        group->prev_ = tail;
        if (tail)
            tail->next_ = group;
        else
            groups_ = group;
        tail = group;
        group->archive(ar);
        for (int64_t seq : group->storedSeqs_) {
            FJoint* joint = nullptr;
            if (domain) {
                // A file position; members held by other processes are
                // left to them.
                if (seq < 0 || seq >= storedFJointCount_)
                    throw Exception("Unable to restore model state: fluid joint group names fluid joint %1 of %2", seq,
                                    storedFJointCount_);
                const int64_t local = domain->localFJointIndex(seq);
                // idMap is keyed by local joint numbers in a split run, so the file position is
                // translated first. The joint is assigned within the condition, and a member not
                // found here is passed over.
                if (local < 0 || !(joint = idMap.value(local, nullptr))) continue;
            } else {
                joint = idMap.value(seq, nullptr);
                if (!joint)
                    throw Exception("Unable to restore model state: fluid joint group names fluid joint seq=%1, not "
                                    "in the network",
                                    seq);
            }
            group->addMember(*joint);
        }
        // The stored numbers have served their purpose once the members are pointers; left in
        // place they would go stale.
        group->storedSeqs_.clear();
    }
}

namespace {

// Null entries are skipped, and if an id occurs twice the first cluster with it is kept.
QHash<int64_t, Clust*> clustersById(const std::vector<Clust*>& clusters) {
    QHash<int64_t, Clust*> byId;
    for (Clust* c : clusters)
        if (c && !byId.contains(c->id_)) byId.insert(c->id_, c);
    return byId;
}

} // namespace

// To be called once the clusters are restored. A stored id of 0 means that there is nothing to
// link; an id that no cluster has sets the pointer to null.
void FluidJoint::relinkPipeClusters(const std::vector<Clust*>& clusters) {
    const QHash<int64_t, Clust*> byId = clustersById(clusters);
    for (Pipe* pipe : pipes_) {
        if (pipe->storedClusterId_ != 0) pipe->cluster_ = byId.value(pipe->storedClusterId_, nullptr);
        // Takes the pointer set in the line before, so the two lines cannot change places.
        if (pipe->storedBoundaryClusterId_ != 0) pipe->boundaryCluster_ = pipe->cluster_;
        // Clearing the ids makes a second call harmless: it finds zeros and leaves the pointers as
        // they are.
        pipe->storedClusterId_ = 0;
        pipe->storedBoundaryClusterId_ = 0;
    }
}

void FluidJoint::relinkFJointClusters(const std::vector<Clust*>& clusters) {
    const QHash<int64_t, Clust*> byId = clustersById(clusters);
    for (FJoint* joint : fjoints_) {
        if (joint->storedClusterId_ != 0) joint->cluster_ = byId.value(joint->storedClusterId_, nullptr);
        // Cleared for the same reason as the pipes' ids, so that the link is made once per
        // restore.
        joint->storedClusterId_ = 0;
    }
}

// The size of the joint and link records of all joints held here, copies included, without the
// heads that prepareSplitStore adds. It is used there as a first reservation, and append()
// enlarges the buffer if it falls short.
int64_t FluidJoint::localRecordBytes() const {
    const int64_t record = FJoint::recordLength();
    int64_t bytes = 0;
    for (const FJoint* joint : fjoints_)
        bytes += record + linkHeaderBytes + 8 * int64_t(joint->pipes_.size());
    return bytes;
}

} // namespace morvellattice
