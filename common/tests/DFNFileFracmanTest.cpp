// The FracMan fracture-file reader: the file form the kernel's export
// writes, read back in file order, and the faults that leave nothing held.

#include "trabe/DFNFileFracman.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

const char* const twoFractures = "BEGIN FORMAT\n"
                                 "\tFormat = Ascii\n"
                                 "\tLength_Unit = M\n"
                                 "\tNo_Fractures = 2\n"
                                 "\tNo_properties = 1\n"
                                 "END FORMAT\n"
                                 "\n"
                                 "BEGIN PROPERTIES\n"
                                 "\tProp1\t=\t(Real*4)\t\"Aperture\"\n"
                                 "\tProp2\t=\t(Real*4)\t\"Layer\"\n"
                                 "END PROPERTIES\n"
                                 "BEGIN SETS\n"
                                 "\tSet1    =    \"Discrete fractures\"\n"
                                 "END SETS\n"
                                 "BEGIN FRACTURE\n"
                                 "\t7\t3\t1\t0.001\t\"Main Rock\"\n"
                                 "\t1\t10\t20\t30\n"
                                 "\t2\t11\t20\t30\n"
                                 "\t3\t10\t21\t30\n"
                                 "\t0\t0\t0\t1\n"
                                 "\t8\t4\t1\t2e-3\tLayer-1\n"
                                 "\t1\t0\t0\t0\n"
                                 "\t2\t1\t0\t0\n"
                                 "\t3\t1\t1\t0\n"
                                 "\t4\t0\t1\t-1.5\n"
                                 "END FRACTURE\n"
                                 "BEGIN TESSFRACTURE\n"
                                 "END TESSFRACTURE\n"
                                 "BEGIN ROCKBLOCK\n"
                                 "END ROCKBLOCK\n";

// Reads the given text on construction and keeps the error and the reader for the checks. Member
// order matters: the buffer points at bytes and the reader at the buffer, so each pointer's target
// is built first and destroyed last. bytes has to be a member because QBuffer works on the array
// it is pointed to, without taking a copy.
struct Read {
    QString error;
    QByteArray bytes;
    QBuffer buffer;
    dfn::DFNFileFracman reader{&buffer};

    explicit Read(const QByteArray& text, const DVect3& origin = DVect3(0.0, 0.0, 0.0), double limit = 1e14)
        : bytes(text), buffer(&bytes) {
        // QBuffer gives no data until it is open, so this precedes readFile, although the reader
        // already holds the buffer's address.
        buffer.open(QIODevice::ReadOnly);
        error = reader.readFile(origin, limit);
    }
};

} // namespace

TEST(DFNFileFracman, readsPropertiesPolygonsAndValuesInFileOrder) {
    Read r(twoFractures, DVect3(10.0, 20.0, 30.0));
    ASSERT_EQ(QString(), r.error);
    EXPECT_EQ((QStringList{"Aperture", "Layer"}), r.reader.propertyNames());
    ASSERT_EQ(2, r.reader.fractureCount());
    // Indexes count from 0 in file order, while the number is the one written on the fracture
    // line.
    EXPECT_EQ(7, r.reader.fractureNumber(0));
    ASSERT_EQ(3, r.reader.vertices(0).size());
    // Given relative to the origin; the normal line is not a vertex.
    EXPECT_EQ(DVect3(0.0, 0.0, 0.0), r.reader.vertices(0)[0]);
    EXPECT_EQ(DVect3(1.0, 0.0, 0.0), r.reader.vertices(0)[1]);
    EXPECT_EQ(DVect3(0.0, 1.0, 0.0), r.reader.vertices(0)[2]);
    EXPECT_EQ(0.001, r.reader.properties(0)[0].toDouble());
    // Quotes keep a value with a blank in one field and are not part of the value; the bare
    // Layer-1 below reads as text too.
    EXPECT_EQ(QStringLiteral("Main Rock"), r.reader.properties(0)[1].toString());
    ASSERT_EQ(4, r.reader.vertices(1).size());
    // The file has 0 1 -1.5, and taking off the origin 10 20 30 leaves -10 -19 -31.5.
    EXPECT_EQ(DVect3(-10.0, -19.0, -31.5), r.reader.vertices(1)[3]);
    EXPECT_EQ(2e-3, r.reader.properties(1)[0].toDouble());
    EXPECT_EQ(QStringLiteral("Layer-1"), r.reader.properties(1)[1].toString());
}

