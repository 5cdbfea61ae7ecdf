// The shared golden-file comparison: exact and tolerant text, the diff
// report, binary files, a missing file and the write switch.

#include "GoldenFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// A golden file in the temporary folder, removed at the end; the write
// switch unset while it lives.
struct GoldenScope {
    // Name of the file on disk. The tests pass it to the comparisons and build other names from
    // it.
    std::string path;
    // Creates the file, fills it with text and leaves the write switch unset. A test that wants
    // the switch on has to set it after this constructor has run.
    explicit GoldenScope(const std::string& text) {
        char name[] = "/tmp/golden-XXXXXX";
        // mkstemp overwrites the six X in place, so name must be a writable array and not a
        // pointer to a literal. It also creates the file, which keeps the name unique. The
        // descriptor is closed at once because store opens the file again by its path.
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        path = name;
        EXPECT_TRUE(golden::store(path, text));
        // A switch inherited from the environment would turn each comparison into a store that
        // passes, and the expected failures below would not show.
        unsetenv("DRAVO_WRITE_GOLDEN");
    }
    // The environment belongs to the whole process, so a switch set by one test would still be on
    // in the next one if it were not unset here.
    ~GoldenScope() {
        std::remove(path.c_str());
        unsetenv("DRAVO_WRITE_GOLDEN");
    }
};

} // namespace

TEST(GoldenFile, comparesTextExactlyOrItsNumbersWithinTheTolerance) {
    const std::string stored = "time,pressure\n1.0,2.5e6\n2.0,3.0e6\n";
    struct Case {
        const char* name;
        std::string actual;
        double tolerance;
        bool matches;
        // An empty text is found at position 0 of any message, so cases that match pass the search
        // below without a test of their own.
        const char* report; // a part of the failure text
    };
    // The tolerance is relative to the larger number. 2.5000001e6 differs from 2.5e6 by 0.1, and
    // 1e-6 allows about 2.5, so it matches; 2.6e6 differs by 100000 and fails. Words that differ
    // are not numbers, so no tolerance helps them.
    const Case cases[] = {
        {"same text", stored, 0.0, true, ""},
        {"a number off by rounding, exact", "time,pressure\n1.0,2.5000001e6\n2.0,3.0e6\n", 0.0, false,
         "1 differing line(s)\nfirst at line 2\n  golden: 1.0,2.5e6\n  actual: 1.0,2.5000001e6"},
        {"a number off by rounding, within 1e-6", "time,pressure\n1.0,2.5000001e6\n2.0,3.0e6\n", 1e-6, true, ""},
        {"a number beyond the tolerance", "time,pressure\n1.0,2.6e6\n2.0,3.0e6\n", 1e-6, false, "first at line 2"},
        {"the same value in another form", "time,pressure\n1.0,2500000\n2.0,3.0e6\n", 1e-12, true, ""},
        {"a word where a number was", "time,pressure\n1.0,high\n2.0,3.0e6\n", 1e-3, false, "first at line 2"},
        {"a header word changed", "time,Pressure\n1.0,2.5e6\n2.0,3.0e6\n", 1e-3, false, "first at line 1"},
        {"a missing line", "time,pressure\n1.0,2.5e6\n", 0.0, false,
         "0 differing line(s); 2 lines, the golden file 3\nfirst at line 3\n  golden: 2.0,3.0e6\n  actual: (end)"},
        {"an extra line", stored + "3.0,1.0e6\n", 0.0, false, "4 lines, the golden file 3"},
        {"no final line break", "time,pressure\n1.0,2.5e6\n2.0,3.0e6", 0.0, false, "the final line break differs"},
    };
    // One file serves all cases, since with the switch unset a comparison reads and does not
    // write.
    GoldenScope g(stored);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ::testing::AssertionResult r = golden::matchesText(g.path, c.actual, c.tolerance);
        EXPECT_EQ(c.matches, bool(r));
        EXPECT_NE(std::string(r.message()).find(c.report), std::string::npos) << r.message();
        // Two texts of one test compare as a text and its file do.
        EXPECT_EQ(c.matches, bool(golden::sameText(stored, c.actual, c.tolerance)));
    }
}

