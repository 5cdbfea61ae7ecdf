#pragma once
// Reader of the periodic node brick "pbrick.bin" (layout in Pbrick.h).
//
// Source: "<directory>/pbrick.bin" when the directory is non-empty and that
// file opens, otherwise the copy built into the library, ":/lattice/pbrick.bin"
// (an empty directory never names a file at the file-system root).
//
// Checks: the file must be exactly 56 + 48 * numb bytes with numb > 0, the
// box must be finite with positive edges, every record must have a finite
// position, a finite radius > 0 and a finite density > 0, and the volume
// divisor below must be positive. Any failure throws Exception naming the
// file and the fault, and leaves the object as it was.
//
// Volume per distinct node, in brick units cubed:
//   (edge x * edge y * edge z) / (numb + A - B)
// with A the records with bit 0 set (face nodes) and B those with any of
// bits 1-3 (face nodes and images): every plain and face node counts once,
// no image does. A record with bit 0 and none of bits 1-3 counts twice.

#include "generation/Pbrick.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace morvellattice {

class NodeBrick {
public:
    static constexpr const char* fileName = "pbrick.bin";
    static constexpr const char* resourcePath = ":/lattice/pbrick.bin";

    // Reads the brick for the caller's directory and returns the volume per
    // distinct node. "Unable to open pbrick.bin file" when neither source opens.
    double read(const QString& directory);

    // Decodes and checks a whole file image; name only labels the messages.
    static NodeBrick decode(const QByteArray& bytes, const QString& name);

    const Pbrick& header() const { return header_; }
    const std::vector<PbrickNode>& nodes() const { return nodes_; }
    std::vector<PbrickNode> takeNodes() { return std::move(nodes_); }
    double volumePerNode() const { return volumePerNode_; }
    // The file or resource path the brick was read from (empty before a read).
    const QString& source() const { return source_; }

private:
    Pbrick header_;
    std::vector<PbrickNode> nodes_;
    double volumePerNode_ = 0.0;
    QString source_;
};

} // namespace morvellattice