TEST(DFNFileFracman, faultsNameTheirLineAndLeaveNothingHeld) {
    struct Case {
        const char* what;
        QByteArray from, to; // replaced in twoFractures
        const char* expected;
    };
    const Case cases[] = {
        {"count differs", "No_Fractures = 2", "No_Fractures = 3", "No_Fractures is 3, the file holds 2"},
        {"count not a number", "No_Fractures = 2", "No_Fractures = two", "line 4: No_Fractures is not a count"},
        {"text outside a section", "BEGIN SETS", "stray\nBEGIN SETS", "line 12: text outside a section: 'stray'"},
        {"wrong END", "END SETS", "END FORMAT", "line 14: 'END FORMAT' inside section SETS"},
        {"no END", "END ROCKBLOCK\n", "", "line 29: section ROCKBLOCK has no END"},
        {"values missing", "\t8\t4\t1\t2e-3\tLayer-1\n", "\t8\t4\t1\t2e-3\n",
         "line 21: a fracture line is not 'number vertices set' and 2 values"},
        {"two vertices", "\t7\t3\t1", "\t7\t2\t1", "line 16: a fracture has 2 vertices (3 to 100000 are read)"},
        {"vertex out of order", "\t2\t11\t20\t30\n", "\t5\t11\t20\t30\n",
         "line 18: vertex 2 of fracture 7 is not '2 x y z'"},
        {"coordinate not a number", "\t2\t11\t20\t30\n", "\t2\t11\tnan\t30\n",
         "line 18: vertex 2 of fracture 7 is not '2 x y z'"},
        {"file ends in a fracture",
         "\t4\t0\t1\t-1.5\nEND FRACTURE\nBEGIN TESSFRACTURE\nEND TESSFRACTURE\n"
         "BEGIN ROCKBLOCK\nEND ROCKBLOCK\n",
         "", "line 24: the file ends inside a fracture"},
        {"tessellated fractures", "BEGIN TESSFRACTURE\n", "BEGIN TESSFRACTURE\n1 3 1 0 x\n",
         "line 28: tessellated fractures are not read"},
        {"open quote", "\"Main Rock\"", "\"Main Rock", "line 16: a quoted field has no closing quote"},
        {"beyond the limit", "\t4\t0\t1\t-1.5", "\t4\t0\t1\t-1e15",
         "line 25: a coordinate of fracture 8 lies beyond 1e+14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray text(twoFractures);
        // Guards against a case whose from text no longer occurs in twoFractures; a failure here
        // ends the test, so the later cases do not run.
        ASSERT_GE(text.indexOf(c.from), 0);
        // Changes the first occurrence only, so from must be long enough to pick out the intended
        // line.
        text.replace(text.indexOf(c.from), c.from.size(), c.to);
        Read r(text);
        // The expected text is compared as a prefix, so a message may go on after it.
        EXPECT_EQ(QString::fromUtf8(c.expected), r.error.left(int(strlen(c.expected))));
        // Must hold even when a complete fracture precedes the fault, as in the limit case, where
        // fracture 7 is well formed and fracture 8 fails.
        EXPECT_EQ(0, r.reader.fractureCount());
        EXPECT_TRUE(r.reader.propertyNames().isEmpty());
    }
}

TEST(DFNFileFracman, aLineBeyondOneMebibyteIsRefused) {
    QByteArray text(twoFractures);
    text.replace("\"Discrete fractures\"", QByteArray(2 << 20, 'x'));
    Read r(text);
    EXPECT_EQ(QStringLiteral("line 13: the line is longer than 1048576 bytes"), r.error);
}
