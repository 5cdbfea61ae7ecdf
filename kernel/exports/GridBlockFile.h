#pragma once
// The hexahedral blocks of a grid file ("C GRID BLOCK" records, the layout
// Kernel::createGridFile writes) as the grid plot item reads them back:
// per block its three indices and its eight corners, in file units.
//
// A header is a line of exactly 12 fields whose second and third are
// "GRID" and "BLOCK:" (fields split at any run of blanks, tabs, commas or
// semicolons), the indices in fields 6, 9 and 12; it is followed by four
// lines of two points (x y z x y z) each. The eight points p1..p8 in file
// order are the corners 7, 5, 4, 6, 3, 1, 0 and 2 (corner c at the upper x
// when bit 1 of c is set, upper y with bit 0, upper z with bit 2). Other
// lines are skipped.
//
// Outside input: every line is at most maxLineLength characters, a file
// holds at most maxBlocks blocks, indices are whole numbers and every
// coordinate a finite number; a file that breaks one of these, is shorter
// than 4 bytes or holds no block is refused with a message naming the file
// and, where there is one, the line. Nothing is returned from a refused
// file.

#include "gorsk/Vector.h"

#include <QString>

#include <cstdint>
#include <vector>

class QIODevice;

namespace morvellattice {

class GridBlockFile {
public:
    static constexpr int maxLineLength = 4096;
    static constexpr int64_t maxBlocks = 1000000;

    struct Block {
        int32_t i = 0, j = 0, k = 0;
        DVect3 corners[8];
    };

    // Reads the file at path; empty on success with blocks filled, else the
    // refusal (blocks untouched).
    static QString read(const QString& path, std::vector<Block>& blocks);
    // The same over an open device; fileName names it in the messages.
    static QString read(QIODevice& device, const QString& fileName, std::vector<Block>& blocks);
};

} // namespace morvellattice
