// Item 21 of the lattice section: the largest spring length, the count and
// the packed spring records.

#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "core/ArchiveInputDevice.h"
#include "core/DataStreamSetup.h"
#include "core/Node.h"
#include "core/PackedWriter.h"
#include "core/SpringML.h"
#include "cycle/LatticeSectionChecks.h"

#include "gorsk/Exception.h"

#include <QByteArray>
#include <QDataStream>

#include <algorithm>
#include <limits>

namespace morvellattice {

using namespace latticesection;

namespace {
// Bytes of packed spring records handed to the archive at once.
constexpr size_t flushBytes = size_t(4) << 20;
} // namespace

int Lattice::archiveSprings(const int& nodeCount, Archive& ar) {
    if (ar.isStore()) {
        // Largest distance between the end nodes of a spring; 0 without springs.
        double longest = 0.0;
        for (const SpringML* spring : stores_.springs) {
            if (!spring) throw Exception("Unable to save model state: the lattice holds an empty spring entry");
            longest = std::max(longest, (nodeAt(spring->end2()).pos() - nodeAt(spring->end1()).pos()).mag());
        }
        ar.archiveDouble(longest);
        int64_t count = int64_t(stores_.springs.size());
        if (count > std::numeric_limits<int32_t>::max())
            throw Exception("Unable to save model state: %1 springs exceed the format's count", count);
        ar.archiveInt64(count);
        // Records packed into one buffer, written a few megabytes at a time.
        PackedWriter out;
        out.reserve(flushBytes + 4096);
        const auto flush = [&] {
            ar.archiveBytes(const_cast<char*>(out.data()), int32_t(out.size()));
            out.clear();
        };
        for (const SpringML* spring : stores_.springs) {
            spring->packStateTo(out, true, spring->end1(), spring->end2());
            if (out.size() >= flushBytes) flush();
        }
        if (out.size()) flush();
        return int(count);
    }

    // The largest length serves only a split run's ghost width.
    double longest = 0.0;
    ar.archiveDouble(longest);
    if (!stores_.springs.empty()) destroySprings();
    const int64_t count = restoredCount(ar, int64_t(0), uint64_t(SpringML::packedSize(false, nullptr)), "spring");
    if (count > std::numeric_limits<int32_t>::max())
        throw Exception("Unable to restore model state: %1 springs exceed the format's count", count);
    if (count == 0) return 0;

    ArchiveInputDevice device(ar);
    QDataStream in(&device);
    setupDataStream(in);
    Spring::PackBuffers buffers;
    if (ar.bytesRemaining() >= 0) stores_.springs.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        SpringML* spring = new SpringML;
        try {
            spring->readState(true, this, in, buffers);
            if (spring->end1() < 0 || spring->end1() >= nodeCount || spring->end2() < 0 || spring->end2() >= nodeCount)
                throw Exception("Unable to restore model state: spring %1 joins nodes %2 and %3 of %4 nodes",
                                spring->id_, spring->end1(), spring->end2(), nodeCount);
        } catch (...) {
            delete spring;
            throw;
        }
        stores_.springs.push_back(spring);
    }
    stores_.springs.resetChunks();
    return int(count);
}

} // namespace morvellattice
