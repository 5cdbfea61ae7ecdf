#include "DXFTestSupport.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <random>

using dxftest::entitiesFile;
using dxftest::groups;
using dxftest::readText;
using morvellattice::DXFData;
using morvellattice::DXFLayer;

namespace {

const std::string face = groups("0 3DFACE 8 good 10 0 11 1 12 0 22 1");
const std::string head = groups("0 SECTION 2 ENTITIES"); // lines 1-4; the face is lines 5-16

struct Malformed {
    const char* what;
    std::string text;
    const char* message; // expected in the exception text, with the line
};

std::string thrownBy(DXFData& d, const std::string& text) {
    try {
        readText(d, text);
    } catch (const Exception& e) {
        return e.what();
    }
    return std::string();
}

} // namespace

TEST(DXFMalformed, stopsWithErrorNamingTheLineAndKeepsEarlierGeometry) {
    // The face is complete once the next entity starts; the fault follows.
    const Malformed cases[] = {
        {"code not a number", head + face + "0\nLINE\n1x\n", "getGroup: bad code at line 19"},
        {"blank lines are counted", head + face + "0\nLINE\n\n  \n1x\n", "getGroup: bad code at line 21"},
        {"float not a number", head + face + groups("0 LINE 10 abc"), "getGroup: bad float at line 20"},
        {"float not finite", head + face + groups("0 LINE 20 nan"), "getGroup: bad float at line 20"},
        {"float overflows", head + face + groups("0 LINE 10 1e999"), "getGroup: bad float at line 20"},
        {"integer overflows", head + face + groups("0 POLYLINE 70 2147483648"), "getGroup: bad int at line 20"},
        {"code overflows", head + face + "0\nLINE\n4294967296\n0\n", "getGroup: bad code at line 19"},
        {"integer not a number", head + face + groups("0 POLYLINE 70 1.5"), "getGroup: bad int at line 20"},
        // a value line lost: the next value is read as a code
        {"odd code/value pairs", head + face + "0\nLINE\n10\n20\n1.5\n", "getGroup: bad code at line 21"},
        {"code without value", head + face + "0\nLINE\n8\n", "getGroup: unexpected end of file at line 19"},
        {"ends inside entities", head + face + groups("0 LINE 8 x"),
         "Unexpected end of file in the ENTITIES section at line 20"},
        {"ends inside polyline", head + face + groups("0 POLYLINE 8 p 0 VERTEX 10 1"),
         "Unexpected end of file in the ENTITIES section at line 24"},
    };
    for (const Malformed& c : cases) {
        DXFData d;
        const std::string thrown = thrownBy(d, c.text);
        EXPECT_NE(thrown.find(c.message), std::string::npos) << c.what << ": " << thrown;
        EXPECT_NE(thrown.find("drawing.dxf"), std::string::npos) << c.what;
        // The face before the fault stays and is in the bounds.
        const DXFLayer* good = d.findLayer("GOOD");
        ASSERT_NE(good, nullptr) << c.what;
        EXPECT_EQ(good->triangles.size(), 1u) << c.what;
        EXPECT_EQ(d.boundsMax(), DVect3(1, 1, 0)) << c.what;
    }
}

