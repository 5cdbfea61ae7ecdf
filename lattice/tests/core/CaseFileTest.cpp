// Reading law test cases: rows by header name, and every malformed file
// refused with its file and line.

#include "CaseFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using casefile::CaseFileError;
using casefile::readCaseFile;

namespace {

// The stream is a temporary destroyed at the end of its statement, so the text is flushed and the
// file closed before the path goes back to a caller that reads it. A file of the same name is
// overwritten.
std::string writeFile(const std::string& name, const std::string& text) {
    const std::string path = testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

} // namespace

TEST(CaseFile, readsRowsByColumnNameSkippingComments) {
    const std::string path = writeFile("cases-good.csv", "# comment\n\n"
                                                         "law, case, x, y\n"
                                                         "contact, first one, 1.5, -\n"
                                                         "# between\n"
                                                         "flatjoint, second, -2e3, 0\n");
    const auto rows = readCaseFile(path);
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ("contact", rows[0].text("law"));
    EXPECT_EQ("first one", rows[0].text("case"));
    EXPECT_EQ(1.5, rows[0].number("x"));
    EXPECT_FALSE(rows[0].has("y"));
    EXPECT_TRUE(rows[1].has("y"));
    EXPECT_EQ(-2e3, rows[1].number("x"));
    // A written 0 is a value, so has() is true and flag() false; only "-" counts as no value.
    EXPECT_FALSE(rows[1].flag("y"));
    EXPECT_EQ(path + ":6", rows[1].where());
}

TEST(CaseFile, malformedFileFailsNamingFileAndLine) {
    struct Case {
        const char* what;
        const char* text;
        // Null for the files readCaseFile itself must refuse; the last two cases read well and
        // throw only once number() is called.
        const char* column; // asked of the first row, when the file reads
        std::string message;
    };
    // In the empty cell case the trailing comma yields a third, empty cell, so the count matches
    // and the number check is what refuses it.
    const Case cases[] = {
        {"too few cells", "law, case, x\ncontact, a, 1\ncontact, b\n", nullptr, ":3: 2 cells, the header names 3"},
        {"too many cells", "law, case, x\ncontact, a, 1, 2\n", nullptr, ":2: 4 cells, the header names 3"},
        {"not a number", "law, case, x\n# note\ncontact, a, 1.5x\n", nullptr,
         ":3: \"1.5x\" in column \"x\" is not a number"},
        {"empty cell", "law, case, x\ncontact, a,\n", nullptr, ":2: \"\" in column \"x\" is not a number"},
        {"empty column name", "law, , x\n", nullptr, ":1: empty column name"},
        {"no rows", "# only a comment\nlaw, case\n", nullptr, ": no cases"},
        {"value asked of a \"-\" cell", "law, case, x\ncontact, a, -\n", "x", ":2: no value in column \"x\""},
        {"unknown column", "law, case, x\ncontact, a, 1\n", "y", ":2: no column \"y\""},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = writeFile("cases-bad" + std::to_string(i++) + ".csv", c.text);
        try {
            const auto rows = readCaseFile(path);
            if (c.column) rows[0].number(c.column);
            // Reached only if neither reading nor number() threw.
            ADD_FAILURE() << "no error";
        } catch (const CaseFileError& e) {
            // Compares only the start of the message, so ":1: empty column name" also accepts the
            // words after it.
            EXPECT_EQ(path + c.message, std::string(e.what()).substr(0, path.size() + c.message.size()));
        }
    }
    EXPECT_THROW(readCaseFile(testing::TempDir() + "cases-missing.csv"), CaseFileError);
}
