// The text-file comparison: the pattern codes of line 1, numbers within the
// tolerance on later lines, line counts, and every refusal text.

#include "cycle/LatticeInterface.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

using morvellattice::LatticeInterface;

namespace {

// One row holds the contents of both files, the tolerance and the whole message expected back. The
// rows below fill the fields by position, so a field moved or inserted here has to be moved in
// every row too.
struct Case {
    const char* what;
    const char* test;      // file under test; null: no such file
    const char* reference; // null: no such file
    double tolerance;
    // The refusal, "" when the files agree; <T> and <R> stand for the paths.
    std::string failure;
};

const Case cases[] = {
    {"identical lines", "Dravo result table\n1,2\n", "Dravo result table\n1,2\n", 0.0, ""},
    {"empty code takes a run of non-blanks", "Dravo 2.4.1-rc results\n", "Dravo {} results\n", 0.0, ""},
    {"star code takes a run of non-blanks", "Saved 2026-12-19T18:40 by x\n", "Saved {*} by x\n", 0.0, ""},
    {"star code stops at a blank", "Dravo 2.4 beta results\n", "Dravo {} results\n", 0.0,
     "Failed comparison of file <T> to <R> in line 1 column 10 (b).\n    \"Dravo 2.4 beta results\"\n"
     "    \"Dravo {} results\""},
    {"star-comma code skips to the next comma", "Run of 19 Dec 2026,well A\n", "Run of {*,},well A\n", 0.0, ""},
    {"star-comma code without a comma", "Run of 19 Dec\n", "Run of {*,},x\n", 0.0,
     "Error comparing files <T> and <R>: End of line before matching ',' found in line 1\n    \"Run of 19 Dec\"\n"
     "    \"Run of {*,},x\""},
    {"numeric code takes exactly k characters", "id abc end\n", "id {3} end\n", 0.0, ""},
    {"numeric code leaves the fourth character", "id abcd end\n", "id {3} end\n", 0.0,
     "Failed comparison of file <T> to <R> in line 1 column 6 (d).\n    \"id abcd end\"\n    \"id {3} end\""},
    {"numeric code past the end of the line", "id ab\n", "id {3}\n", 0.0,
     "Error comparing files <T> and <R>: End of line before 3 characters in line 1\n    \"id ab\"\n    \"id {3}\"."},
    {"numeric code of zero", "id a\n", "id {0}\n", 0.0,
     "Illegal integer in {} code in line 1 of file <R>.\n    \"id {0}\""},
    {"digit code that is no integer", "id abc\n", "id {3x}\n", 0.0,
     "Error processing {} code in line 1 of file <R>.\n    \"id {3x}\""},
    {"non-ASCII digit code", "id abc\n", "id {\u0663}\n", 0.0,
     "Error processing {} code in line 1 of file <R>.\n    \"id {\u0663}\""},
    {"L code takes the rest of the line", "Run 12 of 2026, any text\n", "Run {L} and more\n", 0.0, ""},
    {"other codes take one character", "a-b\n", "a{x}b\n", 0.0, ""},
    {"unclosed code", "ab\n", "a{*\n", 0.0, "Error processing {} code in line 1 column 3 of file <R>.\n   \"a{*\""},
    {"plain difference", "abx\n", "abc\n", 0.0,
     "Failed comparison of file <T> to <R> in line 1 column 2 (x).\n    \"abx\"\n    \"abc\""},
    {"first line longer than the pattern", "abcd\n", "abc\n", 0.0,
     "Failed comparison of file <T> to <R> in line 1 column 3 (d).\n    \"abcd\"\n    \"abc\""},
    {"first line shorter than the pattern", "abc\n", "abcdef\n", 0.0, ""},
    {"CR LF lines match LF lines", "h\r\n1.5,2\r\n", "h\n1.5,2\n", 0.0, ""},
    {"difference equal to the tolerance", "h\n0, 1.5\n", "h\n0,1.25\n", 0.25, ""},
    {"difference above the tolerance", "h\n1,2\n0,1.5\n", "h\n1,2\n0,1\n", 0.25,
     "Error comparing files <T> and <R>: Values for column '2' found in line 3\n  Value 1 '1.5'  Error '0.5'\n"
     "  Value 2 '1'  Tol   '0.25'\n"},
    {"text fields compare as zero", "h\nabc,x\n", "h\ndef,y\n", 0.0, ""},
    {"a text field against a number", "h\nabc\n", "h\n0.1\n", 0.01,
     "Error comparing files <T> and <R>: Values for column '1' found in line 2\n  Value 1 '0'  Error '0.1'\n"
     "  Value 2 '0.1'  Tol   '0.01'\n"},
    {"a NaN never agrees", "h\nnan\n", "h\n1\n", 1e300,
     "Error comparing files <T> and <R>: Values for column '1' found in line 2\n  Value 1 'nan'  Error 'nan'\n"
     "  Value 2 '1'  Tol   '1e+300'\n"},
    {"equal infinities agree", "h\ninf,-inf\n", "h\ninf,-inf\n", 0.0, ""},
    {"empty fields count", "h\n1,,2\n", "h\n1,2\n", 0.0,
     "Error processing {} code in line 2. CSV files <T> and <R> do not have the same number of columns\n"},
    {"fewer lines than the reference", "h\n1\n", "h\n1\n2\n", 0.0, "Premature end of file <T> when comparing to <R>."},
    {"more lines than the reference", "h\n1\nnot,compared\n", "h\n1\n", 0.0, ""},
    {"empty reference", "anything\n", "", 0.0, ""},
    {"no file under test", nullptr, "h\n", 0.0, "Error opening <T>."},
    {"no reference", "h\n", nullptr, 0.0, "Error opening <R>."},
};

// Null leaves the file uncreated, which the two "Error opening" rows rely on; an empty string
// still creates a file, of length zero.
void write(const QString& path, const char* text) {
    if (!text) return;
    QFile f(path);
    // Opened without the Text flag, so line ends reach the disk as given and the CR LF row keeps
    // its bytes on every platform.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

std::string withPaths(std::string text, const QString& test, const QString& reference) {
    // Both tokens are three characters long, hence the fixed length in the replacement. The search
    // restarts at the front after each one, so it ends only because no path contains its own
    // token.
    for (const auto& [token, path] : {std::pair{"<T>", test}, std::pair{"<R>", reference}})
        for (size_t at; (at = text.find(token)) != std::string::npos;)
            text.replace(at, 3, path.toStdString());
    return text;
}

} // namespace

TEST(CompareTextFile, agreesOrThrowsTheFirstDifference) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    // All rows share one directory, so the row number in the names keeps an earlier row's file
    // from standing in for one that should be missing.
    for (const Case& c : cases) {
        // Braces and a percent sign in the names stay text in the messages.
        const QString test = dir.filePath(QStringLiteral("run{%1}%.csv").arg(n));
        // The increment belongs to the second name: both files of a row carry the same number.
        const QString reference = dir.filePath(QStringLiteral("ref{%1}.csv").arg(n++));
        write(test, c.test);
        write(reference, c.reference);
        // Stays empty when nothing is thrown, which is what rows of agreeing files expect.
        std::string failure;
        try {
            LatticeInterface::compareTextFile(test, reference, c.tolerance);
        } catch (const Exception& e) {
            failure = e.what();
        }
        // The whole text is compared, so blanks, full stops and final newlines in the table count.
        // A mismatch does not stop the loop, and the remaining rows still run.
        EXPECT_EQ(withPaths(c.failure, test, reference), failure) << c.what;
    }
}
