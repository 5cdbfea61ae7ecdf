// Item 19 of the lattice section: the node records.

#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "core/DataStreamSetup.h"
#include "core/Node.h"
#include "cycle/LatticeSectionChecks.h"

#include "gorsk/Exception.h"

#include <QByteArray>
#include <QDataStream>

namespace morvellattice {

using namespace latticesection;

int Lattice::archiveNodes(Archive& ar) {
    // Every record has the length of a fresh node's.
    QByteArray record;
    Node().packState(record);
    const int length = record.size();

    if (ar.isStore()) {
        const int32_t count = storedCount(stores_.nodes.size(), "node");
        int32_t written = count;
        ar.archiveInt32(written);
        for (const Node* node : stores_.nodes) {
            if (!node) throw Exception("Unable to save model state: the lattice holds an empty node entry");
            node->packState(record);
            ar.archiveBytes(record.data(), length);
        }
        return count;
    }

    const int32_t count = restoredCount(ar, int32_t(0), uint64_t(length), "node");
    if (!stores_.nodes.empty()) destroyNodes();
    if (ar.bytesRemaining() >= 0) stores_.nodes.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        ar.archiveBytes(record.data(), length);
        QDataStream in(record);
        setupDataStream(in);
        Node* node = new Node;
        try {
            node->unpackState(in);
            if (node->material() < 0 || node->material() >= run_.materialCount)
                throw Exception("Unable to restore model state: node %1 has material %2 of %3 lattice materials", i,
                                node->material(), run_.materialCount);
        } catch (...) {
            delete node;
            throw;
        }
        stores_.nodes.push_back(node);
    }
    stores_.nodes.resetChunks();
    return count;
}

} // namespace morvellattice
