#pragma once
// Reader of the periodic node brick "pbrick.bin" (layout in Pbrick.h).
//
// Source: "<directory>/pbrick.bin" when the directory is non-empty and that
// file opens, otherwise the copy built into the library, ":/lattice/pbrick.bin"
// (an empty directory never names a file at the file-system root). A file
// that exists but does not open is named in a warning to the output before
// the built-in copy is read.
//
// Checks: the file must be exactly 56 + 48 * numb bytes with numb > 0, the
// box must have finite corners and finite, positive edges, every record
// must have a finite position, a finite radius > 0 and a finite density > 0,
// and the volume divisor below must be positive. The node spacing, the cube
// root of the volume per node, must lie within a factor of 2 of
// nominalSpacing, the spacing that model initialisation scales to the model
// resolution. Plain and face nodes must lie in the closed box, images at
// most one node spacing beyond it. Any failure throws Exception naming the
// file and the fault, and leaves the object as it was.
//
// Volume per distinct node, in brick units cubed:
//   (edge x * edge y * edge z) / (numb + A - B)
// with A the records with bit 0 set (face nodes) and B those with any of
// bits 1-3 (face nodes and images): every plain and face node counts once,
// no image does. A record with bit 0 and none of bits 1-3 counts twice.

#include "core/OwnedPart.h"
#include "generation/Pbrick.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class NodeBrick {
public:
    static constexpr const char* fileName = "pbrick.bin";
    static constexpr const char* resourcePath = ":/lattice/pbrick.bin";
    // Node spacing (brick units) that a model resolution of 0.2 brick units
    // stands for.
    static constexpr double nominalSpacing = 0.2;

    // Reads the brick for the caller's directory and returns the volume per
    // distinct node. "Unable to open pbrick.bin file" when neither source
    // opens. output (may be null) gets the warning about an unreadable file.
    double read(const QString& directory, morvel::IKernelOutput* output = nullptr);

    // Decodes and checks a whole file image; name only labels the messages.
    static NodeBrick decode(const QByteArray& bytes, const QString& name);

    // Pressure-area scale of the plain lattice tiled from the brick: the
    // pressure area of each spring, in units of d^2 (d the cube root of the
    // volume per distinct node), for which a pressure p on every spring is
    // the stress -p I of the packing:
    //   a = 3 V / (d^2 sum L),
    // sum over the springs of the periodic tiling (distinct nodes closer
    // than searchFactor x d, each pair with every image within reach, each
    // spring once), V the box volume. A plane crossed by the springs then
    // takes a face force of p per unit area: a spring of length L along n
    // crosses a plane of normal m with probability L |n . m| / V per unit
    // area and pushes on it with p a d^2 |n . m|, and n_m^2 averages 1/3
    // over an isotropic packing. A simple cubic brick (six neighbours at d)
    // gives 1; the built-in random packing 0.5235. 1 for a brick without
    // springs.
    static double pressureAreaScale(const Pbrick& header, const std::vector<PbrickNode>& nodes, double searchFactor);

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

// Lattice::readPBrick: reads the periodic node brick for directory into
// the lattice's brick records (made on first use), replacing header and
// nodes, and returns its volume per distinct node in brick units cubed;
// warnings go to output (may be null). On failure (Exception) both stay
// as they were.
double readPBrick(OwnedPart<BrickRecords>& brick, const QString& directory, morvel::IKernelOutput* output);
// The pressure-area scale of a plain lattice tiled from the brick with
// springs up to searchFactor spacings (NodeBrick::pressureAreaScale).
double brickPressureAreaScale(const BrickRecords& brick, double searchFactor);

} // namespace morvellattice
