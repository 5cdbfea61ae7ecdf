// The grid blocks a grid file holds, as the grid plot item reads them: a
// block in the layout the kernel writes with its corners in place, any mix
// of separators, the lines that are no header, and each refusal with the
// file and line it names (short, empty, no header, a short or long corner
// line, a block cut off by the end, a coordinate that is no number, an
// overlong line).

#include "exports/GridBlockFile.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <string>
#include <vector>

using morvellattice::GridBlockFile;

namespace {

// The unit box's block as the kernel writes it: a face, then the opposite
// face in the same order.
const char* const unitBlock = "C GRID BLOCK: I = 3 , J = 4 , K = 5\n"
                              "1.000   1.000   1.000   0.000   1.000   1.000\n"
                              "0.000   0.000   1.000   1.000   0.000   1.000\n"
                              "1.000   1.000   0.000   0.000   1.000   0.000\n"
                              "0.000   0.000   0.000   1.000   0.000   0.000\n";

QString readBytes(const QByteArray& bytes, std::vector<GridBlockFile::Block>& blocks) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return GridBlockFile::read(buffer, QStringLiteral("g.grd"), blocks);
}

TEST(GridBlockFile, readsTheKernelsLayoutWithItsCornersInPlace) {
    std::vector<GridBlockFile::Block> blocks;
    ASSERT_EQ(QString(), readBytes(QByteArray("header line\n") + unitBlock + "\n" + unitBlock, blocks));
    ASSERT_EQ(2u, blocks.size());
    const GridBlockFile::Block& b = blocks[0];
    EXPECT_EQ(3, b.i);
    EXPECT_EQ(4, b.j);
    EXPECT_EQ(5, b.k);
    // corner c: upper x with bit 1, upper y with bit 0, upper z with bit 2
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(DVect3((c & 2) ? 1.0 : 0.0, (c & 1) ? 1.0 : 0.0, (c & 4) ? 1.0 : 0.0), b.corners[c]);
    }
}

TEST(GridBlockFile, fieldsSplitAtBlanksTabsCommasAndSemicolons) {
    std::vector<GridBlockFile::Block> blocks;
    const QByteArray mixed = "C\tGRID BLOCK:,I = 1 ;J = 2 , K = 3\n"
                             "1,1;1\t0 1 1\n0 0 1 1 0 1\n1 1 0 0 1 0\n0 0 0 1 0 0\n";
    ASSERT_EQ(QString(), readBytes(mixed, blocks));
    EXPECT_EQ(2, blocks[0].j);
    // no header: without the leading C (11 fields) or in lower case
    for (const char* header : {"GRID BLOCK: I = 1 , J = 2 , K = 3\n", "C grid block: I = 1 , J = 2 , K = 3\n"}) {
        SCOPED_TRACE(header);
        const QString e =
            readBytes(QByteArray(header) + "1 1 1 0 1 1\n0 0 1 1 0 1\n1 1 0 0 1 0\n0 0 0 1 0 0\n", blocks);
        EXPECT_TRUE(
            e.startsWith(QLatin1String("Reached end of file. Unable to find pattern 'GRID BLOCK on file g.grd.")))
            << e.toStdString();
        EXPECT_TRUE(e.endsWith(QLatin1String("\n5 lines read")));
    }
}

TEST(GridBlockFile, refusesWhatItCannotTrustNamingFileAndLine) {
    const QByteArray header = "C GRID BLOCK: I = 1 , J = 2 , K = 3\n";
    const QByteArray good = "0 0 0 1 0 0\n";
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", "Unable to read from file g.grd."},
        {"three bytes", "C G", "Unable to read from file g.grd."},
        {"no header", "just text\nand more\n",
         "Reached end of file. Unable to find pattern 'GRID BLOCK on file g.grd.\n2 lines read"},
        {"a header as the last line", "x\n" + header,
         "Error reading file g.grd, line 3. Expecting 6 values to populate 2 vertices."},
        {"five values", header + good + "0 0 0 1 0\n",
         "Error reading file g.grd, line 3. Expecting 6 values to populate 2 vertices."},
        {"seven values", header + "0 0 0 1 0 0 7\n",
         "Error reading file g.grd, line 2. Expecting 6 values to populate 2 vertices."},
        {"cut off by the end", header + good + good,
         "Error reading file g.grd, line 4. Expecting 6 values to populate 2 vertices."},
        {"no number", header + good + "0 0 zero 1 0 0\n" + good + good,
         "Error reading file g.grd, line 3. 'zero' is not a finite number."},
        {"infinite", header + good + "0 0 inf 1 0 0\n" + good + good,
         "Error reading file g.grd, line 3. 'inf' is not a finite number."},
        {"an index that is no number", "C GRID BLOCK: I = one , J = 2 , K = 3\n" + good + good + good + good,
         "Error reading file g.grd, line 1. The block indices must be whole numbers."},
        {"an overlong line", "C " + QByteArray(5000, 'x') + "\n",
         "Error reading file g.grd, line 1. The line is longer than 4096 characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GridBlockFile::Block> blocks(1);
        blocks[0].i = 42;
        EXPECT_EQ(QLatin1String(c.message), readBytes(c.bytes, blocks));
        // nothing of a refused file is kept
        ASSERT_EQ(1u, blocks.size());
        EXPECT_EQ(42, blocks[0].i);
    }
    std::vector<GridBlockFile::Block> blocks;
    EXPECT_EQ("Unable to read 'export grid file /no/such.grd'. File does not exist.",
              GridBlockFile::read(QStringLiteral("/no/such.grd"), blocks));
}

} // namespace