TEST(GoldenFile, comparesBytesAndNamesTheFirstDifferingOne) {
    // The length is given because the first byte is zero; without it the string would end there
    // and be empty.
    const std::string stored("\x00\x01\x02\x03", 4);
    GoldenScope g(stored);
    EXPECT_TRUE(golden::matchesBytes(g.path, stored));
    // Offsets count from 0: bytes 0 and 1 agree, 02 against 07 is byte 2.
    const ::testing::AssertionResult r = golden::matchesBytes(g.path, std::string("\x00\x01\x07\x03", 4));
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("4 bytes, the golden file 4; first differing byte 2"), std::string::npos);
    // A result that is a mere prefix of the file must fail too, though no byte it holds differs.
    EXPECT_FALSE(golden::matchesBytes(g.path, stored.substr(0, 3)));
}

TEST(GoldenFile, aMissingFileFailsAndTheWriteSwitchStoresTheResult) {
    GoldenScope g("old\n");
    // Derived from the unique name of g, so it does not collide with a file of another run.
    const std::string missing = g.path + ".none";
    const ::testing::AssertionResult r = golden::matchesText(missing, "text\n");
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("missing golden file"), std::string::npos);

    // Both values leave the variable set yet count as off. The file still holds "old", so the
    // comparison fails instead of storing "new".
    for (const char* off : {"", "0"}) {
        setenv("DRAVO_WRITE_GOLDEN", off, 1);
        EXPECT_FALSE(golden::matchesText(g.path, "new\n")) << "switch '" << off << "' writes nothing";
    }
    setenv("DRAVO_WRITE_GOLDEN", "1", 1);
    // Passes by storing, not by comparing. The two checks after the switch is unset prove that the
    // file really changed: the new text matches and the old one no longer does.
    EXPECT_TRUE(golden::matchesText(g.path, "new\n"));
    unsetenv("DRAVO_WRITE_GOLDEN");
    EXPECT_TRUE(golden::matchesText(g.path, "new\n"));
    EXPECT_FALSE(golden::matchesText(g.path, "old\n"));
}

TEST(GoldenFile, comparesHexTextByItsBytesWhateverItsLayout) {
    const std::string bytes("\x01\x00\xfe\x3f\x80", 5);
    // Upper and lower case and uneven lines on purpose: the text is read to five bytes before
    // anything is compared.
    GoldenScope g("01 00\nFE 3f\n80\n");
    struct Case {
        const char* name;
        std::string actual;
        bool matches;
        const char* report;
    } cases[] = {
        {"same bytes", bytes, true, ""},
        {"one byte differs", std::string("\x01\x00\xfe\x3e\x80", 5), false,
         "5 bytes, the golden file 5; first differing byte 3"},
        {"one byte short", bytes.substr(0, 4), false, "4 bytes, the golden file 5; first differing byte 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ::testing::AssertionResult r = golden::matchesHex(g.path, c.actual);
        EXPECT_EQ(c.matches, bool(r));
        EXPECT_NE(std::string(r.message()).find(c.report), std::string::npos) << r.message();
    }
    // One token of each bad form: a character that is no hex digit, three characters, one
    // character. The text is refused before its bytes are compared with the result.
    for (const char* bad : {"01 0g\n", "01 000\n", "1\n"}) {
        GoldenScope b(bad);
        const ::testing::AssertionResult r = golden::matchesHex(b.path, bytes);
        EXPECT_FALSE(r) << bad;
        EXPECT_NE(std::string(r.message()).find("is not a two-digit hex byte"), std::string::npos) << r.message();
    }
}

TEST(GoldenFile, theWriteSwitchKeepsTheHexLayoutOfAsManyBytes) {
    GoldenScope g("01 00\n  fe 3f\n80\n");
    bool found = false;
    // Set after g is built, because its constructor unsets the switch.
    setenv("DRAVO_WRITE_GOLDEN", "1", 1);
    // Five bytes for five stored ones: each pair of digits is replaced in order, while the line
    // breaks and the two blanks before the third byte stay.
    EXPECT_TRUE(golden::matchesHex(g.path, std::string("\x0a\x0b\x0c\x0d\x0e", 5)));
    EXPECT_EQ("0a 0b\n  0c 0d\n0e\n", golden::read(g.path, found));
    // Another number of bytes: sixteen a line.
    std::string many(17, '\x11');
    // Seventeen bytes do not fit the five stored, so the old layout is dropped. The sixteenth byte
    // ends a full line and the last byte ends its own.
    EXPECT_TRUE(golden::matchesHex(g.path, many));
    EXPECT_EQ("11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11\n11\n", golden::read(g.path, found));
    // With the switch still on, the last check would store and pass whatever the file held.
    unsetenv("DRAVO_WRITE_GOLDEN");
    EXPECT_TRUE(golden::matchesHex(g.path, many));
}