TEST(DXFMalformed, missingFileIsAnErrorAndLeavesNoLayers) {
    DXFData d;
    d.setFileName("/nonexistent/dir/none.dxf");
    morvellattice::DXFReader reader;
    try {
        d.read(nullptr, reader);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("Failed to open file /nonexistent/dir/none.dxf"), std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(d.layers().empty());
}

TEST(DXFMalformed, polylineEndedByAnotherEntityIsKeptAndReported) {
    DXFData d;
    dxftest::RecordingOutput out;
    readText(d,
             entitiesFile("0 POLYLINE 8 p 0 VERTEX 10 1 0 VERTEX 10 2 "
                          "0 3DFACE 8 f 10 0 11 1 12 0 22 1 "
                          "0 POLYLINE 8 m 70 16 71 2 72 2 0 VERTEX 70 64 0 VERTEX 70 64 10 1 0 VERTEX 70 64 20 1 "
                          "0 VERTEX 70 64 10 1 20 1"),
             &out);
    ASSERT_NE(d.findLayer("P"), nullptr);
    EXPECT_EQ(d.findLayer("P")->polylines.at(0).size(), 2u);
    ASSERT_NE(d.findLayer("F"), nullptr);
    EXPECT_EQ(d.findLayer("F")->triangles.size(), 1u);
    // The ENDSEC still ends the mesh and builds it.
    ASSERT_NE(d.findLayer("M"), nullptr);
    EXPECT_EQ(d.findLayer("M")->quads.size(), 1u);
    ASSERT_EQ(d.errors().size(), 2u);
    EXPECT_EQ(d.errors()[0].message, "POLYLINE without SEQEND");
    EXPECT_EQ(d.errors()[0].line, 18); // the 3DFACE that ended it
    EXPECT_EQ(d.errors()[1].message, "POLYLINE without SEQEND");
    EXPECT_EQ(out.warnings.size(), 2);
}

// A hundred problems of one kind are warned of one by one, the rest in one
// line with their count; messages differing only in numbers are one kind.
// The drawing keeps no more than that, and a fault that stops the reading
// later is still the one raised.
TEST(DXFMalformed, problemsBeyondAHundredOfOneKindAreCounted) {
    std::string tokens = "0 POLYLINE 8 pf 70 64 0 VERTEX 70 192 ";
    for (int i = 0; i < 250; ++i)
        tokens += "0 VERTEX 70 128 71 1 "; // bad face indices
    for (int i = 0; i < 3; ++i)
        tokens += "0 VERTEX 70 128 71 1 72 1 73 5 "; // out of range
    tokens += "0 SEQEND ";
    for (int i = 1; i <= 101; ++i)
        tokens += "0 POLYLINE 8 m 70 16 71 " + std::to_string(i) + " 72 1 0 SEQEND ";
    for (const bool broken : {false, true}) {
        DXFData d;
        dxftest::RecordingOutput out;
        std::string thrown;
        try {
            readText(d, broken ? head + groups(tokens) + "0\nLINE\n1x\n" : entitiesFile(tokens), &out);
        } catch (const Exception& e) {
            thrown = e.what();
        }
        EXPECT_EQ(thrown.find("getGroup: bad code") != std::string::npos, broken) << thrown;
        ASSERT_EQ(d.errors().size(), size_t(100 + 3 + 100 + (broken ? 1 : 0)));
        EXPECT_EQ(d.errors()[100].message, "Polyface: face index out of range");
        EXPECT_EQ(d.errors()[202].message, "Polygon mesh: 100 x 1 vertices declared, 0 read");
        ASSERT_EQ(out.warnings.size(), 100 + 3 + 100 + 2);
        EXPECT_TRUE(out.warnings[203].endsWith(": 150 more problems like \"Polyface: Bad face indices\" (250 in all)"))
            << out.warnings[203].toStdString();
        EXPECT_TRUE(out.warnings[204].endsWith(
            ": 1 more problems like \"Polygon mesh: 1 x 1 vertices declared, 0 read\" (101 in all)"))
            << out.warnings[204].toStdString();
    }
}

// Every prefix of a valid file: text cut inside the ENTITIES section is an
// error; cut before it the drawing is empty, cut after it complete (a code
// cut from its value is an error there too); none may crash.
TEST(DXFMalformed, everyTruncationIsAnErrorOrAConsistentDrawing) {
    const std::string full =
        groups("0 SECTION 2 HEADER 9 $ACADVER 1 AC1015 0 ENDSEC 0 SECTION 2 ENTITIES "
               "0 3DFACE 8 f 10 0 11 1 12 1 22 1 13 0 23 1 "
               "0 LINE 8 l 10 0 20 0 30 0 11 4 21 0 31 0 "
               "0 POLYLINE 8 pf 70 64 0 VERTEX 70 192 0 VERTEX 70 192 10 1 0 VERTEX 70 192 20 1 "
               "0 VERTEX 70 128 71 1 72 2 73 3 0 SEQEND "
               "0 POLYLINE 8 m 70 16 71 2 72 2 0 VERTEX 70 64 0 VERTEX 70 64 10 1 0 VERTEX 70 64 20 1 "
               "0 VERTEX 70 64 10 1 20 1 0 SEQEND "
               "0 LWPOLYLINE 8 lw 70 1 10 0 20 0 10 1 20 0 10 1 20 1 0 ENDSEC 0 EOF");
    const size_t entitiesEnd = full.find("ENTITIES") + 8;
    const size_t endsecEnd = full.find("ENDSEC", entitiesEnd) + 6;
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        DXFData d;
        const std::string thrown = thrownBy(d, full.substr(0, cut));
        if (cut >= entitiesEnd && cut < endsecEnd)
            EXPECT_NE(thrown.find("line"), std::string::npos) << "cut " << cut;
        else
            EXPECT_EQ(d.layers().size(), cut < entitiesEnd ? 0u : 5u) << "cut " << cut;
    }
}

// Seeded mutations of a valid file (changed bytes, a dropped or doubled
// line): the reader must end in a drawing or an Exception, whatever the damage.
TEST(DXFMalformed, mutatedFilesNeverCrash) {
    const std::string full =
        entitiesFile("0 POLYLINE 8 pf 70 64 0 VERTEX 70 192 0 VERTEX 70 192 10 1 0 VERTEX 70 192 20 1 "
                     "0 VERTEX 70 128 71 1 72 2 73 3 74 3 0 SEQEND "
                     "0 POLYLINE 8 m 70 49 71 3 72 2 0 VERTEX 70 64 0 VERTEX 70 64 10 1 0 VERTEX 70 64 20 1 "
                     "0 VERTEX 70 64 10 1 20 1 0 VERTEX 70 64 30 1 0 VERTEX 70 64 30 2 0 SEQEND "
                     "0 LWPOLYLINE 210 1 10 0 20 0 10 1 20 0 0 LINE 220 1");
    const char alphabet[] = "0123456789-.\n xE";
    std::mt19937 gen(12345);
    std::uniform_int_distribution<size_t> pos(0, full.size() - 1);
    std::uniform_int_distribution<size_t> chr(0, sizeof(alphabet) - 2);
    int errors = 0;
    for (int trial = 0; trial < 600; ++trial) {
        std::string text = full;
        if (trial % 3 == 2) {
            // drop or double one line: shifts every later code/value pair
            size_t at = text.rfind('\n', pos(gen));
            at = at == std::string::npos ? 0 : at + 1;
            const std::string line = text.substr(at, text.find('\n', at) - at + 1);
            if (trial % 2)
                text.erase(at, line.size());
            else
                text.insert(at, line);
        } else {
            for (int m = 0; m < 3; ++m)
                text[pos(gen)] = alphabet[chr(gen)];
        }
        DXFData d;
        if (!thrownBy(d, text).empty()) ++errors;
        for (const DXFLayer* l : d.layers())
            for (const auto& q : l->quads)
                for (const DVect3& c : q.corners)
                    EXPECT_TRUE(std::isfinite(c.x() + c.y() + c.z()));
    }
    EXPECT_GT(errors, 0);
}
